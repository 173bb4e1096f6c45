// CGame: the state of one running game. CGameUI creates it when a game is set
// up and deletes it when the game is freed. Nearly all game code runs as its
// operations, spread over world/game_*.cpp and the layers above.
//
// Ownership: "own" fields are std::unique_ptr (or OwnedText for texts), "ref"
// fields plain pointers that CGame never deletes. The per-map lists, qmap,
// mapGameData, triggers, triggerZones, encTable and zmEncList belong together:
// they are current or moved as one into a memory-buffered map record.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/string_utils.h"
#include "rules/pc_morale.h"
#include "script/script_engine.h"
#include "world/map_object.h"
#include "world/script_object_slot.h"

namespace orvel {

class CGameUIControl;
class CTextDisplay;
class CMDisplay;
class CMVDisplay;
class CScreenImage;
class CTileSet;
class CBArraySet;
class CBArray;
class CFolderJournal;
class CTileMap;
class CQMap;
class CVPList;
class CVPIList;
class CVTileSet;
class CScriptLine;
class CVPTList;
class CVPILinkedList;
class CTerrainGroupTable;
class CRandomEncTable;
class CRandomEncEntry;
struct ZMEncInfo;
struct CTriggerLists;
struct ZoomEnemyPlan;
struct ZMScriptSubject;
struct CZMEnterOptions;
class CDynMapBuilder;
class CComplexSpellList;
class CMapGameData;
class CPC;
class CVehicle;
class CCreature;
class CMapObject;
class CLocation;
class CCreatureDef;
class CLocationDef;
class CItem;
struct CQMapEntry;
struct CTileFXOptions;
struct CFXDef;
class CPlugInManager;
class CBorderLink;
class CUDBorder;
class CMapBuffer;
class CItem;
class CItemDef;
class CIContainer;
class CTreasureExTable;
class CGStore;
struct CContainerOptions;
class CPower;
class CGEffect;
class CLocation;
struct CNPCGive;
struct CStoreEntry;
struct CQMapEntry;

// What the active display's tile set says of one tile id (the name is the
// tile's own, borrowed). An unknown tile reports view class 0.
struct CTileInfo {
  const char* name = nullptr;
  int viewClass = 0;
  int terrainClass = 0;
  int value = 0;
};
using TileInfo = CTileInfo;

// Script types of the runs the game starts itself.
constexpr std::uint8_t kScriptNone = 0;
constexpr std::uint8_t kScriptStart = 3;
constexpr std::uint8_t kScriptExit = 4;

// Bits of mapBits: keep the reversal list over the next map set-up; the map
// came from the memory buffer; position triggers are pending; creatures act
// on the first turn.
constexpr std::uint8_t kMapBitKeepRevList = 1;
constexpr std::uint8_t kMapBitFromBuffer = 2;
constexpr std::uint8_t kMapBitDoTriggers = 4;
constexpr std::uint8_t kMapBitCreaturesFirstTurn = 8;

// How a move leaves the current map, given by the move itself and read by
// LeaveMap alone: nothing of it outlives the move.
struct MapExit {
  // A buffering move: a CBUFFERING location, a climb or descent, a zoom
  // battle's entry, Teleport -CBUFFERING to another map.
  bool buffering = false;
  // Saved even on a buffering move (a location's AUTOSAVE).
  bool force = false;
  // The player stays on the map (AutoSave): nothing goes into memory.
  bool stays = false;
  // The map is the zoom map a battle's entry installed: its state is the
  // battle's, kept nowhere.
  bool zoomBattleMap = false;
};

// One entry of the return-map stack.
struct ReturnPoint {
  std::uint16_t map = 0;
  std::int16_t x = 0;
  std::int16_t y = 0;
};

// The other view-map geometry and the display mode it belongs to (0 none).
// It changes places with the view map's own, so it holds what a display
// holds: a size, and a window position anywhere in the int range.
struct ViewMapAltGeometry {
  std::int32_t columns = 0;
  std::int32_t rows = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint8_t mode = 0;
};

// The ZOOMENEMIES dice. One number in the setting is the base alone, so the
// default of one enemy is base 1.
struct ZoomEnemyDice {
  std::uint8_t count = 0;
  std::uint8_t sides = 0;
  std::uint8_t base = 1;
};

// [TESPOINTS]: the current terrain effect and its counters.
struct TerrainEffectPoints {
  std::uint16_t effectId = 0;
  std::uint8_t bankedDelay = 0;
  std::uint8_t repeatPoints = 0;
  std::uint8_t terrainRate = 0;
};

// Bits of optionBits and aiBits.
constexpr std::uint8_t kOptNoEvilXP = 1;
constexpr std::uint8_t kOptTurnScriptDelete = 2;
constexpr std::uint8_t kOptZMScreenLock = 4;
constexpr std::uint8_t kAIDoGroupRetreat = 1;
constexpr std::uint8_t kAIDoGroupDisband = 2;
constexpr std::uint8_t kAIAttackersDefended = 4;

class CGame {
 public:
  CGame();
  ~CGame();
  CGame(const CGame&) = delete;
  CGame& operator=(const CGame&) = delete;

  // Attach operations, in the order CGameUI calls them.
  int InitGame(CGameUIControl* control, CMDisplay* overhead, std::uint16_t dataSetNumber);
  int SetTextDisplays(CTextDisplay* mainDisplay, CTextDisplay* fullDisplay, CTextDisplay* sidebarDisplay);
  int SetFPDisplay(CMVDisplay* display);
  int SetViewMapDisplay(CMDisplay* display, CTileSet* altTileSet);
  int SetViewMapAlt(CBArraySet* altFrameSet, int x, int y, int columns, int rows);
  int SetImageDisplay(CScreenImage* display);
  int RefreshGameScreen();

  // Scenario settings (world/scenario_config.cpp).
  int ReadConfigFile();

  // Operations of other files that the ones above call.
  int LoadDefinitions();
  int LoadScenarioVersion();
  void FreeDefinitions();
  bool CreateMapBufferList();
  int SetGameUIMode();
  int RedrawAll();
  int DisplaySBStatus();
  // Undoes the reversal list into the game's sets (script/tc_rev_list.cpp).
  int CGProcessTCRevList();
  // Makes the reversal list (10 slots) unless it exists; 0 with an error line.
  int CreateTCRevList();
  // Every creature of the map bound again to its definitions by id; one whose
  // definition is gone is taken off the map as a TEMPDEF creature
  // (world/creature_def_binding.cpp). Called after definitions change.
  void RebindCreatureDefs();

