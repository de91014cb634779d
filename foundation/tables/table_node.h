#pragma once
// A JSON value of a table file together with the file name and the JSON path that reach it, so
// that every data error names where it is ("tables/quest_info.json: $.dailyQuestData[3].key").

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/struct_fields.h"

class TableNode final {
 public:
  /// Parses a whole file; a syntax error throws TableDataError naming the file and the byte, a
  /// value out of range (a number beyond a double) naming the file and its path.
  static nlohmann::json Parse(std::string_view text, const std::string& file);

  /// `file` must outlive the node and every node made from it.
  TableNode(const nlohmann::json& value, const std::string& file, std::string path = "$");

  /// A member that must exist (the node must be an object).
  TableNode operator[](std::string_view key) const;
  /// An element that must exist (the node must be an array).
  TableNode operator[](std::size_t index) const;
  /// The number of elements; the node must be an array.
  std::size_t Size() const;
  bool Has(std::string_view key) const;

  /// Values; each checks the JSON type and the range, and fails with the path otherwise.
  std::int32_t Int() const;
  std::int64_t Int64() const;
  float Float() const;
  bool Bool() const;
  std::string Text() const;
  template <class E>
  E Enum() const {
    return static_cast<E>(Int());
  }

  /// Reads an array of exactly N elements with `read(node, element)`.
  template <class T, std::size_t N, class Read>
  void ReadArray(std::array<T, N>& out, Read read) const {
    if (Size() != N)
      Fail("expected " + std::to_string(N) + " entries, found " + std::to_string(Size()));
    for (std::size_t i = 0; i < N; ++i) read((*this)[i], out[i]);
  }
  /// Reads an array of any length with `read(node, element)`.
  template <class T, class Read>
  void ReadList(std::vector<T>& out, Read read) const {
    const std::size_t n = Size();
    out.clear();
    out.resize(n);
    for (std::size_t i = 0; i < n; ++i) read((*this)[i], out[i]);
  }

  [[noreturn]] void Fail(const std::string& message) const;
  /// "file: path", the prefix of every message about this node.
  std::string Where() const;
  const std::string& Path() const { return path_; }
  const std::string& File() const { return *file_; }

 private:
  const nlohmann::json* value_;
  const std::string* file_;
  std::string path_;
};

/// Readers of plain values and text arrays, for use with ReadArray / ReadList.
void ReadInto(const TableNode& node, std::int32_t& out);
void ReadInto(const TableNode& node, std::int64_t& out);
void ReadInto(const TableNode& node, float& out);
void ReadInto(const TableNode& node, bool& out);
void ReadInto(const TableNode& node, std::string& out);
/// Reads a four-entry text array (one text per language, Korean first).
void ReadTexts(const TableNode& node, std::array<std::string, 4>& out);

// Rows are read from their KX_STRUCT field lists: every listed member must be present and of its
// type (a fault names the file and the JSON path), members the list does not name are ignored.
template <class E>
requires std::is_enum_v<E>
void ReadInto(const TableNode& node, E& out);
/// Fixed-length arrays need exactly their length; lists take any length.
template <class T, std::size_t N>
void ReadInto(const TableNode& node, std::array<T, N>& out);
template <class T>
void ReadInto(const TableNode& node, std::vector<T>& out);
template <kx::FieldList R>
void ReadInto(const TableNode& node, R& out);

/// Reads the listed fields of `row`; those named in `optional` may be missing and keep their
/// defaults.
template <kx::FieldList R>
void ReadFields(const TableNode& node, R& row, std::initializer_list<std::string_view> optional) {
  KxStructFields(row, [&](const char* name, auto& field) {
    for (const std::string_view o : optional)
      if (o == name && !node.Has(name)) return;
    ReadInto(node[name], field);
  });
}

/// Reads one table row; a row type needs only its KX_STRUCT line (a row with a further rule
/// declares its own ReadRow, which is preferred).
template <kx::FieldList R>
void ReadRow(const TableNode& node, R& row) {
  ReadFields(node, row, {});
}

template <class E>
requires std::is_enum_v<E>
void ReadInto(const TableNode& node, E& out) {
  out = node.Enum<E>();
}
template <class T, std::size_t N>
void ReadInto(const TableNode& node, std::array<T, N>& out) {
  node.ReadArray(out, [](const TableNode& n, T& element) { ReadInto(n, element); });
}
template <class T>
void ReadInto(const TableNode& node, std::vector<T>& out) {
  node.ReadList(out, [](const TableNode& n, T& element) { ReadInto(n, element); });
}
template <kx::FieldList R>
void ReadInto(const TableNode& node, R& out) {
  ReadFields(node, out, {});
}
