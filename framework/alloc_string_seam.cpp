// Stand-in for the string helpers' AllocString until they land; weak, so the
// real definition replaces it without further change.
#include <cstdlib>
#include <cstring>

#include "framework/text_facade.h"

namespace orvel {

__attribute__((weak)) char* AllocString(const char* text) {
  if (!text) return nullptr;
  std::size_t n = std::strlen(text) + 1;
  char* copy = static_cast<char*>(std::malloc(n));
  if (!copy) {
    PrintLine("ERROR (AllocString): Could not allocate memory");
    return nullptr;
  }
  std::memcpy(copy, text, n);
  return copy;
}

}  // namespace orvel
