// CLocation: a door, stair, sign or map exit placed on a map.
#pragma once

#include <cstdint>

#include "framework/string_utils.h"
#include "world/map_object.h"

namespace orvel {

class CLocationDef;

class CLocation : public CMapObject {
 public:
  // linkFlags bits
  static constexpr std::uint8_t kLinkEnter = 1, kLinkExit = 2, kLinkCheckTriggers = 4;

  int InitFromDef(std::uint16_t id, CLocationDef* definition);
  // The own name when set, else the definition's (null without either).
  const char* GetName() const;

  OwnedText name;
  std::uint16_t defId = 0;
  CLocationDef* def = nullptr;
  std::uint8_t locType = 0;
  std::uint16_t targetMap = 0;
  std::int16_t targetX = -1;
  std::int16_t targetY = -1;
  std::uint8_t targetFacing = 255;
  std::uint8_t cShift = 0;
  std::uint8_t posType = 0;
  std::uint8_t dirType = 0;
  std::uint8_t linkFlags = 0;
  OwnedText message;
  std::uint16_t next = 0;
  std::uint8_t doTriggers = 0;
  std::uint8_t doAutoSave = 0;
  std::uint16_t script = 0;
  std::uint16_t objLink = 0;
  // KLIMB and DESCEND's mark of what they filled in from the map's up or
  // down defaults (kFilled... bits); never read from or written to a file.
  static constexpr std::uint8_t kFilledTargetMap = 1, kFilledLocType = 2;
  std::uint8_t udFilled = 0;
};

}  // namespace orvel
