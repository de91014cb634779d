#pragma once
// The shipped lobby with the tutorial overlay and scripted pages: the overlay is the scene's own
// (its highlights filled in with stand-ins where the scene has none), the pages the chains drive
// answer through a recording TutorialLinks whose results a test scripts per operation, and the
// dialogues played are read back from the listener's lines.

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/rect_transform.h"
#include "lobby/lobby_ui.h"
#include "lobby/tutorial_links.h"
#include "lobby/tutorial_routine.h"
#include "state/e_table_name.h"
#include "state/state_server_sync.h"
#include "tests/lobby/lobby_scene_fixture.h"

namespace lobby_test {

/// The ids the scripted pages hand out for the cards the chains ask for.
struct TutorialIds {
  std::int64_t weaponParts = 101;
  std::int64_t madeWeapon = 202;
  std::int64_t body = 303;
  std::int64_t wheel = 404;
  std::int64_t general = 505;
  std::int64_t equippedWeapon = 606;
  std::int64_t firstTool = 707;
  /// Where each id's card sits in its page's grid: where a new player has it (the parts, the
  /// made weapon, the tutorial body and "Mark" after the equipped starter).
  std::map<std::int64_t, int> places{{101, 1}, {202, 1}, {303, 1}, {404, 0},
                                     {505, 1}, {606, 0}, {707, 0}};
  /// Whether the pages have card grids to scroll (the scripted ones scroll as far as asked).
  bool grids = true;
};

/// Records every page operation as "Name(args)"; each answers the next scripted result of its
/// name, Done once the script is used up.
class ScriptedTutorialLinks final : public TutorialLinks {
 public:
  ScriptedTutorialLinks(std::vector<std::string>* calls,
                        std::map<std::string, std::deque<ETutoResult>>* script, TutorialIds* ids)
      : calls_(calls), script_(script), ids_(ids) {}

  std::int64_t PickWeaponPartsId() override {
    return Pick("PickWeaponPartsId()", ids_->weaponParts);
  }
  std::int64_t PickMadeWeaponId() override { return Pick("PickMadeWeaponId()", ids_->madeWeapon); }
  std::int64_t PickBodyId(const std::string& code) override {
    return Pick("PickBodyId(" + code + ")", ids_->body);
  }
  std::int64_t PickWheelId() override { return Pick("PickWheelId()", ids_->wheel); }
  std::int64_t PickGeneralId(const std::string& code) override {
    return Pick("PickGeneralId(" + code + ")", ids_->general);
  }
  std::int64_t FirstSelectEquipItemID() override {
    return Pick("FirstSelectEquipItemID()", ids_->equippedWeapon);
  }
  std::int64_t WeaponToolFirstId() override { return Pick("WeaponToolFirstId()", ids_->firstTool); }

  int CardIndex(const std::string& /*pageKey*/, std::int64_t id) override {
    const auto found = ids_->places.find(id);
    return found != ids_->places.end() ? found->second : kNoPlace;
  }
  float ScrollCardGrid(const std::string& /*pageKey*/, float depth) override {
    return ids_->grids ? depth : -1.0f;
  }