  // Per-map object lists: sources, binding, placing, look-ups, removal and
  // the object triggers (world/game_objects.cpp).
  int LoadCreatureList();
  int LoadLocationList();
  int LoadMapObjectList(CVPList** out, char kind);
  int LoadDataObjectList(CVPList** out, char kind);
  // The same with the map named: group buffer (when asked), save slot,
  // data set, then an empty list of objListCapacity slots.
  int LoadMapObjectListFor(CVPList** out, char kind, std::uint16_t mapId, const char* dataName, bool groupBuffer);
  int LoadDataObjectListFor(CVPList** out, char kind, std::uint16_t mapId, const char* dataName);
  int GetObjectTiles(int* tile, int* vectorTile, int kind, int id);
  int GetObjectDisplayTile(int* tile, int kind, int id);
  CCreature* GetCreatureAt(int x, int y, int resolve);
  CLocation* GetLocationAt(int x, int y, int resolve);
  CCreature* GetNodeCreature(const CQMapEntry* entry);
  CLocation* GetNodeLocation(const CQMapEntry* entry);
  int ApplyCreatureList();
  int ApplyCreatureList(CCreature* creature, CCreatureDef* definition, std::uint16_t listId);
  int ApplyNPCDef(CCreature* creature);
  CCreature* CreateCreature(std::uint16_t defId, std::uint16_t npcDefId);
  CCreature* CreateApplyCreature(std::uint16_t defId, int x, int y, std::uint16_t npcDefId);
  int SetUpCreature(CCreature* creature, std::uint16_t defId);
  int SetUpNPC(CCreature* creature, std::uint16_t npcDefId);
  int SetCreatureHome(CCreature* creature, int x, int y);
  int PushCreatureToMap(CCreature* creature);
  int RunCreatureTrigger();
  bool RemoveCreature(CCreature* creature);
  // Takes the creature's own entry off its cell, empties its slot, clears
  // every register that names it and frees it; whether the cell and the
  // slot held it.
  struct DroppedCreature {
    bool cell = false, list = false;
  };
  DroppedCreature DropCreature(CCreature* creature);
  int RemoveCreatureToVehicle(CCreature* creature, CVehicle** outVehicle);
  // Removes every creature whose kill script (or flight's) is still running
  // (`dying`): called as the map is left, so that what the map keeps of
  // itself (saved, held in memory or in the group's folder) no longer holds
  // a creature the rule would have removed after the script.
  void RemoveDyingCreatures();
  // A creature or item held across a script run or nested world
  // turns (world/map_object.h), and the look-ups afterwards: each gives the
  // object back only while it is still the one in its slot of the current
  // map's list (a creature: or still the player's own), else none, so the
  // rule acts only on what is still there.
  HeldObject Hold(const CMapObject* object) const {
    return object ? HeldObject{object->listId, object->serial.Value(), mapSerial} : HeldObject{0, 0, mapSerial};
  }
  // Whether the player left the map (even to come back) since it was held.
  bool MapLeftSince(const HeldObject& held) const { return mapSerial != held.mapSerial; }
  CCreature* CreatureStillThere(const HeldObject& held) const;
  CItem* MapItemStillThere(const HeldObject& held) const;
  // An item of the player's inventory held likewise.
  CItem* InvItemStillThere(const HeldObject& held) const;
  int RemoveAllCreatures();
  int VerifyCreatureList();
  int ApplyLocationList();
  CLocation* CreateApplyLocation(std::uint16_t defId, int x, int y);
  int SetUpLocation(CLocation* location, std::uint16_t defId);
  int PushLocationToMap(CLocation* location);
  int RunLocationTrigger();
  // "qmstack%d.dat" in the folder (the save slot) for the map.
  int SaveQMapStackOrder(const char* folder, std::uint16_t mapId);
  int LoadQMapStackOrder(const char* folder, std::uint16_t mapId);

  // The stored survivors of that encounter group go (rules/zoom_return.cpp).
  int RemoveZMEncInfo(std::uint16_t creatureId);
  int RunScript(std::uint16_t scriptId, std::uint8_t type);
  // RunScript of a number with scriptCreature naming the creature the
  // script is about (one killed, one talked to). Afterwards the register is
  // cleared, or, when the run was nested in another script, goes back to the
  // creature it named before while that one is still there, so a nested
  // kill or talk does not take its caller's creature away.
  int RunScriptAbout(CCreature* creature, std::uint16_t scriptId, std::uint8_t type);
  // Save slots, new game, save and load (world/game_saves.cpp,
  // world/game_save_dat.cpp, world/game_new.cpp, world/game_play_start.cpp).
  int SaveGameDat();
  int LoadGameDat();
  bool SetLoadName(const char* text);
  bool SetSaveName(const char* text);
  bool GetSaveName(OwnedText& holder) const;
  void SetMapSaveAllowed(std::uint8_t value);
  // 1 when the current map lets the game be saved (or has no game data) and
  // no zoom-map battle is being fought.
  bool MapSaveAllowed() const;
  // A zoom-map battle is being fought in a game still played (one that has
  // ended, won or lost, has no battle to win).
  bool BattleFought() const { return zoomEnemyCount != 0 && acceptCommands; }
  int PrepNewGame();
  // The new game's replacement of the slot: opened before PrepNewGame and
  // committed once the player character is written, each with PrepNewGame's
  // error line when it fails.
  int BeginNewSlot(CFolderJournal& journal);
  int CommitNewSlot(CFolderJournal& journal);
  int NewGameDChar();
  int NewGameCreateChar();
  int LoadCurrentGame();
  int LoadNamedGame(const char* saveFolder);
  int RestartFromSave(const char* saveFolder);
  int LoadChosenGame();
  int ReloadCurrentGame();
  int CheckSaveVersion(const char* saveFolder);
  int SaveGame();
  int SaveNamedGame();
  int AskSaveOnQuit();
  int BeginPlay();
  int JumpToMap(std::uint16_t map);
  void IllegalCommand();
  int QuickHelp();
  // The player's creature takes pcX, pcY and facing.
  void PlacePCCreature();
  // The three position-trigger checks on the player's creature.
  void RunPositionTriggers();
  // The current map's start and exit scripts, when it has them.
  void RunMapStartScript();
  void RunMapExitScript();
  // The player record at game load and its derived values
  // (rules/pc_attributes.cpp); the data set's template (ui/pc_template.cpp).
  int CreatePC();
  int ResetAttribVals();
  std::unique_ptr<CPC> LoadPCTemplate();
  void ClampSecStats(CPC* record);

  int CheckRunTurnScript();
  // The trigger checks of a map object on its cell (script/trigger_checks.cpp):
  // the tile's terrain effect, the step-on trigger of the object on top, and
  // the cell's and zones' position triggers. CheckPosTriggers runs one
  // trigger: 2 when the list lacks the id, 1 skipped or run, 0 on a fault.
  int CheckBMapTriggers(CMapObject* object);
  int CheckMapObjTriggers(CMapObject* object);
  int CheckQMapTriggers(CMapObject* object);
  int CheckPosTriggers(CMapObject* object, std::uint16_t id);
  // The current map takes trigger list n (0: keeps the lists it has); the
  // lists replaced are freed, or kept until a trigger of theirs that is
  // running returns. 0 when the new list cannot be loaded.
  int SwitchTriggerList(std::uint16_t number);

  // Character creation (ui/character_creation.cpp, the full-screen forms in
  // ui/character_creation_forms.cpp). Results: 1 done, 2 cancelled, 0 failed.
  int CreateCharacter(CPC** out);
  int CreateCharInputPrompt(CPC* record);
  int CreateCharInputFS(CPC* record);
  int CreateCharInputFSv2(CPC* record);
  int CreateCharInstructionsFS();
  int CreateCharInstructionsFSv2();
  int CreateCharSetSecStats(CPC* record);
  int PrintDefList(CVPIList* list);
  // The previous UI mode; the full-screen text display becomes current.
  int SwitchToFSText();
  void SwitchFromFSText(int mode);

  // Save conversion, the toggles and help, the view map and the cheat menu
  // (ui/cheat_menu.cpp), which game set-up and the menus call.
  int ConvertAndLoadGame(const char* folder);
  int BugFixOption(int option);
  int CheatAllowed() const;
  void SetVerbosity(int value);
  int GetVerbosity() const;
  int ToggleSound();
  int ToggleTextPause();
  int ToggleRedrawDebug();
  int Help(const char* path);
  int HelpToFile();
  int ReorderKnownSpellList();
  int CenterViewMap(float fx, float fy);
  int ScrollViewMap(int dx, int dy);
  int CloseViewMap();
  int CheatMenu();

