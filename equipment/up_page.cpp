/*
 * Does the shared work of the level-up panels: price lines, payment, the gauge effect, and the
 * choice of experience items with the level step. InitUpPage loads the card and the held counts;
 * UseExp and RemoveExp change the chosen units and redraw through UpdateBottomUI. That redraw also
 * stores the costs and gauge limits which Upgrade tests, so it has to run before Upgrade. Upgrade
 * writes the new level to the stored entry and the card, then StartEffect locks the page.
 * FinishEffect, or OnDisable if the panel is hidden first, unlocks it and saves.
 */
#include "equipment/up_page.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "equipment/equip_rules.h"
#include "equipment/item_base.h"
#include "equipment/weapons_page_support.h"
#include "foundation/boot/core.h"
#include "foundation/rules/util_function.h"
#include "foundation/sound/sound_manager.h"
#include "foundation/tables/resource_manager.h"
#include "lobby/lobby_page.h"
#include "lobby/lobby_ui.h"
#include "state/state_manager.h"

using weapons_page::SetText;

namespace {

float FillOf(const kx::GameObject* fill) {
  return fill != nullptr ? fill->transform()->localScale().x : 0.0f;
}

}  // namespace

// A bar's fill is its local x scale, from 0 for empty to 1 for full; y and z are kept.
void UpPage::SetFill(kx::GameObject* fill, float x) {
  if (fill == nullptr) return;
  kx::Vector3 scale = fill->transform()->localScale();
  scale.x = x;
  fill->transform()->SetLocalScale(scale);
}

// --- the base ------------------------------------------------------------------------------------

bool UpPage::IsBusy() const {
  const LobbyPage* page = Page();
  // A panel without a page counts as busy, so its handlers refuse.
  return page == nullptr || page->isProceeding;
}

void UpPage::DrawPrices(const UserData& user, const std::string& brand, int nutCost, int stoneCost,
                        kx::Text* nutText, kx::Text* stoneText, kx::Image* stoneIcon) {
  SetText(nutText, equip::PieceLine(user.gold, nutCost));
  const equip::Brand* found = equip::FindBrand(brand);
  // An unknown brand still gets its nut price; the stone text and icon keep what they showed.
  if (found == nullptr) return;
  if (stoneIcon != nullptr)
    if (const ResourceManager* rss = Core::RSS()) {
      const auto sprite = rss->GetUIImage(std::string(found->stoneIcon));
      stoneIcon->sprite = sprite ? sprite->path : std::string();
    }
  // The brand entry holds a pointer to the UserData member that counts its stones.
  SetText(stoneText, equip::PieceLine(user.*(found->stones), stoneCost));
}

bool UpPage::CanPay(const UserData& user, const std::string& brand, int nuts, int stones) {
  if (user.gold < nuts) return false;
  const std::int64_t* held = equip::BrandStones(user, brand);
  // A brand without a stone counter asks for no stones. Having exactly the price is enough: 500
  // gold pays 500 nuts.
  return held == nullptr || *held >= stones;
}

// Subtracts without testing the balance, so the caller must have checked the same amounts first.
void UpPage::Pay(UserData& user, const std::string& brand, int nuts, int stones) {
  user.gold -= nuts;
  if (std::int64_t* held = equip::BrandStones(user, brand)) *held -= stones;
}

// The pointer goes into the vector and is invalid once entries are inserted or erased.
InvenItem* UpPage::Owned(std::vector<InvenItem>& list, std::int64_t id) {
  const auto it =
      std::find_if(list.begin(), list.end(), [id](const InvenItem& e) { return e.id == id; });
  return it != list.end() ? &*it : nullptr;
}

void UpPage::StartEffect() {
  if (LobbyPage* page = Page()) page->isProceeding = true;
  // Set before the effect starts, so that OnDisable can tell an interrupted effect from an idle
  // panel.
  effectRunning_ = true;
  // A hidden panel runs no routine: it shows the new level at once.
  if (gameObject()->activeInHierarchy())
    StartRoutine(UpgradeEffect());
  else
    FinishEffect();
}

