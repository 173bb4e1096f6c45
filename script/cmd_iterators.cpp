// Script commands that walk an area cell by cell and draw over one:
// StartCircleIterator, SetTargetCircleIterator, EndCircleIterator,
// CheckTarget, FXCircleIterator, FXCircleIteratorEx, StartSLineIterator,
// SetTargetSLineIterator and CheckIncap. The running iterator lives in
// scriptObject under its own kind; any other kind held there is no iterator.
#include <cstdint>
#include <new>

#include "graphics/standard_fx.h"
#include "graphics/tile.h"
#include "script/cmd_table.h"
#include "script/s_line_iterator.h"
#include "script/script_engine.h"
#include "script/script_line.h"
#include "world/circle_iterator.h"
#include "world/creature.h"
#include "world/game.h"
#include "world/pc.h"

namespace orvel {
namespace {

// Cells off the map that one SetTargetCircleIterator passes over before it
// gives up for this call.
constexpr int kMaxOffMapCells = 255;

// scriptObject gets its iterator together with one of these functions. The cast restores the real
// type, because deleting through void* would be undefined; each function must be paired with the
// kind it casts to.
void FreeCircle(void* object) { delete static_cast<CCircleIterator*>(object); }
void FreeLine(void* object) { delete static_cast<CSLineIterator*>(object); }

// The upper bounds are exclusive: on a map 64 cells wide, x runs from 0 to 63.
bool OnMap(const CGame& game, int x, int y) { return x >= 0 && y >= 0 && x < game.mapWidth && y < game.mapHeight; }

// "PC" or "TARGET" (exact case) into a cell; false for any other word.
bool PositionOfWord(const CGame& game, const char* word, int* x, int* y, bool* isTarget = nullptr) {
  if (IsWord(word, "PC")) {
    *x = game.pcX;
    *y = game.pcY;
    // The flag is optional: commands that need just the cell leave the pointer null.
    if (isTarget) *isTarget = false;
    return true;
  }
  if (IsWord(word, "TARGET")) {
    *x = game.scriptObjX;
    *y = game.scriptObjY;
    if (isTarget) *isTarget = true;
    return true;
  }
  // The outputs are untouched here, so a caller must test the result before using them.
  return false;
}

// Only an iterator is given up; any other kind is left for its owner.
void EndIteratorIfAny(CGame& game) {
  // The kind is checked first because Clear by itself would not tell an iterator from another
  // object held in the slot.
  const auto kind = game.scriptObject.GetKind();
  if (kind == ScriptObjectSlot::Kind::kCircleIterator || kind == ScriptObjectSlot::Kind::kLineIterator)
    game.scriptObject.Clear();
}

// Centre, radius (1 to maxRadius) and centre flag of the two FX commands;
// 0 after the failure line.
int ReadFXCircle(const CGame& game, CScriptEngine& engine, const CScriptLine& line, const char* command, int* x,
                 int* y, int* radius, int* withCenter) {
  bool isTarget = false;
  // The word chosen also sets the centre flag: TARGET gives withCenter 1 and PC gives 0.
  if (!PositionOfWord(game, line.GetArg(0), x, y, &isTarget))
    return ScriptFail(engine, "SCRIPT ERROR (%s): Invalid position %s", command, line.GetArg(0));
  *radius = ScriptNumber(line.GetArg(1));
  // The limit is 8 for both FX commands, while StartCircleIterator accepts a radius of at most 5.
  if (*radius < 1 || *radius > 8) return ScriptFail(engine, "SCRIPT ERROR (%s): Invalid range %d", command, *radius);
  *withCenter = isTarget ? 1 : 0;
  return 1;
}

}  // namespace

// Builds a circle iterator around the player or the current target and leaves it in scriptObject.
// SetTargetCircleIterator then steps it one cell per call, and EndCircleIterator can drop it
// early.
int CmdStartCircleIterator(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 2) return ArgUnderrun(engine, "StartCircleIterator");
  int x = 0, y = 0;
  if (!PositionOfWord(game, line.GetArg(0), &x, &y))
    return ScriptFail(engine, "SCRIPT ERROR (StartCircleIterator): Invalid position %s", line.GetArg(0));
  const std::int8_t radius = static_cast<std::int8_t>(ScriptNumber(line.GetArg(1)));
  if (radius < 1 || radius > 5) return ScriptFail(engine, "SCRIPT ERROR (StartCircleIterator): Invalid range %d", radius);
  // The nothrow form returns null when memory runs out, so the failure can be reported as a script
  // error instead of an exception.
  auto* iterator = new (std::nothrow) CCircleIterator;
  if (!iterator) return ScriptFail(engine, "SCRIPT ERROR (StartCircleIterator): Could not create iterator object");
  if (!iterator->Init(1, radius)) {
    // scriptObject does not own the iterator yet, so it has to be freed here or it would leak.
    delete iterator;
    return ScriptFail(engine, "SCRIPT ERROR (StartCircleIterator): Could not init iterator");
  }
  // The centre is fixed now. Stepping the iterator later overwrites scriptObjX and scriptObjY, but
  // that does not move a circle started on TARGET.
  iterator->SetCenter(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
  // From here on scriptObject owns the iterator and frees it through FreeCircle.
  game.scriptObject.SetCircleIterator(iterator, FreeCircle);
  return 1;
}

// Moves the target to the next cell of the circle that lies on the map. A script calls it
// repeatedly, doing its work on each cell, until the circle is used up and the jump to the tag
// ends the loop.
int CmdSetTargetCircleIterator(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "SetTargetCircleIterator");
  CCircleIterator* iterator = game.scriptObject.GetCircleIterator();
  if (!iterator) return ScriptFail(engine, "SCRIPT ERROR (SetTargetCircleIterator): Iterator not created");
  for (int n = 0; n < kMaxOffMapCells; ++n) {
    std::int16_t x = 0, y = 0;
    const int result = iterator->Next(&x, &y);
    if (result == 1) {
      // A circle near the edge reaches past the map; such cells are passed over so that the target
      // stays on a real cell.
      if (!OnMap(game, x, y)) continue;
      game.scriptObjX = x;
      game.scriptObjY = y;
      return 1;
    }
    // The circle is finished. The iterator is dropped before the jump, so another call without a
    // new start reports that none was created.
    if (result == 3) {
      game.scriptObject.Clear();
      return JumpTag(engine, "SetTargetCircleIterator", ScriptWord(line.GetArg(0)));
    }
    return ScriptFail(engine, "SCRIPT ERROR (SetTargetCircleIterator): Error in iterator");
  }
  // Reached after 255 off-map cells in a row. The target keeps its old place, and the iterator
  // stays in the slot, so the next call goes on from there.
  return 1;
}

