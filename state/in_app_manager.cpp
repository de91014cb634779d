/*
 * Sells the shop's products through the store and turns each delivered purchase into goods, using
 * a ledger on disk to avoid granting a transaction twice. InitManager opens the ledger and then
 * starts the store, which answers through OnInitialized. BuyProductID only starts a purchase; the
 * goods come when the store calls ProcessPurchase, which hands the purchase to Settle. Settle
 * notes the intent, grants, saves the player file and records the transaction, in that order. A
 * purchase that cannot finish waits in held_ while the store keeps it pending, and Update retries
 * it and confirms it to the store.
 */
#include "state/in_app_manager.h"

#include <algorithm>
#include <exception>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/io/app_paths.h"
#include "engine/text/format.h"
#include "foundation/boot/core.h"
#include "foundation/saves/save_load_data.h"
#include "services/service_callbacks.h"
#include "services/store/store_configuration.h"
#include "state/back_end_manager.h"
#include "state/back_end_purchase_logs.h"
#include "state/screen_links.h"
#include "state/state_manager.h"

KX_COMPONENT(InAppManager);

kx::Ref<InAppManager> InAppManager::instance;
// OnInitialized points both of these at the same Store. They do not own it; the store_ member of
// one manager does.
kx::svc::Store* InAppManager::storeController = nullptr;
kx::svc::Store* InAppManager::extensionProvider = nullptr;

namespace {

using kx::svc::ProductType;
using kx::svc::PurchaseProcessingResult;

/// The store stand-in's own records (pending and owned purchases) in the data folder.
constexpr const char* kStoreStateFile = "kxm_store.json";
/// Frames between two tries of a held purchase whose save or record failed (about a second).
constexpr int kRetryFrames = 60;

// RestorePurchase compares this text. The __APPLE__ macro is defined on iOS as well, so an iPhone
// also reports "OSXPlayer", which RestorePurchase accepts.
const char* RunningPlatform() {
#if defined(__ANDROID__)
  return "Android";
#elif defined(__APPLE__)
  return "OSXPlayer";
#elif defined(_WIN32)
  return "WindowsPlayer";
#else
  return "LinuxPlayer";
#endif
}

// One star candy product and what Grant hands to AddStar and AddMileage for it: starcandy_690
// gives 690 and 170.
struct StarCandy {
  const char* id;
  std::int32_t star;
  std::int32_t mileage;
};

// Grant finds a row by comparing its id with the delivered product id, so the two texts must be
// identical.
constexpr StarCandy kStarCandy[] = {
    {"starcandy_42", 42, 10},      {"starcandy_185", 185, 40},     {"starcandy_290", 290, 70},
    {"starcandy_690", 690, 170},   {"starcandy_1290", 1290, 320},  {"starcandy_2760", 2760, 690},
    {"starcandy_3810", 3810, 950}, {"starcandy_5120", 5120, 1200},
};

// The type decides whether the store lets a product be bought again. The hurry and need packs fall
// through to Consumable, and so would a new product not named here; a one-time pack has to be
// added to the list above.
ProductType TypeOf(const std::string& id) {
  if (id == InAppManager::qv_warhorn_subscribe) return ProductType::Subscription;
  if (id == InAppManager::qv_starter_pack || id == InAppManager::qv_low_pack ||
      id == InAppManager::qv_middle_pack || id == InAppManager::qv_high_pack)
    return ProductType::NonConsumable;
  return ProductType::Consumable;
}

// The amount goes to each of the four kinds, so 500 means 2000 stones in all.
void AddStones(StateManager& state, std::int32_t amount) {
  state.AddUpstone_KMD(amount);
  state.AddUpstone_IMT(amount);
  state.AddUpstone_288(amount);
  state.AddUpstone_SVH(amount);
}

}  // namespace

// Used twice: InitializePurchasing offers these ids to the store, and Settle treats an id outside
// the list as unknown. A new product therefore has to be added here as well as in Grant.
const std::vector<std::string>& InAppManager::ProductIds() {
  static const std::vector<std::string> ids = {
      starcandy_42,   starcandy_185,  starcandy_290,  starcandy_690,        starcandy_1290,
      starcandy_2760, starcandy_3810, starcandy_5120, qv_warhorn_subscribe, qv_starter_pack,
      qv_low_pack,    qv_middle_pack, qv_high_pack,   qv_hurry_pack,        qv_need_pack};
  return ids;
}

InAppManager::InAppManager() : platform(RunningPlatform()) {}

