// The reversal of temporary script changes: every kind made or replaced and
// undone, last change first; the records that stay for a missing set; the
// error lines; the game's list, its keep bit and creatures of a definition
// that is undone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "framework/sound_set.h"
#include "framework/vpi_list.h"
#include "framework/wave_sound.h"
#include "graphics/b_array_set.h"
#include "graphics/m_display.h"
#include "graphics/tile.h"
#include "graphics/tile_set.h"
#include "graphics/v_frame.h"
#include "graphics/v_tile.h"
#include "script/rev_record.h"
#include "tests/rules/things_world.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "framework/vp_linked_list.h"
#include "graphics/b_array.h"
#include "graphics/tile_map.h"
#include "rules/random_enc_table.h"
#include "world/map_buffer.h"
#include "world/map_game_data.h"
#include "world/q_map.h"

namespace orvel {
namespace {

using Lines = std::vector<std::string>;

unsigned char* Frame(unsigned char fill) {
  auto* block = new unsigned char[4];
  for (int i = 0; i < 4; ++i) block[i] = fill;
  return block;
}
CTile* Tile(std::uint16_t terrain) {
  auto* tile = new CTile;
  tile->terrainClass = terrain;
  return tile;
}
template <class D>
D* Def(const char* name) {
  auto* d = new D;
  d->SetName(name);
  return d;
}

// One set of every kind, and a reversal list to undo into it.
struct Sets {
  CBArraySet frames;
  CTileSet tiles;
  std::unique_ptr<CVPIList> sounds = std::make_unique<CVPIList>();
  CVPList creatureDefs, npcDefs;
  CVFrameSet vFrames;
  CVTileSet vTiles;
  std::unique_ptr<CVPList> list = std::make_unique<CVPList>();

