// The entries of one data-feature table (alarms, data saving items, recipe variables, custom
// print events) in their table order, owned by the table. Entries are stored as fixed-size
// records one after the other; the table stores its entry count in a field of its own, so it
// takes no entry beyond `MaxCount` (the add is refused and the entry stays with the caller)
// and a saved table always reloads whole.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>

#include "foundation/common/ByteReader.h"
#include "foundation/common/ByteWriter.h"
#include "foundation/common/PList.h"
#include "platform/win/WinTypes.h"

template <typename Node, UINT RecordSize, int MaxCount = 0xFFFF>
class CNodeTable {
 public:
  using List = CPList<Node>;
  using Link = typename List::tagNode;
  static constexpr UINT kRecordSize = RecordSize;
  static constexpr int kMaxCount = MaxCount;

  CNodeTable() = default;
  CNodeTable(const CNodeTable&) = delete;
  CNodeTable& operator=(const CNodeTable&) = delete;
  ~CNodeTable() { DeleteAll(); }

  int GetCount() const { return m_nodes.GetCount(); }
  bool IsFull() const { return GetCount() >= kMaxCount; }
  std::size_t GetStoredSize() const { return static_cast<std::size_t>(GetCount()) * kRecordSize; }
  List& GetList() { return m_nodes; }
  const List& GetList() const { return m_nodes; }

  // Entries are asked for by position one after the other (a compile, a dialog's rows): the
  // walk goes on from the last one asked for while the list has not changed since.
  Link* LinkAt(int position) const {
    if (position < 0) return nullptr;
    std::lock_guard<std::mutex> lock(m_cursorLock);
    const unsigned long long changes = m_nodes.GetChangeCount();
    Link* link = m_nodes.GetHead();
    int at = 0;
    if (m_cursor.link && m_cursor.changes == changes && m_cursor.position <= position) {
      link = m_cursor.link;
      at = m_cursor.position;
    }
    for (; link && at < position; ++at) link = link->pNext;
    m_cursor = link ? tagCursor{changes, position, link} : tagCursor{};
    return link;
  }
  Node* At(int position) const {
    Link* link = LinkAt(position);
    return link ? link->pItem : nullptr;
  }
  Node* Last() const {
    Link* link = m_nodes.GetTail();
    return link ? link->pItem : nullptr;
  }
  int IndexOf(const Node* node) const {
    int position = 0;
    for (Node* entry : CListWalk<List>(m_nodes)) {
      if (entry == node) return position;
      ++position;
    }
    return -1;
  }
  template <typename Visit>
  void ForEach(Visit visit) const {
    for (Node* entry : CListWalk<List>(m_nodes)) visit(*entry);
  }

  // Reads up to `count` records from the reader; a record the data cannot hold or the entry
  // refuses ends the table there, the reader standing before it. Returns the entries read.
  template <typename Make>
  std::size_t LoadRecords(COMMON_EX::CByteReader& reader, std::size_t count, Make make) {
    std::size_t loaded = 0;
    for (; loaded < count && loaded < static_cast<std::size_t>(kMaxCount); ++loaded) {
      if (!reader.CanRead(kRecordSize)) break;
      const std::size_t start = reader.Position();
      const BYTE* record = reader.Take(kRecordSize);
      std::unique_ptr<Node> node = make();
      if (node->Load(record, kRecordSize) <= 0 || !m_nodes.AdoptTail(node)) {
        reader.Seek(start);
        break;
      }
    }
    return loaded;
  }
  std::size_t LoadRecords(COMMON_EX::CByteReader& reader, std::size_t count) {
    return LoadRecords(reader, count, [] { return std::make_unique<Node>(); });
  }

  // False, with the writer failed, when an entry did not give its whole record.
  bool WriteRecords(COMMON_EX::CByteWriter& writer) const {
    bool whole = true;
    ForEach([&](Node& node) {
      BYTE record[kRecordSize];
      whole = whole && node.Save(record, kRecordSize) == static_cast<int>(kRecordSize) &&
              writer.WriteBytes(record, kRecordSize);
    });
    return whole;
  }

  // Each adding operation answers the entry added, or null when the table is full; a
  // refused entry stays with the caller's pointer.
  Node* Append(std::unique_ptr<Node>& node) {
    if (!node || IsFull()) return nullptr;
    Node* added = node.get();
    return m_nodes.AdoptTail(node) ? added : nullptr;
  }

  // Before the entry at `position`; at the end when there is none there.
  Node* Insert(std::unique_ptr<Node>& node, int position) {
    Link* before = LinkAt(position);
    if (!before) return Append(node);
    if (!node || IsFull()) return nullptr;
    Node* added = node.get();
    if (!m_nodes.InsertBefore(before, added)) return nullptr;
    (void)node.release();
    return added;
  }

  // A copy of the entry at `position`, at the end or right after it; null when there is no
  // such entry or the table is full.
  Node* Copy(int position, bool toEnd) {
    Link* source = LinkAt(position);
    if (!source || IsFull()) return nullptr;
    std::unique_ptr<Node> copy = Own(source->pItem->Clone());
    if (toEnd) return Append(copy);
    Node* added = copy.get();
    if (!m_nodes.InsertAfter(source, added)) return nullptr;
    (void)copy.release();
    return added;
  }

  // The entry taken out of the table, now the caller's; null when there is none.
  std::unique_ptr<Node> Remove(int position) {
    Link* link = LinkAt(position);
    if (!link) return nullptr;
    Node* node = link->pItem;
    if (!m_nodes.RemoveAt(link)) return nullptr;
    return std::unique_ptr<Node>(node);
  }

  void DeleteAll() { (void)m_nodes.DeleteAll(); }

 private:
  static std::unique_ptr<Node> Own(std::unique_ptr<Node> node) { return node; }
  static std::unique_ptr<Node> Own(Node* node) { return std::unique_ptr<Node>(node); }

  struct tagCursor {
    unsigned long long changes = 0;
    int position = 0;
    Link* link = nullptr;
  };

  mutable List m_nodes;
  mutable std::mutex m_cursorLock;
  mutable tagCursor m_cursor;
};
