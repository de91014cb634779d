// kxm: the game executable. The engine loop arrives with the engine core.
#include <cstdio>

int main() {
  std::fprintf(stderr, "kxm: the engine core is not built yet\n");
  return 1;
}
