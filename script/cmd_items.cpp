// Script commands that give and take items, ask for payment, print prices,
// test item counts and keep numbers in the player's flag list: GiveItem,
// TakeItem, TakeItemEx, Pay, PMessage, CheckItem, CCheckItem,
// AccumOfferItem, CheckStoredValue, AdjustStoredValue and Treasure.
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "framework/b_list.h"
#include "framework/text_facade.h"
#include "rules/store_text.h"
#include "script/cmd_table.h"
#include "script/script_engine.h"
#include "script/script_line.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/inventory.h"
#include "world/item.h"
#include "world/pc.h"

namespace orvel {
namespace {

// FindType in Pay uses this number to find the inventory item whose count is the player's gold.
constexpr std::uint16_t kCurrencyType = 1;
// Length limit passed to InputLine when an offer is typed.
constexpr int kOfferLength = 16;

// Saturates instead of wrapping, so callers can work in 64 bits and pass the result on.
// 2,000,000,000 times 3 is 6,000,000,000, which comes back as 2,147,483,647 and not as some
// negative price or quantity.
std::int32_t Clamp32(std::int64_t v) {
  if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

// Adding 0.5 before the cut to an integer rounds a positive price to the nearest whole number,
// halves up: 15 at a factor of 1.5 is 22.5, plus 0.5 is 23. The rate picks the factor, and Clamp32
// bounds the result.
std::int32_t ForBuying(const CGame& game, std::int32_t n, std::uint8_t rate) {
  return Clamp32(static_cast<std::int64_t>(static_cast<double>(n) * game.GetPriceFactor(rate) + 0.5));
}
// The product is formed in 64 bits, so it is exact before Clamp32 limits it. A selectedAmount of 0
// turns the number into 0.
std::int32_t TimesSelected(const CGame& game, std::int32_t n) {
  return Clamp32(static_cast<std::int64_t>(n) * game.selectedAmount);
}

// Null stands for no player, no inventory or no such item alike. Callers test for it, so a missing
// player is handled like an item that is not held.
CItem* HeldItem(const CGame& game, std::uint16_t defId) {
  return game.pc && game.pc->inventory ? game.pc->inventory->GetItem(defId) : nullptr;
}

// Falls back to an empty string, so the %s in the messages gets a valid pointer. The text still
// belongs to the item's definition and must not be freed or kept beyond it.
const char* ItemName(const CItem* item) { return item && item->def && item->def->name ? item->def->name.get() : ""; }

// Takes n units of an inventory item and puts its charges back to full.
void TakeUnits(CGame& game, CItem* item, std::int32_t n, bool show) {
  game.DecInvItem(item, n);
  // Done for whatever n was passed, 0 included, so a take of zero units also refills the charges
  // of an item that has a definition.
  if (item->def) item->charges = item->def->charges;
  if (show) PrintLineF("You lose: %s: %d", ItemName(item), n);
  // Comes last, after both the count and the charges have changed.
  game.UpdateSBItem(item);
}

// A jump to a numeric tag; 0 makes none.
int JumpIfTag(CScriptEngine& engine, const char* command, std::uint16_t tag) {
  // A result of 1 lets the script go on with no jump. With a tag, the result of JumpTag is passed
  // through, so a caller can see a jump that failed.
  return tag ? JumpTag(engine, command, tag) : 1;
}

// The player's typed number; 0 for an empty reply.
std::int32_t ReadOffer() {
  const char* text = InputLine(kOfferLength);
  return text ? ScriptNumber(text) : 0;
}

// Reads a stored value; false when the position is outside the flag list.
bool GetStored(const CGame& game, int position, std::int32_t& out) {
  // The flag list holds unsigned words and the scripts work with signed ones, so the bits are
  // reinterpreted: 4294967295 reads as -1. On failure out keeps its old value.
  std::uint32_t v = 0;
  if (!game.pc || !game.pc->flags || !game.pc->flags->GetDWord(position, &v)) return false;
  out = static_cast<std::int32_t>(v);
  return true;
}
// Mirror of GetStored: -1 is written as 4294967295 and reads back as -1. False also covers a
// missing player or flag list.
bool SetStored(CGame& game, int position, std::int32_t value) {
  return game.pc && game.pc->flags && game.pc->flags->SetDWord(position, static_cast<std::uint32_t>(value));
}

}  // namespace

// Works out an id and a quantity, lets the options change the quantity, then splits it between the
// inventory and the ground. Units that do not fit are dropped as a ground item, not refused.
int CmdGiveItem(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  const int n = line.GetArgCount();
  if (n < 1) return ArgUnderrun(engine, "GiveItem");
  const char* idArg = line.GetArg(0);
  std::uint16_t id = 0;
  if (idArg && idArg[0] == '-') {
    if (IsWord(idArg, "-REFID")) {
      // Takes the id from the refId of the item held in scriptObject. Without such an item, or
      // without a definition on it, the id is 0.
      const CItem* target = game.scriptObject.GetItem();
      id = target && target->def ? target->def->refId : 0;
    } else {
      // Prints but does not return. The id stays 0 and the GetInvItemObj lookup below decides
      // whether the command fails.
      PrintLineF("SCRIPT ERROR (GiveItem): Invalid ID %s", idArg);
    }
  } else {
    id = ScriptWord(idArg);
  }
  std::int32_t quantity = 1;
  if (n >= 2) {
    const char* q = line.GetArg(1);
    if (q && q[0] == '-') {
      // A wrong word leaves the quantity at 1.
      if (IsWord(q, "-QSA"))
        quantity = game.selectedAmount;
      else
        PrintLineF("SCRIPT ERROR (GiveItem): Invalid quantity %s", q);
    } else {
      quantity = ScriptNumber(q);
    }
  }
  bool total = false, show = false;
  ScriptOptions options(line, 2);
  // MODPRICE and -QMULT change the running quantity as they are read, so their order can matter
  // through rounding. With 3 units and a selectedAmount of 4, -QMULT gives 12. -TOTAL and -SHOW
  // just set flags that are used after the loop, so their place on the line makes no difference.
  while (options.Next()) {
    if (options.Is("MODPRICE"))
      quantity = SellingPrice(game, quantity, 0);
    else if (options.Is("-QMULT"))
      quantity = TimesSelected(game, quantity);
    else if (options.Is("-TOTAL"))
      total = true;
    else if (options.Is("-SHOW"))
      show = true;
    else
      return InvalidOption(engine, "GiveItem", options.Word());
  }
  CItem* item = game.GetInvItemObj(id);
  if (!item) return ScriptFail(engine, "SCRIPT ERROR (GiveItem): Could not get item object %d", id);
  // -TOTAL names the count the player should end up with, so what is already held comes off.
  // Asking for 10 with 4 held gives 6; with 12 held the result is -2 and the next test gives
  // nothing.
  if (total) quantity = Clamp32(static_cast<std::int64_t>(quantity) - item->count);
  // Giving never takes: nothing below 1 is given.
  if (quantity <= 0) return 1;
  // The part of the quantity that is over the item's limit. Of 10 units with 3 over, 3 go to the
  // ground and 7 to the inventory.
  const std::int32_t over = game.OverMaxInvItem(item, quantity);
  if (over > 0) {
    // The ground item is made before the inventory is touched, so a failure here leaves the
    // player's count as it was.
    if (!game.CreateGroundItem(id, over))
      return ScriptFail(engine, "SCRIPT ERROR (GiveItem): Could not create ground item %s", ItemName(item));
    quantity -= over;
  }
  // Skipped when the whole quantity went to the ground.
  if (quantity > 0) {
    game.ApplyIncInvItem(item, quantity, 0, nullptr);
    // Reports just the units that reached the inventory, not those dropped on the ground.
    if (show) PrintLineF("You gain: %s: %d", ItemName(item), quantity);
    game.UpdateSBItem(item);
  }
  return 1;
}

// Arguments are positional: item id, quantity, tag, then one option word. The tag is the way out
// when the player cannot or will not hand over the units.
int CmdTakeItem(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  const int n = line.GetArgCount();
  if (n < 1) return ArgUnderrun(engine, "TakeItem");
  const std::uint16_t id = ScriptWord(line.GetArg(0));
  std::int32_t quantity = n >= 2 ? ScriptNumber(line.GetArg(1)) : 1;
  const std::uint16_t tag = n >= 3 ? ScriptWord(line.GetArg(2)) : 0;
  if (n >= 4) {
    const char* word = line.GetArg(3);
    if (IsWord(word, "OFFER")) {
      const std::int32_t offered = ReadOffer();
      // An offer of nothing (or less) takes nothing: taking a negative
      // count would give.
      if (offered < 1) return JumpIfTag(engine, "TakeItem", tag);
      // A short offer sets up the jump and still goes on to the take. With 50 asked and 20 typed,
      // the script jumps to the tag and 20 units leave the inventory. Only a failed jump stops the
      // command before the take.
      if (offered < quantity && !JumpIfTag(engine, "TakeItem", tag)) return 0;
      quantity = offered;
    } else if (IsWord(word, "MODPRICE")) {
      quantity = ForBuying(game, quantity, 0);
    } else if (IsWord(word, "-QMULT")) {
      quantity = TimesSelected(game, quantity);
    } else {
      return InvalidOption(engine, "TakeItem", word);
    }
  }
  CItem* item = HeldItem(game, id);
  // The lower bound matters because a negative quantity would pass the count test and then make
  // DecInvItem add units. A quantity of 0 succeeds if the item is held.
  if (item && quantity >= 0 && item->count >= quantity) {
    TakeUnits(game, item, quantity, false);
    return 1;
  }
  // Too few units means none are taken; there is no partial take.
  return JumpIfTag(engine, "TakeItem", tag);
}

// Same take as TakeItem, but driven by option words, and it can also act on the item in
// scriptObject.
int CmdTakeItemEx(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "TakeItemEx");
  const char* which = line.GetArg(0);
  // Chosen before the options are read because -QMAX needs the item's count.
  CItem* item = IsWord(which, "TARGET") ? game.scriptObject.GetItem() : HeldItem(game, ScriptWord(which));
  std::int32_t quantity = 1;
  std::uint16_t tag = 0;
  bool show = false;
  ScriptOptions options(line, 1);
  // Options act on the running quantity from left to right, so order counts. "-Q 5 -QSETSA
  // -QMULTSA" sets 5, stores 5 in selectedAmount, then multiplies by it and asks for 25.
  while (options.Next()) {
    if (options.Is("-Q")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "TakeItemEx", "-Q");
      quantity = ScriptNumber(options.Value(0));
    } else if (options.Is("-TAG")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "TakeItemEx", "-TAG");
      tag = ScriptWord(options.Value(0));
    } else if (options.Is("-SHOW")) {
      show = true;
    } else if (options.Is("-MODPRICE")) {
      quantity = ForBuying(game, quantity, 0);
    } else if (options.Is("-QMAX")) {
      // With no item the quantity is left alone; the test after the loop then sends the script to
      // the tag.
      if (item) quantity = item->count;
    } else if (options.Is("-QSA")) {
      quantity = game.selectedAmount;
    } else if (options.Is("-QSETSA")) {
      // Writes shared game state that outlives this command, even if the take below does not
      // happen. Later commands that multiply by the selected amount see the new value.
      game.selectedAmount = quantity;
    } else if (options.Is("-QMULTSA")) {
      quantity = TimesSelected(game, quantity);
    } else {
      return InvalidOption(engine, "TakeItemEx", options.Word());
    }
  }
  if (item && quantity >= 0 && item->count >= quantity) {
    TakeUnits(game, item, quantity, show);
    return 1;
  }
  return JumpIfTag(engine, "TakeItemEx", tag);
}

