#pragma once
// What the weapon, body and wheel cards do alike, written once over their same-named fields
// (the three are separate classes with their own field lists, so this works by template).

#include <cstddef>
#include <string>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/core/vector3.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "equipment/equip_rules.h"
#include "foundation/boot/core.h"
#include "foundation/rules/util_function.h"
#include "foundation/tables/resource_manager.h"

namespace equip::card {

inline void SetShown(const kx::Ref<kx::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

/// Shows or hides the object of a component (an image or a text).
template <class C>
void SetShown(const kx::Ref<C>& part, bool shown) {
  if (part) part->gameObject()->SetActive(shown);
}

inline void SetText(const kx::Ref<kx::Text>& text, std::string value) {
  if (text) text->text = std::move(value);
}

/// Keeps the element's height in the cell: (0, y × hRate, 0).
template <class C>
void Move(const kx::Ref<C>& part, float hRate) {
  if (!part) return;
  kx::Transform* t = part->transform();
  t->SetLocalPosition({0.0f, t->localPosition().y * hRate, 0.0f});
}

template <class C>
void Scale(const kx::Ref<C>& part, float s, float z) {
  if (part) part->transform()->SetLocalScale({s, s, z});
}

/// The badge of the code's grade in the kind's display table.
template <class Card>
void ShowBadge(Card& card) {
  const ResourceManager* rss = Core::RSS();
  ShowGradeBadge(card.objGrade, rss == nullptr ? 0 : GradeOf(*rss, card.item.itemcode));
}

/// Fitting to the cell; the body's badge frame and new-card animation scale differently.
template <class Card>
void Fit(Card& card, float wRate, float hRate, float starScale, float animScale) {
  Move(card.uiLevel, hRate);
  Move(card.uiCP, hRate);
  Scale(card.uiStarFrame, starScale, 0.0f);
  Move(card.uiStarFrame, hRate);
  Scale(card.uiItemImage, wRate, 0.0f);
  Move(card.uiItemImage, hRate);
  Scale(card.statusFrame, wRate, 0.0f);
  Move(card.statusFrame, hRate);
  Scale(card.uiStatusBtn, wRate, 0.0f);
  Scale(card.objNewCardFrame, wRate, 1.0f);
  Scale(card.objEquipMark, wRate, 1.0f);
  Scale(card.newCardAnim, wRate * animScale, 1.0f);
  if (card.item.isCompleteItem) Scale(card.objUpIcon, wRate, 0.0f);
}

/// The status face's shared part: black frame and status button, icon, level label and badge
/// frame swapped, the two values as whole numbers.
template <class Card>
void ShowStatusFace(Card& card, bool view, float first, float second, const kx::Ref<kx::Text>& a,
                    const kx::Ref<kx::Text>& b) {
  SetShown(card.objBlackFrame, view);
  SetShown(card.objStatusBtn, view);
  SetShown(card.uiItemImage, !view);
  SetShown(card.uiLevel, !view);
  SetShown(card.uiStarFrame, !view);
  if (view) {
    SetText(a, std::to_string(UtilFunction::TruncToInt(first)));
    SetText(b, std::to_string(UtilFunction::TruncToInt(second)));
  }
}

/// The level label of the card's copy.
template <class Card>
void WriteLevel(Card& card) {
  const ResourceManager* rss = Core::RSS();
  if (card.uiLevel && rss != nullptr)
    card.uiLevel->text = LevelLabel(*rss, card.item.itemcode, card.item.level);
}

/// The new-card frame and the object of its animation.
template <class Card>
void ShowNewCard(Card& card, bool set) {
  SetShown(card.objNewCardFrame, set);
  SetShown(card.newCardAnim, set);
}

/// Body and wheel: the brand's frame, anything else the not-complete one.
template <class Card>
void SetBrandFrame(Card& card, const std::string& brand) {
  if (!card.frame) return;
  const std::string* sprite = &card.frame_NotComplete;
  if (brand == "KMD") sprite = &card.frame_KMD;
  if (brand == "IMT") sprite = &card.frame_IMT;
  if (brand == "288") sprite = &card.frame_288;
  if (brand == "SVH") sprite = &card.frame_SVH;
  card.frame->sprite = *sprite;
}

/// A card cloned from `source` into `grid`, shown and named by its place in the grid ("0", "1",
/// ...: scripts and the tutorial tap cards by position); nullptr (nothing left behind) when the
/// clone carries no `Card`.
template <class Card>
Card* CloneCard(kx::GameObject* source, kx::GameObject* grid, std::size_t place) {
  kx::GameObject* object = kx::Object::Instantiate(source, grid->transform());
  Card* card = object != nullptr ? object->GetComponent<Card>() : nullptr;
  if (card == nullptr) {
    if (object != nullptr) kx::Object::Destroy(object);
    return nullptr;
  }
  object->SetName(std::to_string(place));
  object->SetActive(true);
  return card;
}

/// Binds a card's button to an operation of its page (what it answers is dropped), with the
/// arguments given now; the page is held weakly (a click after the page is gone does nothing). A
/// target without a button binds nothing.
template <class Page, class R, class... Params, class... Args>
void OnClick(kx::Button* button, Page* page, R (Page::*method)(Params...), Args... args) {
  if (button == nullptr) return;
  const kx::Ref<Page> self(page);
  button->onClick.AddListener([self, method, args...] {
    if (Page* p = self.Get()) (p->*method)(args...);
  });
}
template <class Page, class R, class... Params, class... Args>
void OnClick(kx::GameObject* target, Page* page, R (Page::*method)(Params...), Args... args) {
  OnClick(target != nullptr ? target->GetComponent<kx::Button>() : nullptr, page, method, args...);
}

inline std::string CPText(int cp, bool zeroShows) {
  return cp == 0 && !zeroShows ? std::string() : std::to_string(cp);
}

}  // namespace equip::card
