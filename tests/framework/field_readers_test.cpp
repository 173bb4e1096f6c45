/*
 * Runs the field readers on short files and checks both the value read and the text left behind,
 * because the next read in a data file starts exactly there. ReadFrom does this for a single
 * operation: it writes the content, opens it, runs the operation and collects the remainder. Show
 * and Heap turn results into text, so tables of cases can compare plain strings. The array tests
 * also compare the reported lines, which sit in a shared capture that TakeCapturedLines empties.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "framework/data_file_reader.h"
#include "framework/field_readers.h"
#include "framework/file_utils.h"
#include "framework/text_facade.h"
#include "framework/word_list.h"
#include "tests/support/temp_dir.h"

namespace orvel {
namespace {

using test::TempDir;

std::string Rest(std::FILE* f) {
  std::string rest;
  // An int, because EOF lies outside the character values; in a char, a 0xFF byte could pass for
  // the end of the file.
  int c;
  while ((c = std::getc(f)) != EOF) rest += static_cast<char>(c);
  return rest;
}

// Real text gets quotes and a null pointer does not, so null, an empty string and the word "null"
// stay distinct.
std::string Show(const char* text) { return text ? std::string("\"") + text + "\"" : "null"; }

// Reads from a file holding content; gives what was read and what is left.
std::pair<std::string, std::string> ReadFrom(const std::string& content, const std::function<std::string(std::FILE*)>& op) {
  TempDir dir;
  dir.Write("t.txt", content);
  std::FILE* f = FOpenChecked("t.txt", "r");
  if (!f) return {"open failed", ""};
  // The operation has to return its result as a string of its own and leave the file open, since
  // the remainder is read from the same position afterwards.
  std::string got = op(f);
  std::string rest = Rest(f);
  std::fclose(f);
  return {got, rest};
}

// For readers that hand over allocated text: it is copied first and then freed, and free accepts
// the null of a failed read.
std::string Heap(char* text) {
  std::string s = Show(text);
  std::free(text);
  return s;
}

TEST(FieldReaders, WordLineAndQuotedReads) {
  using Op = std::function<std::string(std::FILE*)>;
  // Results passed to Show alone are not freed here; those that go through Heap belong to the
  // caller.
  Op word = [](std::FILE* f) { return Show(FReadWord(f)); };
  Op wordSkip = [](std::FILE* f) { return Show(FReadWordSkipSpaces(f)); };
  Op rest = [](std::FILE* f) { return Show(FReadRestOfLine(f)); };
  // Stops before the semicolon or the line end, whichever comes first, and leaves that character
  // unread.
  Op semi = [](std::FILE* f) { return Show(FReadToSemicolon(f)); };
  // Needs a blank before the opening quote and otherwise consumes nothing. A quoted <NULL> is read
  // to its closing quote but comes back as a null pointer.
  Op quoted = [](std::FILE* f) { return Heap(FReadQuotedString(f)); };
  Op wordAlloc = [](std::FILE* f) { return Heap(FReadWordAlloc(f)); };
  Op byte = [](std::FILE* f) {
    std::uint8_t b = 0;
    // Result and value are shown together, so 300 gives "1:44" (300 - 256) and a failed read gives
    // "0:0" with b untouched or zero.
    int r = FReadByte(f, &b);
    return std::to_string(r) + ":" + std::to_string(b);
  };
  // Longer than the readers keep: 4095 letters are returned and the other 905 are consumed too, so
  // reading goes on at the blank or line end after the word.
  const std::string longWord(5000, 'a');
  struct Case {
    const char* name;
    Op op;
    std::string content;
    std::string got;
    std::string left;
  } cases[] = {
      {"word", word, " abc def\n", "\"abc\"", " def\n"},
      {"word needs a blank", word, "abc def\n", "null", "abc def\n"},
      {"word stops at line end", word, "  \nabc", "null", "\nabc"},
      {"word keeps tabs", word, " a\tb c", "\"a\tb\"", " c"},
      {"word at end of file", word, "", "null", ""},
      {"overlong word cut", word, " " + longWord + " next\n", "\"" + longWord.substr(0, 4095) + "\"", " next\n"},
      {"word skip spaces", wordSkip, "abc def", "\"abc\"", " def"},
      {"word skip spaces, none", wordSkip, "   \nx", "null", "\nx"},
      {"rest of line", rest, "  x y\nz", "\"  x y\"", "\nz"},
      {"rest of empty line", rest, "\nz", "null", "\nz"},
      {"overlong line cut", rest, longWord + "\nz", "\"" + longWord.substr(0, 4095) + "\"", "\nz"},
      {"to semicolon", semi, "3; 1-2 4-5\n", "\"3\"", "; 1-2 4-5\n"},
      {"to semicolon, line end", semi, "3 4\n5;", "\"3 4\"", "\n5;"},
      {"quoted", quoted, " \"hello world\" x", "\"hello world\"", " x"},
      {"quoted without blank", quoted, "\"hello\"", "null", "\"hello\""},
      {"quoted <NULL>", quoted, " \"<NULL>\"\n", "null", "\n"},
      {"quoted empty", quoted, " \"\"\n", "null", "\"\n"},
      {"quoted unclosed", quoted, " \"abc", "\"abc\"", ""},
      {"word alloc", wordAlloc, " w1 w2", "\"w1\"", " w2"},
      {"word alloc, none", wordAlloc, "\n", "null", "\n"},
      {"byte", byte, " 300 x", "1:44", " x"},
      {"byte across lines", byte, "\n\n 7", "1:7", ""},
      {"byte, no number", byte, " x", "0:0", "x"},
  };
  for (const Case& c : cases) {
    auto [got, left] = ReadFrom(c.content, c.op);
    EXPECT_EQ(got, c.got) << c.name;
    EXPECT_EQ(left, c.left) << c.name;
  }
  EXPECT_EQ(AllocStringOrNULL("<NULL>"), nullptr);
  // The match is exact: one trailing blank makes it ordinary text.
  EXPECT_EQ(Heap(AllocStringOrNULL("<NULL> ")), "\"<NULL> \"");
  EXPECT_EQ(AllocStringOrNULL(nullptr), nullptr);
}

TEST(FieldReaders, KeySearches) {
  auto find = [](const char* key) {
    return [key](std::FILE* f) {
      // Eight characters hold seven and the closing zero, so 0123456789 is cut to 0123456. The
      // "junk" shows that a failed search empties the buffer.
      char out[8] = "junk";
      int r = FFindKeyValue(f, key, out, sizeof out);
      return std::to_string(r) + ":" + out;
    };
  };
  auto skip = [](const char* key) {
    // Unlike the key search, this one moves the file: it stays just behind the keyword found, or
    // at the end when there is none.
    return [key](std::FILE* f) { return std::to_string(FSkipToKeyword(f, key)); };
  };
  // The indented FS: and the FS:0 without a blank do not count as matches, so the value comes from
  // the fourth line and includes everything after the blank.
  const std::string file = "A: 1\n FS: 9\nFS:0\nFS: 12 13\nB: 2\n";
  struct Case {
    const char* name;
    std::function<std::string(std::FILE*)> op;
    std::string content;
    std::string got;
    std::string left;
  } cases[] = {
      // Found or not, the file is back at its start.
      {"key at line start", find("FS"), file, "1:12 13", file},
      {"key missing", find("TS"), file, "0:", file},
      {"key value cut", find("V"), "V: 0123456789\n", "1:0123456", "V: 0123456789\n"},
      {"key without value", find("V"), "V: \n", "0:", "V: \n"},
      {"skip to keyword", skip("LIST:"), "# LIST: 1\n#LIST: 2\n/* x\nLIST: 3\n*/ LIST: 4\nLIST: 5\n", "1", " 5\n"},
      {"keyword is exact", skip("LIST:"), "list: 1\nLIST:: 2\n", "0", ""},
      {"keyword after blank lines", skip("K"), "\n\n   K rest", "1", " rest"},
  };
  for (const Case& c : cases) {
    auto [got, left] = ReadFrom(c.content, c.op);
    EXPECT_EQ(got, c.got) << c.name;
    EXPECT_EQ(left, c.left) << c.name;
  }
}

