#pragma once
// A main lobby page built in code: the card, the three parallax layers, the first-clear and
// level-up pop-ups with their six slots, the review prompt, and the shared item information
// pop-up, on the booted tables and player state. The player starts as a new player who has
// already had the first-visit gift, so that a test sets only what it is about.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/text/localized_text.h"
#include "lobby/info_pop.h"
#include "lobby/lobby_links.h"
#include "lobby/main_lobby.h"
#include "state/state_manager.h"
#include "tests/support/harness.h"
#include "tests/support/stage_services.h"

namespace kx::test {

/// A logged-in game server that writes down the user-state columns and asset rows it is sent.
class StateRecorder final : public NullStateServerSync {
 public:
  explicit StateRecorder(std::vector<std::string>* lines) : lines_(lines) {}
  bool IsLoggedIn() const override { return true; }
  void UpdateUserAsset(const UserData& u) override {
    lines_->push_back("asset exp=" + std::to_string(u.exp) + " gold=" + std::to_string(u.gold));
  }
  void UpdatetUserState(const std::string& column, bool value) override {
    lines_->push_back(column + "=" + (value ? "true" : "false"));
  }

 private:
  std::vector<std::string>* lines_;
};

/// Counts the calls the entry routine makes at its end.
class CountingLinks final : public LobbyLinks {
 public:
  explicit CountingLinks(int* itemListChecks) : itemListChecks_(itemListChecks) {}
  void ItemListCheck() override { ++*itemListChecks_; }

 private:
  int* itemListChecks_;
};

class MainLobbyFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    h = std::make_unique<Harness>();
    services = BootStageServices();
    ASSERT_TRUE(services.tablesLoaded);
    state = services.state;
    state->FirstRunUserSetting();
    state->user.firstExample.lobby_Tuto0 = true;
    LobbyLinks::Install(std::make_unique<CountingLinks>(&itemListChecks));
    BuildInfoPop();
    BuildPage();
  }
  void TearDown() override { LobbyLinks::Install(nullptr); }

  template <class T>
  static T* Child(GameObject* parent, const std::string& name) {
    GameObject* obj = GameObject::Create(name);
    obj->transform()->SetParent(parent->transform());
    return obj->AddComponent<T>();
  }
  static GameObject* ChildObject(GameObject* parent, const std::string& name) {
    GameObject* obj = GameObject::Create(name);
    obj->transform()->SetParent(parent->transform());
    return obj;
  }

  void BuildInfoPop() {
    GameObject* root = GameObject::Create("InfoPop");
    info = root->AddComponent<InfoPop>();
    info->itemImage = Child<Image>(root, "Image");
    info->nameText = Child<Text>(root, "Name");
    info->descriptionText = Child<Text>(root, "Desc");
    info->Init();
    root->SetActive(false);
  }

  /// A hidden reward pop-up with its two effects and six slots (icon and amount); the slot
  /// objects serve as the item slots' frames.
  GameObject* BuildRewardPop(const std::string& name, Ref<ParticleSystem>& zzan,
                             Ref<ParticleSystem>& ora, std::vector<Ref<Image>>& icons,
                             std::vector<Ref<Text>>& texts, std::vector<GameObject*>& frames) {
    GameObject* pop = ChildObject(root, name);
    zzan = Child<ParticleSystem>(pop, "Zzan");
    ora = Child<ParticleSystem>(pop, "Ora");
    for (int i = 0; i < 6; ++i) {
      GameObject* slot = ChildObject(pop, "Slot" + std::to_string(i));
      icons.emplace_back(Child<Image>(slot, "Icon"));
      texts.emplace_back(Child<Text>(slot, "Count"));
      frames.push_back(slot);
    }
    pop->SetActive(false);
    return pop;
  }

  void BuildPage() {
    root = GameObject::Create("MainLobby");
    page = root->AddComponent<MainLobby>();
    page->key = "MainLobby";
    page->objPlayerPoint = ChildObject(root, "PlayerPoint");
    page->objExpFill = ChildObject(root, "ExpFill");
    page->objExpFill->AddComponent<Image>();
    page->objCase = ChildObject(root, "Case");
    page->objBackground = ChildObject(root, "Background");
    page->objPlayer = ChildObject(root, "Player");
    page->objPlayer->transform()->SetLocalPosition({-249.6f, -3.0f, 0.0f});
    page->objPostDot = ChildObject(root, "PostDot");
    page->uiNickName = Child<Text>(root, "NickName");
    page->lvText = Child<Text>(root, "Level");
    page->lvCurExp = Child<Text>(root, "Exp");

    GameObject* clear = BuildRewardPop("StageClearPop", page->ptcZzan2, page->ptcOra2,
                                       page->uiStageClearItems, page->uiStageClearText, clearSlots);
    page->objStageClearPop = clear;
    page->uiStageName = Child<Text>(clear, "StageName");
    for (int i = 3; i < 6; ++i) page->objStageClearItems.emplace_back(clearSlots[i]);

    GameObject* level = BuildRewardPop("LevelUpPop", page->ptcZzan, page->ptcOra,
                                       page->uiLevelUpItems, page->uiLevelUpText, levelSlots);
    page->objLevelUpPop = level;
    page->lvPopText = Child<Text>(level, "Level");
    page->objFrame2 = levelSlots[3];
    page->objLevelUpItems.emplace_back(levelSlots[4]);
    page->objLevelUpItems.emplace_back(levelSlots[5]);

    GameObject* review = ChildObject(root, "ReviewPop");
    page->objReviewPop = review;
    page->reviewInfoText = Child<LocalizedText>(review, "Info");
    page->reviewLeftBtnText = Child<LocalizedText>(review, "Left");
    page->reviewRightBtnText = Child<LocalizedText>(review, "Right");
    review->SetActive(false);
  }

  bool ClearPopShown() const { return page->objStageClearPop->activeSelf(); }
  bool LevelPopShown() const { return page->objLevelUpPop->activeSelf(); }
  std::string ClearText(int slot) const { return page->uiStageClearText[slot]->text; }
  std::string LevelText(int slot) const { return page->uiLevelUpText[slot]->text; }

  /// Runs the entry routine, closing every reward pop-up a frame after it opens; returns the
  /// stage names of the first-clear pop-ups and the levels of the level-up pop-ups in order.
  std::vector<std::string> RunEntry(int maxFrames = 600) {
    std::vector<std::string> shown;
    page->OpenPage();
    for (int f = 0; f < maxFrames && itemListChecks == 0; ++f) {
      if (ClearPopShown()) {
        shown.push_back("clear " + page->uiStageName->text);
        page->CloseStageClearPop();
      } else if (LevelPopShown()) {
        shown.push_back("level " + page->lvPopText->text);
        page->CloseLevelPop();
      }
      h->Step();
    }
    return shown;
  }

  std::unique_ptr<Harness> h;
  StageServices services;
  StateManager* state = nullptr;
  GameObject* root = nullptr;
  MainLobby* page = nullptr;
  InfoPop* info = nullptr;
  std::vector<GameObject*> clearSlots;
  std::vector<GameObject*> levelSlots;
  int itemListChecks = 0;
};

}  // namespace kx::test
