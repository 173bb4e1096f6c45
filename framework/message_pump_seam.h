// Temporary: the message pump and quitting flag of the window layer, declared
// here until the window layer's own header provides them.
#pragma once

namespace orvel {

// Handles one message of the main window; a quit message is posted again.
int PumpMessage();
// 1 once the quit message has been seen.
unsigned char IsQuitting();

}  // namespace orvel
