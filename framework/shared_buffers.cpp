/*
 * Storage for the two shared text buffers, zeroed at start-up.
 */
#include "framework/shared_buffers.h"

namespace orvel {

char gTokenBuffer[kTokenBufferSize];
char gLineBuffer[kLineBufferSize];

}  // namespace orvel
