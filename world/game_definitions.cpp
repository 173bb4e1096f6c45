// Loading and freeing everything a data set defines once for the game.
#include <cstdio>
#include <cstring>

#include "framework/data_file_reader.h"
#include "framework/sound_set.h"
#include "framework/string_utils.h"
#include "framework/vp_list.h"
#include "framework/vpi_list.h"
#include "framework/vp_linked_list.h"
#include "framework/vpt_list.h"
#include "rules/classes.h"
#include "rules/complex_spell_list.h"
#include "rules/effects_table.h"
#include "rules/resistances.h"
#include "rules/stores.h"
#include "rules/treasure_table.h"
#include "rules/terrain_group_table.h"
#include "script/script_engine.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/objdefs_loader.h"
#include "world/treasure_ex_table.h"

namespace orvel {

// Fills the game's rule and object tables from the files of the current data set and gives them
// back again. Loading passes each table through a local pointer or straight into its owner, and
// one failed table does not stop the next. Tables with their own free function are released from
// the owner first, so the member is already null while the old contents are freed. FreeDefinitions
// undoes the load and also detaches the turn script from its engine before letting it go.
int CGame::LoadDefinitions() {
  // Every step runs; a table that fails stays null and its users report it.
  ReadConfigFile();
  LoadScenarioVersion();
  struct Section {
    char kind;
    // A reference, so that the reset in the loop below changes the game's own member.
    std::unique_ptr<CVPList>& list;
  } sections[] = {{'C', creatureDefs}, {'N', npcDefs}, {'L', locationDefs}, {'V', vehicleDefs},
                  {'I', itemDefs}};
  for (Section& s : sections) {
    CVPList* loaded = nullptr;
    // Ownership passes over just when the loader reports success; loaded starts at null for each
    // kind.
    if (LoadCreateDefs(&loaded, s.kind, dataSet)) s.list.reset(loaded);
  }
  terrainGroups.reset(LoadTerrainFile(dataSet));
  terrainInfo = LoadTerrainGroupInfo(dataSet);
  // The other rule tables load with their own readers.
  FreeStoreList(stores.release());
  {
    CVPTList* loaded = nullptr;
    // On failure stores stays null, since the old list was released above.
    if (LoadStoreDefsDataFile(&loaded, dataSet)) stores.reset(loaded);
  }
  FreeTreasureList(treasureTables.release());
  {
    CVPList* loaded = nullptr;
    if (LoadTreasureDefsDataFile(&loaded, dataSet)) treasureTables.reset(loaded);
  }
  FreeTreasureExList(treasureExTables.release());
  treasureExTables.reset(LoadTreasureExDefsDataFile(dataSet));
  FreeEffectTable(effects.release());
  {
    // Without a table every effect lookup gives none.
    CVPList* loaded = nullptr;
    if (LoadEffectTableDataFile(&loaded, dataSet)) effects.reset(loaded);
  }
  FreeResistanceGroups(resistanceGroups.release());
  resistanceGroups.reset(LoadResistanceListDataFile(dataSet));
  FreeClassList(classes.release());
  FreeClassList(races.release());
  FreeClassList(genders.release());
  // One loader serves all three lists; the second argument picks the section, and null stands for
  // the classes.
  classes.reset(LoadCreateClassListDataFile(dataSet, nullptr));
  races.reset(LoadCreateClassListDataFile(dataSet, "RACES"));
  genders.reset(LoadCreateClassListDataFile(dataSet, "GENDER"));
  cspells.reset(LoadCSpellList(dataSet));
  soundSet.reset(LoadDataSoundSet(dataSet));
  return 1;
}

// A missing file is no error: the result is 1 and saveVersion keeps its value.
int CGame::LoadScenarioVersion() {
  char path[64];
  // Data set 3 gives DATA3\version.dat.
  std::snprintf(path, sizeof path, "DATA%d\\version.dat", dataSet);
  CDataFileReader reader;
  if (!reader.Open(path)) return 1;
  while (const char* keyword = reader.NextKeyword()) {
    if (std::strcmp(keyword, "SAVE:") == 0) {
      // AllocString makes the copy that saveVersion owns. If the keyword comes twice, the later
      // word replaces the earlier.
      if (const char* word = reader.ReadWord()) saveVersion.reset(AllocString(word));
    }
    // Drops the rest of the line, so that its words are not read as keywords.
    reader.SkipLine();
  }
  reader.Close();
  return 1;
}

void CGame::FreeDefinitions() {
  strReady.reset();
  strWear.reset();
  FreeCreatureDefList(creatureDefs.release());
  FreeNPCDefList(npcDefs.release());
  FreeLocationDefList(locationDefs.release());
  FreeVehicleDefList(vehicleDefs.release());
  FreeItemDefList(itemDefs.release());
  FreeTerrainGroups(terrainGroups.release());
  terrainInfo.reset();
  FreeStoreList(stores.release());
  FreeTreasureList(treasureTables.release());
  FreeTreasureExList(treasureExTables.release());
  FreeEffectTable(effects.release());
  FreeResistanceGroups(resistanceGroups.release());
  DeleteSoundSet(soundSet.release());
  FreeClassList(classes.release());
  FreeClassList(races.release());
  FreeClassList(genders.release());
  cspells.reset();
  // The turn engine must not keep running a script that is gone.
  if (turnScriptEngine && turnScriptEngine->GetScript() == turnScript.get())
    turnScriptEngine->SetScript(nullptr);
  // Must come after the test above, which needs the turnScript pointer to recognise the engine's
  // script.
  ReleaseTurnScript();
}

}  // namespace orvel
