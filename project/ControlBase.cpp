/*
 * Keeps a control's attributes in six lists and does the work around them: making, loading,
 * saving, cloning, comparing and copying a look from one control to another. Load and Clone fill
 * the lists and then call BindAttributes; the accessors reach a single attribute through its group
 * and slot number. A missing group or attribute reads as 0 and ignores writes, so a control with
 * gaps can still be asked and saved. The type number steers the yes/no questions about what a
 * control may do. Live values take another path: one process-wide lookup function, called with the
 * control's communication node.
 */
#include "project/ControlBase.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <initializer_list>

#include "foundation/common/ByteReader.h"
#include "foundation/common/ByteWriter.h"
#include "foundation/common/Language.h"
#include "platform/win/Geometry.h"
#include "project/AttributeBase.h"
#include "project/ControlFactory.h"
#include "project/CustomAttributes.h"
#include "project/DataAttributes.h"
#include "project/DefaultAttributes.h"
#include "project/DisplayAttributes.h"
#include "project/HideAttributes.h"
#include "project/LayoutAttributes.h"
#include "project/OtherAttributes.h"
#include "project/SaveThroughWriter.h"
#include "project/SystemFontsMG.h"
#include "project/events/EventImageChanged.h"
#include "properties/AttrDspCreators.h"
#include "project/ScreenBase.h"
#include "simulation/HMIExecuteMG.h"

using COMMON_EX::CByteReader;
using COMMON_EX::CByteWriter;

namespace {

constexpr int kHandleMargin = 7;  // the handles drawn around a selected control

// A control of a damaged record, brought back by an undo as it was, may stand at the edge of
// the numbers: its rectangle and handles end there instead of wrapping round.
LONG Saturated(long long value) { return static_cast<LONG>(std::clamp<long long>(value, INT_MIN, INT_MAX)); }
// DisplayControlMode accepts the attribute only at exactly this length; with any other length the
// mode counts as 0.
constexpr int kDisplayControlRecordSize = 8;
constexpr UINT kCopyFromStylesText = 7255;  // "Copy from styles"
// Search order of the by-name setters.
constexpr int kNamedSearchOrder[] = {CAttrList::kKindLayout, CAttrList::kKindDisplay, CAttrList::kKindCustom,
                                     CAttrList::kKindData,   CAttrList::kKindOther,   CAttrList::kKindHide};

// These small helpers carry the null check for the accessors further down: a missing attribute
// reads as 0 and a write to it is dropped. A caller therefore can't tell a stored 0 from an absent
// attribute.
int IntOf(CAttributeBase* attribute) { return attribute ? attribute->ToInt() : 0; }

void SetIntOf(CAttributeBase* attribute, int value) {
  if (attribute) attribute->SetInt(value);
}

// The value is narrowed to 16 bits on the way, so a flag should come in as 0 or 1: 65536, although
// not zero, would arrive as 0.
void SetBoolOf(CAttributeBase* attribute, int value) {
  if (attribute) attribute->SetBool(static_cast<SHORT>(value));
}

void ShowOf(CAttributeBase* attribute, int shown) {
  if (attribute) attribute->SetShown(shown);
}

int IsShownOf(CAttributeBase* attribute) { return attribute ? attribute->IsShown() : 0; }

bool IsByteArray(const CAttributeBase* attribute) { return attribute->GetType() == CAttributeBase::kTypeBytesArray; }

bool TypeIn(int type, std::initializer_list<int> types) {
  for (int candidate : types) {
    if (candidate == type) return true;
  }
  return false;
}

// Both ends belong to the range: TypeBetween(type, 1, 5) is true for 1 and for 5.
bool TypeBetween(int type, int first, int last) { return type >= first && type <= last; }

// Walks two lists in step until the shorter one ends.
template <typename Visit>
void WalkInStep(CAttrList* mine, CAttrList* theirs, Visit&& visit) {
  // Attributes are paired by their position in the lists, not by name. With lists of 5 and 3
  // entries the first 3 pairs are visited and the last 2 entries of the longer list are left
  // alone.
  if (!mine || !theirs) return;
  CAttrList::Node* a = mine->GetHeadNode();
  for (CAttrList::Node* b = theirs->GetHeadNode(); a && b; a = a->pNext, b = b->pNext) visit(*a->pItem, *b->pItem);
}

// The first control gets 1, so 0 is never the serial of an early control and can stand for "none".
// The counter is atomic so that controls made on two threads at once still get different numbers.
unsigned long long NextControlSerial() {
  static std::atomic<unsigned long long> last{0};
  return ++last;
}

}  // namespace

// With `make` 0 the six groups stay null until Load or Clone fills them. The calls are qualified
// because a constructor can't reach the overrides of a derived class: a class with attributes of
// its own has to add them in its own constructor.
CControlBase::CControlBase(CScreenBase* owner, int make) : m_pOwnerScreen(owner), m_nSerial(NextControlSerial()) {
  if (!make) return;
  CControlBase::CreateAttributeGroups();
  CControlBase::RefreshDataFlags();
}

// The groups, the communication record and the cached pictures belong to the control and go with
// it. The compiled record, the runtime link and the communication node are only borrowed and must
// not be deleted here.
CControlBase::~CControlBase() {
  DeleteGroups();
  delete[] m_pCommRecord;
  FreeCachedImages();
}

