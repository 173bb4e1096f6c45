// The engine's exports for plugin libraries, all with C linkage. A plugin
// may call them only from inside the engine's calls into it (its
// APIPlugInMain or APIPlugInCommand); at any other time they refuse (null
// or 0) without touching the game. A plugin library exports
//   int APIPlugInMain(void);                          non-zero: ready
//   const char* APIPlugInCommand(const char* text);   an answer, or null
#pragma once

#ifndef ORVEL_EXPORT
#define ORVEL_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Prints the line "APIAppTest"; the print result.
ORVEL_EXPORT int APIAppTest(void);
// Prints the text as it is, with a line end when newline is non-zero.
ORVEL_EXPORT int APIMessage(const char* text, char newline);
// One of the engine's named queries; the answer is valid until the next
// call, null when there is none.
ORVEL_EXPORT const char* APICommand(const char* name, int argc, char** argv);
// Runs one script command on the game's built-in engine: 1 when it succeeded.
ORVEL_EXPORT int APIScriptCommand(const char* name, int argc, char** argv);

#ifdef __cplusplus
}
#endif
