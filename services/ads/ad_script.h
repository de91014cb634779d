#pragma once
// How the ad stand-ins behave: whether adverts fill, how long they take, whether the viewer
// closes them early. Tests and a debug run set it; the defaults play every advert to its end.

#include <optional>

namespace kx::svc {

/// Result of the second network's rewarded video.
enum class ShowResult { Failed, Skipped, Finished };

struct AdScript {
  bool fill = true;             ///< loads succeed (false: "no fill")
  int loadDelayFrames = 1;      ///< frames between a load and its answer
  double adSeconds = 3.0;       ///< length of an advert
  bool closeEarly = false;      ///< the viewer closes at half time: no reward, "skipped"
  double framesPerSecond = 60;  ///< frames per second the countdown assumes
  /// Second network only: force this result at the end instead of Finished / Skipped.
  std::optional<ShowResult> forcedResult;
};

}  // namespace kx::svc
