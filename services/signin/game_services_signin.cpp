/*
 * Simulates a sign-in whose outcome is fixed when requested but takes effect when the queue
 * delivers it. An ID token is available only after a delivered success and with tokens requested
 * through Configure.
 */
#include "services/signin/game_services_signin.h"

#include <utility>

namespace kx::svc {

GameServicesSignIn::GameServicesSignIn(CallbackQueue& queue, const TokenAuthority& authority,
                                       std::string subject)
    : queue_(queue), authority_(authority), subject_(std::move(subject)) {}

void GameServicesSignIn::Configure(bool requestIdToken, bool /*requestServerAuthCode*/,
                                   bool /*forceRefresh*/) {
  requestIdToken_ = requestIdToken;
}

void GameServicesSignIn::Authenticate(std::function<void(bool)> done) {
  bool ok = initialized_ && !subject_.empty();
  // A pending forced failure is used up by each attempt, even one that would have failed anyway.
  if (failures_ > 0) {
    --failures_;
    ok = false;
  }
  std::weak_ptr<int> alive = alive_;
  queue_.Post(
      [this, alive, ok, done = std::move(done)] {
        // The object may be gone by delivery, so this test must precede any member access; `done`
        // is then not called.
        if (alive.expired()) return;
        // Set before `done` runs, so the callback can already fetch the token. A failed attempt
        // also clears an earlier success.
        authenticated_ = ok;
        if (done) done(ok);
      },
      delayFrames_, "GameServicesSignIn.Authenticate");
}

std::string GameServicesSignIn::GetIdToken() const {
  if (!authenticated_ || !requestIdToken_) return {};
  return authority_.Issue(Federation::GameServices, subject_);
}

}  // namespace kx::svc
