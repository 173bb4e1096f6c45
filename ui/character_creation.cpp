// Character creation: the choice of form, the prompt form, the quick
// instructions, the values derived from class, race and gender, and the
// switch to and from the full-screen text display. The two full-screen
// forms are in ui/character_creation_forms.cpp.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "framework/number_utils.h"
#include "framework/text_display.h"
#include "framework/text_facade.h"
#include "framework/vpi_list.h"
#include "rules/classes.h"
#include "shell/game_ui_control.h"
#include "ui/character_creation.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/inventory.h"
#include "world/pc.h"

namespace orvel {
namespace {

// Takes a new character from the first menu to a saved record. CreateCharacter loads a template
// record, one of three input methods fills in its name, class, race, gender and raw attributes,
// CreateCharSetSecStats derives the rest, and SavePC stores it. The input methods share one result
// code: 1 for a finished entry, 2 for a cancel, 0 for a failure, and only 1 leads on to the
// derived values. The derivation adds bonuses to the attributes in place, so it must run once per
// record. SwitchToFSText and SwitchFromFSText bracket the full-screen part, handing the
// user-interface mode from one to the other.
constexpr float kCentre = 0.5f;
// CreateCharacter refuses totals up to and including this one. The smallest accepted total is
// therefore 6, which is one point for each of the six attributes.
constexpr int kMinimumPoints = 5;

// A class missing from its list adds nothing.
const CClassDef& EmptyClass() {
  // A local static, so the reference outlives the call and CreateCharSetSecStats can read class
  // values without testing for null each time.
  static const CClassDef none;
  return none;
}

// The decimal value a typed answer starts with; 0 for none.
long AnswerValue(const char* text) { return text ? std::strtol(text, nullptr, 10) : 0; }

// "Classes:", the list and the question until an id of the list is given;
// 0 (cancel) for 0 or an empty answer, -1 when there is no list.
long AskDefinition(CGame& game, CVPIList* list, const char* heading, const char* question) {
  // An id that is not in the list prints the whole list again and asks anew. Text without a
  // leading number, such as "abc", reads as 0 and so cancels.
  for (;;) {
    PrintLine(heading);
    if (!game.PrintDefList(list)) return -1;
    PrintF("%s", question);
    const long id = AnswerValue(InputLine(0));
    if (id == 0) return 0;
    // The range test must come first: it keeps negative and over-large answers away from the
    // checked cast to 16 bits.
    if (id > 0 && id <= 0xFFFF && list->GetByID(CheckedCast<std::uint16_t>(id))) return id;
  }
}

}  // namespace

// The order here is the order of entry, and the index field says where each value goes in the
// record, so AGI is stored under kDEX and STA under kCON. The labels all have 15 characters, which
// lines up the fields drawn after them.
const CreationAttribute kCreationAttributes[kCreationAttributeCount] = {
    {kSTR, "STR? ", "STRENGTH......."},     {kDEX, "AGI? ", "AGILITY........"},
    {kCON, "STA? ", "STAMINA........"},     {kCHA, "CHA? ", "CHARISMA......."},
    {kWIS, "WIS? ", "WISDOM........."},     {kINT, "INT? ", "INTELLIGENCE..."},
};

// Returns the user-interface mode as it was before the switch; the caller must hand it to
// SwitchFromFSText. When the full-screen text is already current nothing changes, and a nested
// caller gets the kModeNone that the outer switch has set.
int CGame::SwitchToFSText() {
  const int previous = uiControl ? uiControl->uiMode : 0;
  if (fullText && GetTextDisplay() != fullText) {
    if (uiControl) uiControl->uiMode = CGameUIControl::kModeNone;
    fullText->EnableCaret(true);
    SwitchTextDisplay(fullText);
    fullText->ShowCaret();
  }
  return previous;
}

void CGame::SwitchFromFSText(int mode) {
  // With the main display already current the call ends here, so the mode passed in is not applied
  // either. CreateCharacter has to allow for that after a form has switched back by itself.
  if (!textDisplay || GetTextDisplay() == textDisplay) return;
  SwitchTextDisplay(textDisplay);
  if (uiControl) uiControl->uiMode = SaturateCast<unsigned char>(mode);
  textDisplay->Redraw();
}

// Reads the records as CClassDef, so it fits only the class, race and gender lists. Returns 0 only
// for a null list; an empty one prints nothing and still gives 1.
int CGame::PrintDefList(CVPIList* list) {
  if (!list) return 0;
  for (int i = 0; i < list->GetCount(); ++i) {
    const auto* record = static_cast<const CClassDef*>(list->GetAt(i));
    // Id 0 is never offered, because 0 is the cancel answer in the questions that follow the list.
    if (!record || list->GetIDAt(i) == 0) continue;
    PrintLineF("%d-%s", list->GetIDAt(i), record->name ? record->name.get() : "");
  }
  return 1;
}

// Returns 1 with a record the caller then owns, 2 when the player cancels and 0 on failure. Except
// on 1, a given out pointer is left null.
int CGame::CreateCharacter(CPC** out) {
  if (!out) {
    PrintLine("ERROR (CreateCharacter): Missing param(s)");
    return 0;
  }
  *out = nullptr;
  if (ccPoints <= kMinimumPoints) {
    PrintLineF("ERROR (CreateCharacter): Invalid point total defined: %d", ccPoints);
    return 0;
  }
  // Loaded before the display is switched, so a failure here has nothing to switch back.
  std::unique_ptr<CPC> record = LoadPCTemplate();
  if (!record) return 0;
  const int savedMode = SwitchToFSText();
  int result = 0;
  // The instruction choices leave chosen false, so the menu is drawn again after them. E, T and P
  // end the loop with a result.
  for (bool chosen = false; !chosen;) {
    if (CTextDisplay* d = GetTextDisplay()) {
      static const char kWidest[] = "2: Quick instructions, traditional";
      d->Clear();
      d->SetRowAligned(0.25f, 11);
      d->PrintAligned(kCentre, "Character Creation", true);
      d->Print("", true);
      // The margin comes from the longest menu line. The same constant is printed in the menu, so
      // the two cannot drift apart.
      d->SetMarginAligned(kCentre, kWidest);
      static const char* const kLines[] = {
          "E: Enhanced interface", "T: Traditional interface",    "P: Prompt interface",
          "1: Quick instructions, enhanced", kWidest, "(Any other key to cancel)", ""};
      for (const char* line : kLines) d->Print(line, true);
      d->Print("CHOICE: ", false);
    }
    switch (InputKey()) {
      case '1':
        CreateCharInstructionsFSv2();
        break;
      case '2':
        CreateCharInstructionsFS();
        break;
      case 'E':
        result = CreateCharInputFSv2(record.get());
        chosen = true;
        break;
      case 'T':
        result = CreateCharInputFS(record.get());
        chosen = true;
        break;
      case 'P':
        // The prompt questions belong on the main text display, so the switch back comes before
        // them. The other two forms manage the display themselves.
        SwitchFromFSText(savedMode);
        result = CreateCharInputPrompt(record.get());
        chosen = true;
        break;
      default:
        SwitchFromFSText(savedMode);
        return 2;
    }
  }
  SwitchFromFSText(savedMode);
  // Needed after the E and T forms. Their own switch started when the mode was already kModeNone,
  // so they restore kModeNone, and the call above then returns early because the main display is
  // current. This line puts the real mode back.
  if (uiControl) uiControl->uiMode = SaturateCast<unsigned char>(savedMode);
  if (result != 1) return result == 2 ? 2 : 0;
  // The character is saved before it is handed out. If either step fails, the unique_ptr frees the
  // record and the caller gets nothing.
  if (!CreateCharSetSecStats(record.get()) || !SavePC(record.get(), dataSet)) return 0;
  *out = record.release();
  return 1;
}

// Name, class, race and gender go into the record as soon as they are known, the attributes only
// when all six are accepted. A cancel can therefore leave a half-filled record, which
// CreateCharacter discards.
int CGame::CreateCharInputPrompt(CPC* record) {
  if (!record || !record->creatureDef) return 0;
  PrintLine("*** Character Creation ***");
  PrintLine("(Use return or 0 to exit)");
  PrintLine("");
  PrintF("Name? ");
  const char* name = InputLine(0);
  if (!name || !name[0]) return 2;
  record->creatureDef->SetName(name);

  const long classId = AskDefinition(*this, classes.get(), "Classes:", "Class? ");
  // Translates the answer codes: -1 (no list) becomes failure 0, and 0 (cancel) becomes 2.
  if (classId <= 0) return classId < 0 ? 0 : 2;
  const long raceId = AskDefinition(*this, races.get(), "Races:", "Race? ");
  if (raceId <= 0) return raceId < 0 ? 0 : 2;
  const long genderId = AskDefinition(*this, genders.get(), "Genders:", "Gender? ");
  if (genderId <= 0) return genderId < 0 ? 0 : 2;
  record->classId = SaturateCast<std::uint16_t>(classId);
  record->classDef = static_cast<CClassDef*>(classes->GetByID(record->classId));
  record->raceId = SaturateCast<std::uint16_t>(raceId);
  record->gender = SaturateCast<std::uint8_t>(genderId);

  PrintLine("Attributes:");
  long values[kCreationAttributeCount] = {};
  long spent = 0;
  for (int i = 0; i < kCreationAttributeCount;) {
    PrintLineF("Points remaining: %ld", static_cast<long>(ccPoints) - spent);
    PrintF("%s", kCreationAttributes[i].question);
    const long value = AnswerValue(InputLine(0));
    // An empty or non-numeric answer also reads as 0, so 0 cannot be chosen as a value even when
    // the minimum is 0.
    if (value == 0) return 2;
    if (value < ccMinAttrib) {
      PrintLineF("Minimum of %d; please try again.", ccMinAttrib);
      continue;
    }
    // A maximum of 0 means there is no upper limit.
    if (ccMaxAttrib != 0 && value > ccMaxAttrib) {
      PrintLineF("Maximum of %d; please try again.", ccMaxAttrib);
      continue;
    }
    // Overspending restarts all six questions, while a minimum or maximum error repeats just the
    // current one. With 60 points and 50 spent, an answer of 15 makes 65, so spent and i go back
    // to 0. Points left over at the end are accepted.
    if (spent + value > ccPoints) {
      PrintLine("Points spent exceeds maximum; please try again.");
      spent = 0;
      i = 0;
      continue;
    }
    values[i++] = value;
    spent += value;
  }
  for (int i = 0; i < kCreationAttributeCount; ++i)
    record->attributes[kCreationAttributes[i].index] = SaturateCast<std::int16_t>(values[i]);
  return 1;
}

// Race and gender must be found or the call fails with the record unchanged; a null class simply
// contributes nothing.
int CGame::CreateCharSetSecStats(CPC* record) {
  if (!record) return 0;
  const auto* race = races ? static_cast<const CClassDef*>(races->GetByID(record->raceId)) : nullptr;
  if (!race) {
    PrintLine("ERROR (CreateCharSetSecStats): Races definition undefined (required)");
    return 0;
  }
  const auto* gender = genders ? static_cast<const CClassDef*>(genders->GetByID(record->gender)) : nullptr;
  if (!gender) {
    PrintLine("ERROR (CreateCharSetSecStats): Gender definition undefined (required)");
    return 0;
  }
  const CClassDef& cls = record->classDef ? *record->classDef : EmptyClass();
  CCreatureDef* d = record->creatureDef.get();
  // The class tile wins, then the race tile, then the gender tile. If all three are 0 the
  // template's tile stays.
  const std::uint16_t tile = cls.tile ? cls.tile : race->tile ? race->tile : gender->tile;
  if (tile) {
    record->baseTile = tile;
    if (d) d->tile = tile;
  }
  std::int16_t* attr = record->attributes;
  // The sum is made in 64 bits and then limited to the 16-bit range. An entered 12 with gender 0,
  // race 2 and class 1 becomes 15.
  for (int i = 0; i < kAttributeCount; ++i)
    attr[i] = SaturateCast<std::int16_t>(std::int64_t{attr[i]} + gender->attrib[i] + race->attrib[i] + cls.attrib[i]);
  // Read after the loop, so everything below works from the totals with bonuses, not from the
  // entered points.
  const int str = attr[kSTR];
  const int agi = attr[kDEX];
  const int sta = attr[kCON];
  const int wis = attr[kWIS];
  record->baseAC = SaturateCast<std::int16_t>(race->baseStats[CClassDef::kAC] + cls.baseStats[CClassDef::kAC] + sta);
  // The product is cut to a whole number before the race and class values are added. With agi 15
  // and a multiplier of 0.5, 7.5 counts as 7; race 1 and class 2 then make 10.
  record->baseAB = SaturateCast<std::int16_t>(std::int64_t{TruncateToInt(static_cast<float>(agi) * ccABMult)} +
                                race->baseStats[CClassDef::kAB] + cls.baseStats[CClassDef::kAB]);
  // Count and sides come from the race alone; the class affects damage only through the bonus
  // below.
  record->baseDmgCount = SaturateCast<std::uint16_t>(race->baseStats[CClassDef::kDmgCount]);
  record->baseDmgSides = SaturateCast<std::uint16_t>(race->baseStats[CClassDef::kDmgSides]);
  record->baseDmgBonus = SaturateCast<std::int16_t>(std::int64_t{TruncateToInt(static_cast<float>(str) * ccDDBMult)} +
                                                    race->baseStats[CClassDef::kDDB] + cls.baseStats[CClassDef::kDDB]);
  // Must run before the copy into the creature definition, so that both hold the same limited
  // values.
  ClampSecStats(record);
  if (d) {
    d->ac = record->baseAC;
    d->ab = record->baseAB;
    d->dmgCount = record->baseDmgCount;
    d->dmgSides = record->baseDmgSides;
    d->dmgBonus = record->baseDmgBonus;
    // Each save takes the class base, the common modifier and one attribute: agility, stamina or
    // wisdom. Race enters only through the attribute totals.
    d->saveRef = SaturateCast<std::int16_t>(std::int64_t{cls.baseSaves[CClassDef::kRef]} + ccSaveMod + agi);
    d->saveFort = SaturateCast<std::int16_t>(std::int64_t{cls.baseSaves[CClassDef::kFort]} + ccSaveMod + sta);
    d->saveWill = SaturateCast<std::int16_t>(std::int64_t{cls.baseSaves[CClassDef::kWill]} + ccSaveMod + wis);
    d->maxHP = SaturateCast<std::uint16_t>(race->baseStats[CClassDef::kHP] + cls.baseStats[CClassDef::kHP]);
    if (record->creature) {
      // Cleared first, so the adjustment by maxHP starts from zero instead of the template's hit
      // points.
      record->creature->hp = 0;
      AdjustHitPoints(record->creature->hp, d->maxHP);
    }
  }
  // A class without a spell attribute keeps the spell points of the template. Otherwise current
  // and maximum start out equal.
  if (cls.spAttrib != 0) {
    const int sp = CalcClassSPBonus(record, cls.spStartPercent);
    record->sp = record->maxSP = SaturateCast<std::uint16_t>(sp);
  }
  // A known-spell list exists once it holds a spell.
  if (cls.casterType == 1 && record->spells.empty()) record->spells = cls.startSpells;
  // The inventory has to be tied to the item and vehicle definitions before its weight is asked
  // for. A failure prints a warning only: the character is still created, with the template's
  // weight and capacity.
  if (record->inventory && record->inventory->InitList(itemDefs.get(), vehicleDefs.get())) {
    record->capacity = CarryingCapacity(str, sta, ccWeightMult);
    record->weight = record->inventory->GetWeight();
  } else {
    PrintLine("WARNING (CreateCharSetSecStats): Failed to initialize inventory");
  }
  return 1;
}

namespace {

void InstructionsHead(const CGame& game) {
  if (CTextDisplay* d = GetTextDisplay()) d->Clear();
  PrintLine("PLAYER GENERATION QUICK INSTRUCTIONS");
  PrintLine("(Use the manual to reference during & for details)");
  PrintLine("");
  PrintF("ATTRIBUTE POINTS: %d", game.ccPoints);
  // A limit of 0 means no limit, so it is left out of the line.
  if (game.ccMinAttrib) PrintF("  MIN: %d", game.ccMinAttrib);
  if (game.ccMaxAttrib) PrintF("  MAX: %d", game.ccMaxAttrib);
  PrintNewLine();
  PrintNewLine();
  PrintLine("COMMANDS:");
  PrintLine("");
}

void InstructionsBody(const char* const* lines, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) PrintLine(lines[i]);
  PrintLine("");
  // Waits for a key, since both the menu and the enhanced form clear the screen next and would
  // wipe the text unread.
  PressAnyKey();
}

}  // namespace