  // The turn loop and world turn (rules/turn_loop.cpp), movement, borders
  // and collision (rules/movement.cpp) and the player's timers
  // (rules/player_timers.cpp).
  int CmdPrompt();
  int DoTurn();
  int DoWorldTurn();
  // Whether a zoom-map battle began since the map visit (`mapSerial`) on
  // which a rule started its world turns: the player has left that map and
  // a battle runs now. Turns run for one action (a sleep, a script's Pass,
  // the turns a command still owes, the rest of a world turn) end there, so
  // the player acts first in the battle.
  bool BattleBeganSince(std::uint32_t visit) const { return mapSerial != visit && zoomEnemyCount != 0; }
  int ProcessNPCs(int start);
  int FinishTurn();
  int CheckWin();
  void CheckKillResult(CCreature* creature);
  void CheckPCDeath();
  void CheckPCVehicle();
  void DoFoodTurn();
  void DoLightTurn();
  void DoWindTurn();
  void DoConditionTurn(CCreature* creature);
  // The end of a sleep: "You wake up!" (or the creature's form) and the
  // sleep effect, its count and value cleared, for the player the asleep
  // bit too.
  void WakeUp(CCreature* creature);
  int PCMove(int dx, int dy);
  int FlightStep(int dx, int dy);
  int BorderMove(int& x, int& y, CBorderLink* border, int direction, int walking);
  int CheckTerrainBlocked(int terrain, int moveClass);
  int CheckTileBlocked(int x, int y, int moveClass, int* terrainOut);
  int CheckPosBlocked(int moveClass, int x, int y);
  int ResolveOffMapPos(int* x, int* y, int* tile);
  std::uint8_t GetStepDir(int dx, int dy) const;
  int CheckWindBlocked(std::uint8_t sailClass, std::uint8_t direction) const;
  int CheckWindSlowed(std::uint8_t sailClass, std::uint8_t direction) const;
  int CollisionShift(int* x, int* y, int type);
  int BorderCollisionShift(int& x, int& y, int type, int border);
  int FindOpenNeighbourPos(int x, int y, int moveClass, int* tileOut, int* terrainOut);
  int QMapCollisionMoveEffect(int x, int y);
  int GetPCMoveClass() const;
  bool TopLocationHasFlag(int x, int y, std::uint8_t flag);
  std::uint16_t GetBaseTimerRate() const;
  void SetFoodRate();
  void RescaleFoodTimer(std::uint16_t oldRate);
  void SetLightRate();
  void RescaleLightTimer(std::uint8_t oldRate);
  void SetPoisonRate();
  void RescalePoisonTimer(std::uint8_t oldRate);
  void SetTerrainRate();
  void RescaleTerrainTimer(std::uint8_t oldRate);
  void ClearTerrainRate();
  void FlushTerrainDelay();
  // Random encounters on the map (rules/random_encounters.cpp): the table's
  // set-up, the check of a turn, a drawn entry made real, a free cell, and
  // the draw of a creature for a terrain from a table or a table number.
  int InitRandomEncTable();
  // The table's alive count, else the map's saved one.
  std::int32_t CurrentEncCount() const;
  int CheckRandomEnc();
  int GenerateRandomEnc(CRandomEncEntry* entry);
  int GetRandomFreePos(int* x, int* y, int moveClass);
  std::uint16_t GetRandomEncCreature(CRandomEncTable* table, int terrain);
  std::uint16_t GetRandomEncCreatureFrom(int tableNumber, int terrain);
  const CRandomEncEntry* GetRandomEncMatch(const CRandomEncTable* table, int kind, std::uint16_t creatureId,
                                           int terrain);
  // Zoom-map battles: entry (rules/zoom_entry.cpp), victory, retreat and
  // return (rules/zoom_return.cpp). Results 1 done, 0 failed; the attack
  // result 2 when the battle goes on.
  int StartZoomMap(int x, int y, CCreature* creature, int attacker);
  int DoStaticZoomMap(int x, int y, std::uint16_t enemyDefId, std::uint8_t enemyType, int attacker, int fileNumber,
                      const CZMEnterOptions* options);
  int StartDynamicZoomMap(int x, int y, std::uint16_t defId, int attacker);
  int DoDynamicZoomMap(int cx, int cy, std::uint16_t defId, int pcEdge, int enemyEdge);
  int DynamicZMAdjustPos(int& edge, const CDynMapBuilder* builder, int other, bool enemy);
  // The enemies worked out, then placed on the current map from an edge (or
  // at offsets, dx dy pairs, from its corner) with the battle's counters.
  int PlanZoomEnemies(std::uint16_t defId, std::uint8_t table, ZMEncInfo* survivors, ZoomEnemyPlan* plan);
  int PlacePlannedEnemies(const ZoomEnemyPlan& plan, int edge, ZMEncInfo* survivors, const std::uint16_t* offsets,
                          int offsetPairs);
  int PlaceZoomMapEnemies(std::uint16_t defId, std::uint8_t table, int edge, ZMEncInfo* survivors,
                          const std::uint16_t* offsets = nullptr, int offsetPairs = 0);
  int SetZoomMapCombat(int n, CVPList* specs, ZMEncInfo* survivors, const CCreatureDef* def);
  // The battle group's stored survivors, out of the list (the caller's), with
  // the sum of their amounts.
  ZMEncInfo* TakeZMEncInfo(int* total);
  int ZoomAttackResult(int pcKill);
  int ZoomRetreat(int forced);
  int ReturnFromZoomMap();
  int TransferItemList(CVPList* list);
  ZMEncInfo* GetZMEncInfo();
  int StoreZMEncInfo(ZMEncInfo* info);
  // The current map's stored survivors read again (map set-up).
  int ReloadZMEncList();
  // The group's treasure goes into this vehicle's cargo while set.
  CVehicle* treasureCargo = nullptr;
  CPower* GetEffectPower(std::uint16_t effectId);
  // The d100 roll plus the creature's save (and, when asked, the player's
  // modifier); none after an error. A low or negative roll is a failed save.
  std::optional<int> GetPowerSave(CPower* power, int saveType, CCreature* creature, bool addPCModifier);
  void DoPCFX(CPower* power);
  int RunScriptFile(const char* name);

  // The creature AI turn and its paths (rules/creature_ai.cpp,
  // rules/creature_paths.cpp).
  int NPCTurn(CCreature* creature);
  // The rest of a turn of a creature that neither idles nor wanders: its
  // target, power, attack or step towards (or away from) the target.
  int NPCTurnAtTarget(CCreature* creature);
  int NPCWander(CCreature* creature);
  int NPCMoveAI4(CCreature* creature, int sx, int sy, int adx, int ady);
  int NPCMoveAI5(CCreature* creature, int sx, int sy, int adx, int ady);
  int NPCMoveAI6(CCreature* creature, int sx, int sy, int adx, int ady);
  // 0 no step; 1 stepped; 2 stepped, and the move-effect script removed the
  // creature or left the map (the creature must not be touched again).
  int NPCMove(CCreature* creature, int x, int y);
  int CheckCounterTile(int tx, int ty, int cx, int cy);
  int CheckCreaturePosBlocked(int moveClass, int x, int y);
  int ShowCreatureStats(CCreature* creature);
  // Attitudes, factions, target search and morale (rules/attitudes.cpp).
  void SetNPCAttackState(CCreature* creature);
  void ProvokeNPC(CCreature* creature);
  int ProvokeNPCGroup(int groupId, int flag);
  int IsNPCPeaceful(const CCreature* creature) const;
  int IsNPCNonHostile(const CCreature* creature) const;
  void AddReputation(int groupId, int amount);
  CCreature* FindNPCTarget(CCreature* creature, int* isPC);
  CCreature* CheckNPCTargetAt(CCreature* searcher, int x, int y, int* isPC);
  void SetCombatMode();
  int NPCAttackVehicle(CCreature* creature, int sx, int sy);
  int NPCRetreated(CCreature* creature);
  int CheckEnemyMorale();
  void SetMoraleThreshold();
  void CountHostileNPCs(int* count, bool* allFearless);
  int CalcMoraleThreshold(int count) const;
  // Line of sight, the target cursor and missiles (rules/line_of_sight.cpp).
  // The sight tests give 1 and write 1 clear or 2 blocked; the map's takes
  // the short way across wrapping borders. Offsets of the cursor are from
  // the player's screen cell.
  int CheckLineOfSight(int* result, int x1, int y1, int x2, int y2);
  int CheckScreenLineOfSight(int* result, int col1, int row1, int col2, int row2);
  int SelectRangedTarget(int* dx, int* dy, int* cancelled, int range);
  int SelectTargetPos(int* x, int* y, int* cancelled, int range);
  int AttackTarget(const char* label);
  int MissileFX(int x1, int y1, int x2, int y2, int type);

