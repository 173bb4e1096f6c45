// Stand-ins for helpers other pieces are adding at the same time, kept in
// their own namespace until theirs land.
#pragma once

namespace orvel::pending {

// Not empty, not absolute, no drive, no ".." component.
bool IsFolderRelativeName(const char* name);

}  // namespace orvel::pending
