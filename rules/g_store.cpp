// CGStore: prices, the listings, admission, buying and selling. Every text
// of the store comes from the data set: the verify question goes through
// FillStoreText, the others are printed as they are.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "rules/store_text.h"
#include "rules/stores.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/inventory.h"
#include "world/item.h"
#include "world/item_ops.h"
#include "world/keyword_tables.h"
#include "world/pc.h"

namespace orvel {
namespace {

constexpr std::int64_t kMaxTotal = std::numeric_limits<std::int32_t>::max();
// The slot count is kept in 16 bits; the same limit bounds the slot number a player can type.
constexpr std::int32_t kMaxCapacity = 32767;

// Whether a 64-bit total still fits the 32-bit gold and count fields.
bool FitsTotal(std::int64_t v) { return v >= -kMaxTotal && v <= kMaxTotal; }

// A missing text prints nothing at all, not even the line end, unlike the refusals in
// CheckAdmission.
void PrintTextLine(const OwnedText& text) {
  if (!text) return;
  PrintMultiLine(text.get());
  PrintNewLine();
}

// The typed line as a slot number; 0 for an empty line or no number.
int TypedNumber(const char* line) {
  // Slots start at 1, so 0 can stand for no choice. "12abc" gives 12, while "-3" and "40000" give
  // 0.
  if (!line || !*line) return 0;
  const long v = std::strtol(line, nullptr, 10);
  return v < 0 || v > kMaxCapacity ? 0 : static_cast<int>(v);
}

}  // namespace

// The range is checked in double before the cast, because converting a value that doesn't fit is
// undefined. NaN fails every comparison and so needs its own test; 7.9 becomes 7 and -7.9 becomes
// -7.
std::int32_t TruncatePrice(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(kMaxTotal)) return static_cast<std::int32_t>(kMaxTotal);
  if (value <= -static_cast<double>(kMaxTotal)) return static_cast<std::int32_t>(-kMaxTotal);
  return static_cast<std::int32_t>(value);
}

// Makes n empty slots and drops the old entries. A store of 0 slots is valid and has no array; a
// failed allocation returns 0 instead of throwing.
int CGStore::Init(int n) {
  if (n < 0 || n > kMaxCapacity) return 0;
  entries.reset(n ? new (std::nothrow) std::unique_ptr<CStoreEntry>[n] : nullptr);
  if (n && !entries) return 0;
  capacity = SaturateCast<std::int16_t>(n);
  count = 0;
  return 1;
}

// Slots fill in the order of the calls, so the first entry added is slot 1. A refused entry is
// destroyed, since the store has already taken the pointer by value.
int CGStore::AddEntry(std::unique_ptr<CStoreEntry> entry) {
  if (count >= capacity || !entry) return 0;
  entries[count++] = std::move(entry);
  return 1;
}

// Null for a number out of range and for a slot not filled yet, so callers can pass a typed number
// unchecked.
const CStoreEntry* CGStore::Entry(int slot) const {
  return slot >= 1 && slot <= capacity && entries ? entries[slot - 1].get() : nullptr;
}

// The factor raises the buying price and lowers the selling price. With base 100, priceMod 1, an
// active factor of 1.2 and sellPercent 50, buying costs 120 and selling brings 100 / 2.4, or 42.
// Adding 0.5 before truncation rounds to the nearest whole.
std::int32_t CGStore::GetPrice(std::int32_t base, float factor, int mode) const {
  const float x = usePriceMod == 1 ? factor : 1.0f;
  double price = 0;
  if (mode == kModeBuy)
    price = static_cast<double>(static_cast<float>(base) * priceMod * x) + 0.5;
  else
    price = base / ((100.0 / sellPercent) * static_cast<double>(x * priceMod)) + 0.5;
  const std::int32_t result = TruncatePrice(price);
  // Only a base of 0 is free: base 1 at a sellPercent of 10 would round to 0 and is raised to 1.
  return base != 0 && result < 1 ? 1 : result;
}

// The number shown is the slot, not the position in the list, so a sell listing may jump from 1 to
// 3 and the typed number still finds its entry.
int CGStore::ListEntries(float factor, int mode) const {
  int listed = 0;
  for (int slot = 1; slot <= capacity; ++slot) {
    const CStoreEntry* e = Entry(slot);
    if (!e || (mode == kModeSell && e->type != kGiveItem)) continue;
    PrintLineF("%d: %d %s for %d", slot, e->amount, e->name ? e->name.get() : "", GetPrice(e->price, factor, mode));
    ++listed;
  }
  return listed;
}

