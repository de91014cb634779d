#pragma once
// One row of the localisation table: a text key with its text in each language.

#include <string>
#include <vector>

/// One text of a row: the language's name and the text ("\\n" stands for a line break).
struct KeyData {
  std::string key;
  std::string value;
};

class DoubleKeyData final {
 public:
  std::string mainKey;
  std::vector<KeyData> valueList;

  /// Sets `mainKey`, then replaces the text of the first entry of `lan` or appends one.
  void Add(const std::string& key, const std::string& lan, const std::string& text) {
    mainKey = key;
    for (KeyData& entry : valueList)
      if (entry.key == lan) {
        entry.value = text;
        return;
      }
    valueList.push_back({lan, text});
  }
  bool ContainsKey(const std::string& lan) const {
    for (const KeyData& entry : valueList)
      if (entry.key == lan) return true;
    return false;
  }
  /// The first entry's text for `lan`, "" when none.
  std::string GetValue(const std::string& lan) const {
    for (const KeyData& entry : valueList)
      if (entry.key == lan) return entry.value;
    return "";
  }
  void RemoveData() { valueList.clear(); }
};
