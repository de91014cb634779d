#pragma once
// The state of one document being built (a scene or a template): where errors point and the
// object references waiting for the whole document to exist. Field readers use it; see
// component_registry.h.

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

class GameObject;

/// A load error: the content file, the JSON path inside it and what is wrong.
class DocumentError final : public std::runtime_error {
 public:
  DocumentError(const std::string& file, const std::string& pointer, const std::string& message);
};

class DocumentContext final {
 public:
  /// `file` is the content path shown in errors ("scenes/Start.json").
  explicit DocumentContext(std::string file) : file_(std::move(file)) {}
  DocumentContext(const DocumentContext&) = delete;
  DocumentContext& operator=(const DocumentContext&) = delete;

  const std::string& file() const { return file_; }
  /// Throws the DocumentError for `pointer`.
  [[noreturn]] void Fail(const std::string& pointer, const std::string& message) const;

  /// Called with the object at `path` once the document is built; the callback returns an
  /// error text (empty when the reference was set).
  using Resolver = std::function<std::string(GameObject& target)>;
  void DeferReference(std::string pointer, std::string path, Resolver resolver);
  /// The built template at data/prefabs/<path>.json (loaded once); fails at `pointer`.
  GameObject& Template(const std::string& path, const std::string& pointer);

  /// The document's top-level objects (scene roots, or the template's root).
  void AddTopLevel(GameObject* object) { topLevel_.push_back(object); }
  /// Resolves every deferred reference; the first broken one fails.
  void ResolveReferences();

 private:
  struct Pending {
    std::string pointer;
    std::string path;
    Resolver resolver;
  };
  GameObject* FindPath(std::string_view path) const;

  std::string file_;
  std::vector<Pending> pending_;
  std::vector<GameObject*> topLevel_;
};

}  // namespace kx
