#include "foundation/loading_ui.h"

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "foundation/core.h"
#include "foundation/loading_links.h"
#include "foundation/resource_manager.h"

kx::Ref<LoadingUI> LoadingUI::instance;

KX_COMPONENT(LoadingUI, objLoading, objTipText, blackScreen, blackScreen1, blackScreenMask1,
             blackScreen2, blackScreenMask2, blackScreen3, blackScreenMask3);

namespace {

// Seconds: the close of the cover, and the opening of its three masks.
constexpr float kCloseSeconds = 0.3f;
constexpr float kOpenSeconds[3] = {1.0f, 1.3f, 1.6f};
// The masks' open scale.
constexpr kx::Vector3 kOpenMaskScale{0.015f, 0.015f, 1.0f};

void SetActive(const kx::Ref<kx::GameObject>& object, bool active) {
  if (kx::GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

void LoadingUI::Awake() {
  if (!instance) instance = this;
  kx::Object::DontDestroyOnLoad(gameObject());
  if (kx::GameObject* cover = blackScreen.Get()) kx::Object::DontDestroyOnLoad(cover);
  Init();
}

void LoadingUI::Init() {
  SetActive(objLoading, false);
  SetLoadingGage(0.0f);
}

void LoadingUI::SetActiveLoadingUI(bool set) {
  if (set) SetLoadingGage(0.0f);
  SetActive(objLoading, set);
}

void LoadingUI::SetLoadingGage(float gage) {
  gage_ = gage;
}

void LoadingUI::ShowTip() {
  const ResourceManager* rss = Core::RSS();
  if (rss == nullptr) return;
  const int rows = static_cast<int>(rss->tipTextInfo.tipTextList.size());
  const TipText* row = rss->GetTipText(kx::Random::Range(0, rows));
  // Tips are numbered 0 to n - 1; a gap in the numbers shows no tip rather than a stale one.
  tip_ = row != nullptr ? row->texts[0] : std::string();
}

void LoadingUI::StartBlackSceen() {
  if (cover_ == Cover::Closing || cover_ == Cover::Closed) {
    kx::Debug::LogWarning("LoadingUI: the cover is already closing");
    return;
  }
  if (cover_ == Cover::Opening) {
    StopRoutine(coverRoutine_);
    EndObject();
  }
  ShowTip();
  kx::GameObject* cover = blackScreen.Get();
  if (cover != nullptr) {
    kx::Vector3 at{};
    const LoadingLinks& links = LoadingLinks::Get();
    if (links.stageRetry && links.stageRetry() && links.playerCameraPosition) {
      if (const std::optional<kx::Vector3> camera = links.playerCameraPosition())
        at = {camera->x, camera->y, 0.0f};
    }
    cover->transform()->SetPosition(at);
    cover->SetActive(true);
  }
  cover_ = Cover::Closing;
  coverRoutine_ = StartRoutine(CloseCover());
  SetActive(objTipText, true);
}

kx::Routine LoadingUI::CloseCover() {
  co_await ScaleTo(blackScreenMask1, kx::Vector3{0.0f, 0.0f, 0.0f}, kCloseSeconds);
  cover_ = Cover::Closed;
}

void LoadingUI::EndBlackSceen() {
  if (cover_ == Cover::Open || cover_ == Cover::Opening) {
    kx::Debug::LogWarning("LoadingUI: the cover is not closed");
    return;
  }
  StopRoutine(coverRoutine_);
  SetActive(objLoading, false);
  SetActive(blackScreen2, true);
  SetActive(blackScreen3, true);
  SetActive(objTipText, false);
  cover_ = Cover::Opening;
  coverRoutine_ = StartRoutine(OpenCover());
}

kx::Routine LoadingUI::OpenCover() {
  // The three masks grow together; the longest one ends the opening.
  StartRoutine(ScaleTo(blackScreenMask1, kOpenMaskScale, kOpenSeconds[0]));
  StartRoutine(ScaleTo(blackScreenMask2, kOpenMaskScale, kOpenSeconds[1]));
  co_await ScaleTo(blackScreenMask3, kOpenMaskScale, kOpenSeconds[2]);
  EndObject();
}

void LoadingUI::EndObject() {
  SetActive(blackScreen, false);
  if (kx::GameObject* mask = blackScreenMask2.Get())
    mask->transform()->SetLocalScale({0.0f, 0.0f, 0.0f});
  if (kx::GameObject* mask = blackScreenMask3.Get())
    mask->transform()->SetLocalScale({0.0f, 0.0f, 0.0f});
  SetActive(blackScreen2, false);
  SetActive(blackScreen3, false);
  cover_ = Cover::Open;
}

kx::Routine LoadingUI::ScaleTo(kx::Ref<kx::GameObject> target, kx::Vector3 to, float seconds) {
  kx::GameObject* object = target.Get();
  if (object == nullptr) co_return;
  const kx::Vector3 from = object->transform()->localScale();
  const double start = kx::Time::timeAsDouble();
  float t = 0.0f;
  while (t < 1.0f) {
    co_await kx::NextFrame{};
    object = target.Get();
    if (object == nullptr) co_return;
    // A hair of slack so that 60 frames of 1/60 s make one second.
    const double elapsed = kx::Time::timeAsDouble() - start + 1e-6;
    t = elapsed >= seconds ? 1.0f : static_cast<float>(elapsed / seconds);
    object->transform()->SetLocalScale(from + (to - from) * t);
  }
}
