/*
 * Fills a fixed set of scene cards with the item rows of the chosen brand and kind, then colours
 * them by ownership and writes the brand texts and counts. TypeClick and BrandCheck store the
 * choice in nowType and nowBrand, and the drawing methods read it from there. Both the pictures
 * and the colours walk GroupRows in the same order, so the k-th row always meets the k-th card.
 * Init must run first, because it collects the cards. ItemListCheck works apart from the drawing
 * and extends the collection list from the inventory.
 */
#include "lobby/collections_page.h"

#include <algorithm>
#include <utility>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/ui/persistent_call.h"
#include "engine/ui/rect_transform.h"
#include "foundation/boot/core.h"
#include "foundation/rules/util_function.h"
#include "foundation/tables/resource_manager.h"
#include "foundation/ui/sprite.h"
#include "stage_ui/name_parts.h"
#include "state/back_end_manager.h"
#include "state/state_manager.h"

KX_COMPONENT(CollectionsPage, key, canvasGroup, checkMaker, objBodyCollections, objWpWhCollections,
             objToolCollections, contentsLayout1, contentsLayout2, contentsLayout3, nowBrand,
             nowType, bodyItems, wpwhItems, toolItems, brandName, text_1st, text_2st,
             weaponCountText, bodyCountText, wheelCountText);
KX_UI_METHOD_ARG(CollectionsPage, TypeClick, std::string);
KX_UI_METHOD_ARG(CollectionsPage, BrandCheck, std::string);
KX_UI_METHOD(CollectionsPage, ProjectileBtnClick);

namespace {

constexpr float kBarWidth = 20.0f;  // the scroll bar beside each grid
const kx::Color kNotOwned{0.0f, 0.0f, 0.0f, 0.4f};

// Returns a reference, so the case without a state needs a static empty list that outlives the
// call.
const std::vector<std::string>& Collection() {
  static const std::vector<std::string> none;
  const StateManager* state = Core::STATE();
  return state == nullptr ? none : state->user.collectionDatas;
}

bool Owned(const std::vector<std::string>& list, const std::string& code) {
  return std::find(list.begin(), list.end(), code) != list.end();
}

// Counts table rows found in the collection, not collection entries, so codes of other brands or
// kinds never raise the number.
int OwnedCount(const std::vector<const ItemInfo*>& rows) {
  const std::vector<std::string>& list = Collection();
  return static_cast<int>(std::count_if(
      rows.begin(), rows.end(), [&](const ItemInfo* r) { return Owned(list, r->itemCode); }));
}

/// The cards of a panel in sibling order; the hidden ones are left out (the page itself is hidden
/// while the shell sets it up, so only the cards' own flags count).
std::vector<kx::Ref<CollectionItems>> ShownCards(kx::GameObject* panel) {
  std::vector<kx::Ref<CollectionItems>> out;
  if (panel == nullptr) return out;
  for (CollectionItems* card : panel->GetComponentsInChildren<CollectionItems>(true))
    if (card->gameObject()->activeSelf()) out.emplace_back(card);
  return out;
}

// Sizes the cells so that perRow of them fit the grid's width after padding, spacing and the
// scroll bar. A missing grid or one without a rect transform keeps its cell size.
void SquareCells(kx::GridLayoutGroup* grid, int perRow) {
  if (grid == nullptr) return;
  auto* rect = dynamic_cast<kx::RectTransform*>(grid->transform());
  if (rect == nullptr) return;
  const float side =
      UtilFunction::GetCellSize(rect->rect().width, static_cast<float>(grid->padding.left),
                                static_cast<float>(grid->padding.right), grid->spacing.x,
                                static_cast<float>(perRow), kBarWidth);
  grid->cellSize = kx::Vector2{side, side};
}

void SetShown(kx::GameObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}

void SetText(const kx::Ref<kx::Text>& label, const std::string& value) {
  if (kx::Text* t = label.Get()) t->text = value;
}

}  // namespace

