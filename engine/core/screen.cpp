/*
 * Keeps one process-wide pixel size, built with its defaults at the first call, that is read and
 * replaced as a whole.
 */
#include "engine/core/screen.h"

#include <string>

#include "engine/core/debug.h"

namespace kx {

namespace {

struct ScreenState {
  int width = Screen::kDefaultWidth;
  int height = Screen::kDefaultHeight;
};

ScreenState& State() {
  static ScreenState state;
  return state;
}

}  // namespace

int Screen::width() {
  return State().width;
}

int Screen::height() {
  return State().height;
}

void Screen::SetResolution(int width, int height) {
  // A refusal keeps both old values: 1920 x 0 does not change the width either.
  if (width < 1 || height < 1) {
    Debug::LogWarning("Screen::SetResolution refused " + std::to_string(width) + "x" +
                      std::to_string(height));
    return;
  }
  State() = {width, height};
}

void Screen::Reset() {
  State() = ScreenState{};
}

}  // namespace kx
