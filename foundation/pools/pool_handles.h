#pragma once
// Ends the handles to a copy that goes back to its pool: every object and component of the copy
// moves on one generation, so Refs held elsewhere (targets, followers, routines) read as empty.
// The copy's own registered Ref fields that point into the copy are taken again, so a copy
// taken out later still knows its parts. A runtime-only Ref into its own hierarchy must be taken
// again in OnEnable or Spawn.

namespace kx {
class GameObject;
}

class PoolHandles final {
 public:
  PoolHandles() = delete;
  static void EndGeneration(kx::GameObject& copy);
};
