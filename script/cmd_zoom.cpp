// Script commands that test and drive combat and zoom-map battles:
// CheckCombat, CheckZoom, CheckZM, InitZMEnemies, ExitZM, CreateZMEnemies,
// VerifyRE, CheckExitMapBuffer, EnterZM and SetZMRetreat.
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "framework/vpi_list.h"
#include "graphics/b_array.h"
#include "graphics/tile.h"
#include "graphics/tile_map.h"
#include "rules/enemy_groups.h"
#include "rules/random_enc_table.h"
#include "rules/terrain_group_table.h"
#include "script/cmd_table.h"
#include "script/script_commands.h"
#include "script/script_engine.h"
#include "script/script_line.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/keyword_tables.h"
#include "world/map_buffer.h"
#include "world/map_game_data.h"
#include "world/q_map.h"

namespace orvel {
namespace {

// The game's display mode for one lookup on another map's behalf.
class DisplayModeFor {
 public:
  // Saves the mode and switches it in one step. The destructor puts it back at the end of the
  // scope, also when the scope is left by a return, so the rest of the game does not see the
  // borrowed mode.
  DisplayModeFor(CGame& game, std::uint8_t mode) : game_(game), saved_(game.displayMode) { game.displayMode = mode; }
  ~DisplayModeFor() { game_.displayMode = saved_; }
  // A copy would restore the saved mode a second time, perhaps after it had been changed again, so
  // copying is ruled out.
  DisplayModeFor(const DisplayModeFor&) = delete;
  DisplayModeFor& operator=(const DisplayModeFor&) = delete;

 private:
  CGame& game_;
  std::uint8_t saved_;
};

// Pairs of a position list read from the arguments first .. first + count.
std::vector<std::uint16_t> ReadPairs(const CScriptLine& line, int first, int count) {
  // The count is of words, not of pairs: the arguments "3 4 5 6" need a count of 4 and give two
  // pairs in one flat list. Callers check beforehand that the count is even and at least 2.
  std::vector<std::uint16_t> pairs;
  pairs.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) pairs.push_back(ScriptWord(line.GetArg(static_cast<std::int16_t>(first + i))));
  return pairs;
}

}  // namespace

// Jumps to the tag in the second argument if the creature is not peaceful, and otherwise lets the
// script go on. Id 0 stands for the script's current creature.
int CmdCheckCombat(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 2) return ArgUnderrun(engine, "CheckCombat");
  const std::uint8_t id = ScriptByteWrapped(line.GetArg(0));
  const CCreature* c = nullptr;
  if (id == 0) {
    c = game.scriptCreature;
    if (!c) return ScriptFail(engine, "SCRIPT ERROR (CheckCombat): Current creature undefined");
  } else {
    c = game.creatures ? static_cast<const CCreature*>(game.creatures->Get(id)) : nullptr;
    // An id with no creature behind it is no error, as the creature may be gone; the script simply
    // goes on without the jump. Only a missing current creature is reported.
    if (!c) return 1;
  }
  if (game.IsNPCPeaceful(c)) return 1;
  return JumpTag(engine, "CheckCombat", ScriptWord(line.GetArg(1)));
}

int CmdCheckZoom(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 2) return ArgUnderrun(engine, "CheckZoom");
  const char* type = line.GetArg(0);
  // A leading "!" turns the test round and is then skipped, so that the word itself can be
  // compared.
  const bool negate = type && type[0] == '!';
  if (negate) ++type;
  bool holds = false;
  if (IsWord(type, "ATTACKTYPE"))
    holds = game.zoomBattleNow != 0;
  else if (IsWord(type, "ACTIVE"))
    holds = game.zoomEnemyCount != 0;
  else
    return ScriptFail(engine, "SCRIPT ERROR (CheckZoom): Invalid type \"%s\"", type ? type : "");
  // Jumps if exactly one of the two is true. With no enemies, "ACTIVE" does not jump and "!ACTIVE"
  // does; with three enemies it is the other way round.
  if (holds != negate) return JumpTag(engine, "CheckZoom", ScriptWord(line.GetArg(1)));
  return 1;
}

