/*
 * Keeps a log of temporary script changes and rolls them back. A command that made or replaced an
 * object calls RecordCreated or RecordReplaced, which add a CRevRecord to the game's list.
 * ProcessTCRevList later walks that list from the end and hands each record to UndoCreated or
 * UndoReplaced, so two changes to one id are undone in the right order. A replaced object passes
 * from the command to the record, then to the restoring function, and from there back into its
 * set; whoever holds it when a step fails must destroy it.
 */
#include "script/rev_record.h"

#include <memory>
#include <new>

#include "framework/number_utils.h"
#include "framework/sound_set.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "framework/vpi_list.h"
#include "framework/wave_sound.h"
#include "graphics/b_array_set.h"
#include "graphics/tile.h"
#include "graphics/tile_set.h"
#include "graphics/v_frame.h"
#include "graphics/v_tile.h"
#include "world/def_records.h"
#include "world/game.h"

namespace orvel {
namespace {

// Each kind's own way to destroy an object that no set holds.
void Destroy(unsigned char* frame) { delete[] frame; }
void Destroy(CTile* tile) { delete tile; }
// Sounds go through their class's own Delete, so null is filtered here; the other overloads rely
// on delete ignoring null.
void Destroy(CWaveSound* sound) {
  if (sound) CWaveSound::Delete(sound);
}
void Destroy(CCreatureDef* definition) { delete definition; }
void Destroy(CNPCDef* definition) { delete definition; }
void Destroy(CVFrame* frame) { delete frame; }
void Destroy(CVTile* tile) { delete tile; }

// Left without a general body, so a type that has no kind cannot be used. RecordReplaced needs it
// when it got no object and so cannot let Keep choose the kind.
template <class T>
constexpr std::uint8_t KindOf();
template <> constexpr std::uint8_t KindOf<unsigned char>() { return kRevFrame; }
template <> constexpr std::uint8_t KindOf<CTile>() { return kRevTile; }
template <> constexpr std::uint8_t KindOf<CWaveSound>() { return kRevSound; }
template <> constexpr std::uint8_t KindOf<CCreatureDef>() { return kRevCreatureDef; }
template <> constexpr std::uint8_t KindOf<CNPCDef>() { return kRevNPCDef; }
template <> constexpr std::uint8_t KindOf<CVFrame>() { return kRevVFrame; }
template <> constexpr std::uint8_t KindOf<CVTile>() { return kRevVTile; }

// Indexed by kind. Kinds start at 1, so slot 0 is a filler, and the order must follow the kRev
// constants here and in kMissingSet.
const char* const kKindWords[] = {"", "frame", "tile", "sound", "creature def", "NPC def", "vector frame",
                                  "vector tile"};
const char* const kMissingSet[] = {"",
                                   "Missing frameset param",
                                   "Missing tileset param",
                                   "Missing soundset param",
                                   "Missing creature defs param",
                                   "Missing NPC defs param",
                                   "Missing vector frameset param",
                                   "Missing vector tileset param"};

// An unknown kind counts as having its set, so it is never reported as a missing one.
bool HasSet(const CRevListSets& s, std::uint8_t kind) {
  switch (kind) {
    case kRevFrame: return s.frameSet;
    case kRevTile: return s.tileSet;
    case kRevSound: return s.soundSet;
    case kRevCreatureDef: return s.creatureDefs;
    case kRevNPCDef: return s.npcDefs;
    case kRevVFrame: return s.vFrameSet;
    case kRevVTile: return s.vTileSet;
    default: return true;
  }
}

// Returns 0 so that a caller can print and fail in one return statement.
int Fail(const char* what, int id) {
  PrintLineF("ERROR (ProcessTCRevList): %s %d", what, id);
  return 0;
}

// Deletes what a script made: 1, or 0 after its error line.
int UndoCreated(CRevRecord& r, const CRevListSets& s) {
  // The set used below is not null: ProcessTCRevList skips a record whose set is missing.
  switch (r.kind) {
    // The frame set keys a frame's word id as signed.
    case kRevFrame: return s.frameSet->Remove(WrapCast<std::int16_t>(r.id), 1) ? 1 : Fail("Could not delete frame", r.id);
    case kRevTile: return s.tileSet->RemoveByID(r.id, 1) ? 1 : Fail("Could not delete tile", r.id);
    // These report nothing here: an id already gone is nothing to undo.
    case kRevSound: DeleteSoundByID(s.soundSet, r.id); return 1;
    case kRevCreatureDef: DeleteCreatureDefById(s.creatureDefs, r.id); return 1;
    case kRevNPCDef: DeleteNPCDefById(s.npcDefs, r.id); return 1;
    case kRevVFrame: RemoveVFrame(s.vFrameSet, r.id); return 1;
    default: RemoveVTile(s.vTileSet, r.id); return 1;
  }
}

// The saved block sits in a local owner from the start, so each early return frees it. It is
// released only once the set has accepted it.
int RestoreFrame(CRevRecord& r, CBArraySet& set) {
  std::unique_ptr<unsigned char[]> saved(r.TakeFrame());
  int index = 0;
  // The same signed key as in UndoCreated, while the error lines print the id unsigned.
  const auto id = WrapCast<std::int16_t>(r.id);
  if (!set.FindPos(id, &index)) return Fail("Could not find frame ID", r.id);
  if (!set.ClearAt(index, 1)) return Fail("Could not delete frame", r.id);
  if (!saved || !set.SetAt(index, id, saved.get())) return Fail("Could not replace frame", r.id);
  (void)saved.release();
  return 1;
}

// Finds the tile by scanning the slots, then puts the saved one into the same position under the
// same id.
int RestoreTile(CRevRecord& r, CTileSet& set) {
  std::unique_ptr<CTile> saved(r.TakeTile());
  int position = -1;
  // A slot counts only if it has the id and also holds a tile; the first such slot ends the scan.
  for (int i = 0; i < set.GetCapacity() && position < 0; ++i)
    if (set.GetIDAt(i) == r.id && set.GetAt(i)) position = i;
  if (position < 0) return Fail("Could not find tile ID", r.id);
  if (!set.RemoveAt(position, 1)) return Fail("Could not delete tile", r.id);
  if (!saved || !set.SetAt(position, r.id, saved.get())) return Fail("Could not replace tile", r.id);
  (void)saved.release();
  return 1;
}

// A plain pointer is used because a sound is not destroyed with delete. All failures therefore run
// down one chain to a single Destroy at the end.
int RestoreSound(CRevRecord& r, CVPIList& set) {
  CWaveSound* saved = r.TakeSound();
  int index = 0;
  int ok = 0;
  // The position is looked up before the deletion, since the saved sound has to return to that
  // slot.
  if (!set.FindPos(r.id, &index)) {
    Fail("Could not find sound ID", r.id);
  } else if (!set.GetAt(index)) {
    Fail("Could not get sound", r.id);
  } else if (!DeleteSoundByID(&set, r.id)) {
    // Every slot naming the script's sound is emptied with it, so no alias
    // is left on a freed sound.
    Fail("Could not remove sound", r.id);
  } else if (!saved || !set.SetAt(index, r.id, saved)) {
    Fail("Could not replace sound", r.id);
  } else {
    ok = 1;
  }
  // After a success the set owns the sound. The pointer may be null here, which Destroy accepts.
  if (!ok) Destroy(saved);
  return ok;
}

// Definitions have no separate id lookup: the id is the 1-based slot. Id 5 is read with
// GetByIndex(4) and written with Set(5).
template <class T>
int RestoreDef(CRevRecord& r, CVPList& list, T* saved, const char* getText, const char* replaceText) {
  std::unique_ptr<T> kept(saved);
  auto* current = static_cast<T*>(list.GetByIndex(r.id - 1));
  if (!current) return Fail(getText, r.id);
  // The slot is overwritten before the script's definition is deleted, so the list never points to
  // a freed one, and a failed Set leaves the script's definition in place.
  if (!kept || !list.Set(r.id, kept.get())) return Fail(replaceText, r.id);
  (void)kept.release();
  delete current;
  return 1;
}

// Shared by vector frames and vector tiles; word only completes the error lines.
template <class T>
int RestoreOwned(CRevRecord& r, CVPIList& set, T* saved, const char* word) {
  std::unique_ptr<T> kept(saved);
  // The longest text, "Could not replace vector frame", has 30 characters and fits.
  char text[64];
  int index = 0;
  if (!set.FindPos(r.id, &index)) {
    std::snprintf(text, sizeof text, "Could not find %s ID", word);
    return Fail(text, r.id);
  }
  auto* current = static_cast<T*>(set.GetAt(index));
  if (!current) {
    std::snprintf(text, sizeof text, "Could not get %s", word);
    return Fail(text, r.id);
  }
  // The entry leaves the set before its object is deleted, so a failed removal does not leave a
  // freed pointer behind.
  if (!set.RemoveAt(index)) {
    std::snprintf(text, sizeof text, "Could not remove %s", word);
    return Fail(text, r.id);
  }
  delete current;
  if (!kept || !set.SetAt(index, r.id, kept.get())) {
    std::snprintf(text, sizeof text, "Could not replace %s", word);
    return Fail(text, r.id);
  }
  (void)kept.release();
  return 1;
}

// Puts the replaced object back: 1, or 0 after its error line (the saved
// object is destroyed then).
int UndoReplaced(CRevRecord& r, const CRevListSets& s) {
  // If the record holds no object of the expected kind, Take gives null and the restoring function
  // fails at its own test for that.
  switch (r.kind) {
    case kRevFrame: return RestoreFrame(r, *s.frameSet);
    case kRevTile: return RestoreTile(r, *s.tileSet);
    case kRevSound: return RestoreSound(r, *s.soundSet);
    case kRevCreatureDef:
      return RestoreDef(r, *s.creatureDefs, r.TakeCreatureDef(), "Could not get creature def",
                        "Could not replace creature def");
    case kRevNPCDef:
      return RestoreDef(r, *s.npcDefs, r.TakeNPCDef(), "Could not get NPC def", "Could not replace NPC def");
    case kRevVFrame: return RestoreOwned(r, *s.vFrameSet, r.TakeVFrame(), "vector frame");
    default: return RestoreOwned(r, *s.vTileSet, r.TakeVTile(), "vector tile");
  }
}

}  // namespace

// After an undo that took the saved object there is nothing left to destroy.
CRevRecord::~CRevRecord() { DestroySaved(); }

// Frees whatever was held before, so the new object must not be the one already held. A null
// object sets savedKind_ to 0, which marks the record as empty although kind still names the
// change.
void CRevRecord::Hold(std::uint8_t savedKind, void* object) {
  DestroySaved();
  kind = savedKind;
  reverseType = kRevReplaced;
  saved_ = object;
  savedKind_ = object ? savedKind : 0;
}

// The overload chosen by the pointer's type fixes the kind; after this call only savedKind_
// remembers the type.
void CRevRecord::Keep(unsigned char* frame) { Hold(kRevFrame, frame); }
void CRevRecord::Keep(CTile* tile) { Hold(kRevTile, tile); }
void CRevRecord::Keep(CWaveSound* sound) { Hold(kRevSound, sound); }
void CRevRecord::Keep(CCreatureDef* definition) { Hold(kRevCreatureDef, definition); }
void CRevRecord::Keep(CNPCDef* definition) { Hold(kRevNPCDef, definition); }
void CRevRecord::Keep(CVFrame* frame) { Hold(kRevVFrame, frame); }
void CRevRecord::Keep(CVTile* tile) { Hold(kRevVTile, tile); }

// A request for another kind changes nothing. Clearing both fields is what moves ownership,
// because the destructor then finds an empty record.
void* CRevRecord::Take(std::uint8_t savedKind) {
  if (savedKind_ != savedKind) return nullptr;
  void* object = saved_;
  saved_ = nullptr;
  savedKind_ = 0;
  return object;
}

// The cast back to the real type is required, as deleting through void* would run no destructor
// and a frame needs delete[]. The choice rests on savedKind_ because kind is public and may be set
// without any saved object.
void CRevRecord::DestroySaved() {
  void* object = saved_;
  switch (savedKind_) {
    case kRevFrame: Destroy(static_cast<unsigned char*>(object)); break;
    case kRevTile: Destroy(static_cast<CTile*>(object)); break;
    case kRevSound: Destroy(static_cast<CWaveSound*>(object)); break;
    case kRevCreatureDef: Destroy(static_cast<CCreatureDef*>(object)); break;
    case kRevNPCDef: Destroy(static_cast<CNPCDef*>(object)); break;
    case kRevVFrame: Destroy(static_cast<CVFrame*>(object)); break;
    case kRevVTile: Destroy(static_cast<CVTile*>(object)); break;
    default: break;
  }
  saved_ = nullptr;
  savedKind_ = 0;
}

// One failed record does not stop the walk; it only turns the final result into 0.
int ProcessTCRevList(CVPList* list, const CRevListSets& sets) {
  if (!list) {
    PrintLine("ERROR (ProcessTCRevList): Missing list parameter");
    return 0;
  }
  bool failed = false;
  // Here n is the 1-based slot, while GetByIndex counts from 0: with three records the first pass
  // reads index 2 and later empties slot 3.
  for (int n = list->GetCount(); n >= 1; --n) {
    auto* record = static_cast<CRevRecord*>(list->GetByIndex(n - 1));
    // Slots emptied by an earlier run are passed over and are no failure.
    if (!record) continue;
    const std::uint8_t kind = record->kind;
    // The range test comes first because kMissingSet is indexed by kind; an unknown kind goes on
    // to the branch below and is freed.
    if (kind >= kRevFrame && kind <= kRevVTile && !HasSet(sets, kind)) {
      // Kept for a later undo that has the set.
      PrintLineF("ERROR (ProcessTCRevList): %s", kMissingSet[kind]);
      failed = true;
      continue;
    }
    int ok = 0;
    if (kind < kRevFrame || kind > kRevVTile) {
      PrintLineF("ERROR (ProcessTCRevList): Unsupported type %d for ID %d", kind, record->id);
    } else if (record->reverseType == kRevCreated) {
      ok = UndoCreated(*record, sets);
    } else if (record->reverseType == kRevReplaced) {
      ok = UndoReplaced(*record, sets);
    } else {
      PrintLineF("ERROR (ProcessTCRevList): Unsupported reverse type %d for %s %d", record->reverseType,
                 kKindWords[kind], record->id);
    }
    if (!ok) failed = true;
    // The slot is emptied before the record is freed, so the list keeps no dangling pointer. This
    // also happens after a failure, so a failed undo is not tried again.
    list->Set(n, nullptr);
    delete record;
  }
  return failed ? 0 : 1;
}

// Undoes nothing: the script's changes stay, and the objects saved for them are destroyed with
// their records.
void FreeTCRevList(CVPList* list) {
  if (!list) return;
  list->FreeContents<CRevRecord>();
  delete list;
}

// A successful result gives an empty text.
const char* RevRecordFailureText(RevRecordResult result) {
  switch (result) {
    case RevRecordResult::kNoList: return "Could not initialize reverse list";
    case RevRecordResult::kNoRecord: return "Could not create reversal record";
    case RevRecordResult::kNotAdded: return "Could not add reverse record to list";
    default: return "";
  }
}

namespace {

// Steps 1 and 2 of recording: the list, a record in its first empty slot.
RevRecordResult AddRecord(CGame& game, CRevRecord** out) {
  if (!game.CreateTCRevList()) return RevRecordResult::kNoList;
  // Running out of memory becomes a result code here instead of an exception.
  auto* record = new (std::nothrow) CRevRecord();
  if (!record) return RevRecordResult::kNoRecord;
  int position = 0;
  // A record that found no slot has no owner, so it is deleted here.
  if (!game.tcRevList->AddGrow(&position, record, 10)) {
    delete record;
    return RevRecordResult::kNotAdded;
  }
  *out = record;
  // The list owns the record now; out only lets the caller fill in its fields, which are still all
  // 0.
  return RevRecordResult::kRecorded;
}

}  // namespace

RevRecordResult RecordCreated(CGame& game, std::uint8_t kind, std::uint16_t id) {
  CRevRecord* record = nullptr;
  RevRecordResult result = AddRecord(game, &record);
  if (result != RevRecordResult::kRecorded) return result;
  record->kind = kind;
  record->id = id;
  record->reverseType = kRevCreated;
  return result;
}

// Takes over the replaced object whatever the result, so the caller must not use or free it
// afterwards.
template <class T>
RevRecordResult RecordReplaced(CGame& game, std::uint16_t id, T* replaced) {
  CRevRecord* record = nullptr;
  RevRecordResult result = AddRecord(game, &record);
  if (result != RevRecordResult::kRecorded) {
    Destroy(replaced);
    return result;
  }
  record->id = id;
  // Keep sets kind and reverse type itself. Without an object both are set by hand: for CTile that
  // gives kind 2 and "created", and the undo then removes the tile by its id.
  if (replaced) {
    record->Keep(replaced);
  } else {
    // Nothing was there to replace: the change made the object.
    record->kind = KindOf<T>();
    record->reverseType = kRevCreated;
  }
  return result;
}

// The header only declares the template, so other files can link just these seven types. A new
// kind needs a line here as well as its Destroy, KindOf and Keep.
template RevRecordResult RecordReplaced(CGame&, std::uint16_t, unsigned char*);
template RevRecordResult RecordReplaced(CGame&, std::uint16_t, CTile*);
template RevRecordResult RecordReplaced(CGame&, std::uint16_t, CWaveSound*);
template RevRecordResult RecordReplaced(CGame&, std::uint16_t, CCreatureDef*);
template RevRecordResult RecordReplaced(CGame&, std::uint16_t, CNPCDef*);
template RevRecordResult RecordReplaced(CGame&, std::uint16_t, CVFrame*);
template RevRecordResult RecordReplaced(CGame&, std::uint16_t, CVTile*);

}  // namespace orvel
