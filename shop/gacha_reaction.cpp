/*
 * Runs the draw overlay from the opening animation to the end button. Init collects the cards,
 * SetDrawSequence picks the layout, and the CardDraw methods fill the cards, which must happen
 * before the frames open because the glow depends on each card's grade. StartGachaAction then
 * resets the show and starts AnimPlayCheck, which walks through animation, flash, card turning and
 * closing. The button methods mostly just set flags or the remaining time, and the routine picks
 * these up on a later frame.
 */
#include "shop/gacha_reaction.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "engine/ui/persistent_call.h"

KX_COMPONENT(GachaReaction, objGachaAction, actionParticle, anim, backAlpha, gachaEndBtn,
             objCardFrame_1, objCardFrame_11, card_1, card_11, drawSequence, checkEnd, gachaCheck,
             delayTime, originTime, skipCheck);
KX_UI_METHOD(GachaReaction, GachaSkip);
KX_UI_METHOD(GachaReaction, AnimSpeedUp);
KX_UI_METHOD(GachaReaction, ClickCheckEnd);

namespace {

void SetShown(const kx::Ref<kx::GameObject>& object, bool on) {
  if (kx::GameObject* o = object.Get()) o->SetActive(on);
}

void SetEndButton(const kx::Ref<kx::Button>& button, bool on) {
  if (kx::Button* b = button.Get()) b->interactable = on;
}

}  // namespace

void GachaReaction::Init() {
  gachaCheck = false;
  drawSequence = false;
  checkEnd = false;
  skipCheck = false;
  SetShown(objCardFrame_1, false);
  SetShown(objCardFrame_11, false);
  card_1 = nullptr;
  card_11.clear();
  // The true argument finds cards inside the frames that were just hidden.
  if (kx::GameObject* frame = objCardFrame_1.Get())
    card_1 = frame->GetComponentInChildren<GachaCard>(true);
  if (kx::GameObject* frame = objCardFrame_11.Get())
    for (GachaCard* card : frame->GetComponentsInChildren<GachaCard>(true))
      card_11.emplace_back(card);
  // Only logged: the other methods work with however many cards were found.
  if (card_11.size() != kSequenceCards)
    kx::Debug::Log("GachaReaction: the eleven-card layout holds " + std::to_string(card_11.size()) +
                   " cards");
  if (kx::ParticleSystem* particle = actionParticle.Get()) {
    // The particle's length sets how long the opening lasts; StartGachaAction restores delayTime
    // from it for each show.
    originTime = particle->main.duration;
  } else {
    kx::Debug::Log("GachaReaction: no draw particle; the animation takes no time");
    originTime = 0.0f;
  }
  delayTime = originTime;
}

void GachaReaction::SetDrawSequence(bool set) {
  drawSequence = set;
}

void GachaReaction::CardDrawSingle(std::string itemCode) {
  if (GachaCard* card = card_1.Get()) card->SetItemCode(std::move(itemCode));
}

void GachaReaction::CardDrawSequence(std::string itemcode, int num) {
  // num counts from 0. The negative test must precede the cast, which would turn -1 into a huge
  // index.
  GachaCard* card = num >= 0 && static_cast<std::size_t>(num) < card_11.size()
                        ? card_11[static_cast<std::size_t>(num)].Get()
                        : nullptr;
  if (card == nullptr) {
    kx::Debug::Log("GachaReaction: no card " + std::to_string(num) + " for " + itemcode);
    return;
  }
  card->SetItemCode(std::move(itemcode));
}

std::vector<GachaCard*> GachaReaction::AllCards() const {
  std::vector<GachaCard*> cards;
  if (GachaCard* card = card_1.Get()) cards.push_back(card);
  for (const kx::Ref<GachaCard>& ref : card_11)
    if (GachaCard* card = ref.Get()) cards.push_back(card);
  return cards;
}

