// CGEffect: what one effect id of the effect table means. Tiles, terrain and
// items carry effect ids; the table (CGame::effects) holds one record per id
// in the 1-based slot of that id.
//
// Only the fields that the rules built so far read are here; the table's
// loader adds the power or effect list an effect owns.
#pragma once

#include <cstdint>

#include "framework/string_utils.h"

namespace orvel {

class CGEffect {
 public:
  std::uint16_t type = 0;  // EEffectType
  OwnedText message;       // none: no message
  std::uint8_t flags = 0;
  std::uint8_t hasScript = 0;
  std::uint16_t refId = 0;  // the script id, or the REFID: reference
};

}  // namespace orvel
