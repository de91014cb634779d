/*
 * Both overloads drop the hit; forwarding happens only in overrides.
 */
#include "battle/mecha_link.h"

void MechaLink::SendDamageInfo(int /*damage*/) {}
void MechaLink::SendDamageInfo(const DamageData& /*data*/) {}
