// The Windows headers for the Windows backend, with the macros that would
// rename our own services (GetMessage, CreateFont, ...) taken away again.
// Inside namespace orvel::plat every Windows call is written with "::" so
// that it never reaches the service of the same name.
#pragma once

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

}  // namespace orvel::plat::win32
