#pragma once
// The collection book: every weapon, body, wheel and tool by brand and kind, the owned ones lit.
//
// A brand group is the display rows (table order) whose code's second "_" part is the brand
// ("WP_KMD_001"); the tools ("TO") are grouped by the part they fit, the second part "BD", "WP"
// or "WH" ("TO_WP_019"). Card k of a panel shows the group's k-th row. What is owned is the
// record's collection list, which only grows: ItemListCheck adds the codes of the inventory.

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/text.h"
#include "foundation/tables/item_rows.h"
#include "lobby/collection_items.h"
#include "lobby/lobby_page.h"

class CollectionsPage : public LobbyPage {
 public:
  kx::Ref<kx::GameObject> objBodyCollections;
  kx::Ref<kx::GameObject> objWpWhCollections;
  kx::Ref<kx::GameObject> objToolCollections;
  /// The body grid (3 cells a row), the weapon-and-wheel grid and the tool grid (6 a row).
  kx::Ref<kx::GridLayoutGroup> contentsLayout1;
  kx::Ref<kx::GridLayoutGroup> contentsLayout2;
  kx::Ref<kx::GridLayoutGroup> contentsLayout3;
  /// "KMD", "IMT", "288", "SVH" or "TO" (tools).
  std::string nowBrand = "KMD";
  /// "Body", "Weapon" or "Wheel".
  std::string nowType = "Weapon";
  int nowCount = 0;
  /// The page has had its first kind or brand choice.
  bool isFirst = false;
  std::vector<kx::Ref<CollectionItems>> bodyItems;
  std::vector<kx::Ref<CollectionItems>> wpwhItems;
  std::vector<kx::Ref<CollectionItems>> toolItems;
  kx::Ref<kx::Text> brandName;
  kx::Ref<kx::Text> text_1st;
  kx::Ref<kx::Text> text_2st;
  kx::Ref<kx::Text> weaponCountText;
  kx::Ref<kx::Text> bodyCountText;
  kx::Ref<kx::Text> wheelCountText;

  /// Run once by the lobby shell while the lobby is set up: the "KMD" weapons drawn.
  void Init();
  void OpenPage() override;
  /// The kind choice. The first choice after Init (of either kind) only stores its value.
  void TypeClick(std::string type);
  /// The brand choice; after the first choice it refreshes the counts too.
  void BrandCheck(std::string brand);
  /// Draws the current group's pictures on its panel and shows only that panel.
  void CollectionItemsView();
  void BrandTextView();
  /// Owned cards white, the others dark (only once anything is owned).
  void GetItemColorCheck();
  /// "owned / total" for each kind of the current brand.
  void ItemCountText();
  /// Registers every owned weapon, body, wheel and tool code not yet in the collection (and,
  /// logged in, stores it on the server; codes the server refused earlier are sent again).
  void ItemListCheck();
  /// Bound to no control: logs "Click".
  void ProjectileBtnClick();

  /// The display rows of `brand`'s group of `type` ("Body", "Weapon", anything else: wheels),
  /// in table order; for "TO" the tools fitting that part.
  static std::vector<const ItemInfo*> GroupRows(const std::string& brand, const std::string& type);

 private:
  void SetCellSizes();
  /// After a choice was stored: a refresh (with the counts when `counts`).
  void Choose(bool counts);

  bool drawLater_ = false;
};
