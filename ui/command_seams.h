// Free operations of later pieces that the command keys and commands call
// (the game utilities). Until their
// owners build them each does the least its caller needs
// (ui/command_seams.cpp); an owner deletes its entry when its own lands.
#pragma once

namespace orvel {

// "NORTH", "EAST", "SOUTH", "WEST" for 0 to 3, "NONE" otherwise.
const char* GetDirectionName(unsigned facing);

}  // namespace orvel
