// Store and repair questions come from the data set, so they are never used
// as formats: FillStoreText fills only the conversions each question is
// given, in order, and copies everything else as written.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace orvel {

// One value for a conversion: a text for "%s" or a number for "%d".
struct StoreTextArg {
  const char* text = nullptr;  // set for "%s"
  std::int64_t number = 0;
  static StoreTextArg Text(const char* t) { return {t ? t : "", 0}; }
  static StoreTextArg Number(std::int64_t n) { return {nullptr, n}; }
};

// "%%" gives "%"; the next "%s" or "%d" takes the next value when its kind
// matches; any other "%" sequence, and conversions past the values, stay
// literal.
std::string FillStoreText(const char* text, std::initializer_list<StoreTextArg> args);

}  // namespace orvel
