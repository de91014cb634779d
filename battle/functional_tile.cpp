/*
 * Runs the tiles a player uses by driving onto them: gates, portals, repair, base camps and
 * treasure boxes. The wheel's trigger starts UseRoutine, which waits for the use animation and
 * then acts by the tile's kind, largely through StageInterface. enterCheck marks the wheel as
 * being on the tile, useWaiting_ the span in which leaving still cancels the use, and the player's
 * portalCheck keeps an arrival tile from firing at once. Repair adds a cooldown that FixedUpdate
 * counts down.
 */
#include "battle/functional_tile.h"

#include <string>

#include "battle/e_owner.h"
#include "battle/game_grid.h"
#include "battle/in_game_core.h"
#include "battle/mecha_factory.h"
#include "battle/player.h"
#include "battle/stage_interface.h"
#include "battle/tiles_init.h"
#include "battle/wheel.h"
#include "battle/zone_data.h"
#include "battle/zone_records.h"
#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/layer_mask.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/text/format.h"
#include "foundation/boot/core.h"
#include "foundation/tables/key_not_found.h"
#include "foundation/tables/resource_manager.h"

KX_COMPONENT(FunctionalTile, eFunctional, zoneNumber, zoneCheck, otherTile, portalNumber, isActive,
             healParticle, textMesh, delayTime, treasureParticle, boxKey, bossOtherTile, anim);

namespace {

/// The state each kind's use animation plays before the tile acts.
const char* UseStateName(EFunctionalTile kind) {
  switch (kind) {
    case EFunctionalTile::Warp:
      return "Base Layer.UsingObject_Warpgate_Active";
    case EFunctionalTile::Portal:
      return "Base Layer.UsingObject_Portal_Active";
    case EFunctionalTile::Healing:
      return "Base Layer.UsingObject_Repair_Active";
    case EFunctionalTile::BaseCamp:
      return "Base Layer.UsingObject_Camp_Active";
    case EFunctionalTile::Treasure:
      return "Base Layer.UsingObject_Treasure_Active";
    case EFunctionalTile::Boss:
      return "Base Layer.UsingObject_Boss_Active";
  }
  return "";
}

// Null while the factory, its player object or the Player component is absent, so callers must
// test the result.
Player* StagePlayer() {
  const MechaFactory* factory = MechaFactory::instance.Get();
  kx::GameObject* obj = factory != nullptr ? factory->objPlayer.Get() : nullptr;
  return obj != nullptr ? obj->GetComponent<Player>() : nullptr;
}

const Wheel* PlayerWheelOf(const kx::Collider2D* other) {
  const Wheel* wheel = other != nullptr ? other->GetComponent<Wheel>() : nullptr;
  return wheel != nullptr && wheel->eOwner == EOwner::Player ? wheel : nullptr;
}

bool StageCleared() {
  const InGameCore* stage = InGameCore::instance.Get();
  return stage != nullptr && stage->gameClear;
}

// Wider than StageCleared: gameEnd counts too. A use whose animation has finished is dropped in
// both cases, while stepping off a tile is ignored only after a clear.
bool StageOver() {
  const InGameCore* stage = InGameCore::instance.Get();
  return stage != nullptr && (stage->gameClear || stage->gameEnd);
}

/// The display row of a box item, or null for a prefix that takes no row or a code the
/// tables lack (logged).
const ItemInfo* BoxItemInfo(const ResourceManager& tables, const std::string& prefix,
                            const std::string& code) {
  // The body lookup reports a missing row with null, the other three by throwing. Both end as null
  // here, so one bad code costs only that item and the rest of the box is still granted.
  try {
    if (prefix == "BD") {
      const ItemInfo* info = tables.GetBodyInfo(code);
      if (info == nullptr) kx::Debug::Log("Treasure box: no body row " + code + ", skipped");
      return info;
    }
    if (prefix == "WH") return &tables.GetWheelInfo(code);
    if (prefix == "WP") return &tables.GetWeaponInfo(code);
    if (prefix == "TO") return &tables.GetToolInfo(code);
  } catch (const KeyNotFound&) {
    kx::Debug::Log("Treasure box: no item row " + code + ", skipped");
  }
  return nullptr;
}

// Called only after BoxItemInfo has found a row, so the prefix is one of the four known ones and
// the last return can only mean "TO".
int BoxItemRowType(const std::string& prefix) {
  if (prefix == "BD") return 1;
  if (prefix == "WH") return 2;
  if (prefix == "WP") return 3;
  return 5;  // "TO"
}

// The member pointer lets one loop in OpenBox read all four stone amounts from the box row. The
// brand text serves both as the name shown and as the key for GainUpstone, so changing it changes
// what is credited.
struct StoneEntry {
  const char* brand;
  std::int32_t TreasureItems::*amount;
  const char* image;
};
constexpr StoneEntry kStones[] = {
    {"KMD", &TreasureItems::brandValue_KMD, "ItemImage/RewardItem/IT_GreenStone_001"},
    {"IMT", &TreasureItems::brandValue_IMT, "ItemImage/RewardItem/IT_RedStone_001"},
    {"288", &TreasureItems::brandValue_288, "ItemImage/RewardItem/IT_YellowStone_001"},
    {"SVH", &TreasureItems::brandValue_SVH, "ItemImage/RewardItem/IT_PurpleStone_001"},
};

/// Row type of the currency and stone cards.
constexpr int kCurrencyRow = 4;

}  // namespace

