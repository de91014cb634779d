// Sound components in a headless engine: sources playing through mixer groups, one-shots on
// top, positions, and voices that end with their source.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/io/resources.h"
#include "tests/support/harness.h"
#include "tests/support/scratch_content.h"

namespace kx {
namespace {

constexpr const char* kInGame = "SoundMixer\\InGame";

// A scene with looping music on the "BGM" group and a silent effects source on "SFX".
constexpr const char* kSoundScene = R"({ "objects": [
  { "name": "Music", "components": [ { "type": "AudioSource", "clip": "BGM\\Stage", "loop": true,
      "volume": 0.5,
      "outputAudioMixerGroup": { "mixer": "SoundMixer\\InGame", "group": "BGM" } } ] },
  { "name": "Effects", "components": [ { "type": "AudioSource", "playOnAwake": false,
      "outputAudioMixerGroup": { "mixer": "SoundMixer\\InGame", "group": "SFX" } } ] } ] })";

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy(oldRoot_ / "sounds", content_.root() / "sounds",
                          std::filesystem::copy_options::recursive);
    content_.Write("scenes/Sound.json", kSoundScene);
    ASSERT_TRUE(h_.LoadScene("Sound"));
    music_ = h_.Find("Music")->GetComponent<AudioSource>();
    effects_ = h_.Find("Effects")->GetComponent<AudioSource>();
    ASSERT_NE(music_, nullptr);
    ASSERT_NE(effects_, nullptr);
  }

  AudioSystem& system() { return *Audio::system(); }

  std::filesystem::path oldRoot_ = Resources::Root();
  test::ScratchContent content_;
  test::Harness h_;
  AudioSource* music_ = nullptr;
  AudioSource* effects_ = nullptr;
};

TEST_F(AudioSourceTest, LoopAndOneShotPlayThroughTheirGroupsWhileHeadless) {
  EXPECT_EQ(system().backend(), AudioSystem::Backend::Silent);
  h_.Step();
  EXPECT_TRUE(music_->isPlaying());  // playOnAwake
  EXPECT_FALSE(effects_->isPlaying());
  EXPECT_EQ(system().ActiveVoiceCount(), 1);

  // The music goes through "BGM": muting that group silences the mix, the others do not.
  AudioMixer* mixer = Audio::LoadMixer(kInGame);
  ASSERT_NE(mixer, nullptr);
  const int bgm = mixer->FindGroup("BGM").index;
  mixer->SetGroupVolume(mixer->FindGroup("SFX").index, 0.0f);
  h_.Step();
  EXPECT_GT(system().LastPeak(), 0.0f);
  mixer->SetGroupVolume(bgm, 0.0f);
  h_.Step();
  EXPECT_EQ(system().LastPeak(), 0.0f);
  mixer->SetGroupVolume(bgm, 1.0f);

  // A one-shot on top: the source plays while it lasts (0.12 s), then frees its voice.
  const AudioClipPtr fire = Audio::LoadClip("SoundEFX\\Fire");
  ASSERT_NE(fire, nullptr);
  effects_->PlayOneShot(fire, 0.8f);
  EXPECT_TRUE(effects_->isPlaying());
  EXPECT_EQ(system().ActiveVoiceCount(), 2);
  h_.Step(10);
  EXPECT_FALSE(effects_->isPlaying());
  EXPECT_EQ(system().ActiveVoiceCount(), 1);

  // The loop wraps past its 3.2 s end and goes on.
  h_.Step(200);
  EXPECT_TRUE(music_->isPlaying());
  EXPECT_LT(music_->time(), 1.0f);

  // Turning `loop` off on the playing source lets it run out at its end.
  music_->loop = false;
  h_.Step(200);
  EXPECT_FALSE(music_->isPlaying());
  EXPECT_EQ(system().ActiveVoiceCount(), 0);
}

