// COwnedIdSet: an id-keyed set (CVPIList, base index 0) that owns what it
// holds, for the vector frame and vector tile sets. An add at the wrapping
// cursor frees the object that slot held; removing an id frees its object.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/vpi_list.h"

namespace orvel {

template <class T>
class COwnedIdSet : public CVPIList {
 public:
  COwnedIdSet() = default;
  ~COwnedIdSet() override {
    for (int i = 0; i < GetCount(); ++i) delete static_cast<T*>(GetAt(i));
  }

  // Stores at the add cursor (wrapping to the base after the last slot) and
  // frees what the slot held. 0 (the object freed) without slots.
  int AddOwned(std::uint16_t id, std::unique_ptr<T> object) {
    if (GetCount() < 1 || !object) return 0;
    T* old = AtAddCursor();
    if (!AddRing(id, object.get())) return 0;
    (void)object.release();
    delete old;
    return 1;
  }
  // The object the next AddOwned frees (null when that slot is empty).
  T* AtAddCursor() const {
    if (GetCount() < 1) return nullptr;
    return static_cast<T*>(GetAt(GetCursor() >= GetCount() ? GetBase() : GetCursor()));
  }
  T* Find(std::uint16_t id) { return static_cast<T*>(GetByID(id)); }
  // 0 for id 0 or an absent id; else the slot is emptied and its object freed.
  int RemoveOwned(std::uint16_t id) {
    int index = -1;
    if (id == 0 || !FindPos(id, &index)) return 0;
    T* old = static_cast<T*>(GetAt(index));
    RemoveAt(index);
    delete old;
    return 1;
  }
};

}  // namespace orvel
