#pragma once
// Components for the engine tests: Probe writes every callback it gets to a shared journal and
// can run a hook from any of them; Linker holds references set by documents.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"
#include "engine/core/vector2.h"

namespace kx {
class Transform;
}

/// "Name.Callback" lines in call order.
std::vector<std::string>& Journal();

class Probe final : public kx::Component {
 public:
  int value = 0;
  std::string label;
  /// Run (once each frame it applies) from the callback of that name, after journaling.
  std::function<void(Probe&)> onAwake, onEnable, onStart, onUpdate, onFixedUpdate, onLateUpdate,
      onDisable, onDestroy;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Note(const char* what, const std::function<void(Probe&)>& hook);
};

class Linker final : public kx::Component {
 public:
  kx::Ref<kx::GameObject> target;
  kx::Ref<Probe> probe;
  kx::Ref<kx::Transform> anchor;
  std::vector<kx::Ref<Probe>> probes;
  kx::Vector2 ratio;
  int count = 0;
  /// The target's name as Awake saw it (references are set before Awake).
  std::string seenInAwake;

  void Awake() override;
};

/// A plain record inside a component field, as the spawn rows of a stage are.
struct Row {
  kx::Ref<kx::GameObject> objPoint;
  float spawnTimer = 10.0f;
  std::vector<kx::Ref<kx::GameObject>> points;
};
KX_STRUCT(Row, objPoint, spawnTimer, points)

class RowHolder final : public kx::Component {
 public:
  std::vector<Row> rows;
};