TEST(FieldReaders, SizedArrays) {
  struct Case {
    const char* content;
    // Exclusive: with a limit of 10, a size of 9 is accepted and 10 is refused. A size of 40000
    // fails even under a limit of 50000, as the count is returned in 16 signed bits, which end at
    // 32767.
    int limit;
    int result;
    std::vector<int> values;  // as stored (16-bit or 8-bit)
    std::vector<std::string> lines;
    std::string left;
  } cases[] = {
      {"3 1 2 3\nX", 10, 1, {1, 2, 3}, {}, "\nX"},
      {"3 1 2 3 4 5\n", 10, 1, {1, 2, 3}, {"ERROR (%s): Allocation size 3 too small"}, " 5\n"},
      {"10 1\n", 10, 0, {}, {"ERROR (%s): Invalid list size 10"}, " 1\n"},
      {"9 1\n", 10, 1, {1, 0, 0, 0, 0, 0, 0, 0, 0}, {}, "\n"},
      {"0\n", 10, 0, {}, {"ERROR (%s): Invalid list size 0"}, "\n"},
      {"-2 1\n", 10, 0, {}, {"ERROR (%s): Invalid list size -2"}, " 1\n"},
      {"x\n", 10, 0, {}, {"ERROR (%s): Invalid list size 0"}, "x\n"},
      {"2 -1 x\n", 10, 1, {65535, 0}, {}, "\n"},
      {"2 70000 256\n", 10, 1, {70000 & 0xffff, 256}, {}, "\n"},
      // A size past a word is refused as read, never wrapped into range.
      {"65539 1 2 3\n", 10, 0, {}, {"ERROR (%s): Invalid list size 65539"}, " 1 2 3\n"},
      {"40000 1\n", 50000, 0, {}, {"ERROR (%s): Invalid list size 40000"}, " 1\n"},
  };
  auto expand = [](std::vector<std::string> lines, const char* name) {
    // Each expected line must contain %s, because replace throws when find comes back with npos.
    // The lines are a copy, so both readers can fill in their own name.
    for (std::string& l : lines) l.replace(l.find("%s"), 2, name);
    return lines;
  };
  for (const Case& c : cases) {
    TakeCapturedLines();
    auto [got, left] = ReadFrom(c.content, [&](std::FILE* f) {
      // Deliberately wrong starting values: a refused read must itself set the pointer to null and
      // the count to 0.
      std::uint16_t* array = reinterpret_cast<std::uint16_t*>(1);
      std::int16_t count = 7;
      int r = ReadSizedWordArray(f, &array, &count, c.limit);
      // After a refusal this is null plus 0, an empty range, so success and failure share the same
      // code.
      std::vector<int> values(array, array + count);
      EXPECT_EQ(r ? array != nullptr : array == nullptr && count == 0, true);
      std::free(array);
      EXPECT_EQ(values, c.values) << c.content;
      return std::to_string(r);
    });
    EXPECT_EQ(got, std::to_string(c.result)) << c.content;
    EXPECT_EQ(left, c.left) << c.content;
    // Taking the lines also empties the capture, so the byte reader below starts with none.
    EXPECT_EQ(TakeCapturedLines(), expand(c.lines, "ReadSizedWordArray")) << c.content;
    // The byte reader is the same with 8-bit values.
    ReadFrom(c.content, [&](std::FILE* f) {
      std::uint8_t* array = nullptr;
      std::int16_t count = 0;
      int r = ReadSizedByteArray(f, &array, &count, c.limit);
      std::vector<int> values(array, array + count), expected;
      // Stored words are cut once more to eight bits: 70000 is kept as 4464 in a word and as 112
      // in a byte.
      for (int v : c.values) expected.push_back(v & 0xff);
      std::free(array);
      EXPECT_EQ(r, c.result) << c.content;
      EXPECT_EQ(values, expected) << c.content;
      return std::string();
    });
    EXPECT_EQ(TakeCapturedLines(), expand(c.lines, "ReadSizedByteArray")) << c.content;
  }
  std::uint16_t* array = nullptr;
  std::int16_t count = 0;
  EXPECT_EQ(ReadSizedWordArray(nullptr, &array, &count, 10), 0);
  EXPECT_EQ(TakeCapturedLines(),
            std::vector<std::string>{"ERROR (ReadSizedWordArray): Missing or invalid parameter(s)"});
}

