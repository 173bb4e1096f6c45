// The application object started headless in a temporary working folder
// with a tiny data set, scripted keys and a transcript.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shell/game_ui.h"
#include "tests/support/temp_dir.h"

namespace orvel {
class CGame;
}

namespace orvel::test {

class UIFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // DATA1 with main.cfg (a wide window, then the text given), objdefs.dat and, with tiles, a
  // TILESET.dat of one 2 x 2 frame.
  void WriteDataSet(const std::string& config, bool tiles = true);
  // A frame file "DATA1\<name>" of w x h black pixels.
  void WriteFrame(const std::string& name, int width, int height);
  // Starts CGameUI with the keys (one script line each).
  CGameUI& Start(const std::vector<std::string>& keys = {});
  // Sets up the game of the started CGameUI for commands: a player of 10
  // hit points at (3, 4) facing north on a 20 x 10 map with no map loaded
  // (so the display is off).
  CGame* SetUpPlay();
  // Ends the run and returns the transcript lines.
  std::vector<std::string> Finish();
  static int Count(const std::vector<std::string>& lines, const std::string& line);
  // The main text display's buffer lines so far, trailing blanks and empty
  // last lines removed.
  std::vector<std::string> MainLines() const;

  TempDir dir;
  std::unique_ptr<CGameUI> ui;

 private:
  std::string keysPath_, transcriptPath_;
  bool running_ = false;
};

}  // namespace orvel::test
