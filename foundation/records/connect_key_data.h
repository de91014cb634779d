#pragma once
// One occupied weapon slot of the assembled machine.

#include <string>

#include "foundation/records/equip_data.h"
#include "foundation/records/record_json.h"

class ConnectKeyData final {
 public:
  std::string slotKey;  // connect-point key of the body's slot, such as "C"
  EquipData weaponData;

  bool operator==(const ConnectKeyData&) const = default;
};

// The stored fields, in their stored order (to_json, from_json and AppendJsonText come from
// foundation/record_json.h).
KX_STRUCT(ConnectKeyData, slotKey, weaponData);
