#pragma once
// The level-up panels' shared base: one owned item raised by one level per request, the item
// at its current and next level on top, the next level's needs and the player's holdings below,
// and the gauge effect after an upgrade. The panels keep level rules of their own (the highest
// level is grade x 10, a general's 12; the item stays below the account level) and show no
// warning: a request that is not allowed is ignored. A panel is given its card only through
// InitUpPage; nothing in the lobby opens one yet.
//
// UpPage           the base of the four (weapons_up_page.h and the experience panels below)
// ExpUpPage        the panels levelled with experience items: bodies, wheels, generals

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/persistent_call.h"
#include "engine/ui/text.h"
#include "equipment/item_base.h"
#include "foundation/records/inven_item.h"
#include "state/e_table_name.h"

class LobbyPage;
class StateManager;
class UserData;

/// What the next level of a panel's item needs, from that level's row.
struct UpCost {
  int exp = 0;
  int pieces = 0;
  int nuts = 0;
  int stones = 0;
};

class UpPage : public kx::Component {
 public:
  /// Takes the card, resets the choice, draws both halves.
  virtual void InitUpPage(ItemBase* item) = 0;
  /// The item at `cuLevel` and at `nextLevel`.
  virtual void UpdateTopUI(ItemBase* item) = 0;
  /// The next level's needs against the player's holdings; sets the costs.
  virtual void UpdateBottomUI(ItemBase* item) = 0;
  /// Animates the gauge after an upgrade, then shows the new level, frees the page and saves.
  kx::Routine UpgradeEffect();

  /// The page's busy flag (shared with the page); true without a page.
  bool IsBusy() const;

 protected:
  /// The equipment page of the panel's kind.
  virtual LobbyPage* Page() const = 0;
  /// The card the panel shows (the derived panels keep it in their own field).
  virtual ItemBase* Card() const = 0;
  /// How the effect runs: its gauge, its speed per second, and whether a finished pass starts
  /// the gauge again from empty (else it holds full).
  struct EffectRun {
    kx::GameObject* fill = nullptr;
    float speed = 0.0f;
    bool wrapToEmpty = false;
  };
  virtual EffectRun Effect() const = 0;
  /// The levels the effect fills: nextLevel - cuLevel.
  virtual int EffectPasses() const = 0;
  /// Run once the panel shows the new level: the page picks the change up.
  virtual void RefreshPage() {}
  /// The refresh of the body, wheel and general pages: their UpdateSelectItem of the card.
  template <class P>
  void UpdateSelectOn(P* page) const {
    const ItemBase* card = Card();
    if (page != nullptr && card != nullptr)
      page->UpdateSelectItem(card->item.id, card->item.itemcode);
  }

  /// Writes "held / cost" of nuts into `nutText` and, for the four brands, of the brand's stones
  /// into `stoneText` with the brand's stone icon; another brand leaves both as they were.
  static void DrawPrices(const UserData& user, const std::string& brand, int nutCost, int stoneCost,
                         kx::Text* nutText, kx::Text* stoneText, kx::Image* stoneIcon);
  /// Whether the player can pay `nuts` and, for the four brands, `stones` of `brand`.
  static bool CanPay(const UserData& user, const std::string& brand, int nuts, int stones);
  /// Takes `nuts` and, for the four brands, `stones` of `brand`.
  static void Pay(UserData& user, const std::string& brand, int nuts, int stones);
  /// The owned entry of id `id` in `list`; nullptr when none.
  static InvenItem* Owned(std::vector<InvenItem>& list, std::int64_t id);

  /// Sets the horizontal scale of a gauge's fill (the other axes unchanged).
  static void SetFill(kx::GameObject* fill, float x);
  /// Sets the page busy and starts the effect on this panel.
  void StartEffect();
  /// A panel hidden while its effect runs: the page is freed and the record saved.
  void OnDisable() override;

 private:
  /// The effect's last step: InitUpPage, the page refresh, the page freed, the save.
  void FinishEffect();
  bool effectRunning_ = false;
};

/// The body, wheel and general panels: levelled with experience items of four sizes (chosen one
/// unit at a time or by auto-fill, taken only by the upgrade), the item's own pieces and nuts;
/// bodies and wheels also need a full gauge and pay brand stones.
class ExpUpPage : public UpPage {
 public:
  /// The four sizes in their order: small, medium, large, extra large.
  static constexpr int kSizes = 4;

