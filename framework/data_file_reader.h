// The reader of the tagged text data files: a keyword is the first word of a
// line, "#" words are comments, "/*" and "*/" (alone as first words) enclose
// comment blocks, the tag word "QUILLBARROW977" is skipped wherever it stands
// first on a line, and one level of include is supported.
//
// Keywords come back in gTokenBuffer, everything else in gLineBuffer (see
// framework/field_readers.h): copy what you keep before the next read.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include "framework/field_readers.h"

namespace orvel {

class CVPList;
class CVPIList;

class CDataFileReader {
 public:
  CDataFileReader();
  ~CDataFileReader();  // closes whatever is still open
  CDataFileReader(const CDataFileReader&) = delete;
  CDataFileReader& operator=(const CDataFileReader&) = delete;

  // Opens a text file through FOpenChecked (null or empty path: 0). A file
  // still open from before is closed first.
  int Open(const char* path);
  // Closes the current file and, while an include is open, the outer one.
  void Close();
  // Whether the current file is at its end (true when none is open).
  bool IsEOF() const;
  // The current file, for the free field readers (null when none is open).
  std::FILE* GetFile() const { return current_.get(); }

  // The next keyword in gTokenBuffer, or null at the end of all input. At the
  // very end of a file the empty word may be returned once before null.
  char* NextKeyword();
  // Skips to the start of the next line.
  void SkipLine();
  // Reads from another file until its end, then goes on with this one. Only
  // one level: an include from an include prints an error and gives 0.
  int Include(const char* path);
  // Include of "DATA<dataSet>\<name>"; a name that is absolute or climbs out
  // of the data set counts as one that cannot be opened.
  int IncludeDataSetFile(int dataSet, const char* name);

  char* ReadRestOfLine();       // FReadRestOfLine on the current file
  char* ReadWord();             // FReadWord
  char* ReadWordSkipSpaces();   // FReadWordSkipSpaces
  int ReadUShort(std::uint16_t* out);
  int ReadShort(std::int16_t* out);
  int ReadInt(std::int32_t* out);
  // An unsigned 16-bit number whose low byte is stored (out may be null).
  int ReadByte(std::uint8_t* out);

  int SkipToList();                        // FSkipToKeyword("LIST:")
  int SkipToKeyword(const char* keyword);  // FSkipToKeyword(keyword)

  // "LIST:" (unless listKeywordRead) and a count, then a CVPList of that many
  // empty slots; null on any failure. Counts below 0 or above kMaxListCount
  // are refused.
  CVPList* LoadCreateCVPList(int listKeywordRead);
  // "LIST:" and a count, then a CVPIList of that capacity with base 0; null on
  // any failure (a count of 0 included).
  CVPIList* LoadCreateCVPIList();
  // With a list given: "LIST:" and a count, then CVPList::Init. Always 1.
  int LoadInitCVPList(CVPList* list);

 private:
  struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

  int ReadListCount(int* count);

  FilePtr current_;
  char* tokenBuffer_;
  char* lineBuffer_;
  FilePtr outer_;  // the file that was current before an include
};

}  // namespace orvel
