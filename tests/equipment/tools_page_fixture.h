#pragma once
// The tools page built in code as the lobby scene carries it: the page with its card template,
// info panel, sort marks and arrows, got-item pop-up and combine effects, and the combine panel
// with four slots of five + five stars; a lobby controller with the tools tab's dot; a player
// holding only the tools each test gives.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "equipment/tool_item.h"
#include "equipment/tools_page.h"
#include "equipment/tools_up_page.h"
#include "lobby/lobby_ui.h"
#include "tests/lobby/lobby_clock_fixture.h"
#include "tests/lobby/lobby_page_fixture.h"

namespace equipment_test {

using lobby_test::Child;
using lobby_test::TextChild;

/// Tool codes of the shipped table the tests use, by grade and type (1 Knife, 2 Fuel).
inline constexpr const char* kG1Knife = "TO_WP_001";
inline constexpr const char* kG1KnifeB = "TO_WP_002";
inline constexpr const char* kG1KnifeC = "TO_WP_003";
inline constexpr const char* kG1Fuel = "TO_WP_019";
inline constexpr const char* kG1FuelB = "TO_WP_020";
inline constexpr const char* kG2Knife = "TO_WP_004";
inline constexpr const char* kG2Fuel = "TO_WP_022";
inline constexpr const char* kG6Knife = "TO_WP_016";
inline constexpr const char* kG6KnifeB = "TO_WP_017";
inline constexpr const char* kG6KnifeC = "TO_WP_018";

using Ids = std::vector<std::int64_t>;

/// Five yellow and five purple star objects under `parent`, hidden.
inline void MakeStars(kx::GameObject* parent, std::vector<kx::Ref<kx::GameObject>>& yellow,
                      std::vector<kx::Ref<kx::GameObject>>& purple) {
  for (int i = 0; i < 5; ++i) {
    yellow.emplace_back(Child(parent, "Yellow" + std::to_string(i)));
    purple.emplace_back(Child(parent, "Purple" + std::to_string(i)));
    yellow.back()->SetActive(false);
    purple.back()->SetActive(false);
  }
}

/// Which stars of a row pair are shown: "Y" yellow, "P" purple, "." hidden, purple row first
/// ("P.... .YYYY" for grade 6).
inline std::string StarsShown(const std::vector<kx::Ref<kx::GameObject>>& yellow,
                              const std::vector<kx::Ref<kx::GameObject>>& purple) {
  std::string out;
  for (const auto& s : purple) out += s->activeSelf() ? 'P' : '.';
  out += ' ';
  for (const auto& s : yellow) out += s->activeSelf() ? 'Y' : '.';
  return out;
}

class ToolsPageTest : public LobbyClockTest {
 protected:
  void SetUp() override {
    LobbyClockTest::SetUp();
    state->user.fillData = true;  // as after the start-up load: save points write the file
    state->user.invenToolItems.clear();
    kx::GameObject* root = kx::GameObject::Create("Lobby");
    lobby = root->AddComponent<LobbyUI>();
    lobby->objToolDot = Child(root, "ToolDot");
    BuildPage(root);
  }

  void BuildPage(kx::GameObject* lobbyRoot) {
    kx::GameObject* root = Child(lobbyRoot, "ToolsPage");
    root->SetActive(false);
    page = root->AddComponent<ToolsPage>();
    page->key = "ToolsPage";
    kx::GameObject* grid = Child(root, "Cards");
    grid->AddComponent<kx::GridLayoutGroup>();
    page->contentsLayout = grid;
    kx::GameObject* templates = Child(root, "Templates");
    templates->SetActive(false);
    page->objToolItem = MakeToolCard(templates);
    page->uiName = TextChild(root, "Name");
    page->uiTitle1 = TextChild(root, "Title1");
    page->uiTitle2 = TextChild(root, "Title2");
    page->uiTitle3 = TextChild(root, "Title3");
    page->uiValue1 = TextChild(root, "Value1");
    page->uiValue2 = TextChild(root, "Value2");
    page->uiValue3 = TextChild(root, "Value3");
    page->getItemPop = Child(root, "GetItemPop");
    page->toolName = TextChild(page->getItemPop.Get(), "ToolName");
    page->toolImage = Child(page->getItemPop.Get(), "ToolImage")->AddComponent<kx::Image>();
    MakeStars(page->getItemPop.Get(), page->objGetYellowGrade, page->objGetPurpleGrade);
    page->gradeCheck = Child(root, "GradeCheck");
    page->typeCheck = Child(root, "TypeCheck");
    page->typeCheck->SetActive(false);  // the scene opens the page sorted by grade
    page->gradeUpArrow = Child(root, "GradeUp");
    page->gradeDownArrow = Child(root, "GradeDown");
    page->typeUpArrow = Child(root, "TypeUp");
    page->typeDownArrow = Child(root, "TypeDown");
    for (int i = 0; i < 4; ++i)
      page->objSlotPtc.emplace_back(Child(root, "SlotPtc" + std::to_string(i)));
    page->objLinePtc = Child(root, "LinePtc");
    page->objEffectPtc = Child(root, "EffectPtc");

    kx::GameObject* up = Child(root, "ToolUpPage");
    panel = up->AddComponent<ToolsUpPage>();
    panel->parentPage = page;
    for (int i = 0; i < 4; ++i) {
      kx::GameObject* slotRoot = Child(up, "Slot" + std::to_string(i));
      ToolUpPageSlot& slot = panel->slotList.emplace_back();
      slot.objSlot = Child(slotRoot, "Filled");
      slot.objSlot->SetActive(false);
      slot.uiImage = Child(slotRoot, "Icon")->AddComponent<kx::Image>();
      slot.uiFrame = Child(slotRoot, "Frame")->AddComponent<kx::Image>();
      MakeStars(slotRoot, slot.objYellowGrade, slot.objPurpleGrade);
    }
    for (int t = 1; t <= 13; ++t) panel->frameSprites.push_back("Frame" + std::to_string(t));
    page->objToolUpPage = up;
    root->SetActive(true);
  }

