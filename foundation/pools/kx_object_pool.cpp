/*
 * Keeps a stack of inactive copies of one template. SpawnObject takes a copy, places it, activates
 * it and then calls its Spawn; SaveObject undoes this, ends the copy's handles and pushes it back.
 * Copies that are out are not tracked here.
 */
#include "foundation/pools/kx_object_pool.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "foundation/pools/kx_object.h"
#include "foundation/pools/pool_copies.h"
#include "foundation/pools/pool_handles.h"

KxObjectPool::KxObjectPool(std::string key, kx::GameObject* obj, int count, kx::GameObject* parent,
                           int /*addCount*/)
    : keyName(std::move(key)), Obj(obj), ParentObj(parent) {
  MakeObjectPool(count);
}

void KxObjectPool::MakeObjectPool(int count) {
  ObjectPool.clear();
  // A negative count is raised to 0, since converted to size_t it would ask for an enormous
  // reserve.
  ObjectPool.reserve(static_cast<std::size_t>(std::max(count, 0)));
  if (!Obj) return;
  for (int i = 0; i < count; ++i) AddCopy();
}

void KxObjectPool::AddCopy() {
  if (kx::GameObject* copy = pool_copies::MakeCopy<KxObject>(Obj.Get(), ParentObj.Get(), keyName))
    ObjectPool.emplace_back(copy);
}

kx::GameObject* KxObjectPool::SpawnObject(kx::Vector3 position, float rotation,
                                          kx::Transform* parent, int level) {
  // MakeObjectPool clears the stack first, which loses nothing here because it is called for an
  // empty one.
  kx::GameObject* copy = pool_copies::TakeIdle(ObjectPool, [this] { MakeObjectPool(1); });
  if (copy == nullptr) return nullptr;  // no template
  // Placed before activation, so that code run on enabling, such as an effect starting to play,
  // finds the copy in position.
  copy->transform()->SetPosition(position);
  if (rotation != 0.0f) copy->transform()->SetLocalRotation(rotation);
  copy->SetActive(true);
  if (KxObject* pooled = copy->GetComponent<KxObject>()) {
    if (parent == nullptr)
      pooled->Spawn(nullptr, level);
    else
      pooled->Spawn(parent, 1);
  }
  return copy;
}

void KxObjectPool::SaveObject(kx::GameObject* obj) {
  // A copy pushed twice would later be handed to two takers at once.
  if (obj == nullptr || CheckSave(obj)) return;
  obj->SetActive(false);
  obj->transform()->SetPosition({0.0f, 0.0f, 0.0f});
  obj->transform()->SetLocalRotation(0.0f);
  if (KxObject* pooled = obj->GetComponent<KxObject>()) pooled->Save();
  PoolHandles::EndGeneration(*obj);
  ObjectPool.emplace_back(obj);
}

bool KxObjectPool::CheckSave(const kx::GameObject* obj) const {
  return pool_copies::HoldsIdle(ObjectPool, obj);
}
