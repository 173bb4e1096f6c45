// The key script format, and how the runner turns a script into messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_script_parse.h"
#include "platform/platform.h"
#include "tests/support/temp_dir.h"

namespace orvel {
namespace {

using plat::KeyEvent;
using plat::KeyEventKind;

// Every field of the event is compared, so a field its kind doesn't use has to stay zero or empty:
// a text event carries vk 0, and a key event an empty text.
TEST(KeyScriptLine, ParsesEveryKindOfLine) {
  struct Case {
    const char* line;
    KeyEventKind kind;
    std::uint32_t vk;
    // These come only from a written prefix. "A" and "a" both give the key code 'A' with shift
    // off, and it takes "Shift+" in front to set the flag.
    bool shift, ctrl;
    const char* text;
    std::uint32_t ms;
  } cases[] = {
      {"A", KeyEventKind::kKey, 'A', false, false, "", 0},
      {"a", KeyEventKind::kKey, 'A', false, false, "", 0},
      {"7", KeyEventKind::kKey, '7', false, false, "", 0},
      {"Enter", KeyEventKind::kKey, 13, false, false, "", 0},
      {"Space", KeyEventKind::kKey, 32, false, false, "", 0},
      {"Tab", KeyEventKind::kKey, 9, false, false, "", 0},
      {"Esc", KeyEventKind::kKey, 27, false, false, "", 0},
      {"Back", KeyEventKind::kKey, 8, false, false, "", 0},
      {"Left", KeyEventKind::kKey, 37, false, false, "", 0},
      {"Up", KeyEventKind::kKey, 38, false, false, "", 0},
      {"Right", KeyEventKind::kKey, 39, false, false, "", 0},
      {"Down", KeyEventKind::kKey, 40, false, false, "", 0},
      {"PgUp", KeyEventKind::kKey, 33, false, false, "", 0},
      {"PgDn", KeyEventKind::kKey, 34, false, false, "", 0},
      {"F1", KeyEventKind::kKey, 112, false, false, "", 0},
      {"F9", KeyEventKind::kKey, 120, false, false, "", 0},
      {"F10", KeyEventKind::kKey, 121, false, false, "", 0},
      {"F12", KeyEventKind::kKey, 123, false, false, "", 0},
      {"Shift+Tab", KeyEventKind::kKey, 9, true, false, "", 0},
      {"Ctrl+C", KeyEventKind::kKey, 'C', false, true, "", 0},
      {"Ctrl+Shift+F5", KeyEventKind::kKey, 116, true, true, "", 0},
      {"Enter\r", KeyEventKind::kKey, 13, false, false, "", 0},
      {"text:Hello, world!", KeyEventKind::kText, 0, false, false, "Hello, world!", 0},
      {"text: two  blanks ", KeyEventKind::kText, 0, false, false, " two  blanks ", 0},
      {"text:", KeyEventKind::kText, 0, false, false, "", 0},
      {"wait:0", KeyEventKind::kWait, 0, false, false, "", 0},
      {"wait:1500", KeyEventKind::kWait, 0, false, false, "", 1500},
      {"dump:out/d.txt", KeyEventKind::kDump, 0, false, false, "out/d.txt", 0},
      {"snap:shot.bmp", KeyEventKind::kSnap, 0, false, false, "shot.bmp", 0},
  };
  for (const Case& c : cases) {
    std::vector<KeyEvent> events;
    std::string error;
    // The ASSERT forms leave the test at the first line that fails, because events[0] is read just
    // below and would not exist after a failed parse.
    ASSERT_TRUE(plat::ParseKeyScriptLine(c.line, events, &error)) << c.line << ": " << error;
    ASSERT_EQ(events.size(), 1u) << c.line;
    const KeyEvent& e = events[0];
    EXPECT_EQ(e.kind, c.kind) << c.line;
    EXPECT_EQ(e.vk, c.vk) << c.line;
    EXPECT_EQ(e.shift, c.shift) << c.line;
    EXPECT_EQ(e.ctrl, c.ctrl) << c.line;
    EXPECT_EQ(e.text, c.text) << c.line;
    EXPECT_EQ(e.ms, c.ms) << c.line;
  }
}

// The width comes first and the height second, parted by one blank. The last case holds both ends
// of the accepted range, 1 and 16384; the rejection table has their neighbours 0 and 16385.
TEST(KeyScriptLine, ParsesWindowEvents) {
  struct Case {
    const char* line;
    KeyEventKind kind;
    int width, height;
  } cases[] = {
      {"close", KeyEventKind::kClose, 0, 0},
      {"size:640 480", KeyEventKind::kSize, 640, 480},
      {"size:1 16384", KeyEventKind::kSize, 1, 16384},
  };
  for (const Case& c : cases) {
    std::vector<KeyEvent> events;
    std::string error;
    ASSERT_TRUE(plat::ParseKeyScriptLine(c.line, events, &error)) << c.line << ": " << error;
    ASSERT_EQ(events.size(), 1u) << c.line;
    EXPECT_EQ(events[0].kind, c.kind) << c.line;
    EXPECT_EQ(events[0].width, c.width) << c.line;
    EXPECT_EQ(events[0].height, c.height) << c.line;
  }
}

TEST(KeyScriptLine, CommentsAndBlankLinesAddNothing) {
  for (const char* line : {"", "# a comment", "#F1", "\r\n"}) {
    std::vector<KeyEvent> events;
    // The error pointer may be null, at least for a line that parses. The result is true although
    // no event was added, so a caller can't take true to mean that there is a new event.
    EXPECT_TRUE(plat::ParseKeyScriptLine(line, events, nullptr)) << line;
    EXPECT_TRUE(events.empty()) << line;
  }
}

// A rejected line returns false, leaves the event list empty, and gives a reason, a colon, a blank
// and the line as written. That is why " A" is reported with two blanks. Key and event names match
// by case and in full, so "enter", "Close" and "F01" are unknown keys.
TEST(KeyScriptLine, RejectsWhatIsNoEvent) {
  struct Case {
    const char* line;
    const char* error;
  } cases[] = {
      {"Foo", "unknown key: Foo"},
      {"F0", "unknown key: F0"},
      {"F13", "unknown key: F13"},
      {"F01", "unknown key: F01"},
      {"AB", "unknown key: AB"},
      {"Shift+", "unknown key: Shift+"},
      {"shift+A", "unknown key: shift+A"},
      {"enter", "unknown key: enter"},
      {" A", "unknown key:  A"},
      {"wait:", "bad wait: wait:"},
      {"wait:-5", "bad wait: wait:-5"},
      {"wait:10ms", "bad wait: wait:10ms"},
      {"wait:9999999999", "bad wait: wait:9999999999"},
      {"dump:", "missing file name: dump:"},
      {"snap:", "missing file name: snap:"},
      {"text:caf\xe9", "a character no key types: text:caf\xe9"},
      {"Close", "unknown key: Close"},
      {"size:", "bad size: size:"},
      {"size:640", "bad size: size:640"},
      {"size:640x480", "bad size: size:640x480"},
      {"size:0 480", "bad size: size:0 480"},
      {"size:16385 480", "bad size: size:16385 480"},
      {"size:640 -1", "bad size: size:640 -1"},
      {"size:999999 1", "bad size: size:999999 1"},
  };
  for (const Case& c : cases) {
    std::vector<KeyEvent> events;
    std::string error;
    EXPECT_FALSE(plat::ParseKeyScriptLine(c.line, events, &error)) << c.line;
    EXPECT_EQ(error, c.error);
    EXPECT_TRUE(events.empty()) << c.line;
  }
}

// A round trip: the character gives a key and a shift state, and those two must give the same
// character back.
TEST(KeyScriptLine, EveryPunctuationCharacterHasItsKey) {
  const std::string punctuation = "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
  for (char c : punctuation) {
    std::uint32_t vk = 0;
    bool shift = false;
    ASSERT_TRUE(plat::PunctuationKey(c, vk, shift)) << c;
    // Some characters sit on digit keys, as '&' does on Shift+7. For these only the lookup of the
    // key is checked, not the way back through PunctuationChar.
    if (vk >= '0' && vk <= '9') continue;  // shifted digits
    EXPECT_EQ(plat::PunctuationChar(vk, shift), c) << c;
  }
  // These stay unset because only the return value of the failing calls counts. A letter and the
  // null character are no punctuation, and a key without punctuation gives the character 0.
  std::uint32_t vk;
  bool shift;
  EXPECT_FALSE(plat::PunctuationKey('a', vk, shift));
  EXPECT_FALSE(plat::PunctuationKey('\0', vk, shift));
  EXPECT_EQ(plat::PunctuationChar('A', false), 0);
}

// --- the runner ------------------------------------------------------------------

std::vector<plat::Message> gDispatched;
// Passing the message on matters: the default processing is what destroys the window when a test
// dispatches the close message.
std::int64_t RecordProc(plat::Window w, std::uint32_t msg, std::uint64_t wp, std::int64_t lp) {
  gDispatched.push_back({w, msg, wp, lp});
  return plat::DefaultWindowProc(w, msg, wp, lp);
}

// A headless engine with a key script, as the host starts it.
class Runner : public ::testing::Test {
 protected:
  // The script file has to exist before Configure is given its name, and the class has to be
  // registered before a window of it is created. With a limit of 0, the bound of 60000 ms after
  // the last key applies.
  void Start(const std::string& script, std::uint64_t timeLimitMs = 0) {
    dir_.Write("keys.txt", script);
    keys_ = dir_.path() + "/keys.txt";
    OrvelHostOptions o{};
    o.headless = 1;
    // The option is a bare pointer into keys_, so that string must outlive the call. As a member
    // it lasts for the whole test.
    o.keysFile = keys_.c_str();
    o.timeLimitMs = timeLimitMs;
    plat::Configure(&o);
    plat::RegisterWindowClass("RUN", RecordProc, false);
    window_ = plat::CreateAppWindow("RUN", "run", false, 64, 32);
    ASSERT_NE(window_, plat::kNoWindow);
    // A new window has its first paint pending. Dropping it here makes the first message a test
    // takes come from the script or from a timer.
    plat::ValidateWindow(window_);
    gDispatched.clear();
  }
  // PausesAfterTheLastKeyRunForAMinuteThenTheRunHangs shuts down at the end of each pass as well,
  // so Shutdown must bear being called twice in a row.
  void TearDown() override { plat::Shutdown(); }

