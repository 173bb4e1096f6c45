// The bundled demo scenario (data/DATA1) loads through the engine's own
// readers without a single error or warning line, and its pieces fit
// together: every map cell and every object shows a tile of the tile set,
// every object stands on its map, the borders lead where the play path
// needs them, and the player's template starts on the overworld.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "graphics/b_array.h"
#include "graphics/b_array_set.h"
#include "graphics/map_set_loader.h"
#include "graphics/mv_display.h"
#include "graphics/tile.h"
#include "graphics/tile_map.h"
#include "graphics/tile_set.h"
#include "graphics/tile_set_loader.h"
#include "graphics/v_frame.h"
#include "graphics/v_tile.h"
#include "graphics/v_tile_loader.h"
#include "rules/classes.h"
#include "tests/graphics/demo_data_dir.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/inventory.h"
#include "world/item.h"
#include "world/location.h"
#include "world/map_game_data.h"
#include "world/map_object.h"
#include "world/object_list_file.h"
#include "world/objdefs_loader.h"
#include "world/pc.h"
#include "world/vehicle.h"

namespace orvel {
namespace {

// The data set number handed to the loaders, which stands for the folder DATA1.
constexpr int kDemo = 1;
// Maps are numbered from 1 to this count, while maps_ is indexed from 0, so map m is at m - 1.
constexpr int kMaps = 6;
constexpr int kClearing = 5;  // the zoom map of the Eastmeadow's fights

// Every line printed since the last call that reports a fault.
std::vector<std::string> FaultLines() {
  std::vector<std::string> faults;
  for (const std::string& line : TakeCapturedLines())
    if (line.find("ERROR") != std::string::npos || line.find("WARNING") != std::string::npos)
      faults.push_back(line);
  // Text printed without a line end is not among the complete lines, so it is checked separately.
  std::string partial = CapturedPartialLine();
  if (partial.find("ERROR") != std::string::npos || partial.find("WARNING") != std::string::npos)
    faults.push_back(partial);
  // Starts the next call afresh, so each fault is reported once, by the call that follows it.
  ClearCapturedText();
  return faults;
}

// Loads the whole demo scenario anew for each test: the overhead and view tile sets with their
// frames, the maps and the five definition lists. SetUp clears the captured text first and never
// reads it afterwards, so a test's first FaultLines call also covers the loading.
class DemoData : public testing::Test {
 protected:
  void SetUp() override {
    ClearCapturedText();
    ASSERT_EQ(LoadCreateFSTSData(tiles_, frames_, kDemo, ""), 1);
    ASSERT_EQ(LoadCreateFSTSData(vmTiles_, vmFrames_, kDemo, "VM"), 1);
    for (int id = 1; id <= kMaps; ++id) {
      std::unique_ptr<CTileMap> map;
      ASSERT_EQ(LoadCreateMapMS(map, kDemo, static_cast<std::uint16_t>(id)), 1) << "map " << id;
      maps_.push_back(std::move(map));
    }
    // This order fixes the indices of defs_: 0 creatures, 1 NPCs, 2 locations, 3 vehicles, 4
    // items. TearDown and the tests use these numbers directly, so a change here must be made
    // there too.
    const char kKinds[] = {'C', 'N', 'L', 'V', 'I'};
    for (int k = 0; k < 5; ++k) ASSERT_EQ(LoadCreateDefs(&defs_[k], kKinds[k], kDemo), 1) << kKinds[k];
  }
  // Each list holds records of its own type and needs the matching free function. GoogleTest also
  // calls this after a failed SetUp, when the lists not yet loaded are still null.
  void TearDown() override {
    FreeCreatureDefList(defs_[0]);
    FreeNPCDefList(defs_[1]);
    FreeLocationDefList(defs_[2]);
    FreeVehicleDefList(defs_[3]);
    FreeItemDefList(defs_[4]);
  }

