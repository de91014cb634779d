/*
 * Turns a running stage into an event log and a comparable result. On each fixed step until
 * Ended(), the monitor compares enemies, machine parts and pick-ups with what it last saw and
 * appends the differences to BattleEventLog, then reads the new entries for an "end" event that
 * settles the outcome. Record lets code without a reference to the monitor add entries. ResultLine
 * sums the run up with a hash of StateText.
 */
#include "stage_ui/stage_run.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "battle/battle_event_log.h"
#include "battle/drop_item.h"
#include "battle/enemy_entity.h"
#include "battle/in_game_core.h"
#include "battle/mecha.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "foundation/pools/kx_object.h"
#include "stage_ui/game_ui.h"

KX_COMPONENT(StageRunMonitor);

kx::Ref<StageRunMonitor> StageRunMonitor::running_;

namespace {

/// Every object of every loaded scene and the kept scene, roots in scene order.
std::vector<kx::GameObject*> AllRoots() {
  std::vector<kx::GameObject*> roots;
  for (std::size_t i = 0; i < kx::SceneManager::sceneCount(); ++i)
    if (kx::Scene* scene = kx::SceneManager::GetSceneAt(i))
      for (kx::GameObject* root : scene->GetRootGameObjects()) roots.push_back(root);
  if (kx::Scene* kept = kx::SceneManager::KeptScene())
    for (kx::GameObject* root : kept->GetRootGameObjects()) roots.push_back(root);
  return roots;
}

template <class T>
std::vector<T*> ActiveInScenes() {
  std::vector<T*> found;
  for (kx::GameObject* root : AllRoots())
    for (T* c : root->GetComponentsInChildren<T>(false)) found.push_back(c);
  return found;
}

/// Hundredths, so that a run hashes the same whatever noise lies below them.
long long Cents(float v) {
  return std::llround(static_cast<double>(v) * 100.0);
}

std::string Hundredths(float v) {
  const long long c = Cents(v);
  char text[32];
  // The sign is written apart because -5 / 100 is 0 and would lose it: -0.05 becomes -5
  // hundredths, then "-", 0 and 05.
  std::snprintf(text, sizeof text, "%s%lld.%02lld", c < 0 ? "-" : "", std::llabs(c) / 100,
                std::llabs(c) % 100);
  return text;
}

/// An object as the event log names it: its pool key (copies' own names carry a per-process
/// number) or its name, and where it is.
std::string Label(const kx::GameObject* obj) {
  const KxObject* pooled = obj->GetComponent<KxObject>();
  const std::string name = pooled != nullptr && !pooled->key.empty() ? pooled->key : obj->name();
  const kx::Vector3 p = obj->transform()->position();
  return name + " at " + Hundredths(p.x) + " " + Hundredths(p.y);
}

}  // namespace

std::string StageRunMonitor::OutcomeName(StageOutcome outcome) {
  // WatchInterface compares logged text with these words, so changing one also changes which "end"
  // events it recognises. A run with no outcome reads "frames".
  switch (outcome) {
    case StageOutcome::Clear:
      return "clear";
    case StageOutcome::Fail:
      return "fail";
    case StageOutcome::TimeOver:
      return "time-over";
    case StageOutcome::None:
      break;
  }
  return "frames";
}

std::string StageRunMonitor::StateText() {
  std::string text;
  for (Mecha* part : ActiveInScenes<Mecha>()) {
    const kx::Vector3 p = part->transform()->position();
    text += part->gameObject()->name() + " " + Hundredths(p.x) + " " + Hundredths(p.y) + " " +
            Hundredths(part->playStatus.UseHP) + "\n";
  }
  if (const GameUI* ui = GameUI::instance.Get()) {
    const StageQuestCount& q = ui->questCount;
    text += "questCount " + std::to_string(q.stoneGet) + " " + std::to_string(q.nutGet) + " " +
            std::to_string(q.enemyKill) + " " + std::to_string(q.bossKill) + " " +
            std::to_string(q.treasureGet) + "\n";
    const PlayingGetItem& g = ui->playingGetItem;
    text += "playingGetItem " + std::to_string(g.gold) + " " + std::to_string(g.cash) + " " +
            std::to_string(g.brandValue_KMD) + " " + std::to_string(g.brandValue_IMT) + " " +
            std::to_string(g.brandValue_288) + " " + std::to_string(g.brandValue_SVH);
    // The list gives a fixed order; iterating the unordered map could give another order for the
    // same gains, and with it another hash.
    for (const std::string& code : g.getItemCode) {
      const auto it = g.dicGetItemsCode.find(code);
      text += " " + code + "=" + std::to_string(it != g.dicGetItemsCode.end() ? it->second : 0);
    }
    text += "\n";
  }
  if (const InGameCore* core = InGameCore::instance.Get()) {
    text += "gainExp " + std::to_string(core->gainExp) + "\n";
    for (const auto& [slot, sum] : core->weaponDamageSum)
      text += "weaponDamageSum " + slot + " " + Hundredths(sum) + "\n";
  }
  return text;
}