// Settles a price from the seller's credit first and from the player's gold for the rest. If both
// together fall short, it may offer to move gold into credit, then jumps to the tag.
int CmdPay(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  const int n = line.GetArgCount();
  if (n < 1) return ArgUnderrun(engine, "Pay");
  std::int32_t price = ScriptNumber(line.GetArg(0));
  const std::uint16_t tag = n >= 2 ? ScriptWord(line.GetArg(1)) : 0;
  // The three messages are templates filled by FillStoreText. A null pointer silences a message,
  // and for mPartial it also drops the offer of a part payment.
  const char* mCredit = "You have already paid %d of %d.";
  const char* mLow = "You don't have that much (costs %d, you have %d).";
  const char* mPartial = "Pay %d now? ";
  bool exact = false, qmult = false, checkOnly = false;
  std::uint8_t rate = 0;
  // Messages are read by position so that "$<id>" resolves to its Def line.
  for (int i = 2; i < n; ++i) {
    const char* word = line.GetArg(static_cast<std::int16_t>(i));
    const char** text = nullptr;
    if (IsWord(word, "-BASIC")) {
      // Takes effect where it stands on the line, so a later -MCREDIT, -MLOW or -MPARTIAL can
      // bring a message back.
      mCredit = mLow = mPartial = nullptr;
    } else if (IsWord(word, "-EXACT")) {
      exact = true;
    } else if (IsWord(word, "-QMULT")) {
      qmult = true;
    } else if (IsWord(word, "-CHECKONLY")) {
      checkOnly = true;
    } else if (IsWord(word, "-PMP")) {
      if (i + 1 >= n) return ArgUnderrun(engine, "Pay", "-PMP");
      // The increment consumes the value, so the loop does not read it as an option word.
      rate = ScriptByteWrapped(line.GetArg(static_cast<std::int16_t>(++i)));
    } else if (IsWord(word, "-MCREDIT")) {
      text = &mCredit;
    } else if (IsWord(word, "-MLOW")) {
      text = &mLow;
    } else if (IsWord(word, "-MPARTIAL")) {
      text = &mPartial;
    } else {
      return InvalidOption(engine, "Pay", word);
    }
    // Shared tail of the three message options: text points at the message pointer to replace and
    // is null for the other options.
    if (text) {
      if (i + 1 >= n) return ArgUnderrun(engine, "Pay", word);
      const char* value = engine.ResolveArg(&line, static_cast<std::int16_t>(++i));
      *text = IsWord(value, "NONE") ? nullptr : value;
    }
  }
  CItem* money = game.pc && game.pc->inventory ? game.pc->inventory->FindType(kCurrencyType) : nullptr;
  // A missing item or a negative count is treated as no gold. Gold above 0 therefore proves that
  // money is not null, which the part payment relies on.
  const std::int32_t gold = money && money->count > 0 ? money->count : 0;
  CCreature* seller = game.scriptCreature;
  const std::int32_t credit = seller ? seller->UsableCredit() : 0;
  // Rounding happens per unit, before the multiplication. A price of 5 at a factor of 1.5 becomes
  // 8, and ten of them cost 80, not 75.
  if (!exact) price = ForBuying(game, price, rate);
  if (qmult) price = TimesSelected(game, price);
  if (mCredit && credit != 0)
    PrintLine(FillStoreText(mCredit, {StoreTextArg::Number(credit), StoreTextArg::Number(price)}).c_str());
  // Added in 64 bits so that a large gold count plus the credit cannot overflow.
  const std::int64_t have = static_cast<std::int64_t>(credit) + gold;
  if (price > have) {
    if (mLow) PrintLine(FillStoreText(mLow, {StoreTextArg::Number(price), StoreTextArg::Number(have)}).c_str());
    if (mPartial && seller && gold > 0) {
      PrintF("%s", FillStoreText(mPartial, {StoreTextArg::Number(gold)}).c_str());
      if (GetYesNo() == 1) {
        // Only what the credit can hold moves; the rest stays gold.
        if (const std::int32_t moved = seller->PayIntoCredit(gold); moved > 0) {
          game.DecInvItem(money, moved);
          game.UpdateSBItem(money);
        }
      }
    }
    // Taken even after a part payment, since the price itself has not been met in this call.
    return JumpIfTag(engine, "Pay", tag);
  }
  // Skips just the charge below. The messages and the part payment offer above have already had
  // their turn.
  if (checkOnly) return 1;
  std::int32_t fromGold = price;
  // Credit goes first. With a price of 100, a credit of 30 and 80 gold, the credit drops to 0, 70
  // gold is taken and 10 is left. Nonzero credit also implies that seller is not null.
  if (credit != 0) {
    if (price <= credit) {
      // A price below zero is treated as 0, so it cannot raise the credit.
      seller->credit = static_cast<std::int16_t>(credit - (price > 0 ? price : 0));
      return 1;
    }
    seller->credit = 0;
    fromGold = price - credit;
  }
  // The price is at most credit plus gold by now, so fromGold cannot exceed the gold held.
  if (fromGold > 0 && money) {
    game.DecInvItem(money, fromGold);
    game.UpdateSBItem(money);
  }
  return 1;
}

