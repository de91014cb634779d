/*
 * Drives the gauge panel and runs the black cover as a small state machine. StartBlackSceen and
 * EndBlackSceen first check cover_, stop tweens that would conflict, then set the new state and
 * start scale tweens on the masks; tween completions move the state on to Closed or, through
 * EndObject, to Open. A missing mask gives an inactive tween, so both methods then finish the
 * change themselves. Callers need to close before they open.
 */
#include "foundation/loading_ui.h"

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "foundation/core.h"
#include "foundation/holder_links.h"
#include "foundation/loading_links.h"
#include "foundation/resource_manager.h"

kx::Ref<LoadingUI> LoadingUI::instance;

KX_COMPONENT(LoadingUI, objLoading, uiLoadingGage, objTipText, tipText, blackScreen, blackScreen1,
             blackScreenMask1, blackScreen2, blackScreenMask2, blackScreen3, blackScreenMask3);

namespace {

// Seconds: the close of the cover, and the opening of its three masks.
constexpr float kCloseSeconds = 0.3f;
// The third time has to stay the longest: its completion runs EndObject, which would hide the
// cover while another mask was still growing.
constexpr float kOpenSeconds[3] = {1.0f, 1.3f, 1.6f};
// The masks' open scale.
constexpr kx::Vector3 kOpenMaskScale{0.015f, 0.015f, 1.0f};

// Does nothing when the object is unset or gone, so a partly wired screen still works.
void SetActive(const kx::Ref<kx::GameObject>& object, bool active) {
  if (kx::GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

void LoadingUI::Awake() {
  // The first live instance keeps the slot; a later one takes it only once the reference is empty.
  if (!instance) instance = this;
  kx::Object::DontDestroyOnLoad(gameObject());
  // The cover is kept by a call of its own, so it survives a scene load even when it is not a
  // child of this object.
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
  if (kx::Image* image = uiLoadingGage.Get()) image->SetFillAmount(gage);
}

void LoadingUI::ShowTip() {
  const ResourceManager* rss = Core::RSS();
  // Without a resource manager the previous tip and label stay as they were.
  if (rss == nullptr) return;
  const int rows = static_cast<int>(rss->tipTextInfo.tipTextList.size());
  const TipText* row = rss->GetTipText(kx::Random::Range(0, rows));
  // Tips are numbered 0 to n - 1; a gap in the numbers shows no tip rather than a stale one.
  tip_ = row != nullptr ? row->texts[0] : std::string();
  if (kx::Text* label = tipText.Get()) label->text = tip_;
}

void LoadingUI::StartBlackSceen() {
  if (cover_ == Cover::Closing || cover_ == Cover::Closed) {
    kx::Debug::LogWarning("LoadingUI: the cover is already closing");
    return;
  }
  // The growing masks are stopped before the reset, otherwise they would go on changing the scales
  // that EndObject has just set to 0.
  if (cover_ == Cover::Opening) {
    KillCoverTweens();
    EndObject();
  }
  ShowTip();
  kx::GameObject* cover = blackScreen.Get();
  if (cover != nullptr) {
    // Stays at the origin unless this is a retry and the camera position is known; the camera's z
    // is dropped in favour of 0.
    kx::Vector3 at{};
    if (HolderLinks::Current().StageRetry()) {
      if (const std::optional<kx::Vector3> camera = LoadingLinks::Current().PlayerCameraPosition())
        at = {camera->x, camera->y, 0.0f};
    }
    cover->transform()->SetPosition(at);
    cover->SetActive(true);
  }
  // Set before the tween is made, so that its completion or the check after it can still move the
  // state on to Closed.
  cover_ = Cover::Closing;
  coverTweens_[0] = ScaleMask(blackScreenMask1, {0.0f, 0.0f, 0.0f}, kCloseSeconds)
                        .OnComplete([self = kx::Ref<LoadingUI>(this)] {
                          if (LoadingUI* ui = self.Get()) ui->cover_ = Cover::Closed;
                        });
  // An inactive tween reports no completion, which would leave the state at Closing.
  if (!coverTweens_[0].IsActive()) cover_ = Cover::Closed;  // no mask to shrink
  SetActive(objTipText, true);
}

void LoadingUI::EndBlackSceen() {
  if (cover_ == Cover::Open || cover_ == Cover::Opening) {
    kx::Debug::LogWarning("LoadingUI: the cover is not closed");
    return;
  }
  // An opening may be asked for while mask 1 still shrinks; that tween must end here, or its
  // completion would set Closed during the opening.
  KillCoverTweens();
  SetActive(objLoading, false);
  SetActive(blackScreen2, true);
  SetActive(blackScreen3, true);
  SetActive(objTipText, false);
  cover_ = Cover::Opening;
  // The three masks grow together; the third (the longest) ends the opening.
  coverTweens_[0] = ScaleMask(blackScreenMask1, kOpenMaskScale, kOpenSeconds[0]);
  coverTweens_[1] = ScaleMask(blackScreenMask2, kOpenMaskScale, kOpenSeconds[1]);
  coverTweens_[2] = ScaleMask(blackScreenMask3, kOpenMaskScale, kOpenSeconds[2])
                        .OnComplete([self = kx::Ref<LoadingUI>(this)] {
                          if (LoadingUI* ui = self.Get()) ui->EndObject();
                        });
  // With no third mask nothing would report the end, so the cover is hidden at once.
  if (!coverTweens_[2].IsActive()) EndObject();
}

void LoadingUI::KillCoverTweens() {
  for (kx::Tween& tween : coverTweens_) tween.Kill();
}

// Mask 1 keeps its scale because the next close shrinks it from there, while masks 2 and 3 return
// to 0 so that the next opening grows them from nothing. After a full opening mask 1 is at 0.015.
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

kx::Tween LoadingUI::ScaleMask(const kx::Ref<kx::GameObject>& mask, kx::Vector3 to, float seconds) {
  kx::GameObject* object = mask.Get();
  if (object == nullptr) return {};
  return kx::Tween::Scale(object->transform(), to, seconds).SetEase(kx::Ease::Linear);
}
