/*
 * Runs the lobby's guided tutorials: an entry method puts up the overlay with one highlighted
 * button, and the touch handlers carry the chain from highlight to highlight. A typical handler
 * checks that its page is open, performs the real operation through TutorialLinks or LobbyUI and,
 * once that answers Done, hides its own highlight and shows the next. Busy leaves the overlay
 * waiting for another touch, while a refusal or a missing card takes it down. `type` tells shared
 * handlers which chain is running, and `entries_` lets a handler notice that a new entry began
 * during its own call.
 */
#include "lobby/tutorial_routine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/persistent_call.h"
#include "engine/ui/rect_transform.h"
#include "foundation/boot/core.h"
#include "foundation/rules/util_function.h"
#include "lobby/lobby_ui.h"
#include "lobby/profile_page.h"
#include "lobby/status_pop.h"
#include "stage_ui/game_event_listner.h"
#include "state/state_manager.h"

KX_COMPONENT(TutorialRoutine, contentsLayout, contentsLayout2, contentsLayout3, contentsLayout4,
             contentsLayout5, objPanel_1, objPanel_2, objPanel_3, objPanel_4, objPanel_5,
             objWP_ScrollViewFrame, objBD_ScrollViewFrame, objWH_ScrollViewFrame,
             objGE_ScrollViewFrame, objChapterBtn, objStageBtn, objStartBtn, objAdventureBtn,
             objWP_PageBtn, objWP_MakingItemBtn, objWP_MakingBtn, objWP_UpgradeItemBtn,
             objWP_UpgradeBtn, objWP_EquipBtn, objWP_ToggleBtn, objWP_ToolItemBtn,
             objWP_ToolPageBtn, objTO_ItemBtn, objTO_SelectBtn, objTO_AutoBtn, objTO_CombineBtn,
             objTool_PageBtn, objBD_PageBtn, objBD_MakingItemBtn, objBD_MakingBtn, objBD_SelectBtn,
             objBD_EquipBtn, objWH_PageBtn, objWH_UpgradeItemBtn, objWH_UpgradeBtn, objShop_PageBtn,
             objShop_GachaTapBtn, objShop_ToggleBtn, objShop_GachaStarBtn, objShop_BackBtn,
             objGE_PageBtn, objGE_ItemBtn, objGE_MakingBtn, objGE_ItemBtn2, objGE_EquipBtn,
             objGE_SlotBtn, objBackBtn, objMakingCancleBtn, objStatusCancleBtn, objWP_None,
             uiScrollRects);
KX_UI_METHOD(TutorialRoutine, ChapterBtn);
KX_UI_METHOD(TutorialRoutine, StageBtn);
KX_UI_METHOD(TutorialRoutine, StartBtn);
KX_UI_METHOD(TutorialRoutine, AdventureBtn);
// One handler serves the page highlights, so it takes the page key as its argument; the other
// handlers registered here take none.
KX_UI_METHOD_ARG(TutorialRoutine, PageBtn, std::string);
KX_UI_METHOD(TutorialRoutine, WeaponPartItemBtn);
KX_UI_METHOD(TutorialRoutine, WeaponMakingBtn);
KX_UI_METHOD(TutorialRoutine, MakingPopCancleBtn);
KX_UI_METHOD(TutorialRoutine, WeaponItemBtn);
KX_UI_METHOD(TutorialRoutine, WeaponUpgradeBtn);
KX_UI_METHOD(TutorialRoutine, StatusPopCancleBtn);
KX_UI_METHOD(TutorialRoutine, WeaponEquipBtn);
KX_UI_METHOD(TutorialRoutine, WeaponToggleBtn);
KX_UI_METHOD(TutorialRoutine, BodyPartItemBtn);
KX_UI_METHOD(TutorialRoutine, BodyMakingBtn);
KX_UI_METHOD(TutorialRoutine, BodyItemBtn);
KX_UI_METHOD(TutorialRoutine, BodyEquipBtn);
KX_UI_METHOD(TutorialRoutine, WheelItemBtn);
KX_UI_METHOD(TutorialRoutine, WheelUpgradeBtn);
KX_UI_METHOD(TutorialRoutine, GachaTapBtn);
KX_UI_METHOD(TutorialRoutine, GachaToggleBtn);
KX_UI_METHOD(TutorialRoutine, GachaStartBtn);
KX_UI_METHOD(TutorialRoutine, ShopBackBtn);
KX_UI_METHOD(TutorialRoutine, WeaponToolItemBtn);
KX_UI_METHOD(TutorialRoutine, WeaponToolPageBtn);
KX_UI_METHOD(TutorialRoutine, ToolItemBtn);
KX_UI_METHOD(TutorialRoutine, ToolSelectBtn);
KX_UI_METHOD(TutorialRoutine, ShopPageBtn);
KX_UI_METHOD(TutorialRoutine, ToolAutoBtn);
KX_UI_METHOD(TutorialRoutine, ToolCombineBtn);
KX_UI_METHOD(TutorialRoutine, GeneralItemBtn);
KX_UI_METHOD(TutorialRoutine, GeneralMakingItemBtn);
KX_UI_METHOD(TutorialRoutine, GeneralItemBtn2);
KX_UI_METHOD(TutorialRoutine, GeneralSlotBtn);
KX_UI_METHOD(TutorialRoutine, GeneralEquipBtn);