// Prints its arguments as it meets them, so text before a bad word has already appeared when the
// command fails. -SELL, -EXACT, -QMULT and -PMP affect the -PRICE words that come after them, not
// earlier ones.
int CmdPMessage(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  const int n = line.GetArgCount();
  if (n < 1) return ArgUnderrun(engine, "PMessage");
  bool modify = true, sell = false, qmult = false;
  std::uint8_t rate = 0;
  for (int i = 0; i < n; ++i) {
    const char* arg = line.GetArg(static_cast<std::int16_t>(i));
    // A leading '-' marks an option word, so such text is not printed as a message. A null
    // argument prints as empty text.
    if (!arg || arg[0] != '-') {
      PrintF("%s", FillStoreText(arg ? arg : "", {}).c_str());
    } else if (IsWord(arg, "-NL")) {
      PrintNewLine();
    } else if (IsWord(arg, "-SELL")) {
      sell = true;
    } else if (IsWord(arg, "-EXACT")) {
      modify = false;
    } else if (IsWord(arg, "-QMULT")) {
      qmult = true;
    } else if (IsWord(arg, "-PMP")) {
      if (i + 1 >= n) return ArgUnderrun(engine, "PMessage", "-PMP");
      rate = ScriptByteWrapped(line.GetArg(static_cast<std::int16_t>(++i)));
    } else if (IsWord(arg, "-PRICE")) {
      if (i + 1 >= n) return ArgUnderrun(engine, "PMessage", "-PRICE");
      std::int32_t price = ScriptNumber(line.GetArg(static_cast<std::int16_t>(++i)));
      if (price <= 0) return ScriptFail(engine, "SCRIPT ERROR (PMessage -PRICE): Invalid cost %d", price);
      // The price is adjusted and rounded for one unit first, then multiplied, in the same order
      // as Pay, so a buying price shown with matching options agrees with the charge.
      if (modify) price = sell ? SellingPrice(game, price, rate) : ForBuying(game, price, rate);
      if (qmult) price = TimesSelected(game, price);
      PrintF("%d", price);
    } else {
      return InvalidOption(engine, "PMessage", arg);
    }
  }
  return 1;
}