  Sets() {
    frames.Init(1, 1, 4, 4, 0);
    tiles.Init(4, 0, 0);
    sounds->Init(4, 0);
    creatureDefs.Init(4);
    npcDefs.Init(4);
    vFrames.Init(4, 0);
    vTiles.Init(4, 0);
    list->Init(2);
  }
  ~Sets() {
    FreeTCRevList(list.release());
    DeleteSoundSet(sounds.release());
    creatureDefs.FreeContents<CCreatureDef>();
    npcDefs.FreeContents<CNPCDef>();
  }
  CRevListSets All() {
    CRevListSets s;
    s.frameSet = &frames;
    s.tileSet = &tiles;
    s.soundSet = sounds.get();
    s.creatureDefs = &creatureDefs;
    s.npcDefs = &npcDefs;
    s.vFrameSet = &vFrames;
    s.vTileSet = &vTiles;
    return s;
  }
  CRevRecord* Add(CRevRecord* record) {
    int position = 0;
    list->AddGrow(&position, record, 2);
    return record;
  }
  CRevRecord* Created(std::uint8_t kind, std::uint16_t id) { return Add(new CRevRecord(kind, id, kRevCreated)); }
  template <class T>
  CRevRecord* Replaced(std::uint16_t id, T* old) {
    auto* r = new CRevRecord(0, id, 0);
    r->Keep(old);
    return Add(r);
  }
  int Records() const {
    int n = 0;
    for (int i = 0; i < list->GetCount(); ++i) n += list->GetByIndex(i) != nullptr;
    return n;
  }
};

TEST(Reversal, EveryKindMadeByAScriptIsDeleted) {
  Sets s;
  s.frames.SetAt(0, 5, Frame(1));
  s.tiles.SetAt(0, 6, Tile(1));
  s.sounds->SetAt(0, 7, new CWaveSound);
  s.sounds->SetAt(1, 8, s.sounds->GetAt(0));  // an alias of the same sound
  s.creatureDefs.Set(2, Def<CCreatureDef>("Ghost"));
  s.npcDefs.Set(3, Def<CNPCDef>("Seer"));
  s.vFrames.AddOwned(9, std::make_unique<CVFrame>());
  s.vTiles.AddOwned(10, std::make_unique<CVTile>());
  for (auto [kind, id] : {std::pair<int, int>{kRevFrame, 5}, {kRevTile, 6}, {kRevSound, 7}, {kRevCreatureDef, 2},
                          {kRevNPCDef, 3}, {kRevVFrame, 9}, {kRevVTile, 10}})
    s.Created(static_cast<std::uint8_t>(kind), static_cast<std::uint16_t>(id));
  ClearCapturedText();
  EXPECT_EQ(ProcessTCRevList(s.list.get(), s.All()), 1);
  EXPECT_EQ(TakeCapturedLines(), Lines{});
  EXPECT_EQ(s.Records(), 0);
  EXPECT_FALSE(s.frames.Get(5));
  EXPECT_EQ(s.tiles.GetAt(0), nullptr);
  EXPECT_FALSE(s.sounds->GetAt(0));
  EXPECT_FALSE(s.sounds->GetAt(1));
  EXPECT_FALSE(s.creatureDefs.Get(2));
  EXPECT_FALSE(s.npcDefs.Get(3));
  EXPECT_FALSE(s.vFrames.Find(9));
  EXPECT_FALSE(s.vTiles.Find(10));
}

TEST(Reversal, ReplacedTwiceComesBackToTheFirstState) {
  Sets s;
  // The data set's objects, each replaced by one script and then another.
  s.frames.SetAt(1, 5, Frame(3));
  s.Replaced<unsigned char>(5, Frame(1));
  s.tiles.SetAt(2, 6, Tile(3));
  s.Replaced(6, Tile(1));
  s.Replaced(6, Tile(2));
  s.Replaced<unsigned char>(5, Frame(2));
  auto* first = new CWaveSound;
  s.sounds->SetAt(3, 7, new CWaveSound);
  s.Replaced(7, first);
  s.creatureDefs.Set(2, Def<CCreatureDef>("Second"));
  s.Replaced(2, Def<CCreatureDef>("Original"));
  s.npcDefs.Set(1, Def<CNPCDef>("Second"));
  s.Replaced(1, Def<CNPCDef>("Original"));
  auto firstFrame = std::make_unique<CVFrame>();
  CVFrame* originalFrame = firstFrame.get();
  s.vFrames.SetAt(2, 9, new CVFrame);
  s.Replaced(9, firstFrame.release());
  auto firstTile = std::make_unique<CVTile>();
  CVTile* originalTile = firstTile.get();
  s.vTiles.SetAt(1, 10, new CVTile);
  s.Replaced(10, firstTile.release());
  ClearCapturedText();
  EXPECT_EQ(ProcessTCRevList(s.list.get(), s.All()), 1);
  EXPECT_EQ(TakeCapturedLines(), Lines{});
  EXPECT_EQ(s.frames.Get(5)[0], 1);
  EXPECT_EQ(s.tiles.GetAt(2)->terrainClass, 1);
  EXPECT_EQ(s.sounds->GetAt(3), first);
  EXPECT_STREQ(static_cast<CCreatureDef*>(s.creatureDefs.Get(2))->name.get(), "Original");
  EXPECT_STREQ(static_cast<CNPCDef*>(s.npcDefs.Get(1))->name.get(), "Original");
  EXPECT_EQ(s.vFrames.Find(9), originalFrame);
  EXPECT_EQ(s.vTiles.Find(10), originalTile);
}

TEST(Reversal, AMissingSetKeepsItsRecords) {
  Sets s;
  s.vFrames.AddOwned(9, std::make_unique<CVFrame>());
  s.Created(kRevVFrame, 9);
  s.Replaced(10, new CVTile);
  s.frames.SetAt(0, 5, Frame(1));
  s.Created(kRevFrame, 5);
  CRevListSets noFirstPerson = s.All();
  noFirstPerson.vFrameSet = nullptr;
  noFirstPerson.vTileSet = nullptr;
  ClearCapturedText();
  EXPECT_EQ(ProcessTCRevList(s.list.get(), noFirstPerson), 0);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"ERROR (ProcessTCRevList): Missing vector tileset param",
                                        "ERROR (ProcessTCRevList): Missing vector frameset param"}));
  EXPECT_EQ(s.Records(), 2);
  EXPECT_FALSE(s.frames.Get(5));
  // With the sets, a later undo finishes the work.
  EXPECT_EQ(ProcessTCRevList(s.list.get(), s.All()), 0);  // nothing to put tile 10 back over
  EXPECT_EQ(TakeCapturedLines(), Lines{"ERROR (ProcessTCRevList): Could not find vector tile ID 10"});
  EXPECT_EQ(s.Records(), 0);
  EXPECT_FALSE(s.vFrames.Find(9));
  EXPECT_EQ(ProcessTCRevList(nullptr, s.All()), 0);
  EXPECT_EQ(TakeCapturedLines(), Lines{"ERROR (ProcessTCRevList): Missing list parameter"});
}

