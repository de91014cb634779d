#include "battle/mecha_factory.h"

#include "engine/core/component_registry.h"

kx::Ref<MechaFactory> MechaFactory::instance;

KX_COMPONENT(MechaFactory, objStartMarker, objPlayer, dummyPlayer, tutorialPlayer);

void MechaFactory::Awake() {
  if (!instance) instance = this;
}

void MechaFactory::OnDestroy() {
  if (instance.Get() == this) instance.Reset();
}
