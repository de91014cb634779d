// The in-app store stand-in: initialisation, delivery on a later frame, pending purchases,
// failures, ownership and restore.
#include "services/store/store.h"

#include <gtest/gtest.h>

#include "engine/core/debug.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace kx::svc {
namespace {

// Runs a Store against a listener that writes each callback into a list of text events and keeps
// the purchases it is handed. A test starts something on the store, pumps the shared
// CallbackQueue, then compares what the listener recorded; until the queue is pumped the listener
// has seen nothing. Stores made one after another in a test share that queue and listener, so
// their events land in one list in delivery order. Tests that pass a file to the Store use it to
// carry pending purchases from one Store object to the next.
class Listener final : public StoreListener {
 public:
  void OnInitialized(Store&) override { events.push_back("initialized"); }
  void OnInitializeFailed(InitializationFailureReason r) override {
    events.push_back(std::string("init failed ") + ToString(r));
  }
  PurchaseProcessingResult ProcessPurchase(const Purchase& p) override {
    events.push_back("purchase " + p.product.id);
    purchases.push_back(p);
    return answer;
  }
  void OnPurchaseFailed(const Product& p, PurchaseFailureReason r) override {
    events.push_back("failed " + p.id + " " + ToString(r));
  }
  std::vector<std::string> events;
  std::vector<Purchase> purchases;
  // What ProcessPurchase returns. Complete finishes the purchase at once; Pending keeps it in
  // PendingPurchases, to be delivered again at the next initialisation.
  PurchaseProcessingResult answer = PurchaseProcessingResult::Complete;
};

// One product of each type. The subscription has no store ids of its own, so its storeSpecificId
// falls back to the product id, as the first test checks.
StoreConfiguration Products() {
  StoreConfiguration c;
  c.AddProduct("starcandy_42", ProductType::Consumable, {{"GooglePlay", "starcandy_42"}});
  c.AddProduct("qv_starter_pack", ProductType::NonConsumable, {{"GooglePlay", "qv_starter_pack"}});
  c.AddProduct("qv_warhorn_subscribe", ProductType::Subscription);
  return c;
}

class StoreTest : public ::testing::Test {
 protected:
  void Init(Store& s) {
    s.Initialize(Products(), listener);
    queue.DeliverAll();
  }
  CallbackQueue queue;
  Listener listener;
};

TEST_F(StoreTest, APurchaseIsDeliveredOnALaterFrameWithAUniqueTransaction) {
  Store store(queue);
  EXPECT_FALSE(store.IsInitialized());
  Init(store);
  ASSERT_TRUE(store.IsInitialized());
  ASSERT_NE(store.WithID("starcandy_42"), nullptr);
  EXPECT_EQ(store.WithID("qv_warhorn_subscribe")->storeSpecificId, "qv_warhorn_subscribe");
  EXPECT_EQ(store.WithID("nope"), nullptr);

  std::set<std::string> transactions;
  // In round 0 the listener holds 0 purchases right after the call and 1 once the queue is pumped.
  // Repeating this 20 times also shows that a consumable can be bought again after it completes.
  for (int i = 0; i < 20; ++i) {
    store.InitiatePurchase("starcandy_42");
    EXPECT_EQ(listener.purchases.size(), static_cast<std::size_t>(i));  // not inside the call
    queue.DeliverPending();
    ASSERT_EQ(listener.purchases.size(), static_cast<std::size_t>(i + 1));
    transactions.insert(listener.purchases.back().transactionId);
  }
  EXPECT_EQ(transactions.size(), 20u);
  EXPECT_TRUE(store.PendingPurchases().empty());
}

TEST_F(StoreTest, AnUnconfirmedPurchaseIsDeliveredAgainAtTheNextInitialisation) {
  // The process id keeps test runs going on side by side from sharing a state file.
  const auto file = std::filesystem::temp_directory_path() /
                    ("kxm_store_" + std::to_string(::getpid()) + ".json");
  std::filesystem::remove(file);
  std::string transaction;
  {
    Store store(queue, file);
    Init(store);
    listener.answer = PurchaseProcessingResult::Pending;  // the game crashes before confirming
    store.InitiatePurchase("starcandy_42");
    queue.DeliverAll();
    ASSERT_EQ(store.PendingPurchases().size(), 1u);
    transaction = store.PendingPurchases()[0].transactionId;
    Init(store);  // same run, initialised again
    ASSERT_EQ(listener.purchases.size(), 2u);
    EXPECT_EQ(listener.purchases[1].transactionId, transaction);
    store.InitiatePurchase("starcandy_42");  // not while the same product is pending
    queue.DeliverAll();
    EXPECT_EQ(listener.events.back(), "failed starcandy_42 ExistingPurchasePending");
  }
  // Assigning a fresh Listener clears the records and also sets answer back to Complete, so the
  // redelivery below is no longer answered with Pending.
  listener = Listener{};
  Store later(queue, file);  // the next run
  Init(later);
  ASSERT_EQ(listener.purchases.size(), 1u);
  EXPECT_EQ(listener.purchases[0].transactionId, transaction);
  // Redelivered purchases must come after the initialised event, not before it.
  EXPECT_EQ(listener.events.front(), "initialized");
  later.ConfirmPendingPurchase("starcandy_42");
  EXPECT_TRUE(later.PendingPurchases().empty());
  listener = Listener{};
  // A third store on the same file shows that the purchase left the file too, not just the memory
  // of the second store.
  Store third(queue, file);
  Init(third);
  EXPECT_TRUE(listener.purchases.empty());
  std::filesystem::remove(file);
}

TEST_F(StoreTest, AWrongTypedStateFileIsReportedAndTheGoodEntriesKept) {
  const auto file = std::filesystem::temp_directory_path() /
                    ("kxm_store_typed_" + std::to_string(::getpid()) + ".json");
  struct Case {
    const char* text;
    std::size_t pending;
    const char* line;
  };
  // In the first text the receipt is a number, so entry 0 is dropped and GPA.2 stays: 1 pending.
  // In the second, 1e999 is too large for a double, so parsing fails for the whole text and
  // nothing is kept: 0 pending. Either way the store still initialises.
  const Case cases[] = {
      {R"({"pending": [{"productId": "starcandy_42", "transactionId": "GPA.1", "receipt": 7},
                       {"productId": "starcandy_42", "transactionId": "GPA.2"}], "owned": []})",
       1, ".json: /pending/0 is not a purchase; left out"},
      {R"({"pending": [{"productId": "starcandy_42", "transactionId": "GPA.1", "n": 1e999}]})", 0,
       "/pending/0/n number overflow parsing '1e999'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    { std::ofstream(file, std::ios::trunc) << c.text; }
    // Without this, a line logged by the previous case could satisfy the search below.
    Debug::ClearRecent();
    listener = Listener{};
    // With Complete the kept entry would be finished on delivery, and the pending count would no
    // longer show that it was loaded.
    listener.answer = PurchaseProcessingResult::Pending;
    Store store(queue, file);
    Init(store);
    EXPECT_EQ(store.PendingPurchases().size(), c.pending);
    EXPECT_EQ(listener.purchases.size(), c.pending);
    EXPECT_TRUE(store.IsInitialized());
    bool logged = false;
    for (const std::string& line : Debug::RecentLines())
      logged = logged || line.find(c.line) != std::string::npos;
    EXPECT_TRUE(logged);
  }
  std::filesystem::remove(file);
}

