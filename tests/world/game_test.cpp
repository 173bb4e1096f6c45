// The game-state object: defaults, the attach operations, the script target
// register and teardown (run under the sanitizers by CI).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "framework/text_display.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "framework/vpi_list.h"
#include "graphics/b_array.h"
#include "graphics/b_array_set.h"
#include "graphics/m_display.h"
#include "graphics/mv_display.h"
#include "graphics/v_tile.h"
#include "graphics/tile_set.h"
#include "tests/support/temp_dir.h"
#include "world/creature.h"
#include "world/game.h"
#include "world/item.h"
#include "world/vehicle.h"
#include "shell/plug_in_manager.h"
#include "world/power_context.h"

namespace orvel {
namespace {

TEST(Game, FreshObjectHasItsDefaults) {
  CGame game;
  EXPECT_EQ(game.displayMode, 0);
  EXPECT_EQ(game.displayOn, 1);
  EXPECT_EQ(game.verbosity, 2);
  EXPECT_EQ(game.qmapDepth, 256);
  EXPECT_EQ(game.objListCapacity, 256);
  EXPECT_EQ(game.lastTargetX, -1);
  EXPECT_EQ(game.lastTargetY, -1);
  EXPECT_EQ(game.retreatCheckDistInc, -1);
  EXPECT_EQ(game.zoomSavedFacing, 255);
  EXPECT_EQ(game.retreatCheckDelay, 255);
  EXPECT_FLOAT_EQ(game.ccABMult, 1.0f);
  EXPECT_FLOAT_EQ(game.ccDDBMult, 1.0f);
  EXPECT_EQ(game.aiBits, kAIDoGroupRetreat | kAIDoGroupDisband);
  EXPECT_EQ(game.lightTimerState[1], 1);
  EXPECT_EQ(game.poisonTimerState[1], 1);
  EXPECT_EQ(game.moraleRules.useMaximum, 5);
  EXPECT_EQ(game.moraleRules.usePercent, 10);
  EXPECT_EQ(game.vmAltGeometry.mode, 0);
  EXPECT_TRUE(game.scriptObject.IsEmpty());
  EXPECT_FALSE(game.tileMap || game.qmap || game.pc || game.plugins || game.mapBuffers);
}

TEST(Game, InitGameKeepsItsPartsAndReadsTheSettings) {
  test::TempDir dir;
  dir.Write("DATA2/scenario1.dat", "ANIMATE: 0\nVERBOSITY: 3\n");
  CMDisplay overhead;
  CTileSet tiles;
  CBArraySet frames;
  CTileSet* tileSet = &tiles;
  CBArraySet* frameSet = &frames;
  overhead.SetTileSet(tileSet, frameSet);
  overhead.SetAnimation(1);
  CGame game;
  EXPECT_EQ(game.InitGame(nullptr, &overhead, 2), 1);
  EXPECT_EQ(game.ohDisplay, &overhead);
  EXPECT_EQ(game.ohTileSet, tileSet);
  EXPECT_EQ(game.dataSet, 2);
  EXPECT_EQ(game.verbosity, 3);
  EXPECT_EQ(overhead.GetAnimation(), 0);
  ASSERT_TRUE(game.mapBuffers);
  EXPECT_EQ(game.mapBuffers->GetCount(), 256);
}

TEST(Game, AttachOperations) {
  CGame game;
  game.textPause = 1;
  CTextDisplay mainText, full, side;
  EXPECT_EQ(game.SetTextDisplays(&mainText, &full, &side), 1);
  EXPECT_EQ(game.textDisplay, &mainText);
  EXPECT_EQ(game.fullText, &full);
  EXPECT_EQ(game.sidebar, &side);
  EXPECT_EQ(mainText.GetAutoPause(), 1);

  CVTileSet vectorTiles;
  CMVDisplay firstPerson;
  firstPerson.SetVSets(&vectorTiles, nullptr);
  EXPECT_EQ(game.SetFPDisplay(&firstPerson), 1);
  EXPECT_EQ(game.fpVTileSet, &vectorTiles);

  CMDisplay viewMap;
  CTileSet viewTiles;
  CBArraySet viewFrames;
  auto* tiles = &viewTiles;
  auto* frames = &viewFrames;
  viewMap.SetTileSet(tiles, frames);
  viewMap.SetAnimation(0);
  game.vmAnimate = 1;
  EXPECT_EQ(game.SetViewMapDisplay(&viewMap, nullptr), 1);
  EXPECT_EQ(game.vmTileSet, tiles);
  EXPECT_EQ(game.vmFrameSet, frames);
  EXPECT_EQ(game.vmaTileSet, nullptr);
  EXPECT_EQ(viewMap.GetAnimation(), 1);
  // Without the alternate sets the geometry stays unused.
  EXPECT_EQ(game.vmAltGeometry.mode, 0);

  EXPECT_EQ(game.SetViewMapAlt(frames, 40, 50, 16, 12), 1);
  EXPECT_EQ(game.vmaFrameSet, frames);
  EXPECT_EQ(game.vmAltGeometry.x, 40);
  EXPECT_EQ(game.vmAltGeometry.y, 50);
  EXPECT_EQ(game.vmAltGeometry.columns, 16);
  EXPECT_EQ(game.vmAltGeometry.rows, 12);
  EXPECT_EQ(game.vmAltGeometry.mode, 2);

  auto* image = reinterpret_cast<CScreenImage*>(&viewMap);
  EXPECT_EQ(game.SetImageDisplay(image), 1);
  EXPECT_EQ(game.imageDisplay, image);
}

// The view map and its other geometry change places with each mode, by as
// much as the settings place a display: anywhere in the int range, a size
// as the display holds it.
TEST(Game, TheViewMapsOtherGeometryIsExchangedWhole) {
  CGame game;
  CMDisplay viewMap;
  CBArraySet frames;
  ASSERT_EQ(viewMap.Init(70000, 50, 16, 12, 1), 1);
  ASSERT_EQ(game.SetViewMapDisplay(&viewMap, nullptr), 1);
  ASSERT_EQ(game.SetViewMapAlt(&frames, 40, 65536, 8, 6), 1);
  // Position and size of the view map after each change of mode.
  const struct {
    int mode;
    std::vector<int> geometry;
  } steps[] = {{2, {40, 65536, 8, 6}}, {1, {70000, 50, 16, 12}}};
  for (const auto& step : steps) {
    game.displayMode = static_cast<std::uint8_t>(step.mode);
    ASSERT_EQ(game.VMSetAltDisplay(), 1);
    std::vector<int> geometry(4);
    viewMap.GetScreenPos(&geometry[0], &geometry[1]);
    viewMap.GetScreenSize(&geometry[2], &geometry[3]);
    EXPECT_EQ(geometry, step.geometry) << step.mode;
  }
  EXPECT_EQ(game.vmAltGeometry.mode, 2);
}

// The register never hands out an object as another kind, and it frees only
// the iterators it owns.
TEST(Game, ScriptObjectReadersAcceptOnlyTheirOwnKind) {
  static int freed = 0;
  freed = 0;
  CItem item;
  CVehicle vehicle;
  ScriptObjectSlot slot;
  int line = 0, subject = 0, context = 0;
  slot.SetItem(&item);
  EXPECT_EQ(slot.GetItem(), &item);
  EXPECT_EQ(slot.GetCargoVehicle(), nullptr);
  EXPECT_EQ(slot.GetCircleIterator(), nullptr);
  slot.SetCargoVehicle(&vehicle);
  EXPECT_EQ(slot.GetItem(), nullptr);
  EXPECT_EQ(slot.GetCargoVehicle(), &vehicle);
  slot.SetPowerContext(reinterpret_cast<CPowerContext*>(&context));
  EXPECT_EQ(slot.GetKind(), ScriptObjectSlot::Kind::kPowerContext);
  slot.SetMenuLine(reinterpret_cast<CScriptLine*>(&line));
  EXPECT_EQ(slot.GetMenuLine(), reinterpret_cast<CScriptLine*>(&line));
  EXPECT_EQ(slot.GetPowerContext(), nullptr);
  slot.SetZoomMapSubject(reinterpret_cast<ZMScriptSubject*>(&subject));
  EXPECT_EQ(slot.GetZoomMapSubject(), reinterpret_cast<ZMScriptSubject*>(&subject));
  EXPECT_EQ(slot.GetMenuLine(), nullptr);
  EXPECT_EQ(freed, 0);

  auto freeInt = [](void* object) {
    delete static_cast<int*>(object);
    ++freed;
  };
  slot.SetCircleIterator(reinterpret_cast<CCircleIterator*>(new int(1)), freeInt);
  EXPECT_NE(slot.GetCircleIterator(), nullptr);
  EXPECT_EQ(slot.GetLineIterator(), nullptr);
  EXPECT_EQ(slot.GetZoomMapSubject(), nullptr);
  // A new iterator replaces and frees the old one; an item replaces it too.
  slot.SetLineIterator(reinterpret_cast<CSLineIterator*>(new int(2)), freeInt);
  EXPECT_EQ(freed, 1);
  EXPECT_EQ(slot.GetCircleIterator(), nullptr);
  EXPECT_NE(slot.GetLineIterator(), nullptr);
  EXPECT_FALSE(slot.Forget(slot.GetLineIterator()));
  slot.SetItem(&item);
  EXPECT_EQ(freed, 2);
  // A removed item is forgotten, not freed; another object leaves it alone.
  EXPECT_FALSE(slot.Forget(&vehicle));
  EXPECT_TRUE(slot.Forget(&item));
  EXPECT_TRUE(slot.IsEmpty());
  slot.SetCircleIterator(reinterpret_cast<CCircleIterator*>(new int(3)), freeInt);
  slot.Clear();
  EXPECT_EQ(freed, 3);
  slot.SetCircleIterator(reinterpret_cast<CCircleIterator*>(new int(4)), freeInt);
}

// A map object freed anywhere, by whatever rule, leaves every register that
// names it (as an item, a cargo vehicle, a creature, one read back from a
// reference, or a power context's creature), and only those.
TEST(Game, AFreedMapObjectLeavesEveryRegisterThatNamesIt) {
  using Kind = ScriptObjectSlot::Kind;
  struct Case {
    const char* name;
    std::function<void(ScriptObjectSlot&, CMapObject*&)> hold;  // makes the object, the slot holds it
    std::function<void(CMapObject*)> free;
  };
  const Case cases[] = {
      {"an item",
       [](ScriptObjectSlot& s, CMapObject*& o) {
         auto* item = new CItem;
         o = item;
         s.SetItem(item);
       },
       [](CMapObject* o) { delete static_cast<CItem*>(o); }},
      {"a cargo vehicle",
       [](ScriptObjectSlot& s, CMapObject*& o) {
         auto* vehicle = new CVehicle;
         o = vehicle;
         s.SetCargoVehicle(vehicle);
       },
       [](CMapObject* o) { delete static_cast<CVehicle*>(o); }},
      {"a creature",
       [](ScriptObjectSlot& s, CMapObject*& o) {
         auto* creature = new CCreature;
         o = creature;
         s.SetCreature(creature);
       },
       [](CMapObject* o) { delete static_cast<CCreature*>(o); }},
      {"an item read back from a reference",
       [](ScriptObjectSlot& s, CMapObject*& o) {
         auto* item = new CItem;
         o = item;
         EXPECT_TRUE(s.SetBorrowed(Kind::kItem, item));
       },
       [](CMapObject* o) { delete static_cast<CItem*>(o); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptObjectSlot holder, other, context;
    CItem stays;
    CCreature target;
    CPowerContext power;
    other.SetItem(&stays);
    CMapObject* object = nullptr;
    c.hold(holder, object);
    EXPECT_EQ(holder.GetObjectSerial(), object->serial.Value());
    power.refs[CPowerContext::kTarget] = &target;
    power.refs[CPowerContext::kUser] = static_cast<CCreature*>(holder.GetCreature());
    context.SetPowerContext(&power);
    c.free(object);
    EXPECT_TRUE(holder.IsEmpty());
    EXPECT_EQ(holder.GetObjectSerial(), 0u);
    EXPECT_EQ(other.GetItem(), &stays);
    EXPECT_EQ(context.GetPowerContext(), &power);
    EXPECT_EQ(power.Get(CPowerContext::kTarget), &target);
    EXPECT_EQ(power.Get(CPowerContext::kUser), nullptr);
  }
  // A power context's creature freed: the context stays, the creature goes.
  ScriptObjectSlot slot;
  CPowerContext power;
  auto* user = new CCreature;
  power.refs[CPowerContext::kUser] = user;
  slot.SetPowerContext(&power);
  delete user;
  EXPECT_EQ(slot.GetPowerContext(), &power);
  EXPECT_EQ(power.Get(CPowerContext::kUser), nullptr);
}

// A creature removed while a power's script runs leaves the power context
// held in the register; the context itself stays.
TEST(Game, ForgettingACreatureClearsItFromThePowerContext) {
  ScriptObjectSlot slot;
  CCreature target, user;
  CPowerContext context;
  context.refs[CPowerContext::kTarget] = &target;
  context.refs[CPowerContext::kUser] = &user;
  slot.SetPowerContext(&context);
  EXPECT_FALSE(slot.Forget(&user));
  EXPECT_EQ(slot.GetPowerContext(), &context);
  EXPECT_EQ(context.Get(CPowerContext::kTarget), &target);
  EXPECT_EQ(context.Get(CPowerContext::kUser), nullptr);
  EXPECT_EQ(context.Get(2), nullptr);
  EXPECT_TRUE(slot.Forget(&context));
  EXPECT_TRUE(slot.IsEmpty());
}

// Everything a game can own at once is freed without a leak or a double free
// (LeakSanitizer checks at exit), and the exports lose the game.
TEST(Game, DestroyFreesWhatExistsAndClearsTheAPIContext) {
  test::TempDir dir;
  dir.Write("DATA1/scenario1.dat", "STRREADY: \"Ready\"\nSTRWEAR: Wear\nPLUGIN: p.so\n");
  {
    CGame empty;  // never loaded a map: only nulls to free
  }
  auto game = std::make_unique<CGame>();
  ASSERT_EQ(game->InitGame(nullptr, nullptr, 1), 1);
  ASSERT_EQ(GetAPIContext(), game.get());
  UpdateAllocString(game->saveName, "slot");
  UpdateAllocString(game->loadName, "slot");
  UpdateAllocString(game->saveVersion, "7");
  game->scriptImage = std::make_unique<CBArray>();
  ASSERT_EQ(game->scriptImage->Init(4, 4, 4), 1);
  game->creatures = std::make_unique<CVPList>();
  game->creatures->Init(256);
  game->creatureDefs = std::make_unique<CVPList>();
  game->creatureDefs->Init(8);
  game->turnScriptEngine = std::make_unique<CScriptEngine>();
  // A reversal list whose undo cannot run is freed all the same.
  game->tcRevList = std::make_unique<CVPList>();
  game->tcRevList->Init(10);
  EXPECT_EQ(game->CGProcessTCRevList(), 0);
  game->scriptObject.SetCircleIterator(reinterpret_cast<CCircleIterator*>(new int(5)),
                                       [](void* object) { delete static_cast<int*>(object); });
  game.reset();
  EXPECT_EQ(GetAPIContext(), nullptr);
}

TEST(Game, TheReversalListIsMadeOnceAndKeptOverOneMapChangeWhenAsked) {
  CGame game;
  EXPECT_EQ(game.CheckTCRevList(), 1);  // no list: nothing to undo
  ASSERT_EQ(game.CreateTCRevList(), 1);
  CVPList* list = game.tcRevList.get();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->GetCount(), 10);
  ASSERT_EQ(game.CreateTCRevList(), 1);
  EXPECT_EQ(game.tcRevList.get(), list);
  game.mapBits = kMapBitKeepRevList | kMapBitDoTriggers;
  EXPECT_EQ(game.CheckTCRevList(), 1);
  EXPECT_EQ(game.mapBits, kMapBitDoTriggers);
  EXPECT_EQ(game.tcRevList.get(), list);
  // The next map change undoes what the list holds and frees it.
  CTileSet tiles;
  tiles.Init(4, 0, 0);
  CBArraySet frames;
  frames.Init(2, 2, 4, 4, 0);
  CMDisplay display;
  display.SetTileSet(&tiles, &frames);
  game.ohDisplay = &display;
  game.ohTileSet = &tiles;
  EXPECT_EQ(game.CheckTCRevList(), 1);
  EXPECT_EQ(game.tcRevList, nullptr);
  game.ohDisplay = nullptr;  // the display goes first
  game.ohTileSet = nullptr;
}

TEST(Game, DestroyKeepsAnotherGamesAPIContext) {
  CGame other;
  SetAPIContext(&other);
  { CGame game; }
  EXPECT_EQ(GetAPIContext(), &other);
  SetAPIContext(nullptr);
}

TEST(Game, RefreshGameScreenReturnsTheSidebarResult) {
  CGame game;
  EXPECT_EQ(game.RefreshGameScreen(), 1);
}

}  // namespace
}  // namespace orvel
