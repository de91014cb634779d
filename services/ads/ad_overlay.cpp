/*
 * Draws the advert in progress as a full-screen veil with two centred texts. SubmitDraws asks
 * Current, which polls the watched sources in the order they were added and stops at the first one
 * showing; with none showing, nothing is submitted.
 */
#include "services/ads/ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kx::svc {

void AdOverlay::Watch(std::function<AdPlayback()> playback) {
  // An empty function is dropped here because calling it in Current would throw.
  if (playback) sources_.push_back(std::move(playback));
}

AdPlayback AdOverlay::Current() const {
  for (const auto& source : sources_) {
    AdPlayback p = source();
    if (p.showing) return p;
  }
  return {};
}

void AdOverlay::SubmitDraws(kx::DrawList& list, const kx::DrawContext& context) {
  const AdPlayback ad = Current();
  if (!ad.showing) return;
  const kx::RenderPoint screen = context.screenSize;
  const kx::RenderPoint middle{screen.x * 0.5f, screen.y * 0.5f};

  kx::RectDraw veil;
  veil.space = kx::DrawSpace::Screen;
  veil.sortingLayer = kSortingLayer;
  veil.center = middle;
  veil.size = screen;
  veil.color = kVeil;
  list.Add(veil);

  kx::TextDraw label;
  label.space = kx::DrawSpace::Screen;
  label.sortingLayer = kSortingLayer;
  label.sortingOrder = 1;
  label.text = "AD";
  label.richText = false;
  label.wrap = false;
  label.alignment = kx::TextAnchor::MiddleCenter;
  label.fontSize = std::max(1.0f, screen.y * 0.2f);
  // Positions and sizes are fractions of the screen height: on a screen 1000 high the label is
  // centred at 580 and the seconds at 380.
  label.center = {middle.x, middle.y + screen.y * 0.08f};
  label.size = {screen.x, screen.y * 0.25f};
  label.color = {1.0f, 1.0f, 1.0f, 1.0f};
  list.Add(label);

  // Copying the label carries over its layer, order, alignment and colour.
  kx::TextDraw seconds = label;
  // Whole seconds, rounded up: "1" until the advert ends (the epsilon absorbs frame sums).
  seconds.text =
      std::to_string(static_cast<long long>(std::ceil(std::max(0.0, ad.secondsLeft - 1e-9))));
  seconds.fontSize = std::max(1.0f, screen.y * 0.08f);
  seconds.center = {middle.x, middle.y - screen.y * 0.12f};
  seconds.size = {screen.x, screen.y * 0.12f};
  list.Add(seconds);
}

}  // namespace kx::svc
