/*
 * Keeps the object world: builds and clones object trees, switches them on and off with their
 * lifecycle callbacks, destroys them, and loads and unloads scenes. Trees enter and leave scenes
 * through Adopt and Detach; RefreshActive then compares the wanted active state with the stored
 * one and walks the tree when they differ. Live components sit in per-phase lists that the Run
 * methods step through by index. A busy counter shared by all of this makes undelayed destroys
 * wait for the outermost scope to close or for a flush, and EndOfFrame works off queued destroys
 * and scene operations before it compacts the lists.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/component_type.h"
#include "engine/core/debug.h"
#include "engine/core/document_builder.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/routine/routine_scheduler.h"

namespace kx {

namespace {

// The current world. The constructor replaces it and the destructor puts the previous one back, so
// nested worlds must go in reverse order of their creation.
World* g_world = nullptr;

// The scene an engine starts with, so objects can be made before any document is loaded.
constexpr const char* kFirstSceneName = "Untitled";
// Name of the scene behind kept_. That scene never enters loaded_, so neither a Single load nor an
// unload by name reaches it.
constexpr const char* kKeptSceneName = "DontDestroyOnLoad";

/// Calls fn on `object` and every descendant, parents first.
template <class F>
void ForEachInTree(GameObject& object, const F& fn) {
  fn(object);
  const Transform* t = object.transform();
  // The count is read afresh at each step while the index only moves forward, so fn must not add,
  // remove or reorder children.
  for (std::size_t i = 0; i < t->childCount(); ++i)
    ForEachInTree(*t->GetChild(i)->gameObject(), fn);
}

}  // namespace

// previous_ reads g_world in the initialiser list, before the body overwrites it. The kept scene
// and the first scene are marked loaded because ShouldBeActive refuses roots of a scene that is
// not; the template scene is left unmarked.
World::World()
    : kept_(std::make_unique<Scene>(kKeptSceneName)),
      templates_(std::make_unique<Scene>("(templates)")),
      previous_(g_world) {
  kept_->loaded_ = true;
  auto first = std::make_unique<Scene>(kFirstSceneName);
  first->loaded_ = true;
  active_ = first.get();
  loaded_.push_back(std::move(first));
  g_world = this;
}

// Shutdown runs while g_world still points here, so callbacks that ask for World::Get() during the
// teardown reach this world and not the previous one.
World::~World() {
  Shutdown();
  g_world = previous_;
}

World& World::Get() {
  if (g_world == nullptr) {
    std::fprintf(stderr, "kx: no engine is running (make a kx::Engine or a test Harness first)\n");
    std::abort();
  }
  return *g_world;
}

World* World::TryGet() {
  return g_world;
}

World::BusyScope::BusyScope(World& world) : world_(world) {
  ++world_.busy_;
}

// Only the outermost scope flushes. The count goes up again around the flush, so scopes opened and
// closed by callbacks inside it do not start a second one, and destroys they request join the
// queue that FlushDestroys is already emptying.
World::BusyScope::~BusyScope() {
  if (--world_.busy_ == 0 && !world_.destroyQueue_.empty()) {
    ++world_.busy_;
    world_.FlushDestroys();
    --world_.busy_;
  }
}

// ----- objects --------------------------------------------------------------------------------

std::unique_ptr<GameObject> World::MakeObject(std::string name) {
  // The Transform goes on first because Adopt, Detach and the tree walks use it without a null
  // check. The object belongs to the caller until it is handed to Adopt.
  auto object = std::make_unique<GameObject>(GameObject::Key(), std::move(name));
  object->Attach(std::make_unique<Transform>(), ComponentType::Of<Transform>());
  return object;
}

// A null scene means the active one, or the kept scene when none is active. With a parent the
// scene argument has no effect, since Adopt takes the parent's scene.
GameObject* World::CreateObject(std::string name, Scene* scene, GameObject* parent) {
  if (scene == nullptr) scene = active_ != nullptr ? active_ : kept_.get();
  GameObject* object = Adopt(MakeObject(std::move(name)), scene, parent);
  RefreshActive(*object);
  return object;
}

// Ownership moves into the parent's children or the scene's roots, and the raw pointer stays valid
// because only the owner changes. No activation happens here: callers that want callbacks call
// RefreshActive afterwards. The scene may be null only when there is a parent.
GameObject* World::Adopt(std::unique_ptr<GameObject> object, Scene* scene, GameObject* parent) {
  GameObject* raw = object.get();
  if (parent != nullptr) {
    scene = parent->scene_;
    raw->parent_ = parent;
    parent->children_.push_back(std::move(object));
  } else {
    raw->parent_ = nullptr;
    scene->roots_.push_back(std::move(object));
  }
  // Each object holds its own scene pointer, so a move between scenes has to rewrite the whole
  // subtree.
  ForEachInTree(*raw, [scene](GameObject& o) { o.scene_ = scene; });
  raw->transform()->HierarchyChanged();  // world poses below now hang from the new parent
  return raw;
}

// The object must sit in a parent or in a scene's roots. Its scene_ and activeInHierarchy_ keep
// their old values, so the caller has to adopt it again or let it go.
std::unique_ptr<GameObject> World::Detach(GameObject& object) {
  auto& list = object.parent_ != nullptr ? object.parent_->children_ : object.scene_->roots_;
  std::unique_ptr<GameObject> owned = list.Take(object);
  object.parent_ = nullptr;
  object.transform_->HierarchyChanged();  // its world poses no longer hang from the old parent
  return owned;
}

// Looks just one level up, at the parent's stored flag, which is right only if parents are updated
// before their children. A child with activeSelf_ set under an inactive parent gives false; a root
// depends on its scene being loaded.
bool World::ShouldBeActive(const GameObject& object) const {
  if (!object.activeSelf_ || object.destroying_) return false;
  if (object.parent_ != nullptr) return object.parent_->activeInHierarchy_;
  return object.scene_ != nullptr && object.scene_->loaded_;
}

// Does nothing when the stored state already matches, so repeated calls do not repeat callbacks.
void World::RefreshActive(GameObject& object) {
  const bool want = ShouldBeActive(object);
  if (want == object.activeInHierarchy_) return;
  // Destroys requested by the callbacks wait until this scope or an outer one ends, which keeps
  // the objects on the walk alive.
  BusyScope busy(*this);
  if (want)
    ActivateTree(object);
  else
    DeactivateTree(object);
}

// The flag is set before any component wakes, so callbacks see an active object and the children's
// check passes. The component count is re-read each round, so one attached by a callback is
// reached too; OnComponentAttached has already woken it, and WakeAndEnable then finds nothing left
// to do.
void World::ActivateTree(GameObject& object) {
  object.activeInHierarchy_ = true;
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    if (!object.activeInHierarchy_) return;  // a callback switched it off again
    WakeAndEnable(*object.components_[i]);
  }
  // Callbacks may add, move or reorder children, so the walk uses a snapshot and checks each child
  // again before entering it.
  std::vector<GameObject*> children;
  children.reserve(object.children_.size());
  for (const auto& c : object.children_) children.push_back(c.get());
  for (GameObject* child : children) {
    if (!object.activeInHierarchy_) return;
    // Passes over a child that a callback has moved to another parent, or that is already active.
    if (child->parent_ == &object && !child->activeInHierarchy_ && ShouldBeActive(*child))
      ActivateTree(*child);
  }
}

// Mirrors ActivateTree: the flag drops first, then the components go dormant, then the children
// follow. Routines are cut off for disabled components too, but OnDisable reaches only those that
// were live.
void World::DeactivateTree(GameObject& object) {
  object.activeInHierarchy_ = false;
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    if (object.activeInHierarchy_) return;  // a callback switched it on again
    Component& c = *object.components_[i];
    ++c.routineEpoch_;  // an inactive object runs no routines
    RoutineScheduler::NoteOwnersChanged();
    if (c.live_) MakeDormant(c);
  }
  std::vector<GameObject*> children;
  children.reserve(object.children_.size());
  for (const auto& c : object.children_) children.push_back(c.get());
  for (GameObject* child : children) {
    if (object.activeInHierarchy_) return;
    if (child->parent_ == &object && child->activeInHierarchy_) DeactivateTree(*child);
  }
}

// Awake runs once in a component's life, even for a disabled one, as long as its object is active.
// awoken_ is set before the call, so a nested activation or a throwing Awake does not lead to a
// second call.
void World::WakeAndEnable(Component& c) {
  if (c.destroying_) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    Call(c, "Awake", &Component::Awake);
    // Awake may have switched its own object off; OnEnable then waits for the next activation.
    if (!c.gameObject_->activeInHierarchy_) return;
  }
  if (c.enabled_ && !c.live_) MakeLive(c);
}

// Enters the component in the phase lists before OnEnable runs, so that if OnEnable disables it
// again, MakeDormant finds complete entries to remove.
void World::MakeLive(Component& c) {
  c.live_ = true;
  if (!c.type_->isTransform) {
    const bool runs[kPhases] = {c.type_->runsFixedUpdate, c.type_->runsUpdate,
                                c.type_->runsLateUpdate};
    for (int k = 0; k < kPhases; ++k) {
      if (!runs[k] || c.updateSlot_[k] != Component::kNoSlot) continue;
      // The slot is the index the component is about to get: in a list of five entries it becomes
      // 5. ForgetBehaviour uses it to find the entry without a search.
      c.updateSlot_[k] = static_cast<std::uint32_t>(phases_[k].list.size());
      phases_[k].list.push_back(&c);
    }
  }
  Call(c, "OnEnable", &Component::OnEnable);
  // startQueued_ prevents a second entry when a component is switched on, off and on again before
  // its Start. The live_ check leaves out one that its own OnEnable has just disabled.
  if (c.live_ && !c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    pendingStarts_.push_back(detail::ObjectIdentity::Of(c));
  }
}

// The flag and the list entries are cleared before OnDisable, so a callback that enables the
// component again gets fresh entries at the end of the lists.
void World::MakeDormant(Component& c) {
  c.live_ = false;
  ForgetBehaviour(c);
  Call(c, "OnDisable", &Component::OnDisable);
}

// Entries are blanked, not erased, so the other components' slots and a RunPhase in progress keep
// their indices. Forgetting b in [a, b, c] leaves [a, null, c] with one hole, until
// CompactBehaviours closes it.
void World::ForgetBehaviour(Component& c) {
  for (int k = 0; k < kPhases; ++k) {
    std::uint32_t& slot = c.updateSlot_[k];
    if (slot == Component::kNoSlot) continue;
    std::vector<Component*>& list = phases_[k].list;
    // Shutdown empties the lists without resetting the slots, so a slot may lie past the end or no
    // longer name this component.
    if (slot < list.size() && list[slot] == &c) {
      list[slot] = nullptr;
      ++phases_[k].holes;
    }
    slot = Component::kNoSlot;
  }
}

// On an inactive object nothing happens yet; ActivateTree wakes the component when the object is
// switched on.
void World::OnComponentAttached(Component& component) {
  GameObject& object = *component.gameObject_;
  if (!object.activeInHierarchy_) return;
  BusyScope busy(*this);
  WakeAndEnable(component);
}

// The wish is stored even while the object is inactive or the component has not woken, and
// WakeAndEnable reads it later. A Transform cannot be switched.
void World::SetComponentEnabled(Component& c, bool on) {
  if (c.enabled_ == on || c.type_->isTransform) return;
  c.enabled_ = on;
  if (!c.awoken_ || c.destroying_ || !c.gameObject_->activeInHierarchy_) return;
  BusyScope busy(*this);
  if (on && !c.live_)
    MakeLive(c);
  else if (!on && c.live_)
    MakeDormant(c);
}

// ----- callbacks ------------------------------------------------------------------------------

void World::Call(Component& component, const char* what, void (Component::*callback)()) {
  // Catching everything here lets the walk go on to the next component. State flags set before the
  // call stay set, so a callback that threw counts as having run.
  try {
    (component.*callback)();
  } catch (...) {
    LogException(component, what, std::current_exception());
  }
}

void World::LogException(const Component& component, const char* what,
                         const std::exception_ptr& error) {
  std::string message;
  // Rethrowing is how a stored exception is sorted by type, so the pointer must not be null. The
  // result reads like: Exception in Start of "Door" (Mover): message.
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
    message = "unknown exception";
  }
  const std::string owner =
      component.gameObject() != nullptr ? component.gameObject()->name() : std::string("?");
  Debug::LogError("Exception in " + std::string(what) + " of \"" + owner + "\" (" +
                  component.typeName() + "): " + message);
}

// ----- frame phases ---------------------------------------------------------------------------

void World::RunStarts() {
  // Repeats until the queue stays empty, so components made live by a Start get their own Start in
  // the same call. Swapping the batch out first lets MakeLive append while this loop runs.
  while (!pendingStarts_.empty()) {
    std::vector<detail::ObjectIdentity> batch;
    batch.swap(pendingStarts_);
    for (const detail::ObjectIdentity& identity : batch) {
      // Resolved just before use, so a component freed since it was queued is skipped.
      auto* c = static_cast<Component*>(identity.Resolve());
      if (c == nullptr) continue;
      // Cleared even when Start does not run: a component that went dormant in the meantime is
      // queued again by its next MakeLive.
      c->startQueued_ = false;
      if (c->live_ && !c->started_) {
        c->started_ = true;
        Call(*c, "Start", &Component::Start);
      }
    }
  }
}

void World::RunPhase(int k, const char* what, void (Component::*callback)()) {
  // Index, not iterator: a callback may make components live (appended, first called next
  // frame) or dormant (left as holes).
  const std::vector<Component*>& list = phases_[k].list;
  for (std::size_t i = 0, n = list.size(); i < n; ++i) {
    Component* c = list[i];
    // A component that became live after RunStarts sits in the list but gets no phase callback
    // until its Start has run.
    if (c != nullptr && c->started_) Call(*c, what, callback);
  }
}

// The phase numbers 0, 1 and 2 must match the order of the runs array in MakeLive.
void World::RunFixedUpdate() {
  RunPhase(0, "FixedUpdate", &Component::FixedUpdate);
}

void World::RunUpdate() {
  RunPhase(1, "Update", &Component::Update);
}

void World::RunLateUpdate() {
  RunPhase(2, "LateUpdate", &Component::LateUpdate);
}

// Slides the remaining entries forward in order and rewrites their slots: [a, null, c] becomes [a,
// c] and c's slot goes from 2 to 1. It must not run during RunPhase, whose index would then skip
// entries.
void World::CompactBehaviours() {
  for (int k = 0; k < kPhases; ++k) {
    Phase& phase = phases_[k];
    if (phase.holes == 0) continue;
    std::size_t out = 0;
    for (Component* c : phase.list) {
      if (c == nullptr) continue;
      c->updateSlot_[k] = static_cast<std::uint32_t>(out);
      // The write position never passes the read position, so compacting in place overwrites only
      // entries already read.
      phase.list[out++] = c;
    }
    phase.list.resize(out);
    phase.holes = 0;
  }
}

// The second flush takes the destroys requested by callbacks of the scene operations. Compaction
// comes last so that it also closes the holes all of these steps leave.
void World::EndOfFrame() {
  BusyScope busy(*this);
  if (!delayedDestroys_.empty()) {
    const double now = Time::timeAsDouble();
    std::vector<DelayedDestroy> due;
    // Waiting entries move to the front and due ones to the back, both in request order. With
    // deadlines 5, 2 and 9 at time 4, 5 and 9 stay and 2 is due; a deadline equal to now is due as
    // well.
    auto split = std::stable_partition(delayedDestroys_.begin(), delayedDestroys_.end(),
                                       [&](const DelayedDestroy& d) { return d.deadline > now; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(delayedDestroys_.end()));
    delayedDestroys_.erase(split, delayedDestroys_.end());
    for (const DelayedDestroy& d : due)
      if (d.target.Get() != nullptr) destroyQueue_.push_back(d.target);
  }
  FlushDestroys();
  ProcessSceneOps();
  FlushDestroys();
  CompactBehaviours();
}

// ----- destroying -----------------------------------------------------------------------------

void World::RequestDestroy(Object* target, float delaySeconds) {
  // A positive delay goes by game time and is checked in EndOfFrame. Without one the target goes
  // at once, or into the queue while any scope is open. On the immediate path the target must not
  // be null.
  if (delaySeconds > 0.0f) {
    // A delay of 2 requested at time 10 gives a deadline of 12 less kDeadlineSlack.
    delayedDestroys_.push_back(
        {Ref<Object>(target), Time::timeAsDouble() + delaySeconds - Time::kDeadlineSlack});
    return;
  }
  if (busy_ > 0) {
    destroyQueue_.emplace_back(target);
    return;
  }
  BusyScope busy(*this);
  DestroyNow(*target);
}

// OnDisable and OnDestroy may queue further destroys, so batches are swapped out until none are
// left. A target queued twice, or already freed with its parent, reads as null through its Ref and
// is skipped.
void World::FlushDestroys() {
  while (!destroyQueue_.empty()) {
    std::vector<Ref<Object>> batch;
    batch.swap(destroyQueue_);
    for (const Ref<Object>& ref : batch)
      if (Object* target = ref.Get()) DestroyNow(*target);
  }
}

void World::DestroyNow(Object& target) {
  if (auto* object = dynamic_cast<GameObject*>(&target)) {
    DestroyObjectNow(*object);
  } else if (auto* component = dynamic_cast<Component*>(&target)) {
    // The rest of the engine uses an object's transform without a null check, so it must last as
    // long as the object.
    if (component->type_->isTransform) {
      Debug::LogError("Destroy refused: the Transform of \"" + component->name() +
                      "\" goes only with its object");
      return;
    }
    DestroyComponentNow(*component);
  }
}

// Runs parents first while the whole subtree still exists, so an OnDestroy can still reach its
// children. Components that never woke get no OnDestroy.
void World::CallOnDestroy(GameObject& object) {
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    c.destroying_ = true;
    ++c.routineEpoch_;
    RoutineScheduler::NoteOwnersChanged();
    if (c.awoken_) Call(c, "OnDestroy", &Component::OnDestroy);
  }
  for (std::size_t i = 0; i < object.children_.size(); ++i) CallOnDestroy(*object.children_[i]);
}

// OnDisable goes through the whole subtree before the first OnDestroy, and memory is freed only
// after the last one. Setting destroying_ at the start makes a repeated call return at once and
// stops RefreshActive from switching the object on again.
void World::DestroyObjectNow(GameObject& object) {
  if (object.destroying_) return;
  object.destroying_ = true;
  if (object.activeInHierarchy_) DeactivateTree(object);
  // Mark the whole subtree first so callbacks cannot re-activate or extend it.
  ForEachInTree(object, [](GameObject& o) { o.destroying_ = true; });
  CallOnDestroy(object);
  std::unique_ptr<GameObject> owned = Detach(object);
  owned.reset();  // frees the subtree; every Ref to it reads empty from here on
}

// Leaves the phase lists before it is freed, since those hold raw pointers. The order of callbacks
// is OnDisable, if it was live, then OnDestroy, if it ever woke.
void World::DestroyComponentNow(Component& c) {
  if (c.destroying_) return;
  c.destroying_ = true;
  ++c.routineEpoch_;
  RoutineScheduler::NoteOwnersChanged();
  if (c.live_) MakeDormant(c);
  if (c.awoken_) Call(c, "OnDestroy", &Component::OnDestroy);
  auto& list = c.gameObject_->components_;
  // Searched only now because the callbacks may have changed the component list. Erasing frees c,
  // so nothing may touch it afterwards.
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
  if (it != list.end()) list.erase(it);
}

void World::DontDestroyOnLoad(Object* target) {
  GameObject* object = dynamic_cast<GameObject*>(target);
  if (object == nullptr) {
    if (auto* component = dynamic_cast<Component*>(target)) object = component->gameObject();
  }
  if (object == nullptr || object->destroying_) return;
  // The whole tree moves: keeping a child or one of its components keeps its topmost ancestor and
  // everything below it. Trees already in the kept or template scene stay where they are.
  GameObject* root = object->transform()->root()->gameObject();
  if (root->scene_ == kept_.get() || root->scene_ == templates_.get()) return;
  BusyScope busy(*this);
  Adopt(Detach(*root), kept_.get(), nullptr);
  // Does nothing for a root that was already active, since the kept scene counts as loaded; such a
  // move causes no OnDisable or OnEnable.
  RefreshActive(*root);
}

// ----- clones ---------------------------------------------------------------------------------

std::unique_ptr<GameObject> World::CloneTree(const GameObject& original,
                                             std::unordered_map<const Object*, Object*>& map) {
  // Copies one object and then its children, and notes every original with its copy in map, for
  // CloneDetached to redirect references afterwards.
  auto copy = std::make_unique<GameObject>(GameObject::Key(), original.name());
  copy->tag_ = original.tag_;
  copy->layer_ = original.layer_;
  copy->activeSelf_ = original.activeSelf_;
  map[&original] = copy.get();
  for (const auto& source : original.components_) {
    const ComponentType& type = *source->type_;
    Component* made = copy->Attach(type.make(), type);
    if (type.isTransform) static_cast<Transform*>(made)->CopyPoseFrom(*original.transform_);
    made->enabled_ = source->enabled_;
    // Plain copies: a field that refers to an object inside the tree still points at the original
    // until the remap pass.
    for (const FieldBinding& field : type.fields) field.copy(*source, *made);
    map[source.get()] = made;
  }
  for (const auto& child : original.children_) {
    std::unique_ptr<GameObject> c = CloneTree(*child, map);
    // Linked by hand without Adopt, as the tree has no scene yet; scene_ is filled in for all of
    // it when the root is adopted.
    c->parent_ = copy.get();
    copy->children_.push_back(std::move(c));
  }
  return copy;
}

// Takes two passes, because a field may refer to an object that is cloned later in the walk. A
// reference to a child inside the tree ends up at that child's copy, while one to an object
// outside the tree stays as it was.
std::unique_ptr<GameObject> World::CloneDetached(const GameObject& original) {
  std::unordered_map<const Object*, Object*> map;
  std::unique_ptr<GameObject> copy = CloneTree(original, map);
  const std::function<Object*(Object*)> remap = [&map](Object* o) -> Object* {
    auto it = map.find(o);
    return it != map.end() ? it->second : o;
  };
  ForEachInTree(*copy, [&remap](GameObject& o) {
    for (const auto& c : o.components_)
      for (const FieldBinding& field : c->type_->fields)
        if (field.remap) field.remap(*c, remap);
  });
  return copy;
}

// The name and pose are set before RefreshActive, so Awake and OnEnable already see them. A clone
// of "Enemy" is called "Enemy(Clone)" when markClone is set. Without a parent the copy becomes a
// root of the active scene.
GameObject* World::Clone(const GameObject& original, Transform* parent,
                         std::optional<std::pair<Vector3, float>> worldPose, bool markClone) {
  if (parent != nullptr && parent->gameObject()->destroying_) {
    Debug::LogError("Instantiate refused: the parent \"" + parent->name() +
                    "\" is being destroyed");
    return nullptr;
  }
  BusyScope busy(*this);
  std::unique_ptr<GameObject> copy = CloneDetached(original);
  if (markClone) copy->SetName(copy->name() + "(Clone)");
  Scene* scene = active_ != nullptr ? active_ : kept_.get();
  GameObject* placed =
      Adopt(std::move(copy), scene, parent != nullptr ? parent->gameObject() : nullptr);
  if (worldPose) placed->transform()->SetPositionAndRotation(worldPose->first, worldPose->second);
  RefreshActive(*placed);
  return placed;
}

// ----- scenes ---------------------------------------------------------------------------------

Scene* World::FindLoaded(std::string_view name) const {
  // The first scene loaded under a name wins when several share it; the kept scene is not
  // searched.
  for (const auto& s : loaded_)
    if (s->name_ == name) return s.get();
  return nullptr;
}

std::vector<Scene*> World::SearchOrder() const {
  std::vector<Scene*> order;
  order.reserve(loaded_.size() + 1);
  for (const auto& s : loaded_) order.push_back(s.get());
  order.push_back(kept_.get());
  return order;
}

// Accepts only scenes in loaded_, so null, the kept scene and the template scene are refused and
// the active scene stays.
bool World::SetActiveScene(Scene* scene) {
  for (const auto& s : loaded_)
    if (s.get() == scene) {
      active_ = scene;
      return true;
    }
  return false;
}

// Ids count up from 1 and are not reused, so removing an old id cannot hit a newer listener.
int World::AddLoadedListener(std::function<void(Scene&, LoadSceneMode)> listener) {
  loadedListeners_.emplace(nextListenerId_, std::move(listener));
  return nextListenerId_++;
}

void World::RemoveLoadedListener(int id) {
  loadedListeners_.erase(id);
}

std::shared_ptr<AsyncOperation> World::QueueLoad(std::string name, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  sceneOps_.push_back({SceneOp::Kind::Load, std::move(name), mode, op, nullptr});
  return op;
}

std::shared_ptr<AsyncOperation> World::QueueUnload(std::string name) {
  auto op = std::make_shared<AsyncOperation>();
  sceneOps_.push_back({SceneOp::Kind::Unload, std::move(name), LoadSceneMode::Single, op, nullptr});
  return op;
}

bool World::LoadNow(std::string name, LoadSceneMode mode) {
  // True here means only that the load was queued. The operation handle is dropped, so a document
  // that later fails to build shows up just in the log.
  if (busy_ > 0) {
    // Inside a frame or callback: at the end of the frame, like any structural change.
    QueueLoad(std::move(name), mode);
    return true;
  }
  BusyScope busy(*this);
  SceneOp op{SceneOp::Kind::Load, std::move(name), mode, std::make_shared<AsyncOperation>(),
             nullptr};
  if (!Build(op)) return false;
  Activate(op);
  return true;
}

// Building touches none of the loaded scenes, so a failed load leaves them as they were. A failed
// operation still ends as done with full progress, and its error tells it apart.
bool World::Build(SceneOp& op) {
  std::string error;
  op.built = DocumentBuilder::BuildScene(op.name, &error);
  if (!op.built) {
    op.operation->error_ = error;
    op.operation->done_ = true;
    op.operation->progress_ = 1.0f;
    Debug::LogError(error);
    return false;
  }
  op.operation->progress_ = 0.9f;
  return true;
}

void World::Activate(SceneOp& op) {
  // Unload removes the front entry each time, which ends the loop. The new scene is not in loaded_
  // yet, so it is spared.
  if (op.mode == LoadSceneMode::Single) {
    while (!loaded_.empty()) Unload(*loaded_.front());
  }
  Scene* scene = op.built.get();
  // Must come before RefreshActive, which leaves roots of an unloaded scene inactive.
  scene->loaded_ = true;
  loaded_.push_back(std::move(op.built));
  if (op.mode == LoadSceneMode::Single || active_ == nullptr) active_ = scene;
  // A callback of an earlier root may have moved a later one elsewhere, for example to the kept
  // scene, so each root's scene is checked again.
  for (GameObject* root : scene->GetRootGameObjects())
    if (root->scene_ == scene) RefreshActive(*root);
  op.operation->progress_ = 1.0f;
  op.operation->done_ = true;
  // Copied first so that a listener may add or remove listeners; such changes count from the next
  // load.
  std::vector<std::function<void(Scene&, LoadSceneMode)>> listeners;
  for (const auto& [id, fn] : loadedListeners_) listeners.push_back(fn);
  for (const auto& fn : listeners) {
    try {
      fn(*scene, op.mode);
    } catch (const std::exception& e) {
      Debug::LogError(std::string("Exception in a scene-loaded listener: ") + e.what());
    }
  }
}

void World::Unload(Scene& scene) {
  // Guard against callbacks that add objects to the scene while it goes.
  for (int round = 0; round < 8 && !scene.roots_.empty(); ++round)
    for (GameObject* root : scene.GetRootGameObjects())
      if (root->scene_ == &scene) DestroyObjectNow(*root);  // not one kept meanwhile
  auto it = std::find_if(loaded_.begin(), loaded_.end(),
                         [&](const auto& s) { return s.get() == &scene; });
  if (it == loaded_.end()) return;
  std::unique_ptr<Scene> owned = std::move(*it);
  loaded_.erase(it);
  owned->loaded_ = false;
  // Falls back to the scene that has been loaded longest, or to none.
  if (active_ == owned.get()) active_ = loaded_.empty() ? nullptr : loaded_.front().get();
}

void World::ProcessSceneOps() {
  while (!sceneOps_.empty()) {
    // The reference survives callbacks that queue further operations, since appending to a deque
    // does not move its elements.
    SceneOp& op = sceneOps_.front();
    if (op.kind == SceneOp::Kind::Unload) {
      Scene* scene = FindLoaded(op.name);
      if (scene == nullptr) {
        op.operation->error_ = "Unload of scene \"" + op.name + "\" refused: it is not loaded";
        Debug::LogError(op.operation->error_);
      } else {
        Unload(*scene);
      }
      op.operation->progress_ = 1.0f;
      op.operation->done_ = true;
      sceneOps_.pop_front();
      continue;
    }
    // A held operation keeps its built scene between frames, so it is not built again.
    if (!op.built) {
      if (!Build(op)) {
        sceneOps_.pop_front();
        continue;
      }
    }
    if (!op.operation->allowSceneActivation) return;  // held at 0.9; later operations wait
    // Taken out of the queue before its callbacks run, so that they find only the operations still
    // to come.
    SceneOp taken = std::move(op);
    sceneOps_.pop_front();
    Activate(taken);
  }
}

// ----- templates ------------------------------------------------------------------------------

GameObject* World::LoadTemplate(std::string_view path, std::string* error) {
  // Templates are cached under the normalised path, so different spellings share one root. A
  // failed build is not cached and is tried again on the next request.
  const std::string key = DocumentBuilder::NormaliseTemplatePath(path);
  if (auto it = templateByPath_.find(key); it != templateByPath_.end()) return it->second;
  // Catches cycles: if building a leads to b and b asks for a again, a is still in the set and the
  // build fails instead of recursing without end.
  if (templatesInProgress_.contains(key)) {
    *error = "prefabs/" + key + ".json: the template refers to itself";
    return nullptr;
  }
  templatesInProgress_.insert(key);
  std::unique_ptr<GameObject> built = DocumentBuilder::BuildTemplate(key, error);
  templatesInProgress_.erase(key);
  if (!built) return nullptr;
  // No RefreshActive follows, so the template stays dormant and its components do not wake.
  GameObject* root = Adopt(std::move(built), templates_.get(), nullptr);
  templateByPath_.emplace(key, root);
  return root;
}

// Scenes go first and the kept objects after them, with callbacks; templates are freed without
// any. The open scope collects destroys requested meanwhile for the flush. The destructor calls
// this too, so it must cope with running twice.
void World::Shutdown() {
  BusyScope busy(*this);
  sceneOps_.clear();
  delayedDestroys_.clear();
  while (!loaded_.empty()) Unload(*loaded_.front());
  for (int round = 0; round < 8 && !kept_->roots_.empty(); ++round)
    for (GameObject* root : kept_->GetRootGameObjects()) DestroyObjectNow(*root);
  FlushDestroys();
  destroyQueue_.clear();
  // The cache holds raw pointers into the template scene, so it is emptied before the roots are
  // freed.
  templateByPath_.clear();
  templates_->roots_.clear();
  pendingStarts_.clear();
  for (Phase& phase : phases_) {
    phase.list.clear();
    phase.holes = 0;
  }
  active_ = nullptr;
}

}  // namespace kx
