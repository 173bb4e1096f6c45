// The two full-screen character-creation forms, traditional and enhanced,
// on one drawn layout, and the length-limited line input they read with.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/key_input.h"
#include "framework/number_utils.h"
#include "framework/text_display.h"
#include "framework/text_facade.h"
#include "framework/vpi_list.h"
#include "platform/platform.h"
#include "rules/classes.h"
#include "ui/character_creation.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/pc.h"

namespace orvel {
namespace {

// Draws one character form on the full-screen text display and reads it in two ways. DrawForm
// prints the labels and notes each field's place in a FormLayout, which both forms use to move the
// cursor and to blank or rewrite fields. CreateCharInputFS asks in a fixed order and starts over
// after a bad attribute. CreateCharInputFSv2 keeps an entry index that the arrow keys move, and
// reads text through GetCCString. Both collect answers in local variables and write the record
// only through StoreCharacter after a Y, so a cancel leaves it untouched.
constexpr float kCentre = 0.5f;
constexpr int kRefusedSound = 9;
// Serves as the input limit and as the width that is blanked, and it matches the 5 in the number
// formats. Change them together.
constexpr int kNumberLength = 5;
constexpr int kIdLength = 3;
constexpr int kNameLength = 32;

struct Spot {
  int line = 0;
  int column = 0;
};

// Where every field of the drawn form is.
struct FormLayout {
  Spot points;
  Spot attributes[kCreationAttributeCount];
  Spot gender, race, type, name, satisfied;
};

Spot Here(const CTextDisplay* d) {
  Spot s;
  d->GetLineColumn(&s.line, &s.column);
  return s;
}

void MoveTo(CTextDisplay* d, const Spot& s) { d->SetLineColumn(s.line, s.column); }

// Blanks width characters at the spot and leaves the cursor there.
void BlankField(CTextDisplay* d, const Spot& s, int width) {
  MoveTo(d, s);
  d->Print(std::string(static_cast<std::size_t>(width), ' ').c_str(), false);
  MoveTo(d, s);
}

// A number field: "%-5d", or blanks for 0.
void WriteNumberField(CTextDisplay* d, const Spot& s, long value) {
  BlankField(d, s, kNumberLength);
  if (value == 0) return;
  char text[16];
  std::snprintf(text, sizeof text, "%-5ld", value);
  d->Print(text, false);
}

// The format must take exactly one long. "%.2ld" shows 7 as "07", and "%-5.2ld" shows it as "07"
// followed by three blanks.
void ShowPoints(CTextDisplay* d, const Spot& s, long points, const char* format) {
  BlankField(d, s, kNumberLength);
  char text[16];
  std::snprintf(text, sizeof text, format, points);
  // A pair of marks inverts the stretch between them: the second swaps the
  // colours back, so the text after the number is drawn normally.
  d->SetAttribute(1);
  d->Print(text, false);
  d->SetAttribute(1);
}

// The labels, the fields' places and the race and class lists; false when
// a list is missing.
bool DrawForm(CGame& game, CTextDisplay* d, FormLayout& f) {
  d->Clear();
  d->PrintAligned(kCentre, "PLAYER GENERATION :", true);
  d->Print("", true);
  d->PrintAligned(kCentre, "POINTS LEFT TO DISTRIBUTE :   ", false);
  f.points = Here(d);
  // The label ends in three blanks and the cursor stands after them. Two columns back is the
  // second blank, so one blank stays between the colon and the number.
  f.points.column -= 2;
  d->NewLine();
  d->NewLine();
  for (int i = 0; i < kCreationAttributeCount; ++i) {
    // Only the first label is placed by alignment; it also sets the margin under which the
    // following labels are printed.
    if (i == 0) {
      d->PrintAlignedMargin(kCentre, kCreationAttributes[i].label, false);
    } else {
      d->Print(kCreationAttributes[i].label, false);
    }
    f.attributes[i] = Here(d);
    d->NewLine();
  }
  d->Print("", true);
  d->PrintAlignedMargin(kCentre, " M/F-", false);
  f.gender = Here(d);
  d->NewLine();
  // Paired by position with the labels below: the spot after "RACE-" goes to f.race, and so on.
  Spot* const named[] = {&f.race, &f.type, &f.name};
  const char* const labels[] = {"RACE-", "TYPE-", "NAME-"};
  for (int i = 0; i < 3; ++i) {
    d->Print(labels[i], false);
    *named[i] = Here(d);
    d->NewLine();
  }
  d->Print("", true);
  d->PrintAligned(kCentre, "SATISFACTORY (Y/N)-", false);
  f.satisfied = Here(d);
  d->NewLine();
  d->NewLine();
  // Remembered so that the class list can start on the same line as the race list, giving two
  // columns side by side. The cursor ends up below a list, so the forms must move it before each
  // input.
  const Spot lists = Here(d);
  d->PrintAlignedMargin(0.25f, "RACES:", true);
  if (!game.PrintDefList(game.races.get())) return false;
  d->SetLineColumn(lists.line, 0);
  d->PrintAlignedMargin(0.75f, "CLASSES:", true);
  return game.PrintDefList(game.classes.get()) != 0;
}

// False for a null list, for 0 and for negative ids. The range test protects the checked cast.
bool InList(CVPIList* list, long id) {
  return list && id > 0 && id <= 0xFFFF && list->GetByID(CheckedCast<std::uint16_t>(id));
}

// Every exit of a form makes the main text display current again.
class FullScreenForm {
 public:
  // The constructor may switch displays, so a form must fetch GetTextDisplay() after creating this
  // object, not before.
  explicit FullScreenForm(CGame& game) : game_(game), mode_(game.SwitchToFSText()) {}
  ~FullScreenForm() { game_.SwitchFromFSText(mode_); }
  // A copy would switch the display back a second time when it is destroyed.
  FullScreenForm(const FullScreenForm&) = delete;
  FullScreenForm& operator=(const FullScreenForm&) = delete;

