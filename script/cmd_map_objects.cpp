// Script commands that put the current map's objects on the map, take them
// off, make them from definitions and move them: PlaceMapObj, PlaceMapItem,
// RemoveMapObj, MakeMapObj and MoveMapObj.
#include <memory>
#include <new>

#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "script/cmd_table.h"
#include "script/map_object_move.h"
#include "script/script_commands.h"
#include "script/script_engine.h"
#include "script/script_line.h"
#include "world/creature.h"
#include "world/game.h"
#include "world/item.h"
#include "world/keyword_tables.h"
#include "world/location.h"
#include "world/q_map.h"
#include "world/treasure_ex_table.h"

namespace orvel {
namespace {

// The item reference type that a trap sets, as the object list's TRAP: key.
constexpr std::uint8_t kRefTrap = 1;

// "Creature" 1 to "Item" 4 in exact case; 0 for any other word.
int KindOfWord(const char* word) {
  // A word's place here plus one is used as the kObj number by KindList and the grid calls, so
  // "Location" at index 2 gives 3. Changing the order would send a command to another kind's list.
  static const char* const kWords[] = {"Creature", "Vehicle", "Location", "Item"};
  for (int i = 0; i < 4; ++i)
    if (IsWord(word, kWords[i])) return i + 1;
  return 0;
}

// The pointer is borrowed from the game's own list. It is null both for a kind without a list and
// for a list that has not been created, so callers test it before use.
CVPList* KindList(const CGame& game, int kind) {
  switch (kind) {
    case kObjCreature: return game.creatures.get();
    case kObjVehicle: return game.vehicles.get();
    case kObjLocation: return game.locations.get();
    case kObjItem: return game.items.get();
    default: return nullptr;
  }
}

// The object in a slot, without the list's range line.
CMapObject* ObjectInSlot(const CGame& game, int kind, int id) {
  // Ids count from 1 and GetByIndex counts from 0, so id 1 reads index 0. The result is null when
  // the list or the object is absent.
  CVPList* list = KindList(game, kind);
  return list ? static_cast<CMapObject*>(list->GetByIndex(id - 1)) : nullptr;
}

// The upper bounds are exclusive: on a map 50 wide, x may be 0 to 49.
bool OnMap(const CGame& game, int x, int y) { return x >= 0 && y >= 0 && x < game.mapWidth && y < game.mapHeight; }

// Its own grid entry, wherever it lies in the cell's stack.
CQMapEntry* EntryOf(const CGame& game, const CMapObject& object, int kind) {
  // The search uses the object's stored x, y and listId, so it has to run before a move writes new
  // coordinates into the object.
  return game.qmap ? game.qmap->FindEntry(object.x, object.y, kind, object.listId) : nullptr;
}

// The steps run in a fixed order: test the cell, create, read the options, enter the list, then
// enter the grid. Until the last one succeeds the unique_ptr owns the creature, so an early return
// destroys it.
int MakeCreature(CGame& game, CScriptEngine& engine, const CScriptLine& line, std::uint16_t defId, int x, int y) {
  // An occupied cell is no script error: the line returns 1 and reports the refusal through
  // kStateInc. Only a creature is asked for here, while MakeLocation wants the whole cell empty.
  if (game.qmap && game.qmap->GetTop(x, y, kObjCreature)) {
    DbgLogPlain("DBG (MakeMapObj Creature): Could not complete operation, %d %d not empty", x, y);
    engine.state = kStateInc;
    return 1;
  }
  // The fifth argument is optional and is told from an option by its first character. "Creature 12
  // 5 6 40 -D" takes 40 as npcDefId and reads options from index 5; "Creature 12 5 6 -D" reads
  // them from index 4.
  int first = 4;
  std::uint16_t npcDefId = 0;
  const char* fifth = line.GetArg(4);
  if (fifth && fifth[0] != '-') {
    npcDefId = ScriptWord(fifth);
    first = 5;
  }
  std::unique_ptr<CCreature> c(game.CreateCreature(defId, npcDefId));
  if (!c) return ScriptFail(engine, "SCRIPT ERROR (MakeMapObj Creature): Failed to create object");
  game.SetCreatureHome(c.get(), x, y);
  std::uint16_t slot = 0;
  // Options are read before the creature enters the list or the grid, so a bad word can simply
  // return without taking anything out again.
  for (ScriptOptions opt(line, first); opt.Next();) {
    if (opt.Is("-D") || opt.Is("-DELAY")) {
      // Each occurrence adds one, so "-D -D" raises the delay by 2.
      ++c->delay;
    } else if (opt.Is("-ENEMY")) {
      c->aiMode = kAIAttack;
      c->attitude |= CCreature::kAttPlayer;
    } else if (opt.Is("-ID")) {
      if (!opt.Take(1)) return ArgUnderrun(engine, "MakeMapObj Creature", "-ID");
      // Slot 0 means no fixed slot, so "-ID 0" acts like leaving the option out and AddGrow picks
      // the place.
      slot = ScriptWord(opt.Value(0));
    } else {
      return InvalidOption(engine, "MakeMapObj Creature", opt.Word());
    }
  }
  CVPList* list = game.creatures.get();
  if (!list) return ScriptFail(engine, "SCRIPT ERROR (MakeMapObj Creature): Could not add to list");
  // From here position is the slot actually used: the one asked for, or the one AddGrow writes
  // into it.
  int position = slot;
  if (slot != 0) {
    // An occupied slot is refused: replacing it would orphan the creature
    // there while its grid entry still names the slot.
    if (list->GetByIndex(slot - 1) || !list->Set(slot, c.get()))
      return ScriptFail(engine, "SCRIPT ERROR (MakeMapObj Creature): Could not add to list at %d", slot);
  } else if (!list->AddGrow(&position, c.get(), 10) || position > UINT16_MAX) {
    // listId has 16 bits, so position 65536 would be stored as 0 and name no slot. Such an entry
    // is cleared again. Position was 0 before AddGrow, so a positive value is one that AddGrow
    // wrote.
    if (position > 0) list->Set(position, nullptr);
    return ScriptFail(engine, "SCRIPT ERROR (MakeMapObj Creature): Could not add to list");
  }
  // The slot is stored before the push because the grid entry refers to the creature by it.
  c->listId = static_cast<std::uint16_t>(position);
  if (!game.PushCreatureToMap(c.get())) {
    // Off the grid it would be a creature nobody can meet: it goes again.
    list->Set(position, nullptr);
    // x and y come unchecked from the script, so they are tested before the overlay is touched.
    // The creature itself is still owned here, which lets the message below read its coordinates.
    if (OnMap(game, x, y)) game.UpdateCellOverlay(x, y);
    return ScriptFail(engine, "SCRIPT ERROR (MakeMapObj Creature): Could not push to map at %d %d", c->x, c->y);
  }
  // The list and the grid now refer to the creature. Without the release, the unique_ptr would
  // delete it on return and leave both pointing at freed memory.
  c.release();
  game.needRedraw = 1;
  return 1;
}

int MakeLocation(CGame& game, CScriptEngine& engine, const CScriptLine& line, std::uint16_t defId, int x, int y) {
  if (game.qmap && !game.qmap->IsCellEmpty(x, y)) {
    DbgLogPlain("DBG (MakeMapObj Location): Could not complete operation, %d %d not empty", x, y);
    engine.state = kStateInc;
    return 1;
  }
  CLocation* l = game.CreateApplyLocation(defId, x, y);
  if (!l) return ScriptFail(engine, "SCRIPT ERROR (MakeMapObj Location): Failed to apply location to map");
  const int n = line.GetArgCount();
  // n is a count, so n >= 5 means that index 4 exists. An argument left out keeps whatever
  // CreateApplyLocation put in the field; with six arguments targetX is set and targetY is not.
  if (n >= 5) l->targetMap = ScriptWord(line.GetArg(4));
  // Only printed: the location stays and the line goes on.
  if (l->targetMap == 0 && n < 7) PrintLine("SCRIPT ERROR (MakeMapObj Location): Argument underrun");
  if (n >= 6) l->targetX = ScriptShortWrapped(line.GetArg(5));
  if (n >= 7) l->targetY = ScriptShortWrapped(line.GetArg(6));
  game.needRedraw = 1;
  return 1;
}

// The arguments of "-TRTAB" from index i (past the option word) build the
// item's table; i ends at the first argument that is no entry.
int MakeItemTable(CScriptEngine& engine, const CScriptLine& line, CItem& item, int& i) {
  // The least accepted is a size and two more words, as in "2 TYPE" with its value. For "Item 9 5
  // 6 -TRTAB 1 A 7 3", i is 5 and n is 9, which leaves four.
  const int n = line.GetArgCount();
  if (n - i < 3) return ArgUnderrun(engine, "MakeMapObj Item", "TRTAB");
  if (item.HasObject())
    return ScriptFail(engine, "SCRIPT ERROR (MakeMapObj Item TRTAB): Object reference already in use");
  const std::int16_t size = ScriptShortWrapped(line.GetArg(static_cast<std::int16_t>(i++)));
  if (size < 1) return ScriptFail(engine, "SCRIPT ERROR (MakeMapObj Item TRTAB): Invalid size %d", size);
  // The nothrow form returns null when memory runs out, which is what the next line tests. If Init
  // fails, the unique_ptr still frees the table.
  std::unique_ptr<CTreasureExTable> made(new (std::nothrow) CTreasureExTable);
  if (!made) return ScriptFail(engine, "SCRIPT ERROR (MakeMapObj Item TRTAB): Could not create table object");
  if (!made->Init(size)) return ScriptFail(engine, "SCRIPT ERROR (MakeMapObj Item TRTAB): Could not init table");
  // The table is handed to the item before it is filled, and the raw pointer only serves to fill
  // it. An error further down leaves it on the item with the entries added so far.
  CTreasureExTable* table = made.release();
  item.SetTreasure(table);
  int next = 0;
  // "TYPE" takes one value and "A" takes two. Any other word, such as "-Q", ends the loop with i
  // still on it, so that MakeItem reads it as its next option.
  while (i < n) {
    const char* word = line.GetArg(static_cast<std::int16_t>(i));
    if (IsWord(word, "TYPE")) {
      if (i + 1 >= n) return ArgUnderrun(engine, "MakeMapObj Item TRTAB", "TYPE");
      table->type = ParseTreasureTableType(line.GetArg(static_cast<std::int16_t>(i + 1)));
      i += 2;
    } else if (IsWord(word, "A")) {
      // The last value sits at i + 2 and must be below n: with "A" at index 6 and nine arguments,
      // index 8 is the last one there.
      if (i + 2 >= n) return ArgUnderrun(engine, "MakeMapObj Item TRTAB", "A");
      std::unique_ptr<CTreasureExEntry> entry(new (std::nothrow) CTreasureExEntry);
      if (!entry) return ScriptFail(engine, "SCRIPT ERROR (MakeMapObj Item TRTAB A): Could not create entry object");
      entry->kind = kTreasureExA;
      entry->id = ScriptWord(line.GetArg(static_cast<std::int16_t>(i + 1)));
      entry->base = ScriptNumber(line.GetArg(static_cast<std::int16_t>(i + 2)));
      // The id is copied first because the entry is moved into Add, and the failure message can no
      // longer read it from there.
      const std::uint16_t id = entry->id;
      if (!table->Add(next++, std::move(entry)))
        return ScriptFail(engine, "SCRIPT ERROR (MakeMapObj Item TRTAB A): Could not add entry object for ID %d", id);
      i += 3;
    } else {
      break;
    }
  }
  return 1;
}

int MakeItem(CGame& game, CScriptEngine& engine, const CScriptLine& line, std::uint16_t defId, int x, int y) {
  // Items may pile up, but not on a creature, vehicle or location.
  const CQMapEntry* top = game.qmap ? game.qmap->GetTop(x, y, 0) : nullptr;
  // The test is a range, so it relies on vehicle lying between creature and location in the kObj
  // numbering. Only the top entry is looked at; an empty cell or an item on top lets the new item
  // through.
  if (top && top->kind >= kObjCreature && top->kind <= kObjLocation) {
    DbgLogPlain("DBG (MakeMapObj Item): Could not complete operation, %d %d not empty", x, y);
    engine.state = kStateInc;
    return 1;
  }
  // The item is already on the map when this returns and the pointer is not owned here, so the
  // error returns below have nothing to free.
  CItem* item = game.CreateApplyItem(defId, x, y);
  if (!item) return ScriptFail(engine, "SCRIPT ERROR (MakeMapObj Item): Failed to apply item to map");
  // This is set before the options are read, because the new item has to be drawn even if one of
  // them fails.
  game.needRedraw = 1;
  // The item stays when a later option fails, so it starts as one unit.
  std::int32_t quantity = 1;
  item->count = quantity;
  const int n = line.GetArgCount();
  // The body moves i itself, past each word and its value, and MakeItemTable moves it on through
  // its reference.
  for (int i = 4; i < n;) {
    const char* word = line.GetArg(static_cast<std::int16_t>(i++));
    if (IsWord(word, "-Q") || IsWord(word, "-REF") || IsWord(word, "-TRAP")) {
      if (i >= n) return ArgUnderrun(engine, "MakeMapObj Item", word);
      const char* value = line.GetArg(static_cast<std::int16_t>(i++));
      // IsWord has already narrowed the word to three, so its second letter is enough to tell them
      // apart: Q, R, and T for "-TRAP".
      if (word[1] == 'Q') {
        quantity = ScriptNumber(value);
      } else if (word[1] == 'R') {
        item->refId = ScriptWord(value);
      } else {
        item->refId2 = ScriptWord(value);
        item->refType = kRefTrap;
      }
    } else if (IsWord(word, "-TRTAB")) {
      if (!MakeItemTable(engine, line, *item, i)) return 0;
    } else {
      return InvalidOption(engine, "MakeMapObj Item", word);
    }
  }
  // The quantity is written only after all options were accepted. "-Q 5 -REF 9" ends with 5 units,
  // while "-Q 5" followed by an unknown word leaves 1.
  item->count = quantity;
  return 1;
}

}  // namespace

int MoveMapObjectEntry(CGame& game, CScriptEngine& engine, const char* command, CMapObject& object, int kind,
                       int x, int y) {
  // The old cell is kept because the overlay calls at the end still need it after the object's
  // coordinates have changed.
  const int ox = object.x, oy = object.y;
  if (object.hidden) {
    // Off the map it has no entry; it shows up at the new cell when placed.
    object.x = static_cast<std::int16_t>(x);
    object.y = static_cast<std::int16_t>(y);
    return 1;
  }
  CQMapEntry* entry = EntryOf(game, object, kind);
  int depth = 0;
  // Index 0 stands for failure, both for a missing entry and for a failed unlink. A missing grid
  // also ends here, since EntryOf then returns null and qmap is not dereferenced.
  const int index = entry ? game.qmap->UnlinkEntry(&depth, ox, oy, entry, false) : 0;
  if (!index) return ScriptFail(engine, "SCRIPT ERROR (%s): Could not remove object from %d %d", command, ox, oy);
  // If the new cell refuses the entry, the same index and entry go back to the old one. The
  // object's coordinates are changed only after this point, so they still match the old cell.
  if (!game.qmap->PushEntry(x, y, index, entry)) {
    game.qmap->PushEntry(ox, oy, index, entry);
    return ScriptFail(engine, "SCRIPT ERROR (%s): Could not place object at %d %d", command, x, y);
  }
  object.x = static_cast<std::int16_t>(x);
  object.y = static_cast<std::int16_t>(y);
  game.needRedraw = 1;
  // Only an object that was shown carries its tile along; one that lay under
  // another shows at once on its new cell, and its old cell looks the same.
  const bool moved = depth == 0 ? game.MoveOverlayTile(ox, oy, x, y) != 0 : game.UpdateCellOverlay(x, y) != 0;
  if (!moved)
    return ScriptFail(engine, "SCRIPT ERROR (%s): Could not move object from %d %d to %d %d", command, ox, oy, x, y);
  // When the object lay on top, whatever was under it is now uncovered and needs drawing. A
  // failure here is only printed, since the move itself is done.
  if (depth == 0 && !game.UpdateCellOverlay(ox, oy))
    PrintLineF("SCRIPT ERROR (%s): Could not draw next object at %d %d", command, ox, oy);
  return 1;
}

int CmdPlaceMapObj(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 2) return ArgUnderrun(engine, "PlaceMapObj");
  int first = 0, last = 0;
  ScriptIdRange(line.GetArg(1), &first, &last);
  const int kind = KindOfWord(line.GetArg(0));
  if (kind == 0) return ScriptFail(engine, "SCRIPT ERROR (PlaceMapObj): Invalid type \"%s\"", line.GetArg(0));
  // Both ends of the range belong to it. Work is done id by id, so a failure at 5 in a range of 3
  // to 8 leaves 3 and 4 placed.
  for (int id = first; id <= last; ++id) {
    CMapObject* object = ObjectInSlot(game, kind, id);
    if (!object) return ScriptFail(engine, "SCRIPT ERROR (PlaceMapObj): Placement failed");
    // One already on the map stays as it is: a second entry would leave a
    // stale one behind when it moves.
    if (!object->hidden) continue;
    if (!game.UnhideMapObject(kind, id)) {
      // The flag is set again so that a later PlaceMapObj tries this object once more instead of
      // skipping it as already shown.
      object->hidden = 1;
      return ScriptFail(engine, "SCRIPT ERROR (PlaceMapObj): Placement failed");
    }
  }
  game.needRedraw = 1;
  return 1;
}

