/*
 * Converts an integer to decimal characters and shows one picture per character, hiding the places
 * left over.
 */
#include "stage_ui/image_number.h"

#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "foundation/boot/core.h"
#include "foundation/tables/resource_manager.h"
#include "foundation/ui/sprite.h"

KX_COMPONENT(ImageNumber, numberList);

void ImageNumber::SetText(int number) {
  const std::string text = std::to_string(number);
  // The sign needs a place too: -12 takes three.
  if (numberList.size() < text.size()) return;
  // Hiding all places first means that going from 123 to 45 leaves no old 3 behind.
  for (const kx::Ref<kx::Image>& place : numberList)
    if (place) place->gameObject()->SetActive(false);
  const ResourceManager* rss = Core::RSS();
  for (std::size_t i = 0; i < text.size(); ++i) {
    kx::Image* place = numberList[i].Get();
    // An unset place loses its character; later ones keep their positions.
    if (place == nullptr) continue;
    const Sprite* digit = rss != nullptr ? rss->GetImageNumber(std::string(1, text[i])) : nullptr;
    place->sprite = digit != nullptr ? digit->path : std::string();
    place->gameObject()->SetActive(true);
  }
}
