// CRandomEncTable: the random-encounter table of a map. Minimal for now: the game object owns
// one, so only the type is needed; its fields and operations come with it.
#pragma once

namespace orvel {

class CRandomEncTable {
 public:
  CRandomEncTable() = default;
  CRandomEncTable(const CRandomEncTable&) = delete;
  CRandomEncTable& operator=(const CRandomEncTable&) = delete;
};

}  // namespace orvel
