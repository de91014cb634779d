#include "stage_ui/stage_bot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "battle/enemy_entity.h"
#include "battle/functional_tile.h"
#include "battle/game_grid.h"
#include "battle/in_game_core.h"
#include "battle/mecha_factory.h"
#include "battle/player.h"
#include "battle/spawn_point.h"
#include "engine/core/component_registry.h"
#include "engine/core/layer_mask.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/input/object_screen_point.h"
#include "engine/nav/grid_pathfinder.h"
#include "engine/nav/nav_grid.h"
#include "engine/physics/physics_2d.h"
#include "engine/ui/button.h"
#include "foundation/input/joystick.h"
#include "stage_ui/dialogue_ui.h"
#include "stage_ui/game_ui.h"

KX_COMPONENT(StageBot);

namespace {

kx::Vector2 Flat(kx::Vector3 v) {
  return {v.x, v.y};
}

template <class T>
std::vector<T*> ActiveInScene() {
  std::vector<T*> found;
  kx::Scene* scene = kx::SceneManager::GetActiveScene();
  if (scene == nullptr) return found;
  for (kx::GameObject* root : scene->GetRootGameObjects())
    for (T* c : root->GetComponentsInChildren<T>(false)) found.push_back(c);
  return found;
}

/// The player's moving part, while the machine stands and the stage runs.
kx::GameObject* PlayerWheel() {
  const InGameCore* core = InGameCore::instance.Get();
  const MechaFactory* factory = MechaFactory::instance.Get();
  if (core == nullptr || !core->isInGameCoreReady || core->gameEnd || core->gameClear ||
      core->gamePause || factory == nullptr || !factory->objPlayer)
    return nullptr;
  const Player* player = factory->objPlayer->GetComponent<Player>();
  kx::GameObject* wheel = player != nullptr ? player->objMovingMecha.Get() : nullptr;
  return wheel != nullptr && wheel->activeInHierarchy() ? wheel : nullptr;
}

bool InSight(kx::Vector2 from, kx::Vector2 to) {
  const kx::Vector2 d = to - from;
  const float distance = d.magnitude();
  if (distance > StageBot::kSightRange) return false;
  if (distance < 1e-4f) return true;
  static const std::uint32_t walls = kx::LayerMask::GetMask({"Obstacle"});
  return !kx::Physics2D::Raycast(from, d, distance, walls);
}

/// Whether `toward` lies within kAimCone degrees of the machine's heading.
bool Facing(const kx::GameObject* wheel, kx::Vector2 toward) {
  const kx::Vector3 up = wheel->transform()->up();
  const kx::Vector2 heading{up.x, up.y};
  if (toward.magnitude() < 1e-4f || heading.magnitude() < 1e-4f) return true;
  const float cosine = kx::Vector2::Dot(heading.normalized(), toward.normalized());
  return cosine >= std::cos(StageBot::kAimCone * 0.01745329f);
}

}  // namespace

void StageBot::Update() {
  if (tapping_) {
    kx::Input::PushTouch(kTapFinger, kx::TouchAction::Up, tapPoint_);
    tapping_ = false;
    return;
  }
  if (AnswerPanel()) return Lift();
  kx::GameObject* wheel = PlayerWheel();
  if (wheel == nullptr) return Lift();
  const kx::Vector2 at = Flat(wheel->transform()->position());
  kx::Vector2 goal;
  bool enemyInSight = false;
  if (!PickGoal(at, &goal, &enemyInSight)) return Lift();
  if (enemyInSight) FireSkills();
  kx::Vector2 dir;
  if (enemyInSight && (goal - at).magnitude() <= kStandOff) {
    // Near enough: the weapons look ahead of the body, so turn until the enemy is in front.
    if (Facing(wheel, goal - at)) return Lift();
    dir = goal - at;
  } else {
    dir = NextWaypoint(at, goal) - at;
  }
  if (dir.magnitude() < 1e-3f) return Lift();
  // A machine chased across a gate would carry the bot out of its sector.
  if (enemyInSight && NearsAGate(at, dir.normalized())) return Lift();
  Steer(dir.normalized());
}

bool StageBot::NearsAGate(kx::Vector2 at, kx::Vector2 dir) const {
  for (FunctionalTile* tile : ActiveInScene<FunctionalTile>()) {
    if (tile->eFunctional != EFunctionalTile::Warp && tile->eFunctional != EFunctionalTile::Boss &&
        tile->eFunctional != EFunctionalTile::Portal)
      continue;
    const kx::Vector2 to = Flat(tile->transform()->position()) - at;
    if (to.magnitude() < kGateKeepOut && kx::Vector2::Dot(to, dir) > 0) return true;
  }
  return false;
}

