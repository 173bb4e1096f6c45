// CHelpWriter: prints the same lines to a text display, a file or both, so
// the quick help can go to the screen and into a file from one text.
#pragma once

#include <cstdio>

#include "framework/safe_file_writer.h"

namespace orvel {

class CTextDisplay;

class CHelpWriter {
 public:
  CHelpWriter() = default;
  ~CHelpWriter();
  CHelpWriter(const CHelpWriter&) = delete;
  CHelpWriter& operator=(const CHelpWriter&) = delete;

  // The display is borrowed (null for none). 1.
  int SetDisplay(CTextDisplay* display);
  // Opens the file in binary mode, so every line ends with one line feed.
  // It is written beside its target and renamed into place on Close, like
  // every file the engine writes, as a file the player named
  // (CSafeFileWriter::Target::kNamedFile). 0 for a null path or a file that
  // cannot be made or may not be replaced.
  int Open(const char* path);
  // Puts the file in place; 0 when that fails or no file is open.
  int Close();
  // One line to the display (word-wrapped) and the file; a null format writes
  // nothing. 1 when the display accepted it or there is none.
  int Print(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // An empty line on both, on the display only, on the file only. 1.
  int NewLine();
  int NewLineDisplay();
  int NewLineFile();

 private:
  CTextDisplay* display_ = nullptr;
  CSafeFileWriter writer_;
  std::FILE* file_ = nullptr;
};

}  // namespace orvel
