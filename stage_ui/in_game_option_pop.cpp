/*
 * Fills the result rows and cards of a stage panel. Damage rows are placed beforehand and reused
 * by index, while each reward card is a new copy of the template. Those copies are registered in
 * the hub's boxitems, which takes over removing them.
 */
#include "stage_ui/in_game_option_pop.h"

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "stage_ui/box_item.h"
#include "stage_ui/game_ui.h"

KX_COMPONENT(InGameOptionPop, objBoxPrefab, objTitle, objRewardBtn, objRetryBtn, objNextBtn,
             objBoxItem, contentsLayout, contentsLayout2, uiRetryCanText, uiNextCanText,
             uiStageName);

void InGameOptionPop::AddDamageItem(int num, std::string name, float damage, std::string image) {
  // With five rows the valid numbers are 0 to 4. An unset entry within the range is refused the
  // same way, before anything is switched on.
  if (num < 0 || num >= static_cast<int>(objBoxItem.size()) || !objBoxItem[num]) {
    kx::Debug::LogError("InGameOptionPop: no damage row " + std::to_string(num));
    return;
  }
  kx::GameObject* row = objBoxItem[num].Get();
  row->SetActive(true);
  if (BoxItem* card = row->GetComponent<BoxItem>())
    card->SetDamageView(std::move(name), damage, std::move(image));
}

void InGameOptionPop::AddBoxItem(std::string name, std::string count, int type, std::string image,
                                 int grade) {
  // Without the layout the card is still made, but with no parent.
  kx::GameObject* holder = contentsLayout2 ? contentsLayout2->gameObject() : nullptr;
  kx::GameObject* obj = kx::Object::Instantiate(objBoxPrefab.Get(),
                                                holder != nullptr ? holder->transform() : nullptr);
  if (obj == nullptr) {
    kx::Debug::LogError("InGameOptionPop: no reward card template");
    return;
  }
  // A template lacking a BoxItem stays unfilled, yet its copy is still registered below so that it
  // gets removed.
  if (BoxItem* card = obj->GetComponent<BoxItem>())
    card->SetBoxItem(std::move(name), std::move(count), type, std::move(image), grade);
  // The hub destroys its cards when the panel closes; without a hub nothing would.
  if (GameUI* ui = GameUI::instance.Get())
    ui->boxitems.push_back(obj);
  else
    kx::Debug::LogWarning("InGameOptionPop: a reward card without a stage interface");
}

void InGameOptionPop::SetActiveRetryBtn(bool set) {
  if (objRetryBtn) objRetryBtn->SetActive(set);
}

void InGameOptionPop::SetActiveNextBtn(bool set) {
  if (objNextBtn) objNextBtn->SetActive(set);
}
