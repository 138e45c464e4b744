// The framework's collection templates, as thin layers over the standard containers with the
// member names the system calls. New code may use the standard containers directly.
//
// The framework throws its invalid-argument exception for an index out of range and for the
// head or tail of an empty list; these throw std::out_of_range at the same places.
#pragma once

#include <list>
#include <map>
#include <vector>

#include "platform/win/String.h"
#include "platform/win/WinTypes.h"

// An opaque place in a list or map; null ends an iteration.
struct CollectionPosition;
using POSITION = CollectionPosition*;

namespace platform {
[[noreturn]] void ThrowCollectionIndexError();
}  // namespace platform

// The second parameter (how elements are passed) is accepted for the framework's spelling.
template <typename T, typename ArgumentType = const T&>
class CArray {
 public:
  INT_PTR GetSize() const { return static_cast<INT_PTR>(m_items.size()); }
  INT_PTR GetCount() const { return GetSize(); }
  INT_PTR GetUpperBound() const { return GetSize() - 1; }
  bool IsEmpty() const { return m_items.empty(); }
  // A negative size throws; growBy is a hint the standard container does not need.
  void SetSize(INT_PTR newSize, INT_PTR growBy = -1) {
    (void)growBy;
    if (newSize < 0) platform::ThrowCollectionIndexError();
    m_items.resize(static_cast<std::size_t>(newSize));
  }

  INT_PTR Add(const T& item) {
    m_items.push_back(item);
    return GetSize() - 1;
  }
  const T& GetAt(INT_PTR index) const { return m_items[Checked(index)]; }
  T& ElementAt(INT_PTR index) { return m_items[Checked(index)]; }
  void SetAt(INT_PTR index, const T& item) { m_items[Checked(index)] = item; }
  T& operator[](INT_PTR index) { return ElementAt(index); }
  const T& operator[](INT_PTR index) const { return GetAt(index); }
  T* GetData() { return m_items.empty() ? nullptr : m_items.data(); }
  const T* GetData() const { return m_items.empty() ? nullptr : m_items.data(); }

  // Inserting past the end grows the array to reach the index first, as the framework does.
  void InsertAt(INT_PTR index, const T& item, INT_PTR count = 1) {
    if (index < 0 || count < 0) platform::ThrowCollectionIndexError();
    if (index > GetSize()) m_items.resize(static_cast<std::size_t>(index));
    m_items.insert(m_items.begin() + index, static_cast<std::size_t>(count), item);
  }
  void RemoveAt(INT_PTR index, INT_PTR count = 1) {
    if (index < 0 || count < 0 || count > GetSize() - index) platform::ThrowCollectionIndexError();
    m_items.erase(m_items.begin() + index, m_items.begin() + index + count);
  }
  void RemoveAll() { m_items.clear(); }

 private:
  std::size_t Checked(INT_PTR index) const {
    if (index < 0 || index >= GetSize()) platform::ThrowCollectionIndexError();
    return static_cast<std::size_t>(index);
  }

  std::vector<T> m_items;
};

using CStringArray = CArray<CString, LPCSTR>;
using CDWordArray = CArray<DWORD, DWORD>;
using CWordArray = CArray<WORD, WORD>;
using CByteArray = CArray<BYTE, BYTE>;

// A doubly linked list whose positions stay valid while other elements come and go.
template <typename T, typename ArgumentType = const T&>
class CList {
 public:
  explicit CList(INT_PTR blockSize = 10) { (void)blockSize; }  // the framework's allocation hint
  CList(const CList&) = delete;
  CList& operator=(const CList&) = delete;

  INT_PTR GetCount() const { return static_cast<INT_PTR>(m_entries.size()); }
  INT_PTR GetSize() const { return GetCount(); }
  bool IsEmpty() const { return m_entries.empty(); }

  POSITION AddHead(const T& item) { return Insert(m_entries.begin(), item); }
  POSITION AddTail(const T& item) { return Insert(m_entries.end(), item); }
  // A null position inserts at the head (before) or the tail (after), as the framework does.
  POSITION InsertBefore(POSITION position, const T& item) {
    return position ? Insert(EntryAt(position).self, item) : AddHead(item);
  }
  POSITION InsertAfter(POSITION position, const T& item) {
    return position ? Insert(std::next(EntryAt(position).self), item) : AddTail(item);
  }

  POSITION GetHeadPosition() const { return m_entries.empty() ? nullptr : PositionOf(m_entries.front()); }
  POSITION GetTailPosition() const { return m_entries.empty() ? nullptr : PositionOf(m_entries.back()); }
  // Each returns the element at `position` and moves it on (to null past the end).
  T& GetNext(POSITION& position) { return Step(position, +1); }
  const T& GetNext(POSITION& position) const { return const_cast<CList*>(this)->Step(position, +1); }
  T& GetPrev(POSITION& position) { return Step(position, -1); }
  const T& GetPrev(POSITION& position) const { return const_cast<CList*>(this)->Step(position, -1); }
  T& GetAt(POSITION position) { return EntryAt(position).value; }
  const T& GetAt(POSITION position) const { return EntryAt(position).value; }
  void SetAt(POSITION position, const T& item) { EntryAt(position).value = item; }

