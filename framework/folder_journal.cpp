#include "framework/folder_journal.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "framework/dir_ops.h"
#include "framework/file_utils.h"
#include "framework/folder_swap.h"
#include "framework/last_error.h"
#include "framework/safe_file_writer.h"
#include "platform/platform.h"

namespace orvel {
namespace {

constexpr const char* kStageSuffix = ".journal.tmp";
// The list of changes inside the staging folder: no file the engine keeps
// in a save folder has this name.
constexpr const char* kListName = "%commit";
constexpr const char* kListTag = "ORVEL FOLDER JOURNAL V1";
// The file this engine holds locked in a staging folder of its own, so
// that another engine's recovery leaves the folder alone.
constexpr const char* kHeldName = "%held";
constexpr std::size_t kPathSize = 512;
// At most this many changes go into one commit (a save of every map the
// memory ring holds makes about 1300), so a list is read in bounded memory.
constexpr std::size_t kMaxChanges = 16384;

using Names = std::vector<std::string>;

struct Changes {
  bool replace = false;
  Names written;  // staged files, moved into the folder
  Names removed;  // files of the folder that go
};

struct OpenJournal {
  std::string folder, key, stage;
  Changes changes;
  bool failed = false;
  bool kept = false;       // no journal holds it open: the next one takes it up
  bool committed = false;  // its list is in place, but not all of it is made
  plat::FileLock held;     // the lock on the staging folder's kHeldName
  plat::FileStamp heldStamp;  // which file that is
};

std::unique_ptr<OpenJournal> gOpen;

// A path in its Windows form, as a key: "/" for "\", lower case, no
// trailing separator (folder lookups ignore case, so keys do too).
std::string Key(const std::string& path) {
  std::string key = path;
  for (char& c : key) c = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  while (key.size() > 1 && key.back() == '/') key.pop_back();
  return key;
}

bool Listed(const Names& names, const std::string& name) {
  return std::any_of(names.begin(), names.end(),
                     [&](const std::string& n) { return strcasecmp(n.c_str(), name.c_str()) == 0; });
}

void Unlist(Names& names, const std::string& name) {
  names.erase(std::remove_if(names.begin(), names.end(),
                             [&](const std::string& n) { return strcasecmp(n.c_str(), name.c_str()) == 0; }),
              names.end());
}

// The name of path within the open journal's folder, or empty when the
// journal does not cover it.
std::string CoveredName(const char* path) {
  if (!gOpen || !path) return {};
  const std::string given = path;
  const std::size_t slash = given.find_last_of("/\\");
  if (slash == std::string::npos || Key(given.substr(0, slash)) != gOpen->key) return {};
  return given.substr(slash + 1);
}

bool Join(char* out, const std::string& folder, const std::string& name) {
  if (JoinFolderPath(out, kPathSize, folder.c_str(), name.c_str())) return true;
  SetLastError("ERROR (CFolderJournal): Path too long");
  return false;
}

std::string StageOf(const char* folder) { return std::string(folder) + kStageSuffix; }

// Whether name can be one change of the journal of folder: a plain entry of
// the folder other than the list, whose paths in the folder and in the
// staging folder both fit. The writers stage nothing else, and the recovery
// refuses a list that names anything else before it changes a thing.
bool IsChangeName(const std::string& folder, const std::string& stage, const char* name) {
  char path[kPathSize];
  return IsPlainFolderName(name) && strcasecmp(name, kListName) != 0 && strcasecmp(name, kHeldName) != 0 &&
         JoinFolderPath(path, sizeof path, folder.c_str(), name) &&
         JoinFolderPath(path, sizeof path, stage.c_str(), name);
}

bool WriteList(const OpenJournal& j) {
  if (j.changes.written.size() + j.changes.removed.size() > kMaxChanges) {
    SetLastError("ERROR (CFolderJournal): Too many changes of %s", j.folder.c_str());
    return false;
  }
  char path[kPathSize];
  if (!Join(path, j.stage, kListName)) return false;
  CSafeFileWriter writer;
  std::FILE* f = writer.Open(path);
  bool ok = f && std::fprintf(f, "%s\n", kListTag) > 0;
  if (ok && j.changes.replace) ok = std::fputs("REPLACE\n", f) >= 0;
  for (const std::string& n : j.changes.written) ok = ok && std::fprintf(f, "W %s\n", n.c_str()) > 0;
  for (const std::string& n : j.changes.removed) ok = ok && std::fprintf(f, "D %s\n", n.c_str()) > 0;
  ok = ok && std::fputs("END\n", f) >= 0;
  if (ok && writer.Commit()) return true;
  SetLastError("ERROR (CFolderJournal): Could not commit %s", j.folder.c_str());
  return false;
}

// The list a commit left for folder; false when it is not one whole list
// of changes that can all be made.
bool ReadList(const char* path, const std::string& folder, const std::string& stage, Changes& out) {
  std::FILE* f = FOpenChecked(path, "rb");
  if (!f) return false;
  char line[kPathSize];
  bool tagged = ReadCutLine(f, line, sizeof line) && std::strcmp(line, kListTag) == 0;
  bool ended = false;
  while (tagged && !ended && ReadCutLine(f, line, sizeof line)) {
    const char* name = line + 2;
    if (std::strcmp(line, "END") == 0) {
      ended = true;
    } else if (std::strcmp(line, "REPLACE") == 0) {
      out.replace = true;
    } else if ((line[0] == 'W' || line[0] == 'D') && line[1] == ' ' && IsChangeName(folder, stage, name) &&
               out.written.size() + out.removed.size() < kMaxChanges) {
      (line[0] == 'W' ? out.written : out.removed).push_back(name);
    } else {
      tagged = false;
    }
  }
  std::fclose(f);
  return tagged && ended;
}

struct NoCase {
  bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};
using Listing = std::map<std::string, plat::DirEntry, NoCase>;

Listing ListOf(const std::string& folder) {
  Listing listing;
  std::vector<plat::DirEntry> entries;
  if (plat::ListDir(folder.c_str(), entries))
    for (const plat::DirEntry& e : entries) listing.emplace(e.name, e);
  return listing;
}

bool IsPlainEntry(const Listing& listing, const std::string& name) {
  const auto it = listing.find(name);
  return it != listing.end() && !it->second.isDirectory && !it->second.isLink;
}

// Whether the changes of a list found at start can all be made without
// following a link: the folder is one of its own (or, for a replacement,
// which takes whatever stands there away, anything or nothing), and each
// file to move in is a plain file in the staging folder or, moved by an
// earlier run, in the folder. A commit of this engine lists nothing else.
bool CanApply(const std::string& folder, const std::string& stage, const Changes& c) {
  const bool real = IsRealFolder(folder.c_str());
  if (!real && !c.replace && plat::PathExists(folder.c_str())) {
    SetLastError("ERROR (RecoverFolderJournal): %s is no folder of its own, but a link or a file", folder.c_str());
    return false;
  }
  const Listing staged = ListOf(stage), in = real ? ListOf(folder) : Listing();
  for (const std::string& n : c.written) {
    if (IsPlainEntry(staged, n) || (!staged.count(n) && IsPlainEntry(in, n))) continue;
    SetLastError("ERROR (RecoverFolderJournal): The list of changes of %s moves in %s, which is no plain file in %s "
                 "or in %s",
                 folder.c_str(), n.c_str(), stage.c_str(), folder.c_str());
    return false;
  }
  return true;
}

// Puts the committed changes into folder. Every step can be repeated, so a
// recovery after a kill half-way simply runs it again.
int Apply(const std::string& folder, const std::string& stage, const Changes& c) {
  char from[kPathSize], to[kPathSize];
  // A link (or a file) in the folder's place holds nothing of the folder: a
  // replacement takes it away, as ADeleteDir takes a link, and makes the
  // folder; nothing else is ever made through it.
  if (c.replace && plat::PathExists(folder.c_str()) && !IsRealFolder(folder.c_str()) && !RemoveDirEntry(folder.c_str())) {
    SetLastError("ERROR (CFolderJournal): Could not delete %s", folder.c_str());
    return 0;
  }
  if (!IsRealFolder(folder.c_str()) && !MakeDir(folder.c_str())) {
    SetLastError("ERROR (CFolderJournal): Could not create %s", folder.c_str());
    return 0;
  }
  if (c.replace) {
    std::vector<plat::DirEntry> entries;
    if (!plat::ListDir(folder.c_str(), entries)) {
      SetLastError("ERROR (CFolderJournal): Could not list %s", folder.c_str());
      return 0;
    }
    for (const plat::DirEntry& e : entries) {
      if (e.name == "." || e.name == ".." || Listed(c.written, e.name)) continue;
      if (!Join(to, folder, e.name)) return 0;
      if (!(e.isDirectory && !e.isLink ? ADeleteDir(to) : RemoveFile(to))) {
        SetLastError("ERROR (CFolderJournal): Could not delete %s", to);
        return 0;
      }
    }
  }
  for (const std::string& n : c.removed) {
    if (!Join(to, folder, n)) return 0;
    if (plat::PathExists(to) && !RemoveFile(to)) {
      SetLastError("ERROR (CFolderJournal): Could not delete %s", to);
      return 0;
    }
  }
  for (const std::string& n : c.written) {
    if (!Join(from, stage, n) || !Join(to, folder, n)) return 0;
    // Gone from the staging folder: moved by an earlier run.
    if (plat::PathExists(from) && !RenameFile(from, to)) {
      SetLastError("ERROR (CFolderJournal): Could not rename %s to %s", from, to);
      return 0;
    }
  }
  if (!Join(from, stage, kListName)) return 0;
  // The renames must be on the disk before the list that would finish them
  // goes: a power cut in between then still finds the list. (A folder that
  // cannot be synced is no reason to keep the change from being made.)
  plat::SyncFolder(folder.c_str());
  if (!RemoveFile(from)) {
    SetLastError("ERROR (CFolderJournal): Could not delete %s", from);
    return 0;
  }
  return 1;
}

// Takes the lock that marks the new staging folder of j as this engine's.
bool HoldStage(OpenJournal& j) {
  char path[kPathSize];
  if (!Join(path, j.stage, kHeldName)) return false;
  j.held = plat::LockFile(path);
  if (j.held && plat::GetFileStamp(path, j.heldStamp)) return true;
  SetLastError("ERROR (CFolderJournal): Could not hold %s", j.stage.c_str());
  return false;
}

// Whether the staging folder of j is still the one this engine holds: the
// same file (not one of the same name made since) is locked there.
bool StillHeld(const OpenJournal& j) {
  char path[kPathSize];
  plat::FileStamp now;
  return Join(path, j.stage, kHeldName) && plat::GetFileStamp(path, now) && now.device == j.heldStamp.device &&
         now.inode == j.heldStamp.inode;
}

// Ends a journal of this engine: its lock is let go, and with remove its
// staging folder goes (what stays behind goes at the next recovery).
void CloseStage(std::unique_ptr<OpenJournal> j, bool remove) {
  // The lock goes first: some systems delete no folder with a file open.
  j->held.reset();
  if (remove) ADeleteDir(j->stage.c_str());
}

// Makes the rest of the open journal's commit; 1 when it is all in.
int FinishCommitted() {
  if (!Apply(gOpen->folder, gOpen->stage, gOpen->changes)) return 0;
  CloseStage(std::move(gOpen), true);
  return 1;
}

}  // namespace

CFolderJournal::~CFolderJournal() { Abandon(); }

int CFolderJournal::Begin(const char* folder, bool replace) {
  notice_.clear();
  if (open_) {
    SetLastError("ERROR (CFolderJournal): Journal already open");
    return 0;
  }
  if (!folder || !*folder) {
    SetLastError("ERROR (CFolderJournal): No folder");
    return 0;
  }
  if (gOpen && Key(folder) != gOpen->key) {
    SetLastError("ERROR (CFolderJournal): A journal of %s is open", gOpen->folder.c_str());
    return 0;
  }
  // A commit not all made yet goes in before anything new is staged.
  if (gOpen && gOpen->committed && !FinishCommitted()) return 0;
  if (gOpen && gOpen->kept && !StillHeld(*gOpen)) {
    // Something took the kept changes away with their staging folder: what
    // is read from now on is the folder's, and a new staging folder goes on.
    notice_ = "The staging folder " + gOpen->stage +
              " was gone, with the changes kept since the last save; it is made again";
    CloseStage(std::move(gOpen), false);
  }
  if (gOpen) {
    if (gOpen->kept && replace) {
      // A folder made anew holds nothing of what was kept for the old one.
      if (!DropKeptJournal(folder)) return 0;
    } else if (gOpen->kept) {
      gOpen->kept = false;
      open_ = tookUp_ = true;
      joined_ = false;
      return 1;
    } else {
      gOpen->changes.replace = gOpen->changes.replace || replace;
      open_ = joined_ = true;
      return 1;
    }
  }
  if (!RecoverFolderSwap(folder)) return 0;
  EJournalLeft left = EJournalLeft::kNone;
  // A folder made anew does without a list of changes that cannot be read.
  if (!RecoverFolderJournal(folder, &left) && !(replace && left == EJournalLeft::kDamaged && DropFolderJournal(folder)))
    return 0;
  // Changes are never made through a link in the folder's place; one that
  // replaces the folder takes the link away (Apply).
  if (!replace && plat::PathExists(folder) && !IsRealFolder(folder)) {
    SetLastError("ERROR (CFolderJournal): %s is no folder of its own, but a link or a file", folder);
    return 0;
  }
  auto j = std::make_unique<OpenJournal>();
  j->folder = folder;
  j->key = Key(folder);
  j->stage = StageOf(folder);
  j->changes.replace = replace;
  if (!MakeDir(j->stage.c_str())) {
    SetLastError("ERROR (CFolderJournal): Could not create %s", j->stage.c_str());
    return 0;
  }
  if (!HoldStage(*j)) {
    CloseStage(std::move(j), true);
    return 0;
  }
  gOpen = std::move(j);
  open_ = true;
  joined_ = tookUp_ = false;
  return 1;
}

int CFolderJournal::Commit() {
  if (!open_) return 0;
  open_ = false;
  if (joined_) {
    joined_ = false;
    return 1;
  }
  if (!gOpen) return 0;
  if (gOpen->failed) {
    SetLastError("ERROR (CFolderJournal): A change of %s failed", gOpen->folder.c_str());
    Release();
    return 0;
  }
  if (!WriteList(*gOpen)) {
    Release();
    return 0;
  }
  tookUp_ = false;
  gOpen->committed = true;
  gOpen->kept = false;
  // The list, and the staged files beside it, are on the disk before any
  // of them is moved into the folder.
  plat::SyncFolder(gOpen->stage.c_str());
  // Not all made: the journal stays, committed, and reads go through it.
  return FinishCommitted() ? 1 : kCommittedPending;
}

int CFolderJournal::Keep() {
  if (!open_) return 0;
  open_ = false;
  if (joined_) {
    joined_ = false;
    return 1;
  }
  tookUp_ = false;
  if (!gOpen) return 0;
  gOpen->kept = true;
  gOpen->failed = false;
  return 1;
}

void CFolderJournal::Abandon() {
  if (!open_) return;
  open_ = false;
  if (joined_) {
    joined_ = false;
    if (gOpen) gOpen->failed = true;
    return;
  }
  Release();
}

void CFolderJournal::Release() {
  const bool keep = tookUp_;
  tookUp_ = false;
  if (!gOpen) return;
  // Changes kept before this journal began are the running game's, and a
  // failed write of its own must not lose them; each file staged since is
  // whole.
  if (keep) {
    gOpen->kept = true;
    gOpen->failed = false;
    return;
  }
  CloseStage(std::move(gOpen), true);
}

bool StagedFilePath(const char* path, std::string& staged) {
  const std::string name = CoveredName(path);
  if (name.empty()) return false;
  staged.clear();
  // A name that can be no change (the list's own, or none the folder can
  // hold) is never written, nor is anything once the list is in place; the
  // empty path makes the write fail.
  if (gOpen->committed || !IsChangeName(gOpen->folder, gOpen->stage, name.c_str())) return true;
  char joined[kPathSize];
  if (Join(joined, gOpen->stage, name)) staged = joined;
  return true;
}

void NoteStagedWrite(const char* path) {
  const std::string name = CoveredName(path);
  if (name.empty()) return;
  Unlist(gOpen->changes.removed, name);
  if (!Listed(gOpen->changes.written, name)) gOpen->changes.written.push_back(name);
}

bool JournaledReadPath(const char* path, std::string& read) {
  const std::string name = CoveredName(path);
  if (name.empty()) return false;
  read.clear();
  // The staged copy goes by the name it was written under.
  for (const std::string& written : gOpen->changes.written) {
    if (strcasecmp(written.c_str(), name.c_str()) != 0) continue;
    char joined[kPathSize];
    if (!Join(joined, gOpen->stage, written)) return true;
    // Of a commit not all made, a file no longer staged is in its place.
    if (gOpen->committed && !plat::PathExists(joined)) return false;
    read = joined;
    return true;
  }
  return Listed(gOpen->changes.removed, name) || gOpen->changes.replace;
}

int RemoveJournaledFile(const char* path) {
  const std::string name = CoveredName(path);
  if (name.empty()) return !FileExists(path) || RemoveFile(path);
  if (gOpen->committed || !IsChangeName(gOpen->folder, gOpen->stage, name.c_str())) return 0;
  // A write staged under the name is no longer listed, so it never moves.
  Unlist(gOpen->changes.written, name);
  if (!Listed(gOpen->changes.removed, name)) gOpen->changes.removed.push_back(name);
  return 1;
}

namespace {

// The staging folder of a journal cut short, or whatever stands in its place,
// taken away; a link goes as a link.
int DropStage(const std::string& stage, const char* who) {
  if (RemoveDirEntry(stage.c_str())) return 1;
  SetLastError("ERROR (%s): Could not delete %s", who, stage.c_str());
  return 0;
}

// Whether folder may have a journal cut short: the journal open now is none.
bool MayHaveJournalCutShort(const char* folder) { return folder && *folder && !(gOpen && Key(folder) == gOpen->key); }

// Whether the staging folder stage (a folder, not a link) is held by another
// engine that runs now; the reason goes to gLastError.
bool HeldElsewhere(const std::string& stage, const char* who) {
  char held[kPathSize];
  if (!Join(held, stage, kHeldName) || !plat::IsFileLocked(held)) return false;
  SetLastError("ERROR (%s): %s is held by another running engine", who, stage.c_str());
  return true;
}

int Left(EJournalLeft* left, EJournalLeft why) {
  if (left) *left = why;
  return 0;
}

}  // namespace

int RecoverFolderJournal(const char* folder, EJournalLeft* left) {
  if (left) *left = EJournalLeft::kNone;
  if (!folder || !*folder) return 1;
  // This engine's own journal reads whole; a commit of it not all made yet
  // is tried again.
  if (!MayHaveJournalCutShort(folder)) {
    if (gOpen->committed) FinishCommitted();
    return 1;
  }
  const std::string stage = StageOf(folder);
  if (!plat::PathExists(stage.c_str())) return 1;
  char list[kPathSize], heldPath[kPathSize];
  if (!Join(list, stage, kListName) || !Join(heldPath, stage, kHeldName)) return Left(left, EJournalLeft::kBlocked);
  // No staging folder at all but a link or a file in its place, never
  // followed.
  if (!IsRealFolder(stage.c_str()))
    return DropStage(stage, "RecoverFolderJournal") || Left(left, EJournalLeft::kBlocked);
  if (HeldElsewhere(stage, "RecoverFolderJournal")) return Left(left, EJournalLeft::kHeld);
  // Never committed: the folder is as it was.
  if (!FileExists(list)) return DropStage(stage, "RecoverFolderJournal") || Left(left, EJournalLeft::kBlocked);
  Changes changes;
  if (!ReadList(list, folder, stage, changes)) {
    SetLastError("ERROR (RecoverFolderJournal): Broken list of changes %s", list);
    return Left(left, EJournalLeft::kDamaged);
  }
  if (!CanApply(folder, stage, changes)) return Left(left, EJournalLeft::kDamaged);
  // Held while the changes are made, so that an engine started meanwhile
  // does not make them too. Anything but a plain file in the lock file's
  // place is no engine's: it goes.
  plat::FileLock held = TakeLockFile(heldPath);
  if (!held) {
    // Taken meanwhile by an engine just started; else the lock file itself
    // is in the way (read-only, say), which says nothing of an engine.
    if (HeldElsewhere(stage, "RecoverFolderJournal")) return Left(left, EJournalLeft::kHeld);
    SetLastError("ERROR (RecoverFolderJournal): Could not hold %s: %s", heldPath, plat::SystemErrorText().c_str());
    return Left(left, EJournalLeft::kBlocked);
  }
  const int applied = Apply(folder, stage, changes);
  held.reset();
  if (!applied) return Left(left, EJournalLeft::kBlocked);
  // What is left is no change any more; a recovery takes it away should
  // this fail.
  ADeleteDir(stage.c_str());
  return 1;
}

int DropKeptJournal(const char* folder) {
  if (!gOpen || !gOpen->kept || !folder || Key(folder) != gOpen->key) return 1;
  std::unique_ptr<OpenJournal> j = std::move(gOpen);
  j->held.reset();
  return DropStage(j->stage, "DropKeptJournal");
}

bool FolderJournalPending(const char* folder) {
  return gOpen && gOpen->committed && folder && Key(folder) == gOpen->key;
}

void ReleaseFolderJournal(const char* folder) {
  DropKeptJournal(folder);
  // A commit not all made stays for the recovery, which another engine may
  // run once this one lets it go.
  if (FolderJournalPending(folder)) CloseStage(std::move(gOpen), false);
}

int DropFolderJournal(const char* folder) {
  if (!MayHaveJournalCutShort(folder)) return 1;
  const std::string stage = StageOf(folder);
  if (!plat::PathExists(stage.c_str())) return 1;
  if (IsRealFolder(stage.c_str()) && HeldElsewhere(stage, "DropFolderJournal"))
    return 0;
  return DropStage(stage, "DropFolderJournal");
}

int RecoverFolders(const char* parent, JournaledFolder journaled, std::vector<JournalLeft>* left) {
  int ok = RecoverFolderSwaps(parent);
  std::vector<plat::DirEntry> entries;
  if (!parent || !plat::ListDir(parent, entries)) return ok;
  for (const plat::DirEntry& e : entries) {
    // Only the folders that the engine journals have journals of its own;
    // any other staging folder is none of its making, and is left alone.
    const std::string stem = StemOfFolderEntry(e.name, kStageSuffix);
    if (stem.empty() || !journaled || !journaled(stem.c_str())) continue;
    char folder[kPathSize];
    EJournalLeft why = EJournalLeft::kNone;
    if (!Join(folder, parent, stem)) {
      ok = 0;
    } else if (!RecoverFolderJournal(folder, &why)) {
      ok = 0;
      if (left) left->push_back({folder, why, LastErrorReason()});
    }
  }
  return ok;
}

}  // namespace orvel
