#include "lobby/can_fill_timer.h"

#include "engine/core/component_registry.h"

KX_COMPONENT(CanFillTimer);

kx::Ref<CanFillTimer> CanFillTimer::instance;

void CanFillTimer::SyncCanTimer() {}
