// Flight: an aircraft flies over the map in real time, one cell per pause,
// until it lands; a spacecraft leaves for space (the space picture, fuel and
// coordinates on the sidebar), orbits, jumps by hyperwarp and lands on the
// orbited object's map through a scan of its cells.
#include <cstdio>
#include <cstdlib>

#include "framework/app_window.h"
#include "framework/key_input.h"
#include "framework/text_display.h"
#include "framework/text_facade.h"
#include "graphics/b_array.h"
#include "graphics/screen_image.h"
#include "rules/space_table.h"
#include "shell/game_ui_control.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/inventory.h"
#include "world/item.h"
#include "world/pc.h"
#include "world/vehicle.h"

namespace orvel {
namespace {

// FlightStep runs once per pause, so the craft crosses at most about four cells a second.
constexpr std::uint32_t kFlightStepMs = 250;
constexpr std::uint32_t kSpacePollMs = 100;
constexpr int kKeySpace = 32, kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40, kKeyF12 = 123;
constexpr int kKeyLand = 'L', kKeyHyperwarp = 'H';
// Sounds of space flight: the hum of the orbit (looped), the launch and the
// two halves of a hyperwarp.
constexpr int kSoundOrbit = 30, kSoundLaunch = 31, kSoundWarpStart = 32, kSoundWarpEnd = 33;
constexpr int kPlayToEnd = 0, kPlayLoop = 3, kPlayStop = 4;
// The size counts the closing zero byte, so InputLine is asked for at most 31 characters.
constexpr int kCoordinateInput = 32;

// A missing craft or name gives an empty string, so the result can go straight to a %s.
const char* NameOf(const CVehicle* vehicle) {
  const char* name = vehicle ? vehicle->GetName() : nullptr;
  return name ? name : "";
}

// FlyAircraft and ScanLandingSite switch the pause off for their loops and call RearmTextPause on
// each way out after that.
void AutoPauseOff(CGame& game) {
  if (game.textDisplay) game.textDisplay->SetAutoPause(false);
}

// The prompt of a real-time loop and a fresh key wait.
void Prompt(CGame& game, CKeyInput* keys) {
  PrintF("CMD: ");
  if (game.textDisplay) game.textDisplay->ResetPauseCount();
  keys->StartKeyWait();
}

// The key wait ends with the loop, however it ends.
struct KeyWait {
  CKeyInput* keys;
  ~KeyWait() {
    if (keys) keys->StopKeyWait();
  }
};

}  // namespace

// Each pass moves one cell, pauses, then polls for one key; the heading stays until an arrow key
// changes it. The result is 0 when the craft, its definition or the key input is missing or a step
// fails, and 1 after a landing, a quit or the debug exit.
int CGame::FlyAircraft(CVehicle* vehicle) {
  if (!vehicle || !vehicle->def) return 0;
  if (screenLock) ClearScreenLocking();
  AutoPauseOff(*this);
  // Without a landing class of its own the craft lands wherever its move class may go.
  // ScanLandingSite has no such fallback.
  const std::uint16_t landClass = vehicle->def->landTerrain ? vehicle->def->landTerrain : vehicle->def->moveClass;
  // Both values are copied before the loop, because a step may cross into another map and the
  // vehicle passed in may then no longer be the one boarded.
  const std::uint16_t flightEndSound = vehicle->def->sound1;
  stepSound = 0;
  // Every exit after stepSound is cleared must go through here, or the player would be left
  // without a step sound and with the text pause off.
  auto end = [&](int result) {
    stepSound = flightEndSound;
    RearmTextPause();
    return result;
  };
  CKeyInput* keys = GetKeyInput();
  if (!keys) return end(0);
  KeyWait wait{keys};
  int dx = 0, dy = -1;
  Prompt(*this, keys);
  for (;;) {
    if (!FlightStep(dx, dy)) return end(0);
    ASleep(kFlightStepMs);
    if (IsQuitting()) return end(1);
    int key = 0;
    // Without a key the loop goes straight to the next step, with no new prompt and the same key
    // wait still running.
    if (!keys->PollKey(&key)) continue;
    switch (key) {
      case kKeyLeft: PrintLine("WEST"); dx = -1; dy = 0; break;
      case kKeyUp: PrintLine("NORTH"); dx = 0; dy = -1; break;
      case kKeyRight: PrintLine("EAST"); dx = 1; dy = 0; break;
      case kKeyDown: PrintLine("SOUTH"); dx = 0; dy = 1; break;
      case kKeyLand:
        // The test is on the cell under the craft now. A refusal leaves only the switch, so the
        // flight goes on with a fresh prompt.
        if (CheckPosBlocked(landClass, pcX, pcY)) {
          PrintLine("LAND--NOT HERE!");
          break;
        }
        // The flight may have crossed into another map: name the craft
        // the player sits in now.
        PrintLineF("LAND %s.", NameOf(pc ? pc->vehicle.get() : nullptr));
        return end(1);
      case kKeyF12:
        // Without cheats the key counts as an unknown one: the key wait starts again and nothing
        // is printed.
        if (!cheatAllowed) {
          keys->StartKeyWait();
          continue;
        }
        PrintLine("(DEBUG EXIT)");
        return end(1);
      default:
        keys->StartKeyWait();
        continue;
    }
    // Only the arrows and a refused landing get here; they have printed a line, so the prompt is
    // due again.
    Prompt(*this, keys);
  }
}

// --- Space -----------------------------------------------------------------------

int CGame::ShowSpaceImage(CBArray* image) { return ShowImageFile("space.til", image); }

int CGame::BlankSpaceImage(CBArray* image) {
  if (!image || !imageDisplay) return 0;
  image->Fill(0);
  return imageDisplay->SetImage(image) && imageDisplay->Display();
}

// A missing sidebar counts as success. Rows that don't fit are dropped from the end: with three
// rows, ZABO is not shown.
int CGame::PrintSpaceStatus(std::int32_t fuel, std::int32_t xeno, std::int32_t yako, std::int32_t zabo) {
  if (!sidebar) return 1;
  const struct {
    const char* label;
    std::int32_t value;
  } rows[] = {{"FUEL=", fuel}, {"XENO=", xeno}, {"YAKO=", yako}, {"ZABO=", zabo}};
  int row = 0;
  for (const auto& r : rows) {
    if (row >= sidebar->Rows()) break;
    sidebar->SetRow(row);
    sidebar->SetColumn(0);
    sidebar->Write(r.label, false);
    PrintSBNumber(r.value);
    // The line end lets the row reach the transcript; the last row keeps
    // its line, since one there would scroll.
    if (row + 1 < sidebar->Rows()) sidebar->Write("", true);
    ++row;
  }
  return 1;
}

// The launch needs a space table and an object for the map being left; until both are found
// nothing is printed or changed. Then the loop polls keys until the ship lands, is lost, or the
// player quits. A lost ship returns 1, as quitting does.
int CGame::FlySpacecraft(CVehicle* vehicle) {
  if (!vehicle || !vehicle->def) return 0;
  SpaceTable table = LoadSpaceTable(dataSet);
  if (!table) return 0;
  // A map stored in the first return point takes precedence over the current one in finding the
  // object to orbit.
  const std::uint16_t leftMap = returnPoints[0].map ? returnPoints[0].map : CurrentMapId();
  CSpaceObject* current = FindSpaceObjectByMap(table.get(), leftMap);
  if (!current) return 0;
  // A suit id of 0 means no suit is needed; a fuel id of 0 means the ship has no fuel and every
  // hyperwarp is refused.
  const std::uint16_t suitId = vehicle->def->item2, fuelId = vehicle->def->item3;
  // The item is looked up again at each use, so no pointer to it is held while the loop runs.
  auto fuelItem = [&]() -> CItem* {
    return fuelId && pc && pc->inventory ? pc->inventory->GetItem(fuelId) : nullptr;
  };
  std::int32_t fuel = fuelItem() ? fuelItem()->count : 0;
  if (!spaceImage) spaceImage = std::make_unique<CBArray>();
  CBArray* image = spaceImage.get();

  PrintLine("PREPARE FOR LAUNCH!");
  PrintSpaceStatus(fuel, current->xeno, current->yako, current->zabo);
  const std::uint8_t savedMode = uiControl ? uiControl->uiMode : 0;
  // The mode is none while the screen is cleared and the picture drawn, and becomes image only
  // once the picture is there.
  auto setMode = [&](std::uint8_t mode) {
    if (uiControl) uiControl->uiMode = mode;
  };
  setMode(CGameUIControl::kModeNone);
  ClearDisplay();
  PrintLine("HYPERWARP ENGAGED!");
  PlaySoundFX(kSoundLaunch, kPlayToEnd);
  ShowSpaceImage(image);
  setMode(CGameUIControl::kModeImage);

  // The ship is lost: the game ends without the offer to save.
  auto lost = [&]() {
    // The key press comes first, so the last message can be read before the picture and the
    // sidebar are blanked.
    PressAnyKey();
    if (uiControl) {
      uiControl->endMenuPending = 1;
      uiControl->saveAllowed = 0;
    }
    acceptCommands = 0;
    setMode(CGameUIControl::kModeNone);
    BlankSpaceImage(image);
    if (sidebar) sidebar->BlankRows();
    return 1;
  };
  // The hum is looped and would play on after the flight, so it is stopped here before the old
  // mode comes back and a redraw is requested.
  auto leave = [&](int result) {
    PlaySoundFX(kSoundOrbit, kPlayStop);
    setMode(savedMode);
    BlankSpaceImage(image);
    needRedraw = 1;
    return result;
  };

  // The suit must be worn, not just carried. The check comes before the hum starts, so this way to
  // lost() has no sound to stop, unlike a hit after a hyperwarp.
  if (suitId && (!pc || pc->armour != suitId)) {
    PrintLine("YOU HAVE EXPLODED!");
    return lost();
  }
  CKeyInput* keys = GetKeyInput();
  if (!keys) return leave(0);
  PrintLineF("YOU ARE ORBITTING %s.", current->name ? current->name.get() : "");
  PlaySoundFX(kSoundOrbit, kPlayLoop);
  KeyWait wait{keys};
  Prompt(*this, keys);
  for (;;) {
    ASleep(kSpacePollMs);
    if (IsQuitting()) return leave(1);
    int key = 0;
    if (!keys->PollKey(&key)) continue;
    switch (key) {
      case kKeySpace: PrintLine("CENTER"); break;
      case kKeyLeft: PrintLine("LEFT"); break;
      case kKeyUp: PrintLine("CLIMB"); break;
      case kKeyRight: PrintLine("RIGHT"); break;
      case kKeyDown: PrintLine("DIVE"); break;
      case kKeyHyperwarp: {
        PrintLine("HYPERWARP TO:");
        // Each answer is copied before the next prompt reads over it.
        char answers[3][kCoordinateInput] = {};
        const char* prompts[] = {"XENO=", "YAKO=", "ZABO="};
        bool complete = true;
        // The first empty answer ends the questions, and the jump is given up before any fuel is
        // spent.
        for (int i = 0; i < 3 && complete; ++i) {
          PrintF("%s", prompts[i]);
          const char* typed = InputLine(kCoordinateInput - 1);
          complete = typed && *typed;
          if (complete) std::snprintf(answers[i], sizeof answers[i], "%s", typed);
        }
        if (!complete) break;
        if (fuel <= 0) {
          PrintLine("NO FUEL!");
          break;
        }
        // The local count and the inventory go down together, so the sidebar matches what is
        // carried. A jump costs one unit wherever it ends, deep space included.
        --fuel;
        if (CItem* item = fuelItem()) UseOneInvItem(item);
        // atoi reads leading digits only: "12abc" gives 12 and "abc" gives 0.
        const std::int32_t x = std::atoi(answers[0]), y = std::atoi(answers[1]), z = std::atoi(answers[2]);
        // The result is null when nothing lies at the coordinates. Landing is then refused, but
        // another hyperwarp is still possible.
        current = FindSpaceObjectAt(table.get(), x, y, z);
        PrintLine("PREPARE FOR HYPERWARP!");
        PlaySoundFX(kSoundWarpStart, kPlayToEnd);
        PrintLine("HYPERWARP ENGAGED!");
        BlankSpaceImage(image);
        PlaySoundFX(kSoundWarpEnd, kPlayToEnd);
        ShowSpaceImage(image);
        // The typed coordinates are shown, since in deep space there is no object to take them
        // from.
        PrintSpaceStatus(fuel, x, y, z);
        const char* name = current && current->name ? current->name.get() : "";
        if (!current) {
          PrintLine("YOU ARE IN DEEP SPACE.");
        } else if (current->kind == CSpaceObject::kOrbit) {
          PrintLineF("YOU ARE ORBITTING %s.", name);
        } else if (current->kind == CSpaceObject::kHit) {
          PrintLineF("YOU HAVE HIT %s!", name);
          PlaySoundFX(kSoundOrbit, kPlayStop);
          BlankSpaceImage(image);
          return lost();
        }
        break;
      }
      case kKeyLand: {
        PrintLine("LAND");
        if (!current || !current->landingMap) {
          PrintLine("NOT HERE!");
          break;
        }
        PlaySoundFX(kSoundOrbit, kPlayStop);
        if (!ChangeMapPos(current->landingMap, 0, 0, 0)) return leave(0);
        // Cleared only after the map change has succeeded; while it is 0, a new launch finds its
        // object by the current map.
        returnPoints[0].map = 0;
        setMode(savedMode);
        BlankSpaceImage(image);
        // The current object was found in this table, so it must not be used from here on.
        table.reset();
        // The map change may have replaced the boarded craft's record.
        return ScanLandingSite(pc ? pc->vehicle.get() : nullptr);
      }
      case kKeyF12:
        if (!cheatAllowed) {
          keys->StartKeyWait();
          continue;
        }
        PrintLine("(DEBUG EXIT)");
        return leave(1);
      default:
        keys->StartKeyWait();
        continue;
    }
    Prompt(*this, keys);
  }
}

// The view moves one cell per 100 ms pause until L is pressed, starting at 0,0. On a map 64 cells
// high it goes from 0,63 to 1,0, and a column takes at least 6.4 seconds.
int CGame::ScanLandingSite(CVehicle* vehicle) {
  if (!vehicle || !vehicle->def) return 0;
  if (!ChangeMapPos(0, 0, 0, 0) || !RedrawAll()) return 0;
  CKeyInput* keys = GetKeyInput();
  if (!keys) return 0;
  AutoPauseOff(*this);
  const std::uint16_t landClass = vehicle->def->landTerrain;
  KeyWait wait{keys};
  Prompt(*this, keys);
  int x = 0, y = 0;
  for (;;) {
    ASleep(kSpacePollMs);
    if (IsQuitting()) break;
    int key = 0;
    if (keys->PollKey(&key)) {
      if (key == kKeyLand) {
        // A landing class of 0 lands nowhere; a crash is found by the next
        // world turn.
        if (landClass == 0 || CheckPosBlocked(landClass, pcX, pcY)) {
          if (CCreature* me = PCCreature()) me->hp = 0;
        } else {
          PrintLineF("LAND %s.", NameOf(vehicle));
        }
        break;
      }
      if (key == kKeyF12 && cheatAllowed) {
        PrintLine("(DEBUG EXIT)");
        break;
      }
      // An unknown key, or F12 without cheats, restarts the key wait and skips the move, so the
      // scan stays on its cell for that pass.
      keys->StartKeyWait();
      continue;
    }
    // Column by column over the whole map, and round again.
    if (++y >= mapHeight) {
      y = 0;
      if (++x >= mapWidth) x = 0;
    }
    // Position and picture are updated together, so the cell the player sees is the one that L
    // tests.
    if (!ChangeMapPos(0, x, y, 0) || !RedrawAll()) {
      RearmTextPause();
      return 0;
    }
  }
  RearmTextPause();
  return 1;
}

}  // namespace orvel