// Compares one field of the zoom-map subject with the second argument and jumps to the tag in the
// third if they are equal.
int CmdCheckZM(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 3) return ArgUnderrun(engine, "CheckZM");
  // Only the zoom-map subject is read; another kind held counts as none.
  const ZMScriptSubject* subject = game.scriptObject.GetZoomMapSubject();
  if (!subject) return ScriptFail(engine, "SCRIPT ERROR (CheckZM): Script target object undefined");
  const char* type = line.GetArg(0);
  std::uint16_t value = 0;
  if (IsWord(type, "PTerrain"))
    value = subject->pTerrain;
  else if (IsWord(type, "ETerrain"))
    value = subject->eTerrain;
  else if (IsWord(type, "TTile"))
    value = subject->tTile;
  else
    return ScriptFail(engine, "SCRIPT ERROR (CheckZM): Invalid type \"%s\"", type);
  if (ScriptWord(line.GetArg(1)) == value) return JumpTag(engine, "CheckZM", ScriptWord(line.GetArg(2)));
  return 1;
}

// The number of enemies is either given or, for "COUNT", taken from the current creature list. It
// is handed to SetZoomMapCombat only after all the options have been read without a failure.
int CmdInitZMEnemies(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "InitZMEnemies");
  int count = 0;
  if (IsWord(line.GetArg(0), "COUNT")) {
    const CVPList* list = game.creatures.get();
    // Ids start at 1 and list positions at 0, so id 1 is read from position 0. Empty positions
    // give null and are not counted, and without a list the count stays 0.
    for (int id = 1; list && id <= list->GetCount(); ++id) {
      const auto* c = static_cast<const CCreature*>(list->GetByIndex(id - 1));
      if (c && !(c->attitude & CCreature::kAttPlayerEnemies)) ++count;
    }
  } else {
    count = ScriptNumber(line.GetArg(0));
  }
  std::int32_t typeCount = 0;
  ScriptOptions options(line, 1);
  while (options.Next()) {
    if (options.Is("-CREATURE")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "InitZMEnemies", "-CREATURE");
      // This is stored at once, so it stays even if a later option fails. "-CREATURE TARGET" of
      // SetZMRetreat reads the same value.
      game.scriptValueA = ScriptNumber(options.Value(0));
    } else if (options.Is("-TYPECOUNT")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "InitZMEnemies", "-TYPECOUNT");
      typeCount = ScriptNumber(options.Value(0));
    } else {
      return InvalidOption(engine, "InitZMEnemies", options.Word());
    }
  }
  game.SetZoomMapCombat(count, nullptr, nullptr, nullptr);
  // Runs after SetZoomMapCombat so that a given type count has the last word. Only the low 16 bits
  // are tested, because only they fit the counter: 65536 counts as 0 and leaves the counter as it
  // is.
  if ((typeCount & 0xFFFF) != 0) game.zoomCounterA = static_cast<std::uint16_t>(typeCount);
  return 1;
}

int CmdExitZM(CGame& game, CScriptEngine& engine, const CScriptLine&) {
  // 255 marks that no facing is saved. Setting it again after the restore keeps a later exit from
  // turning the party to an outdated direction.
  if (game.zoomSavedFacing != 255) {
    game.facing = game.zoomSavedFacing;
    game.zoomSavedFacing = 255;
  }
  // The map changes under the running script: nothing of the line is read
  // after this.
  if (!game.ReturnFromZoomMap()) return ScriptFail(engine, "SCRIPT ERROR (ExitZM): ZoomMapExit failed");
  game.DisplaySBStatus();
  // The game data is read after the return, so this is the start script of the map now entered,
  // not of the zoom map just left.
  if (game.mapGameData && game.mapGameData->startScript) {
    // The start script may change the redraw setting, so the value from before it is put back for
    // the script still running.
    const std::uint8_t autoRedraw = game.autoRedraw;
    game.RunScript(game.mapGameData->startScript, kScriptStart);
    game.autoRedraw = autoRedraw;
  }
  game.needRedraw = 1;
  return 1;
}