int CmdPlaceMapItem(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "PlaceMapItem");
  int first = 0, last = 0;
  ScriptIdRange(line.GetArg(0), &first, &last);
  for (int id = first; id <= last; ++id) {
    CItem* item = game.items ? static_cast<CItem*>(game.items->Get(id)) : nullptr;
    if (!item) return ScriptFail(engine, "SCRIPT ERROR (PlaceMapItem): Could not get item object %d", id);
    // "-POS" writes straight into the item, so the old cell is saved first. It is needed to take
    // the old entry off the grid and to put the item back after a refusal.
    const std::int16_t oldX = item->x, oldY = item->y;
    // The options are read afresh for each id, so every item in the range gets the same position.
    for (ScriptOptions opt(line, 1); opt.Next();) {
      if (!opt.Is("-POS")) return InvalidOption(engine, "PlaceMapItem", opt.Word());
      if (!opt.Take(2)) return ArgUnderrun(engine, "PlaceMapItem", "-POS");
      const std::int16_t x = ScriptShortWrapped(opt.Value(0)), y = ScriptShortWrapped(opt.Value(1));
      // A negative coordinate keeps the present one: an item at 4 3 given x -1 and y 7 goes to 4
      // 7.
      if (x >= 0) item->x = x;
      if (y >= 0) item->y = y;
    }
    // An item already on the map moves: its old entry goes first, and comes
    // back when the new cell refuses it.
    const bool shown = !item->hidden && game.RemoveCellObject(oldX, oldY, kObjItem, id);
    if (!game.PushItemToMap(item)) {
      item->x = oldX;
      item->y = oldY;
      // The item counts as hidden unless it was shown before and its old cell takes it back, so
      // the flag agrees with the grid.
      if (!shown || !game.PushItemToMap(item)) item->hidden = 1;
      return ScriptFail(engine, "SCRIPT ERROR (PlaceMapItem): Could not push item %d to map", id);
    }
    item->hidden = 0;
  }
  game.needRedraw = 1;
  return 1;
}

