/*
 * Plays initialisation and login as steps on the callback queue. A login's outcome is fixed when
 * it is requested; the hide callback, the login state and the result follow in later steps. Steps
 * that use the object first check a weak pointer to alive_, so they do nothing once it is
 * destroyed.
 */
#include "services/signin/social_login.h"

#include <algorithm>
#include <utility>

namespace kx::svc {

SocialLogin::SocialLogin(CallbackQueue& queue, const TokenAuthority& authority, std::string subject)
    : queue_(queue), authority_(authority), subject_(std::move(subject)) {}

void SocialLogin::Init(std::function<void()> onInit, std::function<void(bool)> onHide) {
  onHide_ = std::move(onHide);
  std::weak_ptr<int> alive = alive_;
  queue_.Post(
      [this, alive, onInit = std::move(onInit)] {
        if (alive.expired()) return;
        initialized_ = !initFails_;
        if (onInit) onInit();
      },
      0, "SocialLogin.Init");
}

void SocialLogin::LogInWithReadPermissions(std::vector<std::string> permissions,
                                           std::function<void(const SocialLoginResult&)> done) {
  // Decided now, not in the callback: a login requested while Init is still queued ends in Error.
  // Even then the scripted outcome is used up.
  const Outcome outcome = (initialized_ && !subject_.empty()) ? next_ : Outcome::Error;
  next_ = Outcome::Success;
  // Captures a copy of the callback instead of this, so it needs no alive check.
  if (onHide_) queue_.Post([hide = onHide_] { hide(false); }, 0, "SocialLogin.hide");
  std::weak_ptr<int> alive = alive_;
  queue_.Post(
      [this, alive, outcome, permissions = std::move(permissions), done = std::move(done)] {
        if (alive.expired()) return;
        if (onHide_) onHide_(true);
        SocialLoginResult result;
        result.cancelled = outcome == Outcome::Cancelled;
        if (outcome == Outcome::Error) result.error = "login failed";
        // Overwrites the flag, so a cancelled or failed login also ends an earlier successful one.
        loggedIn_ = outcome == Outcome::Success;
        if (loggedIn_) {
          // Only the permissions this stand-in knows are granted.
          for (const auto& p : permissions)
            if (p == "public_profile" || p == "email") result.grantedPermissions.push_back(p);
        }
        if (done) done(result);
      },
      1, "SocialLogin.LogIn");
}

std::string SocialLogin::AccessTokenText() const {
  if (!loggedIn_) return {};
  return authority_.Issue(Federation::Social, subject_);
}

}  // namespace kx::svc
