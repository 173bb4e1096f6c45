// CStoreEntry: one store's ware, and the record of what a purchase, a sale,
// an offer or a gift hands over (GiveResult).
#pragma once

#include <cstdint>

#include "framework/string_utils.h"

namespace orvel {

enum EGiveType : std::uint16_t { kGiveNone = 0, kGiveItem = 1, kGiveXHP, kGiveVehicle, kGiveFlag, kGiveAttrib };

struct CStoreEntry {
  std::uint16_t type = 0;  // EGiveType; 0 gives nothing
  std::uint16_t id = 0;    // item or vehicle definition, quest flag or attribute
  std::int32_t price = 0;
  std::int32_t amount = 0;
  OwnedText name;
  OwnedText message;
};

}  // namespace orvel
