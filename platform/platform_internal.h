// Shared state of the platform layer and the seam between the common message
// machinery (platform.cpp) and the two backends. Private to platform/.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace orvel::plat {

// Records errno-style failures for SystemErrorText.
void NoteSystemError(int code);
// The failure noted when a file service refuses a path in the save folder
// because a link stands on its way (SystemErrorText says so).
constexpr int kLinkRefused = -1000;
// The failure noted when a file in the save folder is no plain file (a
// pipe, a device, a socket), judged before it is opened.
constexpr int kNotPlainFile = -1001;
// The failure noted when the file system cannot lock a file.
constexpr int kLockUnsupported = -1002;
// Where the part of path below the working folder begins when the path
// lies in the save folder (kSaveFolderName): its first named part is that
// folder, or its parts, ".." worked out by name, begin with it. An absolute
// path counts only inside the working folder cwd, and one relative to a
// drive ("C:save") only on the working folder's drive. Separators are "/"
// and "\"; names are compared ignoring case where the system ignores it
// (and, on Linux, because the services fold case), and "save" with trailing
// dots or blanks, which Windows drops, is the save folder too. npos for any
// other path.
std::size_t SaveFolderStart(std::string_view path, std::string_view cwd, bool ignoreCase);
// Whether the file services reach path only through the walk of the save
// folder (SaveFolderStart on this system's spelling of the path).
bool InSaveFolder(std::string_view path);
// What the file services of both systems keep of reaching a path: whether
// it lies in the save folder, and why it cannot be reached (0: it can).
class PathReach {
 public:
  bool ok() const { return error_ == 0; }
  // Notes why the path cannot be reached; false.
  bool Refuse() const {
    NoteSystemError(error_);
    return false;
  }
  bool guarded() const { return guarded_; }

 protected:
  int error_ = 0;
  bool guarded_ = false;
};
// The kinds of changing file operation, as the fault injection and the
// test hook count them.
enum class FileOp { kOpen, kWrite, kRename, kUnlink, kMakeDir, kRemoveDir };
// Whether the next changing file operation, of kind op on path (null when
// it has none), may reach the disk (false, with an I/O error noted, once
// the fault set by SetFileFault fires).
bool FileChangeAllowed(FileOp op, const char* path);
// Ends the process at once, as kill -9 does, or stops it until it is told
// to go on (where the system can; the test hook of FileChangeAllowed).
void SignalSelf(bool stop);
// Waits until what the file's descriptor holds is on the disk (after the
// stdio buffer was written out). False, with errno, on failure.
bool SyncFileData(std::FILE* file);
// Logs a draw into the rectangle under the next draw serial (DrawnSince);
// the sizes are wide (each at most 2^62), as the clip's are.
void NoteDrawn(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h);

// The one clip of every drawing primitive (FillRect, the stretches, the
// cell rows, the text runs of every backend, the caret, the row moves):
// the part of the rectangle of w x h pixels at (x, y) that lies in the
// surface, as the columns x0 to x1 - 1 of the rows y0 to y1 - 1. The
// settings place a display anywhere in the int range, so the ends are
// worked out in 64 bits (x, y, w and h each within +-2^62) and no sum can
// overflow; a size of 0 or less, or a rectangle wholly outside, gives an
// empty clip, and the primitive then draws nothing. The ends of a clip that
// is not empty lie in the surface, so any position between them, and its
// distance from x or y, fits in an int. A new primitive takes its
// rectangle from here before it touches a pixel.
struct PixelClip {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
  int Width() const { return x1 - x0; }
  int Height() const { return y1 - y0; }
};
PixelClip ClipToSurface(const Surface& surface, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h);

// A font as the engine asked for it; the backend decides how it looks.
struct FontFace {
  int stockId = 0;   // kStock..., or 0 for a created font
  std::string face;  // "Fixedsys", "Courier New", ...; empty for stock fonts
  int height = 0;    // requested cell height in pixels
  int weight = 0;    // 0 or 400 normal, 700 bold
};

// The size a bitmap file's header declares (the file read from its start);
// false when it is not a bitmap header or a side is outside 1 to
// kMaxBitmapSide.
bool BitmapHeaderSize(std::FILE* file, int* width, int* height);
// Opens the file and reads that size; the open file is handed back at its
// start, so the system's reader reads the file whose header was checked
// (opened through the walk of the save folder, never through a link there)
// rather than whatever bears that name by then. Null (the reason noted)
// when the file cannot be read or its header is not a sane one.
std::FILE* OpenBitmapFile(const char* path, int* width, int* height);
// The same, closing the file: false where OpenBitmapFile gives null.
bool CheckBitmapFile(const char* path, int* width, int* height);

// The caret as the engine last set it; backends with a screen draw it.
struct CaretState {
  bool exists = false;
  bool visible = false;
  int x = 0, y = 0, width = 0, height = 0;
};
const CaretState& Caret();
// Inverts the visible caret's pixels in the surface: a backend with a
// screen does it on the way there, and again after, to take it away.
void InvertCaret(Surface& surface);