TEST(Reversal, FailedUndosSayWhyAndDropTheirRecords) {
  struct Case {
    void (*make)(Sets&);
    const char* line;
  };
  const Case cases[] = {
      {[](Sets& s) { s.Replaced<unsigned char>(5, Frame(1)); }, "ERROR (ProcessTCRevList): Could not find frame ID 5"},
      {[](Sets& s) { s.Replaced(6, Tile(1)); }, "ERROR (ProcessTCRevList): Could not find tile ID 6"},
      {[](Sets& s) { s.Replaced(7, new CWaveSound); }, "ERROR (ProcessTCRevList): Could not find sound ID 7"},
      {[](Sets& s) { s.Replaced(2, Def<CCreatureDef>("Old")); }, "ERROR (ProcessTCRevList): Could not get creature def 2"},
      {[](Sets& s) { s.Replaced(9, Def<CCreatureDef>("Old")); }, "ERROR (ProcessTCRevList): Could not get creature def 9"},
      {[](Sets& s) { s.Replaced(1, Def<CNPCDef>("Old")); }, "ERROR (ProcessTCRevList): Could not get NPC def 1"},
      {[](Sets& s) { s.Replaced(9, new CVFrame); }, "ERROR (ProcessTCRevList): Could not find vector frame ID 9"},
      {[](Sets& s) { s.Add(new CRevRecord(kRevSound, 7, 3)); }, "ERROR (ProcessTCRevList): Unsupported reverse type 3 for sound 7"},
      {[](Sets& s) { s.Add(new CRevRecord(kRevNPCDef, 4, 0)); }, "ERROR (ProcessTCRevList): Unsupported reverse type 0 for NPC def 4"},
      {[](Sets& s) { s.Add(new CRevRecord(9, 12, kRevCreated)); }, "ERROR (ProcessTCRevList): Unsupported type 9 for ID 12"},
  };
  for (const Case& c : cases) {
    Sets s;
    c.make(s);
    ClearCapturedText();
    EXPECT_EQ(ProcessTCRevList(s.list.get(), s.All()), 0) << c.line;
    EXPECT_EQ(TakeCapturedLines(), Lines{c.line});
    EXPECT_EQ(s.Records(), 0) << c.line;
  }
}

// The game's list: recorded by the helpers, undone at map set-up unless the
// keep bit is set, and creatures bound again afterwards.
// The overhead frame set outlives the game, which undoes into it when it goes.
struct OverheadFrames {
  CBArraySet frames;
};
struct RevWorld : OverheadFrames, test::ThingsWorld {
  RevWorld() : ThingsWorld("CLIST: 3\nC: 1 2 1 1\nC: 2 2 2 1\nEND\n") {
    frames.Init(1, 1, 4, 4, 0);
    display.SetTileSet(&tiles, &frames);
    EXPECT_EQ(game.LoadMap(1), 1);
    TakeCapturedLines();
  }
  CCreature* Creature(int id) { return static_cast<CCreature*>(game.creatures->Get(id)); }
};

TEST(Reversal, RecordingHelpersFillTheGamesList) {
  RevWorld w;
  EXPECT_EQ(RecordCreated(w.game, kRevFrame, 5), RevRecordResult::kRecorded);
  ASSERT_TRUE(w.game.tcRevList);
  EXPECT_EQ(w.game.tcRevList->GetCount(), 10);
  // Nothing was replaced: the change made the object.
  EXPECT_EQ(RecordReplaced<CTile>(w.game, 6, nullptr), RevRecordResult::kRecorded);
  for (int i = 0; i < 9; ++i) RecordCreated(w.game, kRevFrame, static_cast<std::uint16_t>(20 + i));
  EXPECT_EQ(w.game.tcRevList->GetCount(), 20);  // grown by 10 when full
  auto* second = static_cast<CRevRecord*>(w.game.tcRevList->Get(2));
  EXPECT_EQ(second->kind, kRevTile);
  EXPECT_EQ(second->reverseType, kRevCreated);
  EXPECT_STREQ(RevRecordFailureText(RevRecordResult::kNoList), "Could not initialize reverse list");
  EXPECT_STREQ(RevRecordFailureText(RevRecordResult::kNotAdded), "Could not add reverse record to list");
  // The keep bit of a zoom-map entry spares the list one map set-up.
  w.game.mapBits |= kMapBitKeepRevList;
  EXPECT_EQ(w.game.CheckTCRevList(), 1);
  EXPECT_TRUE(w.game.tcRevList);
  EXPECT_FALSE(w.game.mapBits & kMapBitKeepRevList);
  EXPECT_EQ(w.game.CheckTCRevList(), 1);
  EXPECT_FALSE(w.game.tcRevList);
  // Without the overhead frame set nothing is undone and the list stays.
  RecordCreated(w.game, kRevFrame, 5);
  w.game.ohDisplay = nullptr;
  ClearCapturedText();
  EXPECT_EQ(w.game.CGProcessTCRevList(), 0);
  EXPECT_EQ(TakeCapturedLines(), Lines{"ERROR (CGProcessTCRevList): Could not get frameset"});
  EXPECT_TRUE(w.game.tcRevList);
  w.game.ohDisplay = &w.display;
}

