#pragma once
// The edited rows of the dialogue script.

#include <string>
#include <vector>

#include "foundation/text/speech.h"

class SpeechListData final {
 public:
  std::vector<Speech> speech_List;
  std::string listTitle;

  /// Appends an empty spoken row.
  void Add() { speech_List.push_back(Speech{}); }
  /// Appends the closing row, which stores the last dialogue when the script is converted.
  void AddEnd() {
    Speech end;
    end.key = "End";
    speech_List.push_back(std::move(end));
  }
};
