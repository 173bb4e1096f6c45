/*
 * Each printed line is formatted once into the shared gFormatBuffer and then sent to the display,
 * the open file or both, so either output may be missing. A non-null file_ marks an open file:
 * Open sets it, and Close clears it and commits through writer_.
 */
#include "ui/help_writer.h"

#include <cstdarg>

#include "framework/text_display.h"
#include "framework/text_facade.h"

namespace orvel {

CHelpWriter::~CHelpWriter() { Close(); }

int CHelpWriter::SetDisplay(CTextDisplay* display) {
  display_ = display;
  return 1;
}

int CHelpWriter::Open(const char* path) {
  if (!path) return 0;
  // A file still open is committed first; a null path has already returned and leaves it open.
  Close();
  file_ = writer_.Open(path, false, CSafeFileWriter::Target::kNamedFile);
  return file_ ? 1 : 0;
}

int CHelpWriter::Close() {
  if (!file_) return 0;
  file_ = nullptr;
  return writer_.Commit();
}

int CHelpWriter::Print(const char* format, ...) {
  if (!format) return 1;
  va_list args;
  va_start(args, format);
  std::vsnprintf(gFormatBuffer, sizeof gFormatBuffer, format, args);
  va_end(args);
  int result = 1;
  if (display_) result = display_->Print(gFormatBuffer, true);
  if (file_) {
    std::fputs(gFormatBuffer, file_);
    std::fputc('\n', file_);
  }
  return result;
}

int CHelpWriter::NewLine() {
  NewLineDisplay();
  return NewLineFile();
}

int CHelpWriter::NewLineDisplay() {
  if (display_) display_->NewLine();
  return 1;
}

int CHelpWriter::NewLineFile() {
  if (file_) std::fputc('\n', file_);
  return 1;
}

}  // namespace orvel
