#include "equipment/num_text.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"

KX_COMPONENT(NumText, dOTweenAnimations, uiNum);

void NumText::Awake() {}

void NumText::SetText(std::string text) {
  if (uiNum) uiNum->text = std::move(text);
}

void NumText::SelfDestroy() {
  Destroy(gameObject());
}

NumText* NumText::ShowChange(kx::Transform* parent, int change) {
  (void)parent;
  (void)change;
  return nullptr;
}