// The static pointers are cleared only if they point at this object's store, so the end of one
// manager does not cut off another's.
InAppManager::~InAppManager() {
  if (storeController == store_.get()) storeController = nullptr;
  if (extensionProvider == store_.get()) extensionProvider = nullptr;
}

// From here on IsInitialized answers false, so no purchase can start on a manager that is being
// taken down.
void InAppManager::OnDestroy() {
  if (storeController == store_.get()) storeController = nullptr;
  if (extensionProvider == store_.get()) extensionProvider = nullptr;
}

// Has to come before the init, since InitializePurchasing makes its own store when it finds none.
void InAppManager::SetStore(std::unique_ptr<kx::svc::Store> store) {
  store_ = std::move(store);
}

// Logs set here are kept; WritePurchaseLogs makes the server-backed ones only when there are none.
void InAppManager::SetLogs(std::unique_ptr<PurchaseLogs> logs) {
  logs_ = std::move(logs);
}

StateManager* InAppManager::State() const {
  return state_ ? state_ : Core::STATE();
}

// Opened at first use. The ledger gets the player file's path too, because it needs that file to
// tell whether an intended grant was saved.
PurchaseLedger& InAppManager::Ledger() {
  if (!ledger_)
    ledger_ =
        std::make_unique<PurchaseLedger>(kx::AppPaths::DataFolder() / PurchaseLedger::kFileName,
                                         SaveLoadData::PathOf(SaveLoadData::dataFile));
  return *ledger_;
}

// --- start-up ---------------------------------------------------------------------------------

kx::Routine InAppManager::InitManager() {
  IsFirstRun = true;
  IsDirectBuy = false;
  IsInAppReady = false;
  // Opened ahead of the store, because a delivery asks it at once what was already granted.
  Ledger();
  InitializePurchasing();
  co_await KxManager::InitManager();
}

kx::Routine InAppManager::ManagerInitProcessing() {
  co_await InitManager();
  co_await KxManager::ManagerInitProcessing();
}

// The last test matters when the static pointers belong to another manager's store: this one then
// counts as not started.
bool InAppManager::IsInitialized() const {
  return storeController != nullptr && extensionProvider != nullptr &&
         storeController == store_.get();
}

void InAppManager::InitializePurchasing() {
  if (IsInitialized()) return;
  if (!store_) {
    kx::svc::CallbackQueue* queue = ServiceCallbacks::Queue();
    if (queue == nullptr) {
      kx::Debug::LogError("InAppManager: no service queue; the store is not started");
      // With no store, BuyProductID only logs, and Update returns early.
      return;
    }
    store_ = std::make_unique<kx::svc::Store>(*queue, kx::AppPaths::DataFolder() / kStoreStateFile);
  }
  kx::svc::StoreConfiguration builder;
  for (const std::string& id : ProductIds())
    builder.AddProduct(id, TypeOf(id), {{kx::svc::Store::kStoreName, id}});
  // The answer comes back through OnInitialized or OnInitializeFailed on this object.
  store_->Initialize(builder, *this);
}

void InAppManager::OnInitialized(kx::svc::Store& controller) {
  storeController = &controller;
  extensionProvider = &controller;
  IsInAppReady = true;
  // What the player owns lives in the store's records, so it survives a restart.
  for (const kx::svc::Purchase& owned : controller.OwnedPurchases()) ApplyOwned(owned.product.id);
  // After a damaged ledger: what the store still has pending may have been granted already.
  std::vector<std::string> pending;
  for (const kx::svc::Purchase& p : controller.PendingPurchases())
    pending.push_back(p.transactionId);
  std::vector<std::pair<std::string, std::string>> owned;
  for (const kx::svc::Purchase& p : controller.OwnedPurchases())
    owned.emplace_back(p.transactionId, p.product.id);
  // Done at each successful start, not only after damage; ProcessPurchase later asks IsHeldBack
  // which transactions have to wait.
  Ledger().TakeStock(pending, owned);
}

// IsInAppReady stays false from InitManager and the store pointers are not set, so a later
// BuyProductID just logs.
void InAppManager::OnInitializeFailed(kx::svc::InitializationFailureReason /*reason*/) {}

// Sets flags only and grants no goods, so it can run at each start and at each redelivery. The
// hurry and need packs are absent because their bought marks live in the player record.
void InAppManager::ApplyOwned(const std::string& productId) {
  if (productId == qv_warhorn_subscribe) warhornSubscribe = true;
  if (productId == qv_starter_pack) isStarterView = false;
  if (productId == qv_low_pack) isLowView = false;
  if (productId == qv_middle_pack) isMiddleView = false;
  if (productId == qv_high_pack) isHighView = false;
}

