/*
 * Checks the framework's lists, arrays and vectors against exact contents, return codes and logged
 * lines. The pointer lists are filled with addresses from one static array, so a stored pointer
 * can be compared by identity without freeing it. Many tests run a table of cases and then a few
 * single calls on one list, where each expected value depends on the calls before it. Logged lines
 * gather in a shared capture that TakeCapturedLines returns and empties, so a test drains it just
 * before the calls whose output it compares. Tests that allocate with new or malloc also show who
 * has to free the memory.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/b_list.h"
#include "framework/b_list_ex.h"
#include "framework/file_utils.h"
#include "framework/last_error.h"
#include "framework/sized_array.h"
#include "framework/text_facade.h"
#include "framework/vp_linked_list.h"
#include "framework/vp_list.h"
#include "framework/vpi_list.h"
#include "framework/vpt_list.h"
#include "framework/word_vector.h"
#include "tests/support/temp_dir.h"

namespace orvel {
namespace {

// Only the addresses matter, the ints are never read. Obj's argument must stay below 16, and
// Obj(0) is a real address, so it can be told from an empty slot's null.
int gObjects[16];
void* Obj(int n) { return &gObjects[n]; }

// The ids of every slot in index order, parted by spaces. An empty slot shows as 0, so the string
// gives the layout as well as the contents.
std::string Ids(const CVPIList& list) {
  std::string s;
  for (int i = 0; i < list.GetCount(); ++i) s += (i ? " " : "") + std::to_string(list.GetIDAt(i));
  return s;
}

using Lines = std::vector<std::string>;

// With capacity 10 and base 4 the ring covers indexes 4 to 9. Ids 1 to 6 fill it, id 7 wraps to
// index 4 over id 1, and the cursor moves on to 5.
TEST(CVPIList, RingWithABase) {
  CVPIList list;
  ASSERT_EQ(list.Init(10, 4), 1);
  for (std::uint16_t id = 1; id <= 7; ++id) EXPECT_EQ(list.AddRing(id, Obj(id)), 1);
  EXPECT_EQ(Ids(list), "0 0 0 0 7 2 3 4 5 6");
  EXPECT_EQ(list.GetCursor(), 5);
  EXPECT_EQ(list.GetAt(4), Obj(7));

  // AddFree takes only slots from the base up; the ones below are SetAt's.
  CVPIList free;
  ASSERT_EQ(free.Init(10, 4), 1);
  for (std::uint16_t id = 1; id <= 6; ++id) EXPECT_EQ(free.AddFree(id, Obj(id)), 1);
  EXPECT_EQ(free.AddFree(7, Obj(7)), 0);
  EXPECT_EQ(Ids(free), "0 0 0 0 1 2 3 4 5 6");
  EXPECT_EQ(free.SetAt(0, 40000, Obj(8)), 1);
  EXPECT_EQ(free.GetByID(40000), Obj(8));  // ids are unsigned 16-bit
  EXPECT_EQ(free.SetAt(10, 1, Obj(1)), 0);
  EXPECT_EQ(free.SetAt(-1, 1, Obj(1)), 0);
}

// The steps run on one list, so each row starts from the slots and cursor the row above left.
// Append writes at the cursor and stops at the capacity. AddFree searches from the cursor and
// wraps to the base, but fails at once while the cursor stands at the capacity, even with index 2
// empty. AddRing brings the cursor back. In the last row the search starts at 3, finds it taken,
// wraps to 1, which was just emptied, and leaves the cursor at 2.
TEST(CVPIList, AddFreeAfterAppend) {
  CVPIList list;
  ASSERT_EQ(list.Init(4, 1), 1);
  enum Op { kAppend, kAddFree, kAddRing, kRemove };
  struct Step {
    Op op;
    int arg;  // id, or index for kRemove
    int result;
    const char* ids;
    int cursor;
  } steps[] = {
      {kAppend, 1, 1, "0 1 0 0", 2},
      {kAppend, 2, 1, "0 1 2 0", 3},
      {kAppend, 3, 1, "0 1 2 3", 4},
      {kAppend, 4, 0, "0 1 2 3", 4},   // no wrap
      {kAddFree, 5, 0, "0 1 2 3", 4},  // the cursor stands at the capacity
      {kRemove, 2, 1, "0 1 0 3", 4},
      {kRemove, 2, 1, "0 1 0 3", 4},   // already empty
      {kRemove, 4, 0, "0 1 0 3", 4},
      {kAddFree, 6, 0, "0 1 0 3", 4},
      {kAddRing, 7, 1, "0 7 0 3", 2},  // the ring starts again at the base
      {kAddFree, 8, 1, "0 7 8 3", 3},
      {kAddFree, 9, 0, "0 7 8 3", 3},  // one round from the cursor, none free
      {kRemove, 1, 1, "0 0 8 3", 3},
      {kAddFree, 9, 1, "0 9 8 3", 2},
  };
  for (const Step& s : steps) {
    int r = 0;
    switch (s.op) {
      case kAppend: r = list.Append(s.arg, Obj(s.arg)); break;
      case kAddFree: r = list.AddFree(s.arg, Obj(s.arg)); break;
      case kAddRing: r = list.AddRing(s.arg, Obj(s.arg)); break;
      case kRemove: r = list.RemoveAt(s.arg); break;
    }
    EXPECT_EQ(r, s.result) << s.ids;
    EXPECT_EQ(Ids(list), s.ids);
    EXPECT_EQ(list.GetCursor(), s.cursor) << s.ids;
  }
}

// GetByID remembers its last hit, so a change to that slot must not leave the old pointer to be
// returned. Each case makes one kind of change after a lookup of id 5 and looks it up again.
TEST(CVPIList, LookupCacheIsDroppedOnStore) {
  struct Case {
    const char* name;
    void (*change)(CVPIList&);
    void* expected;  // GetByID(5) afterwards
  } cases[] = {
      {"nothing", [](CVPIList&) {}, Obj(1)},
      {"SetAt same slot", [](CVPIList& l) { l.SetAt(1, 5, Obj(2)); }, Obj(2)},
      {"SetAt other id into slot", [](CVPIList& l) { l.SetAt(1, 6, Obj(2)); }, nullptr},
      {"RemoveAt", [](CVPIList& l) { l.RemoveAt(1); }, nullptr},
      {"AddRing elsewhere", [](CVPIList& l) { l.AddRing(8, Obj(3)); }, Obj(1)},
      {"AddRing wraps over it", [](CVPIList& l) { l.AddRing(8, Obj(3)); l.AddRing(9, Obj(4)); }, nullptr},
      {"Grow", [](CVPIList& l) { l.Grow(2); }, Obj(1)},
      {"Grow then replace", [](CVPIList& l) { l.Grow(2); l.SetAt(1, 5, Obj(4)); }, Obj(4)},
      {"other slot", [](CVPIList& l) { l.SetAt(2, 7, Obj(5)); }, Obj(1)},
  };
  for (const Case& c : cases) {
    CVPIList list;
    ASSERT_EQ(list.Init(3, 1), 1);
    ASSERT_EQ(list.AddRing(5, Obj(1)), 1);  // index 1
    // This lookup is needed for the test to mean anything: without it nothing is cached, and a
    // stale cache entry could not show.
    ASSERT_EQ(list.GetByID(5), Obj(1));     // now cached
    c.change(list);
    EXPECT_EQ(list.GetByID(5), c.expected) << c.name;
  }
  CVPIList list;
  ASSERT_EQ(list.Init(3, 0), 1);
  // Id 0 also marks empty slots, so GetByID refuses it even though a pointer is stored here.
  // FindPos does accept 0 and gives the first such slot, index 0, not index 2 where the pointer
  // is.
  list.SetAt(2, 0, Obj(1));
  EXPECT_EQ(list.GetByID(0), nullptr);  // id 0 is never found
  int index = -1;
  EXPECT_EQ(list.FindPos(0, &index), 1);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(list.GetByID(9), nullptr);
}

TEST(CVPIList, InitGrowAndSearches) {
  struct Case {
    int capacity, base, result;
    const char* error;
  } cases[] = {
      {4, 0, 1, ""},
      {4, 3, 1, ""},
      {4, 4, 0, "CVPIList::Init: Invalid capacity 4 or base 4"},
      {4, -1, 0, "CVPIList::Init: Invalid capacity 4 or base -1"},
      {0, 0, 0, "CVPIList::Init: Invalid capacity 0 or base 0"},
      {-3, 0, 0, "CVPIList::Init: Invalid capacity -3 or base 0"},
  };
  for (const Case& c : cases) {
    CVPIList list;
    // Cleared for each case, so an accepted Init is seen to leave no message and a refused one
    // cannot pass on the text of the case before.
    gLastError[0] = '\0';
    EXPECT_EQ(list.Init(c.capacity, c.base), c.result);
    EXPECT_STREQ(gLastError, c.error);
    EXPECT_EQ(list.GetCount(), c.result ? c.capacity : 0);
    if (c.result) continue;
    // A refused list takes nothing.
    EXPECT_EQ(list.AddRing(1, Obj(1)), 0);
    EXPECT_EQ(list.AddFree(2, Obj(2)), 0);
    EXPECT_EQ(list.Append(3, Obj(3)), 0);
    EXPECT_EQ(list.SetAt(0, 3, Obj(3)), 0);
  }

  CVPIList list;
  ASSERT_EQ(list.Init(3, 0), 1);
  list.SetAt(0, 7, Obj(1));
  list.SetAt(2, 7, Obj(2));
  // Grow adds its argument to the capacity, here 3 + 2, and keeps the old slots at their indexes.
  // A step of 0 is refused.
  ASSERT_EQ(list.Grow(2), 1);
  EXPECT_EQ(Ids(list), "7 0 7 0 0");
  EXPECT_EQ(list.Grow(0), 0);
  int index = -1;
  // The start is a zero-based index. Id 7 stands at 0 and 2, so from 1 the forward search finds 2
  // and the backward one finds 0. From 3 there is no match, which fails without being an invalid
  // start.
  EXPECT_EQ(list.GetPosLSForward(7, &index, 1), 1);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(list.GetPosLSBackward(7, &index, 1), 1);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(list.GetPosLSForward(7, &index, 3), 0);
  TakeCapturedLines();
  EXPECT_EQ(list.GetPosLSForward(7, &index, 5), 0);
  EXPECT_EQ(list.GetPosLSBackward(7, &index, -1), 0);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"DBG (CVPIList::GetPosLSForward): Invalid start position 5",
                                        "DBG (CVPIList::GetPosLSForward): Invalid start position -1"}));
}

// Get and Set count positions from 1, GetByIndex from 0. The error lines print the zero-based
// index, so position 0 is reported as -1 and position 3 of a list of two as 2.
TEST(CVPList, PositionsAndGrowth) {
  CVPList list;
  ASSERT_EQ(list.Init(2), 1);
  TakeCapturedLines();
  EXPECT_EQ(list.Get(0), nullptr);
  EXPECT_EQ(list.Get(3), nullptr);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"ERROR (CVPList::Get): Position out of range: -1",
                                        "ERROR (CVPList::Get): Position out of range: 2"}));
  EXPECT_EQ(list.Set(1, Obj(1)), 1);
  EXPECT_EQ(list.Set(3, Obj(1)), 0);
  EXPECT_EQ(list.GetByIndex(0), Obj(1));
  EXPECT_EQ(list.GetByIndex(2), nullptr);
  int pos = 0;
  EXPECT_EQ(list.AddFree(&pos, Obj(2)), 1);
  EXPECT_EQ(pos, 2);
  EXPECT_EQ(list.AddFree(&pos, Obj(3)), 0);
  EXPECT_EQ(list.AddGrow(&pos, Obj(3), 0), 0);  // a full list with no step fails
  EXPECT_EQ(list.AddGrow(&pos, Obj(3), 3), 1);
  EXPECT_EQ(pos, 3);
  EXPECT_EQ(list.GetCount(), 5);  // by exactly the step
  EXPECT_EQ(list.Get(2), Obj(2));
  // Positions 4 and 5 are still free after the last growth, so the step of 3 is not used and the
  // count stays 5.
  EXPECT_EQ(list.AddGrow(&pos, Obj(4), 3), 1);
  EXPECT_EQ(pos, 4);
  EXPECT_EQ(list.GetCount(), 5);
  // A refused Init does not keep the old list: the five slots are gone afterwards.
  EXPECT_EQ(list.Init(-1), 0);
  EXPECT_EQ(list.GetCount(), 0);

  CVPList owned;
  owned.Init(3);
  owned.Set(1, new std::string("a"));
  owned.Set(3, new std::string("c"));
  // The slots hold untyped pointers, so the caller has to name the type for the strings to be
  // destroyed properly. Position 2 was left empty on purpose, as empty slots must be passed over.
  owned.FreeContents<std::string>();
  EXPECT_EQ(owned.GetCount(), 0);
}

TEST(SizedArrays, AllocAndFreeingLists) {
  CSizedArray array;
  auto* block = static_cast<std::uint32_t*>(array.Alloc(4, sizeof(std::uint32_t)));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(array.GetCount(), 4);
  EXPECT_EQ(block[3], 0u);
  // A request for no elements gives null and also resets the count, so the array no longer reports
  // its earlier four.
  EXPECT_EQ(array.Alloc(0, 4), nullptr);
  EXPECT_EQ(array.GetCount(), 0);

  // The list and the arrays in it are made with new and never deleted here: the freeing function
  // takes both over. Position 2 stays empty to cover a gap in the list.
  auto* list = new CVPList;
  list->Init(3);
  for (int p : {1, 3}) {
    auto* a = new CSizedArray;
    a->Alloc(p, 2);
    list->Set(p, a);
  }
  FreeCVPListSizedArrays(list);  // the sanitizer build checks nothing leaks
  auto* ilist = new CVPIList;
  ilist->Init(2, 0);
  auto* a = new CSizedArray;
  a->Alloc(8, 1);
  ilist->AddFree(1, a);
  FreeCVPIListSizedArrays(ilist);
  FreeCVPListSizedArrays(nullptr);
}

// Any int can be a type, -1 included. GetType answers 0 for a position out of range, so 0 alone
// does not tell a missing slot from one stored with type 0.
TEST(CVPTList, TypedSlots) {
  CVPTList list;
  ASSERT_EQ(list.Init(2), 1);
  int pos = 0;
  EXPECT_EQ(list.Add(&pos, Obj(1), 17), 1);
  EXPECT_EQ(pos, 1);
  EXPECT_EQ(list.Set(2, Obj(2), -1), 1);
  EXPECT_EQ(list.Add(&pos, Obj(3), 1), 0);
  EXPECT_EQ(list.Get(2), Obj(2));
  EXPECT_EQ(list.GetType(2), -1);
  EXPECT_EQ(list.GetType(3), 0);
  EXPECT_EQ(list.Get(0), nullptr);
  EXPECT_EQ(list.Set(0, Obj(1), 1), 0);
}

TEST(CBList, BytesAndDWordBounds) {
  CBList list;
  ASSERT_EQ(list.Init(8), 1);
  struct Case {
    int position;
    int result;
  } cases[] = {{0, 0}, {1, 1}, {5, 1}, {6, 0}, {8, 0}, {-3, 0}};
  // Positions count from 1 and a value takes four bytes, so the last valid start in a list of 8 is
  // 5, using bytes 5 to 8. Position 6 would need a ninth byte.
  for (const Case& c : cases) {
    std::uint32_t value = 0;
    EXPECT_EQ(list.SetDWord(c.position, 0x11223344u), c.result) << c.position;
    EXPECT_EQ(list.GetDWord(c.position, &value), c.result) << c.position;
    if (c.result) {
      EXPECT_EQ(value, 0x11223344u);
    }
  }
  // Low byte first.
  std::uint8_t b = 0;
  ASSERT_EQ(list.Get(5, &b), 1);
  EXPECT_EQ(b, 0x44);
  ASSERT_EQ(list.Get(8, &b), 1);
  EXPECT_EQ(b, 0x11);
  EXPECT_EQ(list.Set(9, 1), 0);
  EXPECT_EQ(list.Get(0, &b), 0);
  // Three bytes cannot hold a four-byte value, so even position 1 is refused.
  CBList small;
  small.Init(3);
  std::uint32_t value = 0;
  EXPECT_EQ(small.GetDWord(1, &value), 0);
}

// Bytes that are 0 are left out, which is why position 1 has no line, and an empty line closes the
// list. With the second argument 1 the bits follow, highest first: 5 is 4 + 1, 129 is 128 + 1.
TEST(CBList, Display) {
  CBList list;
  list.Init(3);
  list.Set(2, 5);
  list.Set(3, 0x81);
  TakeCapturedLines();
  DisplayBList(&list, 0);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"2: 5", "3: 129", ""}));
  DisplayBList(&list, 1);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"2: 5 (0 0 0 0 0 1 0 1)", "3: 129 (1 0 0 0 0 0 0 1)", ""}));
  DisplayBList(nullptr, 1);
  EXPECT_EQ(TakeCapturedLines(), Lines{"None!"});
}

// The first number is the size, from 1 to 255, and the values follow. Missing values stay 0,
// surplus ones refuse the whole list. 300 is stored as 300 - 256 = 44. Cut to 16 bits, 65539 would
// become 3 and match its three values, so that row would load if the size were narrowed before the
// check.
TEST(CBListEx, LoadSizesAndOverrun) {
  test::TempDir dir;
  struct Case {
    const char* content;
    int result;
    int count;
    int third;  // the byte at index 2
    Lines lines;
  } cases[] = {
      {"3 1 2 300\n", 1, 3, 44, {}},  // a value keeps its low byte
      {"3 1\n", 1, 3, 0, {}},
      {"255 1\n", 1, 255, 0, {}},
      {"0 1\n", 0, 0, 0, {"ERROR (LoadCreateBListExOpenFile): Size out of range (0)"}},
      {"256 1\n", 0, 0, 0, {"ERROR (LoadCreateBListExOpenFile): Size out of range (256)"}},
      // A size past a word is refused as read, never wrapped into range.
      {"65539 1 2 3\n", 0, 0, 0, {"ERROR (LoadCreateBListExOpenFile): Size out of range (65539)"}},
      {"x\n", 0, 0, 0, {"ERROR (LoadCreateBListExOpenFile): Size out of range (0)"}},
      {"2 1 2 3\n", 0, 0, 0, {"ERROR (LoadCreateBListExOpenFile): List exceeds declared size"}},
  };
  for (const Case& c : cases) {
    dir.Write("b.dat", c.content);
    std::FILE* f = FOpenChecked("b.dat", "r");
    ASSERT_NE(f, nullptr);
    CBListEx* list = nullptr;
    TakeCapturedLines();
    EXPECT_EQ(LoadCreateBListExOpenFile(f, &list), c.result) << c.content;
    // The loader reads from a file the caller opened and leaves it open, so closing it is up to
    // the caller, after a refusal too.
    std::fclose(f);
    EXPECT_EQ(TakeCapturedLines(), c.lines) << c.content;
    EXPECT_EQ(list ? list->GetCount() : 0, c.count) << c.content;
    if (list) {
      EXPECT_EQ(list->Contains(1), 1);
      EXPECT_EQ(list->Contains(7), 0);
      EXPECT_EQ(list->GetAt(2), c.third) << c.content;
    }
    // A loaded list belongs to the caller. After a refusal the pointer is still null, which delete
    // accepts.
    delete list;
  }
  CBListEx* list = nullptr;
  EXPECT_EQ(LoadCreateBListExOpenFile(nullptr, &list), 0);
  EXPECT_EQ(TakeCapturedLines(), Lines{"ERROR (LoadCreateBListExOpenFile): Missing param(s)"});
}

// When room is short, the capacity grows by the amount asked for or by 8, whichever is more.
// Reserving 3 gives 8, and 20 more gives 8 + 20 = 28, while 5 after 3 still fits in the 8.
TEST(CWORDVector, Growth) {
  struct Case {
    std::vector<int> reserves;
    int capacity;
  } cases[] = {
      {{3}, 8}, {{20}, 20}, {{8}, 8}, {{9}, 9}, {{3, 5}, 8}, {{3, 20}, 28}, {{0}, 0},
  };
  for (const Case& c : cases) {
    CWORDVector v;
    for (int n : c.reserves) EXPECT_EQ(v.Reserve(n), 1);
    EXPECT_EQ(v.GetCapacity(), c.capacity);
  }
  CWORDVector v;
  // The ninth value does not fit in the first 8 places, so the capacity goes to 16. The three
  // values added below make 12 and need no further growth.
  for (std::uint16_t i = 1; i <= 9; ++i) ASSERT_EQ(v.Add(i * 1000), 1);
  EXPECT_EQ(v.GetCount(), 9);
  EXPECT_EQ(v.GetCapacity(), 16);
  EXPECT_EQ(v.GetAt(8), 9000);
  EXPECT_EQ(v.Contains(65000), 0);
  const std::uint16_t more[] = {65000, 1, 2};
  ASSERT_EQ(v.AddN(more, 3), 1);
  EXPECT_EQ(v.Contains(65000), 1);
  EXPECT_EQ(v.GetCount(), 12);
  EXPECT_EQ(v.GetCapacity(), 16);
  EXPECT_EQ(v.Reserve(40000), 0);  // past the 16-bit sizes
  EXPECT_EQ(v.GetCount(), 12);

  auto* values = static_cast<std::uint16_t*>(std::malloc(2 * sizeof(std::uint16_t)));
  values[0] = 4;
  values[1] = 5;
  CWORDVector attached;
  // The vector takes the malloc block over, so the test does not free it. Adding a third value
  // grows it from 2 to 2 + 8 = 10 places and must keep the two values already there.
  attached.Attach(values, 2, 2);
  EXPECT_EQ(attached.Contains(5), 1);
  ASSERT_EQ(attached.Add(6), 1);
  EXPECT_EQ(attached.GetCapacity(), 10);
  EXPECT_EQ(attached.GetAt(0), 4);
  EXPECT_EQ(attached.GetAt(2), 6);
}

TEST(LinkedLists, PositionsAndIds) {
  CVPLinkedList list;
  EXPECT_EQ(list.GetLast(), nullptr);
  EXPECT_EQ(list.AddHead(Obj(2)), 1);
  EXPECT_EQ(list.AddHead(Obj(1)), 1);
  // AddPos inserts behind the given node, and with a null node at the head. The list goes from 1 2
  // to 1 2 4, then 1 2 3 4, then 0 1 2 3 4. Inserting before an existing node works but logs a
  // warning.
  EXPECT_EQ(list.AddPos(Obj(4), list.GetLast()), 1);  // append
  TakeCapturedLines();
  EXPECT_EQ(list.AddPos(Obj(3), list.GetHead()->next), 1);  // between 2 and 4
  EXPECT_EQ(TakeCapturedLines(), Lines{"WARNING (CVPLinkedList::AddPos): Next exists"});
  EXPECT_EQ(list.AddPos(Obj(0), nullptr), 1);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(list.GetAt(i), Obj(i));
  EXPECT_EQ(list.GetAt(5), nullptr);
  // A negative index removes the head. The later indexes count in the shortened list: 1 2 3 4 has
  // Obj(3) at 2, and the remaining three nodes have nothing at 3.
  EXPECT_EQ(list.RemoveAt(-2), Obj(0));
  EXPECT_EQ(list.RemoveAt(2), Obj(3));
  EXPECT_EQ(list.RemoveAt(3), nullptr);
  EXPECT_EQ(list.GetLast()->pointer, Obj(4));
  list.RemoveAll();
  EXPECT_EQ(list.GetAt(0), nullptr);

  CVPILinkedList ids;
  ids.Add(7, Obj(1));
  ids.Add(65535, Obj(2));
  ids.Add(7, Obj(3));
  // Ids may repeat, and Remove takes the oldest match only. That leaves 65535 at the head and the
  // second 7 behind it.
  EXPECT_EQ(ids.Remove(7), Obj(1));
  EXPECT_EQ(ids.Remove(8), nullptr);
  EXPECT_EQ(ids.GetHead()->id, 65535);
  // DetachAll empties the list and hands its nodes to the caller, who must free the chain. The
  // objects they point to are static and must not be freed with it.
  CVPILinkedListNode* chain = ids.DetachAll();
  EXPECT_EQ(ids.GetHead(), nullptr);
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ(chain->next->pointer, Obj(3));
  EXPECT_EQ(chain->next->next, nullptr);
  FreeVPILinkedListChain(chain);
}

}  // namespace
}  // namespace orvel