void StageBot::OnDisable() {
  Lift();
}

bool StageBot::PickGoal(kx::Vector2 from, kx::Vector2* goal, bool* enemyInSight) {
  std::vector<FunctionalTile*> openTiles = ActiveInScene<FunctionalTile>();
  // A stage that its boss clears is crossed toward the boss gate: respawning machines on the
  // way are fought only when they come near.
  const InGameCore* core = InGameCore::instance.Get();
  const bool toTheBoss =
      core != nullptr && !core->enemyKillType &&
      std::any_of(openTiles.begin(), openTiles.end(), [this](const FunctionalTile* tile) {
        return tile->eFunctional == EFunctionalTile::Boss && !Visited(tile->gameObject());
      });
  const float reach = toTheBoss ? kEngageRange : kSightRange;
  float best = std::numeric_limits<float>::max();
  for (EnemyEntity* enemy : ActiveInScene<EnemyEntity>()) {
    if (!enemy->isLive) continue;
    const kx::GameObject* body = enemy->objBody.Get();
    const kx::Vector2 p =
        Flat((body != nullptr ? body : enemy->gameObject())->transform()->position());
    const float d = (p - from).magnitude();
    if (d < best && d <= reach && InSight(from, p)) {
      best = d;
      *goal = p;
      *enemyInSight = true;
    }
  }
  if (*enemyInSight) return true;

  const auto nearestUnvisited = [&](const std::vector<kx::GameObject*>& places) {
    kx::GameObject* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::max();
    for (kx::GameObject* place : places) {
      if (Visited(place)) continue;
      const float d = (Flat(place->transform()->position()) - from).magnitude();
      // The boss gate is stood on until it carries the machine away (or is given up).
      if (d <= kVisitReach && !toTheBoss) {
        visited_.emplace_back(place);
        continue;
      }
      if (d < nearestDistance) {
        nearestDistance = d;
        nearest = place;
      }
    }
    return nearest;
  };

  std::vector<kx::GameObject*> tiles;
  for (FunctionalTile* tile : openTiles)
    if (!toTheBoss || tile->eFunctional == EFunctionalTile::Boss)
      tiles.push_back(tile->gameObject());
  kx::GameObject* next = nearestUnvisited(tiles);
  if (next == nullptr) {
    std::vector<kx::GameObject*> points;
    for (SpawnPoint* point : ActiveInScene<SpawnPoint>())
      if (point->isActive || !GameGrid::instance) points.push_back(point->gameObject());
    next = nearestUnvisited(points);
    if (next == nullptr && !points.empty()) {
      // Every spawn point seen: go round them again.
      visited_.clear();
      next = nearestUnvisited(points);
    }
  }
  if (next == nullptr) return false;
  *goal = Flat(next->transform()->position());
  // A place the machine gets no nearer to (a tile set in a wall, a point past a closed gate) is
  // given up, as a player would turn away. The boss gate is the way on: machines in the way
  // only hold the bot up, and only standing on it without being carried away gives it up.
  const float d = (*goal - from).magnitude();
  if (placeGoal_ != next) {
    placeGoal_ = next;
    placeBest_ = d;
    placeStall_ = 0;
  } else if (d < placeBest_ - kProgressStep) {
    placeBest_ = d;
    placeStall_ = 0;
  } else if (++placeStall_ > kGiveUpFrames && (!toTheBoss || d <= kVisitReach)) {
    visited_.emplace_back(next);
    placeGoal_ = nullptr;
  }
  return true;
}

bool StageBot::Visited(const kx::GameObject* place) const {
  return std::any_of(visited_.begin(), visited_.end(),
                     [place](const kx::Ref<kx::GameObject>& v) { return v == place; });
}

kx::Vector2 StageBot::NextWaypoint(kx::Vector2 from, kx::Vector2 goal) {
  kx::NavGrid* grid = kx::NavGrid::active();
  if (grid == nullptr || grid->pathfinder() == nullptr) return goal;
  if (--framesToRepath_ > 0 && (goal - pathGoal_).magnitude() < 1.0f &&
      (waypoint_ - from).magnitude() > 0.3f)
    return waypoint_;
  framesToRepath_ = kRepathFrames;
  pathGoal_ = goal;
  const kx::GridPointPath path = grid->pathfinder()->FindPath({from.x, from.y}, {goal.x, goal.y});
  waypoint_ = goal;
  if (!path.found) return waypoint_;
  for (const kx::NavVec2& p : path.points) {
    const kx::Vector2 point{p.x, p.y};
    if ((point - from).magnitude() > 0.3f) {
      waypoint_ = point;
      break;
    }
  }
  return waypoint_;
}

