// A doubly linked list of pointers used by the compile managers, the JSON values, the form
// data and the data-feature lists. Every change and every read of the head, tail and count is
// made under the list's lock, so a change from another thread waits for the one under way.
//
// A change made from inside another change of the same list on the same thread (an item's
// destructor run by DeleteAll that adds to the list, say) would corrupt the links, so it is
// refused: the busy flag is set while a change works. A refusal is never silent: the adding
// operations answer null and the caller still owns the item it offered; the removing ones
// answer false. A walk that may meet a worker's change goes through CListWalk, which holds
// the lock for the walk's length; nodes removed during a walk keep their links until the
// walk is over. Items are never deleted except by DeleteAll, through their destructors.
#pragma once

#include <memory>

#include "foundation/common/CSLocker.h"
#include "foundation/common/ListWalk.h"
#include "platform/win/WinTypes.h"

template <typename T>
class CPList {
 public:
  using ItemType = T;
  struct tagNode {
    tagNode* pPrev = nullptr;
    tagNode* pNext = nullptr;
    T* pItem = nullptr;
    tagNode* pNextRetired = nullptr;
  };

  CPList() = default;
  CPList(const CPList&) = delete;
  CPList& operator=(const CPList&) = delete;
  virtual ~CPList() {
    (void)RemoveAll();
    FreeRetired();
  }

  tagNode* GetHead() const {
    COMMON_EX::CCSLockScope lock(m_locker);
    return m_pHead;
  }
  tagNode* GetTail() const {
    COMMON_EX::CCSLockScope lock(m_locker);
    return m_pTail;
  }
  int GetCount() const {
    COMMON_EX::CCSLockScope lock(m_locker);
    return m_nCount;
  }
  bool IsBusy() const {
    COMMON_EX::CCSLockScope lock(m_locker);
    return m_bBusy != 0;
  }
  // Counts every change of the links: a node kept from a walk stands at the same place for
  // as long as the count is the same.
  unsigned long long GetChangeCount() const {
    COMMON_EX::CCSLockScope lock(m_locker);
    return m_nChanges;
  }

  // Null when the change is refused; the item then stays the caller's.
  [[nodiscard]] tagNode* AddTail(T* item) {
    ChangeScope scope(*this);
    if (!scope.Entered()) return nullptr;
    return LinkAfter(m_pTail, item);
  }

  [[nodiscard]] tagNode* AddHead(T* item) {
    ChangeScope scope(*this);
    if (!scope.Entered()) return nullptr;
    return LinkBefore(m_pHead, item);
  }

  [[nodiscard]] tagNode* InsertBefore(tagNode* node, T* item) {
    if (!node) return nullptr;
    ChangeScope scope(*this);
    if (!scope.Entered()) return nullptr;
    return LinkBefore(node, item);
  }

  [[nodiscard]] tagNode* InsertAfter(tagNode* node, T* item) {
    if (!node) return nullptr;
    ChangeScope scope(*this);
    if (!scope.Entered()) return nullptr;
    return LinkAfter(node, item);
  }

  // The list takes the item over when it accepts it; a refused item stays with `item`.
  tagNode* AdoptTail(std::unique_ptr<T>& item) {
    tagNode* node = AddTail(item.get());
    if (node) (void)item.release();
    return node;
  }

  T* RemoveHead() {
    ChangeScope scope(*this);
    if (!scope.Entered() || !m_pHead) return nullptr;
    return Unlink(m_pHead);
  }

  T* RemoveTail() {
    ChangeScope scope(*this);
    if (!scope.Entered() || !m_pTail) return nullptr;
    return Unlink(m_pTail);
  }

  // Frees the node; its item stays alive. False when the change was refused.
  bool RemoveAt(tagNode* node) {
    if (!node) return false;
    ChangeScope scope(*this);
    if (!scope.Entered()) return false;
    Unlink(node);
    return true;
  }

  bool RemoveAll() {
    ChangeScope scope(*this);
    if (!scope.Entered()) return false;
    FreeNodes(false);
    return true;
  }

