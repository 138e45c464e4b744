// A walk over one of the owned lists (CMNEXList, CPList) that holds the list's lock for as
// long as it lives. A worker thread that adds or removes items meanwhile waits until the walk
// is over instead of changing the links under the walker; the walker's own thread may still
// change the list, the lock being recursive. A node removed during a walk keeps its links,
// and is freed only once no walk can stand on it, so stepping on from a removed node always
// reaches the live list again. Removed nodes hold no item and are stepped over.
//
//   for (CControlBase* control : CListWalk(controls)) ...
#pragma once

#include <iterator>

template <typename List>
class CListWalk {
 public:
  using Node = typename List::tagNode;
  using Item = typename List::ItemType;

  // Walking changes no item and no link, so a const list may be walked too; only its lock
  // and its walk count change.
  explicit CListWalk(const List& list) : m_list(const_cast<List&>(list)), m_pHead(m_list.EnterWalk()) {}
  CListWalk(const CListWalk&) = delete;
  CListWalk& operator=(const CListWalk&) = delete;
  ~CListWalk() { m_list.LeaveWalk(); }

  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Item*;
    using difference_type = std::ptrdiff_t;
    using pointer = Item**;
    using reference = Item*;

    explicit Iterator(Node* node) : m_pNode(SkipRemoved(node)) {}
    Item* operator*() const { return m_pNode->pItem; }
    Iterator& operator++() {
      m_pNode = SkipRemoved(m_pNode->pNext);
      return *this;
    }
    bool operator==(const Iterator& other) const { return m_pNode == other.m_pNode; }
    Node* GetNode() const { return m_pNode; }

   private:
    static Node* SkipRemoved(Node* node) {
      while (node && !node->pItem) node = node->pNext;
      return node;
    }
    Node* m_pNode;
  };

  Iterator begin() const { return Iterator(m_pHead); }
  Iterator end() const { return Iterator(nullptr); }

 private:
  List& m_list;
  Node* m_pHead;
};

template <typename List>
CListWalk(const List&) -> CListWalk<List>;
