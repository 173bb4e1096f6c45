/*
 * Turns a data-set number and a file name into a path, loads cell arrays from that path, and ends
 * a make command by recording the new object. KeepCreated passes a record that failed to
 * RecordFailure, which prints the line and gives the command its result.
 */
#include "script/cmd_set_changes.h"

#include <cstdio>

#include "framework/file_utils.h"
#include "graphics/b_array.h"
#include "script/script_protocol.h"
#include "world/game.h"

namespace orvel {

bool DataSetPath(const CGame& game, const char* name, char (&path)[kDataSetPathSize]) {
  if (!IsFolderRelativeName(name)) return false;
  // Data set 3 and name TILES give DATA3\TILES.
  const int n = std::snprintf(path, sizeof path, "DATA%d\\%s", game.dataSet, name);
  // snprintf returns the length it wanted, so 512 or more means a cut path and is refused.
  return n >= 0 && n < kDataSetPathSize;
}

bool LoadDataSetArray(const CGame& game, const char* name, CBArray* out) {
  char path[kDataSetPathSize];
  return DataSetPath(game, name, path) && out->Load(path) != 0;
}

int RecordFailure(CScriptEngine& engine, const char* command, RevRecordResult result, const char* addCommand) {
  // Only kNotAdded switches to the second name, and only when one was given.
  if (addCommand && result == RevRecordResult::kNotAdded) command = addCommand;
  return ScriptFail(engine, "SCRIPT ERROR (%s): %s", command, RevRecordFailureText(result));
}

int KeepCreated(CGame& game, CScriptEngine& engine, const char* command, std::uint8_t kind, std::uint16_t id,
                bool noRev, const char* addCommand) {
  if (noRev) return 1;
  const RevRecordResult r = RecordCreated(game, kind, id);
  return r == RevRecordResult::kRecorded ? 1 : RecordFailure(engine, command, r, addCommand);
}

}  // namespace orvel
