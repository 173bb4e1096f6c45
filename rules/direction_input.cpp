// Direction keys of the commands that ask where: talk, offer, look, attack.
#include "rules/direction_input.h"

#include "framework/number_utils.h"
#include "framework/text_facade.h"

namespace orvel {
namespace {

constexpr int kKeySpace = 32, kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40;

// Runs before any key is judged, so that a cancel or Space leaves the step at (0, 0) and each
// direction need set only its own axis.
void Reset(int* dx, int* dy, int* cancel) {
  *dx = 0;
  *dy = 0;
  *cancel = 0;
}

// The cancel flag, not the return value, tells a caller that no direction was chosen: a direction
// returns 1 as well.
int Nothing(int* cancel) {
  PrintLine("NOTHING!");
  *cancel = 1;
  return 1;
}

}  // namespace

int KeyToDirection(int* dx, int* dy, int* cancel, int key) {
  Reset(dx, dy, cancel);
  switch (key) {
    case kKeyLeft: PrintF("WEST"); *dx = -1; break;
    case kKeyUp: PrintF("NORTH"); *dy = -1; break;
    case kKeyRight: PrintF("EAST"); *dx = 1; break;
    case kKeyDown: PrintF("SOUTH"); *dy = 1; break;
    case kKeySpace: PrintF("HERE"); break;
    default: return Nothing(cancel);
  }
  return 1;
}

int KeyToRelDirection(int* dx, int* dy, int* cancel, int key, unsigned char facing) {
  Reset(dx, dy, cancel);
  int turn = 0;
  switch (key) {
    case kKeyLeft: PrintF("LEFT"); turn = 3; break;
    case kKeyUp: PrintF("AHEAD"); turn = 0; break;
    case kKeyRight: PrintF("RIGHT"); turn = 1; break;
    case kKeyDown: PrintF("BEHIND"); turn = 2; break;
    // Returns before the facing is added; going on with turn 0 would step ahead.
    case kKeySpace: PrintF("HERE"); return 1;
    default: return Nothing(cancel);
  }
  // A turn left from facing 0 wraps round to the fourth facing.
  switch (WrapCast<unsigned char>(facing + turn) % 4) {
    // Facing 3 with Right gives 3 + 1 = 4 and 4 % 4 = 0, a step north.
    case 0: *dy = -1; break;
    case 1: *dx = 1; break;
    case 2: *dy = 1; break;
    default: *dx = -1; break;
  }
  return 1;
}

int GetDirectionInput(int* dx, int* dy, int* cancel, int allowHere) {
  const int key = InputKey();
  // Caught here because KeyToDirection would accept Space as HERE.
  if (key == kKeySpace && !allowHere) {
    Reset(dx, dy, cancel);
    PrintLine("NOT HERE!");
    *cancel = 1;
    return 1;
  }
  return KeyToDirection(dx, dy, cancel, key);
}

}  // namespace orvel
