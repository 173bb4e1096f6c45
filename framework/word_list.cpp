/*
 * Turns the remaining words of a data line into an array of 16-bit values, and wraps that array in
 * a list object when asked. Both kinds of input end in the same loop, since a CDataFileReader is
 * first adapted to the WordSource interface. The array is malloc'ed and passes from the loader to
 * the caller or to the list, which frees it.
 */
#include "framework/word_list.h"

#include <cstdlib>
#include <new>

#include "framework/data_file_reader.h"
#include "framework/number_utils.h"
#include "framework/text_facade.h"

namespace orvel {

void CWORDList::Attach(std::uint16_t* values, std::int16_t count) {
  values_.reset(values);
  // A null array forces the count to 0, so GetAt never indexes it.
  count_ = values ? count : 0;
}

namespace {

// Holds only a reference, so the reader must outlive it; here it lives for one call.
class ReaderWords final : public WordSource {
 public:
  explicit ReaderWords(CDataFileReader& reader) : reader_(reader) {}
  const char* NextWord() override { return reader_.ReadWord(); }

 private:
  CDataFileReader& reader_;
};

}  // namespace

int LoadCreateWORDArrayOpenFile(CDataFileReader* reader, std::int16_t maximum, std::uint16_t** outArray,
                                std::int16_t* outCount) {
  // The reader is checked here because the adapter needs something to refer to.
  if (!reader || !outArray || !outCount) {
    PrintLine("ERROR (LoadCreateWORDArrayOpenFile): Missing param(s)");
    return 0;
  }
  ReaderWords words(*reader);
  return LoadCreateWORDArrayOpenFile(words, maximum, outArray, outCount);
}

int LoadCreateWORDArrayOpenFile(WordSource& words, std::int16_t maximum, std::uint16_t** outArray,
                                std::int16_t* outCount) {
  if (!outArray || !outCount) {
    PrintLine("ERROR (LoadCreateWORDArrayOpenFile): Missing param(s)");
    return 0;
  }
  if (maximum < 1) {
    PrintLineF("ERROR (LoadCreateWORDArrayOpenFile): Max size out of range (%d)", maximum);
    return 0;
  }
  // A work buffer for the largest allowed line, since the number of words is unknown until the
  // line ends.
  auto* buffer = static_cast<std::uint16_t*>(std::malloc(sizeof(std::uint16_t) * maximum));
  if (!buffer) {
    PrintLineF("ERROR (LoadCreateWORDArrayOpenFile): Could not allocate array buffer of %d elements", maximum);
    return 0;
  }
  // Never passes maximum, itself a 16-bit value, so it fits the 16-bit result at the end.
  int count = 0;
  while (const char* word = words.NextWord()) {
    if (count >= maximum) {
      PrintLineF("ERROR (LoadCreateWORDArrayOpenFile): Array exceeds max size (%d)", maximum);
      break;
    }
    // A word list's entries are the words a data file stores.
    buffer[count++] = WrapCast<std::uint16_t>(DecimalValue(word));
  }
  // Never a null array for an empty line: callers tell by the count.
  auto* array = static_cast<std::uint16_t*>(std::malloc(sizeof(std::uint16_t) * (count > 0 ? count : 1)));
  if (!array) {
    PrintLineF("ERROR (LoadCreateWORDArrayOpenFile): Could not allocate array of %d elements", count);
    // The out parameters are written only on success, so the caller has nothing to free after a
    // failure.
    std::free(buffer);
    return 0;
  }
  for (int i = 0; i < count; ++i) array[i] = buffer[i];
  std::free(buffer);
  *outArray = array;
  *outCount = CheckedCast<std::int16_t>(count);
  return 1;
}

namespace {

// The type of source picks the array loader's overload, so a null reader is reported there and
// gives a null list.
template <class Source>
CWORDList* LoadCreateWORDList(Source&& source, std::int16_t maximum) {
  std::uint16_t* values = nullptr;
  std::int16_t count = 0;
  if (!LoadCreateWORDArrayOpenFile(source, maximum, &values, &count)) return nullptr;
  auto* list = new (std::nothrow) CWORDList;
  if (!list) {
    PrintLine("ERROR (LoadCreateWORDListOpenFile): Failed to create object");
    // The list would have taken the array over in Attach; without one it is still ours to free.
    std::free(values);
    return nullptr;
  }
  list->Attach(values, count);
  return list;
}

}  // namespace

CWORDList* LoadCreateWORDListOpenFile(CDataFileReader* reader, std::int16_t maximum) {
  return LoadCreateWORDList(reader, maximum);
}

CWORDList* LoadCreateWORDListOpenFile(WordSource& words, std::int16_t maximum) {
  return LoadCreateWORDList(words, maximum);
}

}  // namespace orvel
