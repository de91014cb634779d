#pragma once
// Values that pass between the in-app store stand-in and its listener.

#include <map>
#include <string>

namespace kx::svc {

enum class ProductType { Consumable, NonConsumable, Subscription };

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };

enum class PurchaseFailureReason {
  PurchasingUnavailable,    ///< the store is not initialised
  ExistingPurchasePending,  ///< another purchase is under way
  ProductUnavailable,       ///< unknown id, or not for sale
  SignatureInvalid,
  UserCancelled,
  PaymentDeclined,
  DuplicateTransaction,  ///< a non-consumable already owned, a subscription already active
  Unknown,
};

/// What the listener answers for a delivered purchase: Complete consumes it; Pending keeps it
/// until ConfirmPendingPurchase (and delivers it again at the next initialisation).
enum class PurchaseProcessingResult { Complete, Pending };

const char* ToString(PurchaseFailureReason reason);
const char* ToString(InitializationFailureReason reason);

struct Product {
  std::string id;               ///< the definition's id ("starcandy_42")
  std::string storeSpecificId;  ///< its id under this store
  ProductType type = ProductType::Consumable;
  bool availableToPurchase = true;
};

struct Purchase {
  Product product;
  std::string transactionId;  ///< unique per purchase
  std::string receipt;        ///< JSON text: store, transaction id, product id
};

/// Product id -> its id under each store ("GooglePlay" -> ...).
using StoreIds = std::map<std::string, std::string>;

}  // namespace kx::svc