namespace {

// The body and general the chains are about.
constexpr const char* kTutorialBody = "BD_KMD_03_001";
constexpr const char* kTutorialGeneral = "Mark";
// The slot the weapon-making chain mounts on, and the general's right-hand slot.
constexpr const char* kTutorialWeaponSlot = "B2";
constexpr int kRightGeneralSlot = 1;
// The shop's gacha tab and the one-tool draw (free before the first tool draw).
constexpr int kGachaTab = 2;
constexpr int kToolDraw = 4;
// Goes to LobbyUI::ShopQuickPage, which has its own numbering: it is not interchangeable with
// kGachaTab, which goes to ShopSetListButtonValue.
constexpr int kShopLinkGacha = 1;
// Where the gacha toggle step leaves the shop's scroll view.
constexpr float kGachaScrollPosition = 0.5f;
// The page grids' scroll bar, left out of a cell row as the pages do.
constexpr float kScrollBar = 20.0f;

// Columns of a page's card grid, and the cell height as a multiple of its width. The mirror grids
// in the overlay are sized from these, so they have to match the real pages or the highlights
// drift off their cards. With kWeaponGrid a cell 100 units wide becomes 100 * 1.8 = 180 high.
struct GridShape {
  int columns;
  float heightPerWidth;
};
constexpr GridShape kWeaponGrid{4, 1.8f};
constexpr GridShape kBodyGrid{3, 1.54f};
constexpr GridShape kWheelGrid{4, 1.55f};
// One card to a line, wider than it is high: a cell 360 wide becomes 100 high.
constexpr GridShape kGeneralGrid{1, 1.0f / 3.6f};
constexpr GridShape kToolGrid{5, 1.0f};

// Asked for at each use rather than kept, so a step reaches whichever links are installed at that
// moment.
TutorialLinks& Pages() {
  return TutorialLinks::Current();
}

// An empty reference is skipped, so a panel or frame that is not assigned does not stop a step.
void SetActive(const kx::Ref<kx::GameObject>& obj, bool shown) {
  if (kx::GameObject* o = obj.Get()) o->SetActive(shown);
}

}  // namespace

// Reaches the routine through the lobby's tutorial panel, not through a static of its own. The
// result is empty when there is no lobby or no panel, so callers have to test it.
kx::Ref<TutorialRoutine> TutorialRoutine::Current() {
  LobbyUI* lobby = LobbyUI::instance.Get();
  kx::GameObject* panel = lobby != nullptr ? lobby->objTutoralPanel.Get() : nullptr;
  return panel != nullptr ? panel->GetComponent<TutorialRoutine>() : nullptr;
}

// --- overlay helpers -----------------------------------------------------------------------------

void TutorialRoutine::ShowPanelOnly(int panel) {
  // Panels are numbered from 1 while the array starts at 0, hence the + 1 below: panel 3 matches
  // index 2. A number outside 1 to 5 would hide all five.
  const std::array<const kx::Ref<kx::GameObject>*, 5> panels{&objPanel_1, &objPanel_2, &objPanel_3,
                                                             &objPanel_4, &objPanel_5};
  for (std::size_t i = 0; i < panels.size(); ++i)
    SetActive(*panels[i], static_cast<int>(i) + 1 == panel);
}

// At most one mirror frame stays active; Frame::None matches none of the four and so hides them
// all.
void TutorialRoutine::ShowFrameOnly(Frame frame) {
  SetActive(objWP_ScrollViewFrame, frame == Frame::Weapon);
  SetActive(objBD_ScrollViewFrame, frame == Frame::Body);
  SetActive(objWH_ScrollViewFrame, frame == Frame::Wheel);
  SetActive(objGE_ScrollViewFrame, frame == Frame::General);
}

// Switches the object this component sits on, so the panels and highlights below it disappear with
// it while keeping their own active flags.
void TutorialRoutine::SetOverlay(bool shown) {
  gameObject()->SetActive(shown);
}

// Activates the highlight and resumes the tweens of its children, inactive ones included. Tweens
// on the highlight object itself are left alone, here and in Hide, so the two stay symmetrical.
void TutorialRoutine::Show(const kx::Ref<kx::GameObject>& highlight) {
  kx::GameObject* obj = highlight.Get();
  if (obj == nullptr) return;
  obj->SetActive(true);
  // A tween stopped when the highlight was last hidden runs again.
  for (kx::TweenAnimation* tween : obj->GetComponentsInChildren<kx::TweenAnimation>(true))
    if (tween->gameObject() != obj) tween->DOPlay();
}

// Counterpart of Show: deactivates the highlight, then pauses its children's tweens so that the
// next Show resumes them.
void TutorialRoutine::Hide(const kx::Ref<kx::GameObject>& highlight) {
  kx::GameObject* obj = highlight.Get();
  if (obj == nullptr) return;
  obj->SetActive(false);
  // The making and status close buttons and the shop button are shown again within a chain
  // and keep their animation running.
  if (highlight == objMakingCancleBtn || highlight == objStatusCancleBtn ||
      highlight == objShop_PageBtn)
    return;
  for (kx::TweenAnimation* tween : obj->GetComponentsInChildren<kx::TweenAnimation>(true))
    if (tween->gameObject() != obj) tween->DOPause();
}

// Queues the dialogue as a game event with no delay. Without a listener it is just logged and the
// chain goes on, so a step must not depend on the dialogue having been shown.
void TutorialRoutine::PlayDialogue(const std::string& key) {
  if (GameEventListner* events = GameEventListner::instance.Get())
    events->AddEvent(EGameEventType::Dialogue, key, 0.0f);
  else
    kx::Debug::Log("TutorialRoutine: no game-event listener; dialogue \"" + key + "\" not played");
}

// The answer comes from looking at the current page afterwards, not from OpenPage itself. A page
// that was already open therefore counts as Done.
ETutoResult TutorialRoutine::OpenLobbyPage(const std::string& key) {
  if (LobbyUI* lobby = LobbyUI::instance.Get()) lobby->OpenPage(key);
  return PageChange(key);
}

// Compares the lobby's current page with the wanted one and changes nothing. If another page is
// current, its isProceeding flag decides between Busy, worth another touch, and Refused. No lobby
// or no current page is Refused as well.
ETutoResult TutorialRoutine::PageChange(const std::string& key) const {
  if (PageIsOpen(key)) return ETutoResult::Done;
  const LobbyUI* lobby = LobbyUI::instance.Get();
  const LobbyPage* current = lobby != nullptr ? lobby->currentPage.Get() : nullptr;
  return current != nullptr && current->isProceeding ? ETutoResult::Busy : ETutoResult::Refused;
}

bool TutorialRoutine::PageIsOpen(const std::string& pageKey) const {
  const LobbyUI* lobby = LobbyUI::instance.Get();
  const LobbyPage* current = lobby != nullptr ? lobby->currentPage.Get() : nullptr;
  return current != nullptr && current->key == pageKey;
}

