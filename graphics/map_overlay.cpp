#include "graphics/map_overlay.h"

#include <new>

namespace orvel {

CBArray* CMapOverlay::Create(int width, int height) {
  if (array_) return array_.get();
  if (width <= 0 || height <= 0) return nullptr;
  auto made = std::unique_ptr<CBArray>(new (std::nothrow) CBArray());
  if (!made || !made->Init(width, height, 2)) return nullptr;
  array_ = std::move(made);
  return array_.get();
}

const std::uint16_t* CMapOverlay::Ids(int width, int height) const {
  if (!array_ || array_->Width() != width || array_->Height() != height || array_->CellBytes() != 2)
    return nullptr;
  return reinterpret_cast<const std::uint16_t*>(array_->GetBuffer());
}

int CMapOverlay::Set(int width, int height, int x, int y, std::uint16_t id) {
  if (!Ids(width, height) || !array_->Contains(x, y)) return 0;
  return array_->SetCell(&id, x, y);
}

int CMapOverlay::Move(int width, int height, int x1, int y1, int x2, int y2) {
  if (!Ids(width, height) || !array_->Contains(x1, y1) || !array_->Contains(x2, y2)) return 0;
  std::uint16_t id = 0;
  array_->GetCell(&id, x1, y1);
  const std::uint16_t none = 0;
  array_->SetCell(&none, x1, y1);
  array_->SetCell(&id, x2, y2);
  return 1;
}

}  // namespace orvel
