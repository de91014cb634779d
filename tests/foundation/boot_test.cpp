// Start-up from "Start" to "Title": the service order and its log lines in local-save, server
// and developer mode, the registry during start-up, the second boot object, and the time-out
// message of a service (or game server) that never reports its init.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/io/app_paths.h"
#include "engine/io/settings.h"
#include "engine/ui/canvas_scaler.h"
#include "foundation/boot/boot_notice.h"
#include "foundation/loading/scene_loading_manager.h"
#include "foundation/tables/resource_manager.h"
#include "foundation/text/player_text.h"
#include "state/back_end_manager.h"
#include "tests/foundation/boot_fixture.h"

using boot_test::BootTest;
using boot_test::IndexOf;

namespace {

// What a service saw of the registry during its own init.
struct Seen {
  // Each default is the opposite of what the test expects, so a probe that never ran fails every
  // check instead of passing by accident.
  bool loading = false;
  bool rss = true;
  bool bm = true;
  bool itself = true;
  bool coreReady = true;
};
// The services are built from the scene document by type name, so the test has no object to talk
// to before start-up; these globals carry the findings out and the release in.
Seen g_seen;
bool g_releaseStall = false;

class ProbeService final : public KxManager {
 public:
  kx::Routine ManagerInitProcessing() override {
    // The values are matched to the fields of Seen by position, so both orders must stay the same.
    // The look at the registry comes before the base routine, which completes the init.
    g_seen = {Core::LOADING() != nullptr, Core::RSS() != nullptr, Core::BM() != nullptr,
              Core::Get<ProbeService>() != nullptr, Core::instance->isCoreReady};
    co_await InitManager();
    co_await KxManager::ManagerInitProcessing();
  }
};
// Registering the component lets the edited Init document create it from the text "ProbeService".
KX_COMPONENT(ProbeService);

// A service whose init ends only when the test lets it.
class StallService final : public KxManager {
 public:
  kx::Routine ManagerInitProcessing() override {
    // The condition is asked again while start-up runs. The base routine below it, which completes
    // the init, is not reached until the test sets the flag.
    co_await kx::WaitUntil{[] { return g_releaseStall; }};
    co_await KxManager::ManagerInitProcessing();
  }
};
KX_COMPONENT(StallService);

/// The Init document with one more service at `index` of the list.
std::string InitWithService(const std::string& initText, const std::string& type, int index) {
  nlohmann::ordered_json doc = nlohmann::ordered_json::parse(initText);
  // The boot object must be the first object of the document, and its second component the one
  // holding managerList.
  auto& boot = doc["objects"][0];
  nlohmann::ordered_json component = nlohmann::ordered_json::object();
  component["type"] = type;
  nlohmann::ordered_json child = nlohmann::ordered_json::object();
  child["name"] = type;
  child["components"] = nlohmann::ordered_json::array({component});
  boot["children"].push_back(child);
  nlohmann::ordered_json entry = nlohmann::ordered_json::object();
  // The list refers to a service by its path in the scene, so the child's name above and the last
  // part of this path must be the same text.
  entry["ref"] = "GameEngine/" + type;
  // This reference is taken only after the child was added. An ordered_json object keeps its
  // members in a vector, so adding a key can move them and leave an earlier reference dangling.
  auto& list = boot["components"][1]["managerList"];
  // The index must not exceed the length of the list. Index 1 puts the new service behind the
  // first one, SceneLoadingManager, and ahead of ResourceManager.
  list.insert(list.begin() + index, entry);
  return doc.dump(2);
}

}  // namespace

TEST_F(BootTest, LocalSaveModeInitialisesInListOrderThenLoadsTitle) {
  ASSERT_TRUE(BootToTitle());
  const std::vector<std::string> lines = harness->LogLines();
  const int loading = IndexOf(lines, "SceneLoadingManager Init Complete");
  const int rss = IndexOf(lines, "ResourceManager Init Complete");
  const int bm = IndexOf(lines, "BackEndManager Init Complete");
  const int core = IndexOf(lines, "CoreInit()");
  const int title = IndexOf(lines, "Call Title");
  const int language = IndexOf(lines, "SetCurrentLanguage");
  // IndexOf gives -1 for a missing line. With the first position at least 0 and each later one
  // greater than the one before, the chain proves both the order and that no line is missing.
  ASSERT_GE(loading, 0);
  EXPECT_LT(loading, rss);
  EXPECT_LT(rss, bm);
  EXPECT_LT(bm, core);
  EXPECT_LT(core, title);
  EXPECT_LT(title, language);

  EXPECT_FALSE(kx::SceneManager::IsLoaded("Start"));
  EXPECT_TRUE(Core::instance->isCoreReady);
  EXPECT_EQ(kx::Settings::GetString("Language"), "Korean");
  EXPECT_EQ(Core::RSS()->localData.currentLanguage, "Korean");
  EXPECT_TRUE(Core::RSS()->treasureReady);
  EXPECT_EQ(Core::BM()->serverInitAttempts, 0);  // local-save mode asks nothing of the server
  // The boot object survives the single load of "Title".
  ASSERT_NE(GameEngine::instance.Get(), nullptr);
  EXPECT_EQ(kx::Application::targetFrameRate(), 60);
  EXPECT_FALSE(GameEngine::instance->isDev);
}