int CmdRemoveMapObj(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 2) return ArgUnderrun(engine, "RemoveMapObj");
  const char* kindWord = line.GetArg(0);
  const int kind = KindOfWord(kindWord);
  if (kind == 0) return ScriptFail(engine, "SCRIPT ERROR (RemoveMapObj): Invalid type \"%s\"", kindWord);
  int first = 0, last = 0;
  // "CPOS" picks the top object of the player's cell, and only if it is of the named kind. The
  // loop below then runs for that one id.
  if (IsWord(line.GetArg(1), "CPOS")) {
    const CQMapEntry* top = game.GetCellTopObject(game.pcX, game.pcY, 0, 0);
    if (!top || top->kind != kind)
      return ScriptFail(engine, "SCRIPT ERROR (RemoveMapObj): Could not remove current pos object for type %s",
                        kindWord);
    first = last = static_cast<std::uint16_t>(top->id);
  } else {
    ScriptIdRange(line.GetArg(1), &first, &last);
  }
  bool destroy = false, failOk = false;
  // All options are read before the first removal, so an unknown word leaves the map untouched.
  for (ScriptOptions opt(line, 2); opt.Next();) {
    if (opt.Is("-DELETE"))
      destroy = true;
    else if (opt.Is("-FAILOK"))
      failOk = true;
    else
      return InvalidOption(engine, "RemoveMapObj", opt.Word());
  }
  for (int id = first; id <= last; ++id) {
    // Id 0 stands for the script's current creature rather than a slot. Neither "-DELETE" nor
    // "-FAILOK" has an effect on this branch.
    if (id == 0) {
      if (!game.scriptCreature) return ScriptFail(engine, "SCRIPT ERROR (RemoveMapObj): Could not get creature 0");
      if (kind != kObjCreature)
        return ScriptFail(engine, "SCRIPT ERROR (RemoveMapObj): Removal of current object unsupported for type %s",
                          kindWord);
      // RemoveCreature also clears the register, so no later line sees it.
      if (!game.RemoveCreature(game.scriptCreature))
        return ScriptFail(engine, "SCRIPT ERROR (RemoveMapObj): Could not remove current creature");
      continue;
    }
    // With "-FAILOK" a range of 4 to 6 goes on to 6 when 5 cannot be removed. Without it the line
    // stops at 5, and 4 stays removed.
    if (!game.RemoveMapObject(kind, id, destroy ? 1 : 0) && !failOk)
      return ScriptFail(engine, "SCRIPT ERROR (RemoveMapObj): Could not remove object %d", id);
  }
  game.needRedraw = 1;
  return 1;
}

