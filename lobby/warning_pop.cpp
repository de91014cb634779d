#include "lobby/warning_pop.h"

#include "engine/core/component_registry.h"

KX_COMPONENT(WarningPop);

kx::Ref<WarningPop> WarningPop::instance;

void WarningPop::Init() {}

void WarningPop::OpenWarningPop(EWarningType /*type*/) {}

void WarningPop::CloseWarningPop() {}
