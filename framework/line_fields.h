// Decimal numbers and words read off a line of text in memory, with what
// the C library's sscanf gives for an int, a short, an unsigned short and
// a word of N characters (a long of 64 bits): white space skipped before each field, an optional sign, decimal
// digits; a number beyond the long range saturates and is then cut to the
// field's width. The first field that is not there ends the reading. The
// object lines of map files are read this way, many thousands to a map.
#pragma once

#include <cstddef>

namespace orvel {

class LineFields {
 public:
  explicit LineFields(const char* text) : p_(text ? text : "") {}

  // Each stores the next field and returns true, or returns false and
  // leaves out alone (and every later read fails too).
  bool Read(int& out);
  bool Read(short& out);
  bool Read(unsigned short& out);
  // A word of at most size - 1 characters (the rest of a longer one stays
  // for the next read), terminated; size must be at least 2.
  bool ReadWord(char* out, std::size_t size);

  // What sscanf returns: the fields stored, or -1 when the text ended before
  // the first of them.
  int Result() const { return stored_ == 0 && ended_ ? -1 : stored_; }

 private:
  // The digits of a number as strtol (or strtoul) would give them.
  bool Number(bool isSigned, long long& value);
  // Skips white space; false (the text has ended) when nothing follows.
  bool SkipSpace();

  const char* p_;
  int stored_ = 0;
  bool stopped_ = false;
  bool ended_ = false;
};

}  // namespace orvel
