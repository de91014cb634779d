#pragma once
// The shipped lobby scene with its shop page open, on the lobby's timed fixture (pinned clock,
// local-save mode, a new player), and a logged-in stand-in that writes down every row it is
// sent: the asset row's currencies, the item rows with their stacks, the user-state flags.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "lobby/lobby_ui.h"
#include "lobby/warning_pop.h"
#include "shop/buy_pop.h"
#include "shop/shop_page.h"
#include "state/e_table_name.h"
#include "state/state_server_sync.h"
#include "tests/lobby/lobby_scene_fixture.h"

namespace shop_test {

inline const std::string kPage = "Lobby/Pages/ShopPage/Content";
inline const std::string kPop = "Lobby/Popups/BuyPop";

/// Logged in; writes down every row it is sent, one line each.
class RowRecorder final : public NullStateServerSync {
 public:
  explicit RowRecorder(std::vector<std::string>* lines) : lines_(lines) {}
  bool IsLoggedIn() const override { return true; }
  void InsertItem(ETableName table, const InvenItem& item) override { Add("insert", table, item); }
  void UpdateItem(ETableName table, const InvenItem& item) override { Add("update", table, item); }
  void DeleteItem(ETableName table, const InvenItem& item) override { Add("delete", table, item); }
  void UpdateUserAsset(const UserData& u) override {
    lines_->push_back("asset cash=" + std::to_string(u.cash) + " gold=" + std::to_string(u.gold) +
                      " mileage=" + std::to_string(u.mileage));
  }
  void UpdatetUserState(const std::string& key, bool value) override {
    lines_->push_back("state " + key + "=" + (value ? "true" : "false"));
  }

 private:
  void Add(const char* what, ETableName table, const InvenItem& item) {
    lines_->push_back(std::string(ETableNameText(table)) + " " + what + " " + item.itemcode +
                      " value=" + std::to_string(item.value) +
                      " parts=" + std::to_string(item.parts));
  }
  std::vector<std::string>* lines_;
};

/// The lobby loaded and the shop page opened as its tab opens it.
class ShopSceneTest : public lobby_test::LobbySceneTest {
 protected:
  void SetUp() override {
    LobbySceneTest::SetUp();
    state->user.firstExample.firstToolGacha = true;  // the free draw has its own cases
  }

  void OpenShop() {
    LoadLobby();
    LobbyUI::instance->OpenPage("ShopPage");
    h->Step(2);
    ASSERT_NE(Page(), nullptr);
  }
  void RecordRows() { state->SetServerSync(std::make_unique<RowRecorder>(&rows)); }

  static ShopPage* Page() { return ShopPage::instance.Get(); }
  /// The warning pop-up's description key when it is shown; "" otherwise.
  static std::string Warning() {
    const WarningPop* pop = WarningPop::instance.Get();
    if (pop == nullptr || !pop->gameObject()->activeSelf()) return "";
    return pop->descriptionText ? pop->descriptionText->key : "?";
  }
  static void CloseWarning() {
    if (WarningPop* pop = WarningPop::instance.Get()) pop->CloseWarningPop();
  }

  std::vector<std::string> rows;
};

}  // namespace shop_test
