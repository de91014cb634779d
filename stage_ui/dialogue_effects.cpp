// The dialogue player's effect rows: backgrounds with fades and cross-fades, the coloured
// overlay, the flash and the zoom, sound and shake rows, each with its end delay. Fades and the
// zoom advance by frames and the timers run on unscaled time, so all of it plays in a paused
// stage.

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/debug.h"
#include "engine/core/transform.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "foundation/boot/core.h"
#include "foundation/sound/sound_manager.h"
#include "foundation/tables/resource_manager.h"
#include "foundation/ui/sprite.h"
#include "stage_ui/dialogue_ui.h"

namespace {

kx::Image* ImageOf(const kx::Ref<kx::GameObject>& obj) {
  return obj ? obj->GetComponent<kx::Image>() : nullptr;
}

void SetShown(const kx::Ref<kx::GameObject>& obj, bool on) {
  if (obj) obj->SetActive(on);
}

void SetColor(const kx::Ref<kx::GameObject>& obj, kx::Color color) {
  if (kx::Image* image = ImageOf(obj)) image->color = color;
}

kx::Color ColorOf(const kx::Ref<kx::GameObject>& obj) {
  const kx::Image* image = ImageOf(obj);
  return image != nullptr ? image->color : kx::Color::white();
}

constexpr kx::Color kOpaqueBlack{0.0f, 0.0f, 0.0f, 1.0f};
/// Back-and-forth swings of a canvas shake.
constexpr float kShakeSwings = 10.0f;

/// The overlay's colour of a kind: 1 black, 2 white, 3 blood; none for any other.
std::optional<kx::Color> OverlayColor(int kind) {
  switch (kind) {
    case 1:
      return kx::Color{0.0f, 0.0f, 0.0f, 1.0f};
    case 2:
      return kx::Color{1.0f, 1.0f, 1.0f, 1.0f};
    case 3:
      return kx::Color{0.8f, 0.1f, 0.0f, 1.0f};
    default:
      return std::nullopt;
  }
}

/// The overlay rows: Out rises, In falls; kind 1 black, 2 white, 3 blood.
struct OverlayStep {
  bool rising;
  int kind;
};
std::optional<OverlayStep> OverlayStepOf(EDetailType detail) {
  switch (detail) {
    case EDetailType::BlackOut:
      return OverlayStep{true, 1};
    case EDetailType::BlackIn:
      return OverlayStep{false, 1};
    case EDetailType::WhiteOut:
      return OverlayStep{true, 2};
    case EDetailType::WhiteIn:
      return OverlayStep{false, 2};
    case EDetailType::BloodOut:
      return OverlayStep{true, 3};
    case EDetailType::BloodIn:
      return OverlayStep{false, 3};
    default:
      return std::nullopt;
  }
}

kx::Color WithAlpha(kx::Color color, float alpha) {
  color.a = alpha;
  return color;
}

}  // namespace

kx::Routine DialogueUI::PlayEffectRow(EActionType action, EffectDialogue row) {
  switch (action) {
    case EActionType::DisplayImage:
      co_await PlayDisplayImage(std::move(row));
      break;
    case EActionType::ScreenEffect:
      co_await PlayScreenEffect(std::move(row));
      break;
    case EActionType::SoundPlay:
      PlaySound(row);
      co_await ScreenEndDelay(row.endDelayType);
      break;
    case EActionType::Shake:
      Shake(row.detailType);
      co_await ScreenEndDelay(row.endDelayType);
      break;
    case EActionType::Dialogue:
      break;
  }
}

// --- backgrounds --------------------------------------------------------------------------------

void DialogueUI::SetBackground(const kx::Ref<kx::GameObject>& image, const std::string& name) {
  kx::Image* target = ImageOf(image);
  if (target == nullptr) return;
  const std::optional<Sprite> picture = Sprite::Load(std::string(kBackgroundPath) + name);
  if (!picture)
    kx::Debug::Log("DialogueUI: no background picture " + std::string(kBackgroundPath) + name);
  target->sprite = picture ? picture->path : "";
}

