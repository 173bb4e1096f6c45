// The stats page of the player character on the full-screen text display,
// in the two layouts the scenario chooses.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/text_display.h"
#include "framework/text_facade.h"
#include "rules/classes.h"
#include "shell/game_ui_control.h"
#include "ui/item_command_helpers.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/i_container.h"
#include "world/inventory.h"
#include "world/item.h"
#include "world/item_ops.h"
#include "world/keyword_tables.h"
#include "world/pc.h"
#include "world/vehicle.h"

namespace orvel {
namespace {

// Fills the full-screen text display with the character's page, waits for a key, then puts the
// game screen back. CGame::Stats chooses the layout by the value of stats, builds each piece with
// Format and writes it through StatsPage, whose calls all move the one cursor of the display, so
// their order is the layout. HeldCount, HoldsCategory and ItemList read the inventory for it. The
// full-screen display must be made current before the page is written, because
// PrintCreatureCondition is given no display of its own, and the normal one must be made current
// again before the game screen is redrawn.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  char buffer[kFormatBufferSize];
  va_list args;
  va_start(args, format);
  // Text longer than the buffer is cut to fit and stays terminated. The return copies it into a
  // string, so nothing points at the local buffer afterwards.
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

// Writes the page row by row; every piece is clipped at the row's end.
class StatsPage {
 public:
  // The display is borrowed, not owned, and must outlive the page object.
  explicit StatsPage(CTextDisplay* display) : d_(display) {}
  void Line(const std::string& text) { d_->PrintClipped(text.c_str(), true); }
  void Text(const std::string& text) { d_->PrintClipped(text.c_str(), false); }
  void At(int column, const std::string& text) {
    // An aligned column below 0 is raised to 0, so the text then starts at the left edge.
    d_->SetColumn(std::max(column, 0));
    Text(text);
  }
  void End() { d_->NewLine(); }
  int Column(float fraction, const char* text) const { return d_->GetAlignedColumn(fraction, text); }
  void Right(const std::string& text) { At(Column(1.0f, text.c_str()), text); }

