/*
 * Makes one pass over the text, taking a value only when its kind matches; an unmatched value
 * stays next in line.
 */
#include "rules/store_text.h"

namespace orvel {

std::string FillStoreText(const char* text, std::initializer_list<StoreTextArg> args) {
  std::string out;
  if (!text) return out;
  const StoreTextArg* next = args.begin();
  for (const char* p = text; *p; ++p) {
    if (*p != '%') {
      out.push_back(*p);
      continue;
    }
    // At the last character this reads the terminating zero, so a trailing "%" is copied.
    const char c = p[1];
    if (c == '%') {
      out.push_back('%');
      ++p;
    } else if (next != args.end() && ((c == 's' && next->text) || (c == 'd' && !next->text))) {
      out += next->text ? std::string(next->text) : std::to_string(next->number);
      ++next;
      ++p;
    } else {
      out.push_back('%');
    }
  }
  return out;
}

}  // namespace orvel
