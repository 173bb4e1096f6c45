// CTile: what a map cell shows in the overhead display and the view map: a
// short cycle of frame ids (into the display's frame set), a name, a view
// class, a terrain class and a free value. And the readers of the class words.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace orvel {

// View classes: 2 blocks line of sight; 4 (never from a file) marks a cell
// left without a tile record.
constexpr std::uint8_t kViewUnblocked = 1;
constexpr std::uint8_t kViewBlocked = 2;
constexpr std::uint8_t kViewClear = 3;

// Terrain (movement) classes; other numbers are kept as written, 1000 and
// above name a terrain group.
constexpr std::uint16_t kTerrainNone = 0;
constexpr std::uint16_t kTerrainBlocked = 1;
constexpr std::uint16_t kTerrainUnblocked = 2;
constexpr std::uint16_t kTerrainAll = 3;
constexpr std::uint16_t kTerrainEmpty = 4;
constexpr std::uint16_t kTerrainLand = 5;
constexpr std::uint16_t kTerrainWater = 6;

// "UNBLOCKED" 1, "BLOCKED" 2, "CLEAR" 3, else the decimal value in 8 bits.
std::uint8_t ParseViewClass(const char* word);
// "BLOCKED" 1, "UNBLOCKED" 2, "ALL" 3, "EMPTY" 4, "LAND" 5, "WATER" 6, else
// the decimal value in 16 bits. Exact case.
std::uint16_t ParseTerrainClass(const char* word);

class CTile {
 public:
  CTile();
  ~CTile();
  CTile(const CTile&) = delete;
  CTile& operator=(const CTile&) = delete;

  // A list of n frame ids (all 0); 0 when n < 1, n is too large or a list
  // exists. A failed allocation leaves the count 0.
  int AllocFrames(int n);
  int GetFrameCount() const { return frameCount_; }
  int SetFrame(int i, std::uint16_t frameId);
  // Frame (step mod count); 0 without writing when there are no frames, the
  // step is negative or the output is missing.
  int GetFrame(int step, std::uint16_t* frameId) const;
  // A null text leaves the tile without a name (1).
  int SetName(const char* text);
  const char* GetName() const { return name_ ? name_->c_str() : nullptr; }
  // Makes this tile (without a frame list yet) a copy of the source.
  int CopyFrom(const CTile& source);

  std::uint8_t viewClass = kViewUnblocked;
  std::uint16_t terrainClass = kTerrainNone;
  std::uint16_t value = 0;

 private:
  std::unique_ptr<std::uint16_t[]> frames_;
  std::int16_t frameCount_ = 0;
  std::unique_ptr<std::string> name_;
};

}  // namespace orvel