// The coverage (0 to 255) of pixel (cx, cy) of a text cell cellWidth wide
// showing c in the font, as DrawText draws it (an unknown font is the
// system font's): the backend's GlyphCoverage.
unsigned GlyphCoverage(Font font, unsigned char c, int cx, int cy, int cellWidth);
// Fixed metrics per face and height (headless, and SDL without a font file).
FontMetrics FixedFontMetrics(const FontFace& face);
// Whether pixel (cx, cy) of a cell of the given size showing c is ink in the
// built-in bitmap font (its glyph scaled to the cell); false outside the cell.
bool BitmapGlyphInk(unsigned char c, int cx, int cy, int cellWidth, int cellHeight);
// Draws text with the built-in bitmap font into cells of the given size.
void DrawBitmapText(Surface& surface, int x, int y, std::string_view text, int cellWidth,
                    int cellHeight, std::uint32_t textPixel, std::uint32_t backPixel);

// What differs between the backends. The message queue, timers, window
// registry and key script live in platform.cpp and are shared.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual bool IsHeadless() const = 0;
  virtual std::uint64_t NowMs() = 0;
  // Blocks until external events may have arrived or deadlineMs passes
  // (UINT64_MAX: no deadline). Headless moves its clock to the deadline.
  virtual void WaitEvents(std::uint64_t deadlineMs) = 0;
  virtual void Sleep(std::uint32_t ms) = 0;
  virtual LocalTime LocalNow() = 0;
  virtual bool OpenWindow(const char* title, bool fullScreen, int width, int height) = 0;
  virtual void CloseWindow() = 0;
  virtual void ScreenSize(int* width, int* height) = 0;
  // The client-area pixels (top-down rows).
  virtual Surface* WindowSurface() = 0;
  // Shows the client area now (headless: nothing). Called only through
  // FlushPresent, once the engine goes back to waiting.
  virtual void Present() = 0;
  // Asks for a new window size (a key script's size: line). The SDL
  // backend's client area keeps its size and picture and is shown scaled to
  // fit the window; headless there is no window, so nothing changes; the
  // Windows backend's client area takes the new size (ResizeClientPixels).
  virtual void RequestWindowSize(int width, int height) = 0;
  // Something was drawn (or the surface was handed out to be drawn into):
  // the window is shown the next time the engine waits.
  void MarkDirty() { dirty_ = true; }
  // Presents when something was drawn since the last present; true then.
  bool FlushPresent() {
    if (!dirty_) return false;
    dirty_ = false;
    Present();
    return true;
  }
  // Nanoseconds the window system spent taking presented pictures onto the
  // screen (its own copy, after ours), since the backend was made.
  std::uint64_t ScreenUpdateNs() const { return screenUpdateNs_; }
  virtual void ShowMessageBox(const char* text, const char* caption) = 0;
  // Fonts: the defaults are the fixed metrics and the bitmap font.
  virtual FontMetrics MetricsOf(const FontFace& face) { return FixedFontMetrics(face); }
  virtual void DrawTextRun(Surface& surface, const FontFace& face, int x, int y,
                           std::string_view text, int cellWidth, std::uint32_t textPixel,
                           std::uint32_t backPixel) {
    DrawBitmapText(surface, x, y, text, cellWidth, MetricsOf(face).height, textPixel, backPixel);
  }
  // How much of pixel (cx, cy) of a text cell cellWidth wide the glyph of c
  // covers in the face, 0 (background) to 255 (text), as DrawTextRun puts
  // it there: the font's own data, for checks of where a run's cells land.
  virtual unsigned GlyphCoverage(const FontFace& face, unsigned char c, int cx, int cy, int cellWidth) {
    return BitmapGlyphInk(c, cx, cy, cellWidth, MetricsOf(face).height) ? 255 : 0;
  }

 protected:
  void AddScreenUpdateTime(std::int64_t ns) {
    if (ns > 0) screenUpdateNs_ += static_cast<std::uint64_t>(ns);
  }

 private:
  bool dirty_ = false;
  std::uint64_t screenUpdateNs_ = 0;
};

// The backend in use (created on first need).
Backend& CurrentBackend();
std::unique_ptr<Backend> MakeHeadlessBackend();
std::unique_ptr<Backend> MakeSdlBackend();  // null when SDL cannot start
std::unique_ptr<Backend> MakeWin32Backend();  // the Windows build's window backend

// Copies what the two pictures have in common (their top-left part).
void CopyPicture(const Surface& from, Surface& to);
// Destination columns x0 to x1 of a row from a source row, each source pixel
// kx wide; offset is x0's distance from where the source row starts (wide:
// a cell of a wide row may start far left of the client area).
void WidenPixelRow(std::uint32_t* dst, int x0, int x1, const std::uint32_t* srcRow, std::int64_t offset, int kx);
// Gives a backend's client pixels a new size: what stays in both keeps its
// picture, the rest is black, and the window is marked for repaint.
void ResizeClientPixels(std::vector<std::uint32_t>& pixels, Surface& surface, int width, int height);

// The main window's handle (kNoWindow when there is none).
Window CurrentWindow();
// Posts a message from a backend's event translation (keys, close).
void QueueMessage(const Message& message);
// The local time of the machine.
LocalTime RealLocalTime();

}  // namespace orvel::plat
