#include "project/AttrList.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <thread>
#include <typeinfo>

#include "foundation/common/ByteReader.h"
#include "foundation/common/ByteWriter.h"
#include "foundation/common/InternedText.h"
#include "foundation/common/Language.h"
#include "platform/win/Variant.h"
#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/CustomAttributes.h"
#include "project/DataAttributes.h"
#include "project/DisplayAttributes.h"
#include "project/HideAttributes.h"
#include "project/LayoutAttributes.h"
#include "project/OtherAttributes.h"
#include "project/SaveThroughWriter.h"

using COMMON_EX::CByteReader;
using COMMON_EX::CByteWriter;

namespace {

// Type code, empty name, a text value of no bytes and the two flags.
constexpr std::size_t kSmallestAttributeRecord = 4 + 4 + 2 + 4 + 4 + 4;

// An attribute of the usual classes with its link, for sizing the arena's blocks: a list of
// larger ones takes a second block, one of smaller ones leaves a little room unused.
constexpr std::size_t kTypicalAttributeRoom = sizeof(CAttrList::Node) + 72;

// Lists of one control class, kind and length are alike (the same group of controls of one
// type), so each thread remembers the room the last one took, and the next one gets just
// that room; a list of another class that meets its slot takes the slot over.
std::size_t& RememberedRoom(const void* ownerClass, int kind, std::size_t count) {
  struct tagRoom {
    const void* ownerClass;
    int kind;
    std::size_t count;
    std::size_t room;
  };
  constexpr std::size_t kSlots = 1024;
  thread_local tagRoom rooms[kSlots] = {};
  const std::size_t slot =
      (std::hash<const void*>()(ownerClass) * 31 + static_cast<std::size_t>(kind) * 131 + count) % kSlots;
  tagRoom& remembered = rooms[slot];
  if (remembered.ownerClass != ownerClass || remembered.kind != kind || remembered.count != count)
    remembered = tagRoom{ownerClass, kind, count, 0};
  return remembered.room;
}

// The control's own class: its lists are alike.
const void* ClassOf(const CControlBase* owner) { return owner ? static_cast<const void*>(&typeid(*owner)) : nullptr; }

}  // namespace

CAttrList::CAttrList(CControlBase* owner, int kind)
    : m_pOwnerControl(owner), m_nKind(kind) {}

CAttrList::~CAttrList() { DeleteAttributes(); }

void CAttrList::DeleteAttributes() {
  m_pIterator = nullptr;
  Node* head = nullptr;
  {
    CLinkLockScope lock(m_locker);
    head = m_pHead.load(std::memory_order_relaxed);
    m_pHead.store(nullptr, std::memory_order_release);
    m_nCount = 0;
  }
  for (Node* node = head; node; node = node->pNext) delete node->pItem;
  m_arena.Release();
}

CAttrList::Node* CAttrList::NewNode(CAttributeBase* attribute) {
  return ::new (m_arena.Allocate(sizeof(Node))) Node{nullptr, attribute};
}

void CAttrList::CLinkLock::Lock() const {
  while (m_held.exchange(true, std::memory_order_acquire)) std::this_thread::yield();
}

CAttrList::Node* CAttrList::Link(Node* node, Node* after) {
  CLinkLockScope lock(m_locker);
  LinkUnlocked(node, after);
  return node;
}

void CAttrList::LinkUnlocked(Node* node, Node* after) {
  node->pNext = after ? after->pNext : m_pHead.load(std::memory_order_relaxed);
  if (after) after->pNext = node; else m_pHead.store(node, std::memory_order_release);
  ++m_nCount;
}

CAttrList::Node* CAttrList::PrevUnlocked(const Node* node) const {
  Node* const head = m_pHead.load(std::memory_order_relaxed);
  if (!node || node == head) return nullptr;
  for (Node* walk = head; walk; walk = walk->pNext) {
    if (walk->pNext == node) return walk;
  }
  return nullptr;
}

CAttrList::Node* CAttrList::LastUnlocked() const {
  Node* last = m_pHead.load(std::memory_order_relaxed);
  while (last && last->pNext) last = last->pNext;
  return last;
}

void CAttrList::Append(Node* node) {
  CLinkLockScope lock(m_locker);
  LinkUnlocked(node, LastUnlocked());
}