// Turns a page's answer into the handler's decision: true means go on to the next highlight. On
// false the caller just returns, because a refusal has already ended the chain here and Busy needs
// the overlay unchanged. That is why handlers call this before they hide anything.
bool TutorialRoutine::Follow(ETutoResult result, const char* step) {
  switch (result) {
    case ETutoResult::Done:
      return true;
    case ETutoResult::Busy:
      // The page is mid-operation: the same highlight waits for another touch.
      return false;
    case ETutoResult::Refused:
      EndChain(step, "the page refused");
      return false;
  }
  return false;
}

// Guards the pickers' kNoItem answer, so that id 0 is not passed on to a page as if it were a
// card.
bool TutorialRoutine::HaveCard(std::int64_t id, const char* step) {
  if (id != TutorialLinks::kNoItem) return true;
  EndChain(step, "the card it needs is not in the inventory");
  return false;
}

// Takes the overlay down so that a step that cannot go on does not leave the lobby covered.
// Highlights, panels and `type` keep their state; the next entry sets the panels and frames
// afresh.
void TutorialRoutine::EndChain(const char* step, const std::string& why) {
  kx::Debug::Log(std::string("TutorialRoutine: ") + step + ": " + why + "; the tutorial ends here");
  SetOverlay(false);
}

// Puts a highlight on the card `id` of a page: finds the card's place, scrolls the real grid until
// the card is in view, lines the mirror grid up with it and parents the highlight to the matching
// mirror cell. Each failure ends the chain before returning false, so callers may ignore the
// result. The mirror's cells have to be sized by SetCellSize first, since the scroll depth is
// computed from them.
bool TutorialRoutine::ShowOnCard(const kx::Ref<kx::GameObject>& highlight,
                                 const kx::Ref<kx::GridLayoutGroup>& grid, const char* pageKey,
                                 std::int64_t id, const char* step) {
  if (!HaveCard(id, step)) return false;
  kx::GameObject* mark = highlight.Get();
  kx::GridLayoutGroup* mirror = grid.Get();
  auto* frame = mirror != nullptr ? dynamic_cast<kx::RectTransform*>(mirror->transform()) : nullptr;
  if (mark == nullptr || frame == nullptr) {
    EndChain(step, "the overlay has no highlight or mirror grid for the card");
    return false;
  }
  const int place = Pages().CardIndex(pageKey, id);
  if (place == TutorialLinks::kNoPlace) {
    EndChain(step, std::string(pageKey) + " lists no card " + std::to_string(id));
    return false;
  }
  // The mirror's rectangle is the page grid's view, its cells the grid's cells unscrolled. A card
  // in a line below the view is scrolled up to the view's last whole line, and its cell is
  // counted from the first line then shown.
  const int columns = std::max(mirror->constraintCount, 1);
  // Distance from the top of one line to the top of the next. With cells 180 high and spacing 20
  // it is 200; a view 500 high with top padding 10 then holds floor((500 - 10 + 20) / 200) = 2
  // whole lines. The spacing is added back because the last line needs none below it. A step of
  // zero or less would break the division, so it counts as one line.
  const float lineStep = mirror->cellSize.y + mirror->spacing.y;
  const float viewTop = static_cast<float>(mirror->padding.top);
  const int wholeLines =
      lineStep > 0.0f
          ? std::max(1, static_cast<int>(std::floor(
                            (frame->rect().height - viewTop + mirror->spacing.y) / lineStep)))
          : 1;
  const int line = place / columns;
  const int firstLine = line < wholeLines ? 0 : line - wholeLines + 1;
  const float wanted = static_cast<float>(firstLine) * lineStep;
  // This scrolls even when the wanted depth is 0, which brings a grid the player has moved back to
  // its top, and it builds the cards that come into view.
  const float reached = Pages().ScrollCardGrid(pageKey, wanted);
  if (reached < 0.0f) {
    EndChain(step, std::string(pageKey) + " has no card grid to point into");
    return false;
  }
  // A grid that stops at its end scrolled less: its cards sit lower by what was left.
  const auto home = mirrorHomes_.try_emplace(mirror, frame->anchoredPosition).first->second;
  // The home position is stored the first time a mirror is used and later shifts start from it, so
  // they do not add up from call to call. If 400 was wanted and the grid stopped at 350, the
  // mirror moves 50 down from home; if the full depth was reached it returns to home exactly.
  frame->anchoredPosition = {home.x, home.y - (wanted - reached)};
  const int cellNumber = place - firstLine * columns;
  kx::Transform* cell = mirror->transform()->Find("Cell_" + std::to_string(cellNumber));
  if (cell == nullptr) {
    EndChain(step, "card " + std::to_string(id) + " at place " + std::to_string(place) + " of " +
                       pageKey + " has no cell in the overlay");
    return false;
  }
  // Its layout is relative to the cell (the whole card, or a button of it): kept as it is.
  if (mark->transform()->parent() != cell) mark->transform()->SetParent(cell, false);
  Show(highlight);
  return true;
}

// Derives the mirror's cell size from its own width, padding and spacing, so it follows the
// screen's layout. It runs in the page steps, before ShowOnCard measures lines with the result; a
// missing grid or rectangle leaves the size as it was.
void TutorialRoutine::SetCellSize(kx::GridLayoutGroup* layout, int columns, float heightPerWidth) {
  if (layout == nullptr) return;
  const auto* rect = layout->gameObject()->GetComponent<kx::RectTransform>();
  if (rect == nullptr) return;
  const float width =
      UtilFunction::GetCellSize(rect->rect().width, static_cast<float>(layout->padding.left),
                                static_cast<float>(layout->padding.right), layout->spacing.x,
                                static_cast<float>(columns), kScrollBar);
  layout->cellSize = {width, width * heightPerWidth};
}

