#pragma once
// The in-app store stand-in. Products are registered by id and type; every answer reaches the
// listener on a later frame through the CallbackQueue.
//
//   store.Initialize(config, listener);       // -> OnInitialized / OnInitializeFailed
//   store.InitiatePurchase("starcandy_42");   // -> ProcessPurchase / OnPurchaseFailed
//   ... ProcessPurchase returns Pending -> later store.ConfirmPendingPurchase(p.product.id)
//
// A delivered purchase stays pending until the listener answers Complete or confirms it; an
// unconfirmed one is delivered again after the next Initialize (also in a later run, when the
// store keeps a state file). Non-consumables and subscriptions are remembered as owned: buying
// one again fails with DuplicateTransaction, and RestoreTransactions delivers them again.
// What a purchase does is scriptable (tests, a debug run); by default it succeeds.

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "services/callback_queue.h"
#include "services/store/store_configuration.h"
#include "services/store/store_listener.h"
#include "services/store/store_types.h"

namespace kx::svc {

class Store final {
 public:
  /// The store name products are looked up under.
  static constexpr const char* kStoreName = "GooglePlay";

  /// `stateFile` keeps pending and owned purchases between runs; empty keeps them in memory.
  explicit Store(CallbackQueue& queue, std::filesystem::path stateFile = {});
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  /// `listener` must stay alive as long as the store (or until the next Initialize).
  void Initialize(const StoreConfiguration& config, StoreListener& listener);
  bool IsInitialized() const { return initialized_; }

  /// The product of that id, or nullptr.
  const Product* WithID(const std::string& id) const;
  const std::vector<Product>& All() const { return products_; }

  /// Starts buying `productId`; the answer arrives on a later frame.
  void InitiatePurchase(const std::string& productId);
  /// Ends a purchase the listener kept pending (by product id, as the platform does).
  void ConfirmPendingPurchase(const std::string& productId);
  /// Delivers every owned non-consumable and subscription again, then `done(true)`; `done(false)`
  /// when not initialised.
  void RestoreTransactions(std::function<void(bool)> done);

  /// Purchases delivered and not yet confirmed.
  const std::vector<Purchase>& PendingPurchases() const { return pending_; }
  /// Non-consumables and subscriptions confirmed and owned (the store's records).
  const std::vector<Purchase>& OwnedPurchases() const { return owned_; }

  // Scripting (tests, a debug run).
  /// The next purchase fails with `failure` (nullopt: succeeds), answered on the next frame or,
  /// with `delayFrames`, that many frames later.
  void ScriptNextPurchase(std::optional<PurchaseFailureReason> failure, int delayFrames = 0);
  /// What purchases do when nothing is scripted.
  void SetDefaultOutcome(std::optional<PurchaseFailureReason> failure) { default_ = failure; }
  void ScriptInitFailure(std::optional<InitializationFailureReason> reason) { initFail_ = reason; }
  /// Takes a product off sale (or back).
  void SetAvailable(const std::string& productId, bool available);

 private:
  struct Scripted {
    std::optional<PurchaseFailureReason> failure;
    int delayFrames;
  };
  void Deliver(const Purchase& purchase);
  void Fail(const Product& product, PurchaseFailureReason reason, int delayFrames);
  std::string NewTransactionId();
  void Load();
  void Save() const;
  bool Owned(const std::string& productId) const;

  CallbackQueue& queue_;
  std::filesystem::path stateFile_;
  StoreListener* listener_ = nullptr;
  std::vector<Product> products_;
  std::vector<Purchase> pending_;
  std::vector<Purchase> owned_;
  std::set<std::string> issued_;
  std::deque<Scripted> script_;
  std::optional<PurchaseFailureReason> default_;
  std::optional<InitializationFailureReason> initFail_;
  std::set<std::string> offSale_;
  bool initialized_ = false;
  bool purchasing_ = false;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace kx::svc