void CAttrList::Unlink(Node* node) {
  CLinkLockScope lock(m_locker);
  Node* prev = PrevUnlocked(node);
  if (prev) prev->pNext = node->pNext;
  else if (node == m_pHead.load(std::memory_order_relaxed)) m_pHead.store(node->pNext, std::memory_order_release);
  else return;  // not in the list
  node->pItem = nullptr;
  --m_nCount;
}

void CAttrList::ExpectAttributes(std::size_t left, std::size_t total) {
  const std::size_t remembered = total != SIZE_MAX ? RememberedRoom(ClassOf(m_pOwnerControl), m_nKind, total) : 0;
  const std::size_t used = m_arena.Used();
  m_arena.Expect(remembered > used ? remembered - used : left * kTypicalAttributeRoom);
}

void CAttrList::RememberRoom(std::size_t total) {
  if (total != SIZE_MAX) RememberedRoom(ClassOf(m_pOwnerControl), m_nKind, total) = m_arena.Used();
}

int CAttrList::GetCount() const {
  CLinkLockScope lock(m_locker);
  return m_nCount;
}

// Read without the lock: the head is published with release (under the lock) and read with
// acquire, and walks go on through the links as every walk of the list does. Lookups by slot
// read it hundreds of thousands of times in a compile.
CAttrList::Node* CAttrList::GetHeadNode() const { return m_pHead.load(std::memory_order_acquire); }

void CAttrList::ResetIteratorAtTail() {
  CLinkLockScope lock(m_locker);
  m_pIterator = LastUnlocked();
}

int CAttrList::Load(const BYTE* data, UINT length) {
  CByteReader reader(data, length);
  return ReadFrom(reader) == 1 ? static_cast<int>(reader.Position()) : -1;
}

int CAttrList::Save(BYTE* out, UINT capacity) {
  return SaveThroughWriter(out, capacity, [this](CByteWriter& writer) { WriteTo(writer); });
}

int CAttrList::ReadFrom(CByteReader& reader) {
  INT captionLength = 0;
  if (!reader.ReadI32(captionLength) || captionLength < 0) return -1;
  const BYTE* caption = reader.Take(static_cast<std::size_t>(captionLength));
  INT count = 0;
  if ((!caption && captionLength > 0) || !reader.ReadI32(count) || count < 0) return -1;
  if (reader.BoundCount(static_cast<std::uint64_t>(count), kSmallestAttributeRecord) < static_cast<std::size_t>(count))
    return -1;
  // Up to its first zero byte, as captions have always been read.
  m_pCaption = caption ? COMMON_EX::InternText(std::string_view(reinterpret_cast<const char*>(caption),
                                                                static_cast<std::size_t>(captionLength)))
                       : "";
  DeleteAttributes();
  int result = 1;
  // The links are chained here and joined to the (empty) list under one lock at the end,
  // also when the record breaks off: the attributes read before stay.
  Node* first = nullptr;
  Node* last = nullptr;
  int linked = 0;
  for (INT i = 0; i < count; ++i) {
    const std::size_t start = reader.Position();
    INT type = 0;
    if (!reader.ReadI32(type) || !reader.Seek(start)) {
      result = -1;
      break;
    }
    ExpectAttributes(static_cast<std::size_t>(count - i), static_cast<std::size_t>(count));
    Node* node = NewNode(nullptr);
    CAttributeBase* attribute = CreateAttribute(m_pOwnerControl, type, m_arena);
    const int read = attribute ? attribute->ReadFrom(reader) : CAttributeBase::kRecordNotTaken;
    if (read != CAttributeBase::kRecordRead) {
      delete attribute;
      // A record of a kind this version does not know ends the list; what it holds is left
      // unread, and the list's size counts the records before it.
      if (read == CAttributeBase::kRecordNotTaken && reader.Seek(start)) break;
      result = -1;
      break;
    }
    node->pItem = attribute;
    (last ? last->pNext : first) = node;
    last = node;
    ++linked;
  }
  if (first) {
    CLinkLockScope lock(m_locker);
    m_pHead.store(first, std::memory_order_release);
    m_nCount = linked;
  }
  if (result == 1) RememberRoom(static_cast<std::size_t>(count));
  // Bound even when the record was refused, so that no slot keeps a deleted attribute.
  Bind();
  if (result == 1) AfterLoad();
  return result;
}

