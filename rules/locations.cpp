// Using a location (a door, stair, ladder, map exit or sign): its script,
// messages and effects, then the move it links to, on the same map or to
// another one; and KLIMB and DESCEND, which find or make the ladder location
// under the player.
#include <memory>
#include <optional>
#include <string>

#include "framework/app_window.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "framework/vpi_list.h"
#include "graphics/tile_map.h"
#include "rules/g_effect.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/flag_guard.h"
#include "world/game.h"
#include "world/keyword_tables.h"
#include "world/location.h"
#include "world/map_game_data.h"
#include "world/pc.h"

namespace orvel {
namespace {

constexpr int kStateError = 1, kStateAbort = 2, kStateInc = 3;
constexpr std::uint8_t kStepUp = 4, kStepDown = 5, kNoStep = 255;
constexpr std::uint8_t kMoveActionUp = 5, kMoveActionDown = 6;
constexpr std::uint8_t kMapLoadByLocation = 3, kMapLoadWithTriggers = 4;
constexpr std::uint8_t kDisplayOverhead = 1, kDisplayFirstPerson = 2;
constexpr int kKlimb = 0, kDescend = 1;

std::string TextOf(const OwnedText& text) { return text ? std::string(text.get()) : std::string(); }

// What a use reads of the location and its definition. It is copied first:
// the location's own script may remove the location, and leaving the map
// frees it.
struct LocationUse {
  std::uint8_t linkType = kLocTypeNormal;
  std::uint16_t targetMap = 0;
  int targetX = -1;
  int targetY = -1;
  std::uint8_t targetFacing = kNoFacing;
  std::uint8_t cShift = 0;
  std::uint8_t posType = kPosNone;
  std::uint8_t dirType = kPosNone;
  std::uint8_t linkFlags = 0;
  std::string message;
  std::uint16_t objLink = 0;
  std::uint8_t doTriggers = 0;
  std::uint8_t doAutoSave = 0;
  std::uint16_t script = 0;
  std::string before;
  std::string after;
  std::uint16_t sound1 = 0, sound2 = 0;
  std::uint16_t effect1 = 0, effect2 = 0;
  std::uint16_t wait = 0;
  std::uint8_t locFlags = 0;
  std::uint8_t cBuffering = 0;
  bool borderPop = false;  // the exit flag of the border a climb goes by
};

LocationUse ReadLocationUse(const CLocation& l) {
  LocationUse u;
  const CLocationDef* def = l.def;
  u.linkType = l.locType ? l.locType : (def && def->locType ? def->locType : std::uint8_t{kLocTypeNormal});
  u.targetMap = l.targetMap;
  u.targetX = l.targetX;
  u.targetY = l.targetY;
  u.targetFacing = l.targetFacing;
  u.cShift = l.cShift;
  u.posType = l.posType;
  u.dirType = l.dirType;
  u.linkFlags = l.linkFlags;
  u.message = TextOf(l.message);
  u.objLink = l.objLink;
  u.doTriggers = l.doTriggers;
  u.doAutoSave = l.doAutoSave;
  u.script = l.script;
  if (def) {
    u.before = TextOf(def->beforeMessage);
    u.after = TextOf(def->afterMessage);
    u.sound1 = def->sound1;
    u.sound2 = def->sound2;
    u.effect1 = def->effect1;
    u.effect2 = def->effect2;
    u.wait = def->wait;
    u.locFlags = def->locFlags;
    u.cBuffering = def->cBuffering;
  }
  return u;
}

// Where a map change goes, and which of it is applied on arrival.
struct Destination {
  int map = 0;
  int x = 0;
  int y = 0;
  int facing = kNoFacing;
  bool applyPosition = true;
  bool applyFacing = true;
  bool pushExit = false;
  bool popExit = false;
  bool altStartCheck = true;
  bool hasObject = false;
  std::uint16_t object = 0;
};

void PrintText(const std::string& text) {
  PrintMultiLine(text.c_str());
  PrintNewLine();
}


CCreature* PCCreatureOf(CGame& g) { return g.pc ? g.pc->creature.get() : nullptr; }

// The arrival cell of a BORDER location: the new map's border record on the
// side the player came in by.
void BorderArrival(CGame& g, Destination& to) {
  const int d = g.lastStepDir;
  int border = kNoStep;
  bool found = false;
  if (d == kStepUp || d == kStepDown) {
    const CUDBorder* ud = d == kStepUp ? g.tileMap->GetDownBorder() : g.tileMap->GetUpBorder();
    border = d;
    if (ud) {
      to.x = ud->startX;
      to.y = ud->startY;
      found = true;
    }
  } else if (d <= 3) {
    border = (d + 2) % 4;
    if (const CBorderLink* link = g.GetBorderRecord(border)) {
      to.x = link->startX;
      to.y = link->startY;
      found = true;
    }
  }
  if (!found) to.applyPosition = to.applyFacing = false;
  if (g.mapGameData && g.mapGameData->bStart) g.ProcessMapStartString(g.mapGameData->bStart.get(), border);
}

// ENTERBORDER: the first open border start, from the side the player came in
// by round the compass.
void EnterBorderArrival(CGame& g, Destination& to, int moveClass) {
  const int d = g.lastStepDir;
  if (d < 4) {
    for (int i = 0; i < 4; ++i) {
      const CBorderLink* link = g.GetBorderRecord((d + 2 + i) % 4);
      if (!link || link->startX < 0 || link->startY < 0) continue;
      if (g.CheckTileBlocked(link->startX, link->startY, moveClass, nullptr)) continue;
      to.x = link->startX;
      to.y = link->startY;
      return;
    }
  }
  to.applyPosition = to.applyFacing = false;
}

// The steps of a use from leaving the current map to standing on the new
// one. Once the map is left they all run, so the player always arrives; a
// failing one only makes the result 0.
int EnterLinkedMap(CGame& g, const LocationUse& use, Destination to, std::optional<FlagGuard>& changing) {
  int result = 1;
  // The new map is read before this one is left, so a missing map leaves the
  // player where they stand.
  std::unique_ptr<CTileMap> record;
  const bool buffered = g.mapBuffers && g.mapBuffers->GetByID(static_cast<std::uint16_t>(to.map));
  if (!buffered && !LoadCreateMap(record, g.dataSet, static_cast<std::uint16_t>(to.map))) {
    PrintLine("ERROR (Use Location): Load/apply map failed");
    return 0;
  }

  if (use.borderPop) g.PopExitMap();
  g.LeaveMap(g.MapExitBy(use.cBuffering != 0, use.doAutoSave != 0));
  if ((use.linkFlags & CLocation::kLinkEnter) || (use.locFlags & CLocationDef::kFlagEnter) || to.pushExit)
    g.PushExitMap(g.CurrentMapId(), g.pcX, g.pcY);
  if ((use.linkFlags & CLocation::kLinkExit) || to.popExit) g.PopExitMap();
  g.ArmItemSecurityCheck();
  if (!g.LoadMapRecord(static_cast<std::uint16_t>(to.map), std::move(record), use.cBuffering != 0)) {
    PrintLine("ERROR (Use Location): Load/apply map failed");
    return 0;
  }
  // The new map stands: its start script may move the player on.
  changing.reset();

  const int moveClass = g.GetPCMoveClass();
  switch (use.linkType) {
    case kLocTypeBorder: BorderArrival(g, to); break;
    case kLocTypeEnterBorder: EnterBorderArrival(g, to, moveClass); break;
    case kLocTypeObjLink: {
      auto* target = g.locations ? static_cast<CLocation*>(g.locations->Get(to.object)) : nullptr;
      if (target) {
        to.x = target->x;
        to.y = target->y;
      } else {
        PrintLine("ERROR (Use Location): Destination object undefined");
        result = 0;
      }
      break;
    }
    default: break;
  }

  if (to.applyPosition) {
    g.pcX = to.x;
    g.pcY = to.y;
  }
  if (to.applyFacing) {
    if (g.displayMode == kDisplayOverhead || to.facing == kNoFacing)
      to.applyFacing = false;
    else
      g.facing = static_cast<std::uint8_t>(to.facing);
  }

  const CTileMap& map = *g.tileMap;
  if (to.altStartCheck && map.altStartX >= 0 && map.altStartY >= 0 &&
      g.CheckTileBlocked(g.pcX, g.pcY, moveClass, nullptr) &&
      !g.CheckTileBlocked(map.altStartX, map.altStartY, moveClass, nullptr)) {
    g.pcX = map.altStartX;
    g.pcY = map.altStartY;
    // An alternative start without a facing keeps the player's.
    if (map.altStartFacing != kNoFacing) g.facing = map.altStartFacing;
    to.applyPosition = to.applyFacing = true;
  }

  if (use.cShift && g.CheckPosBlocked(moveClass, g.pcX, g.pcY)) {
    const bool byBorder = use.linkType == kLocTypeBorder || use.linkType == kLocTypeEnterBorder;
    const int shifted = byBorder ? g.BorderCollisionShift(g.pcX, g.pcY, use.cShift, g.lastStepDir)
                                 : g.CollisionShift(&g.pcX, &g.pcY, use.cShift);
    if (shifted) {
      to.applyPosition = true;
    } else {
      PrintLine("ERROR (Use Location): Collision shift failed");
      result = 0;
    }
  }

  if (g.displayMode == kDisplayFirstPerson && !to.applyFacing && map.startFacing == kNoFacing)
    to.applyFacing = true;
  if (to.applyPosition) {
    if (g.pcX >= g.mapWidth || g.pcX < 0) {
      PrintLineF("WARNING (Use Location): X position %d out of bounds, using 0 instead", g.pcX);
      g.pcX = 0;
    }
    if (g.pcY >= g.mapHeight || g.pcY < 0) {
      PrintLineF("WARNING (Use Location): Y position %d out of bounds, using 0 instead", g.pcY);
      g.pcY = 0;
    }
  }
  CCreature* self = PCCreatureOf(g);
  if (to.applyFacing && self) self->facing = g.facing;

  if (map.flags & kMapLockSmall) {
    if (!g.SetScreenLockingByMap()) result = 0;
  } else if ((to.applyPosition || to.applyFacing) && !g.SetDisplayPos(g.pcX, g.pcY)) {
    PrintLineF("ERROR (Use Location): Display move failed (%d, %d)", g.pcX, g.pcY);
    result = 0;
  }

  if ((self = PCCreatureOf(g))) {
    self->x = static_cast<std::int16_t>(g.pcX);
    self->y = static_cast<std::int16_t>(g.pcY);
  }
  g.mapLoadType = use.doTriggers ? kMapLoadWithTriggers : kMapLoadByLocation;
  const std::uint32_t arrival = g.mapSerial;
  g.RunMapStartScript();

  if (!g.RedrawAll()) {
    PrintLine("ERROR (Use Location): Redraw failed");
    return 0;
  }
  g.ShowLocationAfterMessage(use.after.c_str(), use.effect2, use.sound2, use.locFlags);
  g.VerifyCreatureList();

  // A start script that sent the player on took them past this arrival.
  if ((use.linkFlags & CLocation::kLinkCheckTriggers) && g.mapSerial == arrival) {
    g.mapLoadType = kMapLoadWithTriggers;
    g.lastStepDir = kNoStep;
    g.RunPositionTriggers();
  }
  return result;
}

}  // namespace

int CGame::CheckVehicleUseLocation(CLocation* location) {
  if (!location) {
    PrintNewLine();
    PrintLine("ERROR (CheckVehicleUseLocation): Missing param(s)");
    return 0;
  }
  if (!IsVehicleBoarded()) return 1;
  if (location->def && (location->def->locFlags & CLocationDef::kFlagVehicles)) return 1;
  PrintLine("-ONLY ON FOOT!");
  return 0;
}

int CGame::ShowLocationAfterMessage(const char* message, int effect, int sound, int flags) {
  if (message && *message && (!(flags & CLocationDef::kFlagAMessageDark) || dark)) {
    PrintMultiLine(message);
    PrintNewLine();
  }
  DoPCFX(effect, sound);
  return 1;
}

int CGame::UseLocation(CLocation* location, const CUDBorder* climbedBy) {
  if (!location) {
    PrintLine("ERROR (Use Location): Missing parameter");
    return 0;
  }
  LocationUse use = ReadLocationUse(*location);
  location = nullptr;
  // Taken with the map change, not before the place's own script, which
  // may end the use or make a change of its own.
  if (climbedBy) {
    use.borderPop = climbedBy->exitFlag != 0;
    if (climbedBy->buffering) use.cBuffering = 1;
  }
  // The place belongs to this visit of its map: a script that took the
  // player elsewhere has ended the use.
  const std::uint32_t visit = mapSerial;

  if (use.script) {
    if (!RunScript(use.script, kScriptNone)) {
      PrintLineF("ERROR (UseLocation): Location script failed (%d)", use.script);
      return 0;
    }
    const int state = lastScriptResult;
    if (state == kStateError || state == kStateAbort || state == kStateInc) return 1;
    if (mapSerial != visit) return 1;
  }

  const bool sameMap = use.linkType == kLocTypeNormal && (use.targetMap == 0 || use.targetMap == CurrentMapId());
  if (!sameMap && MapChangeRefused("Use Location")) return 0;
  // From the exit script to the new map's load no other change may start.
  std::optional<FlagGuard> changing;
  if (!sameMap) changing.emplace(mapChanging);

  RunMapExitScript();
  if (mapSerial != visit) return 1;

  if (!use.before.empty()) PrintText(use.before);
  DoPCFX(use.effect1, use.sound1);
  if (use.wait) ASleep(use.wait);

  if (sameMap) {
    if (use.targetX < 0 || use.targetX >= mapWidth) {
      PrintLineF("ERROR (Use Location): X position %d out of bounds", use.targetX);
      return 0;
    }
    if (use.targetY < 0 || use.targetY >= mapHeight) {
      PrintLineF("ERROR (Use Location): Y position %d out of bounds", use.targetY);
      return 0;
    }
    pcX = use.targetX;
    pcY = use.targetY;
    if (use.targetFacing != kNoFacing) facing = use.targetFacing;
    if (!MoveDisplayLocked(pcX, pcY)) {
      PrintLineF("ERROR (Use Location): Display move failed (%d, %d)", pcX, pcY);
      return 0;
    }
    if (CCreature* self = pc ? pc->creature.get() : nullptr) {
      self->x = static_cast<std::int16_t>(pcX);
      self->y = static_cast<std::int16_t>(pcY);
    }
    if (!RedrawAll()) {
      PrintLine("ERROR (Use Location): Redraw failed");
      return 0;
    }
    ShowLocationAfterMessage(use.after.c_str(), use.effect2, use.sound2, use.locFlags);
    return 1;
  }

  Destination to;
  switch (use.linkType) {
    case kLocTypeNormal:
      to.map = use.targetMap;
      to.x = use.targetX >= 0 ? use.targetX : pcX;
      to.y = use.targetY >= 0 ? use.targetY : pcY;
      to.facing = use.targetFacing != kNoFacing ? use.targetFacing : facing;
      break;
    case kLocTypeEnter:
      to.map = use.targetMap;
      to.pushExit = true;
      to.applyPosition = false;
      to.applyFacing = false;
      break;
    case kLocTypeExit:
      GetExitMap(&to.map, &to.x, &to.y);
      to.popExit = true;
      to.altStartCheck = false;
      break;
    case kLocTypeBorder:
      to.map = use.targetMap;
      break;
    case kLocTypeEnterBorder:
      to.map = use.targetMap;
      to.pushExit = true;
      break;
    case kLocTypeObjLink:
      to.map = use.targetMap;
      to.hasObject = true;
      to.object = use.objLink;
      to.facing = use.targetFacing;
      break;
    default:
      break;
  }

  if (to.map == 0) {
    if (!use.message.empty()) {
      PrintText(use.message);
      return 1;
    }
    PrintLine("ERROR (Use Location): Illegal link map value 0");
    return 0;
  }

  switch (use.posType) {
    case kPosGiven:
      to.x = use.targetX;
      to.y = use.targetY;
      break;
    case kPosOffset:
      to.x += use.targetX;
      to.y += use.targetY;
      break;
    case kPosCurrent:
      to.x = pcX;
      to.y = pcY;
      break;
    case kPosMap:
      to.applyPosition = false;
      break;
    default:
      break;
  }
  switch (use.dirType) {
    case kPosGiven: to.facing = use.targetFacing; break;
    case kPosCurrent: to.facing = facing; break;
    case kPosMap: to.applyFacing = false; break;
    default: break;
  }

  return EnterLinkedMap(*this, use, to, changing);
}

int CGame::KlimbDescend(int mode) {
  if (!acceptCommands) return 1;
  if (mode != kKlimb && mode != kDescend) return 0;
  const bool up = mode == kKlimb;
  PrintF(up ? "KLIMB" : "DESCEND");
  auto refuse = [this] {
    PrintLine("-WHAT?");
    CmdPrompt();
    return 1;
  };

  CUDBorder* border = tileMap ? (up ? tileMap->GetUpBorder() : tileMap->GetDownBorder()) : nullptr;
  CLocation* location = GetLocationAt(pcX, pcY, 1);
  // A ladder tile without a location of its own gets one for this use.
  std::unique_ptr<CLocation> temporary;
  if (!location) {
    const bool onMap = mapTiles && pcX >= 0 && pcY >= 0 && pcX < mapWidth && pcY < mapHeight;
    const int tile = onMap ? GetMapTile(pcX, pcY) : 0;
    TileInfo info;
    const CGEffect* effect = tile && GetTileInfo(tile, &info) && info.value ? GetEffect(info.value) : nullptr;
    if (!effect || effect->type != kEffectUD) return refuse();
    auto* def = locationDefs && effect->refId ? static_cast<CLocationDef*>(locationDefs->GetByIndex(effect->refId - 1))
                                              : nullptr;
    const std::uint16_t linkMap = mapGameData ? (up ? mapGameData->upMap : mapGameData->downMap) : 0;
    if (!def || (!linkMap && !border)) {
      if (!effect->message) return refuse();
      PrintNewLine();
      PrintLine(effect->message.get());
      DoTurn();
      return 1;
    }
    temporary = std::make_unique<CLocation>();
    if (!temporary->InitFromDef(effect->refId, def)) {
      PrintLine("ERROR (KlimbDescend): Init of location object failed");
      return 0;
    }
    if (info.name) UpdateAllocString(temporary->name, info.name);
    temporary->x = static_cast<std::int16_t>(pcX);
    temporary->y = static_cast<std::int16_t>(pcY);
    location = temporary.get();
  }

  if (!CheckVehicleUseLocation(location)) {
    CmdPrompt();
    return 1;
  }
  const std::uint16_t kind = location->def ? location->def->kind : 0;
  const bool fits = kind == kLocKindUpDown || (up && kind == kLocKindUp) || (!up && kind == kLocKindDown);
  if (!fits) return refuse();
  if (kind == kLocKindUpDown) {
    if (location->udFilled) {
      // Filled in afresh for this direction.
      if (location->udFilled & CLocation::kFilledTargetMap) location->targetMap = 0;
      if (location->udFilled & CLocation::kFilledLocType) location->locType = 0;
      location->udFilled = 0;
    } else if (!up && location->next && locations) {
      if (auto* next = static_cast<CLocation*>(locations->GetByIndex(location->next - 1))) location = next;
    }
  }

  const char* name = location->GetName();
  PrintLineF("-%s", name ? name : "");
  if (location->targetMap == 0) {
    std::uint16_t map = mapGameData ? (up ? mapGameData->upMap : mapGameData->downMap) : 0;
    if (!map && border) map = border->targetMap;
    location->targetMap = map;
    location->udFilled |= CLocation::kFilledTargetMap;
  }
  if (location->locType == 0) {
    location->locType = mapGameData ? (up ? mapGameData->upType : mapGameData->downType) : 0;
    location->udFilled |= CLocation::kFilledLocType;
  }
  // The use may leave the map, which frees its locations and its borders:
  // only the result is looked at after it.
  const int result = UseLocation(location, border);
  if (result) {
    lastMoveAction = up ? kMoveActionUp : kMoveActionDown;
    lastStepDir = up ? kStepUp : kStepDown;
  }
  DoTurn();
  return result;
}

}  // namespace orvel