TEST(FieldReaders, SizedWordArrayWriterRoundTrip) {
  TempDir dir;
  const std::uint16_t values[] = {3, 65535, 0};
  std::FILE* f = FOpenChecked("w.txt", "w");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(WriteSizedWordArray(f, values, 3), 1);
  // Closing flushes the buffered output; before that the file on disk could still be incomplete.
  std::fclose(f);
  // The first 3 is the count and the second is the first value; a blank follows each number.
  EXPECT_EQ(dir.Read("w.txt"), "3 3 65535 0 \n");
  f = FOpenChecked("w.txt", "r");
  std::uint16_t* array = nullptr;
  std::int16_t count = 0;
  EXPECT_EQ(ReadSizedWordArray(f, &array, &count, 4096), 1);
  std::fclose(f);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(std::vector<std::uint16_t>(array, array + 3), std::vector<std::uint16_t>(values, values + 3));
  std::free(array);
  TakeCapturedLines();
  EXPECT_EQ(WriteSizedWordArray(nullptr, values, 3), 0);
  EXPECT_EQ(WriteSizedWordArray(stdout, values, 0), 0);
  EXPECT_EQ(WriteSizedWordArray(stdout, nullptr, 2), 0);
  EXPECT_EQ(TakeCapturedLines(), std::vector<std::string>(3, "ERROR (WriteSizedWordArray): Missing or invalid parameter(s)"));
}

