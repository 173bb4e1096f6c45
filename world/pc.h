// CPC: the player-character record. Minimal for now: the game object owns
// one, so only the type is needed; its fields and operations come with it.
#pragma once

namespace orvel {

class CPC {
 public:
  CPC() = default;
  CPC(const CPC&) = delete;
  CPC& operator=(const CPC&) = delete;
};

}  // namespace orvel