// --- buying -----------------------------------------------------------------------------------

void InAppManager::BuyProductID(const std::string& productId) {
  // A standard exception is caught and logged, so the release of the shop at the end is still
  // reached.
  try {
    if (IsInitialized()) {
      const kx::svc::Product* product = storeController->WithID(productId);
      if (product != nullptr && product->availableToPurchase) {
        kx::Debug::Log(kx::Format("Purchasing product asychronously: '{0}'", product->id));
        // Set before the purchase starts: a store may answer inside the call.
        IsDirectBuy = true;
        storeController->InitiatePurchase(product->id);
      } else {
        kx::Debug::Log(
            "BuyProductID: FAIL. Not purchasing product, either is not found or is not available "
            "for purchase");
      }
    } else {
      kx::Debug::Log("BuyProductID FAIL. Not initialized.");
    }
  } catch (const std::exception& e) {
    kx::Debug::Log(std::string("BuyProductID: FAIL. Exception during purchase. ") + e.what());
  }
  // Released once the request is made, whether or not it succeeded; the purchase itself may be
  // answered later.
  ScreenLinks::Current().ShopReleaseProceeding();
}

void InAppManager::RestorePurchase() {
  if (!IsInitialized()) {
    kx::Debug::Log("RestorePurchases FAIL. Not initialized.");
    return;
  }
  // Restored purchases come back through ProcessPurchase, where the ledger keeps them from being
  // paid again.
  if (platform == "IPhonePlayer" || platform == "OSXPlayer") {
    kx::Debug::Log("RestorePurchases started ...");
    // The result is only logged; nothing is granted from here.
    extensionProvider->RestoreTransactions([](bool result) {
      kx::Debug::Log(std::string("RestorePurchases continuing: ") + (result ? "True" : "False") +
                     ". If no further messages, no purchases available to restore.");
    });
    return;
  }
  kx::Debug::Log("RestorePurchases FAIL. Not supported on this platform. Current = " + platform);
}

// Goods are granted only through Settle, so a failure leaves nothing to take back.
void InAppManager::OnPurchaseFailed(const kx::svc::Product& product,
                                    kx::svc::PurchaseFailureReason reason) {
  kx::Debug::Log(kx::Format("OnPurchaseFailed: FAIL. Product: '{0}', PurchaseFailureReason: {1}",
                            product.storeSpecificId, kx::svc::ToString(reason)));
}

// --- delivery ---------------------------------------------------------------------------------

bool InAppManager::IsHeld(const std::string& transactionId) const {
  // Compares transactions, not products, since a consumable can be bought again while an earlier
  // purchase of it still waits.
  return std::any_of(held_.begin(), held_.end(),
                     [&](const Held& h) { return h.purchase.transactionId == transactionId; });
}

// Complete lets the store close the transaction; Pending keeps it open until Update confirms it.
// The checks go from already granted, through held back and already waiting, to new, and only a
// new one can reach Settle here.
PurchaseProcessingResult InAppManager::ProcessPurchase(const kx::svc::Purchase& purchase) {
  IsFirstRun = false;
  IsDirectBuy = false;
  const std::string& transaction = purchase.transactionId;
  if (Ledger().Has(transaction)) {
    // Granted before (a redelivery after a crash, or a restore): only confirmed again.
    ApplyOwned(purchase.product.id);
    kx::Debug::Log("ProcessPurchase: '" + transaction + "' was granted before");
    return PurchaseProcessingResult::Complete;
  }
  if (Ledger().IsHeldBack(transaction)) {
    // Neither granted nor confirmed: kept at the store until the ledger records it.
    kx::Debug::LogWarning("ProcessPurchase: '" + transaction +
                          "' held back after a damaged ledger");
    return PurchaseProcessingResult::Pending;
  }
  // A second delivery of a waiting purchase must not be queued again, or it would be settled
  // twice.
  if (IsHeld(transaction)) return PurchaseProcessingResult::Pending;
  StateManager* state = State();
  if (state == nullptr || !state->user.fillData) {
    // Granting into a record the start-up load has not filled would be overwritten by it.
    held_.push_back(Held{purchase});
    // No retry delay is set for this one, so Update settles it in the first frame the record is
    // filled, unless an earlier delay is still counting down.
    kx::Debug::Log("ProcessPurchase: '" + transaction + "' waits for the player state");
    return PurchaseProcessingResult::Pending;
  }
  Held held{purchase};
  if (!Settle(held, *state)) {
    // The granted and saved marks travel with it, so the retry goes on where this try stopped.
    held_.push_back(std::move(held));
    retryFrames_ = kRetryFrames;
    return PurchaseProcessingResult::Pending;
  }
  return PurchaseProcessingResult::Complete;
}

