// The demo scenario in the real SDL window (run through
// tests/platform/with_display.sh, which starts a private X server): key
// scripts play it and take snapshots and dumps of the window; the overhead
// view shows the demo's own frames where the map puts them, the menus and
// the help are readable, the sidebar comes back, a resized window shows the
// picture scaled to fit, the cellar is seen in first person, a fight on the zoom map is
// shown, the whole adventure plays as it does headless, and closing the
// window ends the run. The snapshots are kept in the
// build's ci-artifacts/demo folder for people to look at.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "graphics/b_array.h"
#include "tests/support/host_process.h"
#include "tests/support/temp_dir.h"
#ifdef ORVEL_TEST_XLIB
#include "platform/key_script.h"
#include "tests/support/x_screen.h"
#endif

namespace orvel {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string kHost = std::string(ORVEL_BINARY_DIR) + "/orvel";
const fs::path kDemo = fs::path(ORVEL_TEST_DATA) / ".." / ".." / "data" / "DATA1";
const fs::path kArtifacts = fs::path(ORVEL_BINARY_DIR) / "ci-artifacts" / "demo";
constexpr int kCell = 32;  // frames are 32 x 32 and the demo draws at scale 1
constexpr int kViewColumns = 15, kViewRows = 11;
// The text display starts just below the view, its rows as high as the
// font asked for (the small one, 15 pixels).
constexpr int kTextTop = kViewRows * kCell + 1;
constexpr int kTextRow = 15;

struct Rect {
  int x, y, w, h;
};

// The view is centred across the top of the window.
int ViewLeft(const test::Bitmap& shot) { return (shot.width - kViewColumns * kCell) / 2; }

// The screen cell (column, row) of the overhead view shows frame id exactly,
// in every pixel or in those that `where` takes (x, y from the cell's top left).
testing::AssertionResult ShowsFrame(const test::Bitmap& shot, int column, int row, int frame,
                                    bool (*where)(int x, int y) = nullptr) {
  CBArray cells;
  const std::string path = (kDemo / (std::to_string(frame) + ".til")).string();
  if (!cells.Load(path.c_str())) return testing::AssertionFailure() << "cannot load " << path;
  for (int y = 0; y < kCell; ++y)
    for (int x = 0; x < kCell; ++x) {
      if (where && !where(x, y)) continue;
      std::uint32_t want = 0;
      // Frames keep their rows bottom-up: stored row 0 is the bottom one.
      cells.GetCell(&want, x, kCell - 1 - y);
      std::uint32_t got = shot.At(ViewLeft(shot) + column * kCell + x, row * kCell + y);
      if ((got & 0xFFFFFF) != (want & 0xFFFFFF))
        return testing::AssertionFailure() << "cell " << column << "," << row << " is not frame " << frame
                                           << ": pixel " << x << "," << y << " is " << std::hex << got
                                           << ", expected " << want;
    }
  return testing::AssertionSuccess();
}

std::vector<std::uint32_t> Crop(const test::Bitmap& b, Rect r) {
  std::vector<std::uint32_t> out;
  for (int y = r.y; y < r.y + r.h && y < b.height; ++y)
    for (int x = r.x; x < r.x + r.w && x < b.width; ++x) out.push_back(b.At(x, y) & 0xFFFFFF);
  return out;
}

int LitPixels(const test::Bitmap& b, Rect r) {
  int lit = 0;
  for (std::uint32_t p : Crop(b, r)) lit += (p & 0xFFFFFF) > 0x404040;
  return lit;
}

// The sidebar stands right of the text display, below the view, against
// the window's right edge: ten characters of at most 16 pixels.
Rect SidebarOf(const test::Bitmap& shot) { return {shot.width - 160, kTextTop, 160, 120}; }

// The rows a dump shows for one display ("T", "F" or "S"), top to bottom.
std::vector<std::string> DumpRows(const std::string& dump, const std::string& tag) {
  std::vector<std::string> rows;
  std::istringstream in(dump);
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line.rfind("DISPLAY ", 0) == 0) {
      inside = line.rfind("DISPLAY " + tag + ":", 0) == 0;
      continue;
    }
    if (inside) rows.push_back(line);
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

class DemoWindow : public testing::Test {
 protected:
  // Starts the host in the window on a copy of the demo with the key lines;
  // its standard error goes to stderr.txt.
  // A seed makes the rolls of a fight repeat.
  pid_t Start(const std::string& keys, const std::string& audioDriver = "dummy", const std::string& seed = "") {
    fs::copy(kDemo, fs::path(dir_.path()) / "DATA1", fs::copy_options::recursive);
    dir_.Write("keys.txt", keys);
    const std::string err = dir_.path() + "/stderr.txt";
    int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> args = {kHost, "--dir", dir_.path(), "--keys", dir_.path() + "/keys.txt",
                                     "--transcript", dir_.path() + "/transcript.txt",
                                     "--sound-log", dir_.path() + "/sound.log"};
    if (!seed.empty()) args.insert(args.end(), {"--seed", seed});
    pid_t host = test::Spawn(args, {"SDL_AUDIODRIVER=" + audioDriver}, -1, fd);
    if (fd >= 0) close(fd);
    return host;
  }
  // Waits until the file exists (or the host ended); false on a timeout.
  bool AwaitFile(pid_t host, const std::string& name) {
    const std::string path = dir_.path() + "/" + name;
    for (auto end = Clock::now() + std::chrono::seconds(30); Clock::now() < end;) {
      if (fs::exists(path)) {
        // Give it time to be written whole.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return true;
      }
      if (Ended(host)) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  // Waits until the transcript holds the text; false on a timeout.
  bool AwaitTranscript(pid_t host, const std::string& text) {
    for (auto end = Clock::now() + std::chrono::seconds(30); Clock::now() < end;) {
      if (Transcript().find(text) != std::string::npos) return true;
      if (Ended(host)) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  bool Ended(pid_t host) {
    int status = 0;
    if (exitCode_ != kRunning) return true;
    if (waitpid(host, &status, WNOHANG) != host) return false;
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
  }
  // The window stays open when the script is done: the host is asked to
  // end (a signal to end is a close of the window). Its exit code.
  int Finish(pid_t host) {
    if (!Ended(host)) {
      kill(host, SIGTERM);
      exitCode_ = test::WaitFor(host, std::chrono::seconds(5));
    }
    return exitCode_;
  }
  // Plays the keys until the last file they write is there, then ends the
  // host, which must exit cleanly.
  void Play(const std::string& keys, const std::string& last, const std::string& seed = "") {
    pid_t host = Start(keys, "dummy", seed);
    ASSERT_NE(host, 0);
    ASSERT_TRUE(AwaitFile(host, last)) << Transcript();
    EXPECT_EQ(Finish(host), 0);
  }
  // A snapshot the keys took, also copied to the artifacts folder.
  test::Bitmap Shot(const std::string& name) {
    std::string data = test::ReadFile(dir_.path() + "/" + name);
    fs::create_directories(kArtifacts);
    std::ofstream(kArtifacts / name, std::ios::binary) << data;
    test::Bitmap shot;
    EXPECT_TRUE(test::ParseBmp(data, shot)) << name << " not written; transcript:\n" << Transcript();
    return shot;
  }
  std::string Read(const std::string& name) const { return test::ReadFile(dir_.path() + "/" + name); }
  std::string Transcript() const { return Read("transcript.txt"); }

  static constexpr int kRunning = -2;
  test::TempDir dir_;
  int exitCode_ = kRunning;
};

TEST_F(DemoWindow, TheMapScrollsAsTheHeroWalksEast) {
  // Key 1 starts a new game; the view is 15 x 11 cells centred on the hero
  // at (10, 9) of the overworld, so the town of Brenmoor at (16, 9) stands
  // six cells east of the centre cell (7, 5). Two steps east later the hero
  // is on the bridge, still in the centre, drawn on its planks, and the town
  // two cells nearer. Wherever he goes on the Vale he is drawn on its ground.
  Play("wait:300\n1\nwait:800\nsnap:start.bmp\nRight\nRight\nwait:800\nsnap:moved.bmp\n"
       "Left\nDown\nwait:800\nsnap:grass.bmp\nUp\nRight\nUp\nwait:800\nsnap:boat.bmp\n",
       "boat.bmp");
  const test::Bitmap start = Shot("start.bmp");
  const test::Bitmap moved = Shot("moved.bmp");
  ASSERT_GE(start.width, kViewColumns * kCell);
  ASSERT_GE(start.height, kViewRows * kCell);
  EXPECT_TRUE(ShowsFrame(start, 7, 5, 13));   // the hero
  EXPECT_TRUE(ShowsFrame(start, 13, 5, 9));   // the town
  EXPECT_TRUE(ShowsFrame(start, 6, 5, 21));   // the road behind the hero
  EXPECT_TRUE(ShowsFrame(start, 10, 5, 22));  // the bridge

  EXPECT_TRUE(ShowsFrame(moved, 7, 5, 40));  // the hero on the bridge
  EXPECT_TRUE(ShowsFrame(moved, 11, 5, 9));
  EXPECT_TRUE(ShowsFrame(moved, 6, 5, 21));
  EXPECT_TRUE(ShowsFrame(moved, 8, 5, 22));
  EXPECT_FALSE(ShowsFrame(moved, 13, 5, 9));

  // Back and down off the road onto the grass (11, 10), drawn on it; then
  // from the bridge up onto the boat moored at (12, 8), standing in it.
  const test::Bitmap grass = Shot("grass.bmp"), boat = Shot("boat.bmp");
  EXPECT_TRUE(ShowsFrame(grass, 7, 5, 37));
  EXPECT_TRUE(ShowsFrame(grass, 7, 4, 21)) << "the road above";
  EXPECT_TRUE(ShowsFrame(boat, 7, 5, 41));
  EXPECT_TRUE(ShowsFrame(boat, 7, 6, 22)) << "the bridge below";
}

TEST_F(DemoWindow, TheOptionsMenuWholeAndTheHelpFromItsFirstLine) {
  Play("wait:300\n1\nwait:500\nF2\nwait:300\ndump:options.txt\nsnap:options.bmp\nEsc\n"
       "F1\nwait:300\ndump:help1.txt\nsnap:help1.bmp\nSpace\nwait:300\ndump:help2.txt\n",
       "help2.txt");

  // Every entry of the menu is on the text display at once, drawn in its row.
  const std::vector<std::string> rows = DumpRows(Read("options.txt"), "T");
  const test::Bitmap options = Shot("options.bmp");
  const char* const kEntries[] = {"*** Options ***", "Q: Quit Game", "M: Quit to Main Menu", "S: Save Game",
                                  "L: Load Game", "R: Restart Game (from current save)", "N: Toggle Sound",
                                  "A: Toggle Animation", "P: Toggle Text Pause", "V: Set Verbosity",
                                  "K: Reorder Known Spell List", "F1: Output help to text file",
                                  "F2: Advanced options"};
  for (const char* entry : kEntries) {
    int row = -1;
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (rows[i] == entry) row = static_cast<int>(i);
    ASSERT_GE(row, 0) << entry << " is not on the text display:\n" << Read("options.txt");
    const Rect band{0, kTextTop + row * kTextRow, SidebarOf(options).x, kTextRow};
    EXPECT_GT(LitPixels(options, band), 20) << entry << " is not drawn in row " << row;
  }
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.back(), ">");

  // The help's first page starts with its first line and waits for a key;
  // the next page ends it.
  const std::vector<std::string> page = DumpRows(Read("help1.txt"), "T");
  ASSERT_GE(page.size(), 4u) << Read("help1.txt");
  EXPECT_EQ(page[0], "CMD: HELP");
  EXPECT_EQ(page[1], "Orvel Engine v2006 - written by the Orvel developers");
  EXPECT_EQ(page[3], "*** Quick Help ***");
  EXPECT_EQ(page.back(), "[Press any key to continue]");
  EXPECT_GT(LitPixels(Shot("help1.bmp"), {0, 0, 200, kTextRow}), 20) << "the first line is drawn at the top";
  const std::string second = Read("help2.txt");
  EXPECT_NE(second.find("Refer to the manual.txt document for more information"), std::string::npos) << second;
}

TEST_F(DemoWindow, TheSidebarIsBackAfterF9Twice) {
  Play("wait:300\n1\nwait:500\nsnap:play.bmp\nF9\nwait:300\nsnap:full.bmp\nF9\nwait:300\nsnap:back.bmp\n",
       "back.bmp");
  const test::Bitmap play = Shot("play.bmp"), full = Shot("full.bmp"), back = Shot("back.bmp");
  const Rect sidebar = SidebarOf(play);
  ASSERT_GT(LitPixels(play, sidebar), 100) << "the sidebar shows the status";
  EXPECT_TRUE(ShowsFrame(play, 7, 5, 13));
  EXPECT_FALSE(ShowsFrame(full, 7, 5, 13)) << "the full text display hides the view";
  EXPECT_EQ(Crop(back, sidebar), Crop(play, sidebar));
  EXPECT_TRUE(ShowsFrame(back, 7, 5, 13));
}

#ifdef ORVEL_TEST_XLIB
// How many pixels of what the X server shows of a window (W x H) are not
// the picture scaled into the rectangle `into` (black around it): a pixel
// inside must lie, channel by channel, within the 3 x 3 pixels of the
// picture round the point it shows (so a filtered scale passes), one
// outside must be black.
int MisplacedPixels(const std::vector<std::uint32_t>& screen, int W, int H, const test::Bitmap& picture, Rect into) {
  int wrong = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const std::uint32_t got = screen[static_cast<std::size_t>(y) * W + x];
      if (x < into.x || y < into.y || x >= into.x + into.w || y >= into.y + into.h) {
        wrong += got != 0;
        continue;
      }
      const int sx = static_cast<int>((x - into.x + 0.5) * picture.width / into.w);
      const int sy = static_cast<int>((y - into.y + 0.5) * picture.height / into.h);
      bool inside = true;
      for (int shift : {0, 8, 16}) {
        int lo = 255, hi = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int px = std::clamp(sx + dx, 0, picture.width - 1), py = std::clamp(sy + dy, 0, picture.height - 1);
            const int c = static_cast<int>((picture.At(px, py) >> shift) & 0xFF);
            lo = std::min(lo, c);
            hi = std::max(hi, c);
          }
        const int c = static_cast<int>((got >> shift) & 0xFF);
        inside = inside && c >= lo - 1 && c <= hi + 1;
      }
      wrong += !inside;
    }
  return wrong;
}

TEST_F(DemoWindow, AResizedWindowShowsThePictureScaledToFillItWithItsAspectKept) {
  // Animation off (the options menu's A), so the picture stands still; then
  // the window takes the whole 1024 x 768 screen, as maximised, and later
  // 640 x 480. The engine's picture stays 800 x 650 and its snapshots the
  // same; the window shows it scaled.
  const std::string title = "Orvel Framework (v2.0)";
  pid_t host = Start("wait:300\n1\nwait:500\nF2\nA\nwait:500\nsnap:play.bmp\nsize:1024 768\nwait:800\n"
                     "snap:large.bmp\nwait:3000\nsize:640 480\nwait:800\nsnap:small.bmp\n");
  ASSERT_NE(host, 0);
  struct Size {
    int w, h;
    const char* snap;
    Rect into;  // where the picture is shown: centred, filling one way
  } const kSizes[] = {{1024, 768, "large.bmp", {39, 0, 945, 768}}, {640, 480, "small.bmp", {25, 0, 590, 480}}};
  test::Bitmap play;
  for (const Size& size : kSizes) {
    SCOPED_TRACE(size.snap);
    ASSERT_TRUE(AwaitFile(host, size.snap)) << Transcript();
    if (play.pixels.empty()) play = Shot("play.bmp");
    const test::Bitmap snap = Shot(size.snap);
    EXPECT_EQ(snap.width, 800);
    EXPECT_EQ(snap.height, 650);
    EXPECT_EQ(snap.pixels, play.pixels) << "the engine's picture is not touched";
    for (auto end = Clock::now() + std::chrono::seconds(5);
         test::ScreenWindowSize(title) != std::pair{size.w, size.h} && Clock::now() < end;)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::vector<std::uint32_t> screen = test::ScreenPixels(title, size.w, size.h);
    ASSERT_EQ(screen.size(), static_cast<std::size_t>(size.w) * size.h) << "the window is not " << size.w;
    // The screenshot, for people to look at.
    fs::create_directories(kArtifacts);
    const std::string shot = (kArtifacts / ("window-" + std::to_string(size.w) + "x" + std::to_string(size.h) + ".bmp")).string();
    std::vector<std::uint32_t> copy = screen;
    EXPECT_TRUE(plat::WriteBmpFile(shot.c_str(), {copy.data(), size.w, size.h, size.w}));
    // The caret blinks over the prompt: a few pixels may differ there.
    EXPECT_LT(MisplacedPixels(screen, size.w, size.h, play, size.into), 1000);
    // The rectangle fills the window's height and keeps the picture's aspect.
    EXPECT_EQ(size.into.h, size.h);
    EXPECT_LE(std::abs(size.into.w * 650 - size.into.h * 800), 800);
  }
  EXPECT_EQ(Finish(host), 0);
}
#endif

// Key lines, one event each.
std::string Lines(std::initializer_list<const char*> keys) {
  std::string out;
  for (const char* key : keys) out += std::string(key) + "\n";
  return out;
}

// A pixel of the first-person view, by its place in the view's own 256 x 128
// picture (top row 0): the demo draws it at twice that size, centred on the
// overhead view's area.
std::uint32_t FirstPersonPixel(const test::Bitmap& shot, int x, int y) {
  constexpr int kScale = 2, kWidth = 256, kHeight = 128;
  const int left = (shot.width - kWidth * kScale) / 2, top = (kViewRows * kCell - kHeight * kScale) / 2;
  return shot.At(left + x * kScale, top + y * kScale) & 0xFFFFFF;
}

// Round the hero's figure in his cell: its top three rows, its seven
// columns at the left and three at the right (beyond his sword), where no
// part of him is drawn and the ground he stands on shows.
bool RoundTheHero(int x, int y) { return y < 3 || x < 7 || x >= kCell - 3; }

TEST_F(DemoWindow, TheHeroStandsOnBrenmoorsCobblesAndOnTheElderHousesFloor) {
  // Into Brenmoor: the hero just inside its west gate (1, 5), the cobbles
  // above and below him; a step west into the gate (0, 5), its arch round
  // him, and back. Along the street to Harl's cart (11, 6), aboard it and off
  // again: on the cobbles still. Back to the elder's door (3, 3) and in: on
  // the hall's floor at (4, 4), floor to his left and right.
  Play(Lines({"wait:300", "1", "wait:500", "Right", "Right", "Right", "Right", "Right", "Right", "E", "wait:500",
              "snap:town.bmp", "Left", "wait:500", "snap:gate.bmp", "Right",
              "Right", "Right", "Right", "Right", "Right", "Right", "Right", "Right", "Right", "Right",
              "Down", "B", "X", "wait:500", "snap:cart.bmp", "Up", "Left", "Left", "Left", "Left", "Left", "Left",
              "Left", "Left", "Up", "Up", "E", "wait:500", "snap:house.bmp"}),
       "house.bmp");
  const std::string transcript = Transcript();
  EXPECT_NE(transcript.find("T: You pass through the gate of Brenmoor."), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("T: You step into the elder's house."), std::string::npos) << transcript;
  EXPECT_EQ(transcript.find("ERROR"), std::string::npos) << transcript;
  const test::Bitmap town = Shot("town.bmp"), gate = Shot("gate.bmp"), cart = Shot("cart.bmp"),
                     house = Shot("house.bmp");
  EXPECT_TRUE(ShowsFrame(town, 7, 5, 38));  // the hero on cobbles
  EXPECT_TRUE(ShowsFrame(town, 7, 5, 10, RoundTheHero));
  EXPECT_TRUE(ShowsFrame(town, 7, 4, 10));
  EXPECT_TRUE(ShowsFrame(town, 7, 6, 10));
  EXPECT_TRUE(ShowsFrame(gate, 7, 5, 42));  // the hero in the gate
  EXPECT_TRUE(ShowsFrame(gate, 7, 5, 19, RoundTheHero));
  EXPECT_TRUE(ShowsFrame(gate, 7, 4, 5)) << "the town wall above";
  EXPECT_TRUE(ShowsFrame(gate, 7, 6, 5)) << "and below";
  EXPECT_TRUE(ShowsFrame(cart, 7, 5, 38)) << "off the cart, on the cobbles again";
  EXPECT_TRUE(ShowsFrame(cart, 7, 5, 10, RoundTheHero));
  EXPECT_TRUE(ShowsFrame(house, 7, 5, 39));  // the hero on the floor
  EXPECT_TRUE(ShowsFrame(house, 7, 5, 26, RoundTheHero));
  EXPECT_TRUE(ShowsFrame(house, 6, 5, 26));
  EXPECT_TRUE(ShowsFrame(house, 8, 5, 26));
}

TEST_F(DemoWindow, TheCellarIsSeenInFirstPersonAndTheLocketLiesInItsVault) {
  // Into Brenmoor and down the cellar steps, along the north passage (the
  // trap, the wall that opens) into the vault, facing east with the locket
  // on the floor at the hero's feet.
  Play(Lines({"wait:300", "1", "wait:500", "Right", "Right", "Right", "Right", "Right", "Right", "E", "Right",
              "Right", "Right", "Right", "Up", "Up", "Up", "Up", "Right", "Right", "Right", "Right", "Right", "E",
              "Up", "Up", "Up", "Up", "Right", "Up", "Up", "Up", "Up", "Up", "Up", "Up", "Up", "wait:500",
              "snap:vault.bmp"}),
       "vault.bmp");
  const test::Bitmap vault = Shot("vault.bmp");
  ASSERT_GE(vault.width, 512);
  EXPECT_NE(Transcript().find("T: You push the cracked stone: it grinds aside, and a passage opens!"),
            std::string::npos)
      << Transcript();
  // The ceiling, the side wall to the left (the vault's north wall), the
  // locket's gold case, its rim and its red stone.
  EXPECT_EQ(FirstPersonPixel(vault, 128, 6), 0x1c1a1eu);
  EXPECT_EQ(FirstPersonPixel(vault, 8, 66), 0x60564au);
  EXPECT_EQ(FirstPersonPixel(vault, 120, 109), 0xe8be40u);
  EXPECT_EQ(FirstPersonPixel(vault, 116, 105), 0x966e1eu);
  EXPECT_EQ(FirstPersonPixel(vault, 127, 114), 0xc41e2cu);
  EXPECT_FALSE(ShowsFrame(vault, 7, 5, 13)) << "no overhead view in the cellar";
}

TEST_F(DemoWindow, AFightMovesToTheWolvesClearingOnScreen) {
  // The way of the demo's battle (demo_battle): to the wolf asleep by the
  // Eastmeadow's pond, and the attack on it. The clearing (9 x 7) is drawn
  // round the hero, who stands at the centre cell (7, 5) of the view, with
  // the clearing's top-left corner at the view's cell (3, 0): its trees at
  // the corners, the wolf and its mate at the top, nothing beyond its edges.
  Play(Lines({"wait:300", "1", "wait:500", "Right", "Right", "Right", "Right", "Right", "Right", "E", "Right", "E",
              "Right", "Right", "Right", "G", "Right", "Right", "Right", "T", "Up", "Right", "Right", "Right", "Right",
              "Right", "Right", "Y", "Right", "Right", "Right", "Right", "Right", "Right", "Right", "Up", "Up", "A",
              "Right", "wait:500", "snap:battle.bmp"}),
       "battle.bmp", "3");
  const test::Bitmap battle = Shot("battle.bmp");
  ASSERT_GE(battle.width, kViewColumns * kCell);
  EXPECT_NE(Transcript().find("T: CMD: ATTACK--EAST--Wolf"), std::string::npos) << Transcript();
  EXPECT_TRUE(ShowsFrame(battle, 7, 5, 37));  // the hero, on the grass
  EXPECT_TRUE(ShowsFrame(battle, 6, 1, 15));  // the wolves
  EXPECT_TRUE(ShowsFrame(battle, 7, 1, 15));
  EXPECT_TRUE(ShowsFrame(battle, 3, 0, 11));  // the clearing's corner trees
  EXPECT_TRUE(ShowsFrame(battle, 11, 6, 11));
  EXPECT_EQ(LitPixels(battle, {ViewLeft(battle) + 2 * kCell, 0, kCell, kCell}), 0) << "beyond the clearing";
  EXPECT_EQ(LitPixels(battle, {ViewLeft(battle) + 12 * kCell, 6 * kCell, kCell, kCell}), 0);
}

TEST_F(DemoWindow, ClosingAtTheSaveNamePromptEndsTheRun) {
  pid_t host = Start("wait:300\n1\nwait:500\nF3\n");
  ASSERT_NE(host, 0);
  ASSERT_TRUE(AwaitTranscript(host, "T> Please enter save name:")) << Transcript();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  kill(host, SIGTERM);  // the window's close, as the backend takes it
  EXPECT_EQ(test::WaitFor(host, std::chrono::seconds(5)), 0) << Transcript();
  EXPECT_NE(Transcript().find("T: Please enter save name: Cancelled"), std::string::npos) << Transcript();
}

TEST_F(DemoWindow, WithoutAnAudioDeviceTheGameGoesOnSilently) {
  // A new game, a step, back to the main menu and the current game loaded,
  // another step; the key script's close is the window's close button.
  pid_t host = Start("wait:300\n1\nwait:300\nRight\nwait:300\nF2\nM\nY\nwait:300\n3\nwait:300\nLeft\n"
                     "wait:300\nclose\n",
                     "no-such-driver");
  ASSERT_NE(host, 0);
  EXPECT_EQ(test::WaitFor(host, std::chrono::seconds(30)), 0) << Transcript();
  const std::string err = Read("stderr.txt");
  const std::string line = "no audio device: sound off\n";
  const auto at = err.find(line);
  EXPECT_NE(at, std::string::npos) << err;
  EXPECT_EQ(err.find(line, at + 1), std::string::npos) << "said once:\n" << err;
  // The player is told nothing more: both games set up without an error,
  // and both steps were taken.
  const std::string transcript = Transcript();
  EXPECT_EQ(transcript.find("ERROR"), std::string::npos) << transcript;
  const std::string ready = "T: Initializing game ... Done";
  ASSERT_NE(transcript.find(ready), std::string::npos) << transcript;
  EXPECT_NE(transcript.find(ready, transcript.find(ready) + 1), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("T: CMD: EAST"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("T: CMD: WEST"), std::string::npos) << transcript;
  // Silent, not soundless: each game loaded its sounds, and each step's
  // sound played to its end.
  const std::string log = Read("sound.log");
  std::size_t opened = 0, stepped = 0;
  for (std::size_t i = log.find("open DATA1\\1.wav"); i != std::string::npos; i = log.find("open DATA1\\1.wav", i + 1))
    ++opened;
  for (std::size_t i = log.find("play DATA1\\2.wav\ndone DATA1\\2.wav"); i != std::string::npos;
       i = log.find("play DATA1\\2.wav\ndone DATA1\\2.wav", i + 1))
    ++stepped;
  EXPECT_EQ(opened, 2u) << log;
  EXPECT_EQ(stepped, 2u) << log;
}

TEST_F(DemoWindow, TheWholeAdventurePlaysInTheWindowAsItDoesHeadless) {
  // The whole walk of e2e.demo_adventure, from the new game to the won game
  // saved and the end menu's quit, in the window: the same lines in the same
  // order, and no error or warning on the way. The window's text display is
  // wider than the headless one, so a long line breaks later: a wanted line
  // is found at the start of a line.
  const fs::path cases = fs::path(ORVEL_TEST_DATA) / ".." / "e2e" / "cases";
  const std::string keys = test::ReadFile((cases / "demo_adventure.keys").string());
  ASSERT_FALSE(keys.empty());
  pid_t host = Start("wait:300\n" + keys, "dummy", "3");
  ASSERT_NE(host, 0);
  EXPECT_EQ(test::WaitFor(host, std::chrono::seconds(120)), 0) << Transcript();
  std::istringstream got(Transcript()), wanted(test::ReadFile((cases / "demo_adventure.lines").string()));
  std::string want, line;
  int checked = 0;
  while (std::getline(wanted, want)) {
    bool found = false;
    while (!found && std::getline(got, line)) found = line.rfind(want, 0) == 0;
    ASSERT_TRUE(found) << "lacks, in order: " << want << "\n" << Transcript();
    ++checked;
  }
  EXPECT_GT(checked, 50);
  EXPECT_EQ(Transcript().find("ERROR"), std::string::npos);
  EXPECT_EQ(Transcript().find("WARNING"), std::string::npos);
}

}  // namespace
}  // namespace orvel
