// Stores: CGStore (goods bought for gold, perhaps bought back, with credit
// held by the store keeper) and CRepairStore (hit points of vehicles), the
// typed store list of "stores.dat" and its loader.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/b_list_ex.h"
#include "framework/string_utils.h"
#include "rules/store_entry.h"

namespace orvel {

class CCreature;
class CGInventory;
class CPC;
class CVPList;
class CVPTList;

// Store types of the store list.
enum : std::int16_t { kStoreGoods = 0, kStoreRepair = 1 };

class CGStore {
 public:
  enum : int { kModeBuy = 0, kModeSell = 1 };
  // capacity empty slots; 0 when out of range (below 0, above 32767).
  int Init(int capacity);
  // Into the next free slot; 0 when the store is full.
  int AddEntry(std::unique_ptr<CStoreEntry> entry);
  const CStoreEntry* Entry(int slot) const;  // 1-based; null when empty
  int Capacity() const { return capacity; }

  std::int32_t GetPrice(std::int32_t basePrice, float factor, int mode) const;
  // The numbered listing (sell mode: ITEM entries only); how many lines.
  int ListEntries(float factor, int mode) const;
  // 1 when the player may trade here; else the refusal text is printed.
  int CheckAdmission(std::uint16_t classId, std::uint16_t raceId) const;
  // 1 sell, 0 buy.
  int AskBuyOrSell() const;
  // 1 with the transfer filled when something was bought; gold in/out.
  int Buy(CStoreEntry* transfer, std::int32_t* gold, float factor, CCreature* keeper) const;
  // 1 with the transfer and the price filled when something was sold.
  int Sell(CStoreEntry* transfer, std::int32_t* goldOut, float factor, const CPC* pc) const;

  std::unique_ptr<std::unique_ptr<CStoreEntry>[]> entries;
  std::int16_t capacity = 0;
  std::int16_t count = 0;
  std::uint8_t usePriceMod = 1;
  float priceMod = 1.0f;
  std::uint8_t choose = 1;
  OwnedText menuText;
  std::uint8_t verify = 1;
  OwnedText verifyFormat;
  std::uint8_t askAmount = 0;
  OwnedText exitText;
  OwnedText boughtText;
  OwnedText declinedText;
  OwnedText listHeader;
  std::uint8_t useCredit = 0;
  std::uint16_t classReq = 0;
  OwnedText classText;
  std::uint16_t raceReq = 0;
  OwnedText raceText;
  std::uint8_t sellPercent = 0;
  OwnedText sellHeader;

 private:
  // The slot the player picks (0: none, exitText printed); a credit not 0
  // is shown under the buying list.
  int ChooseSlot(float factor, int mode, std::int32_t credit) const;
  void PrintExit() const;
};

class CRepairStore {
 public:
  // The price of p hit points at the factor.
  std::int32_t GetPrice(std::int32_t points, float factor) const;
  // Lists the damaged vehicles of the map and the inventory, repairs the
  // one chosen. Gold may be null (no currency). 1 in every case.
  int Repair(std::int32_t* gold, float factor, CVPList* vehicles, CGInventory* inventory, int px, int py) const;

  std::uint8_t usePriceMod = 1;
  float priceMod = 1.0f;
  std::int16_t costPerPoint = 0;
  std::uint8_t minPercent = 0;
  std::int16_t maxPercent = 0;
  std::unique_ptr<CBListEx> types;
  OwnedText headerText, promptText, verifyText, yesText, noText, noneText, invalidText, noDamageText,
      partialText;
};

// A price truncated toward zero, held inside the 32-bit range.
std::int32_t TruncatePrice(double value);

// Loads "stores.dat" from path into a new list; 1 or 0 (no list).
int LoadStoreDefs(CVPTList** outList, const char* path);
int LoadStoreDefsDataFile(CVPTList** outList, int dataSet);
// Destroys each store by its type, then the list.
void FreeStoreList(CVPTList* list);

}  // namespace orvel
