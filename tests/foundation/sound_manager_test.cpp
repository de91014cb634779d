// The sound service booted with the game: its packs, the lobby's packs in front of them, the
// music player, the hit-sound follower, and bad pack data that must not stall start-up.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "foundation/input/input_manager.h"
#include "foundation/sound/audio_follower.h"
#include "foundation/sound/sound_manager.h"
#include "foundation/tables/resource_manager.h"
#include "lobby/lobby_ui.h"
#include "tests/foundation/boot_fixture.h"

namespace {

using boot_test::BootTest;
using boot_test::IndexOf;

// The doubled backslash is C++ escaping; the loader receives a single one.
constexpr const char* kInGame = "SoundMixer\\InGame";

// Matches a part of a line, so the tests depend on the telling words of a log message and not on
// its full wording.
bool AnyLineContains(const std::vector<std::string>& lines, const std::string& part) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

class SoundTest : public BootTest {
 protected:
  /// Boots to "Title" and makes an effects source there.
  void Boot() {
    ASSERT_TRUE(BootToTitle());
    sound = Core::SOUND();
    ASSERT_NE(sound, nullptr);
    kx::GameObject* holder = kx::GameObject::Create("Effects");
    source = holder->AddComponent<kx::AudioSource>();
    // Leaves starting the source to the sound service, so that isPlaying() reflects the service's
    // calls.
    source->playOnAwake = false;
  }
  /// Steps until `source` falls silent; the frames it took, or -1.
  int FramesUntilSilent(int maxFrames) {
    // The check comes before the step, so a source that is already silent gives 0. One that falls
    // silent in the very last step still gives -1, as it is not looked at again.
    for (int frame = 0; frame < maxFrames; ++frame) {
      if (!source->isPlaying()) return frame;
      harness->Step();
    }
    return -1;
  }
  /// Opens a lobby whose packs are `packs`.
  LobbyUI* OpenLobby(const std::vector<SoundExPack>& packs) {
    LobbyUI* lobby = kx::GameObject::Create("Lobby")->AddComponent<LobbyUI>();
    // Packs are keyed by clip name, as the service's own are; a later pack with the same name
    // would replace the earlier one.
    for (const SoundExPack& pack : packs) lobby->dicExPack[pack.audioClip] = pack;
    return lobby;
  }