void CAttrList::WriteTo(CByteWriter& writer) {
  const std::size_t captionLength = std::strlen(m_pCaption);
  writer.WriteI32(static_cast<INT>(captionLength));
  writer.WriteBytes(m_pCaption, captionLength);
  writer.WriteI32(GetCount());
  for (Node* node = GetHeadNode(); node; node = node->pNext) node->pItem->WriteTo(writer);
}

CAttrList* CAttrList::Clone(CControlBase* owner) {
  CAttrList* copy = CreateAttributeGroup(owner, m_nKind, 0);
  if (!copy) {
    copy = new CAttrList(owner, m_nKind);
    copy->SetCaption(GetCaption());
  }
  for (Node* node = GetHeadNode(); node; node = node->pNext) copy->AddAttribute(node->pItem->Clone(owner));
  copy->Bind();
  return copy;
}

void CAttrList::CopyValuesFrom(CAttrList& other) {
  Node* mine = GetHeadNode();
  for (Node* theirs = other.GetHeadNode(); mine && theirs; mine = mine->pNext, theirs = theirs->pNext)
    mine->pItem->SetValue(theirs->pItem->Value());
}

void CAttrList::CollectDifferences(CControlBase* owner, CAttrList& other, AttributeList& out) {
  Node* mine = GetHeadNode();
  for (Node* theirs = other.GetHeadNode(); mine && theirs; mine = mine->pNext, theirs = theirs->pNext) {
    if (!platform::VariantEquals(mine->pItem->Value(), theirs->pItem->Value())) out.AddTail(mine->pItem->Clone(owner));
  }
}

void CAttrList::SetCaptionById(UINT id) {
  LPCSTR text = CLanguage::GetInstance().LoadSharedText(id);
  if (*text) m_pCaption = text;  // interned already
}

void CAttrList::SetCaption(LPCSTR caption) { m_pCaption = caption ? COMMON_EX::InternText(caption) : ""; }

void CAttrList::AddAttribute(CAttributeBase* attribute) {
  if (!attribute) return;
  attribute->m_nBoundSlot = 0;  // a binding is its list's
  Append(NewNode(attribute));
}

CAttrList::Node* CAttrList::InsertAttributeAt(CAttributeBase* attribute, int position) {
  if (!attribute || position < 0) return nullptr;
  Node* node = GetHeadNode();
  for (int i = 0; node && i < position; ++i) node = node->pNext;
  if (!node) return nullptr;
  attribute->m_nBoundSlot = 0;
  return Link(NewNode(attribute), node);
}

CAttrList::Node* CAttrList::MoveAttribute(CAttributeBase* attribute, CAttributeBase* target, int after) {
  Node* targetNode = FindNode(target);
  // Unlinking first with nowhere to go would leave the attribute owned by no one.
  if (!attribute || !targetNode || attribute == target) return nullptr;
  if (Node* own = FindNode(attribute)) {
    if (m_pIterator == own) m_pIterator = own->pNext;
    Unlink(own);
  } else {
    attribute->m_nBoundSlot = 0;
  }
  Node* node = NewNode(attribute);
  CLinkLockScope lock(m_locker);
  LinkUnlocked(node, after ? targetNode : PrevUnlocked(targetNode));
  return node;
}

void CAttrList::RemoveAttribute(CAttributeBase* attribute) {
  Node* node = FindNode(attribute);
  if (!node) return;
  if (m_pIterator == node) m_pIterator = node->pNext;
  Unlink(node);
  delete attribute;
}

CAttrList::Node* CAttrList::FindNode(const CAttributeBase* attribute) const {
  if (!attribute) return nullptr;
  for (Node* node = GetHeadNode(); node; node = node->pNext) {
    if (node->pItem == attribute) return node;
  }
  return nullptr;
}

CAttributeBase* CAttrList::GetAttributeAt(int position) const {
  Node* node = GetHeadNode();
  for (int i = 0; node && i < position; ++i) node = node->pNext;
  return node && position >= 0 ? node->pItem : nullptr;
}

CAttributeBase* CAttrList::FindAttribute(LPCSTR name) const {
  if (!name) return nullptr;
  for (Node* node = GetHeadNode(); node; node = node->pNext) {
    LPCSTR own = node->pItem->GetName();
    if (own && std::strcmp(own, name) == 0) return node->pItem;
  }
  return nullptr;
}

