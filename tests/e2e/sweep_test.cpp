// Broken copies of the demo data set, each played through a headless new
// game: every text file cut at every line and with a few flipped bytes, every
// binary file cut at several offsets. Each run must end by itself with a clean
// start or an error line: exit 0 or the engine's start-up failure 1, no
// sanitizer report, no hang (virtual time bounds the run, a wall clock limit
// catches a loop that never waits).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/random.h"
#include "tests/support/host_process.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

const fs::path kDemo = fs::path(ORVEL_TEST_DATA) / ".." / ".." / "data" / "DATA1";
const std::string kHost = std::string(ORVEL_BINARY_DIR) + "/orvel";

// A new game, a few steps and turns, the stats screen: enough to load every
// file of the data set and to play on the first map.
constexpr const char* kKeys = "1\nRight\nRight\nUp\nDown\nLeft\nZ\nSpace\nSpace\nE\nV\nEsc\n";

bool IsBinary(const fs::path& file) {
  const std::string ext = file.extension().string();
  return ext == ".til" || ext == ".map" || ext == ".wav";
}

struct Mutation {
  std::string what;
  std::string content;
};

std::vector<Mutation> MutationsOf(const std::string& original, bool binary) {
  std::vector<Mutation> out;
  if (binary) {
    const std::size_t size = original.size();
    for (std::size_t at : {std::size_t{0}, std::size_t{3}, std::size_t{8}, std::size_t{20}, size / 2, size - 1}) {
      if (at < size) out.push_back({"cut at byte " + std::to_string(at), original.substr(0, at)});
    }
    return out;
  }
  for (std::size_t at = 0;; ++at) {
    at = original.find('\n', at);
    if (at == std::string::npos) break;
    out.push_back({"cut after byte " + std::to_string(at), original.substr(0, at + 1)});
    // The same cut inside the line, half-way along it.
    const std::size_t start = original.rfind('\n', at ? at - 1 : 0);
    const std::size_t mid = (start == std::string::npos ? 0 : start + 1) + (at - start) / 2;
    if (mid < at && mid > 0) out.push_back({"cut at byte " + std::to_string(mid), original.substr(0, mid)});
  }
  // Flipped bytes at places the engine's own generator picks, so runs repeat.
  SetRandomSeed(static_cast<unsigned>(original.size()));
  for (int i = 0; i < 4 && !original.empty(); ++i) {
    std::string flipped = original;
    const std::size_t at = static_cast<std::size_t>(RandomInt(0, 32767)) % original.size();
    static constexpr unsigned char kMasks[] = {0x80, 0x20, 0x0F, 0xFF};
    flipped[at] = static_cast<char>(static_cast<unsigned char>(flipped[at]) ^ kMasks[i]);
    out.push_back({"byte " + std::to_string(at) + " flipped", flipped});
  }
  return out;
}

void WriteFile(const fs::path& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

std::vector<std::string> DemoFiles() {
  std::vector<std::string> names;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(kDemo, error))
    if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class SweepTest : public testing::TestWithParam<std::string> {};

TEST_P(SweepTest, EveryBrokenCopyStartsCleanlyOrFailsWithALine) {
  const std::string name = GetParam();
  const std::string original = test::ReadFile((kDemo / name).string());
  ASSERT_FALSE(original.empty()) << name;
  // Each file's runs share one folder of the build tree, emptied before each.
  const fs::path work = fs::path(ORVEL_BINARY_DIR) / "tests" / "e2e" / "work" / ("sweep-" + name);
  std::error_code error;
  fs::remove_all(work, error);
  fs::create_directories(work);
  WriteFile(work / "keys.txt", kKeys);
  for (const Mutation& m : MutationsOf(original, IsBinary(name))) {
    fs::remove_all(work / "DATA1", error);
    fs::remove_all(work / "save", error);
    fs::copy(kDemo, work / "DATA1", fs::copy_options::recursive);
    WriteFile(work / "DATA1" / name, m.content);
    const std::string errPath = (work / "stderr.txt").string();
    const int errFd = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(errFd, 0);
    const pid_t pid = test::Spawn({kHost, "--dir", work.string(), "--headless", "--keys", (work / "keys.txt").string(),
                                   "--transcript", (work / "transcript.txt").string(),
                                   "--seed", "1"},
                                  {"ASAN_OPTIONS=exitcode=86:detect_leaks=1", "UBSAN_OPTIONS=exitcode=86:print_stacktrace=1"},
                                  -1, errFd);
    close(errFd);
    ASSERT_GT(pid, 0);
    const int code = test::WaitFor(pid, std::chrono::seconds(30));
    const std::string err = test::ReadFile(errPath);
    const bool sanitizer = err.find("Sanitizer") != std::string::npos || err.find("runtime error") != std::string::npos;
    EXPECT_TRUE((code == 0 || code == 1) && !sanitizer)
        << name << ", " << m.what << ": exit " << code << (code == -1 ? " (killed: hang or signal)" : "") << "\n"
        << err.substr(0, 4000);
  }
}

INSTANTIATE_TEST_SUITE_P(DemoFiles, SweepTest, testing::ValuesIn(DemoFiles()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string id = info.param;
                           for (char& c : id)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return id;
                         });

}  // namespace
}  // namespace orvel