kx::Routine DialogueUI::PlayDisplayImage(EffectDialogue row) {
  if (row.detailType == EDetailType::Background) {
    const bool end = row.strValue == kBackgroundEnd;
    if (row.fadeCheck && end) {
      co_await BackgroundFade(false);
      cutSequenceCheck = true;
    } else if (row.fadeCheck && cutSequenceCheck) {
      // Cross-fade: the new picture rises on the second image over an opaque black frame, then
      // the first image takes it and the second goes away.
      SetColor(objBgFrame, kOpaqueBlack);
      SetShown(objBgFrame, true);
      SetShown(objBgImg2, true);
      SetBackground(objBgImg2, row.strValue);
      co_await BackgroundFade(true);
      SetBackground(objBgImg1, row.strValue);
      SetShown(objBgImg1, true);
      SetColor(objBgImg1, kx::Color::white());
      SetShown(objBgImg2, false);
    } else if (row.fadeCheck) {
      SetShown(objBgFrame, true);
      SetShown(objBgImg1, true);
      SetBackground(objBgImg1, row.strValue);
      co_await BackgroundFade(true);
      cutSequenceCheck = true;
    } else if (end) {
      SetShown(objBgFrame, false);
      SetShown(objBgImg1, false);
    } else {
      SetColor(objBgFrame, kOpaqueBlack);
      SetColor(objBgImg1, kx::Color::white());
      SetShown(objBgFrame, true);
      SetShown(objBgImg1, true);
      SetBackground(objBgImg1, row.strValue);
    }
  }
  switch (row.endDelayType) {
    case EEndDelayType::WaitInput:
      co_await WaitTap();
      co_await kx::NextFrame{};
      break;
    case EEndDelayType::WaitReactionEnd:
      co_await WaitTimer(row.endDelayTime);
      co_await kx::NextFrame{};
      break;
    case EEndDelayType::None:
      co_await kx::NextFrame{};
      co_await kx::NextFrame{};
      break;
    default:
      co_await kx::NextFrame{};
      break;
  }
}

kx::Routine DialogueUI::WaitTimer(float seconds) {
  // The check button's tween animation is the timer; without one, plain unscaled time.
  kx::TweenAnimation* timer = tweenCheck.Get();
  if (timer == nullptr) {
    co_await kx::WaitRealtime{seconds};
    co_return;
  }
  timer->duration = seconds;
  timer->DOKill();
  timer->isIndependentUpdate = true;
  timer->CreateTween(true);
  co_await timer->tween.WaitForCompletion();
}

kx::Routine DialogueUI::BackgroundFade(bool rising) {
  // A rising fade after a faded-in picture changes only the second image (the cross-fade);
  // otherwise the frame and the first image change together, each keeping its own colour.
  const bool secondOnly = rising && cutSequenceCheck;
  const kx::Color frame = ColorOf(objBgFrame);
  const kx::Color first = ColorOf(objBgImg1);
  const kx::Color second = ColorOf(objBgImg2);
  float counter = 0.0f;
  for (;;) {
    counter += kEffectStep;
    const float alpha = std::clamp(rising ? counter : 1.0f - counter, 0.0f, 1.0f);
    if (secondOnly) {
      SetColor(objBgImg2, WithAlpha(second, alpha));
    } else {
      SetColor(objBgFrame, WithAlpha(frame, alpha));
      SetColor(objBgImg1, WithAlpha(first, alpha));
    }
    if (rising ? alpha >= 1.0f : alpha <= 0.0f) break;
    co_await kx::NextFrame{};
  }
  if (!rising) {
    SetShown(objBgFrame, false);
    SetShown(objBgImg1, false);
  }
}

// --- the overlay and the zoom -------------------------------------------------------------------

kx::Routine DialogueUI::PlayScreenEffect(EffectDialogue row) {
  // A plain colour: whatever picture the overlay had is cleared.
  if (kx::Image* overlay = ImageOf(objScreenEffect)) overlay->sprite = "";
  const std::optional<OverlayStep> step = OverlayStepOf(row.detailType);
  if (step) {
    // The rising ones show the overlay; the falling ones fade whatever state it is in.
    if (step->rising) SetShown(objScreenEffect, true);
    co_await OverlayFade(step->rising, step->kind);
  } else if (row.detailType == EDetailType::Flash) {
    co_await Flash();
  } else if (row.detailType == EDetailType::ZoomIn) {
    if (objBgImg1) objBgImg1->transform()->SetLocalScale({kZoomInScale, kZoomInScale, 0.0f});
  } else if (row.detailType == EDetailType::ZoomOut) {
    co_await ZoomOut();
  }
  co_await ScreenEndDelay(row.endDelayType);
}

kx::Routine DialogueUI::ScreenEndDelay(EEndDelayType type) {
  switch (type) {
    case EEndDelayType::WaitInput:
      co_await WaitTap();
      break;
    case EEndDelayType::None:
      co_await kx::NextFrame{};
      break;
    default:
      break;
  }
}

kx::Routine DialogueUI::OverlayFade(bool rising, int kind) {
  kx::Color color = ColorOf(objScreenEffect);
  if (const std::optional<kx::Color> tint = OverlayColor(kind)) {
    color.r = tint->r;
    color.g = tint->g;
    color.b = tint->b;
  }
  float counter = 0.0f;
  for (;;) {
    counter += kEffectStep;
    const float alpha = std::clamp(rising ? counter : 1.0f - counter, 0.0f, 1.0f);
    SetColor(objScreenEffect, WithAlpha(color, alpha));
    if (rising ? alpha >= 1.0f : alpha <= 0.0f) break;
    co_await kx::NextFrame{};
  }
}

