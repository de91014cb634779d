/*
 * Runs purchases as queued steps over three lists: products_ from the configuration, pending_ for
 * unconfirmed purchases and owned_ for confirmed non-consumables and subscriptions.
 * InitiatePurchase checks the request; its queued answer puts the purchase in pending_, saves it
 * and hands it to the listener through Deliver, and ConfirmPendingPurchase takes it out again.
 * Initialize has to succeed before purchases are accepted, and it also completes and redelivers
 * what Load found. Queued steps hold a weak pointer to alive_ and stop once the store is gone.
 */
#include "services/store/store.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/debug.h"
#include "engine/io/atomic_file.h"
#include "engine/io/json.h"
#include "services/signin/token_authority.h"

namespace kx::svc {
namespace {

using Json = nlohmann::json;

// The product type is not saved, so a loaded purchase has the default type Consumable until
// Initialize copies its definition in.
Json ToJson(const Purchase& p) {
  return Json{
      {"productId", p.product.id}, {"transactionId", p.transactionId}, {"receipt", p.receipt}};
}

}  // namespace

Store::Store(CallbackQueue& queue, std::filesystem::path stateFile)
    : queue_(queue), stateFile_(std::move(stateFile)) {
  Load();
}

// A missing file is silent, as on a first run; an unreadable one is logged and treated as empty.
// No listener is set yet, so nothing is delivered here.
void Store::Load() {
  if (stateFile_.empty()) return;
  std::ifstream in(stateFile_, std::ios::binary);
  if (!in) return;
  std::stringstream text;
  text << in.rdbuf();
  const std::string name = stateFile_.filename().string();
  JsonTextError fault;
  const std::optional<Json> parsed = ParseJsonText<Json>(text.str(), &fault);
  if (!parsed || !parsed->is_object()) {
    Debug::LogWarning(
        "store state file " + name + " unreadable (" +
        (parsed ? std::string("not an object") : fault.Pointer() + " " + fault.message) +
        "); starting without pending purchases");
    return;
  }
  const Json& doc = *parsed;
  auto read = [&](const char* key, std::vector<Purchase>& out) {
    if (!doc.contains(key) || !doc[key].is_array()) return;
    for (std::size_t i = 0; i < doc[key].size(); ++i) {
      const Json& j = doc[key][i];
      const auto isText = [&](const char* member) {
        return j.is_object() && j.contains(member) && j[member].is_string();
      };
      // A missing receipt is accepted and stays empty, but one that is present and not text
      // rejects the entry. A non-object passes here because the isText checks below refuse it.
      const bool receipt = !j.is_object() || !j.contains("receipt") || isText("receipt");
      if (!isText("productId") || !isText("transactionId") || !receipt) {
        // One bad entry costs only itself; it names where it is.
        Debug::LogWarning("store state file " + name + ": /" + key + "/" + std::to_string(i) +
                          " is not a purchase; left out");
        continue;
      }
      Purchase p;
      p.product.id = j["productId"].get<std::string>();
      p.transactionId = j["transactionId"].get<std::string>();
      if (j.contains("receipt")) p.receipt = j["receipt"].get<std::string>();
      // Remembers loaded ids so that NewTransactionId does not hand them out again.
      issued_.insert(p.transactionId);
      out.push_back(std::move(p));
    }
  };
  read("pending", pending_);
  read("owned", owned_);
}

// Rewrites both lists in full. A failed write is only logged, and the lists in memory stand.
void Store::Save() const {
  if (stateFile_.empty()) return;
  Json doc{{"pending", Json::array()}, {"owned", Json::array()}};
  for (const auto& p : pending_) doc["pending"].push_back(ToJson(p));
  for (const auto& p : owned_) doc["owned"].push_back(ToJson(p));
  if (!WriteFileAtomically(stateFile_, doc.dump()))
    Debug::LogWarning("store state could not be saved");
}

void Store::Initialize(const StoreConfiguration& config, StoreListener& listener) {
  // Set at once, so steps queued earlier also answer to the new listener. The configuration is
  // copied into the step, while the listener is held by pointer.
  listener_ = &listener;
  std::weak_ptr<int> alive = alive_;
  queue_.Post(
      [this, alive, config] {
        if (alive.expired() || !listener_) return;
        // Read when the step runs, so a failure scripted after the call to Initialize still
        // counts.
        if (initFail_) {
          initialized_ = false;
          listener_->OnInitializeFailed(*initFail_);
          return;
        }
        products_.clear();
        for (const auto& e : config.Products()) {
          Product p;
          p.id = e.id;
          auto it = e.storeIds.find(kStoreName);
          // Falls back to the general id when the entry names none for kStoreName.
          p.storeSpecificId = it != e.storeIds.end() ? it->second : e.id;
          p.type = e.type;
          p.availableToPurchase = !offSale_.count(e.id);
          products_.push_back(std::move(p));
        }
        if (products_.empty()) {
          listener_->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable);
          return;
        }
        initialized_ = true;
        purchasing_ = false;
        // Stored purchases only know their product id; fill in the definitions.
        for (auto* list : {&pending_, &owned_})
          for (auto& p : *list)
            if (const Product* def = WithID(p.product.id)) p.product = *def;
        listener_->OnInitialized(*this);
        // Purchases never confirmed are delivered again, as real stores do.
        for (const auto& p : pending_) {
          // Posted rather than delivered inside the loop: a listener answering Complete erases
          // from pending_, which would invalidate this iteration.
          queue_.Post(
              [this, alive, p] {
                if (!alive.expired()) Deliver(p);
              },
              0, "Store.redeliver");
        }
      },
      0, "Store.Initialize");
}