  static kx::GameObject* MakeToolCard(kx::GameObject* parent) {
    kx::GameObject* root = Child(parent, "ToolItem");
    root->AddComponent<kx::Image>();
    auto* card = root->AddComponent<ToolItem>();
    card->uiBtn = root->AddComponent<kx::Button>();
    card->objSelectMark = Child(root, "Select");
    card->objEquipMark = Child(root, "Equip");
    card->objMaterialMark = Child(root, "Material");
    card->uiItemImage = Child(root, "Icon")->AddComponent<kx::Image>();
    card->frame = Child(root, "Frame")->AddComponent<kx::Image>();
    MakeStars(root, card->objYellowGrade, card->objPurpleGrade);
    card->objNewCardFrame = Child(root, "NewCard");
    card->objNewCardFrame->SetActive(false);
    return root;
  }

  // --- the player ---------------------------------------------------------------------------
  InvenItem& GiveTool(const std::string& code, std::int64_t id, bool seen = true,
                      std::int64_t linkedTo = 0) {
    InvenItem t;
    t.id = id;
    t.itemcode = code;
    t.isNewCheck = seen;
    t.isLinkTool = linkedTo != 0;
    t.linkTools = {linkedTo, 0, 0, 0};
    return state->user.invenToolItems.emplace_back(t);
  }
  std::vector<std::int64_t> InventoryIds() const {
    std::vector<std::int64_t> out;
    for (const InvenItem& t : state->user.invenToolItems) out.push_back(t.id);
    return out;
  }
  const InvenItem* Owned(std::int64_t id) const {
    for (const InvenItem& t : state->user.invenToolItems)
      if (t.id == id) return &t;
    return nullptr;
  }

  // --- the page -------------------------------------------------------------------------------
  ToolItem* Card(std::int64_t id) {
    const auto it = page->dicItems.find(id);
    return it == page->dicItems.end() ? nullptr : dynamic_cast<ToolItem*>(it->second.Get());
  }
  /// The ids of the cards in grid order (cards destroyed this frame are left out).
  std::vector<std::int64_t> GridOrder() {
    std::vector<std::int64_t> out;
    kx::Transform* grid = page->contentsLayout->transform();
    for (std::size_t i = 0; i < grid->childCount(); ++i) {
      auto* card = grid->GetChild(i)->gameObject()->GetComponent<ToolItem>();
      if (card != nullptr && Card(card->item.id) == card) out.push_back(card->item.id);
    }
    return out;
  }
  /// The ids in the filled slots, in slot order.
  std::vector<std::int64_t> Filled() const {
    std::vector<std::int64_t> out;
    for (const ToolUpPageSlot& s : panel->slotList)
      if (s.isEuqip) out.push_back(s.id);
    return out;
  }
  /// The ids whose cards carry the material mark, in grid order.
  std::vector<std::int64_t> Marked() {
    std::vector<std::int64_t> out;
    for (std::int64_t id : GridOrder())
      if (Card(id)->objMaterialMark->activeSelf()) out.push_back(id);
    return out;
  }
  static bool Shown(const kx::Ref<kx::GameObject>& obj) { return obj && obj->activeSelf(); }

  LobbyUI* lobby = nullptr;
  ToolsPage* page = nullptr;
  ToolsUpPage* panel = nullptr;
};

}  // namespace equipment_test
