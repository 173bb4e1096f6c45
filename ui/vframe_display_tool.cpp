// The vector frame display: a test bench for first-person vector frames.
// Every render reads "VFDisplay.cfg" and "VFSET.dat" of the data set
// afresh, so an author can edit them and press Enter again.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "framework/app_window.h"
#include "framework/data_file_reader.h"
#include "framework/file_utils.h"
#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "graphics/b_array.h"
#include "graphics/screen_image.h"
#include "graphics/v_frame.h"
#include "graphics/v_frame_loader.h"
#include "graphics/v_frame_renderer.h"
#include "platform/platform.h"
#include "ui/dev_tools.h"

namespace orvel {
namespace {

constexpr int kMaxBufferSide = 4096;
// Past this many halvings nothing of a frame is left to see; bounding the
// distances keeps a wild DIST from drawing for ever.
constexpr int kMaxDistance = 255;

// The size and place of the last render, for the empty buffer at the end.
CVFDisplaySettings gShown;

// Succeeds only when every number asked for was read. Text after the numbers is ignored, so "12
// abc" gives 12. With two asked for and one present it returns false, though a has already been
// written.
bool ReadInts(const char* text, int* a, int* b = nullptr) {
  if (!text) return false;
  return b ? std::sscanf(text, "%d %d", a, b) == 2 : std::sscanf(text, "%d", a) == 1;
}

// The range is checked on an int first, so that -1 or 70000 is refused instead of wrapping into
// another frame id.
bool ReadId(const char* text, std::uint16_t* id) {
  int value = 0;
  if (!ReadInts(text, &value) || value < 0 || value > 65535) return false;
  *id = CheckedCast<std::uint16_t>(value);
  return true;
}

bool ReadIdPair(const char* text, std::uint16_t* a, std::uint16_t* b) {
  int x = 0, y = 0;
  if (!ReadInts(text, &x, &y) || x < 0 || x > 65535 || y < 0 || y > 65535) return false;
  *a = CheckedCast<std::uint16_t>(x);
  *b = CheckedCast<std::uint16_t>(y);
  return true;
}

bool ReadAnimFrames(const char* text, CVFDisplaySettings& s) {
  int count = 0, used = 0;
  // %n stores how many characters were read and does not add to the result of sscanf, so 1 means
  // the count was found. Each read starts where the last one stopped: for "2 10 11" used is 1,
  // then 3 and 3, giving the ids 10 and 11.
  if (!text || std::sscanf(text, "%d%n", &count, &used) != 1) return false;
  if (count <= 0 || count > CVFDisplaySettings::kMaxAnimFrames) return false;
  const char* p = text + used;
  for (int i = 0; i < count; ++i) {
    int id = 0;
    if (std::sscanf(p, "%d%n", &id, &used) != 1 || id < 0 || id > 65535) return false;
    s.animFrames[i] = CheckedCast<std::uint16_t>(id);
    p += used;
  }
  s.animCount = count;
  return true;
}

// One line of VFDisplay.cfg; false for a value that cannot be read.
bool ApplyLine(CVFDisplaySettings& s, const char* key, const char* value) {
  int a = 0, b = 0;
  if (std::strcmp(key, "DIST:") == 0) {
    if (!ReadInts(value, &a) || a < 0 || a > kMaxDistance) return false;
    s.wallsDistance = a;
    // DIST also moves the test distance: DIST 4 puts walls at 0 to 3, the centre wall at 4 and the
    // test frame at 3. A TESTFRDIST line must therefore come after DIST, or its range is
    // overwritten here. DIST 0 gives -1, which LoadVFDisplayConfig clamps to 0.
    s.testFirst = s.testLast = a - 1;
    return true;
  }
  if (std::strcmp(key, "SHOWLWALLS:") == 0) return ReadInts(value, &s.showLeft);
  if (std::strcmp(key, "SHOWRWALLS:") == 0) return ReadInts(value, &s.showRight);
  if (std::strcmp(key, "SHOWCWALL:") == 0) return ReadInts(value, &s.showCentre);
  if (std::strcmp(key, "TESTFRID:") == 0) return ReadId(value, &s.testFrame);
  if (std::strcmp(key, "TESTFRDIST:") == 0) {
    if (!ReadInts(value, &a, &b) || a < 0 || a > kMaxDistance || b > kMaxDistance) return false;
    s.testFirst = a;
    // A second number below the first gives a single distance: "5 2" tests distance 5 alone.
    s.testLast = std::max(a, b);
    return true;
  }
  if (std::strcmp(key, "CWALLID:") == 0) return ReadId(value, &s.centreWall);
  if (std::strcmp(key, "LWALLID:") == 0) return ReadIdPair(value, &s.leftWall, &s.leftEnd);
  if (std::strcmp(key, "RWALLID:") == 0) return ReadIdPair(value, &s.rightWall, &s.rightEnd);
  if (std::strcmp(key, "AFRAMES:") == 0) return ReadAnimFrames(value, s);
  if (std::strcmp(key, "ADELAY:") == 0) return ReadInts(value, &s.animDelayMs) && s.animDelayMs >= 0;
  if (std::strcmp(key, "ROFFSET:") == 0) return ReadInts(value, &s.renderOffsetX, &s.renderOffsetY);
  if (std::strcmp(key, "SIZE:") == 0)
    return ReadInts(value, &s.width, &s.height) && s.width > 0 && s.height > 0 &&
           s.width <= kMaxBufferSide && s.height <= kMaxBufferSide;
  // The place is scaled for the screen: held to a range that product fits.
  if (std::strcmp(key, "POS:") == 0)
    return ReadInts(value, &s.posX, &s.posY) && std::abs(s.posX) <= kMaxBufferSide &&
           std::abs(s.posY) <= kMaxBufferSide;
  if (std::strcmp(key, "BORDER:") == 0) return ReadId(value, &s.borderFrame);
  return true;  // other keys are skipped
}

bool ReadConfig(int dataSet, CVFDisplaySettings& s) {
  const std::string path = "DATA" + std::to_string(dataSet) + "\\VFDisplay.cfg";
  // A data set without the file is shown with the default settings. A value that cannot be read is
  // a failure and ends the read at that line.
  if (!FileExists(path.c_str())) return true;
  CDataFileReader reader;
  if (!reader.Open(path.c_str())) return true;
  while (const char* keyword = reader.NextKeyword()) {
    if (!*keyword) break;
    const std::string key = keyword;
    const char* rest = reader.ReadRestOfLine();
    if (!ApplyLine(s, key.c_str(), rest ? rest : "")) return false;
  }
  return true;
}

// One picture of the render: every frame id must be in the set.
class CVFPicture {
 public:
  CVFPicture(const CVFDisplaySettings& s, CBArray& buffer, CVFrameRenderer& renderer, CVFrameSet* set)
      : s_(s), buffer_(buffer), renderer_(renderer), set_(set) {}

