// Save folders from outside, with symbolic links, pipes, huge files and other
// things no save of the engine holds, played by the real engine, headless,
// on the saves_convert data set. Each case's links lead
// into a folder "outside" beside the working copy (both in the build
// folder), which must stay byte for byte as it was; the slot must then be a
// real folder holding the game the lines say, or, where a load, a copy or a
// conversion fails, the slot as it was.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/host_process.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

const std::string kHost = std::string(ORVEL_BINARY_DIR) + "/orvel";
const fs::path kCases = fs::path(ORVEL_TEST_DATA) / ".." / "e2e" / "cases";
const std::string kJournalTag = "ORVEL FOLDER JOURNAL V1\n";
const std::string kVersion3 = "QUILLBARROW977 DATA V1\n\nMAIN: 3\n";

void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Every entry below folder, a link as where it leads (never followed), a
// file as its bytes (a huge one as its size), a pipe as "|", a folder as
// "/"; empty for no folder.
using Entries = std::map<std::string, std::string>;
Entries EntriesOf(const fs::path& folder) {
  Entries out;
  std::error_code error;
  if (!fs::is_directory(fs::symlink_status(folder))) return out;
  for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    const std::string name = fs::relative(it->path(), folder).generic_string();
    if (it->is_symlink())
      out[name] = "-> " + fs::read_symlink(it->path()).generic_string();
    else if (it->is_directory())
      out[name] = "/";
    else if (it->is_fifo())
      out[name] = "|";
    else if (it->file_size() > (1u << 20))
      out[name] = "size " + std::to_string(it->file_size());
    else
      out[name] = test::ReadFile(it->path().string());
  }
  return out;
}

// The game a new game leaves in the slot (the files another case checks
// against the saves' Part): the template's hero and the version file.
Entries NewGameSlot() {
  return {{"pc.dat", test::ReadFile((kCases / "saves_slot_pc.dat").string())},
          {"version.dat", test::ReadFile((kCases / "saves_slot_version.dat").string())}};
}

enum class SlotAfter {
  kAsBefore,  // exactly as it was (a failed load, copy or conversion)
  kNewGame,   // a real folder holding the new game
  kLink,      // still the link, never followed nor taken away
  kEntries,   // a real folder holding the case's entries
};

struct Folders {
  fs::path save, outside;
  // A link at save/name to where, relative to the link's folder.
  void Link(const std::string& name, const std::string& where) const {
    fs::create_directories((save / name).parent_path());
    fs::create_symlink(where, save / name);
  }
  // A real slot: the save "alpha" brought to the data set's version.
  void Slot() const {
    fs::create_directories(save / "Default1");
    for (const char* f : {"pc.dat", "save.dat", "trigsave1.dat"})
      fs::copy_file(save / "alpha" / f, save / "Default1" / f);
    WriteFile(save / "Default1" / "version.dat", kVersion3);
  }
  // A real slot, and the save "alpha" holding a link to the outside loot.
  void SlotAndLinkedLoot() const {
    Slot();
    Link("alpha/loot.txt", "../../../outside/loot.txt");
  }
  void Journal(const std::string& list, const Entries& staged = {}) const {
    WriteFile(save / "Default1.journal.tmp" / "%commit", kJournalTag + list);
    for (const auto& [name, bytes] : staged) WriteFile(save / "Default1.journal.tmp" / name, bytes);
  }
};

struct Case {
  const char* name;
  std::function<void(const Folders&)> setUp;
  std::string keys;
  // Texts the main display ("T") or the full-screen one ("F") shows, in
  // this order each.
  std::vector<std::string> main, fullScreen;
  SlotAfter slot;
  Entries entries = {};  // for kEntries
  std::function<void(const Folders&)> more = {};  // further checks
  std::vector<std::string> absent = {};  // texts the main display must not show
};

// A case reads as its name in test reports.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

std::string AlphaPC() { return test::ReadFile((fs::path(ORVEL_TEST_DATA) / "saves_convert/save/alpha/pc.dat").string()); }

const std::string kDamaged =
    "WARNING: The list of changes of save\\Default1 is damaged (%s): its game cannot be loaded or saved; start a new "
    "game or load a saved game in its place";