  // Player commands of movement, passing time and places; the toggles, help
  // and prompt; the sidebar (ui/commands_*.cpp, ui/help.cpp, ui/sidebar.cpp).
  int MoveDir(int dx, int dy, const char* word);
  int CheatMoveDir(int dx, int dy, const char* word);
  int TurnFP(int step, const char* word);
  int CheatTurnFP(int step, const char* word);
  int AdvanceFP(int step, const char* word);
  int PassTurn();
  int Jump();
  int Klimb();
  int Descend();
  int Enter();
  int NegateTime();
  int Rest();
  int ToggleCheatMode();
  int OpenScriptConsole();
  int AdjustAnimationFrame(int step);
  int TestKey();
  int Reprompt();
  int DisplaySBField(int kind);
  int SetSBRow(int row, int value);
  int UpdateSBField(int kind, int value);
  int ClearSBField(int kind);
  int PrintSBNumber(int value);
  int PrintSBNumberMax(int value, int maximum);
  int UpdateSBItem(const CItem* item);
  int PrintCreatureCondition(const CCreature* creature);
  void FacingToDelta(int* dx, int* dy, int distance);
  int ShowGObjectState(int kind);
  // The player's own creature on the map (null without one).
  CCreature* PCCreature() const;

  // The spell commands (ui/commands_magic.cpp) and casting a simple or a
  // complex spell (rules/spell_casting.cpp).
  int Cast();
  int Magic();
  int CastSSpell();
  int CastCSpell();

  // The attack, unlock and look commands (ui/commands_combat.cpp).
  int AttackOH();
  int AttackFP();
  int UnlockOH();
  int UnlockFP();
  int LookOH();
  int LookFP();
  // The vehicle commands (ui/commands_vehicles.cpp).
  int Board();
  int Fire();
  int Launch();
  int Xit();

  // Player commands that the key tables reach (ui/commands_*.cpp).
  int Drop();
  int GetItem();
  int Ignite();
  int DisplayInventory();
  int OfferGold();
  int Ready();
  int Steal();
  int Talk();
  int Use(int mode);
  int ViewWithItem();
  int WearArmor();
  int Yell();
  int Stats();
  int StatsList();
  int ShowObjectState(int mode, int kind);
  int ToggleScreenLocking();
  int ScreenLockingOptions();
  // The script console and the plugin console (ui/consoles.cpp); 1.
  int console();
  int PluginConsole();
  // A typed command line into the console's line object: 1, or 0 (with
  // its line) when the command word is missing or unknown.
  int BuildConsoleLine(CScriptLine* line, const char* text);
  // Runs a console line on the built-in engine and shows its state and tag.
  int RunConsoleLine(CScriptLine* line);

  // Scripts that the commands run.
  int RunScript(const char* fileName, int silent);
  int RunTestRoutine();

  // What the plugin API reads and runs (world/game_api_accessors.cpp).
  // A line run on the built-in engine with its pending tag cleared; the
  // result of ExecScriptLine.
  int RunAPIScriptLine(CScriptLine* line);
  // The built-in engine's state of the last line it ran (NORM ... TRM).
  int GetScriptResultState() const;
  std::uint16_t GetScriptPendingTag() const;
  std::uint16_t GetDataSetNum() const;
  // 1 with the value of a 1-based player flag; 0 (value 0) out of range.
  int GetPCFlag(int flag, std::uint8_t* value) const;
  std::uint8_t GetMapDarkness() const;
  // The player's inventory item of a definition (made empty when not held);
  // null for an id without a definition.
  CItem* GetInvItemForAPI(std::uint16_t defId);

  // Running scripts (script/script_runner.cpp) and the command executors
  // (script/script_executor.cpp); RunScript by number and by name and the
  // turn script are declared with their callers above.
  CVPIList* LoadScript(std::uint16_t scriptId);
  int RunScript(CVPIList* script);
  int RunScript(CVPIList* script, std::uint8_t type, int freeScript = 0);
  int RunScriptFP(const char* path, std::uint8_t type, int silent);
  int RunDataScript(const char* fileName, std::uint8_t type, int silent);
  int RunNamedScript(const char* name, std::uint8_t type, int silent);
  int RunTurnScript();
  int ExecScriptLine(CScriptEngine* engine, CScriptLine* line, int redraw);
  int ExecScriptCommand(CScriptEngine* engine, CScriptLine* line);
  int ExecScriptCommandEx(CScriptEngine* engine, CScriptLine* line);

  // Look, unlock, attack and damage (rules/look_unlock.cpp, rules/combat.cpp):
  // 0 error, 1 stop (the prompt is shown), 2 a turn was spent.
  int LOOK(int x, int y);
  int UnlockAt(int x, int y);
  int AttackAdjacent();
  int PCAttackAt(int x, int y, int ranged);
  CCreature* ProvokeNPCAt(int x, int y, int quiet);
  int DoAttack(CCreature* attacker, CCreature* defender);
  // Whose kill a creature's death is: the player's own (also when nobody
  // struck), an ally's, or neither.
  enum class KillCredit : std::uint8_t { kPlayer, kAlly, kNone };
  KillCredit KillCreditOf(const CCreature* attacker) const;
  int CheckNPCHealth(CCreature* creature, CCreature* attacker);
  int CheckNPCHealth(CCreature* creature, KillCredit credit);
  // The rest of that check, for a creature hurt or dead.
  int CheckHurtNPCHealth(CCreature* creature, KillCredit credit);
  // The check of a creature held across the blow or effect that hurt it,
  // whose script may have removed it: then there is nothing to check (2).
  int CheckNPCHealth(const HeldObject& creature, KillCredit credit);
  int CheckRetreatByRange();
  int CreatureHitFX(CCreature* creature);
  int PosHitFX(int x, int y);
  int ApplyKillXP(CCreature* creature);
  int ApplyXP(std::int32_t amount);

  // Map visual effects (world/game_fx.cpp). Kind 0 of DoFX only plays the
  // sound; the flashes draw over the display and wait for the sound to end
  // or the flash delay; the redraw then restores the picture.
  int DoFX(int kind, int soundId, int x, int y);
  int DoPCFX(int kind, int soundId);
  int FPFlashFX(int soundId);
  // look 1 a white disc, else a colour fill; mask 2 the tile over the flash,
  // 3 the tile's shape in black, 0 the look's own.
  int TileFlashFX(int look, int soundId, int x, int y, int mask, int red, int green, int blue);
  int ScreenFlashFX(int soundId);
  int TileOLFX(int x, int y, int tileId, int passes, int soundId, const CTileFXOptions* options);
  int FXCircleIterator(int x, int y, int radius, int withCenter, int tileId, int soundId);
  int FXCircleIterator(int x, int y, int radius, int withCenter, const CFXDef* def);

  // Locations: use, klimb and descend (rules/locations.cpp). A climb goes
  // by the map's up or down border: its exit flag pops the exit-map stack
  // and its buffering flag makes the change a buffering one, both as the
  // map is left.
  int UseLocation(CLocation* location, const CUDBorder* climbedBy = nullptr);
  int KlimbDescend(int mode);
  int CheckVehicleUseLocation(CLocation* location);
  int ShowLocationAfterMessage(const char* message, int effect, int sound, int flags);
  // The effect record of an id (rules/effects_powers.cpp).
  CGEffect* GetEffect(int id);

  // Effects and powers (rules/effects_powers.cpp, rules/power_npc.cpp).
  CGEffect* GetTileEffectAt(int x, int y);
  int GetTileEffectIDAt(int x, int y);
  CGEffect* GetTileEffect(int tileId);
  CPower* GetEffectRecPower(CGEffect* effect);
  int DoEffect(CGEffect* effect, CCreature* source);
  // Options add to the save target and the duration alike; the pair form
  // adds to each its own.
  int DoEffectNPC(std::uint16_t effectId, CCreature* target, CCreature* user, int options);
  int DoEffectNPC(std::uint16_t effectId, CCreature* target, CCreature* user, int saveMod, int durationMod);
  int DoTerrainEffect(std::uint16_t effectId, CCreature* creature);
  int DoPower(CPower* power, CCreature* source);
  int DoPowerTheft(CPower* power, CCreature* thief);
  int DoPowerNPC(CPower* power, CCreature* target, CCreature* user, int options = 0);
  int DoPowerNPC(CPower* power, CCreature* target, CCreature* user, int saveMod, int durationMod);
  int CheckPCResistance(std::uint16_t resId, const char* powerName);
  int SleepPC(CPower* power);