void FunctionalTile::Awake() {
  isFirst = false;
  enterCheck = false;
  healCheck = false;
  if (!anim) anim = GetComponent<kx::Animator>();
  // The sector is kept for teleports: TeleportPlayer opens the destination's objNowMap before
  // moving the machine there. A tile outside any sector leaves it empty, and no sector is opened
  // then.
  objNowMap = GetComponentInParent<GridSector>();
}

void FunctionalTile::OnEnable() {
  StartRoutine(WaitForMapReady());
}

void FunctionalTile::OnDisable() {
  // A closed sector or a hidden box ends any use; its routines stop with it.
  enterCheck = false;
  useWaiting_ = false;
}

kx::Routine FunctionalTile::WaitForMapReady() {
  co_await kx::WaitUntil{CoreExists};
  co_await kx::WaitUntil{CoreAndStageReady};
  co_await kx::WaitUntil{MapTilesReady};
  if (eFunctional != EFunctionalTile::Portal) co_return;
  const ZoneData* zone = StageInterface::NowZoneData();
  if (zone == nullptr) co_return;
  // A portal with isActive set writes its own record first, so the check below finds it and shows
  // the portal as already opened. Without isActive it needs a record from earlier play.
  if (isActive) AddZoneRecord(zone->key, EStageDataType::Portal, portalNumber);
  if (HasZoneRecord(zone->key, EStageDataType::Portal, portalNumber)) {
    SetAnimBool("Active", false);
    SetAnimBool("First", true);
  }
}

void FunctionalTile::OnTriggerEnter2D(kx::Collider2D* other) {
  const InGameCore* stage = InGameCore::instance.Get();
  if (stage != nullptr && (stage->gameClear || stage->gamePopupState)) return;
  // The owner test comes first because it also rejects a null collider, which the layer test would
  // dereference. The layer test keeps a hidden or dashing machine from starting a use.
  if (PlayerWheelOf(other) == nullptr ||
      other->gameObject()->layer() != kx::LayerMask::NameToLayer("Player"))
    return;
  Player* p = StagePlayer();
  if (p == nullptr) return;
  player = p->gameObject();
  // The last use may still be acting (a teleport, a box opening): one use at a time.
  if (p->portalCheck || enterCheck || useRoutine_.running()) return;
  // Set ahead of the repair check, so a wheel on a tile that is still cooling down is recorded as
  // standing there too.
  enterCheck = true;
  if (eFunctional == EFunctionalTile::Healing && healCheck) return;
  // UseRoutine waits for an animator state; without an animator it would wait until the wheel left
  // and never act.
  if (!anim) {
    kx::Debug::Log("FunctionalTile " + name() + ": no animator, the tile cannot be used");
    return;
  }
  SetAnimBool("Active", true);
  useWaiting_ = true;
  useRoutine_ = StartRoutine(UseRoutine());
}

