/*
 * Forwards the load's progress calls to the title and its gauge.
 */
#include "state/title_load_screen.h"

#include "state/tiny_gage.h"
#include "state/title_ui.h"

namespace {

// The title's own gauge comes before the first one created. Without a title the result is null,
// even if a gauge still exists.
TinyGage* Gauge() {
  const TitleUI* title = TitleUI::instance.Get();
  if (title == nullptr) return nullptr;
  if (TinyGage* own = title->objMsg.Get()) return own;
  return TinyGage::instance.Get();
}

}  // namespace

void TitleLoadScreen::SetTinyGage(bool show) {
  if (TitleUI* title = TitleUI::instance.Get()) title->SetTinyGage(show);
}

void TitleLoadScreen::StartSyncUpdate() {
  if (TinyGage* gauge = Gauge()) gauge->StartSync();
}

void TitleLoadScreen::SetSyncPercent(float percent) {
  if (TinyGage* gauge = Gauge()) gauge->SetSync(percent);
}

void TitleLoadScreen::ReadyTouchPad() {
  if (TitleUI* title = TitleUI::instance.Get()) title->ReadyTouchPad();
}
