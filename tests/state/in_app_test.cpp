// Product grants: registration, buying, the grant of every product, the logs, failures, and
// purchases that must be granted exactly once across crashes and restarts.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/io/app_paths.h"
#include "engine/io/atomic_file.h"
#include "state/in_app_manager.h"
#include "tests/state/screen_recorder.h"
#include "tests/state/state_test_fixture.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// Drives the purchase manager against a store kept in a file of the test's data folder, and
// measures each grant as the difference of two wallet snapshots. Recorders stand in for the
// screens and the server's log and write into lists of the fixture. The crash cases stop the
// manager, rewrite the store, ledger or whole data folder as an interrupted run would leave them,
// and start again. Whether the player is loaded before or after the service matters: until the
// load, a delivered purchase is held and not granted.
class RecordingLogs final : public PurchaseLogs {
 public:
  // The list is borrowed and must outlive this object. The fixture passes its own gameLogs, so
  // lines already written survive when the manager that owns this recorder is destroyed.
  explicit RecordingLogs(std::vector<std::string>* lines) : lines_(lines) {}
  bool logging = false;
  // Stays true until a test clears it; writing a first-purchase log does not change it here.
  bool firstPurchase = true;
  bool IsLogging() const override { return logging; }
  bool isFirstInAppPurchase() override { return firstPurchase; }
  void InsertGameLog(const std::string& type, const std::string& param,
                     const std::string& value) override {
    // One log becomes one line, for example "purchase_log product_ID=qv_hurry_pack", so tests can
    // compare the type, name and value at once.
    lines_->push_back(type + " " + param + "=" + value);
    // The server's column is cleared by the caller; the next check reads it back.
  }

 private:
  std::vector<std::string>* lines_;
};

/// The amounts a grant can change.
struct Amounts {
  // The order of the fields matters: Wallet::Minus fills them by position, and the designated
  // initialisers in the tests must follow the order of declaration.
  std::int64_t cash = 0, mileage = 0, gold = 0, kmd = 0, imt = 0, s288 = 0, svh = 0;
  std::int32_t can = 0, maxCan = 0, bodyParts = 0;
  // Compares every field, so a grant that also changes an amount the test did not list makes the
  // comparison fail.
  bool operator==(const Amounts&) const = default;
};

// GoogleTest finds this by argument type when a comparison fails, so it must stay in the same
// namespace as Amounts.
void PrintTo(const Amounts& w, std::ostream* os) {
  *os << "cash " << w.cash << " mileage " << w.mileage << " gold " << w.gold << " stones " << w.kmd
      << "/" << w.imt << "/" << w.s288 << "/" << w.svh << " can " << w.can << " maxCan " << w.maxCan
      << " body " << w.bodyParts;
}

/// What a grant can change, read off the player record: amounts and ticket stacks.
struct Wallet {
  Amounts amounts;
  std::map<std::string, std::int64_t> tickets;

  // Copies the values out of the record, so a snapshot taken before a purchase is not changed by
  // the grant that follows.
  static Wallet Of(const UserData& u) {
    Wallet w;
    Amounts& a = w.amounts;
    a.cash = u.cash;
    a.mileage = u.mileage;
    a.gold = u.gold;
    a.kmd = u.brandValue_KMD;
    a.imt = u.brandValue_IMT;
    a.s288 = u.brandValue_288;
    a.svh = u.brandValue_SVH;
    a.can = u.can;
    a.maxCan = u.maxCan;
    // Assigns and does not add up, so the snapshot relies on each item code having a single stack.
    for (const InvenItem& item : u.invenItems) w.tickets[item.itemcode] = item.value;
    // Watches just the one body whose parts the grant table expects to change, 230 for
    // qv_low_pack. If the player does not own it, bodyParts stays 0.
    for (const InvenItem& body : u.invenBodyItems)
      if (body.itemcode == "BD_SVH_04_001") a.bodyParts = body.parts;
    return w;
  }
  // Gives this wallet less the earlier one `o`: with cash 100 before and 142 after, the result
  // holds cash 42.
  Wallet Minus(const Wallet& o) const {
    Wallet d;
    const Amounts& x = amounts;
    const Amounts& y = o.amounts;
    d.amounts = {x.cash - y.cash,     x.mileage - y.mileage,    x.gold - y.gold, x.kmd - y.kmd,
                 x.imt - y.imt,       x.s288 - y.s288,          x.svh - y.svh,   x.can - y.can,
                 x.maxCan - y.maxCan, x.bodyParts - y.bodyParts};
    // A stack the earlier wallet lacks counts as 0 there, so a new stack of 5 gives 5. Unchanged
    // stacks are left out; otherwise entries of 0 would make "nothing changed" differ from an
    // empty Wallet.
    for (const auto& [code, value] : tickets) {
      const auto it = o.tickets.find(code);
      const std::int64_t delta = value - (it == o.tickets.end() ? 0 : it->second);
      if (delta != 0) d.tickets[code] = delta;
    }
    return d;
  }
  bool operator==(const Wallet&) const = default;
};