// Common start of an entry. The count has to go up here because GachaStartBtn and ShopBackBtn
// compare it before and after a page call to see whether an entry ran inside that call.
void TutorialRoutine::BeginEntry(int panel) {
  ++entries_;
  ShowPanelOnly(panel);
  // A frame left from an earlier chain would stand over the lobby without its page.
  ShowFrameOnly(Frame::None);
}

// Starts a chain on one panel with its first highlight. The leftovers are hidden before `first` is
// shown because `first` may be one of them: Tuto_Start passes the chapter highlight and
// Tuto_2_5_Clear the dungeon one. The overlay comes on last, when its contents are ready.
void TutorialRoutine::EnterChain(int panel, const kx::Ref<kx::GameObject>& first) {
  BeginEntry(panel);
  // The chapter and dungeon highlights are the ones an entry may find left over.
  Hide(objChapterBtn);
  Hide(objAdventureBtn);
  Show(first);
  SetOverlay(true);
}

// --- entries -------------------------------------------------------------------------------------

void TutorialRoutine::Tuto_Start() {
  EnterChain(3, objChapterBtn);
}

// Leads into weapon making; PageBtn takes that way while `type` is 0.
void TutorialRoutine::Tuto_1_1_Clear() {
  EnterChain(1, objWP_PageBtn);
}

void TutorialRoutine::Tuto_1_5_Clear() {
  EnterChain(1, objBD_PageBtn);
}

// Starts from the same weapons highlight as Tuto_1_1_Clear, so `type` has to be 4 for PageBtn to
// take the tool-linking way instead of weapon making.
void TutorialRoutine::Tuto_1_10_Clear() {
  type = 4;
  EnterChain(1, objWP_PageBtn);
}

// Joins the tool chain at the shop highlight, with panel 3 up, the same point that ShopPageBtn
// reaches from the weapons page.
void TutorialRoutine::Tuto_1_10_Clear2() {
  EnterChain(3, objShop_PageBtn);
}

// Closes the profile page's pop-up first, if there is one, before the tools highlight goes up.
void TutorialRoutine::Tuto_1_10_Clear3() {
  if (LobbyUI* lobby = LobbyUI::instance.Get())
    if (kx::GameObject* profile = lobby->profilePage.Get())
      if (auto* page = profile->GetComponent<ProfilePage>()) page->ClosePop();
  EnterChain(1, objTool_PageBtn);
}

void TutorialRoutine::Tuto_2_5_Clear() {
  EnterChain(3, objAdventureBtn);
}

void TutorialRoutine::Tuto_General() {
  EnterChain(1, objGE_PageBtn);
}

// Brings the overlay back after the draw, on panel 4 with the shop's back highlight. It counts as
// an entry through BeginEntry, which is how GachaStartBtn learns that the draw has already ended.
void TutorialRoutine::GachaEndRoutine() {
  BeginEntry(4);
  Show(objShop_BackBtn);
  SetOverlay(true);
  PlayDialogue("Shop_Tuto4");
}

// --- first stage start ---------------------------------------------------------------------------

void TutorialRoutine::ChapterBtn() {
  if (!Follow(OpenLobbyPage("ChapterPage"), "ChapterBtn")) return;
  if (StateManager* state = Core::STATE()) state->SaveUserData();
  Hide(objChapterBtn);
  Show(objStageBtn);
}

void TutorialRoutine::StageBtn() {
  LobbyUI* lobby = LobbyUI::instance.Get();
  if (lobby == nullptr || !PageIsOpen("ChapterPage")) {
    EndChain("StageBtn", "the chapter page is not open");
    return;
  }
  // Emptied first so that the test below proves this call chose a stage. A value left from an
  // earlier choice would otherwise pass for success.
  lobby->selectStage.clear();
  lobby->GameStart_SelectStage("1");
  if (lobby->selectStage.empty()) {
    EndChain("StageBtn", "the stage pop-up did not open");
    return;
  }
  Hide(objStageBtn);
  Show(objStartBtn);
  PlayDialogue("Lobby_Tuto2");
}

void TutorialRoutine::StartBtn() {
  StateManager* state = Core::STATE();
  LobbyUI* lobby = LobbyUI::instance.Get();
  if (state == nullptr || lobby == nullptr) {
    EndChain("StartBtn", "no lobby");
    return;
  }
  // Both flags are set and pushed before the start is attempted, so they stay recorded even if the
  // stage is refused below. A flag that is already set is not pushed again.
  FirstExample& f = state->user.firstExample;
  if (!f.prolog_Tuto) {
    f.prolog_Tuto = true;
    state->PushUserState("prologTuto", true);
  }
  if (!f.lobby_Tuto1) {
    f.lobby_Tuto1 = true;
    state->PushUserState("lobbyTuto1", true);
  }
  // The call gives no answer here; isGameStart tells whether the stage really started.
  lobby->GameStart_Adventure();
  if (!lobby->isGameStart) {
    // Refused (the warning of what is short is open): the start stays with the player.
    EndChain("StartBtn", "the stage did not start");
    return;
  }
  Hide(objStartBtn);
}

void TutorialRoutine::AdventureBtn() {
  // Last highlight of its chain: with the dungeon page open the overlay goes and the dialogue
  // takes over.
  if (!Follow(OpenLobbyPage("AdventurePage"), "AdventureBtn")) return;
  Hide(objAdventureBtn);
  SetOverlay(false);
  PlayDialogue("Dungeon_Tuto2");
}

// --- page highlights -----------------------------------------------------------------------------

void TutorialRoutine::PageBtn(std::string key) {
  if (key == "WeaponsPage") {
    if (type == 0)
      WeaponMakingPageStep();
    else if (type == 4)
      WeaponToolPageStep();
    return;
  }
  if (key == "BodiesPage")
    BodiesPageStep();
  else if (key == "WheelsPage")
    WheelsPageStep();
  else if (key == "ShopPage")
    ShopPageStep();
  else if (key == "ToolsPage")
    ToolsPageStep();
  else if (key == "GeneralPage")
    GeneralPageStep();
}

