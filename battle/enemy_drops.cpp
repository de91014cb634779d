// The drop rolls of a destroyed enemy. Every draw takes the engine's seeded source in a fixed
// order, so a seeded run drops the same things.
#include <string>
#include <vector>

#include "battle/drop_item.h"
#include "battle/enemy_entity.h"
#include "battle/game_grid.h"
#include "battle/in_game_core.h"
#include "battle/mecha.h"
#include "battle/mecha_body.h"
#include "battle/weapon.h"
#include "battle/wheel.h"
#include "engine/core/debug.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "foundation/boot/core.h"
#include "foundation/tables/resource_manager.h"
#include "state/state_manager.h"

namespace {

constexpr const char* kDropFolder = "Prefabs\\DropItem\\";
// A boss scatters 3 to 6 boss nuts (the end excluded), each up to this far in x and in y.
constexpr int kBossNutsFrom = 3;
constexpr int kBossNutsEnd = 7;
constexpr float kBossNutSpread = 1.5f;  // world units
// Boss rolls: a in [0, 100) picks the piece.
constexpr int kLastBodyRoll = 44;
constexpr int kNoPieceRoll = 45;  // dungeon stages only
constexpr int kLastWheelRoll = 89;
// The first dungeon boss's gift.
constexpr const char* kFirstGeneral = "Mark";
constexpr int kFirstGeneralParts = 30;

/// What both rolls start from: the drop row of the enemy's level and its body.
struct DropSource {
  const DropItemInfo* row = nullptr;
  MechaBody* body = nullptr;
  kx::Vector3 at;  // the body's position: every drop is placed there
};

/// False (nothing drops) in a tutorial stage, without a body or without a drop row (logged).
bool StartDrop(int level, const kx::Ref<kx::GameObject>& objBody, DropSource& out) {
  const InGameCore* core = InGameCore::instance.Get();
  if (core != nullptr && core->isTutorialScene) return false;
  const ResourceManager* rss = Core::RSS();
  out.row = rss != nullptr ? rss->GetDropItemInfo(level) : nullptr;
  if (out.row == nullptr) {
    kx::Debug::LogError("EnemyEntity: no DropItemInfo for enemy level " + std::to_string(level) +
                        "; nothing dropped");
    return false;
  }
  const kx::GameObject* body = objBody.Get();
  out.body = body != nullptr ? body->GetComponent<MechaBody>() : nullptr;
  if (out.body == nullptr) return false;
  out.at = out.body->transform()->position();
  return true;
}

/// The template `name` under the drop folder at `position`, in the open sector (the scene root
/// without a map grid).
DropItem* PlaceDrop(const std::string& name, kx::Vector3 position) {
  const std::string path = kDropFolder + name;
  const ResourceManager* rss = Core::RSS();
  const kx::Ref<kx::GameObject> original =
      rss != nullptr ? rss->GetRSSObject(path) : kx::Ref<kx::GameObject>();
  if (!original) {
    kx::Debug::LogError("EnemyEntity: no drop template " + path);
    return nullptr;
  }
  kx::GameObject* sector = GameGrid::GetCurrentSector();
  kx::GameObject* copy = kx::Object::Instantiate(original, position, 0.0f,
                                                 sector != nullptr ? sector->transform() : nullptr);
  DropItem* drop = copy != nullptr ? copy->GetComponent<DropItem>() : nullptr;
  if (drop == nullptr && copy != nullptr) {
    kx::Debug::LogError("EnemyEntity: drop template " + path + " has no DropItem");
    kx::Object::Destroy(copy);
  }
  return drop;
}

void PlacePiece(const std::string& name, kx::Vector3 position, const InvenItem& piece, bool boss) {
  if (DropItem* drop = PlaceDrop(name, position)) {
    drop->SetInvenItem(piece);
    if (boss) drop->isBossItem = true;
  }
}

InvenItem NewPiece(std::string code, int parts, int level) {
  InvenItem piece;
  piece.itemcode = std::move(code);
  piece.exp = 0;
  piece.parts = parts;
  piece.level = level;
  return piece;
}

/// The general of a boss body's brand; "" for a brand without one.
std::string BrandGeneral(const std::string& brand) {
  if (brand == "KMD") return "Megi";
  if (brand == "IMT") return "Redeemer";
  if (brand == "288") return "Amber";
  if (brand == "SVH") return "Duke";
  return "";
}

}  // namespace

