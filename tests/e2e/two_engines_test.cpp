// Two real engines on one working folder: the first plays, and is stopped
// at a file operation while later ones start on the same folder. They must
// leave the first one's game alone (its slot, its journal, its group's
// buffer folder), and the first, going on, must find its game as it left it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/file_tree.h"
#include "tests/support/host_process.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

const std::string kHost = std::string(ORVEL_BINARY_DIR) + "/orvel";

// What a later engine says at start and at a key that would start, load or
// save a game, each line joined again at its wraps.
const std::string kInUse =
    "save is in use by another running engine: no game is started, loaded or saved here until that engine's game "
    "ends ";

void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A fresh work folder in the build folder with a copy of a test data set's
// DATA1 in its "run" folder, where the engines play.
fs::path FreshWork(const std::string& name, const std::string& data) {
  const fs::path work = fs::path(ORVEL_BINARY_DIR) / "tests" / "e2e" / "work" / name;
  std::error_code error;
  fs::remove_all(work, error);
  fs::create_directories(work / "run");
  fs::copy(fs::path(ORVEL_TEST_DATA) / data / "DATA1", work / "run" / "DATA1", fs::copy_options::recursive);
  return work;
}

pid_t StartEngine(const fs::path& work, const std::string& name, const std::string& keys,
          const std::vector<std::string>& env = {}) {
  WriteFile(work / (name + ".keys"), keys);
  const std::string err = (work / (name + ".stderr")).string();
  const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const pid_t pid = test::Spawn({kHost, "--headless", "--seed", "1", "--dir", (work / "run").string(), "--keys",
                                 (work / (name + ".keys")).string(), "--transcript",
                                 (work / (name + ".txt")).string()},
                                env, -1, errFd);
  close(errFd);
  return pid;
}