  // The embedded objects come first: built before every field, and the
  // script engine is destroyed last.
  CScriptEngine scriptEngine;
  CPCMorale moraleRules;

  // What each word and byte of the state is used as, and the type that
  // says so, is listed in docs/numbers.md.
  // --- Scenario and data set ---------------------------------------------
  std::uint8_t optionBits = 0;
  std::uint16_t dataSet = 1;
  std::uint16_t startMap = 1;
  std::uint16_t objListCapacity = 256;

  // --- Attached user-interface objects (ref) ------------------------------
  CGameUIControl* uiControl = nullptr;
  CTextDisplay* textDisplay = nullptr;
  CTextDisplay* fullText = nullptr;
  CTextDisplay* sidebar = nullptr;
  CMDisplay* ohDisplay = nullptr;
  CMVDisplay* fpDisplay = nullptr;
  CMDisplay* viewMapDisplay = nullptr;
  CScreenImage* imageDisplay = nullptr;

  // --- Display state -------------------------------------------------------
  std::uint8_t displayMode = 0;
  std::uint8_t needRedraw = 0;
  std::uint8_t displayOn = 1;
  std::uint8_t showPCTile = 0;
  std::uint8_t fixedView = 0;
  std::uint8_t visibility = 0;

  // --- Current map and player ----------------------------------------------
  std::unique_ptr<CTileMap> tileMap;
  CBArray* mapCells = nullptr;           // inside tileMap
  std::uint16_t* mapTiles = nullptr;     // inside tileMap, x + y * width
  std::unique_ptr<CQMap> qmap;
  std::uint16_t qmapDepth = 256;
  std::int32_t mapWidth = 0;
  std::int32_t mapHeight = 0;
  std::int32_t pcX = 0;
  std::int32_t pcY = 0;
  std::uint8_t facing = 0;

  // --- Display sets (ref, owned by CGameUI) ---------------------------------
  CTileSet* ohTileSet = nullptr;
  CVTileSet* fpVTileSet = nullptr;  // vector tile set: CVTile by tile id
  CTileSet* vmTileSet = nullptr;
  CBArraySet* vmFrameSet = nullptr;
  CTileSet* vmaTileSet = nullptr;
  CBArraySet* vmaFrameSet = nullptr;

  // --- Sound and effects -----------------------------------------------------
  std::unique_ptr<CBArray> scriptImage;
  std::unique_ptr<CBArray> spaceImage;  // shown while a spacecraft is in space
  std::uint8_t soundOn = 1;
  std::unique_ptr<CVPIList> soundSet;  // of CWaveSound
  std::uint16_t stepSound = 2;
  std::uint16_t missSound = 0;
  std::uint16_t hitSound = 0;
  std::int32_t fxDelay = 1000;
  std::uint16_t fxAttack = 2;

  // --- Definition tables and per-map lists -----------------------------------
  // The lists hold their objects as plain pointers; the Free... operation of
  // each kind destroys the objects before the list goes.
  std::unique_ptr<CVPList> creatureDefs;
  std::unique_ptr<CVPList> npcDefs;
  std::unique_ptr<CVPList> creatures;
  std::unique_ptr<CVPList> locationDefs;
  std::unique_ptr<CVPList> locations;
  std::unique_ptr<CVPList> vehicleDefs;
  std::unique_ptr<CVPList> vehicles;
  std::unique_ptr<CVPList> itemDefs;
  std::unique_ptr<CVPList> items;
  std::unique_ptr<CVPIList> terrainGroups;
  std::unique_ptr<CTerrainGroupTable> terrainInfo;
  std::unique_ptr<CVPTList> stores;
  std::unique_ptr<CVPList> treasureTables;
  std::unique_ptr<CVPList> treasureExTables;
  std::unique_ptr<CVPList> effects;
  std::unique_ptr<CVPList> resistanceGroups;
  std::unique_ptr<CVPIList> triggers;
  std::unique_ptr<CVPList> triggerZones;
  std::unique_ptr<CRandomEncTable> encTable;
  std::unique_ptr<CVPIList> classes;
  std::unique_ptr<CVPIList> races;
  std::unique_ptr<CVPIList> genders;
  std::unique_ptr<CComplexSpellList> cspells;
  std::unique_ptr<CMapGameData> mapGameData;

  // --- Map entry and turn ----------------------------------------------------
  std::uint8_t mapJustEntered = 1;
  ReturnPoint returnPoints[3];
  std::uint8_t lastStepDir = 0;
  std::uint8_t lastMoveAction = 0;
  std::uint8_t mapLoadType = 0;
  std::uint8_t acceptCommands = 0;

  // --- Options and counters ----------------------------------------------------
  std::uint8_t animate = 1;
  std::uint8_t vmAnimate = 1;
  std::uint8_t cheatAllowed = 0;
  std::uint8_t cheatMode = 0;
  std::uint8_t npcAIOn = 1;
  std::uint8_t encumbranceOn = 0;
  std::uint8_t redrawDebug = 0;
  std::uint8_t itemSecurityPending = 0;
  std::uint8_t verbosity = 2;
  std::uint8_t textPause = 0;
  std::uint8_t stats = 0;
  std::uint8_t sbField4 = 0;
  std::uint8_t sbField5 = 0;
  OwnedText strReady;
  OwnedText strWear;
  std::uint16_t ccPoints = 0;
  std::uint16_t ccMinAttrib = 1;
  std::uint16_t ccMaxAttrib = 0;
  float ccABMult = 1.0f;
  float ccDDBMult = 1.0f;
  // Signed amounts added to the saves and to the sums PCATTRIBMOD enters
  // (prices, vehicle defence, a spell's bonus): a hard scenario sets them
  // below 0.
  std::int16_t ccSaveMod = 0;
  std::uint16_t ccWeightMult = 0;
  std::int16_t pcAttribMod = 0;
  std::uint8_t won = 0;
  // Set while the win plays out (its message, script and key): the turns
  // that script passes find the game won and play nothing.
  std::uint8_t winning = 0;
  std::uint8_t winMode = 0;
  std::uint16_t winTarget = 0;
  std::uint8_t negateTurns = 0;
  std::uint8_t extraTurns = 0;
  std::uint8_t slowTurns = 0;
  std::uint16_t pcTile = 0;
  std::unique_ptr<CPC> pc;

  // --- AI, combat and zoom map -------------------------------------------------
  std::uint8_t aiBits = kAIDoGroupRetreat | kAIDoGroupDisband;
  std::uint8_t aiDiagonal = 1;
  std::uint8_t diagonalNow = 1;
  std::uint8_t aiMoveType = 1;
  std::uint8_t moveTypeNow = 1;
  std::uint8_t aiNoWanderFreq = 4;
  std::uint8_t aiRetreatType = 0;
  std::uint8_t aiAttackType = 0;
  std::uint8_t attackClosestNow = 0;
  std::uint16_t findEnemyDist = 1;
  std::uint16_t findEnemyDistNow = 1;
  std::uint8_t groupRetreat = 25;
  std::uint8_t zoomBattleNow = 0;
  std::uint16_t killCount = 0;
  std::uint16_t zoomEnemyCount = 0;
  std::uint16_t encGroup = 0;
  ZoomEnemyDice zoomEnemies;
  std::unique_ptr<CVehicle> zoomLeftVehicle;
  std::uint16_t zoomCounterA = 0;
  std::uint16_t zoomCounterB = 0;
  std::uint16_t moraleThreshold = 0;
  std::unique_ptr<CVPILinkedList> zmEncList;  // of ZMEncInfo
  std::uint8_t zoomSavedFacing = 255;
  std::uint8_t retreatCheckDelay = 255;
  std::uint16_t retreatCheckXP = 0;
  std::uint16_t retreatCheckBaseXP = 0;
  std::int16_t retreatCheckDistInc = -1;
  std::uint8_t vehicleWeaponFiring = 0;
  std::uint16_t pausedCreature = 0;
  std::int16_t lastTargetX = -1;
  std::int16_t lastTargetY = -1;
  std::uint8_t fpTurningFree = 0;
  std::uint8_t screenLock = 0;
  std::int32_t lockCol = 0;
  std::int32_t lockRow = 0;
  std::int32_t lastLockCol = 0;
  std::int32_t lastLockRow = 0;
  std::uint16_t itemTerrainCap = 0;
  std::uint8_t dark = 0;

