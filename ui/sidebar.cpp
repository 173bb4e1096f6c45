// The sidebar: the player's status in fixed rows (hit points, food,
// experience, gold and two optional fields), single-field updates, the
// condition words of a creature and the facing step.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "framework/text_display.h"
#include "framework/text_facade.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/inventory.h"
#include "world/item.h"
#include "world/keyword_tables.h"
#include "world/pc.h"
#include "world/vehicle.h"

namespace orvel {
namespace {

constexpr int kNumberColumn = 5;
constexpr int kNumberEndColumn = 9;
constexpr int kFoodMaximum = 100;
constexpr int kHPRow = 0, kFoodRow = 1, kXPRow = 2, kGoldRow = 3;
constexpr int kOptionalRow4 = 4, kOptionalRow5 = 5;

const char* const kWindTexts[] = {"WIND=NONE ", "WIND=NORTH", "WIND=EAST ",
                                  "WIND=SOUTH", "WIND=WEST ", "WIND=CALM "};

// The boarded vehicle when its definition has hit points (row 0 shows it).
const CVehicle* HPVehicle(const CGame& game) {
  const CVehicle* vehicle = game.pc ? game.pc->vehicle.get() : nullptr;
  return vehicle && vehicle->def && vehicle->def->hp > 0 ? vehicle : nullptr;
}

int HeldCount(const CGame& game, std::uint16_t type) {
  if (!game.pc || !game.pc->inventory) return 0;
  const CItem* item = game.pc->inventory->FindHeldType(type);
  return item ? item->count : 0;
}

int CreatureMaxHP(const CGame& game) {
  const CCreature* me = game.PCCreature();
  return me && me->def ? me->def->maxHP : 0;
}

// The sidebar's cursor at the start of a row; false when the row is not there.
bool StartRow(CTextDisplay* sidebar, int row, int column) {
  if (!sidebar || row < 0 || row >= sidebar->Rows()) return false;
  sidebar->SetRow(row);
  sidebar->SetColumn(column);
  return true;
}

// The line end after a row, so the row reaches the transcript; the last row
// of the display keeps its line, since a line end there would scroll.
void EndRow(CTextDisplay* sidebar, int row) {
  if (sidebar && row + 1 < sidebar->Rows()) sidebar->Write("", true);
}

// The row that shows an optional kind; -1 when neither shows it.
int OptionalRow(const CGame& game, int kind) {
  if (game.sbField4 == kind) return kOptionalRow4;
  if (game.sbField5 == kind) return kOptionalRow5;
  return -1;
}

// The number as the field shows it: four digits, or thousands and a K.
void FormatSBNumber(char* text, std::size_t size, int value) {
  if (value >= 100000)
    std::snprintf(text, size, "%.4dK", value / 1000);
  else
    std::snprintf(text, size, "%.4d", value);
}

// The field is five columns wide; only the columns the number leaves are
// blanked, so a number written again over itself draws nothing.
void ClearSBNumberTail(CTextDisplay* sidebar, std::size_t length) {
  constexpr std::size_t kFieldWidth = 5;
  if (length >= kFieldWidth) return;
  sidebar->SetColumn(kNumberColumn + static_cast<int>(length));
  sidebar->Write("     ", false, static_cast<int>(kFieldWidth - length));
}

}  // namespace

int CGame::PrintSBNumber(int value) {
  if (!sidebar) return 1;
  char text[32];
  FormatSBNumber(text, sizeof text, value);
  ClearSBNumberTail(sidebar, std::strlen(text));
  sidebar->SetColumn(kNumberColumn);
  sidebar->Write(text, false);
  return 1;
}

int CGame::PrintSBNumberMax(int value, int maximum) {
  if (!sidebar) return 1;
  // The attribute toggles colours from column 5 and back from column 9.
  // The blanks go first and each piece is written in the colours its marks
  // give it, so the first drawing is what every later redraw shows.
  const std::uint8_t inverse = value < maximum ? 1 : 0;
  char text[32];
  FormatSBNumber(text, sizeof text, value);
  const int span = kNumberEndColumn - kNumberColumn;
  ClearSBNumberTail(sidebar, std::strlen(text));
  sidebar->SetColumn(kNumberColumn);
  sidebar->SetAttribute(inverse);
  sidebar->Write(text, false, std::min(span, static_cast<int>(std::strlen(text))));
  sidebar->SetColumn(kNumberEndColumn);
  sidebar->SetAttribute(inverse);
  if (static_cast<int>(std::strlen(text)) > span) sidebar->Write(text + span, false);
  return 1;
}

int CGame::DisplaySBStatus() {
  if (StartRow(sidebar, kHPRow, 0)) {
    sidebar->Write("H.P.=", false);
    if (const CVehicle* vehicle = HPVehicle(*this)) {
      PrintSBNumberMax(vehicle->hp, vehicle->def->hp);
    } else {
      const CCreature* me = PCCreature();
      PrintSBNumberMax(me ? me->hp : 0, CreatureMaxHP(*this));
    }
    EndRow(sidebar, kHPRow);
  }
  if (StartRow(sidebar, kFoodRow, 0)) {
    sidebar->Write("FOOD=", false);
    PrintSBNumberMax(HeldCount(*this, kItemFood), kFoodMaximum);
    EndRow(sidebar, kFoodRow);
  }
  if (StartRow(sidebar, kXPRow, 0)) {
    sidebar->Write("EXP.=", false);
    PrintSBNumber(pc ? pc->xp : 0);
    EndRow(sidebar, kXPRow);
  }
  if (StartRow(sidebar, kGoldRow, 0)) {
    sidebar->Write("GOLD=", false);
    PrintSBNumber(HeldCount(*this, kItemCurrency));
    EndRow(sidebar, kGoldRow);
  }
  if (StartRow(sidebar, kOptionalRow4, 0)) {
    DisplaySBField(sbField4);
    EndRow(sidebar, kOptionalRow4);
  }
  if (StartRow(sidebar, kOptionalRow5, 0)) DisplaySBField(sbField5);
  return 1;
}

int CGame::DisplaySBField(int kind) {
  if (!sidebar) return 1;
  switch (kind) {
    case kSBFieldTorches:
      sidebar->Write("TRCH=", false);
      PrintSBNumber(HeldCount(*this, kItemLight));
      break;
    case kSBFieldWind:
      if (windEnabled && windNow < std::size(kWindTexts)) sidebar->Write(kWindTexts[windNow], false);
      break;
    case kSBFieldSP:
      if (pc && pc->maxSP) {
        sidebar->Write("S.P.=", false);
        PrintSBNumberMax(pc->sp, pc->maxSP);
      }
      break;
    default: break;
  }
  return 1;
}

int CGame::SetSBRow(int row, int value) {
  if (!StartRow(sidebar, row, kNumberColumn)) return 1;
  if (row == kHPRow) return PrintSBNumberMax(value, CreatureMaxHP(*this));
  if (row == kFoodRow) return PrintSBNumberMax(value, kFoodMaximum);
  return PrintSBNumber(value);
}

int CGame::UpdateSBField(int kind, int value) {
  int row = -1;
  int maximum = -1;  // none
  switch (kind) {
    case kSBFieldHP:
      if (HPVehicle(*this)) return 1;
      row = kHPRow;
      maximum = CreatureMaxHP(*this);
      break;
    case kSBFieldFood: row = kFoodRow; maximum = kFoodMaximum; break;
    case kSBFieldXP: row = kXPRow; break;
    case kSBFieldGold: row = kGoldRow; break;
    case kSBFieldVHP:
      if (const CVehicle* vehicle = HPVehicle(*this)) {
        row = kHPRow;
        maximum = vehicle->def->hp;
      }
      break;
    case kSBFieldTorches:
    case kSBFieldWind:
      row = OptionalRow(*this, kind);
      break;
    case kSBFieldSP:
      row = OptionalRow(*this, kind);
      maximum = pc ? pc->maxSP : 0;
      break;
    default: break;
  }
  if (row < 0 || !StartRow(sidebar, row, kNumberColumn)) return 1;
  if (maximum >= 0)
    PrintSBNumberMax(value, maximum);
  else
    PrintSBNumber(value);
  return 1;
}

int CGame::ClearSBField(int kind) {
  if (kind < kSBFieldTorches || kind > kSBFieldSP) return 0;
  const int row = OptionalRow(*this, kind);
  if (row >= 0 && StartRow(sidebar, row, 0)) sidebar->Write("          ", false);
  return 1;
}

int CGame::UpdateSBItem(const CItem* item) {
  if (!item || !item->def) return 1;
  switch (item->def->kind) {
    case kItemCurrency: return UpdateSBField(kSBFieldGold, item->count);
    case kItemFood: return UpdateSBField(kSBFieldFood, item->count);
    case kItemLight: return UpdateSBField(kSBFieldTorches, item->count);
    default: return 1;
  }
}

int CGame::PrintCreatureCondition(const CCreature* creature) {
  if (creature) {
    const bool isPC = creature->def && creature->def->aiMode == kAIPlayer;
    bool any = false;
    if (creature->armsParalysis) {
      PrintF("%s", isPC ? " ARMS PARALYZED " : " ATTACKS IMMOBILIZED ");
      any = true;
    }
    if (creature->legsParalysis) {
      PrintF("%s", isPC ? " LEGS PARALYZED " : " MOVEMENT IMMOBILIZED ");
      any = true;
    }
    if (creature->sleep) {
      PrintF(" SLEPT ");
      any = true;
    }
    if (creature->poison) {
      PrintF(" POISONED ");
      any = true;
    }
    if (!any) PrintF(" GOOD");
  }
  return PrintNewLine();
}

void CGame::FacingToDelta(int* dx, int* dy, int distance) {
  int x = 0, y = 0;
  switch (facing) {
    case 0: y = -distance; break;
    case 1: x = distance; break;
    case 2: y = distance; break;
    case 3: x = -distance; break;
    default: break;
  }
  if (dx) *dx = x;
  if (dy) *dy = y;
}

}  // namespace orvel