  ETutoResult WeaponBtnClick(std::int64_t id) override { return Op("WeaponBtnClick", id); }
  ETutoResult UpgradeWeapon() override { return Op("UpgradeWeapon"); }
  ETutoResult EquipWeapon() override { return Op("EquipWeapon"); }
  ETutoResult EquipWeaponSlot(const std::string& slot) override {
    return Op("EquipWeaponSlot", slot);
  }
  ETutoResult OpenWeaponToolPage() override { return Op("OpenWeaponToolPage"); }
  ETutoResult WeaponToolBtnClick(std::int64_t id) override { return Op("WeaponToolBtnClick", id); }
  ETutoResult WeaponEquipTool() override { return Op("WeaponEquipTool"); }
  ETutoResult BodyBtnClick(std::int64_t id) override { return Op("BodyBtnClick", id); }
  ETutoResult UpgradeBody() override { return Op("UpgradeBody"); }
  ETutoResult EquipBody() override { return Op("EquipBody"); }
  ETutoResult WheelBtnClick(std::int64_t id) override { return Op("WheelBtnClick", id); }
  ETutoResult UpgradeWheel() override { return Op("UpgradeWheel"); }
  ETutoResult GeneralBtnClick(std::int64_t id) override { return Op("GeneralBtnClick", id); }
  ETutoResult UpgradeGeneral() override { return Op("UpgradeGeneral"); }
  ETutoResult EquipGeneral() override { return Op("EquipGeneral"); }
  ETutoResult GeneralEquipCheck(int slot) override { return Op("GeneralEquipCheck", slot); }
  ETutoResult ToolsAutoRegist() override { return Op("ToolsAutoRegist"); }
  ETutoResult ToolsCombine() override { return Op("ToolsCombine"); }
  ETutoResult ShopSetListButtonValue(int num) override { return Op("ShopSetListButtonValue", num); }
  ETutoResult ShopSwitchGachaToggle() override { return Op("ShopSwitchGachaToggle"); }
  ETutoResult ShopClickGacha(int type) override { return Op("ShopClickGacha", type); }
  ETutoResult CloseMakingPop() override { return Op("CloseMakingPop"); }
  ETutoResult ClosePageFirstPopUp(const std::string& pageKey) override {
    return Op("ClosePageFirstPopUp", pageKey);
  }

 private:
  std::int64_t Pick(const std::string& call, std::int64_t id) {
    calls_->push_back(call);
    return id;
  }
  ETutoResult Op(const std::string& name, const std::string& arg = "") {
    calls_->push_back(name + "(" + arg + ")");
    std::deque<ETutoResult>& next = (*script_)[name];
    if (next.empty()) return ETutoResult::Done;
    const ETutoResult result = next.front();
    next.pop_front();
    return result;
  }
  ETutoResult Op(const std::string& name, std::int64_t arg) {
    return Op(name, std::to_string(arg));
  }

  std::vector<std::string>* calls_;
  std::map<std::string, std::deque<ETutoResult>>* script_;
  TutorialIds* ids_;
};

/// Logged in; writes down the rows the tutorial and its check send: "item <table> <code>[ seen]",
/// "asset gold=N kmd=N", "<column>=true", "questCount".
class TutorialRows final : public NullStateServerSync {
 public:
  explicit TutorialRows(std::vector<std::string>* lines) : lines_(lines) {}
  bool IsLoggedIn() const override { return true; }
  void UpdateItem(ETableName table, const InvenItem& item) override {
    lines_->push_back("item " + std::string(ETableNameText(table)) + " " + item.itemcode +
                      (item.isNewCheck ? " seen" : ""));
  }
  void UpdateUserAsset(const UserData& u) override {
    lines_->push_back("asset gold=" + std::to_string(u.gold) +
                      " kmd=" + std::to_string(u.brandValue_KMD));
  }
  void UpdatetUserState(const std::string& column, bool value) override {
    lines_->push_back(column + "=" + (value ? "true" : "false"));
  }
  void UpdateQuestCount(const MainQuest&) override { lines_->push_back("questCount"); }

