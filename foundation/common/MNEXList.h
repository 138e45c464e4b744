// A doubly linked list of owned pointers whose every change of links and count is made under
// its own lock, so that a worker thread may add or remove items while the UI thread does the
// same. Walking is not locked: owners walk their lists on the UI thread, from the head through
// the next pointers.
//
// Freed nodes go to a spare list of at most ten nodes that is only released when the list
// dies; insertion always allocates a fresh node, so a node pointer an owner still holds never
// comes back as a different item. Items are deleted only by DeleteAll.
#pragma once

#include "foundation/common/CSLocker.h"
#include "platform/win/WinTypes.h"

namespace COMMON_EX {

template <typename T>
class CMNEXList {
 public:
  struct tagNode {
    tagNode* pPrev = nullptr;
    tagNode* pNext = nullptr;
    T* pItem = nullptr;
  };

  static constexpr int kMaxSpareNodes = 10;

  CMNEXList() = default;
  CMNEXList(const CMNEXList&) = delete;
  CMNEXList& operator=(const CMNEXList&) = delete;

  virtual ~CMNEXList() {
    RemoveAll();
    m_bClosing = 1;
    CCSLockScope lock(m_locker);
    while (m_pSpareHead) {
      tagNode* next = m_pSpareHead->pNext;
      delete m_pSpareHead;
      m_pSpareHead = next;
    }
    m_pSpareTail = nullptr;
    m_nSpareCount = 0;
  }

  tagNode* GetHead() const { return m_pHead; }
  tagNode* GetTail() const { return m_pTail; }
  int GetCount() const { return m_nCount; }
  int GetSpareCount() const { return m_nSpareCount; }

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
    auto* created = new tagNode{nullptr, node, item};
    created->pPrev = node->pPrev;
    node->pPrev->pNext = created;
    node->pPrev = created;
    ++m_nCount;
    return created;
  }

  tagNode* InsertAfter(tagNode* node, T* item) {
    if (!node) return nullptr;
    CCSLockScope lock(m_locker);
    if (node == m_pTail) return AddTail(item);
    auto* created = new tagNode{node, nullptr, item};
    created->pNext = node->pNext;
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

  void FreeNode(tagNode* node) {
    if (!node) return;
    CCSLockScope lock(m_locker);
    *node = tagNode{};
    node->pNext = m_pSpareHead;
    if (m_pSpareHead) m_pSpareHead->pPrev = node; else m_pSpareTail = node;
    m_pSpareHead = node;
    if (++m_nSpareCount <= kMaxSpareNodes) return;
    tagNode* oldest = m_pSpareTail;
    m_pSpareTail = oldest->pPrev;
    m_pSpareTail->pNext = nullptr;
    delete oldest;
    --m_nSpareCount;
  }

 private:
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
  tagNode* m_pSpareTail = nullptr;
  int m_nSpareCount = 0;
  int m_bClosing = 0;
  CCSLocker m_locker;
};

}  // namespace COMMON_EX
