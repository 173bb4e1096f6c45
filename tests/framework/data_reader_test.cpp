/*
 * Writes small text files to a temporary folder, runs CDataFileReader over them and compares
 * tokens, return values and reported errors with fixed expectations. File names are relative, so a
 * TempDir has to be alive while they are opened. ReadAll flattens a file into a list of strings,
 * which lets one comparison cover keywords, includes and the end of input; the later tests call
 * the reader directly. Reported lines collect in a shared capture, so TakeCapturedLines empties it
 * before a call whose errors are checked.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/data_file_reader.h"
#include "framework/file_utils.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "framework/vpi_list.h"
#include "tests/support/temp_dir.h"

namespace orvel {
namespace {

using test::TempDir;

std::string ReadFixture(const std::string& relative) {
  std::ifstream in(std::string(ORVEL_TEST_DATA) + "/" + relative, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string WithCrlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    // Expects LF input: text that already held CRLF would end up with two carriage returns.
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// A small loader over the reader: each keyword with what its line holds, the
// include lines followed, the end of input marked.
std::vector<std::string> ReadAll(const char* path) {
  std::vector<std::string> seen;
  CDataFileReader reader;
  if (!reader.Open(path)) return {"open failed"};
  // A reader that never came to an end would leave after 100 rounds without "<end>" in the list,
  // so the comparison fails instead of hanging.
  for (int guard = 0; guard < 100; ++guard) {
    char* word = reader.NextKeyword();
    if (!word) {
      seen.push_back("<end>");
      // The end stays the end.
      if (reader.NextKeyword()) seen.push_back("<more after end>");
      break;
    }
    std::string keyword = word;
    if (keyword == "INCLUDE") {
      std::string name = reader.ReadWord() ? gLineBuffer : "";
      // The include line is finished before Include switches files, so reading resumes on the line
      // after it once the included file ends.
      reader.SkipLine();
      seen.push_back("INCLUDE " + name + " -> " + std::to_string(reader.Include(name.c_str())));
      // Bypassing the SkipLine below matters here: it would swallow the first line of the file
      // just entered.
      continue;
    }
    if (keyword == "COUNT:") {
      std::int32_t a = 0;
      std::int16_t b = 0;
      int ok = reader.ReadInt(&a) && reader.ReadShort(&b);
      seen.push_back(keyword + " " + std::to_string(ok) + " " + std::to_string(a) + " " + std::to_string(b));
    } else {
      char* rest = reader.ReadRestOfLine();
      seen.push_back("[" + keyword + "]" + (rest ? rest : "(none)"));
    }
    reader.SkipLine();
  }
  return seen;
}

TEST(DataFileReader, KeywordsCommentsBlocksTagsAndIncludes) {
  const std::vector<std::string> expected = {
      "[NAME:] Alpha beta",
      "[/*not-a-block] 1",
      "COUNT: 1 12 -3",
      "INCLUDE inc1.dat -> 1",
      "[INNER:] 1",
      "INCLUDE inc2.dat -> 0",
      "[INNER2:] 2",
      "[](none)",  // the empty word at the end of the included file
      "[AFTER:] yes",
      "[](none)",  // and once at the end of the main file
      "<end>",
  };
  const std::vector<std::string> expectedLines = {"ERROR (Include): Cannot include from an include"};
  // Both line ends have to give the same list, so no carriage return may cling to a word or to the
  // rest of a line.
  for (bool crlf : {false, true}) {
    SCOPED_TRACE(crlf ? "CRLF" : "LF");
    TempDir dir;
    for (const char* name : {"main.dat", "inc1.dat", "inc2.dat"}) {
      std::string text = ReadFixture(std::string("reader_keywords/") + name);
      dir.Write(name, crlf ? WithCrlf(text) : text);
    }
    TakeCapturedLines();
    EXPECT_EQ(ReadAll("main.dat"), expected);
    EXPECT_EQ(TakeCapturedLines(), expectedLines);
  }
}

TEST(DataFileReader, EndsAndFailures) {
  TempDir dir;
  struct Case {
    std::string content;
    std::vector<std::string> expected;
  } cases[] = {
      {"", {"[](none)", "<end>"}},
      {"# only\n/*\nX\n*/\nQUILLBARROW977\n\n", {"[](none)", "<end>"}},
      {"A: 1", {"[A:] 1", "<end>"}},  // no line end: no empty word
      {"/* never closed\nA: 1\n", {"<end>"}},
      {std::string(600, 'k') + " v\nB: 2\n", {}},
  };
  for (Case& c : cases) {
    dir.Write("f.dat", c.content);
    // 600 letters are cut to 511 and the other 89 are dropped, not returned as a second word; the
    // value after them still reads as v.
    if (c.expected.empty()) c.expected = {"[" + std::string(511, 'k') + "] v", "[B:] 2", "[](none)", "<end>"};
    EXPECT_EQ(ReadAll("f.dat"), c.expected) << c.content;
  }
  CDataFileReader reader;
  EXPECT_EQ(reader.Open(nullptr), 0);
  EXPECT_EQ(reader.Open(""), 0);
  EXPECT_EQ(reader.Open("missing.dat"), 0);
  EXPECT_EQ(reader.NextKeyword(), nullptr);
  EXPECT_TRUE(reader.IsEOF());
  ASSERT_EQ(reader.Open("f.dat"), 1);
  TakeCapturedLines();
  EXPECT_EQ(reader.Include("nope.dat"), 0);
  EXPECT_EQ(TakeCapturedLines(), std::vector<std::string>{"ERROR (Include): Could not open file nope.dat"});
  ASSERT_NE(reader.NextKeyword(), nullptr);  // still reading f.dat
  EXPECT_EQ(std::string(gTokenBuffer).size(), 511u);
}