void PrintTo(const Wallet& w, std::ostream* os) {
  PrintTo(w.amounts, os);
  for (const auto& [code, value] : w.tickets) *os << " " << code << "+" << value;
}

class InAppTest : public StateTest {
 protected:
  // The raw pointer is taken before ownership moves to ScreenLinks, so that tests can still set
  // onCall on the installed recorder.
  void SetUp() override {
    StateTest::SetUp();
    auto links = std::make_unique<RecordingScreens>(&screenCalls);
    screens = links.get();
    ScreenLinks::Install(std::move(links));
  }
  void TearDown() override {
    // The recorder writes into screenCalls, a member of this fixture, so it has to be taken out
    // before the fixture is gone.
    ScreenLinks::Install(nullptr);
    StateTest::TearDown();
  }

  /// Starts the service as Core would and waits until the store reported itself ready.
  void StartIap() {
    // Overwrites `iap` without destroying an earlier manager; callers that start again destroy the
    // old one first. The state and the logs are handed over before the start-up routine runs.
    iap = kx::GameObject::Create("InAppManager")->AddComponent<InAppManager>();
    iap->UseState(state);
    // Each start makes a new recorder, so `logging` and `firstPurchase` are back at their defaults
    // after a restart, and a pointer to the old recorder must not be kept.
    auto recording = std::make_unique<RecordingLogs>(&gameLogs);
    logs = recording.get();
    iap->SetLogs(std::move(recording));
    const kx::RoutineHandle init = iap->StartRoutine(iap->ManagerInitProcessing());
    // Both conditions are needed: the routine has ended and the store has answered. A purchase
    // asked for before the store is initialised is refused. A failed assertion here leaves just
    // this helper, not the calling test.
    ASSERT_TRUE(harness().RunUntil([&] { return !init.running() && iap->IsInAppReady; }, 30));
  }
  /// The game stops and starts again on the same data folder; the player is loaded again.
  void RestartGame(bool loadPlayer = true) {
    // The manager goes before Restart so that the old run's service is gone when the new run
    // begins. Here the player is loaded before the service starts; tests that need the opposite
    // order call the steps themselves.
    kx::Object::Destroy(iap->gameObject());
    Restart();
    if (loadPlayer) {
      ASSERT_TRUE(RunStartUpLoad());
    }
    StartIap();
  }
  void Buy(const std::string& id) {
    iap->BuyProductID(id);
    // The purchase does not settle inside BuyProductID; the frames let the store's answer arrive
    // and be processed.
    harness().Step(3);
  }
  /// Tickets that one item of `code` adds, as the item table says.
  std::int64_t TicketsOf(const std::string& code) {
    // Reads the count from the item table, so expectations follow a change of the table. The code
    // must exist there, since the result is dereferenced directly.
    return static_cast<std::int64_t>(ShippedTables().GetItemData(code)->value);
  }
  /// A purchase the store delivered in an earlier run and never heard confirmed (and, when
  /// given, one it owns).
  void LeavePendingAtStore(const std::string& productId, const std::string& transaction,
                           const std::string& ownedId = {},
                           const std::string& ownedTransaction = {}) {
    // Gives, for example, pending as an array with one object of productId and transactionId, and
    // an empty owned array. The file is replaced as a whole, so records the store had written are
    // lost unless they are added again. Call it while no manager is running, before StartIap.
    nlohmann::json doc{{"pending", {{{"productId", productId}, {"transactionId", transaction}}}},
                       {"owned", nlohmann::json::array()}};
    if (!ownedId.empty())
      doc["owned"].push_back({{"productId", ownedId}, {"transactionId", ownedTransaction}});
    ASSERT_TRUE(kx::WriteFileAtomically(kx::AppPaths::DataFolder() / "kxm_store.json", doc.dump()));
  }
  /// Empties the data folder: the next run starts as a first one.
  static void ClearDataFolder() {
    // Removes the entries but keeps the folder itself, which later writes and copies use.
    for (const auto& entry : std::filesystem::directory_iterator(kx::AppPaths::DataFolder()))
      std::filesystem::remove_all(entry.path());
  }
  /// A first run with a saved player and the service started.
  void StartFresh() {
    // Called in loops, so a manager of the previous round may still exist; on the first round
    // `iap` is null.
    if (iap != nullptr) kx::Object::Destroy(iap->gameObject());
    iap = nullptr;
    ClearDataFolder();
    Restart();
    ASSERT_TRUE(RunStartUpLoad());
    // Puts the new player on disk before any purchase, so a later run loads the same amounts that
    // the "before" snapshot holds.
    ASSERT_TRUE(state->SaveUserData());
    StartIap();
  }

