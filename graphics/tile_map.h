// CTileMap: the current map record (cells, border links, start). Minimal for now: the game object owns
// one, so only the type is needed; its fields and operations come with it.
#pragma once

namespace orvel {

class CTileMap {
 public:
  CTileMap() = default;
  CTileMap(const CTileMap&) = delete;
  CTileMap& operator=(const CTileMap&) = delete;
};

}  // namespace orvel
