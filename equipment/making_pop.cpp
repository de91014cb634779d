#include "equipment/making_pop.h"

#include "engine/core/component_registry.h"

KX_COMPONENT(MakingPop);

kx::Ref<MakingPop> MakingPop::instance;

void MakingPop::Init() {
  if (!instance) instance = this;
}