  static std::filesystem::path data() { return kx::AppPaths::DataFolder(); }
  // A file that cannot be opened gives an empty string.
  static std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // These three pointers own nothing: the game object holds the manager, ScreenLinks the screens
  // and the manager the logs. StartIap replaces `iap` and `logs`.
  InAppManager* iap = nullptr;
  RecordingScreens* screens = nullptr;
  RecordingLogs* logs = nullptr;
  std::vector<std::string> screenCalls;
  std::vector<std::string> gameLogs;
};

TEST_F(InAppTest, RegistersTheFifteenProductsInOrderForTheStore) {
  ASSERT_TRUE(RunStartUpLoad());
  StartIap();
  EXPECT_TRUE(harness().HasLine("InAppManager Init Complete"));
  ASSERT_TRUE(iap->IsInitialized());
  std::vector<std::string> ids;
  for (const kx::svc::Product& p : iap->store()->All()) {
    ids.push_back(p.id);
    EXPECT_EQ(p.storeSpecificId, p.id);
  }
  // ElementsAre checks the order as well as the ids, so adding or moving a product means changing
  // this list.
  EXPECT_THAT(
      ids, ElementsAre("starcandy_42", "starcandy_185", "starcandy_290", "starcandy_690",
                       "starcandy_1290", "starcandy_2760", "starcandy_3810", "starcandy_5120",
                       "qv_warhorn_subscribe", "qv_starter_pack", "qv_low_pack", "qv_middle_pack",
                       "qv_high_pack", "qv_hurry_pack", "qv_need_pack"));
  // One product of each type is sampled; the types of the others are not checked here.
  EXPECT_EQ(iap->store()->WithID("qv_warhorn_subscribe")->type, kx::svc::ProductType::Subscription);
  EXPECT_EQ(iap->store()->WithID("qv_high_pack")->type, kx::svc::ProductType::NonConsumable);
  EXPECT_EQ(iap->store()->WithID("qv_hurry_pack")->type, kx::svc::ProductType::Consumable);
}

struct GrantCase {
  std::string id;
  // The changes expected in the amounts; fields not named stay 0 and so must not change.
  Amounts delta;
  /// Item codes whose tickets the grant adds, by ticket stack.
  std::map<std::string, std::string> tickets;
  // The calls expected after the leading ShopReleaseProceeding, which the loop adds for every
  // product.
  std::vector<std::string> screens;
};

