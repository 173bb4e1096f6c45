// Converting a save of an older save version: the data set's saveconv.dat
// lists, per old version, commands that rewrite the saved trigger states of
// maps whose trigger lists changed since. Also the version warning on load.
#pragma once

namespace orvel {

class CVPList;

struct CSaveConvCmd {
  enum Kind { kNone = 0, kType = 1, kVerLSize = 2, kInsert = 3 };
  int kind = kNone;
  char* text = nullptr;  // owned: the command's arguments
  CSaveConvCmd() = default;
  ~CSaveConvCmd();
  CSaveConvCmd(const CSaveConvCmd&) = delete;
  CSaveConvCmd& operator=(const CSaveConvCmd&) = delete;
};

// The commands of the DEF: block for the save version (null: no file, no
// matching block, a block of 0 commands, or a failure, which prints a line).
CVPList* LoadSaveConvList(const char* saveVersion, int dataSet);
void FreeSaveConvList(CVPList* list);
// One map's trigger state from source into target with the commands from
// *index up to the next TYPE; *index is left at that TYPE. 0 failed, 1
// converted (or no file), 2 the file was not of the expected version and was
// copied unchanged.
int ConvertTrigSave(CVPList* commands, const char* source, const char* target, int map, int* index);
// The whole save from source into target, stamped with newVersion; 1 done.
int ConvertSave(CVPList* commands, const char* source, const char* target, const char* newVersion);
// 0 failed, 1 converted into the slot of the data set, 2 cancelled or
// nothing to convert from, 3 not needed or not possible.
int CheckConvertSave(const char* saveFolder, const char* currentVersion, int dataSet);
// 1 go on, 2 the player cancels after the version warning.
int WarnSaveVersion(const char* saveFolder, const char* currentVersion);

}  // namespace orvel
