// A headless window whose procedure hands every message to a CKeyInput, the
// way the application object does, plus helpers that post keys.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/key_input.h"
#include "framework/text_display.h"
#include "framework/text_facade.h"
#include "platform/platform.h"

namespace orvel::test {

class KeyFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  // Options for the headless run (a key script, a transcript).
  virtual void RunOptions(OrvelHostOptions&) {}
  void TearDown() override;

  // Posts a key-down and key-up (the character comes from translation).
  void Key(std::uint32_t vk);
  void KeyDown(std::uint32_t vk);
  void KeyUp(std::uint32_t vk);
  // Makes a display of the window current (the facade and the key input
  // are bound to it); auto-pause off.
  CTextDisplay* AttachDisplay(int columns, int rows, int lines);
  // The buffer line the cursor is on, trailing blanks removed.
  static std::string CurrentLineText(const CTextDisplay* display);
  // Types printable text: letters and digits, blanks; upper case with Shift.
  void Type(const std::string& text);
  // Replies posted before a run: one capital letter is a key (a yes-or-no
  // answer); anything else is typed and ended with Return.
  void Replies(const std::vector<std::string>& replies);

 public:
  // Key-downs that were not consumed and went on to the "UI mode".
  static std::vector<std::uint64_t>& Passed();
  // Called for each key-down as it is dispatched (before the key input).
  static std::function<void(std::uint64_t)>& OnKeyDown();

 protected:
  plat::Window window = plat::kNoWindow;
  std::unique_ptr<CKeyInput> keys;
  std::vector<std::unique_ptr<CTextDisplay>> displays;
};

}  // namespace orvel::test