int CGame::CreateCharInstructionsFS() {
  static const char* const kLines[] = {
      "BACKSPACE: Delete previous character",
      "ESCAPE: Erase line",
      "RETURN: Complete entry or if no entry then cancel",
      "CTRL UP/DOWN: Scroll screen by line",
      "PAGE UP/DOWN: Scroll screen by page",
      "",
      "NOTES:",
      "- Any attribute mistakes will restart all",
      "- Any mistakes elsewhere will restart the line",
  };
  InstructionsHead(*this);
  InstructionsBody(kLines, sizeof kLines / sizeof kLines[0]);
  return 1;
}

// Reached from the menu and also from CreateCharInputFSv2, which shows it before drawing its form.
// The notes describe rules that method enforces, so the two must change together.
int CGame::CreateCharInstructionsFSv2() {
  static const char* const kLines[] = {
      "BACKSPACE: Delete previous character",
      "ESCAPE: Cancel",
      "RETURN: Go to next entry",
      "UP/DOWN: Navigate between entries",
      "CTRL UP/DOWN: Scroll screen by line",
      "PAGE UP/DOWN: Scroll screen by page",
      "",
      "NOTES:",
      "- All values must be complete to verify",
      "- Empty values are valid for navigation purposes",
      "- No text, space, and 0 are some empty values",
      "- The line will reset for an invalid value",
      "- Some text is automatically corrected",
      "- Points update only when changing entries",
  };
  InstructionsHead(*this);
  InstructionsBody(kLines, sizeof kLines / sizeof kLines[0]);
  return 1;
}

}  // namespace orvel