TEST_F(InAppTest, EachProductGrantsItsContents) {
  ASSERT_TRUE(RunStartUpLoad());
  StartIap();
  const std::vector<std::string> texts = {"LobbyUpdateStar", "LobbyUpdateNut", "ShopUpdateMileage"};
  auto pack = [&](const std::string& offer) {
    std::vector<std::string> s = texts;
    s.push_back("ShopHideOffer " + offer);
    return s;
  };
  // Sets the four stone brands to n and keeps the rest: stones({.mileage = 10}, 500) is mileage 10
  // and 500 of each brand.
  auto stones = [](Amounts w, std::int64_t n) {
    w.kmd = w.imt = w.s288 = w.svh = n;
    return w;
  };
  const std::vector<std::string> candy = {"LobbyUpdateStar", "ShopUpdateMileage"};
  // The cases run one after another on the same player. Each is measured from its own snapshot, so
  // earlier grants do not disturb later ones.
  const std::vector<GrantCase> cases = {
      {"starcandy_42", {.cash = 42, .mileage = 10}, {}, candy},
      {"starcandy_185", {.cash = 185, .mileage = 40}, {}, candy},
      {"starcandy_290", {.cash = 290, .mileage = 70}, {}, candy},
      {"starcandy_690", {.cash = 690, .mileage = 170}, {}, candy},
      {"starcandy_1290", {.cash = 1290, .mileage = 320}, {}, candy},
      {"starcandy_2760", {.cash = 2760, .mileage = 690}, {}, candy},
      {"starcandy_3810", {.cash = 3810, .mileage = 950}, {}, candy},
      {"starcandy_5120", {.cash = 5120, .mileage = 1200}, {}, candy},
      {"qv_warhorn_subscribe",
       {.cash = 30, .can = 10, .maxCan = 10},
       {},
       {"CanTimerSync", "ShopHideOffer objWarhorn", "LobbyOpenWarhornPop"}},
      {"qv_starter_pack",
       stones({.mileage = 10}, 500),
       {{"IT_ToolGacha_001", "IT_ToolGacha_003"}},
       pack("objStarterPack")},
      {"qv_low_pack",
       stones({.mileage = 30, .bodyParts = 230}, 600),
       {{"IT_ToolGacha_001", "IT_ToolGacha_004"}},
       pack("objLowPack")},
      {"qv_middle_pack", stones({.mileage = 90, .gold = 110000}, 1000), {}, pack("objMiddlePack")},
      {"qv_high_pack",
       {.mileage = 200},
       {{"IT_GeneralGacha_001", "IT_GeneralGacha_004"},
        {"IT_KMDGacha_001", "IT_KMDGacha_004"},
        {"IT_IMTGacha_001", "IT_IMTGacha_004"},
        {"IT_288Gacha_001", "IT_288Gacha_004"},
        {"IT_SVHGacha_001", "IT_SVHGacha_004"}},
       pack("objHighPack")},
      {"qv_hurry_pack",
       stones({.mileage = 100, .gold = 200000}, 400),
       {{"IT_ToolGacha_001", "IT_ToolGacha_004"}},
       pack("objHurryPack")},
      {"qv_need_pack",
       stones({.mileage = 50, .gold = 50000}, 100),
       {{"IT_ToolGacha_001", "IT_ToolGacha_003"}},
       pack("objNeedPack")},
  };
  for (const GrantCase& c : cases) {
    SCOPED_TRACE(c.id);
    Wallet expected{c.delta, {}};
    // The key is the stack that grows and the value the item whose table count is added: for
    // qv_starter_pack, stack IT_ToolGacha_001 must grow by the count of IT_ToolGacha_003.
    for (const auto& [stack, code] : c.tickets) expected.tickets[stack] = TicketsOf(code);
    std::vector<std::string> expectedScreens = {"ShopReleaseProceeding"};
    expectedScreens.insert(expectedScreens.end(), c.screens.begin(), c.screens.end());
    const Wallet before = Wallet::Of(state->user);
    screenCalls.clear();
    // Calls BuyProductID and not Buy, because IsDirectBuy has to be seen true before the frames
    // that settle the purchase.
    iap->BuyProductID(c.id);
    EXPECT_TRUE(iap->IsDirectBuy);
    harness().Step(3);
    EXPECT_FALSE(iap->IsDirectBuy);
    EXPECT_FALSE(iap->IsFirstRun);
    EXPECT_EQ(Wallet::Of(state->user).Minus(before), expected);
    EXPECT_THAT(screenCalls, ElementsAreArray(expectedScreens));
    // An empty list means the purchase was also confirmed to the store, not just granted.
    EXPECT_THAT(iap->store()->PendingPurchases(), IsEmpty());
  }
  // Offers, flags and local-save stamps (the device's UTC time plus 9 hours).
  EXPECT_FALSE(iap->isStarterView || iap->isLowView || iap->isMiddleView || iap->isHighView);
  EXPECT_TRUE(iap->warhornSubscribe);
  EXPECT_TRUE(state->user.hurryPackBuy);
  EXPECT_TRUE(state->user.needPackBuy);
  // Worked out after all purchases yet compared for equality with stamps made during them, so it
  // relies on the clock standing still across the frames.
  const kx::DateTime deviceNine = kx::Clock::UtcNow().AddHours(9);
  EXPECT_EQ(state->timeRecord.hurryPackTime, deviceNine);
  EXPECT_EQ(state->timeRecord.needPackTime, deviceNine);
  EXPECT_NE(state->timeRecord.warhornTime, deviceNine);  // no stamp without a login
  // Each of the 15 purchases had its own transaction, so the ledger holds one record for each
  // case.
  EXPECT_EQ(iap->ledger()->size(), cases.size());
}