 private:
  CTextDisplay* d_;
};

int HeldCount(const CPC& pc, std::uint16_t type) {
  // This is the count of the one item that FindHeldType returns, not a sum over several entries; 0
  // stands for none held.
  const CItem* item = pc.inventory ? pc.inventory->FindHeldType(type) : nullptr;
  return item ? item->count : 0;
}

bool HoldsCategory(const CPC& pc, int category) {
  // Slots are numbered from 1 up to and including the count. The null tests sit in the loop
  // condition, so a missing inventory or list simply means no passes.
  for (int slot = 1; pc.inventory && pc.inventory->items && slot <= pc.inventory->items->GetCount(); ++slot)
    if (ItemInCategory(pc.inventory->GetItem(slot), category)) return true;
  return false;
}

// "WEAPONS: Sword-1 Bow-1 " and the like, on one row.
void ItemList(StatsPage& page, const CPC& pc, const char* label, int category) {
  // The label goes out even if no item matches, which leaves a bare heading such as "WEAPONS: ".
  std::string text = label;
  for (int slot = 1; pc.inventory && pc.inventory->items && slot <= pc.inventory->items->GetCount(); ++slot) {
    const CItem* item = pc.inventory->GetItem(slot);
    if (!ItemInCategory(item, category)) continue;
    text += Format("%s-%d ", item->def->name ? item->def->name.get() : "", item->count);
  }
  // The whole list is one string clipped at the row's end, so the last items of a long list are
  // not seen.
  page.Line(text);
}

const char* NameOf(const CDefRecord* def) { return def && def->name ? def->name.get() : ""; }

// Two rows of three attributes: at column 0, centred by the middle sample
// and right-aligned by the right one.
void AttributeRows(StatsPage& page, const char* middleSample, const char* rightSample,
                   const std::vector<std::string>& texts) {
  // Both columns are computed once from sample texts rather than from the real values, so the two
  // rows line up whether a value has one digit or two.
  const int middle = page.Column(0.5f, middleSample), right = page.Column(1.0f, rightSample);
  // Six texts give rows starting at 0 and 3; at 6 the test 8 < 6 stops the loop. A remainder of
  // fewer than three texts would not be printed.
  for (std::size_t row = 0; row + 2 < texts.size(); row += 3) {
    page.Text(texts[row]);
    page.At(middle, texts[row + 1]);
    page.At(right, texts[row + 2]);
    page.End();
  }
}

}  // namespace

int CGame::Stats() {
  if (!acceptCommands) return 1;
  // Only layouts 0 and 1 exist; a higher value is reported and refused before the screen is
  // touched.
  if (stats > 1) {
    PrintLineF("ERROR (Stats): Invalid type %d", stats);
    return 0;
  }
  const CPC* record = pc.get();
  const CCreature* creature = PCCreature();
  // Everything the page needs is checked before the display is cleared or switched, so a failure
  // here leaves the screen as it was.
  if (!record || !creature || !record->creatureDef || !fullText || !textDisplay) return 0;
  const CCreatureDef& def = *record->creatureDef;
  textDisplay->EndScrollBack();
  ClearDisplay();
  if (sidebar) sidebar->BlankRows();
  // From here on, text printed without naming a display goes to the full-screen page, which the
  // condition text of the second layout relies on.
  SwitchTextDisplay(fullText);
  if (uiControl) uiControl->uiMode = CGameUIControl::kModeNone;
  fullText->Clear();
  fullText->HideCaret();
  fullText->EnableCaret(false);

  StatsPage page(fullText);
  const std::int16_t* a = record->attributes;
  const char* gender = GetClassName(genders.get(), record->gender);
  const char* race = GetClassName(races.get(), record->raceId);
  const char* klass = GetClassName(classes.get(), record->classId);
  page.Line(NameOf(&def));
  if (stats == 0) {
    page.Line(Format("A level %d %s %s %s", record->level, gender, race, klass));
    page.End();
    // The sample leaves room for five digits after the hyphen. The labels below are padded to the
    // same eight characters, so the counts stand under each other.
    const int counts = page.Column(1.0f, "TORCHES-xxxxx");
    page.Text(Format("WEAPON: %s", GetSlotItemName(kSlotWeapon)));
    page.At(counts, Format("TORCHES-%d", HeldCount(*record, kItemLight)));
    page.End();
    page.Text(Format("ARMOUR: %s", GetSlotItemName(kSlotArmour)));
    page.At(counts, Format("   KEYS-%d", HeldCount(*record, kItemKey)));
    page.End();
    page.Text(Format(" SPELL: %s", GetSlotItemName(kSlotSpell)));
    page.At(counts, Format("  TOOLS-%d", HeldCount(*record, kItemTool)));
    page.End();
    page.End();
    // The texts are in reading order, three to a row, which is not the order of the attribute
    // constants: STAMINA is read from kCON and AGILITY from kDEX.
    AttributeRows(page, " STAMINA-xx", "WISDOM-xx",
                  {Format("STRENGTH-%d", a[kSTR]), Format(" STAMINA-%d", a[kCON]), Format("WISDOM-%d", a[kWIS]),
                   Format(" AGILITY-%d", a[kDEX]), Format("CHARISMA-%d", a[kCHA]), Format("INTEL.-%d", a[kINT])});
    page.End();
    ItemList(page, *record, "WEAPONS: ", CGInventory::kFilterWeapons);
    page.End();
    ItemList(page, *record, "ARMOUR: ", CGInventory::kFilterArmour);
    page.End();
    ItemList(page, *record, "SPELLS: ", kItemSpell);
    page.End();
    ItemList(page, *record, "ITEMS: ", CGInventory::kFilterOther);
  } else {
    page.Text(Format("%s %s %s", gender, race, klass));
    page.Right(Format("LVL: %d  EXP: %d", record->level, record->xp));
    page.End();
    page.End();
    page.Text(Format("HP: %d/%d  CONDITION:", creature->hp, def.maxHP));
    // This continues the row opened by the HP text. No End follows, so closing the row is left to
    // this call.
    PrintCreatureCondition(creature);
    // The rows are collected first because the weight belongs at the right of the last one, and
    // which row is last depends on the character: the SP row if maxSP is set, otherwise the range
    // row or the AC row.
    std::vector<std::string> block{Format("AC: %d  ATTACK: %d (%dd%d+%d)", def.ArmourClass(), def.AttackBonus(), def.dmgCount,
                                          def.dmgSides, def.dmgBonus)};
    if (def.range > 1 || def.attackDelay) block.push_back(Format("RANGE: %d  DELAY: %d", def.range, def.attackDelay));
    if (record->maxSP) block.push_back(Format("SP: %d/%d", record->sp, record->maxSP));
    for (std::size_t i = 0; i < block.size(); ++i) {
      page.Text(block[i]);
      // Whole units are shown here, so a weight of 12500 appears as 12, where StatsList prints
      // 12.5.
      if (i + 1 == block.size() && encumbranceOn)
        page.Right(Format("WEIGHT: %d/%d", record->weight / 1000, record->capacity / 1000));
      page.End();
    }
    page.End();
    if (const CVehicle* vehicle = record->vehicle.get()) {
      page.Text(Format("VEHICLE: %s", vehicle->GetName()));
      if (vehicle->def && vehicle->def->hp) page.Text(Format("  HP: %d/%d", vehicle->hp, vehicle->def->hp));
      // Line closes the row here, so ammunition starts on the next one; without ammunition the End
      // below leaves an empty row.
      if (record->vehicleAC >= 0) page.Line(Format("  AC: %d", record->vehicleAC));
      if (vehicle->ammo) {
        auto* ammo = static_cast<const CItemDef*>(GetDefinition(itemDefs.get(), vehicle->ammo));
        page.Text(Format("AMMO: %s (%d)", NameOf(ammo), vehicle->cargo ? vehicle->cargo->CountDef(vehicle->ammo) : 0));
      }
      page.End();
    }
    std::vector<std::string> left;
    left.push_back(Format("WEAPON: %s%s", GetSlotItemName(kSlotWeapon),
                          IsItemDefTwoHanded(itemDefs.get(), record->weapon) ? " (2H)" : ""));
    if (record->ammo)
      left.push_back(Format("AMMO: %s (%d)", GetSlotItemName(kSlotAmmo),
                            record->inventory ? record->inventory->GetCount(record->ammo) : 0));
    left.push_back(Format("ARMOUR: %s", GetSlotItemName(kSlotArmour)));
    if (record->shield) left.push_back(Format("SHIELD: %s", GetSlotItemName(kSlotShield)));
    if (record->equip3) left.push_back(Format(" SPELL: %s", GetSlotItemName(kSlotSpell)));
    const std::string right[] = {Format("   GOLD: %d", HeldCount(*record, kItemCurrency)),
                                 Format("   FOOD: %d", HeldCount(*record, kItemFood)),
                                 Format("TORCHES: %d", HeldCount(*record, kItemLight))};
    const int counts = page.Column(1.0f, "TORCHES: xxxxx");
    // The left column has two to five entries and the right has three, so the longer one sets the
    // row count. With five on the left, the last two rows have no count beside them; with two, the
    // third row has only its count.
    const std::size_t rows = std::max<std::size_t>(left.size(), std::size(right));
    for (std::size_t i = 0; i < rows; ++i) {
      if (i < left.size()) page.Text(left[i]);
      if (i < std::size(right)) page.At(counts, right[i]);
      page.End();
    }
    AttributeRows(page, "AGILITY: xx", " STAMINA: xx",
                  {Format("STRENGTH: %d", a[kSTR]), Format("AGILITY: %d", a[kDEX]), Format(" STAMINA: %d", a[kCON]),
                   Format("  INTEL.: %d", a[kINT]), Format(" WISDOM: %d", a[kWIS]), Format("CHARISMA: %d", a[kCHA])});
    ItemList(page, *record, "WEAPONS: ", CGInventory::kFilterWeapons);
    ItemList(page, *record, "ARMOUR: ", CGInventory::kFilterArmour);
    // Shields and spells get a row only when some are held, unlike the other lists, whose labels
    // are always printed.
    if (HoldsCategory(*record, CGInventory::kFilterShields))
      ItemList(page, *record, "SHIELDS: ", CGInventory::kFilterShields);
    if (HoldsCategory(*record, kItemSpell)) ItemList(page, *record, "SPELLS: ", kItemSpell);
    ItemList(page, *record, "ITEMS: ", CGInventory::kFilterOther);
  }
  // A page taller than the display is shown from its first row instead of its last.
  if (fullText->LinesInUse() > fullText->Rows()) fullText->ScrollToOldest();
  // The key's value is dropped; the call only keeps the page up until the player has read it.
  InputKey();
  // The normal display has to be current again before the redraws below, so that later text goes
  // there and not to the page.
  SwitchTextDisplay(textDisplay);
  SetGameUIMode();
  RedrawAll();
  textDisplay->Redraw();
  DisplaySBStatus();
  return 1;
}

}  // namespace orvel
