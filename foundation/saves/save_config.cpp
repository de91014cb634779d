/*
 * Decides which key and IV texts apply by trying a stored override, then an environment variable,
 * then the built-in default. The lookup runs again on each call and returns a copy, so a change
 * counts from the next call on. The overrides and the flags that limit logging share one
 * process-wide object.
 */
#include "foundation/saves/save_config.h"

#include <cstdlib>
#include <optional>

#include "engine/core/debug.h"

namespace {

// The defaults are returned without a length test at run time, so a wrong length has to stop the
// build here.
static_assert(SaveConfig::DefaultKeyText.size() == SaveConfig::KeyLength);
static_assert(SaveConfig::DefaultIVText.size() == SaveConfig::IVLength);

struct Overrides {
  std::optional<std::string> key;
  std::optional<std::string> iv;
  bool keyWarned = false;
  bool ivWarned = false;
};

Overrides& State() {
  static Overrides state;
  return state;
}

std::string FromEnvironment(const char* variable, std::size_t length, std::string_view fallback,
                            bool& warned) {
  const char* value = std::getenv(variable);
  // A variable that is set but empty counts as unset and is not logged.
  if (value == nullptr || *value == '\0') return std::string(fallback);
  const std::string text(value);
  if (text.size() == length) return text;
  if (!warned) {
    warned = true;  // the value itself is a secret: name the variable, never print it
    kx::Debug::LogError(std::string(variable) + " ignored: it must be " + std::to_string(length) +
                        " bytes");
  }
  return std::string(fallback);
}

}  // namespace

std::string SaveConfig::KeyText() {
  Overrides& s = State();
  if (s.key) return *s.key;
  return FromEnvironment(KeyVariable, KeyLength, DefaultKeyText, s.keyWarned);
}

std::string SaveConfig::IVText() {
  Overrides& s = State();
  if (s.iv) return *s.iv;
  return FromEnvironment(IVVariable, IVLength, DefaultIVText, s.ivWarned);
}

bool SaveConfig::SetKeyText(std::string_view text) {
  if (text.size() != KeyLength) return false;
  State().key = std::string(text);
  return true;
}

bool SaveConfig::SetIVText(std::string_view text) {
  if (text.size() != IVLength) return false;
  State().iv = std::string(text);
  return true;
}

// The warned flags stay set, so a variable already reported is not logged again after a reset.
void SaveConfig::Reset() {
  State().key.reset();
  State().iv.reset();
}
