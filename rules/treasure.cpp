// Giving treasure: the extended tables (nested, SELECT) when they are
// loaded, else the old ones; the items go to the inventory, what does not
// fit to the cargo or the ground, and the gains are reported by call kind
// and verbosity.
#include <cstdint>

#include "framework/dice.h"
#include "framework/number_utils.h"
#include "framework/random.h"
#include "framework/string_utils.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "rules/treasure_table.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/item.h"
#include "world/item_ops.h"
#include "world/keyword_tables.h"
#include "world/treasure_ex_table.h"

namespace orvel {
namespace {

// Stops a table that names itself, directly or through others, from recursing without end.
constexpr int kMaxDepth = 64;
// Sub-tables may nest wide as well as deep; one apply calls at most this
// many, so a data set cannot make it run for ever.
constexpr int kMaxSubTableCalls = 65536;
// Shared by all nested calls of one apply. DoTreasure zeroes it before the outermost call;
// ApplyTreasureTableEx only counts up.
int gSubTableCalls = 0;

constexpr int kKindKill = 2, kKindContainer = 3;

const char* ItemName(const CItem* item) { return item->def && item->def->name ? item->def->name.get() : ""; }

// Without dice the amount is the base, and a base of 0 means 1. With dice the base is added to the
// roll: two six-sided dice and a base of 3 give 5 to 15. A negative base can bring the result to
// zero or below, which callers must handle.
std::int32_t EntryAmount(const CTreasureExEntry& e) {
  if (!e.diceCount) return e.base ? e.base : 1;
  // The dice add at most a few thousand: kept apart so a large base cannot wrap.
  const int rolled = DiceRoll(e.diceCount, e.diceSides, 0);
  if (rolled == 0) return 0;  // dice refused
  const std::int64_t n = static_cast<std::int64_t>(rolled) + e.base;
  return n > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(n);
}

// A chance of 0 means the entry always passes; 25 passes on a roll of 25 or less.
bool ChancePasses(const CTreasureExEntry& e) { return e.chance == 0 || RandomInt(1, 100) <= e.chance; }

// Here chance is compared as a running total, not a separate percentage. With chances 10, 30 and
// 100 and a total of 100, a roll of 25 skips the first entry and picks the second. Null means the
// total is below 1 or no entry reaches the roll.
const CTreasureExEntry* SelectPick(const CTreasureExTable& table) {
  if (table.total < 1) return nullptr;
  const int r = RandomInt(1, table.total);
  for (int i = 0; i < table.size; ++i)
    if (const CTreasureExEntry* e = table.Entry(i); e && e->chance >= r) return e;
  return nullptr;
}

// Reports one gain; the old tables name no item in a container's terse lines.
void ReportGain(const CGame& game, CItem* item, std::int32_t n, int kind, std::int32_t* gold, bool oldTable) {
  const char* name = ItemName(item);
  if (game.verbosity != 1) {
    if (n > 1 || oldTable)
      PrintLineF("You gain: %s: %d", name, n);
    else
      PrintLineF("You gain: %s", name);
    return;
  }
  // Terse kill gains share one line, so currency is only summed here and the caller prints the
  // total at the end. The "%.2d" pads to two digits: 5 shows as 05.
  if (kind == kKindKill) {
    if (item->def && item->def->kind == kItemCurrency)
      *gold = SaturateCast<std::int32_t>(std::int64_t{*gold} + n);
    else
      PrintF("--%s+%.2d", name, n);
  } else if (kind == kKindContainer) {
    switch (GetEffectiveItemType(item)) {
      case kItemCurrency:
        if (oldTable)
          PrintLineF("It contains %s!", ToLowerShared(name));
        else
          PrintLineF("It contains %s! (%d)", ToLowerShared(name), n);
        break;
      case kItemWeapon: oldTable ? PrintLine("It contains a weapon") : PrintLineF("It contains a weapon (%s)", name); break;
      case kItemArmor: oldTable ? PrintLine("It contains armour") : PrintLineF("It contains armour (%s)", name); break;
      default:
        if (oldTable)
          PrintLine(n > 1 ? "It contains items" : "It contains an item");
        else
          PrintLineF(n > 1 ? "It contains items (%s)" : "It contains an item (%s)", name);
    }
  } else {
    PrintLineF("You gain: %s", name);
  }
}

// Terse gains are printed without a line end: an error line starts its own.
void ErrorLineEnd(const CGame& game) {
  if (game.verbosity == 1) PrintNewLine();
}

}  // namespace

// Applies one table and, through its entries, the tables nested in it. A SELECT table gives one
// picked entry, while a kTreasureTableInd table tests each entry's chance separately. A 0 from any
// level stops the whole chain, but what was already handed out stays with the player.
int CGame::ApplyTreasureTableEx(int depth, std::uint16_t id, CTreasureExTable* inlineTable, int kind,
                                std::int32_t* gold, int* nothing) {
  if (depth >= kMaxDepth) {
    PrintLine("ERROR (ApplyTreasureTableEx): Too many recursive calls");
    return 0;
  }
  if (!id && !inlineTable) {
    PrintLine("ERROR (ApplyTreasureTableEx): Invalid table");
    return 0;
  }
  if (!gold || !nothing) {
    PrintLine("ERROR (ApplyTreasureTableEx): Missing parameter(s)");
    return 0;
  }
  // An inline table takes precedence over the id. Ids count from 1 and the list index from 0; id 0
  // without an inline table was refused above, so the subtraction cannot go below 0.
  const CTreasureExTable* table = inlineTable;
  if (!table && treasureExTables && id <= treasureExTables->GetCount())
    table = static_cast<const CTreasureExTable*>(treasureExTables->GetByIndex(id - 1));
  if (!table) {
    PrintLineF("ERROR (ApplyTreasureTableEx): Missing treasure table %d", id);
    return 0;
  }
  // Returns 1 to carry on, also when the entry gives nothing, and 0 to abort the apply.
  auto apply = [&](const CTreasureExEntry& e) -> int {
    std::int32_t n = EntryAmount(e);
    if (n == 0) return 1;
    if (e.kind == kTreasureExS) {
      // For a sub-table the amount is a repeat count, and each pass makes its own rolls; a
      // negative amount runs no pass.
      for (std::int32_t i = 0; i < n; ++i) {
        if (++gSubTableCalls > kMaxSubTableCalls) {
          PrintLine("ERROR (ApplyTreasureTableEx): Too many recursive calls");
          return 0;
        }
        if (!ApplyTreasureTableEx(depth + 1, e.id, nullptr, kind, gold, nothing)) return 0;
      }
      return 1;
    }
    // An entry without an item is a valid blank, so a SELECT table can include a pick that gives
    // nothing.
    if (e.id == 0) return 1;
    CItem* item = GetInvItemObj(e.id);
    if (!item) {
      ErrorLineEnd(*this);
      PrintLineF("ERROR (ApplyTreasureTableEx): Could not get item %d", e.id);
      return 0;
    }
    if (n < 0) return 1;
    // A won battle's spoils may go into the cargo of the vehicle left.
    if (treasureCargo) {
      // Only a result of 1 counts as a gain; another nonzero result carries on silently, and 0
      // aborts.
      const int given = GiveCargo(treasureCargo, e.id, n);
      if (given == 1) {
        *nothing = 0;
        ReportGain(*this, item, n, kind, gold, false);
      }
      return given ? 1 : 0;
    }
    // Splits the amount: of 10 with 4 over the limit, 4 are placed elsewhere and 6 go on to the
    // inventory, and only those 6 are reported. Placed overflow still clears the nothing flag, so
    // a container is not called empty when all of it overflowed.
    const std::int32_t over = OverMaxInvItem(item, n);
    if (over > 0) {
      if (!PlaceOverflowItem(item->def, over)) {
        ErrorLineEnd(*this);
        PrintLineF("ERROR (ApplyTreasureTableEx): Could not place overflow item %s", ItemName(item));
        return 0;
      }
      *nothing = 0;
      n -= over;
      if (n < 1) return 1;
    }
    if (!ApplyIncInvItem(item, n, 0, nullptr)) return 1;
    *nothing = 0;
    ReportGain(*this, item, n, kind, gold, false);
    return 1;
  };
  if (table->type == kTreasureTableSelect) {
    const CTreasureExEntry* e = SelectPick(*table);
    if (!e) {
      PrintLineF("ERROR (ApplyTreasureTableEx): Could not get entry for SELECT table %d", id);
      return 0;
    }
    return apply(*e);
  }
  if (table->type == kTreasureTableInd) {
    for (int i = 0; i < table->size; ++i) {
      const CTreasureExEntry* e = table->Entry(i);
      if (!e || !ChancePasses(*e)) continue;
      if (!apply(*e)) return 0;
    }
  }
  return 1;
}

// Unlike the extended tables, a failing entry only sets the result to 0 and the loop goes on, so
// one bad item does not cost the player the rest.
int CGame::ApplyTreasure(std::uint16_t id, int kind) {
  if (id == 0) {
    if (kind == kKindContainer) verbosity == 1 ? PrintNewLine() : PrintLine("You gain: Nothing!");
    return 1;
  }
  if (!treasureTables) {
    ErrorLineEnd(*this);
    PrintLine("ERROR (ApplyTreasure): Missing treasure definitions");
    return 0;
  }
  const auto* table =
      id <= treasureTables->GetCount() ? static_cast<const CTreasureTable*>(treasureTables->GetByIndex(id - 1)) : nullptr;
  if (!table) {
    ErrorLineEnd(*this);
    PrintLineF("ERROR (ApplyTreasure): Missing treasure table %d", id);
    return 0;
  }
  int result = 1;
  bool given = false;
  std::int32_t gold = 0;
  for (int i = 0; i < table->count; ++i) {
    const CTreasureEntry& e = table->entries[i];
    std::int32_t n = e.Roll();
    if (n <= 0) continue;
    // The range is checked before narrowing to 16 bits; an id outside it becomes null and takes
    // the error path below.
    CItem* item = e.itemId > 0 && e.itemId <= 0xFFFF ? GetInvItemObj(CheckedCast<std::uint16_t>(e.itemId)) : nullptr;
    if (!item) {
      ErrorLineEnd(*this);
      PrintLineF("ERROR (ApplyTreasure): Could not get item %d", e.itemId);
      result = 0;
      continue;
    }
    if (treasureCargo) {
      const int cargo = GiveCargo(treasureCargo, item->defId, n);
      if (cargo == 1) {
        given = true;
        ReportGain(*this, item, n, kind, &gold, true);
      }
      if (!cargo) result = 0;
      continue;
    }
    const std::int32_t over = OverMaxInvItem(item, n);
    if (over > 0) {
      if (!CreateGroundItem(item->defId, over)) {
        ErrorLineEnd(*this);
        PrintLineF("ERROR (ApplyTreasure): Could not create ground item %s", ItemName(item));
        result = 0;
      } else {
        given = true;
      }
      // Deducted even when the ground item failed, so the inventory gets no more than its share.
      n -= over;
    }
    if (n < 1 || !ApplyIncInvItem(item, n, 0, nullptr)) continue;
    given = true;
    ReportGain(*this, item, n, kind, &gold, true);
  }
  // Must follow the loop: it ends the terse line the gains were printed on, and gold is complete
  // only now. A kill without currency shows 00.
  if (verbosity == 1 && kind == kKindKill)
    PrintLineF("--GOLD+%.2d", gold);
  else if (verbosity != 1 && !given && kind == kKindContainer)
    PrintLine("You gain: Nothing!");
  return result;
}

// The entry point for both table sets. When the extended tables are not loaded, the id refers to
// the old list and the inline table is ignored.
int CGame::DoTreasure(std::uint16_t tableId, CTreasureExTable* inlineTable, int kind) {
  if (!treasureExTables) return ApplyTreasure(tableId, kind);
  if (!tableId && !inlineTable) {
    if (kind == kKindContainer) verbosity == 1 ? PrintNewLine() : PrintLine("You gain: Nothing!");
    return 1;
  }
  std::int32_t gold = 0;
  int nothing = 1;
  // Without this reset, calls counted by earlier treasures would use up the limit.
  gSubTableCalls = 0;
  if (!ApplyTreasureTableEx(0, tableId, inlineTable, kind, &gold, &nothing)) return 0;
  if (verbosity == 1) {
    if (kind == kKindKill) PrintLineF("--GOLD+%.2d", gold);
    if (kind == kKindContainer && nothing) PrintLine("It is empty! ");
  } else if (kind == kKindContainer && nothing) {
    PrintLine("You gain: Nothing!");
  }
  return 1;
}

}  // namespace orvel
