#include "script/trigger_list.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "framework/count_reader.h"
#include "framework/data_file_reader.h"
#include "framework/file_utils.h"
#include "framework/limits.h"
#include "framework/number_utils.h"
#include "framework/safe_file_writer.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "framework/vpi_list.h"
#include "graphics/tile.h"
#include "script/script_loader.h"
#include "script/trigger.h"
#include "world/line_fields.h"
#include "world/q_map.h"
#include "world/save_paths.h"

namespace orvel {
namespace {

constexpr std::size_t kPathSize = 512;

// Up to max numbers from the rest of the line, in order; how many were read.
int ReadNumbers(std::FILE* file, std::int32_t* out, int max) {
  int n = 0;
  while (n < max && ReadLineNumber(file, &out[n])) ++n;
  return n;
}

struct TriggerListFree {
  void operator()(CVPIList* list) const { FreeTriggerList(list); }
};
struct ZoneListFree {
  void operator()(CVPList* list) const { FreeZoneList(list); }
};

// One read of a trigger-list file.
class TriggerListLoad {
 public:
  TriggerListLoad(CDataFileReader& reader, int dataSet, CQMap* qmap, bool wantZones)
      : reader_(reader), dataSet_(dataSet), qmap_(qmap), wantZones_(wantZones) {}

  // False on a fatal fault.
  bool Run();
  CVPIList* TakeTriggers() { return triggers_.release(); }
  CVPList* TakeZones() { return zones_.release(); }

 private:
  std::FILE* File() const { return reader_.GetFile(); }
  // Whether a trigger keyword has a trigger to act on (else its message).
  bool HaveTrigger();
  // A list's count on this line, within minimum and the largest list.
  bool ReadListSize(const char* what, int minimum, std::int32_t* count);
  bool List();
  bool Trigger();
  void InlineScript();
  void Positions();
  bool ZoneList();
  bool Zone();
  // Keywords that set one field or flag of the current trigger.
  void TriggerField(const char* word);