// Can be called again after a failure, because held remembers the finished steps. If the save
// fails, granted is true and saved false: the next call skips the grant, saves and then records.
// It returns true only once the ledger holds the transaction.
bool InAppManager::Settle(Held& held, StateManager& state) {
  const std::string& transaction = held.purchase.transactionId;
  const std::string& productId = held.purchase.product.id;
  // An unknown product grants nothing, so there is nothing to save.
  const bool known =
      std::find(ProductIds().begin(), ProductIds().end(), productId) != ProductIds().end();
  if (!held.granted) {
    SettleStep("delivered");
    held.warhornBonus = WarhornBonusDue(productId);
    // The intent comes first: whatever step the game stops at, the next open tells from the
    // player file whether the grant was saved.
    if (known && !Ledger().Intend(transaction, productId, held.warhornBonus)) {
      kx::Debug::LogWarning("ProcessPurchase: '" + transaction + "' not granted yet; kept pending");
      // Nothing has been granted at this point, so the retry starts again from the top.
      return false;
    }
    SettleStep("intended");
    Grant(state, productId, held.warhornBonus);
    // Grant adds to the totals each time it runs, so this mark is what stops a retry from paying
    // twice.
    held.granted = true;
    WritePurchaseLogs(state, productId);
  }
  if (known && !held.saved) {
    if (!state.SaveUserData()) {
      kx::Debug::LogWarning("ProcessPurchase: '" + transaction +
                            "' granted but not saved; kept pending");
      return false;
    }
    // After this only the record is left, and a failed Record does not cause another save.
    held.saved = true;
    SettleStep("saved");
  }
  // Last, because a recorded transaction is never granted again: recording before the save could
  // lose the goods if the game stopped in between. An unknown product is recorded too, so its
  // transaction can be closed.
  if (!Ledger().Record(transaction, productId, held.warhornBonus)) return false;
  SettleStep("recorded");
  return true;
}

// Tells an optional listener that a step has been reached: delivered, intended, saved, recorded. A
// retry reports only the steps it goes through itself.
void InAppManager::SettleStep(const char* step) {
  if (onSettleStep) onSettleStep(step);
}

void InAppManager::Update() {
  if (held_.empty() || store_ == nullptr) return;
  // With 60 frames set, sixty calls count down to 0 and the next one tries again. The count stands
  // still while nothing is held.
  if (retryFrames_ > 0) {
    --retryFrames_;
    return;
  }
  StateManager* state = State();
  if (state == nullptr || !state->user.fillData) return;
  // What stays unsettled is collected apart, since erasing from held_ would disturb the loop over
  // it.
  std::vector<Held> still;
  for (Held& held : held_) {
    if (Ledger().Has(held.purchase.transactionId)) {
      // Already in the ledger, so it is only confirmed, without another grant.
      store_->ConfirmPendingPurchase(held.purchase.product.id);
      continue;
    }
    if (Settle(held, *state)) {
      // Confirmed only after the record is written. If the game stops between the two, the store
      // delivers the purchase again and ProcessPurchase finds it in the ledger.
      store_->ConfirmPendingPurchase(held.purchase.product.id);
    } else {
      still.push_back(held);
    }
  }
  held_ = std::move(still);
  if (!held_.empty()) retryFrames_ = kRetryFrames;
}

bool InAppManager::WarhornBonusDue(const std::string& productId) {
  // The extra maximum belongs to the subscription, not to each of its deliveries.
  return productId == qv_warhorn_subscribe && !Ledger().warhornMaxCanApplied() &&
         std::none_of(held_.begin(), held_.end(), [](const Held& h) { return h.warhornBonus; });
}

