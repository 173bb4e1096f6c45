// Maps kept in memory and in the group buffer folder while the player moves
// within a group, and what happens to them when the group changes.
#include <gtest/gtest.h>

#include <string>

#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "framework/vpi_list.h"
#include "graphics/m_display.h"
#include "graphics/tile_map.h"
#include "tests/graphics/map_fixture.h"
#include "tests/support/file_tree.h"
#include "tests/support/temp_dir.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/map_buffer.h"
#include "world/map_game_data.h"
#include "world/pc.h"
#include "script/trigger.h"

namespace orvel {
namespace {

// Maps 1 to 4 (4 x 4); map n's head is heads[n - 1]; map 1 holds an orc.
struct BufferWorld {
  test::TempDir dir;
  CMDisplay display;
  CGame game;
  explicit BufferWorld(const std::string (&heads)[4]) {
    for (int n = 1; n <= 4; ++n) {
      dir.Write("DATA1/" + std::to_string(n) + ".map", test::MapFileBytes(4, 4, test::Numbered(4, 4, 1)));
      std::string body = heads[n - 1] + (n == 1 ? "CLIST: 2\nC: 1 2 3 1\n" : "");
      dir.Write("DATA1/map" + std::to_string(n) + ".dat", body);
    }
    dir.Write("save/Default1/version.dat", "");
    display.Init(0, 0, 5, 5, 1);
    game.ohDisplay = &display;
    game.CreateMapBufferList();
    game.creatureDefs = std::make_unique<CVPList>();
    game.creatureDefs->Init(4);
    auto* def = new CCreatureDef;
    def->id = 2;
    def->maxHP = 5;
    def->tile = 7;
    game.creatureDefs->Set(2, def);
    game.pc = std::make_unique<CPC>();
    game.pc->Init();
  }
  // Leaves the current map the way a buffering place does, or a plain one.
  int Go(std::uint16_t map, bool buffering) {
    if (!game.LeaveMap(game.MapExitBy(buffering))) return 0;
    return game.LoadMapRecord(map, nullptr, buffering);
  }
  bool Buffered(std::uint16_t map) { return game.mapBuffers->GetByID(map) != nullptr; }
};

const std::string kGroup3 = "SAVE: 1\nGROUP: 3\nMBUFFER: 1\nUSECBUFFERING: 1\n";

TEST(MapBuffer, ReturningRestoresTheMapFromMemory) {
  BufferWorld w({kGroup3, kGroup3, "GROUP: 4\n", ""});
  ASSERT_EQ(w.game.LoadMap(1), 1);
  CVPList* creatures = w.game.creatures.get();
  void* orc = creatures->Get(1);
  ASSERT_NE(orc, nullptr);
  ASSERT_EQ(w.Go(2, true), 1);
  EXPECT_TRUE(w.Buffered(1));
  EXPECT_FALSE(w.dir.Exists("save/Default1/map1.dat"));  // left unsaved
  EXPECT_EQ(w.game.groupSwitchPending, 0);

  // Back through a plain place: the same objects, not read again.
  TakeCapturedLines();
  ASSERT_EQ(w.Go(1, false), 1);
  EXPECT_EQ(w.game.creatures.get(), creatures);
  EXPECT_EQ(w.game.creatures->Get(1), orc);
  EXPECT_FALSE(w.Buffered(1));
  EXPECT_TRUE(w.game.mapBits & kMapBitFromBuffer);
  EXPECT_EQ(w.game.groupBufferId, 3);
  EXPECT_EQ(w.game.mapGameData->group, 3);
  // The overlay went with the map and came back.
  std::uint16_t id = 0;
  ASSERT_NE(w.display.GetOverlayArray(), nullptr);
  w.display.GetOverlayArray()->GetCell(&id, 3, 1);
  EXPECT_EQ(id, 7);
  // Map 2 was left through a plain place with mode 1: saved, not buffered.
  EXPECT_TRUE(w.dir.Exists("save/Default1/map2.dat"));
  EXPECT_FALSE(w.Buffered(2));
}

TEST(MapBuffer, AMoveToACellOutsideABufferedMapIsRefused) {
  BufferWorld w({kGroup3, kGroup3, "", ""});
  ASSERT_EQ(w.game.LoadMap(1), 1);
  ASSERT_EQ(w.Go(2, true), 1);
  ASSERT_TRUE(w.Buffered(1));
  TakeCapturedLines();
  const struct {
    int x, y;
    const char* line;
  } cases[] = {{4, 0, "ERROR (ChangeMapPos): Position 4,0 is outside map 1"},
               {0, 4, "ERROR (ChangeMapPos): Position 0,4 is outside map 1"}};
  for (const auto& c : cases) {
    EXPECT_EQ(w.game.ChangeMapPos(1, c.x, c.y, 0), 0);
    EXPECT_EQ(TakeCapturedLines().back(), c.line);
    EXPECT_EQ(w.game.CurrentMapId(), 2);
    EXPECT_TRUE(w.Buffered(1));
  }
  ASSERT_EQ(w.game.ChangeMapPos(1, 3, 3, 0), 1);
  EXPECT_EQ(w.game.CurrentMapId(), 1);
  EXPECT_EQ(w.game.pcX, 3);
  EXPECT_EQ(w.game.pcY, 3);
}

// A buffering teleport that is refused leaves no transition behind: the
// next plain exit saves the map and keeps it out of memory. One that goes
// ahead buffers the map without a save.
TEST(MapBuffer, ARefusedBufferingTeleportLeavesTheNextExitOrdinary) {
  const struct {
    const char* first;
    bool buffers;
  } cases[] = {{"Teleport 9 1 1 -CBUFFERING", false},
               {"Teleport 2 9 1 -CBUFFERING", false},
               {"Teleport 2 1 1 -CBUFFERING -FOO", false},
               {"Teleport 2 1 1 -CBUFFERING", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    BufferWorld w({kGroup3, kGroup3, "", ""});
    ASSERT_EQ(w.game.LoadMap(1), 1);
    auto run = [&w](const std::string& line) {
      w.dir.Write("DATA1/s.dat", "SCRIPT: 1\n1 " + line + "\n");
      return w.game.RunScript("s.dat", 0);
    };
    EXPECT_EQ(run(c.first), c.buffers ? 1 : 0);
    EXPECT_EQ(w.game.groupSwitchPending, 0);
    if (!c.buffers) {
      EXPECT_EQ(w.game.CurrentMapId(), 1);
      EXPECT_EQ(run("Teleport 2 1 1"), 1);
    }
    EXPECT_EQ(w.game.CurrentMapId(), 2);
    EXPECT_EQ(w.dir.Exists("save/Default1/map1.dat"), !c.buffers);
    EXPECT_EQ(w.Buffered(1), c.buffers);
  }
}

TEST(MapBuffer, OnlyAGroupedMapWithMBufferIsKept) {
  const struct {
    std::string head;
    bool kept;
  } cases[] = {{"GROUP: 3\nMBUFFER: 1\n", true}, {"GROUP: 0\nMBUFFER: 1\n", false}, {"GROUP: 3\n", false}};
  for (const auto& c : cases) {
    BufferWorld w({c.head, c.head, "", ""});
    ASSERT_EQ(w.game.LoadMap(1), 1);
    ASSERT_EQ(w.Go(2, false), 1);
    EXPECT_EQ(w.Buffered(1), c.kept) << c.head;
  }
}

TEST(MapBuffer, SavingWritesTheMapsHeldInMemory) {
  BufferWorld w({kGroup3, kGroup3, "", ""});
  ASSERT_EQ(w.game.LoadMap(1), 1);
  ASSERT_EQ(w.Go(2, true), 1);
  ASSERT_FALSE(w.dir.Exists("save/Default1/map1.dat"));
  ASSERT_EQ(w.game.SaveGame(), 1);
  std::string saved = w.dir.Read("save/Default1/map1.dat");
  EXPECT_NE(saved.find("C: 1 2 3 1;"), std::string::npos) << saved;
  EXPECT_TRUE(w.Buffered(1));  // still held
  EXPECT_EQ(w.game.CurrentMapId(), 2);
}

TEST(MapBuffer, AFullRingWritesTheOldestMapOut) {
  BufferWorld w({kGroup3, kGroup3, kGroup3, kGroup3});
  w.game.mapBuffers = std::make_unique<CVPIList>();
  ASSERT_EQ(w.game.mapBuffers->Init(2, 0), 1);
  ASSERT_EQ(w.game.LoadMap(1), 1);
  ASSERT_EQ(w.Go(2, true), 1);
  ASSERT_EQ(w.Go(3, true), 1);
  ASSERT_EQ(w.Go(4, true), 1);
  // Map 1 gave its slot to map 3; its state is kept for the next save, which
  // takes it into the save slot.
  EXPECT_FALSE(w.Buffered(1));
  EXPECT_TRUE(w.Buffered(2) && w.Buffered(3));
  EXPECT_FALSE(w.dir.Exists("save/Default1/map1.dat"));
  EXPECT_NE(test::ReadAsEngine("save\\Default1\\map1.dat").find("C: 1 2 3 1;"), std::string::npos);
  EXPECT_FALSE(w.dir.Exists("save/Default1/map2.dat"));
  ASSERT_EQ(w.game.SaveGame(), 1);
  EXPECT_NE(w.dir.Read("save/Default1/map1.dat").find("C: 1 2 3 1;"), std::string::npos);
}

TEST(MapBuffer, AnotherGroupDropsTheBuffersAndKeepsTheirState) {
  const std::string fileBuffered = kGroup3 + "FBUFFER: 1\n";
  BufferWorld w({fileBuffered, fileBuffered, "GROUP: 4\n", "GROUP: 0\nMBUFFER: 1\n"});
  ASSERT_EQ(w.game.LoadMap(1), 1);
  EXPECT_EQ(w.game.groupBufferOpen, 1);
  ASSERT_TRUE(w.dir.Exists("save/Buffer3"));
  ASSERT_EQ(w.Go(2, true), 1);
  EXPECT_TRUE(w.dir.Exists("save/Buffer3/map1.dat"));
  ASSERT_FALSE(w.dir.Exists("save/Default1/map1.dat"));

  // A buffering place into another group keeps the old group once.
  ASSERT_EQ(w.Go(3, true), 1);
  EXPECT_EQ(w.game.groupBufferId, 3);
  EXPECT_TRUE(w.Buffered(1));

  // A plain one drops it: the folder goes, and the unsaved map's state
  // reaches the slot with the save that leaving map 2 makes.
  ASSERT_EQ(w.game.LoadMap(2), 1);  // from memory, group 3 again
  ASSERT_EQ(w.Go(3, false), 1);
  EXPECT_EQ(w.game.groupBufferId, 4);
  EXPECT_EQ(w.game.groupBufferOpen, 0);
  EXPECT_FALSE(w.Buffered(1));
  EXPECT_FALSE(w.dir.Exists("save/Buffer3"));
  EXPECT_NE(w.dir.Read("save/Default1/map1.dat").find("C: 1 2 3 1;"), std::string::npos);
}

TEST(MapBuffer, RestartFromSaveOpensTheGroupAfresh) {
  const std::string fileBuffered = kGroup3 + "FBUFFER: 1\n";
  BufferWorld w({fileBuffered, fileBuffered, "", ""});
  ASSERT_EQ(w.game.LoadMap(1), 1);
  ASSERT_EQ(w.Go(2, true), 1);
  ASSERT_TRUE(w.dir.Exists("save/Buffer3/map1.dat"));
  ASSERT_EQ(w.game.SaveGame(), 1);
  // Without tiles the closing redraw fails; the map set-up has run by then.
  w.game.RestartFromSave(nullptr);
  EXPECT_EQ(w.game.CurrentMapId(), 2);
  EXPECT_FALSE(w.Buffered(1));
  EXPECT_EQ(w.game.groupBufferId, 3);
  EXPECT_EQ(w.game.groupBufferOpen, 1);
  EXPECT_TRUE(w.dir.Exists("save/Buffer3"));
  EXPECT_FALSE(w.dir.Exists("save/Buffer3/map1.dat"));
  // Leaving afterwards buffers without an error.
  TakeCapturedLines();
  ASSERT_EQ(w.Go(1, true), 1);
  for (const std::string& line : TakeCapturedLines()) EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
  EXPECT_TRUE(w.dir.Exists("save/Buffer3/map2.dat"));
}

// Maps that share trigger list 5 (two triggers on cells (1,1) and (2,2))
// write one state file: the state of the map the player is on is the one
// the slot keeps, never a copy held in memory.
TEST(MapBuffer, TheCurrentMapsTriggerStateWinsOverABufferedCopy) {
  const std::string trigList = "QUILLBARROW977 DATA V1\nLIST: 2\nT: 1\nP: 1 1\nT: 2\nP: 2 2\nEND\n";
  auto done = [](CGame& game, std::uint16_t id, bool on) {
    auto* t = static_cast<CTrigger*>(game.triggers->GetByID(id));
    ASSERT_NE(t, nullptr);
    t->flags = static_cast<std::uint8_t>(on ? t->flags | CTrigger::kDone : t->flags & ~CTrigger::kDone);
  };
  // The state file with trigger 1 spent or trigger 2 spent.
  auto state = [](int done1, int done2) {
    return "QUILLBARROW977 DATA V1\n\nTRIGGERS: 2\nT: 0 1 " + std::to_string(done1) + "\nT: 1 2 " +
           std::to_string(done2) + "\n\nPOSITIONS: 4 4\nP: 1 1 1\nP: 2 2 2\n";
  };
  {
    // A save on map 2 while map 1, left through a buffering place, is held
    // in memory.
    const std::string head = kGroup3 + "TRIGGERLIST: 5\n";
    BufferWorld w({head, head, "", ""});
    w.dir.Write("DATA1/triglist5.dat", trigList);
    ASSERT_EQ(w.game.LoadMap(1), 1);
    done(w.game, 1, true);
    ASSERT_EQ(w.Go(2, true), 1);
    ASSERT_TRUE(w.Buffered(1));
    done(w.game, 2, true);
    ASSERT_EQ(w.game.SaveGame(), 1);
    EXPECT_EQ(w.dir.Read("save/Default1/trigsave5.dat"), state(0, 1));
  }
  {
    // A memory ring of one slot: leaving map 2 saves it, then pushes map 1
    // out of memory into the slot, which must not bring map 1's older state
    // back over map 2's.
    const std::string head = "SAVE: 1\nGROUP: 3\nMBUFFER: 1\nTRIGGERLIST: 5\n";
    BufferWorld w({head, head, head, head});
    w.dir.Write("DATA1/triglist5.dat", trigList);
    w.game.mapBuffers = std::make_unique<CVPIList>();
    ASSERT_EQ(w.game.mapBuffers->Init(1, 0), 1);
    ASSERT_EQ(w.game.LoadMap(1), 1);
    done(w.game, 1, true);
    ASSERT_EQ(w.Go(2, false), 1);
    // Map 2 read the state map 1 saved; its own turns it around.
    done(w.game, 1, false);
    done(w.game, 2, true);
    ASSERT_EQ(w.Go(3, false), 1);
    EXPECT_FALSE(w.Buffered(1));
    EXPECT_NE(test::ReadAsEngine("save\\Default1\\map1.dat").find("C: 1 2 3 1;"), std::string::npos);
    EXPECT_EQ(test::ReadAsEngine("save\\Default1\\trigsave5.dat"), state(0, 1));
  }
  // A plain exit from map 2 into group 4 (map 3, whose triggers are list 5
  // too): map 1, left through a buffering place with trigger 1 spent, is
  // written out of memory at the group change. Map 2 saved on leaving holds
  // the newest state and keeps it; map 2 without SAVE: left none, so map 1's
  // is the newest saved. Map 3 reads whichever the slot holds.
  const struct {
    const char* name;
    std::string map2;
    int done1, done2;
  } groupChanges[] = {
      {"map 2 saved", kGroup3 + "TRIGGERLIST: 5\n", 0, 1},
      {"map 2 unsaved", "GROUP: 3\nTRIGGERLIST: 5\n", 1, 0},
  };
  for (const auto& c : groupChanges) {
    SCOPED_TRACE(c.name);
    BufferWorld w({kGroup3 + "TRIGGERLIST: 5\n", c.map2, "SAVE: 1\nGROUP: 4\nTRIGGERLIST: 5\n", ""});
    w.dir.Write("DATA1/triglist5.dat", trigList);
    ASSERT_EQ(w.game.LoadMap(1), 1);
    done(w.game, 1, true);
    ASSERT_EQ(w.Go(2, true), 1);
    ASSERT_TRUE(w.Buffered(1));
    done(w.game, 2, true);
    ASSERT_EQ(w.Go(3, false), 1);
    EXPECT_EQ(w.game.groupBufferId, 4);
    EXPECT_FALSE(w.Buffered(1));
    EXPECT_NE(test::ReadAsEngine("save\\Default1\\map1.dat").find("C: 1 2 3 1;"), std::string::npos);
    EXPECT_EQ(test::ReadAsEngine("save\\Default1\\trigsave5.dat"), state(c.done1, c.done2));
    for (const auto& [id, spent] : {std::pair{1, c.done1}, std::pair{2, c.done2}}) {
      const auto* t = static_cast<const CTrigger*>(w.game.triggers->GetByID(id));
      ASSERT_NE(t, nullptr);
      EXPECT_EQ((t->flags & CTrigger::kDone) != 0, spent != 0) << "trigger " << id;
    }
  }
}

// A group folder left behind by a run that a kill ended holds none of this
// game's maps: entering the group, even through a map that keeps no files
// there, clears it, so a later map of the group does not read it.
TEST(MapBuffer, AGroupFolderThatAKilledRunLeftIsNeverRead) {
  BufferWorld w({kGroup3, kGroup3 + "FBUFFER: 1\n", "", ""});
  w.dir.Write("save/Buffer3/map2.dat", "QUILLBARROW977 DATA V1\nCLIST: 2\nC: 1 2 1 1\nEND\n");
  ASSERT_EQ(w.game.LoadMap(1), 1);
  EXPECT_FALSE(w.dir.Exists("save/Buffer3"));
  ASSERT_EQ(w.Go(2, false), 1);
  ASSERT_TRUE(w.game.creatures);
  EXPECT_EQ(w.game.creatures->GetByIndex(0), nullptr);
}

}  // namespace
}  // namespace orvel