void TutorialRoutine::WeaponMakingPageStep() {
  // `type` changes only after the page has opened. A Busy answer leaves it at 0, so the next touch
  // on the weapons highlight comes back to this step. From then on 1 tells MakingPopCancleBtn and
  // StatusPopCancleBtn that this is the weapon chain.
  if (!Follow(OpenLobbyPage("WeaponsPage"), "PageBtn(WeaponsPage)")) return;
  type = 1;
  SetCellSize(contentsLayout.Get(), kWeaponGrid.columns, kWeaponGrid.heightPerWidth);
  Pages().ClosePageFirstPopUp("WeaponsPage");
  Hide(objWP_PageBtn);
  ShowPanelOnly(2);
  ShowFrameOnly(Frame::Weapon);
  ShowOnCard(objWP_MakingItemBtn, contentsLayout, "WeaponsPage", Pages().PickWeaponPartsId(),
             "PageBtn(WeaponsPage)");
}

void TutorialRoutine::WeaponToolPageStep() {
  // Keeps `type` at 4, so a repeated touch after Busy comes back here. The card is the first
  // equipped weapon; with none equipped, ShowOnCard ends the chain.
  if (!Follow(OpenLobbyPage("WeaponsPage"), "PageBtn(WeaponsPage)")) return;
  SetCellSize(contentsLayout.Get(), kWeaponGrid.columns, kWeaponGrid.heightPerWidth);
  Pages().ClosePageFirstPopUp("WeaponsPage");
  Hide(objWP_PageBtn);
  ShowPanelOnly(2);
  ShowFrameOnly(Frame::Weapon);
  SetActive(objWP_None, false);
  ShowOnCard(objWP_ToolItemBtn, contentsLayout, "WeaponsPage", Pages().FirstSelectEquipItemID(),
             "PageBtn(WeaponsPage)");
}

void TutorialRoutine::BodiesPageStep() {
  if (!Follow(OpenLobbyPage("BodiesPage"), "PageBtn(BodiesPage)")) return;
  // Makes MakingPopCancleBtn go on with the body once the making pop-up is closed.
  type = 2;
  SetCellSize(contentsLayout2.Get(), kBodyGrid.columns, kBodyGrid.heightPerWidth);
  Hide(objBD_PageBtn);
  ShowPanelOnly(2);
  ShowFrameOnly(Frame::Body);
  ShowOnCard(objBD_MakingItemBtn, contentsLayout2, "BodiesPage", Pages().PickBodyId(kTutorialBody),
             "PageBtn(BodiesPage)");
}

void TutorialRoutine::WheelsPageStep() {
  if (!Follow(OpenLobbyPage("WheelsPage"), "PageBtn(WheelsPage)")) return;
  type = 3;
  SetCellSize(contentsLayout3.Get(), kWheelGrid.columns, kWheelGrid.heightPerWidth);
  Hide(objWH_PageBtn);
  ShowPanelOnly(2);
  ShowFrameOnly(Frame::Wheel);
  ShowOnCard(objWH_UpgradeItemBtn, contentsLayout3, "WheelsPage", Pages().PickWheelId(),
             "PageBtn(WheelsPage)");
}

void TutorialRoutine::ShopPageStep() {
  // The shop is opened by its quick link, not by OpenPage, so the result is read with PageChange
  // instead of OpenLobbyPage.
  if (LobbyUI* lobby = LobbyUI::instance.Get()) lobby->ShopQuickPage(kShopLinkGacha);
  if (!Follow(PageChange("ShopPage"), "PageBtn(ShopPage)")) return;
  Hide(objShop_PageBtn);
  SetActive(objPanel_3, false);
  SetActive(objPanel_4, true);
  Show(objShop_GachaTapBtn);
}

void TutorialRoutine::ToolsPageStep() {
  // Ends this stretch of the tutorial: the overlay goes away once the tools page is open.
  if (!Follow(OpenLobbyPage("ToolsPage"), "PageBtn(ToolsPage)")) return;
  Hide(objTool_PageBtn);
  SetActive(objPanel_5, false);
  SetActive(objPanel_1, false);
  SetOverlay(false);
  PlayDialogue("Shop_Tuto5");
}

void TutorialRoutine::GeneralPageStep() {
  if (!Follow(OpenLobbyPage("GeneralPage"), "PageBtn(GeneralPage)")) return;
  type = 5;
  SetCellSize(contentsLayout4.Get(), kGeneralGrid.columns, kGeneralGrid.heightPerWidth);
  Hide(objGE_PageBtn);
  ShowPanelOnly(2);
  ShowFrameOnly(Frame::General);
  ShowOnCard(objGE_ItemBtn, contentsLayout4, "GeneralPage", Pages().PickGeneralId(kTutorialGeneral),
             "PageBtn(GeneralPage)");
}

// --- weapon making -------------------------------------------------------------------------------

void TutorialRoutine::WeaponPartItemBtn() {
  if (!PageIsOpen("WeaponsPage"))
    return EndChain("WeaponPartItemBtn", "the weapons page is not open");
  // The id is picked again at the touch instead of being kept from the highlight, so the page gets
  // an entry the inventory holds now.
  const std::int64_t id = Pages().PickWeaponPartsId();
  if (!HaveCard(id, "WeaponPartItemBtn")) return;
  if (!Follow(Pages().WeaponBtnClick(id), "WeaponPartItemBtn")) return;
  Hide(objWP_MakingItemBtn);
  Show(objWP_MakingBtn);
  PlayDialogue("Weapon_Tuto2");
}

void TutorialRoutine::WeaponMakingBtn() {
  if (!PageIsOpen("WeaponsPage"))
    return EndChain("WeaponMakingBtn", "the weapons page is not open");
  // UpgradeWeapon serves two steps: with a parts entry selected, as here, it makes the weapon, and
  // in WeaponUpgradeBtn it raises a level.
  if (!Follow(Pages().UpgradeWeapon(), "WeaponMakingBtn")) return;
  Hide(objWP_MakingBtn);
  // Panel 3 comes on beside panel 2, which stays for the highlights that follow the pop-up.
  SetActive(objPanel_3, true);
  Show(objMakingCancleBtn);
  PlayDialogue("Weapon_Tuto3");
}

