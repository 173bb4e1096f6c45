// A 1-based list of (pointer, 16-bit type) pairs: vector frames, the store
// list and treasure tables. The objects are not owned.
#pragma once

#include <cstdint>
#include <memory>

namespace orvel {

class CVPTList {
 public:
  CVPTList() = default;
  virtual ~CVPTList() = default;
  CVPTList(const CVPTList&) = delete;
  CVPTList& operator=(const CVPTList&) = delete;

  // n empty slots of type 0; a previous array is freed first. 0 on failure
  // (n < 0, no memory), the list then empty.
  int Init(int n);
  // 1-based; 0 outside.
  int Set(int position, void* pointer, std::int16_t type);
  // The first slot whose pointer is null; 0 when full.
  int Add(int* outPosition, void* pointer, std::int16_t type);
  void* Get(int position) const;
  std::int16_t GetType(int position) const;  // 0 outside
  int GetCount() const { return count_; }

 private:
  bool InRange(int position) const { return position >= 1 && position <= count_; }

  std::unique_ptr<void*[]> pointers_;
  std::unique_ptr<std::int16_t[]> types_;
  std::int32_t count_ = 0;
};

}  // namespace orvel