  // Destroys every item from the last to the first, then frees the nodes.
  bool DeleteAll() {
    ChangeScope scope(*this);
    if (!scope.Entered()) return false;
    FreeNodes(true);
    return true;
  }

  // The read cursor of the list's owner, for walks on the owner's own thread. One walk at a
  // time: walks must not nest.
  void MoveFirst() {
    COMMON_EX::CCSLockScope lock(m_locker);
    m_pCursor = m_pHead;
  }
  T* GetNext() {
    COMMON_EX::CCSLockScope lock(m_locker);
    if (!m_pCursor) return nullptr;
    T* item = m_pCursor->pItem;
    m_pCursor = m_pCursor->pNext;
    return item;
  }

 private:
  friend class CListWalk<CPList>;

  // Holds the lock for one change and marks the list busy; a change already under way on
  // this thread makes the new one refused.
  class ChangeScope {
   public:
    explicit ChangeScope(CPList& list) : m_list(list), m_lock(list.m_locker) {
      if (m_list.m_bBusy) return;
      m_list.m_bBusy = 1;
      m_entered = true;
    }
    ~ChangeScope() {
      if (m_entered) m_list.m_bBusy = 0;
    }
    bool Entered() const { return m_entered; }

   private:
    CPList& m_list;
    COMMON_EX::CCSLockScope m_lock;
    bool m_entered = false;
  };

  tagNode* EnterWalk() {
    m_locker.Lock();
    ++m_nWalks;
    return m_pHead;
  }

  void LeaveWalk() {
    if (--m_nWalks == 0) FreeRetired();
    m_locker.Unlock();
  }

  tagNode* LinkAfter(tagNode* previous, T* item) {
    auto* node = new tagNode{previous, previous ? previous->pNext : nullptr, item};
    if (node->pNext) node->pNext->pPrev = node; else m_pTail = node;
    if (previous) previous->pNext = node; else m_pHead = node;
    ++m_nCount;
    ++m_nChanges;
    return node;
  }

  tagNode* LinkBefore(tagNode* next, T* item) {
    auto* node = new tagNode{next ? next->pPrev : nullptr, next, item};
    if (node->pPrev) node->pPrev->pNext = node; else m_pHead = node;
    if (next) next->pPrev = node; else m_pTail = node;
    ++m_nCount;
    ++m_nChanges;
    return node;
  }

  T* Unlink(tagNode* node) {
    if (node->pPrev) node->pPrev->pNext = node->pNext; else m_pHead = node->pNext;
    if (node->pNext) node->pNext->pPrev = node->pPrev; else m_pTail = node->pPrev;
    if (m_pCursor == node) m_pCursor = node->pNext;
    T* item = node->pItem;
    Discard(node);
    --m_nCount;
    ++m_nChanges;
    return item;
  }

  // A walk may stand on the node: it then keeps its links until the last walk ends.
  void Discard(tagNode* node) {
    if (m_nWalks == 0) {
      delete node;
      return;
    }
    node->pItem = nullptr;
    node->pNextRetired = m_pRetired;
    m_pRetired = node;
  }

  void FreeRetired() {
    while (m_pRetired) {
      tagNode* next = m_pRetired->pNextRetired;
      delete m_pRetired;
      m_pRetired = next;
    }
  }

  void FreeNodes(bool deleteItems) {
    for (tagNode* node = m_pTail; node;) {
      tagNode* previous = node->pPrev;
      if (deleteItems) delete node->pItem;
      Discard(node);
      node = previous;
    }
    m_pHead = m_pTail = m_pCursor = nullptr;
    m_nCount = 0;
    ++m_nChanges;
  }

  tagNode* m_pHead = nullptr;
  tagNode* m_pTail = nullptr;
  int m_nCount = 0;
  unsigned long long m_nChanges = 0;
  int m_bBusy = 0;
  int m_nWalks = 0;
  tagNode* m_pCursor = nullptr;
  tagNode* m_pRetired = nullptr;
  mutable COMMON_EX::CCSLocker m_locker;
};