  bool Draw(std::uint16_t animFrame) {
    // Cleared for each picture, so that one animation frame does not stay under the next.
    buffer_.Fill(0);
    if (s_.borderFrame) {
      const CVFrame* border = Frame(s_.borderFrame);
      if (!border || !renderer_.DrawVFrame(border, 0, 0, 1.0f, 1.0f, 0)) return false;
    } else if (!DrawBufferEdges(&buffer_)) {
      return false;
    }
    if (!Walls(s_.showLeft, s_.leftWall, s_.leftEnd) || !Walls(s_.showRight, s_.rightWall, s_.rightEnd))
      return false;
    if (s_.showCentre && s_.centreWall && !AtDistance(s_.centreWall, s_.wallsDistance)) return false;
    // Drawn after the walls, into the same buffer; id 0 stands for no frame. A frame that cannot
    // be found or drawn ends the picture before it is displayed.
    for (int d = s_.testFirst; d <= s_.testLast; ++d) {
      if (s_.testFrame && !AtDistance(s_.testFrame, d)) return false;
      if (animFrame && !AtDistance(animFrame, d)) return false;
    }
    return DisplayCBArray(&buffer_, s_.scale * s_.posX, s_.scale * s_.posY, s_.scale) != 0;
  }

 private:
  // A null set fails only when a frame is looked up, so settings that name no frame can still be
  // drawn.
  const CVFrame* Frame(std::uint16_t id) const { return set_ ? set_->Find(id) : nullptr; }

  bool AtDistance(std::uint16_t id, int n) {
    const CVFrame* frame = Frame(id);
    return frame && DrawVFDistance(frame, n);
  }

  bool DrawVFDistance(const CVFrame* frame, int n) {
    const VFPlacement at = PlaceAtDistance(s_.renderOffsetX, s_.renderOffsetY, s_.stepOffsetX,
                                           s_.stepOffsetY, n);
    return renderer_.DrawVFrame(frame, at.x, at.y, at.scale, at.scale, 0) != 0;
  }

  bool Walls(int show, std::uint16_t wall, std::uint16_t end) {
    if (!show || !wall) return true;
    for (int d = 0; d < s_.wallsDistance; ++d)
      if (!AtDistance(wall, d)) return false;
    // The end piece shares the distance of the last wall; at distance 0 there is no wall, and so
    // no end.
    return !end || s_.wallsDistance < 1 || AtDistance(end, s_.wallsDistance - 1);
  }

