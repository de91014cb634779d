#pragma once
// The gacha result: a modal overlay over the whole lobby (nothing under it takes a tap while it
// is up). The shop's draw fills one card or eleven, shows the overlay, sets the mode and starts
// the show: the draw animation for the particle's duration (skip ends it, taps speed up only the
// animator), a white flash fading out over the face-down cards, the turning of every card, then
// the end button. It changes no player state: the draw grants before it starts the show.

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "shop/gacha_card.h"

class GachaReaction final : public kx::Component {
 public:
  // --- fields, in the overlay's order ----------------------------------------------------------
  /// The draw animation, shown while it plays.
  kx::Ref<kx::GameObject> objGachaAction;
  /// Its main duration is the length of the draw animation.
  kx::Ref<kx::ParticleSystem> actionParticle;
  /// Plays the draw animation; the speed-up taps raise its speed.
  kx::Ref<kx::Animator> anim;
  /// The full-screen white flash that fades out as the cards appear.
  kx::Ref<kx::Image> backAlpha;
  /// Closes the result; not interactable until every card has turned.
  kx::Ref<kx::Button> gachaEndBtn;
  /// The layouts of the single card and of the eleven cards.
  kx::Ref<kx::GameObject> objCardFrame_1;
  kx::Ref<kx::GameObject> objCardFrame_11;
  kx::Ref<GachaCard> card_1;
  /// The eleven cards in layout order (index 0 to 10).
  std::vector<kx::Ref<GachaCard>> card_11;
  /// True for an eleven-draw, false for a single draw.
  bool drawSequence = false;
  /// Set by the end button; the shop's draw waits for it.
  bool checkEnd = false;
  /// True from the start of the show until the flash has faded.
  bool gachaCheck = false;
  /// Seconds of the animation left, and its whole length.
  float delayTime = 0.0f;
  float originTime = 0.0f;
  /// The player asked to skip.
  bool skipCheck = false;

  /// The shop page, when it is created: clears the flags, hides both layouts, collects the
  /// cards under them (inactive ones too, in hierarchy order) and takes the animation's length
  /// from the particle's main duration.
  void Init();
  /// The draw's mode: true for eleven cards.
  void SetDrawSequence(bool set);
  /// Fills the single card.
  void CardDrawSingle(std::string itemCode);
  /// Fills card `num` (0 to 10) of the eleven; another index is logged and ignored.
  void CardDrawSequence(std::string itemcode, int num);
  /// Starts the show (shows the overlay when the draw has not); ignored while one runs.
  void StartGachaAction();
  /// The skip button: ends the animation at the next frame, shortens the flash and turns every
  /// card by itself when pressed before the flash has faded.
  void GachaSkip();
  /// A speed-up tap: raises the animator's speed by 0.15 up to 4.
  void AnimSpeedUp();
  /// The end button.
  void ClickCheckEnd();

  /// The show routine, started by StartGachaAction.
  kx::Routine AnimPlayCheck();
  /// Shows the single card's layout and card (with its glow when legendary).
  void OpenSingleFrame();
  /// Shows the eleven cards' layout and every card (each with its glow when legendary).
  void OpenSequenceFrame();

  static constexpr int kSequenceCards = 11;
  static constexpr float kSpeedStep = 0.15f;
  static constexpr float kMaxSpeed = 4.0f;
  /// The flash's alpha falls by this much a second (the flash lasts 0.5 s, or 0.2 s skipped).
  static constexpr float kFlashFade = 2.0f;
  static constexpr float kFlashFadeSkipped = 5.0f;

 private:
  /// Every card of both layouts, the single one first.
  std::vector<GachaCard*> AllCards() const;
};