// The returned pointers lead into the resource tables and hold only while those lists are not
// changed. Without a resource manager the group is empty.
std::vector<const ItemInfo*> CollectionsPage::GroupRows(const std::string& brand,
                                                        const std::string& type) {
  std::vector<const ItemInfo*> out;
  const ResourceManager* rss = Core::RSS();
  if (rss == nullptr) return out;
  const bool tools = brand == "TO";
  const std::vector<ItemInfo>* table = nullptr;
  std::string part = brand;
  if (tools) {
    table = &rss->toolInfo.toolList;
    // A tool's second code part names what it fits, so brand "TO" with type "Weapon" looks for
    // "WP" and finds "TO_WP_019".
    part = type == "Body" ? "BD" : type == "Weapon" ? "WP" : "WH";
  } else {
    table = type == "Body"     ? &rss->bodyInfo.bodyList
            : type == "Weapon" ? &rss->weaponInfo.weaponList
                               : &rss->wheelInfo.wheelList;
  }
  for (const ItemInfo& row : *table)
    if (stage_ui::NamePart(row.itemCode, 1) == part) out.push_back(&row);
  return out;
}

void CollectionsPage::Init() {
  nowBrand = "KMD";
  nowType = "Weapon";
  nowCount = 0;
  isFirst = false;
  SetCellSizes();
  // The cards are collected before the first drawing, which hides the surplus ones; ShownCards
  // would leave those out, and a larger group could not use them later.
  bodyItems = ShownCards(objBodyCollections.Get());
  wpwhItems = ShownCards(objWpWhCollections.Get());
  toolItems = ShownCards(objToolCollections.Get());
  CollectionItemsView();
  BrandTextView();
  GetItemColorCheck();
  ItemCountText();
  // A lobby started on its own (a developer run) is set up before the tables are loaded: its
  // first opening draws the pictures instead.
  const ResourceManager* rss = Core::RSS();
  drawLater_ = rss == nullptr || rss->weaponInfo.weaponList.empty();
}

void CollectionsPage::OpenPage() {
  LobbyPage::OpenPage();
  // Pictures are otherwise drawn only by Init and by a choice, so the postponed drawing happens
  // once, on this opening.
  if (drawLater_) {
    drawLater_ = false;
    CollectionItemsView();
  }
  // Refreshed at each opening, since the collection may have grown while the page was closed.
  BrandTextView();
  GetItemColorCheck();
  ItemCountText();
  // The cells are measured again at each opening until the first choice; after that they keep
  // their size.
  if (!isFirst) SetCellSizes();
}

void CollectionsPage::SetCellSizes() {
  SquareCells(contentsLayout1.Get(), 3);
  SquareCells(contentsLayout2.Get(), 6);
  SquareCells(contentsLayout3.Get(), 6);
}

void CollectionsPage::TypeClick(std::string type) {
  nowType = std::move(type);
  Choose(false);
}

void CollectionsPage::BrandCheck(std::string brand) {
  nowBrand = std::move(brand);
  Choose(true);
}

// The totals depend on the brand and not on the kind, so only a brand choice asks for counts.
void CollectionsPage::Choose(bool counts) {
  if (!isFirst) {  // the first choice after the set-up only arms the book
    isFirst = true;
    return;
  }
  CollectionItemsView();
  BrandTextView();
  GetItemColorCheck();
  if (counts) ItemCountText();
}

void CollectionsPage::CollectionItemsView() {
  nowCount = 0;
  const bool tools = nowBrand == "TO";
  // Tools have one panel and one picture folder for all kinds, so nowType only narrows their rows.
  // For the other brands the kind picks the panel, and a weapon of "KMD" loads from
  // "ItemImage/Weapon/WP_KMD/".
  std::vector<kx::Ref<CollectionItems>>* cards = &toolItems;
  std::string folder = "ItemImage/ToolItem/";
  if (!tools && nowType == "Body") {
    cards = &bodyItems;
    folder = "ItemImage/Body/BD_" + nowBrand + "/";
  } else if (!tools) {
    cards = &wpwhItems;
    folder =
        (nowType == "Weapon" ? "ItemImage/Weapon/WP_" : "ItemImage/Wheel/WH_") + nowBrand + "/";
  }
  const std::vector<const ItemInfo*> rows = GroupRows(nowBrand, nowType);
  // Rows beyond the last card are not shown; the warning tells that the scene has too few cards
  // for the table.
  if (rows.size() > cards->size())
    kx::Debug::LogWarning("CollectionsPage: " + nowBrand + " " + nowType + " has " +
                          std::to_string(rows.size()) + " items for " +
                          std::to_string(cards->size()) + " cards");
  for (const ItemInfo* row : rows) {
    if (nowCount >= static_cast<int>(cards->size())) break;
    if (CollectionItems* card = (*cards)[nowCount].Get()) {
      if (kx::Image* picture = card->image.Get()) {
        const auto sprite = Sprite::Load(folder + row->itemImage);
        // A picture that fails to load clears the sprite, so the card doesn't keep the image of
        // the group shown before.
        picture->sprite = sprite ? sprite->path : std::string();
      }
      card->ActiveOnOff(true);
    }
    // Counts even when the card reference is empty, which keeps later rows on their own cards.
    ++nowCount;
  }
  // Hides what a larger group left behind: with 8 rows and 12 cards, cards 8 to 11 go off.
  for (std::size_t i = static_cast<std::size_t>(nowCount); i < cards->size(); ++i)
    if (CollectionItems* card = (*cards)[i].Get()) card->ActiveOnOff(false);
  // The pointer chosen above tells which panel is in use, so exactly one of the three is shown.
  SetShown(objBodyCollections.Get(), cards == &bodyItems);
  SetShown(objWpWhCollections.Get(), cards == &wpwhItems);
  SetShown(objToolCollections.Get(), cards == &toolItems);
}

