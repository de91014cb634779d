/*
 * Opens and closes pop-ups by key. Awake collects the PopUp components under `objPopUps` and maps
 * each key to its object; the other operations work through that map. They share `sortAddIndex`,
 * which rises on opening and falls on closing, so that later pop-ups are drawn above earlier ones.
 */
#include "foundation/ui/global_ui.h"

#include "engine/anim/sorting_group.h"
#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/transform.h"

KX_COMPONENT(GlobalUI, objPopUps, sortOrderIndex);

void GlobalUI::Awake() {
  kx::Object::DontDestroyOnLoad(gameObject());
  popUps.clear();
  dicPopUpList.clear();
  kx::GameObject* parent = objPopUps.Get();
  if (parent == nullptr) return;
  for (PopUp* popUp : parent->GetComponentsInChildren<PopUp>()) {
    popUps.emplace_back(popUp);
    // On a repeated key the later pop-up stays in `popUps` but cannot be reached by key.
    if (!dicPopUpList.emplace(popUp->key, popUp->gameObject()).second)
      kx::Debug::LogWarning("GlobalUI: pop-up key \"" + popUp->key +
                            "\" used twice; kept the first");
  }
}

kx::GameObject* GlobalUI::Registered(const std::string& key) const {
  const auto it = dicPopUpList.find(key);
  // An entry can outlive its object, so an empty reference is treated like an unknown key.
  kx::GameObject* object = it == dicPopUpList.end() ? nullptr : it->second.Get();
  if (object == nullptr) kx::Debug::LogWarning("GlobalUI: no pop-up \"" + key + "\"");
  return object;
}

void GlobalUI::OpenPopUp(const std::string& key) {
  kx::GameObject* popUp = Registered(key);
  if (popUp == nullptr) return;
  if (kx::SortingGroup* group = popUp->GetComponent<kx::SortingGroup>())
    group->sortingOrder = sortOrderIndex + sortAddIndex;
  popUp->SetActive(true);
  ++sortAddIndex;
}

void GlobalUI::ClosePopUp(const std::string& key) {
  kx::GameObject* popUp = Registered(key);
  if (popUp == nullptr) return;
  popUp->SetActive(false);
  --sortAddIndex;
}

void GlobalUI::CloseAllPopUp() {
  for (const auto& [key, object] : dicPopUpList) {
    kx::GameObject* popUp = object.Get();
    // Pop-ups that are already inactive are skipped so that they do not lower the counter.
    if (popUp == nullptr || !popUp->activeSelf()) continue;
    popUp->SetActive(false);
    --sortAddIndex;
  }
}
