/*
 * Turns JSON documents into object trees, for scenes and for templates. An entry point makes one
 * DocumentContext, parses the text, checks the top-level keys and hands each object description to
 * a Builder, which recurses through the children. The context is shared by the whole build: it
 * carries the file name for errors and collects references to other objects, which are resolved
 * only after the top-level objects have been registered. Failures go through
 * DocumentContext::Fail, whose DocumentError unwinds to the entry point and becomes its error text
 * and a null result.
 */
#include "engine/core/document_builder.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/component_registry.h"
#include "engine/core/document_context.h"
#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/io/json.h"
#include "engine/io/resources.h"

namespace kx {

namespace detail {

std::string CleanJsonMessage(const char* what) {
  return JsonMessage(what);
}

}  // namespace detail

namespace {

using nlohmann::json;

std::string Quote(std::string_view s) {
  // Appended rather than `"\"" + std::string(s)`: g++ 12 -O3 warns falsely (-Wrestrict) there.
  return std::string("\"").append(s).append("\"");
}

}  // namespace

// Builds object trees for one document. It only borrows the context, which must outlive it. Fail
// never returns, so code after a check may rely on the value having the checked type.
class DocumentBuilder::Builder final {
 public:
  explicit Builder(DocumentContext& context) : context_(context) {}

  /// Builds the object described at `value` under `parent` (or as a detached root).
  std::unique_ptr<GameObject> BuildObject(const json& value, const std::string& pointer) {
    if (!value.is_object()) context_.Fail(pointer, "expected an object");
    for (const auto& [key, item] : value.items()) {
      // "into" is read by the parent's loop over its children, but the child's whole description
      // is passed here, so the key has to be accepted or such a child would be rejected.
      if (key != "name" && key != "tag" && key != "layer" && key != "active" && key != "position" &&
          key != "rotation" && key != "scale" && key != "components" && key != "children" &&
          key != "prefab" && key != "into" && key != "overrides")
        context_.Fail(pointer + "/" + key, "unknown key " + Quote(key));
    }
    World& world = World::Get();
    std::unique_ptr<GameObject> object;
    // An instance starts as a detached copy, so the keys below change the copy and not the shared
    // template. A key that is absent leaves what the template, or the fresh object, already has.
    if (value.contains("prefab")) {
      const json& p = value["prefab"];
      if (!p.is_string()) context_.Fail(pointer + "/prefab", "expected a template name");
      object = world.CloneDetached(context_.Template(p.get<std::string>(), pointer + "/prefab"));
    } else {
      object = world.MakeObject("GameObject");
    }
    if (value.contains("name")) object->SetName(String(value["name"], pointer + "/name"));
    if (value.contains("tag")) object->SetTag(String(value["tag"], pointer + "/tag"));
    if (value.contains("layer")) object->SetLayer(Layer(value["layer"], pointer + "/layer"));
    if (value.contains("active")) {
      const json& a = value["active"];
      if (!a.is_boolean()) context_.Fail(pointer + "/active", "expected true or false");
      // Written straight to the flag: SetActive would also call World::RefreshActive, and this
      // object is still being put together.
      object->activeSelf_ = a.get<bool>();
    }
    // Use this pointer only until the components are added. A Transform subclass in that list
    // destroys the Transform it points at, after taking over the pose set here.
    Transform* t = object->transform();
    if (value.contains("position"))
      t->SetLocalPosition(Read<Vector3>(value["position"], pointer + "/position"));
    if (value.contains("rotation"))
      t->SetLocalRotation(Read<float>(value["rotation"], pointer + "/rotation"));
    if (value.contains("scale")) {
      Vector3 s = Read<Vector3>(value["scale"], pointer + "/scale");
      // A scale with two entries leaves z open, and it must be 1 to keep depth unscaled: [2, 3]
      // becomes (2, 3, 1).
      if (value["scale"].size() == 2) s.z = 1.0f;
      t->SetLocalScale(s);
    }
    if (value.contains("overrides")) {
      if (!value.contains("prefab"))
        context_.Fail(pointer + "/overrides", "overrides need a template instance");
      const json& list = value["overrides"];
      const std::string at = pointer + "/overrides";
      if (!list.is_array()) context_.Fail(at, "expected a list of overrides");
      // Before the document's own components and children: only the template's objects count.
      for (std::size_t i = 0; i < list.size(); ++i)
        Override(*object, list[i], at + "/" + std::to_string(i));
    }
    if (value.contains("components")) {
      const json& list = value["components"];
      const std::string at = pointer + "/components";
      if (!list.is_array()) context_.Fail(at, "expected a list of components");
      // Components are added in list order, and the index goes into the pointer, so a fault in the
      // second one is reported under /components/1.
      for (std::size_t i = 0; i < list.size(); ++i)
        AddComponent(*object, list[i], at + "/" + std::to_string(i));
    }
    if (value.contains("children")) {
      const json& list = value["children"];
      const std::string at = pointer + "/children";
      if (!list.is_array()) context_.Fail(at, "expected a list of objects");
      for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string item = at + "/" + std::to_string(i);
        // "into" places a child under an inner object of a template instance (a scene's own page
        // on the instance's panel), by its path below this object.
        GameObject* holder = object.get();
        if (list[i].is_object() && list[i].contains("into")) {
          const std::string path = String(list[i]["into"], item + "/into");
          // The Transform is asked for again because a component added above may have replaced the
          // one held in t.
          Transform* inner = object->transform()->Find(path);
          if (inner == nullptr) context_.Fail(item + "/into", "no object at " + Quote(path));
          holder = inner->gameObject();
        }
        std::unique_ptr<GameObject> child = BuildObject(list[i], item);
        // Both directions are linked by hand: parent_ is a plain back pointer, while children_
        // takes ownership. If a later sibling fails, unwinding frees the children linked so far
        // along with this object.
        child->parent_ = holder;
        holder->children_.push_back(std::move(child));
      }
    }
    return object;
  }

