#pragma once
// The lobby tutorial overlay: cover panels that block the lobby and one highlight button at a
// time over the control to touch. Each highlight's step drives the real page underneath (through
// TutorialLinks, since the pages live in later layers), moves the highlight on when the page did
// what was asked, and often plays a story dialogue.
//
// Progress is not kept here: every flag lives in the player's FirstExample record and is written
// by the lobby's progress check, by StartBtn, by the shop and by the general page. `type` only
// names the chain under way within one lobby scene.
//
// A step whose page operation is refused because the page is busy keeps its highlight for
// another touch; any other refusal (too little to spend, nothing to act on) ends the chain with
// the overlay hidden, so no cover is ever left without a live highlight.
//
// A card highlight goes into the mirror-grid cell over the card its step acts on, wherever the
// chain's pick put that card in the page's grid; a card the overlay cannot point at ends the
// chain the same way.

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/vector2.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/scroll_rect.h"
#include "lobby/tutorial_links.h"

class TutorialRoutine final : public kx::Component {
 public:
  // --- mirror grids over the pages' card grids ---------------------------------------------------
  kx::Ref<kx::GridLayoutGroup> contentsLayout;   // weapons
  kx::Ref<kx::GridLayoutGroup> contentsLayout2;  // bodies
  kx::Ref<kx::GridLayoutGroup> contentsLayout3;  // wheels
  kx::Ref<kx::GridLayoutGroup> contentsLayout4;  // generals
  kx::Ref<kx::GridLayoutGroup> contentsLayout5;  // tools of the tool-link page

  // --- cover panels: 1 page buttons, 2 an equipment page, 3 main lobby and pop-ups, 4 shop,
  // 5 tool-link page
  kx::Ref<kx::GameObject> objPanel_1;
  kx::Ref<kx::GameObject> objPanel_2;
  kx::Ref<kx::GameObject> objPanel_3;
  kx::Ref<kx::GameObject> objPanel_4;
  kx::Ref<kx::GameObject> objPanel_5;

  // --- scroll-view frames shown with their page -------------------------------------------------
  kx::Ref<kx::GameObject> objWP_ScrollViewFrame;
  kx::Ref<kx::GameObject> objBD_ScrollViewFrame;
  kx::Ref<kx::GameObject> objWH_ScrollViewFrame;
  kx::Ref<kx::GameObject> objGE_ScrollViewFrame;

  // --- highlights, one per step ------------------------------------------------------------------
  kx::Ref<kx::GameObject> objChapterBtn;
  kx::Ref<kx::GameObject> objStageBtn;
  kx::Ref<kx::GameObject> objStartBtn;
  kx::Ref<kx::GameObject> objAdventureBtn;
  kx::Ref<kx::GameObject> objWP_PageBtn;
  kx::Ref<kx::GameObject> objWP_MakingItemBtn;
  kx::Ref<kx::GameObject> objWP_MakingBtn;
  kx::Ref<kx::GameObject> objWP_UpgradeItemBtn;
  kx::Ref<kx::GameObject> objWP_UpgradeBtn;
  kx::Ref<kx::GameObject> objWP_EquipBtn;
  kx::Ref<kx::GameObject> objWP_ToggleBtn;
  kx::Ref<kx::GameObject> objWP_ToolItemBtn;
  kx::Ref<kx::GameObject> objWP_ToolPageBtn;
  kx::Ref<kx::GameObject> objTO_ItemBtn;
  kx::Ref<kx::GameObject> objTO_SelectBtn;
  kx::Ref<kx::GameObject> objTO_AutoBtn;
  kx::Ref<kx::GameObject> objTO_CombineBtn;
  kx::Ref<kx::GameObject> objTool_PageBtn;
  kx::Ref<kx::GameObject> objBD_PageBtn;
  kx::Ref<kx::GameObject> objBD_MakingItemBtn;
  kx::Ref<kx::GameObject> objBD_MakingBtn;
  kx::Ref<kx::GameObject> objBD_SelectBtn;
  kx::Ref<kx::GameObject> objBD_EquipBtn;
  kx::Ref<kx::GameObject> objWH_PageBtn;
  kx::Ref<kx::GameObject> objWH_UpgradeItemBtn;
  kx::Ref<kx::GameObject> objWH_UpgradeBtn;
  kx::Ref<kx::GameObject> objShop_PageBtn;
  kx::Ref<kx::GameObject> objShop_GachaTapBtn;
  kx::Ref<kx::GameObject> objShop_ToggleBtn;
  kx::Ref<kx::GameObject> objShop_GachaStarBtn;
  kx::Ref<kx::GameObject> objShop_BackBtn;
  kx::Ref<kx::GameObject> objGE_PageBtn;
  kx::Ref<kx::GameObject> objGE_ItemBtn;
  kx::Ref<kx::GameObject> objGE_MakingBtn;
  kx::Ref<kx::GameObject> objGE_ItemBtn2;
  kx::Ref<kx::GameObject> objGE_EquipBtn;
  kx::Ref<kx::GameObject> objGE_SlotBtn;
  kx::Ref<kx::GameObject> objBackBtn;
  kx::Ref<kx::GameObject> objMakingCancleBtn;
  kx::Ref<kx::GameObject> objStatusCancleBtn;

  /// The weapon frame's object that the tool-link chain hides.
  kx::Ref<kx::GameObject> objWP_None;
  /// The shop's scroll view that the gacha toggle step moves.
  kx::Ref<kx::ScrollRect> uiScrollRects;