std::string Damaged(const std::string& reason) { return kDamaged.substr(0, kDamaged.find("%s")) + reason +
                                                        kDamaged.substr(kDamaged.find("%s") + 2); }
const char* const kLoadNamedAlpha = "4\nEsc\ntext:alpha\nEnter\nN\nEnter\n";
// A save loaded by key 4 under name.
std::string LoadNamed(const std::string& name) { return "4\nEsc\ntext:" + name + "\nEnter\nN\nEnter\n"; }
// What loading the save "alpha" (of version 2) says first.
const char* const kOlderSave = "WARNING: This save is version 2 but the current save version is 3.";
// The game loaded, then saved under the name "beta".
const char* const kLoadAndSaveBeta = "3\nF3\nEsc\ntext:beta\nEnter\n";
// The slot holds what the named save held, and that save is whole.
std::function<void(const Folders&)> SlotLoadedFrom(const std::string& name) {
  return [name](const Folders& s) {
    EXPECT_EQ(EntriesOf(s.save / "Default1"), EntriesOf(s.save / name));
    EXPECT_EQ(EntriesOf(s.save / name).count("pc.dat"), 1u);
  };
}
// The lock file is a plain file, and the game was saved as "beta".
void LockedAndSaved(const Folders& s) {
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(s.save / "%held.tmp")));
  EXPECT_EQ(EntriesOf(s.save / "beta"), EntriesOf(s.save / "Default1"));
  EXPECT_TRUE(fs::exists(s.save / "beta" / "pc.dat"));
}
// A sparse file of 3 GB (a few KB on the disk) in place of path; one to be
// copied is a little above the 64 MB no save reaches, so that a copy made
// all the same fills no disk.
void MakeHuge(const fs::path& path, std::uintmax_t size = std::uintmax_t{3} << 30) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << "QUILLBARROW977 DATA V1\n";
  fs::resize_file(path, size);
}
const std::string kSaveLink = "save is a link, which is not followed: no game is started, loaded or saved in it";
const char* const kConvertAlpha = "A\n1\nEsc\ntext:alpha\nEnter\nY\nEnter\n";

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      // The journal of a folder that is no slot is none of the engine's.
      {"journal_of_a_linked_named_save",
       [](const Folders& s) {
         s.Link("alpha2", "../../outside/slotlike");
         WriteFile(s.save / "alpha2.journal.tmp" / "%commit", kJournalTag + "REPLACE\nW planted.txt\nEND\n");
         WriteFile(s.save / "alpha2.journal.tmp" / "planted.txt", "planted");
       },
       "", {}, {}, SlotAfter::kAsBefore, {},
       [](const Folders& s) { EXPECT_TRUE(fs::exists(s.save / "alpha2.journal.tmp" / "planted.txt")); }},
      {"journal_replacing_a_linked_slot",
       [](const Folders& s) {
         s.Link("Default1", "../../outside/slotlike");
         s.Journal("REPLACE\nW pc.dat\nEND\n", {{"pc.dat", AlphaPC()}});
       },
       "", {}, {}, SlotAfter::kEntries, {{"pc.dat", AlphaPC()}}},
      {"journal_changing_a_linked_slot",
       [](const Folders& s) {
         s.Link("Default1", "../../outside/slotlike");
         s.Journal("W pc.dat\nEND\n", {{"pc.dat", AlphaPC()}});
       },
       "1\n", {Damaged("save\\Default1 is no folder of its own, but a link or a file"), "Initializing game ... Done"},
       {}, SlotAfter::kNewGame},
      {"journal_moving_in_a_link",
       [](const Folders& s) {
         s.Slot();
         s.Journal("W pc.dat\nEND\n");
         s.Link("Default1.journal.tmp/pc.dat", "../../../outside/pc.dat");
       },
       "", {"WARNING: The list of changes of save\\Default1 is damaged"}, {}, SlotAfter::kAsBefore},
      {"journal_moving_in_a_file_found_nowhere",
       [](const Folders& s) {
         s.Slot();
         s.Journal("W gone.dat\nEND\n");
       },
       "",
       {Damaged("The list of changes of save\\Default1 moves in gone.dat, which is no plain file in "
                "save\\Default1.journal.tmp or in save\\Default1")},
       {}, SlotAfter::kAsBefore},
      {"new_game_on_a_linked_slot", [](const Folders& s) { s.Link("Default1", "../../outside/slotlike"); }, "1\n",
       {"Initializing game ... Done"}, {}, SlotAfter::kNewGame},
      {"load_through_a_linked_slot", [](const Folders& s) { s.Link("Default1", "../../outside/slotlike"); },
       "3\nEnter\n", {}, {"Current save does not exist"}, SlotAfter::kLink},
      {"load_a_linked_hero",
       [](const Folders& s) {
         s.Slot();
         fs::remove(s.save / "Default1" / "pc.dat");
         s.Link("Default1/pc.dat", "../../../outside/pc.dat");
       },
       "3\nEnter\n",
       {"ERROR (LoadPC): Could not open file: save\\Default1\\pc.dat", "ERROR: Failed to load current game"}, {},
       SlotAfter::kAsBefore},
      {"a_link_set_aside_and_no_slot", [](const Folders& s) { s.Link("Default1.old.tmp", "../../outside/slotlike"); },
       "1\n", {"Initializing game ... Done"}, {}, SlotAfter::kNewGame,
       {},
       [](const Folders& s) { EXPECT_FALSE(fs::exists(fs::symlink_status(s.save / "Default1.old.tmp"))); }},
      {"a_link_staged_with_the_old_slot_aside",
       [](const Folders& s) {
         s.Slot();
         fs::rename(s.save / "Default1", s.save / "Default1.old.tmp");
         s.Link("Default1.new.tmp", "../../outside/slotlike");
       },
       "", {}, {}, SlotAfter::kEntries,
       {{"pc.dat", AlphaPC()},
        {"save.dat", test::ReadFile((fs::path(ORVEL_TEST_DATA) / "saves_convert/save/alpha/save.dat").string())},
        {"trigsave1.dat",
         test::ReadFile((fs::path(ORVEL_TEST_DATA) / "saves_convert/save/alpha/trigsave1.dat").string())},
        {"version.dat", kVersion3}}},
      {"a_file_set_aside",
       [](const Folders& s) {
         s.Slot();
         WriteFile(s.save / "Default1.old.tmp", "a file");
       },
       "1\nF3\nEsc\ntext:beta\nEnter\n", {"Please enter save name: beta"}, {}, SlotAfter::kEntries, {},
       [](const Folders& s) {
         EXPECT_FALSE(fs::exists(s.save / "Default1.old.tmp"));
         EXPECT_EQ(EntriesOf(s.save / "beta"), EntriesOf(s.save / "Default1"));
         EXPECT_TRUE(fs::exists(s.save / "beta" / "pc.dat"));
       }},
      {"load_a_named_save_with_a_linked_file", [](const Folders& s) { s.SlotAndLinkedLoot(); },
       kLoadNamedAlpha,
       {"ERROR (LoadNamedGame): Could not copy directory save\\alpha to save\\Default1",
        "ERROR: Failed to load saved game"},
       {}, SlotAfter::kAsBefore},
      {"load_a_linked_named_save",
       [](const Folders& s) {
         s.Slot();
         s.Link("beta", "../../outside/slotlike");
       },
       "4\nEsc\ntext:beta\nEnter\nEnter\n", {}, {"Please enter save name: beta", "Invalid save, cancelled"},
       SlotAfter::kAsBefore},
      {"save_a_slot_holding_a_link",
       [](const Folders& s) {
         s.Slot();
         s.Link("Default1/loot.txt", "../../../outside/loot.txt");
         fs::create_directories(s.save / "gamma");
         WriteFile(s.save / "gamma" / "pc.dat", "the old gamma");
       },
       "3\nF3\nEsc\ntext:gamma\nEnter\nY\n",
       {"Save exists, overwrite? YES", "ERROR (SaveNamedGame): Could not copy directory save\\Default1 to save\\gamma"},
       {}, SlotAfter::kEntries, {},
       [](const Folders& s) {
         EXPECT_EQ(EntriesOf(s.save / "gamma"), (Entries{{"pc.dat", "the old gamma"}}));
         EXPECT_TRUE(fs::is_symlink(s.save / "Default1" / "loot.txt"));
       }},
      {"convert_a_linked_trigger_state",
       [](const Folders& s) {
         s.Slot();
         fs::remove(s.save / "alpha" / "trigsave1.dat");
         s.Link("alpha/trigsave1.dat", "../../../outside/trig.dat");
       },
       kConvertAlpha,
       {"Converting save\\alpha\\trigsave1.dat", "ERROR (ConvertTrigSave): Could not open save\\alpha\\trigsave1.dat",
        "ERROR (ConvertTrigSave): Failed"},
       {}, SlotAfter::kAsBefore},
      {"convert_a_save_holding_a_link", [](const Folders& s) { s.SlotAndLinkedLoot(); },
       kConvertAlpha,
       {"Converting save\\alpha\\trigsave1.dat"},
       {}, SlotAfter::kAsBefore,
       {}, [](const Folders& s) { EXPECT_FALSE(fs::exists(s.save / "Default1-conv")); }},
      // No save was ever named as the lock file: whatever stands there goes.
      {"a_folder_in_the_lock_files_place",
       [](const Folders& s) {
         s.Slot();
         WriteFile(s.save / "%held.tmp" / "pc.dat", "left");
       },
       kLoadAndSaveBeta, {"Please enter save name: beta"}, {}, SlotAfter::kEntries, {}, LockedAndSaved},
      {"a_pipe_in_the_lock_files_place",
       [](const Folders& s) {
         s.Slot();
         ASSERT_EQ(mkfifo((s.save / "%held.tmp").c_str(), 0644), 0);
       },
       kLoadAndSaveBeta, {"Please enter save name: beta"}, {}, SlotAfter::kEntries, {}, LockedAndSaved},
      // A whole list of changes beside a pipe in its lock file's place goes
      // in at start.
      {"a_pipe_in_the_staging_folders_lock_files_place",
       [](const Folders& s) {
         s.Slot();
         s.Journal("W pc.dat\nEND\n", {{"pc.dat", test::ReadFile((kCases / "saves_slot_pc.dat").string())}});
         ASSERT_EQ(mkfifo((s.save / "Default1.journal.tmp" / "%held").c_str(), 0644), 0);
       },
       kLoadAndSaveBeta, {"Please enter save name: beta"}, {}, SlotAfter::kEntries, {},
       [](const Folders& s) {
         // The staged hero's place, not the old one's (POS: 1 3 2 2).
         EXPECT_NE(test::ReadFile((s.save / "Default1" / "pc.dat").string()).find("POS: 1 2 3 1"), std::string::npos);
         LockedAndSaved(s);
       }},
      // Saves older engines let the player make load.
      {"a_save_named_as_the_old_lock_file_loads",
       [](const Folders& s) {
         s.Slot();
         fs::copy(s.save / "alpha", s.save / "%held");
       },
       LoadNamed("%held"), {kOlderSave}, {"Please enter save name: %held"}, SlotAfter::kEntries, {}, SlotLoadedFrom("%held"), {"Invalid save"}},
      {"a_save_named_with_windows_characters_loads",
       [](const Folders& s) {
         s.Slot();
         fs::copy(s.save / "alpha", s.save / "a?b");
       },
       LoadNamed("a?b"), {kOlderSave}, {"Please enter save name: a?b"}, SlotAfter::kEntries, {}, SlotLoadedFrom("a?b"), {"Invalid save"}},
      {"the_load_name_kept_with_windows_characters",
       [](const Folders& s) {
         s.Slot();
         fs::copy(s.save / "alpha", s.save / "a?b");
         WriteFile(s.save / "game.dat", "QUILLBARROW977 DATA V1\n\nLOADNAME: a?b\n");
       },
       "4\nEnter\nN\nEnter\n", {kOlderSave}, {"Please enter save name: a?b"}, SlotAfter::kEntries, {},
       SlotLoadedFrom("a?b"), {"Invalid save"}},
      {"no_save_made_under_windows_characters", [](const Folders& s) { s.Slot(); },
       "3\nF3\nEsc\ntext:c?d\nEnter\n", {"Please enter save name: c?d", "Invalid save, cancelled"}, {},
       SlotAfter::kAsBefore, {}, [](const Folders& s) { EXPECT_FALSE(fs::exists(s.save / "c?d")); }},
      // A file no save comes near in size is one that cannot be opened.
      {"a_huge_hero",
       [](const Folders& s) {
         s.Slot();
         MakeHuge(s.save / "Default1" / "pc.dat");
       },
       "3\nEnter\n",
       {"ERROR (LoadPC): Could not open file: save\\Default1\\pc.dat", "ERROR: Failed to load current game"}, {},
       SlotAfter::kAsBefore},
      {"a_named_save_with_a_huge_hero",
       [](const Folders& s) {
         s.Slot();
         MakeHuge(s.save / "alpha" / "pc.dat", (std::uintmax_t{64} << 20) + 1);
       },
       kLoadNamedAlpha,
       {"ERROR (LoadNamedGame): Could not copy directory save\\alpha to save\\Default1",
        "ERROR: Failed to load saved game"},
       {}, SlotAfter::kAsBefore},
      // A tree deeper than any path the engine builds, and than the
      // folders a process may hold open at once, goes whole.
      {"a_deep_tree_in_the_slot",
       [](const Folders& s) {
         s.Slot();
         // Made folder by folder: no path names the bottom.
         int fd = open((s.save / "Default1").c_str(), O_RDONLY | O_DIRECTORY);
         for (int i = 0; i < 1100 && fd >= 0; ++i) {
           ASSERT_EQ(mkdirat(fd, "d", 0755), 0);
           const int below = openat(fd, "d", O_RDONLY | O_DIRECTORY);
           close(fd);
           fd = below;
         }
         ASSERT_GE(fd, 0);
         const int file = openat(fd, "bottom.txt", O_WRONLY | O_CREAT, 0644);
         EXPECT_GE(file, 0);
         close(file);
         close(fd);
       },
       "1\n", {"Initializing game ... Done"}, {}, SlotAfter::kNewGame},
      {"save_itself_a_link",
       [](const Folders& s) {
         s.Slot();
         fs::rename(s.save, s.outside / "savelike");
         fs::create_symlink("../outside/savelike", s.save);
       },
       "3\nEnter\n1\nEnter\n",
       {"WARNING: " + kSaveLink, "ERROR (VerifyCreateBaseDirs): " + kSaveLink,
        "ERROR (VerifyCreateBaseDirs): " + kSaveLink},
       {}, SlotAfter::kAsBefore, {}, {}, {"Current save does not exist", "Could not create save"}},
      {"a_left_game_state_temporary",
       [](const Folders& s) {
         s.Slot();
         s.Link("game.dat.tmp", "../../outside/loot.txt");
       },
       "", {}, {}, SlotAfter::kAsBefore, {},
       [](const Folders& s) { EXPECT_FALSE(fs::exists(fs::symlink_status(s.save / "game.dat.tmp"))); }},
  };
  return cases;
}