 private:
  std::string String(const json& v, const std::string& pointer) {
    if (!v.is_string()) context_.Fail(pointer, "expected a text");
    return v.get<std::string>();
  }

  // Reads a value with the FieldIO reader for T. The reader gets the context and pointer, so it
  // can report a wrong shape at the exact place.
  template <class T>
  T Read(const json& v, const std::string& pointer) {
    T out{};
    detail::FieldIO<T>::Read(out, v, context_, pointer);
    return out;
  }

  // Accepts a name, looked up through LayerMask, or a whole number. A number written as 5.0 is a
  // floating-point value in JSON terms and ends in the last Fail.
  int Layer(const json& v, const std::string& pointer) {
    if (v.is_string()) {
      const int layer = LayerMask::NameToLayer(v.get<std::string>());
      if (layer < 0) context_.Fail(pointer, "unknown layer " + Quote(v.get<std::string>()));
      return layer;
    }
    if (v.is_number_integer()) {
      const int layer = v.get<int>();
      // Checked here because SetLayer only logs a warning and keeps the old layer, whereas a
      // document with a bad layer has to fail: 31 passes, 32 does not.
      if (layer < 0 || layer >= LayerMask::kLayerCount)
        context_.Fail(pointer, "layer numbers are 0 to 31");
      return layer;
    }
    context_.Fail(pointer, "expected a layer name or number");
  }

  /// One override: { "path": "Title/Label", "type": "Text", <field>: value ... } sets fields of
  /// the one component of that type on the instance's object at `path` ("" is the instance itself).
  void Override(GameObject& instance, const json& value, const std::string& pointer) {
    if (!value.is_object()) context_.Fail(pointer, "expected an override");
    if (!value.contains("path")) context_.Fail(pointer + "/path", "missing object path");
    const std::string path = String(value["path"], pointer + "/path");
    GameObject* target = &instance;
    // An empty path stays on the instance itself. Otherwise the search starts below it, so the
    // path does not begin with the instance's own name.
    if (!path.empty()) {
      Transform* inner = instance.transform()->Find(path);
      if (inner == nullptr) context_.Fail(pointer + "/path", "no object at " + Quote(path));
      target = inner->gameObject();
    }
    if (!value.contains("type") || !value["type"].is_string())
      context_.Fail(pointer + "/type", "missing component type");
    const std::string typeName = value["type"].get<std::string>();
    const ComponentType* type = ComponentType::Find(typeName);
    if (type == nullptr)
      context_.Fail(pointer + "/type", "unknown component type " + Quote(typeName));
    Component* component = nullptr;
    for (const auto& c : target->components_) {
      // Types are compared by descriptor address, not by cast as GetComponent does, so a component
      // registered under another type name does not count, even if its class is derived from this
      // one.
      if (c->type_ != type) continue;
      // The loop goes on after a match in order to notice a second one. Picking the first would
      // make the override depend on component order.
      if (component != nullptr)
        context_.Fail(pointer + "/type", Quote(path) + " has more than one " + typeName);
      component = c.get();
    }
    if (component == nullptr) context_.Fail(pointer + "/type", Quote(path) + " has no " + typeName);
    SetFields(*component, *type, value, pointer, {"type", "path"});
  }

