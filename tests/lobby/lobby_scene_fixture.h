#pragma once
// The shipped lobby scene on the lobby's timed fixture (pinned clock, new player who already had
// the first visit's gift), entered as from a running game, with taps by object path and a
// logged-in stand-in that writes down the asset rows and user-state flags it is sent.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "lobby/lobby_ui.h"
#include "state/state_server_sync.h"
#include "tests/lobby/lobby_clock_fixture.h"
#include "tests/support/input_script.h"

namespace lobby_test {

/// Logged in; writes down what it is sent.
class PushRecorder final : public NullStateServerSync {
 public:
  explicit PushRecorder(std::vector<std::string>* lines) : lines_(lines) {}
  bool IsLoggedIn() const override { return true; }
  void UpdateUserAsset(const UserData& u) override {
    lines_->push_back("asset cash=" + std::to_string(u.cash) + " gold=" + std::to_string(u.gold) +
                      " attendance=" + std::to_string(u.attendanceCount));
  }
  void InsertItem(ETableName, const InvenItem& item) override {
    lines_->push_back("insert " + item.itemcode);
  }

 private:
  std::vector<std::string>* lines_;
};

class LobbySceneTest : public LobbyClockTest {
 protected:
  void SetUp() override {
    LobbyClockTest::SetUp();
    state->user.fillData = true;  // as after the start-up load: save points write the file
    state->user.firstExample.lobby_Tuto0 = true;
    // Past the lobby's first visit, so its tutorial cover stays out of the way.
    state->user.firstExample.lobby_Tuto1 = true;
    // Entered from a running game: the scene's developer boot copy drops itself.
    kx::GameObject* engine = kx::GameObject::Create("GameEngine");
    engine->SetTag("GameEngine");
    kx::Object::DontDestroyOnLoad(engine);
    touch = std::make_unique<kx::test::TouchDriver>(*h);
  }
  void TearDown() override {
    touch.reset();
    LobbyClockTest::TearDown();
  }

  /// Loads the lobby (again) and lets its set-up and the main page's entry run.
  void LoadLobby() {
    ASSERT_TRUE(h->LoadScene("Lobby"));
    h->Step(3);
    ASSERT_NE(LobbyUI::instance.Get(), nullptr);
  }
  void RecordPushes() { state->SetServerSync(std::make_unique<PushRecorder>(&pushes)); }

  bool Shown(const std::string& path) const {
    const kx::GameObject* o = h->Find(path);
    return o != nullptr && o->activeInHierarchy();
  }
  void Tap(const std::string& path) {
    ASSERT_TRUE(touch->TapObject(path)) << path;
    h->Step();
  }
  std::string TextAt(const std::string& path) const {
    const kx::GameObject* o = h->Find(path);
    return o == nullptr ? "<none>" : o->GetComponent<kx::Text>()->text;
  }

  std::unique_ptr<kx::test::TouchDriver> touch;
  std::vector<std::string> pushes;
};

}  // namespace lobby_test