TEST_F(InAppTest, LoggedInGrantsPushRowsStampServerTimeAndWriteTheLogs) {
  ASSERT_TRUE(RunStartUpLoad());
  RecordingSync* sync = LogIn();
  // A fixed time unlike the device's, so a stamp taken from the device clock would fail the
  // comparisons below.
  const kx::DateTime serverTime(2024, 2, 1, 8, 30, 0, 0, kx::DateTimeKind::Utc);
  sync->serverTime = serverTime;
  StartIap();
  logs->logging = true;
  state->user.mainQuest.nowMapClearCount = 7;

  // Drops the calls made by login and start-up, so the rows counted below come from this purchase
  // alone.
  calls.clear();
  Buy("qv_middle_pack");
  std::vector<std::string> assets;
  for (const std::string& c : calls)
    if (c.rfind("UpdateUserAsset", 0) == 0) assets.push_back(c);
  EXPECT_EQ(assets.size(), 6u);  // four stone brands, the nuts, the mileage
  EXPECT_THAT(gameLogs, ElementsAre("first_InAppPurchase_log lastStage=7",
                                    "purchase_log product_ID=qv_middle_pack"));
  EXPECT_THAT(calls, ::testing::Contains("UpdatetUserState isFirstInAppPurchase false"));

  // Plays the server's part: the recorder does not clear the flag itself, and left true it would
  // let the next purchase count as a first one again.
  logs->firstPurchase = false;
  gameLogs.clear();
  Buy("qv_hurry_pack");
  EXPECT_EQ(state->timeRecord.hurryPackTime, serverTime);
  EXPECT_THAT(gameLogs, ElementsAre("purchase_log product_ID=qv_hurry_pack"));

  Buy("qv_warhorn_subscribe");
  EXPECT_EQ(state->timeRecord.warhornTime, serverTime);

  logs->logging = false;  // usingLog off: nothing is logged
  gameLogs.clear();
  Buy("starcandy_42");
  EXPECT_THAT(gameLogs, IsEmpty());
}

TEST_F(InAppTest, FailuresAreOnlyLoggedAndReleaseTheShop) {
  ASSERT_TRUE(RunStartUpLoad());
  // Before the store is initialised.
  InAppManager* early = kx::GameObject::Create("Early")->AddComponent<InAppManager>();
  // This manager never ran its start-up routine, so both calls must end in a log line.
  early->BuyProductID("starcandy_42");
  EXPECT_TRUE(harness().HasLine("BuyProductID FAIL. Not initialized."));
  early->RestorePurchase();
  EXPECT_TRUE(harness().HasLine("RestorePurchases FAIL. Not initialized."));
  kx::Object::Destroy(early->gameObject());
  harness().Step();

  StartIap();
  const Wallet before = Wallet::Of(state->user);
  screenCalls.clear();
  iap->BuyProductID("no_such_product");
  EXPECT_TRUE(harness().HasLine(
      "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for "
      "purchase"));
  // Closed for one attempt and opened again, so that the next purchase gets as far as the store
  // and fails there with the scripted reason.
  iap->store()->SetAvailable("starcandy_42", false);
  iap->BuyProductID("starcandy_42");
  iap->store()->SetAvailable("starcandy_42", true);
  iap->store()->ScriptNextPurchase(kx::svc::PurchaseFailureReason::UserCancelled);
  Buy("starcandy_42");
  EXPECT_TRUE(harness().HasLine(
      "OnPurchaseFailed: FAIL. Product: 'starcandy_42', PurchaseFailureReason: UserCancelled"));
  // One release for each of the three failures and nothing else: without it the shop would stay
  // blocked, and a grant would have added further calls.
  EXPECT_THAT(screenCalls, ElementsAre("ShopReleaseProceeding", "ShopReleaseProceeding",
                                       "ShopReleaseProceeding"));
  EXPECT_EQ(Wallet::Of(state->user).Minus(before), Wallet{});

  iap->RestorePurchase();
  EXPECT_TRUE(harness().HasLine(
      "RestorePurchases FAIL. Not supported on this platform. Current = LinuxPlayer"));
}

TEST_F(InAppTest, PurchaseLeftPendingByAnEarlierRunIsGrantedOnceAfterTheLoad) {
  ASSERT_TRUE(RunStartUpLoad());
  ASSERT_TRUE(state->SaveUserData());
  const Wallet saved = Wallet::Of(state->user);
  Restart();
  LeavePendingAtStore("starcandy_690", "GPA.earlier-run");
  // The store redelivers during the services' start-up, before the title's load.
  StartIap();
  harness().Step(2);
  // With no player loaded there is no record to grant into, so the manager holds the purchase and
  // the store keeps it pending.
  EXPECT_EQ(iap->HeldPurchaseCount(), 1u);
  EXPECT_EQ(iap->store()->PendingPurchases().size(), 1u);
  ASSERT_TRUE(RunStartUpLoad());
  harness().Step(2);
  // The load alone sets the held purchase going; nobody buys anything in this run.
  EXPECT_EQ(Wallet::Of(state->user).Minus(saved), (Wallet{{.cash = 690, .mileage = 170}, {}}));
  EXPECT_EQ(iap->HeldPurchaseCount(), 0u);
  EXPECT_THAT(iap->store()->PendingPurchases(), IsEmpty());
  EXPECT_TRUE(iap->ledger()->Has("GPA.earlier-run"));

  // Saved with the grant: the next run finds it in the file and nothing is delivered again.
  RestartGame();
  harness().Step(5);
  // A second delivery would show here as 1380 more cash instead of 690.
  EXPECT_EQ(state->user.cash, saved.amounts.cash + 690);
  EXPECT_EQ(iap->ledger()->size(), 1u);
}

