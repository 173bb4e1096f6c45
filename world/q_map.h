// CQMap: the quality map of a map. Minimal for now: the game object owns
// one, so only the type is needed; its fields and operations come with it.
#pragma once

namespace orvel {

class CQMap {
 public:
  CQMap() = default;
  CQMap(const CQMap&) = delete;
  CQMap& operator=(const CQMap&) = delete;
};

}  // namespace orvel
