/*
 * Shows a combat power change as a short-lived clone of a lobby template. ShowChange makes the
 * clone and writes its text through SetText, which also restarts the effects gathered by Awake.
 * Awake ties the object's destruction to the effect that ends last, so callers need not remove the
 * number.
 */
#include "equipment/num_text.h"

#include <cstdlib>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "lobby/lobby_ui.h"

KX_COMPONENT(NumText, dOTweenAnimations, uiNum);

void NumText::Awake() {
  dOTweenAnimations = kx::TweenAnimation::CollectInChildren(*gameObject());
  // The number leaves when the last of its effects ends.
  if (kx::TweenAnimation* last = kx::TweenAnimation::LastToEnd(dOTweenAnimations)) {
    // The callback tests this reference before use, so an effect that ends after the number is
    // gone calls nothing.
    kx::Ref<NumText> self = this;
    last->onComplete = [self] {
      if (self) self->SelfDestroy();
    };
  }
}

void NumText::SetText(std::string text) {
  for (const kx::Ref<kx::TweenAnimation>& anim : dOTweenAnimations)
    if (anim) anim->DORestart();
  if (uiNum) uiNum->text = std::move(text);
}

void NumText::SelfDestroy() {
  Destroy(gameObject());
}

NumText* NumText::ShowChange(kx::Transform* parent, int change) {
  LobbyUI* lobby = LobbyUI::instance.Get();
  if (change == 0 || lobby == nullptr || parent == nullptr) return nullptr;
  kx::GameObject* original = change > 0 ? lobby->objNumPlus.Get() : lobby->objNumMinus.Get();
  if (original == nullptr) {
    kx::Debug::Log("NumText: no number template");
    return nullptr;
  }
  kx::GameObject* clone = Instantiate(original, parent);
  NumText* number = clone != nullptr ? clone->GetComponent<NumText>() : nullptr;
  if (number == nullptr) {
    kx::Debug::Log("NumText: the number template has no NumText");
    // Without the component no callback would ever remove this clone, so it goes at once.
    if (clone != nullptr) Destroy(clone);
    return nullptr;
  }
  // The size of the change in plain decimal, computed wide so that the lowest int has a size too.
  const long long size = std::llabs(static_cast<long long>(change));
  // A change of -350 gives "-350": the size has no sign of its own.
  number->SetText((change > 0 ? "+" : "-") + std::to_string(size));
  return number;
}
