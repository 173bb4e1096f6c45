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

const std::uint16_t* CMapOverlay::Ids(int width, int height) const {
  const CBArray* array = Get();
  if (!array || array->Width() != width || array->Height() != height || array->CellBytes() != 2) return nullptr;
  return reinterpret_cast<const std::uint16_t*>(array->GetBuffer());
}

int CMapOverlay::Set(int width, int height, int x, int y, std::uint16_t id) {
  CBArray* array = Get();
  if (!Ids(width, height) || !array->Contains(x, y)) return 0;
  return array->SetCell(&id, x, y);
}

int CMapOverlay::Move(int width, int height, int x1, int y1, int x2, int y2) {
  CBArray* array = Get();
  if (!Ids(width, height) || !array->Contains(x1, y1) || !array->Contains(x2, y2)) return 0;
  std::uint16_t id = 0;
  array->GetCell(&id, x1, y1);
  const std::uint16_t none = 0;
  array->SetCell(&none, x1, y1);
  array->SetCell(&id, x2, y2);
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
