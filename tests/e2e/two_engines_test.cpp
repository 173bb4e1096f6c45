// Two real engines on one working folder. The first plays pending_maps: a
// new game, the hall's coins taken, the hall left unsaved through the
// cellar for another group's field, which keeps the hall's state in the
// slot's journal; it is stopped just before its quit-and-save writes
// anything. The second starts meanwhile and tries to load the slot. It must
// leave the first one's journal alone, and the first, going on, must save.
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

#include "tests/support/host_process.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

const std::string kHost = std::string(ORVEL_BINARY_DIR) + "/orvel";

void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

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

TEST(TwoEngines, ASecondEngineLeavesTheFirstOnesJournalAlone) {
  const fs::path work = fs::path(ORVEL_BINARY_DIR) / "tests" / "e2e" / "work" / "two_engines";
  std::error_code error;
  fs::remove_all(work, error);
  fs::create_directories(work / "run");
  fs::copy(fs::path(ORVEL_TEST_DATA) / "pending_maps" / "DATA1", work / "run" / "DATA1", fs::copy_options::recursive);
  const fs::path stage = work / "run" / "save" / "Default1.journal.tmp";

  // Stopped at the first file the save makes, "save.dat" staged as a
  // temporary file.
  const pid_t first = StartEngine(work, "first", "1\nG\nRight\nE\nRight\nE\nQ\nY\nY\n",
                          {"ORVEL_TEST_FILE_OP_SIGNAL=open:1:STOP:save.dat"});
  ASSERT_GT(first, 0);
  // A failed assertion below must not leave the stopped engine behind
  // (it holds the test's output open): it is killed on the way out.
  struct Reaper {
    pid_t pid;
    ~Reaper() {
      if (pid <= 0) return;
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  } reaper{first};
  if (!test::WaitStopped(first, std::chrono::seconds(30))) {
    test::WaitFor(first, std::chrono::seconds(1));
    reaper.pid = 0;
    FAIL() << "the first engine did not stop at its save: " << test::ReadFile((work / "first.stderr").string());
  }
  ASSERT_TRUE(fs::is_directory(stage));
  const std::string keptHall = test::ReadFile((stage / "map1.dat").string());
  ASSERT_FALSE(keptHall.empty()) << "the hall is not kept";

  // The second engine: key 3, then any key after its refusal.
  const pid_t second = StartEngine(work, "second", "3\nEnter\n");
  ASSERT_GT(second, 0);
  const int secondExit = test::WaitFor(second, std::chrono::seconds(30));
  const std::string said = test::ReadFile((work / "second.txt").string());
  EXPECT_EQ(secondExit, 0) << test::ReadFile((work / "second.stderr").string());
  const std::string main = test::ShownText(said, "T: ");
  EXPECT_NE(main.find("WARNING: save\\Default1 is in use by another running engine: its game is not loaded, saved or "
                      "started anew here until that engine ends "),
            std::string::npos)
      << said;
  EXPECT_NE(main.find("ERROR (RecoverFolderJournal): save\\Default1.journal.tmp is held by another running engine "),
            std::string::npos)
      << said;
  EXPECT_NE(main.find("ERROR: Failed to load current game "), std::string::npos) << said;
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

}  // namespace
}  // namespace orvel
