// A doubly linked list of owned pointers whose every change of links and count is made under
// its own lock, so that a worker thread may add or remove items while the UI thread does the
// same. The head, tail and count are read under the lock as well. A walk that may meet a
// worker's change goes through CListWalk, which holds the lock for the walk's length; plain
// walks through the node links are for lists only one thread touches.
//
// Removed nodes go to a spare list of at most ten nodes that is only released when the list
// dies; insertion always allocates a fresh node, so a node pointer an owner still holds never
// comes back as a different item. A removed node keeps its links and loses its item, and
// while a walk is under way no spare node is freed: a walker standing on a node that was
// removed steps on into the live list, never into the spare list. Items are deleted only by
// DeleteAll.
#pragma once

#include "foundation/common/CSLocker.h"
#include "foundation/common/ListWalk.h"
#include "platform/win/WinTypes.h"

namespace COMMON_EX {

template <typename T>
class CMNEXList {
 public:
  using ItemType = T;
  struct tagNode {
    tagNode* pPrev = nullptr;
    tagNode* pNext = nullptr;
    T* pItem = nullptr;
    tagNode* pNextSpare = nullptr;
  };

  static constexpr int kMaxSpareNodes = 10;

  CMNEXList() = default;
  CMNEXList(const CMNEXList&) = delete;
  CMNEXList& operator=(const CMNEXList&) = delete;

  virtual ~CMNEXList() {
    RemoveAll();
    CCSLockScope lock(m_locker);
    while (m_pSpareHead) {
      tagNode* next = m_pSpareHead->pNextSpare;
      delete m_pSpareHead;
      m_pSpareHead = next;
    }
    m_nSpareCount = 0;
  }

  tagNode* GetHead() const {
    CCSLockScope lock(m_locker);
    return m_pHead;
  }
  tagNode* GetTail() const {
    CCSLockScope lock(m_locker);
    return m_pTail;
  }
  int GetCount() const {
    CCSLockScope lock(m_locker);
    return m_nCount;
  }
  int GetSpareCount() const {
    CCSLockScope lock(m_locker);
    return m_nSpareCount;
  }

  tagNode* AddTail(T* item) {
    auto* node = new tagNode{nullptr, nullptr, item};
    CCSLockScope lock(m_locker);
    node->pPrev = m_pTail;
    if (m_pTail) m_pTail->pNext = node; else m_pHead = node;
    m_pTail = node;
    ++m_nCount;
    return node;
  }

  tagNode* AddHead(T* item) {
    auto* node = new tagNode{nullptr, nullptr, item};
    CCSLockScope lock(m_locker);
    node->pNext = m_pHead;
    if (m_pHead) m_pHead->pPrev = node; else m_pTail = node;
    m_pHead = node;
    ++m_nCount;
    return node;
  }

  tagNode* InsertBefore(tagNode* node, T* item) {
    if (!node) return nullptr;
    CCSLockScope lock(m_locker);
    if (node == m_pHead) return AddHead(item);
    auto* created = new tagNode{node->pPrev, node, item};
    node->pPrev->pNext = created;
    node->pPrev = created;
    ++m_nCount;
    return created;
  }

  tagNode* InsertAfter(tagNode* node, T* item) {
    if (!node) return nullptr;
    CCSLockScope lock(m_locker);
    if (node == m_pTail) return AddTail(item);
    auto* created = new tagNode{node, node->pNext, item};
    node->pNext->pPrev = created;
    node->pNext = created;
    ++m_nCount;
    return created;
  }

  T* RemoveHead() {
    CCSLockScope lock(m_locker);
    if (!m_pHead) return nullptr;
    tagNode* node = m_pHead;
    m_pHead = node->pNext;
    if (m_pHead) m_pHead->pPrev = nullptr; else m_pTail = nullptr;
    return Release(node);
  }

  T* RemoveTail() {
    CCSLockScope lock(m_locker);
    if (!m_pTail) return nullptr;
    tagNode* node = m_pTail;
    m_pTail = node->pPrev;
    if (m_pTail) m_pTail->pNext = nullptr; else m_pHead = nullptr;
    return Release(node);
  }

  // Unlinks the node; its item is neither returned nor deleted.
  void RemoveAt(tagNode* node) {
    if (!node) return;
    CCSLockScope lock(m_locker);
    if (node == m_pHead) {
      RemoveHead();
      return;
    }
    if (node == m_pTail) {
      RemoveTail();
      return;
    }
    node->pPrev->pNext = node->pNext;
    node->pNext->pPrev = node->pPrev;
    Release(node);
  }

  void RemoveAll() {
    CCSLockScope lock(m_locker);
    ReleaseAll(false);
  }

  // Destroys every item, from the last to the first, then empties the list.
  void DeleteAll() {
    CCSLockScope lock(m_locker);
    ReleaseAll(true);
  }

  // Puts a node that is no longer linked in at the front of the spare list.
  void FreeNode(tagNode* node) {
    if (!node) return;
    CCSLockScope lock(m_locker);
    node->pItem = nullptr;
    node->pNextSpare = m_pSpareHead;
    m_pSpareHead = node;
    ++m_nSpareCount;
    TrimSpares();
  }

 private:
  friend class CListWalk<CMNEXList>;

  tagNode* EnterWalk() {
    m_locker.Lock();
    ++m_nWalks;
    return m_pHead;
  }

  void LeaveWalk() {
    --m_nWalks;
    TrimSpares();
    m_locker.Unlock();
  }

  // Frees the oldest spare nodes beyond the limit, unless a walk may stand on one of them.
  void TrimSpares() {
    if (m_nWalks > 0) return;
    while (m_nSpareCount > kMaxSpareNodes) {
      tagNode** last = &m_pSpareHead;
      while ((*last)->pNextSpare) last = &(*last)->pNextSpare;
      delete *last;
      *last = nullptr;
      --m_nSpareCount;
    }
  }

  T* Release(tagNode* node) {
    T* item = node->pItem;
    FreeNode(node);
    --m_nCount;
    return item;
  }

  void ReleaseAll(bool deleteItems) {
    for (tagNode* node = m_pTail; node;) {
      tagNode* previous = node->pPrev;
      if (deleteItems) delete node->pItem;
      FreeNode(node);
      node = previous;
    }
    m_pHead = m_pTail = nullptr;
    m_nCount = 0;
  }

  tagNode* m_pHead = nullptr;
  tagNode* m_pTail = nullptr;
  int m_nCount = 0;
  tagNode* m_pSpareHead = nullptr;
  int m_nSpareCount = 0;
  int m_nWalks = 0;
  mutable CCSLocker m_locker;
};

}  // namespace COMMON_EX