  const CVFDisplaySettings& s_;
  CBArray& buffer_;
  CVFrameRenderer& renderer_;
  CVFrameSet* set_;
};

}  // namespace

CVFDisplaySettings InitVFDisplay() { return CVFDisplaySettings(); }

// Puts a cleared buffer over the place of the last render, using the size, position and scale kept
// in gShown.
int ShowVFDisplay() {
  CBArray empty;
  if (!empty.Init(gShown.width, gShown.height, 4)) return 0;
  empty.Fill(0);
  return DisplayCBArray(&empty, gShown.scale * gShown.posX, gShown.scale * gShown.posY, gShown.scale);
}

int LoadVFDisplayConfig(int dataSet, int distanceShift) {
  CVFDisplaySettings s = InitVFDisplay();
  if (!ReadConfig(dataSet, s)) return 0;
  // Checked only after the whole file is read, as SIZE may come after ROFFSET. With a width of 320
  // the offsets 0 to 319 are kept; others are reported and replaced, and the render goes on.
  if (s.renderOffsetX < 0 || s.renderOffsetX >= s.width) {
    PrintLineF("ERROR: Invalid X offset of %d, resetting to 0", s.renderOffsetX);
    s.renderOffsetX = 0;
  }
  if (s.renderOffsetY < 0 || s.renderOffsetY >= s.height) {
    PrintLineF("ERROR: Invalid Y offset of %d, resetting to 0", s.renderOffsetY);
    s.renderOffsetY = 0;
  }
  // Stored before the steps that can still fail. A config that could not be read leaves the
  // earlier settings in place.
  gShown = s;
  CBArray buffer;
  CVFrameRenderer renderer;
  if (!buffer.Init(s.width, s.height, 4) || !renderer.SetTarget(&buffer)) return 0;
  const std::string folder = "DATA" + std::to_string(dataSet);
  std::unique_ptr<CVFrameSet, void (*)(CVFrameSet*)> set(LoadCreateVFrameSet(folder.c_str(), "VFSET.dat"),
                                                         FreeVFrameSet);
  renderer.SetVFrameSet(set.get());
  s.wallsDistance = std::clamp(s.wallsDistance + distanceShift, 0, kMaxDistance);
  // Only a single test distance moves with the shift; a longer range stays put. DIST 4 with a
  // shift of 2 gives walls at 0 to 5 and the test frame at 5.
  if (s.testFirst == s.testLast) {
    s.testFirst = s.testLast = std::clamp(s.testFirst + distanceShift, 0, kMaxDistance);
  }
  CVFPicture picture(s, buffer, renderer, set.get());
  if (s.animCount == 0) return picture.Draw(0) ? 1 : 0;
  for (int i = 0; i < s.animCount; ++i) {
    if (!picture.Draw(s.animFrames[i])) return 0;
    // The delay falls between frames, not after the last. Quitting during it returns 1, so the
    // caller reports no error.
    if (i + 1 < s.animCount) {
      ASleep(static_cast<std::uint32_t>(s.animDelayMs));
      if (IsQuitting()) return 1;
    }
  }
  return 1;
}

int VectorFrameDisplay(int dataSet) {
  // Auto pause is off while the tool runs and comes back at the end only if it was on, so the loop
  // must be left by break, not by return.
  const int autoPause = GetAutoPause();
  SetAutoPause(0);
  // Forgets the place of an earlier session, so that Escape before the first render uses the
  // defaults.
  gShown = InitVFDisplay();
  PrintLine("*** Vector Frame Display ***");
  PrintLine("RETURN: Display");
  PrintLine("ESCAPE: Exit");
  int shift = 0;
  for (;;) {
    const int key = InputKey();
    if (IsQuitting()) break;
    bool render = false;
    if (key == plat::kVkReturn) {
      PrintNewLine();
      PrintLine("Displaying");
      render = true;
    } else if (key == plat::kVkUp || key == plat::kVkDown) {
      // The shift lasts across renders and a change of data set. It is not bounded here;
      // LoadVFDisplayConfig clamps the distances that result.
      shift += key == plat::kVkUp ? 1 : -1;
      PrintNewLine();
      PrintLineF("POS: +%d", shift);
      render = true;
    } else if (key == 'D') {
      PrintNewLine();
      PrintF("Data ID? ");
      PrintNewLine();
      unsigned short id = 0;
      // Nothing is drawn yet: the new data set is read at the next Enter or arrow key.
      if (InputUShort(&id)) dataSet = id;
    } else if (key == plat::kVkEscape) {
      ShowVFDisplay();
      break;
    }
    if (render && !LoadVFDisplayConfig(dataSet, shift)) PrintLine("ERROR in display");
  }
  if (autoPause) SetAutoPause(1);
  return 1;
}

}  // namespace orvel