// Each pointer is taken by reference and set to null after the delete, so a second call does no
// harm and GroupOfKind never hands out a deleted list.
void CControlBase::DeleteGroups() {
  for (CAttrList*& group : m_pGroups) {
    delete group;
    group = nullptr;
  }
}

// Old groups go first, so calling this again replaces them without a leak. The loop relies on the
// kind codes running without a gap from Hide to Other, starting at 1, because a group is stored at
// index kind - 1.
void CControlBase::CreateAttributeGroups() {
  DeleteGroups();
  for (int kind = CAttrList::kKindHide; kind <= CAttrList::kKindOther; ++kind)
    m_pGroups[kind - 1] = CreateAttributeGroup(this, kind, 1);
}

CHideAttributes* CControlBase::GetHideAttributes() {
  return static_cast<CHideAttributes*>(GroupOfKind(CAttrList::kKindHide));
}
CLayoutAttributes* CControlBase::GetLayoutAttributes() {
  return static_cast<CLayoutAttributes*>(GroupOfKind(CAttrList::kKindLayout));
}
CDisplayAttributes* CControlBase::GetDisplayAttributes() {
  return static_cast<CDisplayAttributes*>(GroupOfKind(CAttrList::kKindDisplay));
}
CCustomAttributes* CControlBase::GetCustomAttributes() {
  return static_cast<CCustomAttributes*>(GroupOfKind(CAttrList::kKindCustom));
}
CDataAttributes* CControlBase::GetDataAttributes() {
  return static_cast<CDataAttributes*>(GroupOfKind(CAttrList::kKindData));
}
COtherAttributes* CControlBase::GetOtherAttributes() {
  return static_cast<COtherAttributes*>(GroupOfKind(CAttrList::kKindOther));
}

// Returns the number of bytes read, which may be less than `length`, or -1 when the record ends
// early or a list can't be read. After a failure in the lists the groups read so far keep their
// new content but nothing has been bound, so the control should be thrown away.
int CControlBase::Load(const BYTE* data, UINT length) {
  CByteReader reader(data, length);
  DWORD recordType = 0;
  if (!reader.ReadU32(recordType)) return -1;  // the type, read by the screen to make this control
  m_nRecordType = static_cast<int>(recordType);
  bool complete = true;
  // The lists carry no kind number in the record, so they must be read in exactly this order. The
  // loop stops at the first list that fails, since the reader's position means nothing after that.
  for (int kind = CAttrList::kKindHide; kind <= CAttrList::kKindOther && complete; ++kind) {
    CAttrList*& group = m_pGroups[kind - 1];
    // A control built with `make` 1 already has its groups and reads into them; only one built
    // with 0 gets them made here.
    if (!group) group = CreateAttributeGroup(this, kind, 0);
    complete = group->ReadFrom(reader) == 1;
  }
  if (!complete) return -1;
  // Binding waits until all six lists are in, and FixAfterLoad follows it, so that a class's
  // corrections can work on bound attributes. AfterLoadHook comes last and sees the control with
  // its selection already cleared.
  BindAttributes();
  FixAfterLoad();
  SetSelected(0);
  SetMultiSelect(0);
  AfterLoadHook();
  return static_cast<int>(reader.Position());
}

int CControlBase::Save(BYTE* out, UINT capacity) {
  // PrepareSave stays outside the lambda: it runs once before any byte is written, however often
  // the writer calls the lambda.
  PrepareSave();
  return SaveThroughWriter(out, capacity, [this](CByteWriter& writer) { WriteFields(writer); });
}

void CControlBase::WriteRecord(CByteWriter& writer) {
  PrepareSave();
  WriteFields(writer);
}

// Whether the control is selected is the editing session's, not the project's: a reader
// clears it at load, so it is written as 0 and a file loads and saves again to the same bytes.
void CControlBase::WriteFields(CByteWriter& writer) {
  // Both values are kept aside and put back after the groups are written. An early exit added
  // between these steps would lose the selection in the running editor.
  const int selected = IsSelected();
  const int mark = GetMultiSelect();
  SetSelected(0);
  SetMultiSelect(0);
  writer.WriteU32(static_cast<DWORD>(GetType()));
  for (CAttrList* group : m_pGroups) {
    // Load finds the lists by position alone, so a missing group must still fill its place.
    // Skipping it would make the reader take the next group's list for this one.
    if (group) {
      group->WriteTo(writer);
    } else {
      writer.WriteI32(0);  // an empty list: no caption, no attributes
      writer.WriteI32(0);
    }
  }
  SetSelected(selected);
  SetMultiSelect(mark);
}

void CControlBase::GetRect(CRect& out) {
  // The sums are made in 64 bits and then held to the int range. With x = 2147483640 and a width
  // of 100 the sum is 2147483740, and the right edge becomes 2147483647 instead of a negative
  // number.
  const long long x = GetX();
  const long long y = GetY();
  out = CRect(static_cast<LONG>(x), static_cast<LONG>(y), Saturated(x + GetWidth()), Saturated(y + GetHeight()));
}

