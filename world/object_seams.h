// Operations that the map-object code calls and whose owners come later
// (encounter tables). Each does the least
// its caller needs until its owner replaces it here.
#pragma once

namespace orvel {

class CRandomEncTable;

// One encounter creature fewer on the map.
void DecEncCount(CRandomEncTable* table);

}  // namespace orvel
