#pragma once
// Stand-in for the platform's game-services sign-in: authenticates the local identity and hands
// over an id token that the game-server stand-in verifies. Scriptable for tests.
//
//   signIn.Configure(true, true, false); signIn.Initialize(); signIn.Activate();
//   if (signIn.IsAuthenticated()) token = signIn.GetIdToken();
//   else signIn.Authenticate([](bool ok) { ... });   // answered on a later frame

#include <functional>
#include <memory>
#include <string>

#include "services/callback_queue.h"
#include "services/signin/token_authority.h"

namespace kx::svc {

class GameServicesSignIn final {
 public:
  /// `subject`: the local identity (LocalIdentity::LoadOrCreate in the game).
  GameServicesSignIn(CallbackQueue& queue, const TokenAuthority& authority, std::string subject);
  GameServicesSignIn(const GameServicesSignIn&) = delete;
  GameServicesSignIn& operator=(const GameServicesSignIn&) = delete;

  /// Client set-up: ask for an id token and a server auth code (without forced refresh).
  void Configure(bool requestIdToken, bool requestServerAuthCode, bool forceRefresh);
  void Initialize() { initialized_ = true; }
  void SetDebugLog(bool on) { debugLog_ = on; }
  /// Makes this the active sign-in platform.
  void Activate() { active_ = true; }
  bool IsActive() const { return active_; }

  bool IsAuthenticated() const { return authenticated_; }
  /// Signs the local user in; `done(success)` runs on a later frame. Fails when not initialised
  /// or when a failure is scripted.
  void Authenticate(std::function<void(bool)> done);
  /// A fresh id token of the signed-in player; "" when not authenticated or not asked for.
  std::string GetIdToken() const;
  void SignOut() { authenticated_ = false; }

  /// Test and debug hooks: the next authentications fail (`times`), or answer late.
  void ScriptFailure(int times = 1) { failures_ = times; }
  void ScriptDelay(int frames) { delayFrames_ = frames; }

 private:
  CallbackQueue& queue_;
  const TokenAuthority& authority_;
  std::string subject_;
  bool requestIdToken_ = false;
  bool initialized_ = false;
  bool active_ = false;
  bool debugLog_ = true;
  bool authenticated_ = false;
  int failures_ = 0;
  int delayFrames_ = 0;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // guards queued callbacks
};

}  // namespace kx::svc
