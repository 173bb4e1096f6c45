// CTrigger and CZone: one numbered trigger of a map's trigger list (its
// script and the rules of when it may fire) and one rectangle of cells on
// which a trigger fires. The trigger list (a CVPIList of triggers by id, base
// 0) owns its triggers; the zone list (a 1-based CVPList) owns its zones.
#pragma once

#include <cstdint>

namespace orvel {

class CVPIList;

class CTrigger {
 public:
  // Bits of flags.
  static constexpr std::uint8_t kOnce = 0x01, kDone = 0x02, kRemove = 0x04, kNoIncap = 0x10,
                                kMoveOnly = 0x20, kImmediate = 0x40,
                                kRunning = 0x80;  // never stored in a file
  // Bits of moreFlags.
  static constexpr std::uint8_t kNoDark = 0x01;

  CTrigger() = default;
  ~CTrigger();  // frees the script
  CTrigger(const CTrigger&) = delete;
  CTrigger& operator=(const CTrigger&) = delete;

  // A loaded script (CScriptLine by line id), owned; null when it has none
  // or while it runs (the check holds it then).
  CVPIList* script = nullptr;
  std::uint8_t flags = 0;
  std::uint8_t moreFlags = 0;
  // autoRedraw while the script runs; 0 also turns the text pause off.
  std::uint8_t redraw = 1;
  // Terrain class on which an encounter of this kind places the trigger.
  std::uint16_t placeTerrain = 0;
  // Terrain class a cell of this trigger shows to creature movement.
  std::uint16_t npcTerrain = 0;
  // sFlag while the script runs.
  std::uint8_t scriptFlag = 0;
};

struct CZone {
  // An inclusive rectangle of cells.
  std::int16_t x1 = 0;
  std::int16_t y1 = 0;
  std::int16_t x2 = 0;
  std::int16_t y2 = 0;
  std::uint16_t triggerId = 0;

  bool Holds(int x, int y) const { return x1 <= x && x <= x2 && y1 <= y && y <= y2; }
};

}  // namespace orvel
