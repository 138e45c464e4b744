/*
 * Exercises the array, list and map containers through their edge cases. Arrays are reached by
 * index and throw std::out_of_range for a bad one; lists and maps are walked with a POSITION,
 * which the reading call moves on through its reference and which becomes null at the end. Forward
 * and Backward collect a list from its two ends, so a test that compares both sees whether the
 * links agree in both directions.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/win/Collections.h"

namespace {

// GetNext returns the item at the position and moves the position on in the same call, so the loop
// has no step of its own. An empty list starts with null and gives an empty vector.
template <typename T>
std::vector<T> Forward(const CList<T>& list) {
  std::vector<T> items;
  for (POSITION position = list.GetHeadPosition(); position;) items.push_back(list.GetNext(position));
  return items;
}

template <typename T>
std::vector<T> Backward(const CList<T>& list) {
  std::vector<T> items;
  for (POSITION position = list.GetTailPosition(); position;) items.push_back(list.GetPrev(position));
  return items;
}

}  // namespace

TEST(Collections, ArrayInsertsRemovesAndChecksIndices) {
  CDWordArray ids;
  EXPECT_EQ(ids.GetData(), nullptr);
  EXPECT_EQ(ids.Add(10), 0);
  EXPECT_EQ(ids.Add(30), 1);
  ids.InsertAt(1, 20);
  ids.InsertAt(5, 60);  // past the end: the gap is filled with default values
  ASSERT_EQ(ids.GetSize(), 6);
  EXPECT_EQ(ids[3], 0u);
  EXPECT_EQ(ids.GetAt(5), 60u);

  // Takes out the two zeros that filled indices 3 and 4, leaving 10, 20, 30, 60 before the next
  // two lines edit the first two.
  ids.RemoveAt(3, 2);
  ids.ElementAt(0) += 1;
  ids.SetAt(1, 21);
  EXPECT_EQ(std::vector<DWORD>(ids.GetData(), ids.GetData() + ids.GetCount()), (std::vector<DWORD>{11, 21, 30, 60}));

  EXPECT_THROW(ids.GetAt(4), std::out_of_range);
  // Index 3 exists, but two items from there would pass the size of 4. The size check below shows
  // that a refused call removes nothing.
  EXPECT_THROW(ids.RemoveAt(3, 2), std::out_of_range);
  EXPECT_THROW(ids.InsertAt(-1, 0), std::out_of_range);
  EXPECT_EQ(ids.GetSize(), 4);

  ids.SetSize(2);
  EXPECT_EQ(ids.GetUpperBound(), 1);
  ids.RemoveAll();
  EXPECT_TRUE(ids.IsEmpty());

  CStringArray names;
  names.Add("a");
  names.Add(CString("b"));
  EXPECT_EQ(names[0] + names[1], "ab");
}

TEST(Collections, ListPositionsSurviveOtherInsertionsAndRemovals) {
  CList<int> list;
  list.AddTail(2);
  // This position is held through every insertion and removal below and must go on naming the same
  // item.
  const POSITION middle = list.AddTail(3);
  list.AddTail(4);
  list.AddHead(1);
  list.InsertAfter(middle, 35);
  list.InsertBefore(middle, 25);
  list.RemoveAt(list.Find(2));
  EXPECT_EQ(list.RemoveHead(), 1);
  EXPECT_EQ(list.RemoveTail(), 4);

  EXPECT_EQ(list.GetAt(middle), 3);
  list.SetAt(middle, 30);
  EXPECT_EQ(Forward(list), (std::vector<int>{25, 30, 35}));
  EXPECT_EQ(Backward(list), (std::vector<int>{35, 30, 25}));
  EXPECT_EQ(list.GetHead(), 25);
  EXPECT_EQ(list.GetTail(), 35);
  EXPECT_EQ(list.GetCount(), 3);

  list.InsertBefore(nullptr, 0);  // null: at the head
  list.InsertAfter(nullptr, 99);  // null: at the tail
  EXPECT_EQ(Forward(list), (std::vector<int>{0, 25, 30, 35, 99}));
}

TEST(Collections, ListFindsAfterAPositionAndRefusesAnEmptyHead) {
  CList<CString> list;
  const POSITION first = list.AddTail("x");
  list.AddTail("y");
  const POSITION second = list.AddTail("x");
  EXPECT_EQ(list.Find("x"), first);
  // The search begins behind the given position, so passing one match finds the next, and passing
  // the last gives null.
  EXPECT_EQ(list.Find("x", first), second);
  EXPECT_EQ(list.Find("x", second), nullptr);

  list.RemoveAll();
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.GetHeadPosition(), nullptr);
  EXPECT_THROW(list.GetHead(), std::out_of_range);
  EXPECT_THROW(list.RemoveTail(), std::out_of_range);
}

TEST(Collections, MapLooksUpRemovesAndIteratesEveryPair) {
  CMap<CString, LPCSTR, int, int> map;  // the framework's four-parameter spelling
  map.SetAt("b", 2);
  map["a"] = 1;
  map["c"] = 3;
  map.SetAt("b", 20);
  int value = 0;
  EXPECT_TRUE(map.Lookup("b", value));
  EXPECT_EQ(value, 20);
  EXPECT_FALSE(map.Lookup("z", value));
  EXPECT_FALSE(map.RemoveKey("z"));

  // Removing the pair just returned keeps the iteration going.
  std::map<std::string, int> seen;
  CString key;
  for (POSITION position = map.GetStartPosition(); position;) {
    // The position has already moved on when the body runs, so removing the returned pair does not
    // take away the place where the walk continues.
    map.GetNextAssoc(position, key, value);
    seen[key.Str()] = value;
    if (key == "a") {
      EXPECT_TRUE(map.RemoveKey(key));
    }
  }
  // Comparing as a std::map leaves the order of the walk open, since the container promises none
  // here.
  EXPECT_EQ(seen, (std::map<std::string, int>{{"a", 1}, {"b", 20}, {"c", 3}}));
  EXPECT_EQ(map.GetCount(), 2);

  CMap<WORD, CString> byId;
  byId[7] = "seven";
  EXPECT_EQ(byId[7], "seven");
  byId.RemoveAll();
  EXPECT_TRUE(byId.IsEmpty());
  EXPECT_EQ(byId.GetStartPosition(), nullptr);
}
