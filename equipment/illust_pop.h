#pragma once
// The full-size illustration of one general, opened from the generals page. One finger drags it,
// two fingers zoom it; the gesture routine runs once per frame while the pop-up is open.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"
#include "engine/ui/rect_transform.h"

class IllustPop final : public kx::Component {
 public:
  /// The illustration's rectangle: the gestures change its position (relative to its parent)
  /// and its scale.
  kx::Ref<kx::RectTransform> rect;
  /// The seven illustrations by index: 0 "Megi", 1 "Redeemer", 2 "Amber", 3 "Duke", 4 "Nino",
  /// 5 "Stella", 6 "Mark".
  std::vector<kx::Ref<kx::GameObject>> objCharacters;

  /// The generals page, after showing the pop-up, with the general's code: shows that general's
  /// illustration (none for another key) and starts the gesture routine (a running one restarts).
  void StartZoom(std::string key);
  /// The generals page, before hiding the pop-up: stops the gestures, puts the illustration back
  /// at position 0 and scale 1 and hides every illustration.
  void CancelZoom();
  /// The gesture routine: pan with the first touch, zoom with exactly two, every frame until
  /// stopped.
  kx::Routine ZoomCheck();

  /// The index of a general's code in `objCharacters`, or -1.
  static int CharacterIndex(const std::string& key);

  // Pan targets stay within this many canvas units of the centre; a drag moves 3 units a pixel.
  static constexpr float kPanLimitX = 500.0f;
  static constexpr float kPanLimitY = 350.0f;
  static constexpr float kPanGain = 3.0f;
  // Scale stays between these; a pixel of pinch per second changes it by 0.3.
  static constexpr float kMinScale = 1.0f;
  static constexpr float kMaxScale = 2.5f;
  static constexpr float kZoomGain = 0.3f;
  /// Fraction of the way to the target per second of frame time (at most all of it).
  static constexpr float kFollowRate = 10.0f;

 private:
  kx::RoutineHandle zoomRoutine;
};
