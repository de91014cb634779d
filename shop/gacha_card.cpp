/*
 * Fills one result card face down and later turns it in a timed coroutine. SetItemCode looks up
 * the name, amount, icon and grade in advance but leaves them hidden, so CardRoutine only has to
 * switch them on. ClickCard starts that routine at most once per fill, guarded by clickCheck. The
 * grade stored by the fill decides which pair of effects the turn plays, and clickEnd reports the
 * finished turn to whoever waits on the card.
 */
#include "shop/gacha_card.h"

#include <string_view>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/ui/persistent_call.h"
#include "equipment/equip_rules.h"
#include "foundation/boot/core.h"
#include "foundation/tables/resource_manager.h"
#include "shop/gacha_item_rows.h"

KX_COMPONENT(GachaCard, imageFrame, itemFrame, originFrame, megiFrame, redeemerFrame, amberFrame,
             dukeFrame, ninoFrame, stellaFrame, markFrame, toolFrame, wbwFrame, itemCode, nameText,
             countText, objNomal_1, objNomal_2, objLegend_1, objLegend_2, objLegend_Back, objGrade,
             str, clickEnd, grade, clickCheck);
KX_UI_METHOD(GachaCard, ClickCard);

namespace {

/// A general's name and face on the card (the card names them itself; the rate rows read the
/// general table).
struct GeneralFace {
  std::string_view key;
  std::string_view name;
  // Pointer to the GachaCard sprite field, so one constant table serves every card instance;
  // CardRoutine applies it with this->*.
  std::string GachaCard::*face;
};

constexpr GeneralFace kGeneralFaces[] = {
    {"Amber", "엠버", &GachaCard::amberFrame},         {"Mark", "마크", &GachaCard::markFrame},
    {"Duke", "플람", &GachaCard::dukeFrame},           {"Nino", "니노", &GachaCard::ninoFrame},
    {"Stella", "스텔라", &GachaCard::stellaFrame},     {"Megi", "메기", &GachaCard::megiFrame},
    {"Redeemer", "리디머", &GachaCard::redeemerFrame},
};

const GeneralFace* FindGeneral(std::string_view key) {
  for (const GeneralFace& face : kGeneralFaces)
    if (face.key == key) return &face;
  return nullptr;
}

void SetShown(const kx::Ref<kx::GameObject>& object, bool on) {
  if (kx::GameObject* o = object.Get()) o->SetActive(on);
}

template <class T>
void SetShownOf(const kx::Ref<T>& component, bool on) {
  if (T* c = component.Get()) c->gameObject()->SetActive(on);
}

void SetText(const kx::Ref<kx::Text>& label, const std::string& value) {
  if (kx::Text* t = label.Get()) t->text = value;
}

// Empty pieces are kept and the result has at least one element: "WP_KMD" gives {"WP", "KMD"},
// "Amber" gives {"Amber"} and an empty code gives {""}.
std::vector<std::string> SplitCode(const std::string& code) {
  std::vector<std::string> parts;
  std::size_t begin = 0;
  while (true) {
    const std::size_t end = code.find('_', begin);
    parts.push_back(code.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
    if (end == std::string::npos) return parts;
    begin = end + 1;
  }
}

}  // namespace

void GachaCard::Awake() {
  // A card can be filled while its object is still hidden, in which case Awake runs after
  // SetItemCode; without this return it would wipe the code just stored.
  if (filled_) return;
  clickCheck = false;
  clickEnd = false;
  itemCode.clear();
  if (kx::Image* face = imageFrame.Get()) face->sprite = originFrame;
}

void GachaCard::SetItemCode(std::string code) {
  // clickEnd is not reset here; GachaReaction::StartGachaAction clears it before each show.
  filled_ = true;
  clickCheck = false;
  itemCode = code;
  str = SplitCode(code);
  SetShownOf(nameText, false);
  SetShownOf(countText, false);
  SetShownOf(itemFrame, false);
  equip::ShowGradeBadge(objGrade, 0);

  if (const GeneralFace* general = FindGeneral(code)) {
    // Set by hand because ViewOf reports grade 0 for a general; 4 is above kNormalTopGrade, so
    // generals turn as legendary cards. This branch also needs no tables.
    grade = 4;
    SetText(nameText, std::string(general->name));
    SetText(countText, "x30");
  } else if (const ResourceManager* rss = Core::RSS(); rss == nullptr) {
    kx::Debug::Log("GachaCard: no tables");
  } else if (const auto view = gacha::ViewOf(*rss, code, "GachaCard")) {
    grade = view->grade;
    SetText(nameText, view->name);
    SetText(countText, view->kind == equip::EItemKind::Tool ? "1" : "x30");
    if (kx::Image* icon = itemFrame.Get()) {
      const auto sprite = rss->GetUIImage(view->picture);
      icon->sprite = sprite ? sprite->path : std::string();
    }
  }

  if (kx::Image* face = imageFrame.Get()) face->sprite = originFrame;
  SetShown(objNomal_1, false);
  SetShown(objNomal_2, false);
  SetShown(objLegend_1, false);
  SetShown(objLegend_2, false);
  // The glow stays off even for a legendary card until GachaReaction opens the frame and switches
  // it on from IsLegend().
  SetShown(objLegend_Back, false);
}

void GachaCard::ClickCard() {
  if (clickCheck) return;
  clickCheck = true;
  StartRoutine(CardRoutine());
}

kx::Routine GachaCard::CardRoutine() {
  // Read once before the first wait, so both halves of the turn use the same effect pair.
  const bool legend = IsLegend();
  if (legend) {
    SetShown(objLegend_Back, false);
    SetShown(objLegend_1, true);
  } else {
    SetShown(objNomal_1, true);
  }
  co_await kx::WaitSeconds{kFirstEffectSeconds};

  // str is empty on a card that was never filled; the empty kind then matches no branch and the
  // card back stays.
  const std::string kind = str.empty() ? std::string() : str.front();
  kx::Image* face = imageFrame.Get();
  // A general gets only its portrait: the badge and the item icon stay hidden as the fill left
  // them.
  if (const GeneralFace* general = FindGeneral(itemCode)) {
    if (face != nullptr) face->sprite = this->*(general->face);
  } else if (kind == "TO" || kind == "WP" || kind == "BD" || kind == "WH") {
    if (face != nullptr) face->sprite = kind == "TO" ? toolFrame : wbwFrame;
    equip::ShowGradeBadge(objGrade, grade);
    SetShownOf(itemFrame, true);
  }
  SetShownOf(nameText, true);
  SetShownOf(countText, true);
  co_await kx::WaitSeconds{kFaceSeconds};

  if (legend) {
    SetShown(objLegend_1, false);
    SetShown(objLegend_2, true);
  } else {
    SetShown(objNomal_1, false);
    SetShown(objNomal_2, true);
  }
  co_await kx::NextFrame{};
  clickEnd = true;
}
