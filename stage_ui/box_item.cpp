/*
 * Fills one item box (picture, frame, name, count and grade mark) from plain values. SetBoxItem
 * chooses by type which widgets to write and how the image name becomes a picture path;
 * SetDamageView shows a weapon with its damage in place of the count. Both go through the same
 * helpers, which skip a widget the box does not have.
 */
#include "stage_ui/box_item.h"

#include <optional>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/text/format.h"
#include "foundation/ui/sprite.h"
#include "stage_ui/name_parts.h"

KX_COMPONENT(BoxItem, objLevel, objMulti, frame, uiImage, uiName, uiCount, uiLevel, objGrade,
             bossFrame, itemFrame, pieceFrame, toolFrame, megiFrame, redeemerFrame, amberFrame,
             dukeFrame, stellaFrame, markFrame);

namespace {

void SetText(const kx::Ref<kx::Text>& text, std::string value) {
  if (text) text->text = std::move(value);
}

void SetShown(const kx::Ref<kx::GameObject>& obj, bool shown) {
  if (obj) obj->SetActive(shown);
}

}  // namespace

// Types other than 1 and 2 fall to the weapon folder. If part 1 of the name is X, type 2 gives
// "ItemImage/Wheel/WH_X/" followed by the full image name.
std::string BoxItem::PiecePath(int type, const std::string& image) {
  const char* folder = type == 1   ? "ItemImage/Body/BD_"
                       : type == 2 ? "ItemImage/Wheel/WH_"
                                   : "ItemImage/Weapon/WP_";
  return folder + stage_ui::NamePart(image, 1) + "/" + image;
}

void BoxItem::SetSprite(kx::Image* target, const std::string& path) {
  if (target == nullptr) return;
  const std::optional<Sprite> sprite = Sprite::Load(path);
  if (!sprite && !path.empty()) kx::Debug::Log("BoxItem: no picture " + path);
  // A picture that fails to load clears the sprite, so the box does not keep showing an earlier
  // item's picture. An empty path does so without a log line.
  target->sprite = sprite ? sprite->path : std::string();
}

void BoxItem::ShowGrade(int grade) {
  // All marks go off first, so at most one shows. Grade 0 means no mark; grades count from 1, so
  // grade 3 lights objGrade[2].
  for (const kx::Ref<kx::GameObject>& mark : objGrade) SetShown(mark, false);
  if (grade == 0) return;
  if (grade < 1 || grade > static_cast<int>(objGrade.size())) {
    kx::Debug::Log("BoxItem: no mark for grade " + std::to_string(grade));
    return;
  }
  SetShown(objGrade[grade - 1], true);
}

// The pointer leads to a field of this box and is valid only as long as the box is. Names must
// match exactly, case included.
const std::string* BoxItem::GeneralFrame(const std::string& general) const {
  if (general == "Megi") return &megiFrame;
  if (general == "Redeemer") return &redeemerFrame;
  if (general == "Amber") return &amberFrame;
  if (general == "Duke") return &dukeFrame;
  if (general == "Stella") return &stellaFrame;
  if (general == "Mark") return &markFrame;
  return nullptr;
}

void BoxItem::SetBoxItem(std::string name, std::string count, int type, std::string image,
                         int grade) {
  SetShown(objLevel, false);
  ShowGrade(grade);
  switch (type) {
    case 1:
    case 2:
    case 3:
      // Without an image the frame, picture and count are left alone, but the name is still set
      // below.
      if (image.empty()) break;
      if (frame) frame->sprite = pieceFrame;
      SetSprite(uiImage.Get(), PiecePath(type, image));
      SetText(uiCount, std::move(count));
      break;
    case 4:
      // Here `image` is already the complete path, while type 5 passes a name inside the tool
      // folder.
      SetSprite(uiImage.Get(), image);
      SetText(uiCount, std::move(count));
      break;
    case 5:
      if (frame) frame->sprite = toolFrame;
      SetSprite(uiImage.Get(), "ItemImage/ToolItem/" + image);
      SetText(uiCount, std::move(count));
      break;
    case 6:
      // A general is shown by its frame alone, so the picture is hidden. An unknown name changes
      // neither frame nor count.
      if (uiImage) uiImage->gameObject()->SetActive(false);
      if (const std::string* general = GeneralFrame(image)) {
        SetText(uiCount, std::move(count));
        if (frame) frame->sprite = *general;
      }
      break;
    default:
      break;
  }
  SetText(uiName, std::move(name));
}

// Level, grade and frame are not touched here.
void BoxItem::SetDamageView(std::string name, float damage, std::string image) {
  SetSprite(uiImage.Get(), PiecePath(3, image));
  SetText(uiName, std::move(name));
  SetText(uiCount, kx::ToString(damage));
}
