// Direction keys: the word of the direction chosen, and the cell step it
// stands for.
#pragma once

namespace orvel {

// Left, Up, Right, Down and Space (here); any other key prints "NOTHING!"
// and cancels. 1.
int KeyToDirection(int* dx, int* dy, int* cancel, int key);
// The same read relative to the facing (0 north ... 3 west).
int KeyToRelDirection(int* dx, int* dy, int* cancel, int key, unsigned char facing);
// Waits for one key; Space while allowHere is 0 prints "NOT HERE!" and
// cancels. 1.
int GetDirectionInput(int* dx, int* dy, int* cancel, int allowHere);

}  // namespace orvel
