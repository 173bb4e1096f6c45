// Converts a double far past the int range: the sanitizer build must report
// it and stop there, as it does for the rest of undefined behaviour.
#include <cstdio>

int main(int argc, char**) {
  volatile double big = 1e20 * argc;
  const int narrowed = static_cast<int>(big);
  std::printf("went on: %d\n", narrowed);
  return 0;
}