  // --- Timers ------------------------------------------------------------------
  std::int16_t lightPoints = 0;
  std::int16_t lightPower = 0;
  std::uint8_t lightTimer = 0;
  std::uint8_t lightRate[2] = {0, 1};
  std::uint8_t lightTimerState[3] = {0, 1, 0};
  std::uint16_t foodTimer = 0;
  std::uint16_t food = 0;
  std::uint16_t foodRate = 0;
  std::uint8_t noFoodDamage = 0;
  std::uint8_t offerPercent = 100;
  std::uint8_t equipType = 0;
  std::uint8_t vmType = 0;
  std::uint16_t vmCharTile = 0;
  ViewMapAltGeometry vmAltGeometry;
  std::uint8_t windEnabled = 0;
  std::uint8_t windNow = 0;
  std::uint8_t windCountdown = 0;
  std::uint8_t windCalm = 20;
  std::uint8_t poisonRate[2] = {0, 1};
  std::uint8_t poisonTimerState[3] = {0, 1, 0};
  std::uint8_t terrainEffectState = 0;
  // The power scripts running, innermost last, each by its power and the
  // creature using it: such a script may pass world turns in which that
  // creature uses its power again (the thorns underfoot, the hit of the
  // attacker it serves), and each run would pass turns of its own, up to
  // the script limit and without end. Another creature's use of the same
  // power runs.
  struct PowerScriptRun {
    const CPower* power = nullptr;
    std::uint32_t user = 0;  // the user's serial; 0 without one
    bool operator==(const PowerScriptRun&) const = default;
  };
  std::vector<PowerScriptRun> powerScriptsRunning;
  // The same for the step-on triggers of creatures and places (their
  // objects' serials): the player stands on the cell in every turn that
  // their run passes.
  std::vector<std::uint32_t> stepOnTriggersRunning;
  TerrainEffectPoints terrainEffectPoints;
  std::uint8_t terrainTimer[3] = {0, 0, 0};
  std::uint8_t triggerRecheck = 0;
  // The generation of the current trigger list: every list loaded gets a
  // new one, which stays with it into a map buffer and back, so a trigger
  // is found again after its script only in the list it came from.
  std::uint32_t triggerListSerial = 0;
  std::uint32_t lastTriggerListSerial = 0;
  // Lists that Util -TRIGGERLIST replaced while one of their triggers ran;
  // each goes when the last of its running triggers returns.
  std::vector<std::unique_ptr<CTriggerLists>> retiredTriggerLists;
  // The position triggers whose scripts run now, the innermost last, each
  // with the generation of its list and whether a save wrote that list's
  // state while the script ran (its map may be left and the list gone by
  // the end, but its outcome still belongs to that state).
  struct RunningTrigger {
    std::uint32_t generation = 0;
    bool stateSaved = false;
  };
  std::vector<RunningTrigger> runningTriggers;

  // --- Scripts -------------------------------------------------------------------
  std::unique_ptr<CVPIList> turnScript;  // a loaded script: CScriptLine by line id
  std::unique_ptr<CScriptEngine> turnScriptEngine;
  std::uint8_t turnScriptRunning = 0;
  // Turn scripts replaced while one of their lines ran (a line whose win
  // script, teleport or load changed the map): that line is still read, so
  // they go when the run returns.
  std::vector<CVPIList*> retiredTurnScripts;
  std::uint8_t lastScriptResult = 0;
  std::uint8_t scriptType = 0;
  CCreature* scriptCreature = nullptr;
  ScriptObjectSlot scriptObject;
  std::int16_t scriptObjX = 0;
  std::int16_t scriptObjY = 0;
  std::int32_t scriptValueA = 0;
  std::int32_t selectedAmount = 0;
  std::uint8_t sFlag = 0;
  std::uint8_t statusRefresh = 0;
  std::uint8_t autoRedraw = 1;
  std::uint8_t scriptDepth = 0;

  // --- Buffers, plugins and names -----------------------------------------------
  std::uint16_t groupBufferId = 0;
  std::unique_ptr<CVPIList> mapBuffers;  // CMapBuffer by map id
  std::uint8_t groupBufferOpen = 0;
  // The maps whose object lists the open group buffer folder holds, with
  // the game-data name their map set gives (none: "map<id>.dat").
  struct GroupBufferedMap {
    std::uint16_t map = 0;
    std::optional<std::string> dataName;
  };
  std::vector<GroupBufferedMap> groupBufferMaps;
  // Set by a buffering move only for the set-up of the map it enters: that
  // set-up keeps the group it comes from.
  std::uint8_t groupSwitchPending = 0;
  // The current map is the zoom map a battle's entry installed (cleared by
  // every map that takes its place).
  bool zoomBattleMapVisit = false;
  // The map left is moved into the memory buffer when the next one is
  // entered, so that what runs between the two still sees it.
  std::uint8_t memoryBufferPending = 0;
  std::unique_ptr<CVPList> tcRevList;  // of CRevRecord
  std::unique_ptr<CPlugInManager> plugins;
  std::uint8_t mapBits = 0;
  OwnedText saveName;
  OwnedText loadName;
  OwnedText saveVersion;
  std::uint8_t mapTilesChanged = 0;
  std::uint8_t trapUnskilled = 0;
  std::uint8_t objectStateKind = 0;

  // Display dispatch (world/game_display.cpp).
  int ClearDisplay();
  int SetDisplayOn(int on);
  int GetAnimate() const;
  int SetAnimate(int value);
  int AnimateDisplays(int on);
  int RearmTextPause();
  int SetDisplayPos(int x, int y);
  int MoveDisplayLocked(int x, int y);
  int SetDisplayMap(CTileMap* map);
  int CreateOverlayMap();
  bool SetDisplayDark(int value);
  int SetOverlayTile(int x, int y, int tile, int vectorTile);
  int SetOverlayTileId(int x, int y, int id);
  int MoveOverlayTile(int x1, int y1, int x2, int y2);
  int UpdateCellOverlay(int x, int y);
  bool PlaceOnCell(int x, int y, int tile, int vectorTile, int kind, int id);
  bool RemoveTopCellObject(int x, int y);
  int RemoveCellNode(int x, int y, const CQMapEntry* entry);
  int RemoveCellObject(int x, int y, int kind, int id);
  int RemoveMapObject(int kind, int id, int destroy);
  int UnhideMapObject(int kind, int id);
  int GetTileInfo(int id, TileInfo* out);
  // The terrain class alone, for the passability tests of every step: 0
  // when the id has no tile record.
  int FindTileTerrain(int id, int* out);
  const char* GetTileName(int id);
  int GetTileTerrainClass(int id);
  int GetTileValue(int id);
  int GetTileViewClass(int id);
  int PickByDisplayMode(int a, int b) const;
  int GetDisplayTile(int tile, int vectorTile);
  int SetDisplayMode(int mode);
  int VMSetAltDisplay();
  bool IsViewMapUsable() const;
  int OpenViewMap();
  // The view map stops showing the overlay it borrowed from the active display.
  int ReturnViewMapOverlay();
  int DrawViewMap();
  int ShowImageFile(const char* name, CBArray* image);
  int CloseImage(CBArray* image);
  int PlaySoundFX(int id, int mode);
  int ResetMoveSound();

