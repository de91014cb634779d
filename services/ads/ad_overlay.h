#pragma once
// AdOverlay: what the screen shows while an advert plays. A component on an object that lives
// as long as the ad networks it watches (the ad manager's own object, kept across scenes):
// while any watched network reports an advert showing, it covers the whole screen with a dark
// veil over the world and the interface, the text "AD" in the middle and below it the whole
// seconds left (rounded up). It draws in the render system's overlay pass on a sorting layer
// above every canvas (kSortingLayer), so no widget shows through.
//
//   auto* overlay = keeper->AddComponent<kx::svc::AdOverlay>();
//   overlay->Watch([&ads] { return ads.Playback(); });   // ads: a FirstAdNetwork, say
//
// The engine knows nothing of it; it is a plain Drawable found by the render system's walk.

#include <functional>
#include <limits>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/drawable.h"
#include "services/ads/ad_playback.h"

namespace kx::svc {

class AdOverlay final : public kx::Component, public kx::Drawable {
 public:
  /// Above the interface's sorting layer 0 and anything a game would use.
  static constexpr int kSortingLayer = std::numeric_limits<int>::max();
  /// The veil's colour: dark, the world barely visible beneath.
  static constexpr kx::RenderColor kVeil{0.0f, 0.0f, 0.0f, 0.85f};

  /// Adds a network to watch: `playback` is asked every frame while this component is drawn
  /// and must stay callable as long as it lives.
  void Watch(std::function<AdPlayback()> playback);
  /// The advert drawn this frame: the first watched one showing, else `showing` false.
  AdPlayback Current() const;

  kx::DrawPass drawPass() const override { return kx::DrawPass::Overlay; }
  void SubmitDraws(kx::DrawList& list, const kx::DrawContext& context) override;

 private:
  std::vector<std::function<AdPlayback()>> sources_;
};

}  // namespace kx::svc
