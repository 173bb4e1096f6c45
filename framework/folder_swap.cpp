#include "framework/folder_swap.h"

#include <cstdio>
#include <cstring>
#include <strings.h>
#include <string>
#include <vector>

#include "framework/dir_ops.h"
#include "framework/file_utils.h"
#include "framework/folder_journal.h"
#include "framework/last_error.h"
#include "platform/platform.h"

namespace orvel {
namespace {

constexpr const char* kStagedSuffix = ".new.tmp";
constexpr const char* kAsideSuffix = ".old.tmp";
constexpr std::size_t kPathSize = 512;

int WithSuffix(char* out, std::size_t size, const char* target, const char* suffix) {
  if (!out || !target || !*target) return 0;
  const int n = std::snprintf(out, size, "%s%s", target, suffix);
  return n >= 0 && static_cast<std::size_t>(n) < size;
}

}  // namespace

std::string StemOfFolderEntry(const std::string& name, const char* suffix) {
  const std::size_t m = std::strlen(suffix);
  if (name.size() <= m || strcasecmp(name.c_str() + name.size() - m, suffix) != 0) return {};
  std::string stem = name.substr(0, name.size() - m);
  return IsPlainFolderName(stem.c_str()) ? stem : std::string();
}

namespace {

// The whole staged copy goes in: the old one aside, the new one in, then
// the old one deleted.
int SwapIn(const char* target, const char* staged, const char* aside) {
  // A link or a file in target's place is no copy to keep: it goes as what
  // it is, never renamed or followed.
  if (plat::PathExists(target) && !IsRealFolder(target) && !RemoveDirEntry(target)) {
    ADeleteDir(staged);
    return 0;
  }
  const bool hadTarget = plat::PathExists(target);
  if (hadTarget && !RenameFile(target, aside)) {
    ADeleteDir(staged);
    return 0;
  }
  if (!RenameFile(staged, target)) {
    // With the old copy still aside the whole new one must stay for the
    // recovery; it goes only once the old one is back.
    if (hadTarget && !RenameFile(aside, target)) return 0;
    ADeleteDir(staged);
    return 0;
  }
  // The new copy is in place, and a journal of the old one is void. An old
  // copy left by a failed delete goes at the next recovery, and so does
  // that journal: the old copy aside tells the recovery it is void.
  if (DropFolderJournal(target) && hadTarget) ADeleteDir(aside);
  return 1;
}

// The staged and aside paths of target, after bringing target back to one
// whole copy.
int PrepareSwap(const char* target, char* staged, char* aside) {
  if (!MakeStagedFolderPath(staged, kPathSize, target) || !MakeAsideFolderPath(aside, kPathSize, target)) {
    SetLastError("ERROR (ReplaceFolder): Path too long");
    return 0;
  }
  // Changes a journal committed belong to the old copy and go in first.
  // Those that cannot (a damaged list, a change that cannot be made) are
  // void once the new copy is in; but a journal that another running engine
  // holds keeps its folder from being replaced under it.
  if (!RecoverFolderSwap(target)) return 0;
  EJournalLeft left = EJournalLeft::kNone;
  return RecoverFolderJournal(target, &left) || left != EJournalLeft::kHeld;
}

}  // namespace

int ReplaceFolder(const char* target, const std::function<bool(const char* folder)>& fill) {
  char staged[kPathSize], aside[kPathSize];
  if (!PrepareSwap(target, staged, aside)) return 0;
  if (!MakeDir(staged) || (fill && !fill(staged))) {
    ADeleteDir(staged);
    return 0;
  }
  return SwapIn(target, staged, aside);
}

int SwapInFolder(const char* made, const char* target) {
  char staged[kPathSize], aside[kPathSize];
  if (!made || !plat::IsDirectory(made) || !PrepareSwap(target, staged, aside)) return 0;
  // Until the old copy goes aside, a staged copy is dropped by a recovery.
  if (!RenameFile(made, staged)) return 0;
  return SwapIn(target, staged, aside);
}

int MakeStagedFolderPath(char* out, std::size_t size, const char* target) {
  return WithSuffix(out, size, target, kStagedSuffix);
}

int MakeAsideFolderPath(char* out, std::size_t size, const char* target) {
  return WithSuffix(out, size, target, kAsideSuffix);
}

int ReplaceFolderWithCopy(const char* source, const char* target) {
  if (!source || !plat::IsDirectory(source)) {
    SetLastError("ERROR (ReplaceFolderWithCopy): %s is no folder", source ? source : "");
    return 0;
  }
  return ReplaceFolder(target, [source](const char* staged) { return ACopyDir(source, staged) != 0; });
}

int RecoverFolderSwap(const char* target) {
  char staged[kPathSize], aside[kPathSize];
  if (!MakeStagedFolderPath(staged, sizeof staged, target) || !MakeAsideFolderPath(aside, sizeof aside, target)) {
    SetLastError("ERROR (RecoverFolderSwap): Path too long");
    return 0;
  }
  // A link or a file under the name of a copy (or, while one is there, in
  // target's place) is no copy: it goes as what it is, never renamed into
  // target's place.
  const bool underWay = plat::PathExists(aside) || plat::PathExists(staged);
  const char* const entries[] = {aside, staged, underWay ? target : ""};
  for (const char* entry : entries) {
    if (*entry && plat::PathExists(entry) && !IsRealFolder(entry) && !RemoveDirEntry(entry)) {
      SetLastError("ERROR (RecoverFolderSwap): Could not delete %s", entry);
      return 0;
    }
  }
  bool replaced = plat::PathExists(aside) && plat::PathExists(target);
  if (plat::PathExists(aside) && !plat::PathExists(target)) {
    // Cut short between the two renames.
    replaced = plat::PathExists(staged) && RenameFile(staged, target);
    if (!replaced && !RenameFile(aside, target)) {
      SetLastError("ERROR (RecoverFolderSwap): Could not put %s back", target);
      return 0;
    }
  }
  // A journal of target cut short is older than the replacement, which
  // recovers journals before it begins: with the new copy in, its changes
  // are void; with the old one back, they are the old copy's to finish.
  if (replaced && !DropFolderJournal(target)) return 0;
  if (plat::PathExists(aside) && !ADeleteDir(aside)) return 0;
  if (plat::PathExists(staged) && !ADeleteDir(staged)) return 0;
  return 1;
}

int RecoverFolderSwaps(const char* parent) {
  std::vector<plat::DirEntry> entries;
  if (!parent || !plat::ListDir(parent, entries)) return 1;  // nothing there to recover
  int ok = 1;
  for (const plat::DirEntry& e : entries) {
    std::string stem = StemOfFolderEntry(e.name, kAsideSuffix);
    if (stem.empty()) stem = StemOfFolderEntry(e.name, kStagedSuffix);
    if (stem.empty()) continue;
    char target[kPathSize];
    if (!JoinFolderPath(target, sizeof target, parent, stem.c_str()) || !RecoverFolderSwap(target)) ok = 0;
  }
  return ok;
}

}  // namespace orvel