  // Borders, the quality map, cell tests, the map start string and the
  // return-map stack (world/game_borders.cpp).
  int GetTileResolved(int x, int y);
  int GetMapTile(int x, int y);
  int GetBorderRegion(CBorderLink** outLink, int* outRegion, int* x, int* y);
  CBorderLink* GetBorderRecord(int side);
  int AskAdjacentCell(int* outX, int* outY);
  CQMapEntry* GetCellTopObject(int x, int y, int kind, int resolve);
  int CreateQMap();
  bool CheckQMapBlocked(int* outEmpty, int x, int y, int moveClass, int creaturesBlock, int* outTerrain);
  bool CheckTriggerBlocked(int x, int y, int moveClass);
  int ProcessMapStartString(const char* text, int entryDir);
  int GetExitMap(int* map, int* x, int* y);
  int PushExitMap(int map, int x, int y);
  int PopExitMap();
  CMapBuffer* GetExitMapBuffer();

  // Memory-buffered and group-buffered maps (world/game_map_buffer.cpp).
  // SwapMapState exchanges every per-map layer with a buffered record.
  int MemoryBufferMap();
  // The map left moves into memory now, when a move is pending.
  void FlushPendingMemoryBuffer();
  int RestoreMapBuffer(CMapBuffer* record);
  int SwitchGroupBuffer();
  int GroupBufferMap();
  // Deletes the open group buffer folder with what it holds.
  void DropGroupBufferFolder();
  // The current map left saved but not buffered: its copy in the group
  // buffer folder is older than the slot's and goes.
  void DropGroupBufferedCopy();
  // Writes every map the group buffer folder holds that leaving would have
  // saved into the change of the save slot under way: its object lists as
  // the folder holds them, after the head it is read with.
  int SaveGroupBufferMaps();
  void SwapMapState(CMapBuffer& record);
  // Writes a buffered map, or every one from the oldest to the newest, into
  // the change of the save slot under way: a save's, or one kept for the
  // next save. A record's trigger state goes only while no newer map with
  // its trigger list has been saved or buffered to be saved.
  int SaveBufferedMap(CMapBuffer& record);
  int SaveBufferedMaps();
  // The current map's trigger state is newer than that of every buffered
  // map with the same trigger list, and is saved or will be: none of those
  // writes its own over it any more.
  void SupersedeBufferedTriggerStates();
  // Frees the slot the next record goes to, keeping its map's state for the
  // next save first.
  void EvictRingSlot();

  // Map loading, switching and set-up (world/game_map_load.cpp).
  int LoadMap(std::uint16_t id);
  // LoadMap with the map record already read (null: read it), at the end
  // of a move that buffers (the set-up keeps the group it leaves) or not.
  int LoadMapRecord(std::uint16_t id, std::unique_ptr<CTileMap> record, bool buffering = false);
  // Called as another map takes the current one's place: what was held of
  // the old one (by mapSerial) is stale, and a zoom-map battle is over.
  void MapReplaced();
  int ReadMapRecord(std::uint16_t id);
  int InstallMapRecord(std::unique_ptr<CTileMap> record);
  // The cells, size, player cell and facing of the installed map record.
  void TakeMapStart();
  int InitMap();
  int LoadMapGameData();
  // A map's game data as its set-up reads it: the save slot's, else the
  // data set's (by its game-data name when the map set gives one); null
  // when neither can be read.
  std::unique_ptr<CMapGameData> ReadMapGameData(std::uint16_t id, const char* dataName) const;
  int StartMap();
  void ForgetLeftMapObjects();
  // With buffering, a change of map is a buffering move (Teleport
  // -CBUFFERING); one that changes no map ignores it.
  int ChangeMapPos(std::uint16_t map, int x, int y, int takeNewFacing, bool buffering = false);
  // ChangeMapPos to the place on top of the exit-map stack (or one offset
  // from it), which leaves the stack before the new map's start script runs
  // (that may push or pop places of its own); put back when the change is
  // refused before the map is left.
  int ChangeMapPosFromExit(std::uint16_t map, int x, int y, int takeNewFacing, bool buffering = false);
  // The size of a map (0: the current one), from memory, a buffer or its
  // file; 0 when it cannot be read.
  int GetMapSize(std::uint16_t map, int* width, int* height);
  // Keeps the current map as its data asks for the way it is left (the
  // move itself says which: MapExitBy), and 0 when a save it needs fails.
  int LeaveMap(const MapExit& exit);
  // The way the current map is left by a move: buffering or not, forced to
  // save or not, the player staying on it (AutoSave) or not; whether it is
  // a zoom battle's own map is this visit's.
  MapExit MapExitBy(bool buffering, bool force = false, bool stays = false) const;
  int SaveMapFile();
  int SaveMapToGroupBuffer(std::uint16_t group);
  // The current map's part of a save: its cells, file, triggers, stacking
  // order and enemy groups (the trigger state only withTriggers).
  int SaveCurrentMap(bool withTriggers = true);
  std::uint16_t CurrentMapId() const;
  const char* CurrentMapGameDataName() const;
  // The map game data's FBUFFER (world/game_objects.cpp).
  bool MapUsesGroupBuffer() const;
  bool IsVehicleBoarded() const;

  // Items on the map, item security, charges and the lock and trap of an
  // item (rules/map_items.cpp).
  int ApplyItemList();
  CItem* CreateItem(std::uint16_t defId);
  CItem* CreateApplyItem(std::uint16_t defId, int x, int y);
  int SetUpItem(CItem* item, std::uint16_t defId);
  int PushItemToMap(CItem* item);
  CItem* GetItemAt(int x, int y, int resolve);
  CItem* GetQMapItem(const CQMapEntry* entry);
  // n units of the definition on the player's cell.
  int CreateGroundItem(std::uint16_t defId, std::int32_t n);
  int CheckItemPosBlocked(int x, int y);
  int PlaceOverflowItem(CItemDef* def, std::int32_t n);
  int ItemListCheckSecurity();
  // 1 kept, 2 lost; the container is the item holding it, or null.
  int CheckItemSecurity(CItem* item, CItem* container);
  int CheckContainerSecurity(CItem* container);
  int CheckLeftItemSecurity(CItem* item);
  void ArmItemSecurityCheck();
  int GiveItemByGID(std::uint16_t type, std::int32_t n);
  void TransferItemCharges(CItem* source, CItem* target);
  void UseItemCharge(CItem* item);
  int UseItemCharges(CItem* item, int n);
  int HasItemCharges(CItem* item, int n);
  // 2 go on, 1 refused, 0 error.
  int PreprocessGetContainer(CItem* item);
  int SpringOrDisarmTrap(std::uint16_t trapEffect);

  // Vehicles: the list, boarding and leaving, the escape craft and the
  // readied ammunition (rules/vehicles.cpp).
  int ApplyVehicleList();
  CVehicle* CreateVehicle(std::uint16_t defId);
  CVehicle* CreateApplyVehicle(std::uint16_t defId, int x, int y);
  int SetUpVehicle(CVehicle* vehicle, std::uint16_t defId);
  int PushVehicleToMap(CVehicle* vehicle);
  // Into the first free slot of the list and onto the cell; the list owns
  // it then. On failure it stays the caller's.
  int PlaceVehicle(CVehicle* vehicle, int x, int y);
  CVehicle* GetVehicleAt(int x, int y, int resolve);
  CVehicle* GetQMapVehicle(const CQMapEntry* entry);
  // The player record takes the vehicle (one outside any list).
  int BoardVehicle(CVehicle* vehicle);
  // The vehicle left goes to *left, destroyed when left is null.
  int ExitVehicle(std::unique_ptr<CVehicle>* left = nullptr);
  // mode 1 the vehicle was destroyed, 2 the player's choice: 0 error,
  // 1 boarded, 2 ask again, 3 nothing chosen or nothing to choose.
  int BoardSecondaryCraft(int mode);
  int ForceBoard();
  int ReadyVehicleAmmo();
  void RescaleVehicleTimers();