kx::Routine UpPage::UpgradeEffect() {
  const EffectRun run = Effect();
  int passes = EffectPasses();
  float x = FillOf(run.fill);
  LobbyUI* lobby = LobbyUI::instance.Get();
  SoundManager* sound = Core::SOUND();
  const std::string key = lobby != nullptr ? lobby->levelGage_ExKey : std::string();
  if (!key.empty() && sound != nullptr)
    sound->PlayEffectSound(lobby->lobbyAudio.Get(), key, key, 1);
  while (passes > 0) {
    // Starts from the bar's present scale. At speed 2 and a step of 0.02 s, x grows by 0.04, about
    // 25 steps from empty to full.
    x += run.speed * kx::Time::fixedDeltaTime();
    // A wrapping bar restarts at 0 for its next pass. The other kind is held at 1, so any further
    // pass ends on the following step.
    if (run.wrapToEmpty ? x > 1.0f : x >= 1.0f) {
      passes -= 1;
      x = run.wrapToEmpty ? 0.0f : 1.0f;
    }
    SetFill(run.fill, x);
    co_await kx::WaitFixedStep{};
  }
  if (!key.empty() && sound != nullptr) sound->StopEffectSoundLoop();
  // Leaves the finished bar on view for a frame before the panel is redrawn for the new level.
  co_await kx::NextFrame{};
  FinishEffect();
}

void UpPage::FinishEffect() {
  effectRunning_ = false;
  // Loading the card again picks up its raised level and resets the chosen units. Without a card
  // the page is still unlocked and the record saved.
  if (ItemBase* card = Card()) {
    InitUpPage(card);
    RefreshPage();
  }
  if (LobbyPage* page = Page()) page->isProceeding = false;
  if (StateManager* state = Core::STATE()) state->SaveUserData();
}

void UpPage::OnDisable() {
  // Hiding the panel ends its routine: the page must not stay busy, and the upgrade already
  // changed the record.
  if (!effectRunning_) return;
  // Does the unlocking and saving of FinishEffect without redrawing the hidden panel.
  effectRunning_ = false;
  if (LobbyPage* page = Page()) page->isProceeding = false;
  if (StateManager* state = Core::STATE()) state->SaveUserData();
}

// --- the experience panels -----------------------------------------------------------------------

ItemBase* ExpUpPage::Card() const {
  return selectItem.Get();
}

UpPage::EffectRun ExpUpPage::Effect() const {
  // Rises by 2.0 per second, so an empty bar takes half a second, and stops at full.
  return {objExpFill.Get(), 2.0f, false};
}

// Sizes run 0 to 3 from small to extra large, in the same order as HeldCount and the kind's codes.
// The index is not checked, so it must stay below kSizes.
int& ExpUpPage::UseCount(int size) {
  static constexpr int ExpUpPage::*kUse[kSizes] = {&ExpUpPage::sUseCount, &ExpUpPage::mUseCount,
                                                   &ExpUpPage::lUseCount, &ExpUpPage::xUseCount};
  return this->*kUse[size];
}

int& ExpUpPage::HeldCount(int size) {
  static constexpr int ExpUpPage::*kHeld[kSizes] = {&ExpUpPage::sExpCount, &ExpUpPage::mExpCount,
                                                    &ExpUpPage::lExpCount, &ExpUpPage::xExpCount};
  return this->*kHeld[size];
}

bool ExpUpPage::AtMax() const {
  return cuLevel >= MaxLevel();
}

void ExpUpPage::InitUpPage(ItemBase* item) {
  const StateManager* state = Core::STATE();
  if (item == nullptr || state == nullptr) return;
  selectItem = item;
  // Zeroed before UpdateBottomUI, which records the bar's starting scale while gainExp is 0.
  gainExp = gainNutCost = gainBrandCost = 0;
  for (int size = 0; size < kSizes; ++size) UseCount(size) = 0;
  cuLevel = item->item.level;
  nextLevel = cuLevel + 1;
  for (int size = 0; size < kSizes; ++size)
    HeldCount(size) = state->GetExpItemCount(KindOf().codes[size]);
  UpdateTopUI(item);
  UpdateBottomUI(item);
}

