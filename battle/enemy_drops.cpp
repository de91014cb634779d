#include "battle/enemy_entity.h"

// The drop rolls; filled in with the pick-ups.
void EnemyEntity::DropItem() {}
void EnemyEntity::BossItemDrop() {}
