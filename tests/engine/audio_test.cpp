// The software mixer on the silent backend: what plays, where it is, how loud, which snapshot.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>
#include "engine/audio/audio_system.h"
#include "engine/core/debug.h"

namespace kx {
namespace {

constexpr float kFrame = 1.0f / 60.0f;  // the headless frame time

// A clip of `seconds` at a constant level: easy to reason about in the mix.
std::shared_ptr<const AudioClip> Constant(float seconds, float level) {
  const auto frames = static_cast<std::size_t>(seconds * AudioClip::kSampleRate);
  return std::make_shared<const AudioClip>(
      "Constant", std::vector<float>(frames * AudioClip::kChannels, level));
}

// A square wave at `hz`: mostly energy above a low-pass cut-off.
std::shared_ptr<const AudioClip> Square(float seconds, float hz, float level) {
  const auto frames = static_cast<std::size_t>(seconds * AudioClip::kSampleRate);
  std::vector<float> samples(frames * AudioClip::kChannels);
  for (std::size_t i = 0; i < frames; ++i) {
    const bool high = std::fmod(static_cast<double>(i) * hz / AudioClip::kSampleRate, 1.0) < 0.5;
    samples[2 * i] = samples[2 * i + 1] = high ? level : -level;
  }
  return std::make_shared<const AudioClip>("Square", std::move(samples));
}

AudioPlayParams Params(bool loop, float startTime = 0.0f, AudioMixerGroup group = {},
                       std::uint64_t owner = 0, float volume = 1.0f) {
  AudioPlayParams p;
  p.loop = loop;
  p.startTime = startTime;
  p.group = group;
  p.owner = owner;
  p.volume = volume;
  return p;
}

void Step(AudioSystem& audio, int frames) {
  for (int i = 0; i < frames; ++i) audio.Update(kFrame);
}

TEST(AudioClip, ShippedClipsLoadInTheMixFormat) {
  AudioClipCache cache;
  for (const char* name :
       {"BGM\\Lobby", "BGM/Stage", "BGM\\StageClear", "BGM\\StageFail", "SoundEFX\\Fire",
        "SoundEFX\\Hit", "SoundEFX\\Move", "SoundEFX\\Button", "SoundEFX\\Explosion",
        "SoundEFX\\Coin_1", "SoundEFX\\Boss_gate", "SoundEFX\\Equip_6"}) {
    SCOPED_TRACE(name);
    const auto clip = cache.Get(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->length(), 0.02f);
    EXPECT_EQ(clip->frequency(), 48000);
    EXPECT_EQ(clip->channels(), 2);
  }
  // The 22.05 kHz source of Stage is 70560 samples long: 3.2 s, whatever the rate it plays at.
  EXPECT_NEAR(cache.Get("BGM\\Stage")->length(), 3.2f, 0.001f);
  EXPECT_EQ(cache.Get("SoundEFX/Fire"), cache.Get("SoundEFX\\Fire.wav"));
  EXPECT_EQ(cache.Get("SoundEFX\\Fire")->name(), "Fire");
}

TEST(AudioSystem, MissingClipLogsOneLineAndPlaysNothing) {
  Debug::ClearRecent();
  AudioSystem audio(false);
  for (int i = 0; i < 3; ++i) {
    const AudioVoice voice = audio.Play(audio.LoadClip("SoundEFX\\NoSuchClip"), {});
    EXPECT_FALSE(voice.valid());
    EXPECT_FALSE(audio.IsPlaying(voice));
  }
  EXPECT_EQ(audio.ActiveVoiceCount(), 0);
  EXPECT_EQ(Debug::RecentLines().size(), 1u);
  EXPECT_TRUE(Debug::HasLine("AudioClip not found: SoundEFX/NoSuchClip"));
  // Paths that try to leave the content folder are refused the same way.
  EXPECT_EQ(audio.LoadClip("..\\..\\etc\\passwd"), nullptr);
}

TEST(AudioSystem, OneShotEndsAndFreesItsVoice) {
  AudioSystem audio(false);
  const AudioVoice music = audio.Play(Constant(1.0f, 0.1f), Params(true));
  const AudioVoice shot = audio.PlayOneShot(Constant(0.1f, 0.1f), {}, 1.0f);
  ASSERT_TRUE(shot.valid());
  EXPECT_EQ(audio.ActiveVoiceCount(), 2);
  Step(audio, 5);  // 0.083 s: still sounding
  EXPECT_TRUE(audio.IsPlaying(shot));
  Step(audio, 2);  // 0.117 s: past its end
  EXPECT_FALSE(audio.IsPlaying(shot));
  EXPECT_TRUE(audio.IsPlaying(music));
  EXPECT_EQ(audio.ActiveVoiceCount(), 1);
  // The freed slot is reused, and the old handle does not come back to life with it.
  const AudioVoice next = audio.PlayOneShot(Constant(0.5f, 0.1f), {}, 1.0f);
  EXPECT_EQ(next.slot, shot.slot);
  EXPECT_FALSE(audio.IsPlaying(shot));
  EXPECT_TRUE(audio.IsPlaying(next));
  audio.Stop(shot);  // stale: must not stop the new voice
  EXPECT_TRUE(audio.IsPlaying(next));
}

TEST(AudioSystem, LoopWrapsAndOnceEnds) {
  AudioSystem audio(false);
  const auto clip = Constant(0.25f, 0.1f);
  const AudioVoice loop = audio.Play(clip, Params(true));
  const AudioVoice once = audio.Play(clip, Params(false));
  Step(audio, 18);  // 0.3 s
  EXPECT_TRUE(audio.IsPlaying(loop));
  EXPECT_NEAR(audio.GetTime(loop), 0.05f, 0.001f);
  EXPECT_FALSE(audio.IsPlaying(once));
  EXPECT_EQ(audio.GetTime(once), 0.0f);
  // Looping off while it plays: it ends at the clip's end instead of wrapping.
  audio.SetLoop(loop, false);
  Step(audio, 12);  // 0.25 s
  EXPECT_FALSE(audio.IsPlaying(loop));
}

TEST(AudioSystem, PlayPositionIsReadAndSet) {
  AudioSystem audio(false);
  const auto clip = Constant(2.0f, 0.1f);
  const AudioVoice voice = audio.Play(clip, Params(true, 0.5f));
  EXPECT_NEAR(audio.GetTime(voice), 0.5f, 1e-4f);
  Step(audio, 30);
  EXPECT_NEAR(audio.GetTime(voice), 1.0f, 1e-4f);
  // What pausing the music does: remember the position, stop, later start again from there.
  const float saved = audio.GetTime(voice);
  audio.Stop(voice);
  const AudioVoice resumed = audio.Play(clip, Params(true, saved));
  EXPECT_NEAR(audio.GetTime(resumed), 1.0f, 1e-4f);
  audio.SetTime(resumed, 1.75f);
  EXPECT_NEAR(audio.GetTime(resumed), 1.75f, 1e-4f);
  // A paused voice holds its place.
  audio.SetPaused(resumed, true);
  Step(audio, 10);
  EXPECT_NEAR(audio.GetTime(resumed), 1.75f, 1e-4f);
  EXPECT_TRUE(audio.IsPlaying(resumed));
  // Setting past the end wraps a loop and ends a one-shot.
  audio.SetTime(resumed, 2.5f);
  EXPECT_NEAR(audio.GetTime(resumed), 0.5f, 1e-4f);
  const AudioVoice shot = audio.PlayOneShot(clip, {}, 1.0f);
  audio.SetTime(shot, 3.0f);
  EXPECT_FALSE(audio.IsPlaying(shot));
}

TEST(AudioSystem, StopOwnerEndsTheOwnersVoicesOnly) {
  AudioSystem audio(false);
  const auto clip = Constant(1.0f, 0.1f);
  const AudioVoice main = audio.Play(clip, Params(false, 0.0f, {}, 7));
  const AudioVoice extra = audio.PlayOneShot(clip, {}, 1.0f, 7);
  const AudioVoice other = audio.PlayOneShot(clip, {}, 1.0f, 8);
  audio.StopOwner(7);
  EXPECT_FALSE(audio.IsPlaying(main));
  EXPECT_FALSE(audio.IsPlaying(extra));
  EXPECT_TRUE(audio.IsPlaying(other));
}

TEST(AudioMixer, InGameMixerHasItsGroupsAndSnapshots) {
  AudioSystem audio(false);
  AudioMixer* mixer = audio.LoadMixer("SoundMixer\\InGame");
  ASSERT_NE(mixer, nullptr);
  EXPECT_EQ(mixer, audio.LoadMixer("SoundMixer/InGame"));
  for (const char* name : {"Master", "BGM", "SFX", "UI"}) {
    EXPECT_EQ(mixer->FindGroup(name).name(), name);
  }
  EXPECT_EQ(mixer->GroupPath(mixer->FindGroup("SFX").index), "Master/SFX");
  EXPECT_EQ(mixer->FindMatchingGroups("Master").size(), 4u);
  EXPECT_FALSE(mixer->FindGroup("FX").valid());  // not a whole part of a path
  EXPECT_TRUE(mixer->FindSnapshot("Paused").valid());
  EXPECT_TRUE(mixer->FindSnapshot("Normal").valid());
  EXPECT_EQ(mixer->SnapshotWeight(mixer->FindSnapshot("Normal").index), 1.0f);
}

TEST(AudioMixer, GroupVolumeIsAppliedThroughTheTree) {
  AudioSystem audio(false);
  AudioMixer* mixer = audio.LoadMixer("SoundMixer\\InGame");
  ASSERT_NE(mixer, nullptr);
  const AudioMixerGroup sfx = mixer->FindGroup("SFX");
  const AudioMixerGroup master = mixer->FindGroup("Master");
  audio.Play(Constant(1.0f, 0.8f), Params(true, 0.0f, sfx, 0, 0.5f));
  Step(audio, 1);
  EXPECT_NEAR(audio.LastPeak(), 0.4f, 1e-4f);

  mixer->SetGroupVolume(sfx.index, 0.5f);
  mixer->SetGroupVolume(master.index, 0.5f);
  Step(audio, 1);
  EXPECT_NEAR(mixer->GroupGain(sfx.index), 0.25f, 1e-6f);
  EXPECT_NEAR(audio.LastPeak(), 0.1f, 1e-4f);

  mixer->SetGroupVolume(sfx.index, 0.0f);
  Step(audio, 1);
  EXPECT_EQ(audio.LastPeak(), 0.0f);

  // A group of a mixer the system does not own is never mixed, so the voice goes to the output.
  auto stray = AudioMixer::FromJson(
      "Stray",
      nlohmann::json::parse(R"({"groups":[{"name":"Master"}],"snapshots":[{"name":"A"}]})"),
      "stray.json");
  ASSERT_NE(stray, nullptr);
  const AudioVoice voice =
      audio.Play(Constant(1.0f, 0.3f), Params(true, 0.0f, stray->FindGroup("Master")));
  Step(audio, 1);
  EXPECT_TRUE(audio.IsPlaying(voice));
  EXPECT_NEAR(audio.LastPeak(), 0.3f, 1e-4f);
}

TEST(AudioMixer, SnapshotTransitionReachesItsTargetAfterItsTime) {
  AudioSystem audio(false);
  AudioMixer* mixer = audio.LoadMixer("SoundMixer\\InGame");
  ASSERT_NE(mixer, nullptr);
  const AudioMixerSnapshot paused = mixer->FindSnapshot("Paused");
  const AudioMixerSnapshot normal = mixer->FindSnapshot("Normal");
  const int master = mixer->FindGroup("Master").index;
  const int bgm = mixer->FindGroup("BGM").index;

  paused.TransitionTo(0.5f);
  Step(audio, 15);  // half way
  EXPECT_NEAR(mixer->SnapshotWeight(paused.index), 0.5f, 1e-3f);
  EXPECT_TRUE(mixer->transitioning());
  Step(audio, 15);  // 30 frames = 0.5 s of frame time
  EXPECT_FALSE(mixer->transitioning());
  EXPECT_EQ(mixer->SnapshotWeight(paused.index), 1.0f);
  EXPECT_EQ(mixer->SnapshotWeight(normal.index), 0.0f);
  EXPECT_NEAR(mixer->GroupState(master).lowpassHz, 600.0f, 0.01f);
  EXPECT_NEAR(mixer->GroupState(bgm).volume, 0.7f, 1e-6f);

  // The stage's quick switch back: 0.01 s is over within one frame.
  normal.TransitionTo(0.01f);
  Step(audio, 1);
  EXPECT_EQ(mixer->SnapshotWeight(normal.index), 1.0f);
  EXPECT_EQ(mixer->GroupState(master).lowpassHz, AudioMixer::kLowpassOffHz);
}

TEST(AudioMixer, PausedSnapshotMuffles) {
  AudioSystem audio(false);
  AudioMixer* mixer = audio.LoadMixer("SoundMixer\\InGame");
  ASSERT_NE(mixer, nullptr);
  audio.Play(Square(2.0f, 6000.0f, 0.5f), Params(true, 0.0f, mixer->FindGroup("SFX")));
  Step(audio, 2);
  EXPECT_NEAR(audio.LastPeak(), 0.5f, 1e-4f);
  mixer->FindSnapshot("Paused").TransitionTo(0.0f);
  Step(audio, 2);
  EXPECT_LT(audio.LastPeak(), 0.1f);  // a 6 kHz tone through a 600 Hz low-pass
}

// With nothing to hear the silent backend skips the mixing, but only then: a paused voice keeps
// its place, a filter still ringing down is mixed out, and what starts later sounds as ever.
TEST(AudioMixer, NothingAudibleIsNotMixedAndChangesNothing) {
  AudioSystem audio(false);
  AudioMixer* mixer = audio.LoadMixer("SoundMixer\\InGame");
  ASSERT_NE(mixer, nullptr);
  Step(audio, 3);
  EXPECT_EQ(audio.skippedSilentFrames(), 3u);
  mixer->FindSnapshot("Paused").TransitionTo(0.0f);  // a low-pass on the groups
  const AudioVoice tone =
      audio.Play(Square(2.0f, 6000.0f, 0.5f), Params(true, 0.0f, mixer->FindGroup("SFX")));
  Step(audio, 2);
  EXPECT_EQ(audio.skippedSilentFrames(), 3u);
  audio.SetPaused(tone, true);
  const float at = audio.GetTime(tone);
  // The filter rings down over the next frames; they are mixed until it is still.
  Step(audio, 1);
  EXPECT_EQ(audio.skippedSilentFrames(), 3u);
  Step(audio, 60);
  EXPECT_GT(audio.skippedSilentFrames(), 3u);
  EXPECT_EQ(audio.LastPeak(), 0.0f);
  EXPECT_EQ(audio.GetTime(tone), at);
  audio.SetPaused(tone, false);
  const std::uint64_t skipped = audio.skippedSilentFrames();
  Step(audio, 2);
  EXPECT_EQ(audio.skippedSilentFrames(), skipped);
  EXPECT_GT(audio.LastPeak(), 0.0f);
  EXPECT_NEAR(audio.GetTime(tone), at + 2 * kFrame, 1e-3f);
}

TEST(AudioMixer, BadDocumentsNameFileAndPath) {
  struct Case {
    const char* json;
    const char* line;
  };
  const Case cases[] = {
      {R"({"snapshots":[{"name":"A"}]})",
       "AudioMixer: m.json: /groups: needs a non-empty list of groups"},
      {R"({"groups":[{"name":"Master"},{"name":"BGM","parent":"Nope"}],"snapshots":[{"name":"A"}]})",
       "AudioMixer: m.json: /groups/1/parent: no earlier group Nope"},
      {R"({"groups":[{"name":"Master"}],"snapshots":[{"name":"A","groups":{"Master":{"lowpassHz":1}}}]})",
       "AudioMixer: m.json: /snapshots/0/groups/Master/lowpassHz: needs a cut-off of at least 10 "
       "Hz"},
      {R"({"groups":[{"name":"Master"}],"snapshots":[{"name":"A"}],"startSnapshot":"B"})",
       "AudioMixer: m.json: /startSnapshot: names no snapshot"},
  };
  for (const Case& c : cases) {
    Debug::ClearRecent();
    EXPECT_EQ(AudioMixer::FromJson("m", nlohmann::json::parse(c.json), "m.json"), nullptr);
    EXPECT_TRUE(Debug::HasLine(c.line)) << c.json;
  }
  Debug::ClearRecent();
  AudioSystem audio(false);
  EXPECT_EQ(audio.LoadMixer("SoundMixer\\Nope"), nullptr);
  EXPECT_EQ(audio.LoadMixer("SoundMixer\\Nope"), nullptr);
  EXPECT_EQ(Debug::RecentLines().size(), 1u);
}

// SDL's dummy driver runs a real callback thread with no sound card: the device path, its lock
// and its clock-driven positions are exercised as on a phone.
TEST(AudioSystem, DeviceBackendMixesOnItsOwnThread) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  AudioSystem audio(true);
  ASSERT_EQ(audio.backend(), AudioSystem::Backend::Device);
  AudioMixer* mixer = audio.LoadMixer("SoundMixer\\InGame");
  ASSERT_NE(mixer, nullptr);
  const AudioVoice voice =
      audio.Play(Constant(10.0f, 0.5f), Params(true, 0.0f, mixer->FindGroup("BGM")));
  const AudioVoice shot = audio.PlayOneShot(Constant(0.01f, 0.5f), {}, 1.0f);
  // Generous: the point is that the callback moves the voice, not how fast.
  for (int i = 0; i < 400 && (audio.GetTime(voice) == 0.0f || audio.IsPlaying(shot)); ++i) {
    audio.Update(0.005f);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_GT(audio.GetTime(voice), 0.0f);
  EXPECT_FALSE(audio.IsPlaying(shot));
  audio.Stop(voice);
  EXPECT_EQ(audio.ActiveVoiceCount(), 0);
}

}  // namespace
}  // namespace kx