// Ends a line iterator as well as a circle, and succeeds quietly when neither is running.
int CmdEndCircleIterator(CGame& game, CScriptEngine&, const CScriptLine&) {
  EndIteratorIfAny(game);
  return 1;
}

// Tests the current target cell against the option words in order and jumps to the tag if none of
// those tested fails. With no options at all it jumps straight away.
int CmdCheckTarget(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "CheckTarget");
  const std::uint16_t tag = ScriptWord(line.GetArg(0));
  const int tx = game.scriptObjX, ty = game.scriptObjY;
  ScriptOptions options(line, 1);
  while (options.Next()) {
    // Reset for each option, so a condition that held earlier cannot carry a later one.
    bool holds = false;
    if (options.Is("-CREATURE")) {
      holds = game.GetCreatureAt(tx, ty, 0) != nullptr;
    } else if (options.Is("-CILOS")) {
      const CCircleIterator* iterator = game.scriptObject.GetCircleIterator();
      if (!iterator) return ScriptFail(engine, "SCRIPT ERROR (CheckTarget): Iterator not created");
      // The first ring always sees its centre.
      if (iterator->GetRadius() < 2) break;
      // Sight is measured from the circle's centre to the target, not from the player. This is why
      // -CILOS needs a circle iterator and fails with a line iterator in the slot.
      std::int16_t cx = 0, cy = 0;
      iterator->GetCenter(&cx, &cy);
      // CheckLineOfSight reports through this variable. It starts at 1, and a value of 2
      // afterwards makes the condition false.
      int sight = 1;
      game.CheckLineOfSight(&sight, cx, cy, tx, ty);
      holds = sight != 2;
    } else if (options.Is("-PC")) {
      holds = tx == game.pcX && ty == game.pcY;
    } else if (options.Is("-VIEW")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "CheckTarget", "-VIEW");
      const int tile = game.GetTileResolved(tx, ty);
      // Compares view classes, not tile numbers, so different tiles of one class give the same
      // answer.
      holds = game.GetTileViewClass(tile) == ParseViewClass(options.Value(0));
    } else if (options.Is("-POS")) {
      if (!options.Take(2)) return ArgUnderrun(engine, "CheckTarget", "-POS");
      holds = game.scriptObjX == ScriptShortWrapped(options.Value(0)) && game.scriptObjY == ScriptShortWrapped(options.Value(1));
    } else {
      return InvalidOption(engine, "CheckTarget", options.Word());
    }
    // A condition that does not hold is no error: 1 lets the script carry on without the jump.
    if (!holds) return 1;
  }
  return JumpTag(engine, "CheckTarget", tag);
}

