// CVTile: what a map cell shows in the first-person display: a table of
// vector frame ids (a row per way of seeing the cell, a column per animation
// frame), rules that choose the row from the view key, the distance and the
// facing, and the name, view class, terrain class and value that movement
// and line of sight read. CVTileSet keeps the tiles by 16-bit tile id.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "graphics/owned_id_set.h"
#include "graphics/tile.h"

namespace orvel {

// Distance tests of a rule.
constexpr std::uint8_t kVTDistanceAny = 0;
constexpr std::uint8_t kVTDistanceEqual = 1;
constexpr std::uint8_t kVTDistanceRange = 2;

// Default modes: nothing drawn when no rule matches, or the view key as row.
constexpr std::uint8_t kVTModeEmpty = 0;
constexpr std::uint8_t kVTModePos = 1;

// Most rows, columns and rules a tile may have.
constexpr int kMaxVTRows = 255;
constexpr int kMaxVTColumns = 255;
constexpr int kMaxVTRules = 255;

struct CVTRule {
  std::uint8_t row = 0;
  std::uint8_t viewKey = 0;
  std::uint8_t distanceTest = kVTDistanceAny;
  std::uint8_t low = 0;
  std::uint8_t high = 0;
  std::uint8_t facingMask = 0;  // bit 1 north, 2 east, 4 south, 8 west; 0 any
};

class CVTile {
 public:
  CVTile() = default;
  CVTile(const CVTile&) = delete;
  CVTile& operator=(const CVTile&) = delete;

  // A zero-filled rows x columns table (1 to kMaxVTRows / kMaxVTColumns).
  int AllocFrameTable(int rows, int columns);
  int SetFrame(int row, int column, std::uint16_t frameId);
  // The id at (row, step mod columns); 0 outside or without columns.
  std::uint16_t GetFrame(int row, int animationStep) const;
  int Rows() const { return rows_; }
  int Columns() const { return columns_; }

  // Null leaves no name.
  int SetName(const char* text);
  const char* GetName() const { return hasName_ ? name_.c_str() : nullptr; }

  // n zeroed rules (0 <= n <= kMaxVTRules); ReallocRules replaces the table.
  int AllocRules(int n);
  int ReallocRules(int n) { return AllocRules(n); }
  CVTRule* GetRule(int i) const;
  int RuleCount() const { return ruleCount_; }
  bool HasRules() const { return rules_ != nullptr; }

  // 1: no rule table (the view key is the row); 2: a rule or the POS
  // default gave the row; 3: nothing to draw; 0: an unknown default mode.
  int MatchRule(int* outRow, int viewKey, int distance, int facing) const;
  // The frame for a view; 0 is an error, a frame id of 0 draws nothing.
  int GetFrameForView(std::uint16_t* outFrame, int animationStep, int viewKey, int distance,
                      int facing) const;
  // Makes a fresh tile a copy of the source with at least rows x columns.
  int CopyFrom(const CVTile& source, int rows, int columns);

  std::uint8_t viewClass = kViewUnblocked;
  std::uint16_t terrainClass = kTerrainNone;
  std::uint16_t value = 0;
  std::uint8_t defaultMode = kVTModeEmpty;

 private:
  std::unique_ptr<std::uint16_t[]> frames_;
  std::int32_t columns_ = 0;
  std::int32_t rows_ = 0;
  std::string name_;
  bool hasName_ = false;
  std::unique_ptr<CVTRule[]> rules_;
  std::int32_t ruleCount_ = 0;
};

// ORs the facing bit of "N", "E", "S" or "W" into the mask; 0 for another word.
int ParseDirFlag(const char* word, std::uint8_t* mask);
// "EMPTY" 0, "POS" 1; 0 (failure) for any other word.
int ParseVTDefaultMode(const char* word, std::uint8_t* mode);

class CVTileSet final : public COwnedIdSet<CVTile> {};

void FreeVTileSet(CVTileSet* set);
int RemoveVTile(CVTileSet* set, std::uint16_t id);

}  // namespace orvel