void CControlBase::GetHandleRect(CRect& out) {
  GetRect(out);
  // The conversion to view coordinates comes before the margin, so the margin is 7 view pixels
  // whatever the conversion does. A view rectangle from 100 to 180 becomes 93 to 187. Without an
  // owner screen the control's own coordinates are used as they are.
  if (m_pOwnerScreen) m_pOwnerScreen->ScreenToViewRect(out);
  out.SetRect(Saturated(static_cast<long long>(out.left) - kHandleMargin),
              Saturated(static_cast<long long>(out.top) - kHandleMargin),
              Saturated(static_cast<long long>(out.right) + kHandleMargin),
              Saturated(static_cast<long long>(out.bottom) + kHandleMargin));
}

// The copy is made through the factory by type number, so it is of the right derived class; null
// comes back when the factory makes none. Only the attribute lists and the record type are taken
// over: the communication record, the compiled record, the runtime links and the cached pictures
// stay with the source.
CControlBase* CControlBase::Clone(CScreenBase* owner, int newNumber) {
  CControlBase* copy = CreateControl(GetType(), owner, 0, 0);
  if (!copy) return nullptr;
  copy->m_nRecordType = m_nRecordType;
  // Groups the factory may have made are dropped before the copies go in; overwriting the pointers
  // would leak them. A group the source lacks stays null in the copy too.
  copy->DeleteGroups();
  for (int i = 0; i < kGroupCount; ++i) copy->m_pGroups[i] = m_pGroups[i] ? m_pGroups[i]->Clone(copy) : nullptr;
  // A group number means something only among the controls of the screen it came from.
  copy->SetGroup(0);
  // `newNumber` is a switch, not the number itself: when it is set, the owner screen hands out the
  // next free ID. Otherwise the copy keeps the source's ID, so both would share one number on the
  // same screen.
  if (newNumber && owner) copy->SetID(owner->NextControlId());
  // This has to follow the exchange of the groups: a pointer that a class bound to an attribute of
  // the deleted lists would otherwise be left dangling.
  copy->BindAttributes();
  return copy;
}

// Values are copied kind by kind, and a kind that either control lacks is skipped. The target
// keeps its own lists and its place in the owner screen; the selection is cleared afterwards
// because it may have come over with the Hide group.
void CControlBase::CopyFrom(CControlBase& other) {
  for (int i = 0; i < kGroupCount; ++i) {
    if (m_pGroups[i] && other.m_pGroups[i]) m_pGroups[i]->CopyValuesFrom(*other.m_pGroups[i]);
  }
  SetSelected(0);
  SetMultiSelect(0);
}

// Takes over the look of another control, which may be of another type. Whether an attribute is
// copied is decided by the target alone: it must be shown there and not exempt. The source's shown
// flag is not asked.
void CControlBase::ApplyAppearanceFrom(CControlBase& other) {
  WalkInStep(GetDisplayAttributes(), other.GetDisplayAttributes(), [this](CAttributeBase& mine, CAttributeBase& theirs) {
    if (mine.IsShown() && !IsAppearanceExempt(&mine)) mine.SetValue(theirs.Value());
  });
  // The type asked is the source's, and the return comes after the display attributes were copied,
  // so only the byte arrays below are left out.
  if (other.GetType() == 7) return;  // a picture's own picture stays with it
  WalkInStep(GetHideAttributes(), other.GetHideAttributes(), [](CAttributeBase& mine, CAttributeBase& theirs) {
    // The Hide group also holds the selection, the layers and the group number. Copying only pairs
    // where both sides are byte arrays keeps those from moving to the target.
    if (IsByteArray(&mine) && IsByteArray(&theirs)) mine.SetValue(theirs.Value());
  });
}

void CControlBase::CollectAppearanceTexts(CStringArray& names, CStringArray& texts) {
  CAttrList* display = GetDisplayAttributes();
  for (CAttrList::Node* node = display ? display->GetHeadNode() : nullptr; node; node = node->pNext) {
    CAttributeBase& attribute = *node->pItem;
    // The same test as in ApplyAppearanceFrom; the two must change together, or a style would list
    // attributes that copying a look doesn't take.
    if (!attribute.IsShown() || IsAppearanceExempt(&attribute)) continue;
    CString text;
    // A picture's path means nothing on another machine; the look carries the picture's bytes
    // among the hidden attributes instead.
    if (attribute.GetEditorCreator() == CAttrDspFileCreator::GetInstance())
      text = CLanguage::GetInstance().LoadText(kCopyFromStylesText);
    else
      attribute.ToText(text);
    // Both arrays grow by one for each attribute, with "" for a missing name, so that entry i of
    // one always belongs to entry i of the other. Earlier contents of the arrays are kept.
    names.Add(attribute.GetName() ? attribute.GetName() : "");
    texts.Add(text);
  }
}

void CControlBase::CollectChangedAttributes(CControlBase& other, AttributeList& out) {
  // Groups are compared kind by kind, and a kind missing on either side adds no difference. `out`
  // is only added to, not emptied first.
  for (int i = 0; i < kGroupCount; ++i) {
    if (m_pGroups[i] && other.m_pGroups[i]) m_pGroups[i]->CollectDifferences(&other, *other.m_pGroups[i], out);
  }
}