TEST(FieldReaders, WordArrayFromTheRestOfTheLine) {
  TempDir dir;
  struct Case {
    const char* content;
    std::int16_t maximum;
    int result;
    std::vector<std::uint16_t> values;
    std::vector<std::string> lines;
  } cases[] = {
      {"MULTI: 1 -1 40000 x\nNEXT", 8, 1, {1, 65535, 40000, 0}, {}},
      {"MULTI: 1 2 3\n", 2, 1, {1, 2}, {"ERROR (LoadCreateWORDArrayOpenFile): Array exceeds max size (2)"}},
      {"MULTI:\n", 4, 1, {}, {}},
      {"MULTI: 1\n", 0, 0, {}, {"ERROR (LoadCreateWORDArrayOpenFile): Max size out of range (0)"}},
  };
  for (const Case& c : cases) {
    dir.Write("m.dat", c.content);
    CDataFileReader reader;
    ASSERT_EQ(reader.Open("m.dat"), 1);
    // The list loader expects the keyword to be consumed already and takes the rest of that line,
    // so NEXT on the following line is not touched.
    ASSERT_STREQ(reader.NextKeyword(), "MULTI:");
    TakeCapturedLines();
    // Numbers wrap to 16 bits, so -1 becomes 65535, and x counts as 0. Too many numbers are
    // reported but the first ones are kept, whereas a maximum of 0 gives no list at all.
    CWORDList* list = LoadCreateWORDListOpenFile(&reader, c.maximum);
    EXPECT_EQ(list != nullptr, c.result == 1) << c.content;
    std::vector<std::uint16_t> values;
    for (int i = 0; list && i < list->GetCount(); ++i) values.push_back(list->GetAt(i));
    delete list;
    EXPECT_EQ(values, c.values) << c.content;
    EXPECT_EQ(TakeCapturedLines(), c.lines) << c.content;
  }
  std::uint16_t* array = nullptr;
  std::int16_t count = 0;
  EXPECT_EQ(LoadCreateWORDArrayOpenFile(nullptr, 4, &array, &count), 0);
  EXPECT_EQ(TakeCapturedLines(), std::vector<std::string>{"ERROR (LoadCreateWORDArrayOpenFile): Missing param(s)"});
}

}  // namespace
}  // namespace orvel
