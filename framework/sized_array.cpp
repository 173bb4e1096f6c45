/*
 * Allocates zeroed blocks whose count is nonzero only while a block is held, and frees whole lists
 * of such arrays.
 */
#include "framework/sized_array.h"

#include <new>

#include "framework/vp_list.h"
#include "framework/vpi_list.h"

namespace orvel {

void* CSizedArray::Alloc(int n, std::size_t elementSize) {
  block_.reset();
  count_ = 0;
  // Dividing SIZE_MAX by n tests the product without computing it, so n * elementSize below cannot
  // wrap.
  if (n < 1 || elementSize < 1 || elementSize > SIZE_MAX / static_cast<std::size_t>(n)) return nullptr;
  block_.reset(new (std::nothrow) unsigned char[static_cast<std::size_t>(n) * elementSize]());
  if (!block_) return nullptr;
  count_ = n;
  return block_.get();
}

void FreeCVPListSizedArrays(CVPList* list) {
  if (!list) return;
  for (int p = 1; p <= list->GetCount(); ++p) delete static_cast<CSizedArray*>(list->GetByIndex(p - 1));
  delete list;
}

void FreeCVPIListSizedArrays(CVPIList* list) {
  if (!list) return;
  // Empty slots need no test, since deleting null does nothing.
  for (int i = 0; i < list->GetCount(); ++i) delete static_cast<CSizedArray*>(list->GetAt(i));
  delete list;
}

}  // namespace orvel
