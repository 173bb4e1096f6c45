// The reversal of temporary script changes: a record of one change (what
// was made or replaced, and the replaced object to put back), the sets the
// undo works on, and the undo of a whole reversal list (a 1-based CVPList of
// records in the order of the changes), last change first.
#pragma once

#include <cstdint>

namespace orvel {

class CBArraySet;
class CCreatureDef;
class CGame;
class CNPCDef;
class CTile;
class CTileSet;
class CVFrame;
class CVFrameSet;
class CVPIList;
class CVPList;
class CVTile;
class CVTileSet;
class CWaveSound;

// Kinds of change.
constexpr std::uint8_t kRevFrame = 1, kRevTile = 2, kRevSound = 3, kRevCreatureDef = 4, kRevNPCDef = 5,
                       kRevVFrame = 6, kRevVTile = 7;
// Reverse types: the change made the object (undo deletes it), or replaced
// one (undo puts the saved one back).
constexpr std::uint8_t kRevCreated = 1, kRevReplaced = 2;

class CRevRecord {
 public:
  CRevRecord() = default;
  CRevRecord(std::uint8_t kind, std::uint16_t id, std::uint8_t reverseType)
      : kind(kind), id(id), reverseType(reverseType) {}
  ~CRevRecord();  // destroys a saved object that was never put back
  CRevRecord(const CRevRecord&) = delete;
  CRevRecord& operator=(const CRevRecord&) = delete;

  // The replaced object, which the record owns from here on; each sets the
  // kind and the reverse type "replaced". A frame is a member-sized block
  // made with new[].
  void Keep(unsigned char* frame);
  void Keep(CTile* tile);
  void Keep(CWaveSound* sound);
  void Keep(CCreatureDef* definition);
  void Keep(CNPCDef* definition);
  void Keep(CVFrame* frame);
  void Keep(CVTile* tile);

  // The saved object handed back to the caller, who owns it then; null
  // unless the record holds one of that kind.
  unsigned char* TakeFrame() { return static_cast<unsigned char*>(Take(kRevFrame)); }
  CTile* TakeTile() { return static_cast<CTile*>(Take(kRevTile)); }
  CWaveSound* TakeSound() { return static_cast<CWaveSound*>(Take(kRevSound)); }
  CCreatureDef* TakeCreatureDef() { return static_cast<CCreatureDef*>(Take(kRevCreatureDef)); }
  CNPCDef* TakeNPCDef() { return static_cast<CNPCDef*>(Take(kRevNPCDef)); }
  CVFrame* TakeVFrame() { return static_cast<CVFrame*>(Take(kRevVFrame)); }
  CVTile* TakeVTile() { return static_cast<CVTile*>(Take(kRevVTile)); }
  bool HasSaved() const { return saved_ != nullptr; }
  // Whether the saved object is this one (compared only).
  bool Keeps(const void* object) const { return object && saved_ == object; }

  std::uint8_t kind = 0;
  std::uint16_t id = 0;
  std::uint8_t reverseType = 0;

 private:
  void Hold(std::uint8_t savedKind, void* object);
  void* Take(std::uint8_t savedKind);
  void DestroySaved();

  // The saved object; savedKind_ alone says what it is.
  void* saved_ = nullptr;
  std::uint8_t savedKind_ = 0;
};

// Where each kind lives; a kind whose set is null cannot be undone.
struct CRevListSets {
  CTileSet* tileSet = nullptr;
  CBArraySet* frameSet = nullptr;
  CVPIList* soundSet = nullptr;
  CVPList* creatureDefs = nullptr;
  CVPList* npcDefs = nullptr;
  CVFrameSet* vFrameSet = nullptr;
  CVTileSet* vTileSet = nullptr;
};

// Undoes every record from the last slot to the first, each with its own
// error line on failure; records whose set is missing stay, every other is
// freed. 1 when every record was undone.
int ProcessTCRevList(CVPList* list, const CRevListSets& sets);
// Frees every record left, then the list.
void FreeTCRevList(CVPList* list);

// Recording a change that a script command has just made, into the game's
// reversal list. A failure gives the command's failure text
// (RevRecordFailureText); a replaced object handed in is destroyed then.
enum class RevRecordResult { kRecorded, kNoList, kNoRecord, kNotAdded };
const char* RevRecordFailureText(RevRecordResult result);
RevRecordResult RecordCreated(CGame& game, std::uint8_t kind, std::uint16_t id);
// The replaced object passes to the record.
template <class T>
RevRecordResult RecordReplaced(CGame& game, std::uint16_t id, T* replaced);

}  // namespace orvel
