// The Windows headers for the Windows backend, with the macros that would
// rename our own services (GetMessage, CreateFont, ...) taken away again.
// Inside namespace orvel::plat every Windows call is written with "::" so
// that it never reaches the service of the same name.
#pragma once

#include <functional>

#include "platform/platform_internal.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <mmsystem.h>

#undef CopyFile
#undef CreateFont
#undef CreateWindow
#undef DispatchMessage
#undef DrawText
#undef GetMessage
#undef LoadLibrary
#undef MessageBox
#undef PeekMessage
#undef PostMessage
#undef PostThreadMessage

namespace orvel::plat::win32 {

// The errno-style code of a failed Windows call, for SystemErrorText.
int ErrnoOf(DWORD error);
// Notes the calling thread's last Windows error.
void NoteLastError();
// Runs use, a reader of the system that takes only a name, on the file at
// path: in the save folder with the folders on the way and the file itself
// held through the walk until it is done, so the name reaches that very
// file. False (the reason noted) when the walk or the file refuses it;
// else what use gives.
bool WhileFileHeld(const char* path, const std::function<bool()>& use);

}  // namespace orvel::plat::win32