void StageBot::Steer(kx::Vector2 dir) {
  if (!held_) {
    std::optional<kx::Vector2> knob;
    if (const Joystick* stick = Joystick::instance.Get())
      knob = kx::ObjectScreenPoint::Of(*stick->gameObject());
    pressPoint_ =
        knob ? *knob : kx::Vector2{kx::Screen::width() * 0.1875f, kx::Screen::height() * 0.29f};
    kx::Input::PushTouch(kFinger, kx::TouchAction::Down, pressPoint_);
    held_ = true;
    dragPoint_ = pressPoint_;
    return;  // a finger lands before it drags: one event per frame
  }
  const kx::Vector2 point = pressPoint_ + dir * kDragPixels;
  if ((point - dragPoint_).magnitude() < 0.5f) return;
  kx::Input::PushTouch(kFinger, kx::TouchAction::Move, point);
  dragPoint_ = point;
}

void StageBot::Lift() {
  if (!held_) return;
  kx::Input::PushTouch(kFinger, kx::TouchAction::Up, dragPoint_);
  held_ = false;
}

void StageBot::FireSkills() {
  const GameUI* ui = GameUI::instance.Get();
  if (ui == nullptr || !ui->skillSetOn || ui->gamePause) return;
  // One tap a frame: the left button first. An empty slot stays "ready" but fires nothing, so
  // a player leaves it alone (its tap would only take the finger off the stick every frame).
  const auto filled = [](const kx::Ref<kx::Image>& icon) {
    return icon && icon->gameObject()->activeSelf();
  };
  if (ui->isSkillReady1 && ui->objSkillL && filled(ui->uiSkillSlotL))
    return Tap(ui->objSkillL->gameObject());
  if (ui->isSkillReady2 && ui->objSkillR && filled(ui->uiSkillSlotR))
    Tap(ui->objSkillR->gameObject());
}

bool StageBot::AnswerPanel() {
  // A dialogue lies over everything and holds the stage until its line is tapped on.
  if (const DialogueUI* story = DialogueUI::instance.Get();
      story != nullptr && story->playingDialogue) {
    if (story->checkBtn && story->checkBtn->enabled() && story->objCheckBtn &&
        story->objCheckBtn->activeInHierarchy())
      Tap(story->objCheckBtn.Get());
    return true;
  }
  // In the order a player would answer them: a notice lies over the panel it came from.
  const GameUI* ui = GameUI::instance.Get();
  if (ui == nullptr) return false;
  // The panels that wait for the player pause the stage or hold its timer; the no-ad notice
  // stays up after the stage resumed.
  const InGameCore* core = InGameCore::instance.Get();
  const bool held = ui->gamePause || (core != nullptr && core->gamePopupState);
  if (!held && !(ui->objAdsNonePop && ui->objAdsNonePop->activeSelf())) return false;
  // A repair is worth its advert only to a damaged machine.
  PlayerHPState* health = ui->playerHPState.Get();
  const bool damaged = health != nullptr && health->GetBodyHPRate() < 100;
  const char* const kAnswers[] = {"GameUI.CloseNoneAdsPop",
                                  "GameUI.TutoControlSave",
                                  damaged ? "GameUI.HealAdsView" : "GameUI.CancelHealAdsPop",
                                  "GameUI.TreasureClose",
                                  "GameUI.MiniMap",
                                  "GameUI.CloseOptionPop",
                                  "GameUI.CloseGetWeaponPop",
                                  "GetBossItemPop.ClosePop",
                                  "GetBossItemPop.CloseGetBossItemPop"};
  const std::vector<kx::Button*> buttons = ui->GetComponentsInChildren<kx::Button>(false);
  for (const char* answer : kAnswers)
    for (kx::Button* button : buttons) {
      if (!button->interactable) continue;
      for (const kx::PersistentCall& call : button->onClickCalls)
        if (call.method == answer) {
          Tap(button->gameObject());
          return true;
        }
    }
  return false;
}

void StageBot::Tap(kx::GameObject* button) {
  const std::optional<kx::Vector2> at = kx::ObjectScreenPoint::Of(*button);
  if (!at) return;
  kx::Input::PushTouch(kTapFinger, kx::TouchAction::Down, *at);
  tapPoint_ = *at;
  tapping_ = true;
}