void FunctionalTile::OnTriggerExit2D(kx::Collider2D* other) {
  if (StageCleared()) return;
  // Any layer: the hidden or dashing machine steps off too.
  if (PlayerWheelOf(other) == nullptr) return;
  if (Player* p = StagePlayer()) {
    player = p->gameObject();
    // A teleport sets portalCheck while the departure tile still has enterCheck true, so leaving
    // that tile keeps the flag. The arrival tile ignored the wheel and has enterCheck false, so
    // leaving it clears the flag and tiles work again. This is why enterCheck is reset only at the
    // end of this method.
    if (p->portalCheck && !enterCheck) p->portalCheck = false;  // off its arrival tile
  }
  // Leaving cancels only the wait for the animation. Once useWaiting_ is false the action has
  // begun, and a teleport or box opening runs on without the wheel.
  if (useWaiting_) {
    StopRoutine(useRoutine_);
    useWaiting_ = false;
  }
  SetAnimBool("Active", false);
  enterCheck = false;
}

kx::Routine FunctionalTile::UseRoutine() {
  kx::Ref<FunctionalTile> self = this;
  // Both tests are needed: setting "Active" only requests the transition, so for a moment the
  // animator may still report the previous state, whose normalized time can already be past the
  // end.
  co_await kx::WaitUntil{[self] {
    const kx::Animator* a = self ? self->anim.Get() : nullptr;
    if (a == nullptr) return false;
    const kx::AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    return info.IsName(UseStateName(self->eFunctional)) && info.normalizedTime >= kUseAnimationEnd;
  }};
  useWaiting_ = false;
  if (!enterCheck || StageOver()) co_return;
  switch (eFunctional) {
    case EFunctionalTile::Warp:
      SetAnimBool("Active", false);
      co_await kx::NextFrame{};
      UseGate(EStageDataType::Zone, otherTile.Get());
      break;
    case EFunctionalTile::Boss:
      SetAnimBool("Active", false);
      co_await kx::NextFrame{};
      UseGate(EStageDataType::Boss, bossOtherTile.Get());
      break;
    case EFunctionalTile::Portal:
      SetAnimBool("Active", false);
      co_await kx::NextFrame{};
      if (!isFirst) SetAnimBool("First", true);
      StageInterface::PortalViewWorldMap(portalNumber);
      break;
    case EFunctionalTile::Healing:
      co_await UseHealing();
      break;
    // A base camp only plays its animation through; no further action follows.
    case EFunctionalTile::BaseCamp:
      SetAnimBool("Active", false);
      co_await kx::NextFrame{};
      break;
    case EFunctionalTile::Treasure:
      co_await UseTreasure();
      break;
  }
}

// The first use of a gate with zoneCheck records the zone and lights its image; later uses find
// the record and skip both. The tutorial lights the image without writing a record. This happens
// before the destination test, so a gate without a destination is still recorded.
void FunctionalTile::UseGate(EStageDataType type, const FunctionalTile* destination) {
  ZoneData* zone = StageInterface::NowZoneData();
  if (zoneCheck && zone != nullptr && !HasZoneRecord(zone->key, type, zoneNumber)) {
    const InGameCore* stage = InGameCore::instance.Get();
    if (stage == nullptr || !stage->isTutorialScene) AddZoneRecord(zone->key, type, zoneNumber);
    zone->ActiveZoneImage(zoneNumber);
  }
  if (destination == nullptr) {
    kx::Debug::Log("FunctionalTile " + name() + ": no destination tile");
    return;
  }
  TeleportPlayer(destination);
}

