// A zeroed block of count elements of a size given at allocation, and the
// two helpers that free lists of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace orvel {

class CVPList;
class CVPIList;

class CSizedArray {
 public:
  CSizedArray() = default;
  CSizedArray(const CSizedArray&) = delete;
  CSizedArray& operator=(const CSizedArray&) = delete;

  // count n and n * elementSize bytes, all 0; a previous block is freed.
  // On failure (n < 1, elementSize < 1, no memory) null and count 0.
  void* Alloc(int n, std::size_t elementSize);
  int GetCount() const { return count_; }
  template <class T>
  T* Data() const {
    return reinterpret_cast<T*>(block_.get());
  }

 private:
  std::int32_t count_ = 0;
  std::unique_ptr<unsigned char[]> block_;
};

// Deletes each CSizedArray held (positions 1 to count / indices 0 to
// capacity - 1), then the list itself.
void FreeCVPListSizedArrays(CVPList* list);
void FreeCVPIListSizedArrays(CVPIList* list);

}  // namespace orvel
