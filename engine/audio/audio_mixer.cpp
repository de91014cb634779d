/*
 * Builds a mixer from JSON, blends its snapshots into one volume and cut-off per group, and runs
 * the sound of each group through those settings. On the game side, TransitionTo sets a goal,
 * Update moves the weights and Recompute writes current_. PublishSettings copies that to mixing_,
 * the settings EndBlock reads. For each block, BeginBlock clears the buses, voices add to them
 * through Bus, and EndBlock folds them into the output. Parents are stored before their children,
 * and the mixing order depends on that.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_clip_cache.h"
#include "engine/core/debug.h"
#include "engine/io/resources.h"

namespace kx {

namespace {

// A transition counts as finished this close to its end, so that frame times summed in float
// (30 x 1/60 s) still reach a 0.5 s target on the 30th frame.
constexpr double kTransitionSlack = 1e-5;  // seconds

float Clamp01(float v) {
  // std::clamp would pass NaN through, so it is caught here; infinities also become 0, even
  // positive ones.
  return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

// Thrown inside FromJson only, to carry the JSON path of a fault to its one log line.
struct MixerDocError {
  // Empty for the document itself, which the log line shows as "/".
  std::string path;
  std::string message;
};

}  // namespace

std::string_view AudioMixerGroup::name() const {
  return valid() ? std::string_view(mixer->GroupName(index)) : std::string_view();
}

std::string_view AudioMixerSnapshot::name() const {
  return valid() ? std::string_view(mixer->SnapshotName(index)) : std::string_view();
}

void AudioMixerSnapshot::TransitionTo(float seconds) const {
  if (valid()) mixer->TransitionTo(index, seconds);
}

AudioMixer::~AudioMixer() = default;

std::unique_ptr<AudioMixer> AudioMixer::FromJson(std::string name, const nlohmann::json& doc,
                                                 std::string_view file) {
  // The constructor is public for make_unique, but only this class can create the Key it asks for.
  auto mixer = std::make_unique<AudioMixer>(Key{});
  mixer->name_ = std::move(name);
  try {
    if (!doc.is_object()) throw MixerDocError{"", "not an object"};
    const auto groups = doc.find("groups");
    if (groups == doc.end() || !groups->is_array() || groups->empty()) {
      throw MixerDocError{"/groups", "needs a non-empty list of groups"};
    }
    // Sees only the groups added so far. A parent must therefore come earlier in the list, which
    // gives it a lower index than its children and rules out cycles.
    auto groupIndex = [&](const std::string& groupName) {
      for (std::size_t i = 0; i < mixer->groups_.size(); ++i) {
        if (mixer->groups_[i].name == groupName) return static_cast<int>(i);
      }
      return -1;
    };
    for (std::size_t i = 0; i < groups->size(); ++i) {
      const auto& g = (*groups)[i];
      const std::string at = "/groups/" + std::to_string(i);
      if (!g.is_object() || !g.contains("name") || !g["name"].is_string()) {
        throw MixerDocError{at + "/name", "needs a name"};
      }
      Group group;
      group.name = g["name"].get<std::string>();
      if (groupIndex(group.name) >= 0) throw MixerDocError{at + "/name", "repeats " + group.name};
      if (i == 0) {
        // Only the presence of the key is tested, so a null parent on the root is refused as well.
        if (g.contains("parent")) throw MixerDocError{at + "/parent", "the root has no parent"};
      } else {
        if (!g.contains("parent") || !g["parent"].is_string()) {
          throw MixerDocError{at + "/parent", "needs the name of an earlier group"};
        }
        group.parent = groupIndex(g["parent"].get<std::string>());
        if (group.parent < 0) {
          throw MixerDocError{at + "/parent", "no earlier group " + g["parent"].get<std::string>()};
        }
      }
      mixer->groups_.push_back(std::move(group));
    }

    const auto snapshots = doc.find("snapshots");
    if (snapshots == doc.end() || !snapshots->is_array() || snapshots->empty()) {
      throw MixerDocError{"/snapshots", "needs a non-empty list of snapshots"};
    }
    for (std::size_t i = 0; i < snapshots->size(); ++i) {
      const auto& s = (*snapshots)[i];
      const std::string at = "/snapshots/" + std::to_string(i);
      if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
        throw MixerDocError{at + "/name", "needs a name"};
      }
      Snapshot snapshot;
      snapshot.name = s["name"].get<std::string>();
      // A group the snapshot does not mention keeps the defaults: volume 1 and no filtering.
      snapshot.groups.resize(mixer->groups_.size());
      if (const auto values = s.find("groups"); values != s.end()) {
        if (!values->is_object()) throw MixerDocError{at + "/groups", "not an object"};
        for (const auto& [groupName, v] : values->items()) {
          const std::string vat = at + "/groups/" + groupName;
          const int g = groupIndex(groupName);
          if (g < 0) throw MixerDocError{vat, "no group " + groupName};
          if (!v.is_object()) throw MixerDocError{vat, "not an object"};
          GroupSettings& out = snapshot.groups[static_cast<std::size_t>(g)];
          if (const auto vol = v.find("volume"); vol != v.end()) {
            if (!vol->is_number() || vol->get<float>() < 0.0f || vol->get<float>() > 1.0f) {
              throw MixerDocError{vat + "/volume", "needs a number in [0, 1]"};
            }
            out.volume = vol->get<float>();
          }
          if (const auto hz = v.find("lowpassHz"); hz != v.end()) {
            if (!hz->is_number() || hz->get<float>() < kMinLowpassHz) {
              throw MixerDocError{vat + "/lowpassHz", "needs a cut-off of at least 10 Hz"};
            }
            // Capped so that an absurdly high cut-off cannot pull a blend upwards; 50000 is stored
            // as 22000.
            out.lowpassHz = std::min(hz->get<float>(), kLowpassOffHz);
          }
        }
      }
      mixer->snapshots_.push_back(std::move(snapshot));
    }
    // Without a startSnapshot the first one in the list starts at full weight.
    int start = 0;
    if (const auto first = doc.find("startSnapshot"); first != doc.end()) {
      start = first->is_string() ? mixer->FindSnapshot(first->get<std::string>()).index : -1;
      if (start < 0) throw MixerDocError{"/startSnapshot", "names no snapshot"};
    }
    mixer->weights_.assign(mixer->snapshots_.size(), 0.0f);
    mixer->weights_[static_cast<std::size_t>(start)] = 1.0f;
    mixer->fromWeights_ = mixer->weights_;
    mixer->target_ = start;
  } catch (const MixerDocError& e) {
    Debug::LogError("AudioMixer: " + std::string(file) + ": " + (e.path.empty() ? "/" : e.path) +
                    ": " + e.message);
    // The half-built mixer is freed by its unique_ptr.
    return nullptr;
  }
  // Buses get their full size once, 4096 x 2 = 8192 floats per group, so mixing a block needs no
  // allocation.
  mixer->buses_.resize(mixer->groups_.size());
  for (GroupBus& bus : mixer->buses_) {
    bus.samples.assign(static_cast<std::size_t>(kMaxBlockFrames) * AudioClip::kChannels, 0.0f);
  }
  mixer->Recompute();
  // Gives the mixing side valid settings before the first PublishSettings.
  mixer->mixing_ = mixer->current_;
  return mixer;
}

std::unique_ptr<AudioMixer> AudioMixer::Load(std::string_view path) {
  const std::string key = AudioClipCache::NormaliseName(path);
  const std::string relative = "sounds/" + key + ".json";
  const auto text = Resources::ReadText(relative);
  if (!text) {
    Debug::LogError("AudioMixer not found: " + key);
    return nullptr;
  }
  nlohmann::json doc = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    Debug::LogError("AudioMixer: " + relative + ": not valid JSON");
    return nullptr;
  }
  // "SoundMixer/InGame" gives a mixer named "InGame".
  const auto slash = key.rfind('/');
  return FromJson(slash == std::string::npos ? key : key.substr(slash + 1), doc, relative);
}

std::string AudioMixer::GroupPath(int group) const {
  std::string path = groups_.at(group).name;
  for (int p = groups_.at(group).parent; p >= 0; p = groups_[p].parent) {
    path = groups_[p].name + "/" + path;
  }
  return path;
}

std::vector<AudioMixerGroup> AudioMixer::FindMatchingGroups(std::string_view subPath) {
  std::vector<AudioMixerGroup> found;
  if (subPath.empty()) return found;
  for (int i = 0; i < groupCount(); ++i) {
    const std::string path = GroupPath(i);
    // A hit inside a longer name does not end the search. For "SFX" in "Master/MySFX/SFX" the hit
    // at 9 follows a 'y' and is rejected; the one at 13 follows a '/' and ends the path, so the
    // group matches.
    for (std::size_t at = path.find(subPath); at != std::string::npos;
         at = path.find(subPath, at + 1)) {
      const std::size_t end = at + subPath.size();
      if ((at == 0 || path[at - 1] == '/') && (end == path.size() || path[end] == '/')) {
        found.push_back({this, i});
        break;
      }
    }
  }
  return found;
}

AudioMixerGroup AudioMixer::FindGroup(std::string_view subPath) {
  const auto found = FindMatchingGroups(subPath);
  return found.empty() ? AudioMixerGroup{} : found.front();
}

void AudioMixer::SetGroupVolume(int group, float volume) {
  groups_.at(group).userVolume = Clamp01(volume);
}

float AudioMixer::GroupGain(int group) const {
  float gain = 1.0f;
  // The volumes in current_ already include the game's multipliers. A group at 0.8 under a root at
  // 0.5 gets 0.4.
  for (int g = group; g >= 0; g = groups_.at(g).parent) gain *= current_.at(g).volume;
  return gain;
}

AudioMixerSnapshot AudioMixer::FindSnapshot(std::string_view name) {
  for (int i = 0; i < snapshotCount(); ++i) {
    if (snapshots_[i].name == name) return {this, i};
  }
  return {};
}

void AudioMixer::TransitionTo(int snapshot, float seconds) {
  if (snapshot < 0 || snapshot >= snapshotCount()) return;
  // Starts from the weights as they are now, so a transition that interrupts another carries on
  // without a jump.
  fromWeights_ = weights_;
  target_ = snapshot;
  elapsed_ = 0.0;
  // Negative, infinite and NaN times all become 0, which makes the next Update finish the move.
  duration_ = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0;
  transitioning_ = true;
}

void AudioMixer::Update(float dt) {
  if (transitioning_) {
    // A zero, negative or non-finite step adds no time, but the weights are still worked out
    // below.
    if (std::isfinite(dt) && dt > 0.0f) elapsed_ += dt;
    // The end test comes first and also covers a duration of 0, so the division never sees a zero.
    const double t =
        elapsed_ + kTransitionSlack >= duration_ ? 1.0 : std::clamp(elapsed_ / duration_, 0.0, 1.0);
    for (std::size_t i = 0; i < weights_.size(); ++i) {
      const float to = static_cast<int>(i) == target_ ? 1.0f : 0.0f;
      // Both ends sum to 1, so every point between them does too, apart from rounding. Going from
      // {1, 0} to the second snapshot, t = 0.25 gives {0.75, 0.25}.
      weights_[i] = static_cast<float>(fromWeights_[i] + (to - fromWeights_[i]) * t);
    }
    if (t >= 1.0) transitioning_ = false;
  }
  // Needed even with no transition running, because this is how a SetGroupVolume call reaches
  // current_.
  Recompute();
}

void AudioMixer::Recompute() {
  current_.resize(groups_.size());
  for (std::size_t g = 0; g < groups_.size(); ++g) {
    double volume = 0.0;
    double logHz = 0.0;
    for (std::size_t s = 0; s < snapshots_.size(); ++s) {
      volume += weights_[s] * snapshots_[s].groups[g].volume;
      // Averaging logarithms makes the blend even in pitch: halfway between 100 Hz and 10000 Hz is
      // 1000 Hz, not 5050. The minimum cut-off enforced by FromJson keeps the logarithm finite.
      logHz += weights_[s] * std::log(snapshots_[s].groups[g].lowpassHz);
    }
    current_[g].volume = Clamp01(static_cast<float>(volume)) * groups_[g].userVolume;
    // exp(log(x)) is not exactly x: snap the "off" end so an unfiltered group is bypassed.
    const auto hz = static_cast<float>(std::exp(logHz));
    // The snap starts at 22000 x 0.999 = 21978 Hz.
    current_[g].lowpassHz = hz >= kLowpassOffHz * 0.999f ? kLowpassOffHz : hz;
  }
}

void AudioMixer::PublishSettings() {
  // The caller must hold the device lock, since EndBlock reads mixing_ on the audio side.
  // Afterwards the game side can change current_ freely until the next copy.
  mixing_ = current_;
}

void AudioMixer::BeginBlock(int frames) {
  const auto n =
      static_cast<std::size_t>(std::clamp(frames, 0, kMaxBlockFrames)) * AudioClip::kChannels;
  // Clears just the part this block uses, so EndBlock must be given the same frame count.
  for (GroupBus& bus : buses_) std::fill_n(bus.samples.begin(), n, 0.0f);
}

void AudioMixer::EndBlock(float* out, int frames) {
  // Frames beyond kMaxBlockFrames are left unmixed; a longer output has to be split into several
  // blocks.
  frames = std::clamp(frames, 0, kMaxBlockFrames);
  // Children have higher indices than their parents, so walking backwards folds each subtree
  // into its parent before the parent itself is processed.
  for (int g = groupCount() - 1; g >= 0; --g) {
    GroupBus& bus = buses_[g];
    const GroupSettings& s = mixing_[g];
    float* samples = bus.samples.data();
    const bool filtered = s.lowpassHz < kLowpassOffHz;
    // One-pole low-pass: y += a (x - y), a = 1 - e^(-2 pi fc / fs).
    const float a = filtered
                        ? static_cast<float>(1.0 - std::exp(-2.0 * std::numbers::pi * s.lowpassHz /
                                                            AudioClip::kSampleRate))
                        : 1.0f;
    for (int i = 0; i < frames; ++i) {
      for (int c = 0; c < AudioClip::kChannels; ++c) {
        float& x = samples[i * AudioClip::kChannels + c];
        // With a = 1 the state simply follows the input, so a filter that switches on later starts
        // from the last sample and not from zero. A 1000 Hz cut-off gives a of about 0.123.
        bus.filterState[c] += a * (x - bus.filterState[c]);
        // Volume is applied after the filter, so a volume change leaves the filter state
        // untouched.
        x = bus.filterState[c] * s.volume;
      }
    }
    // A filter ringing down to silence would end in denormal numbers, which are slow.
    for (float& state : bus.filterState) {
      // The exact zero also matters to quiet(), which would otherwise wait far longer for the
      // state to die away.
      if (std::fabs(state) < 1e-20f) state = 0.0f;
    }
    // The root adds to out without clearing it, so the caller must supply a buffer that already
    // holds silence or other sound.
    float* dest = groups_[g].parent >= 0 ? buses_[groups_[g].parent].samples.data() : out;
    const int n = frames * AudioClip::kChannels;
    for (int i = 0; i < n; ++i) dest[i] += samples[i];
  }
}

// Unfiltered groups count too: their state holds the last input sample until a block ending in
// silence has been mixed.
bool AudioMixer::quiet() const {
  for (const GroupBus& bus : buses_)
    for (const float state : bus.filterState)
      if (state != 0.0f) return false;
  return true;
}

}  // namespace kx
