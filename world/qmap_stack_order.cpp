// CGame: the stacking-order file "qmstack%d.dat" of the quality map (plain
// text, no tag line): each stack of two or more objects as "STACK: x y" and
// one "E: kind id mark" line per entry from the top down.
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "framework/data_file_reader.h"
#include "framework/dir_ops.h"
#include "framework/file_utils.h"
#include "framework/limits.h"
#include "framework/folder_journal.h"
#include "framework/number_utils.h"
#include "framework/safe_file_writer.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "world/creature.h"
#include "world/game.h"
#include "world/item.h"
#include "world/keyword_tables.h"
#include "world/location.h"
#include "world/q_map.h"
#include "world/vehicle.h"

namespace orvel {
namespace {

void StackPath(char* path, size_t size, const char* folder, std::uint16_t mapId) {
  std::snprintf(path, size, "%s\\qmstack%d.dat", folder ? folder : "", mapId);
}

const CMapObject* HeadAt(const CVPList* list, int kind, int index) {
  const void* p = list->GetByIndex(index);
  switch (kind) {
    case kObjCreature: return static_cast<const CCreature*>(p);
    case kObjVehicle: return static_cast<const CVehicle*>(p);
    case kObjLocation: return static_cast<const CLocation*>(p);
    default: return static_cast<const CItem*>(p);
  }
}

// A creature whose kill script still runs is left out of the saved list
// (the script's end removes it), so its entry is left out of its stack too.
bool SavedEntry(const CQMapEntry& e, const CVPList* creatures) {
  if (e.kind != kObjCreature || !creatures) return true;
  const auto* c = static_cast<const CCreature*>(creatures->GetByIndex(e.id - 1));
  return !c || !c->dying;
}

const CQMapEntry* SavedBelow(const CQMap& qmap, const CQMapEntry* e, const CVPList* creatures) {
  while (e && !SavedEntry(*e, creatures)) e = qmap.GetBelow(e);
  return e;
}

// The stacks whose top saved entry is an object of this list.
int SaveStackOrderList(std::FILE* f, const CVPList* list, int kind, const CQMap& qmap, const CVPList* creatures) {
  if (!list) {
    PrintLine("ERROR (SaveQMapStackOrder): List cannot be NULL");
    return 0;
  }
  if (!f) {
    PrintLine("ERROR (SaveQMapStackOrder): File handle cannot be NULL");
    return 0;
  }
  if (kind < kObjCreature || kind > kObjItem) {
    PrintLineF("ERROR (SaveQMapStackOrder): Invalid object type %d", kind);
    return 0;
  }
  for (int i = 0; i < list->GetCount(); ++i) {
    const CMapObject* o = HeadAt(list, kind, i);
    if (!o || o->hidden == 1) continue;
    if (kind == kObjCreature && (static_cast<const CCreature*>(o)->stateFlags & CCreature::kStateTempDef)) continue;
    const CQMapEntry* top = SavedBelow(qmap, qmap.GetTop(o->x, o->y, 0), creatures);
    if (!top || top->kind != kind || top->id != i + 1 || !SavedBelow(qmap, qmap.GetBelow(top), creatures)) continue;
    std::fprintf(f, "STACK: %d %d\n", o->x, o->y);
    for (const CQMapEntry* e = top; e; e = SavedBelow(qmap, qmap.GetBelow(e), creatures))
      std::fprintf(f, "E: %d %d %d\n", e->kind, e->id, e->mark);
  }
  return 1;
}

struct StackBlock {
  int x = 0, y = 0;
  bool broken = false;
  std::vector<CQMapEntry> entries;
};

using Key = std::pair<int, int>;

std::vector<Key> Keys(const std::vector<CQMapEntry>& entries) {
  std::vector<Key> keys;
  for (const CQMapEntry& e : entries) keys.emplace_back(e.kind, e.id);
  std::sort(keys.begin(), keys.end());
  return keys;
}

}  // namespace

int CGame::SaveQMapStackOrder(const char* folder, std::uint16_t mapId) {
  char path[kTokenBufferSize];
  StackPath(path, sizeof path, folder, mapId);
  CSafeFileWriter writer;
  std::FILE* f = writer.Open(path);
  if (!f) {
    PrintLineF("ERROR (SaveQMapStackOrder): Could not open %s", path);
    return 0;
  }
  if (!qmap) {
    PrintLine("ERROR (SaveQMapStackOrder): List cannot be NULL");
    return 0;
  }
  const std::pair<int, CVPList*> lists[] = {{kObjCreature, creatures.get()},
                                            {kObjVehicle, vehicles.get()},
                                            {kObjLocation, locations.get()},
                                            {kObjItem, items.get()}};
  for (const auto& [kind, list] : lists)
    if (!SaveStackOrderList(f, list, kind, *qmap, creatures.get())) return 0;
  if (writer.Size() == 0) {
    // No stack of two: a file left from before would be stale.
    writer.Abandon();
    RemoveJournaledFile(path);
    return 1;
  }
  if (!writer.Commit()) {
    PrintLineF("ERROR (SaveQMapStackOrder): Could not open %s", path);
    return 0;
  }
  return 1;
}

int CGame::LoadQMapStackOrder(const char* folder, std::uint16_t mapId) {
  char path[kTokenBufferSize];
  StackPath(path, sizeof path, folder, mapId);
  CDataFileReader reader;
  if (!reader.Open(path)) {
    DbgLog("Could not open %s", path);
    return 1;
  }
  std::vector<StackBlock> blocks;
  bool failed = false;
  auto fail = [&failed] {
    PrintLine("ERROR (LoadQMapStackOrder): Load of stack order save file failed");
    failed = true;
  };
  while (const char* token = reader.NextKeyword()) {
    if (!*token) break;
    std::string w = token;
    const char* rest = reader.ReadRestOfLine();
    std::string line = rest ? rest : "";
    if (w == "STACK:") {
      StackBlock block;
      block.broken = std::sscanf(line.c_str(), "%d %d", &block.x, &block.y) != 2;
      blocks.push_back(std::move(block));
    } else if (w == "E:") {
      int kind = 0, id = 0, mark = 0;
      if (blocks.empty() || std::sscanf(line.c_str(), "%d %d %d", &kind, &id, &mark) != 3) {
        if (blocks.empty()) fail();
        else blocks.back().broken = true;
      } else {
        CQMapEntry e;
        // The stored entry: its kind, its word id read as signed, its mark byte.
        e.kind = WrapCast<std::int16_t>(kind);
        e.id = WrapCast<std::int16_t>(id);
        e.mark = WrapCast<std::uint8_t>(mark);
        blocks.back().entries.push_back(e);
      }
    }
    reader.SkipLine();
  }
  // A block is applied only when it names exactly the objects on its cell,
  // so an old file can neither name an object twice nor drop one.
  for (const StackBlock& block : blocks) {
    std::vector<CQMapEntry> onCell;
    CQMapEntry* top = qmap ? qmap->GetTop(block.x, block.y, 0) : nullptr;
    for (CQMapEntry* e = top; e; e = qmap->GetBelow(e)) onCell.push_back(*e);
    if (block.broken || !top || Keys(onCell) != Keys(block.entries)) {
      fail();
      continue;
    }
    CQMapEntry* e = top;
    for (const CQMapEntry& saved : block.entries) {
      e->kind = saved.kind;
      e->id = saved.id;
      e->mark = saved.mark;
      e = qmap->GetBelow(e);
    }
    int tile = 0;
    if (!GetObjectDisplayTile(&tile, top->kind, top->id)) {
      fail();
      continue;
    }
    SetOverlayTileId(block.x, block.y, tile);
  }
  return failed ? 0 : 1;
}

}  // namespace orvel
