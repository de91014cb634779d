#pragma once
// The lobby's one stage pop-up (chapter and dungeon pages): the stage's name, description and
// level, its three quests as stars, and its first-clear and repeat rewards. The stage start
// writes its cost text and icon. The chapter and dungeon pages name this same pop-up.

#include <array>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "foundation/tables/stage_rows.h"

class CollectionItems;

class StageSelectPop final : public kx::Component {
 public:
  std::vector<kx::Ref<kx::GameObject>> objQuestClearStar = std::vector<kx::Ref<kx::GameObject>>(3);
  std::vector<kx::Ref<kx::GameObject>> objQuestClearSmallStar =
      std::vector<kx::Ref<kx::GameObject>>(3);
  kx::Ref<kx::GameObject> objChapterFrame;
  kx::Ref<kx::GameObject> objChapterDeco;
  kx::Ref<kx::GameObject> objStageFrame;
  kx::Ref<kx::GameObject> objStageDeco;
  kx::Ref<kx::Text> uiCanText;
  kx::Ref<kx::Text> uiChapterNameText;
  kx::Ref<kx::Text> uiStageNameText;
  kx::Ref<kx::Text> uiDetailText;
  kx::Ref<kx::Text> uiRCLevel;
  kx::Ref<kx::Text> uiClearText1;
  kx::Ref<kx::Text> uiClearText2;
  kx::Ref<kx::Text> uiClearText3;
  kx::Ref<kx::Image> useMaterial;
  std::string canSprite;
  std::string tokenSprite;
  kx::Ref<kx::GameObject> objFirstItems;
  kx::Ref<kx::GameObject> objRepeatItems;
  kx::Ref<kx::ScrollRect> uiScrollRects;
  kx::Ref<kx::ScrollRect> uiScrollRects2;
  std::vector<kx::Ref<CollectionItems>> firstGetItems;
  std::vector<kx::Ref<CollectionItems>> repeatGetItems;
  std::vector<std::string> firstItemCodes = std::vector<std::string>(5);
  std::vector<std::string> GetItemCodes = std::vector<std::string>(30);

  /// Called once by the shell while the lobby is set up, before any other use: collects the
  /// reward cards under the two rows (hidden ones included, in child order) and hides them.
  void Init();
  /// Fills the pop-up for a stage key ("Chapter_3_7", "Stage_2_4"): frame, name, texts, quest
  /// stars, reward cards. False, logged and nothing changed when the stage has no selection or
  /// reward row (the caller then leaves the pop-up closed).
  bool PopupSetInfo(std::string stage);
  /// The pop-up's close control. The pop-up is shared, so it asks the page in view: the chapter
  /// page closes it and turns its swipe reader back on; otherwise the pop-up just hides.
  void ClosePopup();
  /// The reward cards: the item information pop-up for the card's code.
  void InfoFirstItemBtnClick(int num);
  void InfoGetItemBtnClick(int num);

 private:
  /// Card `card` of a row shows the item picture of `code` when it is a weapon, wheel or body
  /// with a row; false (card untouched) otherwise.
  bool FillCard(const kx::Ref<CollectionItems>& card, const std::string& code) const;
  /// The first (Korean) quest line of slot `q` of `row`.
  static std::string QuestLine(const StageSelectData& row, int q);
};
