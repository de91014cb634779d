#pragma once
// One inventory entry.

#include <array>
#include <cstdint>
#include <string>

#include "engine/io/json.h"

class InvenItem final {
 public:
  std::int64_t id = 0;  // unique id, above 2^62: kept exact everywhere
  std::string itemcode;
  std::int32_t exp = 0;
  std::int32_t parts = 0;
  std::int32_t level = 0;
  bool isCompleteItem = false;
  bool isNewCheck = false;
  std::int32_t value = 0;
  bool isLinkTool = false;
  std::array<std::int64_t, 4> linkTools{};

  bool operator==(const InvenItem&) const = default;
};

void to_json(kx::OrderedJson& j, const InvenItem& v);
void from_json(const kx::OrderedJson& j, InvenItem& v);
/// Appends the same text as Json::Dump of to_json, without building a document.
void AppendJsonText(std::string& out, const InvenItem& v);