  /// Reads every key of `value` but `skip` as a field of `component` ("enabled" included).
  void SetFields(Component& component, const ComponentType& type, const json& value,
                 const std::string& pointer, std::initializer_list<std::string_view> skip) {
    // nlohmann::json keeps object keys sorted, so fields are set in alphabetical order and not in
    // the order written. A field's reader must not count on another field having been set first.
    for (const auto& [key, item] : value.items()) {
      if (std::find(skip.begin(), skip.end(), key) != skip.end()) continue;
      // "enabled" is a flag of Component itself and not a bound field, so it is handled before the
      // lookup in the type's fields.
      if (key == "enabled") {
        if (!item.is_boolean()) context_.Fail(pointer + "/enabled", "expected true or false");
        component.enabled_ = item.get<bool>();
        continue;
      }
      const FieldBinding* field = type.FindField(key);
      if (field == nullptr)
        context_.Fail(pointer + "/" + key, "unknown field " + Quote(key) + " of " + type.name);
      // The reader receives the context so that a field naming another object can queue the
      // reference instead of needing the object now.
      field->read(component, item, context_, pointer + "/" + key);
    }
  }

  void AddComponent(GameObject& object, const json& value, const std::string& pointer) {
    if (!value.is_object()) context_.Fail(pointer, "expected a component");
    if (!value.contains("type") || !value["type"].is_string())
      context_.Fail(pointer + "/type", "missing component type");
    const std::string typeName = value["type"].get<std::string>();
    const ComponentType* type = ComponentType::Find(typeName);
    if (type == nullptr)
      context_.Fail(pointer + "/type", "unknown component type " + Quote(typeName));
    Component* component = nullptr;
    // An entry for the type the Transform already has only sets fields on it. A subclass entry
    // such as RectTransform on an object with a plain Transform goes to Attach, which swaps it in;
    // a second RectTransform entry would then land in this branch.
    if (type->isTransform && object.transform()->type_ == type) {
      component = object.transform();  // the Transform every object has
    } else {
      // Attached before its fields are read, so readers find the component already tied to its
      // object. Attach returns null for an object being destroyed, which one under construction is
      // not.
      component = object.Attach(type->make(), *type);
    }
    SetFields(*component, *type, value, pointer, {"type"});
  }

  DocumentContext& context_;
};

namespace {

// The returned optional holds a value whenever this returns, since both failures throw. The
// callers dereference it unchecked for that reason.
std::optional<json> ReadDocument(const std::string& file, DocumentContext& context) {
  const std::optional<std::string> text = Resources::ReadText(file);
  if (!text) context.Fail("", "no such document");
  JsonTextError fault;
  std::optional<json> doc = ParseJsonText<json>(*text, &fault);
  // The parser's own position is used as the pointer, so a syntax error is located like any other
  // fault.
  if (!doc) context.Fail(fault.Pointer(), "not valid JSON: " + fault.message);
  return doc;
}

}  // namespace

// With a pointer the text reads "scenes/Start.json: /objects/0/name: expected a text". An empty
// pointer means the whole document and drops the middle part: "scenes/Start.json: no such
// document".
DocumentError::DocumentError(const std::string& file, const std::string& pointer,
                             const std::string& message)
    : std::runtime_error(file + ": " + (pointer.empty() ? std::string() : pointer + ": ") +
                         message) {}

void DocumentContext::Fail(const std::string& pointer, const std::string& message) const {
  throw DocumentError(file_, pointer, message);
}

// Only queues the request, because the target may come later in the document than the field naming
// it. Whatever the resolver captures must stay valid until ResolveReferences runs.
void DocumentContext::DeferReference(std::string pointer, std::string path, Resolver resolver) {
  pending_.push_back({std::move(pointer), std::move(path), std::move(resolver)});
}

GameObject& DocumentContext::Template(const std::string& path, const std::string& pointer) {
  std::string error;
  GameObject* found = World::Get().LoadTemplate(path, &error);
  // The template's own load error is nested in this one, so the message shows both the key that
  // asked for the template and the reason it could not be loaded.
  if (found == nullptr) Fail(pointer, "template " + Quote(path) + " not loaded (" + error + ")");
  return *found;
}

