// Direction keys: a key read as a step on the map, absolute or relative to
// the player's facing. Each prints the word of the direction it took.
#pragma once

namespace orvel {

// Left, Up, Right, Down and Space (here); any other key prints "NOTHING!"
// and cancels. 1.
int KeyToDirection(int* dx, int* dy, int* cancel, int key);
// The same with Left, Up, Right and Down turning from facing (0 north to
// 3 west). 1.
int KeyToRelDirection(int* dx, int* dy, int* cancel, int key, int facing);
// One key from the player; Space is refused with "NOT HERE!" unless
// allowHere. 1.
int GetDirectionInput(int* dx, int* dy, int* cancel, int allowHere);

}  // namespace orvel
