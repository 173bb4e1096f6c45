/*
 * Destroys buffered map records and hands out their parts without giving up ownership. The object
 * lists hold plain pointers, so the destructor releases each one to the function that destroys the
 * objects along with the list; the remaining members go with their unique_ptr afterwards.
 */
#include "world/map_buffer.h"

#include "framework/vp_linked_list.h"
#include "framework/vp_list.h"
#include "framework/vpi_list.h"
#include "graphics/b_array.h"
#include "graphics/tile_map.h"
#include "rules/random_enc_table.h"
#include "script/trigger_list.h"
#include "rules/enemy_groups.h"
#include "world/map_game_data.h"
#include "world/map_object.h"
#include "world/q_map.h"

namespace orvel {

CMapBuffer::~CMapBuffer() {
  // The quality map points at the objects, so it goes first.
  qmap.reset();
  FreeCreatureList(creatures.release());
  FreeLocationList(locations.release());
  FreeVehicleList(vehicles.release());
  FreeItemList(items.release());
  FreeTriggerList(triggers.release());
  FreeZoneList(triggerZones.release());
  FreeZMEncList(zmEncList.release());
}

void FreeMapBuffers(CVPIList* list) {
  if (!list) return;
  for (int i = 0; i < list->GetCount(); ++i) {
    auto* record = static_cast<CMapBuffer*>(list->GetAt(i));
    if (!record) continue;
    // The slot is emptied before its record is destroyed, so the list does not keep a pointer to
    // freed memory.
    list->RemoveAt(i);
    delete record;
  }
}

bool MapBufferHasGameData(const CMapBuffer* buffer) { return buffer && buffer->mapGameData; }

CVPIList* GetMapBufferTriggers(CMapBuffer* buffer, std::uint32_t* generation) {
  if (!buffer) return nullptr;
  // The serial is reported even when the record has no trigger list; a null buffer leaves it
  // untouched.
  if (generation) *generation = buffer->triggerListSerial;
  return buffer->triggers.get();
}

CQMap* GetMapBufferQMap(CMapBuffer* buffer) { return buffer ? buffer->qmap.get() : nullptr; }

CRandomEncTable* GetMapBufferEncTable(CMapBuffer* buffer) { return buffer ? buffer->encTable.get() : nullptr; }

}  // namespace orvel
