/*
 * Announces a granted star reward. The row found by code supplies the amount, the item type
 * selects the currency's text and sprite, and the pop-up is shown last, once its content is set.
 */
#include "lobby/star_reward_pop.h"

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/ui/persistent_call.h"
#include "foundation/boot/core.h"
#include "foundation/tables/resource_manager.h"

KX_COMPONENT(StarRewardPop, uiName, originFrame, nutImage, starImage);
KX_UI_METHOD(StarRewardPop, CloseStarRewardPop);

kx::Ref<StarRewardPop> StarRewardPop::instance;

void StarRewardPop::Init() {
  if (!instance) instance = this;
}

void StarRewardPop::OpenStarRewardPop(EShopItemType type, std::string code, int num) {
  const ResourceManager* rss = Core::RSS();
  const StarReward* row = rss != nullptr ? rss->GetStarReward(code) : nullptr;
  // Leaving before any field is written means an unknown code neither opens the pop-up nor alters
  // it.
  if (row == nullptr) {
    kx::Debug::LogError("StarRewardPop: no star-reward row \"" + code + "\"; not shown");
    return;
  }
  if (type == EShopItemType::Nut) {
    if (originFrame) originFrame->sprite = nutImage;
    // Nuts depend on the tier: num 1 reads reward2 and other values read reward1. Star candy below
    // ignores num and reads reward3.
    if (uiName)
      uiName->text = "너트 " + std::to_string(num == 1 ? row->reward2 : row->reward1) + "개";
  } else if (type == EShopItemType::StarCandy) {
    if (originFrame) originFrame->sprite = starImage;
    if (uiName) uiName->text = "별사탕 " + std::to_string(row->reward3) + "개";
  }
  gameObject()->SetActive(true);
}

void StarRewardPop::CloseStarRewardPop() {
  gameObject()->SetActive(false);
}
