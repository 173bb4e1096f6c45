// CVFrame: a vector frame, a small drawing program of typed elements (lines,
// fills, boxes, images, pixel lists, dot patterns, other frames) and state
// elements (colour, offset, scale, mirroring, conditions on the drawing
// scale) that CVFrameRenderer interprets at any scale. CVFrameSet keeps the
// frames of a data set by 16-bit frame id.
//
// A frame owns its elements' data: each is allocated with new as the struct
// of its type below and freed by type. The types without data hold a
// non-null marker.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/vpt_list.h"
#include "graphics/owned_id_set.h"

namespace orvel {

class CBArray;

enum VFElementType : std::int16_t {
  kVFNone = 0,
  kVFLine = 1,
  kVFImage = 2,
  kVFImageRef = 3,
  kVFVFill = 4,
  kVFHFill = 5,
  kVFHFillFVL = 6,
  kVFBox = 7,
  kVFFrame = 8,
  kVFColor = 9,
  kVFRev = 10,
  kVFScale = 11,
  kVFOffset = 12,
  kVFRA = 13,
  kVFRA2 = 14,
  kVFType = 15,
  kVFCScale = 16,
  kVFCEnd = 17,
  kVFCElse = 18,
  kVFPixels = 19,
  kVFCLine = 20,
  kVFPPatBox = 21,
  kVFDbgOn = 22,
  kVFDbg = 23,
  kVFTest = 24,
};

// LINE, VFILL, HFILL, BOX.
struct CVFRect {
  std::int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
// IMAGEREF: a frame id (0: the frame being drawn) and an element position.
struct CVFImageRef {
  std::uint16_t frameId = 0, position = 0;
};
// HFILLFVL.
struct CVFFillLine {
  std::int16_t x = 0, y1 = 0, y2 = 0;
  std::uint8_t mode = 0;
};
// COLOR.
struct CVFColor {
  std::uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const CVFColor&) const = default;
};
// SCALE, RA, RA2, CSCALE.
struct CVFScale {
  float x = 0.0f, y = 0.0f;
};
// OFFSET.
struct CVFOffset {
  std::int16_t x = 0, y = 0;
};
// PIXELS: count values, x and y alternating (count = 2 x points).
struct CVFPoint {
  std::int32_t count = 0;
  std::unique_ptr<std::int16_t[]> values;
};
// CLINE.
struct CVFCLine {
  std::int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::uint8_t rounding = 0;  // 1 truncates
  float shift = 0.0f;
};
// PPATBOX.
constexpr std::uint8_t kPatBoxFast = 1;
struct CVFPatBox {
  std::uint8_t flags = 0;
  std::uint16_t width = 0, height = 0;
  std::uint8_t hgap = 0, vgap = 0, offsetX = 0, offsetY = 0;
};
// FRAME: std::uint16_t. REV, TYPE: std::uint8_t. IMAGE: CBArray.

// Most points a PIXELS element may hold.
constexpr int kMaxVFPixelPoints = 16383;
// Most element slots a frame may declare.
constexpr int kMaxVFElements = 65535;

class CVFrame {
 public:
  CVFrame() = default;
  ~CVFrame();
  CVFrame(const CVFrame&) = delete;
  CVFrame& operator=(const CVFrame&) = delete;

  // n empty slots (0 <= n <= kMaxVFElements); 0 when slots exist already.
  int Init(int n);
  int GetCount() const { return elements_.GetCount(); }
  // 1-based; 0 and null outside or for an empty slot.
  std::int16_t GetType(int position) const { return elements_.GetType(position); }
  void* Get(int position) const { return elements_.Get(position); }
  template <class T>
  T* GetAs(int position) const {
    return static_cast<T*>(elements_.Get(position));
  }

  // Adds into the first empty slot and takes the data over (freed on
  // failure); the position goes to outPosition. 0 when the frame is full.
  template <class T>
  int Add(std::int16_t type, std::unique_ptr<T> data, int* outPosition = nullptr) {
    return data ? AddRaw(type, data.release(), outPosition) : 0;
  }
  // The same for data of the type's struct allocated with new (freed by
  // type when the frame is full).
  int AddRaw(std::int16_t type, void* data, int* outPosition = nullptr);
  // An element without data (CEND, CELSE, DBGON, DBG, TEST).
  int AddMarker(std::int16_t type, int* outPosition = nullptr);
  // Frees the element's data and empties its slot; 0 outside.
  int RemoveElement(int position);

 private:
  CVPTList elements_;
};

// A deep copy of one element's data, or null (unknown type, no memory).
void* CopyVFElementData(std::int16_t type, const void* data);
// Frees one element's data by its type.
void FreeVFElementData(std::int16_t type, void* data);

// The frame set: owns its frames; adds at the wrapping cursor free the frame
// a slot held before.
class CVFrameSet final : public COwnedIdSet<CVFrame> {};

void FreeVFrame(CVFrame* frame);
void FreeVFrameSet(CVFrameSet* set);
// 0 for a null set, id 0 or an absent id; else the frame is freed.
int RemoveVFrame(CVFrameSet* set, std::uint16_t id);
// Makes an empty destination a deep copy of the source.
int InitByCopyVFrame(const CVFrame* source, CVFrame* destination);
// Every COLOR element equal to the old colour takes the new one.
int ReplaceVFColor(CVFrame* frame, const CVFColor* oldColor, const CVFColor* newColor);
// The n-th IMAGE element's image (1-based, n <= 1 the first); null when the
// frame has fewer.
CBArray* GetVFImage(const CVFrame* frame, int n);

}  // namespace orvel