TEST_F(InAppTest, AGrantedPurchaseIsNeverGrantedTwice) {
  ASSERT_TRUE(RunStartUpLoad());
  StartIap();
  Buy("qv_starter_pack");
  ASSERT_EQ(iap->store()->OwnedPurchases().size(), 1u);
  // A copy, because the manager and its store are destroyed before the purchase is used again.
  const kx::svc::Purchase pack = iap->store()->OwnedPurchases()[0];
  kx::svc::Purchase candy;
  candy.product = *iap->store()->WithID("starcandy_42");
  candy.transactionId = "GPA.confirm-lost";
  // Handed straight to the manager, so the test chooses the transaction id and the store file has
  // no trace of it. The pending record is written by hand further down.
  ASSERT_EQ(iap->ProcessPurchase(candy), kx::svc::PurchaseProcessingResult::Complete);
  const Wallet granted = Wallet::Of(state->user);

  // The candy was granted and recorded, but the game stopped before the store heard
  // "complete": the store delivers it again at the next start.
  kx::Object::Destroy(iap->gameObject());
  Restart();
  LeavePendingAtStore("starcandy_42", candy.transactionId);
  {
    // Keep the owned pack in the rewritten store file.
    std::ifstream in(kx::AppPaths::DataFolder() / "kxm_store.json");
    // LeavePendingAtStore has just replaced the file with an empty owned list, so the pack has to
    // be put back before the service reads it.
    nlohmann::json doc = nlohmann::json::parse(in);
    doc["owned"].push_back({{"productId", pack.product.id}, {"transactionId", pack.transactionId}});
    ASSERT_TRUE(kx::WriteFileAtomically(kx::AppPaths::DataFolder() / "kxm_store.json", doc.dump()));
  }
  ASSERT_TRUE(RunStartUpLoad());
  StartIap();
  harness().Step(3);
  EXPECT_FALSE(iap->isStarterView);  // from the store's owned records
  EXPECT_THAT(iap->store()->PendingPurchases(), IsEmpty());
  // Equality after a reload shows two things: the grants had reached the player file, and the
  // redelivered candy added nothing.
  EXPECT_EQ(Wallet::Of(state->user), granted);

  // The same transactions delivered again, and a restore of the owned pack: nothing more.
  EXPECT_EQ(iap->ProcessPurchase(candy), kx::svc::PurchaseProcessingResult::Complete);
  EXPECT_EQ(iap->ProcessPurchase(pack), kx::svc::PurchaseProcessingResult::Complete);
  // Restoring is refused under this run's own platform name, so another one is set to reach the
  // restore path.
  iap->platform = "IPhonePlayer";
  iap->RestorePurchase();
  harness().Step(3);
  EXPECT_TRUE(harness().HasLine("RestorePurchases started ..."));
  EXPECT_TRUE(harness().HasLine(
      "RestorePurchases continuing: True. If no further messages, no purchases available to "
      "restore."));
  EXPECT_EQ(Wallet::Of(state->user), granted);

  // A new transaction of the same product is a new purchase.
  candy.transactionId = "GPA.next";
  // The ledger goes by transaction id and not by product, so the new id brings another 42.
  iap->ProcessPurchase(candy);
  EXPECT_EQ(state->user.cash, granted.amounts.cash + 42);
}