CAttributeBase* CAttrList::GetNextAttribute() {
  if (!m_pIterator) return nullptr;
  CAttributeBase* attribute = m_pIterator->pItem;
  m_pIterator = m_pIterator->pNext;
  return attribute;
}

CAttributeBase* CAttrList::GetPrevAttribute() {
  if (!m_pIterator) return nullptr;
  CAttributeBase* attribute = m_pIterator->pItem;
  CLinkLockScope lock(m_locker);
  m_pIterator = PrevUnlocked(m_pIterator);
  return attribute;
}

int CAttrList::GetShownCount() const {
  if (m_nKind < kKindHide || m_nKind > kKindOther) return 0;
  int shown = 0;
  for (Node* node = GetHeadNode(); node; node = node->pNext) shown += node->pItem->IsShown() ? 1 : 0;
  return shown;
}

CAttributeBase* CAttrList::GetBound(int slot) const {
  if (slot < 0 || slot > kMaxBoundSlot) return nullptr;
  const auto mark = static_cast<std::uint8_t>(slot + 1);
  for (Node* node = GetHeadNode(); node; node = node->pNext) {
    if (node->pItem->m_nBoundSlot == mark) return node->pItem;
  }
  return nullptr;
}

void CAttrList::GetBoundSlots(CAttributeBase** out, int count) const {
  for (int slot = 0; slot < count; ++slot) out[slot] = nullptr;
  for (Node* node = GetHeadNode(); node; node = node->pNext) {
    const int slot = node->pItem->m_nBoundSlot - 1;
    if (slot >= 0 && slot < count) out[slot] = node->pItem;
  }
}

void CAttrList::ClearBound() {
  for (Node* node = GetHeadNode(); node; node = node->pNext) node->pItem->m_nBoundSlot = 0;
}

void CAttrList::SetBound(int slot, CAttributeBase* attribute) {
  if (slot < 0 || slot > kMaxBoundSlot) return;
  const auto mark = static_cast<std::uint8_t>(slot + 1);
  for (Node* node = GetHeadNode(); node; node = node->pNext) {
    if (node->pItem->m_nBoundSlot == mark) node->pItem->m_nBoundSlot = 0;
  }
  if (attribute) attribute->m_nBoundSlot = mark;
}

void CAttrList::CreateSlotAttributes(const tagAttrSlot* slots, int count) {
  // Only a list made whole from nothing is like the next one of its kind.
  const std::size_t total = m_arena.Used() == 0 ? static_cast<std::size_t>(count) : SIZE_MAX;
  for (int i = 0; i < count; ++i) {
    ExpectAttributes(static_cast<std::size_t>(count - i), total);
    Node* node = NewNode(nullptr);
    CAttributeBase* attribute = CreateAttribute(m_pOwnerControl, slots[i].type, m_arena);
    if (!attribute) continue;
    attribute->SetNameById(slots[i].nameId);
    node->pItem = attribute;
    Append(node);
  }
  RememberRoom(total);
}

void CAttrList::BindByPosition(const tagAttrSlot* slots, int count) {
  int slot = 0;
  for (Node* node = GetHeadNode(); node; node = node->pNext, ++slot) {
    if (slot < count && slot <= kMaxBoundSlot) {
      node->pItem->SetNameById(slots[slot].nameId);
      node->pItem->m_nBoundSlot = static_cast<std::uint8_t>(slot + 1);
    } else {
      node->pItem->m_nBoundSlot = 0;
    }
  }
}

CAttrList* CreateAttributeGroup(CControlBase* owner, int kind, int make) {
  switch (kind) {
    case CAttrList::kKindHide:
      return new CHideAttributes(owner, make);
    case CAttrList::kKindLayout:
      return new CLayoutAttributes(owner, make);
    case CAttrList::kKindDisplay:
      return new CDisplayAttributes(owner, make);
    case CAttrList::kKindCustom:
      return new CCustomAttributes(owner, make);
    case CAttrList::kKindData:
      return new CDataAttributes(owner, make);
    case CAttrList::kKindOther:
      return new COtherAttributes(owner, make);
    default:
      return nullptr;
  }
}
