// CMapOverlay: the map-sized array of 16-bit tile ids that a map display lays
// over the map's own cells (the tiles of map objects). Owned by the display
// while attached; handed to and from the memory-buffered maps.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/b_array.h"

namespace orvel {

class CMapOverlay {
 public:
  // A zeroed width x height array, attached and returned; the attached one
  // when there is one already; null when it cannot be made.
  CBArray* Create(int width, int height);
  // The ids while the array fits a width x height map of 16-bit cells, else null.
  const std::uint16_t* Ids(int width, int height) const;
  // 0 without a fitting array or outside it.
  int Set(int width, int height, int x, int y, std::uint16_t id);
  // Moves an id and clears its old cell.
  int Move(int width, int height, int x1, int y1, int x2, int y2);
  // Takes the array over (a different one attached before is destroyed).
  void Attach(CBArray* array) {
    if (array != array_.get()) array_.reset(array);
  }
  CBArray* Get() const { return array_.get(); }
  // Forgets the array without destroying it; the caller holds it.
  CBArray* Detach() { return array_.release(); }
  void Reset() { array_.reset(); }

 private:
  std::unique_ptr<CBArray> array_;
};

}  // namespace orvel
