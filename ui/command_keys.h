// The built-in command keys of the two play views, for those that need to
// know which keys are commands (the player's manual is checked against them).
#pragma once

#include <vector>

namespace orvel {

constexpr int kViewOverhead = 2;
constexpr int kViewFirstPerson = 3;

enum class KeyModifier { kNone, kCtrl, kShift };

// Whether the key, with the modifiers held, is a built-in command of the
// view (2 overhead, 3 first person).
bool IsBuiltinCommandKey(int key, bool ctrl, bool shift, int view);

struct BuiltinKeyInfo {
  int key;
  KeyModifier modifier;
  bool overhead;
  bool firstPerson;
};
// Every built-in key, in the table's order.
std::vector<BuiltinKeyInfo> BuiltinCommandKeys();

}  // namespace orvel
