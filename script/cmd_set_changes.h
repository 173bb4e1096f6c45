// What the commands that make and replace frames, tiles, sounds, vector
// frames and vector tiles share: the path of a data-set file a script names,
// and the reversal record of a change.
#pragma once

#include <cstdint>

#include "script/rev_record.h"

namespace orvel {

class CBArray;
class CGame;
class CScriptEngine;

constexpr int kDataSetPathSize = 512;
// "DATA<n>\<name>"; false for a name that leaves the folder, which counts as
// a file that cannot be opened.
bool DataSetPath(const CGame& game, const char* name, char (&path)[kDataSetPathSize]);
// A cell-array file of the data set into out; false when it cannot be read.
bool LoadDataSetArray(const CGame& game, const char* name, CBArray* out);

// The failure line of a record that could not be made, under the command's
// name; "Could not add reverse record to list" under addCommand when given.
int RecordFailure(CScriptEngine& engine, const char* command, RevRecordResult result,
                  const char* addCommand = nullptr);

// The end of a make: a record that the object was made, unless "-NOREV".
// 1, or 0 after the failure line.
int KeepCreated(CGame& game, CScriptEngine& engine, const char* command, std::uint8_t kind, std::uint16_t id,
                bool noRev, const char* addCommand = nullptr);

// The end of a replace: the old object is freed for good, or kept by the
// reversal record. 1, or 0 after the failure line.
template <class T, class Free>
int KeepReplaced(CGame& game, CScriptEngine& engine, const char* command, std::uint16_t id, T* old, bool noRev,
                 Free free, const char* addCommand = nullptr) {
  if (noRev) {
    free(old);
    return 1;
  }
  const RevRecordResult r = RecordReplaced(game, id, old);
  return r == RevRecordResult::kRecorded ? 1 : RecordFailure(engine, command, r, addCommand);
}

}  // namespace orvel
