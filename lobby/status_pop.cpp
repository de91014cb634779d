#include "lobby/status_pop.h"

#include "engine/core/component_registry.h"

KX_COMPONENT(StatusPop);

kx::Ref<StatusPop> StatusPop::instance;

void StatusPop::Init() {
  if (!instance) instance = this;
}
void StatusPop::OpenStatusPop(std::string /*itemCode*/, int /*level*/) {}
void StatusPop::SetParticle(bool /*set*/) {}
void StatusPop::CloseStatusPop() {}
