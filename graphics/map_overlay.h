// CMapOverlay: the map-sized array of 16-bit tile ids that a map display lays
// over the map's own cells (the tiles of map objects). Owned by the display
// while attached; handed to and from the memory-buffered maps. A display may
// instead borrow another display's overlay (the view map shows the objects
// of the active display): it then shows whatever array the lender holds,
// while the lender keeps it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "graphics/b_array.h"

namespace orvel {

class CMapOverlay {
 public:
  CMapOverlay() = default;
  CMapOverlay(const CMapOverlay&) = delete;
  CMapOverlay& operator=(const CMapOverlay&) = delete;
  // A borrow on either side ends with it.
  ~CMapOverlay();

  // A zeroed width x height array, attached and returned; the attached one
  // when there is one already; null when it cannot be made. While borrowing,
  // the lender's.
  CBArray* Create(int width, int height);
  // The ids while the array fits a width x height map of 16-bit cells, else null.
  const std::uint16_t* Ids(int width, int height) const { return FittingIds(width, height); }
  // 0 without a fitting array or outside it.
  int Set(int width, int height, int x, int y, std::uint16_t id);
  // Moves an id and clears its old cell. (Every creature's step moves one:
  // kept here in the header.)
  int Move(int width, int height, int x1, int y1, int x2, int y2) {
    std::uint16_t* ids = FittingIds(width, height);
    if (!ids || x1 < 0 || y1 < 0 || x1 >= width || y1 >= height || x2 < 0 || y2 < 0 || x2 >= width || y2 >= height)
      return 0;
    std::uint16_t& from = ids[x1 + static_cast<std::size_t>(y1) * width];
    const std::uint16_t id = from;
    from = 0;
    ids[x2 + static_cast<std::size_t>(y2) * width] = id;
    return 1;
  }
  // Takes the array over (a different one attached before is destroyed);
  // ends a borrow.
  void Attach(CBArray* array) {
    GiveBack();
    if (array != array_.get()) array_.reset(array);
  }
  CBArray* Get() const { return lender_ ? lender_->Get() : array_.get(); }
  // Forgets the array without destroying it; the caller holds it. A
  // borrowed array stays with its lender: the borrow ends and null is given.
  CBArray* Detach();
  void Reset() {
    GiveBack();
    array_.reset();
  }
  // Shows the lender's array from now on, whichever it holds, until the
  // borrow ends; an own array is destroyed. One borrower per lender.
  void Borrow(CMapOverlay* lender);
  void GiveBack();

 private:
  std::uint16_t* FittingIds(int width, int height) const {
    const CBArray* array = Get();
    if (!array || array->Width() != width || array->Height() != height || array->CellBytes() != 2) return nullptr;
    return reinterpret_cast<std::uint16_t*>(array->GetBuffer());
  }

  std::unique_ptr<CBArray> array_;
  CMapOverlay* lender_ = nullptr;    // whose array is shown, not owned
  CMapOverlay* borrower_ = nullptr;  // who shows this one's array
};

}  // namespace orvel