int CControlBase::ApplyImageFile(const BYTE* data, UINT size) {
  CEventImageChanged::ApplyImageData(this, data, size);
  return 1;
}

// A locked control refuses, as do types 1 to 5 and 17. Unlocked, type 6 answers 1 and type 17
// answers 0.
int CControlBase::CanPasteImage() {
  const int type = GetType();
  return GetLock() != 0 || TypeBetween(type, 1, 5) || type == 17 ? 0 : 1;
}

// A locked control answers 0 whatever its type, so this tells whether the text may be changed now,
// not just whether the type has one. Of types 8 to 17, only 13, 14 and 15 have none.
int CControlBase::HasText() {
  if (GetLock() != 0) return 0;
  const int type = GetType();
  return type == 6 || TypeBetween(type, 8, 12) || TypeIn(type, {16, 17, 25, 31}) ? 1 : 0;
}

int CControlBase::SetCurrentItem(int index) {
  // The return value is the number of items, not the index chosen. With the base's single item,
  // index 0 is accepted, while index 1 sets the current item to -1 and still returns 1.
  const int count = GetItemCount();
  m_nCurrentItem = index >= 0 && index < count ? index : -1;
  return count;
}

int CControlBase::GetImageQuality(int /*item*/, int& quality) {
  quality = CDefaultAttributes::GetInstance().GetImageQuality();
  return 1;
}

COLORREF CControlBase::GetItemBackColor(int /*item*/) { return GetBackColor(); }

int CControlBase::IsSimulationRunning() { return CHMIExecuteMG::GetInstance().IsRunning() ? 1 : 0; }

namespace {
// One function serves the controls of the whole process. While it is null, GetRuntimeData answers
// with an empty list.
CControlBase::RuntimeLookup g_runtimeLookup = nullptr;
}  // namespace

void CControlBase::SetRuntimeLookup(RuntimeLookup lookup) { g_runtimeLookup = lookup; }

void CControlBase::GetRuntimeData(int item, std::vector<WORD>& words) {
  // Emptied before the check, so a caller that reuses its vector doesn't take old words for live
  // ones when there is no node or lookup.
  words.clear();
  if (m_pCommNode && g_runtimeLookup) g_runtimeLookup(m_pCommNode, item, words);
}

// The word is unsigned, so a large value can't turn into a negative index: with 4 states, word 2
// gives 2, word 9 gives 3 and 0xFFFF also gives 3. The result is a valid index whenever `count` is
// above 0.
int CControlBase::GetRuntimeIndex(int count) {
  if (count <= 0) return 0;
  std::vector<WORD> words;
  GetRuntimeData(0, words);
  const int value = words.empty() ? 0 : words[0];
  return value < count ? value : count - 1;
}

int CControlBase::GetAreaRect(int /*item*/, CRect& out) {
  // The area is in the control's own coordinates, from (0, 0), not at its place on the page. The
  // height is also the return value.
  out = CRect(0, 0, GetWidth(), GetHeight());
  return GetHeight();
}

int CControlBase::CanJoinAutoGroup() { return TypeIn(GetType(), {20, 22, 23, 24, 33, 38}) ? 0 : 1; }

void CControlBase::ResetDefaults() {
  // Only types 1 to 7 and 27 are touched. The calls change whether the three settings are shown;
  // no value is written here.
  if (!IsShapeType()) return;
  ShowOpePermissions(0);
  ShowDspPermissions(0);
  ShowDisplayControl(0);
}

BOOL CControlBase::AddToGroup(int kind, CAttributeBase* attribute) {
  // A null attribute and a missing group end the same way: FALSE, with nothing added.
  CAttrList* group = attribute ? GroupOfKind(kind) : nullptr;
  if (!group) return FALSE;
  group->AddAttribute(attribute);
  return TRUE;
}

BOOL CControlBase::AddHideAttribute(CAttributeBase* attribute) { return AddToGroup(CAttrList::kKindHide, attribute); }
BOOL CControlBase::AddLayoutAttribute(CAttributeBase* attribute) { return AddToGroup(CAttrList::kKindLayout, attribute); }
BOOL CControlBase::AddDisplayAttribute(CAttributeBase* attribute) { return AddToGroup(CAttrList::kKindDisplay, attribute); }
BOOL CControlBase::AddCustomAttribute(CAttributeBase* attribute) { return AddToGroup(CAttrList::kKindCustom, attribute); }
BOOL CControlBase::AddDataAttribute(CAttributeBase* attribute) { return AddToGroup(CAttrList::kKindData, attribute); }
BOOL CControlBase::AddOtherAttribute(CAttributeBase* attribute) { return AddToGroup(CAttrList::kKindOther, attribute); }

BOOL CControlBase::InsertDisplayAttribute(CAttributeBase* attribute, int position) {
  CAttrList* group = GroupOfKind(CAttrList::kKindDisplay);
  // Past the end of a shorter list the attribute still needs an owner: it goes last.
  if (group && group->InsertAttributeAt(attribute, position)) return TRUE;
  return AddToGroup(CAttrList::kKindDisplay, attribute);
}

void CControlBase::MarkModified() {
  // Only flags are raised here; nothing is drawn or freed, so many changes in a row cost little.
  m_bRedraw = 1;
  m_bOverlayRefresh = 1;
}