 private:
  std::vector<std::string>* lines_;
};

using HighlightField = kx::Ref<kx::GameObject> TutorialRoutine::*;

struct OverlayObject {
  HighlightField field;
  const char* name;
};

/// Every object field of the overlay: panels, frames, highlights and objWP_None.
inline const std::vector<OverlayObject>& OverlayObjects() {
  using T = TutorialRoutine;
  static const std::vector<OverlayObject> objects{
      {&T::objPanel_1, "objPanel_1"},
      {&T::objPanel_2, "objPanel_2"},
      {&T::objPanel_3, "objPanel_3"},
      {&T::objPanel_4, "objPanel_4"},
      {&T::objPanel_5, "objPanel_5"},
      {&T::objWP_ScrollViewFrame, "objWP_ScrollViewFrame"},
      {&T::objBD_ScrollViewFrame, "objBD_ScrollViewFrame"},
      {&T::objWH_ScrollViewFrame, "objWH_ScrollViewFrame"},
      {&T::objGE_ScrollViewFrame, "objGE_ScrollViewFrame"},
      {&T::objChapterBtn, "objChapterBtn"},
      {&T::objStageBtn, "objStageBtn"},
      {&T::objStartBtn, "objStartBtn"},
      {&T::objAdventureBtn, "objAdventureBtn"},
      {&T::objWP_PageBtn, "objWP_PageBtn"},
      {&T::objWP_MakingItemBtn, "objWP_MakingItemBtn"},
      {&T::objWP_MakingBtn, "objWP_MakingBtn"},
      {&T::objWP_UpgradeItemBtn, "objWP_UpgradeItemBtn"},
      {&T::objWP_UpgradeBtn, "objWP_UpgradeBtn"},
      {&T::objWP_EquipBtn, "objWP_EquipBtn"},
      {&T::objWP_ToggleBtn, "objWP_ToggleBtn"},
      {&T::objWP_ToolItemBtn, "objWP_ToolItemBtn"},
      {&T::objWP_ToolPageBtn, "objWP_ToolPageBtn"},
      {&T::objTO_ItemBtn, "objTO_ItemBtn"},
      {&T::objTO_SelectBtn, "objTO_SelectBtn"},
      {&T::objTO_AutoBtn, "objTO_AutoBtn"},
      {&T::objTO_CombineBtn, "objTO_CombineBtn"},
      {&T::objTool_PageBtn, "objTool_PageBtn"},
      {&T::objBD_PageBtn, "objBD_PageBtn"},
      {&T::objBD_MakingItemBtn, "objBD_MakingItemBtn"},
      {&T::objBD_MakingBtn, "objBD_MakingBtn"},
      {&T::objBD_SelectBtn, "objBD_SelectBtn"},
      {&T::objBD_EquipBtn, "objBD_EquipBtn"},
      {&T::objWH_PageBtn, "objWH_PageBtn"},
      {&T::objWH_UpgradeItemBtn, "objWH_UpgradeItemBtn"},
      {&T::objWH_UpgradeBtn, "objWH_UpgradeBtn"},
      {&T::objShop_PageBtn, "objShop_PageBtn"},
      {&T::objShop_GachaTapBtn, "objShop_GachaTapBtn"},
      {&T::objShop_ToggleBtn, "objShop_ToggleBtn"},
      {&T::objShop_GachaStarBtn, "objShop_GachaStarBtn"},
      {&T::objShop_BackBtn, "objShop_BackBtn"},
      {&T::objGE_PageBtn, "objGE_PageBtn"},
      {&T::objGE_ItemBtn, "objGE_ItemBtn"},
      {&T::objGE_MakingBtn, "objGE_MakingBtn"},
      {&T::objGE_ItemBtn2, "objGE_ItemBtn2"},
      {&T::objGE_EquipBtn, "objGE_EquipBtn"},
      {&T::objGE_SlotBtn, "objGE_SlotBtn"},
      {&T::objBackBtn, "objBackBtn"},
      {&T::objMakingCancleBtn, "objMakingCancleBtn"},
      {&T::objStatusCancleBtn, "objStatusCancleBtn"},
      {&T::objWP_None, "objWP_None"},
  };
  return objects;
}

/// The names of `fields`, in the overlay's field order, for readable comparisons.
inline std::vector<std::string> Names(const std::vector<HighlightField>& fields) {
  std::vector<std::string> out;
  for (const OverlayObject& o : OverlayObjects())
    for (HighlightField f : fields)
      if (f == o.field) out.push_back(o.name);
  return out;
}

class TutorialTest : public LobbySceneTest {
 protected:
  /// Width of a stand-in mirror grid.
  static constexpr float kGridWidth = 1000.0f;

  void SetUp() override {
    LobbySceneTest::SetUp();
    state->user.firstExample.lobby_Tuto1 = false;  // each case sets the flags it starts from
    // The lobby's own events: its dialogues play every time.
    state->SetCurrentPlayScene("Lobby");
  }
  void TearDown() override {
    TutorialLinks::Install(nullptr);
    LobbySceneTest::TearDown();
  }

