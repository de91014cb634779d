#pragma once
// A weapon slot key and an item id in decimal text, as the server's assembly row holds them.

#include <string>

#include "foundation/records/record_json.h"

class AssembleDataBM final {
 public:
  std::string slotkey;
  std::string id;

  bool operator==(const AssembleDataBM&) const = default;
};

// The stored fields, in their stored order (to_json, from_json and AppendJsonText come from
// foundation/record_json.h).
KX_STRUCT(AssembleDataBM, slotkey, id);
