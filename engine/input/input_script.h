#pragma once
// Scripted input: a JSON list of actions by frame, fed into Input as if a player did them. Used
// by tests and by `kxm --input-script FILE` to drive whole runs headless.
//
//   [
//     { "frame": 30, "tap": [640, 360] },                      // a screen point in pixels
//     { "frame": 45, "tap": "Canvas/StartButton" },            // the object at a path
//     { "frame": 60, "drag": { "from": [200, 300], "to": "Canvas/Target", "frames": 10 } },
//     { "frame": 90, "key": "space" },                         // pressed for one frame
//     { "frame": 95, "key": "a", "frames": 30 },               // held for 30 frames
//     { "frame": 99, "tap": [100, 100], "finger": 1 },         // a second finger
//     { "frame": 120, "text": "Pilot" }                         // typed text (UTF-8)
//   ]
//
// "frame" is the frame (Time::frameCount, the first frame is 1) in which the press is seen as
// Began / down. A tap lifts one frame later. A drag goes down at "from", moves in "frames"
// (default 10, at least 1) even steps to "to", one step per frame, and lifts the frame after
// the last step. A key (a keyboard key's name, as Input reads it; an unknown name is refused) is
// held for "frames" frames (default 1). Text is typed in its frame, as a
// keyboard types it (Input::inputString), into whatever text field has the focus. "finger" (default
// 0) is the touch's fingerId. A target is [x, y] in screen pixels (origin bottom left) or an object
// path
// ("Root/Child", as SceneManager::FindByPath reads it) resolved to the centre of its
// RectTransform or renderer in the frame of the press; a path that names nothing then skips its
// action with a logged warning. Actions may be listed in any order.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/vector2.h"

namespace kx {

class InputScript final {
 public:
  /// A screen point, or an object path.
  using Target = std::variant<Vector2, std::string>;
  struct Action {
    enum class Kind { Tap, Drag, Key, Text } kind = Kind::Tap;
    std::int64_t frame = 1;
    int finger = 0;
    Target from;
    Target to;
    int frames = 1;
    /// The key name, or the typed text.
    std::string key;
  };

  InputScript() = default;
  InputScript(InputScript&&) = default;
  InputScript& operator=(InputScript&&) = default;
  InputScript(const InputScript&) = delete;
  InputScript& operator=(const InputScript&) = delete;

  /// Nullopt with `error` naming the JSON path of the fault.
  static std::optional<InputScript> Parse(const std::string& jsonText, std::string* error);
  static std::optional<InputScript> Load(const std::filesystem::path& file, std::string* error);

  /// Pushes the events due in `frame` into Input. Call once per frame before Input::BeginFrame
  /// (the input system does).
  void Feed(std::int64_t frame);
  /// True once every action has been fed to its end.
  bool finished() const;
  const std::vector<Action>& actions() const { return actions_; }

 private:
  struct Running {
    std::size_t action = 0;
    Vector2 from;
    Vector2 to;
    bool skipped = false;
  };
  void Start(std::size_t index);
  void Continue(Running& run, std::int64_t frame);

  std::vector<Action> actions_;
  std::vector<bool> started_;
  std::vector<Running> running_;
};

}  // namespace kx