TEST(Reversal, CreaturesOfAnUndoneDefinitionKeepNoFreedOne) {
  RevWorld w;
  // A script replaces the orc's definition, then makes a temporary one and
  // turns creature 2 into it.
  auto* original = static_cast<CCreatureDef*>(w.game.creatureDefs->Get(2));
  auto* replacement = Def<CCreatureDef>("Orc chief");
  replacement->tile = test::kOrcTile;
  w.game.creatureDefs->Set(2, replacement);
  RecordReplaced(w.game, 2, original);
  auto* temp = Def<CCreatureDef>("Shade");
  temp->tile = test::kOrcTile;
  w.game.creatureDefs->Set(3, temp);
  RecordCreated(w.game, kRevCreatureDef, 3);
  // Bound again, the orc keeps the definition it was made from, which the
  // record keeps alive; as "-REPLACE" does, it is then moved over.
  w.game.RebindCreatureDefs();
  CCreature* orc = w.Creature(1);
  CCreature* shade = w.Creature(2);
  EXPECT_EQ(orc->def, original);
  orc->def = replacement;
  shade->defId = 3;
  shade->def = temp;
  // Leaving the map undoes both: the orc has its first definition again, the
  // shade is taken off the map until its definition is made again.
  EXPECT_EQ(w.game.CGProcessTCRevList(), 1);
  EXPECT_EQ(orc->def, original);
  EXPECT_EQ(shade->def, nullptr);
  EXPECT_TRUE(shade->hidden);
  EXPECT_TRUE(shade->stateFlags & CCreature::kStateTempDef);
  EXPECT_EQ(w.game.qmap->GetTop(2, 1, 0), nullptr);
  // What the map shows of them reads no freed definition.
  int tile = 0;
  EXPECT_EQ(w.game.GetObjectDisplayTile(&tile, kObjCreature, 1), 1);
  EXPECT_EQ(tile, test::kOrcTile);
  EXPECT_STREQ(orc->GetName(), "Orc");
  EXPECT_EQ(w.game.GetObjectDisplayTile(&tile, kObjCreature, 2), 0);
}

TEST(Reversal, CreaturesOfAMapHeldInMemoryKeepNoFreedDefinition) {
  RevWorld w;
  // A temporary definition, one creature of it, and then the map goes into
  // a memory buffer with its creatures and quality map.
  auto* temp = Def<CCreatureDef>("Shade");
  temp->tile = test::kOrcTile;
  w.game.creatureDefs->Set(3, temp);
  RecordCreated(w.game, kRevCreatureDef, 3);
  CCreature* shade = w.Creature(2);
  shade->defId = 3;
  shade->def = temp;
  auto buffer = std::make_unique<CMapBuffer>();
  buffer->creatures = std::move(w.game.creatures);
  buffer->qmap = std::move(w.game.qmap);
  CMapBuffer* held = buffer.get();
  ASSERT_TRUE(w.game.mapBuffers || w.game.CreateMapBufferList());
  ASSERT_NE(w.game.mapBuffers->AddRing(7, buffer.release()), 0);
  // Undoing the definition unbinds the buffered creature too (under ASan a
  // dangling pointer would be read by the save of the buffered map).
  EXPECT_EQ(w.game.CGProcessTCRevList(), 1);
  EXPECT_EQ(shade->def, nullptr);
  EXPECT_TRUE(shade->hidden);
  EXPECT_TRUE(shade->stateFlags & CCreature::kStateTempDef);
  EXPECT_EQ(held->qmap->GetTop(2, 2, 0), nullptr);
  EXPECT_NE(static_cast<CCreature*>(held->creatures->Get(1))->def, nullptr);
}

}  // namespace
}  // namespace orvel