TEST_F(InAppTest, AFailedSaveKeepsThePurchasePendingUntilItIsSaved) {
  ASSERT_TRUE(RunStartUpLoad());
  StartIap();
  const Wallet before = Wallet::Of(state->user);
  // The player file's write right after the grant fails.
  harness().ExpectError("write failed: ");
  harness().ExpectError("StateManager: cannot write the player file");
  // ShopUpdateMileage is the last screen call of a candy grant, and 0 makes the very next write
  // fail. Armed earlier, the failure could hit a different file's write.
  screens->onCall = [](const std::string& call) {
    if (call == "ShopUpdateMileage") kx::FailNextAtomicWriteAfter(0);
  };
  Buy("starcandy_290");
  // Without this, a further call of the same name would arm another failure and could spoil the
  // retry.
  screens->onCall = nullptr;
  // The amounts are already in memory although the save failed. The store must stay unconfirmed,
  // or a stop now would lose a paid purchase.
  EXPECT_EQ(Wallet::Of(state->user).Minus(before), (Wallet{{.cash = 290, .mileage = 70}, {}}));
  EXPECT_EQ(iap->store()->PendingPurchases().size(), 1u);
  EXPECT_EQ(iap->HeldPurchaseCount(), 1u);
  // Retried about a second later; granted once, then confirmed.
  harness().Step(70);
  EXPECT_THAT(iap->store()->PendingPurchases(), IsEmpty());
  EXPECT_EQ(iap->HeldPurchaseCount(), 0u);
  // The retry has to repeat the save without the grant; a second grant would show as 580 cash.
  EXPECT_EQ(Wallet::Of(state->user).Minus(before), (Wallet{{.cash = 290, .mileage = 70}, {}}));

  RestartGame();
  EXPECT_EQ(Wallet::Of(state->user).Minus(before), (Wallet{{.cash = 290, .mileage = 70}, {}}));
}

TEST_F(InAppTest, AStopAtAnyStepOfSettlingGrantsExactlyOnce) {
  namespace fs = std::filesystem;
  const fs::path data = kx::AppPaths::DataFolder();
  // Lies beside the data folder and not in it, so ClearDataFolder leaves it alone and the
  // recursive copy cannot copy into itself.
  const fs::path frozen = data.parent_path() / (data.filename().string() + "-frozen");
  const Wallet once{{.cash = 290, .mileage = 70}, {}};
  for (const std::string stopAt : {"delivered", "intended", "saved", "recorded"}) {
    SCOPED_TRACE("stopped at " + stopAt);
    StartFresh();
    const Wallet before = Wallet::Of(state->user);
    // The copy of the previous round must go: it would satisfy the existence check even if this
    // round's step were never reported, and copying onto existing files fails.
    fs::remove_all(frozen);
    // The files as a stop at that step leaves them.
    iap->onSettleStep = [&](const std::string& step) {
      if (step == stopAt) fs::copy(data, frozen, fs::copy_options::recursive);
    };
    Buy("starcandy_290");
    ASSERT_TRUE(fs::exists(frozen));

    // The next run starts on those files, the service before the player's load as in the game.
    kx::Object::Destroy(iap->gameObject());
    ClearDataFolder();
    // Replaces the finished run's files with the caught ones, so the next run knows no more than
    // the disk held at that step.
    fs::copy(frozen, data, fs::copy_options::recursive);
    Restart();
    StartIap();
    ASSERT_TRUE(RunStartUpLoad());
    harness().Step(3);
    EXPECT_EQ(Wallet::Of(state->user).Minus(before), once);
    EXPECT_THAT(iap->store()->PendingPurchases(), IsEmpty());
    EXPECT_EQ(iap->ledger()->size(), 1u);
    EXPECT_EQ(iap->HeldPurchaseCount(), 0u);

    // A second restart checks that the settled result was stored too, and that nothing is granted
    // on the way.
    RestartGame();
    harness().Step(3);
    EXPECT_EQ(Wallet::Of(state->user).Minus(before), once);
  }
  fs::remove_all(frozen);
}

