// CKeyInput driven by posted key messages on the headless backend.
#include "framework/key_input.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/app_window.h"
#include "key_fixture.h"

namespace orvel::test {
namespace {

using KeyInputTest = KeyFixture;

// Typing abx, Backspace and c leaves "abc". The limit of 31 leaves room for the terminator in the
// 32-byte buffer. No display is attached here, so the echo goes to the captured text.
TEST_F(KeyInputTest, TypedLineWithBackspaceAndIgnoredKeys) {
  Type("abx");
  Key(plat::kVkBack);
  Key(plat::kVkLeft);  // arrives as a key, not a character: ignored
  Key(plat::kVkF1);
  Key(plat::kVkDelete);
  Type("c");
  Key(plat::kVkReturn);
  char buffer[32] = "";
  EXPECT_EQ(keys->ReadLine(buffer, 31, 0), 1);
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(TakeCapturedLines(), std::vector<std::string>{"abc"});
  EXPECT_EQ(keys->GetWaitMode(), CKeyInput::kWaitNone);
}

// The first Backspace meets an empty line and does nothing; Escape then drops all of "abc", so
// neither the result nor the echoed line keeps a trace of it.
TEST_F(KeyInputTest, EscapeErasesTheWholeLineAndBackspaceStopsAtTheStart) {
  Key(plat::kVkBack);
  Type("abc");
  Key(plat::kVkEscape);
  Type("De");
  Key(plat::kVkReturn);
  char buffer[32] = "";
  keys->ReadLine(buffer, 31, 0);
  EXPECT_STREQ(buffer, "De");  // Shift gives the upper-case character
  EXPECT_EQ(TakeCapturedLines(), std::vector<std::string>{"De"});
}

// The last argument, 1, keeps what the buffer already holds: "name" loses its e and gains an o.
// The captured line shows that the kept text was echoed as well.
TEST_F(KeyInputTest, KeptInitialTextIsShownAndEdited) {
  char buffer[32] = "name";
  Key(plat::kVkBack);
  Type("o");
  Key(plat::kVkReturn);
  keys->ReadLine(buffer, 31, 1);
  EXPECT_STREQ(buffer, "namo");
  EXPECT_EQ(TakeCapturedLines(), std::vector<std::string>{"namo"});
}

// ReadLine returns as soon as the 511th character is stored, without waiting for Return. The limit
// counts characters only, so the buffer needs 512 bytes.
TEST_F(KeyInputTest, LineOfTheMaximumLengthEndsWithoutEnter) {
  Type(std::string(511, 'x'));
  Type("q");  // must stay queued for whoever reads next
  char buffer[512];
  keys->ReadLine(buffer, 511, 0);
  EXPECT_EQ(std::strlen(buffer), 511u);
  EXPECT_TRUE(TakeCapturedLines().empty());  // no line end on the display
  EXPECT_EQ(CapturedPartialLine(), std::string(511, 'x'));
  EXPECT_EQ(keys->WaitKey(), 'Q');
}

TEST_F(KeyInputTest, ShiftAloneDoesNotEndAKeyWait) {
  KeyDown(plat::kVkShift);
  KeyUp(plat::kVkShift);
  KeyDown(plat::kVkControl);
  KeyUp(plat::kVkControl);
  Key('7');
  EXPECT_EQ(keys->WaitKey(), '7');
}

// A key wait reports the key's code, which is the same for both cases, while a line read takes the
// translated character.
TEST_F(KeyInputTest, LettersGiveOneCodeWhateverShiftButTwoCharactersInALine) {
  Type("a");
  Type("A");
  EXPECT_EQ(keys->WaitKey(), 'A');
  EXPECT_EQ(keys->WaitKey(), 'A');
  Type("aA");
  Key(plat::kVkReturn);
  char buffer[8];
  keys->ReadLine(buffer, 7, 0);
  EXPECT_STREQ(buffer, "aA");
}

// Messages are handed over directly, without the queue. Each modifier is tracked by itself:
// releasing Shift leaves Control down.
TEST_F(KeyInputTest, ShiftAndControlStateFollowTheirMessages) {
  EXPECT_EQ(keys->HandleMessage(plat::kMsgKeyDown, plat::kVkShift), 1);
  EXPECT_EQ(keys->HandleMessage(plat::kMsgKeyDown, plat::kVkControl), 1);
  EXPECT_TRUE(keys->IsShiftDown());
  EXPECT_TRUE(keys->IsCtrlDown());
  EXPECT_EQ(keys->HandleMessage(plat::kMsgKeyUp, plat::kVkShift), 1);
  EXPECT_FALSE(keys->IsShiftDown());
  EXPECT_TRUE(keys->IsCtrlDown());
  EXPECT_EQ(keys->HandleMessage(plat::kMsgKeyUp, plat::kVkControl), 1);
  EXPECT_FALSE(keys->IsCtrlDown());
}

// A result of 1 means the message stops at the key input; 0 lets KeyProc pass it on. Without a
// wait, ordinary key-downs are declined, but key-ups and characters are still consumed.
TEST_F(KeyInputTest, ConsumeRulesWithoutAWait) {
  struct Case {
    std::uint32_t message;
    std::uint64_t wParam;
    int consumed;
  } cases[] = {
      {plat::kMsgKeyDown, plat::kVkPrior, 1}, {plat::kMsgKeyDown, plat::kVkNext, 1},
      {plat::kMsgKeyDown, 255, 1},            {plat::kMsgKeyDown, 'A', 0},
      {plat::kMsgKeyDown, plat::kVkUp, 0},    {plat::kMsgKeyDown, plat::kVkF9, 0},
      {plat::kMsgKeyUp, 'A', 1},              {plat::kMsgChar, 'a', 1},
      {plat::kMsgPaint, 0, 0},                {plat::kMsgTimer, 1, 0},
      {plat::kMsgSetFocus, 0, 1},             {plat::kMsgKillFocus, 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(keys->HandleMessage(c.message, c.wParam), c.consumed)
        << "message " << c.message << " wParam " << c.wParam;
  }
  // Up and Down are taken for scrolling only while Control is held.
  keys->HandleMessage(plat::kMsgKeyDown, plat::kVkControl);
  EXPECT_EQ(keys->HandleMessage(plat::kMsgKeyDown, plat::kVkUp), 1);
  EXPECT_EQ(keys->HandleMessage(plat::kMsgKeyDown, plat::kVkDown), 1);
  // Once Control is released, Up and Down count as ordinary keys again.
  keys->HandleMessage(plat::kMsgKeyUp, plat::kVkControl);
}

TEST_F(KeyInputTest, PageKeysDuringAKeyWaitNeverEndItNorReachTheMode) {
  Key(plat::kVkPrior);
  Key(plat::kVkNext);
  Key('X');
  EXPECT_EQ(keys->WaitKey(), 'X');
  EXPECT_TRUE(Passed().empty());
}

TEST_F(KeyInputTest, KeysGoOnToTheModeWhenNothingIsAwaited) {
  Key('M');
  Key(plat::kVkPrior);
  Key(plat::kVkF9);
  // No wait is running to pump the queue, so the loop empties it by hand.
  plat::Message m;
  while (plat::PeekMessage(m, false)) PumpMessage();
  EXPECT_EQ(Passed(), (std::vector<std::uint64_t>{'M', plat::kVkF9}));
}

TEST_F(KeyInputTest, PollKeyReportsNothingUntilAKeyArrives) {
  keys->StartKeyWait();
  // The -1 shows that PollKey leaves the output alone while it has nothing to report.
  int code = -1;
  EXPECT_EQ(keys->PollKey(&code), 0);
  EXPECT_EQ(code, -1);
  EXPECT_EQ(keys->GetWaitMode(), CKeyInput::kWaitKey);
  Key(plat::kVkF5);
  PumpMessage();
  EXPECT_EQ(keys->PollKey(&code), 1);
  EXPECT_EQ(code, static_cast<int>(plat::kVkF5));
  // Fetching the key ends the wait, so another key needs a new StartKeyWait.
  EXPECT_EQ(keys->GetWaitMode(), CKeyInput::kWaitNone);
}

// Here the size includes the terminator, unlike ReadLine's limit: 4 leaves room for three
// characters. The kept "ab" takes c, and d, e and f are dropped.
TEST_F(KeyInputTest, StepwiseEditorNeverWritesPastItsBuffer) {
  char buffer[6] = "ab";
  int length = -1;
  ASSERT_EQ(keys->CGetStringInit(buffer, 4, &length, 1), 1);
  EXPECT_EQ(length, 2);
  EXPECT_EQ(keys->GetWaitMode(), CKeyInput::kWaitLine);
  Type("cdef");
  Key(plat::kVkReturn);
  int code = 0, isCharacter = 0, result = 0;
  // CGetStringGetKey returns 1 for a key and 2 on quitting, so running out of keys ends the loop
  // as well. CGetStringProcessKey returns 2 on Return and 1 to go on.
  while ((result = keys->CGetStringGetKey(&code, &isCharacter)) == 1) {
    if (keys->CGetStringProcessKey(buffer, 4, &length, code, isCharacter) == 2) break;
  }
  EXPECT_EQ(code, plat::kVkReturn);
  EXPECT_EQ(length, 3);
  // A marker just past the four bytes the editor was given; it must survive the terminator that
  // CGetStringEnd writes.
  buffer[4] = '#';
  EXPECT_EQ(keys->CGetStringEnd(buffer, 4, length), 1);
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(buffer[4], '#');
  EXPECT_EQ(keys->GetWaitMode(), CKeyInput::kWaitNone);
  // A length given past the buffer is pulled back inside it.
  length = 50;
  // The length of 50 becomes 3, the most that fits, so z finds no room and is dropped, yet the
  // call still returns 1.
  EXPECT_EQ(keys->CGetStringProcessKey(buffer, 4, &length, 'z', 1), 1);
  EXPECT_EQ(length, 3);
  EXPECT_EQ(keys->CGetStringEnd(buffer, 4, 99), 1);
  EXPECT_STREQ(buffer, "abc");
}

// Each call with a null argument returns 0 and prints one line naming the method, so five calls
// give five lines in call order.
TEST_F(KeyInputTest, StepwiseEditorReportsMissingArguments) {
  char buffer[4] = "";
  int length = 0, code = 0;
  EXPECT_EQ(keys->CGetStringInit(nullptr, 4, &length, 0), 0);
  EXPECT_EQ(keys->CGetStringInit(buffer, 4, nullptr, 0), 0);
  EXPECT_EQ(keys->CGetStringGetKey(&code, nullptr), 0);
  EXPECT_EQ(keys->CGetStringProcessKey(buffer, 4, nullptr, 'a', 1), 0);
  EXPECT_EQ(keys->CGetStringEnd(nullptr, 4, 0), 0);
  EXPECT_EQ(TakeCapturedLines(), (std::vector<std::string>{
                                     "ERROR (CGetStringInit): Missing parameter(s)",
                                     "ERROR (CGetStringInit): Missing parameter(s)",
                                     "ERROR (CGetStringGetKey): Missing parameter(s)",
                                     "ERROR (CGetStringProcessKey): Missing parameter(s)",
                                     "ERROR (CGetStringEnd): Missing parameter(s)",
                                 }));
}

TEST_F(KeyInputTest, QuitEndsEveryWait) {
  Type("ab");
  char buffer[16] = "";
  // Text typed before the quit is kept and the call still returns 1, so a caller has to ask
  // IsQuitting to tell this from Return.
  EXPECT_EQ(keys->ReadLine(buffer, 15, 0), 1);  // keys run out: the run quits
  EXPECT_STREQ(buffer, "ab");
  EXPECT_TRUE(IsQuitting());
  EXPECT_EQ(keys->WaitKey(), 0);
  int code = 1, isCharacter = 1;
  // Once the run is quitting the call does not wait: it returns 2 and sets the code to 0.
  EXPECT_EQ(keys->CGetStringGetKey(&code, &isCharacter), 2);
  EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace orvel::test
