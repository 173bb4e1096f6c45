// Feeds arbitrary bytes to every reader of outside input: the settings files,
// the definition files, tile and map sets, cell arrays, map files, player and
// save files, sound sets and waves, key maps, spells, encounter tables, zoom
// maps, enemy groups and their saves, space objects.
//
// ORVEL_FUZZ_READER=<name> runs one reader (the input is that reader's file);
// without it the first input byte chooses the reader. Where a reader opens a
// second file (an INCLUDE, a frame file, a map file), the input is split at
// its first zero byte and the rest is that second file.
//
// Files are written into a private folder (in /dev/shm when it exists), which
// is emptied before every input and removed at exit.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/text_facade.h"
#include "fuzz/fuzz_support.h"
#include "framework/vp_list.h"
#include "framework/vpi_list.h"
#include "framework/sound_set.h"
#include "framework/wave_sound.h"
#include "graphics/b_array.h"
#include "graphics/b_array_set.h"
#include "graphics/tile_map.h"
#include "graphics/tile_set.h"
#include "graphics/tile_set_loader.h"
#include "shell/game_ui.h"
#include "ui/dev_tools.h"
#include "ui/key_map.h"
#include "framework/vpt_list.h"
#include "graphics/mv_display.h"
#include "graphics/v_frame.h"
#include "graphics/v_tile.h"
#include "graphics/v_tile_loader.h"
#include "rules/classes.h"
#include "rules/complex_spell_list.h"
#include "rules/enemy_groups.h"
#include "rules/random_enc_table.h"
#include "rules/space_table.h"
#include "rules/zoom_map_defs.h"
#include "rules/resistances.h"
#include "rules/stores.h"
#include "rules/treasure_table.h"
#include "script/trigger_list.h"
#include "world/q_map.h"
#include "world/treasure_ex_table.h"
#include "rules/effects_table.h"
#include "rules/terrain_group_table.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/objdefs_loader.h"
#include "world/map_game_data.h"
#include "world/object_list_file.h"
#include "world/pc.h"
#include "world/save_paths.h"

using namespace orvel;
using orvel::fuzz::AbsolutizeArguments;
using orvel::fuzz::EnterWorkFolder;

