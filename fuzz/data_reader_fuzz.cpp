// Feeds arbitrary bytes through the data-file reader and the field and
// sized-array readers, the way a loader drives them. The input is split at
// the first zero byte into the main file and the file that INCLUDE opens.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/b_list_ex.h"
#include "framework/data_file_reader.h"
#include "framework/field_readers.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "framework/vpi_list.h"
#include "framework/word_list.h"
#include "fuzz/fuzz_support.h"

using namespace orvel;

namespace {

// Mode "wb" truncates, so a part of size 0 still leaves an empty file and no bytes of an earlier
// input stay behind.
void WriteFile(const char* name, const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(name, "wb");
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

// One field reader per keyword, chosen by its first character.
void ReadFields(CDataFileReader& reader, const char* keyword) {
  std::FILE* f = reader.GetFile();
  std::uint16_t u = 0;
  std::int16_t s = 0;
  std::int32_t i = 0;
  std::uint8_t b = 0;
  char value[64];
  // The cast keeps the remainder from going negative for bytes above 127. 'T' is 84, so 84 % 20 =
  // 4 reads one byte; a remainder of 19 reads nothing.
  switch (static_cast<unsigned char>(keyword[0]) % 20) {
    case 0: reader.ReadWord(); break;
    case 1: reader.ReadWordSkipSpaces(); break;
    case 2: reader.ReadRestOfLine(); break;
    case 3: reader.ReadUShort(&u) && reader.ReadShort(&s) && reader.ReadInt(&i); break;
    case 4: reader.ReadByte(&b); break;
    case 5: std::free(FReadQuotedString(f)); break;
    case 6: FReadToSemicolon(f) && FReadWord(f); break;
    case 7: std::free(FReadWordAlloc(f)); break;
    case 8: {
      std::uint16_t* array = nullptr;
      std::int16_t count = 0;
      // Changing the last element that the count promises lets a memory checker catch a count
      // larger than the block. The free below runs on failure too, when the pointer may still be
      // null.
      if (ReadSizedWordArray(f, &array, &count, 4096) && count > 0) array[count - 1] ^= 1;
      std::free(array);
      break;
    }
    case 9: {
      std::uint8_t* array = nullptr;
      std::int16_t count = 0;
      if (ReadSizedByteArray(f, &array, &count, 256) && count > 0) array[count - 1] ^= 1;
      std::free(array);
      break;
    }
    case 10: {
      CBListEx* list = nullptr;
      if (LoadCreateBListExOpenFile(f, &list)) list->Contains(0);
      delete list;
      break;
    }
    // A one-letter keyword has its terminator at index 1, which gives 1; 'A' (65) there gives 1 +
    // 65 % 16 = 2. Where char is signed, bytes above 127 can make the argument zero or negative.
    case 11: delete LoadCreateWORDListOpenFile(&reader, static_cast<std::int16_t>(1 + keyword[1] % 16)); break;
    case 12: delete reader.LoadCreateCVPList(keyword[1] == 'L'); break;
    case 13: delete reader.LoadCreateCVPIList(); break;
    case 14: {
      CVPList list;
      reader.LoadInitCVPList(&list);
      break;
    }
    // The first character has already chosen the case, so the search is for the rest: "#FOO" ('#'
    // is 35, 35 % 20 = 15) looks for "FOO". A single character is searched for as it stands, which
    // avoids an empty key.
    case 15: reader.SkipToKeyword(keyword + (keyword[1] ? 1 : 0)); break;
    case 16: FFindKeyValue(f, keyword + (keyword[1] ? 1 : 0), value, sizeof value); break;
    case 17: FReadWordSkipSpaces(f) && FReadRestOfLine(f); break;
    case 18: reader.SkipToList(); break;
    default: break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Has to come before the move into the work folder, because relative arguments are resolved
  // against the current folder.
  fuzz::AbsolutizeArguments(argc, argv);
  fuzz::EnterWorkFolder("data-reader");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const void* zero = std::memchr(data, 0, size);
  // With 10 bytes and the first zero at index 4, main.dat gets bytes 0 to 3 and inc.dat the 10 - 4
  // - 1 = 5 after the zero. Later zeros stay in inc.dat.
  std::size_t mainSize = zero ? static_cast<const std::uint8_t*>(zero) - data : size;
  WriteFile("main.dat", data, mainSize);
  WriteFile("inc.dat", data + mainSize + (zero ? 1 : 0), zero ? size - mainSize - 1 : 0);

  CDataFileReader reader;
  if (!reader.Open("main.dat")) std::abort();
  // Key searches rewind, so the walk is bounded rather than run to the end.
  for (std::size_t steps = 0; steps < 64 + 4 * size; ++steps) {
    char* word = reader.NextKeyword();
    if (!word) break;
    // A copy stays valid whatever the reads below do to the reader's own buffer.
    std::string keyword = word;
    if (keyword == "INCLUDE") {
      // The name written after INCLUDE is not used; inc.dat is opened each time, even when the
      // keyword came from inc.dat itself.
      reader.Include("inc.dat");
    } else if (!keyword.empty()) {
      ReadFields(reader, keyword.c_str());
    }
    reader.SkipLine();
  }
  reader.Close();
  TakeCapturedLines();
  return 0;
}