// A failed assertion must not leave a stopped engine behind (it holds the
// test's output open): it is killed on the way out.
struct Reaper {
  pid_t pid;
  ~Reaper() {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
};

// Starts the first engine on keys, stopped just before it makes the first
// file whose path holds stopAt; 0, with the failure, when it did not stop.
pid_t StartStopped(const fs::path& work, const std::string& keys, const std::string& stopAt) {
  const pid_t pid = StartEngine(work, "first", keys, {"ORVEL_TEST_FILE_OP_SIGNAL=open:1:STOP:" + stopAt});
  if (pid > 0 && test::WaitStopped(pid, std::chrono::seconds(30))) return pid;
  if (pid > 0) test::WaitFor(pid, std::chrono::seconds(1));
  ADD_FAILURE() << "the first engine did not stop at " << stopAt << ": "
                << test::ReadFile((work / "first.stderr").string());
  return 0;
}

// Runs a later engine to its end; what its main display showed.
std::string RunLater(const fs::path& work, const std::string& name, const std::string& keys) {
  const pid_t pid = StartEngine(work, name, keys);
  EXPECT_GT(pid, 0);
  if (pid <= 0) return {};
  EXPECT_EQ(test::WaitFor(pid, std::chrono::seconds(30)), 0) << test::ReadFile((work / (name + ".stderr")).string());
  return test::ShownText(test::ReadFile((work / (name + ".txt")).string()), "T: ");
}

TEST(TwoEngines, ASecondEngineLeavesTheFirstOnesJournalAlone) {
  const fs::path work = FreshWork("two_engines", "pending_maps");
  const fs::path stage = work / "run" / "save" / "Default1.journal.tmp";

  // Stopped at the first file the save makes, "save.dat" staged as a
  // temporary file.
  const pid_t first = StartStopped(work, "1\nG\nRight\nE\nRight\nE\nQ\nY\nY\n", "save.dat");
  ASSERT_GT(first, 0);
  Reaper reaper{first};
  ASSERT_TRUE(fs::is_directory(stage));
  const std::string keptHall = test::ReadFile((stage / "map1.dat").string());
  ASSERT_FALSE(keptHall.empty()) << "the hall is not kept";

  // The second engine: key 3, then any key after its refusal. It says at
  // start that the save folder is in use, and loads nothing.
  const std::string main = RunLater(work, "second", "3\nEnter\n");
  EXPECT_NE(main.find("WARNING: " + kInUse), std::string::npos) << main;
  EXPECT_NE(main.find("ERROR: " + kInUse), std::string::npos) << main;
  EXPECT_EQ(main.find("Initializing game"), std::string::npos) << main;
  EXPECT_EQ(test::ReadFile((stage / "map1.dat").string()), keptHall);

  // The first goes on: its save takes the kept hall into the slot.
  kill(first, SIGCONT);
  const int firstExit = test::WaitFor(first, std::chrono::seconds(30));
  reaper.pid = 0;
  EXPECT_EQ(firstExit, 0) << test::ReadFile((work / "first.stderr").string());
  const std::string played = test::ReadFile((work / "first.txt").string());
  EXPECT_EQ(played.find("ERROR"), std::string::npos) << played;
  EXPECT_NE(played.find("T: Are you sure you want to quit? YES"), std::string::npos) << played;
  const fs::path slot = work / "run" / "save" / "Default1";
  for (const char* file : {"save.dat", "pc.dat", "map3.dat"}) EXPECT_TRUE(fs::is_regular_file(slot / file)) << file;
  EXPECT_EQ(test::ReadFile((slot / "map1.dat").string()), keptHall);
  EXPECT_FALSE(fs::exists(stage));
}

// The first plays second_engine_group_buffer: a new game, the hall's coins
// taken, the hall left (unsaved, into the group's buffer folder) for the
// cellar of the same group, the game saved there; it is stopped as it
// writes its help to a file. Meanwhile one engine loads the current game
// and quits without saving, and another starts a new game and quits: both
// are refused, and neither touches the buffer folder or the slot. Back in
// the hall, the first finds no coins to take again.
TEST(TwoEngines, LaterEnginesLeaveTheGameTheFirstPlaysAlone) {
  const fs::path work = FreshWork("two_engines_buffer", "second_engine_group_buffer");
  const pid_t first = StartStopped(
      work, "1\nG\nRight\nE\nQ\nY\nN\nF2\nF1\ntext:stop.txt\nEnter\nE\nLeft\nG\nCtrl+Q\nY\n", "stop.txt");
  ASSERT_GT(first, 0);
  Reaper reaper{first};
  const fs::path save = work / "run" / "save";
  const std::string buffered = test::ReadFile((save / "Buffer3" / "map1.dat").string());
  ASSERT_FALSE(buffered.empty()) << "the hall is not in the group's buffer folder";
  const test::FileTree slot = test::ReadTree((save / "Default1").string());
  ASSERT_FALSE(slot.empty());

  for (const char* later : {"load", "new"}) {
    SCOPED_TRACE(later);
    const std::string main = RunLater(work, later, std::string(later[0] == 'l' ? "3" : "1") + "\nCtrl+Q\nY\n");
    EXPECT_NE(main.find("WARNING: " + kInUse), std::string::npos) << main;
    EXPECT_NE(main.find("ERROR: " + kInUse), std::string::npos) << main;
    EXPECT_EQ(main.find("Initializing game"), std::string::npos) << main;
    EXPECT_EQ(test::ReadFile((save / "Buffer3" / "map1.dat").string()), buffered);
    EXPECT_EQ(test::ReadTree((save / "Default1").string()), slot);
  }

  kill(first, SIGCONT);
  const int firstExit = test::WaitFor(first, std::chrono::seconds(30));
  reaper.pid = 0;
  EXPECT_EQ(firstExit, 0) << test::ReadFile((work / "first.stderr").string());
  const std::string played = test::ShownText(test::ReadFile((work / "first.txt").string()), "T: ");
  EXPECT_EQ(played.find("ERROR"), std::string::npos) << played;
  const std::size_t back = played.find("CMD: ENTER-Way out ");
  ASSERT_NE(back, std::string::npos) << played;
  EXPECT_NE(played.find("CMD: WEST CMD: GET WHAT? ", back), std::string::npos) << played;
  EXPECT_EQ(played.find("GET 5 Coin", back), std::string::npos) << played;
}

}  // namespace
}  // namespace orvel