 private:
  CGame& game_;
  int mode_;
};

// The callers have already checked that record and its creatureDef exist. The values arrive in
// entry order and are spread to their places by the index table.
void StoreCharacter(CGame& game, CPC* record, const long* values, int gender, int race, int type,
                    const std::string& name) {
  for (int i = 0; i < kCreationAttributeCount; ++i)
    record->attributes[kCreationAttributes[i].index] = SaturateCast<std::int16_t>(values[i]);
  record->gender = SaturateCast<std::uint8_t>(gender);
  record->raceId = SaturateCast<std::uint16_t>(race);
  record->classId = SaturateCast<std::uint16_t>(type);
  record->classDef = game.classes ? static_cast<CClassDef*>(game.classes->GetByID(record->classId)) : nullptr;
  record->creatureDef->SetName(name.c_str());
}

}  // namespace

// Drives the line editor one key at a time, so that Escape and the arrows can end the entry before
// the editor handles them. endKey is written only when 1 is returned.
int GetCCString(char* buffer, std::size_t size, int* endKey, CKeyInput* input, int limit, int showInitial) {
  if (!buffer || !endKey || !input || size == 0) {
    PrintLine("ERROR (GetCCString): Missing parameter(s)");
    return 0;
  }
  // The limit also bounds what the editor may store.
  const std::size_t editSize = limit > 0 ? std::min(size, static_cast<std::size_t>(limit) + 1) : size;
  int length = 0;
  // With a limit of 5 and a 33-byte buffer editSize is 6: five characters and the terminating
  // zero. The call also sets length from any text shown at the start.
  if (!input->CGetStringInit(buffer, editSize, &length, showInitial)) return 0;
  int last = 0;
  for (;;) {
    int code = 0, isCharacter = 0;
    const int got = input->CGetStringGetKey(&code, &isCharacter);
    if (got == 0) return 0;
    // Code 2 means the application is quitting. It still counts as a normal end, reported as key
    // 0, and the forms treat that as a cancel.
    if (got == 2) {
      last = 0;
      break;
    }
    last = code;
    const bool control = code == plat::kVkBack || code == plat::kVkReturn || code == plat::kVkEscape ||
                         code == plat::kVkUp || code == plat::kVkDown;
    // In a full field further characters are dropped, but the editing and ending keys still pass,
    // so the text can be shortened or left.
    if (limit > 0 && length >= limit && !control) continue;
    if (code == plat::kVkEscape) break;
    // A typed character can have the same code as an arrow key. isCharacter tells them apart, and
    // such a character goes on to the editor.
    if ((code == plat::kVkUp || code == plat::kVkDown) && !isCharacter) break;
    const int step = input->CGetStringProcessKey(buffer, editSize, &length, code, isCharacter);
    if (step == 0) return 0;
    // The editor reports the end of the line, and last still holds the key that caused it.
    if (step == 2) break;
  }
  input->CGetStringEnd(buffer, editSize, length);
  *endKey = last;
  return 1;
}

int CGame::CreateCharInputFS(CPC* record) {
  if (!record || !record->creatureDef) return 0;
  FullScreenForm screen(*this);
  CTextDisplay* d = GetTextDisplay();
  if (!d) return 0;
  for (;;) {
    FormLayout f;
    // Each pass begins with a full redraw, which clears whatever an abandoned attempt left on the
    // screen.
    if (!DrawForm(*this, d, f)) return 0;
    long values[kCreationAttributeCount] = {};
    long left = ccPoints;
    bool restart = false;
    for (int i = 0; i < kCreationAttributeCount && !restart; ++i) {
      ShowPoints(d, f.points, left, "%.2ld");
      MoveTo(d, f.attributes[i]);
      const char* text = InputLine(kNumberLength);
      if (!text[0]) return 2;
      const long value = std::strtol(text, nullptr, 10);
      // Any refused value restarts the whole form. With 20 points left, 25 is refused even if the
      // maximum would allow it. Text that is not a number reads as 0 and is refused when the
      // minimum is above 0.
      if (value < ccMinAttrib || (ccMaxAttrib != 0 && value > ccMaxAttrib) || value > left) {
        PlaySoundFX(kRefusedSound, 0);
        restart = true;
        break;
      }
      values[i] = value;
      left -= value;
    }
    if (restart) continue;

    int gender = 0;
    long race = 0, type = 0;
    std::string name;
    // An empty name does not cancel here. It sends the player back to gender, race and type, while
    // the attributes already entered are kept.
    while (name.empty()) {
      MoveTo(d, f.gender);
      for (gender = 0; gender == 0;) {
        const int key = InputKey();
        if (key == 0 || key == plat::kVkReturn) return 2;
        // The key's low byte, as typed.
        const char typed = WrapCast<char>(key);
        // Looks up the single typed character among the genders. With no match gender stays 0 and
        // the loop waits for another key.
        gender = FindClassByName(genders.get(), &typed, 1);
        if (gender) d->PutChar(typed);
      }
      struct IdField {
        const Spot& spot;
        CVPIList* list;
        long& id;
      } const fields[] = {{f.race, races.get(), race}, {f.type, classes.get(), type}};
      // Each id is a reference to race or type, so the parsed number lands directly in the outer
      // variable. A bad id blanks its own field and asks again there.
      for (const IdField& field : fields) {
        for (;;) {
          MoveTo(d, field.spot);
          const char* text = InputLine(kIdLength);
          if (!text[0]) return 2;
          field.id = std::strtol(text, nullptr, 10);
          if (InList(field.list, field.id)) break;
          BlankField(d, field.spot, kIdLength);
        }
      }
      MoveTo(d, f.name);
      name = InputLine(kNameLength);
      if (name.empty()) {
        BlankField(d, f.gender, 1);
        BlankField(d, f.race, kIdLength);
        BlankField(d, f.type, kIdLength);
      }
    }

    MoveTo(d, f.satisfied);
    // Keys other than Y, N and the cancelling ones are ignored. N leaves only this inner loop, so
    // the outer one starts again with an empty form.
    for (;;) {
      const int key = InputKey();
      if (key == 0 || key == plat::kVkReturn) return 2;
      if (key == 'Y') {
        d->PutChar('Y');
        StoreCharacter(*this, record, values, gender, static_cast<int>(race), static_cast<int>(type), name);
        return 1;
      }
      if (key == 'N') {
        d->PutChar('N');
        break;
      }
    }
  }
}

int CGame::CreateCharInputFSv2(CPC* record) {
  CTextDisplay* d = nullptr;
  CKeyInput* input = GetKeyInput();
  if (!record || !record->creatureDef || !input) {
    PrintLine("ERROR (CreateCharInputFSv2): Failed");
    return 0;
  }
  FullScreenForm screen(*this);
  d = GetTextDisplay();
  // Shown after the switch so it appears on the full-screen display; DrawForm clears it
  // afterwards.
  CreateCharInstructionsFSv2();
  FormLayout f;
  if (!d || !DrawForm(*this, d, f)) {
    PrintLine("ERROR (CreateCharInputFSv2): Failed");
    return 0;
  }
  // Zero stands for an empty field here and in ids, which is why an attribute of 0 can never
  // complete the form.
  long values[kCreationAttributeCount] = {};
  long ids[3] = {};  // gender, race, class
  std::string name;
  long left = ccPoints;
  ShowPoints(d, f.points, left, "%-5.2ld");

  // Entries 0 to 5 are the attributes. Subtracting kGender from a later entry gives its place in
  // ids: 6, 7 and 8 become 0, 1 and 2.
  constexpr int kGender = 6, kRace = 7, kType = 8, kName = 9, kSatisfied = 10;
  int entry = 0;
  // Up goes back one entry and stops at 0; any other key goes forward. The last entry calls it
  // only for Up, so entry does not pass 10.
  auto move = [&entry](int key) { entry = key == plat::kVkUp ? std::max(0, entry - 1) : entry + 1; };
  for (;;) {
    if (entry < kGender || entry == kRace || entry == kType || entry == kName) {
      const Spot& spot = entry < kGender ? f.attributes[entry] : entry == kRace ? f.race : entry == kType ? f.type : f.name;
      // Null marks the name, the one text field that is kept as a string instead of a number.
      long* held = entry < kGender ? &values[entry] : entry == kName ? nullptr : &ids[entry - kGender];
      char text[kNameLength + 1] = "";
      if (held && *held) std::snprintf(text, sizeof text, "%ld", *held);
      if (!held) BoundedCopy(text, sizeof text, name.c_str());
      MoveTo(d, spot);
      int key = 0;
      if (!GetCCString(text, sizeof text, &key, input, held ? kNumberLength : kNameLength, 1)) {
        PrintLine("ERROR (CreateCharInputFSv2): Failed");
        return 0;
      }
      if (key == 0 || key == plat::kVkEscape) return 2;
      if (!held) {
        name = text;
        move(key);
        continue;
      }
      long value = std::strtol(text, nullptr, 10);
      bool corrected = false;
      if (entry < kGender && value != *held) {
        // The old value is refunded before the new one is judged. With 10 left and 8 held, typing
        // 12 is checked against 18 and leaves 6.
        left += *held;
        // A value under the minimum becomes the minimum if enough points remain, otherwise 0. A
        // plain 0 passes: it empties the field and keeps the refund.
        if (value < 0 || (value != 0 && value < ccMinAttrib)) {
          value = left >= ccMinAttrib ? ccMinAttrib : 0;
          corrected = true;
        } else if (ccMaxAttrib != 0 && value > ccMaxAttrib) {
          value = left >= ccMaxAttrib ? ccMaxAttrib : 0;
          corrected = true;
        }
        // Within the limits but more than is left: the field is emptied, not reduced to fit.
        if (value > left) {
          value = 0;
          corrected = true;
        }
        left -= value;
        ShowPoints(d, f.points, left, "%-5.2ld");
      } else if (entry >= kGender && value != 0 && !InList(entry == kRace ? races.get() : classes.get(), value)) {
        value = 0;
        corrected = true;
      }
      *held = value;
      WriteNumberField(d, spot, value);
      // A corrected field keeps the cursor, so the player sees the replacement. Pressing Enter on
      // an unchanged attribute then moves on, because it equals the held value.
      if (corrected) {
        PlaySoundFX(kRefusedSound, 0);
        continue;
      }
      move(key);
      continue;
    }
    const Spot& spot = entry == kGender ? f.gender : f.satisfied;
    MoveTo(d, spot);
    const int key = InputKey();
    // Enter cancels at the final question, while at the gender it only moves to the next entry.
    if (key == 0 || key == plat::kVkEscape || (entry == kSatisfied && key == plat::kVkReturn)) return 2;
    if (key == plat::kVkUp || key == plat::kVkDown || key == plat::kVkReturn) {
      // At the final question only Up moves; Down has nowhere to go and is ignored.
      if (entry == kGender || key == plat::kVkUp) move(key);
      continue;
    }
    if (entry == kGender) {
      // The key's low byte, as typed.
      const char typed = WrapCast<char>(key);
      if (key == plat::kVkSpace || key == '0') {
        ids[0] = 0;
        BlankField(d, spot, 1);
        // Passes the Down key merely to step forward after a one-key answer.
        move(plat::kVkDown);
      } else if (const std::uint16_t id = FindClassByName(genders.get(), &typed, 1)) {
        ids[0] = id;
        d->PutChar(typed);
        move(plat::kVkDown);
      }
      continue;
    }
    if (key == 'N') {
      // Starting over needs all stored answers and the point count reset together, or the redrawn
      // empty form would disagree with them.
      for (long& v : values) v = 0;
      for (long& v : ids) v = 0;
      name.clear();
      left = ccPoints;
      if (!DrawForm(*this, d, f)) return 0;
      ShowPoints(d, f.points, left, "%-5.2ld");
      entry = 0;
    } else if (key == 'Y') {
      // Y is accepted only when every field is filled; otherwise it does nothing and the question
      // stays. Points left over do not prevent it.
      const bool complete = std::all_of(values, values + kCreationAttributeCount, [](long v) { return v != 0; }) &&
                            ids[0] && ids[1] && ids[2] && !name.empty();
      if (complete) {
        StoreCharacter(*this, record, values, static_cast<int>(ids[0]), static_cast<int>(ids[1]),
                       static_cast<int>(ids[2]), name);
        return 1;
      }
    }
  }
}

}  // namespace orvel
