#pragma once
// AudioMixer: one mixer asset (sounds/SoundMixer/InGame.json): a tree of output groups and a
// set of snapshots, with the live state of both.
//
// Groups: each has a name, a parent (the first group is the root, "Master") and a volume the
// game may set (SetGroupVolume, a linear multiplier, 1 by default). Snapshots give every group a
// volume and a low-pass cut-off; the mixer blends them by weights, and TransitionTo moves the
// weights to one snapshot over time. Volumes are linear gains; cut-offs blend on a log scale.
//
// Threads: everything public here is game-thread only. AudioSystem::Update calls Update(dt) and
// then hands the resulting group settings to the mixing side (PublishSettings) with the audio
// device locked; the mixing calls (BeginBlock/Bus/EndBlock) run on the audio side only.
//
// How components use it: ResourceManager.LoadAudioMixer asks AudioSystem::LoadMixer for the
// asset and FindGroup(name) for the group an AudioSource routes to; the stage interface keeps two
// AudioMixerSnapshot handles ("Paused", "Normal") and calls TransitionTo(0.01f) on them.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/audio_types.h"

namespace kx {

class AudioMixer final {
 public:
  static constexpr float kLowpassOffHz = 22000.0f;  // at or above this the filter is bypassed
  static constexpr float kMinLowpassHz = 10.0f;     // lowest cut-off a snapshot may ask for
  static constexpr int kMaxBlockFrames = 4096;      // largest block one EndBlock mixes

  struct GroupSettings {
    float volume = 1.0f;              // linear
    float lowpassHz = kLowpassOffHz;  // cut-off of the group's low-pass filter
  };

  class Key {
    friend class AudioMixer;
    explicit Key() = default;
  };
  /// Made only by FromJson / Load.
  explicit AudioMixer(Key) {}
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;
  ~AudioMixer();

  /// Builds a mixer from its document. Null, with one error line naming `file` and the JSON path
  /// of the fault, when the document is not a valid mixer.
  static std::unique_ptr<AudioMixer> FromJson(std::string name, const nlohmann::json& doc,
                                              std::string_view file);
  /// Loads sounds/PATH.json (PATH as "SoundMixer\\InGame" or "SoundMixer/InGame"). Null, with one
  /// error line, when it is missing or invalid.
  static std::unique_ptr<AudioMixer> Load(std::string_view path);

  const std::string& name() const { return name_; }

  // --- groups ---
  int groupCount() const { return static_cast<int>(groups_.size()); }
  const std::string& GroupName(int group) const { return groups_.at(group).name; }
  /// The parent's index, -1 for the root.
  int GroupParent(int group) const { return groups_.at(group).parent; }
  /// "Master/SFX": the names from the root down.
  std::string GroupPath(int group) const;
  /// Groups whose path has `subPath` starting at a part boundary ("SFX" finds "Master/SFX" and
  /// "Master/SFX/Weapon"), in document order (parents before children).
  std::vector<AudioMixerGroup> FindMatchingGroups(std::string_view subPath);
  /// The first of FindMatchingGroups(subPath), or a default handle.
  AudioMixerGroup FindGroup(std::string_view subPath);

  /// Linear multiplier of a group's volume set by the game (clamped to [0, 1]); takes effect at
  /// the next Update.
  void SetGroupVolume(int group, float volume);
  float GetGroupVolume(int group) const { return groups_.at(group).userVolume; }
  /// A group's own settings now: the blended snapshot volume times the game's multiplier, and
  /// the blended cut-off.
  GroupSettings GroupState(int group) const { return current_.at(group); }
  /// The gain a sound routed to `group` gets: its own volume times those of its parents.
  float GroupGain(int group) const;

  // --- snapshots ---
  int snapshotCount() const { return static_cast<int>(snapshots_.size()); }
  const std::string& SnapshotName(int snapshot) const { return snapshots_.at(snapshot).name; }
  AudioMixerSnapshot FindSnapshot(std::string_view name);
  /// Starts moving every weight toward `snapshot` (1) and the others (0) over `seconds` of
  /// unscaled frame time; <= 0 jumps at the next Update. An unknown index does nothing.
  void TransitionTo(int snapshot, float seconds);
  /// Current weight of a snapshot in [0, 1]; the weights sum to 1.
  float SnapshotWeight(int snapshot) const { return weights_.at(snapshot); }
  /// True while a transition is under way.
  bool transitioning() const { return transitioning_; }

  /// Advances the transition by `dt` seconds (unscaled: the mixer keeps moving while the game is
  /// paused) and recomputes the group settings.
  void Update(float dt);

  // --- mixing side (AudioSystem only, audio device locked) ---
  /// Copies the current group settings for the mixing side.
  void PublishSettings();
  /// Clears the group buses for a block of `frames` (<= kMaxBlockFrames) stereo frames.
  void BeginBlock(int frames);
  /// The stereo bus a voice routed to `group` adds its samples to.
  float* Bus(int group) { return buses_.at(group).samples.data(); }
  /// Applies each group's filter and volume, children into parents, and adds the root into
  /// `out` (interleaved stereo, `frames` frames).
  void EndBlock(float* out, int frames);
  /// True when no group's filter is still ringing: a block of silent input mixes to silence and
  /// changes nothing, so it need not be mixed.
  bool quiet() const;

 private:
  struct Group {
    std::string name;
    int parent = -1;
    float userVolume = 1.0f;
  };
  struct Snapshot {
    std::string name;
    std::vector<GroupSettings> groups;  // one per group
  };
  struct GroupBus {
    std::vector<float> samples;  // interleaved stereo, kMaxBlockFrames frames
    float filterState[2] = {0.0f, 0.0f};
  };

  void Recompute();

  std::string name_;
  std::vector<Group> groups_;
  std::vector<Snapshot> snapshots_;
  std::vector<float> weights_;
  std::vector<float> fromWeights_;
  int target_ = 0;
  double elapsed_ = 0.0;
  double duration_ = 0.0;
  bool transitioning_ = false;
  std::vector<GroupSettings> current_;  // game side
  std::vector<GroupSettings> mixing_;   // audio side copy
  std::vector<GroupBus> buses_;
};

}  // namespace kx
