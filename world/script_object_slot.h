// The script target object register (CGame::scriptObject). Unrelated commands
// put different kinds of object there, so the slot remembers which kind it
// holds and each reader gives back only its own kind (null otherwise). The
// item, power context, cargo vehicle, menu line, zoom-map subject and creature are
// borrowed; an area iterator belongs to the slot and is freed when it is
// replaced or cleared. A borrowed map object (item, vehicle, creature, a
// power context's creatures) that is destroyed leaves every slot naming it,
// wherever it is freed, so no reader ever finds a freed object there.
#pragma once

#include <cstdint>
#include <functional>

namespace orvel {

class CMapObject;
class CItem;
class CCreature;
class CVehicle;
class CScriptLine;
class CCircleIterator;
class CSLineIterator;
struct CPowerContext;
struct ZMScriptSubject;

class ScriptObjectSlot {
 public:
  enum class Kind : std::uint8_t {
    kNone,
    kItem,
    kPowerContext,
    kCargoVehicle,
    kCircleIterator,
    kLineIterator,
    kMenuLine,
    kZoomMapSubject,
    kCreature
  };
  // Frees an owned iterator; set by whoever made it, where its type is known.
  using Deleter = void (*)(void* object);

  ScriptObjectSlot() = default;
  ~ScriptObjectSlot() { Clear(); }
  ScriptObjectSlot(const ScriptObjectSlot&) = delete;
  ScriptObjectSlot& operator=(const ScriptObjectSlot&) = delete;

  Kind GetKind() const { return kind_; }
  bool IsEmpty() const { return kind_ == Kind::kNone; }

  // Each setter replaces what the slot held (freeing an owned iterator); a
  // null object leaves the slot empty.
  void SetItem(CItem* item);
  void SetPowerContext(CPowerContext* context) { Store(Kind::kPowerContext, context, nullptr); }
  void SetCargoVehicle(CVehicle* vehicle);
  void SetCircleIterator(CCircleIterator* iterator, Deleter deleter) {
    Store(Kind::kCircleIterator, iterator, deleter);
  }
  void SetLineIterator(CSLineIterator* iterator, Deleter deleter) {
    Store(Kind::kLineIterator, iterator, deleter);
  }
  void SetMenuLine(CScriptLine* line) { Store(Kind::kMenuLine, line, nullptr); }
  void SetZoomMapSubject(ZMScriptSubject* subject) { Store(Kind::kZoomMapSubject, subject, nullptr); }
  void SetCreature(CCreature* creature);
  // A borrowed object of a kind read back from a reference; the iterator
  // kinds, which the slot would have to own, are refused (false).
  bool SetBorrowed(Kind kind, void* object);
  // The object held, whatever its kind: only for comparing and handing back
  // under the same kind.
  void* GetObject() const { return object_; }
  // The serial of the map object held (0 for any other kind): a reference
  // to the slot's object tells it from a newcomer at the same address.
  std::uint32_t GetObjectSerial() const;

  CItem* GetItem() const { return static_cast<CItem*>(As(Kind::kItem)); }
  CPowerContext* GetPowerContext() const { return static_cast<CPowerContext*>(As(Kind::kPowerContext)); }
  CVehicle* GetCargoVehicle() const { return static_cast<CVehicle*>(As(Kind::kCargoVehicle)); }
  CCircleIterator* GetCircleIterator() const {
    return static_cast<CCircleIterator*>(As(Kind::kCircleIterator));
  }
  CSLineIterator* GetLineIterator() const { return static_cast<CSLineIterator*>(As(Kind::kLineIterator)); }
  CScriptLine* GetMenuLine() const { return static_cast<CScriptLine*>(As(Kind::kMenuLine)); }
  ZMScriptSubject* GetZoomMapSubject() const {
    return static_cast<ZMScriptSubject*>(As(Kind::kZoomMapSubject));
  }
  CCreature* GetCreature() const { return static_cast<CCreature*>(As(Kind::kCreature)); }

  // Empties the slot, freeing an owned iterator.
  void Clear();
  // A script line being destroyed (its script freed, a console's or a
  // command's own line gone) leaves every slot that holds it as a menu
  // line, so no reader finds a freed line there.
  static void ForgetDestroyedLine(const CScriptLine* line);
  // The same for a map object being destroyed (CMapObject's destructor).
  static void ForgetDestroyedObject(const CMapObject* object);
  // Empties the slot, without freeing, when it names this object (an object
  // that is being removed from the game). True when it did. A power context
  // held instead loses its references to the object.
  bool Forget(const void* object);
  // A map left takes its objects with it: a borrowed item, vehicle or
  // creature stays only when keep(object) vouches for it, and a power
  // context keeps only such creatures. keep compares addresses only (the
  // others may be freed already).
  void KeepOnly(const std::function<bool(const void* object)>& keep);

 private:
  void Store(Kind kind, void* object, Deleter deleter, const CMapObject* mapObject = nullptr);
  void* As(Kind kind) const { return kind_ == kind ? object_ : nullptr; }
  // Keeps the list of slots holding something freed elsewhere (a menu line,
  // a map object, a power context) in step with the kind.
  void Track();

  Kind kind_ = Kind::kNone;
  void* object_ = nullptr;
  const CMapObject* mapObject_ = nullptr;  // object_ as a map object, for its kinds
  Deleter deleter_ = nullptr;
  bool tracked_ = false;
  ScriptObjectSlot* nextTracked_ = nullptr;
};

}  // namespace orvel
