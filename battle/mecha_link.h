#pragma once
// Base of the hit forwarders; both operations do nothing in the base.

#include "battle/damage_data.h"
#include "engine/core/component.h"

class MechaLink : public kx::Component {
 public:
  virtual void SendDamageInfo(int damage);
  virtual void SendDamageInfo(const DamageData& data);
};
