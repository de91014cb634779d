#pragma once
// The game's store service (Core::IAP()): registers the 15 products with the in-app store at
// start-up, starts purchases for the shop's buy pop-up, grants every delivered purchase to the
// player state, refreshes the lobby and shop texts, hides the bought offer and writes the
// purchase logs. Its flags tell the shop which pack offers to show and the lobby, the shop and
// the stage's repair pop-up whether the subscription is active.
//
// Purchases are never lost nor granted twice: every delivered purchase of a known product is
// granted once per store transaction id, whether or not it was started in this run; the grant
// is saved to the player file and recorded in the purchase ledger (PurchaseLedger, in the data
// folder) before the store is told it is complete. A purchase delivered before the start-up load
// has filled the player record, or whose save failed, is kept pending at the store and granted
// (or confirmed) later from Update. The subscription and the packs owned are read back from the
// store's records when it reports itself initialised.
//
// Main thread only; every store callback arrives between frames.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "foundation/boot/kx_manager.h"
#include "services/store/store.h"
#include "services/store/store_listener.h"
#include "state/purchase_ledger.h"
#include "state/purchase_logs.h"

class StateManager;

class InAppManager final : public KxManager, public kx::svc::StoreListener {
 public:
  /// Declared for the service's interface; never set (reach the service through Core::IAP()).
  static kx::Ref<InAppManager> instance;
  /// The store's controller and extension handles, kept when the store reports itself
  /// initialised; null otherwise (and again once this service is gone).
  static kx::svc::Store* storeController;
  static kx::svc::Store* extensionProvider;

  // Product ids, each named as its value.
  static constexpr const char* starcandy_42 = "starcandy_42";
  static constexpr const char* starcandy_290 = "starcandy_290";
  static constexpr const char* starcandy_690 = "starcandy_690";
  static constexpr const char* starcandy_1290 = "starcandy_1290";
  static constexpr const char* starcandy_185 = "starcandy_185";
  static constexpr const char* starcandy_2760 = "starcandy_2760";
  static constexpr const char* starcandy_3810 = "starcandy_3810";
  static constexpr const char* starcandy_5120 = "starcandy_5120";
  static constexpr const char* qv_warhorn_subscribe = "qv_warhorn_subscribe";
  static constexpr const char* qv_starter_pack = "qv_starter_pack";
  static constexpr const char* qv_low_pack = "qv_low_pack";
  static constexpr const char* qv_middle_pack = "qv_middle_pack";
  static constexpr const char* qv_high_pack = "qv_high_pack";
  static constexpr const char* qv_hurry_pack = "qv_hurry_pack";
  static constexpr const char* qv_need_pack = "qv_need_pack";

  /// The products in registration order.
  static const std::vector<std::string>& ProductIds();

  // --- fields, in their order ---------------------------------------------------------------
  /// Set again at init, cleared after every delivered purchase; nothing else reads it.
  bool IsFirstRun = true;
  /// A purchase was started by BuyProductID and nothing has been delivered since.
  bool IsDirectBuy = false;
  /// The store reported itself initialised.
  bool IsInAppReady = false;
  /// The shop shows the starter, low, middle, high pack offer.
  bool isStarterView = true;
  bool isLowView = true;
  bool isMiddleView = true;
  bool isHighView = true;
  /// The subscription is active.
  bool warhornSubscribe = false;

  /// The platform the restore is asked on ("IPhonePlayer" and "OSXPlayer" offer it); the
  /// running platform's name unless a test or a debug run sets another.
  std::string platform;

  InAppManager();
  ~InAppManager() override;

  // --- collaborators --------------------------------------------------------------------------
  /// The store used; the init makes one (its state in the data folder, on the engine's service
  /// queue) when none was set. Set it before the init.
  void SetStore(std::unique_ptr<kx::svc::Store> store);
  kx::svc::Store* store() const { return store_.get(); }
  /// The player-state holder the grants change; null: Core::STATE().
  void UseState(StateManager* state) { state_ = state; }
  /// The game-server side of the purchase logs; null: the game-server client (Core::BM()).
  void SetLogs(std::unique_ptr<PurchaseLogs> logs);
  /// The ledger of granted transactions (opened by the init).
  const PurchaseLedger* ledger() const { return ledger_.get(); }

  // --- service start-up ---------------------------------------------------------------------
  /// Resets the flags, registers the products and initialises the store (without waiting for
  /// it), then the base init (one frame).
  kx::Routine InitManager() override;
  kx::Routine ManagerInitProcessing() override;
  /// Both store handles have been stored.
  bool IsInitialized() const;
  /// Registers the 15 products in order and initialises the store; nothing when initialised.
  void InitializePurchasing();

