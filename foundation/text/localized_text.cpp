/*
 * Fills a label with the text of its key, through Fill in every case. Start tries at once and, if
 * the data service is not up, leaves the work to a routine that waits for it. Language changes are
 * ignored until one of the two has set IsReady.
 */
#include "foundation/text/localized_text.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "foundation/boot/core.h"
#include "foundation/tables/resource_manager.h"
#include "foundation/text/player_text.h"

KX_COMPONENT(LocalizedText, key, IsTextMesh, IsReady);

void LocalizedText::Start() {
  if (Fill()) {
    IsReady = true;
    return;
  }
  StartRoutine(FillWhenServiceReady());
}

kx::Routine LocalizedText::FillWhenServiceReady() {
  co_await kx::WaitUntil{[] { return Core::RSS() != nullptr; }};
  Fill();
  IsReady = true;
}

void LocalizedText::UpdateText(const std::string& newKey) {
  key = newKey;
  Fill();
}

void LocalizedText::UpdateLanuageSetting() {
  if (IsReady) Fill();
}

bool LocalizedText::Fill() {
  const ResourceManager* rss = Core::RSS();
  if (rss == nullptr) return false;
  if (kx::Text* label = gameObject()->GetComponent<kx::Text>()) {
    IsTextMesh = true;
    label->text = WithLineBreaks(rss->GetLocalUIText(key));
  }
  // True means the service was available, not that a label was filled: an object without a Text
  // also ends the wait.
  return true;
}
