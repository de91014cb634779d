/*
 * Shows one stage's details, quest stars and rewards in a shared pop-up. Init gathers the reward
 * cards, and PopupSetInfo then looks up the stage's rows, rewrites frame, stars and texts, and
 * fills the cards through FillCard. The code behind a filled card is stored at the card's own
 * position in a parallel list. The card buttons pass that position back to open the item
 * information, so card lists and code lists must keep the same order.
 */
#include "lobby/stage_select_pop.h"

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/ui/persistent_call.h"
#include "foundation/boot/core.h"
#include "foundation/tables/keyed_rows.h"
#include "foundation/tables/resource_manager.h"
#include "lobby/chapter_page.h"
#include "lobby/collection_items.h"
#include "lobby/info_pop.h"
#include "lobby/lobby_ui.h"
#include "stage_ui/box_item.h"
#include "stage_ui/stage_quest_rules.h"
#include "state/state_manager.h"

KX_COMPONENT(StageSelectPop, objQuestClearStar, objQuestClearSmallStar, objChapterFrame,
             objChapterDeco, objStageFrame, objStageDeco, uiCanText, uiChapterNameText,
             uiStageNameText, uiDetailText, uiRCLevel, uiClearText1, uiClearText2, uiClearText3,
             useMaterial, canSprite, tokenSprite, objFirstItems, objRepeatItems, uiScrollRects,
             uiScrollRects2);

KX_UI_METHOD(StageSelectPop, ClosePopup);
KX_UI_METHOD_ARG(StageSelectPop, InfoFirstItemBtnClick, int);
KX_UI_METHOD_ARG(StageSelectPop, InfoGetItemBtnClick, int);

namespace {

// The two first-clear cards every stage shows before its own items; their pictures come from
// the scene.
const char* const kNutCode = "IT_NUT_001";
const char* const kStarCandyCode = "IT_StarCandy_001";
// Shifts the stage's own first-clear items past the fixed cards: firstGetkey[0] goes to card 2 and
// its code to firstItemCodes[2].
constexpr std::size_t kFixedFirstCards = 2;

void SetShown(const kx::Ref<kx::GameObject>& obj, bool shown) {
  if (obj) obj->SetActive(shown);
}

void SetText(const kx::Ref<kx::Text>& text, std::string value) {
  if (text) text->text = std::move(value);
}

std::vector<kx::Ref<CollectionItems>> CardsUnder(const kx::Ref<kx::GameObject>& parent) {
  std::vector<kx::Ref<CollectionItems>> cards;
  if (!parent) return cards;
  for (CollectionItems* card : parent->GetComponentsInChildren<CollectionItems>(true))
    cards.emplace_back(card);
  return cards;
}

void HideCards(const std::vector<kx::Ref<CollectionItems>>& cards) {
  for (const kx::Ref<CollectionItems>& card : cards)
    if (card) card->ActiveOnOff(false);
}

// The position arrives from a button's argument, so it is checked against the list before use:
// with five codes, 0 to 4 pass and anything else is logged and opens nothing.
void OpenInfo(const std::vector<std::string>& codes, int num) {
  if (num < 0 || num >= static_cast<int>(codes.size())) {
    kx::Debug::Log("StageSelectPop: no reward card " + std::to_string(num));
    return;
  }
  if (InfoPop::instance) InfoPop::instance->OpenInfoPop(codes[num]);
}

}  // namespace

void StageSelectPop::Init() {
  firstGetItems = CardsUnder(objFirstItems);
  repeatGetItems = CardsUnder(objRepeatItems);
  HideCards(firstGetItems);
  HideCards(repeatGetItems);
}

