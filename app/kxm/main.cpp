// kxm: the game. Boots the scene "Start" (or the one given with --scene) and runs frames, in a
// window or headless.
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/kxm/kxm_options.h"
#include "engine/core/application.h"
#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input_script.h"
#include "engine/input/input_system.h"
#include "engine/io/app_paths.h"
#include "engine/render/frame_pacer.h"
#include "engine/render/render_system.h"
#include "foundation/boot/game_engine.h"
#include "shop/shop_links.h"
#include "stage_ui/stage_bot.h"
#include "stage_ui/stage_run.h"

namespace {

// The SDL video driver a window would use; empty when there is none at all. The drivers SDL
// tries on the way print their own complaints (no Wayland socket, say): the probe keeps them
// off the terminal, so the player reads one line.
std::string WindowVideoDriver() {
  std::fflush(stderr);
  const int savedStderr = ::dup(STDERR_FILENO);
  const int devNull = ::open("/dev/null", O_WRONLY);
  if (savedStderr >= 0 && devNull >= 0) ::dup2(devNull, STDERR_FILENO);
  std::string driver;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
    const char* name = SDL_GetCurrentVideoDriver();
    driver = name != nullptr ? name : "";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  std::fflush(stderr);
  if (savedStderr >= 0) {
    ::dup2(savedStderr, STDERR_FILENO);
    ::close(savedStderr);
  }
  if (devNull >= 0) ::close(devNull);
  return driver;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const std::optional<KxmOptions> options =
      KxmCommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), &error);
  if (!options) {
    std::fprintf(stderr, "kxm: %s\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(KxmCommandLine::Usage().c_str(), stdout);
    return 0;
  }
  if (!options->dataDir.empty()) kx::AppPaths::SetDataFolder(options->dataDir);

  GameEngine::Overrides overrides;
  overrides.linkDataBase = options->linkDataBase;
  overrides.isDev = options->isDev;
  overrides.usingLog = options->usingLog;
  overrides.tutorialStart = options->tutorialStart;
  overrides.targetFrameRate = options->targetFrameRate;
  GameEngine::SetOverrides(overrides);
  InstallShopLinks();
  kx::Application::SetInternetReachable(!options->offline);

  if (!options->headless) {
    // SDL falls back to these when there is no display: a window nobody sees, running for ever.
    const std::string driver = WindowVideoDriver();
    if (driver == "dummy" || driver == "offscreen") {
      std::fprintf(stderr, "kxm: no display (SDL video driver \"%s\"); run with --headless\n",
                   driver.c_str());
      return 1;
    }
  }

  kx::EngineOptions engineOptions;
  engineOptions.headless = options->headless;
  engineOptions.randomSeed = options->seed;
  kx::Engine engine(engineOptions);
  kx::RenderSystem* render = engine.GetSystem<kx::RenderSystem>();
  if (!options->headless && !render->hasWindow()) {
    std::fprintf(stderr, "kxm: no window could be opened; run with --headless\n");
    return 1;
  }
  if (!options->screenshot.empty())
    render->RequestScreenshot(options->screenshot.string(), *options->frames);
  if (!options->inputScript.empty()) {
    std::optional<kx::InputScript> script = kx::InputScript::Load(options->inputScript, &error);
    if (!script) {
      std::fprintf(stderr, "kxm: --input-script: %s\n", error.c_str());
      return 2;
    }
    kx::InputSystem::Current()->SetScript(std::make_unique<kx::InputScript>(std::move(*script)));
  }
  if (!kx::SceneManager::LoadScene(options->scene)) {
    std::fprintf(stderr, "kxm: the scene \"%s\" could not be loaded\n", options->scene.c_str());
    return 1;
  }
  // A stage opened directly is a stage run: watched to its end, summed up in one line.
  StageRunMonitor* run = nullptr;
  if (options->scene != "Start") {
    kx::GameObject* runner = kx::GameObject::Create("StageRun");
    run = runner->AddComponent<StageRunMonitor>();
    if (options->bot) runner->AddComponent<StageBot>();
  }
  kx::FramePacer pacer;
  for (std::int64_t frame = 0; !options->frames || frame < *options->frames; ++frame) {
    if (kx::Application::quitRequested()) break;
    // Headless, the run ends with the stage; in a window the player reads the result first.
    if (run != nullptr && run->Ended() && options->headless && options->screenshot.empty()) break;
    if (options->headless) {
      engine.Step();
    } else {
      engine.Step(pacer.Tick());
    }
  }
  if (run != nullptr) kx::Debug::Log(run->ResultLine());
  if (!options->screenshot.empty() && render->screenshotResult() != true) {
    std::fprintf(stderr, "kxm: the screenshot \"%s\" was not written\n",
                 options->screenshot.string().c_str());
    return 1;
  }
  return 0;
}