  // --- buying (the shop's buy pop-up) ---------------------------------------------------------
  void InAppPurchaseStarCandy42() { BuyProductID(starcandy_42); }
  void InAppPurchaseStarCandy185() { BuyProductID(starcandy_185); }
  void InAppPurchaseStarCandy290() { BuyProductID(starcandy_290); }
  void InAppPurchaseStarCandy690() { BuyProductID(starcandy_690); }
  void InAppPurchaseStarCandy1290() { BuyProductID(starcandy_1290); }
  void InAppPurchaseStarCandy2760() { BuyProductID(starcandy_2760); }
  void InAppPurchaseStarCandy3810() { BuyProductID(starcandy_3810); }
  void InAppPurchaseStarCandy5120() { BuyProductID(starcandy_5120); }
  void InAppPurchaseWarhornSubscribe() { BuyProductID(qv_warhorn_subscribe); }
  void InAppPurchaseStarterPack() { BuyProductID(qv_starter_pack); }
  void InAppPurchaseLowPack() { BuyProductID(qv_low_pack); }
  void InAppPurchaseMiddlePack() { BuyProductID(qv_middle_pack); }
  void InAppPurchaseHighPack() { BuyProductID(qv_high_pack); }
  void InAppPurchaseHurryPack() { BuyProductID(qv_hurry_pack); }
  void InAppPurchaseNeedPack() { BuyProductID(qv_need_pack); }
  /// Starts buying `productId` (IsDirectBuy is set first); failures are logged. The shop's
  /// isProceeding is cleared last in every case.
  void BuyProductID(const std::string& productId);
  /// Asks the store to restore earlier transactions where the platform offers it.
  void RestorePurchase();

  // --- the store's callbacks -----------------------------------------------------------------
  void OnInitialized(kx::svc::Store& controller) override;
  void OnInitializeFailed(kx::svc::InitializationFailureReason reason) override;
  /// Grants the purchase once per transaction id; Complete once the grant is saved and
  /// recorded (or was before), Pending while it waits for the player state or a save.
  kx::svc::PurchaseProcessingResult ProcessPurchase(const kx::svc::Purchase& purchase) override;
  void OnPurchaseFailed(const kx::svc::Product& product,
                        kx::svc::PurchaseFailureReason reason) override;

  /// Purchases delivered and not yet confirmed to the store (waiting for the player state or
  /// for a save that failed).
  std::size_t HeldPurchaseCount() const { return held_.size(); }

  /// Test hook: called at each step boundary of settling a grant ("delivered", then after each
  /// write: "intended", "saved", "recorded"), where a stop of the game would leave the files as
  /// they are at that moment.
  std::function<void(const std::string& step)> onSettleStep;

 protected:
  /// Grants held purchases once the player record is loaded, retries failed saves.
  void Update() override;
  void OnDestroy() override;

 private:
  struct Held {
    kx::svc::Purchase purchase;
    bool granted = false;       // intended in the ledger and applied in memory
    bool saved = false;         // in the player file: only the ledger record is missing
    bool warhornBonus = false;  // the grant gives the subscription's extra maximum cans
  };

  StateManager* State() const;
  PurchaseLedger& Ledger();
  bool IsHeld(const std::string& transactionId) const;
  /// True when granting `productId` now gives the subscription's maximum-can bonus.
  bool WarhornBonusDue(const std::string& productId);
  /// Grants a known product's contents (with `warhornBonus`, the subscription's maximum-can
  /// bonus). Unknown ids grant nothing.
  void Grant(StateManager& state, const std::string& productId, bool warhornBonus);
  void WritePurchaseLogs(StateManager& state, const std::string& productId);
  /// Takes a purchase through the intent, the grant, the save and the record, from the step it
  /// reached before; false when a write failed (then it stays held and is tried again).
  bool Settle(Held& held, StateManager& state);
  void SettleStep(const char* step);
  /// Applies what a store-owned product says about the offers and the subscription.
  void ApplyOwned(const std::string& productId);

  std::unique_ptr<kx::svc::Store> store_;
  std::unique_ptr<PurchaseLedger> ledger_;
  std::unique_ptr<PurchaseLogs> logs_;
  StateManager* state_ = nullptr;
  std::vector<Held> held_;
  /// Frames until held purchases are tried again.
  int retryFrames_ = 0;
};