// Changes the player state in memory and refreshes the screens; writing the player file is left to
// Settle. Star candies are looked up in the table, while packs and the subscription each have a
// branch below.
void InAppManager::Grant(StateManager& state, const std::string& productId, bool warhornBonus) {
  ScreenLinks& screens = ScreenLinks::Current();
  for (const StarCandy& candy : kStarCandy) {
    if (productId != candy.id) continue;
    state.AddStar(candy.star);
    state.AddMileage(candy.mileage);
    screens.LobbyUpdateStar();
    screens.ShopUpdateMileage();
    return;
  }
  // Called after a pack's amounts are added, so the screens show the new totals.
  auto packTexts = [&] {
    screens.LobbyUpdateStar();
    screens.LobbyUpdateNut();
    screens.ShopUpdateMileage();
  };
  if (productId == qv_starter_pack) {
    state.AddItem("IT_ToolGacha_003", state.NewItemId(), 1);
    AddStones(state, 500);
    state.AddMileage(10);
    packTexts();
    // ApplyOwned clears the same flag at later starts, when the store reports the pack as owned.
    isStarterView = false;
    screens.ShopHideOffer("objStarterPack");
  } else if (productId == qv_low_pack) {
    state.AddItem("IT_ToolGacha_004", state.NewItemId(), 1);
    state.AddBodyItem("BD_SVH_04_001", state.NewItemId(), 230);
    AddStones(state, 600);
    state.AddMileage(30);
    packTexts();
    isLowView = false;
    screens.ShopHideOffer("objLowPack");
  } else if (productId == qv_middle_pack) {
    AddStones(state, 1000);
    state.AddNut(110000);
    state.AddMileage(90);
    packTexts();
    isMiddleView = false;
    screens.ShopHideOffer("objMiddlePack");
  } else if (productId == qv_high_pack) {
    // Five tickets, each with an item id of its own.
    for (const char* ticket : {"IT_GeneralGacha_004", "IT_KMDGacha_004", "IT_IMTGacha_004",
                               "IT_288Gacha_004", "IT_SVHGacha_004"})
      state.AddItem(ticket, state.NewItemId(), 1);
    state.AddMileage(200);
    packTexts();
    isHighView = false;
    screens.ShopHideOffer("objHighPack");
  } else if (productId == qv_hurry_pack || productId == qv_need_pack) {
    // Both packs share this branch. The hurry pack gives 200000 nuts, 400 stones of each kind
    // (1600 in all) and 100 mileage; the need pack gives 50000, 100 (400 in all) and 50.
    const bool hurry = productId == qv_hurry_pack;
    state.AddItem(hurry ? "IT_ToolGacha_004" : "IT_ToolGacha_003", state.NewItemId(), 1);
    state.AddNut(hurry ? 200000 : 50000);
    AddStones(state, hurry ? 400 : 100);
    state.AddMileage(hurry ? 100 : 50);
    packTexts();
    (hurry ? state.user.hurryPackBuy : state.user.needPackBuy) = true;
    // Comes after the bought mark is set, so the push can carry it.
    state.PushAsset();
    // The server's time while logged in, else the device's UTC time plus 9 hours.
    const kx::DateTime stamp = state.GetGameTime();
    if (hurry) {
      state.SetTimeRecordHurryPack(stamp);
    } else {
      state.SetTimeRecordNeedPack(stamp);
    }
    screens.ShopHideOffer(hurry ? "objHurryPack" : "objNeedPack");
  } else if (productId == qv_warhorn_subscribe) {
    warhornSubscribe = true;
    state.AddStar(30);
    // The maximum grows only when the caller says the bonus is due, while the 10 cans below come
    // with each grant: a maximum of 50 becomes 60 with the bonus and stays as it is without.
    if (warhornBonus) state.user.maxCan += 10;
    state.user.can += 10;
    screens.CanTimerSync();
    screens.ShopHideOffer("objWarhorn");
    state.PushAsset();
    // The subscription's day is stamped by the server's clock only.
    if (state.serverSync().IsLoggedIn()) state.SetTimeRecordWarhorn(state.GetGameTime());
    screens.LobbyOpenWarhornPop();
  } else {
    // Settle still records such a purchase, so it does not come back at each start.
    kx::Debug::Log("ProcessPurchase: unknown product '" + productId + "'; nothing granted");
  }
}

// Runs right after the grant and under the same mark, so a retried save or record does not log the
// purchase again.
void InAppManager::WritePurchaseLogs(StateManager& state, const std::string& productId) {
  if (!logs_) {
    BackEndManager* backEnd = Core::BM();
    // No server manager yet means no log for this purchase; the next one looks again.
    if (backEnd == nullptr) return;
    logs_ = std::make_unique<BackEndPurchaseLogs>(backEnd);
  }
  if (!logs_->IsLogging()) return;
  if (logs_->isFirstInAppPurchase()) {
    // The mark is switched off as the first purchase is logged, so later purchases write only the
    // general log below. A first purchase writes both.
    state.PushUserState("isFirstInAppPurchase", false);
    logs_->InsertGameLog("first_InAppPurchase_log", "lastStage",
                         std::to_string(state.user.mainQuest.nowMapClearCount));
  }
  logs_->InsertGameLog("purchase_log", "product_ID", productId);
}