void FunctionalTile::TeleportPlayer(const FunctionalTile* destination) {
  Player* p = StagePlayer();
  // Must be set before the machine moves, since the trigger of the arrival tile would otherwise
  // start a use and could send the player straight back.
  if (p != nullptr) p->portalCheck = true;
  GameGrid* grid = GameGrid::instance.Get();
  if (grid != nullptr && destination->objNowMap) grid->OpenSector(destination->objNowMap->name());
  kx::GameObject* moving = p != nullptr ? p->objMovingMecha.Get() : nullptr;
  if (moving != nullptr) {
    const kx::Vector3 at = destination->transform()->position();
    if (kx::Rigidbody2D* body = moving->GetComponent<kx::Rigidbody2D>()) {
      // Set, not moved: a move would sweep the wheel into the walls between the tiles.
      body->SetPosition({at.x, at.y});
      // Drops the speed from the approach, so the machine does not drive on from the arrival tile.
      body->velocity = {};
    } else {
      kx::Transform* t = moving->transform();
      t->SetPosition({at.x, at.y, t->position().z});
    }
  }
  StageInterface::PlayFunctionsEffect();
}

// Plays the effect from an empty state and returns after one particle lifetime, so callers can
// await it before acting. A missing effect returns at once and the use goes on without it. The
// handle is read again after the wait because the effect may have been destroyed meanwhile.
kx::Routine FunctionalTile::PlayEffect(kx::Ref<kx::ParticleSystem> effect, bool hideAfter) {
  kx::ParticleSystem* fx = effect.Get();
  if (fx == nullptr) co_return;
  fx->gameObject()->SetActive(true);
  fx->Stop();
  fx->Clear();
  fx->Play();
  co_await kx::WaitSeconds{fx->main.startLifetimeMultiplier};
  if (kx::ParticleSystem* done = effect.Get()) {
    done->Stop();
    done->Clear();
    if (hideAfter) done->gameObject()->SetActive(false);
  }
}

// AdsHealCheck ends the wait for the popup, and AdsHealViewCheck decides whether the repair effect
// and cooldown follow. Each flag is reset once read, so an old answer cannot serve the next use.
// If the second is false, healCheck stays off and the tile can be used again after stepping off.
kx::Routine FunctionalTile::UseHealing() {
  StageInterface::OpenHealAdsPop();
  co_await kx::WaitUntil{StageInterface::AdsHealCheck};
  StageInterface::SetAdsHealCheck(false);
  if (StageInterface::AdsHealViewCheck()) {
    co_await PlayEffect(healParticle, true);
    if (StageInterface::FrameChanged()) StageInterface::SwitchToBlackFrame();
    // Taken after the effect, so its playing time is not part of the cooldown. The unscaled clock
    // keeps counting while game time is slowed or stopped.
    healTime = kx::Time::unscaledTimeAsDouble();
    healCheck = true;
    StageInterface::SetAdsHealViewCheck(false);
  }
  SetAnimBool("Active", false);
}

void FunctionalTile::FixedUpdate() {
  if (eFunctional != EFunctionalTile::Healing || !healCheck) return;
  const double now = kx::Time::unscaledTimeAsDouble();
  const double elapsed = now - healTime;
  if (elapsed >= delayTime) {
    healTime = now;
    if (kx::TextMesh* label = textMesh.Get()) label->text = "Ready";
    healCheck = false;
    enterCheck = false;  // the player steps off and on again for the next repair
    return;
  }
  // With a delayTime of 300 and 174.5 seconds elapsed, 125.5 becomes 125 and the label reads
  // "02:05". The last second shows "00:00" before "Ready".
  const auto remaining = static_cast<int>(delayTime - elapsed);  // whole seconds, truncated
  if (kx::TextMesh* label = textMesh.Get())
    label->text = kx::Format("{0:D2}:{1:D2}", remaining / 60, remaining % 60);
}

// The time must come from the same unscaled clock FixedUpdate reads. A start 60 seconds in the
// past with a delayTime of 300 leaves 240 seconds to wait.
void FunctionalTile::SetStageRewardTime(double time) {
  healTime = time;
  healCheck = true;
}

kx::Routine FunctionalTile::UseTreasure() {
  SetAnimBool("Active", false);
  // The contents are granted only after the effect, so a tile switched off while it plays grants
  // nothing, as its routines stop with it.
  co_await PlayEffect(treasureParticle, false);
  StageInterface::CountTreasureOpened();
  OpenBox();
  StageInterface::TreasureOpen(gameObject());
}

