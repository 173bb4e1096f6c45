// Key scripts of the headless runner through the key input, the facade and a
// transcribed text display: what a player sees at prompts.
#include <gtest/gtest.h>

#include <string>

#include "framework/key_input.h"
#include "framework/text_display.h"
#include "framework/text_facade.h"
#include "key_fixture.h"
#include "tests/support/temp_dir.h"

namespace orvel::test {
namespace {

constexpr const char kKeys[] =
    "# a typed line with Backspace and ignored keys\n"
    "text:abx\nBack\nLeft\nF3\ntext:c\nEnter\n"
    "# a key wait that Shift alone does not end\n"
    "Shift\nCtrl\n7\n"
    "# Page Up at a prompt scrolls back; the command comes after it\n"
    "PgUp\nL\n"
    "# the quit question answered with lower-case y\n"
    "text:y\n"
    "# the pause prompt\n"
    "A\n";

class KeyScriptTest : public KeyFixture {
 protected:
  void RunOptions(OrvelHostOptions& o) override {
    dir = std::make_unique<TempDir>();
    dir->Write("keys.txt", kKeys + std::string("text:") + std::string(511, 'w') + "q\n");
    keysPath = dir->path() + "/keys.txt";
    transcriptPath = dir->path() + "/transcript.txt";
    o.keysFile = keysPath.c_str();
    o.transcriptFile = transcriptPath.c_str();
  }
  std::unique_ptr<TempDir> dir;
  std::string keysPath, transcriptPath;
};

TEST_F(KeyScriptTest, PromptsAnsweredFromAKeyScript) {
  CTextDisplay* d = AttachDisplay(40, 4, 100);
  d->SetTranscriptTag('T');
  plat::SetIdleHook(CTextDisplay::FlushPendingTranscript);

  PrintF("Name? ");
  EXPECT_STREQ(InputLine(20), "abc");
  PrintF("Key? ");
  EXPECT_EQ(InputKeyEcho(), '7');
  PrintNewLine();
  for (int i = 1; i <= 6; ++i) PrintLineF("line %d", i);
  PrintF("CMD: ");
  int scrolled = 0;
  OnKeyDown() = [&](std::uint64_t vk) {
    if (vk == 'L') scrolled = d->ScrollBack();
  };
  EXPECT_EQ(InputKey(), 'L');
  EXPECT_EQ(scrolled, -4);
  EXPECT_TRUE(Passed().empty());
  PrintLine("LOOK");
  EXPECT_EQ(ConfirmQuit(), 1);
  PrintF("Text ");
  EXPECT_EQ(PressAnyKey(), 1);
  PrintLine("after");
  // A line of 511 characters ends without Enter; the next key stays queued.
  EXPECT_EQ(std::string(InputLine(0)), std::string(511, 'w'));
  EXPECT_EQ(InputKey(), 'Q');
  EXPECT_EQ(InputKey(), 0);  // the script is exhausted: the run quits

  plat::SetIdleHook(nullptr);
  keys.reset();
  displays.clear();
  plat::Shutdown();
  std::string transcript = dir->Read("transcript.txt");
  // Each unfinished line is written whenever the run waits for the next key.
  std::string expected =
      "T> Name?\n"
      "T> Name? abx\n"
      "T> Name? ab\n"  // Left and F3 change nothing
      "T> Name? abc\n"
      "T: Name? abc\n"
      "T> Key?\n"
      "T: Key? 7\n"
      "T: line 1\n"
      "T: line 2\n"
      "T: line 3\n"
      "T: line 4\n"
      "T: line 5\n"
      "T: line 6\n"
      "T> CMD:\n"
      "T: CMD: LOOK\n"
      "T> Are you sure you want to quit?\n"
      "T: Are you sure you want to quit? YES\n"
      "T> Text [Press any key to continue]\n"
      "T: Text after\n";
  for (int i = 0; i < 511 / 40; ++i) expected += "T: " + std::string(40, 'w') + "\n";
  expected += "T> " + std::string(511 % 40, 'w') + "\n";
  EXPECT_EQ(transcript, expected);
}

}  // namespace
}  // namespace orvel::test