  /// The chain under way (not stored): 0 none yet, 1 weapon making, 2 bodies, 3 wheels, 4 weapon
  /// tool linking, 5 generals.
  int type = 0;

  /// Seconds from a successful upgrade touch to the status pop-up's close highlight (the page
  /// opens the pop-up after 0.7 s).
  static constexpr float kStatusCancelDelay = 1.0f;
  /// The general stage's gift, granted by the general page with the flag that ends the stage.
  static constexpr std::int32_t kGeneralStageNuts = 30000;

  // --- entries, called by the lobby's progress check ---------------------------------------------
  void Tuto_Start();
  void Tuto_1_1_Clear();
  void Tuto_1_5_Clear();
  void Tuto_1_10_Clear();
  void Tuto_1_10_Clear2();
  void Tuto_1_10_Clear3();
  void Tuto_2_5_Clear();
  void Tuto_General();
  /// The shop, at the end of the first tool draw.
  void GachaEndRoutine();

  // --- steps, one per highlight ------------------------------------------------------------------
  void ChapterBtn();
  void StageBtn();
  void StartBtn();
  void AdventureBtn();
  /// Every page highlight, with the page's key.
  void PageBtn(std::string key);
  void WeaponPartItemBtn();
  void WeaponMakingBtn();
  void MakingPopCancleBtn();
  void WeaponItemBtn();
  void WeaponUpgradeBtn();
  /// Timed, 1 s after a successful weapon upgrade: shows the status pop-up's close highlight.
  void StatusCancelPop();
  void StatusPopCancleBtn();
  void WeaponEquipBtn();
  void WeaponToggleBtn();
  void BodyPartItemBtn();
  void BodyMakingBtn();
  void BodyItemBtn();
  void BodyEquipBtn();
  void WheelItemBtn();
  void WheelUpgradeBtn();
  void GachaTapBtn();
  void GachaToggleBtn();
  void GachaStartBtn();
  void ShopBackBtn();
  void WeaponToolItemBtn();
  void WeaponToolPageBtn();
  void ToolItemBtn();
  void ToolSelectBtn();
  void ShopPageBtn();
  void ToolAutoBtn();
  void ToolCombineBtn();
  void GeneralItemBtn();
  void GeneralMakingItemBtn();
  void GeneralItemBtn2();
  void GeneralSlotBtn();
  void GeneralEquipBtn();

  /// The overlay of the live lobby (LobbyUI.instance.objTutoralPanel), empty when there is none.
  static kx::Ref<TutorialRoutine> Current();
  /// Plays a story dialogue through the lobby's game-event listener (logged when it has none).
  static void PlayDialogue(const std::string& key);

 private:
  enum class Frame { None, Weapon, Body, Wheel, General };

  /// The start of every entry: panel `panel` only, no scroll frame.
  void BeginEntry(int panel);
  /// A chain's entry from the progress check: BeginEntry, `first` the only highlight shown, the
  /// overlay up.
  void EnterChain(int panel, const kx::Ref<kx::GameObject>& first);
  /// Shows panel `panel` (1 to 5) and hides the other four.
  void ShowPanelOnly(int panel);
  void ShowFrameOnly(Frame frame);
  /// Shows or hides the whole overlay.
  void SetOverlay(bool shown);
  void Show(const kx::Ref<kx::GameObject>& highlight);
  /// Hides a highlight and stops its child tweens (three highlights keep theirs running).
  void Hide(const kx::Ref<kx::GameObject>& highlight);
  /// Opens a lobby page: Done once it is the current page (also when it already was), Busy
  /// while the current page refuses to be left, Refused otherwise.
  ETutoResult OpenLobbyPage(const std::string& key);
  /// How a page change to `key` went, after it was asked for.
  ETutoResult PageChange(const std::string& key) const;
  /// Whether `pageKey` is the current page; a step drives only the page that is open.
  bool PageIsOpen(const std::string& pageKey) const;
  /// Done lets the step go on. Busy keeps the highlight for another touch. Refused ends the
  /// chain (logged, overlay hidden) so no cover is left without a live highlight.
  bool Follow(ETutoResult result, const char* step);
  /// A card step whose card is missing ends the chain like a refusal.
  bool HaveCard(std::int64_t id, const char* step);
  void EndChain(const char* step, const std::string& why);
  /// Shows card highlight `highlight` in the cell of mirror grid `grid` that lies over the card
  /// of `id` on page `pageKey`, the page's grid scrolled first so that the card is in view (to
  /// the top when it is in the first screenful). A card that is missing or has no cell there
  /// ends the chain like a refusal: false.
  bool ShowOnCard(const kx::Ref<kx::GameObject>& highlight,
                  const kx::Ref<kx::GridLayoutGroup>& grid, const char* pageKey, std::int64_t id,
                  const char* step);
  void SetCellSize(kx::GridLayoutGroup* layout, int columns, float heightPerWidth);

  // The steps behind PageBtn, by page.
  void WeaponMakingPageStep();
  void WeaponToolPageStep();
  void BodiesPageStep();
  void WheelsPageStep();
  void ShopPageStep();
  void ToolsPageStep();
  void GeneralPageStep();

  /// Counts entry calls, so a step whose page change re-ran the progress check keeps the chain
  /// that check started.
  std::uint64_t entries_ = 0;
  /// Where each mirror grid lay before a card highlight first moved it.
  std::map<const kx::GridLayoutGroup*, kx::Vector2> mirrorHomes_;
};
