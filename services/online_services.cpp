/*
 * Wires one run's services to a shared callback queue and token authority. The queue is chosen
 * first, the engine's if there is one, and the server and both sign-in clients are then built on
 * it.
 */
#include "services/online_services.h"

#include "engine/io/app_paths.h"
#include "services/service_callbacks.h"
#include "services/signin/local_identity.h"

namespace {

// Null here tells the constructor to use the engine's queue, so ownQueue_ must be initialized
// before queue_.
std::unique_ptr<kx::svc::CallbackQueue> OwnQueueUnlessAnEngineRuns() {
  if (ServiceCallbacks::Queue() != nullptr) return nullptr;
  return std::make_unique<kx::svc::CallbackQueue>();
}

}  // namespace

OnlineServicesOptions OnlineServicesOptions::InDataFolder() {
  OnlineServicesOptions o;
  o.server = kx::svc::GameServerOptions::InDataFolder();
  o.signInSubject =
      kx::svc::LocalIdentity::LoadOrCreate(kx::AppPaths::DataFolder() / "signin_identity.txt");
  return o;
}

OnlineServices::OnlineServices(OnlineServicesOptions options)
    : ownQueue_(OwnQueueUnlessAnEngineRuns()),
      queue_(ownQueue_ ? *ownQueue_ : *ServiceCallbacks::Queue()) {
  server_ = std::make_unique<kx::svc::GameServer>(queue_, authority_, std::move(options.server));
  signIn_ =
      std::make_unique<kx::svc::GameServicesSignIn>(queue_, authority_, options.signInSubject);
  // Both clients get the same subject, so they vouch for one player.
  social_ = std::make_unique<kx::svc::SocialLogin>(queue_, authority_, options.signInSubject);
}

OnlineServices::~OnlineServices() = default;