// Visits every attribute of that name, in every group, and doesn't stop at the first match. Names
// are compared with case. A null name, or an attribute without one, matches nothing. The visitor
// must not remove the attribute it is given, because the walk still reads the node's successor
// afterwards.
template <typename Visit>
void CControlBase::ForEachNamed(LPCSTR name, Visit&& visit) {
  if (!name) return;
  for (int kind : kNamedSearchOrder) {
    CAttrList* group = GroupOfKind(kind);
    for (CAttrList::Node* node = group ? group->GetHeadNode() : nullptr; node; node = node->pNext) {
      LPCSTR own = node->pItem->GetName();
      if (own && std::strcmp(own, name) == 0) visit(*node->pItem);
    }
  }
}

void CControlBase::SetAttributeText(LPCSTR name, LPCSTR text) {
  ForEachNamed(name, [text](CAttributeBase& attribute) {
    // A byte array takes the text as hex digits; the other attribute types read it in their own
    // form. The control is marked modified below even when no attribute had the name.
    if (IsByteArray(&attribute)) attribute.SetBytesFromHex(text);
    else attribute.SetFromText(text);
  });
  MarkModified();
}

void CControlBase::SetAttributeBytes(LPCSTR name, const BYTE* bytes, UINT length) {
  ForEachNamed(name, [bytes, length](CAttributeBase& attribute) { attribute.SetBytes(bytes, length); });
  MarkModified();
}

// Goes through the control's attributes and looks up each name among those given. The given
// attributes are only read from and stay the caller's.
void CControlBase::ApplyAttributeValues(int count, CAttributeBase* const* attributes) {
  for (int kind : kNamedSearchOrder) {
    CAttrList* group = GroupOfKind(kind);
    for (CAttrList::Node* node = group ? group->GetHeadNode() : nullptr; node; node = node->pNext) {
      LPCSTR own = node->pItem->GetName();
      // An unnamed attribute, a null array or a null entry is passed over. The break makes the
      // first given attribute of a name win: if "A" is given as 10 and again as 20, the control's
      // "A" takes 10.
      for (int i = 0; own && attributes && i < count; ++i) {
        LPCSTR given = attributes[i] ? attributes[i]->GetName() : nullptr;
        if (!given || std::strcmp(own, given) != 0) continue;
        node->pItem->SetValue(attributes[i]->Value());
        break;
      }
    }
  }
  MarkModified();
}

void CControlBase::ListHiddenByteArrays(CStringArray& names, CArray<BYTE*, BYTE*>& data, CDWordArray& sizes) {
  CAttrList* hide = GroupOfKind(CAttrList::kKindHide);
  for (CAttrList::Node* node = hide ? hide->GetHeadNode() : nullptr; node; node = node->pNext) {
    CAttributeBase& attribute = *node->pItem;
    if (!IsByteArray(&attribute)) continue;
    UINT size = 0;
    // Asked twice: without a buffer the call only reports the size, then the second fills the
    // copy. An empty array leaves a null pointer, yet it still gets its entry in all three lists
    // so that they stay in step.
    attribute.GetBytes(nullptr, size);
    BYTE* copy = size ? new BYTE[size] : nullptr;
    attribute.GetBytes(copy, size);
    names.Add(attribute.GetName() ? attribute.GetName() : "");
    data.Add(copy);
    sizes.Add(size);
  }
}

// The caller's 24 bytes are copied, so its buffer may go afterwards. A null `record` makes a
// zeroed record on the first call and leaves an existing one as it is.
void CControlBase::SetCommRecord(const BYTE* record) {
  if (!m_pCommRecord) m_pCommRecord = new BYTE[kCommRecordSize]();
  if (record) std::memcpy(m_pCommRecord, record, kCommRecordSize);
}

void CControlBase::ClearCommRecord() {
  delete[] m_pCommRecord;
  // With the pointer null, GetCommRecord answers null again and the next SetCommRecord makes a
  // fresh, zeroed record.
  m_pCommRecord = nullptr;
}

// A record whose "Type" did not bind still names its class; answering 0 would save a record
// that the next load refuses.
int CControlBase::GetType() {
  CAttributeBase* type = CustomSlot(CCustomAttributes::kType);
  // Only a missing attribute falls back to the record's number; a "Type" that is there and reads 0
  // is answered as 0.
  return type ? type->ToInt() : m_nRecordType;
}

int CControlBase::IsShapeType() {
  const int type = GetType();
  return TypeBetween(type, 1, 7) || type == 27 ? 1 : 0;
}

// Not simply the opposite of IsShapeType: types 6 and 27 count as shapes but answer 1 here.
int CControlBase::HasDataAddress() {
  const int type = GetType();
  return TypeBetween(type, 1, 5) || type == 7 ? 0 : 1;
}

int CControlBase::IsNotBeep() { return GetType() == 30 ? 0 : 1; }

int CControlBase::IsOperableType() { return TypeIn(GetType(), {8, 9, 10, 11, 14, 22, 23, 31, 35}) ? 1 : 0; }

