/*
 * Turns a way of seeing a map cell into the id of the vector frame to draw. GetFrameForView asks
 * MatchRule for a row, then GetFrame takes the column from the animation step. The frame table has
 * to be allocated before frames can be set, and the rule table before rules can be filled in
 * through GetRule. A frame id of 0 means that nothing is drawn, which is why fresh tables are
 * zeroed.
 */
#include "graphics/v_tile.h"
#include "framework/number_utils.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace orvel {

int CVTile::AllocFrameTable(int rows, int columns) {
  // A size out of range leaves the present table untouched, whereas a failed allocation below
  // loses it.
  if (rows < 1 || rows > kMaxVTRows || columns < 1 || columns > kMaxVTColumns) return 0;
  frames_.reset(new (std::nothrow) std::uint16_t[static_cast<std::size_t>(rows) * columns]());
  if (!frames_) {
    rows_ = columns_ = 0;
    return 0;
  }
  rows_ = rows;
  columns_ = columns;
  return 1;
}

int CVTile::SetFrame(int row, int column, std::uint16_t frameId) {
  if (!frames_ || row < 0 || row >= rows_ || column < 0 || column >= columns_) return 0;
  // Stored row by row: with 8 columns, row 2, column 3 is entry 19.
  frames_[static_cast<std::size_t>(column) + static_cast<std::size_t>(row) * columns_] = frameId;
  return 1;
}

std::uint16_t CVTile::GetFrame(int row, int animationStep) const {
  if (!frames_ || columns_ < 1 || row < 0 || row >= rows_) return 0;
  int column = animationStep % columns_;
  // C++ keeps the sign in a remainder: step -1 with 4 columns gives -1, which becomes column 3.
  if (column < 0) column += columns_;
  return frames_[static_cast<std::size_t>(column) + static_cast<std::size_t>(row) * columns_];
}

int CVTile::SetName(const char* text) {
  // Keeps a missing name apart from an empty one, so GetName can return null.
  hasName_ = text != nullptr;
  name_ = text ? text : "";
  return 1;
}

int CVTile::AllocRules(int n) {
  // The old rules go first, so a failure leaves no table, and pointers from GetRule end here.
  rules_.reset();
  ruleCount_ = 0;
  if (n < 0 || n > kMaxVTRules) return 0;
  // At least one entry is allocated, so a table of 0 rules still exists and MatchRule goes to the
  // default mode instead of returning 1.
  rules_.reset(new (std::nothrow) CVTRule[static_cast<std::size_t>(std::max(n, 1))]());
  if (!rules_) return 0;
  ruleCount_ = n;
  return 1;
}

CVTRule* CVTile::GetRule(int i) const {
  if (!rules_ || i < 0 || i >= ruleCount_) return nullptr;
  return &rules_[static_cast<std::size_t>(i)];
}

// The first rule that passes all tests wins, so order matters. outRow is written only when the
// result is 2.
int CVTile::MatchRule(int* outRow, int viewKey, int distance, int facing) const {
  if (!rules_) return 1;
  for (int i = 0; i < ruleCount_; ++i) {
    const CVTRule& rule = rules_[static_cast<std::size_t>(i)];
    if (rule.viewKey != viewKey) continue;
    if (rule.distanceTest == kVTDistanceEqual && distance != rule.low) continue;
    if (rule.distanceTest == kVTDistanceRange && (distance < rule.low || distance > rule.high))
      continue;
    // The range check comes before the shift. Facing 0 to 3 is north, east, south, west: mask 5
    // accepts 0 and 2.
    if (rule.facingMask != 0 && (facing < 0 || facing > 3 || !(rule.facingMask & (1 << facing))))
      continue;
    if (outRow) *outRow = rule.row;
    return 2;
  }
  if (defaultMode == kVTModePos) {
    if (outRow) *outRow = viewKey;
    return 2;
  }
  return defaultMode == kVTModeEmpty ? 3 : 0;
}

int CVTile::GetFrameForView(std::uint16_t* outFrame, int animationStep, int viewKey, int distance,
                            int facing) const {
  int row = viewKey;
  switch (MatchRule(&row, viewKey, distance, facing)) {
    case 1: row = viewKey; break;
    case 2: break;
    case 3:
      if (outFrame) *outFrame = 0;
      return 1;
    default: return 0;
  }
  // A row outside the table gives frame 0, so such a view succeeds and draws nothing.
  if (outFrame) *outFrame = GetFrame(row, animationStep);
  return 1;
}

int CVTile::CopyFrom(const CVTile& source, int rows, int columns) {
  // Cells beyond the source's size stay 0.
  if (!AllocFrameTable(std::max(rows, source.rows_), std::max(columns, source.columns_))) return 0;
  for (int r = 0; r < source.rows_; ++r)
    for (int c = 0; c < source.columns_; ++c)
      SetFrame(r, c, source.frames_[static_cast<std::size_t>(c) + static_cast<std::size_t>(r) * source.columns_]);
  if (source.rules_) {
    if (!AllocRules(source.ruleCount_)) return 0;
    std::copy(source.rules_.get(), source.rules_.get() + source.ruleCount_, rules_.get());
  }
  name_ = source.name_;
  hasName_ = source.hasName_;
  viewClass = source.viewClass;
  terrainClass = source.terrainClass;
  value = source.value;
  defaultMode = source.defaultMode;
  return 1;
}

// The bits match the 1 << facing that MatchRule tests. Words are case-sensitive, and an unknown
// one leaves the mask as it was.
int ParseDirFlag(const char* word, std::uint8_t* mask) {
  if (!word || !mask) return 0;
  static constexpr struct {
    const char* word;
    std::uint8_t bit;
  } kDirs[] = {{"N", 1}, {"E", 2}, {"S", 4}, {"W", 8}};
  for (const auto& d : kDirs) {
    if (std::strcmp(word, d.word) == 0) {
      *mask = CheckedCast<std::uint8_t>(*mask | d.bit);
      return 1;
    }
  }
  return 0;
}

int ParseVTDefaultMode(const char* word, std::uint8_t* mode) {
  if (!word || !mode) return 0;
  if (std::strcmp(word, "EMPTY") == 0) {
    *mode = kVTModeEmpty;
    return 1;
  }
  if (std::strcmp(word, "POS") == 0) {
    *mode = kVTModePos;
    return 1;
  }
  return 0;
}

void FreeVTileSet(CVTileSet* set) { delete set; }

int RemoveVTile(CVTileSet* set, std::uint16_t id) { return set ? set->RemoveOwned(id) : 0; }

}  // namespace orvel
