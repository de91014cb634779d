#pragma once
// The online-service stand-ins of one run, owned together: the token authority, the game server
// and the two sign-in clients. They post to the running engine's one service callback queue
// (ServiceCallbacks), delivered once between two frames with the store's and the adverts'
// callbacks, in posting order. Made under an engine, it must not outlive that engine (the game
// keeps it in BackEndManager, a component).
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

  /// The queue the services post to: the engine's, or without an engine (tools) one of their
  /// own that the caller delivers.
  kx::svc::CallbackQueue& Queue() { return queue_; }
  const kx::svc::TokenAuthority& Authority() const { return authority_; }
  kx::svc::GameServer& Server() { return *server_; }
  kx::svc::GameServicesSignIn& SignIn() { return *signIn_; }
  kx::svc::SocialLogin& Social() { return *social_; }

 private:
  // Declared first: they outlive everything that posts to them.
  std::unique_ptr<kx::svc::CallbackQueue> ownQueue_;
  kx::svc::CallbackQueue& queue_;
  kx::svc::TokenAuthority authority_;
  std::unique_ptr<kx::svc::GameServer> server_;
  std::unique_ptr<kx::svc::GameServicesSignIn> signIn_;
  std::unique_ptr<kx::svc::SocialLogin> social_;
};