// A requirement of 0 admits everyone. Class is tested before race, so a player failing both sees
// only the class text.
int CGStore::CheckAdmission(std::uint16_t classId, std::uint16_t raceId) const {
  if (classReq && classReq != classId) {
    if (classText) PrintMultiLine(classText.get());
    PrintNewLine();
    return 0;
  }
  if (raceReq && raceReq != raceId) {
    if (raceText) PrintMultiLine(raceText.get());
    PrintNewLine();
    return 0;
  }
  return 1;
}

// Returns 1 to sell. Any key but S buys, and a store with a sellPercent of 0 buys without asking.
int CGStore::AskBuyOrSell() const {
  if (sellPercent == 0) return 0;
  PrintF("Buy or sell? ");
  if (InputKey() == 'S') {
    PrintLine("SELL");
    return 1;
  }
  PrintLine("BUY");
  return 0;
}

void CGStore::PrintExit() const { PrintTextLine(exitText); }

// Without a choice the first slot is taken silently. A nonzero result has an entry behind it,
// which Buy and Sell rely on when they dereference it; on 0 the exit text has been printed.
int CGStore::ChooseSlot(float factor, int mode, std::int32_t credit) const {
  int slot = 1;
  if (choose) {
    // A menu text replaces the header, the listing, the credit line and the question mark.
    if (menuText) {
      PrintMultiLine(menuText.get());
    } else {
      if (mode == kModeBuy) {
        if (listHeader) PrintLine(listHeader.get());
        ListEntries(factor, mode);
        if (credit) PrintLineF("Credit: %d", credit);
      } else {
        if (sellHeader) PrintLine(sellHeader.get());
        if (ListEntries(factor, mode) == 0) {
          PrintExit();
          return 0;
        }
      }
      PrintF("? ");
    }
    slot = TypedNumber(InputLine(0));
  }
  const CStoreEntry* e = Entry(slot);
  // Only the goods the sell listing shows can be sold.
  if (!e || (mode == kModeSell && e->type != kGiveItem)) {
    PrintExit();
    return 0;
  }
  return slot;
}

// On 1 the gold is reduced and the transfer says what was bought; handing it over is left to the
// caller. On 0 the transfer is untouched, but the gold may still have shrunk through a payment
// into credit.
int CGStore::Buy(CStoreEntry* transfer, std::int32_t* gold, float factor, CCreature* keeper) const {
  if (!transfer || !gold) {
    PrintLine("ERROR (CGStore::Buy): Missing parameter");
    return 0;
  }
  // Written as a negation so that NaN is refused too.
  if (!(factor > 0)) {
    PrintLine("ERROR (CGStore::Buy): Price modifer out of range");
    return 0;
  }
  CCreature* creditor = useCredit && keeper ? keeper : nullptr;
  const std::int32_t credit = creditor ? creditor->UsableCredit() : 0;
  const int slot = ChooseSlot(factor, kModeBuy, credit);
  if (!slot) return 0;
  const CStoreEntry& e = *Entry(slot);
  std::int64_t price = GetPrice(e.price, factor, kModeBuy);
  std::int64_t units = 1;
  if (askAmount) {
    // The products are 64-bit, so they can be tested before they are narrowed: 50000 units at
    // 50000 make 2500000000, above 2147483647, and are refused.
    PrintF("How many? ");
    int typed = 0;
    // A total past the 32-bit gold field is refused like a bad count.
    if (!InputInt(&typed) || typed < 1 || !FitsTotal(price * typed) ||
        !FitsTotal(static_cast<std::int64_t>(e.amount) * typed)) {
      PrintExit();
      return 0;
    }
    units = typed;
    price *= units;
  }
  if (verify && verifyFormat) {
    PrintMultiLine(FillStoreText(verifyFormat.get(), {StoreTextArg::Text(e.name.get()), StoreTextArg::Number(price),
                                                      StoreTextArg::Number(e.amount)})
                       .c_str());
    if (!GetYesNo()) {
      PrintTextLine(declinedText);
      return 0;
    }
  }
  if (price != 0) {
    const std::int64_t available = static_cast<std::int64_t>(*gold) + credit;
    if (credit) PrintLineF("You have already paid %d of %lld", credit, static_cast<long long>(price));
    if (price > available) {
      PrintLineF("You don't have that much! (costs %lld, you have %lld)", static_cast<long long>(price),
                 static_cast<long long>(available));
      if (creditor && *gold > 0) {
        PrintF("Would you like to pay for some of that now? ");
        // Only what the credit can hold is paid.
        if (GetYesNo()) *gold -= creditor->PayIntoCredit(*gold);
      }
      // Paying into the credit doesn't complete the purchase; the player has to buy again once
      // credit and gold cover the price.
      return 0;
    }
    // Credit is used before gold. With credit 30 and price 100, the credit drops to 0 and 70 gold
    // is taken; with credit 150, 50 stays and no gold is taken.
    if (creditor) {
      if (credit < price) {
        creditor->credit = 0;
        price -= credit;
      } else {
        creditor->credit = SaturateCast<std::int16_t>(credit - price);
        price = 0;
      }
    }
    *gold = static_cast<std::int32_t>(*gold - price);
  }
  if (e.message) PrintLine(e.message.get());
  PrintTextLine(boughtText);
  transfer->type = e.type;
  transfer->id = e.id;
  transfer->amount = static_cast<std::int32_t>(e.amount * units);
  return 1;
}

