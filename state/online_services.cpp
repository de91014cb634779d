/*
 * Builds the queue, the token authority and the clients for one run and ties the queue's delivery
 * to the engine that is current at construction; without an engine, nothing here delivers.
 */
#include "state/online_services.h"

#include "engine/core/engine.h"
#include "engine/io/app_paths.h"
#include "services/signin/local_identity.h"

OnlineServicesOptions OnlineServicesOptions::InDataFolder() {
  OnlineServicesOptions o;
  o.server = kx::svc::GameServerOptions::InDataFolder();
  o.signInSubject =
      kx::svc::LocalIdentity::LoadOrCreate(kx::AppPaths::DataFolder() / "signin_identity.txt");
  return o;
}

OnlineServices::OnlineServices(OnlineServicesOptions options) {
  server_ = std::make_unique<kx::svc::GameServer>(queue_, authority_, std::move(options.server));
  signIn_ =
      std::make_unique<kx::svc::GameServicesSignIn>(queue_, authority_, options.signInSubject);
  social_ = std::make_unique<kx::svc::SocialLogin>(queue_, authority_, options.signInSubject);
  engine_ = kx::Engine::Current();
  if (engine_ != nullptr)
    hookId_ = engine_->AddBetweenFramesHook([this] { queue_.DeliverPending(); });
}

OnlineServices::~OnlineServices() {
  // The hook captures this, so it has to go before the queue does. The kept pointer is used only
  // while it still names the current engine.
  if (engine_ != nullptr && engine_ == kx::Engine::Current())
    engine_->RemoveBetweenFramesHook(hookId_);
}
