/*
 * Exercises two doubly linked lists of item pointers, CMNEXList and CPList, and the CListWalk that
 * iterates over either. Most tests build a list from ints they own, change it, and compare the
 * forward and backward order with the count. Removing a node hands the item back or leaves it
 * alone, while DeleteAll also destroys the items. Further tests cover changes made from an item's
 * destructor, from a second thread, and by a walker on the node it stands on.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "foundation/common/ListWalk.h"
#include "foundation/common/MNEXList.h"
#include "foundation/common/PList.h"

using COMMON_EX::CMNEXList;

namespace {

// Records the order in which items are destroyed.
struct TracedItem {
  TracedItem(int id, std::vector<int>& log) : id(id), log(log) {}
  virtual ~TracedItem() { log.push_back(id); }
  int id;
  std::vector<int>& log;
};

// Follows the raw links without a CListWalk, so call it only while no other thread changes the
// list.
template <typename List>
std::vector<int> Ids(const List& list) {
  std::vector<int> ids;
  for (auto* node = list.GetHead(); node; node = node->pNext) ids.push_back(*node->pItem);
  return ids;
}

// Follows pPrev from the tail; a wrong back link would go unnoticed in the forward order alone.
template <typename List>
std::vector<int> IdsBackwards(const List& list) {
  std::vector<int> ids;
  for (auto* node = list.GetTail(); node; node = node->pPrev) ids.push_back(*node->pItem);
  return ids;
}

}  // namespace

TEST(MNEXList, InsertingAtTheEndsBehavesAsAddingThere) {
  int a = 1, b = 2, c = 3, d = 4;
  CMNEXList<int> list;
  auto* only = list.AddTail(&b);
  list.InsertBefore(only, &a);  // at the head: as AddHead
  list.InsertAfter(list.GetTail(), &d);  // at the tail: as AddTail
  list.InsertAfter(list.GetHead()->pNext, &c);
  EXPECT_EQ(Ids(list), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(IdsBackwards(list), (std::vector<int>{4, 3, 2, 1}));
  EXPECT_EQ(list.GetCount(), 4);
  // Without a position there is nowhere to insert: the result is null and the count stays at 4.
  EXPECT_EQ(list.InsertBefore(nullptr, &a), nullptr);
  EXPECT_EQ(list.GetCount(), 4);
}

TEST(MNEXList, RemovingKeepsItemsAliveAndTheLinksWhole) {
  int a = 1, b = 2, c = 3;
  CMNEXList<int> list;
  EXPECT_EQ(list.RemoveHead(), nullptr);
  EXPECT_EQ(list.RemoveTail(), nullptr);
  EXPECT_EQ(list.GetCount(), 0);

  list.AddTail(&a);
  auto* middle = list.AddTail(&b);
  list.AddTail(&c);
  // Only the node leaves the list. The items here are local ints, so the list must not delete
  // them.
  list.RemoveAt(middle);
  EXPECT_EQ(Ids(list), (std::vector<int>{1, 3}));
  EXPECT_EQ(IdsBackwards(list), (std::vector<int>{3, 1}));
  EXPECT_EQ(list.RemoveTail(), &c);
  EXPECT_EQ(list.RemoveHead(), &a);
  EXPECT_EQ(list.GetHead(), nullptr);
  EXPECT_EQ(list.GetTail(), nullptr);
}

TEST(MNEXList, SpareListHoldsAtMostTenNodes) {
  std::vector<int> items(15);
  CMNEXList<int> list;
  for (int& item : items) list.AddTail(&item);
  for (int i = 0; i < 15; ++i) list.RemoveHead();
  EXPECT_EQ(list.GetCount(), 0);
  // Of the 15 emptied nodes 10 are kept for reuse and the other 5 are freed.
  EXPECT_EQ(list.GetSpareCount(), 10);
}

TEST(MNEXList, DeleteAllDestroysFromTheLastItem) {
  std::vector<int> destroyed;
  CMNEXList<TracedItem> list;
  // The items are on the heap because DeleteAll deletes them; each writes its id into the log as
  // it goes.
  for (int id = 1; id <= 3; ++id) list.AddTail(new TracedItem(id, destroyed));
  list.DeleteAll();
  EXPECT_EQ(destroyed, (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(list.GetCount(), 0);
}

TEST(MNEXList, ConcurrentChangesKeepCountAndLinksConsistent) {
  constexpr int kPerThread = 2000;
  std::vector<int> items(4 * kPerThread);
  CMNEXList<int> list;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        // Odd threads add at the head and even ones at the tail, so both ends are contended. Each
        // thread uses its own slice of items, from t * kPerThread on.
        if (t % 2) list.AddHead(&items[t * kPerThread + i]); else list.AddTail(&items[t * kPerThread + i]);
        if (i % 3 == 0) list.RemoveHead();
      }
    });
  for (auto& thread : threads) thread.join();
  // Both directions must agree with the count: a lost update could break one chain and leave the
  // other whole.
  EXPECT_EQ(static_cast<int>(Ids(list).size()), list.GetCount());
  EXPECT_EQ(static_cast<int>(IdsBackwards(list).size()), list.GetCount());
}

TEST(PList, ChangesAndTheOwnersCursor) {
  int a = 1, b = 2, c = 3, d = 4;
  CPList<int> list;
  auto* second = list.AddTail(&b);
  ASSERT_NE(list.AddHead(&a), nullptr);
  ASSERT_NE(list.InsertAfter(second, &d), nullptr);
  ASSERT_NE(list.InsertBefore(list.GetTail(), &c), nullptr);
  EXPECT_EQ(Ids(list), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(IdsBackwards(list), (std::vector<int>{4, 3, 2, 1}));
  EXPECT_EQ(list.InsertAfter(nullptr, &a), nullptr);

  std::vector<int> walked;
  // Puts the list's own cursor on the head. Each GetNext returns an item and steps on; past the
  // tail it returns null, and does so again when asked once more.
  list.MoveFirst();
  while (int* item = list.GetNext()) walked.push_back(*item);
  EXPECT_EQ(walked, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(list.GetNext(), nullptr);

  list.RemoveAt(second);
  EXPECT_EQ(list.RemoveHead(), &a);
  EXPECT_EQ(list.RemoveTail(), &d);
  EXPECT_EQ(Ids(list), (std::vector<int>{3}));
  list.RemoveAll();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.RemoveHead(), nullptr);
}

// An item whose destructor tries to change the list it is being deleted from: the busy
// flag turns that re-entrant change into a call without effect.
struct ReentrantItem {
  explicit ReentrantItem(CPList<ReentrantItem>& owner) : owner(owner) {}
  // Runs while DeleteAll is still at work, so AddTail is expected to return null. The result goes
  // into a static because the item itself is gone when the test looks.
  virtual ~ReentrantItem() { addedDuringDelete = owner.AddTail(this); }
  CPList<ReentrantItem>& owner;
  static inline CPList<ReentrantItem>::tagNode* addedDuringDelete = nullptr;
};

TEST(PList, ReentrantChangeDuringDeleteAllHasNoEffect) {
  CPList<ReentrantItem> list;
  ASSERT_NE(list.AddTail(new ReentrantItem(list)), nullptr);
  ASSERT_NE(list.AddTail(new ReentrantItem(list)), nullptr);
  EXPECT_TRUE(list.DeleteAll());
  EXPECT_EQ(ReentrantItem::addedDuringDelete, nullptr);
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_FALSE(list.IsBusy());
  auto* again = new ReentrantItem(list);
  EXPECT_NE(list.AddTail(again), nullptr);  // usable again once the change is over
  // RemoveAll lets go of the node without deleting the item, which leaves the test free to delete
  // it itself.
  EXPECT_TRUE(list.RemoveAll());
  delete again;  // its destructor adds it once more; the list's own end frees that node
}

// The item a refused change was offered stays the caller's: AdoptTail leaves it in place.
struct AdoptingItem {
  explicit AdoptingItem(CPList<AdoptingItem>& owner) : owner(owner) {}
  virtual ~AdoptingItem() {
    // A quiet item offers nothing. Without this stop, the destructor of every offered item would
    // make and offer another one, without end.
    if (quiet) return;
    auto offered = std::make_unique<AdoptingItem>(owner, nullptr);
    // Both halves count: the list returned no node, and the pointer still holds the item, which is
    // then destroyed at the end of this scope.
    refusedStillOwned = owner.AdoptTail(offered) == nullptr && offered != nullptr;
  }
  // The unused nullptr argument only selects this constructor, which makes a quiet item.
  AdoptingItem(CPList<AdoptingItem>& owner, std::nullptr_t) : owner(owner), quiet(true) {}
  CPList<AdoptingItem>& owner;
  bool quiet = false;
  static inline bool refusedStillOwned = false;
};

TEST(PList, RefusedAdoptionLeavesTheItemWithTheCaller) {
  CPList<AdoptingItem> list;
  auto item = std::make_unique<AdoptingItem>(list);
  // AdoptTail takes the unique_ptr by reference and empties it only when the list accepts the
  // item.
  ASSERT_NE(list.AdoptTail(item), nullptr);
  EXPECT_EQ(item, nullptr);
  EXPECT_TRUE(list.DeleteAll());
  EXPECT_TRUE(AdoptingItem::refusedStillOwned);
  EXPECT_EQ(list.GetCount(), 0);
}

// Changes from two threads wait for each other instead of being refused.
TEST(PList, ChangesFromTwoThreadsAreNeverRefused) {
  constexpr int kPerThread = 3000;
  std::vector<int> items(2 * kPerThread);
  CPList<int> list;
  std::atomic<int> refused{0};
  auto add = [&](int first) {
    for (int i = 0; i < kPerThread; ++i) {
      if (!list.AddTail(&items[first + i])) ++refused;
      // Each thread has added four more items before each of its removals, so the list cannot be
      // empty here and a null result can only mean a refusal.
      if (i % 4 == 3 && !list.RemoveHead()) ++refused;
    }
  };
  std::thread worker(add, kPerThread);
  add(0);
  worker.join();
  EXPECT_EQ(refused.load(), 0);
  // Each thread adds 3000 and removes 3000 / 4 = 750, which leaves 2 * 2250 = 4500.
  EXPECT_EQ(list.GetCount(), 2 * kPerThread - 2 * (kPerThread / 4));
  EXPECT_EQ(static_cast<int>(Ids(list).size()), list.GetCount());
}

// A walker that removes the node it stands on steps on to that node's successor, never into
// the removed nodes; nodes removed during a walk are kept until it ends.
TEST(MNEXList, RemovingTheCurrentNodeDuringAWalkStepsOnIntoTheList) {
  std::vector<int> items{1, 2, 3, 4, 5};
  CMNEXList<int> list;
  for (int& item : items) list.AddTail(&item);
  auto* spareOnly = list.AddTail(&items[0]);
  list.RemoveAt(spareOnly);  // a spare node the walk must never reach

  auto* second = list.GetHead()->pNext;
  list.RemoveAt(second);
  // The removed node keeps its forward link to item 3. A walker standing on it needs that link to
  // get back into the list.
  ASSERT_NE(second->pNext, nullptr);
  EXPECT_EQ(*second->pNext->pItem, 3);

  std::vector<int> walked;
  {
    // The inner block limits the life of the walk, since its end is what releases the nodes held
    // for it.
    CListWalk walk(list);
    for (auto it = walk.begin(); it != walk.end(); ++it) {
      walked.push_back(**it);
      list.RemoveAt(it.GetNode());
    }
    // Two nodes were spare before the walk, and the four removed during it make 6.
    EXPECT_EQ(list.GetSpareCount(), 6);
  }
  EXPECT_EQ(walked, (std::vector<int>{1, 3, 4, 5}));
  EXPECT_EQ(list.GetCount(), 0);
}

TEST(MNEXList, SparesBeyondTheLimitAreFreedWhenTheWalkEnds) {
  std::vector<int> items(15);
  CMNEXList<int> list;
  for (int& item : items) list.AddTail(&item);
  {
    CListWalk walk(list);
    for (int i = 0; i < 15; ++i) list.RemoveHead();
    // All 15 stay while the walk lives, beyond the usual limit of 10, because the walker could
    // still stand on one of them.
    EXPECT_EQ(list.GetSpareCount(), 15);
  }
  EXPECT_EQ(list.GetSpareCount(), 10);
}

namespace {

// The UI thread walks while a worker adds and removes: every walk sees whole links, as many
// items as the count says, and only live items.
template <typename List>
void WalkWhileAWorkerChanges(List& list, std::vector<int>& items) {
  std::atomic<bool> done{false};
  std::thread worker([&] {
    for (int round = 0; round < 400; ++round) {
      for (int i = 0; i < 8; ++i) ASSERT_NE(list.AddTail(&items[static_cast<std::size_t>(i)]), nullptr);
      for (int i = 0; i < 8; ++i) EXPECT_NE(list.RemoveHead(), nullptr);
    }
    done = true;
  });
  int walks = 0;
  // The second condition guarantees one walk even if the worker finishes before this loop starts.
  while (!done || walks == 0) {
    CListWalk walk(list);
    int seen = 0;
    for (int* item : walk) {
      ASSERT_NE(item, nullptr);
      EXPECT_GE(*item, 0);
      EXPECT_LT(*item, 8);
      ++seen;
    }
    // Read while the walk still lives; after its end the worker could change the list between the
    // walk and this count.
    EXPECT_EQ(seen, list.GetCount());
    ++walks;
  }
  worker.join();
  EXPECT_EQ(list.GetCount(), 0);
}

}  // namespace

TEST(OwnedListsThreads, AWalkIsUndisturbedByAWorkersChanges) {
  // The values are 0 to 7 so that the range check in the walk can tell a live item from a stray
  // pointer.
  std::vector<int> items{0, 1, 2, 3, 4, 5, 6, 7};
  {
    CMNEXList<int> list;
    WalkWhileAWorkerChanges(list, items);
  }
  {
    CPList<int> list;
    WalkWhileAWorkerChanges(list, items);
  }
}
