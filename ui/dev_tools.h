// The developer tools for scenario authors: the vector frame display, the
// sound test, the bitmap conversion, the image viewer, the data-file strip
// tool and the conversation count.
#pragma once

#include <cstdint>
#include <memory>

namespace orvel {

class CBArray;
class CVPList;

// --- Tools of the Special Options Menu ---------------------------------------
int VectorFrameDisplay(int dataSet);
int SoundTest();
int BitmapConversion();
int ImageViewer();
int UIDataFileStripTool();

// --- Vector frame display ------------------------------------------------------

// The display's settings; InitVFDisplay gives the defaults.
struct CVFDisplaySettings {
  static constexpr int kMaxAnimFrames = 255;
  int width = 258, height = 128;
  int scale = 3;
  int posX = 10, posY = 30;
  int renderOffsetX = 1, renderOffsetY = 1;
  int stepOffsetX = 64, stepOffsetY = 32;
  int wallsDistance = 0;
  int testFirst = 0, testLast = 0;
  std::uint16_t leftWall = 0, leftEnd = 0, rightWall = 0, rightEnd = 0, centreWall = 0;
  int showLeft = 1, showRight = 1, showCentre = 1;
  std::uint16_t testFrame = 0, borderFrame = 0;
  int animCount = 0;
  std::uint16_t animFrames[kMaxAnimFrames] = {};
  int animDelayMs = 1000;
};

CVFDisplaySettings InitVFDisplay();
// One render: reads DATA<n>\VFDisplay.cfg and DATA<n>\VFSET.dat afresh,
// draws and shows the picture (or plays the animation). 0 on any failure.
int LoadVFDisplayConfig(int dataSet, int distanceShift);
// An empty buffer of the configured size at the configured position.
int ShowVFDisplay();

// --- Bitmap conversion -----------------------------------------------------------

// A Windows bitmap file as a cell array of 32-bit pixels (bottom row first),
// after a preview at four times its size; null on any failure.
std::unique_ptr<CBArray> LoadBitmapToBArray(const char* fileName);

// --- Data-file strip tool ------------------------------------------------------------

int StripTextFile(const char* sourcePath, const char* destinationPath);
int StripTextFileDir(const char* sourceFolder, const char* destinationFolder, int* outCount);

// --- Conversation count ------------------------------------------------------------------

class CGConvCountResultList {
 public:
  struct Pair {
    std::uint16_t id = 0;
    std::uint16_t count = 0;
  };
  int Init(int n);
  Pair* FindOrAdd(std::uint16_t id);
  Pair* Find(std::uint16_t id);
  int Capacity() const { return capacity_; }

 private:
  std::unique_ptr<Pair[]> pairs_;
  std::uint16_t capacity_ = 0;
};

int OutputCGConvCountResultList(CGConvCountResultList* list, const char* path, int firstId,
                                int lastId, int print);
int TotalAccumConvCountFile(CGConvCountResultList* totals, const char* path, int* smallestId,
                            int* largestId);
int ConvCountCreatureList(CVPList* creatures, int mapId);
int ConvCountTotal(int save);
int ConvCountTool(CVPList* creatures, int mapId);

}  // namespace orvel