  SoundManager* sound = nullptr;
  kx::AudioSource* source = nullptr;
};

TEST_F(SoundTest, JoinsTheRegistryAfterTheDataServiceAndTheInputServiceBeforeIt) {
  Boot();
  // The order of these log lines stands for the order in which the services started.
  const std::vector<std::string> lines = harness->LogLines();
  const int input = IndexOf(lines, "InputManager Init Complete");
  const int rss = IndexOf(lines, "ResourceManager Init Complete");
  const int snd = IndexOf(lines, "SoundManager Init Complete");
  ASSERT_GE(input, 0);
  // With `input` known to be 0 or more, these two comparisons also fail when a later line is
  // absent, because a negative index cannot be the larger one.
  EXPECT_LT(input, rss);
  EXPECT_LT(rss, snd);
  EXPECT_NE(Core::INPUT(), nullptr);
  EXPECT_EQ(Core::INPUT()->halfRect, Core::INPUT()->leftHalfRect);
  EXPECT_NE(sound->bgmAudio.Get(), nullptr);
  // A repeated clip name would leave the map smaller than the list, so equal sizes mean that each
  // shipped pack has its own entry.
  ASSERT_EQ(sound->dicExPack.size(), sound->exPackList.size());
  for (const auto& [name, pack] : sound->dicExPack) {
    EXPECT_NE(pack.exClip, nullptr) << name;
    EXPECT_TRUE(pack.exMixer.valid()) << name;
  }
}

TEST_F(SoundTest, TheServicesPackWinsOverTheLobbysAndLobbyOnlyNamesNeedTheLobby) {
  Boot();
  const kx::AudioMixerGroup sfx = kx::Audio::LoadMixerGroup(kInGame, "SFX");
  const kx::AudioMixerGroup ui = kx::Audio::LoadMixerGroup(kInGame, "UI");
  // These two conditions carry the test: "Hit" must be in both places with different groups, and
  // "Lobby_only" must be unknown to the service, or the checks below would prove nothing.
  ASSERT_EQ(sound->dicExPack.at("Hit").exMixer, sfx);
  ASSERT_EQ(sound->dicExPack.count("Lobby_only"), 0u);

  // The lobby's "Hit" is two silent seconds through "UI"; the service's is a short audible hit.
  auto silent = std::make_shared<const kx::AudioClip>(
      "Hit", std::vector<float>(2 * kx::AudioClip::kSampleRate * kx::AudioClip::kChannels, 0.0f));
  // The second pack borrows the service's audible clip under a name the service lacks, so it can
  // be heard only if the lobby is consulted.
  LobbyUI* lobby =
      OpenLobby({SoundExPack{"Hit", "UI", silent, ui},
                 SoundExPack{"Lobby_only", "UI", sound->dicExPack.at("Hit").exClip, ui}});
  ASSERT_EQ(LobbyUI::instance.Get(), lobby);

  sound->PlayEffectSound(source, "Hit", "Hit", 0.8f);
  EXPECT_EQ(source->outputAudioMixerGroup, sfx);
  EXPECT_FALSE(source->loop);
  EXPECT_FLOAT_EQ(source->volume, 0.8f);
  // A step has to pass first, so that there is mixed output for LastPeak() to measure.
  harness->Step();
  EXPECT_GT(kx::Audio::system()->LastPeak(), 0.0f);  // not the silent clip
  const int frames = FramesUntilSilent(60);
  // -1 would mean that the source still played after 60 frames. The 0.1 s hit lasts about 6 frames
  // and the lobby's silent clip 120, so a limit of 10 separates them clearly.
  EXPECT_GE(frames, 0);
  EXPECT_LE(frames, 10);  // the 0.1 s hit, not the lobby's 2 s

  // With the lobby open its own names play, through its group.
  sound->PlayEffectSound(source, "Lobby_only", "Lobby_only", 1.0f);
  EXPECT_EQ(source->outputAudioMixerGroup, ui);
  EXPECT_TRUE(source->isPlaying());
  // Lets the sound run out, so that the isPlaying() checks below cannot be answered by a leftover.
  ASSERT_GE(FramesUntilSilent(60), 0);

  // The lobby gone with its scene: its names play nothing, anywhere.
  kx::Object::Destroy(lobby->gameObject());
  // The lobby counts as gone only after a step, which is why `instance` is checked after it.
  harness->Step();
  ASSERT_EQ(LobbyUI::instance.Get(), nullptr);
  sound->PlayEffectSound(source, "Lobby_only", "Lobby_only", 1.0f);
  EXPECT_FALSE(source->isPlaying());
  // A failed look-up also clears the group, so the "UI" group of the previous sound does not stay
  // on the source.
  EXPECT_FALSE(source->outputAudioMixerGroup.valid());
  sound->PlayEffectSound(source, "Nothing", "Nothing", 1.0f);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(SoundTest, MusicLoopsPausesAndResumesWhereItWasAndEndMusicPlaysOnce) {
  Boot();
  const kx::AudioMixerGroup bgm = Core::RSS()->LoadAudioMixer("SoundMixer\\", "InGame", "BGM");
  const kx::AudioClipPtr stage = Core::RSS()->LoadAudioClip("BGM\\", "Stage");
  const kx::AudioClipPtr clear = Core::RSS()->LoadAudioClip("BGM\\", "StageClear");
  ASSERT_NE(stage, nullptr);
  ASSERT_NE(clear, nullptr);
  kx::AudioSource* music = sound->bgmAudio.Get();

  sound->PlayBGM(stage, bgm, false);
  EXPECT_TRUE(music->loop);
  EXPECT_EQ(music->outputAudioMixerGroup, bgm);
  harness->Step(90);  // 1.5 s
  // Kept as the reference for the pause: the 30 frames spent paused must not move the position, so
  // the music has to resume at `at` and not half a second later.
  const float at = music->time();
  EXPECT_NEAR(at, 1.5f, 0.05f);
  sound->PauseBGM();
  EXPECT_FLOAT_EQ(sound->bgmPlayTime, at);
  EXPECT_FALSE(music->isPlaying());
  harness->Step(30);
  sound->ResumeBGM();
  EXPECT_TRUE(music->isPlaying());
  EXPECT_NEAR(music->time(), at, 1e-3f);
  // About 1.5 s plus 3 s is 4.5 s, beyond the clip's 3.2 s, so music that still plays must have
  // looped.
  harness->Step(180);  // past the 3.2 s end: it wraps and goes on
  EXPECT_TRUE(music->isPlaying());

  sound->PlayEndBGM(clear, bgm, false);
  EXPECT_FALSE(music->loop);
  // The clip's length in frames, cut to a whole number, with 5 frames to spare; a 2 s clip would
  // get 125.
  harness->Step(static_cast<int>(clear->length() * 60.0f) + 5);
  EXPECT_FALSE(music->isPlaying());

  sound->PlayBGM(stage, bgm, true);  // a faded start begins silent
  // Read without a step in between, so this is the volume the fade starts from, before anything
  // has raised it.
  EXPECT_EQ(music->volume, 0.0f);
  sound->StopBGM();
  EXPECT_FALSE(music->isPlaying());
}

TEST_F(SoundTest, LoopedLobbyEffectRunsOnAnAddedSourceUntilToldToStopAndMusicFadesOut) {
  Boot();
  const kx::AudioMixerGroup ui = kx::Audio::LoadMixerGroup(kInGame, "UI");
  OpenLobby({SoundExPack{"Gauge", "UI", sound->dicExPack.at("Move").exClip, ui}});
  kx::GameObject* page = kx::GameObject::Create("Page");
  // Only a GameObject is passed, no source: the service puts an AudioSource on the page itself,
  // which is why the test fetches it afterwards.
  sound->PlayEffectSoundLoop(page, "Gauge", "Gauge", 1.0f, true, true);
  harness->Step(30);
  kx::AudioSource* added = page->GetComponent<kx::AudioSource>();
  ASSERT_NE(added, nullptr);
  EXPECT_TRUE(added->isPlaying());
  EXPECT_EQ(added->outputAudioMixerGroup, ui);
  sound->StopEffectSoundLoop();
  // Gives the loop a chance to notice the stop and the component's removal time to take effect.
  harness->Step(2);
  EXPECT_EQ(page->GetComponent<kx::AudioSource>(), nullptr);  // removed with its loop

  kx::AudioSource* music = sound->bgmAudio.Get();
  sound->PlayBGM(Core::RSS()->LoadAudioClip("BGM\\", "Lobby"), {}, false);
  // The fade starts from the volume it finds. After 15 frames (0.25 s) the 0.5 s fade is half
  // done, so the volume lies strictly between 0 and 0.5. A further 30 frames make 0.75 s, past the
  // end, where the music must also have stopped.
  music->volume = 0.5f;
  sound->StartRoutine(sound->FadeOutBGM(0.5f));
  harness->Step(15);
  EXPECT_GT(music->volume, 0.0f);
  EXPECT_LT(music->volume, 0.5f);
  harness->Step(30);
  EXPECT_EQ(music->volume, 0.0f);
  EXPECT_FALSE(music->isPlaying());
}

TEST_F(SoundTest, HitSoundFollowerIsNamedAndPlaysTheHitSample) {
  Boot();
  kx::GameObject* body = kx::GameObject::Create("Body");
  kx::GameObject* child = kx::GameObject::Create("HitAudio");
  // The source is added before the follower. The follower's `follwerAudio` and the child's new
  // name are then checked without a step, so both must be set while the follower is being added.
  child->AddComponent<kx::AudioSource>();
  auto* follower = child->AddComponent<AudioFollower>();
  // The leading space is part of the name.
  EXPECT_EQ(child->name(), " HitSound");
  ASSERT_NE(follower->follwerAudio.Get(), nullptr);
  EXPECT_FALSE(follower->follwerAudio->playOnAwake);

  follower->HitAudio("Sample");
  EXPECT_TRUE(follower->follwerAudio->isPlaying());

  // Neither object has a parent, so their local positions can be compared directly.
  body->transform()->SetLocalPosition({3.0f, -2.0f, 0.0f});
  follower->SetTracker(body);
  harness->Step(2);
  EXPECT_EQ(child->transform()->localPosition().x, 3.0f);
  EXPECT_EQ(child->transform()->localPosition().y, -2.0f);
}

TEST_F(SoundTest, BadPackDataIsLoggedAndStartUpGoesOn) {
  // The start-up scene is edited before Boot(), because the service reads its packs while the game
  // starts.
  const std::string initText = RealText("scenes/Init.json");
  ASSERT_FALSE(initText.empty());
  nlohmann::ordered_json doc = nlohmann::ordered_json::parse(initText);
  // Points into `doc`, so the edits below end up in the text written back. It stays valid because
  // only the array it points at grows, not the objects around it.
  nlohmann::ordered_json* packs = nullptr;
  for (auto& child : doc["objects"][0]["children"])
    if (child["name"] == "SoundManager")
      for (auto& component : child["components"])
        if (component["type"] == "SoundManager") packs = &component["exPackList"];
  ASSERT_NE(packs, nullptr);
  packs->push_back({{"audioClip", "NoSuchClip"}, {"mixer", "SFX"}});
  packs->push_back({{"audioClip", "Hit"}, {"mixer", "UI"}});  // a second "Hit"
  // Changes an entry that is already there, so its clip stays good and only its group is unknown.
  // "Explosion" has to be in the shipped list, or the at() calls below throw.
  for (auto& pack : *packs)
    if (pack["audioClip"] == "Explosion") pack["mixer"] = "NoSuchGroup";
  EditableContent().Write("scenes/Init.json", doc.dump(2));

  Boot();
  const std::vector<std::string> lines = harness->LogLines();
  EXPECT_TRUE(AnyLineContains(lines, "NoSuchClip"));
  EXPECT_TRUE(AnyLineContains(lines, "has no group \"NoSuchGroup\""));
  EXPECT_TRUE(AnyLineContains(lines, "sound pack \"Hit\" listed twice"));
  // The added duplicate names "UI", so the mixer shows which of the two entries survived.
  EXPECT_EQ(sound->dicExPack.at("Hit").mixer, "SFX");  // the first is kept

  sound->PlayEffectSound(source, "NoSuchClip", "NoSuchClip", 1.0f);
  EXPECT_FALSE(source->isPlaying());
  // A pack without its group still plays, straight to the output.
  ASSERT_NE(sound->dicExPack.at("Explosion").exClip, nullptr);
  sound->PlayEffectSound(source, "Explosion", "Explosion", 1.0f);
  EXPECT_FALSE(source->outputAudioMixerGroup.valid());
  EXPECT_TRUE(source->isPlaying());
}

}  // namespace