TEST(DataFileReader, ListLoaders) {
  TempDir dir;
  struct Case {
    const char* content;
    int cvpCount;   // -1: null
    int cvpiCount;  // -1: null
  } cases[] = {
      {"# LIST: 9\n/*\nLIST: 8\n*/\n#LIST: 7\nLIST: 3\n", 3, 3},
      {"LIST: 0\n", 0, -1},
      {"LIST: -1\n", -1, -1},
      {"LIST: 65536\n", -1, -1},
      {"LIST: x\n", -1, -1},
      {"list: 4\n", -1, -1},
      {"", -1, -1},
  };
  for (const Case& c : cases) {
    dir.Write("l.dat", c.content);
    CDataFileReader reader;
    ASSERT_EQ(reader.Open("l.dat"), 1);
    // 0 makes the loader search for LIST: itself; 1, used at the end of this test, says the caller
    // has already passed it.
    CVPList* list = reader.LoadCreateCVPList(0);
    EXPECT_EQ(list ? list->GetCount() : -1, c.cvpCount) << c.content;
    delete list;
    // Reopened because the first loader has already read past the LIST line.
    ASSERT_EQ(reader.Open("l.dat"), 1);
    CVPIList* ilist = reader.LoadCreateCVPIList();
    EXPECT_EQ(ilist ? ilist->GetCount() : -1, c.cvpiCount) << c.content;
    delete ilist;
    ASSERT_EQ(reader.Open("l.dat"), 1);
    CVPList kept;
    kept.Init(2);
    EXPECT_EQ(reader.LoadInitCVPList(&kept), 1);
    // An unusable size leaves the list as it was, so 65536 keeps the 2 from Init, while a valid 0
    // empties it; the return value is 1 either way.
    EXPECT_EQ(kept.GetCount(), c.cvpCount >= 0 ? c.cvpCount : 2) << c.content;
    EXPECT_EQ(reader.LoadInitCVPList(nullptr), 1);
  }
  // The keyword already read by the caller.
  dir.Write("l.dat", "LIST: 5\n");
  CDataFileReader reader;
  ASSERT_EQ(reader.Open("l.dat"), 1);
  ASSERT_EQ(reader.SkipToList(), 1);
  CVPList* list = reader.LoadCreateCVPList(1);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetCount(), 5);
  delete list;
}

TEST(DataFileReader, NumbersCrossLinesWordsDoNot) {
  TempDir dir;
  dir.Write("n.dat", "K:\n  65535\n-2\n300 7\nNEXT\n");
  CDataFileReader reader;
  ASSERT_EQ(reader.Open("n.dat"), 1);
  ASSERT_STREQ(reader.NextKeyword(), "K:");
  EXPECT_EQ(reader.ReadWord(), nullptr);
  std::uint16_t u = 0;
  std::int16_t s = 0;
  std::uint8_t b = 0;
  EXPECT_EQ(reader.ReadUShort(&u), 1);
  EXPECT_EQ(u, 65535);
  EXPECT_EQ(reader.ReadShort(&s), 1);
  EXPECT_EQ(s, -2);
  EXPECT_EQ(reader.ReadByte(&b), 1);
  // 300 keeps its low eight bits: 300 - 256 = 44.
  EXPECT_EQ(b, 44);
  // A null target still consumes the number, here the 7, which leaves the reader at the line end
  // for the next check.
  EXPECT_EQ(reader.ReadByte(nullptr), 1);
  EXPECT_EQ(reader.ReadWordSkipSpaces(), nullptr);
  EXPECT_EQ(reader.ReadInt(nullptr), 0);  // "NEXT" is no number and stays unread
  EXPECT_STREQ(reader.NextKeyword(), "NEXT");
  ASSERT_EQ(reader.Open("n.dat"), 1);
  EXPECT_EQ(reader.SkipToKeyword("NEXT"), 1);
  // The search runs forward from the current position, and K: is already behind it.
  EXPECT_EQ(reader.SkipToKeyword("K:"), 0);
}

}  // namespace
}  // namespace orvel