void CollectionsPage::BrandTextView() {
  const ResourceManager* rss = Core::RSS();
  if (rss == nullptr) return;
  const auto it = rss->brandTextInfo.dicBrandText.find(nowBrand);
  if (it == rss->brandTextInfo.dicBrandText.end()) {
    kx::Debug::LogWarning("CollectionsPage: no brand text for " + nowBrand);
    // An unknown brand leaves the texts of the previous one in place.
    return;
  }
  SetText(brandName, it->second->brand[0]);
  SetText(text_1st, it->second->text_1[0]);
  SetText(text_2st, it->second->text_2[0]);
}

// Weapons and wheels share their cards, so the colours have to be set again whenever the group
// changes. The index advances as in CollectionItemsView, which keeps each colour on its own item's
// card.
void CollectionsPage::GetItemColorCheck() {
  nowCount = 0;
  const std::vector<std::string>& list = Collection();
  if (list.empty()) return;  // nothing owned yet: the pictures keep their scene colour
  const bool tools = nowBrand == "TO";
  const std::vector<kx::Ref<CollectionItems>>& cards = tools               ? toolItems
                                                       : nowType == "Body" ? bodyItems
                                                                           : wpwhItems;
  for (const ItemInfo* row : GroupRows(nowBrand, nowType)) {
    if (nowCount >= static_cast<int>(cards.size())) break;
    if (CollectionItems* card = cards[nowCount].Get(); card != nullptr && card->image)
      card->image->color = Owned(list, row->itemCode) ? kx::Color::white() : kNotOwned;
    ++nowCount;
  }
}

void CollectionsPage::ItemCountText() {
  // Takes the kind as a parameter instead of nowType, so all three labels are filled whichever
  // kind is on view. For "TO" the weapon label counts the tools that fit weapons.
  const auto count = [this](const kx::Ref<kx::Text>& label, const std::string& type) {
    const std::vector<const ItemInfo*> rows = GroupRows(nowBrand, type);
    SetText(label, std::to_string(OwnedCount(rows)) + " / " + std::to_string(rows.size()));
  };
  count(weaponCountText, "Weapon");
  count(bodyCountText, "Body");
  count(wheelCountText, "Wheel");
}

void CollectionsPage::ItemListCheck() {
  StateManager* state = Core::STATE();
  if (state == nullptr) return;
  BackEndManager* bm = Core::BM();
  // Logged in, and the start-up load read the server's list: after a failed read the list is
  // short and every code would be sent again.
  const bool online = bm != nullptr && bm->IsSyncAllowed();
  // Codes the server refused at an earlier registration first: they are listed already, so the
  // walk below would never send them.
  if (online) bm->RetryPendingCollections();
  UserData& user = state->user;
  for (const std::vector<InvenItem>* list : {&user.invenWeaponItems, &user.invenBodyItems,
                                             &user.invenWheelItems, &user.invenToolItems}) {
    for (const InvenItem& item : *list) {
      // The list grows inside the loop, so a second copy of the same item is found here and
      // neither listed nor sent twice.
      if (Owned(user.collectionDatas, item.itemcode)) continue;
      user.collectionDatas.push_back(item.itemcode);
      if (online) bm->InsertCollections(item.itemcode);
    }
  }
}

void CollectionsPage::ProjectileBtnClick() {
  kx::Debug::LogError("Click");
}
