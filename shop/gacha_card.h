#pragma once
// One card of the gacha result: face down after a fill, turned by a tap (or by the result's
// skip) to show the drawn item's face, icon, grade badge, name and amount. A card with a grade
// above 3 is legendary: it glows while face down and turns with the legendary effects.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class GachaCard final : public kx::Component {
 public:
  // --- fields, in the card's order --------------------------------------------------------------
  /// The card's face: the card back until the card is turned.
  kx::Ref<kx::Image> imageFrame;
  /// The item's icon on the face (weapons, bodies, wheels and tools).
  kx::Ref<kx::Image> itemFrame;
  /// Sprites: the card back, the seven generals' faces, a tool's face and the face of a weapon,
  /// body or wheel.
  std::string originFrame;
  std::string megiFrame;
  std::string redeemerFrame;
  std::string amberFrame;
  std::string dukeFrame;
  std::string ninoFrame;
  std::string stellaFrame;
  std::string markFrame;
  std::string toolFrame;
  std::string wbwFrame;
  /// The drawn code.
  std::string itemCode;
  kx::Ref<kx::Text> nameText;
  kx::Ref<kx::Text> countText;
  /// First and second turning effect of a normal card, then of a legendary one.
  kx::Ref<kx::GameObject> objNomal_1;
  kx::Ref<kx::GameObject> objNomal_2;
  kx::Ref<kx::GameObject> objLegend_1;
  kx::Ref<kx::GameObject> objLegend_2;
  /// The glow behind a legendary card still face down.
  kx::Ref<kx::GameObject> objLegend_Back;
  /// Grade badges, index = grade - 1 (a higher grade shows the last badge).
  std::vector<kx::Ref<kx::GameObject>> objGrade;
  /// The code split at "_".
  std::vector<std::string> str;
  /// The card has finished turning.
  bool clickEnd = false;
  /// The drawn item's grade; above 3 is legendary.
  int grade = 0;
  /// The card has started turning.
  bool clickCheck = false;

  /// The first time the card is shown: face down with no code, unless a fill came first.
  void Awake() override;

  /// Prepares a face-down card for a drawn code: a weapon, body, wheel or tool code, or one of
  /// the seven generals' keys. A code whose rows are missing keeps the card back, logged.
  void SetItemCode(std::string code);
  /// The card's tap and the result's skip: starts the turn unless it has started already.
  void ClickCard();
  /// The turn: the first effect, 0.1 s, the face, 0.8 s, the second effect, a frame, clickEnd.
  kx::Routine CardRoutine();

  /// True for a card whose grade shows the legendary glow and effects.
  bool IsLegend() const { return grade > kNormalTopGrade; }

  static constexpr int kNormalTopGrade = 3;
  static constexpr float kFirstEffectSeconds = 0.1f;
  static constexpr float kFaceSeconds = 0.8f;

 private:
  /// Set by SetItemCode: a card filled before it was first shown keeps its code.
  bool filled_ = false;
};
