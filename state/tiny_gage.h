#pragma once
// The title's sync gauge (server mode): a bar and its percentage. The start-up load writes
// `syncPercent` (10 to 100) and starts SyncUpdate on the gauge; the gauge shows `addPercent`,
// which climbs toward `syncPercent` by 100 percent per second. Once full it asks for the
// terms-of-service and privacy consent until both are given, sends them while logged in, and
// hands over to the touch area (TitleUI::ReadyTouchPad).

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"

namespace kx {
class Image;
class Text;
}  // namespace kx

class TinyGage final : public kx::Component {
 public:
  /// The first gauge created; a destroyed one counts as empty.
  static kx::Ref<TinyGage> instance;

  /// Its fill amount shows the percentage (the bar's filled part).
  kx::Ref<kx::Image> uiFillCircle;
  /// The percentage the load has reached.
  float syncPercent = 0.0f;
  /// The percentage shown.
  float addPercent = 0.0f;
  /// "<whole percent>%".
  kx::Ref<kx::Text> uiRatio;

  /// Runs once per frame until the gauge is full, then the consent step; ends after handing
  /// over to the touch area.
  kx::Routine SyncUpdate();
  void SetSync(float percent) { syncPercent = percent; }
  void StartSync();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ShowPercent();
};