// The pointer leads into products_ and is good only until the next Initialize rebuilds that list.
const Product* Store::WithID(const std::string& id) const {
  for (const auto& p : products_)
    if (p.id == id) return &p;
  return nullptr;
}

bool Store::Owned(const std::string& productId) const {
  return std::any_of(owned_.begin(), owned_.end(),
                     [&](const Purchase& p) { return p.product.id == productId; });
}

std::string Store::NewTransactionId() {
  std::string id;
  do {
    id = "GPA." + TokenAuthority::RandomHex(8) + "-" + TokenAuthority::RandomHex(4);
  } while (issued_.count(id));
  issued_.insert(id);
  return id;
}

// For refusals before a purchase starts. It leaves purchasing_ alone, since the flag may belong to
// another purchase still under way.
void Store::Fail(const Product& product, PurchaseFailureReason reason, int delayFrames) {
  std::weak_ptr<int> alive = alive_;
  queue_.Post(
      [this, alive, product, reason] {
        if (alive.expired() || !listener_) return;
        listener_->OnPurchaseFailed(product, reason);
      },
      delayFrames, "Store.OnPurchaseFailed");
}

// The first check that fails decides the reason: an off-sale product reports ProductUnavailable
// even while another purchase runs. Refusals here do not use up a scripted outcome.
void Store::InitiatePurchase(const std::string& productId) {
  const Product* product = WithID(productId);
  // Lets the listener see the requested id even when no such product is registered.
  Product unknown;
  unknown.id = productId;
  unknown.storeSpecificId = productId;
  unknown.availableToPurchase = false;
  if (!initialized_)
    return Fail(product ? *product : unknown, PurchaseFailureReason::PurchasingUnavailable, 0);
  if (!product || !product->availableToPurchase)
    return Fail(product ? *product : unknown, PurchaseFailureReason::ProductUnavailable, 0);
  if (purchasing_) return Fail(*product, PurchaseFailureReason::ExistingPurchasePending, 0);
  // Confirmation finds purchases by product id, so a second pending one of the same product could
  // not be told apart.
  const bool pendingSame = std::any_of(pending_.begin(), pending_.end(), [&](const Purchase& p) {
    return p.product.id == productId;
  });
  if (pendingSame) return Fail(*product, PurchaseFailureReason::ExistingPurchasePending, 0);
  if (product->type != ProductType::Consumable && Owned(productId))
    return Fail(*product, PurchaseFailureReason::DuplicateTransaction, 0);

  Scripted outcome{default_, 0};
  if (!script_.empty()) {
    outcome = script_.front();
    script_.pop_front();
  }
  // Unlike Fail, this counts as a purchase under way: with a delay of 3 frames, an attempt to buy
  // another available product meanwhile gets ExistingPurchasePending.
  if (outcome.failure) {
    purchasing_ = true;
    std::weak_ptr<int> alive = alive_;
    const Product p = *product;
    const PurchaseFailureReason reason = *outcome.failure;
    queue_.Post(
        [this, alive, p, reason] {
          if (alive.expired()) return;
          // Cleared before the listener is called, so that it can start another purchase from its
          // callback.
          purchasing_ = false;
          if (listener_) listener_->OnPurchaseFailed(p, reason);
        },
        outcome.delayFrames, "Store.OnPurchaseFailed");
    return;
  }
  Purchase purchase;
  purchase.product = *product;
  purchase.transactionId = NewTransactionId();
  purchase.receipt = Json{{"Store", kStoreName},
                          {"TransactionID", purchase.transactionId},
                          {"ProductID", product->storeSpecificId}}
                         .dump();
  purchasing_ = true;
  std::weak_ptr<int> alive = alive_;
  queue_.Post(
      [this, alive, purchase] {
        if (alive.expired()) return;
        purchasing_ = false;
        pending_.push_back(purchase);  // held until confirmed, even across a crash
        // The entry must be in pending_ before Deliver, which drops purchases it cannot find
        // there. Saving first keeps it on file while the listener works.
        Save();
        Deliver(purchase);
      },
      outcome.delayFrames, "Store.ProcessPurchase");
}

