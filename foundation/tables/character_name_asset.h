#pragma once
// The speakers' display names.

#include <array>
#include <string>
#include <vector>

struct NameTextData {
  std::string editorName;  // the speaker's ECharacterName member name
  std::array<std::string, 4> viewName;
};

class CharacterNameAsset final {
 public:
  std::vector<NameTextData> nameData;
  const std::vector<NameTextData>& GetNameData() const { return nameData; }
};