std::uint64_t StageRunMonitor::StateHash() {
  std::uint64_t hash = 14695981039346656037ull;
  // FNV-1a over the bytes of the text: xor first, then multiply. The cast keeps a negative char
  // from being widened with its upper bits set.
  for (const char c : StateText()) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string StageRunMonitor::ResultLine() const {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(StateHash()));
  return "Stage run: " + OutcomeName(outcome) + ", " + std::to_string(fixedSteps) +
         " fixed steps, hash " + hex;
}

void StageRunMonitor::Awake() {
  // An "end" event left from an earlier stage would otherwise stay in the log that WatchInterface
  // reads for the outcome.
  BattleEventLog::Clear();
  running_ = this;
}

void StageRunMonitor::FixedUpdate() {
  if (Ended()) return;
  // Counted before the watchers run, so what they log carries this step's number.
  ++fixedSteps;
  WatchMachines();
  WatchInterface();
}

void StageRunMonitor::WatchMachines() {
  for (EnemyEntity* enemy : ActiveInScenes<EnemyEntity>()) {
    // A first look inserts false, so an enemy first seen alive logs "spawn" and one first seen
    // dead logs nothing.
    bool& was = alive_[enemy];
    if (enemy->isLive != was)
      BattleEventLog::Append(fixedSteps, enemy->isLive ? "spawn" : "kill",
                             Label(enemy->gameObject()));
    was = enemy->isLive;
  }
  for (Mecha* part : ActiveInScenes<Mecha>()) {
    const float hp = part->playStatus.UseHP;
    // A part seen for the first time has no earlier value and logs no hit. A fall from 50 to 37.5
    // logs "lost 12.50"; a rise logs nothing but is stored, so the next loss is measured from it.
    const auto it = hitPoints_.find(part);
    if (it != hitPoints_.end() && hp < it->second)
      BattleEventLog::Append(fixedSteps, "hit",
                             Label(part->gameObject()) + " lost " + Hundredths(it->second - hp));
    hitPoints_[part] = hp;
  }
  // A pooled pick-up goes out again on a later drop: each activation counts.
  for (auto& [item, out] : dropOut_) out = false;
  // Items found now are marked true again; those still false afterwards are erased below, so their
  // next appearance logs a new "drop".
  for (DropItem* item : ActiveInScenes<DropItem>()) {
    const auto it = dropOut_.find(item);
    if (it == dropOut_.end()) BattleEventLog::Append(fixedSteps, "drop", Label(item->gameObject()));
    dropOut_[item] = true;
  }
  for (auto it = dropOut_.begin(); it != dropOut_.end();)
    it = it->second ? std::next(it) : dropOut_.erase(it);
}

void StageRunMonitor::Record(std::string kind, std::string what) {
  const StageRunMonitor* run = running_.Get();
  BattleEventLog::Append(run != nullptr ? run->fixedSteps : 0, std::move(kind), std::move(what));
}

void StageRunMonitor::WatchInterface() {
  const std::vector<BattleEvent>& events = BattleEventLog::Events();
  // The index lasts across steps, so each entry is read once. When Ended() holds, the rest are
  // passed over, which keeps a later "end" from replacing the outcome.
  for (; eventsSeen_ < events.size(); ++eventsSeen_) {
    const BattleEvent& event = events[eventsSeen_];
    if (event.kind != "end" || Ended()) continue;
    for (StageOutcome end : {StageOutcome::Clear, StageOutcome::Fail, StageOutcome::TimeOver})
      if (event.what == OutcomeName(end)) outcome = end;
  }
}