void FunctionalTile::OpenBox() {
  StageInterface::CountTreasureGet();
  const ResourceManager* tables = Core::RSS();
  const TreasureItems* row = tables != nullptr ? tables->GetTreasureBoxInfo(boxKey) : nullptr;
  const int rows = StageInterface::TreasureRowCount();
  int filled = 0;
  int entries = 0;
  // Counts every entry but fills only the rows the layout has; the callers grant the amount
  // themselves either way. Seven entries on five rows give entries 7 and filled 5, which triggers
  // the log line at the end.
  auto show = [&](const std::string& itemName, std::int64_t amount, int type,
                  const std::string& image, int grade) {
    ++entries;
    if (filled >= rows) return;  // granted all the same
    StageInterface::AddBoxItem(filled, itemName, "x" + std::to_string(amount), type, image, grade);
    ++filled;
  };
  if (row == nullptr) {
    kx::Debug::Log("FunctionalTile " + name() + ": no treasure box row \"" + boxKey +
                   "\", the box is empty");
  } else {
    if (row->nutValue != 0) {
      show("너트", row->nutValue, kCurrencyRow, "ItemImage/RewardItem/IT_Nut_001", 0);
      StageInterface::GainNut(row->nutValue);
    }
    if (row->startValue != 0) {
      show("별사탕", row->startValue, kCurrencyRow, "ItemImage/RewardItem/IT_StarCandy_001", 0);
      StageInterface::GainStarCandy(row->startValue);
    }
    for (const StoneEntry& stone : kStones) {
      const std::int32_t amount = row->*stone.amount;
      if (amount == 0) continue;
      show(stone.brand, amount, kCurrencyRow, stone.image, 0);
      StageInterface::GainUpstone(stone.brand, amount);
    }
    for (const TreasureBoxItem& item : row->boxItems) {
      // Takes the part before the first underscore, so "WP_01" gives "WP". Without an underscore
      // the whole code is the prefix. An item whose prefix or row is unknown is neither shown nor
      // granted.
      const std::string prefix = item.itemcode.substr(0, item.itemcode.find('_'));
      const ItemInfo* info = BoxItemInfo(*tables, prefix, item.itemcode);
      if (info == nullptr) continue;
      const std::string itemName = info->itemTexts.empty() ? "" : info->itemTexts[0].itemName;
      show(itemName, item.parts, BoxItemRowType(prefix), info->itemImage, info->itemGrade);
      StageInterface::GainPiece(item.itemcode, item.parts);
    }
  }
  if (entries > filled)
    kx::Debug::Log("FunctionalTile " + name() + ": box \"" + boxKey + "\" holds " +
                   std::to_string(entries) + " entries for " + std::to_string(rows) +
                   " rows: all granted, " + std::to_string(filled) + " shown");
  // Sized by the rows filled, not by the entries granted; an empty box gives width 0.
  StageInterface::SetTreasureLayoutWidth(kTreasureRowWidth * static_cast<float>(filled));
}

void FunctionalTile::TreasureActiveCheck() {
  const ResourceManager* tables = Core::RSS();
  const TreasureItems* row = tables != nullptr ? tables->GetTreasureBoxInfo(boxKey) : nullptr;
  if (row == nullptr) {
    kx::Debug::Log("FunctionalTile " + name() + ": no treasure box row \"" + boxKey +
                   "\", the box is hidden");
    gameObject()->SetActive(false);
    return;
  }
  // A higher appearPercent keeps the box more often, and at 100 no roll can exceed it. A box that
  // passes is left as it is, not switched on.
  if (kx::Random::Range(0, 100) > row->appearPercent) gameObject()->SetActive(false);
}

// Does nothing without an animator, so callers such as WaitForMapReady and the exit trigger need
// no test of their own.
void FunctionalTile::SetAnimBool(const char* paramName, bool value) {
  if (kx::Animator* a = anim.Get()) a->SetBool(paramName, value);
}