// Draws one effect over a whole circle in a single call, without placing an iterator in
// scriptObject. The tile and the sound stay 0 unless an option sets them.
int CmdFXCircleIterator(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 3) return ArgUnderrun(engine, "FXCircleIterator");
  int x = 0, y = 0, radius = 0, withCenter = 0;
  // ReadFXCircle has already reported the problem, so 0 is returned without a second message.
  if (!ReadFXCircle(game, engine, line, "FXCircleIterator", &x, &y, &radius, &withCenter)) return 0;
  int tile = 0, sound = 0;
  ScriptOptions options(line, 2);
  while (options.Next()) {
    if (options.Is("-TILE")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "FXCircleIterator", "-TILE");
      tile = ScriptWord(options.Value(0));
    } else if (options.Is("-SOUND")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "FXCircleIterator", "-SOUND");
      sound = ScriptWord(options.Value(0));
    } else {
      return InvalidOption(engine, "FXCircleIterator", options.Word());
    }
  }
  if (!game.FXCircleIterator(x, y, radius, withCenter, tile, sound))
    return ScriptFail(engine, "SCRIPT ERROR (FXCircleIterator): Error in FX function");
  return 1;
}

// Like FXCircleIterator, but it collects the settings in a CFXDef, which gives the script control
// over type, mode, colour and mask mode too.
int CmdFXCircleIteratorEx(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 3) return ArgUnderrun(engine, "FXCircleIteratorEx");
  int x = 0, y = 0, radius = 0, withCenter = 0;
  if (!ReadFXCircle(game, engine, line, "FXCircleIteratorEx", &x, &y, &radius, &withCenter)) return 0;
  // Options overwrite just the fields they name; the others keep what CFXDef starts with. The
  // object lives on the stack and is gone when the command returns.
  CFXDef def;
  ScriptOptions options(line, 2);
  while (options.Next()) {
    if (options.Is("-FXTYPE")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "FXCircleIteratorEx", "-FXTYPE");
      // Three similar words fill three different fields: -FXTYPE sets type, -TYPE sets mode and
      // -FTYPE sets maskMode.
      def.type = ScriptByteWrapped(options.Value(0));
    } else if (options.Is("-TYPE")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "FXCircleIteratorEx", "-TYPE");
      def.mode = ScriptByteWrapped(options.Value(0));
    } else if (options.Is("-COLOR")) {
      // The three parts come as one group, in the order red, green, blue, so a line with fewer
      // values is refused.
      if (!options.Take(3)) return ArgUnderrun(engine, "FXCircleIteratorEx", "-COLOR");
      def.red = ScriptByteWrapped(options.Value(0));
      def.green = ScriptByteWrapped(options.Value(1));
      def.blue = ScriptByteWrapped(options.Value(2));
    } else if (options.Is("-TILE")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "FXCircleIteratorEx", "-TILE");
      def.tile = ScriptWord(options.Value(0));
    } else if (options.Is("-SOUND")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "FXCircleIteratorEx", "-SOUND");
      def.sound = ScriptWord(options.Value(0));
    } else if (options.Is("-FTYPE")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "FXCircleIteratorEx", "-FTYPE");
      def.maskMode = ScriptByteWrapped(options.Value(0));
    } else {
      return InvalidOption(engine, "FXCircleIteratorEx", options.Word());
    }
  }
  if (!game.FXCircleIterator(x, y, radius, withCenter, &def))
    return ScriptFail(engine, "SCRIPT ERROR (FXCircleIteratorEx): Error in FX function");
  return 1;
}

