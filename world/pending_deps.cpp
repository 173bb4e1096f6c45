/*
 * Forwards the name check to the function in the enclosing namespace.
 */
#include "world/pending_deps.h"

#include "graphics/map_set_loader.h"

namespace orvel::pending {

bool IsFolderRelativeName(const char* name) { return orvel::IsFolderRelativeName(name); }

}  // namespace orvel::pending
