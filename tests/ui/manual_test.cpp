// The player's manual (data/manual.txt) against the command key table: each
// key of its table does what the manual says in each view ("-" nothing), and
// every built-in key is in the manual.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/key_script_parse.h"
#include "ui/command_keys.h"

namespace orvel {
namespace {

// Reads the key table out of the manual's text and compares it with the built-in key table in both
// directions. ReadManualKeys turns each table row into a key code, its modifiers and one flag per
// view; the test then asks IsBuiltinCommandKey about each row and looks up each built-in key among
// the rows.
struct ManualKey {
  std::string name;
  std::uint32_t vk = 0;
  bool ctrl = false, shift = false;
  bool overhead = false, firstPerson = false;
};

std::vector<ManualKey> ReadManualKeys() {
  std::ifstream in(std::string(ORVEL_TEST_DATA) + "/../../data/manual.txt");
  std::vector<ManualKey> keys;
  bool inTable = false;
  // A key, then the two views' texts, each column two or more blanks apart.
  const std::regex row(R"(^(\S+)\s{2,}(\S.*?)\s{2,}(\S.*)$)");
  for (std::string line; std::getline(in, line);) {
    // Rows count from this heading up to the line about directions, so both texts must stay as
    // they are in the manual.
    if (line == "KEYS IN PLAY") inTable = true;
    if (!inTable) continue;
    if (line.rfind("Commands that need a direction", 0) == 0) break;
    std::smatch m;
    // Blank lines and headings do not have three columns and are passed over.
    if (!std::regex_match(line, m, row)) continue;
    ManualKey key;
    key.name = m[1];
    key.overhead = m[2] != "-";
    key.firstPerson = m[3] != "-";
    std::vector<plat::KeyEvent> events;
    bool punctuationShift = false;
    // Punctuation is tried first and writes its code straight into key.vk, so this branch has
    // nothing left to do. Other names must parse as exactly one key event.
    if (key.name.size() == 1 && plat::PunctuationKey(key.name[0], key.vk, punctuationShift)) {
    } else if (plat::ParseKeyScriptLine(key.name, events, nullptr) && events.size() == 1) {
      key.vk = events[0].vk;
      key.ctrl = events[0].ctrl;
      key.shift = events[0].shift;
    } else {
      ADD_FAILURE() << "not a key name: " << key.name;
      continue;
    }
    keys.push_back(key);
  }
  return keys;
}

TEST(PlayerManual, ItsKeyTableMatchesTheBuiltInKeys) {
  const std::vector<ManualKey> manual = ReadManualKeys();
  // Guards against an unreadable file or a changed heading, which would leave the first loop with
  // nothing to check.
  ASSERT_GT(manual.size(), 40u);
  for (const ManualKey& k : manual) {
    EXPECT_EQ(IsBuiltinCommandKey(static_cast<int>(k.vk), k.ctrl, k.shift, kViewOverhead), k.overhead)
        << k.name << " in the overhead view";
    EXPECT_EQ(IsBuiltinCommandKey(static_cast<int>(k.vk), k.ctrl, k.shift, kViewFirstPerson), k.firstPerson)
        << k.name << " in the first-person view";
  }
  for (const BuiltinKeyInfo& b : BuiltinCommandKeys()) {
    const bool ctrl = b.modifier == KeyModifier::kCtrl, shift = b.modifier == KeyModifier::kShift;
    bool listed = false;
    // Key, Control and Shift must all agree, so a row for the plain key does not stand in for the
    // one with Control.
    for (const ManualKey& k : manual) listed |= static_cast<int>(k.vk) == b.key && k.ctrl == ctrl && k.shift == shift;
    EXPECT_TRUE(listed) << "key " << b.key << (ctrl ? " with Control" : shift ? " with Shift" : "")
                        << " is missing from the manual";
  }
}

}  // namespace
}  // namespace orvel
