#pragma once
// The advert being shown, as a later render layer draws it: in a window an advert is a short
// countdown overlay ("advert, N s").

#include <string>

namespace kx::svc {

struct AdPlayback {
  bool showing = false;
  std::string kind;        ///< "rewarded", "interstitial" or "second_rewarded"
  double secondsLeft = 0;  ///< until the advert ends by itself
  double durationSeconds = 0;
};

}  // namespace kx::svc
