#pragma once
// The online-service stand-ins of one run, owned together: the callback queue, the token
// authority, the game server and the two sign-in clients. While an engine runs, the queue is
// pumped once per frame from the engine's between-frames hook (registered here, removed again
// when this object goes), so every service callback reaches the game on the main thread between
// two frames.
//
//   auto services = std::make_unique<OnlineServices>(OnlineServicesOptions::InDataFolder());
//   services->Server().Initialize(...);   // answered after the next frame

#include <memory>
#include <string>

#include "services/callback_queue.h"
#include "services/game_server/game_server.h"
#include "services/signin/game_services_signin.h"
#include "services/signin/social_login.h"
#include "services/signin/token_authority.h"

namespace kx {
class Engine;
}

struct OnlineServicesOptions {
  kx::svc::GameServerOptions server;
  /// The local player identity the sign-in clients vouch for.
  std::string signInSubject;

  /// The game's set-up: the database, credentials and sign-in identity in the data folder.
  static OnlineServicesOptions InDataFolder();
};

class OnlineServices final {
 public:
  explicit OnlineServices(OnlineServicesOptions options);
  ~OnlineServices();
  OnlineServices(const OnlineServices&) = delete;
  OnlineServices& operator=(const OnlineServices&) = delete;

  kx::svc::CallbackQueue& Queue() { return queue_; }
  const kx::svc::TokenAuthority& Authority() const { return authority_; }
  kx::svc::GameServer& Server() { return *server_; }
  kx::svc::GameServicesSignIn& SignIn() { return *signIn_; }
  kx::svc::SocialLogin& Social() { return *social_; }

 private:
  // Declared first: it outlives everything that posts to it.
  kx::svc::CallbackQueue queue_;
  kx::svc::TokenAuthority authority_;
  std::unique_ptr<kx::svc::GameServer> server_;
  std::unique_ptr<kx::svc::GameServicesSignIn> signIn_;
  std::unique_ptr<kx::svc::SocialLogin> social_;
  kx::Engine* engine_ = nullptr;
  int hookId_ = 0;
};
