/*
 * Owns a byte array of fixed length behind range-checked access. Until Init succeeds the count is
 * 0, so every Set and Get is refused. The 32-bit calls work on the same bytes as the single-byte
 * ones, so their values may overlap.
 */
#include "framework/b_list.h"

#include <new>

#include "framework/number_utils.h"
#include "framework/text_facade.h"

namespace orvel {

int CBList::Init(int n) {
  bytes_.reset();
  count_ = 0;
  if (n < 0) return 0;
  // A length of 0 still allocates one byte and succeeds; the count of 0 keeps that byte out of
  // reach.
  bytes_.reset(new (std::nothrow) std::uint8_t[n > 0 ? n : 1]());
  if (!bytes_) return 0;
  count_ = n;
  return 1;
}

int CBList::Set(int position, std::uint8_t value) {
  if (position < 1 || position > count_) return 0;
  bytes_[position - 1] = value;
  return 1;
}

int CBList::Get(int position, std::uint8_t* out) const {
  if (position < 1 || position > count_ || !out) return 0;
  *out = bytes_[position - 1];
  return 1;
}

int CBList::SetDWord(int position, std::uint32_t value) {
  // Three more bytes must follow position: in a list of 10 the last valid one is 7.
  if (position < 1 || position > count_ - 3) return 0;
  // The word's little-endian bytes, as the list stores them.
  for (int i = 0; i < 4; ++i) bytes_[position - 1 + i] = WrapCast<std::uint8_t>(value >> (8 * i));
  return 1;
}

int CBList::GetDWord(int position, std::uint32_t* out) const {
  if (position < 1 || position > count_ - 3 || !out) return 0;
  std::uint32_t value = 0;
  // Bytes 1, 2, 0, 0 give 1 + 2 * 256 = 513.
  for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(bytes_[position - 1 + i]) << (8 * i);
  *out = value;
  return 1;
}

int DisplayBList(const CBList* list, int withBits) {
  if (!list) {
    PrintLine("None!");
    return 1;
  }
  for (int p = 1; p <= list->GetCount(); ++p) {
    std::uint8_t value = 0;
    list->Get(p, &value);
    if (!value) continue;
    if (!withBits) {
      PrintLineF("%d: %d", p, value);
      continue;
    }
    PrintF("%d: %d (", p, value);
    for (int bit = 7; bit > 0; --bit) PrintF("%d ", (value >> bit) & 1);
    PrintLineF("%d)", value & 1);
  }
  PrintNewLine();
  return 1;
}

}  // namespace orvel
