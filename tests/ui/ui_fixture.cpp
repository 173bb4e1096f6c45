/*
 * Runs the application object headless for one test at a time, driven by a key script and observed
 * through a transcript, both files in the temporary folder. Start writes the script, configures
 * the platform and builds the object; Finish tears these down and returns what was shown. A test
 * may repeat that pair, and files under the folder carry over between runs, which lets a later
 * start meet what an earlier one left.
 */
#include "tests/ui/ui_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "framework/app_window.h"
#include "platform/host_options.h"
#include "platform/platform.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/pc.h"

namespace orvel::test {
namespace {

void ResetGlobals() {
  gMainWindow = plat::kNoWindow;
  gQuitting = 0;
  gSleepDepth = 0;
}

}  // namespace

void UIFixture::SetUp() { ResetGlobals(); }

// Ends a run that the test left open, for instance when a failed ASSERT returned early.
void UIFixture::TearDown() {
  if (running_) Finish();
}

// The data is four zero bytes per pixel, so a 2 x 2 frame has 16 after the header.
void UIFixture::WriteFrame(const std::string& name, int width, int height) {
  std::ostringstream file;
  file << "QUILLBARROW977 B1 V1\n" << width << ' ' << height << " 4\n<Data>\n";
  file << std::string(static_cast<std::size_t>(width * height * 4), '\0');
  dir.Write("DATA1/" + name, file.str());
}

void UIFixture::WriteDataSet(const std::string& config, bool tiles) {
  // Wide enough that the longest error lines are not wrapped.
  dir.Write("DATA1/main.cfg", "WINDOWSIZE: 1600 650\nTDSIZE: 90 25\n" + config);
  dir.Write("DATA1/objdefs.dat", "QUILLBARROW977 DATA V1\n");
  if (!tiles) return;
  dir.Write("DATA1/TILESET.dat",
            "QUILLBARROW977 DATA V1\nFS: 0 2 2 4 4\nF: 1 1\nEND\nTS: 0 4 1\n"
            "T: 1 1 ; UNBLOCKED LAND 0 \"Grass\"\n");
  WriteFrame("1.til", 2, 2);
}

CGameUI& UIFixture::Start(const std::vector<std::string>& keys) {
  std::string script;
  for (const std::string& k : keys) script += k + "\n";
  dir.Write("keys.txt", script);
  // Members rather than locals: the options hold bare pointers into these strings, and Finish
  // reads the transcript path again.
  keysPath_ = dir.path() + "/keys.txt";
  transcriptPath_ = dir.path() + "/transcript.txt";
  OrvelHostOptions o{};
  o.headless = 1;
  o.keysFile = keysPath_.c_str();
  o.transcriptFile = transcriptPath_.c_str();
  o.hasLocalTime = 1;
  o.hour = 12;
  plat::Configure(&o);
  // Set before Init, so that TearDown also cleans up after a failed start.
  running_ = true;
  ui = std::make_unique<CGameUI>();
  EXPECT_EQ(ui->Init(), 1);
  return *ui;
}

// Needs a prior Start, since ui is used unchecked; returns null if no game was made.
CGame* UIFixture::SetUpPlay() {
  EXPECT_EQ(ui->InitGame(), 1);
  CGame* game = ui->game.get();
  if (!game) return nullptr;
  game->pc = std::make_unique<CPC>();
  EXPECT_EQ(game->pc->Init(), 1);
  game->pc->creatureDef->maxHP = 10;
  game->PCCreature()->hp = 10;
  game->displayOn = 0;
  game->acceptCommands = 1;
  game->mapWidth = 20;
  game->mapHeight = 10;
  game->pcX = 3;
  game->pcY = 4;
  return game;
}

std::vector<std::string> UIFixture::Finish() {
  // The object goes before the platform it runs on, and the transcript is read only after both.
  ui.reset();
  plat::Shutdown();
  ResetGlobals();
  running_ = false;
  std::vector<std::string> lines;
  std::ifstream in(transcriptPath_);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  if (std::getenv("UI_FIXTURE_DUMP"))
    for (const std::string& l : lines) std::fprintf(stderr, "%s\n", l.c_str());
  return lines;
}

// Counts exact matches of whole lines, so a wrapped line is not found.
int UIFixture::Count(const std::vector<std::string>& lines, const std::string& line) {
  int n = 0;
  for (const std::string& l : lines) n += l == line;
  return n;
}

// Use before Finish, which destroys ui and leaves this empty. Blank lines between others stay.
std::vector<std::string> UIFixture::MainLines() const {
  std::vector<std::string> lines;
  if (!ui || !ui->textDisplay) return lines;
  for (int i = 0; i < ui->textDisplay->LinesInUse(); ++i) {
    std::string s = ui->textDisplay->LineText(i);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    lines.push_back(s);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

}  // namespace orvel::test