  // --- fields, in the panels' order (the top texts are the derived panels') ----------------
  kx::Ref<kx::Text> uiExpAmountText;
  kx::Ref<kx::Text> uiPartAmountText;
  kx::Ref<kx::Text> uiPriceNut;
  kx::Ref<kx::Text> uiPriceBrand;
  kx::Ref<kx::GameObject> objExpFill;
  kx::Ref<kx::GameObject> objPartFill;
  int gageExp = 0;
  int gageMaxExp = 0;
  int gainExp = 0;
  int gagePartExp = 0;
  int gagePartMaxExp = 0;
  int cuLevel = 0;
  int nextLevel = 0;
  int gainNutCost = 0;
  int gainBrandCost = 0;
  kx::Ref<ItemBase> selectItem;
  float firstExpScale = 0.0f;
  kx::Ref<kx::Text> uiUseSmall, uiUseMedium, uiUseLarge, uiUseXLarge;
  kx::Ref<kx::Text> uiSmallExp, uiMediumExp, uiLargeExp, uiXLargeExp;
  int sExpCount = 0, mExpCount = 0, lExpCount = 0, xExpCount = 0;
  int sUseCount = 0, mUseCount = 0, lUseCount = 0, xUseCount = 0;

  void InitUpPage(ItemBase* item) override;
  void UpdateBottomUI(ItemBase* item) override;

  /// Choose one more unit of a size: refused while busy, with the gauge full, with none held
  /// or every held unit (counted at initialisation) already chosen.
  void UseSmallExp();
  void UseMediumExp();
  void UseLargeExp();
  void UseXLargeExp();
  /// Choose one unit fewer: refused while busy, with none chosen, or when the count held now
  /// is below the count chosen.
  void RemoveSmallExp();
  void RemoveMediumExp();
  void RemoveLargeExp();
  void RemoveXLargeExp();
  /// Chooses units, smallest size first, until the gauge is full or none is left.
  void AutoRegistItem();

  /// Makes the choosing operations above callable from the buttons of panel class `T`
  /// (registered as `type`).
  template <class T>
  static bool RegisterChoosing(const char* type);

 protected:
  /// What differs between the body, wheel and general panels besides their top part.
  struct Kind {
    /// The experience item codes, small to extra large.
    std::array<const char*, kSizes> codes;
    std::vector<InvenItem> UserData::*owned;
    ETableName table;
    void (StateManager::*refreshEquip)();
    void (StateManager::*countUp)();
    /// Bodies and wheels: the upgrade needs a full gauge and pays stones.
    bool machinePart;
  };
  virtual const Kind& KindOf() const = 0;
  /// The next level's needs; nothing when the level table has no row for it.
  virtual std::optional<UpCost> NextCost() const = 0;
  virtual int MaxLevel() const = 0;
  /// The brand stone's icon (bodies and wheels).
  virtual kx::Image* StoneIcon() const { return nullptr; }

  /// The upgrade of the three panels (UpgradeBody, UpgradeWheel, UpgradeGeneral).
  void Upgrade();

  ItemBase* Card() const override;
  EffectRun Effect() const override;
  int EffectPasses() const override { return nextLevel - cuLevel; }

 private:
  void UseExp(int size);
  void RemoveExp(int size);
  bool AtMax() const;
  /// Chosen units of a size, and units held at initialisation.
  int& UseCount(int size);
  int& HeldCount(int size);
  /// The next level's row as drawn last; nothing when the level table has none.
  std::optional<UpCost> cost_;
};

template <class T>
bool ExpUpPage::RegisterChoosing(const char* type) {
  using Choice = void (ExpUpPage::*)();
  static constexpr std::pair<const char*, Choice> kChoices[] = {
      {"UseSmallExp", &ExpUpPage::UseSmallExp},
      {"UseMediumExp", &ExpUpPage::UseMediumExp},
      {"UseLargeExp", &ExpUpPage::UseLargeExp},
      {"UseXLargeExp", &ExpUpPage::UseXLargeExp},
      {"RemoveSmallExp", &ExpUpPage::RemoveSmallExp},
      {"RemoveMediumExp", &ExpUpPage::RemoveMediumExp},
      {"RemoveLargeExp", &ExpUpPage::RemoveLargeExp},
      {"RemoveXLargeExp", &ExpUpPage::RemoveXLargeExp},
      {"AutoRegistItem", &ExpUpPage::AutoRegistItem}};
  bool all = true;
  for (const auto& entry : kChoices) {
    // A plain copy: clang cannot capture a structured binding.
    const auto choice = entry.second;
    all = kx::UiMethods::Register(type, entry.first,
                                  [choice](kx::Component& c, const nlohmann::json&) {
                                    (static_cast<T&>(c).*choice)();
                                  }) &&
          all;
  }
  return all;
}
