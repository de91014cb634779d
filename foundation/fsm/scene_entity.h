#pragma once
// An entity that only carries the base's fields; its callbacks do nothing.

#include "foundation/fsm/base_entity.h"

class SceneEntity final : public BaseEntity {};