  // A tile the overhead set shows with all its frames, and the view map too.
  void ExpectDrawable(std::uint16_t id) const {
    for (const auto* set : {&tiles_, &vmTiles_}) {
      const CTile* tile = (*set)->GetByID(id);
      // A failed ASSERT leaves only this helper; the test is marked as failed, but its loop goes
      // on to the next tile.
      ASSERT_NE(tile, nullptr) << "tile " << id;
      // Unknown ids are answered by the default tile: the tile must be its own.
      EXPECT_EQ(tile, (*set)->GetByID(id)) << "tile " << id;
      // Checks every animation step, since a missing later frame would not show in the first
      // picture.
      for (int step = 0; step < tile->GetFrameCount(); ++step) {
        std::uint16_t frame = 0;
        ASSERT_EQ(tile->GetFrame(step, &frame), 1);
        // The address of the set tells which frame set belongs to it: overhead tiles look up
        // overhead frames, view map tiles their own.
        EXPECT_NE((set == &tiles_ ? frames_ : vmFrames_)->Get(static_cast<std::int16_t>(frame)), nullptr)
            << "tile " << id << " frame " << frame;
      }
    }
  }
  // Takes the map number counted from 1, as the data files do.
  std::uint16_t CellTile(int map, int x, int y) const {
    std::uint16_t id = 0;
    maps_[static_cast<std::size_t>(map - 1)]->cells->GetCell(&id, x, y);
    return id;
  }
  // Looks only at the terrain class of the cell's overhead tile; objects standing there do not
  // matter.
  bool Walkable(int map, int x, int y) const {
    const CTile* tile = tiles_->GetByID(CellTile(map, x, y));
    return tile && tile->terrainClass == kTerrainLand;
  }

  std::unique_ptr<CTileSet> tiles_, vmTiles_;
  std::unique_ptr<CBArraySet> frames_, vmFrames_;
  std::vector<std::unique_ptr<CTileMap>> maps_;
  // Raw pointers owned by the fixture, in the order of kKinds in SetUp and freed in TearDown.
  CVPList* defs_[5] = {};

