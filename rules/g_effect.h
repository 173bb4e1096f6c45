// CGEffect: what one effect id of the effect table means. Tiles, terrain and
// items carry effect ids; the table (CGame::effects) holds one record per id
// in the 1-based slot of that id.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/string_utils.h"
#include "framework/word_list.h"
#include "world/def_records.h"

namespace orvel {

class CGEffect {
 public:
  static constexpr std::uint8_t kFlagTrapMulti = 1;

  CGEffect() = default;
  // Frees the object the type owns; an object held by any other type is
  // reported (and still freed, so nothing leaks).
  ~CGEffect();
  CGEffect(const CGEffect&) = delete;
  CGEffect& operator=(const CGEffect&) = delete;

  // The record owns one object: setting one drops the other.
  void SetPower(std::unique_ptr<CPower> p);
  void SetList(std::unique_ptr<CWORDList> l);
  // The power of a POWER record, else none.
  CPower* GetPower() const;
  // The id list of a MULTI record, else none.
  CWORDList* GetList() const;
  bool HoldsObject() const { return power_ || list_; }

  std::uint16_t id = 0;
  std::uint16_t type = 0;  // EEffectType
  OwnedText message;       // none: no message
  std::uint8_t flags = 0;
  std::uint8_t hasScript = 0;
  std::uint16_t refId = 0;  // the script id, or the REFID: reference

 private:
  std::unique_ptr<CPower> power_;
  std::unique_ptr<CWORDList> list_;
};

}  // namespace orvel
