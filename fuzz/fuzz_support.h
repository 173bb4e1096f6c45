// What every fuzz target shares: a private work folder and argument paths
// that still name the right files once the target has moved into it.
#pragma once

#include <string>

namespace orvel::fuzz {

// Makes every relative corpus folder, file and path flag of the command line
// absolute; call first in LLVMFuzzerInitialize.
void AbsolutizeArguments(int* argc, char*** argv);
// Creates a fresh folder (in /dev/shm when it exists, else /tmp), makes it
// the working folder and removes it again at exit. Aborts on failure.
std::string EnterWorkFolder(const char* name);

}  // namespace orvel::fuzz