TEST_F(StoreTest, FailuresReachTheListener) {
  Store broken(queue);
  broken.ScriptInitFailure(InitializationFailureReason::AppNotKnown);
  Init(broken);
  EXPECT_FALSE(broken.IsInitialized());
  // Even a store that failed to initialise answers a purchase, through the listener.
  broken.InitiatePurchase("starcandy_42");
  queue.DeliverAll();

  Store store(queue);
  Init(store);
  store.InitiatePurchase("not_a_product");
  store.ScriptNextPurchase(PurchaseFailureReason::UserCancelled, 3);
  store.InitiatePurchase("starcandy_42");
  store.InitiatePurchase("starcandy_42");  // while the first is under way
  queue.DeliverAll();
  // The cancelled purchase was started before the second one for the same product, yet its failure
  // comes last: the refusal of the second is delivered while the first is still under way.
  EXPECT_EQ(
      listener.events,
      (std::vector<std::string>{
          "init failed AppNotKnown", "failed starcandy_42 PurchasingUnavailable", "initialized",
          "failed not_a_product ProductUnavailable", "failed starcandy_42 ExistingPurchasePending",
          "failed starcandy_42 UserCancelled"}));
  store.SetAvailable("starcandy_42", false);
  store.InitiatePurchase("starcandy_42");
  queue.DeliverAll();
  EXPECT_EQ(listener.events.back(), "failed starcandy_42 ProductUnavailable");
  EXPECT_TRUE(listener.purchases.empty());
}

TEST_F(StoreTest, OwnedProductsCannotBeBoughtTwiceAndAreRestored) {
  Store store(queue);
  Init(store);
  store.InitiatePurchase("qv_starter_pack");
  queue.DeliverAll();
  store.InitiatePurchase("qv_warhorn_subscribe");
  queue.DeliverAll();
  ASSERT_EQ(listener.purchases.size(), 2u);
  // The pack is non-consumable and already owned, so it is refused, unlike the star candy that the
  // first test buys 20 times.
  store.InitiatePurchase("qv_starter_pack");
  queue.DeliverAll();
  EXPECT_EQ(listener.events.back(), "failed qv_starter_pack DuplicateTransaction");

  bool restored = false;
  store.RestoreTransactions([&](bool ok) { restored = ok; });
  queue.DeliverAll();
  EXPECT_TRUE(restored);
  // Two purchases plus two restored ones make 4; the refused one added none. A restored purchase
  // keeps its first transaction id, so a listener can recognise it.
  ASSERT_EQ(listener.purchases.size(), 4u);
  EXPECT_EQ(listener.purchases[2].transactionId, listener.purchases[0].transactionId);
  EXPECT_EQ(listener.purchases[3].product.id, "qv_warhorn_subscribe");
}

}  // namespace
}  // namespace kx::svc