TEST_F(AudioSourceTest, PausedPositionIsResumedAndSnapshotsMoveWhilePaused) {
  h_.Step(60);
  const float saved = music_->time();  // about one second in
  EXPECT_NEAR(saved, 1.0f, 0.05f);
  music_->Stop();
  EXPECT_FALSE(music_->isPlaying());
  EXPECT_EQ(music_->time(), 0.0f);
  music_->SetTime(saved);
  music_->Play();
  EXPECT_NEAR(music_->time(), saved, 1e-3f);
  h_.Step(30);
  EXPECT_NEAR(music_->time(), saved + 0.5f, 0.05f);

  music_->Pause();
  EXPECT_FALSE(music_->isPlaying());
  const float held = music_->time();
  h_.Step(30);
  EXPECT_EQ(music_->time(), held);
  music_->UnPause();
  EXPECT_TRUE(music_->isPlaying());

  // The pause snapshot is reached on unscaled time while the game stands still.
  const AudioMixerSnapshot paused = Audio::LoadMixerSnapshot(kInGame, "Paused");
  ASSERT_TRUE(paused.valid());
  Time::SetTimeScale(0.0f);
  paused.TransitionTo(0.01f);
  h_.Step(2);
  EXPECT_EQ(paused.mixer->SnapshotWeight(paused.index), 1.0f);
  EXPECT_TRUE(music_->isPlaying());
  Time::SetTimeScale(1.0f);
}

TEST_F(AudioSourceTest, SourcesEndTheirVoicesWhenDisabledOrDestroyed) {
  h_.Step();
  effects_->PlayOneShot(Audio::LoadClip("BGM\\Stage"));
  ASSERT_EQ(system().ActiveVoiceCount(), 2);

  Object::Destroy(music_->gameObject());
  h_.Step();
  EXPECT_EQ(system().ActiveVoiceCount(), 1);  // the effect still plays

  effects_->SetEnabled(false);
  EXPECT_EQ(system().ActiveVoiceCount(), 0);
  EXPECT_FALSE(effects_->isPlaying());
  effects_->Play();  // refused while disabled
  EXPECT_EQ(system().ActiveVoiceCount(), 0);
  EXPECT_TRUE(h_.HasLine("Can not play a disabled audio source (\"Effects\")"));

  // A source with playOnAwake starts again each time it is enabled.
  effects_->playOnAwake = true;
  effects_->clip = Audio::LoadClip("SoundEFX\\Hit");
  effects_->SetEnabled(true);
  EXPECT_TRUE(effects_->isPlaying());
  h_.Step(10);
  EXPECT_FALSE(effects_->isPlaying());
  EXPECT_EQ(system().ActiveVoiceCount(), 0);
}

TEST_F(AudioSourceTest, DocumentsNamingMissingMixerPartsFail) {
  struct Case {
    const char* field;
    const char* expected;  // part of the error line
  };
  const Case cases[] = {
      {R"("outputAudioMixerGroup": { "mixer": "SoundMixer\\InGame", "group": "Nope" })",
       "has no group \"Nope\""},
      {R"("outputAudioMixerGroup": { "mixer": "SoundMixer\\Nope", "group": "BGM" })",
       "no mixer \"SoundMixer\\Nope\""},
      {R"("outputAudioMixerGroup": "BGM")", "expected { \"mixer\""},
  };
  h_.ExpectError("AudioMixer not found: SoundMixer/Nope");
  for (const Case& c : cases) {
    h_.ExpectError(c.expected);
    content_.Write("scenes/Bad.json", std::string(R"({ "objects": [ { "name": "S", "components": [
        { "type": "AudioSource", )") + c.field +
                                          " } ] } ] }");
    Debug::ClearRecent();
    EXPECT_FALSE(h_.LoadScene("Bad")) << c.field;
    bool found = false;
    for (const std::string& line : Debug::RecentLines())
      found = found || (line.find(c.expected) != std::string::npos &&
                        line.find("outputAudioMixerGroup") != std::string::npos);
    EXPECT_TRUE(found) << c.field;
  }
  // A missing clip is a logged line and an empty clip, not a failed document.
  content_.Write("scenes/NoClip.json", R"({ "objects": [ { "name": "S", "components": [
      { "type": "AudioSource", "clip": "SoundEFX\\Nope" } ] } ] })");
  EXPECT_TRUE(h_.LoadScene("NoClip"));
  EXPECT_EQ(h_.Find("S")->GetComponent<AudioSource>()->clip, nullptr);
}

}  // namespace
}  // namespace kx