// None of the types listed here is among those the base's CanJoinAutoGroup refuses, so that call
// matters for a class that overrides it to opt out.
int CControlBase::IsAutoGroupType() {
  const int type = GetType();
  return CanJoinAutoGroup() && (TypeBetween(type, 8, 14) || TypeIn(type, {16, 17, 19, 25})) ? 1 : 0;
}

int CControlBase::IsButtonOrNumberType() {
  const int type = GetType();
  return TypeBetween(type, 8, 14) || type == 34 ? 1 : 0;
}

int CControlBase::IsMessageBox() { return GetType() == 38 ? 1 : 0; }

// Answers the first byte of the "Display Control" record, or 0 when the attribute is missing or
// has another length.
int CControlBase::DisplayControlMode() {
  CAttributeBase* record = CustomSlot(CCustomAttributes::kDisplayControl);
  // Has to stay ahead of GetBytes: `length` goes in as 0 and says nothing about the room in
  // `bytes`, so this test is what ensures the data fits the 8 bytes.
  if (!record || record->GetBytesLength() != kDisplayControlRecordSize) return 0;
  BYTE bytes[kDisplayControlRecordSize] = {};
  UINT length = 0;
  record->GetBytes(bytes, length);
  return bytes[0];
}

int CControlBase::HasPermissionSettings() { return GetDspPermissions() > 0 || DisplayControlMode() != 0 ? 1 : 0; }

int CControlBase::GetPermissionByte() { return DisplayControlMode(); }

// Two conditions in turn: types 1 to 8, 12, 17, 27 and 38 never qualify, and the others do only
// while neither a display permission nor a display control mode is set.
int CControlBase::IsBackgroundDrawable() {
  const int type = GetType();
  if (TypeBetween(type, 1, 7) || TypeIn(type, {27, 38, 8, 12, 17})) return 0;
  return GetDspPermissions() == 0 && DisplayControlMode() == 0 ? 1 : 0;
}

// The five slot functions answer null both for a missing group and for an attribute that isn't
// bound. The accessors below pass the result to the helpers at the top, which accept null.
CAttributeBase* CControlBase::HideSlot(int slot) const {
  const CAttrList* group = GroupOfKind(CAttrList::kKindHide);
  return group ? group->GetBound(slot) : nullptr;
}
CAttributeBase* CControlBase::LayoutSlot(int slot) const {
  const CAttrList* group = GroupOfKind(CAttrList::kKindLayout);
  return group ? group->GetBound(slot) : nullptr;
}
CAttributeBase* CControlBase::DisplaySlot(int slot) const {
  const CAttrList* group = GroupOfKind(CAttrList::kKindDisplay);
  return group ? group->GetBound(slot) : nullptr;
}
CAttributeBase* CControlBase::CustomSlot(int slot) const {
  const CAttrList* group = GroupOfKind(CAttrList::kKindCustom);
  return group ? group->GetBound(slot) : nullptr;
}
CAttributeBase* CControlBase::DataSlot(int slot) const {
  const CAttrList* group = GroupOfKind(CAttrList::kKindData);
  return group ? group->GetBound(slot) : nullptr;
}

int CControlBase::IsSelected() { return IntOf(HideSlot(CHideAttributes::kSelected)); }
void CControlBase::SetSelected(int selected) { SetBoolOf(HideSlot(CHideAttributes::kSelected), selected); }
int CControlBase::GetMultiSelect() { return IntOf(HideSlot(CHideAttributes::kMultiSelect)); }
void CControlBase::SetMultiSelect(int value) { SetIntOf(HideSlot(CHideAttributes::kMultiSelect), value); }
int CControlBase::GetLayers() { return IntOf(HideSlot(CHideAttributes::kLayers)); }
void CControlBase::SetLayers(int value) { SetIntOf(HideSlot(CHideAttributes::kLayers), value); }
int CControlBase::GetGroup() { return IntOf(HideSlot(CHideAttributes::kGroup)); }
void CControlBase::SetGroup(int number) { SetIntOf(HideSlot(CHideAttributes::kGroup), number); }

int CControlBase::GetX() { return IntOf(LayoutSlot(CLayoutAttributes::kX)); }
int CControlBase::GetY() { return IntOf(LayoutSlot(CLayoutAttributes::kY)); }
int CControlBase::GetWidth() { return IntOf(LayoutSlot(CLayoutAttributes::kWidth)); }
int CControlBase::GetHeight() { return IntOf(LayoutSlot(CLayoutAttributes::kHeight)); }
void CControlBase::SetX(int value) { SetIntOf(LayoutSlot(CLayoutAttributes::kX), value); }
void CControlBase::SetY(int value) { SetIntOf(LayoutSlot(CLayoutAttributes::kY), value); }
void CControlBase::SetWidth(int value) { SetIntOf(LayoutSlot(CLayoutAttributes::kWidth), value); }
void CControlBase::SetHeight(int value) { SetIntOf(LayoutSlot(CLayoutAttributes::kHeight), value); }

