#include "lobby/info_pop.h"

#include "engine/core/component_registry.h"

KX_COMPONENT(InfoPop);

kx::Ref<InfoPop> InfoPop::instance;

void InfoPop::Init() {}

void InfoPop::OpenInfoPop(std::string /*itemCode*/) {}

void InfoPop::CloseInfoPop() {}
