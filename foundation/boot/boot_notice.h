#pragma once
// The message start-up shows when a service (or, in server mode, the game server) does not
// report its init in time, with a retry button when there is something to retry. It lives on
// the boot object; without one, start-up still logs the time-out lines.

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

class BootNotice final : public kx::Component {
 public:
  /// The first notice created.
  static kx::Ref<BootNotice> instance;

  /// The panel shown while a message stands, and the retry button's object (document-set).
  kx::Ref<kx::GameObject> objNotice;
  kx::Ref<kx::Text> noticeText;
  kx::Ref<kx::GameObject> objRetry;
  kx::Ref<kx::Button> retryButton;

  /// Shows `text`; with `onRetry` the retry button shows too and runs it when pressed.
  void Show(std::string text, std::function<void()> onRetry = {});
  void Hide();
  bool isShowing() const { return showing_; }
  const std::string& message() const { return message_; }
  bool canRetry() const { return static_cast<bool>(onRetry_); }
  /// The retry button's action: hides the notice, then runs the retry (if any).
  void Retry();

 protected:
  void Awake() override;

 private:
  std::string message_;
  std::function<void()> onRetry_;
  bool showing_ = false;
};