// Options act in the order written, so "-TERRAIN" must come before the "-ETAB" whose draw it is to
// affect. The type stays 0 until a draw or "-CTYPE" sets it, and a type of 0 at the end means that
// no enemies are placed, which is not a failure.
int CmdCreateZMEnemies(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "CreateZMEnemies");
  std::uint16_t type = 0;
  std::uint8_t egTable = 0;
  int terrain = 0, edge = 0;
  bool havePositions = false;
  std::vector<std::uint16_t> positions;
  CMapBuffer* waiting = nullptr;
  // The map waiting in the exit buffer is fetched on first use and then shared by the "OMAP" forms
  // of "-EGTAB" and "-ETAB". A line that does not use "OMAP" works without such a map.
  auto fetchWaiting = [&]() {
    if (!waiting) waiting = game.GetExitMapBuffer();
    return waiting;
  };
  ScriptOptions options(line, 0);
  while (options.Next()) {
    if (options.Is("-EGTAB")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "CreateZMEnemies", "-EGTAB");
      if (IsWord(options.Value(0), "OMAP")) {
        if (!fetchWaiting())
          return ScriptFail(engine, "SCRIPT ERROR (CreateZMEnemies -EGTAB OMAP): Could not get map from buffer");
        egTable = waiting->mapGameData ? waiting->mapGameData->egTable : 0;
      } else {
        egTable = ScriptByteWrapped(options.Value(0));
      }
    } else if (options.Is("-ETAB")) {
      // Refused only if a type is already set. After a draw that gave 0, or after "-NOCDFTYPE"
      // dropped the type, another table may be tried.
      if (type != 0) return ScriptFail(engine, "SCRIPT ERROR (CreateZMEnemies -ETAB): Creature type already defined");
      if (!options.Take(1)) return ArgUnderrun(engine, "CreateZMEnemies", "-ETAB");
      if (IsWord(options.Value(0), "OMAP")) {
        if (!fetchWaiting())
          return ScriptFail(engine, "SCRIPT ERROR (CreateZMEnemies -ETAB OMAP): Could not get map from buffer");
        if (!waiting->encTable) return ScriptFail(engine, "SCRIPT ERROR (CreateZMEnemies -ETAB OMAP): Missing RE table");
        type = game.GetRandomEncCreature(waiting->encTable.get(), terrain);
        // The waiting map's table is counted down after the draw even if the draw gave no
        // creature.
        waiting->encTable->DecEncCount();
      } else {
        type = game.GetRandomEncCreatureFrom(ScriptWord(options.Value(0)), terrain);
      }
    } else if (options.Is("-TERRAIN")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "CreateZMEnemies", "-TERRAIN");
      terrain = ParseTerrainClass(options.Value(0));
    } else if (options.Is("-CTYPE")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "CreateZMEnemies", "-CTYPE");
      // An earlier type wins, which makes this a fallback: "-ETAB 3 -CTYPE 12" uses 12 only if the
      // draw from table 3 gave 0.
      if (type == 0) type = ScriptWord(options.Value(0));
    } else if (options.Is("-DIRPOS")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "CreateZMEnemies", "-DIRPOS");
      static const char* const kEdges[] = {"N", "E", "S", "W"};
      // -1 shows after the loop that no word matched. The edges are numbered N 0, E 1, S 2, W 3,
      // and without this option edge 0 is used.
      edge = -1;
      for (int e = 0; e < 4; ++e)
        if (IsWord(options.Value(0), kEdges[e])) edge = e;
      if (edge < 0) return ScriptFail(engine, "SCRIPT ERROR (CreateZMEnemies -DIRPOS): Invalid dir: %s", options.Value(0));
    } else if (options.Is("-POS")) {
      if (havePositions) return ScriptFail(engine, "SCRIPT ERROR (CreateZMEnemies -POS): Pos list only allowed once");
      const int count = options.TakeUntilOption();
      // Positions come in pairs, so an odd count would leave one half without its partner, and
      // fewer than two words make no position at all.
      if (count < 2 || count % 2 != 0)
        return ScriptFail(engine, "SCRIPT ERROR (CreateZMEnemies -POS): Low or uneven number of args: %d", count);
      positions = ReadPairs(line, options.ValueIndex(0), count);
      havePositions = true;
    } else if (options.Is("-POSDEF")) {
      if (havePositions)
        return ScriptFail(engine, "SCRIPT ERROR (CreateZMEnemies -POSDEF): Pos list only allowed once");
      if (!options.Take(1)) return ArgUnderrun(engine, "CreateZMEnemies", "-POSDEF");
      const std::uint16_t tag = ScriptWord(options.Value(0));
      // The positions come from the arguments of another script line, found by its tag. They are
      // read from argument 0 because that line has no option word in front of them, and are
      // copied, so the other line is not needed later.
      const CScriptLine* def = engine.GetLine(tag);
      if (!def) return ScriptFail(engine, "SCRIPT ERROR (CreateZMEnemies -POSDEF): Invalid DEF tag %d", tag);
      const int count = def->GetArgCount();
      if (count < 2 || count % 2 != 0)
        return ScriptFail(engine, "SCRIPT ERROR (CreateZMEnemies -POSDEF): Low or uneven number of args: %d", count);
      positions = ReadPairs(*def, 0, count);
      havePositions = true;
    } else if (options.Is("-NOCDFTYPE")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "CreateZMEnemies", "-NOCDFTYPE");
      // Checks the type known at this point, so the option must follow the "-ETAB" or "-CTYPE" it
      // is meant to filter. If the definition has the given value as either of its two types, the
      // creature is dropped and a later "-CTYPE" can name another.
      if (type != 0) {
        const std::uint8_t drop = ScriptByteWrapped(options.Value(0));
        if (drop == 0) return ScriptFail(engine, "SCRIPT ERROR (CreateZMEnemies -NOCDFTYPE): Given value 0 invalid");
        const CCreatureDef* def = ScriptCreatureDef(game, type);
        if (!def)
          return ScriptFail(engine,
                            "SCRIPT ERROR (CreateZMEnemies -NOCDFTYPE): Could not get def object for creature %d", type);
        if (def->type1 == drop || def->type2 == drop) type = 0;
      }
    } else {
      return InvalidOption(engine, "CreateZMEnemies", options.Word());
    }
  }
  // PlaceZoomMapEnemies takes the number of pairs, so six words are passed as 3. Without a list it
  // gets a null pointer and 0.
  if (type != 0 &&
      !game.PlaceZoomMapEnemies(type, egTable, edge, nullptr, havePositions ? positions.data() : nullptr,
                                havePositions ? static_cast<int>(positions.size() / 2) : 0))
    return ScriptFail(engine, "SCRIPT ERROR (CreateZMEnemies): Create failed");
  // Written for 0 as well, so that later commands do not find the type of an earlier call. In that
  // case the engine state is set and no redraw is asked for, as nothing on the map has changed.
  game.scriptValueA = type;
  if (type == 0) {
    engine.state = kStateInc;
    return 1;
  }
  game.needRedraw = 1;
  return 1;
}