// Shared by the weapon, body and general chains, which all show the same close highlight; `type`
// (1, 2 or 5) decides which card is pointed at next. The pop-up has to close first: a Busy answer
// keeps the highlight and a Refused one ends the chain.
void TutorialRoutine::MakingPopCancleBtn() {
  if (!Follow(Pages().CloseMakingPop(), "MakingPopCancleBtn")) return;
  Hide(objMakingCancleBtn);
  SetActive(objPanel_3, false);
  if (type == 1) {
    ShowOnCard(objWP_UpgradeItemBtn, contentsLayout, "WeaponsPage", Pages().PickMadeWeaponId(),
               "MakingPopCancleBtn");
  } else if (type == 2) {
    // The same picker finds the body before and after the making, because it matches the code
    // whether the body is made or still in pieces.
    ShowOnCard(objBD_SelectBtn, contentsLayout2, "BodiesPage", Pages().PickBodyId(kTutorialBody),
               "MakingPopCancleBtn");
  } else if (type == 5) {
    ShowOnCard(objGE_ItemBtn2, contentsLayout4, "GeneralPage",
               Pages().PickGeneralId(kTutorialGeneral), "MakingPopCancleBtn");
  } else {
    // No chain goes on from here: leave no cover over the lobby.
    SetOverlay(false);
  }
}

void TutorialRoutine::WeaponItemBtn() {
  if (!PageIsOpen("WeaponsPage")) return EndChain("WeaponItemBtn", "the weapons page is not open");
  // Picks the weapon that the making step produced, so the upgrade that follows applies to it and
  // not to the parts entry.
  const std::int64_t id = Pages().PickMadeWeaponId();
  if (!HaveCard(id, "WeaponItemBtn")) return;
  if (!Follow(Pages().WeaponBtnClick(id), "WeaponItemBtn")) return;
  Pages().ClosePageFirstPopUp("WeaponsPage");
  Hide(objWP_UpgradeItemBtn);
  Show(objWP_UpgradeBtn);
}

void TutorialRoutine::WeaponUpgradeBtn() {
  if (!PageIsOpen("WeaponsPage"))
    return EndChain("WeaponUpgradeBtn", "the weapons page is not open");
  // The timer below starts only after a Done answer, so a Busy or refused touch does not bring up
  // the close highlight.
  if (!Follow(Pages().UpgradeWeapon(), "WeaponUpgradeBtn")) return;
  Pages().ClosePageFirstPopUp("WeaponsPage");
  // The page opens the status pop-up 0.7 s after the upgrade; its close highlight follows.
  Invoke(
      "StatusCancelPop", [this] { StatusCancelPop(); }, kStatusCancelDelay);
  Hide(objWP_UpgradeBtn);
  SetActive(objPanel_3, true);
  PlayDialogue("Weapon_Tuto4");
}

// Run by the timer that WeaponUpgradeBtn starts; panel 3 has been on since then, so only the
// highlight is still to be shown.
void TutorialRoutine::StatusCancelPop() {
  Show(objStatusCancleBtn);
}

void TutorialRoutine::StatusPopCancleBtn() {
  // Only the weapon-making chain reaches this step, so with another `type` the touch does nothing.
  if (type != 1) return;
  if (StatusPop* pop = StatusPop::instance.Get()) pop->CloseStatusPop();
  if (!PageIsOpen("WeaponsPage"))
    return EndChain("StatusPopCancleBtn", "the weapons page is not open");
  // The weapon is selected again after the pop-up closes, since EquipWeapon in the next step acts
  // on the selected card. The same id then places the equip highlight on that card.
  const std::int64_t id = Pages().PickMadeWeaponId();
  if (!HaveCard(id, "StatusPopCancleBtn")) return;
  if (!Follow(Pages().WeaponBtnClick(id), "StatusPopCancleBtn")) return;
  Pages().ClosePageFirstPopUp("WeaponsPage");
  Hide(objStatusCancleBtn);
  SetActive(objPanel_3, false);
  ShowOnCard(objWP_EquipBtn, contentsLayout, "WeaponsPage", id, "StatusPopCancleBtn");
}

void TutorialRoutine::WeaponEquipBtn() {
  if (!PageIsOpen("WeaponsPage")) return EndChain("WeaponEquipBtn", "the weapons page is not open");
  // Opens the slot choice; the weapon itself is mounted by WeaponToggleBtn, the next highlight.
  if (!Follow(Pages().EquipWeapon(), "WeaponEquipBtn")) return;
  Hide(objWP_EquipBtn);
  Show(objWP_ToggleBtn);
}

void TutorialRoutine::WeaponToggleBtn() {
  if (!PageIsOpen("WeaponsPage"))
    return EndChain("WeaponToggleBtn", "the weapons page is not open");
  // Mounts the weapon on the slot, which completes the weapon-making chain.
  if (!Follow(Pages().EquipWeaponSlot(kTutorialWeaponSlot), "WeaponToggleBtn")) return;
  Hide(objWP_ToggleBtn);
  SetOverlay(false);
  PlayDialogue("Weapon_Tuto5");
}

// --- bodies and wheels ---------------------------------------------------------------------------

void TutorialRoutine::BodyPartItemBtn() {
  if (!PageIsOpen("BodiesPage")) return EndChain("BodyPartItemBtn", "the bodies page is not open");
  const std::int64_t id = Pages().PickBodyId(kTutorialBody);
  if (!HaveCard(id, "BodyPartItemBtn")) return;
  if (!Follow(Pages().BodyBtnClick(id), "BodyPartItemBtn")) return;
  Pages().ClosePageFirstPopUp("BodiesPage");
  Hide(objBD_MakingItemBtn);
  Show(objBD_MakingBtn);
  PlayDialogue("Body_Tuto2");
}

void TutorialRoutine::BodyMakingBtn() {
  if (!PageIsOpen("BodiesPage")) return EndChain("BodyMakingBtn", "the bodies page is not open");
  // Makes the body from the selected card. The chain then waits on the making pop-up's close
  // highlight, and MakingPopCancleBtn goes on from there.
  if (!Follow(Pages().UpgradeBody(), "BodyMakingBtn")) return;
  Hide(objBD_MakingBtn);
  SetActive(objPanel_3, true);
  Show(objMakingCancleBtn);
  PlayDialogue("Body_Tuto3");
}

