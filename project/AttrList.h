// An ordered, owning list of attributes with a caption: one group of a control's attributes
// (or of a screen's), one heading of the property grid, one list record of the project file.
//
// Record: i32 caption length and the caption (in the language of the editor that saved it),
// i32 attribute count, then the attribute records in list order.
//
// Loading replaces the attributes wholesale with the stored ones; Bind then attaches the
// group's own pointers, names, handlers and editors to them again. A bound attribute carries
// its slot number itself, so that the binding follows it through inserts and moves and
// leaves the list with it; a group finds a slot's attribute by walking its few dozen links.
#pragma once

#include <atomic>
#include <cstdint>

#include "foundation/common/MNEXList.h"
#include "foundation/interfaces/ICompile.h"
#include "foundation/interfaces/ISerialize.h"
#include "platform/win/String.h"
#include "project/AttributeArena.h"

namespace COMMON_EX {
class CByteReader;
class CByteWriter;
}  // namespace COMMON_EX

class CAttributeBase;
class CControlBase;

class CAttrList : public COM_INTERFACE_EX::ISerialize, public COM_INTERFACE_EX::ICompile {
 public:
  using AttributeList = COMMON_EX::CMNEXList<CAttributeBase>;
  // One link of the list: walked through pNext, the attribute in pItem. A project holds
  // hundreds of thousands of links and a list a few dozen, so a link keeps no pointer back:
  // the few walks backwards look for the link before from the head.
  struct tagNode {
    tagNode* pNext = nullptr;
    CAttributeBase* pItem = nullptr;
  };
  using Node = tagNode;

  enum : int { kKindNone = 0, kKindHide = 1, kKindLayout = 2, kKindDisplay = 3, kKindCustom = 4, kKindData = 5,
               kKindOther = 6 };

  explicit CAttrList(CControlBase* owner = nullptr, int kind = kKindNone);
  ~CAttrList() override;

  int Load(const BYTE* data, UINT length) override;
  int Save(BYTE* out, UINT capacity) override;
  virtual CAttrList* Clone(CControlBase* owner);
  virtual void CopyValuesFrom(CAttrList& other);
  virtual void CollectDifferences(CControlBase* owner, CAttrList& other, AttributeList& out);
  virtual void Bind() {}
  virtual int AfterLoad() { return 0; }
  virtual void SetCaptionById(UINT id);

  // The record through the reader or writer of an enclosing record (a control). Reading
  // answers 1, or -1 for a record that is cut short or contradicts itself.
  int ReadFrom(COMMON_EX::CByteReader& reader);
  void WriteTo(COMMON_EX::CByteWriter& writer);

  void SetCaption(LPCSTR caption);
  // Null when the list has no caption.
  LPCSTR GetCaption() const { return *m_pCaption ? m_pCaption : nullptr; }
  int GetKind() const { return m_nKind; }
  CControlBase* GetOwnerControl() const { return m_pOwnerControl; }
  int GetCount() const;

  void AddAttribute(CAttributeBase* attribute);
  // Links the attribute after the one at `position`; null, and nothing linked (the caller
  // keeps the attribute), when the list is shorter.
  Node* InsertAttributeAt(CAttributeBase* attribute, int position);
  // Null, and nothing changed, when the target is not in the list.
  Node* MoveAttribute(CAttributeBase* attribute, CAttributeBase* target, int after);
  void RemoveAttribute(CAttributeBase* attribute);
  Node* FindNode(const CAttributeBase* attribute) const;
  CAttributeBase* GetAttributeAt(int position) const;
  // The first attribute with exactly that name; null when none.
  CAttributeBase* FindAttribute(LPCSTR name) const;

  void ResetIterator() { m_pIterator = GetHeadNode(); }
  CAttributeBase* GetNextAttribute();
  void ResetIteratorAtTail();
  CAttributeBase* GetPrevAttribute();
  int GetShownCount() const;
  Node* GetHeadNode() const;

  // The attribute bound to a slot of the group; null when the slot is not bound.
  CAttributeBase* GetBound(int slot) const;
  // The attributes bound to slots 0 .. count-1 in one walk (null for the slots not bound).
  void GetBoundSlots(CAttributeBase** out, int count) const;
  // Slots are numbered from 0 to kMaxBoundSlot.
  static constexpr int kMaxBoundSlot = 254;

  // One attribute a group makes and binds: its name text and its type code.
  struct tagAttrSlot {
    UINT nameId;
    int type;
  };

 protected:
  void ClearBound();
  // Appends a new attribute per slot, named in the current language.
  void CreateSlotAttributes(const tagAttrSlot* slots, int count);
  // The k-th attribute of the list goes to slot k and takes that slot's name.
  void BindByPosition(const tagAttrSlot* slots, int count);
  // Binds an attribute of this list to the slot, which any other attribute leaves; null
  // leaves the slot unbound.
  void SetBound(int slot, CAttributeBase* attribute);

 private:
  void DeleteAttributes();
  // The links are changed and read under the lock, as any owned list's are; a link lives in
  // the arena beside its attribute, and one unlinked keeps its links and loses its item, so
  // that a walk standing on it steps on into the list.
  Node* NewNode(CAttributeBase* attribute);
  // After `after`, or first when it is null.
  Node* Link(Node* node, Node* after);
  void Append(Node* node);
  void Unlink(Node* node);
  void LinkUnlocked(Node* node, Node* after);
  // The link before `node`; null for the head or a link not in the list.
  Node* PrevUnlocked(const Node* node) const;
  // The last link; null for an empty list. Lists are short, so none is kept.
  Node* LastUnlocked() const;

  // Held for a few instructions at a time, so it spins rather than sleeps; a project holds
  // tens of thousands of lists, and this lock takes one byte where a critical section takes
  // sixty-four. Never taken twice by one thread.
  class CLinkLock {
   public:
    void Lock() const;
    void Unlock() const { m_held.store(false, std::memory_order_release); }

   private:
    mutable std::atomic<bool> m_held{false};
  };
  class CLinkLockScope {
   public:
    explicit CLinkLockScope(const CLinkLock& lock) : m_lock(lock) { m_lock.Lock(); }
    CLinkLockScope(const CLinkLockScope&) = delete;
    CLinkLockScope& operator=(const CLinkLockScope&) = delete;
    ~CLinkLockScope() { m_lock.Unlock(); }

   private:
    const CLinkLock& m_lock;
  };
  // Room for the `left` of `total` attributes still to be made, for the arena's next block.
  void ExpectAttributes(std::size_t left, std::size_t total);
  // The room a whole list of `total` attributes took, for the next list of its kind.
  void RememberRoom(std::size_t total);

  // A project holds tens of thousands of lists: the members are ordered to leave no gaps (the
  // count fills the room after the compile interface's last member).
  int m_nCount = 0;
  // Interned (InternedText.h): every group of a kind has the same caption.
  LPCSTR m_pCaption = "";
  std::atomic<Node*> m_pHead{nullptr};
  Node* m_pIterator = nullptr;
  CControlBase* m_pOwnerControl;
  CAttributeArena m_arena;
  int m_nKind;
  CLinkLock m_locker;
};

// The group factory: 1 Hide, 2 Layout, 3 Appearance, 4 Custom, 5 Data, 6 Other; null for any
// other kind. With `make` the group creates and binds its attributes; without it the group is
// empty, ready for a load or a clone.
CAttrList* CreateAttributeGroup(CControlBase* owner, int kind, int make);
