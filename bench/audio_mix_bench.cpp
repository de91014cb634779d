// The software mixer's cost per frame of game time: 32 looping voices spread over the in-game
// mixer's groups, with the paused snapshot's low-pass on, mixed on the silent backend (the same
// mixing code the device callback runs).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/audio/audio_system.h"

namespace {

std::shared_ptr<const kx::AudioClip> Noise(float seconds) {
  const auto frames = static_cast<std::size_t>(seconds * kx::AudioClip::kSampleRate);
  std::vector<float> samples(frames * kx::AudioClip::kChannels);
  unsigned state = 12345u;
  for (float& s : samples) {
    state = state * 1664525u + 1013904223u;
    s = static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 0.2f - 0.1f;
  }
  return std::make_shared<const kx::AudioClip>("Noise", std::move(samples));
}

void BM_MixOneFrame(benchmark::State& state) {
  kx::AudioSystem audio(false);
  kx::AudioMixer* mixer = audio.LoadMixer("SoundMixer\\InGame");
  if (mixer == nullptr) {
    state.SkipWithError("no InGame mixer");
    return;
  }
  const auto clip = Noise(1.3f);
  const char* groups[] = {"BGM", "SFX", "UI", "Master"};
  const int voices = static_cast<int>(state.range(0));
  for (int i = 0; i < voices; ++i) {
    kx::AudioPlayParams params;
    params.loop = true;
    params.volume = 0.5f;
    params.startTime = 0.01f * static_cast<float>(i);
    params.group = mixer->FindGroup(groups[i % 4]);
    audio.Play(clip, params);
  }
  mixer->FindSnapshot("Paused").TransitionTo(0.0f);
  for (auto _ : state) {
    audio.Update(1.0f / 60.0f);
    benchmark::DoNotOptimize(audio.LastPeak());
  }
  state.SetItemsProcessed(state.iterations() * kx::AudioClip::kSampleRate / 60);
}
BENCHMARK(BM_MixOneFrame)->Arg(8)->Arg(32)->Arg(64);

}  // namespace