void ExpUpPage::UpdateBottomUI(ItemBase* item) {
  const StateManager* state = Core::STATE();
  if (item == nullptr || state == nullptr) return;
  cost_ = NextCost();
  float expFill = 1.0f;
  float partFill = 1.0f;
  if (AtMax() || !cost_) {
    // No further step: the numbers of the last computation stay.
    SetText(uiExpAmountText.Get(), std::to_string(gageExp) + " / MAX");
    SetText(uiPartAmountText.Get(), std::to_string(gagePartExp) + " / MAX");
  } else {
    gageMaxExp = cost_->exp;
    // Capped at the need: 80 held plus 50 chosen against 100 shows 100. The excess is not carried
    // over, as Upgrade sets exp to 0.
    gageExp = std::min(item->item.exp + gainExp, gageMaxExp);
    gagePartExp = item->item.parts;
    gagePartMaxExp = cost_->pieces;
    SetText(uiExpAmountText.Get(), std::to_string(gageExp) + " / " + std::to_string(gageMaxExp));
    SetText(uiPartAmountText.Get(),
            std::to_string(gagePartExp) + " / " + std::to_string(gagePartMaxExp));
    expFill =
        UtilFunction::GetDivideValue(static_cast<float>(gageExp), static_cast<float>(gageMaxExp));
    // A step that needs no pieces shows a full bar; otherwise 5 of 20 gives 0.25.
    if (gagePartExp > gagePartMaxExp || gagePartMaxExp == 0)
      partFill = 1.0f;
    else if (gagePartExp == 0)
      partFill = 0.0f;
    else
      partFill = static_cast<float>(gagePartExp) / static_cast<float>(gagePartMaxExp);
  }
  // Remembers the scale before any units were chosen; Upgrade puts the bar back there so that the
  // effect rises from it.
  if (gainExp == 0) firstExpScale = expFill;
  SetFill(objExpFill.Get(), expFill);
  SetFill(objPartFill.Get(), partFill);
  const std::array<kx::Text*, kSizes> held = {uiSmallExp.Get(), uiMediumExp.Get(), uiLargeExp.Get(),
                                              uiXLargeExp.Get()};
  const std::array<kx::Text*, kSizes> used = {uiUseSmall.Get(), uiUseMedium.Get(), uiUseLarge.Get(),
                                              uiUseXLarge.Get()};
  for (int size = 0; size < kSizes; ++size) {
    SetText(held[size], std::to_string(HeldCount(size)));
    SetText(used[size], std::to_string(UseCount(size)));
  }
  // Upgrade charges these same figures. Kinds other than machine parts have no stone price.
  gainNutCost = cost_ ? cost_->nuts : 0;
  gainBrandCost = cost_ && KindOf().machinePart ? cost_->stones : 0;
  if (KindOf().machinePart)
    DrawPrices(state->user, item->brandName, gainNutCost, gainBrandCost, uiPriceNut.Get(),
               uiPriceBrand.Get(), StoneIcon());
  else
    SetText(uiPriceNut.Get(), equip::PieceLine(state->user.gold, gainNutCost));
}

void ExpUpPage::UseExp(int size) {
  const StateManager* state = Core::STATE();
  if (state == nullptr || IsBusy() || selectItem.Get() == nullptr) return;
  // Nothing more is accepted once the gauge is full, so the last unit chosen may overshoot the
  // need.
  if (gageExp >= gageMaxExp) return;
  const int held = HeldCount(size);
  if (held <= 0 || UseCount(size) >= held) return;
  gainExp += state->GetExpAmount(KindOf().codes[size]);
  UseCount(size) += 1;
  UpdateBottomUI(selectItem.Get());
}

void ExpUpPage::RemoveExp(int size) {
  const StateManager* state = Core::STATE();
  if (state == nullptr || IsBusy() || selectItem.Get() == nullptr) return;
  const int used = UseCount(size);
  if (used <= 0 || state->GetExpItemCount(KindOf().codes[size]) < used) return;
  // gainExp holds the uncapped sum, so taking a unit back undoes its full amount: 80 + 50, shown
  // as 100, returns to 80.
  gainExp -= state->GetExpAmount(KindOf().codes[size]);
  UseCount(size) -= 1;
  UpdateBottomUI(selectItem.Get());
}

