/*
 * Keeps a tile's frame ids, name and classes, and turns class words from a data file into their
 * numbers. The frame list is allocated once by AllocFrames, after which SetFrame fills it and
 * GetFrame picks from it by animation step. CopyFrom uses the same allocation, so it works only on
 * a tile that has no frames yet.
 */
#include "graphics/tile.h"

#include <cstring>
#include <new>

#include "framework/field_readers.h"  // DecimalValue
#include "framework/number_utils.h"

namespace orvel {

// Words match exactly, including case; any other word is read as a number.
std::uint8_t ParseViewClass(const char* word) {
  if (!word) return 0;
  if (std::strcmp(word, "UNBLOCKED") == 0) return kViewUnblocked;
  if (std::strcmp(word, "BLOCKED") == 0) return kViewBlocked;
  if (std::strcmp(word, "CLEAR") == 0) return kViewClear;
  // The byte the file stores.
  return WrapCast<std::uint8_t>(DecimalValue(word));
}

std::uint16_t ParseTerrainClass(const char* word) {
  if (!word) return 0;
  static constexpr struct {
    const char* word;
    std::uint16_t value;
  } kWords[] = {{"BLOCKED", kTerrainBlocked}, {"UNBLOCKED", kTerrainUnblocked},
                {"ALL", kTerrainAll},         {"EMPTY", kTerrainEmpty},
                {"LAND", kTerrainLand},       {"WATER", kTerrainWater}};
  for (const auto& entry : kWords)
    if (std::strcmp(word, entry.word) == 0) return entry.value;
  // The word the file stores.
  return WrapCast<std::uint16_t>(DecimalValue(word));
}

CTile::CTile() = default;

CTile::~CTile() = default;

int CTile::AllocFrames(int n) {
  // The count is kept in 16 bits, and an existing list is never replaced.
  if (n < 1 || n > 0x7fff || frames_) return 0;
  // The trailing () zeroes the list, so slots not yet set read as frame 0.
  frames_.reset(new (std::nothrow) std::uint16_t[static_cast<std::size_t>(n)]());
  // The count follows the list, so a failed allocation never leaves a count
  // without frames behind it.
  frameCount_ = frames_ ? SaturateCast<std::int16_t>(n) : 0;
  return frames_ ? 1 : 0;
}

int CTile::SetFrame(int i, std::uint16_t frameId) {
  if (i < 0 || i >= frameCount_) return 0;
  frames_[i] = frameId;
  return 1;
}

// Steps loop over the list: with 3 frames, step 7 gives frame 1. The count check also prevents a
// division by zero.
int CTile::GetFrame(int step, std::uint16_t* frameId) const {
  if (frameCount_ <= 0 || step < 0 || !frameId) return 0;
  *frameId = frames_[step % frameCount_];
  return 1;
}

int CTile::SetName(const char* text) {
  // The old name goes first, so text must not point into it; a null text just clears the name.
  name_.reset();
  if (!text) return 1;
  name_.reset(new (std::nothrow) std::string(text));
  return name_ ? 1 : 0;
}

int CTile::CopyFrom(const CTile& source) {
  // A source without frames fails here too, as AllocFrames refuses a count of 0.
  if (&source == this || !AllocFrames(source.frameCount_)) return 0;
  std::memcpy(frames_.get(), source.frames_.get(),
              sizeof(std::uint16_t) * static_cast<std::size_t>(frameCount_));
  // On failure the copied frames stay, but the classes and value are not taken over.
  if (!SetName(source.GetName())) return 0;
  viewClass = source.viewClass;
  terrainClass = source.terrainClass;
  value = source.value;
  return 1;
}

}  // namespace orvel
