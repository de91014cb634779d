#pragma once
// The one error that crosses a part boundary: a direct table look-up of a key the table lacks.

#include <stdexcept>
#include <string>

/// Thrown by the direct look-ups of the data tables (and the rules built on them) for an absent
/// key. The engine catches it around every callback and routine step, logs it and ends only that
/// step; nothing else in the game throws across a boundary.
class KeyNotFound final : public std::out_of_range {
 public:
  KeyNotFound(const std::string& table, const std::string& key)
      : std::out_of_range("key not found in " + table + ": \"" + key + "\""),
        table_(table),
        key_(key) {}

  const std::string& Table() const { return table_; }
  const std::string& Key() const { return key_; }

 private:
  std::string table_;
  std::string key_;
};