void EnemyEntity::DropItem() {
  DropSource source;
  if (!StartDrop(entityLevel, objBody, source)) return;
  const auto [row, body, at] = source;
  const int a = kx::Random::Range(0, 1000);
  if (a % 100 <= row->weaponPercent) {
    std::vector<const Weapon*> weapons;
    for (const kx::Ref<Weapon>& weapon : body->weapons)
      if (weapon) weapons.push_back(weapon.Get());
    // A machine without weapons has no piece to give: it takes the stone or nut roll instead.
    if (!weapons.empty()) {
      const Weapon* chosen = weapons[kx::Random::Range(0, static_cast<int>(weapons.size()))];
      const std::string& code = chosen->weaponData.itemCode;
      const InvenItem piece = NewPiece(
          code, kx::Random::Range(row->startRandPart, row->endRandPart), body->GetRootLevel());
      PlacePiece("DropItem_Weapon_" + Mecha::BrandOf(code), at, piece, false);
      return;
    }
  }
  if (kx::Random::Range(0, 100) % 2 == 1) {
    if (::DropItem* stone =
            PlaceDrop("DropItem_Upstone_" + Mecha::BrandOf(body->bodyData.itemCode), at))
      stone->upstone = row->upStoneValue;
  } else if (::DropItem* nut = PlaceDrop("DropItem_Nut", at)) {
    nut->nut = row->nutValue;
  }
}

void EnemyEntity::BossItemDrop() {
  DropSource source;
  if (!StartDrop(entityLevel, objBody, source)) return;
  const auto [row, body, at] = source;
  const int nuts = kx::Random::Range(kBossNutsFrom, kBossNutsEnd);
  for (int i = 0; i < nuts; ++i) {
    kx::Vector3 spot = at;
    spot.x += kx::Random::Range(-kBossNutSpread, kBossNutSpread);
    spot.y += kx::Random::Range(-kBossNutSpread, kBossNutSpread);
    if (::DropItem* nut = PlaceDrop("DropItem_NutBoss", spot)) nut->nut = row->nutValue;
  }
  const int a = kx::Random::Range(0, 100);
  const int parts = kx::Random::Range(row->startRandPart, row->endRandPart);

  StateManager* state = Core::STATE();
  if (state != nullptr && !state->user.firstExample.firstMarkPieceDrop &&
      state->user.firstExample.firstAdventureBoosKill) {
    state->user.firstExample.firstMarkPieceDrop = true;
    state->PushUserState("firstMarkPieceDrop", true);
    PlacePiece("DropItem_General", at, NewPiece(kFirstGeneral, kFirstGeneralParts, 0), true);
    return;
  }

  const bool chapter = ::DropItem::SceneKind() == "Chapter";
  std::string code;
  std::string name;
  if (a <= kLastBodyRoll) {
    code = body->bodyData.itemCode;
    name = "DropItem_Body";
  } else if (!chapter && a == kNoPieceRoll) {
    return;
  } else if (chapter || a <= kLastWheelRoll) {
    const kx::GameObject* center = body->objTransformCenter.Get();
    const Wheel* wheel = center != nullptr ? center->GetComponent<Wheel>() : nullptr;
    if (wheel != nullptr) code = wheel->wheelData.itemCode;
    name = "DropItem_Leg";
  } else {
    const std::string generals[] = {"Mark", "Stella",
                                    BrandGeneral(Mecha::BrandOf(body->bodyData.itemCode))};
    code = generals[kx::Random::Range(0, 3)];
    name = "DropItem_General";
  }
  if (code.empty()) {
    kx::Debug::LogWarning(body->name() + ": no code for the boss piece " + name +
                          "; nothing dropped");
    return;
  }
  PlacePiece(name, at, NewPiece(code, parts, 0), true);
}
