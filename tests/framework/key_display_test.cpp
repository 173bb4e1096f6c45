// Key input and the facade on a real text display of a headless window.
#include <gtest/gtest.h>

#include <string>

#include "framework/app_window.h"
#include "framework/key_input.h"
#include "framework/text_display.h"
#include "framework/text_facade.h"
#include "key_fixture.h"

namespace orvel::test {
namespace {

using KeyDisplayTest = KeyFixture;

// All keys are queued before WaitKey runs, because the wait itself pumps the messages. Page Up
// moves the four-row view back by 4 and the wait goes on until L ends it.
TEST_F(KeyDisplayTest, PageUpAtAPromptScrollsBackAndReachesNoMode) {
  CTextDisplay* d = AttachDisplay(40, 4, 50);
  for (int i = 0; i < 12; ++i) PrintLineF("line %d", i);
  PrintF("CMD: ");
  Key(plat::kVkPrior);
  Key('L');
  int scrolled = 0;
  // KeyProc calls the hook before the key input sees the key, so the offset is read while the wait
  // is still active.
  OnKeyDown() = [&](std::uint64_t vk) {
    if (vk == 'L') scrolled = d->ScrollBack();
  };
  EXPECT_EQ(keys->WaitKey(), 'L');
  EXPECT_EQ(scrolled, -4);  // one page back while the wait went on
  EXPECT_TRUE(Passed().empty());
  // Outside a wait the page keys are kept too; other keys go on to the mode.
  Key(plat::kVkNext);
  Key('M');
  plat::Message m;
  while (plat::PeekMessage(m, false)) PumpMessage();
  EXPECT_EQ(d->ScrollBack(), 0);
  EXPECT_EQ(Passed(), std::vector<std::uint64_t>{'M'});
}

// With Control held the offset goes -1, -2, -1. Control has to be released before the last Up, or
// that key would scroll too and the wait would not end. The final -1 shows that ending a wait
// leaves the view where it was.
TEST_F(KeyDisplayTest, ControlArrowsScrollByOneLine) {
  CTextDisplay* d = AttachDisplay(40, 4, 50);
  for (int i = 0; i < 12; ++i) PrintLineF("line %d", i);
  KeyDown(plat::kVkControl);
  Key(plat::kVkUp);
  Key(plat::kVkUp);
  Key(plat::kVkDown);
  KeyUp(plat::kVkControl);
  Key(plat::kVkUp);  // without Control: the key itself
  EXPECT_EQ(keys->WaitKey(), static_cast<int>(plat::kVkUp));
  EXPECT_EQ(d->ScrollBack(), -1);
}

TEST_F(KeyDisplayTest, TypedLineIsEchoedAndEdited) {
  CTextDisplay* d = AttachDisplay(40, 4, 50);
  PrintF("Name? ");
  Type("Bob");
  Key(plat::kVkBack);
  Key(plat::kVkRight);
  Type("x");
  std::string shown;
  // The line must be read at the key-down of Return: once Return is handled the cursor is on the
  // next line, and CurrentLineText would give that one.
  OnKeyDown() = [&](std::uint64_t vk) {
    if (vk == plat::kVkReturn) shown = CurrentLineText(d);
  };
  Key(plat::kVkReturn);
  EXPECT_STREQ(InputLine(20), "Box");
  EXPECT_EQ(shown, "Name? Box");
  EXPECT_EQ(d->CursorColumn(), 0);  // Enter ended the line on the display
}

TEST_F(KeyDisplayTest, PressAnyKeyErasesItsPrompt) {
  CTextDisplay* d = AttachDisplay(40, 4, 50);
  PrintF("Text ");
  std::string shown;
  OnKeyDown() = [&](std::uint64_t) { shown = CurrentLineText(d); };
  Key('Q');
  // Q gives 2 here, while the A in the key script test gives 1 after the same prompt.
  EXPECT_EQ(PressAnyKey(), 2);
  EXPECT_EQ(shown, "Text [Press any key to continue]");
  EXPECT_EQ(CurrentLineText(d), "Text");
  // CurrentLineText strips trailing blanks, so only the column shows that the blank after "Text"
  // outlived the erased prompt.
  EXPECT_EQ(d->CursorColumn(), 5);
}

TEST_F(KeyDisplayTest, PressAnyKeyRightAfterAnAutoPauseDoesNotPauseAgain) {
  CTextDisplay* d = AttachDisplay(40, 4, 50);
  d->SetPauseCallback(TextDisplayPause, 2);
  d->SetAutoPause(true);
  PrintLine("one");
  // Queued before the second print, since that print does the waiting.
  Key('A');
  PrintLine("two");  // the auto-pause takes the key
  EXPECT_TRUE(d->IsPauseFresh());
  EXPECT_EQ(PressAnyKey(), 1);  // no key is left: a wait would quit the run
  EXPECT_FALSE(IsQuitting());
}

TEST_F(KeyDisplayTest, FormattedTextSurvivesAPrintDuringItsPause) {
  CTextDisplay* d = AttachDisplay(40, 6, 50);
  d->SetPauseCallback(TextDisplayPause, 2);
  d->SetAutoPause(true);
  bool once = false;
  OnKeyDown() = [&](std::uint64_t) {
    // Set before the nested print, so that a key-down dispatched during that print cannot start
    // another one.
    if (!once) {
      once = true;
      PrintLineF("%s", "INTERRUPT");
    }
  };
  Key('A');
  std::string words;
  // This makes 130 characters, which need several 40-column lines and so reach a pause partway
  // through the text.
  for (int i = 0; i < 20; ++i) words += "word" + std::to_string(i) + " ";
  PrintLineF("%s", words.c_str());
  std::string all;
  for (int line = 0; line <= d->GetLine(); ++line) {
    std::string text = d->LineText(line);
    if (text.find("INTERRUPT") != std::string::npos) continue;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    // One blank replaces those stripped at each line's end, so the joined lines match words, which
    // also ends in a blank.
    if (!text.empty()) all += text + " ";
  }
  EXPECT_TRUE(once);
  EXPECT_EQ(all, words);
}

TEST_F(KeyDisplayTest, SwitchingDisplaysMovesPrintsAndEcho) {
  CTextDisplay* first = AttachDisplay(40, 4, 50);
  PrintLine("on the first");
  auto second = std::make_unique<CTextDisplay>();
  second->SetWindow(window, 0, 100);
  second->SetSize(40, 4);
  ASSERT_EQ(second->InitBuffer(20), 1);
  ASSERT_EQ(second->SetDefaultFont(1, nullptr), 1);
  EXPECT_EQ(SwitchTextDisplay(second.get()), 1);
  EXPECT_EQ(SwitchTextDisplay(second.get()), 1);
  EXPECT_EQ(GetTextDisplay(), second.get());
  EXPECT_EQ(keys->GetDisplay(), second.get());
  EXPECT_EQ(first->LineText(0).rfind("on the first", 0), 0u);  // buffer kept
  Type("hi");
  Key(plat::kVkReturn);
  InputLine(10);
  EXPECT_EQ(second->LineText(0).rfind("hi", 0), 0u);
  EXPECT_EQ(first->GetLine(), 1);
  // The second display dies with this test body, before TearDown, so the facade and the key input
  // must be moved off it first.
  SwitchTextDisplay(first);
  InitTextFacade(keys.get());
  EXPECT_EQ(GetTextDisplay(), first);
}

TEST_F(KeyDisplayTest, ConfirmQuitAnsweredWithLowerCaseY) {
  CTextDisplay* d = AttachDisplay(40, 4, 50);
  Type("y");
  EXPECT_EQ(ConfirmQuit(), 1);
  std::string text = d->LineText(0);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  EXPECT_EQ(text, "Are you sure you want to quit? YES");
}

}  // namespace
}  // namespace orvel::test
