// The sound test, the bitmap conversion and the image viewer: tools that
// let an author hear a sound set and turn bitmaps into cell-array images.
#include <cstdio>
#include <memory>
#include <string>

#include "framework/app_window.h"
#include "framework/file_utils.h"
#include "framework/sound_set.h"
#include "framework/text_facade.h"
#include "framework/vpi_list.h"
#include "graphics/b_array.h"
#include "graphics/screen_image.h"
#include "platform/platform.h"
#include "ui/dev_tools.h"

namespace orvel {
namespace {

// The loaded bitmap and its converted image are drawn at the same scale, so the two can be
// compared by eye.
constexpr int kImageScale = 4;

enum SoundMode { kModeWait = 1, kModeBackground = 2, kModeLoop = 3, kModeStop = 4 };

// The heading is printed before the call, so it is already out when the sound starts; the result
// line follows once PlaySoundByID returns. Stopping goes through the same call, with kModeStop as
// the mode.
void PlayReport(CVPIList* set, std::uint16_t id, int mode, const char* heading, const char* failure) {
  PrintLine(heading);
  PrintLine(PlaySoundByID(set, id, mode) ? "Done" : failure);
}

// Repaints the window, so the text display covers what a tool drew.
void RepaintWindow() {
  ForceRepaint();
  SendPaint();
}

}  // namespace

// Runs the key loop on one sound set that this function owns, starting with data set 1 and sound
// 1. The set is deleted on leaving the loop and before another is loaded.
int SoundTest() {
  PrintLine("*** Sound Test ***");
  CVPIList* set = LoadDataSoundSet(1);
  if (!set) {
    PrintLine("Could not create sound set");
    return 1;
  }
  static const char* const kMenu[] = {"RETURN: Play",          "ESCAPE: Exit",
                                      "A: Play Asynchronous",  "S: Play Synchronous",
                                      "C: Play Continual",     "X: Stop Continual",
                                      "I: Select ID",          "L: Load data ID"};
  for (const char* line : kMenu) PrintLine(line);
  std::uint16_t id = 1;
  for (;;) {
    const int key = InputKey();
    // Checked before the key is acted on, so that no sound is started once the program is
    // quitting.
    if (IsQuitting()) break;
    switch (key) {
      case plat::kVkReturn: PlayReport(set, id, kModeWait, "Playing...", "Could not play sound object"); break;
      case 'S': PlayReport(set, id, kModeWait, "Playing synchronous...", "Could not play sound object"); break;
      case 'A':
        PlayReport(set, id, kModeBackground, "Playing asynchronous...", "Could not play sound object");
        break;
      case 'C': PlayReport(set, id, kModeLoop, "Playing continual...", "Could not play sound object"); break;
      case 'X': PlayReport(set, id, kModeStop, "Stopping continual...", "Could not stop sound object"); break;
      case 'I': {
        PrintF("ID? ");
        unsigned short typed = 0;
        // The former ID stays in use when no number is entered.
        if (InputUShort(&typed)) id = typed;
        break;
      }
      case 'L': {
        PrintF("Data ID? ");
        unsigned short dataSet = 0;
        // This leaves only the switch, so the current set stays loaded when no number is entered.
        if (!InputUShort(&dataSet)) break;
        PrintLine("Loading ...");
        // The old set goes before the new one is loaded. If that load fails there is no set to go
        // back to, and the test ends.
        DeleteSoundSet(set);
        set = LoadDataSoundSet(dataSet);
        if (!set) {
          PrintLine("Could not create sound set");
          return 1;
        }
        PrintLine("Done");
        break;
      }
      default: break;
    }
    // Tested outside the switch, where a break leaves the loop and reaches the deletion below.
    if (key == plat::kVkEscape) break;
  }
  DeleteSoundSet(set);
  return 1;
}

// Loads the bitmap, draws it at once in the window's corner and copies its size and pixels into a
// new image. Null means that the file could not be loaded or the image could not be filled; in the
// second case the bitmap has been drawn all the same.
std::unique_ptr<CBArray> LoadBitmapToBArray(const char* fileName) {
  plat::Bitmap bitmap;
  // The file the author typed, wherever it is.
  if (!plat::LoadBitmapFile(fileName, bitmap)) return nullptr;
  // The pixels are viewed as bytes, four to a cell, which matches the 4 given to Init. The pointer
  // is valid only while bitmap lives.
  const auto* bytes = reinterpret_cast<const unsigned char*>(bitmap.pixels.data());
  DisplayScaledBitmap(bytes, bitmap.width, bitmap.height, 0, 0, kImageScale, kImageScale);
  auto image = std::make_unique<CBArray>();
  if (!image->Init(bitmap.width, bitmap.height, 4) || !image->SetData(bytes)) return nullptr;
  return image;
}

// Repeats until an empty name or a quit. For the name "tree" it reads tree.bmp and writes
// tree.til.
int BitmapConversion() {
  PrintLine("*** Bitmap Conversion ***");
  const char* heading = nullptr;
  for (;;) {
    if (heading) PrintLine(heading);
    // A heading carries an error from the last round and is shown once, above the next prompt.
    heading = nullptr;
    PrintLine("Enter filename (no extension)");
    PrintF("> ");
    const std::string name = InputLine(0);
    if (name.empty() || IsQuitting()) break;
    PrintF("Converting bitmap ... ");
    const std::string bmp = name + ".bmp";
    std::unique_ptr<CBArray> image = LoadBitmapToBArray(bmp.c_str());
    if (!image) {
      PrintLineF("ERROR: Could not convert %s", bmp.c_str());
      continue;
    }
    PrintLine("DONE");
    PressAnyKey();
    // Takes away the bitmap drawn while loading, so what appears next is the converted image.
    RepaintWindow();
    PrintF("Displaying converted image ... ");
    if (!DisplayCBArray(image.get(), 0, 0, kImageScale)) {
      heading = "ERROR: Could not display";
      // An image that cannot be displayed is not saved either.
      continue;
    }
    PrintLine("DONE");
    const std::string til = name + ".til";
    if (!image->Save(til.c_str(), CSafeFileWriter::Target::kNamedFile)) heading = "ERROR: Could not save converted image";
  }
  return 1;
}

// Unlike the conversion, this takes the name as typed, extension included. One image object is
// reused for the files loaded in turn.
int ImageViewer() {
  PrintLine("*** Image Viewer ***");
  CBArray image;
  const char* heading = nullptr;
  for (;;) {
    if (heading) PrintLine(heading);
    heading = nullptr;
    PrintLine("Enter filename or <return> to exit");
    PrintF("> ");
    const std::string name = InputLine(0);
    if (name.empty() || IsQuitting()) break;
    if (!image.Load(name.c_str())) {
      PrintLineF("ERROR: Could not load %s", name.c_str());
      continue;
    }
    if (!DisplayCBArray(&image, 0, 0, kImageScale)) heading = "ERROR: Could not display image";
  }
  return 1;
}

}  // namespace orvel
