/*
 * Builds a byte list from the text of an already open file: a decimal size, then the entries as
 * words, stored from index 0. The caller gets the list, and must delete it, only once the words
 * have run out. A failure on the way deletes it and leaves outList unwritten.
 */
#include "framework/b_list_ex.h"

#include <new>

#include "framework/field_readers.h"
#include "framework/number_utils.h"
#include "framework/text_facade.h"

namespace orvel {

int CBListEx::Alloc(int n) {
  bytes_.reset();
  count_ = 0;
  // The count is kept in 16 bits, so a larger size is refused before the conversion.
  if (n < 0 || n > INT16_MAX) return 0;
  bytes_.reset(new (std::nothrow) std::uint8_t[n > 0 ? n : 1]());
  if (!bytes_) return 0;
  count_ = CheckedCast<std::int16_t>(n);
  return 1;
}

int CBListEx::Contains(std::uint8_t value) const {
  for (int i = 0; i < count_; ++i)
    if (bytes_[i] == value) return 1;
  return 0;
}

int CBListEx::SetAt(int index, std::uint8_t value) {
  if (index < 0 || index >= count_) return 0;
  bytes_[index] = value;
  return 1;
}

int LoadCreateBListExOpenFile(std::FILE* file, CBListEx** outList) {
  if (!file || !outList) {
    PrintLine("ERROR (LoadCreateBListExOpenFile): Missing param(s)");
    return 0;
  }
  int count = 0;
  // An unreadable size becomes 0, which the range check below turns away.
  if (std::fscanf(file, "%d", &count) != 1) count = 0;
  if (count < 1 || count > 255) {
    PrintLineF("ERROR (LoadCreateBListExOpenFile): Size out of range (%d)", count);
    return 0;
  }
  auto* list = new (std::nothrow) CBListEx;
  if (!list) {
    PrintLine("ERROR (LoadCreateBListExOpenFile): Failed to create object");
    return 0;
  }
  if (!list->Alloc(count)) {
    PrintLine("ERROR (LoadCreateBListExOpenFile): Failed to init object");
    delete list;
    return 0;
  }
  int stored = 0;
  while (const char* word = FReadWord(file)) {
    // With a declared size of 3, a fourth word fails the whole load, while two words leave the
    // third byte 0.
    if (stored >= count) {
      PrintLine("ERROR (LoadCreateBListExOpenFile): List exceeds declared size");
      delete list;
      return 0;
    }
    // A byte list's entries are the bytes a data file stores.
    list->SetAt(stored++, WrapCast<std::uint8_t>(DecimalValue(word)));
  }
  *outList = list;
  return 1;
}

}  // namespace orvel
