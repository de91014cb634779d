#pragma once
// A game server on ":memory:" with a fixed clock, initialised, and helpers to log accounts in.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "services/callback_queue.h"
#include "services/game_server/game_server.h"
#include "services/signin/token_authority.h"

namespace kx::svc::test {

inline SystemTime FixedNow() {
  return *ParseUtcText("2026-12-27T05:00:00.000Z");
}

class ServerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    now_ = FixedNow();
    server_ = MakeServer();
    bool done = false;
    server_->Initialize([&](const Reply& r) { done = r.IsSuccess(); });
    queue_.DeliverPending();
    ASSERT_TRUE(done);
  }

  std::unique_ptr<GameServer> MakeServer(GameServerOptions options = {}) {
    options.now = [this] { return now_; };
    options.seed = 12345;
    if (options.probabilityContent == GameServerOptions{}.probabilityContent)
      options.probabilityContent = "none/probability_tables.json";
    return std::make_unique<GameServer>(queue_, authority_, std::move(options));
  }

  /// Logs a new account in through the social sign-in identity `subject`; returns its inDate.
  std::string LoginAs(const std::string& subject) {
    const std::string token = authority_.Issue(Federation::Social, subject);
    EXPECT_TRUE(server_->Accounts().FederationLogin(token, Federation::Social).IsSuccess());
    const Reply info = server_->Accounts().GetUserInfo();
    EXPECT_TRUE(info.IsSuccess());
    return info.Body()["row"]["inDate"].get<std::string>();
  }

  CallbackQueue queue_;
  SystemTime now_;
  TokenAuthority authority_{[this] { return now_; }};
  std::unique_ptr<GameServer> server_;
};

}  // namespace kx::svc::test