  CDataFileReader& reader_;
  int dataSet_;
  CQMap* qmap_;
  bool wantZones_;
  std::unique_ptr<CVPIList, TriggerListFree> triggers_;
  std::unique_ptr<CVPList, ZoneListFree> zones_;
  // Up to 65536: past the last 16-bit id no automatic id is left.
  std::int32_t nextAutoId_ = 1;
  CTrigger* current_ = nullptr;
  std::uint16_t currentId_ = 0;
};

bool TriggerListLoad::Run() {
  while (char* word = reader_.NextKeyword()) {
    if (!*word) continue;  // the end of a file
    if (std::strcmp(word, "END") == 0) break;
    bool ok = true;
    if (std::strcmp(word, "LIST:") == 0) {
      ok = List();
    } else if (std::strcmp(word, "AUTOID:") == 0) {
      std::int32_t id = 0;
      // The word the file stores.
      if (ReadLineNumber(File(), &id)) nextAutoId_ = WrapCast<std::uint16_t>(id);
    } else if (std::strcmp(word, "T:") == 0) {
      ok = Trigger();
    } else if (std::strcmp(word, "SCRIPT:") == 0) {
      if (HaveTrigger()) InlineScript();
    } else if (std::strcmp(word, "P:") == 0) {
      if (HaveTrigger()) Positions();
    } else if (std::strcmp(word, "ZLIST:") == 0) {
      ok = ZoneList();
    } else if (std::strcmp(word, "ZONE:") == 0) {
      ok = !HaveTrigger() || Zone();
    } else if (std::strcmp(word, "INCLUDE:") == 0) {
      // The included file is read from here on; this line's rest is passed
      // first, so the outer file goes on at the next line.
      const char* name = reader_.ReadWordSkipSpaces();
      char copy[kTokenBufferSize];
      std::snprintf(copy, sizeof copy, "%s", name ? name : "");
      reader_.SkipLine();
      reader_.IncludeDataSetFile(dataSet_, copy);
      continue;
    } else {
      TriggerField(word);
    }
    if (!ok) return false;
    reader_.SkipLine();
  }
  return true;
}

bool TriggerListLoad::HaveTrigger() {
  if (current_ && currentId_ != 0) return true;
  PrintLine("ERROR (Trigger loader): Trigger not created");
  return false;
}

bool TriggerListLoad::ReadListSize(const char* what, int minimum, std::int32_t* count) {
  if (!ReadLineNumber(File(), count)) {
    PrintLineF("ERROR (Trigger loader): Missing %s size", what);
    return false;
  }
  if (*count < minimum || !IsBoundedCount(*count)) {
    PrintLineF("ERROR (Trigger loader): Invalid %s size %d", what, *count);
    return false;
  }
  return true;
}

bool TriggerListLoad::List() {
  std::int32_t count = 0;
  // A list that can hold no trigger, or more than ids can name, is refused.
  if (!ReadListSize("list", 1, &count)) return false;
  if (triggers_) {
    PrintLine("ERROR (Trigger loader): List already created");
    return true;
  }
  triggers_.reset(new (std::nothrow) CVPIList());
  if (!triggers_ || !triggers_->Init(count, 0)) {
    PrintLineF("ERROR (Trigger loader): Could not create list of %d", count);
    return false;
  }
  return true;
}

bool TriggerListLoad::Trigger() {
  if (!triggers_) {
    PrintLine("ERROR (Trigger loader): List not created");
    return true;
  }
  std::int32_t fields[3] = {0, 0, 0};
  ReadNumbers(File(), fields, 3);
  // The words the file stores.
  auto id = WrapCast<std::uint16_t>(fields[0]);
  const auto scriptId = WrapCast<std::uint16_t>(fields[1]);
  if (id == 0) {
    // With none left the trigger keeps id 0, which takes no trigger keywords,
    // instead of the ids from 0 on again, which earlier triggers hold.
    if (nextAutoId_ <= 0xFFFF) id = CheckedCast<std::uint16_t>(nextAutoId_++);
  } else if (id >= nextAutoId_) {
    nextAutoId_ = std::int32_t{id} + 1;
  }
  std::unique_ptr<CTrigger> trigger(new (std::nothrow) CTrigger());
  if (!trigger) {
    PrintLineF("ERROR (Trigger loader): Could not create trigger %d", id);
    return false;
  }
  if (scriptId != 0) {
    trigger->script = LoadScriptNum(CheckedCast<std::uint16_t>(dataSet_), scriptId);
    if (!trigger->script)
      PrintLineF("ERROR (Trigger loader): Could not load external script %d (trigger %d)", scriptId, id);
  }
  if (WrapCast<std::uint16_t>(fields[2]) != 0) trigger->flags |= CTrigger::kOnce;
  if (!triggers_->Append(id, trigger.get())) {
    PrintLineF("ERROR (Trigger loader): Could not add trigger ID %d", id);
    return false;
  }
  current_ = trigger.release();
  currentId_ = id;
  return true;
}

void TriggerListLoad::InlineScript() {
  CVPIList* script = LoadScriptLines(File(), CheckedCast<std::uint16_t>(dataSet_));
  if (!script) {
    PrintLineF("ERROR (Trigger loader): Could not load internal script (trigger %d)", currentId_);
    // The lines of the broken script are passed over up to its END, which
    // would otherwise end the whole list.
    FSkipToKeyword(File(), "END");
    return;
  }
  FreeScript(current_->script);
  current_->script = script;
}

void TriggerListLoad::Positions() {
  if (!qmap_) {
    PrintLine("ERROR (Trigger loader): Invalid quality map preventing setting position");
    return;
  }
  std::int32_t v[4] = {0, 0, -1, -1};
  if (ReadNumbers(File(), v, 4) < 2) {
    PrintLineF("ERROR (Trigger loader): Must provide x,y pair (trigger %d)", currentId_);
    return;
  }
  if (!qmap_->SetTrigger(currentId_, v[0], v[1], v[2], v[3]))
    PrintLineF("ERROR (Trigger loader): Failed to set triggers into qmap (trigger %d)", currentId_);
}

bool TriggerListLoad::ZoneList() {
  if (!wantZones_) {
    PrintLine("ERROR (Trigger loader): Missing zone trigger param");
    return true;
  }
  std::int32_t count = 0;
  if (!ReadListSize("zone list", 0, &count)) return false;
  if (zones_) {
    PrintLine("ERROR (Trigger loader): Zone list already created");
    return true;
  }
  zones_.reset(new (std::nothrow) CVPList());
  if (!zones_ || !zones_->Init(count)) {
    PrintLineF("ERROR (Trigger loader): Could not create zone list of %d", count);
    return false;
  }
  return true;
}

bool TriggerListLoad::Zone() {
  if (!zones_) {
    PrintLine("ERROR (Trigger loader): Zone list not created");
    return true;
  }
  std::int32_t v[4] = {0, 0, 0, 0};
  if (ReadNumbers(File(), v, 4) < 4) {
    const char* word = ReadLineToken(File());
    int width = 0, height = 0;
    if (qmap_) qmap_->GetSize(&width, &height);
    if (!word || std::strcmp(word, "ALL") != 0 || !qmap_) {
      PrintLineF("ERROR (Trigger loader): Missing params (trigger %d)", currentId_);
      return true;
    }
    v[0] = 0, v[1] = 0, v[2] = width - 1, v[3] = height - 1;
  }
  std::unique_ptr<CZone> zone(new (std::nothrow) CZone());
  if (!zone) {
    PrintLineF("ERROR (Trigger loader): Could not create zone (trigger %d)", currentId_);
    return false;
  }
  // A zone's cells are the words the file stores, read as signed.
  zone->x1 = WrapCast<std::int16_t>(v[0]);
  zone->y1 = WrapCast<std::int16_t>(v[1]);
  zone->x2 = WrapCast<std::int16_t>(v[2]);
  zone->y2 = WrapCast<std::int16_t>(v[3]);
  zone->triggerId = currentId_;
  int position = 0;
  if (!zones_->AddFree(&position, zone.get())) {
    PrintLineF("ERROR (Trigger loader): Zone list full (trigger %d)", currentId_);
    return false;
  }
  zone.release();
  return true;
}

void TriggerListLoad::TriggerField(const char* word) {
  static const struct {
    const char* word;
    std::uint8_t flags;
    std::uint8_t moreFlags;
  } kFlagWords[] = {
      {"ONCE", CTrigger::kOnce, 0},
      {"REMOVE", CTrigger::kRemove, 0},
      {"NOINCAP", CTrigger::kNoIncap, 0},
      {"MOVEONLY", CTrigger::kMoveOnly, 0},
      {"IMMEDIATE", CTrigger::kImmediate, 0},
      {"DONE", CTrigger::kOnce | CTrigger::kDone, 0},
      {"NODARK", 0, CTrigger::kNoDark},
  };
  for (const auto& f : kFlagWords) {
    if (std::strcmp(word, f.word) != 0) continue;
    if (HaveTrigger()) {
      current_->flags |= f.flags;
      current_->moreFlags |= f.moreFlags;
    }
    return;
  }
  const bool redraw = std::strcmp(word, "REDRAW:") == 0;
  const bool sFlag = std::strcmp(word, "SFLAG:") == 0;
  const bool tcap = std::strcmp(word, "TCAP:") == 0;
  const bool npcTerrain = std::strcmp(word, "NPCTERRAIN:") == 0;
  if (!redraw && !sFlag && !tcap && !npcTerrain) return;  // not a keyword of the list
  if (!HaveTrigger()) return;
  if (redraw || sFlag) {
    std::int32_t value = 0;
    if (!ReadLineNumber(File(), &value)) return;
    // The byte the file stores.
    (redraw ? current_->redraw : current_->scriptFlag) = WrapCast<std::uint8_t>(value);
    return;
  }
  const char* terrain = reader_.ReadWordSkipSpaces();
  if (!terrain) return;
  (tcap ? current_->placeTerrain : current_->npcTerrain) = ParseTerrainClass(terrain);
}

// The slot index, id and done value of a saved "T:" line.
struct SavedTrigger {
  std::int32_t index = 0;
  std::int32_t id = 0;
  std::int32_t done = 0;
};

// Reads the saved state after "TRIGGERS:" onto the list and the cells.
bool ApplySavedState(CDataFileReader& reader, CVPIList& triggers, CQMap& qmap) {
  std::FILE* file = reader.GetFile();
  std::int32_t count = 0;
  if (!ReadLineNumber(file, &count)) return false;
  if (count != triggers.GetCount()) {
    PrintLineF("ERROR (LoadSavedTriggerList): Size %d of saved list mismatch, %d expected", count,
               triggers.GetCount());
    return false;
  }
  reader.SkipLine();
  CTrigger* current = nullptr;
  bool positions = false;
  while (char* word = reader.NextKeyword()) {
    if (!*word) continue;
    if (std::strcmp(word, "POSITIONS:") == 0) {
      positions = true;
      break;
    }
    if (std::strcmp(word, "T:") == 0) {
      std::int32_t v[3];
      if (ReadNumbers(file, v, 3) < 3) return false;
      SavedTrigger saved{v[0], v[1], v[2]};
      // A slot the list does not have is a save of another list.
      if (saved.index < 0 || saved.index >= triggers.GetCount()) return false;
      // The saved id and flag are words.
      if (triggers.GetIDAt(saved.index) != WrapCast<std::uint16_t>(saved.id)) return false;
      if (auto* t = static_cast<CTrigger*>(triggers.GetAt(saved.index))) {
        current = t;
        if (WrapCast<std::uint16_t>(saved.done) != 0) t->flags |= CTrigger::kDone;
      }
    } else if (std::strcmp(word, "REMOVE") == 0) {
      if (!current) return false;
      current->flags |= CTrigger::kRemove;
    }
    reader.SkipLine();
  }
  // A file cut off before its positions is not a whole save.
  if (!positions) return false;
  std::int32_t size[2];
  if (ReadNumbers(file, size, 2) < 2) return false;
  reader.SkipLine();
  qmap.ClearTriggers();
  int width = 0, height = 0;
  qmap.GetSize(&width, &height);
  while (char* word = reader.NextKeyword()) {
    if (!*word) continue;
    if (std::strcmp(word, "P:") == 0) {
      std::int32_t v[3];
      if (ReadNumbers(file, v, 3) < 3) return false;
      if (v[0] < 0 || v[1] < 0 || v[0] >= width || v[1] >= height) return false;
      // A trigger id is the word the file stores.
      qmap.SetTrigger(WrapCast<std::uint16_t>(v[2]), v[0], v[1], -1, -1);
    }
    reader.SkipLine();
  }
  return true;
}

}  // namespace

CVPIList* LoadTriggerList(const char* path, int dataSet, CQMap* qmap, CVPList** outZones) {
  if (outZones) *outZones = nullptr;
  CDataFileReader reader;
  if (!reader.Open(path)) {
    PrintLineF("ERROR (Trigger loader): Could not open file \"%s\"", path ? path : "");
    return nullptr;
  }
  if (!reader.GetFile()) {
    PrintLine("ERROR (Trigger loader): Could not get file handle");
    return nullptr;
  }
  TriggerListLoad load(reader, dataSet, qmap, outZones != nullptr);
  if (!load.Run()) return nullptr;  // the load frees what it read
  if (outZones) *outZones = load.TakeZones();
  return load.TakeTriggers();
}

CVPIList* LoadTriggerListNum(int dataSet, int number, CQMap* qmap, CVPList** outZones) {
  char path[kPathSize];
  std::snprintf(path, sizeof path, "DATA%d\\triglist%d.dat", dataSet, number);
  return LoadTriggerList(path, dataSet, qmap, outZones);
}

void FreeTriggerList(CVPIList* list) {
  if (!list) return;
  for (int i = 0; i < list->GetCount(); ++i) delete static_cast<CTrigger*>(list->GetAt(i));
  delete list;
}

void FreeZoneList(CVPList* list) {
  if (!list) return;
  list->FreeContents<CZone>();
  delete list;
}

CTriggerLists::~CTriggerLists() {
  FreeTriggerList(triggers);
  FreeZoneList(zones);
}

bool TriggerListRunning(const CVPIList* list) {
  if (!list) return false;
  for (int i = list->GetBase(); i < list->GetBase() + list->GetCount(); ++i) {
    const auto* trigger = static_cast<const CTrigger*>(list->GetAt(i));
    if (trigger && (trigger->flags & CTrigger::kRunning)) return true;
  }
  return false;
}

void MakeTrigSavePath(char* out, std::size_t size, int dataSet, int number) {
  std::snprintf(out, size, "%s%d\\trigsave%d.dat", GetSaveDirBase(), dataSet, number);
}

int SaveTriggerList(int dataSet, int number, CVPIList* triggers, CQMap* qmap) {
  if (number == 0) return 1;
  // A list that failed to load has no state; refusing here would keep the
  // player from saving, and so from leaving a map that saves.
  if (!triggers) {
    DbgLog("No trigger list %d to save", number);
    return 1;
  }
  char path[kSavePathSize];
  MakeTrigSavePath(path, sizeof path, dataSet, number);
  if (!qmap) return 0;
  CSafeFileWriter writer;
  std::FILE* f = writer.Open(path);
  if (!f) {
    PrintLineF("ERROR (SaveTriggerList): Could not open file: %s", path);
    return 0;
  }
  std::fprintf(f, "%s\n\nTRIGGERS: %d\n", kSaveTagLine, triggers->GetCount());
  for (int i = 0; i < triggers->GetCount(); ++i) {
    const auto* t = static_cast<const CTrigger*>(triggers->GetAt(i));
    if (!t) continue;
    std::fprintf(f, "T: %d %d %d\n", i, triggers->GetIDAt(i), (t->flags & CTrigger::kDone) ? 1 : 0);
    if (t->flags & CTrigger::kRemove) std::fputs("REMOVE\n", f);
  }
  int width = 0, height = 0;
  qmap->GetSize(&width, &height);
  std::fprintf(f, "\nPOSITIONS: %d %d\n", width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (int id = qmap->GetTriggerAt(x, y)) std::fprintf(f, "P: %d %d %d\n", x, y, id);
  if (!writer.Commit()) {
    PrintLineF("ERROR (SaveTriggerList): Could not open file: %s", path);
    return 0;
  }
  return 1;
}

int SetSavedTriggerSpent(int dataSet, int number, int width, int height, std::uint16_t id, const int* cell,
                         bool* removed) {
  if (removed) *removed = false;
  if (number == 0) return 1;
  char path[kSavePathSize];
  MakeTrigSavePath(path, sizeof path, dataSet, number);
  if (!FileExists(path)) return 1;
  // The state is read onto the list as the map's set-up reads it, and the
  // whole written back as a save writes it.
  CQMap cells;
  if (!cells.Init(width, height, 1)) return 0;
  CVPList* zones = nullptr;
  CVPIList* triggers = LoadTriggerListNum(dataSet, number, &cells, &zones);
  FreeZoneList(zones);
  int ok = triggers && LoadSavedTriggerList(dataSet, number, triggers, &cells);
  int index = 0;
  auto* trigger = ok && triggers->FindPos(id, &index) ? static_cast<CTrigger*>(triggers->GetAt(index)) : nullptr;
  if (trigger) {
    trigger->flags |= CTrigger::kDone;
    if (cell && (trigger->flags & CTrigger::kRemove)) {
      cells.SetTrigger(0, cell[0], cell[1], -1, -1);
      if (removed) *removed = true;
    }
    ok = SaveTriggerList(dataSet, number, triggers, &cells);
  }
  FreeTriggerList(triggers);
  return ok;
}

int LoadSavedTriggerList(int dataSet, int number, CVPIList* triggers, CQMap* qmap) {
  if (number == 0) return 1;
  char path[kSavePathSize];
  MakeTrigSavePath(path, sizeof path, dataSet, number);
  bool ok = false;
  if (triggers && qmap) {
    CDataFileReader reader;
    if (!reader.Open(path)) {
      DbgLog("Could not open %s", path);
      return 1;
    }
    ok = reader.SkipToKeyword("TRIGGERS:") && ApplySavedState(reader, *triggers, *qmap);
  }
  if (!ok) PrintLine("ERROR (LoadSavedTriggerList): Trigger load of save file failed");
  return ok ? 1 : 0;
}

}  // namespace orvel
