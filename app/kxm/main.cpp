// kxm: the game. Boots the scene "Start" (or the one given with --scene) and runs frames.
#include <cstdio>
#include <string>
#include <vector>

#include "app/kxm/kxm_options.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/io/app_paths.h"
#include "foundation/game_engine.h"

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
  if (!options->headless) {
    std::fprintf(stderr,
                 "kxm: this build has no window yet (the renderer is not built); "
                 "run with --headless\n");
    return 2;
  }
  if (!options->dataDir.empty()) kx::AppPaths::SetDataFolder(options->dataDir);

  GameEngine::Overrides overrides;
  overrides.linkDataBase = options->linkDataBase;
  overrides.isDev = options->isDev;
  overrides.usingLog = options->usingLog;
  overrides.tutorialStart = options->tutorialStart;
  overrides.targetFrameRate = options->targetFrameRate;
  GameEngine::SetOverrides(overrides);

  kx::EngineOptions engineOptions;
  engineOptions.headless = true;
  kx::Engine engine(engineOptions);
  if (!kx::SceneManager::LoadScene(options->scene)) {
    std::fprintf(stderr, "kxm: the scene \"%s\" could not be loaded\n", options->scene.c_str());
    return 1;
  }
  for (std::int64_t frame = 0; !options->frames || frame < *options->frames; ++frame) {
    if (kx::Application::quitRequested()) break;
    engine.Step();
  }
  return 0;
}