// Tests a random encounter table and jumps to the tag in the first argument on a hit, or on a miss
// with "-NOT". Without "-ETAB" the table of the current map is tested.
int CmdVerifyRE(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "VerifyRE");
  const CRandomEncTable* table = game.encTable.get();
  // Owns a table loaded from file, while the other pointer only refers to it. It has to live as
  // long as the whole function, because the match is made after the options are read.
  std::unique_ptr<CRandomEncTable> loaded;
  int kind = 0, terrain = 0;
  std::uint16_t id = 0;
  bool criterion = false, negate = false;
  ScriptOptions options(line, 1);
  while (options.Next()) {
    if (options.Is("-ETAB")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "VerifyRE", "-ETAB");
      if (IsWord(options.Value(0), "OMAP")) {
        CMapBuffer* waiting = game.GetExitMapBuffer();
        // A missing waiting map is no error here, unlike in CreateZMEnemies: the table is then
        // null, the test is false, and "-NOT" makes it jump.
        table = waiting ? waiting->encTable.get() : nullptr;
      } else {
        const std::uint16_t number = ScriptWord(options.Value(0));
        if (number == 0) return ScriptFail(engine, "SCRIPT ERROR (VerifyRE -ETAB): Invalid value 0");
        // A second numbered "-ETAB" frees the table of the first, so the working pointer must be
        // set anew below before it is used. A failed load returns before that could matter.
        loaded.reset();
        if (!LoadRandomEncTableDataFile(loaded, game.dataSet, number))
          return ScriptFail(engine, "SCRIPT ERROR (VerifyRE -ETAB): Could not load table %d", number);
        table = loaded.get();
      }
    } else if (options.Is("-TYPE")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "VerifyRE", "-TYPE");
      kind = ParseObjectKind(options.Value(0));
      criterion = true;
    } else if (options.Is("-ID")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "VerifyRE", "-ID");
      id = ScriptWord(options.Value(0));
      criterion = true;
    } else if (options.Is("-TERRAIN")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "VerifyRE", "-TERRAIN");
      terrain = ParseTerrainClass(options.Value(0));
      criterion = true;
    } else if (options.Is("-NOT")) {
      negate = true;
    } else {
      return InvalidOption(engine, "VerifyRE", options.Word());
    }
  }
  // Without a type, id or terrain the question is only whether there is a table. With at least one
  // of them an entry has to match, and those not given are passed as 0.
  bool result = table != nullptr;
  if (table && criterion) result = game.GetRandomEncMatch(table, kind, id, terrain) != nullptr;
  if (result != negate) return JumpTag(engine, "VerifyRE", ScriptWord(line.GetArg(0)));
  return 1;
}