void GachaReaction::StartGachaAction() {
  // gachaCheck stays set until the flash has faded, so a second call during the opening cannot
  // start another routine.
  if (gachaCheck) return;
  SetEndButton(gachaEndBtn, false);
  SetShown(objCardFrame_1, false);
  SetShown(objCardFrame_11, false);
  // Covers both layouts, whichever is drawn. clickEnd has to be cleared here because filling a
  // card does not do it, and a leftover true would let the routine pass an unturned card.
  for (GachaCard* card : AllCards()) {
    card->gameObject()->SetActive(false);
    card->clickEnd = false;
  }
  if (kx::Image* flash = backAlpha.Get()) flash->color = kx::Color(1, 1, 1, 1);
  checkEnd = false;
  skipCheck = false;
  gachaCheck = true;
  delayTime = originTime;
  // The draw shows the overlay before it starts the show; a routine needs it shown.
  gameObject()->SetActive(true);
  SetShown(objGachaAction, true);
  StartRoutine(AnimPlayCheck());
}

void GachaReaction::GachaSkip() {
  // The flag outlives the wait: it selects the fade rate of the flash and later makes the routine
  // turn the cards itself. Zeroing delayTime ends the opening at the routine's next check.
  skipCheck = true;
  delayTime = 0.0f;
}

void GachaReaction::AnimSpeedUp() {
  kx::Animator* animator = anim.Get();
  if (animator == nullptr || animator->speed >= kMaxSpeed) return;
  // Clamped so that float steps land on 4 after exactly twenty taps.
  animator->speed = std::min(kMaxSpeed, animator->speed + kSpeedStep);
}

void GachaReaction::ClickCheckEnd() {
  checkEnd = true;
}

void GachaReaction::OpenSingleFrame() {
  SetShown(objCardFrame_1, true);
  if (GachaCard* card = card_1.Get()) {
    card->gameObject()->SetActive(true);
    // The fill left the glow off, so it is switched on here for legendary cards and goes off again
    // when the card turns.
    SetShown(card->objLegend_Back, card->IsLegend());
  }
}

void GachaReaction::OpenSequenceFrame() {
  SetShown(objCardFrame_11, true);
  for (const kx::Ref<GachaCard>& ref : card_11) {
    if (GachaCard* card = ref.Get()) {
      card->gameObject()->SetActive(true);
      SetShown(card->objLegend_Back, card->IsLegend());
    }
  }
}

kx::Routine GachaReaction::AnimPlayCheck() {
  // The animator's speed does not shorten this wait: the cards come after the full length.
  while (delayTime > 0.0f) {
    co_await kx::NextFrame{};
    delayTime -= kx::Time::deltaTime();
  }

  // Undoes the AnimSpeedUp taps, so the next show begins at normal speed.
  if (kx::Animator* animator = anim.Get()) animator->speed = 1.0f;
  kx::Image* flash = backAlpha.Get();
  if (flash != nullptr) flash->gameObject()->SetActive(true);
  SetShown(objGachaAction, false);
  gameObject()->SetActive(true);
  if (drawSequence)
    OpenSequenceFrame();
  else
    OpenSingleFrame();

  while (flash != nullptr && flash->color.a > 0.0f) {
    co_await kx::NextFrame{};
    // The fade is scaled by frame time, and skipCheck is read each frame, so a skip during the
    // flash changes the rate at once.
    flash->color.a -= (skipCheck ? kFlashFadeSkipped : kFlashFade) * kx::Time::deltaTime();
  }
  if (flash != nullptr) flash->gameObject()->SetActive(false);
  gachaCheck = false;

  // Read once: a skip pressed while the cards wait changes nothing.
  const bool skipped = skipCheck;
  // Only the layout in use is collected; waiting on cards of the hidden one would never finish.
  std::vector<GachaCard*> cards;
  if (drawSequence) {
    for (const kx::Ref<GachaCard>& ref : card_11)
      if (GachaCard* card = ref.Get()) cards.push_back(card);
  } else if (GachaCard* card = card_1.Get()) {
    cards.push_back(card);
  }
  // After a skip all cards start turning in the same pass, and the end button is enabled without
  // waiting for them. Otherwise the loop waits card by card, yet taps may come in any order: if
  // the third card is turned before the second, the loop holds at the second and then finds the
  // third already done.
  for (GachaCard* card : cards) {
    if (skipped)
      card->ClickCard();
    else
      co_await kx::WaitUntil{[card] { return card->clickEnd; }};
  }

  SetEndButton(gachaEndBtn, true);
  // The overlay stays up until ClickCheckEnd sets the flag, which StartGachaAction cleared.
  co_await kx::WaitUntil{[this] { return checkEnd; }};
  gameObject()->SetActive(false);
}
