#pragma once
// One occupied weapon slot of the assembled machine.

#include <string>

#include "engine/io/json.h"
#include "foundation/equip_data.h"

class ConnectKeyData final {
 public:
  std::string slotKey;  // connect-point key of the body's slot, such as "C"
  EquipData weaponData;

  bool operator==(const ConnectKeyData&) const = default;
};

void to_json(kx::OrderedJson& j, const ConnectKeyData& v);
void from_json(const kx::OrderedJson& j, ConnectKeyData& v);
/// Appends the same text as Json::Dump of to_json, without building a document.
void AppendJsonText(std::string& out, const ConnectKeyData& v);