namespace {

// A game server that does not answer its init (its answer is held back far beyond the test).
std::unique_ptr<OnlineServices> SilentGameServer() {
  OnlineServicesOptions options;
  options.server.probabilityContent = "none/probability_tables.json";
  options.signInSubject = "boot-test";
  auto services = std::make_unique<OnlineServices>(std::move(options));
  // The fault is armed before the services are handed over, so the first init request of start-up
  // already meets it.
  services->Server().Faults().Arm(kx::svc::FaultKind::Slow, "Initialize", 1, 1'000'000);
  return services;
}

}  // namespace

TEST_F(BootTest, ServerModeWaitsForTheGameServerInit) {
  // The factory and the override have to be in place before "Start" is loaded, because start-up
  // creates the services and chooses its mode on the way.
  BackEndManager::SetServicesFactory(SilentGameServer);
  GameEngine::SetOverrides({.linkDataBase = true});
  ASSERT_TRUE(harness->LoadScene("Start"));
  ASSERT_TRUE(harness->RunUntil([] { return Core::BM() != nullptr; }, 300));
  EXPECT_EQ(Core::BM()->serverInitAttempts, 1);
  // Thirty more frames, half a second at 60 a second, give start-up the chance to go on too early;
  // it must still be waiting.
  harness->Step(30);
  EXPECT_FALSE(harness->HasLine("CoreInit()"));
  EXPECT_FALSE(Core::instance->isCoreReady);

  // Setting the flag by hand stands in for the answer that is being held back, and start-up
  // continues from its wait.
  Core::BM()->bmInit = true;  // the game server answers
  ASSERT_TRUE(RunToTitle(300));
  EXPECT_TRUE(harness->HasLine("CoreInit()"));
  EXPECT_TRUE(harness->HasLine("Call Title"));
  EXPECT_FALSE(harness->HasLine("BackEndManager Init Timeout"));
}

TEST_F(BootTest, SilentGameServerGetsAMessageAndARetry) {
  BackEndManager::SetServicesFactory(SilentGameServer);
  GameEngine::SetOverrides({.linkDataBase = true});
  ASSERT_TRUE(harness->LoadScene("Start"));
  ASSERT_TRUE(harness->RunUntil([] { return Core::BM() != nullptr; }, 300));
  // The limit is read from the running Core, so the test keeps its meaning when the setting
  // changes. A time-out of 10 seconds, for example, would allow 10 x 60 + 10 = 610 frames for the
  // notice to appear.
  const float timeout = Core::instance->initTimeoutSeconds;
  ASSERT_TRUE(
      harness->RunUntil([] { return BootNotice::instance && BootNotice::instance->isShowing(); },
                        static_cast<int>(timeout * 60) + 10));
  EXPECT_TRUE(harness->HasLine("BackEndManager Init Timeout"));
  // A silent game server can be asked again, so the notice offers a retry; a local service that
  // stalls gets the notice without one.
  EXPECT_TRUE(BootNotice::instance->canRetry());
  EXPECT_TRUE(BootNotice::instance->objNotice->activeSelf());

  BootNotice::instance->retryButton->onClick.Invoke();  // the player presses "다시 시도"
  harness->Step(2);
  // The count rises from 1 to 2, so the button sent a new request instead of merely closing the
  // notice.
  EXPECT_EQ(Core::BM()->serverInitAttempts, 2);
  EXPECT_FALSE(BootNotice::instance->isShowing());

  Core::BM()->bmInit = true;
  ASSERT_TRUE(RunToTitle(300));
  EXPECT_FALSE(BootNotice::instance->isShowing());
}