COLORREF CControlBase::GetLineColor() {
  // Colors are kept as ints of the same width, so the casts lose no bits in either direction. A
  // missing attribute reads as 0, which is black.
  return static_cast<COLORREF>(IntOf(DisplaySlot(CDisplayAttributes::kLineColor)));
}
void CControlBase::SetLineColor(COLORREF color) {
  SetIntOf(DisplaySlot(CDisplayAttributes::kLineColor), static_cast<int>(color));
}
void CControlBase::ShowLineColor(int shown) { ShowOf(DisplaySlot(CDisplayAttributes::kLineColor), shown); }
int CControlBase::GetLineWidth() { return IntOf(DisplaySlot(CDisplayAttributes::kLineWidth)); }
void CControlBase::ShowLineWidth(int shown) { ShowOf(DisplaySlot(CDisplayAttributes::kLineWidth), shown); }
int CControlBase::GetLineStyle() { return IntOf(DisplaySlot(CDisplayAttributes::kLineStyle)); }
void CControlBase::ShowLineStyle(int shown) { ShowOf(DisplaySlot(CDisplayAttributes::kLineStyle), shown); }
int CControlBase::GetFontSizeIndex() { return IntOf(DisplaySlot(CDisplayAttributes::kFontSize)); }
void CControlBase::SetFontSizeIndex(int index) { SetIntOf(DisplaySlot(CDisplayAttributes::kFontSize), index); }
void CControlBase::ShowFontSize(int shown) { ShowOf(DisplaySlot(CDisplayAttributes::kFontSize), shown); }
// Replaces the stored font index by the mapped one, in place. Running it twice would map an index
// that has already been mapped. A hidden font attribute keeps its number.
void CControlBase::RemapFonts(CSystemFontsMG* fonts) {
  CAttributeBase* fontName = DisplaySlot(CDisplayAttributes::kFontName);
  if (!fonts || !fontName || !fontName->IsShown()) return;
  SetIntOf(fontName, fonts->MapFontIndex(IntOf(fontName)));
}

int CControlBase::GetFontNameIndex() { return IntOf(DisplaySlot(CDisplayAttributes::kFontName)); }
void CControlBase::ShowFontName(int shown) { ShowOf(DisplaySlot(CDisplayAttributes::kFontName), shown); }
int CControlBase::IsBold() { return IntOf(DisplaySlot(CDisplayAttributes::kBold)); }
int CControlBase::IsItalic() { return IntOf(DisplaySlot(CDisplayAttributes::kItalic)); }
int CControlBase::IsUnderline() { return IntOf(DisplaySlot(CDisplayAttributes::kUnderline)); }
void CControlBase::ShowBold(int shown) { ShowOf(DisplaySlot(CDisplayAttributes::kBold), shown); }
void CControlBase::ShowItalic(int shown) { ShowOf(DisplaySlot(CDisplayAttributes::kItalic), shown); }
void CControlBase::ShowUnderline(int shown) { ShowOf(DisplaySlot(CDisplayAttributes::kUnderline), shown); }
COLORREF CControlBase::GetForeColor() {
  return static_cast<COLORREF>(IntOf(DisplaySlot(CDisplayAttributes::kForeColor)));
}
void CControlBase::SetForeColor(COLORREF color) {
  SetIntOf(DisplaySlot(CDisplayAttributes::kForeColor), static_cast<int>(color));
}
void CControlBase::ShowForeColor(int shown) { ShowOf(DisplaySlot(CDisplayAttributes::kForeColor), shown); }
COLORREF CControlBase::GetBackColor() {
  return static_cast<COLORREF>(IntOf(DisplaySlot(CDisplayAttributes::kBackColor)));
}
void CControlBase::SetBackColor(COLORREF color) {
  SetIntOf(DisplaySlot(CDisplayAttributes::kBackColor), static_cast<int>(color));
}
void CControlBase::ShowBackColor(int shown) { ShowOf(DisplaySlot(CDisplayAttributes::kBackColor), shown); }
int CControlBase::IsTransparent() { return IntOf(DisplaySlot(CDisplayAttributes::kTransparent)); }
void CControlBase::SetTransparent(int transparent) {
  SetBoolOf(DisplaySlot(CDisplayAttributes::kTransparent), transparent);
}
void CControlBase::ShowTransparent(int shown) { ShowOf(DisplaySlot(CDisplayAttributes::kTransparent), shown); }
COLORREF CControlBase::GetTransparentColor() {
  return static_cast<COLORREF>(IntOf(DisplaySlot(CDisplayAttributes::kTransparentColor)));
}
void CControlBase::SetTransparentColor(COLORREF color) {
  SetIntOf(DisplaySlot(CDisplayAttributes::kTransparentColor), static_cast<int>(color));
}
void CControlBase::ShowTransparentColor(int shown) {
  ShowOf(DisplaySlot(CDisplayAttributes::kTransparentColor), shown);
}
void CControlBase::ShowFillStyle(int shown) { ShowOf(DisplaySlot(CDisplayAttributes::kFillStyle), shown); }
int CControlBase::GetTextAlign() { return IntOf(DisplaySlot(CDisplayAttributes::kTextAlign)); }
void CControlBase::SetTextAlign(int align) { SetIntOf(DisplaySlot(CDisplayAttributes::kTextAlign), align); }
void CControlBase::ShowTextAlign(int shown) { ShowOf(DisplaySlot(CDisplayAttributes::kTextAlign), shown); }

