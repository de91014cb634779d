// The collection book as a player meets it, in local-save and in server mode: the lobby's entry
// registers what the player owns, the book (opened by an input script from the main page) counts
// and lights it, a new item registers at the next entry; in server mode every code has exactly
// one "Collection_table" row, a row the server refused is sent at the next entry, and after a
// relaunch the list and the rows still agree.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/io/clock.h"
#include "lobby/collections_page.h"
#include "lobby/lobby_ui.h"
#include "services/fault_injector.h"
#include "services/server_value.h"
#include "tests/e2e/lobby_e2e_fixture.h"
#include "tests/lobby/collection_rows.h"

namespace {

const std::string kMain = "Lobby/Pages/MainLobby";
const std::string kBook = "Lobby/Pages/CollectionsPage";

class CollectionsE2E : public lobby_e2e::LobbyRunTest {
 protected:
  /// From the title's touch area into the lobby, the story and the lobby tutorial behind.
  void EnterLobby() {
    PastTheTutorials();
    TapByScript({"Canvas/Touch"}, 2);
    ASSERT_TRUE(LoadedScene("Lobby"));
    ASSERT_TRUE(MainPageSettled());
  }

  /// The codes of the owned weapons, bodies, wheels and tools, each once, in the record's order.
  std::vector<std::string> OwnedCodes() {
    std::vector<std::string> codes;
    for (const auto* list : {&User().invenWeaponItems, &User().invenBodyItems,
                             &User().invenWheelItems, &User().invenToolItems})
      for (const InvenItem& item : *list)
        if (std::find(codes.begin(), codes.end(), item.itemcode) == codes.end())
          codes.push_back(item.itemcode);
    return codes;
  }

  /// The record's list holds every owned code (the entry routine has registered them).
  bool Registered(int maxFrames = 300) {
    return harness->RunUntil(
        [this] {
          for (const std::string& code : OwnedCodes())
            if (std::count(User().collectionDatas.begin(), User().collectionDatas.end(), code) != 1)
              return false;
          return true;
        },
        maxFrames);
  }

  std::vector<std::string> ServerCodes() {
    return lobby_test::ServerCollectionCodes(Core::BM()->services()->Server());
  }

  static std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  }

  /// Server mode: one row per listed code, nothing else.
  void RowsMatchTheRecord(const std::string& when) {
    SCOPED_TRACE(when);
    if (!GetParam()) return;
    EXPECT_EQ(Sorted(ServerCodes()), Sorted(User().collectionDatas));
  }

  CollectionsPage* Book() {
    return dynamic_cast<CollectionsPage*>(LobbyUI::instance->dicPageList["CollectionsPage"].Get());
  }

  /// "owned / total" of a brand's kind as the book counts it.
  std::string Count(const std::string& brand, const std::string& type) {
    const std::vector<const ItemInfo*> rows = CollectionsPage::GroupRows(brand, type);
    const auto owned = std::count_if(rows.begin(), rows.end(), [this](const ItemInfo* r) {
      return std::count(User().collectionDatas.begin(), User().collectionDatas.end(), r->itemCode) >
             0;
    });
    return std::to_string(owned) + " / " + std::to_string(rows.size());
  }
};

TEST_P(CollectionsE2E, OwnedItemsFillTheBookAndTheServerRowsFollowTheRecord) {
  const bool server = GetParam();
  StartAtTitle(KeptFolder());
  EnterLobby();
  ASSERT_TRUE(Registered());
  ASSERT_FALSE(User().collectionDatas.empty());
  RowsMatchTheRecord("the first entry");

  // The book from the main page's button: the starter machine's brand counts and lights.
  TapByScript({kMain + "/Content/CollectionBtn"}, 5);
  ASSERT_EQ(LobbyUI::instance->CurrentPageName(), "CollectionsPage");
  CollectionsPage* book = Book();
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(TextAt(kBook + "/Content/Types/Type_Weapon/Count"), Count("KMD", "Weapon"));
  EXPECT_EQ(TextAt(kBook + "/Content/Types/Type_Body/Count"), Count("KMD", "Body"));
  EXPECT_EQ(TextAt(kBook + "/Content/Types/Type_Wheel/Count"), Count("KMD", "Wheel"));
  const std::string starterWeapon = User().invenWeaponItems.front().itemcode;
  const auto weapons = CollectionsPage::GroupRows("KMD", "Weapon");
  for (std::size_t i = 0; i < weapons.size(); ++i)
    if (weapons[i]->itemCode == starterWeapon) {
      EXPECT_EQ(book->wpwhItems[i]->image->color, kx::Color::white());
    }
  // The kind choice: the first one arms the book, the second draws the bodies.
  TapByScript({kBook + "/Content/Types/Type_Body", kBook + "/Content/Types/Type_Body"}, 5);
  EXPECT_TRUE(Shown(kBook + "/Content/BodyCollections"));
  EXPECT_FALSE(Shown(kBook + "/Content/WpWhCollections"));

  // A new weapon registers at the next entry; in server mode its first row is refused and the
  // entry after sends it.
  Core::STATE()->AddWeaponItem("WP_IMT_004", Core::STATE()->NewItemId(), 0);
  if (server)
    Core::BM()->services()->Server().Faults().Arm(kx::svc::FaultKind::ServerError, "InsertPrivate");
  TapByScript({kBook + "/Back"}, 5);
  ASSERT_TRUE(Registered());
  if (server) {
    EXPECT_EQ(Core::BM()->pendingCollections, std::vector<std::string>{"WP_IMT_004"});
    const std::vector<std::string> rows = ServerCodes();
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "WP_IMT_004"), 0);
  }
  TapByScript({kMain + "/Content/StageBtn", "Lobby/Pages/ChapterPage/Back"}, 10);
  harness->Step(30);
  EXPECT_TRUE(Core::BM() == nullptr || Core::BM()->pendingCollections.empty());
  RowsMatchTheRecord("after the refused row was sent again");
  TapByScript({kMain + "/Content/CollectionBtn"}, 5);
  TapByScript({kBook + "/Content/Brands/Brand_IMT"}, 5);  // armed already: the counts refresh
  EXPECT_EQ(TextAt(kBook + "/Content/Types/Type_Weapon/Count"), "1 / 12");

  // The next launch: the list comes from the server's rows (or the player file) and the entry
  // registers what it lacks, still one row per code.
  Boot(server, /*tutorial=*/true, KeptFolder());
  ASSERT_TRUE(WaitShown("Canvas/Touch", 400));
  if (server) {
    EXPECT_EQ(Sorted(User().collectionDatas), Sorted(ServerCodes()));
  }
  EnterLobby();
  ASSERT_TRUE(Registered());
  RowsMatchTheRecord("after the relaunch");
  if (server) {
    EXPECT_EQ(
        std::count(User().collectionDatas.begin(), User().collectionDatas.end(), "WP_IMT_004"), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(BothModes, CollectionsE2E, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "LocalSave"; });

}  // namespace