  T& GetHead() { return GetAt(GetHeadPosition()); }
  const T& GetHead() const { return GetAt(GetHeadPosition()); }
  T& GetTail() { return GetAt(GetTailPosition()); }
  const T& GetTail() const { return GetAt(GetTailPosition()); }
  T RemoveHead() { return Take(GetHeadPosition()); }
  T RemoveTail() { return Take(GetTailPosition()); }
  void RemoveAt(POSITION position) { m_entries.erase(EntryAt(position).self); }
  void RemoveAll() { m_entries.clear(); }

  // The first element equal to `item` after `startAfter` (from the head when null).
  POSITION Find(const T& item, POSITION startAfter = nullptr) const {
    auto entry = startAfter ? std::next(EntryAt(startAfter).self) : m_entries.begin();
    for (; entry != m_entries.end(); ++entry)
      if (entry->value == item) return PositionOf(*entry);
    return nullptr;
  }

 private:
  struct Entry {
    T value;
    typename std::list<Entry>::iterator self;
  };
  using Iterator = typename std::list<Entry>::iterator;

  static POSITION PositionOf(const Entry& entry) {
    return reinterpret_cast<POSITION>(const_cast<Entry*>(&entry));
  }
  static Entry& EntryAt(POSITION position) {
    if (!position) platform::ThrowCollectionIndexError();
    return *reinterpret_cast<Entry*>(position);
  }

  POSITION Insert(Iterator before, const T& item) {
    Iterator inserted = m_entries.insert(before, Entry{item, Iterator()});
    inserted->self = inserted;
    return PositionOf(*inserted);
  }
  T& Step(POSITION& position, int direction) {
    Entry& entry = EntryAt(position);
    if (direction > 0) {
      auto next = std::next(entry.self);
      position = next == m_entries.end() ? nullptr : PositionOf(*next);
    } else {
      position = entry.self == m_entries.begin() ? nullptr : PositionOf(*std::prev(entry.self));
    }
    return entry.value;
  }
  T Take(POSITION position) {
    Entry& entry = EntryAt(position);
    T value = std::move(entry.value);
    m_entries.erase(entry.self);
    return value;
  }

  std::list<Entry> m_entries;
};

namespace platform {
// CMap<Key, Value> or the framework's CMap<Key, KeyArgument, Value, ValueArgument>.
template <typename... Rest>
struct MapValueType;
template <typename Value>
struct MapValueType<Value> {
  using type = Value;
};
template <typename KeyArgument, typename Value, typename ValueArgument>
struct MapValueType<KeyArgument, Value, ValueArgument> {
  using type = Value;
};
}  // namespace platform

// Keys are kept in order, so iteration is repeatable; keys need operator<.
template <typename Key, typename... Rest>
class CMap {
 public:
  using Value = typename platform::MapValueType<Rest...>::type;

  INT_PTR GetCount() const { return static_cast<INT_PTR>(m_items.size()); }
  INT_PTR GetSize() const { return GetCount(); }
  bool IsEmpty() const { return m_items.empty(); }

  void SetAt(const Key& key, const Value& value) { m_items[key] = value; }
  Value& operator[](const Key& key) { return m_items[key]; }
  BOOL Lookup(const Key& key, Value& value) const {
    auto found = m_items.find(key);
    if (found == m_items.end()) return FALSE;
    value = found->second;
    return TRUE;
  }
  BOOL RemoveKey(const Key& key) { return m_items.erase(key) > 0 ? TRUE : FALSE; }
  void RemoveAll() { m_items.clear(); }

  POSITION GetStartPosition() const { return m_items.empty() ? nullptr : PositionOf(*m_items.begin()); }
  // Gives the pair at `position` and moves it on (to null past the last pair).
  void GetNextAssoc(POSITION& position, Key& key, Value& value) const {
    if (!position) platform::ThrowCollectionIndexError();
    auto entry = m_items.find(reinterpret_cast<const Pair*>(position)->first);
    if (entry == m_items.end()) platform::ThrowCollectionIndexError();
    key = entry->first;
    value = entry->second;
    ++entry;
    position = entry == m_items.end() ? nullptr : PositionOf(*entry);
  }

 private:
  using Pair = typename std::map<Key, Value>::value_type;
  static POSITION PositionOf(const Pair& pair) { return reinterpret_cast<POSITION>(const_cast<Pair*>(&pair)); }

  std::map<Key, Value> m_items;
};
