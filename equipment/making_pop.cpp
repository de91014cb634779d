#include "equipment/making_pop.h"

#include "engine/core/component_registry.h"

KX_COMPONENT(MakingPop, itemName, itemImage, objGetPurpleGrade, objGetYellowGrade);

kx::Ref<MakingPop> MakingPop::instance;

void MakingPop::Init() {
  if (!instance) instance = this;
}

void MakingPop::OpenMakingPop(std::string itemCode) {
  (void)itemCode;
  gameObject()->SetActive(true);
}

void MakingPop::CloseMakingPop() {
  gameObject()->SetActive(false);
}
