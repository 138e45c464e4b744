// A plain doubly linked list of pointers, without a lock, used by the compile managers, the
// JSON values, the form data and the data-feature lists on the UI thread.
//
// A change made while another change of the same list is under way (a re-entrant call from a
// destructor, say) must not corrupt the links: every change sets a busy flag while it works,
// and a change that finds the flag set spins its delay counter up to the limit and returns
// without effect. Items are never deleted except by DeleteAll, through their destructors.
#pragma once

#include "platform/win/WinTypes.h"

template <typename T>
class CPList {
 public:
  struct tagNode {
    tagNode* pPrev = nullptr;
    tagNode* pNext = nullptr;
    T* pItem = nullptr;
  };

  static constexpr UINT kDelayLimit = 0xFFFF;

  CPList() = default;
  CPList(const CPList&) = delete;
  CPList& operator=(const CPList&) = delete;
  virtual ~CPList() { RemoveAll(); }

  tagNode* GetHead() const { return m_pHead; }
  tagNode* GetTail() const { return m_pTail; }
  int GetCount() const { return m_nCount; }
  bool IsBusy() const { return m_bBusy != 0; }

  tagNode* AddTail(T* item) {
    BusyScope scope(*this);
    if (!scope.Entered()) return nullptr;
    return LinkAfter(m_pTail, item);
  }

  tagNode* AddHead(T* item) {
    BusyScope scope(*this);
    if (!scope.Entered()) return nullptr;
    return LinkBefore(m_pHead, item);
  }

  tagNode* InsertBefore(tagNode* node, T* item) {
    if (!node) return nullptr;
    BusyScope scope(*this);
    if (!scope.Entered()) return nullptr;
    return LinkBefore(node, item);
  }

  tagNode* InsertAfter(tagNode* node, T* item) {
    if (!node) return nullptr;
    BusyScope scope(*this);
    if (!scope.Entered()) return nullptr;
    return LinkAfter(node, item);
  }

  T* RemoveHead() {
    BusyScope scope(*this);
    if (!scope.Entered() || !m_pHead) return nullptr;
    return Unlink(m_pHead);
  }

  T* RemoveTail() {
    BusyScope scope(*this);
    if (!scope.Entered() || !m_pTail) return nullptr;
    return Unlink(m_pTail);
  }

  // Frees the node; its item stays alive.
  void RemoveAt(tagNode* node) {
    if (!node) return;
    BusyScope scope(*this);
    if (!scope.Entered()) return;
    Unlink(node);
  }

  void RemoveAll() {
    BusyScope scope(*this);
    if (!scope.Entered()) return;
    FreeNodes(false);
  }

  // Destroys every item from the last to the first, then frees the nodes.
  void DeleteAll() {
    BusyScope scope(*this);
    if (!scope.Entered()) return;
    FreeNodes(true);
  }

  // The read cursor of the list's owner. One walk at a time: walks must not nest.
  void MoveFirst() { m_pCursor = m_pHead; }
  T* GetNext() {
    if (!m_pCursor) return nullptr;
    T* item = m_pCursor->pItem;
    m_pCursor = m_pCursor->pNext;
    return item;
  }

 private:
  class BusyScope {
   public:
    explicit BusyScope(CPList& list) : m_list(list) {
      m_list.m_nDelay = 0;
      if (m_list.m_bBusy) {
        while (m_list.m_nDelay <= m_list.m_nDelayLimit) ++m_list.m_nDelay;
        return;
      }
      m_list.m_bBusy = 1;
      m_entered = true;
    }
    ~BusyScope() {
      if (m_entered) m_list.m_bBusy = 0;
    }
    bool Entered() const { return m_entered; }

   private:
    CPList& m_list;
    bool m_entered = false;
  };

  tagNode* LinkAfter(tagNode* previous, T* item) {
    auto* node = new tagNode{previous, previous ? previous->pNext : nullptr, item};
    if (node->pNext) node->pNext->pPrev = node; else m_pTail = node;
    if (previous) previous->pNext = node; else m_pHead = node;
    ++m_nCount;
    return node;
  }

  tagNode* LinkBefore(tagNode* next, T* item) {
    auto* node = new tagNode{next ? next->pPrev : nullptr, next, item};
    if (node->pPrev) node->pPrev->pNext = node; else m_pHead = node;
    if (next) next->pPrev = node; else m_pTail = node;
    ++m_nCount;
    return node;
  }

  T* Unlink(tagNode* node) {
    if (node->pPrev) node->pPrev->pNext = node->pNext; else m_pHead = node->pNext;
    if (node->pNext) node->pNext->pPrev = node->pPrev; else m_pTail = node->pPrev;
    if (m_pCursor == node) m_pCursor = node->pNext;
    T* item = node->pItem;
    delete node;
    --m_nCount;
    return item;
  }

  void FreeNodes(bool deleteItems) {
    for (tagNode* node = m_pTail; node;) {
      tagNode* previous = node->pPrev;
      if (deleteItems) delete node->pItem;
      delete node;
      node = previous;
    }
    m_pHead = m_pTail = m_pCursor = nullptr;
    m_nCount = 0;
  }

  tagNode* m_pHead = nullptr;
  tagNode* m_pTail = nullptr;
  int m_nCount = 0;
  int m_bBusy = 0;
  UINT m_nDelay = 0;
  UINT m_nDelayLimit = kDelayLimit;
  tagNode* m_pCursor = nullptr;
};
