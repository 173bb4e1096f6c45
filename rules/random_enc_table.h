// CRandomEncTable: the random-encounter table of a map ("enctab<n>.dat"):
// weighted entries of creatures, vehicles, locations, items, triggers or
// scripts, the draw, and the count of the table's encounters alive on the
// map, which caps further ones. The game object owns the current map's table.
#pragma once

#include <cstdint>
#include <memory>

namespace orvel {

class CRandomEncEntry {
 public:
  // Bits of flags.
  static constexpr std::uint8_t kTempDef = 1;

  std::int32_t runningTotal = 0;
  std::uint8_t kind = 0;  // EObjectKind
  std::uint16_t id = 0;
  std::uint16_t moveClass = 0;  // 0: not given
  std::uint8_t flags = 0;
};

// Tables larger than this are refused before anything is allocated.
constexpr std::int32_t kMaxEncTableCapacity = 65535;

class CRandomEncTable {
 public:
  // Roll modes.
  static constexpr std::uint8_t kRollTurn = 0, kRollStart = 1, kRollForced = 2;

  CRandomEncTable() = default;
  CRandomEncTable(const CRandomEncTable&) = delete;
  CRandomEncTable& operator=(const CRandomEncTable&) = delete;

  // capacity empty slots; 0 when capacity is outside 1..kMaxEncTableCapacity.
  int Init(std::int32_t capacity);
  // A new entry with the weight in the next slot; 0 (nothing changed) when
  // the table is full.
  int AddEntry(CRandomEncEntry** out, std::int32_t weight);
  // The drawn entry (its encounter now counted alive) or null.
  CRandomEncEntry* Roll(std::uint8_t mode);
  // An encounter left the map; never below 0. The new count.
  std::int32_t DecEncCount();
  std::int32_t GetEncCount() const { return encCount; }
  // Stored even outside 0..maxCount, after an error line.
  void SetEncCount(std::int32_t value);
  // Slot i (0-based), null when empty or outside.
  CRandomEncEntry* Entry(std::int32_t i) const { return i >= 0 && i < capacity ? entries[i].get() : nullptr; }
  std::int32_t Capacity() const { return capacity; }

  std::unique_ptr<std::unique_ptr<CRandomEncEntry>[]> entries;
  std::int32_t capacity = 0;
  std::int32_t count = 0;
  std::int32_t freqCounter = 0;
  std::int32_t frequency = 0;
  std::int32_t maxCount = 0;
  std::int32_t encCount = 0;
  std::int32_t chance = 0;
  std::int32_t totalWeight = 0;
  std::uint8_t fill = 0;
  std::uint8_t agro = 0;
  // A turn's encounter that found no free cell said so once; later ones on
  // the same full map pass quietly.
  std::uint8_t placeFailReported = 0;
};

// Reads the table file at path; 1 with the table in out, 0 on failure.
int LoadRandomEncTable(std::unique_ptr<CRandomEncTable>& out, const char* path);
// "DATA<dataSet>\enctab<number>.dat".
int LoadRandomEncTableDataFile(std::unique_ptr<CRandomEncTable>& out, int dataSet, int number);

}  // namespace orvel
