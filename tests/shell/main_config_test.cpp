// The "main.cfg" reader: keys, values, comments, comment blocks and INCLUDE.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "shell/game_ui.h"
#include "tests/support/temp_dir.h"

namespace orvel {
namespace {

// One settings text with the expected return value of ReadMainConfig and a check of the fields.
// The check also runs when the result is 0, to show what a failed read keeps. Names must stay
// distinct after the suite turns their punctuation into underscores.
struct ConfigCase {
  const char* name;
  const char* text;  // DATA1\main.cfg
  int result;
  std::function<void(const CGameUI&)> check;
};

// Many rows prove that a key was ignored by finding the default still in place, such as scale 1 or
// a 5 by 5 view. A changed default therefore needs changes here as well.
const ConfigCase kConfigCases[] = {
    {"no blank after the colon", "SCALE:2\n", 1, [](const CGameUI& ui) { EXPECT_EQ(ui.scale, 1); }},
    {"blank after the colon", "SCALE: 2\n", 1, [](const CGameUI& ui) { EXPECT_EQ(ui.scale, 2); }},
    {"several blanks", "SCALE:    3\n", 1, [](const CGameUI& ui) { EXPECT_EQ(ui.scale, 3); }},
    {"number read from the start", "SCALE: 4x\nFPSCALE: x4\n", 1,
     [](const CGameUI& ui) {
       // Reading stops at the first character that is not part of the number, so "4x" gives 4,
       // while "x4" gives none and fpScale is at its default 0.
       EXPECT_EQ(ui.scale, 4);
       EXPECT_EQ(ui.fpScale, 0);
     }},
    {"key with a trailing blank", "TDPOS : 5 100\n", 1,
     [](const CGameUI& ui) {
       // The blank before the colon makes this a different key, so the default position 0, 450
       // stays.
       EXPECT_EQ(ui.tdX, 0);
       EXPECT_EQ(ui.tdY, 450);
     }},
    {"keys are case-sensitive", "scale: 3\n", 1, [](const CGameUI& ui) { EXPECT_EQ(ui.scale, 1); }},
    {"SCREENSIZE with a zero", "SCREENSIZE: 7 0\n", 1,
     [](const CGameUI& ui) {
       // A zero in either place drops the whole pair: the valid 7 is not taken either.
       EXPECT_EQ(ui.screenColumns, 5);
       EXPECT_EQ(ui.screenRows, 5);
     }},
    {"SCREENSIZE with one number", "SCREENSIZE: 7\n", 1,
     [](const CGameUI& ui) { EXPECT_EQ(ui.screenColumns, 5); }},
    {"SCREENSIZE", "SCREENSIZE: 7 9\n", 1,
     [](const CGameUI& ui) {
       EXPECT_EQ(ui.screenColumns, 7);
       EXPECT_EQ(ui.screenRows, 9);
     }},
    {"values compared exactly", "WINDOW: full\n", 1,
     [](const CGameUI& ui) { EXPECT_EQ(ui.fullScreen, 0); }},
    {"WINDOW FULL then WINDOW", "WINDOW: FULL\nSCALE: 2\n", 1,
     [](const CGameUI& ui) { EXPECT_EQ(ui.fullScreen, 1); }},
    {"WINDOW back to a window", "WINDOW: FULL\nWINDOW: WINDOW\n", 1,
     [](const CGameUI& ui) { EXPECT_EQ(ui.fullScreen, 0); }},
    {"title", "TITLE: The Long Road\n", 1,
     [](const CGameUI& ui) { EXPECT_STREQ(ui.title.get(), "The Long Road"); }},
    {"<NULL> title removes an earlier one", "TITLE: First\nTITLE: <NULL>\n", 1,
     [](const CGameUI& ui) { EXPECT_EQ(ui.title, nullptr); }},
    {"FONTGCW before FONT", "FONTGCW: 1\nFONTFIXED: 1\n", 1,
     [](const CGameUI& ui) { EXPECT_EQ(ui.fontSpec, nullptr); }},
    {"FONT with its flags", "FONTGCW: 1\nFONT: \"Courier New\" 16 700\nFONTGCW: 1\nFONTFIXED: 1\n", 1,
     [](const CGameUI& ui) {
       ASSERT_NE(ui.fontSpec, nullptr);
       EXPECT_EQ(ui.fontSpec->faceName, "Courier New");
       EXPECT_EQ(ui.fontSpec->height, 16);
       EXPECT_EQ(ui.fontSpec->weight, 700);
       // Only the flag keys after FONT count. Before it there is no record to mark, and they do
       // not create one.
       EXPECT_EQ(ui.fontSpec->flags, kFontFlagBlankWidth | kFontFlagAnyPitch);
     }},
    {"FONT keeps what it cannot read", "FONT: \"Courier\" 12 400\nFONT: \"Fixedsys\"\n", 1,
     [](const CGameUI& ui) {
       ASSERT_NE(ui.fontSpec, nullptr);
       // The second FONT changes the existing record: the face is replaced, while the missing
       // height and weight keep 12 and 400.
       EXPECT_EQ(ui.fontSpec->faceName, "Fixedsys");
       EXPECT_EQ(ui.fontSpec->height, 12);
       EXPECT_EQ(ui.fontSpec->weight, 400);
     }},
    {"FONT without a face makes an empty record", "FONT: Courier 12\n", 1,
     [](const CGameUI& ui) {
       ASSERT_NE(ui.fontSpec, nullptr);
       // The face has to be in quotes. Without them the reading stops there, so the 12 is not
       // taken as the height.
       EXPECT_EQ(ui.fontSpec->faceName, "");
       EXPECT_EQ(ui.fontSpec->height, 0);
     }},
    {"comment lines", "# SCALE: 3\n#SCALE: 3\n", 1, [](const CGameUI& ui) { EXPECT_EQ(ui.scale, 1); }},
    {"comment block", "/*\nSCALE: 3\nFONT: \"x\" 1 1\n*/\nVMSCALE: 2\n", 1,
     [](const CGameUI& ui) {
       // Keys inside the block have no effect, and VMSCALE shows that reading resumes after the
       // closing line.
       EXPECT_EQ(ui.scale, 1);
       EXPECT_EQ(ui.fontSpec, nullptr);
       EXPECT_EQ(ui.vmScale, 2);
     }},
    {"each size only when positive", "WINDOWSIZE: 1024 -5\nRELWINDOWSIZE: 0.5 0\n", 1,
     [](const CGameUI& ui) {
       // The two numbers are judged separately here, unlike SCREENSIZE: 1024 is taken while -5
       // leaves the height at 650.
       EXPECT_EQ(ui.windowWidth, 1024);
       EXPECT_EQ(ui.windowHeight, 650);
       EXPECT_FLOAT_EQ(ui.relWindowWidth, 0.5f);
       EXPECT_FLOAT_EQ(ui.relWindowHeight, 0);
     }},
    {"TDNOAUTO needs the blank too", "TDNOAUTO:\nSBNOAUTO: \n", 1,
     [](const CGameUI& ui) {
       // Without a blank after the colon the line is no key at all. With the blank the key counts
       // even though no value follows.
       EXPECT_EQ(ui.tdAuto, 1);
       EXPECT_EQ(ui.sbAuto, 0);
     }},
    {"an empty value changes no number", "FONTSIZE: \nTDSIZE: \n", 1,
     [](const CGameUI& ui) {
       EXPECT_EQ(ui.fontSize, 2);
       EXPECT_EQ(ui.tdColumns, 64);
     }},
    {"timer keys", "TIMER: 0\nTIMERCOUNTMAX: 0\nOHANIMFREQ: 3\nFPANIMFREQ: -1\n", 1,
     [](const CGameUI& ui) {
       // The period must be positive, so 0 leaves 1000, but 0 is a valid maximum count. A negative
       // animation frequency leaves 1.
       EXPECT_EQ(ui.timerPeriod, 1000);
       EXPECT_EQ(ui.timerCountMax, 0);
       EXPECT_EQ(ui.ohAnimFreq, 3);
       EXPECT_EQ(ui.fpAnimFreq, 1);
     }},
    {"FSDRAW keeps the low byte", "FSDRAW: 257\n", 1,
     [](const CGameUI& ui) { EXPECT_EQ(ui.fsDraw, 1); }},
    {"FSDRAW below zero", "FSDRAW: 1\nFSDRAW: -1\n", 1,
     [](const CGameUI& ui) { EXPECT_EQ(ui.fsDraw, 1); }},
    {"floats and pairs",
     "SCALERATIO: 0.5 0.25\nSCREENPOSREL: 0.5\nSCREENPOS: 3 4\nSBPOS: 7 8\nSBSIZE: 12 6\n"
     "TDSIZE: 80 20\nTDBUFFER: 300\nFSBUFFER: 70\nFSFONTSIZE: 3\nSBFONTSIZE: 1\nDATASET: 4\n",
     1,
     [](const CGameUI& ui) {
       EXPECT_FLOAT_EQ(ui.scaleRatioX, 0.5f);
       EXPECT_FLOAT_EQ(ui.scaleRatioY, 0.25f);
       EXPECT_FLOAT_EQ(ui.screenRelX, 0.5f);
       // A single number sets only the first of the pair, so the second keeps its default of -1.
       EXPECT_FLOAT_EQ(ui.screenRelY, -1);
       EXPECT_EQ(ui.screenX, 3);
       EXPECT_EQ(ui.screenY, 4);
       EXPECT_EQ(ui.sbX, 7);
       EXPECT_EQ(ui.sbY, 8);
       EXPECT_EQ(ui.sbColumns, 12);
       EXPECT_EQ(ui.sbRows, 6);
       EXPECT_EQ(ui.tdColumns, 80);
       EXPECT_EQ(ui.tdRows, 20);
       EXPECT_EQ(ui.tdBufferLines, 300);
       EXPECT_EQ(ui.fsBufferLines, 70);
       EXPECT_EQ(ui.fsFontSize, 3);
       EXPECT_EQ(ui.sbFontSize, 1);
       EXPECT_EQ(ui.dataSet, 4);
     }},
    {"layout fractions are kept to what the layout can use",
     "SCALERATIO: 1e30 -5\nSCREENPOSREL: 3e9 nan\n", 1,
     [](const CGameUI& ui) {
       // Fractions are held between 0 and 1: 1e30 becomes 1 and -5 becomes 0. The value nan ends
       // as the default -1 and never reaches the layout.
       EXPECT_FLOAT_EQ(ui.scaleRatioX, 1);
       EXPECT_FLOAT_EQ(ui.scaleRatioY, 0);
       EXPECT_FLOAT_EQ(ui.screenRelX, 1);
       EXPECT_FLOAT_EQ(ui.screenRelY, -1);
     }},
    {"scales are kept at most 64", "SCALE: 63\nFPSCALE: 64\nVMSCALE: 65\n", 1,
     [](const CGameUI& ui) {
       // The three values sit just below, at and just above the limit.
       EXPECT_EQ(ui.scale, 63);
       EXPECT_EQ(ui.fpScale, 64);
       EXPECT_EQ(ui.vmScale, 64);
     }},
    {"a scale past the int range", "SCALE: 4294967297\n", 1, [](const CGameUI& ui) { EXPECT_EQ(ui.scale, 64); }},
    {"the view size is kept within 1 and 1024", "SCREENSIZE: 1023 1025\n", 1,
     [](const CGameUI& ui) {
       EXPECT_EQ(ui.screenColumns, 1023);
       EXPECT_EQ(ui.screenRows, 1024);
     }},
    {"a negative or huge view size", "SCREENSIZE: -4 4294967297\n", 1,
     [](const CGameUI& ui) {
       // A negative size is raised to 1, whereas a zero drops the pair. 4294967297 is 2^32 + 1 and
       // would be 1 if cut to 32 bits, so 1024 shows that the limit is applied to the full value.
       EXPECT_EQ(ui.screenColumns, 1);
       EXPECT_EQ(ui.screenRows, 1024);
     }},
    {"CRLF line ends", "SCALE: 2\r\nTITLE: Crlf\r\n", 1,
     [](const CGameUI& ui) {
       EXPECT_EQ(ui.scale, 2);
       // The carriage return must be removed, or it would end up in the title.
       EXPECT_STREQ(ui.title.get(), "Crlf");
     }},
    {"include", "SCALE: 2\nINCLUDE: more.cfg\nVMSCALE: 3\n", 1,
     [](const CGameUI& ui) {
       EXPECT_EQ(ui.scale, 2);
       // This value comes from more.cfg. The keys after INCLUDE in the outer file are still read.
       EXPECT_EQ(ui.fpScale, 4);
       EXPECT_EQ(ui.vmScale, 3);
     }},
    {"nested include fails, earlier keys kept", "SCALE: 2\nINCLUDE: nested.cfg\nVMSCALE: 3\n", 0,
     [](const CGameUI& ui) {
       EXPECT_EQ(ui.scale, 2);
       EXPECT_EQ(ui.fpScale, 4);   // read in the include before its INCLUDE
       EXPECT_EQ(ui.timerPeriod, 1000);  // after it
       EXPECT_EQ(ui.vmScale, 0);
       // inner.cfg would have set this to 0, so the second-level file was never read.
       EXPECT_EQ(ui.sbAuto, 1);
     }},
    {"missing include", "SCALE: 2\nINCLUDE: none.cfg\nVMSCALE: 3\n", 0,
     [](const CGameUI& ui) {
       EXPECT_EQ(ui.scale, 2);
       // A failed INCLUDE ends the whole read, so the key after it has no effect.
       EXPECT_EQ(ui.vmScale, 0);
     }},
    {"include outside the data set", "INCLUDE: ..\\outside.cfg\n", 0,
     [](const CGameUI& ui) { EXPECT_EQ(ui.scale, 1); }},
    {"include of the data set folder", "INCLUDE: \n", 0, [](const CGameUI&) {}},
};

class MainConfig : public ::testing::TestWithParam<ConfigCase> {};

// The same set of helper files is written for every row, so a row can include any of them by name.
// The reader runs on an object without Init, as it needs no window or display.
TEST_P(MainConfig, ReadsTheKeys) {
  test::TempDir dir;
  dir.Write("DATA1/main.cfg", GetParam().text);
  dir.Write("DATA1/more.cfg", "FPSCALE: 4\n");
  dir.Write("DATA1/nested.cfg", "FPSCALE: 4\nINCLUDE: inner.cfg\nTIMER: 5\n");
  dir.Write("DATA1/inner.cfg", "SBNOAUTO: 1\n");
  // This file does exist beside DATA1, so the row that includes it through ".." fails because the
  // path is refused, not because nothing is there.
  dir.Write("outside.cfg", "SCALE: 9\n");
  CGameUI ui;
  EXPECT_EQ(ui.ReadMainConfig(nullptr), GetParam().result);
  GetParam().check(ui);
}

INSTANTIATE_TEST_SUITE_P(Cases, MainConfig, ::testing::ValuesIn(kConfigCases),
                         [](const ::testing::TestParamInfo<ConfigCase>& info) {
                           std::string name;
                           // Test names may hold only letters, digits and underscores, so "<NULL>
                           // title" becomes "_NULL__title". The cast is needed because isalnum is
                           // undefined for negative char values.
                           for (const char* p = info.param.name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// DATASET takes effect at once: the later INCLUDE is looked up in DATA2 and gives 5, not the 3
// from DATA1.
TEST(MainConfigFile, IncludeUsesTheDataSetReadSoFar) {
  test::TempDir dir;
  dir.Write("DATA1/main.cfg", "DATASET: 2\nINCLUDE: extra.cfg\n");
  dir.Write("DATA1/extra.cfg", "SCALE: 3\n");
  dir.Write("DATA2/extra.cfg", "SCALE: 5\n");
  CGameUI ui;
  EXPECT_EQ(ui.ReadMainConfig(nullptr), 1);
  EXPECT_EQ(ui.scale, 5);
}

TEST(MainConfigFile, AMissingFileLeavesEveryDefault) {
  test::TempDir dir;
  CGameUI ui;
  EXPECT_EQ(ui.ReadMainConfig(nullptr), 0);
  EXPECT_EQ(ui.ReadMainConfig("other.cfg"), 0);
  // The failed read of "other.cfg" has not changed the path; only SetConfigName replaces the
  // default one.
  EXPECT_EQ(ui.ConfigPath(), "DATA1\\main.cfg");
  ui.SetConfigName("custom.cfg");
  EXPECT_EQ(ui.ConfigPath(), "custom.cfg");
  EXPECT_EQ(ui.windowWidth, 800);
  EXPECT_EQ(ui.windowHeight, 650);
  EXPECT_EQ(ui.tdY, 450);
  EXPECT_EQ(ui.fsColumns, 128);
  EXPECT_EQ(ui.fsRows, 51);
  EXPECT_EQ(ui.timerCountMax, 23);
  EXPECT_EQ(ui.dataSet, 1);
  EXPECT_EQ(ui.displaysShown, 1);
}

// A name passed in is opened as it stands, without the data set folder in front.
TEST(MainConfigFile, ANamedFileIsReadAsGiven) {
  test::TempDir dir;
  dir.Write("mine.cfg", "SCALE: 6\n");
  CGameUI ui;
  EXPECT_EQ(ui.ReadMainConfig("mine.cfg"), 1);
  EXPECT_EQ(ui.scale, 6);
}

TEST(MainConfigFile, AVeryLongLineIsCutNotOverrun) {
  test::TempDir dir;
  dir.Write("DATA1/main.cfg", "TITLE: " + std::string(10000, 'x') + "\nSCALE: 2\n");
  CGameUI ui;
  EXPECT_EQ(ui.ReadMainConfig(nullptr), 1);
  ASSERT_NE(ui.title, nullptr);
  // The value is cut to fit a bounded line, and the rest of the long line is skipped rather than
  // read as further lines.
  EXPECT_LT(std::strlen(ui.title.get()), 4096u);
  EXPECT_EQ(ui.scale, 2);  // the next line is still a line of its own
}

TEST(MainConfigFile, ResetConfigRestoresTheScenarioSettingsOnly) {
  test::TempDir dir;
  // Moves each setting away from its default, so that a field the reset forgets shows up below.
  dir.Write("DATA1/main.cfg",
            "TDNOAUTO: 1\nSBNOAUTO: 1\nSCALE: 3\nOHANIMFREQ: 2\nFPANIMFREQ: 2\nVMANIMFREQ: 2\n"
            "SCREENPOSREL: 0.5 0.5\nSBPOS: 4 4\nSBFONTSIZE: 5\nSCREENPOS: 9 9\nSCREENSIZE: 9 9\n"
            "SCALERATIO: 1 1\nFPSCALE: 2\nVMSCALE: 2\nFSDRAW: 1\nTIMER: 50\nTITLE: T\n"
            "WINDOWSIZE: 300 200\nFONTSIZE: 4\n");
  CGameUI ui;
  ASSERT_EQ(ui.ReadMainConfig(nullptr), 1);
  ui.ResetConfig();
  EXPECT_EQ(ui.tdAuto, 1);
  EXPECT_EQ(ui.sbAuto, 1);
  EXPECT_EQ(ui.scale, 1);
  EXPECT_EQ(ui.ohAnimFreq, 1);
  EXPECT_EQ(ui.fpAnimFreq, 1);
  EXPECT_EQ(ui.vmAnimFreq, 1);
  EXPECT_FLOAT_EQ(ui.screenRelX, -1);
  EXPECT_FLOAT_EQ(ui.screenRelY, -1);
  EXPECT_EQ(ui.sbX, 0);
  EXPECT_EQ(ui.sbY, 0);
  EXPECT_EQ(ui.sbFontSize, 2);
  EXPECT_EQ(ui.screenX, 0);
  EXPECT_EQ(ui.screenY, 0);
  EXPECT_EQ(ui.screenColumns, 5);
  EXPECT_EQ(ui.screenRows, 5);
  EXPECT_FLOAT_EQ(ui.scaleRatioX, 0);
  EXPECT_FLOAT_EQ(ui.scaleRatioY, 0);
  EXPECT_EQ(ui.fpScale, 0);
  EXPECT_EQ(ui.vmScale, 0);
  EXPECT_EQ(ui.fsDraw, 0);
  EXPECT_EQ(ui.timerPeriod, 1000);
  EXPECT_EQ(ui.title, nullptr);
  // Not scenario settings: kept.
  EXPECT_EQ(ui.windowWidth, 300);
  EXPECT_EQ(ui.fontSize, 4);
}

TEST(MainConfigFile, RelativeWindowSizeTakesFractionsOfTheScreen) {
  CGameUI ui;
  // With both fractions at 0 the call succeeds and leaves the size in pixels alone.
  EXPECT_EQ(ui.RelativeWindowSize(), 1);
  EXPECT_EQ(ui.windowWidth, 800);
  int sw = 0, sh = 0;
  GetScreenSize(&sw, &sh);
  ui.relWindowWidth = 0.5f;
  EXPECT_EQ(ui.RelativeWindowSize(), 1);
  EXPECT_EQ(ui.windowWidth, sw / 2);
  // Each axis is handled separately: a height fraction of 0 keeps 650 while the width follows the
  // screen.
  EXPECT_EQ(ui.windowHeight, 650);
  ui.relWindowHeight = 0.333f;
  ui.RelativeWindowSize();
  // The product is cut toward zero, not rounded.
  EXPECT_EQ(ui.windowHeight, static_cast<int>(sh * 0.333f));
}

}  // namespace
}  // namespace orvel
