#pragma once
// The one callback queue of the platform-service stand-ins (store, adverts, game server, sign-in):
// every engine gets one, delivered once per frame in the engine's between-frames phase, so
// service callbacks reach the game on the main thread between two frames, in posting order. The
// queue lives as long as the engine and outlives every object of it.
//
//   kx::svc::Store store(*ServiceCallbacks::Queue());

#include "engine/core/engine_system.h"
#include "services/callback_queue.h"

class ServiceCallbacks final : public kx::EngineSystem {
 public:
  /// The queue of the running engine; null when no engine runs.
  static kx::svc::CallbackQueue* Queue();

  kx::svc::CallbackQueue& queue() { return queue_; }
  void BetweenFrames() override { queue_.DeliverPending(); }

 private:
  kx::svc::CallbackQueue queue_;
};
