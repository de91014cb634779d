/*
 * Measures time between calls with SDL's performance counter and waits out what is left of the
 * target period.
 */
#include "engine/render/frame_pacer.h"

#include <SDL.h>

#include "engine/core/application.h"

namespace kx {

FramePacer::FramePacer() : last_(SDL_GetPerformanceCounter()) {}

double FramePacer::Tick() {
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  const int target = Application::targetFrameRate();
  const double period = target > 0 ? 1.0 / target : 0.0;
  auto elapsed = [&] {
    return static_cast<double>(SDL_GetPerformanceCounter() - last_) / frequency;
  };
  if (first_) {
    first_ = false;
    // Restarting the clock here keeps the time between construction and the first call out of the
    // next measurement.
    last_ = SDL_GetPerformanceCounter();
    return period > 0.0 ? period : 1.0 / 60.0;
  }
  // Sleep in whole milliseconds while more than one remains, then spin the last fraction.
  while (period > 0.0 && elapsed() < period) {
    const double left = period - elapsed();
    // With 10.5 ms left this sleeps 9 ms; the spare millisecond absorbs some oversleep.
    if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000.0));
  }
  const double seconds = elapsed();
  last_ = SDL_GetPerformanceCounter();
  return seconds;
}

}  // namespace kx