int CmdMakeMapObj(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 4) return ArgUnderrun(engine, "MakeMapObj");
  const std::uint16_t defId = ScriptWord(line.GetArg(1));
  const int x = ScriptShortWrapped(line.GetArg(2)), y = ScriptShortWrapped(line.GetArg(3));
  const char* kindWord = line.GetArg(0);
  // Only the first letter counts here, unlike the exact words of KindOfWord. A null word is turned
  // into '\0' and ends in the default case.
  switch (kindWord ? kindWord[0] : '\0') {
    case 'C': return MakeCreature(game, engine, line, defId, x, y);
    case 'V':
      // A vehicle needs a fully empty cell, and no argument after y is read for it.
      if (game.qmap && !game.qmap->IsCellEmpty(x, y)) {
        DbgLogPlain("DBG (MakeMapObj Vehicle): Could not complete operation, %d %d not empty", x, y);
        engine.state = kStateInc;
        return 1;
      }
      if (!game.CreateApplyVehicle(defId, x, y))
        return ScriptFail(engine, "SCRIPT ERROR (MakeMapObj Vehicle): Failed to apply vehicle to map");
      game.needRedraw = 1;
      return 1;
    case 'L': return MakeLocation(game, engine, line, defId, x, y);
    case 'I': return MakeItem(game, engine, line, defId, x, y);
    default: return ScriptFail(engine, "SCRIPT ERROR (MakeMapObj): Invalid type: %s", kindWord ? kindWord : "");
  }
}

int CmdMoveMapObj(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 4) return ArgUnderrun(engine, "MoveMapObj");
  const int kind = KindOfWord(line.GetArg(0));
  if (kind == 0) return ScriptFail(engine, "SCRIPT ERROR (MoveMapObj): Invalid type \"%s\"", line.GetArg(0));
  const std::uint16_t id = ScriptWord(line.GetArg(1));
  CVPList* list = KindList(game, kind);
  auto* object = list ? static_cast<CMapObject*>(list->Get(id)) : nullptr;
  if (!object) return ScriptFail(engine, "SCRIPT ERROR (MoveMapObj): Could not get object %d", id);
  const int x = ScriptShortWrapped(line.GetArg(2)), y = ScriptShortWrapped(line.GetArg(3));
  // Tested before anything is taken off, so a move off the map leaves the
  // object where it was.
  if (!OnMap(game, x, y)) return ScriptFail(engine, "SCRIPT ERROR (MoveMapObj): Could not place object at %d %d", x, y);
  // The id and the target cell have been checked by now. MoveMapObjectEntry also deals with hidden
  // objects, which only get new coordinates.
  return MoveMapObjectEntry(game, engine, "MoveMapObj", *object, kind, x, y);
}

}  // namespace orvel
