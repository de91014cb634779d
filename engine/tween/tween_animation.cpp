/*
 * Turns the component's fields into one tween and steers it afterwards. CreateTween does the
 * building: Start, DOPlay and DORestart call it when the handle is inactive, while the other
 * controls pass straight to the handle. Color and Fade first need FindColor, which supplies a
 * getter and setter for them. DORestart on an active tween does not read the fields again, so
 * changed settings need a new CreateTween.
 */
#include "engine/tween/tween_animation.h"

#include <vector>

#include "engine/anim/sprite_renderer.h"
#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace kx {

KX_COMPONENT(TweenAnimation, animationType, duration, delay, easeType, loops, loopType, endValueV3,
             endValueFloat, endValueColor, isRelative, isIndependentUpdate, autoPlay, vibrato, id);

namespace {
// Built on the first call, so registering a resolver during static initialisation does not depend
// on the order in which source files are initialised.
std::vector<TweenAnimation::ColorResolver>& Resolvers() {
  static std::vector<TweenAnimation::ColorResolver> resolvers;
  return resolvers;
}
}  // namespace

void TweenAnimation::AddColorResolver(ColorResolver resolver) {
  Resolvers().push_back(std::move(resolver));
}

std::vector<Ref<TweenAnimation>> TweenAnimation::CollectInChildren(const GameObject& object) {
  std::vector<Ref<TweenAnimation>> out;
  for (TweenAnimation* anim : object.GetComponentsInChildren<TweenAnimation>(true))
    out.emplace_back(anim);
  return out;
}

TweenAnimation* TweenAnimation::LastToEnd(const std::vector<Ref<TweenAnimation>>& animations) {
  TweenAnimation* last = nullptr;
  // Dead references are skipped and loops do not enter the sum: delay 0.2 with duration 0.5 (0.7)
  // beats delay 0 with duration 0.6, however often the latter loops.
  for (const Ref<TweenAnimation>& anim : animations)
    if (anim && (last == nullptr || anim->delay + anim->duration > last->delay + last->duration))
      last = anim.Get();
  return last;
}

bool TweenAnimation::FindColor(ColorAccess& access) {
  if (auto* sprite = GetComponent<SpriteRenderer>()) {
    // The closures outlive this call, so they hold a Ref: once the sprite is gone, reading gives
    // white and writing does nothing.
    Ref<SpriteRenderer> r(sprite);
    access.owner = sprite;
    access.get = [r] { return r ? r->color : kx::Color::white(); };
    access.set = [r](kx::Color c) {
      if (r) r->color = c;
    };
    return true;
  }
  // Resolvers are asked in the order they were added, and the first to return true wins.
  for (const ColorResolver& resolve : Resolvers())
    if (resolve(*gameObject(), access)) return true;
  return false;
}

void TweenAnimation::CreateTween(bool andPlay) {
  // The old tween goes first, so that two of them never write to the same object.
  tween.Kill();
  Transform* t = transform();
  switch (animationType) {
    case TweenAnimationType::Move:
      // A relative target is fixed here, before any delay runs. From x = 2 with an end value of 3
      // it is 5; building again from there aims at 8.
      tween = Tween::Move(t, isRelative ? t->position() + endValueV3 : endValueV3, duration);
      break;
    case TweenAnimationType::LocalMove:
      tween =
          Tween::LocalMove(t, isRelative ? t->localPosition() + endValueV3 : endValueV3, duration);
      break;
    case TweenAnimationType::Rotate:
      tween =
          Tween::Rotate(t, isRelative ? t->rotation() + endValueFloat : endValueFloat, duration);
      break;
    case TweenAnimationType::LocalRotate:
      tween = Tween::LocalRotate(t, isRelative ? t->localRotation() + endValueFloat : endValueFloat,
                                 duration);
      break;
    case TweenAnimationType::Scale:
      tween = Tween::Scale(t, isRelative ? t->localScale() + endValueV3 : endValueV3, duration);
      break;
    case TweenAnimationType::ShakePosition:
      tween = Tween::ShakePosition(t, duration, endValueFloat, vibrato);
      break;
    case TweenAnimationType::Color:
    case TweenAnimationType::Fade: {
      ColorAccess access;
      if (!FindColor(access)) {
        Debug::LogWarning(name() + ": TweenAnimation finds no colour to animate");
        // Returning here skips the settings and callback hooks below.
        tween = Tween();
        return;
      }
      if (animationType == TweenAnimationType::Color) {
        tween = Tween::Color(access.owner, access.get, access.set, endValueColor, duration);
      } else {
        auto get = access.get;
        auto set = access.set;
        // Each write reads the current colour and replaces only its alpha, so a tint set by other
        // code during the fade survives.
        tween = Tween::Fade(
            access.owner, [get] { return get().a; },
            [get, set](float a) {
              kx::Color c = get();
              c.a = a;
              set(c);
            },
            endValueFloat, duration);
      }
      break;
    }
  }
  // The callbacks look up onStepComplete and onComplete when they fire, so code can assign these
  // after the tween is built.
  Ref<TweenAnimation> self(this);
  // A resolver may name another object as the colour's owner; the link ends the tween with this
  // component as well.
  tween.SetLink(this)
      .SetEase(easeType)
      .SetDelay(delay)
      .SetLoops(loops, loopType)
      .SetUnscaled(isIndependentUpdate)
      .SetAutoKill(false)
      .OnStepComplete([self] {
        if (self && self->onStepComplete) self->onStepComplete();
      })
      .OnComplete([self] {
        if (self && self->onComplete) self->onComplete();
      });
  if (!andPlay) tween.Pause();
}

void TweenAnimation::DOPlay() {
  if (!tween.IsActive()) {
    CreateTween(true);
    return;
  }
  tween.Play();
}

void TweenAnimation::DOPause() {
  tween.Pause();
}

void TweenAnimation::DORestart() {
  if (!tween.IsActive()) {
    CreateTween(true);
    return;
  }
  tween.Restart();
}

void TweenAnimation::DOComplete() {
  tween.Complete();
}

void TweenAnimation::DOKill() {
  tween.Kill();
}

void TweenAnimation::Start() {
  // A tween already started by code before Start is kept, and autoPlay is then not consulted.
  if (!tween.IsActive()) CreateTween(autoPlay);
}

void TweenAnimation::OnDestroy() {
  tween.Kill();
}

}  // namespace kx
