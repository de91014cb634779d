#include "engine/core/application.h"

namespace kx {

Application::State& Application::state() {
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

}  // namespace kx
