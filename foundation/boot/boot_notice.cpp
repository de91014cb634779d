/*
 * Keeps the start-up message, its panel and an optional retry action in step: Show sets all of
 * them, Hide drops the action, and Retry consumes it.
 */
#include "foundation/boot/boot_notice.h"

#include "engine/core/component_registry.h"

kx::Ref<BootNotice> BootNotice::instance;

KX_COMPONENT(BootNotice, objNotice, noticeText, objRetry, retryButton);

void BootNotice::Awake() {
  if (!instance) instance = this;
  if (kx::GameObject* panel = objNotice.Get()) panel->SetActive(false);
  if (kx::Button* button = retryButton.Get())
    button->onClick.AddListener([self = kx::Ref<BootNotice>(this)] {
      if (BootNotice* notice = self.Get()) notice->Retry();
    });
}

void BootNotice::Show(std::string text, std::function<void()> onRetry) {
  message_ = std::move(text);
  onRetry_ = std::move(onRetry);
  showing_ = true;
  if (kx::Text* label = noticeText.Get()) label->text = message_;
  if (kx::GameObject* panel = objNotice.Get()) panel->SetActive(true);
  if (kx::GameObject* retry = objRetry.Get()) retry->SetActive(canRetry());
}

void BootNotice::Hide() {
  showing_ = false;
  onRetry_ = nullptr;
  if (kx::GameObject* panel = objNotice.Get()) panel->SetActive(false);
}

void BootNotice::Retry() {
  // Taken out before Hide, which clears onRetry_. The callback runs last, so a message it shows
  // itself is not hidden again.
  std::function<void()> retry = std::move(onRetry_);
  Hide();
  if (retry) retry();
}
