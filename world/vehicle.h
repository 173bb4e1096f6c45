// CVehicle: a vehicle on a map. Minimal for now: the game object owns
// one, so only the type is needed; its fields and operations come with it.
#pragma once

namespace orvel {

class CVehicle {
 public:
  CVehicle() = default;
  CVehicle(const CVehicle&) = delete;
  CVehicle& operator=(const CVehicle&) = delete;
};

}  // namespace orvel