// Jumps when the held count reaches the number. An item that is not held does not jump, even for a
// number of 0.
int CmdCheckItem(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 3) return ArgUnderrun(engine, "CheckItem");
  const CItem* item = HeldItem(game, ScriptWord(line.GetArg(0)));
  if (item && item->count >= ScriptNumber(line.GetArg(1))) return JumpTag(engine, "CheckItem", ScriptWord(line.GetArg(2)));
  return 1;
}

// Takes an optional mode word, an item, an optional condition, a number and a tag. How many
// arguments remain after the mode word tells whether a condition is present.
int CmdCCheckItem(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  const int n = line.GetArgCount();
  if (n < 3) return ArgUnderrun(engine, "CCheckItem");
  int at = 0;
  bool charges = false;
  if (IsWord(line.GetArg(0), "-QUANTITY") || IsWord(line.GetArg(0), "-CHARGES")) {
    charges = IsWord(line.GetArg(0), "-CHARGES");
    at = 1;
  }
  // A leading word leaves one argument fewer for the rest.
  if (n - at < 3) return ArgUnderrun(engine, "CCheckItem");
  const char* itemArg = line.GetArg(static_cast<std::int16_t>(at));
  const CItem* item = nullptr;
  // A zero id has two readings: an argument that begins with '0' means the item in scriptObject,
  // and other text is an error.
  if (const std::uint16_t id = ScriptWord(itemArg); id != 0)
    item = HeldItem(game, id);
  else if (itemArg && itemArg[0] == '0')
    item = game.scriptObject.GetItem();
  else
    return ScriptFail(engine, "SCRIPT ERROR (CCheckItem): Invalid argument %s", itemArg ? itemArg : "");
  const char* cond = nullptr;
  // Moving at forward here lets the next two lines use the same offsets in both forms. With a mode
  // word and a condition, at goes from 1 to 2, the number is argument 3 and the tag argument 4.
  if (n - at >= 4) cond = line.GetArg(static_cast<std::int16_t>(++at));
  const std::int32_t number = ScriptNumber(line.GetArg(static_cast<std::int16_t>(at + 1)));
  const std::uint16_t tag = ScriptWord(line.GetArg(static_cast<std::int16_t>(at + 2)));
  // A missing item counts as 0 here, unlike in CheckItem, so a comparison with 0 can still hold.
  const std::int32_t value = !item ? 0 : charges ? static_cast<std::int32_t>(item->charges) : item->count;
  // Without a condition the test is "at least". That form yields 0 or 1, so a negative result
  // means cond was given and not recognised.
  const int result = cond ? CompareByCondition(cond, value, number) : value >= number;
  if (result < 0) return ScriptFail(engine, "SCRIPT ERROR (CCheckItem): Unknown condition: %s", cond);
  return result ? JumpTag(engine, "CCheckItem", tag) : 1;
}