bool StageSelectPop::PopupSetInfo(std::string stage) {
  const ResourceManager* tables = Core::RSS();
  const StateManager* state = Core::STATE();
  if (tables == nullptr || state == nullptr) return false;
  // Both rows are looked up before the first change to the scene, so a failed lookup cannot leave
  // two stages mixed on screen.
  const StageSelectData* row = FindStageSelectData(tables, stage);
  const StageGetItemKeys* rewards = FindRow(tables->stageGetItemText.dicGetItemKeys, stage);
  if (row == nullptr || rewards == nullptr) {
    kx::Debug::Log("StageSelectPop: no " + std::string(row == nullptr ? "selection" : "reward") +
                   " row for " + stage);
    return false;
  }

  for (const kx::Ref<kx::GameObject>& star : objQuestClearStar) SetShown(star, false);
  for (const kx::Ref<kx::GameObject>& mark : objQuestClearSmallStar) SetShown(mark, false);

  const bool chapter = StageKey::Parse(stage).IsChapter();
  SetShown(objChapterFrame, chapter);
  SetShown(objChapterDeco, chapter);
  SetShown(objStageFrame, !chapter);
  SetShown(objStageDeco, !chapter);
  SetText(chapter ? uiChapterNameText : uiStageNameText, row->stageName);

  const StageQuest* found = FindStageQuest(state->user, stage);
  const StageQuest quest = found != nullptr ? *found : StageQuest{};
  std::size_t nextStar = 0;
  for (int q = 0; q < 3; ++q) {
    // A cleared stage counts all three quests as met, whatever its single slots say. The small
    // marks stay beside their own quest while the large stars fill from the left: quests 0 and 2
    // met show small marks 0 and 2 but large stars 0 and 1.
    if (!quest.isClear && !StageQuestSlotMet(quest, *row, q)) continue;
    if (q < static_cast<int>(objQuestClearSmallStar.size()))
      SetShown(objQuestClearSmallStar[q], true);
    if (nextStar < objQuestClearStar.size()) SetShown(objQuestClearStar[nextStar], true);
    nextStar += 1;
  }

  // The pop-up is reused from stage to stage, so both reward rows go back to their start instead
  // of keeping the last scroll position.
  if (uiScrollRects) uiScrollRects->SetHorizontalNormalizedPosition(0.0f);
  if (uiScrollRects2) uiScrollRects2->SetHorizontalNormalizedPosition(0.0f);
  // The loops below only switch cards on. Without hiding them all first, a stage with few rewards
  // would still show cards of the stage before it.
  HideCards(firstGetItems);
  HideCards(repeatGetItems);

  SetText(uiDetailText, row->detailText[0]);
  SetText(uiRCLevel, row->rcLevel);
  SetText(uiClearText1, QuestLine(*row, 0));
  SetText(uiClearText2, QuestLine(*row, 1));
  SetText(uiClearText3, QuestLine(*row, 2));

  const std::string fixedCodes[kFixedFirstCards] = {kNutCode, kStarCandyCode};
  // These cards are only switched on, with no FillCard call, since that would reject their "IT"
  // codes.
  for (std::size_t m = 0; m < kFixedFirstCards && m < firstGetItems.size(); ++m) {
    if (firstGetItems[m]) firstGetItems[m]->ActiveOnOff(true);
    if (m < firstItemCodes.size()) firstItemCodes[m] = fixedCodes[m];
  }
  // The first empty key ends the list, so a key after a gap is not shown. With the default five
  // codes and two fixed cards, at most three of the stage's own items fit.
  for (std::size_t m = 0;
       m < rewards->firstGetkey.size() && m + kFixedFirstCards < firstGetItems.size() &&
       m + kFixedFirstCards < firstItemCodes.size() && !rewards->firstGetkey[m].empty();
       ++m) {
    // The code is stored only when its card was filled. A rejected key leaves its card hidden and
    // the next key still goes to the next card, so positions do not shift.
    if (FillCard(firstGetItems[m + kFixedFirstCards], rewards->firstGetkey[m]))
      firstItemCodes[m + kFixedFirstCards] = rewards->firstGetkey[m];
  }
  for (std::size_t m = 0; m < rewards->repeatGetKey.size() && m < repeatGetItems.size() &&
                          m < GetItemCodes.size() && !rewards->repeatGetKey[m].empty();
       ++m) {
    if (FillCard(repeatGetItems[m], rewards->repeatGetKey[m]))
      GetItemCodes[m] = rewards->repeatGetKey[m];
  }
  return true;
}

// The first two characters of the code choose both the item table and the picture folder. Other
// kinds return before the card is touched, and so does a code without a row, which is also logged.
bool StageSelectPop::FillCard(const kx::Ref<CollectionItems>& card, const std::string& code) const {
  const ResourceManager* tables = Core::RSS();
  if (!card || tables == nullptr) return false;
  const std::string kind = code.substr(0, 2);
  const ItemInfo* info = nullptr;
  const char* folder = nullptr;
  if (kind == "WP") {
    info = FindRow(tables->weaponInfo.dicWeaponList, code);
    folder = "ItemImage/Weapon/WP_";
  } else if (kind == "WH") {
    info = FindRow(tables->wheelInfo.dicWheelList, code);
    folder = "ItemImage/Wheel/WH_";
  } else if (kind == "BD") {
    info = tables->GetBodyInfo(code);
    folder = "ItemImage/Body/BD_";
  } else {
    return false;
  }
  if (info == nullptr) {
    kx::Debug::Log("StageSelectPop: no item row for " + code);
    return false;
  }
  // The brand is the three characters after the first "_" ("WP_KMD_001" -> "KMD").
  const std::size_t under = code.find('_');
  // For "WP_KMD_001" the picture path becomes "ItemImage/Weapon/WP_KMD/" followed by the row's
  // itemImage. If "_" is the last character, substr starts at the end of the string and yields an
  // empty brand rather than throwing.
  const std::string brand = under == std::string::npos ? std::string() : code.substr(under + 1, 3);
  BoxItem::SetSprite(card->image.Get(), folder + brand + "/" + info->itemImage);
  card->ActiveOnOff(true);
  return true;
}

// Joins the texts of the quest's type around its target count: texts "A" and "B" with value 5 give
// "A 5B", and a map clear in slot 0 gives "A B". The slot indexes the row's arrays unchecked, and
// PopupSetInfo passes 0 to 2. A type without a text row gives an empty line and a log entry.
std::string StageSelectPop::QuestLine(const StageSelectData& row, int q) {
  const ResourceManager* tables = Core::RSS();
  const StageSelectText* text =
      tables == nullptr
          ? nullptr
          : FindRow(tables->stageSelectInfo.dicStageSelectText, row.eStageQuestType[q]);
  if (text == nullptr) {
    kx::Debug::Log("StageSelectPop: no quest text for " + row.key + " quest " + std::to_string(q));
    return {};
  }
  // A map clear has no count to show.
  if (q == 0 && row.eStageQuestType[q] == EStageQuestType::MapClear)
    return text->firstText[0] + " " + text->lastText[0];
  return text->firstText[0] + " " + std::to_string(row.stageQuestValue[q]) + text->lastText[0];
}

void StageSelectPop::ClosePopup() {
  // With no lobby or no current page the pointer is null, the cast below yields null as well, and
  // the pop-up takes the plain hide at the end.
  LobbyPage* page = LobbyUI::instance ? LobbyUI::instance->currentPage.Get() : nullptr;
  if (auto* chapter = dynamic_cast<ChapterPage*>(page)) {
    chapter->CloseStageSelectPopup();
    return;
  }
  gameObject()->SetActive(false);
}

void StageSelectPop::InfoFirstItemBtnClick(int num) {
  OpenInfo(firstItemCodes, num);
}

void StageSelectPop::InfoGetItemBtnClick(int num) {
  OpenInfo(GetItemCodes, num);
}
