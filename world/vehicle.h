// CVehicle: a vehicle on a map, or the object of a vehicle item. Its cargo
// is its own: destroyed with it whatever its definition says now.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/string_utils.h"
#include "world/i_container.h"
#include "world/map_object.h"

namespace orvel {

class CVehicleDef;

class CVehicle : public CMapObject {
 public:
  int InitFromDef(std::uint16_t id, CVehicleDef* definition);
  const char* GetName() const;

  std::uint16_t defId = 0;
  CVehicleDef* def = nullptr;
  std::int16_t hp = 0;
  std::uint8_t defender = 0;
  std::uint16_t ammo = 0;
  std::unique_ptr<CIContainer> cargo;
  OwnedText name;
};

}  // namespace orvel
