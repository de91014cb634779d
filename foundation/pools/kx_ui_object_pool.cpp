/*
 * Hands out and takes back copies of one template through a stack of idle ones. SpawnObject pops
 * the top, places and activates it, then lets its KxUIObject change the parent; SaveObject undoes
 * this and pushes the copy back. A copy that is out is not recorded here, so its holder has to
 * return it.
 */
#include "foundation/pools/kx_ui_object_pool.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "foundation/pools/kx_ui_object.h"
#include "foundation/pools/pool_copies.h"
#include "foundation/pools/pool_handles.h"

namespace {

void SetInterfacePosition(kx::GameObject& object, kx::Vector2 position) {
  // Only x and y arrive here; a plain transform gets z 0.
  if (auto* rect = dynamic_cast<kx::RectTransform*>(object.transform()))
    rect->anchoredPosition = position;
  else
    object.transform()->SetLocalPosition({position.x, position.y, 0.0f});
}

}  // namespace

KxUIObjectPool::KxUIObjectPool(std::string key, kx::GameObject* obj, int count,
                               kx::GameObject* parent, int /*addCount*/)
    : keyName(std::move(key)), Obj(obj), ParentObj(parent) {
  MakeObjectPool(count);
}

void KxUIObjectPool::MakeObjectPool(int count) {
  ObjectPool.clear();
  ObjectPool.reserve(static_cast<std::size_t>(std::max(count, 0)));
  if (!Obj) return;
  for (int i = 0; i < count; ++i) AddCopy();
}

void KxUIObjectPool::AddCopy() {
  if (kx::GameObject* copy = pool_copies::MakeCopy<KxUIObject>(Obj.Get(), ParentObj.Get(), keyName))
    ObjectPool.emplace_back(copy);
}

kx::GameObject* KxUIObjectPool::SpawnObject(kx::Vector3 position, float rotation,
                                            kx::Transform* parent) {
  // MakeObjectPool clears the stack before adding, which loses nothing here because TakeIdle grows
  // only an empty stack.
  kx::GameObject* copy = pool_copies::TakeIdle(ObjectPool, [this] { MakeObjectPool(1); });
  if (copy == nullptr) return nullptr;  // no template
  SetInterfacePosition(*copy, {position.x, position.y});
  if (rotation != 0.0f) copy->transform()->SetLocalRotation(rotation);
  copy->SetActive(true);
  if (KxUIObject* pooled = copy->GetComponent<KxUIObject>()) pooled->Spawn(parent);
  return copy;
}

void KxUIObjectPool::SaveObject(kx::GameObject* obj) {
  // A second return would stack the same copy twice and hand it to two callers.
  if (obj == nullptr || CheckSave(obj)) return;
  SetInterfacePosition(*obj, {0.0f, 0.0f});
  obj->transform()->SetLocalRotation(0.0f);
  obj->SetActive(false);
  if (KxUIObject* pooled = obj->GetComponent<KxUIObject>()) pooled->Save();
  // Must come before the push: a Ref taken earlier would read as empty, and TakeIdle would drop
  // the copy.
  PoolHandles::EndGeneration(*obj);
  ObjectPool.emplace_back(obj);
}

bool KxUIObjectPool::CheckSave(const kx::GameObject* obj) const {
  return pool_copies::HoldsIdle(ObjectPool, obj);
}