TEST_F(BootTest, AFailedGameServerInitIsToldAtOnce) {
  BackEndManager::SetServicesFactory([] {
    OnlineServicesOptions options;
    options.server.probabilityContent = "none/probability_tables.json";
    options.signInSubject = "boot-test";
    auto services = std::make_unique<OnlineServices>(std::move(options));
    services->Server().Faults().Arm(kx::svc::FaultKind::ServerError, "Initialize");  // "500"
    return services;
  });
  GameEngine::SetOverrides({.linkDataBase = true});
  ASSERT_TRUE(harness->LoadScene("Start"));
  // Well inside the time-out (half of it, at 60 frames a second): a failed answer needs no
  // waiting out.
  ASSERT_TRUE(harness->RunUntil([] { return Core::instance.Get() != nullptr; }, 5));
  const int halfTimeout = static_cast<int>(Core::instance->initTimeoutSeconds * 30);
  ASSERT_TRUE(harness->RunUntil(
      [] { return BootNotice::instance && BootNotice::instance->isShowing(); }, halfTimeout));
  EXPECT_TRUE(harness->HasLine("BackEndManager Init failed"));
  // The missing time-out line shows that the notice came from the failed answer and not from the
  // wait running out.
  EXPECT_FALSE(harness->HasLine("BackEndManager Init Timeout"));
  EXPECT_TRUE(BootNotice::instance->canRetry());
  EXPECT_EQ(BootNotice::instance->message(), PlayerText("Notice_ServerDown"));
}

TEST_F(BootTest, StartUpRemovesOnlyTheTemporaryFilesOfInterruptedWrites) {
  const std::filesystem::path folder = kx::AppPaths::DataFolder();
  std::filesystem::create_directories(folder);
  // A leftover has a leading dot, a name, ".tmp" and then exactly six letters or digits. The
  // look-alikes below each break one of these, for example with five or seven characters at the
  // end.
  const std::vector<std::string> ours = {".kxm_udata.bin.tmpA1b2C3",
                                         ".kxm_purchases.json.tmpzzzzzz"};
  // Look-alikes: a short or long random part, a sign in it, no leading dot, no name, a folder.
  const std::vector<std::string> others = {".kxm_udata.bin.tmpA1b2C",
                                           ".kxm_udata.bin.tmpA1b2C3x",
                                           ".kxm_udata.bin.tmpA1b-C3",
                                           "kxm_udata.bin.tmpA1b2C3",
                                           "..tmpA1b2C3",
                                           ".kxm_udata.bin.tmp.A1b2C3"};
  // The stream is a temporary and closes at the end of the statement, so each file is complete on
  // disk before start-up looks through the folder.
  for (const std::string& name : ours) std::ofstream(folder / name) << "half a save";
  for (const std::string& name : others) std::ofstream(folder / name) << "not ours";
  // The name fits the pattern exactly, so only its being a directory can keep it from removal.
  std::filesystem::create_directory(folder / ".kxm_tdata.bin.tmpQQQQQQ");

  ASSERT_TRUE(BootToTitle());
  for (const std::string& name : ours) EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
  for (const std::string& name : others)
    EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
  EXPECT_TRUE(std::filesystem::is_directory(folder / ".kxm_tdata.bin.tmpQQQQQQ"));
}

TEST_F(BootTest, DeveloperTagStopsAfterHudWithoutWaitingForTheServer) {
  // The original text is read first, since making the editable copy switches the content root.
  const std::string init = RealText("scenes/Init.json");
  kx::test::ScratchContent& edit = EditableContent();
  nlohmann::ordered_json doc = nlohmann::ordered_json::parse(init);
  doc["objects"][0]["tag"] = "GameEngineDev";
  // The document asks for the server as well, so the zero init attempts checked at the end show
  // that the developer tag takes precedence.
  doc["objects"][0]["components"][0]["linkDataBase"] = true;
  edit.Write("scenes/Init.json", doc.dump(2));

  ASSERT_TRUE(harness->LoadScene("Start"));
  // "Title" is never loaded in this mode, so the wait is for the language line, which start-up
  // writes here too.
  ASSERT_TRUE(harness->RunUntil([] { return kx::Debug::HasLine("SetCurrentLanguage"); }, 300))
      << "start-up did not reach the language";
  EXPECT_TRUE(GameEngine::instance->isDev);
  EXPECT_TRUE(harness->HasLine("CoreInit()"));
  EXPECT_FALSE(harness->HasLine("Call Title"));
  EXPECT_TRUE(kx::SceneManager::IsLoaded("Start"));
  EXPECT_TRUE(kx::SceneManager::IsLoaded("HUD"));
  // A load of "Title" that was merely late would show up within these extra frames.
  harness->Step(30);
  EXPECT_FALSE(kx::SceneManager::IsLoaded("Title"));
  EXPECT_EQ(Core::BM()->serverInitAttempts, 0);
}

