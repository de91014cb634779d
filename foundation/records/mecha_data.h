#pragma once
// The assembled machine: two generals, wheel, body and the weapons by slot.

#include <vector>

#include <string>

#include "foundation/records/connect_key_data.h"
#include "foundation/records/equip_data.h"
#include "foundation/records/record_json.h"

class MechaData final {
 public:
  EquipData generalDataL;
  EquipData generalDataR;
  EquipData wheelData;
  EquipData bodyData;
  std::vector<ConnectKeyData> weaponKeyList;

  bool operator==(const MechaData&) const = default;
};

// The stored fields, in their stored order (to_json, from_json and AppendJsonText come from
// foundation/record_json.h).
KX_STRUCT(MechaData, generalDataL, generalDataR, wheelData, bodyData, weaponKeyList);
