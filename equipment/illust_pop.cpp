#include "equipment/illust_pop.h"

#include "engine/core/component_registry.h"

KX_COMPONENT(IllustPop, rect, objCharacters);

void IllustPop::StartZoom(std::string key) {
  (void)key;
}

void IllustPop::CancelZoom() {}

kx::Routine IllustPop::ZoomCheck() {
  co_return;
}

int IllustPop::CharacterIndex(const std::string& key) {
  (void)key;
  return -1;
}
