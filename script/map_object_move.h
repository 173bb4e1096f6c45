// Moving one map object's grid entry to another cell, shared by the script
// commands that move objects (MoveMapObj, SetMapCreatures).
#pragma once

namespace orvel {

class CGame;
class CMapObject;
class CScriptEngine;

// The object's own entry leaves its cell for (x, y), the overlay follows and
// the object's cell becomes (x, y); a hidden object only changes its cell.
// The caller has checked that (x, y) lies on the map. Failures print
// "SCRIPT ERROR (<command>): ..." and fail the command (0); a failed redraw
// of the old cell is printed only.
int MoveMapObjectEntry(CGame& game, CScriptEngine& engine, const char* command, CMapObject& object, int kind,
                       int x, int y);

}  // namespace orvel
