#pragma once
// Ends the handles to a copy that goes back to its pool: every object and component of the copy
// moves on one generation, so Refs held elsewhere (targets, followers, routines) read as empty.
// The handles the copy's own components hold into the copy are taken again, so a copy taken out
// later still knows its parts: every Ref member (set by a document or at run time) and every
// registered field. A list of Refs filled at run time lives outside its component; it keeps its
// entries only when it is a registered field.

namespace kx {
class GameObject;
}

class PoolHandles final {
 public:
  PoolHandles() = delete;
  static void EndGeneration(kx::GameObject& copy);
};
