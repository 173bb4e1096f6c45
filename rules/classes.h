// The lists of classes, races and genders read from "classes.dat", and the
// queries on them.
#pragma once

#include <cstdint>

#include "rules/class_def.h"

namespace orvel {

class CPC;
class CVPIList;

// One section of the file: the classes (section null) or the part after the
// line whose first word is the section name. Null on any failure.
CVPIList* LoadCreateClassList(const char* path, const char* section);
// "DATA%d\\classes.dat".
CVPIList* LoadCreateClassListDataFile(int dataSet, const char* section);
// Destroys every record and the list (null is fine).
void FreeClassList(CVPIList* list);

// "None" when the list is missing or holds no such id.
const char* GetClassName(CVPIList* list, std::uint16_t id);
// The first id in list order whose name begins with the text's first length
// characters (case-sensitive); 0 when none does.
std::uint16_t FindClassByName(CVPIList* list, const char* text, int length);
// Spell points from the class's spell attribute; percent 0 counts as 100.
int CalcClassSPBonus(const CPC* pc, std::uint8_t percent);

}  // namespace orvel
