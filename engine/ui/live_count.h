#pragma once
// How many components of a kind are live (active and enabled), kept by their OnEnable /
// OnDisable: a walk over the interface skips looking for a kind of which none is live.

namespace kx {

template <class T>
int& LiveCount() {
  static int count = 0;
  return count;
}

}  // namespace kx