TEST_F(BootTest, ASecondBootObjectDestroysItself) {
  ASSERT_TRUE(BootToTitle());
  GameEngine* first = GameEngine::instance.Get();
  Core* firstCore = Core::instance.Get();
  kx::test::ScratchContent& edit = EditableContent();
  edit.Write("scenes/DevBoot.json", R"({ "scene": "DevBoot", "objects": [
      { "name": "DevEngine", "tag": "GameEngineDev",
        "components": [ { "type": "GameEngine" }, { "type": "Core" } ] } ] })");
  // The additive load keeps the running scenes, so the new boot object meets the first one while
  // that is alive. Its developer tag must not reach the first one's isDev either.
  ASSERT_TRUE(harness->LoadScene("DevBoot", kx::LoadSceneMode::Additive));
  harness->Step(3);
  EXPECT_EQ(harness->Find("DevEngine"), nullptr);
  EXPECT_EQ(GameEngine::instance.Get(), first);
  EXPECT_EQ(Core::instance.Get(), firstCore);
  EXPECT_FALSE(first->isDev);
  // Only the first boot object's services exist.
  EXPECT_EQ(Helper::FindObjectInProject<GameEngine>().size(), 1u);
}

TEST_F(BootTest, DuringItsInitAServiceSeesOnlyTheServicesBeforeIt) {
  const std::string init = RealText("scenes/Init.json");
  kx::test::ScratchContent& edit = EditableContent();
  edit.Write("scenes/Init.json", InitWithService(init, "ProbeService", 1));
  // The record outlives a single test, so it is put back to its failing defaults before start-up
  // fills it.
  g_seen = {};
  ASSERT_TRUE(BootToTitle());
  EXPECT_TRUE(g_seen.loading);  // before it in the list
  EXPECT_FALSE(g_seen.rss);     // after it: null
  EXPECT_FALSE(g_seen.bm);
  EXPECT_FALSE(g_seen.itself);  // registered only once its own init has ended
  EXPECT_FALSE(g_seen.coreReady);
  // After start-up the probe can be found, so the null seen during its init was a matter of timing
  // and not of a missing registration.
  EXPECT_NE(Core::Get<ProbeService>(), nullptr);
}

TEST_F(BootTest, AServiceThatNeverEndsItsInitIsReportedNotSilent) {
  const std::string init = RealText("scenes/Init.json");
  kx::test::ScratchContent& edit = EditableContent();
  edit.Write("scenes/Init.json", InitWithService(init, "StallService", 1));
  // The flag is global as well and may still be true from an earlier run, which would let the
  // service finish at once.
  g_releaseStall = false;
  ASSERT_TRUE(harness->LoadScene("Start"));
  ASSERT_TRUE(
      harness->RunUntil([] { return kx::Debug::HasLine("StallService Init Timeout"); }, 12 * 60));
  ASSERT_NE(BootNotice::instance.Get(), nullptr);
  EXPECT_TRUE(BootNotice::instance->isShowing());
  EXPECT_FALSE(BootNotice::instance->canRetry());
  EXPECT_EQ(Core::RSS(), nullptr);  // the next service waits its turn

  // The time-out only reports; it does not give the service up. Once the init ends, start-up goes
  // on to "Title" and the notice disappears.
  g_releaseStall = true;
  ASSERT_TRUE(RunToTitle());
  EXPECT_FALSE(BootNotice::instance->isShowing());
}

TEST_F(BootTest, StartFitsItsCanvasToTheScreen) {
  const std::string start = RealText("scenes/Start.json");
  kx::test::ScratchContent& edit = EditableContent();
  nlohmann::ordered_json doc = nlohmann::ordered_json::parse(start);
  // The value 0.5 is written in so that the last case can tell "left as it was" from "set to 0 or
  // 1".
  doc["objects"][1]["components"][1]["matchWidthOrHeight"] = 0.5;
  edit.Write("scenes/Start.json", doc.dump(2));
  struct Case {
    int width, height;
    float match;
  };
  // 2340 x 1080 is about 2.17 wide for each unit of height and gets 1, 2048 x 1536 is about 1.33
  // and gets 0, and 1920 x 1080, about 1.78, keeps the 0.5 of the document.
  for (const Case& c : {Case{2340, 1080, 1.0f}, Case{2048, 1536, 0.0f}, Case{1920, 1080, 0.5f}}) {
    // The assignment below would build the new harness before destroying the old one, so the old
    // one is released first.
    harness.reset();  // one engine at a time
    harness = std::make_unique<kx::test::Harness>();
    // The resolution is set on the new engine before "Start" loads, so the canvas is fitted to
    // this size.
    kx::Screen::SetResolution(c.width, c.height);
    ASSERT_TRUE(harness->LoadScene("Start"));
    harness->Step();
    EXPECT_EQ(harness->Find("Canvas")->GetComponent<kx::CanvasScaler>()->matchWidthOrHeight,
              c.match)
        << c.width << " x " << c.height;
  }
}
