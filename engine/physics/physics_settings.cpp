/*
 * Holds the one set of physics settings for the process, loads it from JSON on first use and edits
 * its layer table. Get triggers the load, and the other entry points go through it or mark the
 * store for a fresh load. A version number grows with each load, reload request or accepted table
 * change, which lets a physics world notice that its contacts need filtering again. Values changed
 * directly through the reference from Get do not raise it.
 */
#include "engine/physics/physics_settings.h"

#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/debug.h"
#include "engine/core/layer_mask.h"
#include "engine/io/resources.h"

namespace kx {

namespace {

constexpr const char* kSettingsFile = "project/physics.json";

struct Store {
  bool loaded = false;
  std::uint32_t version = 1;
  PhysicsSettings::Values values;
};

Store& TheStore() {
  static Store store;
  return store;
}

// Accepts a layer number or a layer name. Anything else, such as 3.5, fails in the string
// conversion; like the errors thrown here, that ends up in the catch block of Load.
int LayerOf(const nlohmann::json& j) {
  if (j.is_number_integer()) {
    const int n = j.get<int>();
    if (n < 0 || n >= LayerMask::kLayerCount) throw std::runtime_error("layer out of range");
    return n;
  }
  const std::string name = j.get<std::string>();
  const int n = LayerMask::NameToLayer(name);
  if (n < 0) throw std::runtime_error("unknown layer \"" + name + "\"");
  return n;
}

// Writes both orders so the table stays symmetric: a = 1, b = 3 touches bit 3 of row 1 and bit 1
// of row 3. With a equal to b the same bit is written twice, which does no harm.
void SetBit(std::array<std::uint32_t, 32>& table, int a, int b, bool on) {
  const auto ua = static_cast<unsigned>(a), ub = static_cast<unsigned>(b);
  if (on) {
    table[ua] |= 1u << ub;
    table[ub] |= 1u << ua;
  } else {
    table[ua] &= ~(1u << ub);
    table[ub] &= ~(1u << ua);
  }
}

void SetPair(PhysicsSettings::Values& v, int a, int b, bool collide) {
  SetBit(v.collides, a, b, collide);
}

/// Reads a list of [layer, layer] pairs at `key` and hands each to `apply`.
template <class Apply>
void ReadPairs(const nlohmann::json& doc, const char* key, Apply apply) {
  if (!doc.contains(key)) return;
  const nlohmann::json& list = doc[key];
  for (std::size_t i = 0; i < list.size(); ++i) {
    const nlohmann::json& pair = list[i];
    if (!pair.is_array() || pair.size() != 2)
      throw std::runtime_error(std::string("/") + key + "/" + std::to_string(i) +
                               ": expected [layer, layer]");
    apply(LayerOf(pair[0]), LayerOf(pair[1]));
  }
}

void Load(Store& s) {
  // Set before reading, so a missing or broken file is reported once and not at each Get.
  s.loaded = true;
  ++s.version;
  s.values = {};
  // Values gives collides no default of its own, so without this fill no pair would collide.
  s.values.collides.fill(0xffffffffu);
  const std::optional<std::string> text = Resources::ReadText(kSettingsFile);
  if (!text) {
    Debug::LogError(std::string(kSettingsFile) + ": no such file; every layer pair collides");
    return;
  }
  // Parsing works on a copy. An error halfway, say in the second pair of a list, leaves the
  // defaults whole instead of half changed.
  PhysicsSettings::Values v = s.values;
  try {
    const nlohmann::json doc = nlohmann::json::parse(*text);
    if (doc.contains("gravity")) v.gravity = doc["gravity"].get<Vector2>();
    v.queriesHitTriggers = doc.value("queriesHitTriggers", v.queriesHitTriggers);
    v.queriesStartInColliders = doc.value("queriesStartInColliders", v.queriesStartInColliders);
    v.autoSyncTransforms = doc.value("autoSyncTransforms", v.autoSyncTransforms);
    ReadPairs(doc, "ignore", [&v](int a, int b) { SetPair(v, a, b, false); });
    ReadPairs(doc, "contactOnly", [&v](int a, int b) { SetBit(v.contactOnly, a, b, true); });
    s.values = v;
  } catch (const std::exception& e) {
    Debug::LogError(std::string(kSettingsFile) + ": " + e.what());
  }
}

}  // namespace

PhysicsSettings::Values& PhysicsSettings::Get() {
  Store& s = TheStore();
  if (!s.loaded) Load(s);
  return s.values;
}

void PhysicsSettings::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || b < 0 || a >= LayerMask::kLayerCount || b >= LayerMask::kLayerCount) {
    Debug::LogWarning("IgnoreLayerCollision: layer out of range");
    return;
  }
  // Get comes first so that a pending load happens now; a later one would overwrite this change.
  SetPair(Get(), a, b, !ignore);
  ++TheStore().version;
}

void PhysicsSettings::Reload() {
  TheStore().loaded = false;
  ++TheStore().version;
}

std::uint32_t PhysicsSettings::tableVersion() {
  // A pending load raises the version, so it has to run before the number is read.
  Get();
  return TheStore().version;
}

}  // namespace kx
