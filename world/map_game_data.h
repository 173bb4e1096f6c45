// CMapGameData: the game data of the current map. Minimal for now: the game object owns
// one, so only the type is needed; its fields and operations come with it.
#pragma once

namespace orvel {

class CMapGameData {
 public:
  CMapGameData() = default;
  CMapGameData(const CMapGameData&) = delete;
  CMapGameData& operator=(const CMapGameData&) = delete;
};

}  // namespace orvel