void ExpUpPage::UseSmallExp() {
  UseExp(0);
}
void ExpUpPage::UseMediumExp() {
  UseExp(1);
}
void ExpUpPage::UseLargeExp() {
  UseExp(2);
}
void ExpUpPage::UseXLargeExp() {
  UseExp(3);
}
void ExpUpPage::RemoveSmallExp() {
  RemoveExp(0);
}
void ExpUpPage::RemoveMediumExp() {
  RemoveExp(1);
}
void ExpUpPage::RemoveLargeExp() {
  RemoveExp(2);
}
void ExpUpPage::RemoveXLargeExp() {
  RemoveExp(3);
}

void ExpUpPage::AutoRegistItem() {
  if (IsBusy() || selectItem.Get() == nullptr) return;
  // Takes the smallest size with units left, one at a time. UseExp refreshes gageExp through
  // UpdateBottomUI, and this test depends on that.
  while (gageExp < gageMaxExp) {
    int size = 0;
    while (size < kSizes && UseCount(size) >= HeldCount(size)) ++size;
    // With the units used up, the gauge stays partly filled and the choice is kept.
    if (size == kSizes) return;
    UseExp(size);
  }
}

void ExpUpPage::Upgrade() {
  StateManager* state = Core::STATE();
  ItemBase* card = selectItem.Get();
  if (state == nullptr || card == nullptr || IsBusy()) return;
  const Kind& kind = KindOf();
  UserData& user = state->user;
  const std::string& brand = card->brandName;
  // Refused in the panels' order; a missing next row offers no step at all.
  if (!cost_ || gagePartExp < gagePartMaxExp) return;
  // The full gauge is a condition for machine parts alone; other kinds go by pieces, nuts and
  // level.
  if (kind.machinePart && gageExp < gageMaxExp) return;
  // An item cannot pass the player's level: at item level 10, a player of level 10 is refused and
  // one of level 11 is not.
  if (user.gold < gainNutCost || AtMax() || card->item.level >= user.level) return;
  // Nuts are passed as 0 because the gold was tested just above; this tests the stones.
  if (kind.machinePart && !CanPay(user, brand, 0, gainBrandCost)) return;
  // Looked up before anything is changed, so a missing entry leaves the gold, stones and items
  // untouched.
  InvenItem* owned = Owned(user.*kind.owned, card->item.id);
  if (owned == nullptr) {
    kx::Debug::Log("level-up panel: no owned entry of id " + std::to_string(card->item.id));
    return;
  }
  SetFill(objExpFill.Get(), firstExpScale);
  // The card carries its own copy of the entry. Both need the change, since FinishEffect reloads
  // the panel from the card.
  for (InvenItem* entry : {owned, &card->item}) {
    entry->exp = 0;
    entry->level = nextLevel;
    entry->parts -= gagePartMaxExp;
  }
  Pay(user, brand, gainNutCost, kind.machinePart ? gainBrandCost : 0);
  nextLevel += 1;
  for (int size = 0; size < kSizes; ++size) {
    // The count now (not the one read at initialisation) less the units chosen; a size with
    // nothing chosen keeps its count and sends no row.
    if (UseCount(size) == 0) continue;
    const char* code = kind.codes[size];
    // Held at 0 if the stored count has dropped: 7 less 2 stores 5, while 3 less 5 stores 0.
    state->SetExpItemCount(code, std::max(0, state->GetExpItemCount(code) - UseCount(size)));
  }
  for (int size = 0; size < kSizes; ++size) UseCount(size) = 0;
  (state->*kind.refreshEquip)();
  (state->*kind.countUp)();
  state->AddSpendNutCount(gainNutCost);
  // Copied before StartEffect, which on a hidden panel finishes and saves within the call.
  const InvenItem sent = *owned;
  StartEffect();
  state->PushAsset();
  state->PushItem(kind.table, sent, false);
}
