/*
 * Builds small sets of item and vehicle definitions, fills inventories and linked containers with
 * items that name those definitions by id, and checks lookups, listings, weights, counts and
 * charges. Items start with ids and counts; InitList, InitLLInv or InitFromDef then binds them to
 * their definitions, and most checks of type, name or weight need that step first. Messages are
 * compared through TakeCapturedLines, which hands over what was printed and empties the capture,
 * so tests call it once just before the call they check. The definitions are declared ahead of the
 * inventories and boxes that point into them, so they are destroyed after them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "tests/support/temp_dir.h"
#include "world/def_records.h"
#include "world/i_container.h"
#include "world/inventory.h"
#include "world/item.h"
#include "world/item_ops.h"
#include "world/objdefs_loader.h"
#include "world/keyword_tables.h"
#include "world/pc.h"
#include "world/vehicle.h"

namespace orvel {
namespace {

// One row of a definition table. The type goes into the definition's kind, and the weight is in
// thousandths of a unit, so 500 is shown as 0.5.
struct ItemSpec {
  const char* name;
  std::uint16_t type;
  std::uint8_t flags;
  std::int32_t weight;
  std::uint16_t charges;
};

// Item definitions 1..n and one vehicle definition, freed with the fixture.
struct Defs {
  CVPList items;
  CVPList vehicles;
  explicit Defs(const std::vector<ItemSpec>& specs) {
    items.Init(static_cast<int>(specs.size()));
    for (size_t i = 0; i < specs.size(); ++i) {
      auto* def = new CItemDef;
      // Ids count from 1 and equal the list position, so an id can be passed straight to Item() or
      // used as a slot number.
      def->id = static_cast<std::uint16_t>(i + 1);
      def->SetName(specs[i].name);
      def->kind = specs[i].type;
      // The TYPE: byte of objdefs.dat is no item type: a stray value must not count.
      def->type = kItemWeapon;
      def->itemFlags = specs[i].flags;
      def->weight = specs[i].weight;
      def->charges = specs[i].charges;
      items.Set(static_cast<int>(i + 1), def);
    }
    vehicles.Init(1);
    auto* boat = new CVehicleDef;
    boat->id = 1;
    boat->SetName("Rowboat");
    vehicles.Set(1, boat);
  }
  // The lists are told the element type here so that each definition is deleted as the type it was
  // created with.
  ~Defs() {
    items.FreeContents<CItemDef>();
    vehicles.FreeContents<CVehicleDef>();
  }
  CItemDef* Item(int id) { return static_cast<CItemDef*>(items.Get(id)); }
};

// Sword and Mail have type 0 and take their effective type from the flags instead. The numbers on
// the right are the definition ids that the tests use.
const std::vector<ItemSpec> kSpecs = {
    {"Torch", kItemLight, 0, 500, 0},                            // 1
    {"Wand", kItemSpell, 0, 300, 5},                             // 2
    {"Skiff", kItemVehicle, 0, 0, 0},                            // 3
    {"Sword", 0, CItemDef::kFlagWeapon | CItemDef::kFlagTwoHanded, 4000, 0},  // 4
    {"Buckler", kItemShield, 0, 2500, 0},                        // 5
    {"Arrow", kItemAmmo, 0, 50, 0},                              // 6
    {"Mail", 0, CItemDef::kFlagArmor, 20000, 0},                 // 7
    {"Rope", kItemTool, 0, 1000, 0},                             // 8
    {"Map", kItemScript, CItemDef::kFlagCore, 0, 0},             // 9
};

// An inventory of 9 slots holding the counts given for each definition.
std::unique_ptr<CGInventory> MakeInventory(Defs& defs, const std::vector<int>& counts) {
  auto inventory = std::make_unique<CGInventory>();
  inventory->items = std::make_unique<CVPList>();
  inventory->items->Init(9);
  inventory->itemDefs = &defs.items;
  for (size_t i = 0; i < counts.size(); ++i) {
    // A negative count leaves the slot empty, while 0 puts in an item of which none is held. Tests
    // rely on the difference: the lookups treat the two cases differently.
    if (counts[i] < 0) continue;
    auto* item = new CItem;
    // Slot, list id and definition id are one number, so GetItem(2) is the item of definition 2.
    item->listId = item->defId = static_cast<std::uint16_t>(i + 1);
    item->count = counts[i];
    // Chosen by slot number, not by item type: whatever definition 3 is, its item gets a vehicle
    // of definition 1. In kSpecs that slot is the Skiff.
    if (i + 1 == 3) {
      auto* vehicle = new CVehicle;
      vehicle->defId = 1;
      item->SetVehicle(vehicle);
    }
    inventory->items->Set(static_cast<int>(i + 1), item);
  }
  return inventory;
}

// The Sword with count 0 and the empty slot 5 must both be left out of the display. Weights are
// for the whole stack: 5 torches of 500 make 2500 thousandths, shown as 2.5.
TEST(Inventory, DisplayShowsWeightsAndCharges) {
  Defs defs(kSpecs);
  auto inventory = MakeInventory(defs, {5, 1, 1, 0, -1, 12});
  ASSERT_EQ(inventory->InitList(&defs.items, &defs.vehicles), 1);
  // Set after InitList, which gives the Wand the 5 charges of its definition; the display then
  // shows 4 of 5.
  inventory->GetItem(2)->charges = 4;
  // The vehicle's own name is shown in place of its definition's name, Rowboat.
  inventory->GetItem(3)->GetVehicle()->name.reset(AllocString("Sea Wolf"));
  TakeCapturedLines();
  EXPECT_EQ(inventory->Display(1), 1);
  EXPECT_EQ(TakeCapturedLines(), (std::vector<std::string>{
                                     "INVENTORY:", "C=Charges", "W=Weight", "Torch: 5 (W:2.5)",
                                     "Wand: 1 (W:0.3) (C:4/5)", "Skiff (Sea Wolf): 1 (W:0)", "Arrow: 12 (W:0.6)", ""}));
  // With 0 the weights go, together with the legend line that explains them; charges stay.
  inventory->Display(0);
  EXPECT_EQ(TakeCapturedLines(), (std::vector<std::string>{"INVENTORY:", "C=Charges", "Torch: 5", "Wand: 1 (C:4/5)",
                                                           "Skiff (Sea Wolf): 1", "Arrow: 12", ""}));
  // An inventory that was never given an item list is displayed as empty, not treated as an error.
  CGInventory empty;
  empty.Display(1);
  EXPECT_EQ(TakeCapturedLines(), (std::vector<std::string>{"None!", ""}));
}

// 3,000,000 stones of one unit (1000 thousandths) each weigh more than an
// int holds: the weight shown is worked out wide and the sum is held at the
// top, never wrapped to a negative weight that lifts the limit.
TEST(Inventory, TheWeightOfAHugeStackIsWorkedOutWide) {
  Defs defs({{"Stone", kItemTool, 0, 1000, 0}});
  auto inventory = MakeInventory(defs, {3000000});
  ASSERT_EQ(inventory->InitList(&defs.items, &defs.vehicles), 1);
  TakeCapturedLines();
  inventory->Display(1);
  // 3,000,000,000 thousandths are 3,000,000 units. That needs seven digits, one more than the
  // default six of floating-point output, so it appears in exponent form.
  EXPECT_EQ(TakeCapturedLines(),
            (std::vector<std::string>{"INVENTORY:", "C=Charges", "W=Weight", "Stone: 3000000 (W:3e+06)", ""}));
  EXPECT_EQ(inventory->GetWeight(), 2147483647);
}

TEST(Inventory, InitListBindsAndReportsBadItems) {
  Defs defs(kSpecs);
  auto inventory = MakeInventory(defs, {1, 1, 1});
  // An item whose definition id lies past the 9 definitions. It is reported with its slot number,
  // and InitList still returns 1: one bad item does not fail the whole list.
  auto* stray = new CItem;
  stray->listId = 8;
  stray->defId = 40;
  inventory->items->Set(8, stray);
  TakeCapturedLines();
  EXPECT_EQ(inventory->InitList(&defs.items, nullptr), 1);
  EXPECT_EQ(TakeCapturedLines(), (std::vector<std::string>{
                                     "ERROR (CGInventory::InitList): Could not apply vehicle - no definitions",
                                     "ERROR (CGInventory::InitList, item 8): Could not apply item - no definition for 40"}));
  EXPECT_EQ(inventory->GetItem(2)->charges, 5);  // taken from the definition
  // Binding may be run again on the same inventory. Only the first line is compared, because the
  // stray item is still in slot 8.
  inventory->GetItem(3)->GetVehicle()->defId = 7;
  inventory->InitList(&defs.items, &defs.vehicles);
  std::vector<std::string> lines = TakeCapturedLines();
  EXPECT_EQ(lines.front(), "ERROR (CGInventory::InitList, item 3): Could not apply vehicle item - no definition for 7");
  // Without an item list there is nothing to bind, and that is a failure.
  EXPECT_EQ(CGInventory().InitList(&defs.items, nullptr), 0);
}

TEST(Inventory, LookupsCountsAndWeight) {
  Defs defs(kSpecs);
  auto inventory = MakeInventory(defs, {5, 0, -1, 1, 2, 30});
  inventory->InitList(&defs.items, &defs.vehicles);
  EXPECT_EQ(inventory->GetCount(1), 5);
  EXPECT_EQ(inventory->GetCount(3), 0);
  // A slot number past the end reads as none held and no item, the same as an empty slot.
  EXPECT_EQ(inventory->GetCount(99), 0);
  EXPECT_EQ(inventory->GetItem(99), nullptr);
  // The Wand is in its slot with count 0: FindType is content with the item being there,
  // FindHeldType wants at least one unit.
  EXPECT_EQ(inventory->FindType(kItemSpell), inventory->GetItem(2));
  EXPECT_EQ(inventory->FindHeldType(kItemSpell), nullptr);
  EXPECT_EQ(inventory->GetTypeCount(kItemAmmo), 30);
  EXPECT_EQ(inventory->GetWeight(), 5 * 500 + 4000 + 2 * 2500 + 30 * 50);

  // A created item starts with count 0 but is already bound to its definition. Asking again must
  // give the same object, not a second one.
  CItem* made = inventory->GetOrCreateItem(8, 8);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->count, 0);
  EXPECT_EQ(made->def, defs.Item(8));
  EXPECT_EQ(inventory->GetOrCreateItem(8, 8), made);
  // 40 is past both the 9 slots and the 9 definitions, so nothing can be made.
  EXPECT_EQ(inventory->GetOrCreateItem(3, 40), nullptr);
}

TEST(Inventory, FindTellsOneFromSeveral) {
  Defs defs({{"Dagger", kItemWeapon, 0, 1, 0}, {"Axe", kItemWeapon, 0, 1, 0}, {"Club", kItemWeapon, 0, 1, 0}});
  struct Case {
    std::vector<int> counts;
    int more;
    int found;  // slot, 0 none
  };
  // Several means several slots with units, not several units: 2 axes alone give more = 0. When
  // there are more, the item returned is the second one held, so {1, 0, 4} gives slot 3 and {1, 1,
  // 1} gives slot 2.
  const Case cases[] = {{{0, 0, 0}, 0, 0}, {{0, 2, 0}, 0, 2}, {{1, 0, 4}, 1, 3}, {{1, 1, 1}, 1, 2}};
  for (const Case& c : cases) {
    auto inventory = MakeInventory(defs, c.counts);
    inventory->InitList(&defs.items, nullptr);
    // Starts at a value that no case expects, so a Find that failed to write the flag would be
    // noticed.
    int more = -1;
    CItem* item = nullptr;
    EXPECT_EQ(inventory->Find(&more, &item, kItemWeapon), 1);
    EXPECT_EQ(more, c.more);
    EXPECT_EQ(item, c.found ? inventory->GetItem(c.found) : nullptr);
  }
  TakeCapturedLines();
  EXPECT_EQ(CGInventory().Find(nullptr, nullptr, 1), 0);
  EXPECT_EQ(TakeCapturedLines(), std::vector<std::string>{"ERROR (Inventory find): Missing parameter"});
}

TEST(Inventory, FilteredListsByCategory) {
  Defs defs(kSpecs);
  auto inventory = MakeInventory(defs, {1, 1, 1, 1, 1, 1, 1, 1, 1});
  inventory->InitList(&defs.items, &defs.vehicles);
  struct Case {
    int category;
    std::vector<std::string> names;
  };
  // A category is either one of the filter constants or a plain item type such as kItemTool. The
  // groups overlap: the Skiff is listed under two of them.
  const Case cases[] = {
      {CGInventory::kFilterWeapons, {"Sword"}},
      {CGInventory::kFilterArmour, {"Mail"}},
      {CGInventory::kFilterShields, {"Buckler"}},
      {CGInventory::kFilterOther, {"Torch", "Skiff", "Arrow", "Rope"}},
      {CGInventory::kFilterVehicleScript, {"Skiff", "Map"}},
      {CGInventory::kFilterWeaponsShieldsAmmo, {"Sword", "Buckler", "Arrow"}},
      {kItemTool, {"Rope"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.category);
    TakeCapturedLines();
    EXPECT_EQ(inventory->ListFiltered(1, c.category), static_cast<int>(c.names.size()));
    std::vector<std::string> expected;
    for (size_t i = 0; i < c.names.size(); ++i) {
      // The vehicle has no name of its own here, so the listing falls back to the name of its
      // definition.
      std::string name = c.names[i] == "Skiff" ? "Skiff (Rowboat)" : c.names[i];
      expected.push_back(std::to_string(i + 1) + ": " + name);
    }
    EXPECT_EQ(TakeCapturedLines(), expected);
    // GetFiltered counts from 1 in the same order as the listing, so a number picked from the list
    // leads to the item shown there. One past the last entry gives null.
    EXPECT_EQ(inventory->GetFiltered(c.category, static_cast<int>(c.names.size()))->def->name.get(), c.names.back());
    EXPECT_EQ(inventory->GetFiltered(c.category, static_cast<int>(c.names.size()) + 1), nullptr);
  }
  inventory->GetItem(6)->count = 40;
  TakeCapturedLines();
  // The first argument picks the layout: 1 gives numbered names, 2 one line of name-count pairs,
  // and 0 numbered lines with the count before the name.
  EXPECT_EQ(inventory->ListFiltered(2, CGInventory::kFilterWeaponsShieldsAmmo), 3);
  EXPECT_EQ(TakeCapturedLines(), std::vector<std::string>{"Sword-1 Buckler-1 Arrow-40 "});
  inventory->ListFiltered(0, kItemAmmo);
  EXPECT_EQ(TakeCapturedLines(), std::vector<std::string>{"1: 40 Arrow"});
}

TEST(ItemOps, CombineItemCharges) {
  Defs defs({{"Wand", kItemSpell, 0, 0, 5}, {"Stone", kItemTool, 0, 0, 0}, {"Lantern", kItemLight, 0, 0, 40000}});
  struct Case {
    int def;
    std::uint16_t charges;
    std::uint16_t added;
    std::uint16_t expected;
  };
  // The charges are added, and a sum above the definition's maximum has that maximum taken off
  // once: 4 + 3 = 7 is over 5 and leaves 2, while 2 + 1 = 3 stays. 5 + 5 leaves 5, a full unit.
  // The Stone's definition has no charges, so its 3 stays unchanged.
  const Case cases[] = {
      {1, 4, 3, 2}, {1, 2, 1, 3}, {1, 0, 2, 2}, {1, 4, 0, 4}, {1, 5, 5, 5}, {2, 3, 4, 3},
      // Charges above the definition's: 60000 + 10 - 5, and sums past the
      // field's top kept there.
      {1, 60000, 10, 60005}, {1, 65535, 10, 65535}, {1, 65000, 32767, 65535},
      // Added charges are a word: a full lantern of 40000 and one of 39000
      // share a unit of 39000, two full ones stay full, and charges past
      // 32767 are never read as none.
      {3, 40000, 39000, 39000}, {3, 40000, 40000, 40000}, {3, 39000, 40000, 39000}, {3, 20000, 32768, 12768},
      {3, 20000, 32767, 12767},
  };
  for (const Case& c : cases) {
    CItem item;
    item.InitFromDef(1, defs.Item(c.def));
    item.charges = c.charges;
    std::int32_t count = 3;
    EXPECT_EQ(CombineItemCharges(&count, &item, c.added), 1);
    EXPECT_EQ(item.charges, c.expected) << c.charges << " + " << c.added;
  }
  TakeCapturedLines();
  EXPECT_EQ(CombineItemCharges(nullptr, nullptr, 1), 0);
  EXPECT_EQ(TakeCapturedLines(), std::vector<std::string>{"ERROR (CombineItemCharges): Missing parameter(s)"});
}

TEST(ItemOps, EffectiveTypeTwoHandedAndEquipped) {
  Defs defs({{"Sword", 0, CItemDef::kFlagWeapon | CItemDef::kFlagTwoHanded, 0, 0},
             {"Mail", 0, CItemDef::kFlagArmor, 0, 0},
             {"Odd", 0, CItemDef::kFlagWeapon | CItemDef::kFlagArmor, 0, 0},
             {"Torch", kItemLight, CItemDef::kFlagWeapon, 0, 0}});
  // A type set in the definition wins over the flags, so the Torch stays a light although it has
  // the weapon flag. With no type set, one flag decides, and both flags together give 0.
  const std::uint16_t expected[] = {kItemWeapon, kItemArmor, 0, kItemLight};
  for (int id = 1; id <= 4; ++id) {
    CItem item;
    item.InitFromDef(1, defs.Item(id));
    EXPECT_EQ(GetEffectiveItemType(&item), expected[id - 1]) << id;
  }
  EXPECT_TRUE(IsItemDefTwoHanded(&defs.items, 1));
  EXPECT_FALSE(IsItemDefTwoHanded(&defs.items, 2));
  // Id 0 and an id past the list both answer false, so callers need not check for an empty hand
  // first.
  EXPECT_FALSE(IsItemDefTwoHanded(&defs.items, 0));
  EXPECT_FALSE(IsItemDefTwoHanded(&defs.items, 77));

  CPC pc;
  // The character's equipment fields hold definition ids: 2 is the Mail's definition, while the
  // item itself was set up with 1 as its other number. The kind of field does not matter, so Mail
  // in the shield field counts as equipped.
  pc.shield = 2;
  CItem mail;
  mail.InitFromDef(1, defs.Item(2));
  EXPECT_TRUE(IsItemEquipped(&mail, &pc));
  // Cleared first, so that the match below can come only from the ammo field.
  pc.shield = 0;
  pc.ammo = 2;
  EXPECT_TRUE(IsItemEquipped(&mail, &pc));
  pc.ammo = 0;
  EXPECT_FALSE(IsItemEquipped(&mail, &pc));
}

// A container with items of the given definitions and counts (head first).
struct Box {
  CIContainer box;
  explicit Box(Defs& defs, const std::vector<std::pair<int, int>>& contents) {
    box.Init();
    // Add puts a new item at the head, so the contents are added from last to first to end up in
    // the order written.
    for (auto it = contents.rbegin(); it != contents.rend(); ++it) {
      auto* item = new CItem;
      item->InitFromDef(0, defs.Item(it->first));
      item->count = it->second;
      box.Add(item, 0);
    }
    // Adding with a limit of 0 does not count the weight, so the total has to be worked out once
    // all items are in.
    box.RecalcWeight();
  }
};

TEST(Container, WeightRules) {
  Defs defs({{"Ore", kItemTool, 0, 700, 0}, {"Feather", kItemTool, 0, 0, 0}, {"Brick", kItemTool, 0, 1000, 0}});
  Box ore(defs, {{3, 9}});
  EXPECT_EQ(ore.box.weight, 9000);
  // 10 units of capacity holding 9 take one more unit of 0.7, not two.
  EXPECT_EQ(ore.box.GetExcess(defs.Item(1), 2, 10000), 1);
  // The result is how many of the units asked for do not fit: 1000 is free and one Ore takes 700,
  // so none is left over.
  EXPECT_EQ(ore.box.GetExcess(defs.Item(1), 1, 10000), 0);
  EXPECT_EQ(ore.box.GetExcess(defs.Item(2), 50, 10000), 0);
  // A capacity of 0 means no limit, not a container that takes nothing.
  EXPECT_EQ(ore.box.GetExcess(defs.Item(1), 50, 0), 0);
  EXPECT_EQ(ore.box.GetExcess(nullptr, 50, 10000), 0);
  // Overfull: never more than asked.
  EXPECT_EQ(ore.box.GetExcess(defs.Item(1), 2, 5000), 2);

  auto* two = new CItem;
  two->InitFromDef(0, defs.Item(1));
  two->count = 2;
  // Two Ore weigh 1400 and only 1000 is free, so the whole stack is refused rather than split. The
  // item stays with the caller, which is why it can be changed and offered again.
  EXPECT_EQ(ore.box.Add(two, 10000), 0);
  two->count = 1;
  EXPECT_EQ(ore.box.Add(two, 10000), 1);
  EXPECT_EQ(ore.box.weight, 9700);

  auto* free = new CItem;
  free->InitFromDef(0, defs.Item(3));
  free->count = 4;
  // With no limit the item goes in but the running total stays at 9700; the 4000 of the four
  // bricks shows up only after RecalcWeight.
  EXPECT_EQ(ore.box.Add(free, 0), 1);
  EXPECT_EQ(ore.box.weight, 9700);
  ore.box.RecalcWeight();
  EXPECT_EQ(ore.box.weight, 13700);
}

TEST(Container, RemovingAndDecrementing) {
  Defs defs({{"Ore", kItemTool, 0, 700, 0}, {"Brick", kItemTool, 0, 1000, 0}, {"Wand", kItemSpell, 0, 10, 3}});
  Box box(defs, {{1, 3}, {2, 1}, {3, 2}});
  CIContainer& c = box.box;
  EXPECT_EQ(c.weight, 2100 + 1000 + 20);
  int position = -1;
  CItem* brick = c.FindDef(&position, 2);
  ASSERT_NE(brick, nullptr);
  // Positions reported back count from 0, while the number given to GetNth counts from 1. A type
  // of 0 there matches items of any type.
  EXPECT_EQ(position, 1);
  EXPECT_EQ(c.CountDef(1), 3);
  EXPECT_EQ(c.GetNth(&position, kItemSpell, 1)->defId, 3);
  EXPECT_EQ(position, 2);
  EXPECT_EQ(c.GetNth(&position, 0, 4), nullptr);

  CItem* ore = c.GetNth(&position, 0, 1);
  // Asking for more than the 3 units held is refused and takes nothing off, so the next call still
  // finds all 3. Removing 2 then lowers the weight by 1400, from 3120 to 1720.
  EXPECT_EQ(c.DecItem(ore, 4, true), 0);
  EXPECT_EQ(c.DecItem(ore, 2, true), 1);
  EXPECT_EQ(ore->count, 1);
  EXPECT_EQ(c.weight, 1720);

  EXPECT_EQ(c.DecDelItemNC(brick, 1, true), 1);  // last unit: unlinked, not destroyed
  EXPECT_EQ(c.weight, 720);
  EXPECT_EQ(c.FindDef(nullptr, 2), nullptr);
  // The unlinked brick now belongs to the test, which deletes it below. Its count is set to 0 to
  // reach the refusal of an empty stack.
  brick->count = 0;
  TakeCapturedLines();
  EXPECT_EQ(c.DecDelItemNC(brick, 1, true), 0);
  EXPECT_EQ(TakeCapturedLines(),
            std::vector<std::string>{"ERROR (CIContainer::DecDelItemNC): Cannot decrement item with quantity 0"});
  delete brick;

  // A weight that would drop below 0 is recalculated.
  c.weight = 100;
  CItem* removed = c.Remove(0, true);
  ASSERT_EQ(removed, ore);
  EXPECT_EQ(TakeCapturedLines(), std::vector<std::string>{
                                     "ERROR (CIContainer::Remove): Container weight has attempted to drop to -600; recalculating"});
  EXPECT_EQ(c.weight, 20);
  delete removed;
  // A position past the end removes nothing and gives null.
  EXPECT_EQ(c.Remove(5, true), nullptr);
}

// A container's total of 3,000,000 stones and a brick is held at the top
// of its int; what leaves it is worked out wide, so the drop below 0 is
// seen and the total recalculated.
TEST(Container, TheWeightOfAHugeStackIsWorkedOutWide) {
  Defs defs({{"Stone", kItemTool, 0, 1000, 0}, {"Brick", kItemTool, 0, 1000, 0}});
  Box box(defs, {{1, 3000000}, {2, 1}});
  CIContainer& c = box.box;
  EXPECT_EQ(c.weight, 2147483647);
  int position = -1;
  CItem* stones = c.GetNth(&position, 0, 1);
  ASSERT_EQ(position, 0);
  TakeCapturedLines();
  // The held total no longer matches the real contents: 2147483647 - 2999000000 = -851516353. The
  // recalculation finds the true rest, 1000 stones and the brick.
  EXPECT_EQ(c.DecItem(stones, 2999000, true), 1);
  EXPECT_EQ(TakeCapturedLines(), std::vector<std::string>{"ERROR (CIContainer::DecItem): Container weight has "
                                                          "attempted to drop to -851516353; recalculating"});
  EXPECT_EQ(c.weight, 1000 * 1000 + 1000);

  stones->count = 3000000;
  c.RecalcWeight();
  EXPECT_EQ(c.weight, 2147483647);
  CItem* removed = c.Remove(0, true);
  ASSERT_EQ(removed, stones);
  EXPECT_EQ(TakeCapturedLines(), std::vector<std::string>{"ERROR (CIContainer::Remove): Container weight has "
                                                          "attempted to drop to -852516353; recalculating"});
  EXPECT_EQ(c.weight, 1000);
  delete removed;
}

TEST(Container, ListsAndCargoCount) {
  Defs defs({{"Ore", kItemTool, 0, 700, 0}, {"Skiff", kItemVehicle, 0, 0, 0}, {"Wand", kItemSpell, 0, 10, 3}});
  Box box(defs, {{1, 3}, {2, 1}, {3, 2}});
  CItem* skiff = box.box.FindDef(nullptr, 2);
  auto* vehicle = new CVehicle;
  vehicle->name.reset(AllocString("Gull"));
  skiff->SetVehicle(vehicle);
  TakeCapturedLines();
  EXPECT_EQ(box.box.ListAll(), 3);
  EXPECT_EQ(TakeCapturedLines(), (std::vector<std::string>{"1: 3 Ore", "2: 1 Skiff (Gull)", "3: 2 Wand"}));
  // The second argument is the number of lines already listed elsewhere, so numbering goes on from
  // it: after 4 the first match is 5. The result counts only the matches.
  EXPECT_EQ(box.box.List(kItemSpell, 4), 1);
  EXPECT_EQ(TakeCapturedLines(), std::vector<std::string>{"5: 2 Wand"});

  CVehicle ship;
  // A vehicle without a cargo container carries nothing; the container is made only afterwards.
  EXPECT_EQ(GetVehicleCargoCount(&ship, 1), 0);
  ship.cargo = std::make_unique<CIContainer>();
  ship.cargo->Init();
  auto* ore = new CItem;
  // The item is never bound to a definition: the cargo count goes by the definition id alone.
  ore->defId = 1;
  ore->count = 6;
  ship.cargo->Add(ore, 0);
  EXPECT_EQ(GetVehicleCargoCount(&ship, 1), 6);
  EXPECT_EQ(GetVehicleCargoCount(nullptr, 1), 0);
}

// Stacks of one definition that a refused combine left apart hold more
// together than an int: the count is summed wide and held at its top.
TEST(Container, TheCountOfSeveralHugeStacksIsHeldAtTheTop) {
  Defs defs({{"Shot", kItemAmmo, 0, 0, 0}, {"Ore", kItemTool, 0, 0, 0}});
  const struct {
    int second, total;
  } cases[] = {{147483646, 2147483646}, {147483647, 2147483647}, {147483648, 2147483647}, {2000000000, 2147483647}};
  // The second stack takes the sum to one below the top, exactly to it, one past it and far past
  // it. The Ore between the two stacks shows that the search goes on past other items and does not
  // count them.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.second);
    Box box(defs, {{1, 2000000000}, {2, 5}, {1, c.second}});
    EXPECT_EQ(box.box.CountDef(1), c.total);
    EXPECT_EQ(box.box.CountDef(2), 5);
  }
}

TEST(Container, InitLLInvBindsCountingFromZero) {
  Defs defs({{"Ore", kItemTool, 0, 700, 0}, {"Skiff", kItemVehicle, 0, 0, 0}});
  Box box(defs, {});
  // Adds at the head without binding, so the items are as bare as InitLLInv expects and the last
  // one added gets position 0.
  auto add = [&](std::uint16_t defId, int count) {
    auto* item = new CItem;
    item->defId = defId;
    item->count = count;
    box.box.Add(item, 0);
  };
  add(9, 1);  // position 2 after the two below
  add(2, 1);  // position 1: a vehicle item without its vehicle
  add(1, 4);  // position 0
  TakeCapturedLines();
  // Bad items are reported by their position from 0, and the rest are still bound, so the call
  // returns 1.
  EXPECT_EQ(InitLLInv(box.box.items.get(), &defs.items, &defs.vehicles), 1);
  EXPECT_EQ(TakeCapturedLines(), (std::vector<std::string>{
                                     "ERROR (InitLLInv, item 1): Vehicle missing object reference",
                                     "ERROR (InitLLInv, item 2): Could not apply item - no definition for 9"}));
  EXPECT_EQ(box.box.FindDef(nullptr, 1)->def, defs.Item(1));
  box.box.RecalcWeight();
  // Only the four Ore weigh anything, 4 * 700: the Skiff's weight is 0 and the item without a
  // definition adds nothing.
  EXPECT_EQ(box.box.weight, 2800);
  EXPECT_EQ(InitLLInv(nullptr, &defs.items, nullptr), 0);
  EXPECT_EQ(InitLLInv(box.box.items.get(), nullptr, nullptr), 0);
}

// Definitions read from objdefs.dat: the item type of the header, not the
// TYPE: byte, decides what the inventory finds.
TEST(Inventory, LooksUpTheItemTypeOfTheDefinitionsFile) {
  test::TempDir dir;
  dir.Write("DATA1/objdefs.dat",
            "ILIST: 3\n"
            "I: 1 \"Bread\" 5 FOOD 1\n"
            "TYPE: 6\n"
            "I: 2 \"Skiff\" 6 VEHICLE 0\n"
            "I: 3 \"Club\" 7 0 2\n"
            "WEAPON: 1 1 4 0 1 0\n"
            "END\n");
  CVPList* loaded = nullptr;
  ASSERT_EQ(LoadCreateDefs(&loaded, 'I', 1), 1);
  // The loader hands the list over to the caller, who frees it with FreeItemDefList. It is
  // declared before the inventory, so the definitions outlast the items that point at them.
  std::unique_ptr<CVPList, void (*)(CVPList*)> itemDefs(loaded, FreeItemDefList);
  CGInventory inventory;
  inventory.items = std::make_unique<CVPList>();
  inventory.items->Init(3);
  for (int id = 1; id <= 3; ++id) {
    auto* item = new CItem;
    item->listId = item->defId = static_cast<std::uint16_t>(id);
    item->count = 2;
    inventory.items->Set(id, item);
  }
  TakeCapturedLines();
  inventory.InitList(itemDefs.get(), nullptr);
  // A vehicle item without its vehicle object is reported.
  EXPECT_EQ(TakeCapturedLines(),
            (std::vector<std::string>{"ERROR (CGInventory::InitList, item 2): Vehicle missing object reference"}));
  EXPECT_EQ(inventory.FindHeldType(kItemFood), inventory.GetItem(1));
  // The Club's header has no item type, so FindType does not see it as a weapon, although its
  // effective type, checked below, is one.
  EXPECT_EQ(inventory.FindType(kItemWeapon), nullptr);
  EXPECT_EQ(GetEffectiveItemType(inventory.GetItem(1)), kItemFood);
  EXPECT_EQ(GetEffectiveItemType(inventory.GetItem(3)), kItemWeapon);
  EXPECT_EQ(inventory.GetFiltered(CGInventory::kFilterVehicleScript, 1), inventory.GetItem(2));
}

}  // namespace
}  // namespace orvel
