// The scenario's key map, "keymap.dat" of the data set: bindings of keys
// (with Shift or Control held) to player-command action codes. Game set-up
// loads it and splits it into the override key list, which the command keys
// consult before their built-in keys, and the unused key list, consulted for
// keys that are not built in. A key-map list is a CVPList that owns its
// CKMEntry records; FreeKMList frees both.
#pragma once

#include <cstdint>

namespace orvel {

class CKeyInput;
class CVPList;

// Modifier bits of an entry: the key must arrive with these held.
constexpr std::uint8_t kKMShift = 2;
constexpr std::uint8_t kKMControl = 4;

// One binding: the key (the file's key character until the lists are made,
// then the virtual-key code), its modifier bits and the action code (0 for a
// word that is no command).
struct CKMEntry {
  std::uint8_t key = 0;
  std::uint8_t modifiers = 0;
  std::uint8_t command = 0;
};

// Reads a key-map file into a list of its entries in file order; null when
// the file cannot be opened (no message) or is broken (its error lines).
CVPList* LoadKeymap(const char* path);
// LoadKeymap of "DATA<n>\keymap.dat".
CVPList* LoadKeymapFile(int dataSet);
// The action code of a command word (exact case); 0 when it is none.
int KMCommandCode(const char* word);
// The virtual-key code of a key character (0 when the key keeps its
// character) and whether the key has a built-in meaning. 1, or 0 with an
// error line for a character no key map can name. Outputs may be null.
int TranslateKMKey(int key, int* virtualKey, int* hasBuiltIn);
// Moves the loaded entries into an unused and an override list, each null
// when no entry is of its kind; the moved slots of entries are cleared. 1, or
// 0 with the lists made so far freed.
int CreateKMLists(CVPList* entries, CVPList** unusedList, CVPList** overrideList);
// Loads the data set's key map and makes both lists; a file that cannot be
// opened or read gives 1 and no lists.
int LoadCreateKMLists(int dataSet, CVPList** unusedList, CVPList** overrideList);
// The first entry for the key whose modifiers the key input holds (with no
// key input, none are held); null when there is none.
CKMEntry* FindKMEntry(CVPList* list, int key, CKeyInput* keyInput);
// Frees every entry, then the list (null is allowed).
void FreeKMList(CVPList* list);

}  // namespace orvel