int CControlBase::GetID() { return IntOf(CustomSlot(CCustomAttributes::kID)); }
void CControlBase::SetID(int id) { SetIntOf(CustomSlot(CCustomAttributes::kID), id); }
void CControlBase::SetName(LPCSTR name) {
  if (CAttributeBase* attribute = CustomSlot(CCustomAttributes::kName)) attribute->SetString(name);
}
// Changes the attribute only: the number remembered from the loaded record stays, and the object
// keeps its class, so this doesn't turn one kind of control into another.
void CControlBase::SetType(int type) { SetIntOf(CustomSlot(CCustomAttributes::kType), type); }
int CControlBase::GetLock() { return IntOf(CustomSlot(CCustomAttributes::kLock)); }
void CControlBase::SetLock(int lock) { SetIntOf(CustomSlot(CCustomAttributes::kLock), lock); }
int CControlBase::GetOpePermissions() { return IntOf(CustomSlot(CCustomAttributes::kOpePermissions)); }
void CControlBase::ShowOpePermissions(int shown) { ShowOf(CustomSlot(CCustomAttributes::kOpePermissions), shown); }
int CControlBase::GetDspPermissions() { return IntOf(CustomSlot(CCustomAttributes::kDspPermissions)); }
void CControlBase::ShowDspPermissions(int shown) { ShowOf(CustomSlot(CCustomAttributes::kDspPermissions), shown); }
int CControlBase::IsDisplayControlShown() { return IsShownOf(CustomSlot(CCustomAttributes::kDisplayControl)); }
void CControlBase::ShowDisplayControl(int shown) { ShowOf(CustomSlot(CCustomAttributes::kDisplayControl), shown); }

int CControlBase::GetCOMPort() { return IntOf(DataSlot(CDataAttributes::kCOMPort)); }
// The number is passed on as given, as in the other Data setters here; the range test is a
// separate question, answered by CanHoldNumber.
void CControlBase::SetCOMPort(int port) { SetIntOf(DataSlot(CDataAttributes::kCOMPort), port); }
int CControlBase::IsCOMPortShown() { return IsShownOf(DataSlot(CDataAttributes::kCOMPort)); }
void CControlBase::ShowCOMPort(int shown) { ShowOf(DataSlot(CDataAttributes::kCOMPort), shown); }
int CControlBase::IsReservedStation() { return IntOf(DataSlot(CDataAttributes::kReservedStation)); }
void CControlBase::SetReservedStation(int reserved) {
  SetBoolOf(DataSlot(CDataAttributes::kReservedStation), reserved);
}
void CControlBase::ShowReservedStation(int shown) { ShowOf(DataSlot(CDataAttributes::kReservedStation), shown); }
int CControlBase::GetPLCStation() { return IntOf(DataSlot(CDataAttributes::kPLCStation)); }
void CControlBase::SetPLCStation(int station) { SetIntOf(DataSlot(CDataAttributes::kPLCStation), station); }
// A control set to station 3 answers 3. One set to 0 answers the owner screen's value, or 0 when
// it has no owner. The stored station isn't changed, so a later change of the default still takes
// effect.
int CControlBase::GetEffectiveStation() {
  const int own = GetPLCStation();
  if (own != 0 || m_pOwnerScreen == nullptr) return own;
  return m_pOwnerScreen->GetSysParam17();
}
int CControlBase::IsPLCStationShown() { return IsShownOf(DataSlot(CDataAttributes::kPLCStation)); }
void CControlBase::ShowPLCStation(int shown) { ShowOf(DataSlot(CDataAttributes::kPLCStation), shown); }
int CControlBase::GetRegisterType() { return IntOf(DataSlot(CDataAttributes::kRegister)); }
void CControlBase::SetRegisterType(int type) { SetIntOf(DataSlot(CDataAttributes::kRegister), type); }
void CControlBase::ShowRegister(int shown) { ShowOf(DataSlot(CDataAttributes::kRegister), shown); }
int CControlBase::GetRegisterAddr() { return IntOf(DataSlot(CDataAttributes::kRegisterAddr)); }
void CControlBase::SetRegisterAddr(int address) { SetIntOf(DataSlot(CDataAttributes::kRegisterAddr), address); }
int CControlBase::IsRegisterAddrShown() { return IsShownOf(DataSlot(CDataAttributes::kRegisterAddr)); }
void CControlBase::ShowRegisterAddr(int shown) { ShowOf(DataSlot(CDataAttributes::kRegisterAddr), shown); }
int CControlBase::GetCoilType() { return IntOf(DataSlot(CDataAttributes::kCoil)); }
void CControlBase::SetCoilType(int type) { SetIntOf(DataSlot(CDataAttributes::kCoil), type); }
void CControlBase::ShowCoil(int shown) { ShowOf(DataSlot(CDataAttributes::kCoil), shown); }
int CControlBase::GetCoilAddr() { return IntOf(DataSlot(CDataAttributes::kCoilAddr)); }
void CControlBase::SetCoilAddr(int address) { SetIntOf(DataSlot(CDataAttributes::kCoilAddr), address); }
int CControlBase::IsCoilAddrShown() { return IsShownOf(DataSlot(CDataAttributes::kCoilAddr)); }
void CControlBase::ShowCoilAddr(int shown) { ShowOf(DataSlot(CDataAttributes::kCoilAddr), shown); }
