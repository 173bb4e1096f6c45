/*
 * Walks a tagged text file keyword by keyword and lets the caller read the fields in between.
 * NextKeyword stops just after the word it returns, so the caller must read or skip the rest of
 * that line, or its next word is taken for a keyword. Reads go through current_; an include parks
 * the file being read in outer_, and NextKeyword alone brings it back. Returned text lies in
 * shared buffers, so a later read through any reader may overwrite it.
 */
#include "framework/data_file_reader.h"

#include <cstdio>
#include <cstring>

#include "framework/count_reader.h"
#include "framework/file_utils.h"
#include "framework/number_utils.h"
#include "framework/scan_primitives.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "framework/vpi_list.h"

namespace orvel {

namespace {
constexpr const char* kTagWord = "QUILLBARROW977";
constexpr const char* kListKeyword = "LIST:";
}  // namespace

CDataFileReader::CDataFileReader() : tokenBuffer_(gTokenBuffer), lineBuffer_(gLineBuffer) {}

CDataFileReader::~CDataFileReader() { Close(); }

int CDataFileReader::Open(const char* path) {
  Close();
  current_.reset(FOpenChecked(path, "r"));
  return current_ ? 1 : 0;
}

void CDataFileReader::Close() {
  current_.reset();
  outer_.reset();
}

// Looks at the current file alone: at the end of an include this is true although the outer file
// may have lines left. feof turns true only after a read has run into the end.
bool CDataFileReader::IsEOF() const { return !current_ || std::feof(current_.get()); }

char* CDataFileReader::NextKeyword() {
  bool inBlock = false;
  for (;;) {
    if (!current_) return nullptr;
    if (std::feof(current_.get())) {
      if (!outer_) return nullptr;
      // The move closes the finished include and empties outer_, so the outer file goes on where
      // it stopped and may include again.
      current_ = std::move(outer_);
    }
    // A failed read at the very end leaves the empty word, returned once.
    scan::Word(current_.get(), tokenBuffer_, kTokenBufferSize);
    if (inBlock) {
      if (std::strcmp(tokenBuffer_, "*/") == 0) inBlock = false;
    } else if (tokenBuffer_[0] == '#') {
    } else if (std::strcmp(tokenBuffer_, "/*") == 0) {
      inBlock = true;
    } else if (std::strcmp(tokenBuffer_, kTagWord) != 0) {
      return tokenBuffer_;
    }
    SkipLine();
  }
}

void CDataFileReader::SkipLine() {
  if (current_) scan::SkipLine(current_.get());
}

int CDataFileReader::Include(const char* path) {
  if (outer_) {
    PrintLine("ERROR (Include): Cannot include from an include");
    return 0;
  }
  FilePtr included(FOpenChecked(path, "r"));
  if (!included) {
    PrintLineF("ERROR (Include): Could not open file %s", path ? path : "");
    return 0;
  }
  // The outer file has to be moved away first; assigning current_ before that would close it.
  outer_ = std::move(current_);
  current_ = std::move(included);
  return 1;
}

int CDataFileReader::IncludeDataSetFile(int dataSet, const char* name) {
  char path[kTokenBufferSize];
  std::snprintf(path, sizeof path, "DATA%d\\%s", dataSet, name ? name : "");
  // The path is built before this test so that the message can name it; a refused name never
  // reaches Include.
  if (!name || !IsFolderRelativeName(name)) {
    PrintLineF("ERROR (Include): Could not open file %s", path);
    return 0;
  }
  return Include(path);
}

// The free readers fill the line buffer this reader hands out.
char* CDataFileReader::ReadRestOfLine() { return FReadRestOfLine(current_.get()) ? lineBuffer_ : nullptr; }
char* CDataFileReader::ReadWord() { return FReadWord(current_.get()) ? lineBuffer_ : nullptr; }
char* CDataFileReader::ReadWordSkipSpaces() { return FReadWordSkipSpaces(current_.get()) ? lineBuffer_ : nullptr; }

int CDataFileReader::ReadUShort(std::uint16_t* out) {
  int value = 0;
  if (!current_ || std::fscanf(current_.get(), "%d", &value) != 1) return 0;
  // The word the file stores, "-1" as 65535, as an unsigned short scan gave.
  if (out) *out = WrapCast<std::uint16_t>(value);
  return 1;
}

// The value wraps to 16 bits: 40000 in the file comes out as -25536.
int CDataFileReader::ReadShort(std::int16_t* out) {
  int value = 0;
  if (!current_ || std::fscanf(current_.get(), "%d", &value) != 1) return 0;
  // The stored word read as signed: files keep their bits.
  if (out) *out = WrapCast<std::int16_t>(value);
  return 1;
}

int CDataFileReader::ReadInt(std::int32_t* out) {
  int value = 0;
  if (!current_ || std::fscanf(current_.get(), "%d", &value) != 1) return 0;
  if (out) *out = value;
  return 1;
}

int CDataFileReader::ReadByte(std::uint8_t* out) { return FReadByte(current_.get(), out); }

// A search that finds nothing has read the current file to its end.
int CDataFileReader::SkipToList() { return FSkipToKeyword(current_.get(), kListKeyword); }

int CDataFileReader::SkipToKeyword(const char* keyword) { return FSkipToKeyword(current_.get(), keyword); }

// A count after "LIST:"; negative counts and counts past the id range are
// refused, so a broken file cannot ask for an absurd allocation.
int CDataFileReader::ReadListCount(int* count) { return ReadCount(current_.get(), count) ? 1 : 0; }

// Pass nonzero when "LIST:" has already been read, or the search would run on to a later list. The
// caller owns the result.
CVPList* CDataFileReader::LoadCreateCVPList(int listKeywordRead) {
  if (!listKeywordRead && !SkipToList()) return nullptr;
  int count = 0;
  if (!ReadListCount(&count)) return nullptr;
  auto* list = new CVPList;
  if (!list->Init(count)) {
    delete list;
    return nullptr;
  }
  return list;
}

CVPIList* CDataFileReader::LoadCreateCVPIList() {
  int count = 0;
  if (!SkipToList() || !ReadListCount(&count)) return nullptr;
  auto* list = new CVPIList;
  if (!list->Init(count, 0)) {
    delete list;
    return nullptr;
  }
  return list;
}

// The result does not tell whether a list was read: a null list leaves the file where it is, and a
// refused count leaves the list untouched.
int CDataFileReader::LoadInitCVPList(CVPList* list) {
  int count = 0;
  if (list && SkipToList() && ReadListCount(&count)) list->Init(count);
  return 1;
}

}  // namespace orvel
