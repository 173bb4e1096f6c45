/*
 * Creates, writes and lends the id array of an overlay, which either owns its array or reaches
 * through a lender to whatever that one holds. The two sides of a borrow point at each other, so
 * ending one must clear both pointers, or the survivor would reach a destroyed overlay.
 */
#include "graphics/map_overlay.h"

#include <new>

namespace orvel {

CMapOverlay::~CMapOverlay() {
  GiveBack();
  if (borrower_) borrower_->lender_ = nullptr;
}

CBArray* CMapOverlay::Create(int width, int height) {
  if (lender_) return lender_->Create(width, height);
  if (array_) return array_.get();
  if (width <= 0 || height <= 0) return nullptr;
  auto made = std::unique_ptr<CBArray>(new (std::nothrow) CBArray());
  if (!made || !made->Init(width, height, 2)) return nullptr;
  array_ = std::move(made);
  return array_.get();
}

// The id is written in place (a creature's step moves its id with Move).
int CMapOverlay::Set(int width, int height, int x, int y, std::uint16_t id) {
  std::uint16_t* ids = FittingIds(width, height);
  if (!ids || x < 0 || y < 0 || x >= width || y >= height) return 0;
  ids[x + static_cast<std::size_t>(y) * width] = id;
  return 1;
}

CBArray* CMapOverlay::Detach() {
  if (lender_) {
    GiveBack();
    return nullptr;
  }
  return array_.release();
}

void CMapOverlay::Borrow(CMapOverlay* lender) {
  GiveBack();
  array_.reset();
  if (!lender || lender == this) return;
  // A new borrower displaces the earlier one, which is left with no array at all.
  if (lender->borrower_) lender->borrower_->lender_ = nullptr;
  lender_ = lender;
  lender->borrower_ = this;
}

void CMapOverlay::GiveBack() {
  if (!lender_) return;
  if (lender_->borrower_ == this) lender_->borrower_ = nullptr;
  lender_ = nullptr;
}

}  // namespace orvel
