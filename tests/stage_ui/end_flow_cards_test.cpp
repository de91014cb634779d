// The end flow's reward cards: the doubled mark after the bonus video, and the cards gone when
// the panel is left. Apart from the other end-flow tests: the data-table headers they use also
// name a BoxItem.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "stage_ui/box_item.h"
#include "stage_ui/game_ui.h"
#include "tests/support/harness.h"

TEST(EndFlowCards, TheBonusMarksEveryCardAndLeavingDestroysThem) {
  kx::test::Harness h;
  auto* ui = kx::GameObject::Create("GameUI")->AddComponent<GameUI>();
  std::vector<kx::GameObject*> marks;
  for (int i = 0; i < 3; ++i) {
    kx::GameObject* card = kx::GameObject::Create("Card");
    auto* item = card->AddComponent<BoxItem>();
    kx::GameObject* multi = kx::GameObject::Create("Multi");
    multi->transform()->SetParent(card->transform());
    multi->SetActive(false);
    item->objMulti = multi;
    marks.push_back(multi);
    ui->boxitems.emplace_back(card);
  }
  ui->boxitems.emplace_back(kx::GameObject::Create("NotACard"));  // no BoxItem: skipped
  ui->ViewNowGetItemMultiPly();
  for (kx::GameObject* multi : marks) EXPECT_TRUE(multi->activeSelf());

  const kx::Ref<kx::GameObject> first = ui->boxitems.front();
  ui->BoxItemsDestroy();
  h.Step();
  EXPECT_TRUE(ui->boxitems.empty());
  EXPECT_FALSE(first);
}
