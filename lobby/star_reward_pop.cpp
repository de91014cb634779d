#include "lobby/star_reward_pop.h"

#include "engine/core/component_registry.h"

KX_COMPONENT(StarRewardPop);

kx::Ref<StarRewardPop> StarRewardPop::instance;

void StarRewardPop::Init() {
  if (!instance) instance = this;
}
void StarRewardPop::OpenStarRewardPop(EShopItemType /*type*/, std::string /*code*/, int /*num*/) {}
void StarRewardPop::CloseStarRewardPop() {}