TEST_F(InAppTest, AnUnreadableLedgerIsMovedAsideAndThePurchasesItCoveredAreHeldBack) {
  namespace fs = std::filesystem;
  struct Case {
    const char* ledger;
    const char* why;
  };
  // The three texts fail in different ways: a number where the product id must be text, text where
  // a flag belongs, and a number too large to parse.
  const Case cases[] = {
      {R"({"granted": [{"transactionId": "GPA.unsure", "productId": 7}]})",
       "/granted/0/productId: missing or of the wrong type"},
      {R"({"granted": [], "warhornMaxCanApplied": "yes"})",
       "/warhornMaxCanApplied: missing or of the wrong type"},
      {R"({"granted": [{"transactionId": "GPA.unsure", "productId": 1e999}]})",
       "/granted/0/productId: number overflow parsing '1e999'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ledger);
    StartFresh();
    const Wallet before = Wallet::Of(state->user);
    kx::Object::Destroy(iap->gameObject());
    Restart();
    // One purchase of each kind: GPA.unsure is still pending, so nobody can tell whether it was
    // granted, while GPA.pack is owned and therefore settled.
    LeavePendingAtStore("starcandy_290", "GPA.unsure", "qv_starter_pack", "GPA.pack");
    ASSERT_TRUE(kx::WriteFileAtomically(data() / PurchaseLedger::kFileName, c.ledger));
    // The recent lines are searched by hand below; a line left from an earlier round must not
    // count.
    kx::Debug::ClearRecent();
    harness().ExpectError(std::string("PurchaseLedger: kxm_purchases.json is unreadable (") +
                          c.why);
    StartIap();  // the service starts all the same
    ASSERT_TRUE(RunStartUpLoad());
    harness().Step(3);
    bool logged = false;
    for (const std::string& line : kx::Debug::RecentLines())
      logged =
          logged || line.find(std::string("kxm_purchases.json is unreadable (") + c.why +
                              "); moved aside to kxm_purchases.json.damaged-") != std::string::npos;
    EXPECT_TRUE(logged);
    int aside = 0;
    // rfind with position 0 tests for the prefix, and each match adds 1. The rest of the name
    // varies, so it cannot be compared whole.
    for (const auto& entry : fs::directory_iterator(data()))
      aside += entry.path().filename().string().rfind("kxm_purchases.json.damaged-", 0) == 0;
    EXPECT_EQ(aside, 1);
    // Neither granted again nor confirmed; a purchase of this run is granted as always.
    EXPECT_EQ(Wallet::Of(state->user), before);
    ASSERT_EQ(iap->store()->PendingPurchases().size(), 1u);
    EXPECT_TRUE(iap->ledger()->IsHeldBack("GPA.unsure"));
    EXPECT_TRUE(iap->ledger()->Has("GPA.pack"));  // the store confirmed it: it was granted
    Buy("starcandy_42");
    // Granting GPA.unsure as well would give 332 cash instead of 42.
    EXPECT_EQ(Wallet::Of(state->user).Minus(before), (Wallet{{.cash = 42, .mileage = 10}, {}}));

    // Still held back in the next run, the store still holding it.
    RestartGame();
    // The ledger is readable again in this run, so the purchase stays held back only if that was
    // stored and not just remembered.
    harness().Step(3);
    EXPECT_EQ(Wallet::Of(state->user).Minus(before), (Wallet{{.cash = 42, .mileage = 10}, {}}));
    EXPECT_EQ(iap->store()->PendingPurchases().size(), 1u);

    // Once the ledger records it (set right by hand from the damaged copy), it is confirmed
    // without a second grant.
    nlohmann::json doc = nlohmann::json::parse(ReadText(data() / PurchaseLedger::kFileName));
    doc["granted"].push_back({{"transactionId", "GPA.unsure"}, {"productId", "starcandy_290"}});
    ASSERT_TRUE(kx::WriteFileAtomically(data() / PurchaseLedger::kFileName, doc.dump()));
    RestartGame();
    harness().Step(3);
    EXPECT_THAT(iap->store()->PendingPurchases(), IsEmpty());
    EXPECT_EQ(Wallet::Of(state->user).Minus(before), (Wallet{{.cash = 42, .mileage = 10}, {}}));
  }
}

TEST_F(InAppTest, TheSubscriptionSurvivesARestartAndItsCanBonusComesOnce) {
  ASSERT_TRUE(RunStartUpLoad());
  StartIap();
  const std::int32_t maxCan = state->user.maxCan;
  Buy("qv_warhorn_subscribe");
  EXPECT_EQ(state->user.maxCan, maxCan + 10);

  RestartGame();
  EXPECT_TRUE(iap->warhornSubscribe);
  EXPECT_EQ(state->user.maxCan, maxCan + 10);
  // A renewal arrives as a new transaction of the same subscription.
  kx::svc::Purchase renewal;
  renewal.product = *iap->store()->WithID("qv_warhorn_subscribe");
  renewal.transactionId = "GPA.renewal";
  // Taken after the restart and right before the renewal, so the 30 expected below come from the
  // renewal alone.
  const std::int64_t cash = state->user.cash;
  EXPECT_EQ(iap->ProcessPurchase(renewal), kx::svc::PurchaseProcessingResult::Complete);
  // Still 10 above the start and not 20: the raised maximum belongs to the subscription, while the
  // cash comes with every transaction.
  EXPECT_EQ(state->user.maxCan, maxCan + 10);
  EXPECT_EQ(state->user.cash, cash + 30);
}

}  // namespace
