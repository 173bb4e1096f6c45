// The key map: reading keymap.dat, splitting it into the override and unused
// key lists, finding an entry with its modifiers, and the lists at work in a
// set-up game.
#include "ui/key_map.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/key_input.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "platform/platform.h"
#include "tests/support/temp_dir.h"

namespace orvel {
namespace {

using test::TempDir;
using Lines = std::vector<std::string>;

// Writes small key map texts to a temporary directory, loads them and compares the resulting
// lists, by value and in slot order, with the entries expected. The captured text is checked
// beside the lists, since a failed load shows itself both as a null list and as error lines. Later
// tests take a loaded list on through CreateKMLists, which turns file characters into virtual-key
// codes and moves the entries into two new lists, and then through FindKMEntry. The lists travel
// as raw pointers, so the tests hand them to KMList owners.
struct Entry {
  int key, modifiers, command;
  bool operator==(const Entry&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so a failed comparison prints the three
// numbers instead of raw bytes.
void PrintTo(const Entry& e, std::ostream* os) {
  *os << "{" << e.key << ", " << e.modifiers << ", " << e.command << "}";
}

// Takes a null list as an empty one and skips empty slots, so the result can be shorter than
// GetCount(). Tests that care about the slots check the count separately.
std::vector<Entry> EntriesOf(CVPList* list) {
  std::vector<Entry> out;
  for (int i = 0; list && i < list->GetCount(); ++i)
    if (auto* e = static_cast<CKMEntry*>(list->GetByIndex(i)))
      out.push_back({e->key, e->modifiers, e->command});
  return out;
}

// Lets unique_ptr free a list through FreeKMList, also when an ASSERT leaves the test early. A
// null list never reaches the deleter.
struct KMListFree {
  void operator()(CVPList* list) const { FreeKMList(list); }
};
using KMList = std::unique_ptr<CVPList, KMListFree>;

// Overwrites the file of an earlier call and drops text captured before, so the next
// TakeCapturedLines sees what this load wrote and nothing older.
KMList LoadText(const TempDir& dir, const std::string& text) {
  dir.Write("keymap.dat", text);
  ClearCapturedText();
  return KMList(LoadKeymap("keymap.dat"));
}

// The modifiers are bits: an entry that needs both holds S | C.
constexpr int C = kKMControl, S = kKMShift;
const Lines kNoLines;
// A load that fails on its content writes two lines, first the reason and then the closing line.
const Lines Failed(const std::string& reason) {
  return {"ERROR (LoadKeymap): " + reason, "ERROR (LoadKeymap): Failed"};
}

TEST(KeyMapLoad, FileKeywordsAndErrorLines) {
  struct Case {
    const char* name;
    std::string file;
    // The slot count comes from the LIST line, not from the lines kept: "LIST: 2" with one bad key
    // gives 2 slots and 1 entry. An empty list, "LIST: 0", is still a list and differs from -1.
    int slots;  // -1: no list
    std::vector<Entry> entries;
    Lines lines;
  };
  // Keys keep their file character at this stage, so "-" loads as '-' and becomes 189 when the
  // lists are split. In "E EXIT SHIFT S xx C" the longer words SHIFT and xx are passed over and S
  // and C combine, while a single letter other than those, as in "A ATTACK X", fails the whole
  // load.
  const Case cases[] = {
      {"control modifier", "LIST: 1\nQ QUITSAVE C\n", 1, {{'Q', C, 24}}, kNoLines},
      {"digit kept, bad key skipped", "LIST: 2\n1 PASS\n! JUMP\n", 2, {{'1', 0, 23}}, kNoLines},
      {"named keys",
       "LIST: 4\nSB JUMP\nTAB REST\nBS LOOK\nRET SGO\n",
       4,
       {{' ', 0, 16}, {'\t', 0, 27}, {'\b', 0, 19}, {'\r', 0, 40}},
       kNoLines},
      {"punctuation",
       "LIST: 11\n- GET\n= GET\n' GET\n, GET\n. GET\n/ GET\n; GET\n[ GET\n\\ GET\n] GET\n` GET\n",
       11,
       {{'-', 0, 12},
        {'=', 0, 12},
        {'\'', 0, 12},
        {',', 0, 12},
        {'.', 0, 12},
        {'/', 0, 12},
        {';', 0, 12},
        {'[', 0, 12},
        {'\\', 0, 12},
        {']', 0, 12},
        {'`', 0, 12}},
       kNoLines},
      {"both modifiers, long words ignored",
       "LIST: 1\nE EXIT SHIFT S xx C\n",
       1,
       {{'E', S | C, 36}},
       kNoLines},
      {"unknown and lower-case words give 0",
       "LIST: 2\nA NOSUCH\nB attack\n",
       2,
       {{'A', 0, 0}, {'B', 0, 0}},
       kNoLines},
      {"lower-case and unknown key words skipped",
       "LIST: 2\na ATTACK\nsb JUMP\nAB JUMP\nF1 JUMP\nZ STATS\n",
       2,
       {{'Z', 0, 38}},
       kNoLines},
      {"tag, comments and a comment block",
       "QUILLBARROW977 DATA V1\n# keys\nLIST: 2\n/*\nB BOARD\n*/\nY YELL\n# X EXIT\n",
       2,
       {{'Y', 0, 37}},
       kNoLines},
      {"CRLF line ends", "LIST: 2\r\nK KLIMB C\r\nJ JUMP\r\n", 2, {{'K', C, 17}, {'J', 0, 16}}, kNoLines},
      {"empty list", "LIST: 0\n", 0, {}, kNoLines},
      {"invalid modifier", "LIST: 1\nA ATTACK X\n", -1, {}, Failed("Invalid token: X")},
      {"too many entries",
       "LIST: 4\nA ATTACK\nB BOARD\nC CAST\nD DROP\nE ENTER\n",
       -1,
       {},
       Failed("Could not add object to list")},
      {"no command", "LIST: 1\nA\n", -1, {}, Failed("Could not read command token")},
      {"no LIST line", "A ATTACK\n", -1, {}, Failed("Could not create list object")},
      {"negative count", "LIST: -1\nA ATTACK\n", -1, {}, Failed("Could not create list object")},
  };
  for (const Case& c : cases) {
    // A new directory for each case, so no file is left over from the one before.
    TempDir dir;
    KMList list = LoadText(dir, c.file);
    EXPECT_EQ(TakeCapturedLines(), c.lines) << c.name;
    if (c.slots < 0) {
      EXPECT_EQ(list, nullptr) << c.name;
      continue;
    }
    ASSERT_NE(list, nullptr) << c.name;
    // Checked apart from the entries, because EntriesOf leaves out empty slots and would hide a
    // wrong count.
    EXPECT_EQ(list->GetCount(), c.slots) << c.name;
    EXPECT_EQ(EntriesOf(list.get()), c.entries) << c.name;
  }
}

// Having no key map is a normal state, so neither the missing file nor a null name writes an
// error. LoadKeymapFile builds the path from the data set number: 3 reads DATA3/keymap.dat.
TEST(KeyMapLoad, MissingFileGivesNoListAndNoMessage) {
  TempDir dir;
  ClearCapturedText();
  EXPECT_EQ(LoadKeymap("keymap.dat"), nullptr);
  EXPECT_EQ(LoadKeymapFile(1), nullptr);
  EXPECT_EQ(LoadKeymap(nullptr), nullptr);
  EXPECT_TRUE(TakeCapturedLines().empty());
  dir.Write("DATA3/keymap.dat", "LIST: 1\nH LOOK\n");
  KMList list(LoadKeymapFile(3));
  EXPECT_EQ(EntriesOf(list.get()), (std::vector<Entry>{{'H', 0, 19}}));
}

// A command's code is its place in this table counted from 1: LEFT is 1, JUMP at index 15 is 16,
// SGOALLY is 46. The order of the words is therefore part of the test.
TEST(KeyMapWords, EveryCommandWordHasItsCode) {
  const char* const words[] = {
      "LEFT",       "RIGHT",   "UP",         "DOWN",  "ATTACK",    "BOARD",  "CAST",      "DESCEND",
      "DROP",       "ENTER",   "FIRE",       "GET",   "HYPERWARP", "IGNITE", "INVENTORY", "JUMP",
      "KLIMB",      "LAUNCH",  "LOOK",       "MAGIC", "NEGATE",    "OFFER",  "PASS",      "QUITSAVE",
      "QUITNOSAVE", "READY",   "REST",       "STEAL", "TALK",      "UNLOCK", "USE",       "USEINV",
      "USEVEH",     "VIEW",    "WEAR",       "EXIT",  "YELL",      "STATS",  "STATSLIST", "SGO",
      "SGOSELECT",  "SGONMET", "SGONATTACK", "SGOHP", "SGODELAY",  "SGOALLY"};
  ASSERT_EQ(std::size(words), 46u);
  for (std::size_t i = 0; i < std::size(words); ++i)
    EXPECT_EQ(KMCommandCode(words[i]), int(i) + 1) << words[i];
  // The match is exact in case and length: a longer word, a shortened one or a trailing blank
  // gives 0, the same code as for no word.
  for (const char* word : {"", "left", "Jump", "SGOX", "QUIT", "LEFT "})
    EXPECT_EQ(KMCommandCode(word), 0) << word;
  EXPECT_EQ(KMCommandCode(nullptr), 0);
}

TEST(KeyMapWords, KeysTranslateToVirtualKeyCodes) {
  struct Case {
    // A virtualKey of 0 means the character itself serves as the key code, as for 'A'; otherwise
    // the code replaces it, as 189 does for '-'. builtIn decides the list an entry goes to: 1 for
    // override, 0 for unused.
    int key, virtualKey, builtIn;
  };
  const Case cases[] = {{'A', 0, 1},    {'Z', 0, 1},    {' ', 0, 1},   {'\t', 0, 1},  {'\r', 0, 1},
                        {'-', 189, 1},  {'=', 187, 1},  {'0', 0, 0},   {'9', 0, 0},   {'\b', 0, 0},
                        {'\'', 222, 0}, {',', 188, 0},  {'.', 190, 0}, {'/', 191, 0}, {';', 186, 0},
                        {'[', 219, 0},  {'\\', 220, 0}, {']', 221, 0}, {'`', 192, 0}};
  ClearCapturedText();
  for (const Case& c : cases) {
    // Both start at -1 so that a 0 written by the call can be told from an output left untouched.
    int virtualKey = -1, builtIn = -1;
    EXPECT_EQ(TranslateKMKey(c.key, &virtualKey, &builtIn), 1) << c.key;
    EXPECT_EQ(virtualKey, c.virtualKey) << c.key;
    EXPECT_EQ(builtIn, c.builtIn) << c.key;
  }
  EXPECT_TRUE(TakeCapturedLines().empty());
  // 189 is what '-' translates to, but it is not itself a key map character, so translating a code
  // twice fails.
  for (int key : {int('!'), int('a'), int('@'), 0, 189}) {
    int virtualKey = -1;
    EXPECT_EQ(TranslateKMKey(key, &virtualKey, nullptr), 0) << key;
    // One line per refused key, with the code in decimal; taking the lines also empties the
    // capture for the next key.
    EXPECT_EQ(TakeCapturedLines(), Lines{"ERROR (TranslateKMKey): Invalid key " + std::to_string(key)});
  }
}

// Six entries in seven slots part into three and three. A, - and SB have built-in commands and go
// to override; 1, ` and BS go to unused.
TEST(KeyMapLists, EntriesSplitByKindInFileOrder) {
  TempDir dir;
  KMList loaded = LoadText(dir, "LIST: 7\nA ATTACK\n1 PASS\n- GET C\nSB JUMP\n` LOOK\nBS REST\n");
  ASSERT_NE(loaded, nullptr);
  // A non-null start value shows that the call sets both pointers itself.
  CVPList* unused = reinterpret_cast<CVPList*>(1);
  CVPList* override = reinterpret_cast<CVPList*>(1);
  EXPECT_EQ(CreateKMLists(loaded.get(), &unused, &override), 1);
  // Owned separately from the loaded list. This works because the entries are moved, not shared,
  // so no entry is freed twice.
  KMList ownUnused(unused), ownOverride(override);
  ASSERT_NE(unused, nullptr);
  ASSERT_NE(override, nullptr);
  EXPECT_EQ(override->GetCount(), 3);
  // "- GET C" arrives as 189 with Control and code 12: the key is translated, the modifier and
  // command are carried over.
  EXPECT_EQ(EntriesOf(override), (std::vector<Entry>{{'A', 0, 5}, {189, C, 12}, {' ', 0, 16}}));
  EXPECT_EQ(unused->GetCount(), 3);
  EXPECT_EQ(EntriesOf(unused), (std::vector<Entry>{{'1', 0, 23}, {192, 0, 19}, {8, 0, 27}}));
  // The moved entries are no longer the loaded list's.
  EXPECT_EQ(loaded->GetCount(), 7);
  // The loaded list keeps its seven slots, but they are empty now.
  EXPECT_TRUE(EntriesOf(loaded.get()).empty());
  EXPECT_TRUE(TakeCapturedLines().empty());
}

TEST(KeyMapLists, KindWithoutEntriesGetsNoList) {
  TempDir dir;
  CVPList* unused = nullptr;
  CVPList* override = nullptr;
  KMList letters = LoadText(dir, "LIST: 1\nH LOOK\n");
  EXPECT_EQ(CreateKMLists(letters.get(), &unused, &override), 1);
  // Takes the list before the second call below writes null over override, which would otherwise
  // lose it.
  KMList own1(override);
  EXPECT_EQ(unused, nullptr);
  EXPECT_EQ(EntriesOf(override), (std::vector<Entry>{{'H', 0, 19}}));
  KMList empty = LoadText(dir, "LIST: 0\n");
  EXPECT_EQ(CreateKMLists(empty.get(), &unused, &override), 1);
  EXPECT_EQ(unused, nullptr);
  EXPECT_EQ(override, nullptr);
}

TEST(KeyMapLists, MissingParamsAndInvalidKeysFail) {
  TempDir dir;
  KMList loaded = LoadText(dir, "LIST: 2\nA ATTACK\n1 PASS\n");
  CVPList* unused = nullptr;
  CVPList* override = nullptr;
  EXPECT_EQ(CreateKMLists(nullptr, &unused, &override), 0);
  // One output pointer is left out at a time, and each of these calls must add its own error line.
  EXPECT_EQ(CreateKMLists(loaded.get(), nullptr, &override), 0);
  EXPECT_EQ(CreateKMLists(loaded.get(), &unused, nullptr), 0);
  EXPECT_EQ(TakeCapturedLines(), Lines(3, "ERROR (CreateKMLists): Missing param(s)"));
  // A key no file can name, put in by hand: nothing is moved.
  KMList handMade(new CVPList);
  ASSERT_EQ(handMade->Init(3), 1);
  // Set counts slots from 1 while GetByIndex counts from 0, so 3 is the last slot here and slot 2
  // stays empty.
  handMade->Set(1, new CKMEntry{'A', 0, 5});
  handMade->Set(3, new CKMEntry{'!', 0, 5});
  // The valid 'A' stands before the bad '!', so this fails if entries are moved before the keys
  // have all been checked.
  EXPECT_EQ(CreateKMLists(handMade.get(), &unused, &override), 0);
  EXPECT_EQ(TakeCapturedLines(), Lines{"ERROR (TranslateKMKey): Invalid key 33"});
  EXPECT_EQ(unused, nullptr);
  EXPECT_EQ(override, nullptr);
  EXPECT_EQ(EntriesOf(handMade.get()), (std::vector<Entry>{{'A', 0, 5}, {'!', 0, 5}}));
}

// The result is 1 in all three stages, without a file, with a broken one and with a good one; the
// two pointers tell whether there is a key map.
TEST(KeyMapLists, LoadCreateGivesOneWithoutAFile) {
  TempDir dir;
  CVPList* unused = reinterpret_cast<CVPList*>(1);
  CVPList* override = reinterpret_cast<CVPList*>(1);
  ClearCapturedText();
  EXPECT_EQ(LoadCreateKMLists(1, &unused, &override), 1);
  EXPECT_EQ(unused, nullptr);
  EXPECT_EQ(override, nullptr);
  EXPECT_TRUE(TakeCapturedLines().empty());
  // A broken file says why and leaves the built-in keys alone.
  dir.Write("DATA1/keymap.dat", "LIST: 1\nA ATTACK Q\n");
  EXPECT_EQ(LoadCreateKMLists(1, &unused, &override), 1);
  EXPECT_EQ(unused, nullptr);
  EXPECT_EQ(override, nullptr);
  EXPECT_EQ(TakeCapturedLines(), Failed("Invalid token: Q"));
  dir.Write("DATA1/keymap.dat", "LIST: 2\nW UP\n5 PASS S\n");
  EXPECT_EQ(LoadCreateKMLists(1, &unused, &override), 1);
  KMList ownUnused(unused), ownOverride(override);
  // W has a built-in command and goes to override with code 3; 5 has none and goes to unused,
  // keeping its Shift.
  EXPECT_EQ(EntriesOf(override), (std::vector<Entry>{{'W', 0, 3}}));
  EXPECT_EQ(EntriesOf(unused), (std::vector<Entry>{{'5', S, 23}}));
}

// The search returns the first entry in list order whose key fits and whose modifiers are all
// held, so the order of the file lines matters. "B BOARD C" before "B CAST" gives 6 with Control
// and 7 without, while "A MAGIC C" after plain "A ATTACK" is never reached.
TEST(KeyMapFind, ModifiersDecideWhichEntryMatches) {
  TempDir dir;
  KMList loaded = LoadText(dir,
                           "LIST: 7\nA ATTACK\nA MAGIC C\nB BOARD C\nB CAST\nE EXIT S C\nE ENTER S\n"
                           "- GET\n");
  CVPList* unused = nullptr;
  CVPList* override = nullptr;
  // Every key in this file is a built-in one, so unused stays null and override alone needs an
  // owner.
  ASSERT_EQ(CreateKMLists(loaded.get(), &unused, &override), 1);
  KMList own(override);
  CKeyInput input(nullptr);
  // Sends a down or an up message for both keys, so nothing stays held from the row before.
  auto held = [&](bool shift, bool control) {
    input.HandleMessage(shift ? plat::kMsgKeyDown : plat::kMsgKeyUp, plat::kVkShift);
    input.HandleMessage(control ? plat::kMsgKeyDown : plat::kMsgKeyUp, plat::kVkControl);
  };
  auto code = [&](int key) {
    CKMEntry* e = FindKMEntry(override, key, &input);
    return e ? e->command : -1;
  };
  struct Case {
    bool shift, control;
    int a, b, e;
  };
  // An entry without modifiers matches whatever is held, so Control+A still
  // finds ATTACK; E needs Shift, and both for EXIT which comes first.
  const Case cases[] = {
      {false, false, 5, 7, -1}, {false, true, 5, 6, -1}, {true, false, 5, 7, 10}, {true, true, 5, 6, 36}};
  for (const Case& c : cases) {
    held(c.shift, c.control);
    EXPECT_EQ(code('A'), c.a) << c.shift << c.control;
    EXPECT_EQ(code('B'), c.b) << c.shift << c.control;
    EXPECT_EQ(code('E'), c.e) << c.shift << c.control;
    EXPECT_EQ(code(189), 12);
    // The list holds the virtual-key code 189, so searching by the file character finds nothing.
    EXPECT_EQ(code('-'), -1);
    EXPECT_EQ(code('Z'), -1);
  }
  // Without a key input nothing is held.
  EXPECT_EQ(FindKMEntry(override, 'B', nullptr)->command, 7);
  // Both E entries need Shift, so neither matches without a key input.
  EXPECT_EQ(FindKMEntry(override, 'E', nullptr), nullptr);
  EXPECT_EQ(FindKMEntry(nullptr, 'A', &input), nullptr);
}

}  // namespace
}  // namespace orvel
