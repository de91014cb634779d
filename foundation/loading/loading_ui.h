#pragma once
// The loading screen: a gauge panel with a tip line, and a black cover (three layers, each
// opened by growing its mask) that closes before a stage load and opens once the stage is
// ready. One instance, kept with its cover across every scene load.
//
// Cover states: open -> closing (mask 1 shrinks, 0.3 s) -> closed -> opening (masks grow in
// 1, 1.3 and 1.6 s) -> open (EndObject). A close asked for while closing or closed, or an open
// asked for while open or opening, is ignored; a close during the opening ends it first.

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/vector3.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class LoadingUI final : public kx::Component {
 public:
  static kx::Ref<LoadingUI> instance;

  kx::Ref<kx::GameObject> objLoading;
  /// The gauge; its fill amount shows the progress.
  kx::Ref<kx::Image> uiLoadingGage;
  kx::Ref<kx::GameObject> objTipText;
  kx::Ref<kx::Text> tipText;
  kx::Ref<kx::GameObject> blackScreen;
  kx::Ref<kx::GameObject> blackScreen1;
  kx::Ref<kx::GameObject> blackScreenMask1;
  kx::Ref<kx::GameObject> blackScreen2;
  kx::Ref<kx::GameObject> blackScreenMask2;
  kx::Ref<kx::GameObject> blackScreen3;
  kx::Ref<kx::GameObject> blackScreenMask3;

  enum class Cover { Open, Closing, Closed, Opening };

  /// Hides the gauge panel; gauge 0.
  void Init();
  /// Shows (gauge 0 first) or hides the gauge panel.
  void SetActiveLoadingUI(bool set);
  void SetLoadingGage(float gage);
  /// Closes the cover: a random tip, the cover placed (at the player camera on a stage retry,
  /// else the origin), mask 1 shrinks to 0 in 0.3 s, the tip shows.
  void StartBlackSceen();
  /// Opens the cover: gauge and tip hidden, layers 2 and 3 shown, the three masks grow to
  /// (0.015, 0.015, 1) in 1, 1.3 and 1.6 s; EndObject when the third is done.
  void EndBlackSceen();
  /// Hides the cover and resets masks 2 and 3 and layers 2 and 3.
  void EndObject();

  Cover cover() const { return cover_; }
  /// The gauge value last shown and the tip line shown.
  float gage() const { return gage_; }
  const std::string& tip() const { return tip_; }

 protected:
  void Awake() override;

 private:
  /// A linear scale tween of a mask's object (an ended tween when the mask is missing).
  static kx::Tween ScaleMask(const kx::Ref<kx::GameObject>& mask, kx::Vector3 to, float seconds);
  void KillCoverTweens();
  void ShowTip();

  Cover cover_ = Cover::Open;
  float gage_ = 0.0f;
  std::string tip_;
  kx::Tween coverTweens_[3];
};