  /// Loads the lobby, takes its overlay (filling in what the scene lacks) and scripts the pages.
  void Enter() {
    LoadLobby();
    kx::GameObject* panel = LobbyUI::instance->objTutoralPanel.Get();
    ASSERT_NE(panel, nullptr);
    overlay = panel->GetComponent<TutorialRoutine>();
    if (overlay == nullptr) overlay = panel->AddComponent<TutorialRoutine>();
    for (const auto& [field, name] : OverlayObjects()) {
      if (overlay->*field) {
        // Every case starts from a clear overlay (the weapon frame's object shown).
        (overlay->*field)->SetActive(field == &TutorialRoutine::objWP_None);
        continue;
      }
      kx::GameObject* obj = kx::GameObject::Create(name);
      obj->transform()->SetParent(panel->transform());
      obj->SetActive(field == &TutorialRoutine::objWP_None);
      kx::GameObject* pulse = kx::GameObject::Create("Pulse");
      pulse->transform()->SetParent(obj->transform());
      auto* tween = pulse->AddComponent<kx::TweenAnimation>();
      tween->loops = -1;
      tween->endValueV3 = {1.1f, 1.1f, 1.0f};
      overlay->*field = obj;
    }
    for (kx::Ref<kx::GridLayoutGroup>* grid :
         {&overlay->contentsLayout, &overlay->contentsLayout2, &overlay->contentsLayout3,
          &overlay->contentsLayout4, &overlay->contentsLayout5}) {
      if (*grid) continue;
      kx::GameObject* obj = kx::GameObject::Create("Grid");
      obj->transform()->SetParent(panel->transform());
      obj->AddComponent<kx::RectTransform>()->SetSizeWithCurrentAnchors(
          kx::RectTransform::Axis::Horizontal, kGridWidth);
      auto* layout = obj->AddComponent<kx::GridLayoutGroup>();
      layout->padding = {10, 10, 0, 0};
      layout->spacing = {8.0f, 8.0f};
      *grid = layout;
    }
    TutorialLinks::Install(std::make_unique<ScriptedTutorialLinks>(&calls, &script, &ids));
    MarkLog();
  }

  void RecordRows() { state->SetServerSync(std::make_unique<TutorialRows>(&rows)); }

  /// Opens a page as the shell does and lets it settle (the main page's entry runs through).
  void OpenPage(const std::string& key) {
    LobbyUI::instance->OpenPage(key);
    h->Step(4);
    ASSERT_EQ(CurrentPage(), key);
  }
  std::string CurrentPage() const {
    const LobbyPage* page = LobbyUI::instance->currentPage.Get();
    return page != nullptr ? page->key : std::string();
  }

  bool On(HighlightField field) const {
    const kx::GameObject* obj = (overlay->*field).Get();
    return obj != nullptr && obj->activeSelf();
  }
  bool OverlayShown() const { return overlay->gameObject()->activeSelf(); }
  /// The names of the panels, frames and highlights shown now (objWP_None aside).
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (const auto& [field, name] : OverlayObjects())
      if (field != &TutorialRoutine::objWP_None && On(field)) out.push_back(name);
    return out;
  }

  /// Forgets the calls, dialogues and log lines so far.
  void MarkLog() {
    calls.clear();
    logMark = h->LogLines().size();
  }
  /// The dialogue keys played since MarkLog, in order.
  std::vector<std::string> Dialogues() const {
    static const std::string kPlayed = "no dialogue player for \"";
    static const std::string kStarted = "GameEvent Dialogue ";
    std::vector<std::string> out;
    const std::vector<std::string> lines = h->LogLines();
    for (std::size_t i = logMark; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      if (const auto at = line.find(kPlayed); at != std::string::npos) {
        const std::size_t from = at + kPlayed.size();
        out.push_back(line.substr(from, line.find('"', from) - from));
      } else if (line.rfind(kStarted, 0) == 0) {
        out.push_back(line.substr(kStarted.size()));
      }
    }
    return out;
  }
  /// Whether a line since MarkLog contains `part`.
  bool Logged(const std::string& part) const {
    const std::vector<std::string> lines = h->LogLines();
    for (std::size_t i = logMark; i < lines.size(); ++i)
      if (lines[i].find(part) != std::string::npos) return true;
    return false;
  }

  TutorialRoutine* overlay = nullptr;
  std::vector<std::string> calls;
  std::map<std::string, std::deque<ETutoResult>> script;
  TutorialIds ids;
  std::vector<std::string> rows;
  std::size_t logMark = 0;
};

}  // namespace lobby_test