  // The message loop of the engine: what it typed, until the quit message.
  std::string TypeAll() {
    std::string typed;
    plat::Message m;
    while (plat::GetMessage(m)) {
      // Translating a key-down queues its character as a message of its own, which a later round
      // of this loop takes and adds. Without this call nothing would be typed. The loop ends when
      // GetMessage returns false for the quit message.
      plat::TranslateMessage(m);
      if (m.message == plat::kMsgChar) typed += static_cast<char>(m.wParam);
    }
    return typed;
  }

  test::TempDir dir_;
  std::string keys_;
  plat::Window window_ = plat::kNoWindow;
};

TEST_F(Runner, TypesTextAndKeysAsTheKeyboardWould) {
  Start("text:Hi, Bo!\nShift+B\nCtrl+C\nEnter\nF1\nShift+7\n# end\n");
  // Shift+B adds 'B', Ctrl+C the control character 3, Enter a carriage return and Shift+7 '&'. F1
  // and the comment line add nothing.
  EXPECT_EQ(TypeAll(), "Hi, Bo!B\x03\r&");
}

TEST_F(Runner, SizeLeavesTheClientAreaAndItsPicture) {
  // A window of another size shows the same picture scaled: the client area
  // the engine draws keeps its size and pixels, and asks for no repaint.
  Start("size:100 20\nsize:30 40\nA\n");
  // The fill covers the whole 64 by 32 client area before the first message is taken, since the
  // size lines only run once the loop asks for input.
  plat::FillRect(window_, 0, 0, 64, 32, 0x123456);
  plat::Message m;
  ASSERT_TRUE(plat::GetMessage(m));
  // The key is the very first message, which shows that the two size lines before it queued
  // nothing for the engine.
  EXPECT_EQ(m.message, plat::kMsgKeyDown);
  EXPECT_EQ(m.wParam, static_cast<std::uint64_t>('A'));
  int w = 0, h = 0;
  ASSERT_TRUE(plat::GetClientSize(window_, &w, &h));
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 32);
  const plat::Surface* s = plat::GetWindowSurface(window_);
  ASSERT_NE(s, nullptr);
  // This is the bottom right pixel, row 31 and column 63. The pitch counts pixels here, not bytes,
  // as it is part of an index into pixels.
  EXPECT_EQ(s->pixels[31 * s->pitch + 63], 0x123456u);
}

TEST_F(Runner, CloseIsTheWindowsCloseButton) {
  Start("close\nA\n");
  plat::Message m;
  ASSERT_TRUE(plat::GetMessage(m));
  EXPECT_EQ(m.message, plat::kMsgClose);
  EXPECT_EQ(m.window, window_);
  plat::DispatchMessage(m);  // default processing destroys the window
  // The window is gone only after the dispatch; taking the close message from the queue doesn't
  // destroy it.
  EXPECT_FALSE(plat::IsWindowAlive(window_));
}

TEST_F(Runner, EachCharacterFollowsItsKeyDown) {
  Start("text:a;\n");
  std::vector<std::uint32_t> seen;
  plat::Message m;
  while (plat::GetMessage(m)) {
    plat::TranslateMessage(m);
    seen.push_back(m.message);
  }
  using namespace plat;
  // Two characters make two groups of three. The character is queued by TranslateMessage after the
  // key-down was taken, yet it must arrive ahead of the scripted key-up.
  std::vector<std::uint32_t> want = {kMsgKeyDown, kMsgChar, kMsgKeyUp, kMsgKeyDown, kMsgChar, kMsgKeyUp};
  EXPECT_EQ(seen, want);
}

TEST_F(Runner, NoScriptedInputWhileAPumpingSleepIsOpen) {
  Start("X\n");
  // The sleep is opened before the first GetMessage, since otherwise that call would hand out the
  // key at once. With the key held back, the clock jumps from 0 to the timer at 100 ms.
  plat::SetPumpingSleep(true);
  plat::SetTimer(window_, 2, 100);
  plat::Message m;
  ASSERT_TRUE(plat::GetMessage(m));
  EXPECT_EQ(m.message, plat::kMsgTimer);  // the key waits for the sleep to end
  EXPECT_EQ(plat::TickCountMs(), 100u);
  plat::KillTimer(window_, 2);
  plat::SetPumpingSleep(false);
  ASSERT_TRUE(plat::GetMessage(m));
  EXPECT_EQ(m.message, plat::kMsgKeyDown);
  EXPECT_EQ(m.wParam, 'X');
}

TEST_F(Runner, APollingKeyWaitTakesScriptedInputInsideASleep) {
  Start("L\n");
  plat::SetPumpingSleep(true);
  // Polling lifts the hold that the open sleep puts on scripted input. The key is therefore
  // delivered at 0 ms, ahead of the timer due at 250 ms.
  plat::SetInputPolling(true);
  plat::SetTimer(window_, 2, 250);
  plat::Message m;
  ASSERT_TRUE(plat::GetMessage(m));
  EXPECT_EQ(m.message, plat::kMsgKeyDown);
  EXPECT_EQ(plat::TickCountMs(), 0u);
  ASSERT_TRUE(plat::GetMessage(m));  // key-up
  // The script is exhausted, but the pause runs out first so the engine
  // sees the key; polling again after that ends the run.
  ASSERT_TRUE(plat::GetMessage(m));
  EXPECT_EQ(m.message, plat::kMsgTimer);
  EXPECT_EQ(plat::TickCountMs(), 250u);
  EXPECT_FALSE(plat::GetMessage(m));
  EXPECT_EQ(m.message, plat::kMsgQuit);
  plat::SetInputPolling(false);
  plat::SetPumpingSleep(false);
}

TEST_F(Runner, PeekDeliversScriptedInputOnlyWhilePolling) {
  Start("Q\n");
  plat::Message m;
  // A peek doesn't count as waiting for input, so the unread script line stays where it is and the
  // call reports an empty queue.
  EXPECT_FALSE(plat::PeekMessage(m, true));
  plat::SetInputPolling(true);
  ASSERT_TRUE(plat::PeekMessage(m, true));
  EXPECT_EQ(m.message, plat::kMsgKeyDown);
  EXPECT_EQ(m.wParam, 'Q');
  ASSERT_TRUE(plat::PeekMessage(m, true));  // key-up
  ASSERT_TRUE(plat::PeekMessage(m, true));
  EXPECT_EQ(m.message, plat::kMsgQuit);  // polling outside a sleep: no pause to wait for
  plat::SetInputPolling(false);
}

TEST_F(Runner, AWaitLineLetsTimersRunFirst) {
  Start("wait:500\nZ\n");
  // The ticks at 200 and 400 ms fall inside the wait of 500 ms. The key comes when the wait is
  // over, before the tick due at 600 ms, and its key-up follows with no time passing.
  plat::SetTimer(window_, 1, 200);
  std::vector<std::pair<std::uint32_t, std::uint64_t>> seen;  // message, time
  plat::Message m;
  while (plat::GetMessage(m) && seen.size() < 4) seen.push_back({m.message, plat::TickCountMs()});
  ASSERT_EQ(seen.size(), 4u);
  using Seen = std::pair<std::uint32_t, std::uint64_t>;
  EXPECT_EQ(seen[0], Seen(plat::kMsgTimer, 200));
  EXPECT_EQ(seen[1], Seen(plat::kMsgTimer, 400));
  EXPECT_EQ(seen[2], Seen(plat::kMsgKeyDown, 500));
  EXPECT_EQ(seen[3], Seen(plat::kMsgKeyUp, 500));
}

TEST_F(Runner, AnEmptyScriptEndsAtOnceWhileTimersRun) {
  Start("");
  // A running timer doesn't keep the run alive. With no script lines left and no sleep open, the
  // wait ends in the quit message and the clock never reaches the tick at 1000 ms.
  plat::SetTimer(window_, 1, 1000);
  plat::Message m;
  EXPECT_FALSE(plat::GetMessage(m));
  EXPECT_EQ(m.message, plat::kMsgQuit);
  EXPECT_LT(plat::TickCountMs(), 1000u);
}

// After the last key the engine's pauses take their virtual time, plain
// sleeps and pumped ones alike, and the next wait for input ends the run; a
// run still pausing a minute later loops for ever and ends as a hang.
TEST_F(Runner, PausesAfterTheLastKeyRunForAMinuteThenTheRunHangs) {
  // EXPECT_EXIT matches this as a regular expression against the error output, and the leading ^
  // ties it to the start.
  const char* const hang = "^orvel: the run still pauses 60000 ms of virtual time after its last key";
  plat::Message m;
  for (const bool pumped : {false, true}) {
    Start("wait:100\nX\n");
    ASSERT_TRUE(plat::GetMessage(m));  // the key, at 100 ms
    ASSERT_TRUE(plat::GetMessage(m));
    if (pumped) {
      plat::SetPumpingSleep(true);  // not polling: no key could come
      plat::SetTimer(window_, 2, 100);
      // The clock is read before each message is taken, so the loop stops right after the tick at
      // 60100 ms. From 100 ms on, that is 60000 / 100 = 600 ticks.
      int ticks = 0;
      while (plat::TickCountMs() < 60100 && plat::GetMessage(m)) ++ticks;
      EXPECT_EQ(ticks, 600);
      EXPECT_EXIT(while (plat::GetMessage(m)) {}, ::testing::ExitedWithCode(3), hang);
      plat::KillTimer(window_, 2);
      plat::SetPumpingSleep(false);
    } else {
      plat::SleepMs(30000);
      plat::SleepMs(30000);
      // The two sleeps end exactly on the bound, 100 + 60000 = 60100 ms, which is still allowed;
      // one more millisecond is not. EXPECT_EXIT runs its statement in a child process, so the
      // clock of this process stays at 60100 and the checks below can go on.
      EXPECT_EXIT(plat::SleepMs(1), ::testing::ExitedWithCode(3), hang);
    }
    EXPECT_EQ(plat::TickCountMs(), 60100u) << pumped;
    EXPECT_FALSE(plat::GetMessage(m)) << pumped;  // a wait for input: the run quits
    EXPECT_EQ(m.message, plat::kMsgQuit);
    // The next pass calls Start again and needs a platform with a fresh clock and script.
    plat::Shutdown();
  }
}

// A time limit the host gave is the run's budget: pauses after the last
// key run on past the minute until the limit, and only the limit ends them.
TEST_F(Runner, ATimeLimitTakesThePlaceOfTheMinuteAfterTheLastKey) {
  Start("X\n", 300000);
  plat::Message m;
  ASSERT_TRUE(plat::GetMessage(m));
  ASSERT_TRUE(plat::GetMessage(m));
  // Ten sleeps of 30000 ms land exactly on the limit of 300000 ms, far past the 60000 ms that end
  // a run without a limit. Reaching the limit is allowed, going past it is not.
  for (int i = 0; i < 10; ++i) plat::SleepMs(30000);
  EXPECT_EQ(plat::TickCountMs(), 300000u);
  EXPECT_EXIT(plat::SleepMs(1), ::testing::ExitedWithCode(3),
              "^orvel: the run passed its time limit of 300000 ms of virtual time\n$");
  EXPECT_FALSE(plat::GetMessage(m));  // a wait for input: the run quits
  EXPECT_EQ(m.message, plat::kMsgQuit);
}

// Script lines run with no pause, no wait for input and no virtual time
// passing: 32768 of them are allowed, one more is a hang. A wait for a
// message, a message taken or time passing starts the count again.
TEST_F(Runner, ScriptLinesPastTheBoundWithoutAPauseAreAHang) {
  const char* const hang = "^orvel: a script ran 32768 lines with no pause, no wait for input and no virtual "
                           "time passing: a script that never ends\n$";
  Start("");
  auto run = [](int lines) {
    for (int i = 0; i < lines; ++i) plat::NoteScriptLine();
  };
  run(32767);
  // The child counts on from 32767 to 32769 and ends. The count in this process is still 32767, so
  // the single line that follows reaches 32768 without a hang.
  EXPECT_EXIT(run(2), ::testing::ExitedWithCode(3), hang);
  run(1);
  plat::SleepMs(1);
  run(32768);
  plat::Message m;
  // The message is posted only to be taken by the peek below, which starts the count again.
  // Otherwise the next 32768 lines would go past the bound.
  plat::PostMessage(window_, plat::kMsgChar, 'a', 0);
  ASSERT_TRUE(plat::PeekMessage(m, true));
  run(32768);
  EXPECT_FALSE(plat::PeekMessage(m, true));  // nothing taken: the count goes on
  EXPECT_EXIT(run(1), ::testing::ExitedWithCode(3), hang);
  // The result doesn't matter: the script is empty, so this wait finds no input. That it waited is
  // enough to start the count again.
  plat::GetMessage(m);
  run(32768);
  EXPECT_EXIT(run(1), ::testing::ExitedWithCode(3), hang);
}

TEST_F(Runner, DumpAndSnapLinesWriteTheirFiles) {
  Start("dump:d.txt\nsnap:s.bmp\n");
  // The provider supplies the text for dump lines, so it has to be set before TypeAll starts the
  // script. TypeAll returns only at the quit message, after both lines have run.
  plat::SetDumpProvider([] { return std::string("T 0: hello\n"); });
  TypeAll();
  EXPECT_EQ(dir_.Read("d.txt"), "T 0: hello\n");
  EXPECT_TRUE(dir_.Exists("s.bmp"));
}

}  // namespace
}  // namespace orvel