void Store::Deliver(const Purchase& purchase) {
  if (!listener_) return;
  // Compares transaction ids, not product ids, because the same product may have been confirmed
  // and bought again since this step was queued.
  const bool stillPending = std::any_of(pending_.begin(), pending_.end(), [&](const Purchase& p) {
    return p.transactionId == purchase.transactionId;
  });
  if (!stillPending) return;  // confirmed in the meantime
  if (listener_->ProcessPurchase(purchase) == PurchaseProcessingResult::Complete)
    ConfirmPendingPurchase(purchase.product.id);
}

// Does nothing when no such purchase is pending, so a listener may confirm inside ProcessPurchase
// and still answer Complete.
void Store::ConfirmPendingPurchase(const std::string& productId) {
  auto it = std::find_if(pending_.begin(), pending_.end(),
                         [&](const Purchase& p) { return p.product.id == productId; });
  if (it == pending_.end()) return;
  // Copied to owned_ before the erase below ends the iterator; the Owned check prevents a second
  // record.
  if (it->product.type != ProductType::Consumable && !Owned(productId)) owned_.push_back(*it);
  pending_.erase(it);
  Save();
}

void Store::RestoreTransactions(std::function<void(bool)> done) {
  std::weak_ptr<int> alive = alive_;
  queue_.Post(
      [this, alive, done = std::move(done)] {
        if (alive.expired()) return;
        // Checked when the step runs, so a call made while Initialize is still queued can succeed.
        if (!initialized_) {
          if (done) done(false);
          return;
        }
        // Restored purchases are not pending: the listener's answer changes nothing.
        for (const auto& p : owned_)
          if (listener_) listener_->ProcessPurchase(p);
        if (done) done(true);
      },
      0, "Store.RestoreTransactions");
}

// Outcomes line up: two calls script the next two purchases that pass the checks. A negative delay
// counts as 0.
void Store::ScriptNextPurchase(std::optional<PurchaseFailureReason> failure, int delayFrames) {
  script_.push_back(Scripted{failure, delayFrames < 0 ? 0 : delayFrames});
}

// offSale_ carries the choice over to the next Initialize, which rebuilds products_; the loop
// applies it to the current list.
void Store::SetAvailable(const std::string& productId, bool available) {
  if (available)
    offSale_.erase(productId);
  else
    offSale_.insert(productId);
  for (auto& p : products_)
    if (p.id == productId) p.availableToPurchase = available;
}

}  // namespace kx::svc
