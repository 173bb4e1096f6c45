// CItem: an item on the map, in the inventory or in a container. The object
// it owns (a treasure table, a vehicle or a container) carries its own kind,
// so it is freed and written by that kind, never by the bound definition,
// which may be gone or changed.
#pragma once

#include <cstdint>
#include <memory>

#include "world/map_object.h"

namespace orvel {

class CItemDef;
class CVehicle;
class CIContainer;
class CTreasureExTable;

class CItem : public CMapObject {
 public:
  enum class ObjectKind : std::uint8_t { kNone, kTreasure, kVehicle, kContainer };
  // itemFlags bits
  static constexpr std::uint8_t kSecCheck = 1, kUsed = 2, kLookScript = 4;

  CItem() = default;
  ~CItem();
  CItem(const CItem&) = delete;
  CItem& operator=(const CItem&) = delete;

  int InitFromDef(std::uint16_t id, CItemDef* definition);

  ObjectKind GetObjectKind() const { return objectKind_; }
  bool HasObject() const { return objectKind_ != ObjectKind::kNone; }
  // Null unless the owned object is of that kind.
  CVehicle* GetVehicle() const;
  CIContainer* GetContainer() const;
  CTreasureExTable* GetTreasure() const;
  // Each frees the object held before and takes the new one (null: none).
  void SetVehicle(CVehicle* vehicle);
  void SetContainer(CIContainer* container);
  void SetTreasure(CTreasureExTable* table);
  // Frees the owned object by its own kind.
  void FreeObject();
  // The owned vehicle handed to the caller; the item then owns nothing.
  // Null (and nothing changes) when the object is no vehicle.
  CVehicle* ReleaseVehicle();
  // Frees the object held and takes the source's; the source owns nothing.
  void TakeObjectFrom(CItem& source);

  std::uint16_t defId = 0;
  CItemDef* def = nullptr;
  std::int32_t count = 0;
  std::uint16_t charges = 0;
  std::uint8_t itemFlags = 0;
  std::uint8_t defender = 0;
  std::uint8_t refType = 0;
  std::uint16_t refId = 0;
  std::uint16_t refId2 = 0;
  std::uint8_t bParam = 0;

 private:
  void* object_ = nullptr;
  ObjectKind objectKind_ = ObjectKind::kNone;
};

}  // namespace orvel
