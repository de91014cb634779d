/*
 * Keeps the process-wide switches in one State object that the static methods read and write. They
 * are plain flags: Quit only records the request, and the main loop has to poll quitRequested.
 */
#include "engine/core/application.h"

#include <SDL.h>

#include <string>

#include "engine/core/debug.h"

namespace kx {

Application::State& Application::state() {
  // Built on first use, so static initialisers elsewhere can call in early.
  static State s;
  return s;
}

int Application::targetFrameRate() {
  return state().targetFrameRate;
}
void Application::SetTargetFrameRate(int framesPerSecond) {
  state().targetFrameRate = framesPerSecond;
}
bool Application::isHeadless() {
  return state().headless;
}
void Application::Quit() {
  state().quit = true;
}
bool Application::quitRequested() {
  return state().quit;
}
bool Application::internetReachable() {
  return state().internetReachable;
}
void Application::SetInternetReachable(bool reachable) {
  state().internetReachable = reachable;
}

bool Application::OpenURL(std::string_view url) {
  state().lastOpenedURL = std::string(url);
  if (state().headless) return true;
  // Uses the stored copy because SDL needs a terminated string, which a string_view does not
  // promise.
  if (SDL_OpenURL(state().lastOpenedURL.c_str()) != 0) {
    Debug::LogWarning("Could not open " + state().lastOpenedURL + ": " + SDL_GetError());
    return false;
  }
  return true;
}
const std::string& Application::lastOpenedURL() {
  return state().lastOpenedURL;
}

}  // namespace kx