kx::Routine DialogueUI::Flash() {
  SetColor(objScreenEffect, kx::Color::white());
  SetShown(objScreenEffect, true);
  co_await kx::WaitRealtime{kFlashSeconds};
  SetShown(objScreenEffect, false);
}

kx::Routine DialogueUI::ZoomOut() {
  if (!objBgImg1) co_return;
  // The counter is summed in single precision: 31 steps before it reaches the span.
  float counter = 0.0f;
  while (counter < kZoomOutSpan) {
    counter += kEffectStep;
    if (objBgImg1) {
      const kx::Vector3 scale = objBgImg1->transform()->localScale();
      objBgImg1->transform()->SetLocalScale({scale.x - kEffectStep, scale.y - kEffectStep, 0.0f});
    }
    co_await kx::NextFrame{};
  }
  if (objBgImg1) objBgImg1->transform()->SetLocalScale({1.0f, 1.0f, 0.0f});
}

// --- sound and shake ----------------------------------------------------------------------------

kx::AudioSource* DialogueUI::EffectSource() {
  if (auto* source = gameObject()->GetComponent<kx::AudioSource>()) return source;
  return gameObject()->AddComponent<kx::AudioSource>();
}

void DialogueUI::PlaySound(const EffectDialogue& row) {
  SoundManager* sound = Core::SOUND();
  const ResourceManager* rss = Core::RSS();
  if (sound == nullptr || rss == nullptr) return;
  if (row.detailType == EDetailType::BgmOff) {
    sound->StopBGM();
    return;
  }
  const bool music = row.detailType == EDetailType::BSound;
  if ((!music && row.detailType != EDetailType::ESound) || row.soundObject.empty()) return;
  // A clip that is not there plays nothing (the sound assets log it once).
  kx::AudioClipPtr clip = rss->LoadAudioClip(
      music ? SoundManager::kMusicPath : SoundManager::kEffectPath, row.soundObject);
  if (clip == nullptr) return;
  const kx::AudioMixerGroup group =
      row.soundMixer.empty() ? kx::AudioMixerGroup{}
                             : rss->LoadAudioMixer(SoundManager::kMixerPath,
                                                   SoundManager::kInGameMixer, row.soundMixer);
  if (!music) {
    sound->PlayEffectSound(EffectSource(), group, std::move(clip), row.soundVolume);
  } else if (row.loopType == EDialSoundPlayType::Loop) {
    sound->PlayBGM(std::move(clip), group, false);
  } else {
    sound->PlayEndBGM(std::move(clip), group, false);
  }
}

void DialogueUI::Shake(EDetailType type) {
  const bool canvas = type == EDetailType::AllShake || type == EDetailType::UIShake;
  const bool camera = type == EDetailType::AllShake || type == EDetailType::CamShake;
  if (canvas) ShakeCanvas();
  if (camera && cam)
    kx::Tween::ShakePosition(cam->transform(), kShakeSeconds, kCameraShakeStrength)
        .SetUnscaled(true);
}

void DialogueUI::ShakeCanvas() {
  // The canvas root is placed by the screen layout, so its children move, all by one offset. A
  // child the player places meanwhile (a portrait entering) shakes around its new place.
  struct Part {
    kx::Ref<kx::Transform> transform;
    kx::Vector3 origin;
    kx::Vector3 written;
  };
  kx::Tween::Kill(gameObject(), true);  // a shake still running ends at rest first
  auto parts = std::make_shared<std::vector<Part>>();
  kx::Transform* root = gameObject()->transform();
  for (std::size_t i = 0; i < root->childCount(); ++i) {
    kx::Transform* child = root->GetChild(i);
    parts->push_back({child, child->localPosition(), child->localPosition()});
  }
  kx::Tween::Float(
      gameObject(), 0.0f, 1.0f, kShakeSeconds,
      [parts](float e) {
        // Swings that fade out, back at rest at the end.
        const float reach = e >= 1.0f ? 0.0f : kCanvasShakeStrength * (1.0f - e);
        const float angle = e * kShakeSwings * 2.0f * std::numbers::pi_v<float>;
        const kx::Vector3 offset{std::cos(angle * 1.3f) * reach, std::sin(angle) * reach, 0.0f};
        for (Part& part : *parts) {
          kx::Transform* t = part.transform.Get();
          if (t == nullptr) continue;
          if (t->localPosition() != part.written) part.origin = t->localPosition();
          part.written = part.origin + offset;
          t->SetLocalPosition(part.written);
        }
      })
      .SetEase(kx::Ease::Linear)
      .SetUnscaled(true);
}
