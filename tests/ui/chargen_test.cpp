// Character creation: the form menu and its refusals, the prompt form, the
// traditional and enhanced full-screen forms driven by scripted keys, the
// quick instructions and the values derived from class, race and gender.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "framework/text_display.h"
#include "framework/text_facade.h"
#include "framework/vpi_list.h"
#include "rules/classes.h"
#include "shell/game_ui_control.h"
#include "tests/ui/ui_fixture.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/pc.h"

namespace orvel {
namespace {

using Lines = std::vector<std::string>;

// Three lists in one text: classes, races and genders, each with its own count. Fighter's ATTRIB
// line gives the 1 STR that the enhanced form's test finds, while Mage and Human have no such
// line, so attributes entered for them stay as typed.
const char kClasses[] =
    "LIST: 2\n"
    "C: 1 Fighter 0 100\nATTRIB: 1 0 0 0 0 0\nBCSTATS: 12 1 2 0 0 1\n"
    "C: 2 Mage 0 120\n"
    "RACES\nLIST: 2\n"
    "C: 1 Human 0 0\nBCSTATS: 8 0 0 1 6 0\n"
    "C: 2 Dwarf 0 0\n"
    "GENDER\nLIST: 2\n"
    "C: 1 Male 0 0\nC: 2 Female 0 0\n";

// Compares whole lines, so an expected message has to be complete, with its "T: " prefix.
bool Has(const Lines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string Trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  // A string of spaces is already empty here, so nothing is found and the result is empty too.
  const auto first = s.find_first_not_of(' ');
  return first == std::string::npos ? "" : s.substr(first);
}

// Keys for one typed answer.
void Answer(std::vector<std::string>& keys, const std::string& text) {
  // An empty answer is Enter alone. Depending on the form and the field it cancels, restarts the
  // line or moves on, so the tests use it on purpose.
  if (!text.empty()) keys.push_back("text:" + text);
  keys.push_back("Enter");
}

// Starts a game on freshly written data files with the whole key script given in advance, then
// lets a test run a form and look at the screen, the returned record and the saved file. A script
// has to hold a key for every wait of the form, in order.
class ChargenTest : public test::UIFixture {
 protected:
  // DATA1 with the classes, a template and the scenario settings given.
  CGameUI& StartGame(const std::string& scenario, const std::vector<std::string>& keys,
                     bool withTemplate = true) {
    WriteDataSet("");
    // A test may start a second game in the same folder, and without this the first game's
    // template would still be there when the second is to run without one.
    std::remove("DATA1/pc.dat");
    dir.Write("DATA1/scenario1.dat", "QUILLBARROW977 DATA V1\n" + scenario);
    dir.Write("DATA1/classes.dat", kClasses);
    if (withTemplate)
      dir.Write("DATA1/pc.dat",
                "QUILLBARROW977 DATA V1\n!GENERAL\nBDEF: 1 5\n!CHARACTER\nNAME: Hero\n"
                "ATTRIB: 10 10 10 10 10 10\n");
    // The data files must be complete by now, since the game loads them in the calls that follow.
    CGameUI& g = Start(keys);
    EXPECT_EQ(g.InitGame(), 1);
    EXPECT_EQ(g.game->PrepNewGame(), 1);
    // The forms switch to the full-screen display and back, and the tests check that this mode is
    // in force again afterwards.
    g.uiControl->uiMode = CGameUIControl::kModeMainMenu;
    return g;
  }
  // The full-screen display's lines, trimmed, without empty ones.
  Lines FullRows() const {
    Lines rows;
    // Moving the cursor back up leaves fewer lines counted in use.
    const int lines = std::max(ui->fullText->LinesInUse(), ui->fullText->Rows());
    for (int i = 0; i < lines; ++i) {
      // Trimming and skipping blank rows leaves the text without its layout, so an index into the
      // result is not a screen line. Tests of columns read LineText instead.
      const std::string row = Trimmed(ui->fullText->LineText(i));
      if (!row.empty()) rows.push_back(row);
    }
    return rows;
  }
  // A player record of race 1, gender 2 and the class.
  static bool Record(CPC& pc, CClassDef* cls) {
    // Only classDef is set here, not classId; a failed Init is passed on for the caller's
    // ASSERT_TRUE.
    if (!pc.Init()) return false;
    pc.raceId = 1;
    pc.gender = 2;
    pc.classDef = cls;
    return true;
  }
  // Takes ownership of the record that CreateCharacter hands out as a raw pointer. The result is 1
  // for a created character, 2 for a cancelled form and 0 for a failure; in the last two cases the
  // tests expect no record, and reset then leaves out empty.
  int Create(std::unique_ptr<CPC>& out) {
    CPC* made = nullptr;
    const int result = ui->game->CreateCharacter(&made);
    out.reset(made);
    return result;
  }
};

TEST_F(ChargenTest, RefusalsAndCancellingTheMenu) {
  CGameUI& g = StartGame("CCPOINTS: 5\n", {});
  // Without a place to put the record the call is refused before any key is needed: the script of
  // this game is empty.
  EXPECT_EQ(g.game->CreateCharacter(nullptr), 0);
  std::unique_ptr<CPC> made;
  EXPECT_EQ(Create(made), 0);
  g.game->ccPoints = 6;
  const Lines lines = Finish();
  EXPECT_TRUE(Has(lines, "T: ERROR (CreateCharacter): Missing param(s)"));
  EXPECT_TRUE(Has(lines, "T: ERROR (CreateCharacter): Invalid point total defined: 5"));

  // Any other key cancels: nothing is saved and the main display is back.
  CGameUI& h = StartGame("CCPOINTS: 20\n", {"X"}, false);
  EXPECT_EQ(Create(made), 2);
  EXPECT_EQ(made, nullptr);
  EXPECT_EQ(GetTextDisplay(), h.textDisplay.get());
  EXPECT_EQ(h.uiControl->uiMode, CGameUIControl::kModeMainMenu);
  EXPECT_FALSE(dir.Exists("save/Default1/pc.dat"));
  const Lines rows = FullRows();
  const Lines menu = {"Character Creation",
                      "E: Enhanced interface",
                      "T: Traditional interface",
                      "P: Prompt interface",
                      "1: Quick instructions, enhanced",
                      "2: Quick instructions, traditional",
                      "(Any other key to cancel)",
                      "CHOICE:"};
  EXPECT_EQ(rows, menu);
  // The entries start where the widest is centred.
  const std::string widest = "2: Quick instructions, traditional";
  std::vector<std::string> visible;
  // These rows stay untrimmed because the check below needs the column at which an entry starts.
  for (int i = 0; i < h.fullText->LinesInUse(); ++i) visible.push_back(h.fullText->LineText(i));
  const auto row = std::find_if(visible.begin(), visible.end(),
                                [](const std::string& r) { return r.find("E: Enhanced") != std::string::npos; });
  ASSERT_NE(row, visible.end());
  // The widest entry has 34 characters, so on a display of 80 columns, for example, the entries
  // would start at (80 - 34) / 2 = 23.
  EXPECT_EQ(static_cast<int>(row->find('E')), (h.fullText->Columns() - static_cast<int>(widest.size())) / 2);
  // A missing template is only a warning: the menu still came up and could be cancelled.
  EXPECT_TRUE(Has(Finish(), "T: WARNING (LoadPCTemplate): Could not load PC template file; using internal defaults"));
}

TEST_F(ChargenTest, QuickInstructionPages) {
  // One Space for each of the two pages, as each waits for a key before it returns.
  CGameUI& g = StartGame("CCPOINTS: 20\nCCMINATTRIB: 0\nCCMAXATTRIB: 8\n", {"Space", "Space"});
  // The switch returns the mode that was in force and sets none. The caller has to hand a mode
  // back to SwitchFromFSText, as the end of this test does.
  EXPECT_EQ(g.game->SwitchToFSText(), CGameUIControl::kModeMainMenu);
  EXPECT_EQ(g.uiControl->uiMode, CGameUIControl::kModeNone);
  EXPECT_EQ(g.game->CreateCharInstructionsFS(), 1);
  Lines rows = FullRows();
  ASSERT_GE(rows.size(), 5u);
  EXPECT_EQ(rows[0], "PLAYER GENERATION QUICK INSTRUCTIONS");
  EXPECT_EQ(rows[2], "ATTRIBUTE POINTS: 20  MAX: 8") << "no MIN for a minimum of 0";
  EXPECT_EQ(rows[3], "COMMANDS:");
  // The two pages differ in how to cancel, like their forms: an empty entry in the traditional
  // one, Escape in the enhanced one.
  EXPECT_EQ(rows[6], "RETURN: Complete entry or if no entry then cancel");
  EXPECT_EQ(rows[11], "- Any mistakes elsewhere will restart the line");
  // Changed in the running game, so the second page has to read the current limit, which is now
  // above 0 and gets its MIN.
  g.game->ccMinAttrib = 2;
  EXPECT_EQ(g.game->CreateCharInstructionsFSv2(), 1);
  rows = FullRows();
  EXPECT_EQ(rows[2], "ATTRIBUTE POINTS: 20  MIN: 2  MAX: 8");
  EXPECT_EQ(rows[5], "ESCAPE: Cancel");
  EXPECT_EQ(rows.back().substr(0, 2), "- ") << "the pause prompt went with the key";
  g.game->SwitchFromFSText(CGameUIControl::kModeMainMenu);
  EXPECT_EQ(GetTextDisplay(), g.textDisplay.get());
  EXPECT_EQ(g.uiControl->uiMode, CGameUIControl::kModeMainMenu);
}

TEST_F(ChargenTest, PromptFormRefusesBadAnswersAndCancels) {
  // The menu takes a single key without Enter; the answers after it are typed lines.
  std::vector<std::string> keys = {"P"};
  Answer(keys, "Rook");
  Answer(keys, "1");
  Answer(keys, "3");  // no race 3: asked again
  Answer(keys, "1");
  Answer(keys, "2");
  Answer(keys, "5");
  Answer(keys, "2");  // AGI under the minimum of 3
  Answer(keys, "12");  // over the maximum of 10
  Answer(keys, "");    // cancels
  CGameUI& g = StartGame("CCPOINTS: 40\nCCMINATTRIB: 3\nCCMAXATTRIB: 10\n", keys);
  std::unique_ptr<CPC> made;
  EXPECT_EQ(Create(made), 2);
  EXPECT_EQ(made, nullptr);
  EXPECT_EQ(GetTextDisplay(), g.textDisplay.get());
  const Lines lines = Finish();
  Lines tail;
  // Keeps the lines marked as text display output and cuts the three characters of the mark.
  for (const std::string& l : lines)
    if (l.rfind("T: ", 0) == 0) tail.push_back(l.substr(3));
  // A refused race shows its list again, while a refused attribute gives the reason and then the
  // unchanged points: 40 - 5 = 35 stays through both the 2 and the 12.
  const Lines expected = {"*** Character Creation ***", "(Use return or 0 to exit)", "",
                          "Name? Rook", "Classes:", "1-Fighter", "2-Mage", "Class? 1",
                          "Races:", "1-Human", "2-Dwarf", "Race? 3",
                          "Races:", "1-Human", "2-Dwarf", "Race? 1",
                          "Genders:", "1-Male", "2-Female", "Gender? 2",
                          "Attributes:", "Points remaining: 40", "STR? 5",
                          "Points remaining: 35", "AGI? 2", "Minimum of 3; please try again.",
                          "Points remaining: 35", "AGI? 12", "Maximum of 10; please try again.",
                          "Points remaining: 35", "AGI?"};
  const auto start = std::find(tail.begin(), tail.end(), expected[0]);
  // When the title is not found, start is the end and the difference 0, so the test stops here
  // before it builds a range past the end.
  ASSERT_GE(tail.end() - start, static_cast<long>(expected.size()));
  EXPECT_EQ(Lines(start, start + static_cast<long>(expected.size())), expected);
  EXPECT_FALSE(dir.Exists("save/Default1/pc.dat"));
}

TEST_F(ChargenTest, PromptFormWithoutAClassListFails) {
  std::vector<std::string> keys = {"P"};
  Answer(keys, "Rook");
  CGameUI& g = StartGame("CCPOINTS: 40\n", keys);
  // release() leaves the game without a list and makes the test the owner, so the list is freed by
  // hand. The form gets as far as the name and then fails with 0, which is not the 2 of a
  // cancelled form.
  FreeClassList(g.game->classes.release());
  std::unique_ptr<CPC> made;
  EXPECT_EQ(Create(made), 0);
  EXPECT_FALSE(dir.Exists("save/Default1/pc.dat"));
}

TEST_F(ChargenTest, TraditionalFormRestartsOnMistakesAndSaves) {
  std::vector<std::string> keys = {"T"};
  Answer(keys, "8");
  Answer(keys, "9");  // more than the 6 left: the whole form again
  // After the restart all six are asked again, and 5 + 3 + 3 + 2 + 1 + 1 spends exactly the 15
  // points.
  for (const char* v : {"5", "3", "3", "2", "1", "1"}) Answer(keys, v);
  keys.push_back("X");  // no gender begins with X
  keys.push_back("F");
  Answer(keys, "7");  // no race 7: the field again
  Answer(keys, "2");
  Answer(keys, "1");
  Answer(keys, "");   // an empty name: the line again from the gender
  // The second pass gives another gender, race and class than the first (1, 1, 2 after 2, 2, 1),
  // so a value left over from the abandoned line would show in the checks below.
  keys.push_back("M");
  Answer(keys, "1");
  Answer(keys, "2");
  Answer(keys, "Vell");
  keys.push_back("Q");  // ignored
  keys.push_back("Y");
  CGameUI& g = StartGame("CCPOINTS: 15\nCCMINATTRIB: 1\n", keys);
  std::unique_ptr<CPC> made;
  ASSERT_EQ(Create(made), 1);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(GetTextDisplay(), g.textDisplay.get());
  EXPECT_EQ(g.uiControl->uiMode, CGameUIControl::kModeMainMenu);
  EXPECT_STREQ(made->creatureDef->name.get(), "Vell");
  EXPECT_EQ(made->gender, 1);
  EXPECT_EQ(made->raceId, 1);
  EXPECT_EQ(made->classId, 2);
  // STR AGI STA CHA WIS INT as entered; Mage and Human add nothing.
  const int expected[kAttributeCount] = {5, 3, 3, 1, 1, 2};  // STR DEX CON INT WIS CHA
  // The form asks for CHA, WIS and INT in the reverse of the order in which they are stored: the 2
  // typed fourth is CHA and ends up last.
  for (int i = 0; i < kAttributeCount; ++i) EXPECT_EQ(made->attributes[i], expected[i]) << i;
  EXPECT_EQ(made->creatureDef->maxHP, 8);
  EXPECT_TRUE(dir.Exists("save/Default1/pc.dat"));
  // The inverted points end with the form: play goes on white on black.
  EXPECT_EQ(g.fullText->TextPixel(), 0xFFFFFFu);
  EXPECT_EQ(g.fullText->BackPixel(), 0u);
  const std::string saved = dir.Read("save/Default1/pc.dat");
  EXPECT_NE(saved.find("NAME: Vell\n"), std::string::npos);
  // The 2 is the class. Race and gender are both 1, so this line does not show which of them comes
  // first.
  EXPECT_NE(saved.find("TYPE: 2 1 1\n"), std::string::npos);
}

TEST_F(ChargenTest, TraditionalFormDrawsItsFields) {
  CGameUI& g = StartGame("CCPOINTS: 15\n", {"Enter"});
  // Calling the form directly with a template record skips the menu, so the script needs only the
  // form's own keys.
  std::unique_ptr<CPC> record = g.game->LoadPCTemplate();
  EXPECT_EQ(g.game->CreateCharInputFS(record.get()), 2) << "an empty entry cancels";
  const Lines rows = FullRows();
  // The first key already cancels, so every label seen here was drawn before the form read
  // anything.
  const Lines expected = {"PLAYER GENERATION :", "POINTS LEFT TO DISTRIBUTE : 15", "STRENGTH.......",
                          "AGILITY........", "STAMINA........", "CHARISMA.......", "WISDOM.........",
                          "INTELLIGENCE...", "M/F-", "RACE-", "TYPE-", "NAME-", "SATISFACTORY (Y/N)-"};
  // The three further rows are the heading of the lists and their two entries; races and classes
  // stand side by side in them.
  ASSERT_GE(rows.size(), expected.size() + 3);
  EXPECT_EQ(Lines(rows.begin(), rows.begin() + static_cast<long>(expected.size())), expected);
  const std::string lists = rows[expected.size()];
  EXPECT_EQ(lists.substr(0, 6), "RACES:");
  EXPECT_NE(lists.find("CLASSES:"), std::string::npos);
  EXPECT_EQ(Trimmed(rows[expected.size() + 1]).substr(0, 7), "1-Human");
  EXPECT_NE(rows[expected.size() + 1].find("1-Fighter"), std::string::npos);
  EXPECT_EQ(GetTextDisplay(), g.textDisplay.get());
  // Only the points are inverted: marks at their first column and after
  // them, and the colours back to white on black at the end.
  std::vector<int> marks;
  for (int column = 0; column < g.fullText->Columns(); ++column)
    if (g.fullText->AttributeAt(2, column)) marks.push_back(column);
  const int points = static_cast<int>(g.fullText->LineText(2).find("15"));
  EXPECT_EQ(marks, (std::vector<int>{points, points + 2}));
  EXPECT_EQ(g.fullText->TextPixel(), 0xFFFFFFu);
  EXPECT_EQ(g.fullText->BackPixel(), 0u);
}

TEST_F(ChargenTest, EnhancedFormCorrectsValuesAndNeedsEveryEntry) {
  std::vector<std::string> keys = {"E", "Space"};  // the form, past the instructions
  Answer(keys, "9");    // STR above the maximum of 6: corrected to 6, stays
  keys.push_back("Down");
  keys.push_back("Up");  // back to STR, then down again
  // Moving with the arrows must keep the corrected 6 in STR; the attribute check at the end would
  // show a loss.
  keys.push_back("Down");
  Answer(keys, "1");    // AGI below the minimum of 2: 2
  keys.push_back("Down");
  // STA, CHA and WIS take 2 each, which leaves 16 - 6 - 2 - 2 - 2 - 2 = 2 for INT. The 9 is over
  // that and is replaced by 0, not cut to 2, so the next answer enters the 2 again.
  for (const char* v : {"2", "2", "2", "9"}) Answer(keys, v);  // INT above the 2 left: 0, stays
  Answer(keys, "2");
  keys.push_back("F");   // gender
  Answer(keys, "9");    // no race 9: 0, stays
  Answer(keys, "2");
  Answer(keys, "1");    // class
  Answer(keys, "");     // no name yet
  keys.push_back("Y");  // ignored while the name is empty
  // The empty name was passed without an error, so the cursor has to go back up to the name before
  // it can be typed.
  keys.push_back("Up");
  Answer(keys, "Ash");
  keys.push_back("Y");
  CGameUI& g = StartGame("CCPOINTS: 16\nCCMINATTRIB: 2\nCCMAXATTRIB: 6\n", keys);
  std::unique_ptr<CPC> made;
  ASSERT_EQ(Create(made), 1);
  ASSERT_NE(made, nullptr);
  EXPECT_STREQ(made->creatureDef->name.get(), "Ash");
  EXPECT_EQ(made->gender, 2);
  EXPECT_EQ(made->raceId, 2);
  EXPECT_EQ(made->classId, 1);
  // Fighter adds 1 STR.
  const int expected[kAttributeCount] = {7, 2, 2, 2, 2, 2};
  // STR is the corrected 6 plus Fighter's 1, so the class bonus may go above the scenario's
  // maximum of 6.
  for (int i = 0; i < kAttributeCount; ++i) EXPECT_EQ(made->attributes[i], expected[i]) << i;
  EXPECT_EQ(g.uiControl->uiMode, CGameUIControl::kModeMainMenu);
  EXPECT_EQ(g.fullText->TextPixel(), 0xFFFFFFu);
  EXPECT_EQ(g.fullText->BackPixel(), 0u);
}

TEST_F(ChargenTest, EnhancedFormCancelsOnEscape) {
  // Space leaves the instructions. The 4 is typed but not confirmed with Enter before Escape.
  CGameUI& g = StartGame("CCPOINTS: 16\n", {"Space", "text:4", "Esc"});
  std::unique_ptr<CPC> record = g.game->LoadPCTemplate();
  EXPECT_EQ(g.game->CreateCharInputFSv2(record.get()), 2);
  EXPECT_EQ(GetTextDisplay(), g.textDisplay.get());
  // The points are still the full 16, since a value counts only once it is entered.
  EXPECT_NE(FullRows()[1].find("POINTS LEFT TO DISTRIBUTE : 16"), std::string::npos);
}

TEST_F(ChargenTest, SecondaryValues) {
  CGameUI& g = StartGame("CCPOINTS: 16\n", {});
  CGame& game = *g.game;
  // Races, classes and genders share one record type. The pointers lead to the game's own records,
  // so what the test writes into them is what the calculation reads, and it stays in force until
  // the test changes it again.
  auto* race = static_cast<CClassDef*>(game.races->GetByID(1));
  auto* cls = static_cast<CClassDef*>(game.classes->GetByID(2));
  struct Case {
    const char* name;
    int str, agi;
    float abMult, ddbMult;
    int raceDDB, count, sides;
    int ab, ddb;
  } const cases[] = {
      {"halved strength", 10, 7, 1.5f, 0.5f, 0, 1, 6, 10, 5},
      {"below minus the dice", 0, 0, 1.0f, 1.0f, -3, 2, 6, 0, -2},
      {"no dice sides", 0, 0, 1.0f, 1.0f, -3, 2, 0, 0, 0},
      {"within the dice", 1, 0, 1.0f, 1.0f, -2, 2, 4, 0, -1},
  };
  // The attack bonus is AGI times its factor, cut to a whole number: 7 x 1.5 = 10.5 gives 10. The
  // damage bonus is STR times its factor plus the race's bonus, but not below minus the number of
  // dice: 0 - 3 with two dice becomes -2, while 1 - 2 = -1 is kept. Without dice sides it is 0.
  for (const Case& c : cases) {
    race->baseStats[CClassDef::kDDB] = static_cast<std::int16_t>(c.raceDDB);
    race->baseStats[CClassDef::kDmgCount] = static_cast<std::int16_t>(c.count);
    race->baseStats[CClassDef::kDmgSides] = static_cast<std::int16_t>(c.sides);
    game.ccABMult = c.abMult;
    game.ccDDBMult = c.ddbMult;
    // A fresh record for each case, because the calculation adds the modifiers to the attributes
    // in the record itself; a second run on the same one could add them twice.
    CPC pc;
    ASSERT_EQ(pc.Init(), 1);
    pc.raceId = 1;
    pc.gender = 1;
    pc.classId = 2;
    pc.classDef = cls;
    pc.attributes[kSTR] = static_cast<std::int16_t>(c.str);
    pc.attributes[kDEX] = static_cast<std::int16_t>(c.agi);
    ASSERT_EQ(game.CreateCharSetSecStats(&pc), 1) << c.name;
    EXPECT_EQ(pc.baseAB, c.ab) << c.name;
    EXPECT_EQ(pc.baseDmgBonus, c.ddb) << c.name;
    EXPECT_EQ(pc.creatureDef->dmgBonus, c.ddb) << c.name;
    EXPECT_EQ(pc.creatureDef->maxHP, 8);
    EXPECT_EQ(pc.creature->hp, 8);
  }

  // Saves, armour class, tile, spell points and start spells.
  cls->tile = 0;
  // With no tile on the class the race's 33 is used, even though the gender has one as well.
  race->tile = 33;
  auto* gender = static_cast<CClassDef*>(game.genders->GetByID(2));
  gender->tile = 44;
  gender->attrib[kWIS] = 2;
  cls->baseSaves[CClassDef::kWill] = 4;
  // Here 2 selects WIS, so the spell points are half of the modified value: 11 x 50 / 100 = 5 in
  // whole numbers.
  cls->spAttrib = 2;
  cls->spStartPercent = 50;
  cls->casterType = 1;
  cls->startSpells = {3, 5};
  race->baseStats[CClassDef::kAC] = 2;
  game.ccSaveMod = 1;
  CPC pc;
  ASSERT_TRUE(Record(pc, cls));
  pc.attributes[kCON] = 5;
  pc.attributes[kWIS] = 9;
  ASSERT_EQ(game.CreateCharSetSecStats(&pc), 1);
  EXPECT_EQ(pc.baseTile, 33);
  EXPECT_EQ(pc.creatureDef->tile, 33);
  // The gender's 2 is added to the 9 first; the Will save and the spell points below are worked
  // out from the 11.
  EXPECT_EQ(pc.attributes[kWIS], 11);
  EXPECT_EQ(pc.baseAC, 7);
  EXPECT_EQ(pc.creatureDef->saveFort, 6);
  // Base save, scenario modifier and modified WIS: 16 in all.
  EXPECT_EQ(pc.creatureDef->saveWill, 4 + 1 + 11);
  EXPECT_EQ(pc.sp, 5);
  EXPECT_EQ(pc.maxSP, 5);
  EXPECT_EQ(pc.spells, (std::vector<std::uint16_t>{3, 5}));

  // An id that is in no list makes the calculation fail. The race is put right again before the
  // gender is spoilt, so each call has just one wrong id.
  pc.raceId = 9;
  EXPECT_EQ(game.CreateCharSetSecStats(&pc), 0);
  pc.raceId = 1;
  pc.gender = 9;
  EXPECT_EQ(game.CreateCharSetSecStats(&pc), 0);
  const Lines lines = Finish();
  EXPECT_TRUE(Has(lines, "T: ERROR (CreateCharSetSecStats): Races definition undefined (required)"));
  EXPECT_TRUE(Has(lines, "T: ERROR (CreateCharSetSecStats): Gender definition undefined (required)"));
}

// A gender modifier may take an attribute below 1: it stays signed, lowers
// the save it gives and the spell points it gives stop at 0.
TEST_F(ChargenTest, ModifierBelowOne) {
  CGameUI& g = StartGame("CCPOINTS: 16\n", {});
  CGame& game = *g.game;
  auto* cls = static_cast<CClassDef*>(game.classes->GetByID(2));
  auto* gender = static_cast<CClassDef*>(game.genders->GetByID(2));
  // Large enough to push both attributes below zero: WIS to 9 - 12 = -3 and INT to 2 - 20 = -18.
  // Read as an unsigned 16-bit number, -3 would be 65533.
  gender->attrib[kWIS] = -12;
  gender->attrib[kINT] = -20;
  cls->baseSaves[CClassDef::kWill] = 4;
  cls->spAttrib = 2;
  cls->spStartPercent = 50;
  game.ccSaveMod = 1;
  CPC pc;
  ASSERT_TRUE(Record(pc, cls));
  pc.attributes[kWIS] = 9;
  pc.attributes[kINT] = 2;
  ASSERT_EQ(game.CreateCharSetSecStats(&pc), 1);
  EXPECT_EQ(pc.attributes[kWIS], 9 - 12);
  EXPECT_EQ(pc.attributes[kINT], 2 - 20);
  EXPECT_EQ(pc.creatureDef->saveWill, 4 + 1 + (9 - 12));
  // The helper itself returns a negative bonus, -150 / 100 = -1 as the division cuts towards zero.
  // The limit at 0 shows only in the record's spell points.
  EXPECT_EQ(CalcClassSPBonus(&pc, cls->spStartPercent), (9 - 12) * 50 / 100);
  EXPECT_EQ(pc.sp, 0);
  EXPECT_EQ(pc.maxSP, 0);
  Finish();
}

// CCSAVEMOD is a signed amount: a hard scenario's -3 lowers every save the
// creation gives instead of raising it to the top.
TEST_F(ChargenTest, AScenarioSaveModifierBelowZeroLowersTheSaves) {
  // The modifier comes from the scenario text this time and is not set in the game, so reading its
  // sign is tested along with the sum.
  CGameUI& g = StartGame("CCPOINTS: 16\nCCSAVEMOD: -3\n", {});
  CGame& game = *g.game;
  auto* cls = static_cast<CClassDef*>(game.classes->GetByID(2));
  cls->baseSaves[CClassDef::kRef] = 2;
  cls->baseSaves[CClassDef::kFort] = 1;
  cls->baseSaves[CClassDef::kWill] = 4;
  CPC pc;
  ASSERT_TRUE(Record(pc, cls));
  pc.attributes[kDEX] = 7;
  pc.attributes[kCON] = 5;
  pc.attributes[kWIS] = 9;
  ASSERT_EQ(game.CreateCharSetSecStats(&pc), 1);
  // The class's base save + CCSAVEMOD + AGI, STA and WIS.
  EXPECT_EQ(pc.creatureDef->saveRef, 2 - 3 + 7);
  // The sums are 6, 3 and 10. Each save has its own base and attribute, so a mix-up between the
  // three would be seen.
  EXPECT_EQ(pc.creatureDef->saveFort, 1 - 3 + 5);
  EXPECT_EQ(pc.creatureDef->saveWill, 4 - 3 + 9);
  Finish();
}

}  // namespace
}  // namespace orvel