// Nothing is taken from the inventory here: the transfer says what to remove and goldOut gets the
// proceeds alone, not a new balance as in Buy. Both are written only on success.
int CGStore::Sell(CStoreEntry* transfer, std::int32_t* goldOut, float factor, const CPC* pc) const {
  if (!transfer || !goldOut || !pc) {
    PrintLine("ERROR (CGStore::Sell): Missing parameter");
    return 0;
  }
  if (!(factor > 0)) {
    PrintLine("ERROR (CGStore::Sell): Price modifer out of range");
    return 0;
  }
  if (!pc->inventory) {
    PrintLine("ERROR (CGStore::Sell): Missing inventory");
    return 0;
  }
  const int slot = ChooseSlot(factor, kModeSell, 0);
  if (!slot) return 0;
  const CStoreEntry& e = *Entry(slot);
  const CItem* item = pc->inventory->GetItem(e.id);
  if (!item || item->count == 0) {
    PrintLine("You don't have any!");
    return 0;
  }
  // An entry of no units (or fewer) can never be sold.
  std::int64_t units = e.amount > 0 ? item->count / e.amount : 0;
  if (units < 1) {
    PrintLine("You don't have enough!");
    return 0;
  }
  // A single unit is sold without asking. A typed number above the offer is caught below: with 25
  // items in units of 10, two units are offered and 3 would need 30.
  if (units > 1) {
    PrintF("How many (you have %lld)? ", static_cast<long long>(units));
    int typed = 0;
    if (!InputInt(&typed) || typed < 1) {
      PrintExit();
      return 0;
    }
    units = typed;
  }
  const std::int64_t sold = static_cast<std::int64_t>(e.amount) * units;
  if (sold > item->count) {
    PrintLine("You don't have that many!");
    return 0;
  }
  // Only a sale of the whole stack is blocked for equipped items; a partial sale leaves some
  // behind to stay in use.
  if (sold == item->count && IsItemEquipped(item, pc)) {
    PrintLine("In use!  You may not sell this item.");
    return 0;
  }
  const std::int64_t price = static_cast<std::int64_t>(GetPrice(e.price, factor, kModeSell)) * units;
  // The gold the sale leaves must fit its 32-bit count too, or the rest of
  // the price would be lost: refused like a price past it.
  const CItem* currency = pc->inventory->FindType(kItemCurrency);
  std::int64_t goldAfter = currency ? static_cast<std::int64_t>(currency->count) + price : price;
  // When the goods are the currency itself, the coins handed over leave the same stack: 100 coins,
  // 10 of them sold for 50, end at 140.
  if (currency == item) goldAfter -= sold;
  if (!FitsTotal(price) || !FitsTotal(goldAfter)) {
    PrintExit();
    return 0;
  }
  PrintLineF("You sell %lld %s for %lld", static_cast<long long>(sold),
             item->def && item->def->name ? item->def->name.get() : "", static_cast<long long>(price));
  *goldOut = static_cast<std::int32_t>(price);
  transfer->type = e.type;
  transfer->id = e.id;
  transfer->amount = static_cast<std::int32_t>(sold);
  return 1;
}

}  // namespace orvel