void TutorialRoutine::BodyItemBtn() {
  if (!PageIsOpen("BodiesPage")) return EndChain("BodyItemBtn", "the bodies page is not open");
  const std::int64_t id = Pages().PickBodyId(kTutorialBody);
  if (!HaveCard(id, "BodyItemBtn")) return;
  if (!Follow(Pages().BodyBtnClick(id), "BodyItemBtn")) return;
  Pages().ClosePageFirstPopUp("BodiesPage");
  Hide(objBD_SelectBtn);
  // The equip highlight sits in the card's mirror cell, so it is placed by id instead of simply
  // shown.
  ShowOnCard(objBD_EquipBtn, contentsLayout2, "BodiesPage", id, "BodyItemBtn");
}

void TutorialRoutine::BodyEquipBtn() {
  if (!PageIsOpen("BodiesPage")) return EndChain("BodyEquipBtn", "the bodies page is not open");
  if (!Follow(Pages().EquipBody(), "BodyEquipBtn")) return;
  Hide(objBD_EquipBtn);
  // Back to the page highlights: the chain goes on from the body to the wheels, and WheelsPageStep
  // takes the next touch.
  ShowPanelOnly(1);
  Show(objWH_PageBtn);
  PlayDialogue("Body_Tuto4");
}

void TutorialRoutine::WheelItemBtn() {
  if (!PageIsOpen("WheelsPage")) return EndChain("WheelItemBtn", "the wheels page is not open");
  const std::int64_t id = Pages().PickWheelId();
  if (!HaveCard(id, "WheelItemBtn")) return;
  if (!Follow(Pages().WheelBtnClick(id), "WheelItemBtn")) return;
  Hide(objWH_UpgradeItemBtn);
  Show(objWH_UpgradeBtn);
  PlayDialogue("Body_Tuto5");
}

void TutorialRoutine::WheelUpgradeBtn() {
  if (!PageIsOpen("WheelsPage")) return EndChain("WheelUpgradeBtn", "the wheels page is not open");
  // Last step of the chain that began with the body; no making pop-up is involved here.
  if (!Follow(Pages().UpgradeWheel(), "WheelUpgradeBtn")) return;
  Hide(objWH_UpgradeBtn);
  SetOverlay(false);
  PlayDialogue("Body_Tuto6");
}

// --- tool linking and the first draw -------------------------------------------------------------

void TutorialRoutine::WeaponToolItemBtn() {
  if (!PageIsOpen("WeaponsPage"))
    return EndChain("WeaponToolItemBtn", "the weapons page is not open");
  // The same picker that placed the highlight, so the selected weapon is the one pointed at.
  const std::int64_t id = Pages().FirstSelectEquipItemID();
  if (!HaveCard(id, "WeaponToolItemBtn")) return;
  if (!Follow(Pages().WeaponBtnClick(id), "WeaponToolItemBtn")) return;
  Pages().ClosePageFirstPopUp("WeaponsPage");
  Hide(objWP_ToolItemBtn);
  Show(objWP_ToolPageBtn);
}

void TutorialRoutine::WeaponToolPageBtn() {
  if (!PageIsOpen("WeaponsPage"))
    return EndChain("WeaponToolPageBtn", "the weapons page is not open");
  // Sized before the page opens, so the mirror is ready when ShowOnCard measures it below.
  SetCellSize(contentsLayout5.Get(), kToolGrid.columns, kToolGrid.heightPerWidth);
  if (!Follow(Pages().OpenWeaponToolPage(), "WeaponToolPageBtn")) return;
  Hide(objWP_ToolPageBtn);
  // Panel 5 replaces panel 2 while the tool list is up; ToolSelectBtn swaps them back.
  SetActive(objPanel_5, true);
  SetActive(objPanel_2, false);
  ShowOnCard(objTO_ItemBtn, contentsLayout5, "WeaponToolPage", Pages().WeaponToolFirstId(),
             "WeaponToolPageBtn");
}

void TutorialRoutine::ToolItemBtn() {
  // The lobby's current page is still the weapons page while the tool list is open, so that is the
  // key to test; "WeaponToolPage" is used only to find the card grid.
  if (!PageIsOpen("WeaponsPage")) return EndChain("ToolItemBtn", "the weapons page is not open");
  const std::int64_t id = Pages().WeaponToolFirstId();
  if (!HaveCard(id, "ToolItemBtn")) return;
  if (!Follow(Pages().WeaponToolBtnClick(id), "ToolItemBtn")) return;
  Hide(objTO_ItemBtn);
  Show(objTO_SelectBtn);
}

void TutorialRoutine::ToolSelectBtn() {
  if (!PageIsOpen("WeaponsPage")) return EndChain("ToolSelectBtn", "the weapons page is not open");
  // Links the tool to the weapon selected in WeaponToolItemBtn, so it depends on that step and on
  // ToolItemBtn having run.
  if (!Follow(Pages().WeaponEquipTool(), "ToolSelectBtn")) return;
  Pages().ClosePageFirstPopUp("WeaponsPage");
  Hide(objTO_SelectBtn);
  SetActive(objPanel_5, false);
  SetActive(objPanel_2, true);
  SetActive(objPanel_3, false);
  Show(objBackBtn);
  PlayDialogue("Shop_Tuto2");
}

void TutorialRoutine::ShopPageBtn() {
  // This goes back to the main lobby and points at the shop button; the shop itself is opened by
  // the next touch, in ShopPageStep.
  if (!Follow(OpenLobbyPage("MainLobby"), "ShopPageBtn")) return;
  Hide(objBackBtn);
  SetActive(objPanel_3, true);
  SetActive(objPanel_2, false);
  ShowFrameOnly(Frame::None);  // the weapons page is left
  Show(objShop_PageBtn);
}

