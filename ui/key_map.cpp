/*
 * Turns a key-map file into bindings and finds the binding that a key press matches. Loading reads
 * one entry per line into a list; CreateKMLists then moves the entries into the override and
 * unused lists, by whether the key has a built-in meaning, and rewrites punctuation characters as
 * virtual-key codes. FindKMEntry searches such a list. The split has to come before lookups,
 * because until then punctuation entries hold characters. An entry sits in one list at a time, and
 * FreeKMList frees a list together with the entries still in it.
 */
#include "ui/key_map.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "framework/data_file_reader.h"
#include "framework/key_input.h"
#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "shell/game_ui.h"

namespace orvel {
namespace {

// Action code n is the word at n - 1.
constexpr const char* kCommandWords[] = {
    "LEFT",       "RIGHT",   "UP",         "DOWN",  "ATTACK",    "BOARD",  "CAST",      "DESCEND",
    "DROP",       "ENTER",   "FIRE",       "GET",   "HYPERWARP", "IGNITE", "INVENTORY", "JUMP",
    "KLIMB",      "LAUNCH",  "LOOK",       "MAGIC", "NEGATE",    "OFFER",  "PASS",      "QUITSAVE",
    "QUITNOSAVE", "READY",   "REST",       "STEAL", "TALK",      "UNLOCK", "USE",       "USEINV",
    "USEVEH",     "VIEW",    "WEAR",       "EXIT",  "YELL",      "STATS",  "STATSLIST", "SGO",
    "SGOSELECT",  "SGONMET", "SGONATTACK", "SGOHP", "SGODELAY",  "SGOALLY"};

// The keys a file names by a word rather than by their character.
struct NamedKey {
  const char* word;
  char key;
};
constexpr NamedKey kNamedKeys[] = {{"SB", ' '}, {"TAB", '\t'}, {"BS", '\b'}, {"RET", '\r'}};

// The punctuation keys and their virtual-key codes; minus and equals have a
// built-in meaning, the others none.
struct PunctuationKey {
  char key;
  int virtualKey;
};
constexpr PunctuationKey kPunctuationKeys[] = {{'-', 189},  {'=', 187}, {'\'', 222}, {',', 188},
                                               {'.', 190},  {'/', 191}, {';', 186},  {'[', 219},
                                               {'\\', 220}, {']', 221}, {'`', 192}};

// The key character a line's first word names; 0 when it names no key.
int KeyOfWord(const char* word) {
  if (word[0] && !word[1]) {
    const char c = word[0];
    // In ASCII the range from comma to 9 takes in the comma, minus, full stop, slash and the ten
    // digits. Lower-case letters match nothing here and name no key.
    if ((c >= 'A' && c <= 'Z') || (c >= ',' && c <= '9')) return c;
    if (std::strchr("';=[\\]`", c)) return c;
    return 0;
  }
  for (const NamedKey& named : kNamedKeys)
    if (std::strcmp(word, named.word) == 0) return named.key;
  return 0;
}

// Reads the entries after the "LIST:" count into the list; 0 after the
// failure's own error line.
int ReadKeymapEntries(CDataFileReader& reader, CVPList& list) {
  while (const char* word = reader.NextKeyword()) {
    const int key = KeyOfWord(word);
    // A line whose first word names no key is passed over whole, without an error.
    if (!key) {
      reader.SkipLine();
      continue;
    }
    const char* command = reader.ReadWord();
    if (!command) {
      PrintLine("ERROR (LoadKeymap): Could not read command token");
      return 0;
    }
    // An unknown command word gives code 0, and the binding is still kept with that code.
    const int code = KMCommandCode(command);
    std::uint8_t modifiers = 0;
    while (const char* token = reader.ReadWord()) {
      // Words longer than one character are ignored here, while a single character other than C or
      // S fails the whole load. A line "A ATTACK C S" ends with modifiers 4 | 2 = 6.
      if (token[1]) continue;
      if (token[0] == 'C') {
        modifiers |= kKMControl;
      } else if (token[0] == 'S') {
        modifiers |= kKMShift;
      } else {
        PrintLineF("ERROR (LoadKeymap): Invalid token: %c", token[0]);
        return 0;
      }
    }
    auto* entry = new (std::nothrow) CKMEntry;
    if (!entry) {
      PrintLine("ERROR (LoadKeymap): Could not create definition object");
      return 0;
    }
    // The key and command bytes the file stores.
    entry->key = WrapCast<std::uint8_t>(key);
    entry->modifiers = modifiers;
    entry->command = WrapCast<std::uint8_t>(code);
    int position = 0;
    // The list owns the entry once AddFree succeeds. Until then it must be deleted here; entries
    // added earlier are freed by LoadKeymap when it sees the 0.
    if (!list.AddFree(&position, entry)) {
      delete entry;
      PrintLine("ERROR (LoadKeymap): Could not add object to list");
      return 0;
    }
    reader.SkipLine();
  }
  return 1;
}

// An empty list of exactly count slots, or null (with the error lines of the
// kind named) when count is 0 or it cannot be made.
int MakeKindList(int count, const char* kind, CVPList** out) {
  *out = nullptr;
  // No entries of a kind is a success with a null list, so callers must judge failure by the
  // return value and not by the pointer.
  if (count == 0) return 1;
  auto* list = new (std::nothrow) CVPList;
  if (!list) {
    PrintLineF("ERROR (CreateKMLists): Could not create %s key list object", kind);
    return 0;
  }
  if (!list->Init(count)) {
    PrintLineF("ERROR (CreateKMLists): Could not init %s key list object size %d", kind, count);
    delete list;
    return 0;
  }
  *out = list;
  return 1;
}

}  // namespace

int KMCommandCode(const char* word) {
  if (!word) return 0;
  // Codes follow the table order, so a word inserted in the middle would shift the codes of the
  // words after it. ATTACK, at index 4, gives 5.
  for (std::size_t i = 0; i < std::size(kCommandWords); ++i)
    if (std::strcmp(word, kCommandWords[i]) == 0) return static_cast<int>(i) + 1;
  return 0;
}

// Letters, space, tab and return are built in and keep their character; digits and backspace also
// keep it but have no built-in meaning. The rest must be in the punctuation table: '-' gives 189
// and built-in, ',' gives 188 and not. On failure the outputs are left untouched.
int TranslateKMKey(int key, int* virtualKey, int* hasBuiltIn) {
  int code = 0;
  int builtIn = 0;
  if (key >= 'A' && key <= 'Z') {
    builtIn = 1;
  } else if (key == ' ' || key == '\t' || key == '\r') {
    builtIn = 1;
  } else if ((key >= '0' && key <= '9') || key == '\b') {
  } else {
    const PunctuationKey* found = nullptr;
    for (const PunctuationKey& p : kPunctuationKeys)
      if (p.key == key) found = &p;
    if (!found) {
      PrintLineF("ERROR (TranslateKMKey): Invalid key %d", key);
      return 0;
    }
    code = found->virtualKey;
    builtIn = key == '-' || key == '=';
  }
  if (virtualKey) *virtualKey = code;
  if (hasBuiltIn) *hasBuiltIn = builtIn;
  return 1;
}

CVPList* LoadKeymap(const char* path) {
  CDataFileReader reader;
  if (!reader.Open(path)) return nullptr;
  CVPList* list = reader.LoadCreateCVPList(0);
  if (!list) {
    PrintLine("ERROR (LoadKeymap): Could not create list object");
    PrintLine("ERROR (LoadKeymap): Failed");
    return nullptr;
  }
  reader.SkipLine();
  if (!ReadKeymapEntries(reader, *list)) {
    PrintLine("ERROR (LoadKeymap): Failed");
    FreeKMList(list);
    return nullptr;
  }
  return list;
}

CVPList* LoadKeymapFile(int dataSet) {
  char path[64];
  std::snprintf(path, sizeof path, "DATA%d\\keymap.dat", dataSet);
  return LoadKeymap(path);
}

int CreateKMLists(CVPList* entries, CVPList** unusedList, CVPList** overrideList) {
  if (!entries || !unusedList || !overrideList) {
    PrintLine("ERROR (CreateKMLists): Missing param(s)");
    return 0;
  }
  *unusedList = nullptr;
  *overrideList = nullptr;
  int overrideCount = 0;
  int unusedCount = 0;
  // The first pass counts the entries of each kind, since the lists are made with exactly that
  // many slots. It also checks the keys, so an invalid one returns before anything is allocated or
  // moved.
  for (int i = 0; i < entries->GetCount(); ++i) {
    const auto* entry = static_cast<const CKMEntry*>(entries->GetByIndex(i));
    if (!entry) continue;
    int builtIn = 0;
    if (!TranslateKMKey(entry->key, nullptr, &builtIn)) return 0;
    ++(builtIn ? overrideCount : unusedCount);
  }
  CVPList* override = nullptr;
  CVPList* unused = nullptr;
  if (!MakeKindList(overrideCount, "override", &override)) return 0;
  if (!MakeKindList(unusedCount, "unused", &unused)) {
    FreeKMList(override);
    return 0;
  }
  int nextOverride = 0;
  int nextUnused = 0;
  for (int i = 0; i < entries->GetCount(); ++i) {
    auto* entry = static_cast<CKMEntry*>(entries->GetByIndex(i));
    if (!entry) continue;
    int virtualKey = 0;
    int builtIn = 0;
    TranslateKMKey(entry->key, &virtualKey, &builtIn);
    CVPList* target = builtIn ? override : unused;
    // Set takes positions from 1 while GetByIndex counts from 0, hence the increment before use
    // here and the i + 1 below.
    const int position = builtIn ? ++nextOverride : ++nextUnused;
    if (!target->Set(position, entry)) {
      PrintLineF("ERROR (CreateKMLists): Could not add def object to %s key list object at position %d",
                 builtIn ? "override" : "unused", position);
      FreeKMList(override);
      FreeKMList(unused);
      return 0;
    }
    // A code of 0 means that the key keeps its character. The rewrite comes after both passes have
    // translated the entry, because TranslateKMKey expects the character and would reject 189.
    if (virtualKey) entry->key = SaturateCast<std::uint8_t>(virtualKey);
    // The entry now belongs to the target list. Clearing its old slot keeps the caller's
    // FreeKMList on the loaded list from deleting it a second time.
    entries->Set(i + 1, nullptr);
  }
  *unusedList = unused;
  *overrideList = override;
  return 1;
}

int LoadCreateKMLists(int dataSet, CVPList** unusedList, CVPList** overrideList) {
  // Cleared here as well, because CreateKMLists is not reached when loading fails.
  if (unusedList) *unusedList = nullptr;
  if (overrideList) *overrideList = nullptr;
  CVPList* loaded = LoadKeymapFile(dataSet);
  if (!loaded) return 1;
  const int made = CreateKMLists(loaded, unusedList, overrideList);
  // Frees the list and any entries that were not moved out of it.
  FreeKMList(loaded);
  return made;
}

CKMEntry* FindKMEntry(CVPList* list, int key, CKeyInput* keyInput) {
  if (!list) return nullptr;
  const bool shift = keyInput && keyInput->IsShiftDown();
  const bool control = keyInput && keyInput->IsCtrlDown();
  for (int i = 0; i < list->GetCount(); ++i) {
    auto* entry = static_cast<CKMEntry*>(list->GetByIndex(i));
    // The first match in list order wins, and modifiers an entry does not ask for are not held
    // against it. With "A ATTACK" before "A BOARD S", Shift+A still gives ATTACK, so the more
    // specific binding has to come first in the file.
    if (!entry || entry->key != key) continue;
    if ((entry->modifiers & kKMShift) && !shift) continue;
    if ((entry->modifiers & kKMControl) && !control) continue;
    return entry;
  }
  return nullptr;
}

void FreeKMList(CVPList* list) {
  if (!list) return;
  list->FreeContents<CKMEntry>();
  delete list;
}

void KeyMapListDeleter::operator()(CVPList* list) const { FreeKMList(list); }

}  // namespace orvel
