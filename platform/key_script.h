// The headless runner's side of the platform: the key script (a recording of
// input, one event a line), the transcript and the sound log. Private to
// platform/; the SDL backend replays key scripts too.
#pragma once

#include <cstdint>
#include <string>

#include "platform/host_options.h"
#include "platform/platform.h"

namespace orvel::plat {

enum class ScriptStep { kDelivered, kWaiting, kExhausted };

// Reads the key script (null or "" loads nothing); relative dump: and snap:
// files are written below outputDir (null or "": the working folder). A
// missing file or a bad line is reported by the host before the engine starts.
bool LoadKeyScript(const char* path, const char* outputDir);
// Delivers the next scripted event into the queue, runs a dump:/snap: line,
// or reports a running wait: (whose end ScriptWaitDeadline gives).
ScriptStep NextScriptStep(std::uint64_t nowMs);
std::uint64_t ScriptWaitDeadline();
// True once every line of the script has been delivered or run.
bool ScriptDone();
// The virtual time at which a loaded key script was used up: its last event
// delivered or run, or the end of a last wait: line. UINT64_MAX while events
// are left and when no script was loaded.
std::uint64_t ScriptUsedUpAt();

void OpenRunnerLogs(const OrvelHostOptions& options);
// Writes the unfinished lines one last time and closes the logs.
void FinishRunner();
// The dump text of the text displays (from the provider the engine set).
std::string CurrentDump();
// One line of the sound log ("open", "play", ... and the sound's path).
void SoundLogLine(const char* event, const char* path);
// Writes the client area as a PNG file when the name ends in ".png" (any
// case), otherwise as a 24-bit BMP file; false when it cannot.
bool WriteSnapshot(const char* path);
// Writes a picture (top row first) as a 24-bit BMP file; false when it cannot.
bool WriteBmpFile(const char* path, const Surface& picture);
// Writes a picture (top row first) as an RGB PNG file; false when it cannot.
// Each backend has its own (the SDL one through SDL_image).
bool WritePngFile(const char* path, const Surface& picture);

}  // namespace orvel::plat