// Sets up a straight walk from the player or the target in one of four directions.
// SetTargetSLineIterator then advances it a cell per call.
int CmdStartSLineIterator(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 3) return ArgUnderrun(engine, "StartSLineIterator");
  int x = 0, y = 0;
  if (!PositionOfWord(game, line.GetArg(0), &x, &y))
    return ScriptFail(engine, "SCRIPT ERROR (StartSLineIterator): Invalid position %s", line.GetArg(0));
  const char* dirWord = line.GetArg(1);
  // The position of a letter is the direction number: N 0, E 1, S 2, W 3. The step tables below
  // and the iterator's Init use the same number, so the order must not change on its own.
  static const char kLetters[] = "NESW";
  int direction = -1;
  // Just the first letter is compared, in upper case, so "NORTH" works like "N". A null word skips
  // the loop and leaves the direction at -1.
  for (int d = 0; d < 4 && dirWord; ++d)
    if (dirWord[0] == kLetters[d]) direction = d;
  if (direction < 0) return ScriptFail(engine, "SCRIPT ERROR (StartSLineIterator): Invalid direction %s", dirWord);
  std::int16_t distance = 0;
  // MAP takes the map's full size along the line: N and S are even and use the height, E and W are
  // odd and use the width.
  if (IsWord(line.GetArg(2), "MAP"))
    distance = static_cast<std::int16_t>(direction % 2 == 0 ? game.mapHeight : game.mapWidth);
  else
    distance = ScriptShortWrapped(line.GetArg(2));
  if (distance < 1) return ScriptFail(engine, "SCRIPT ERROR (StartSLineIterator): Invalid distance %d", distance);
  ScriptOptions options(line, 3);
  while (options.Next()) {
    if (!options.Is("-NOSTART")) return InvalidOption(engine, "StartSLineIterator", options.Word());
    // y grows to the south, so N is a step of -1 in y.
    static const int kDx[] = {0, 1, 0, -1}, kDy[] = {-1, 0, 1, 0};
    // Moves the start one cell along the line so that the starting cell itself is left out: from
    // (10, 10) going E the walk begins at (11, 10). The distance is not shortened.
    x += kDx[direction];
    y += kDy[direction];
  }
  auto* iterator = new (std::nothrow) CSLineIterator;
  if (!iterator) return ScriptFail(engine, "SCRIPT ERROR (StartSLineIterator): Could not create iterator object");
  if (!iterator->Init(static_cast<std::uint8_t>(direction), distance)) {
    // Not yet owned by scriptObject, so a failed Init must free it here.
    delete iterator;
    return ScriptFail(engine, "SCRIPT ERROR (StartSLineIterator): Could not init iterator");
  }
  iterator->SetStart(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
  // Ownership passes to scriptObject together with the matching FreeLine.
  game.scriptObject.SetLineIterator(iterator, FreeLine);
  return 1;
}

// Puts the target on the next cell of the line. The walk ends when the iterator runs out, or at
// the first off-map cell that cannot be resolved to one on the map.
int CmdSetTargetSLineIterator(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "SetTargetSLineIterator");
  CSLineIterator* iterator = game.scriptObject.GetLineIterator();
  if (!iterator) return ScriptFail(engine, "SCRIPT ERROR (SetTargetSLineIterator): Iterator not created");
  std::int16_t sx = 0, sy = 0;
  const int result = iterator->Next(&sx, &sy);
  if (result == 1) {
    // Copied to int because ResolveOffMapPos takes int pointers and may replace both values with
    // the wrapped cell.
    int x = sx, y = sy;
    // Off the map, only a wrapping border keeps the line going.
    if (OnMap(game, x, y) || (game.ResolveOffMapPos(&x, &y, nullptr) == 0 && OnMap(game, x, y))) {
      game.scriptObjX = static_cast<std::int16_t>(x);
      game.scriptObjY = static_cast<std::int16_t>(y);
      return 1;
    }
  } else if (result != 2) {
    return ScriptFail(engine, "SCRIPT ERROR (SetTargetSLineIterator): Error in iterator");
  }
  // Both ways of ending meet here: the distance is used up, or the line has left the map. The
  // iterator is freed first, then the script leaves its loop through the tag.
  game.scriptObject.Clear();
  return JumpTag(engine, "SetTargetSLineIterator", ScriptWord(line.GetArg(0)));
}

// Jumps when extra turns are pending or the player's creature has a nonzero sleep value. Without a
// player, extraTurns alone decides.
int CmdCheckIncap(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "CheckIncap");
  const CCreature* me = game.pc ? game.pc->creature.get() : nullptr;
  if (game.extraTurns != 0 || (me && me->sleep != 0)) return JumpTag(engine, "CheckIncap", ScriptWord(line.GetArg(0)));
  return 1;
}

}  // namespace orvel