int CmdCheckExitMapBuffer(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 3) return ArgUnderrun(engine, "CheckExitMapBuffer");
  const CMapBuffer* waiting = game.GetExitMapBuffer();
  if (!waiting) return ScriptFail(engine, "SCRIPT ERROR (CheckExitMapBuffer): Could not get map from buffer");
  if (!IsWord(line.GetArg(0), "ETAB"))
    return ScriptFail(engine, "SCRIPT ERROR (CheckExitMapBuffer): Invalid type \"%s\"", line.GetArg(0));
  // A waiting map without game data counts as having table 0, so a comparison with 0 jumps for it.
  const std::uint16_t table = waiting->mapGameData ? waiting->mapGameData->encTable : 0;
  if (ScriptWord(line.GetArg(1)) == table) return JumpTag(engine, "CheckExitMapBuffer", ScriptWord(line.GetArg(2)));
  return 1;
}

// Works only on a map where zoom battles are enabled. The display mode then decides between the
// dynamic and the static zoom map; the file number and the enemy terrain reach only the static
// one.
int CmdEnterZM(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (!game.zoomBattleNow) return ScriptFail(engine, "SCRIPT ERROR (EnterZM): ZM not enabled on this map");
  int fileNumber = 0;
  CZMEnterOptions enter;
  enter.fromScript = 1;
  ScriptOptions options(line, 0);
  while (options.Next()) {
    if (options.Is("-DEFFILE")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "EnterZM", "-DEFFILE");
      fileNumber = ScriptNumber(options.Value(0));
    } else if (options.Is("-ETERRAIN")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "EnterZM", "-ETERRAIN");
      enter.enemyTerrain = ParseTerrainClass(options.Value(0));
    } else {
      return InvalidOption(engine, "EnterZM", options.Word());
    }
  }
  // Clears the list id that an earlier SetZMRetreat may have left, before the new battle starts.
  game.encGroup = 0;
  // The map changes under the running script: nothing of the line is read
  // after this.
  if (game.displayMode == 2) {
    if (!game.DoDynamicZoomMap(game.pcX, game.pcY, 0, 2, 255))
      return ScriptFail(engine, "SCRIPT ERROR (EnterZM): Could not start dynamic ZM");
  } else if (!game.DoStaticZoomMap(game.pcX, game.pcY, 0, 0, 0, fileNumber, &enter)) {
    return ScriptFail(engine, "SCRIPT ERROR (EnterZM): Could not start static ZM");
  }
  // Has to come after the map change, and is reached only if the zoom map has started.
  game.mapJustEntered = 0;
  return 1;
}

