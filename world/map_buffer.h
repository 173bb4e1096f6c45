// CMapBuffer: a map the player left, kept whole in memory with every layer
// and per-map list, so that returning to it is fast and its state survives.
// The records live in CGame::mapBuffers, keyed by map id.
#pragma once

#include <cstdint>
#include <memory>

namespace orvel {

class CBArray;
class CMapGameData;
class CQMap;
class CRandomEncTable;
class CTileMap;
class CVPIList;
class CVPILinkedList;
class CVPList;

class CMapBuffer {
 public:
  CMapBuffer() = default;
  // Destroys whatever the record still holds, objects of the lists included.
  ~CMapBuffer();
  CMapBuffer(const CMapBuffer&) = delete;
  CMapBuffer& operator=(const CMapBuffer&) = delete;

  std::unique_ptr<CTileMap> tileMap;
  std::unique_ptr<CMapGameData> mapGameData;
  std::unique_ptr<CQMap> qmap;
  std::unique_ptr<CBArray> overlay;
  std::unique_ptr<CVPList> creatures;
  std::unique_ptr<CVPList> vehicles;
  std::unique_ptr<CVPList> locations;
  std::unique_ptr<CVPList> items;
  std::unique_ptr<CRandomEncTable> encTable;
  std::unique_ptr<CVPIList> triggers;
  std::unique_ptr<CVPList> triggerZones;
  std::unique_ptr<CVPILinkedList> zmEncList;
  std::uint8_t mapTilesChanged = 0;
  // CGame::triggerListSerial while the trigger list was current.
  std::uint32_t triggerListSerial = 0;
  // A map that shares the trigger list was saved, or buffered to be saved,
  // after this one was left: its trigger state is newer than the record's,
  // which is no longer written.
  bool triggerStateSuperseded = false;
};

// Empties every slot of the list and destroys its records; the list stays.
void FreeMapBuffers(CVPIList* list);

// Whether a memory-buffered map record holds map game data.
bool MapBufferHasGameData(const CMapBuffer* buffer);
// What a buffered map holds: its trigger list with the generation the list
// had when it was current, its quality map and its encounter table; null
// when it holds none.
CVPIList* GetMapBufferTriggers(CMapBuffer* buffer, std::uint32_t* generation);
CQMap* GetMapBufferQMap(CMapBuffer* buffer);
CRandomEncTable* GetMapBufferEncTable(CMapBuffer* buffer);

}  // namespace orvel
