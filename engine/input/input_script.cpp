/*
 * Turns JSON text into a list of timed actions and plays them by pushing raw touches, keys and
 * text into Input. Parsing is all or nothing: the first fault throws inside Parse, which catches
 * it and returns an error text and no script. Playback goes through Feed, which moves running
 * actions on before it starts those now due. started_ runs parallel to actions_ and marks what has
 * begun, while running_ holds the presses that still need a release. Object paths become screen
 * points when an action starts, not when the script is parsed.
 */
#include "engine/input/input_script.h"

#include <SDL.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/input/object_screen_point.h"
#include "engine/io/json.h"

namespace kx {

namespace {

constexpr int kDefaultDragFrames = 10;

struct ScriptError {
  std::string text;
};

/// A screen coordinate: a number a float holds.
bool IsCoordinate(const nlohmann::json& j) {
  return j.is_number() && std::fabs(j.get<double>()) <= std::numeric_limits<float>::max();
}

InputScript::Target ReadTarget(const nlohmann::json& j, const std::string& where) {
  if (j.is_string() && !j.get<std::string>().empty()) return j.get<std::string>();
  // The range check comes before get<float>, since converting a double beyond a float's range is
  // undefined. An empty path matches neither case and ends in the error below.
  if (j.is_array() && j.size() == 2 && IsCoordinate(j[0]) && IsCoordinate(j[1]))
    return Vector2{j[0].get<float>(), j[1].get<float>()};
  // Only a bounded part of what was found: a deeply nested value cannot be dumped whole.
  throw ScriptError{where + ": expected [x, y] or an object path, found " + QuoteJson(j)};
}

/// The integer at `v` when it is one within [low, high]; checked before any narrowing, so that
/// 4294967296 is refused rather than read as 0.
std::optional<std::int64_t> IntegerIn(const nlohmann::json& v, std::int64_t low,
                                      std::int64_t high) {
  // The JSON parser stores non-negative integers as unsigned. The cast to signed is evaluated only
  // after the value is known not to exceed `high`, which must itself not be negative.
  if (v.is_number_unsigned()) {
    const std::uint64_t u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(high) || static_cast<std::int64_t>(u) < low)
      return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  // Refuses 2.5 and also 3.0, because both are stored as floating-point numbers.
  if (!v.is_number_integer()) return std::nullopt;
  const std::int64_t i = v.get<std::int64_t>();
  if (i < low || i > high) return std::nullopt;
  return i;
}

/// A key name the keyboard has, in the lower-case form Input uses ("space", "left shift").
bool IsKeyName(const std::string& name) {
  return SDL_GetKeyFromName(name.c_str()) != SDLK_UNKNOWN;
}

int ReadCount(const nlohmann::json& item, const char* key, int fallback, const std::string& where) {
  if (!item.contains(key)) return fallback;
  // The fallback covers only a missing key; a present but invalid one is an error. The lower bound
  // keeps Continue from dividing by zero in a drag, and the upper bound keeps the cast to int
  // exact.
  const std::optional<std::int64_t> v = IntegerIn(item[key], 1, 1000000);
  if (!v) throw ScriptError{where + "/" + key + ": expected a whole number of 1 or more"};
  return static_cast<int>(*v);
}

// Runs while an action starts, so a path gives the object's place at that moment and a drag does
// not follow an object that moves later. An empty result has already been logged.
std::optional<Vector2> Resolve(const InputScript::Target& target) {
  if (const auto* point = std::get_if<Vector2>(&target)) return *point;
  const std::string& path = std::get<std::string>(target);
  GameObject* object = SceneManager::FindByPath(path);
  if (object == nullptr) {
    Debug::LogWarning("Input script: no object at \"" + path + "\"; action skipped");
    return std::nullopt;
  }
  std::optional<Vector2> point = ObjectScreenPoint::Of(*object);
  if (!point)
    Debug::LogWarning("Input script: \"" + path + "\" has no place on the screen; action skipped");
  return point;
}

}  // namespace

std::optional<InputScript> InputScript::Parse(const std::string& jsonText, std::string* error) {
  InputScript script;
  try {
    JsonTextError fault;
    const std::optional<nlohmann::json> parsed = ParseJsonText<nlohmann::json>(jsonText, &fault);
    if (!parsed) {
      const std::string at = fault.Pointer();
      throw ScriptError{(at.empty() ? "" : at + ": ") + "not valid JSON: " + fault.message};
    }
    const nlohmann::json& doc = *parsed;
    if (!doc.is_array()) throw ScriptError{"/: expected a list of actions"};
    for (std::size_t i = 0; i < doc.size(); ++i) {
      const nlohmann::json& item = doc[i];
      // Appended: g++ 12 -O3 warns falsely (-Wrestrict) on `"/" + std::to_string(i)`.
      const std::string where = std::string("/").append(std::to_string(i));
      if (!item.is_object()) throw ScriptError{where + ": expected an object"};
      Action a;
      // A missing frame and an invalid one both become nullopt and so share one message.
      const std::optional<std::int64_t> frame =
          item.contains("frame")
              ? IntegerIn(item["frame"], 1, std::numeric_limits<std::int64_t>::max())
              : std::nullopt;
      if (!frame) throw ScriptError{where + "/frame: expected a frame number of 1 or more"};
      a.frame = *frame;
      if (item.contains("finger")) {
        const std::optional<std::int64_t> finger = IntegerIn(item["finger"], 0, 9);
        if (!finger) throw ScriptError{where + "/finger: expected 0 to 9"};
        a.finger = static_cast<int>(*finger);
      }
      const int kinds = int(item.contains("tap")) + int(item.contains("drag")) +
                        int(item.contains("key")) + int(item.contains("text"));
      if (kinds != 1) throw ScriptError{where + ": expected exactly one of tap, drag, key, text"};
      if (item.contains("tap")) {
        a.kind = Action::Kind::Tap;
        // Both ends get the same target, because Start presses at `from` and Continue lifts at
        // `to`.
        a.from = a.to = ReadTarget(item["tap"], where + "/tap");
      } else if (item.contains("drag")) {
        const nlohmann::json& d = item["drag"];
        if (!d.is_object() || !d.contains("from") || !d.contains("to"))
          throw ScriptError{where + "/drag: expected { \"from\": ..., \"to\": ... }"};
        a.kind = Action::Kind::Drag;
        a.from = ReadTarget(d["from"], where + "/drag/from");
        a.to = ReadTarget(d["to"], where + "/drag/to");
        a.frames = ReadCount(d, "frames", kDefaultDragFrames, where + "/drag");
      } else if (item.contains("text")) {
        if (!item["text"].is_string() || item["text"].get<std::string>().empty())
          throw ScriptError{where + "/text: expected the text to type"};
        a.kind = Action::Kind::Text;
        a.key = item["text"].get<std::string>();
      } else {
        if (!item["key"].is_string() || item["key"].get<std::string>().empty())
          throw ScriptError{where + "/key: expected a key name"};
        a.kind = Action::Kind::Key;
        a.key = item["key"].get<std::string>();
        if (!IsKeyName(a.key))
          throw ScriptError{where + "/key: unknown key name \"" + a.key + "\""};
        a.frames = ReadCount(item, "frames", 1, where);
      }
      script.actions_.push_back(std::move(a));
    }
  } catch (const ScriptError& e) {
    *error = e.text;
    return std::nullopt;
  } catch (const nlohmann::json::exception& e) {
    *error = std::string("not valid JSON: ") + e.what();
    return std::nullopt;
  }
  // One flag per action, by the same index, which Start and Feed rely on.
  script.started_.assign(script.actions_.size(), false);
  return script;
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file,
                                             std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    *error = "cannot read \"" + file.string() + "\"";
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::optional<InputScript> script = Parse(text.str(), error);
  if (!script) *error = file.string() + ": " + *error;
  return script;
}

void InputScript::Start(std::size_t index) {
  // Set before the targets are looked up, so an action whose object is not found is dropped
  // instead of being tried again in every later frame, and finished() can still become true.
  started_[index] = true;
  const Action& a = actions_[index];
  Running run;
  run.action = index;
  if (a.kind == Action::Kind::Text) {
    Input::PushText(a.key);
    // Typed text has no release, so it never enters running_.
    return;
  }
  if (a.kind == Action::Kind::Key) {
    Input::PushKey(a.key, true);
    running_.push_back(run);
    return;
  }
  const std::optional<Vector2> from = Resolve(a.from);
  // `to` is looked up only once `from` is found, so a tap on a bad path logs one warning, not two.
  const std::optional<Vector2> to = from ? Resolve(a.to) : std::nullopt;
  if (!from || !to) return;
  run.from = *from;
  run.to = *to;
  Input::PushTouch(a.finger, TouchAction::Down, run.from);
  running_.push_back(run);
}

void InputScript::Continue(Running& run, std::int64_t frame) {
  const Action& a = actions_[run.action];
  // Counted from the scripted frame, not from the actual press: an action for frame 5 that is
  // first fed in frame 8 is at step 4 in frame 9.
  const std::int64_t step = frame - a.frame;  // 1 = the frame after the press
  switch (a.kind) {
    case Action::Kind::Text:
      run.skipped = true;
      return;
    case Action::Kind::Key:
      // With frame 95 and 30 frames, the release is pushed in frame 125, when step reaches 30.
      if (step >= a.frames) {
        Input::PushKey(a.key, false);
        run.skipped = true;
      }
      return;
    case Action::Kind::Tap:
      Input::PushTouch(a.finger, TouchAction::Up, run.to);
      run.skipped = true;
      return;
    case Action::Kind::Drag:
      if (step <= a.frames) {
        // For a drag at frame 60 over 10 frames, frame 61 gives t = 0.1 and frame 70 gives t = 1,
        // exactly at `to`; frame 71 takes the other branch and lifts.
        const float t = static_cast<float>(step) / static_cast<float>(a.frames);
        Input::PushTouch(a.finger, TouchAction::Move, Vector2::Lerp(run.from, run.to, t));
      } else {
        Input::PushTouch(a.finger, TouchAction::Up, run.to);
        run.skipped = true;
      }
      return;
  }
}

// Going through the running actions first puts releases ahead of new presses. With taps of one
// finger at frames 30 and 31, frame 31 pushes Up and then Down; the other way round, Input would
// ignore the Down. It also keeps a late action from being pressed and continued in the same call.
void InputScript::Feed(std::int64_t frame) {
  for (Running& run : running_)
    if (actions_[run.action].frame < frame) Continue(run, frame);
  // Continue only marks a run as done, since erasing it there would invalidate the loop above.
  std::erase_if(running_, [](const Running& r) { return r.skipped; });
  for (std::size_t i = 0; i < actions_.size(); ++i)
    if (!started_[i] && actions_[i].frame <= frame) Start(i);
}

// An empty script is finished at once. Otherwise a held key or finger keeps this false until its
// release has been pushed.
bool InputScript::finished() const {
  for (bool s : started_)
    if (!s) return false;
  return running_.empty();
}

}  // namespace kx