// Puts creatures on the map waiting in the buffer, at the spot where the party will leave the zoom
// map. "-CREATURE" may be repeated, and creatures placed earlier in the line stay if a later one
// fails.
int CmdSetZMRetreat(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "SetZMRetreat");
  ScriptOptions options(line, 0);
  while (options.Next()) {
    if (!options.Is("-CREATURE")) return InvalidOption(engine, "SetZMRetreat", options.Word());
    if (!options.Take(1)) return ArgUnderrun(engine, "SetZMRetreat", "-CREATURE");
    // "TARGET" takes the type left in scriptValueA by InitZMEnemies or CreateZMEnemies, cut to 16
    // bits.
    const std::uint16_t type = IsWord(options.Value(0), "TARGET") ? static_cast<std::uint16_t>(game.scriptValueA)
                                                                   : ScriptWord(options.Value(0));
    // Held here until every step that can fail is done, then handed to the
    // waiting map's list.
    std::unique_ptr<CCreature> c(game.CreateCreature(type, 0));
    if (!c)
      return ScriptFail(engine,
                        "SCRIPT ERROR (SetZMRetreat -CREATURE): Could not create creature object for type %d", type);
    int map = 0, x = 0, y = 0;
    game.GetExitMap(&map, &x, &y);
    if (map == 0) return ScriptFail(engine, "SCRIPT ERROR (SetZMRetreat -CREATURE): Could not get exit map");
    game.SetCreatureHome(c.get(), x, y);
    CMapBuffer* waiting =
        game.mapBuffers ? static_cast<CMapBuffer*>(game.mapBuffers->GetByID(static_cast<std::uint16_t>(map))) : nullptr;
    if (!waiting) return ScriptFail(engine, "SCRIPT ERROR (SetZMRetreat -CREATURE): Could not get map buffer");
    // The creature has to be entered in the list, the qmap and the overlay alike, and the tile map
    // supplies the ground below it. All four are checked before the first is changed.
    if (!waiting->creatures || !waiting->tileMap || !waiting->qmap || !waiting->overlay)
      return ScriptFail(engine, "SCRIPT ERROR (SetZMRetreat -CREATURE): Map buffer missing required object");
    const std::uint8_t mode = waiting->tileMap->displayMode;
    std::uint16_t tile = 0;
    {
      // The lookup gets no map to work from, so the game takes on the waiting map's mode for just
      // this block. The inner braces end the loan before the checks that follow.
      DisplayModeFor lookup(game, mode);
      tile = static_cast<std::uint16_t>(
          c->def ? game.GetDisplayTile(c->def->tile, c->def->vtile) : 0);
    }
    // The position is tested before anything is entered, so the SetCell further down needs no undo
    // path.
    if (!waiting->overlay->Contains(x, y))
      return ScriptFail(engine, "SCRIPT ERROR (SetZMRetreat -CREATURE): Could not add to overlay map");
    const CBArray* cells = waiting->tileMap->GetArray();
    if (!cells) return ScriptFail(engine, "SCRIPT ERROR (SetZMRetreat -CREATURE): Could not get map from OMap");
    std::uint16_t ground = 0;
    if (!cells->GetCell(&ground, x, y))
      return ScriptFail(engine, "SCRIPT ERROR (SetZMRetreat -CREATURE): Could not get OMap tile");
    int terrain = 0;
    {
      DisplayModeFor lookup(game, mode);
      terrain = game.GetTileTerrainClass(ground);
    }
    int slot = 0;
    // The slot is kept in a 16-bit list id, so it must lie from 1 to 65535; 65536 would be cut to
    // 0. On failure the entry is emptied, as the creature still belongs to this function and is
    // freed on return.
    if (!waiting->creatures->AddFree(&slot, c.get()) || slot < 1 || slot > 0xFFFF) {
      if (slot >= 1) waiting->creatures->Set(slot, nullptr);
      return ScriptFail(engine, "SCRIPT ERROR (SetZMRetreat -CREATURE): Could not add to list");
    }
    // The list entry is emptied again for the same reason: otherwise the list would go on pointing
    // to a creature that is freed on return.
    if (!waiting->qmap->Add(x, y, kObjCreature, slot)) {
      waiting->creatures->Set(slot, nullptr);
      return ScriptFail(engine, "SCRIPT ERROR (SetZMRetreat -CREATURE): Could not add to qmap");
    }
    waiting->overlay->SetCell(&tile, x, y);
    // Nothing after this can fail, so the waiting map's list now becomes the owner.
    CCreature* placed = c.release();
    placed->listId = static_cast<std::uint16_t>(slot);
    // With several creatures the group holds the id of the last one placed.
    game.encGroup = placed->listId;
    std::uint8_t delay = 1;
    // The delay is 1 plus the terrain value for the creature's way of moving. The sum is made in
    // 64 bits and then limited to a byte: a value of 4 gives 5, and 300 gives 255 instead of
    // wrapping to 45. Without terrain data or a definition it stays 1.
    if (game.terrainInfo && placed->def)
      delay = SaturateCast<std::uint8_t>(std::int64_t{delay} + game.terrainInfo->GetValue(placed->def->moveClass, terrain));
    placed->delay = delay;
    placed->stateFlags |= CCreature::kStateNoGroupRewards;
  }
  return 1;
}

}  // namespace orvel