// For "/Canvas/Logo" the leading slash is dropped, "Canvas" is matched against the top-level names
// and "Logo" is searched below the match. If two top-level objects share a name and the first
// lacks the rest of the path, the next one is tried. Inactive objects are found too.
GameObject* DocumentContext::FindPath(std::string_view path) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  const std::size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (GameObject* top : topLevel_) {
    if (top->name() != first) continue;
    if (slash == std::string_view::npos) return top;
    if (Transform* t = top->transform()->Find(path.substr(slash + 1))) return t->gameObject();
  }
  return nullptr;
}

void DocumentContext::ResolveReferences() {
  for (Pending& p : pending_) {
    GameObject* target = FindPath(p.path);
    if (target == nullptr) Fail(p.pointer, "no object at " + Quote(p.path) + " in this document");
    // A resolver can still reject the object it is given. Its text is reported at the field that
    // holds the reference, not at the target.
    const std::string error = p.resolver(*target);
    if (!error.empty()) Fail(p.pointer, error);
  }
  pending_.clear();
}

// `error` must point to a string. It is written only on failure and left untouched on success.
std::unique_ptr<Scene> DocumentBuilder::BuildScene(const std::string& name, std::string* error) {
  const std::string file = "scenes/" + name + ".json";
  DocumentContext context(file);
  try {
    if (name.empty()) context.Fail("", "a scene needs a name");
    const json doc = *ReadDocument(file, context);
    if (!doc.is_object()) context.Fail("", "expected an object");
    for (const auto& [key, item] : doc.items())
      if (key != "scene" && key != "objects") context.Fail("/" + key, "unknown key " + Quote(key));
    // The "scene" key is optional, but if present it must equal the requested name. A value that
    // is not a string differs as well, which is why the message prints it with QuoteJson.
    if (doc.contains("scene") && doc["scene"] != name)
      context.Fail("/scene", "the document names the scene " + QuoteJson(doc["scene"]));
    auto scene = std::make_unique<Scene>(name);
    if (doc.contains("objects")) {
      const json& list = doc["objects"];
      if (!list.is_array()) context.Fail("/objects", "expected a list of objects");
      Builder builder(context);
      World& world = World::Get();
      for (std::size_t i = 0; i < list.size(); ++i) {
        // Adopt takes over ownership of the finished tree, and the returned pointer is kept for
        // path lookups. If a later object fails, unwinding also drops the local scene.
        GameObject* root = world.Adopt(
            builder.BuildObject(list[i], "/objects/" + std::to_string(i)), scene.get(), nullptr);
        context.AddTopLevel(root);
      }
    }
    // Must follow the loop: the first object may refer to the last, and FindPath sees only
    // registered top-level objects.
    context.ResolveReferences();
    return scene;
  } catch (const DocumentError& e) {
    *error = e.what();
    return nullptr;
  }
}

std::unique_ptr<GameObject> DocumentBuilder::BuildTemplate(const std::string& path,
                                                           std::string* error) {
  const std::string file = "prefabs/" + path + ".json";
  DocumentContext context(file);
  try {
    const json doc = *ReadDocument(file, context);
    if (!doc.is_object()) context.Fail("", "expected an object");
    for (const auto& [key, item] : doc.items())
      if (key != "object" && key != "prefab") context.Fail("/" + key, "unknown key " + Quote(key));
    if (!doc.contains("object")) context.Fail("/object", "a template needs its object");
    Builder builder(context);
    std::unique_ptr<GameObject> root = builder.BuildObject(doc["object"], "/object");
    // The root is the only top-level object, so reference paths inside a template start with the
    // root's name, as in "Panel/Title" for a root called Panel.
    context.AddTopLevel(root.get());
    context.ResolveReferences();
    return root;
  } catch (const DocumentError& e) {
    *error = e.what();
    return nullptr;
  }
}

// Backslashes are converted first so that a leading one is stripped as well: "\UI\Panel.json"
// becomes "/UI/Panel.json", then "UI/Panel.json", then "UI/Panel".
std::string DocumentBuilder::NormaliseTemplatePath(std::string_view path) {
  std::string out(path);
  for (char& c : out)
    if (c == '\\') c = '/';
  while (!out.empty() && out.front() == '/') out.erase(0, 1);
  // The size test leaves a path that is just ".json" alone instead of reducing it to nothing.
  if (out.size() > 5 && out.ends_with(".json")) out.resize(out.size() - 5);
  return out;
}

}  // namespace kx