  // Flight and space travel (rules/flight.cpp): the aircraft's real-time
  // flight, the spacecraft's orbit and hyperwarp, the landing scan, and the
  // space picture and status.
  int FlyAircraft(CVehicle* vehicle);
  int FlySpacecraft(CVehicle* vehicle);
  int ScanLandingSite(CVehicle* vehicle);
  int ShowSpaceImage(CBArray* image);
  int BlankSpaceImage(CBArray* image);
  int PrintSpaceStatus(std::int32_t fuel, std::int32_t xeno, std::int32_t yako, std::int32_t zabo);

  // Containers: a container item's contents and a vehicle's cargo, and
  // their menu (rules/containers.cpp).
  CIContainer* GetVehicleContainer(CVehicle* vehicle);
  CItem* CreateContainerItem(CIContainer* container, std::int32_t capacity, std::uint16_t defId, std::int32_t n);
  void ListContainer(CIContainer* container, std::int32_t capacity);
  // One menu action each: 1 done or nothing chosen, 0 error.
  int PutInContainer(CIContainer* container, std::int32_t capacity, bool markSecurity);
  int TakeFromContainer(CIContainer* container, std::int32_t capacity);
  int CombineContainerItem(CIContainer* container);
  int SplitContainerItem(CIContainer* container);
  int DestroyContainerItem(CIContainer* container, std::int32_t capacity);
  int UseContainer(CIContainer* container, std::int32_t capacity, bool markSecurity,
                   const CContainerOptions* options);
  int UseItemContainer(CItem* item, CContainerOptions* options);
  int UseVehicleContainer(CVehicle* vehicle);
  // 1 given, 2 no room (nothing given), 0 failure.
  int GiveCargo(CVehicle* vehicle, std::uint16_t defId, std::int32_t n);

  // Effects (rules/effects_powers.cpp).
  bool HasEffect(std::uint16_t effectId) const;
  bool IsTrapMultiEffect(std::uint16_t effectId) const;
  int DoEffect(std::uint16_t effectId, CCreature* source);
  // The roll modifiers and the values derived from the attributes
  // (rules/pc_attributes.cpp).
  int GetPCTrapSkill() const;
  int GetPCModifier(int modType);
  int AdjustAttrib(int attribute, int change);

  // Inventory rules: units in and out under the maximum and the weight
  // limit, giving with the surplus on the ground, taking up a portable
  // vehicle (rules/inventory_rules.cpp).
  CItem* GetInvItemObj(std::uint16_t defId);
  // The item, or null when refused (the reason printed).
  CItem* ApplyIncInvItem(CItem* item, std::int32_t n, std::uint16_t charges, CVehicle* vehicle);
  // How many of the n units cannot be taken.
  std::int32_t OverMaxInvItem(CItem* item, std::int32_t n);
  int DecInvItem(CItem* item, std::int32_t n);
  int UseOneInvItem(CItem* item);
  void RemoveInvItemUnits(CItem* item, std::int32_t n);
  int UseFoodUnit(CItem* item);
  int VerifyWeight();
  int PickUpVehicle(CVehicle* vehicle);
  int GiveInvItem(std::uint16_t defId, std::int32_t n);

  // Treasure: the extended tables when loaded, else the old ones; kind 0
  // plain, 2 a kill, 3 a container opened (rules/treasure.cpp).
  int DoTreasure(std::uint16_t tableId, CTreasureExTable* inlineTable, int kind);
  int ApplyTreasure(std::uint16_t tableId, int kind);
  int ApplyTreasureTableEx(int depth, std::uint16_t tableId, CTreasureExTable* inlineTable, int kind,
                           std::int32_t* gold, int* nothing);

  // Equipment: readying and wearing, with the combat values they change
  // (rules/equipment.cpp).
  int DoReady(CItemDef* definition, int slot);
  int DoWear(CItemDef* definition);
  CItemDef* GetNthItemDef(int selection, int n);
  // The name of the item readied in an equipment slot (6 weapon, 7 armour,
  // 8 shield, 9 ammunition, 10 the third slot).
  const char* GetSlotItemName(int slot);
  // "None" for 0 or an id without a definition.
  const char* GetItemDefName(std::uint16_t id);

  // The parts of the USE command (ui/commands_use.cpp).
  int UseOnMap();
  int UseFromInventory();
  int UseVehicle();
  int UseItemItself(CItem* item, bool fromInventory, int x, int y);
  int EndUse(int how);

  // Operations of other pieces that the map set-up calls (triggers, the
  // reversal list, object lists, the turn script, screen locking).
  int GetTriggerNPCTerrain(std::uint16_t triggerId);
  int SetTriggerDone(std::uint16_t triggerId);
  int CheckTCRevList();
  int LoadVehicleList();
  int LoadItemList();
  int LoadQMapStackOrderSave();
  int LoadMapTriggers();
  int SetTurnScript(std::uint16_t scriptId);
  // The turn script goes: at once, or when the turn script's run returns.
  void ReleaseTurnScript();
  void ClearScreenLocking();
  int SetScreenLockingByMap();
  // Locks the screen with the player at screen cell (column, row).
  void LockScreenAt(int column, int row, int columns, int rows);


  // Talking to NPCs and what they give (rules/talking.cpp).
  int TalkToNPC(CCreature* creature);
  int DoTrade(const CNPCGive* give);
  int GiveResult(const CStoreEntry* transfer);
  // A visit to a store (mode 0 ask, 1 buy, 2 sell) and its selling half
  // (rules/store_visit.cpp).
  int DoStore(std::uint16_t storeId, CCreature* keeper, int mode);
  int Sell(CGStore* store, float factor);
  // 1 - x * 0.005 with x the mean of CHA and INT plus pcAttribMod, scaled by
  // a rate in percent when rate is not 0.
  float GetPriceFactor(std::uint8_t rate) const;

  // Set while a map change runs the old map's exit script, leaves it and
  // loads the new one: a second change then would leave a map half entered.
  // The new map's start script runs after, and may send the player on.
  std::uint8_t mapChanging = 0;
  // True, after "ERROR (<who>): A map change is already in progress", while
  // another map change is in those steps.
  bool MapChangeRefused(const char* who);
  // Counts map changes, so a turn can tell that a script moved the player.
  std::uint32_t mapSerial = 0;

 private:
  // Steps of the zoom-map entry and retreat.
  int EnterZoomRecord(std::unique_ptr<CTileMap> record);
  // Takes the survivors, leaves the world map and enters the zoom map with
  // its enemies; on failure the player is back where the fight began.
  int EnterZoomBattle(std::unique_ptr<CTileMap> record, ZoomEnemyPlan& plan, int edge);
  // ReturnFromZoomMap's steps, for a change already under way.
  int LoadZoomReturnPoint();
  int AbandonZoomEntry(ZMEncInfo* survivors);
  void RunZoomStartScripts(ZMScriptSubject* subject, std::uint16_t zmStartScript);
  int EscapeRoll();
  // Steps of NPCTurn: 3 when the creature moves on instead.
  int NPCUsePower(CCreature* creature, CCreature* target, bool targetIsPC, int tx, int ty, int adx, int ady);
  int NPCAttack(CCreature* creature, CCreature* target, bool targetIsPC, int tx, int ty, int adx, int ady);
  // Styles 5 and 6; terrainStops gives style 5.
  int NPCMoveAround(CCreature* creature, int sx, int sy, int adx, int ady, bool terrainStops);
  // The end of a kill or a flight after its kill script: the kill counts,
  // the creature leaves, the battle and the morale are checked. The script
  // may have removed the creature or left the map: only what is still there
  // is acted on.
  int EndKilledCreature(const HeldObject& creature, bool hostile, int pcKill, bool leavesVehicle);
  // One scenario1.dat line (world/scenario_config.cpp).
  void ApplyConfigSetting(const char* key, const char* value);
};

}  // namespace orvel