// Asks for a number, takes that many units and adds it to a stored value. An offer below 1, or
// above what is held, goes to the tag with nothing taken.
int CmdAccumOfferItem(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 3) return ArgUnderrun(engine, "AccumOfferItem");
  const std::int32_t offered = ReadOffer();
  CItem* item = HeldItem(game, ScriptWord(line.GetArg(0)));
  if (offered < 1 || !item || item->count < offered)
    return JumpTag(engine, "AccumOfferItem", ScriptWord(line.GetArg(2)));
  TakeUnits(game, item, offered, false);
  const int position = ScriptNumber(line.GetArg(1));
  std::int32_t stored = 0;
  if (!GetStored(game, position, stored)) return ScriptFail(engine, "SCRIPT ERROR (AccumOfferItem): Could not get flag");
  // Adding as unsigned makes overflow wrap instead of being undefined.
  const auto sum = static_cast<std::int32_t>(static_cast<std::uint32_t>(stored) + static_cast<std::uint32_t>(offered));
  if (!SetStored(game, position, sum)) return ScriptFail(engine, "SCRIPT ERROR (AccumOfferItem): Could not set flag");
  return 1;
}

int CmdCheckStoredValue(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 4) return ArgUnderrun(engine, "CheckStoredValue");
  std::int32_t stored = 0;
  if (!GetStored(game, ScriptNumber(line.GetArg(0)), stored))
    return ScriptFail(engine, "SCRIPT ERROR (CheckStoredValue): Could not get flag");
  const char* cond = line.GetArg(1);
  // Negative means an unknown condition, 0 that it does not hold; other values lead to the jump.
  const int result = CompareByCondition(cond, stored, ScriptNumber(line.GetArg(2)));
  if (result < 0) return ScriptFail(engine, "SCRIPT ERROR (CheckStoredValue): Unknown condition: %s", cond ? cond : "");
  return result ? JumpTag(engine, "CheckStoredValue", ScriptWord(line.GetArg(3))) : 1;
}

int CmdAdjustStoredValue(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 2) return ArgUnderrun(engine, "AdjustStoredValue");
  const int position = ScriptNumber(line.GetArg(0));
  std::int32_t stored = 0;
  if (!GetStored(game, position, stored))
    return ScriptFail(engine, "SCRIPT ERROR (AdjustStoredValue): Could not get flag");
  // A negative argument subtracts through the unsigned wrap: 10 plus -3 is 10 + 4294967293, which
  // wraps to 7.
  const std::uint32_t sum = static_cast<std::uint32_t>(stored) + static_cast<std::uint32_t>(ScriptNumber(line.GetArg(1)));
  if (!SetStored(game, position, static_cast<std::int32_t>(sum)))
    return ScriptFail(engine, "SCRIPT ERROR (AdjustStoredValue): Could not set flag");
  return 1;
}

// Leaves the work to DoTreasure and then refreshes the status display. No outcome is checked, so
// the script goes on whenever an argument was given.
int CmdTreasure(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "Treasure");
  game.DoTreasure(ScriptWord(line.GetArg(0)), nullptr, 0);
  game.DisplaySBStatus();
  return 1;
}

}  // namespace orvel