void TutorialRoutine::GachaTapBtn() {
  if (!PageIsOpen("ShopPage")) return EndChain("GachaTapBtn", "the shop is not open");
  if (!Follow(Pages().ShopSetListButtonValue(kGachaTab), "GachaTapBtn")) return;
  Hide(objShop_GachaTapBtn);
  Show(objShop_ToggleBtn);
}

void TutorialRoutine::GachaToggleBtn() {
  if (!PageIsOpen("ShopPage")) return EndChain("GachaToggleBtn", "the shop is not open");
  // Switching the toggle comes before the scrolling and the next highlight, so a Busy or refused
  // answer leaves the view where it was.
  if (!Follow(Pages().ShopSwitchGachaToggle(), "GachaToggleBtn")) return;
  if (kx::ScrollRect* scroll = uiScrollRects.Get())
    scroll->SetVerticalNormalizedPosition(kGachaScrollPosition);
  Hide(objShop_ToggleBtn);
  Show(objShop_GachaStarBtn);
  PlayDialogue("Shop_Tuto3");
}

void TutorialRoutine::GachaStartBtn() {
  if (!PageIsOpen("ShopPage")) return EndChain("GachaStartBtn", "the shop is not open");
  // Read before the draw starts, because the draw may run GachaEndRoutine inside the call. If the
  // count goes from 5 to 6 the overlay has to stay up; if it is still 5 the overlay is hidden
  // until GachaEndRoutine brings it back.
  const std::uint64_t before = entries_;
  if (!Follow(Pages().ShopClickGacha(kToolDraw), "GachaStartBtn")) return;
  Hide(objShop_GachaStarBtn);
  // A draw that ended at once has shown the back highlight already.
  if (entries_ == before) SetOverlay(false);
}

void TutorialRoutine::ShopBackBtn() {
  // Same comparison as in GachaStartBtn: opening the main lobby may start an entry, and hiding the
  // overlay afterwards would cover up the new chain's first highlight.
  const std::uint64_t before = entries_;
  if (!Follow(OpenLobbyPage("MainLobby"), "ShopBackBtn")) return;
  Hide(objShop_BackBtn);
  // The main page's progress check may have started the next chain already.
  if (entries_ == before) SetOverlay(false);
}

// --- tools page ----------------------------------------------------------------------------------

void TutorialRoutine::ToolAutoBtn() {
  if (!PageIsOpen("ToolsPage")) return EndChain("ToolAutoBtn", "the tools page is not open");
  // Fills the combine slots, which ToolCombineBtn then relies on.
  if (!Follow(Pages().ToolsAutoRegist(), "ToolAutoBtn")) return;
  Hide(objTO_AutoBtn);
  Show(objTO_CombineBtn);
}

void TutorialRoutine::ToolCombineBtn() {
  if (!PageIsOpen("ToolsPage")) return EndChain("ToolCombineBtn", "the tools page is not open");
  // Combines what ToolAutoBtn put in the slots and ends the tools page steps.
  if (!Follow(Pages().ToolsCombine(), "ToolCombineBtn")) return;
  Hide(objTO_CombineBtn);
  SetOverlay(false);
  PlayDialogue("Shop_Tuto6");
}

// --- general -------------------------------------------------------------------------------------

void TutorialRoutine::GeneralItemBtn() {
  if (!PageIsOpen("GeneralPage")) return EndChain("GeneralItemBtn", "the general page is not open");
  // Selects the general still to be made; GeneralItemBtn2 uses the same picker after the making to
  // select the finished one.
  const std::int64_t id = Pages().PickGeneralId(kTutorialGeneral);
  if (!HaveCard(id, "GeneralItemBtn")) return;
  if (!Follow(Pages().GeneralBtnClick(id), "GeneralItemBtn")) return;
  Pages().ClosePageFirstPopUp("GeneralPage");
  Hide(objGE_ItemBtn);
  Show(objGE_MakingBtn);
}

void TutorialRoutine::GeneralMakingItemBtn() {
  if (!PageIsOpen("GeneralPage"))
    return EndChain("GeneralMakingItemBtn", "the general page is not open");
  // Acts on the card selected in GeneralItemBtn. The chain then continues through the shared close
  // highlight, where `type` 5 leads to GeneralItemBtn2.
  if (!Follow(Pages().UpgradeGeneral(), "GeneralMakingItemBtn")) return;
  Hide(objGE_MakingBtn);
  SetActive(objPanel_3, true);
  Show(objMakingCancleBtn);
  PlayDialogue("General_Tuto2");
}

void TutorialRoutine::GeneralItemBtn2() {
  if (!PageIsOpen("GeneralPage"))
    return EndChain("GeneralItemBtn2", "the general page is not open");
  const std::int64_t id = Pages().PickGeneralId(kTutorialGeneral);
  if (!HaveCard(id, "GeneralItemBtn2")) return;
  if (!Follow(Pages().GeneralBtnClick(id), "GeneralItemBtn2")) return;
  Pages().ClosePageFirstPopUp("GeneralPage");
  Hide(objGE_ItemBtn2);
  // As with the body, the equip highlight belongs to the card's cell and has to be placed by id.
  ShowOnCard(objGE_EquipBtn, contentsLayout4, "GeneralPage", id, "GeneralItemBtn2");
}

void TutorialRoutine::GeneralEquipBtn() {
  if (!PageIsOpen("GeneralPage"))
    return EndChain("GeneralEquipBtn", "the general page is not open");
  // Only opens the slot choice; the general is put in place by GeneralSlotBtn.
  if (!Follow(Pages().EquipGeneral(), "GeneralEquipBtn")) return;
  Hide(objGE_EquipBtn);
  Show(objGE_SlotBtn);
}

void TutorialRoutine::GeneralSlotBtn() {
  if (!PageIsOpen("GeneralPage")) return EndChain("GeneralSlotBtn", "the general page is not open");
  // Puts the general in the right-hand slot and closes the chain; the overlay stays up while the
  // page answers Busy.
  if (!Follow(Pages().GeneralEquipCheck(kRightGeneralSlot), "GeneralSlotBtn")) return;
  Hide(objGE_SlotBtn);
  SetOverlay(false);
  PlayDialogue("General_Tuto3");
}