// Whether each text comes in order in shown.
void ExpectInOrder(const std::string& shown, const std::vector<std::string>& texts, const std::string& what) {
  std::size_t at = 0;
  for (const std::string& text : texts) {
    const std::size_t found = shown.find(text, at);
    EXPECT_NE(found, std::string::npos) << what << ": \"" << text << "\" not shown (in order) in: " << shown;
    if (found != std::string::npos) at = found + text.size();
  }
}

class LinkedSaves : public ::testing::TestWithParam<Case> {};

TEST_P(LinkedSaves, NothingIsReachedThroughALink) {
  const Case& c = GetParam();
  const fs::path work = fs::path(ORVEL_BINARY_DIR) / "tests" / "e2e" / "work" / "linked_saves" / c.name;
  std::error_code error;
  fs::remove_all(work, error);
  fs::create_directories(work);
  fs::copy(fs::path(ORVEL_TEST_DATA) / "saves_convert", work / "run", fs::copy_options::recursive);
  fs::remove_all(work / "run" / "save" / "Default1-conv");
  const Folders s{work / "run" / "save", work / "outside"};
  // A whole save of another hero, a hero of its own, loot and a trigger state.
  const std::string mallory = "QUILLBARROW977 DATA V1\n\n!GENERAL\nBDEF: 1 5\nDEF: 1 5\nPOS: 1 0 0 0\n\n"
                              "!CHARACTER\nNAME: Mallory\nHP: 99 99\n";
  WriteFile(s.outside / "slotlike" / "pc.dat", mallory);
  WriteFile(s.outside / "slotlike" / "save.dat", "QUILLBARROW977 DATA V1\n\nDATAID: 1\nBORDERDIR: 0\n");
  WriteFile(s.outside / "slotlike" / "version.dat", kVersion3);
  WriteFile(s.outside / "pc.dat", mallory);
  WriteFile(s.outside / "loot.txt", "gold 1000\n");
  WriteFile(s.outside / "trig.dat", "QUILLBARROW977 DATA V1\n\nTRIGGERS: 2\nT: 1 1 1\nT: 2 2 0\nOUTSIDE LINE\n");
  c.setUp(s);
  const Entries outside = EntriesOf(s.outside), slot = EntriesOf(s.save / "Default1");

  WriteFile(work / "keys", c.keys);
  const int errFd = open((work / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const pid_t pid = test::Spawn({kHost, "--headless", "--seed", "1", "--dir", (work / "run").string(), "--keys",
                                 (work / "keys").string(), "--transcript", (work / "transcript").string()},
                                {}, -1, errFd);
  close(errFd);
  ASSERT_GT(pid, 0);
  EXPECT_EQ(test::WaitFor(pid, std::chrono::seconds(60)), 0) << test::ReadFile((work / "stderr").string());
  const std::string transcript = test::ReadFile((work / "transcript").string());
  ExpectInOrder(test::ShownText(transcript, "T: "), c.main, c.name);
  ExpectInOrder(test::ShownText(transcript, "F: "), c.fullScreen, c.name);
  for (const std::string& text : c.absent) {
    EXPECT_EQ(transcript.find(text), std::string::npos) << c.name << ": \"" << text << "\" shown: " << transcript;
  }
  // However big a file there is, the engine stays small.
  struct rusage usage {};
  ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
  EXPECT_LT(usage.ru_maxrss, 512 * 1024) << c.name << ": kilobytes at most";
  if (c.main.empty()) {
    EXPECT_EQ(test::ShownText(transcript, "T: ").find("WARNING"), std::string::npos) << transcript;
  }
  EXPECT_EQ(transcript.find("_rmdir"), std::string::npos) << transcript;

  EXPECT_EQ(EntriesOf(s.outside), outside) << c.name;
  const fs::path slotPath = s.save / "Default1";
  switch (c.slot) {
    case SlotAfter::kAsBefore:
      EXPECT_EQ(EntriesOf(slotPath), slot) << c.name;
      break;
    case SlotAfter::kNewGame:
      EXPECT_FALSE(fs::is_symlink(slotPath)) << c.name;
      EXPECT_EQ(EntriesOf(slotPath), NewGameSlot()) << c.name;
      break;
    case SlotAfter::kLink:
      EXPECT_TRUE(fs::is_symlink(slotPath)) << c.name;
      break;
    case SlotAfter::kEntries:
      EXPECT_FALSE(fs::is_symlink(slotPath)) << c.name;
      if (!c.entries.empty()) {
        EXPECT_EQ(EntriesOf(slotPath), c.entries) << c.name;
      }
      break;
  }
  // Whatever journal or replacement the start found is finished, or named.
  if (c.main.empty() || c.main[0].rfind("WARNING", 0) != 0) {
    EXPECT_FALSE(fs::exists(fs::symlink_status(s.save / "Default1.journal.tmp"))) << c.name;
  }
  EXPECT_FALSE(fs::exists(fs::symlink_status(s.save / "Default1.new.tmp"))) << c.name;
  if (c.more) c.more(s);
}

INSTANTIATE_TEST_SUITE_P(Saves, LinkedSaves, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvel
