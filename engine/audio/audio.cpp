/*
 * Connects game code and JSON documents to the running engine's sound system and drives that
 * system once per frame. The static loaders reach it through Current and system, so with no engine
 * they log a warning and hand back null or a default handle. The from_json readers sit on top of
 * those loaders: a clip that cannot be found reads as null, while a missing mixer, group or
 * snapshot throws. Register and Unregister maintain the list of sources that LateFrame syncs
 * before it updates the system.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/application.h"
#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"

namespace kx {

KX_ENGINE_SYSTEM(Audio)

Audio::Audio() : system_(std::make_unique<AudioSystem>(!Application::isHeadless())) {}

// Runs before the members are destroyed, so the system is still whole when playback stops.
Audio::~Audio() {
  system_->StopAll();
}

Audio* Audio::Current() {
  Engine* engine = Engine::Current();
  return engine != nullptr ? engine->GetSystem<Audio>() : nullptr;
}

AudioSystem* Audio::system() {
  Audio* audio = Current();
  return audio != nullptr ? audio->system_.get() : nullptr;
}

void Audio::LateFrame() {
  // Dead references have to go first, because the loop below dereferences each entry without a
  // check.
  std::erase_if(sources_, [](const Ref<AudioSource>& s) { return s.Get() == nullptr; });
  for (const Ref<AudioSource>& source : sources_) source->Sync(*system_);
  system_->Update(Time::unscaledDeltaTime());
}

// Must not run from inside AudioSource::Sync, and neither may Unregister: LateFrame is iterating
// sources_ then, and the vector would change under it.
void Audio::Register(AudioSource& source) {
  // A source registered twice would be synced twice per frame.
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end())
    sources_.emplace_back(&source);
}

void Audio::Unregister(AudioSource& source) {
  std::erase_if(sources_, [&](const Ref<AudioSource>& s) { return s.Get() == &source; });
}

AudioClipPtr Audio::LoadClip(std::string_view name) {
  AudioSystem* audio = system();
  if (audio == nullptr) {
    Debug::LogWarning("AudioClip \"" + std::string(name) + "\" asked for with no engine running");
    return nullptr;
  }
  return audio->LoadClip(name);
}

AudioMixer* Audio::LoadMixer(std::string_view path) {
  AudioSystem* audio = system();
  if (audio == nullptr) {
    Debug::LogWarning("AudioMixer \"" + std::string(path) + "\" asked for with no engine running");
    return nullptr;
  }
  return audio->LoadMixer(path);
}

AudioMixerGroup Audio::LoadMixerGroup(std::string_view mixerPath, std::string_view group) {
  AudioMixer* mixer = LoadMixer(mixerPath);
  return mixer != nullptr ? mixer->FindGroup(group) : AudioMixerGroup{};
}

AudioMixerSnapshot Audio::LoadMixerSnapshot(std::string_view mixerPath, std::string_view snapshot) {
  AudioMixer* mixer = LoadMixer(mixerPath);
  return mixer != nullptr ? mixer->FindSnapshot(snapshot) : AudioMixerSnapshot{};
}

namespace {

[[noreturn]] void Refuse(const nlohmann::json& j, const std::string& what) {
  // 302 is nlohmann's id for a value of the wrong type, so code that catches type_error handles
  // these like the library's own mismatches.
  throw nlohmann::json::type_error::create(302, what, &j);
}

// { "mixer": PATH, KEY: NAME } -> the mixer and the name.
std::pair<AudioMixer*, std::string> MixerAndName(const nlohmann::json& j, const char* key) {
  // The order of the tests matters: operator[] on a const object requires the key to exist, so
  // contains comes first.
  if (!j.is_object() || !j.contains("mixer") || !j["mixer"].is_string() || !j.contains(key) ||
      !j[key].is_string())
    Refuse(j, std::string("expected { \"mixer\": \"path\", \"") + key + "\": \"name\" }, found " +
                  j.dump());
  const std::string path = j["mixer"].get<std::string>();
  AudioMixer* mixer = Audio::LoadMixer(path);
  // Past this line the mixer is not null, which is why the readers below use it unchecked.
  if (mixer == nullptr) Refuse(j, "no mixer \"" + path + "\"");
  return {mixer, j[key].get<std::string>()};
}

}  // namespace

void from_json(const nlohmann::json& j, AudioClipPtr& clip) {
  if (j.is_null()) {
    clip = nullptr;
    return;
  }
  if (!j.is_string()) Refuse(j, "expected a clip name or null, found " + j.dump());
  clip = Audio::LoadClip(j.get<std::string>());
}

void from_json(const nlohmann::json& j, AudioMixerGroup& group) {
  // Reset first, so that a null value or a throw from MixerAndName leaves a default handle and not
  // the previous one.
  group = {};
  if (j.is_null()) return;
  auto [mixer, name] = MixerAndName(j, "group");
  group = mixer->FindGroup(name);
  if (!group.valid()) Refuse(j, "mixer \"" + mixer->name() + "\" has no group \"" + name + "\"");
}

void from_json(const nlohmann::json& j, AudioMixerSnapshot& snapshot) {
  snapshot = {};
  if (j.is_null()) return;
  auto [mixer, name] = MixerAndName(j, "snapshot");
  snapshot = mixer->FindSnapshot(name);
  if (!snapshot.valid())
    Refuse(j, "mixer \"" + mixer->name() + "\" has no snapshot \"" + name + "\"");
}

}  // namespace kx
