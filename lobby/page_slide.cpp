/*
 * Moves and marks lobby cards and panels for pages that drive the animation themselves. A slide
 * keeps no state here: the caller owns the remaining distance, which PanelDistance can supply, and
 * calls SlideStep once a frame until it returns true.
 */
#include "lobby/page_slide.h"

#include <cstdlib>

#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace lobby_slide {

void SetShown(const kx::Ref<kx::GameObject>& obj, bool shown) {
  if (obj) obj->SetActive(shown);
}

bool SlideStep(std::initializer_list<const RectList*> lists, float dirX, float dirY,
               float& remaining) {
  for (const RectList* list : lists)
    for (const kx::Ref<kx::RectTransform>& rect : *list) {
      if (!rect) continue;
      kx::Vector3 p = rect->localPosition();
      p.x += dirX * kStep;
      p.y += dirY * kStep;
      rect->SetLocalPosition(p);
    }
  // Counted once per call, not per rectangle. A distance of 1300 takes 13 calls; one of 250 takes
  // three and moves 300, as steps are not shortened.
  remaining -= kStep;
  return remaining <= 0.0f;
}

float PanelDistance(int from, int to) {
  return kPanelSpacing * static_cast<float>(std::abs(to - from));
}

void PlacePanels(const RectList& panels, int chosen) {
  for (std::size_t k = 0; k < panels.size(); ++k) {
    if (!panels[k]) continue;
    // Here chosen counts from 1 and k from 0. With chosen 2, panels 0, 1 and 2 land at y 1300, 0
    // and -1300.
    const int slot = static_cast<int>(k) + 1 - chosen;
    panels[k]->SetLocalPosition({0.0f, static_cast<float>(slot) * -kPanelSpacing, 0.0f});
  }
}

void ShowMark(const std::vector<kx::Ref<kx::GameObject>>& marks, int chosen) {
  for (const kx::Ref<kx::GameObject>& mark : marks) SetShown(mark, false);
  if (chosen >= 1 && chosen <= static_cast<int>(marks.size())) SetShown(marks[chosen - 1], true);
}

void SetLocked(const kx::Ref<kx::GameObject>& button, const kx::Material& dark, bool locked) {
  if (!button) return;
  for (kx::Image* image : button->GetComponentsInChildren<kx::Image>(true))
    image->material = locked ? dark.name : std::string();
  // The images come from the whole subtree, but the Button is looked for on the object itself.
  if (kx::Button* control = button->GetComponent<kx::Button>()) control->interactable = !locked;
}

}  // namespace lobby_slide
