/*
 * Gives the test components their behaviour: each Probe callback goes through Note, which adds a
 * line to the shared journal, and the macros at the end name the fields registered for each
 * component.
 */
#include "tests/engine/probe_components.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"

std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

void Probe::Note(const char* what, const std::function<void(Probe&)>& hook) {
  // Journaled before the hook runs, so lines the hook causes come after this one.
  Journal().push_back(name() + "." + what);
  if (hook) hook(*this);
}

void Probe::Awake() {
  Note("Awake", onAwake);
}
void Probe::OnEnable() {
  Note("OnEnable", onEnable);
}
void Probe::Start() {
  Note("Start", onStart);
}
void Probe::Update() {
  Note("Update", onUpdate);
}
void Probe::FixedUpdate() {
  Note("FixedUpdate", onFixedUpdate);
}
void Probe::LateUpdate() {
  Note("LateUpdate", onLateUpdate);
}
void Probe::OnDisable() {
  Note("OnDisable", onDisable);
}
void Probe::OnDestroy() {
  Note("OnDestroy", onDestroy);
}

void Linker::Awake() {
  if (target) seenInAwake = target->name();
}

KX_COMPONENT(Probe, value, label);
KX_COMPONENT(Linker, target, probe, anchor, probes, ratio, count);
KX_COMPONENT(RowHolder, rows);
