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
// Like the other folder operations these never print; they leave their
// reason in gLastError.
#pragma once

#include <string>

namespace orvel {

class CFolderJournal {
 public:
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
  // replace they are dropped first). 0 on failure.
  int Begin(const char* folder, bool replace = false);
  // Commits and applies the changes. 0 when nothing was committed (the
  // folder is as it was) or when the changes were committed but could not
  // all be applied yet (the next recovery applies the rest).
  int Commit();
  // Keeps the changes staged, uncommitted, for the next journal on the
  // folder to take up (a joined journal: as Commit). 1, or 0 when none is
  // open.
  int Keep();
  // Drops every staged change; the folder stays as it was. Changes kept
  // before and taken up here stay kept, with the files written since.
  void Abandon();

 private:
  // Ends the journal uncommitted: changes it took up are kept again, else
  // they go.
  void Release();

  bool open_ = false;
  bool joined_ = false;
  bool tookUp_ = false;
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
// Removes the file path (nothing there is no failure); while an open or kept
// journal covers its folder, at the journal's commit instead, dropping a
// write of it staged before. 1, or 0 when the removal failed.
int RemoveJournaledFile(const char* path);

// Finishes (when its list of changes is in place) or drops (when not) a
// journal of folder that a kill cut short. 1 when nothing is left to do.
int RecoverFolderJournal(const char* folder);
// Drops a journal of folder that a kill cut short, committed or not: its
// changes belong to the copy of the folder that a folder replacement has
// since put aside. 1 when none is left.
int DropFolderJournal(const char* folder);
// Brings every folder of parent back to one whole copy: the journals and
// the folder replacements (RecoverFolderSwaps) that a kill cut short.
int RecoverFolders(const char* parent);

}  // namespace orvel
