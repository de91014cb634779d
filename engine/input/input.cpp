/*
 * Turns pushed device events into input state that holds still for a frame. The Push methods only
 * append to a pending list; BeginFrame clears the last frame's edges, applies the pending events
 * in order, and the getters read the result. An event that would hide an earlier one in the same
 * frame, such as a release right after its press, waits for the next frame together with later
 * events of its source. Everything shares one static state without a lock, so it must not be used
 * from several threads at once.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <string>

#include "engine/core/debug.h"

namespace kx {

namespace {

constexpr int kMouseButtons = 3;

// One struct serves every kind of event, and each kind fills only the fields it needs. key holds
// the lower-case key name, or the typed text for Text.
struct PendingEvent {
  enum class Kind { Touch, MouseMove, MouseButton, Key, Text } kind = Kind::Touch;
  int id = 0;  // finger or button
  TouchAction action = TouchAction::Down;
  bool down = false;
  Vector2 position;
  std::string key;

  /// Events of one finger, button or key keep their order, so a deferred one holds back the
  /// later ones of the same source.
  std::string Channel() const {
    // The prefix keeps sources apart that share a number: finger 1 is "t1" and mouse button 1 is
    // "m1". All text shares one channel, and so do all mouse moves.
    switch (kind) {
      case Kind::Touch:
        // Appended: g++ 12 -O3 warns falsely (-Wrestrict) on `"t" + std::to_string(id)`.
        return std::string("t").append(std::to_string(id));
      case Kind::MouseButton:
        return std::string("m").append(std::to_string(id));
      case Kind::Key:
        return "k" + key;
      case Kind::Text:
        return "x";
      case Kind::MouseMove:
        break;
    }
    return "p";
  }
};

// The held sets and arrays last across frames, while down, up and typed cover one frame. Apply
// never sets both down and up for the same button or key in a frame.
struct InputState {
  std::vector<Touch> touches;
  std::vector<PendingEvent> pending;
  Vector2 mouse;
  std::array<bool, kMouseButtons> held{};
  std::array<bool, kMouseButtons> down{};
  std::array<bool, kMouseButtons> up{};
  std::set<std::string, std::less<>> keysHeld;
  std::set<std::string, std::less<>> keysDown;
  std::set<std::string, std::less<>> keysUp;
  std::string typed;
  Gyroscope gyro;
};

// Built on first use, so it is ready even for calls made while other static objects are being set
// up.
InputState& S() {
  static InputState state;
  return state;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  // tolower is undefined for negative values, which a plain char may hold for non-ASCII bytes;
  // hence the cast to unsigned char.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool ValidButton(int button) {
  return button >= 0 && button < kMouseButtons;
}

Touch* FindTouch(int fingerId) {
  for (Touch& t : S().touches)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

// Such touches stay in the list for the rest of their frame, so that game code can see the end;
// the next BeginFrame removes them.
bool Ended(const Touch& t) {
  return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
}

/// Applies one event to this frame; false when it must wait for the next frame.
bool Apply(const PendingEvent& e) {
  InputState& s = S();
  switch (e.kind) {
    case PendingEvent::Kind::MouseMove:
      s.mouse = e.position;
      return true;
    case PendingEvent::Kind::MouseButton: {
      // Used as an index without a check, because PushMouseButton has already dropped invalid
      // buttons.
      const auto b = static_cast<std::size_t>(e.id);
      if (e.down) {
        // Repeated presses are used up without a new down edge. A press in the frame of a release
        // waits instead, so press, release and press pushed together spread over three frames.
        if (s.held[b]) return true;
        if (s.up[b]) return false;
        s.held[b] = s.down[b] = true;
      } else {
        if (!s.held[b]) return true;
        if (s.down[b]) return false;
        s.held[b] = false;
        s.up[b] = true;
      }
      return true;
    }
    case PendingEvent::Kind::Key:
      if (e.down) {
        // The same rules as for mouse buttons, so key repeat from the device causes no further
        // down edges.
        if (s.keysHeld.contains(e.key)) return true;
        if (s.keysUp.contains(e.key)) return false;
        s.keysHeld.insert(e.key);
        s.keysDown.insert(e.key);
      } else {
        if (!s.keysHeld.contains(e.key)) return true;
        if (s.keysDown.contains(e.key)) return false;
        s.keysHeld.erase(e.key);
        s.keysUp.insert(e.key);
      }
      return true;
    case PendingEvent::Kind::Text:
      s.typed += e.key;
      return true;
    case PendingEvent::Kind::Touch:
      break;
  }
  Touch* t = FindTouch(e.id);
  switch (e.action) {
    case TouchAction::Down:
      if (t != nullptr) return !Ended(*t);  // a new press of a finger that just lifted waits
      s.touches.push_back(Touch{e.id, e.position, {}, TouchPhase::Began});
      return true;
    case TouchAction::Move:
      if (t == nullptr) return true;
      if (Ended(*t)) return false;
      // Adds up over the frame: moves from 10 to 12 and on to 15 give a delta of 5 and a position
      // of 15.
      t->deltaPosition += e.position - t->position;
      t->position = e.position;
      // A finger that lands and moves in one frame still reports Began, so the press is not lost.
      if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
      return true;
    case TouchAction::Up:
    case TouchAction::Cancel:
      // A release of an unknown or already ended finger is used up without effect.
      if (t == nullptr || Ended(*t)) return true;
      // The release waits one frame so that Began is seen at least once.
      if (t->phase == TouchPhase::Began) return false;
      if (e.action == TouchAction::Up) {  // a cancel keeps the last known point
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
      }
      t->phase = e.action == TouchAction::Up ? TouchPhase::Ended : TouchPhase::Canceled;
      return true;
  }
  return true;
}

}  // namespace

int Input::touchCount() {
  return static_cast<int>(S().touches.size());
}

// Returns a copy. A bad index gives a default Touch and a warning, not an error.
Touch Input::GetTouch(int index) {
  const auto& touches = S().touches;
  if (index < 0 || index >= static_cast<int>(touches.size())) {
    Debug::LogWarning("Input::GetTouch(" + std::to_string(index) + ") is out of range");
    return {};
  }
  return touches[static_cast<std::size_t>(index)];
}

// The reference is to the live list, which the next BeginFrame changes; copy it to keep a frame's
// touches.
const std::vector<Touch>& Input::touches() {
  return S().touches;
}

Vector2 Input::mousePosition() {
  return S().mouse;
}

// An unknown button reads as not pressed.
bool Input::GetMouseButton(int button) {
  return ValidButton(button) && S().held[static_cast<std::size_t>(button)];
}

bool Input::GetMouseButtonDown(int button) {
  return ValidButton(button) && S().down[static_cast<std::size_t>(button)];
}

bool Input::GetMouseButtonUp(int button) {
  return ValidButton(button) && S().up[static_cast<std::size_t>(button)];
}

// Lower-cased here and in PushKey, so "Space" and "space" name the same key.
bool Input::GetKey(std::string_view name) {
  return S().keysHeld.contains(Lower(name));
}

bool Input::GetKeyDown(std::string_view name) {
  return S().keysDown.contains(Lower(name));
}

bool Input::GetKeyUp(std::string_view name) {
  return S().keysUp.contains(Lower(name));
}

bool Input::GetKey(KeyCode key) {
  return GetKey(KeyName(key));
}

bool Input::GetKeyDown(KeyCode key) {
  return GetKeyDown(KeyName(key));
}

bool Input::GetKeyUp(KeyCode key) {
  return GetKeyUp(KeyName(key));
}

bool Input::anyKey() {
  const InputState& s = S();
  return !s.keysHeld.empty() || std::ranges::any_of(s.held, [](bool b) { return b; });
}

bool Input::anyKeyDown() {
  const InputState& s = S();
  return !s.keysDown.empty() || std::ranges::any_of(s.down, [](bool b) { return b; });
}

std::string Input::KeyName(KeyCode key) {
  const int k = static_cast<int>(key);
  // Relies on the letters, and below on the digits, being consecutive in KeyCode: two places after
  // A gives 'c'.
  if (key >= KeyCode::A && key <= KeyCode::Z)
    return std::string(1, static_cast<char>('a' + (k - static_cast<int>(KeyCode::A))));
  if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9)
    return std::string(1, static_cast<char>('0' + (k - static_cast<int>(KeyCode::Alpha0))));
  switch (key) {
    case KeyCode::Space:
      return "space";
    case KeyCode::Return:
      return "return";
    case KeyCode::Escape:
      return "escape";
    case KeyCode::Backspace:
      return "backspace";
    case KeyCode::Tab:
      return "tab";
    case KeyCode::LeftArrow:
      return "left";
    case KeyCode::RightArrow:
      return "right";
    case KeyCode::UpArrow:
      return "up";
    case KeyCode::DownArrow:
      return "down";
    case KeyCode::LeftShift:
      return "left shift";
    case KeyCode::RightShift:
      return "right shift";
    case KeyCode::LeftControl:
      return "left ctrl";
    case KeyCode::RightControl:
      return "right ctrl";
    default:
      return "";
  }
}

const Gyroscope& Input::gyro() {
  return S().gyro;
}

void Input::SetGyroEnabled(bool on) {
  S().gyro.enabled = on;
}

void Input::PushTouch(int fingerId, TouchAction action, Vector2 position) {
  PendingEvent e;
  e.kind = PendingEvent::Kind::Touch;
  e.id = fingerId;
  e.action = action;
  e.position = position;
  S().pending.push_back(std::move(e));
}

void Input::PushMouseMove(Vector2 position) {
  PendingEvent e;
  e.kind = PendingEvent::Kind::MouseMove;
  e.position = position;
  S().pending.push_back(std::move(e));
}

// Checks the range here because Apply indexes its arrays with the button directly.
void Input::PushMouseButton(int button, bool down) {
  if (!ValidButton(button)) return;
  PendingEvent e;
  e.kind = PendingEvent::Kind::MouseButton;
  e.id = button;
  e.down = down;
  S().pending.push_back(std::move(e));
}

void Input::PushKey(std::string_view name, bool down) {
  if (name.empty()) return;
  PendingEvent e;
  e.kind = PendingEvent::Kind::Key;
  e.key = Lower(name);
  e.down = down;
  S().pending.push_back(std::move(e));
}

void Input::PushText(std::string_view utf8) {
  if (utf8.empty()) return;
  PendingEvent e;
  e.kind = PendingEvent::Kind::Text;
  e.key = std::string(utf8);
  S().pending.push_back(std::move(e));
}

const std::string& Input::inputString() {
  return S().typed;
}

// Stores the reading whether or not the gyroscope is enabled; readers check enabled themselves.
void Input::SetGyro(GyroAttitude attitude, Vector3 rotationRateUnbiased) {
  S().gyro.attitude = attitude;
  S().gyro.rotationRateUnbiased = rotationRateUnbiased;
}

// Call once per frame before game code reads input. Without it pushed events stay pending and the
// edges of the last frame stay set.
void Input::BeginFrame() {
  InputState& s = S();
  std::erase_if(s.touches, Ended);
  // Touches that go on start the frame as Stationary with no movement; Move events applied below
  // turn them into Moved.
  for (Touch& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  s.down.fill(false);
  s.up.fill(false);
  s.keysDown.clear();
  s.keysUp.clear();
  s.typed.clear();

  // Taken out first because events that must wait are pushed back into the same list during the
  // loop.
  std::vector<PendingEvent> events = std::move(s.pending);
  s.pending.clear();
  std::set<std::string> heldBack;
  for (PendingEvent& e : events) {
    const std::string channel = e.Channel();
    // Once an event of a channel waits, later ones of that channel wait as well without being
    // tried, which keeps their order. A waiting release on "m0" does not hold up finger "t1".
    if (heldBack.contains(channel) || !Apply(e)) {
      heldBack.insert(channel);
      s.pending.push_back(std::move(e));
    }
  }
}

void Input::Reset() {
  // Also forgets held keys, pending events and the gyroscope, without reporting any release.
  S() = InputState{};
}

}  // namespace kx
