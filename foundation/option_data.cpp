/*
 * Stores the player's options as JSON through one field list, and reports joystick changes made
 * through the setter to a single sink. Reading from JSON fills the field directly, so it does not
 * call the sink.
 */
#include "foundation/option_data.h"

#include <functional>

#include "foundation/record_json.h"

namespace {

template <class R, class F>
void Fields(R& r, F&& f) {
  f("bgmOn", r.bgmOn);
  f("sfxOn", r.sfxOn);
  f("joystickReverse", r.joystickReverse);
  f("joystickHold", r.joystickHold);
  f("currentLanguage", r.currentLanguage);
}

}  // namespace

void to_json(kx::OrderedJson& j, const OptionData& v) {
  j = kx::OrderedJson::object();
  Fields(v, RecordJson::Writer{j});
}

void from_json(const kx::OrderedJson& j, OptionData& v) {
  Fields(v, RecordJson::Reader{j});
}

void AppendJsonText(std::string& out, const OptionData& v) {
  RecordJson::AppendObject(out, [&v](RecordJson::TextWriter& w) { Fields(v, w); });
}

void OptionData::SetJoystickReverse(bool set) {
  joystickReverse = set;
  // An empty std::function would throw when called, hence the test.
  if (const auto& sink = onJoystickReverse()) sink(set);
}

// There is one sink for the whole program; assigning a new one replaces the last.
std::function<void(bool)>& OptionData::onJoystickReverse() {
  static std::function<void(bool)> sink;
  return sink;
}
