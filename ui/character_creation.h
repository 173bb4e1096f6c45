// What the character-creation forms share: the attributes in the order
// they are entered, and the length-limited line input of the full-screen
// forms.
#pragma once

#include <cstddef>

namespace orvel {

class CKeyInput;

struct CreationAttribute {
  int index;             // in the player record's attributes
  const char* question;  // the prompt form
  const char* label;     // the full-screen forms
};
constexpr int kCreationAttributeCount = 6;
// STR, AGI, STA, CHA, WIS, INT.
extern const CreationAttribute kCreationAttributes[kCreationAttributeCount];

// Step-wise line input of at most limit characters (0 = the buffer's size),
// the buffer's text shown first when showInitial is set. The key that ended
// it goes to endKey: Escape, Up, Down (as keys), Enter, or 0 when the
// application is quitting. 1, or 0 on failure.
int GetCCString(char* buffer, std::size_t size, int* endKey, CKeyInput* input, int limit, int showInitial);

}  // namespace orvel
