// The platform layer: the window, message, timer, drawing, font, sound, library
// and file services the engine was designed around, under our own names.
// Two backends sit behind these functions: SDL2 (a real window) and headless
// (in-memory pixels, virtual time, scripted input). Nothing above this folder
// includes SDL or OS headers; everything goes through here.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host_options.h"

namespace orvel::plat {

// ---------------------------------------------------------------------------
// Backend selection. Configure is called once, before any other service, by
// the engine entry with the options the host passed (null: SDL, defaults).
// Without a Configure call the headless backend is used, so unit tests need
// no set-up. Shutdown releases the backend (window, audio, fonts).
void Configure(const OrvelHostOptions* options);
void Shutdown();
bool IsHeadless();
// The options given to Configure (all zero when none were given).
const OrvelHostOptions& Options();

// ---------------------------------------------------------------------------
// Windows and messages. Message numbers keep their classic values.
using Window = std::uint32_t;  // 0 = no window
constexpr Window kNoWindow = 0;

enum : std::uint32_t {
  kMsgNull = 0x0000,
  kMsgDestroy = 0x0002,
  kMsgSetFocus = 0x0007,   // the window got the keyboard focus (SDL only)
  kMsgKillFocus = 0x0008,  // the window lost it (SDL only)
  kMsgPaint = 0x000F,
  kMsgClose = 0x0010,
  kMsgQuit = 0x0012,
  kMsgKeyDown = 0x0100,
  kMsgKeyUp = 0x0101,
  kMsgChar = 0x0102,
  kMsgTimer = 0x0113,
  kMsgUser = 0x0400,
};

// Virtual-key codes: letters are their upper-case character codes and digits
// '0' to '9' whatever the Shift state.
enum : std::uint32_t {
  kVkBack = 8, kVkTab = 9, kVkReturn = 13, kVkShift = 16, kVkControl = 17,
  kVkMenu = 18, kVkPause = 19, kVkCapital = 20, kVkEscape = 27, kVkSpace = 32,
  kVkPrior = 33, kVkNext = 34, kVkEnd = 35, kVkHome = 36, kVkLeft = 37,
  kVkUp = 38, kVkRight = 39, kVkDown = 40, kVkInsert = 45, kVkDelete = 46,
  kVkNumpad0 = 96, kVkMultiply = 106, kVkAdd = 107, kVkSubtract = 109,
  kVkDecimal = 110, kVkDivide = 111,
  kVkF1 = 112, kVkF2, kVkF3, kVkF4, kVkF5, kVkF6, kVkF7, kVkF8, kVkF9,
  kVkF10, kVkF11, kVkF12 = 123,
};

struct Message {
  Window window = kNoWindow;  // kNoWindow for thread messages
  std::uint32_t message = kMsgNull;
  std::uint64_t wParam = 0;
  std::int64_t lParam = 0;
};

// Returns the message result; the window procedure is called for every
// message dispatched to a window of its class.
using WindowProc = std::int64_t (*)(Window, std::uint32_t, std::uint64_t, std::int64_t);

bool IsClassRegistered(const char* className);
// whiteBackground picks the class's erase colour (black otherwise).
bool RegisterWindowClass(const char* className, WindowProc proc, bool whiteBackground);
// Creates the one main window at 0,0; full screen takes the screen size.
// Returns kNoWindow on failure. Only one window exists at a time.
Window CreateAppWindow(const char* className, const char* title, bool fullScreen, int width,
                       int height);
// Sends kMsgDestroy to the window procedure and removes the window. Drawing
// into a destroyed window afterwards is a harmless no-op.
void DestroyAppWindow(Window window);
bool IsWindowAlive(Window window);
// Default processing: kMsgClose destroys the window; everything else is 0.
std::int64_t DefaultWindowProc(Window window, std::uint32_t message, std::uint64_t wParam,
                               std::int64_t lParam);

// Blocks until a message is available. Returns false when it is the quit
// message (out is still filled), true otherwise. A pending paint comes after
// every queued message, then the tick of a due timer (one per timer, however
// many periods passed), then the quit message.
// Scripted input (a key script, both backends): with the queue empty, the
// next scripted event is queued when no message-pumping sleep is open
// (SetPumpingSleep) or the engine polls for a key (SetInputPolling); a
// wait: line holds it back until its time has passed.
// Headless, time is virtual: an empty queue moves the clock to the next due
// timer or the end of a wait: line, whichever comes first. When the script
// is exhausted (or there is none) where it could deliver, the quit message
// is posted, so every wait ends and the run exits; inside a polled sleep
// only after a timer tick has passed since the last scripted event (the
// engine sees that event first). The quit is posted too when nothing at all
// can arrive any more, and, without a key script, once ten minutes of
// virtual time have passed (a loop of pauses no key can reach). A run whose
// key script is used up and that still waits here a minute of virtual time
// later ends with exit code 3, as at SleepMs; with a time limit from the
// host that limit is the run's budget instead of the minute.
bool GetMessage(Message& out);
// Non-blocking; true when a message was available (removed when asked).
// Delivers scripted input only while the engine polls for a key.
bool PeekMessage(Message& out, bool remove);
// A key-down of a key with a character posts the kMsgChar that belongs to it
// (Backspace 8, Tab 9, Enter 13, Escape 27 and printable characters).
void TranslateMessage(const Message& message);
// Calls the window procedure of the message's window; thread messages and
// messages of a dead window return 0.
std::int64_t DispatchMessage(const Message& message);
bool PostMessage(Window window, std::uint32_t message, std::uint64_t wParam, std::int64_t lParam);
bool PostThreadMessage(std::uint32_t message, std::uint64_t wParam, std::int64_t lParam);
void PostQuitMessage(int exitCode);
// Key state as the platform last saw it (Shift, Control).
bool IsKeyDown(std::uint32_t virtualKey);

// ---------------------------------------------------------------------------
// Timers, sleeping and the clock.
// A timer sends kMsgTimer (wParam = id) to its window every period, when
// nothing else is waiting; setting an existing id restarts it with the new
// period.
bool SetTimer(Window window, std::uint32_t id, std::uint32_t periodMs);
bool KillTimer(Window window, std::uint32_t id);
// Blocks without dispatching anything (headless: advances virtual time).
// A headless run whose key script was used up more than a minute of virtual
// time ago ends here with exit code 3 and a line on standard error, as one
// past its --time-limit does: pauses after the last key take their time,
// but a script looping through them would never wait for input.
void SleepMs(std::uint32_t ms);
// Milliseconds since start (virtual under headless).
std::uint64_t TickCountMs();
struct LocalTime {
  int year, month, day, hour, minute, second, millisecond;
};
// The local time: real under SDL; headless 2000-01-01 12:00:00.000 plus the
// virtual time passed. A time set by the host (--time) replaces the start of
// either clock, which then runs on from it.
LocalTime GetLocalTime();

// ---------------------------------------------------------------------------
// Painting. The client area is a 32-bit surface (bytes blue, green, red, 0),
// rows top-down, that the engine draws into; the backend shows it.
// The settings may place a display anywhere in the int range, inside the
// window or not. Every drawing call here (FillRect, the stretches, the cell
// rows, the text, the caret, the row moves) takes any position and size: it
// clips its rectangle against the client area in one function
// (ClipToSurface, platform_internal.h), in 64-bit numbers, draws what lies
// inside and nothing when that is empty. A new drawing call clips there too.
struct Surface {
  std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;  // pixels per row
};
// The widest or tallest client area a window takes.
constexpr int kMaxClientSide = 16384;
// Null when the window is gone. The pointer stays valid until the next
// resize or the window's destruction; call PresentWindow after drawing.
// The window can be resized (by the player, or a key script's size: line).
// In the SDL backend the client area keeps the size the window was made
// with, and its picture, and is shown scaled to fit the window, its aspect
// kept, with black bars round it (headless, a resize changes nothing). In
// the Windows backend the client area takes the new size: the part that
// stays keeps its pixels, the new part is black, and a kMsgPaint follows.
Surface* GetWindowSurface(Window window);
// Asks for what was drawn to be shown. However often it is asked inside one
// command or timer tick, the window is presented once, when the engine goes
// back to waiting (GetMessage with nothing queued) or sleeps (SleepMs); the
// SDL backend then copies to the screen, the headless one does nothing.
void PresentWindow(Window window);
// How many times the window was presented since Configure (both backends
// count, so tests can hold the presents of a turn to account).
std::uint64_t PresentCount();
// Nanoseconds the window system has spent putting presented pictures on the
// screen since Configure (0 headless): its copy after the engine's drawing,
// so a measurement can tell the two apart.
std::uint64_t ScreenUpdateNs();
// Marks the whole window for repaint: a kMsgPaint is posted once.
void InvalidateWindow(Window window, bool erase);
// Clears the pending paint (begin and end painting).
void ValidateWindow(Window window);
// False, leaving the outputs alone, when the window is gone.
bool GetClientSize(Window window, int* width, int* height);
// The primary screen (headless: 1280 x 1024).
void GetScreenSize(int* width, int* height);
void FillRect(Window window, int x, int y, int w, int h, std::uint32_t pixel);
// Moves the pixels of the rectangle dy rows (up when negative) within it;
// the rows it leaves keep their old pixels. The whole rectangle must lie in
// the client area (else nothing moves and the result is false).
bool MoveRectRows(Window window, int x, int y, int w, int h, int dy);
// Every drawing call (FillRect, the stretches, DrawText, MoveRectRows and
// each hand-out of the surface) takes the next draw serial; a text run
// wholly outside the client area and a refused row move draw nothing and
// take none. DrawnSince tells whether a draw after the serial given may
// have touched the rectangle (true when that is no longer known), so a
// caller that keeps pixels of its own on screen knows whether they are
// still there.
std::uint64_t DrawSerial();
// The sizes are wide, as a display's may be (each at most 2^62).
bool DrawnSince(std::uint64_t serial, int x, int y, std::int64_t w, std::int64_t h);
// Stretches a 32-bit bottom-up buffer (srcW x srcH) into the destination
// rectangle, clipped to the client area. The destination's sides are wide:
// a buffer stretched by an int factor may reach past the int range (each
// side at most 2^62).
void StretchBottomUp(Window window, int dx, int dy, std::int64_t dw, std::int64_t dh, const std::uint32_t* src,
                     int srcW, int srcH);
// A row of count cells side by side from (x, y): cell i shows the bottom-up
// buffer cells[i] (srcW x srcH) with each pixel kx x ky, at x + i * srcW * kx;
// a null buffer leaves its cell as it was. The same pixels as one stretch
// per cell, written a screen row at a time. The row's width is worked out
// wide: a row wider than the int range is drawn wherever its cells lie in
// the client area.
void StretchCellRow(Window window, int x, int y, int kx, int ky, const std::uint32_t* const* cells,
                    int count, int srcW, int srcH);

// ---------------------------------------------------------------------------
// Fonts and text output (monospaced fonts only).
// Stock fonts: system fixed (16, height 15), ANSI fixed (11, height 13), OEM
// fixed (10, height 12). Created fonts of any face have the height asked for
// (0: 15; negative: its magnitude). Under SDL the metrics are those of the
// monospaced TrueType font drawn at that height. Headless (and SDL without
// the font file) the metrics are fixed: height as asked, every width
// (average, maximum, blank) = height x ratio rounded, ratio 9/15 for
// "Courier New", 8/13 for "Courier" and ANSI fixed, 8/12 for OEM fixed and
// 8/15 for everything else ("Fixedsys", system fixed, unknown faces); always
// fixed pitch. So Fixedsys 15 is 8 x 15, Fixedsys 30 is 16 x 30, Courier New
// 15 is 9 x 15 and Courier 13 is 8 x 13.
using Font = std::uint32_t;  // 0 = none
enum : int { kStockOemFixed = 10, kStockAnsiFixed = 11, kStockSystemFixed = 16 };
struct FontMetrics {
  int height = 0;          // cell height in pixels
  int averageWidth = 0;    // average character width
  int maxCharWidth = 0;    // widest character
  int blankWidth = 0;      // width of ' '
  bool fixedPitch = true;
};
// 0 for an id that is not one of the three stock fonts.
Font GetStockFont(int stockId);
// Maps "Fixedsys", "Courier New", "Courier" (and any face) onto a monospaced
// font of the given pixel height. 0 when no face is given.
Font CreateFont(const char* face, int height, int weight);
void DeleteFont(Font font);  // stock fonts are never deleted
bool GetFontMetrics(Font font, FontMetrics& out);
// Draws text in cells of the given width (<= 0: the font's average width),
// each glyph on its background, clipped to the client area. An unknown font
// draws with the system fixed font; a gone window draws nothing.
void DrawText(Window window, Font font, int x, int y, std::string_view text, int cellWidth,
              std::uint32_t textPixel, std::uint32_t backPixel);

// The system caret: one per application, created hidden. The backend shows
// it inverted over the client area when the window is presented (SDL);
// headless only keeps it, so snapshots hold the drawn pixels alone.
bool CreateCaret(Window window, int width, int height);  // width 0: a thin bar
void DestroyCaret();
void SetCaretPos(int x, int y);
void ShowCaret(bool show);
// Where the caret is; false when none exists (visible then false).
bool GetCaretState(bool* visible, int* x, int* y);

// ---------------------------------------------------------------------------
// Message box and system errors.
// Modal, one OK button. The text also goes to the transcript as an "M: "
// line. SDL shows a real box (standard error when that fails, and always
// under a key script, which must not stop at a box); headless writes
// "[caption] text" to standard error.
void MessageBox(const char* text, const char* caption);
// The text of the last failed system call of this thread ("" when none).
std::string SystemErrorText();

// ---------------------------------------------------------------------------
// Headless runner hooks (no effect under SDL unless a transcript is asked).
// Called by text displays as each line completes (tag T, F or S), and for the
// unfinished line when the engine waits (partial = true, written with '>').
// Message boxes write their text with the tag M.
void TranscriptLine(char tag, std::string_view text, bool partial);
// Called when the engine is about to wait for input: displays flush their
// unfinished lines through TranscriptLine.
void SetIdleHook(std::function<void()> hook);
// Returns what a dump: line writes (each display's visible rows, UI mode).
void SetDumpProvider(std::function<std::string()> provider);
// Notes whether any message-pumping sleep is open (pass depth > 0 as the
// sleeps nest): scripted input then waits, so a key is not lost to a pause.
void SetPumpingSleep(bool open);
// Notes the key input is waiting for a key or a line (its wait mode is not
// 0), including a non-blocking key wait polled between the pauses of a
// sleep: scripted input then comes even inside a sleep, where it would
// otherwise wait, and an exhausted script ends the run there.
void SetInputPolling(bool polling);
// Called for each script line the engine runs. In a run the host made
// headless, a script that runs more than 32768 lines with no pause, no wait for
// input (a GetMessage, or a PeekMessage that takes a message) and no
// virtual time passing loops for ever: the run ends with exit code 3 and a
// line on standard error that says so, as a run past its time limit does.
void NoteScriptLine();

// ---------------------------------------------------------------------------
// Wave output: one handle per sound. Blocks written to one handle play one
// after the other in order; blocks of different handles play mixed. When a
// block has played to its end the handle's completion callback is called
// with kWaveMsgDone: under SDL on the audio thread, headless on the window
// thread as virtual time passes the block's end. The callback may write the
// same block again (it then plays on without a gap); it must not block, nor
// reset or close a handle.
using WaveOut = std::uint32_t;  // 0 = none
constexpr WaveOut kNoWaveOut = 0;
constexpr std::uint16_t kWaveFormatPcm = 1;
enum : std::uint32_t { kWaveMsgDone = 0x3BD };

struct WaveFormat {
  std::uint16_t formatTag = 0;
  std::uint16_t channels = 0;
  std::uint32_t samplesPerSec = 0;
  std::uint32_t avgBytesPerSec = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bitsPerSample = 0;
};

// One block of samples. The writer owns the block and its samples and keeps
// both alive until the block's completion has been delivered, or until a
// reset or close of its handle has returned.
struct WaveBlock {
  const std::uint8_t* data = nullptr;
  std::uint32_t length = 0;  // bytes; a partial last sample frame is not played
  std::atomic<std::uint32_t> user{0};  // the writer's own word, free for its callback
};

using WaveDoneProc = void (*)(WaveOut handle, std::uint32_t message, WaveBlock* block);

// Output devices that can be opened (0 when there is no audio at all).
int WaveOutDeviceCount();
// Opens a handle for PCM samples: 1 or 2 channels, 8 (unsigned) or 16
// (signed) bits, any rate above 0, block alignment = channels * bits / 8.
// Any other format, or a device that cannot start, gives kNoWaveOut. The
// name only labels the handle's lines in the sound log.
WaveOut OpenWaveOut(const WaveFormat& format, WaveDoneProc done, const char* name);
// Queues the block behind those already written to the handle. False for a
// bad handle, a block already queued, or during a reset or close.
bool WriteWaveOut(WaveOut handle, WaveBlock* block);
// Stops the handle: every queued block is taken off and its completion is
// delivered on the calling thread before the return, after any completion
// running on the audio thread has finished; none follows later.
bool ResetWaveOut(WaveOut handle);
// Resets the handle when blocks are still queued, then closes it.
bool CloseWaveOut(WaveOut handle);

// ---------------------------------------------------------------------------
// Windows bitmap files (".bmp", any depth the format has). The pixels come
// out as 32-bit pixels (bytes blue, green, red, 0), bottom row first. False
// for a file that cannot be read, is not a bitmap or is larger than
// kMaxBitmapSide on a side; the reason is in the system error text.
constexpr int kMaxBitmapSide = 8192;
struct Bitmap {
  int width = 0, height = 0;
  int bitsPerPixel = 0;
  std::vector<std::uint32_t> pixels;
};
bool LoadBitmapFile(const char* path, Bitmap& out);

// ---------------------------------------------------------------------------
// Library loading (plugins). Null on failure; libraries are never unloaded.
// The path is a file (relative to the working folder or absolute), never a
// name for the system's library search; loading the same file again gives the
// same handle. In the save folder it is reached as every file there is,
// never through a link; one on its way fails the load.
void* LoadLibrary(const char* path);
void* GetLibrarySymbol(void* library, const char* name);

// ---------------------------------------------------------------------------
// Files and folders. Paths are given in their Windows form ("DATA1\\map1.dat");
// "\" becomes "/" and a component missing in exact case resolves to the one
// entry of its folder that matches ignoring case.
//
// The save folder. Save folders come from outside (players pass them on, and
// an archive can carry symbolic links and, on Windows, junctions), so every
// service below reaches a path in the save folder ("save", the folder of
// the working folder; SaveFolderStart in platform_internal.h says which
// paths those are) only through real folders: every part of the path from
// "save" down, "save" itself included, is checked, and a link there makes
// the service fail as for a missing file, the reason (a link on the way) in
// the system error text. A link as the path's last part is never followed
// either: it cannot be opened, listed, copied from, renamed, locked or
// looked into (PathExists and GetPathKind see it, IsDirectory and
// GetFileStamp do not); it can be removed (RemoveFile, as a link) and
// written over (RenameFile and CopyFile replace it). A path in the save
// folder that holds ".." is refused. Outside the save folder the services follow links as the system
// does: a data set's layout is its installer's choice.
// On Linux each folder on the way is opened in turn, without following a
// link, relative to the one before, and the service works through the last
// one; on Windows each folder on the way is opened (never a reparse point)
// and held so that it cannot be moved or replaced until the service is done.
// Either way a link put in place while a service runs is not followed.
constexpr const char* kSaveFolderName = "save";
// The names Windows keeps for its devices, which no file or folder can have
// and which open the device in any folder: also with a blank before the
// extension, or any extension ("nul .txt", "aux.a"), ignoring case.
bool IsWindowsDeviceName(std::string_view name);
std::string MapPath(std::string_view path);
// Opens a file. Text-mode reads ("r" without "b") see CRLF as LF. In the
// save folder only a plain file opens (no folder, device or pipe, judged
// before anything is opened), and an open that keeps the file ("r", "a",
// "r+") or a copy from there takes none above kMaxSaveFileSize, a size no
// save comes near: a crafted one would otherwise be read whole into memory
// or copied for minutes. Either refusal reads as a file that cannot be
// opened.
constexpr std::uint64_t kMaxSaveFileSize = 64u << 20;
std::FILE* OpenFile(const char* path, const char* mode);
bool PathExists(const char* path);
// Which version of a file is there: its identity, size and time of change
// (so a reader can tell a file it has read from one written since). False
// when the file cannot be looked at.
struct FileStamp {
  std::uint64_t device = 0, inode = 0, size = 0;
  std::int64_t changedNs = 0;
  bool operator==(const FileStamp&) const = default;
};
bool GetFileStamp(const char* path, FileStamp& out);
bool IsDirectory(const char* path);
// What path itself is, never what a link in its place points to: nothing,
// a plain file, a folder, a link (on Windows any reparse point), or
// anything else (a pipe, a device, a socket).
enum class PathKind { kNone, kFile, kFolder, kLink, kSpecial };
PathKind GetPathKind(const char* path);
struct DirEntry {
  std::string name;
  bool isDirectory = false;
  bool isLink = false;
  std::uint64_t size = 0;
};
// Lists a folder's entries, "." and ".." included first; false when the
// folder cannot be read.
bool ListDir(const char* path, std::vector<DirEntry>& out);
bool CopyFile(const char* source, const char* target);  // overwrites
bool RemoveFile(const char* path);   // removes a file or a symbolic link
bool RenameFile(const char* from, const char* to);  // replaces an existing target
bool MakeDir(const char* path);
bool RemoveDir(const char* path);  // empty folders only
// Removes a folder tree with the folder itself, each entry reached from the
// folder that holds it (on Linux through the open folders, so no path of
// any length is built, whatever the depth), a link as a link, never
// followed. Goes on past an entry that cannot go; true when the folder
// itself is gone, the last failure's reason in the system error text.
bool RemoveTree(const char* path);
// Whether the last part of path names an existing folder or file under
// another name than its own: on Windows its 8.3 short name ("DEFA~TH4" of
// "Default10"), which a rename or copy by that name would take for the
// folder itself. Always false on Linux.
bool IsShortNameAlias(const char* path);
// Creates a new file for writing in binary mode, only when nothing of that
// name exists yet: an existing file, folder or symbolic link (even one that
// points nowhere) makes it fail, so a write never goes through a link or
// into a file that is not its own. Null on failure, the reason in the
// system error text.
std::FILE* CreateFileExclusive(const char* path);
// Writes out what an open file's buffer holds and waits until the bytes are
// on the disk, so a rename that follows never exposes a file a power cut
// could leave empty. False when the write fails.
bool FlushFile(std::FILE* file);
// Waits until the renames and removals made in a folder are on the disk.
// False when that cannot be made sure (the folder cannot be opened).
bool SyncFolder(const char* path);

// An advisory lock on a file, held until it is released or the process
// ends, however it ends: a killed engine leaves no lock behind. Every other
// lock on the file, of another process or of this one, sees it held.
struct FileLockRecord;
struct FileLockDeleter {
  void operator()(FileLockRecord* lock) const;
};
using FileLock = std::unique_ptr<FileLockRecord, FileLockDeleter>;
// Takes the lock on the file path without waiting, making the file when it
// is missing (never through a link: a link in its place is refused, and in
// the save folder anything but a plain file, before it is opened). Null
// when a lock on it is held already, it cannot be opened or the file system
// cannot lock, the reason in the system error text.
FileLock LockFile(const char* path);
// Whether a lock on the file path is held now; false when there is no file
// (or, in the save folder, anything but a plain file, which is not opened).
bool IsFileLocked(const char* path);
// For tests: every LockFile then fails as on a file system that cannot lock
// files (the reason in the system error text says so).
void SetFileLocksUnsupported(bool unsupported);

// Fault injection for tests. The changing file operations (OpenFile for
// writing, CreateFileExclusive, FlushFile, CopyFile, RenameFile, RemoveFile,
// MakeDir, RemoveDir, and LockFile when it makes its file) are counted from
// this call: the one after `count` more fails
// with an I/O error, and with `sticky` every later one too, as if the
// process had been killed there and nothing more reached the disk. A
// negative count lifts the fault. Returns whether the fault it replaces
// made an operation fail.
bool SetFileFault(long count, bool sticky);

}  // namespace orvel::plat
