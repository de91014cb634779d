#pragma once
// The assembled machine: two generals, wheel, body and the weapons by slot.

#include <vector>

#include <string>

#include "engine/io/json.h"
#include "foundation/connect_key_data.h"
#include "foundation/equip_data.h"

class MechaData final {
 public:
  EquipData generalDataL;
  EquipData generalDataR;
  EquipData wheelData;
  EquipData bodyData;
  std::vector<ConnectKeyData> weaponKeyList;

  bool operator==(const MechaData&) const = default;
};

void to_json(kx::OrderedJson& j, const MechaData& v);
void from_json(const kx::OrderedJson& j, MechaData& v);
/// Appends the same text as Json::Dump of to_json, without building a document.
void AppendJsonText(std::string& out, const MechaData& v);