namespace {

// Views into the fuzzer's buffer, neither owned nor zero-terminated. Without a zero byte, second
// is null and secondSize is 0.
struct Input {
  const std::uint8_t* data;
  std::size_t size;
  // The part after the first zero byte (empty when there is none).
  const std::uint8_t* second;
  std::size_t secondSize;
};

void WriteFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (!f) std::abort();
  // A short write aborts, so a reader is not run on a truncated copy of the input. The size test
  // comes first because data may be null for an empty part.
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

void WriteMain(const char* name, const Input& in) { WriteFile(name, in.data, in.size); }
// Creates the file even when the input has no second part, so a reader that follows a reference to
// it finds an empty file rather than none.
void WriteSecond(const char* name, const Input& in) { WriteFile(name, in.second, in.secondSize); }

void Scenario(const Input& in) {
  WriteMain("DATA1/scenario1.dat", in);
  CGame game;
  game.ReadConfigFile();
}

void Version(const Input& in) {
  WriteMain("DATA1/version.dat", in);
  CGame game;
  game.LoadScenarioVersion();
}

void ObjDefs(const Input& in) {
  WriteMain("DATA1/objdefs.dat", in);
  WriteSecond("DATA1/inc.dat", in);
  using Free = void (*)(CVPList*);
  const struct {
    char kind;
    Free free;
  } kinds[] = {{'C', FreeCreatureDefList}, {'N', FreeNPCDefList}, {'L', FreeLocationDefList},
               {'V', FreeVehicleDefList}, {'I', FreeItemDefList}};
  // The same bytes are parsed once per kind, and each list goes back through the free function
  // paired with that kind. A list is freed only when its loader reports success.
  for (const auto& k : kinds) {
    CVPList* list = nullptr;
    if (LoadCreateDefs(&list, k.kind, 1)) k.free(list);
  }
}

void Terrain(const Input& in) {
  WriteMain("DATA1/Terrain.dat", in);
  FreeTerrainGroups(LoadTerrainFile(1));
}

void TerrainInfo(const Input& in) {
  WriteMain("DATA1/TerrainInfo.dat", in);
  LoadTerrainGroupInfo(1);
}

void Effects(const Input& in) {
  WriteMain("DATA1/effects.dat", in);
  CVPList* table = nullptr;
  if (LoadEffectTableDataFile(&table, 1)) FreeEffectTable(table);
}

void Classes(const Input& in) {
  WriteMain("DATA1/classes.dat", in);
  // The cast gives the braced list a single element type; a bare nullptr beside the string
  // literals would not compile. The file is read three times, once without a section name and once
  // for each named section.
  for (const char* section : {static_cast<const char*>(nullptr), "RACES", "GENDER"})
    FreeClassList(LoadCreateClassListDataFile(1, section));
}

void SoundSet(const Input& in) {
  WriteMain("DATA1/SSET.dat", in);
  // The second part is the one wave file in the data folder, so a set that leads to 1.wav goes on
  // into the wave reader within the same run.
  WriteSecond("DATA1/1.wav", in);
  DeleteSoundSet(LoadDataSoundSet(1));
}

void Wave(const Input& in) {
  WriteMain("DATA1/1.wav", in);
  // The file was written with a slash and is opened with a backslash, so the loader has to
  // translate the separator for the input to be reached at all.
  delete LoadCreateSound("DATA1\\1.wav");
}

void MainConfig(const Input& in) {
  WriteMain("DATA1/main.cfg", in);
  WriteSecond("DATA1/inc.cfg", in);
  CGameUI ui;
  ui.ReadMainConfig(nullptr);
}

void GameState(const Input& in) {
  WriteMain("save/game.dat", in);
  CGameUI ui;
  ui.LoadGameState();
}

void TileSet(const Input& in) {
  WriteMain("DATA1/TILESET.dat", in);
  WriteSecond("DATA1/1.til", in);
  std::unique_ptr<CBArraySet> frames;
  std::unique_ptr<CTileSet> tiles;
  // Frames and tiles are two separate passes over the same TILESET.dat, and the second runs
  // whatever the first returned. The unique_ptrs release both results.
  LoadCreateFSData(frames, 1, "");
  LoadCreateTSData(tiles, 1, "");
}

void MapSet(const Input& in) {
  WriteMain("DATA1/MAPSET.dat", in);
  WriteSecond("DATA1/1.map", in);
  // Two ids are asked for but only 1.map is written, so an entry that leads to a different map
  // file takes the path for a file that cannot be opened.
  for (std::uint16_t id = 1; id <= 2; ++id) {
    std::unique_ptr<CTileMap> map;
    LoadCreateMap(map, 1, id);
  }
}

void CellArray(const Input& in) {
  WriteMain("DATA1/1.til", in);
  CBArray array;
  array.Load("DATA1\\1.til");
}

void MapCells(const Input& in) {
  WriteMain("DATA1/1.map", in);
  CBArray cells;
  LoadMapCells(cells, "DATA1\\1.map");
}

void ObjectList(const Input& in) {
  WriteMain("DATA1/map1.dat", in);
  WriteSecond("DATA1/inc.dat", in);
  // One file is read as four kinds of object list, each freed with the kind it was loaded as, and
  // then once more for the map's own data.
  for (char kind : {'C', 'L', 'V', 'I'}) {
    CVPList* list = nullptr;
    if (LoadObjectList(&list, kind, "DATA1\\map1.dat")) FreeObjectList(list, kind);
  }
  LoadMapGameDat("DATA1\\map1.dat", 1);
}

void PlayerFile(const Input& in) {
  WriteMain("DATA1/pc.dat", in);
  CPC pc;
  LoadPC(&pc, "DATA1\\pc.dat", 0);
}

void SaveDat(const Input& in) {
  // The path has to match the save slot that a newly built CGame reads from, otherwise the input
  // would not be seen.
  WriteMain("save/Default1/save.dat", in);
  CGame game;
  game.LoadGameDat();
}

void SaveVersion(const Input& in) {
  WriteMain("save/Default1/version.dat", in);
  OwnedText version;
  LoadVersionFile("save\\Default1", version);
}

void KeyMap(const Input& in) {
  WriteMain("DATA1/keymap.dat", in);
  CVPList* unused = nullptr;
  CVPList* overrides = nullptr;
  // One call fills two lists, and each needs its own free.
  if (LoadCreateKMLists(1, &unused, &overrides)) {
    FreeKMList(unused);
    FreeKMList(overrides);
  }
}

void Resistances(const Input& in) {
  WriteMain("DATA1/resistance.dat", in);
  FreeResistanceGroups(LoadResistanceListDataFile(1));
}

void VectorSets(const Input& in) {
  WriteMain("DATA1/VFSET.dat", in);
  WriteSecond("DATA1/VTSET.dat", in);
  CVTileSet* tiles = nullptr;
  CVFrameSet* frames = nullptr;
  // The two sets are released differently: the tile set by delete, the frame set through its own
  // free function.
  if (LoadFPVectorSets(&tiles, &frames, 1)) {
    delete tiles;
    FreeVFrameSet(frames);
  }
}

void Stores(const Input& in) {
  WriteMain("DATA1/stores.dat", in);
  CVPTList* list = nullptr;
  if (LoadStoreDefsDataFile(&list, 1)) FreeStoreList(list);
}

void Treasure(const Input& in) {
  WriteMain("DATA1/treasure.dat", in);
  CVPList* list = nullptr;
  if (LoadTreasureDefsDataFile(&list, 1)) FreeTreasureList(list);
}

void TreasureEx(const Input& in) {
  WriteMain("DATA1/treasureex.dat", in);
  FreeTreasureExList(LoadTreasureExDefsDataFile(1));
}

void VectorConfig(const Input& in) {
  WriteMain("DATA1/VConfig.dat", in);
  CMVDisplay display;
  LoadCVMDisplayConfig(&display, 1);
}

void Bitmap(const Input& in) {
  // This file lies in the work folder itself, which ResetFolders does not empty. Writing it anew
  // truncates it, so no earlier bytes remain.
  WriteMain("pic.bmp", in);
  plat::Bitmap bitmap;
  plat::LoadBitmapFile("pic.bmp", bitmap);
}

void VFDisplayConfig(const Input& in) {
  WriteMain("DATA1/VFDisplay.cfg", in);
  WriteSecond("DATA1/VFSET.dat", in);
  LoadVFDisplayConfig(1, 1);
}

void Strip(const Input& in) {
  WriteMain("DATA1/in.dat", in);
  // The output goes into DATA1 as well, so the next ResetFolders removes it along with the input.
  StripTextFile("DATA1/in.dat", "DATA1/out.dat");
}

void ConvCountFile(const Input& in) {
  WriteMain("DATA1/map1.txt", in);
  CGConvCountResultList totals;
  int smallest = 0, largest = 0;
  TotalAccumConvCountFile(&totals, "DATA1/map1.txt", &smallest, &largest);
}

void ComplexSpells(const Input& in) {
  WriteMain("DATA1/cspells.dat", in);
  delete LoadCSpellList(1);
}

void EncounterTable(const Input& in) {
  WriteMain("DATA1/enctab1.dat", in);
  std::unique_ptr<CRandomEncTable> table;
  if (!LoadRandomEncTableDataFile(table, 1, 1)) return;
  // A few draws walk the weights the file gave.
  for (int i = 0; i < 4; ++i) table->Roll(CRandomEncTable::kRollForced);
}

void ZoomMapDefs(const Input& in) {
  WriteMain("DATA1/zoommapdef0.dat", in);
  ZoomMapDefList list = LoadZoomMapDefs(1, 0);
  if (list) FindZoomMapDef(list.get(), ZoomMapKeys{});
}

// Group 1 of egroup0.dat, whose FILEIDREF may lead into egroup1.dat.
void EnemyGroup(const Input& in) {
  WriteMain("DATA1/egroup0.dat", in);
  WriteSecond("DATA1/egroup1.dat", in);
  std::unique_ptr<CEGroup> group = LoadEGroup(1, 0, 1, 0);
  CVPList* specs = nullptr;
  std::int16_t total = 0;
  // The specs list is freed only when processing succeeds, while the group itself is released by
  // its unique_ptr on both paths.
  if (group && ProcessEGroup(&specs, &total, group.get(), 2)) FreeSpecList(specs);
}

// A saved encounter list, read and written back.
void EnemyGroupSave(const Input& in) {
  WriteMain("save/Default1/egsave1.dat", in);
  CVPILinkedList* list = LoadZMEncList(1, 1);
  // Saved under number 2 after being loaded under 1, so the write is kept apart from the list that
  // was read.
  if (list) SaveZMEncList(1, 2, list);
  FreeZMEncList(list);
}

void SpaceObjects(const Input& in) {
  WriteMain("DATA1/space.dat", in);
  SpaceTable table = LoadSpaceTable(1);
  if (table) FindSpaceObjectByMap(table.get(), 1);
}

// A list with cell triggers and zones, under which a saved state is read.
constexpr const char* kTriggerList =
    "LIST: 4\nT: 1\nP: 2 2\nT: 0\nSCRIPT: 1\n1 Message \"x\"\nEND\nZLIST: 2\nZONE: 0 0 3 3\nEND\nT: 9\nP: 4 1\n";

void TriggerList(const Input& in) {
  WriteMain("DATA1/triglist1.dat", in);
  WriteSecond("DATA1/inc.dat", in);
  CQMap qmap;
  // A failure here does not depend on the input, so it aborts instead of counting as a rejected
  // file.
  if (!qmap.Init(8, 8, 4)) std::abort();
  CVPList* zones = nullptr;
  CVPIList* triggers = LoadTriggerListNum(1, 1, &qmap, &zones);
  // Writing the parsed list back also runs the save code on values that came from the input. The
  // list and the map are both still needed here, so the frees come after.
  if (triggers) SaveTriggerList(1, 1, triggers, &qmap);
  FreeTriggerList(triggers);
  FreeZoneList(zones);
}

void TriggerSave(const Input& in) {
  // The trigger list is fixed and only the saved state comes from the input, so the input's bytes
  // go to the save reader rather than being rejected by the list parser.
  WriteFile("DATA1/triglist1.dat", reinterpret_cast<const std::uint8_t*>(kTriggerList), std::strlen(kTriggerList));
  WriteMain("save/Default1/trigsave1.dat", in);
  CQMap qmap;
  if (!qmap.Init(8, 8, 4)) std::abort();
  CVPList* zones = nullptr;
  CVPIList* triggers = LoadTriggerListNum(1, 1, &qmap, &zones);
  // The fixed list has to load; if it stopped doing so, returning quietly would leave the save
  // reader without any testing.
  if (!triggers) std::abort();
  LoadSavedTriggerList(1, 1, triggers, &qmap);
  FreeTriggerList(triggers);
  FreeZoneList(zones);
}

// The name is what ORVEL_FUZZ_READER is compared with; run writes the input to the file its reader
// expects and then calls that reader.
struct Reader {
  const char* name;
  void (*run)(const Input&);
};

// Position matters when no reader is named, because the first input byte modulo the count picks
// the entry. With these 38 entries, byte 40 gives 40 % 38 = 2, which is version; one more entry
// would turn it into 1, scenario. Adding, removing or reordering entries therefore changes what
// stored inputs run.
constexpr Reader kReaders[] = {
    {"maincfg", MainConfig},   {"scenario", Scenario},   {"version", Version},
    {"objdefs", ObjDefs},      {"terrain", Terrain},     {"terraininfo", TerrainInfo},
    {"effects", Effects},      {"classes", Classes},     {"sset", SoundSet},
    {"wav", Wave},             {"tileset", TileSet},     {"mapset", MapSet},
    {"cellarray", CellArray},  {"mapcells", MapCells},   {"objlist", ObjectList},
    {"pc", PlayerFile},        {"savedat", SaveDat},     {"saveversion", SaveVersion},
    {"gamedat", GameState},    {"keymap", KeyMap},       {"resistance", Resistances},
    {"vectorsets", VectorSets}, {"triglist", TriggerList}, {"trigsave", TriggerSave},
    {"stores", Stores},        {"treasure", Treasure},   {"treasureex", TreasureEx},
    {"vconfig", VectorConfig}, {"bitmap", Bitmap},        {"vfdisplay", VFDisplayConfig},
    {"strip", Strip},          {"convcount", ConvCountFile},
    {"cspells", ComplexSpells}, {"enctab", EncounterTable}, {"zoomdefs", ZoomMapDefs},
    {"egroup", EnemyGroup},    {"egsave", EnemyGroupSave}, {"space", SpaceObjects},
};
constexpr int kReaderCount = static_cast<int>(sizeof kReaders / sizeof kReaders[0]);

int gChosen = -1;  // the reader ORVEL_FUZZ_READER names, or -1

void MakeFolders() {
  // mkdir does not create parents, so save must come before save/Default1. It also fails on an
  // existing folder, so this can run only once, in a fresh work folder.
  if (mkdir("DATA1", 0700) != 0 || mkdir("save", 0700) != 0 || mkdir("save/Default1", 0700) != 0) std::abort();
}

// Back to an empty data set and save slot, so no input sees another's files.
void ResetFolders() {
  namespace fs = std::filesystem;
  std::error_code error;
  for (const char* folder : {"DATA1", "save", "save/Default1"}) {
    // Passing the error code means a folder that cannot be opened yields no entries instead of
    // throwing.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
      const fs::path& path = entry.path();
      // The slot folder is kept while save is emptied, because MakeFolders is not run again and
      // later inputs write into it. Its contents go on the loop's third pass.
      if (path == "save/Default1") continue;
      fs::remove_all(path, error);
    }
  }
}


}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Must precede EnterWorkFolder, since relative paths are resolved against the folder the process
  // is in now.
  AbsolutizeArguments(argc, argv);
  if (const char* name = std::getenv("ORVEL_FUZZ_READER")) {
    for (int i = 0; i < kReaderCount; ++i)
      if (std::strcmp(name, kReaders[i].name) == 0) gChosen = i;
    // An unknown name stops the run before the work folder is created, and the message lists the
    // names the table accepts.
    if (gChosen < 0) {
      std::fprintf(stderr, "reader_fuzz: unknown reader %s; readers:", name);
      for (const Reader& r : kReaders) std::fprintf(stderr, " %s", r.name);
      std::fprintf(stderr, "\n");
      std::exit(2);
    }
  }
  EnterWorkFolder("reader");
  MakeFolders();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  int reader = gChosen;
  // Only without a named reader does the first byte act as a selector and get removed. With one,
  // that byte belongs to the file, so the same input means different things in the two modes. An
  // empty input has no selector and is skipped here, but a named reader still runs on it.
  if (reader < 0) {
    if (size == 0) return 0;
    reader = data[0] % kReaderCount;
    ++data;
    --size;
  }
  const auto* zero = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
  Input in{data, size, nullptr, 0};
  if (zero) {
    // Sizes are counted after the selector byte is gone. With 9 bytes left and the first zero at
    // index 3, the main part is 3 bytes and the second 9 - 3 - 1 = 5; the zero belongs to neither.
    in.size = static_cast<std::size_t>(zero - data);
    in.second = zero + 1;
    in.secondSize = size - in.size - 1;
  }
  // Binary readers take the whole input; the split is for text files only.
  const std::string name = kReaders[reader].name;
  // Undoes the split for these three. The second part stays set and now overlaps the first, which
  // does no harm because none of them writes a second file.
  if (name == "wav" || name == "cellarray" || name == "mapcells") in.size = size;
  // Has to come before the reader runs, because the reader's input files are written into the
  // folders emptied here.
  ResetFolders();
  kReaders[reader].run(in);
  ClearCapturedText();
  return 0;
}
