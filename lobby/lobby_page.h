#pragma once
// The base of every lobby page: the key the shell registers it under, its tab mark and the busy
// guard that keeps the shell from leaving the page during an operation.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/canvas_group.h"

class LobbyPage : public kx::Component {
 public:
  /// Equal to the page's class name; unique within the lobby.
  std::string key;
  kx::Ref<kx::CanvasGroup> canvasGroup;
  float alphaSpeed = 1.0f;
  std::vector<kx::Ref<kx::TweenAnimation>> tweens;
  kx::Ref<kx::GameObject> checkMaker;
  bool isProceeding = false;

  /// Run by LobbyUI::OpenPage right after the page object was activated.
  virtual void OpenPage() {}
  /// Never called; kept for pages that may want it.
  virtual void ClosePage() {}

 protected:
  /// Page set-up: the tweens under the page, alphaSpeed from the first of them, not busy.
  /// Pages that override Awake call this first.
  void Awake() override;
  void PageSetUp();
};
