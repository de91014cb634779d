#pragma once
// What the game implements to hear from the in-app store stand-in. Every call arrives on the
// main thread between frames, delivered by the CallbackQueue.

#include "services/store/store_types.h"

namespace kx::svc {

class Store;

class StoreListener {
 public:
  virtual ~StoreListener() = default;
  /// The store is ready; `controller` is the store itself (products, purchases, confirm).
  virtual void OnInitialized(Store& controller) = 0;
  virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
  /// A purchase is delivered: grant it, then answer Complete, or Pending to confirm later.
  virtual PurchaseProcessingResult ProcessPurchase(const Purchase& purchase) = 0;
  virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
};

}  // namespace kx::svc
