#pragma once
// A weapon slot key and an item id in decimal text, as the server's assembly row holds them.

#include <string>

#include "engine/io/json.h"

class AssembleDataBM final {
 public:
  std::string slotkey;
  std::string id;

  bool operator==(const AssembleDataBM&) const = default;
};

void to_json(kx::OrderedJson& j, const AssembleDataBM& v);
void from_json(const kx::OrderedJson& j, AssembleDataBM& v);
/// Appends the same text as Json::Dump of to_json, without building a document.
void AppendJsonText(std::string& out, const AssembleDataBM& v);