 private:
  // Constructed with the fixture, so it exists before SetUp reads the first file and lasts until
  // after TearDown.
  test::DemoDataDir dir_;  // the repository's data folder, where DATA1 lives
};

TEST_F(DemoData, LoadsWithoutErrorsAndEveryCellIsDrawable) {
  // Covers the lines printed while SetUp loaded everything; the call at the end covers those the
  // lookups below print.
  EXPECT_EQ(FaultLines(), std::vector<std::string>());
  for (int m = 1; m <= kMaps; ++m) {
    SCOPED_TRACE("map " + std::to_string(m));
    const CTileMap& map = *maps_[static_cast<std::size_t>(m - 1)];
    EXPECT_EQ(map.mapId, m);
    for (int y = 0; y < map.Height(); ++y)
      for (int x = 0; x < map.Width(); ++x) ExpectDrawable(CellTile(m, x, y));
    // The start cell of each map must be ground that a player can stand on.
    EXPECT_TRUE(Walkable(m, map.startX, map.startY));
    // Only a border shown as a fill names a tile of its own, so the other kinds have nothing to
    // look up here.
    for (int slot = 0; slot < kBorderSlots; ++slot)
      if (const CBorderLink* b = map.GetBorder(slot); b && b->displayKind == kBorderShowFill)
        ExpectDrawable(b->fillTile);
  }
  // Every definition's tile, and the animated water and torches.
  for (CVPList* list : defs_)
    for (int i = 1; i <= list->GetCount(); ++i)
      if (auto* def = static_cast<CDefRecord*>(list->Get(i))) {
        if (list != defs_[1]) ExpectDrawable(def->tile);  // NPCs show their creature's tile
        // Lists count from 1 and may have gaps. A record's id must equal its place, because
        // objects find their definition by using the id as the index.
        EXPECT_EQ(def->id, i);
      }
  EXPECT_EQ(tiles_->GetByID(2)->GetFrameCount(), 3);
  EXPECT_EQ(tiles_->GetByID(4)->GetFrameCount(), 3);
  EXPECT_EQ(FaultLines(), std::vector<std::string>());
}

TEST_F(DemoData, CreaturesStandOnTheGroundTheyLiveOn) {
  // The overhead view shows one tile per cell: a creature's frame carries
  // its ground (frames are 32 x 32 of 4 bytes, rows bottom-up).
  const struct {
    // Both numbers are frame ids of the overhead set, not tile ids.
    std::int16_t creature, ground;
    const char* what;
  } kFrames[] = {{13, 21, "the hero on the road"},
                 {37, 1, "the hero on grass"},
                 {38, 10, "the hero on cobbles"},
                 {39, 26, "the hero on the floor"},
                 {40, 22, "the hero on the bridge"},
                 {41, 24, "the hero in the boat"},
                 {42, 19, "the hero in a gate"},
                 {14, 10, "the villager on cobbles"},
                 {15, 1, "the wolf on grass"},
                 {29, 26, "the elder on his floor"},
                 {35, 1, "the boar on grass"}};
  // The pixel offsets below rest on this size; frames of other dimensions would be read at the
  // wrong places.
  constexpr int kSide = 32, kBytes = 4;
  for (const auto& f : kFrames) {
    SCOPED_TRACE(f.what);
    const unsigned char* creature = frames_->Get(f.creature);
    const unsigned char* ground = frames_->Get(f.ground);
    ASSERT_NE(creature, nullptr);
    ASSERT_NE(ground, nullptr);
    for (int i = 0; i < kSide * kSide; ++i) {
      const unsigned char* p = creature + i * kBytes;
      // Tests the three colour bytes and ignores the fourth. Pixel 70 is reported as 6,2: column
      // 70 % 32 and row 70 / 32, counted from the bottom.
      ASSERT_FALSE(p[0] == 0 && p[1] == 0 && p[2] == 0) << "a black pixel at " << i % kSide << "," << i / kSide;
    }
    // The top corners show the ground itself.
    for (int row = kSide - 4; row < kSide; ++row)
      for (int column : {0, 1, 2, 3, 28, 29, 30, 31}) {
        // Rows 28 to 31 are the top four, because rows are stored bottom-up. Row 28, column 3
        // starts at byte (28 * 32 + 3) * 4 = 3596. Only the outer four columns on each side are
        // compared, as the figure may cover the middle.
        const int at = (row * kSide + column) * kBytes;
        EXPECT_EQ(std::vector<unsigned char>(creature + at, creature + at + 3),
                  std::vector<unsigned char>(ground + at, ground + at + 3))
            << column << "," << row;
      }
  }
}

TEST_F(DemoData, BordersMakeTheThreeMapsOneWorld) {
  // Each row gives a map, one of its border slots and the link expected there, with its target map
  // and cell. The two links are a pair: map 2 leads east to (0, 5) on map 3, and map 3 leads west
  // to (13, 5) on map 2.
  const struct {
    int map, slot;
    std::uint8_t link;
    int target, x, y;
  } kBorders[] = {
      {1, kSlotNorth, kBorderLinkWrap, 0, 0, 0},  {1, kSlotEast, kBorderLinkWrap, 0, 0, 0},
      {1, kSlotSouthWest, kBorderLinkWrap, 0, 0, 0}, {2, kSlotWest, kBorderLinkExit, 0, -1, 0},
      {2, kSlotEast, kBorderLinkLink, 3, 0, 5},    {2, kSlotNorth, kBorderLinkBlocked, 0, 0, 0},
      {3, kSlotWest, kBorderLinkLink, 2, 13, 5},   {3, kSlotEast, kBorderLinkBlocked, 0, 0, 0},
  };
  for (const auto& b : kBorders) {
    SCOPED_TRACE("map " + std::to_string(b.map) + " slot " + std::to_string(b.slot));
    const CBorderLink* record = maps_[static_cast<std::size_t>(b.map - 1)]->GetBorder(b.slot);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->linkKind, b.link);
    EXPECT_EQ(record->targetMap, b.target);
    EXPECT_EQ(record->targetX, b.x);
    EXPECT_EQ(record->targetY, b.y);
    if (b.link == kBorderLinkLink) {
      EXPECT_TRUE(Walkable(b.target, b.x, b.y)) << "a link arrives on a street";
      // The edge cell the player steps off from is open too.
      const CTileMap& from = *maps_[static_cast<std::size_t>(b.map - 1)];
      // Takes the last column for an east border and column 0 otherwise, in the row of the arrival
      // cell. This fits links that leave east or west and keep their row; a link to the north or
      // south in the table would need another cell.
      EXPECT_TRUE(Walkable(b.map, b.slot == kSlotEast ? from.Width() - 1 : 0, b.y));
    }
    if (b.link == kBorderLinkBlocked) {
      // A blocked border must have a message to give the player who is turned back.
      EXPECT_NE(record->GetMessage(), nullptr);
    }
  }
  // The overworld must also be drawn as wrapping, not only walked that way.
  EXPECT_EQ(maps_[0]->GetBorder(kSlotNorth)->displayKind, kBorderShowWrap);
}

TEST_F(DemoData, MapObjectsStandOnTheirMapsAndKnowTheirDefinitions) {
  // The number of objects expected for a map and kind. A combination that is not listed is not
  // loaded here, so a new object list needs its own row.
  const struct {
    int map;
    char kind;
    int count;
  } kLists[] = {{1, 'L', 1}, {2, 'C', 3}, {2, 'L', 3}, {2, 'I', 4}, {2, 'V', 1}, {3, 'C', 1},
                {4, 'L', 1}, {4, 'I', 2}, {6, 'C', 1}, {6, 'L', 1}, {6, 'I', 1}};
  for (int m = 1; m <= kMaps; ++m) {
    std::unique_ptr<CMapGameData> data = LoadMapGameDatDataMap(kDemo, m);
    ASSERT_NE(data, nullptr) << "map " << m;
    // The wolves' clearing holds a fight, which is never saved halfway.
    EXPECT_EQ(data->save, m == kClearing ? 0 : 1) << "map " << m;
  }
  for (const auto& l : kLists) {
    SCOPED_TRACE(std::string("map ") + std::to_string(l.map) + " " + l.kind);
    CVPList* list = nullptr;
    ASSERT_EQ(LoadObjectListDataMap(&list, l.kind, kDemo, l.map), 1);
    int placed = 0;
    for (int i = 1; i <= list->GetCount(); ++i) {
      auto* object = static_cast<CMapObject*>(list->Get(i));
      // Empty places are skipped, so placed can be lower than the list's count; the table holds
      // the number of real objects.
      if (!object) continue;
      ++placed;
      EXPECT_TRUE(maps_[static_cast<std::size_t>(l.map - 1)]->Contains(object->x, object->y));
      EXPECT_TRUE(Walkable(l.map, object->x, object->y)) << "object " << i;
      // Each kind declares defId in its own class, so the cast must follow the kind letter; an
      // item is the fallback.
      std::uint16_t defId = l.kind == 'C'   ? static_cast<CCreature*>(list->Get(i))->defId
                            : l.kind == 'L' ? static_cast<CLocation*>(list->Get(i))->defId
                            : l.kind == 'V' ? static_cast<CVehicle*>(list->Get(i))->defId
                                            : static_cast<CItem*>(list->Get(i))->defId;
      // The same indices as in SetUp. Index 1, the NPC definitions, does not occur because no
      // object list here is of kind N.
      CVPList* defs = defs_[l.kind == 'C' ? 0 : l.kind == 'L' ? 2 : l.kind == 'V' ? 3 : 4];
      // Checked before the lookup, so an id beyond the list is reported as such and is not used as
      // an index.
      ASSERT_LE(defId, defs->GetCount());
      EXPECT_NE(defs->Get(defId), nullptr) << "object " << i;
    }
    EXPECT_EQ(placed, l.count);
    // The list belongs to the test, and the kind tells the free function which type of object it
    // holds.
    FreeObjectList(list, l.kind);
  }
  // The town location leads into map 2; the sign has its text.
  CVPList* locations = nullptr;
  ASSERT_EQ(LoadObjectListDataMap(&locations, 'L', kDemo, 1), 1);
  EXPECT_EQ(static_cast<CLocation*>(locations->Get(1))->targetMap, 2);
  // The same pointer takes the next list, so this one has to be freed first.
  FreeObjectList(locations, 'L');
  ASSERT_EQ(LoadObjectListDataMap(&locations, 'L', kDemo, 2), 1);
  EXPECT_NE(static_cast<CLocation*>(locations->Get(1))->message, nullptr);
  FreeObjectList(locations, 'L');
  EXPECT_EQ(FaultLines(), std::vector<std::string>());
}

// The cellar under Brenmoor is seen in first person: its vector sets and
// view settings load cleanly, every cell and every location shows a vector
// tile whose frames exist, and the view at the foot of the steps renders in
// each facing, the steps drawn in the hero's own cell.
TEST_F(DemoData, TheCellarIsSeenInFirstPerson) {
  CVTileSet* tileSet = nullptr;
  CVFrameSet* frameSet = nullptr;
  ASSERT_EQ(LoadFPVectorSets(&tileSet, &frameSet, kDemo), 1);
  // The loader hands over raw pointers; from here on the two sets are freed when the test ends,
  // also when a later ASSERT leaves it early.
  std::unique_ptr<CVTileSet> tiles(tileSet);
  std::unique_ptr<CVFrameSet> frames(frameSet);
  CMVDisplay display;
  ASSERT_EQ(LoadCVMDisplayConfig(&display, kDemo), 1);
  // Map 4, at index 3.
  CTileMap& cellar = *maps_[3];
  EXPECT_EQ(cellar.displayMode, kMapModeFirstPerson);
  // Goes through each row and step of a vector tile. Frame 0 stands for no picture and is skipped;
  // each other number must exist in the frame set.
  auto expectVector = [&](std::uint16_t id) {
    const CVTile* tile = tiles->Find(id);
    ASSERT_NE(tile, nullptr) << "vector tile " << id;
    for (int row = 0; row < tile->Rows(); ++row)
      for (int step = 0; step < tile->Columns(); ++step) {
        const std::uint16_t frame = tile->GetFrame(row, step);
        if (frame != 0) {
          EXPECT_NE(frames->Find(frame), nullptr) << "vector tile " << id << " frame " << frame;
        }
      }
  };
  for (int y = 0; y < cellar.Height(); ++y)
    for (int x = 0; x < cellar.Width(); ++x) expectVector(CellTile(4, x, y));
  // A definition whose vtile is 0 has no vector tile to check.
  for (CVPList* list : {defs_[2], defs_[4]})  // locations and items
    for (int i = 1; i <= list->GetCount(); ++i)
      if (auto* def = static_cast<CDefRecord*>(list->Get(i)); def && def->vtile) expectVector(def->vtile);

  ASSERT_EQ(display.Init(0, 0, 1), 1);
  // The display gets plain pointers to sets that this test owns. They are declared outside it and
  // must stay alive while it renders.
  display.SetVSets(tiles.get(), frames.get());
  ASSERT_EQ(display.SetMap(&cellar), 1);
  ASSERT_NE(display.CreateOverlayArray(), nullptr);
  // Lays vector tile 20 over the start cell, where the viewer also stands, so that the steps are
  // drawn in the hero's own cell.
  ASSERT_EQ(display.SetOverlayTile(cellar.startX, cellar.startY, 20), 1);
  // Counts down so that facing 0 is rendered last; the pixel check after the loop reads the
  // picture that this facing leaves in the buffer.
  for (int facing = 3; facing >= 0; --facing) {
    ASSERT_EQ(display.SetPosition(cellar.startX, cellar.startY, facing), 1);
    ASSERT_EQ(display.CreateSTMap(), 1);
    ASSERT_EQ(display.Render(), 1) << "facing " << facing;
  }
  std::uint32_t step = 0;
  display.GetRenderBuffer()->GetCell(&step, 128, 3);
  // The value holds red, green and blue from the high byte down: 0x96 is 150, 0x8c is 140 and 0x7a
  // is 122.
  EXPECT_EQ(step, 0x00968c7au);  // the lowest step, (150, 140, 122)
  EXPECT_EQ(FaultLines(), std::vector<std::string>());
}

TEST_F(DemoData, ClassesRacesAndGendersForCharacterCreation) {
  // A null section reads the classes; the other two name their section of the same data.
  const struct {
    const char* section;
    const char* first;
    const char* second;
  } kLists[] = {{nullptr, "Fighter", "Ranger"}, {"RACES", "Human", "Elf"}, {"GENDER", "Male", "Female"}};
  for (const auto& l : kLists) {
    SCOPED_TRACE(l.section ? l.section : "classes");
    CVPIList* list = LoadCreateClassListDataFile(kDemo, l.section);
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(GetClassName(list, 1), l.first);
    EXPECT_STREQ(GetClassName(list, 2), l.second);
    // Place 3 holds the name None in all three lists, right after the two real choices.
    EXPECT_STREQ(GetClassName(list, 3), "None");
    FreeClassList(list);
  }
  EXPECT_EQ(FaultLines(), std::vector<std::string>());
}

TEST_F(DemoData, PlayerTemplateStartsOnTheRoadOfTheOverworld) {
  CPC pc;
  ASSERT_EQ(pc.Init(), 1);
  // The path has no folder before DATA1, so it depends on the data folder that dir_ provides.
  ASSERT_EQ(LoadPC(&pc, "DATA1\\pc.dat", defs_[4]->GetCount()), 1);
  EXPECT_EQ(pc.map, 1);
  // Map 1 is fixed by the check above, so the creature's own position is tested against that map's
  // terrain.
  EXPECT_TRUE(Walkable(1, pc.creature->x, pc.creature->y));
  // The player's tile must exist in both the overhead and the view map set, with all its frames.
  ExpectDrawable(pc.baseTile);
  EXPECT_EQ(pc.inventory->GetCount(1), 10);
  // The only call in this test, so it covers the fixture's loading as well as the player file.
  EXPECT_EQ(FaultLines(), std::vector<std::string>());
}

}  // namespace
}  // namespace orvel
