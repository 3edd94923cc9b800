/*
 * Checks how the pointer lists grow, what order a delete leaves behind and how buffers are used
 * again. TQuickList holds pointers supplied by the caller, while TBufList hands out buffers of its
 * own through NewItem. In both, capacity and count are tied: cutting the capacity below the count
 * drops items.
 */
#include "ui/base/quick_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace orv {
namespace {

// Copies only the first Count entries, so comparing the result checks length and order together.
std::vector<void*> Contents(TCustomQuickList& List) {
  return std::vector<void*>(List.Items(), List.Items() + List.Count());
}

TEST(QuickLists, GrowBySixteenThenByAQuarter) {
  TQuickList list;
  int dummy = 0;
  for (int i = 0; i < 16; ++i) list.Add(&dummy);
  EXPECT_EQ(list.Capacity(), 16);
  list.Add(&dummy);
  // A quarter of 16 is only 4, so the step stays at 16. From 64 on the quarter decides: 64 + 16 =
  // 80, then 80 + 20 = 100.
  EXPECT_EQ(list.Capacity(), 32);
  while (list.Count() < 64) list.Add(&dummy);
  EXPECT_EQ(list.Capacity(), 64);
  list.Add(&dummy);
  EXPECT_EQ(list.Capacity(), 80);
  while (list.Count() < 81) list.Add(&dummy);
  EXPECT_EQ(list.Capacity(), 100);
}

TEST(QuickLists, OrderedDeletesShiftAndUnorderedOnesMoveTheLastItem) {
  int a = 0, b = 0, c = 0;
  TQuickList ordered(true);
  TQuickList unordered(false);
  for (auto* list : {&ordered, &unordered})
    for (int* item : {&a, &b, &c}) list->Add(item);
  ordered.Delete(0);
  unordered.Delete(0);
  EXPECT_EQ(Contents(ordered), (std::vector<void*>{&b, &c}));
  // The last item fills the gap, so c comes before b; nothing else moves.
  EXPECT_EQ(Contents(unordered), (std::vector<void*>{&c, &b}));
  // Remove returns the index the item had, or -1 if it is not in the list.
  EXPECT_EQ(ordered.Remove(&c), 1);
  EXPECT_EQ(ordered.Remove(&c), -1);
  EXPECT_EQ(ordered.IndexOf(&b), 0);
  EXPECT_EQ(unordered.Pop(), &b);
  EXPECT_EQ(unordered.Count(), 1);
  // Lowering the capacity below the count takes the count with it.
  unordered.SetCapacity(0);
  EXPECT_EQ(unordered.Count(), 0);
}

TEST(QuickLists, BufListsReuseTheirDeletedBuffers) {
  for (const bool ordered : {true, false}) {
    TBufList list(8, ordered);
    void* first = list.NewItem();
    void* second = list.NewItem();
    void* third = list.NewItem();
    list.Delete(0);
    EXPECT_EQ(list.Count(), 2);
    // The deleted buffer is handed out again before a new one is made.
    EXPECT_EQ(list.NewItem(), first);
    std::vector<void*> held = Contents(list);
    // Sorted because the unordered list now holds third, second, first; only the set of buffers is
    // the same in both modes.
    std::sort(held.begin(), held.end());
    std::vector<void*> all{first, second, third};
    std::sort(all.begin(), all.end());
    EXPECT_EQ(held, all);
    if (ordered) {
      EXPECT_EQ(Contents(list), (std::vector<void*>{second, third, first}));
    }
    // Every buffer is its own: writing one leaves the others.
    static_cast<char*>(first)[7] = 1;
    // Byte 7 is the last of an 8-byte buffer, so buffers that overlapped would show it here.
    static_cast<char*>(second)[7] = 2;
    EXPECT_EQ(static_cast<char*>(first)[7], 1);
    list.SetCapacity(1);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Capacity(), 1);
  }
}

}  // namespace
}  // namespace orv
