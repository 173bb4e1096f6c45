#include "world/save_paths.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <strings.h>
#include <vector>

#include "framework/data_file_reader.h"
#include "framework/dir_ops.h"
#include "framework/file_utils.h"
#include "framework/folder_journal.h"
#include "framework/folder_swap.h"
#include "framework/last_error.h"
#include "framework/safe_file_writer.h"
#include "framework/text_facade.h"
#include "platform/platform.h"
#include "shell/game_state_file.h"
#include "shell/save_folder_lock.h"
#include "shell/save_slots.h"

namespace orvel {
namespace {

constexpr const char* kSaveRoot = plat::kSaveFolderName;
constexpr const char* kSaveDirBase = "save\\Default";
static_assert(std::string_view(kSaveDirBase).starts_with(kSaveRoot) &&
              std::string_view(kSaveDirBase).ends_with(kSlotFolderWord));
constexpr const char* kBufferDirBase = "save\\Buffer";
constexpr const char* kPCFileName = "pc.dat";
// Windows's limit of a path, its terminator included.
constexpr std::size_t kWindowsMaxPath = 260;

bool EndsWithNoCase(const char* text, const char* tail) {
  std::size_t n = std::strlen(text), m = std::strlen(tail);
  return n >= m && strncasecmp(text + n - m, tail, m) == 0;
}

}  // namespace

const char* GetSaveRoot() { return kSaveRoot; }
const char* GetSaveDirBase() { return kSaveDirBase; }
const char* GetPCFileName() { return kPCFileName; }

void MakeSaveDirPath(char* buffer, std::size_t size, int n) {
  std::snprintf(buffer, size, "%s%d", kSaveDirBase, n);
}

void MakeMapSavePath(char* buffer, std::size_t size, int n, int map) {
  std::snprintf(buffer, size, "%s%d\\map%d.dat", kSaveDirBase, n, map);
}

void MakeQMapStackPath(char* buffer, std::size_t size, int n, int map) {
  std::snprintf(buffer, size, "%s%d\\qmstack%d.dat", kSaveDirBase, n, map);
}

void MakePCFileName(char* buffer, std::size_t size, int n) {
  std::snprintf(buffer, size, "%s%d\\%s", kSaveDirBase, n, kPCFileName);
}

int VerifyCreateBaseDirs() {
  if (plat::IsDirectory(kSaveRoot)) return 1;
  // Said at start already; making it would fail as if something were wrong.
  if (SaveFolderIsLink()) {
    ReportSaveFolderLink("ERROR (VerifyCreateBaseDirs)");
    return 0;
  }
  if (!MakeDir(kSaveRoot)) {
    PrintLineF("ERROR (VerifyCreateBaseDirs): Could not create %s", kSaveRoot);
    return 0;
  }
  return 1;
}

plat::FileLock HoldSaveFolder() {
  if (!VerifyCreateBaseDirs()) return nullptr;
  if (plat::FileLock lock = TryHoldSaveFolder()) return lock;
  if (SaveFolderInUse())
    ReportSaveFolderInUse("ERROR");
  else
    PrintLineF("ERROR: Could not hold %s: %s", kSaveFolderLockPath, plat::SystemErrorText().c_str());
  return nullptr;
}

int RecoverSaveFolders() {
  std::vector<JournalLeft> left;
  if (RecoverFolders(kSaveRoot, IsSlotFolderName, &left)) return 1;
  // A journal that must stay was named at start, and whatever it keeps from
  // being done says so when it is tried.
  if (left.empty()) PrintLine(gLastError);
  return 0;
}

int RecoverSlot(int n) {
  char slot[kSavePathSize];
  MakeSaveDirPath(slot, sizeof slot, n);
  if (RecoverFolderSwap(slot) && RecoverFolderJournal(slot)) return 1;
  PrintLine(gLastError);
  return 0;
}

int CommitSlotChange(CFolderJournal& journal, int n) {
  const int committed = journal.Commit();
  if (committed != CFolderJournal::kCommittedPending) return committed;
  char slot[kSavePathSize];
  MakeSaveDirPath(slot, sizeof slot, n);
  // The save is whole on the disk already, in the journal: no failure.
  PrintLineF("WARNING: Saved, but not yet all in place in %s (%s); the rest goes in at a later start or save", slot,
             LastErrorReason());
  return 1;
}

namespace {

enum class SlotEnd { kCommit, kKeep };

int ChangeSlot(int n, const std::function<bool()>& writes, bool replace, SlotEnd end) {
  char slot[kSavePathSize];
  MakeSaveDirPath(slot, sizeof slot, n);
  CFolderJournal journal;
  if (!journal.Begin(slot, replace)) {
    PrintLine(gLastError);
    return 0;
  }
  if (!journal.Notice().empty()) PrintLineF("WARNING: %s", journal.Notice().c_str());
  const bool written = writes();
  // Kept changes belong to the running game: what was written whole stays.
  if (end == SlotEnd::kKeep) return journal.Keep() && written;
  // A failed save drops what it staged (changes kept before stay kept).
  if (!written) return 0;
  if (CommitSlotChange(journal, n)) return 1;
  PrintLine(gLastError);
  return 0;
}

}  // namespace

int WriteSlotAtOnce(int n, const std::function<bool()>& writes, bool replace) {
  return ChangeSlot(n, writes, replace, SlotEnd::kCommit);
}

int KeepSlotWrites(int n, const std::function<bool()>& writes) {
  return ChangeSlot(n, writes, false, SlotEnd::kKeep);
}

void DropKeptSlotWrites(int n) {
  char slot[kSavePathSize];
  MakeSaveDirPath(slot, sizeof slot, n);
  // A staging folder that could not go now goes at the next recovery.
  DropKeptJournal(slot);
}

void ReleaseSlotJournal(int n) {
  char slot[kSavePathSize];
  MakeSaveDirPath(slot, sizeof slot, n);
  ReleaseFolderJournal(slot);
}

namespace {

// Windows drops trailing dots and blanks: "Default1." is the slot there.
std::string_view WindowsForm(const char* name) {
  std::string_view form(name);
  while (!form.empty() && (form.back() == '.' || form.back() == ' ')) form.remove_suffix(1);
  return form;
}

// The longest path a named save has inside it, relative to the working
// folder: its staged copy's temporary of the longest file name the engine
// keeps in a slot ("trigsave65535.dat").
constexpr std::size_t kLongestSlotFileName = std::string_view("trigsave65535.dat").size();
std::size_t LongestPathInSave(std::size_t nameLength) {
  return std::string_view("save\\").size() + nameLength + std::string_view(".new.tmp\\").size() +
         kLongestSlotFileName + std::string_view(".tmp").size();
}

}  // namespace

bool IsLoadableSaveName(const char* name) {
  if (!IsFolderEntryName(name)) return false;
  const std::string form(WindowsForm(name));
  const char* n = form.c_str();
  return !form.empty() && !IsSlotFolderName(n) && !IsNumberedFolderName(n, "Buffer") && !EndsWithNoCase(n, ".tmp") &&
         !EndsWithNoCase(n, "-conv") && strcasecmp(n, kGameStateFileName) != 0;
}

bool IsValidSaveName(const char* name) {
  if (!IsPlainFolderName(name) || !IsLoadableSaveName(name)) return false;
  // The lock file of the engines before the lock got a name of its own.
  if (strcasecmp(name, kOldSaveFolderLockName) == 0) return false;
  // A save that Windows could not load: its paths would pass the 259
  // characters (and terminator) of a path there.
  if (LongestPathInSave(std::strlen(name)) > kWindowsMaxPath - 1) return false;
  // Windows drops a trailing dot or blank: "alpha " would be the save
  // "alpha" there.
  const char last = name[std::strlen(name) - 1];
  return last != '.' && last != ' ' && !plat::IsWindowsDeviceName(name);
}

int AskSaveName(char* path, std::size_t size, bool mustExist, OwnedText& holder) {
  PrintF("Please enter save name: ");
  char* name = nullptr;
  if (!InputLineDefault(&name, holder.get())) {
    PrintLine("Cancelled");
    return 0;
  }
  // A name that is no plain folder of its own could reach the working
  // folder or the running game's slot when the save is deleted or copied;
  // a load takes any such folder, whatever system its name was made on, a
  // save only one that every system can load. On Windows a folder's short
  // name ("DEFA~TH4") is another folder's, which a copy or swap would take.
  if (!(mustExist ? IsLoadableSaveName(name) : IsValidSaveName(name))) {
    PrintLine("Invalid save, cancelled");
    return 0;
  }
  if (!UpdateAllocString(holder, name)) return 0;
  // A path cut to fit would name another folder.
  const int length = std::snprintf(path, size, "%s\\%s", kSaveRoot, holder.get());
  if (length < 0 || static_cast<std::size_t>(length) >= size || (mustExist && !plat::IsDirectory(path)) ||
      plat::IsShortNameAlias(path)) {
    PrintLine("Invalid save, cancelled");
    return 0;
  }
  return 1;
}

int SaveVersionFile(const char* path, const char* version) {
  CSafeFileWriter writer;
  std::FILE* file = writer.Open(path);
  bool ok = file && std::fprintf(file, "%s\n\nMAIN: %s\n", kSaveTagLine, version ? version : "") > 0;
  if (!ok || !writer.Commit()) {
    PrintLineF("ERROR (SaveVersionFile): Could not open %s", path);
    return 0;
  }
  return 1;
}

int SaveVersionFileSlot(int n, const char* version) {
  char path[kSavePathSize];
  std::snprintf(path, sizeof path, "%s%d\\version.dat", kSaveDirBase, n);
  return SaveVersionFile(path, version);
}

int SaveVersionFileDir(const char* folder, const char* version) {
  char path[kSavePathSize];
  if (!folder || !JoinFolderPath(path, sizeof path, folder, "version.dat")) {
    PrintLineF("ERROR (SaveVersionFile): Could not open %s", folder ? folder : "");
    return 0;
  }
  return SaveVersionFile(path, version);
}

int LoadVersionFile(const char* folder, OwnedText& version) {
  version.reset();
  char path[kSavePathSize];
  if (!folder || !JoinFolderPath(path, sizeof path, folder, "version.dat")) return 1;
  CDataFileReader reader;
  if (!reader.Open(path)) return 1;
  while (const char* keyword = reader.NextKeyword()) {
    if (std::strcmp(keyword, "MAIN:") == 0) {
      if (const char* word = reader.ReadWord()) version.reset(AllocString(word));
      break;
    }
    reader.SkipLine();
  }
  return 1;
}

bool CreateBufferDir(std::uint16_t group) {
  char path[kSavePathSize];
  std::snprintf(path, sizeof path, "%s%d", kBufferDirBase, group);
  return plat::IsDirectory(path) || MakeDir(path);
}

int DeleteBufferDir(std::uint16_t group) {
  char path[kSavePathSize];
  std::snprintf(path, sizeof path, "%s%d", kBufferDirBase, group);
  if (!FileExists(path)) return 1;
  if (!ADeleteDir(path)) {
    PrintLineF("ERROR (DeleteBufferDir): Could not delete %s", path);
    return 0;
  }
  return 1;
}

}  // namespace orvel
