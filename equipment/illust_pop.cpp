/*
 * Shows one general's illustration and lets touches pan and zoom it. StartZoom picks the picture
 * and starts ZoomCheck, which moves and scales the shared rect every frame until CancelZoom stops
 * it and restores the rect. Because that rect serves all the illustrations, a skipped CancelZoom
 * would carry one picture's pan and scale over to the next.
 */
#include "equipment/illust_pop.h"

#include <algorithm>
#include <array>

#include "engine/core/component_registry.h"
#include "engine/core/time.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"
#include "engine/input/input.h"

KX_COMPONENT(IllustPop, rect, objCharacters);

namespace {

// The order of the illustrations in objCharacters.
constexpr std::array<const char*, 7> kCharacters = {"Megi", "Redeemer", "Amber", "Duke",
                                                    "Nino", "Stella",   "Mark"};

}  // namespace

int IllustPop::CharacterIndex(const std::string& key) {
  for (std::size_t i = 0; i < kCharacters.size(); ++i)
    if (key == kCharacters[i]) return static_cast<int>(i);
  return -1;
}

void IllustPop::StartZoom(std::string key) {
  const int shown = CharacterIndex(key);
  // An unknown key gives -1, which equals no index, so every illustration is switched off.
  for (std::size_t i = 0; i < objCharacters.size(); ++i)
    if (objCharacters[i]) objCharacters[i]->SetActive(static_cast<int>(i) == shown);
  // Without this stop, a second StartZoom would leave two loops applying the same gesture each
  // frame.
  StopRoutine(zoomRoutine);
  zoomRoutine = StartRoutine(ZoomCheck());
}

void IllustPop::CancelZoom() {
  StopRoutine(zoomRoutine);
  zoomRoutine = {};
  if (rect) {
    rect->SetLocalPosition(kx::Vector3(0, 0, 0));
    rect->SetLocalScale(kx::Vector3(1, 1, 1));
  }
  for (const kx::Ref<kx::GameObject>& character : objCharacters)
    if (character) character->SetActive(false);
}

kx::Routine IllustPop::ZoomCheck() {
  while (true) {
    if (rect) {
      const float dt = kx::Time::deltaTime();
      // Capped at 1 so that a long frame lands on the target: 0.2 s would otherwise give 2.
      const float follow = std::min(1.0f, kFollowRate * dt);
      const int count = kx::Input::touchCount();
      if (count > 0) {
        const kx::Touch first = kx::Input::GetTouch(0);
        if (first.phase == kx::TouchPhase::Moved) {
          // At x 100, a drag of 20 pixels aims at 160; with a follow of 0.2 the picture moves to
          // 112 this frame.
          const kx::Vector3 at = rect->localPosition();
          const kx::Vector3 target(
              std::clamp(at.x + kPanGain * first.deltaPosition.x, -kPanLimitX, kPanLimitX),
              std::clamp(at.y + kPanGain * first.deltaPosition.y, -kPanLimitY, kPanLimitY), 0.0f);
          rect->SetLocalPosition(kx::Vector3::Lerp(at, target, follow));
        }
      }
      if (count == 2) {
        const kx::Touch t0 = kx::Input::GetTouch(0);
        const kx::Touch t1 = kx::Input::GetTouch(1);
        const float before =
            kx::Vector2::Distance(t0.position - t0.deltaPosition, t1.position - t1.deltaPosition);
        const float now = kx::Vector2::Distance(t0.position, t1.position);
        // Fingers spreading from 200 to 260 pixels in a 0.02 s frame at scale 1 give a target of
        // 1.36; a follow of 0.2 then sets 1.072.
        const kx::Vector3 scale = rect->localScale();
        const float s =
            std::clamp(scale.x + (before - now) * dt * -kZoomGain, kMinScale, kMaxScale);
        rect->SetLocalScale(kx::Vector3::Lerp(scale, kx::Vector3(s, s, s), follow));
      }
    }
    // Waits even when rect is unassigned; otherwise the loop would never yield.
    co_await kx::NextFrame{};
  }
}
