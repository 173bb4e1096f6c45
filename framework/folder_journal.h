// CFolderJournal: a set of changes to the files of one folder (the running
// game's slot) that reaches the folder whole or not at all, at the cost of
// the files that change, not of the whole folder.
//
// While a journal is open, every CSafeFileWriter aimed at a file directly in
// its folder writes into the staging folder "<folder>.journal.tmp" instead,
// and RemoveJournaledFile puts a removal off until the commit. Commit writes
// the list of the changes into the staging folder through the safe writer;
// the rename that puts that list in place is the one commit step. Only then
// are the staged files renamed into the folder and the removals made. A kill
// before the list is in leaves the folder as it was (the recovery drops the
// staging folder); a kill after it is rolled forward by the recovery, which
// finishes the renames and removals. Either way the folder holds the whole
// old set of files or the whole new one.
//
// A journal can also be kept instead of committed: its changes stay staged,
// read in place of the folder's files (JournaledReadPath), and reach the
// folder only with the commit of the next journal begun on it, which takes
// them up. Until then the folder stays as its last commit left it; a kill,
// or DropKeptJournal, drops them.
//
// A commit whose changes cannot all be made (a file that will not go, a
// folder where a file must) stays committed: reads go through it as through
// an open journal, never to the half-changed folder, and the next journal
// begun on the folder, or the next recovery, makes the rest first.
//
// While this engine has a journal of a folder, its staging folder holds a
// locked file, so that the recovery of another engine started on the same
// folder leaves it alone. The system drops the lock of a killed engine, and
// the next start recovers its journal as before.
//
// The folder is never reached through a link: a journal refuses a link in
// its folder's place, unless it replaces the folder, which takes the link
// away (as ADeleteDir does) and makes the folder; a recovery refuses a list
// of changes that would move in anything but a plain file (kDamaged).
//
// Like the other folder operations these never print; they leave their
// reason in gLastError.
#pragma once

#include <string>
#include <vector>

namespace orvel {

// What keeps the journal of a folder from being finished or dropped.
enum class EJournalLeft {
  kNone,     // nothing is left
  kHeld,     // another running engine holds it
  kDamaged,  // its list of changes is none that a commit writes (or one over a link)
  kBlocked,  // committed, but a change (or taking it away) cannot be made
};

// A journal that a recovery had to leave, with its reason.
struct JournalLeft {
  std::string folder;
  EJournalLeft why = EJournalLeft::kNone;
  std::string reason;  // as in gLastError, without its "ERROR (...): "
};

class CFolderJournal {
 public:
  // What Commit returns for changes committed that could not all be made.
  static constexpr int kCommittedPending = 2;

  CFolderJournal() = default;
  // A journal neither committed nor abandoned is abandoned.
  ~CFolderJournal();
  CFolderJournal(const CFolderJournal&) = delete;
  CFolderJournal& operator=(const CFolderJournal&) = delete;

  // Opens the journal on folder, after finishing or dropping one that a kill
  // left there. With replace, the commit also removes every entry of the
  // folder that the journal did not write, so the folder ends up holding the
  // journal's files only (the folder itself is made when missing). One
  // journal is open at a time: a second one on the same folder joins the
  // open one (its Commit then does nothing, its Abandon makes the open one's
  // Commit fail); one on another folder is refused. A journal kept on the
  // folder is taken up: its changes go in with this one's commit (with
  // replace they are dropped first). A commit of the folder not all made yet
  // is finished first; while it cannot be, the journal is refused. A journal
  // that a kill cut short is recovered; one that another running engine
  // holds refuses the journal, and so does a damaged list of changes, unless
  // the journal replaces the folder: it drops that list. 0 on failure.
  int Begin(const char* folder, bool replace = false);
  // Commits and applies the changes: 1 when they are in the folder, 0 when
  // nothing was committed (the folder is as it was), kCommittedPending when
  // they were committed but could not all be made yet (the reason in
  // gLastError): reads go through them, and the next journal of the folder
  // or the next recovery makes the rest.
  int Commit();
  // Keeps the changes staged, uncommitted, for the next journal on the
  // folder to take up (a joined journal: as Commit). 1, or 0 when none is
  // open.
  int Keep();
  // Drops every staged change; the folder stays as it was. Changes kept
  // before and taken up here stay kept, with the files written since.
  void Abandon();
  // What Begin found that the player should be told, or empty: the staging
  // folder of changes kept before was gone (with them), and was made anew.
  const std::string& Notice() const { return notice_; }

 private:
  // Ends the journal uncommitted: changes it took up are kept again, else
  // they go.
  void Release();

  bool open_ = false;
  bool joined_ = false;
  bool tookUp_ = false;
  std::string notice_;
};

// While an open or kept journal covers the folder of path (a file directly
// in it), staged becomes the path the file is written to instead and the
// result is true. Paths are compared in their Windows form, ignoring case.
bool StagedFilePath(const char* path, std::string& staged);
// Notes that the staged write of path is complete (the safe writer calls it
// after its rename), so the commit moves it into place.
void NoteStagedWrite(const char* path);
// Where a read of path finds the file while an open or kept journal has
// changed it: the staged copy, or an empty read when the journal removes it
// (or replaces the folder without writing it). False when no journal
// changed it: the file is read where it is.
bool JournaledReadPath(const char* path, std::string& read);
// Drops the changes kept on folder, uncommitted; the folder stays as its
// last commit left it. 1 when none are left.
int DropKeptJournal(const char* folder);
// Whether this engine's journal of folder is committed but not all made
// yet: the folder itself then holds a mix, which only reads through the
// journal make whole.
bool FolderJournalPending(const char* folder);
// Ends this engine's journal of folder: changes kept are dropped, and a
// commit not all made yet is left on the disk for a recovery to finish.
void ReleaseFolderJournal(const char* folder);
// Removes the file path (nothing there is no failure); while an open or kept
// journal covers its folder, at the journal's commit instead, dropping a
// write of it staged before. 1, or 0 when the removal failed.
int RemoveJournaledFile(const char* path);

// Finishes (when its list of changes is in place) or drops (when not) a
// journal of folder that a kill cut short; this engine's own commit not all
// made yet is tried again (reads go through it meanwhile). 1 when the folder
// reads as one whole copy; else 0 with the reason in gLastError and, in
// left, what kind of journal stays.
int RecoverFolderJournal(const char* folder, EJournalLeft* left = nullptr);
// Drops a journal of folder that a kill cut short, committed or not: its
// changes belong to the copy of the folder that a folder replacement has
// since put aside. 1 when none is left; 0 when it could not go or another
// running engine holds it.
int DropFolderJournal(const char* folder);
// Which folders of a parent (by name) the engine keeps journals of.
using JournaledFolder = bool (*)(const char* name);
// Brings every folder of parent back to one whole copy: the journals of the
// folders that journaled names, and the folder replacements
// (RecoverFolderSwaps), that a kill cut short. The journals that must stay
// are added to left. A staging folder of any other name is left alone.
int RecoverFolders(const char* parent, JournaledFolder journaled, std::vector<JournalLeft>* left = nullptr);

}  // namespace orvel
