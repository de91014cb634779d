#pragma once
// Stand-in for the platform's social login: authenticates the local identity with read
// permissions and hands over an access token that the game-server stand-in verifies.
//
//   social.Init(onInit, onHide);            // onInit on a later frame
//   social.ActivateApp();
//   social.LogInWithReadPermissions({"public_profile", "email"}, [](const SocialLoginResult&) {});
//   if (social.IsLoggedIn()) token = social.AccessTokenText();

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/callback_queue.h"
#include "services/signin/token_authority.h"

namespace kx::svc {

struct SocialLoginResult {
  bool cancelled = false;
  std::string error;  ///< "" on success or cancel
  std::vector<std::string> grantedPermissions;
};

class SocialLogin final {
 public:
  enum class Outcome { Success, Cancelled, Error };

  SocialLogin(CallbackQueue& queue, const TokenAuthority& authority, std::string subject);
  SocialLogin(const SocialLogin&) = delete;
  SocialLogin& operator=(const SocialLogin&) = delete;

  bool IsInitialized() const { return initialized_; }
  /// Initialises the client; `onInit` runs on a later frame. `onHide(shown)` runs with false when
  /// the login screen covers the game and with true when the game shows again.
  void Init(std::function<void()> onInit, std::function<void(bool)> onHide);
  void ActivateApp() { activated_ = true; }
  bool IsActivated() const { return activated_; }

  /// Opens the login; `done` runs on a later frame (after the hide callbacks).
  void LogInWithReadPermissions(std::vector<std::string> permissions,
                                std::function<void(const SocialLoginResult&)> done);
  bool IsLoggedIn() const { return loggedIn_; }
  /// A fresh access token of the logged-in player; "" when not logged in.
  std::string AccessTokenText() const;
  void LogOut() { loggedIn_ = false; }

  /// Test and debug hooks: the outcome of the next login, a failing initialisation.
  void ScriptNextLogin(Outcome outcome) { next_ = outcome; }
  void ScriptInitFailure(bool fail) { initFails_ = fail; }

 private:
  CallbackQueue& queue_;
  const TokenAuthority& authority_;
  std::string subject_;
  std::function<void(bool)> onHide_;
  bool initialized_ = false;
  bool activated_ = false;
  bool loggedIn_ = false;
  bool initFails_ = false;
  Outcome next_ = Outcome::Success;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // guards queued callbacks
};

}  // namespace kx::svc
