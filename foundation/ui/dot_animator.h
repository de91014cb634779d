#pragma once
// Kept for the scenes that carry it; it does nothing while the game runs.

#include "engine/core/component.h"

class DotAnimator final : public kx::Component {};
