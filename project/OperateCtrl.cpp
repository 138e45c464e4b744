/*
 * Records control states as differences from cached clones and replays them on the screen.
 * BuildEntry turns controls into records through BuildRecord, and PushEntry puts the entry on the
 * undo stack and empties the redo stack. Undo and Redo take the newest entry, delete, put back or
 * exchange the recorded controls, then move the entry to the other stack. Records point into the
 * cache without owning the bases, so cached clones must outlive both stacks.
 */
#include "project/OperateCtrl.h"

#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/EventBase.h"
#include "project/ScreenBase.h"

namespace {

// Stored values were accepted by their handlers when they were first set; replaying them
// must not run the handlers again (an ID handler would see its own ID as taken).
class CEventsOff {
 public:
  // The former setting is remembered instead of assumed to be on, so nested use leaves events off
  // until the outermost object goes.
  CEventsOff() : m_bWas(CEventBase::IsGlobalEnabled()) { CEventBase::SetGlobalEnabled(0); }
  ~CEventsOff() { CEventBase::SetGlobalEnabled(m_bWas); }
  CEventsOff(const CEventsOff&) = delete;
  CEventsOff& operator=(const CEventsOff&) = delete;

 private:
  int m_bWas;
};

bool HasLargeBlock(const CControlBase::AttributeList& attributes) {
  for (auto* node = attributes.GetHead(); node; node = node->pNext) {
    CAttributeBase* attribute = node->pItem;
    if (attribute->GetType() == CAttributeBase::kTypeBytesArray &&
        attribute->GetBytesLength() >= COperateCtrl::kLargeBlockSize)
      return true;
  }
  return false;
}

// Gives the zero-based position of the control in the list, compared by pointer, or -1 when it is
// not there.
int PlaceIn(const CScreenBase::ControlList& list, const CControlBase* control) {
  int index = 0;
  for (auto* node = list.GetHead(); node; node = node->pNext, ++index)
    if (node->pItem == control) return index;
  return -1;
}

std::vector<CControlBase*> SelectedControls(CScreenBase* screen, int unlockedOnly) {
  std::vector<CControlBase*> controls;
  for (auto* node = screen->GetSelection().GetHead(); node; node = node->pNext) {
    if (unlockedOnly && node->pItem->GetLock() != 0) continue;
    controls.push_back(node->pItem);
  }
  return controls;
}

}  // namespace

COperateCtrl::AttributesModify::~AttributesModify() {
  for (int i = 0; ppAttributes && i < nCount; ++i) delete ppAttributes[i];
  delete[] ppAttributes;
}

COperateCtrl::~COperateCtrl() {
  // The records go before the cached bases they point to.
  m_undo.clear();
  m_redo.clear();
  m_cache.DeleteAll();
}

// Looks for a cached base of the same control and stores the differences from it, or clones the
// state as a new base. Null is returned when the clone cannot be made.
std::unique_ptr<COperateCtrl::AttributesModify> COperateCtrl::BuildRecord(CControlBase* state) {
  auto record = std::make_unique<AttributesModify>();
  record->nId = state->GetID();
  // The search starts at the newest base. The type is compared as well as the ID, because the
  // values of another kind of control are no base for this one.
  for (auto* node = m_cache.GetTail(); node; node = node->pPrev) {
    CControlBase* base = node->pItem;
    if (base->GetID() != record->nId || base->GetType() != state->GetType()) continue;
    CControlBase::AttributeList changed;
    state->CollectChangedAttributes(*base, changed);
    if (HasLargeBlock(changed)) {
      // The list owns the attribute copies here, so they are deleted before an older base is
      // tried. An older base may still hold the same large block, and then no new clone is needed.
      changed.DeleteAll();
      continue;
    }
    record->pBase = base;
    record->nCount = changed.GetCount();
    if (record->nCount) {
      record->ppAttributes = new CAttributeBase*[static_cast<std::size_t>(record->nCount)];
      int i = 0;
      for (auto* item = changed.GetHead(); item; item = item->pNext) record->ppAttributes[i++] = item->pItem;
    }
    // The record owns the attribute copies now; the list lets go of its nodes without deleting
    // them.
    changed.RemoveAll();
    return record;
  }
  CControlBase* copy = state->Clone(m_pScreen, 0);
  if (!copy) return nullptr;
  {
    CEventsOff off;
    // Later searches match bases by ID, so the clone must carry the ID of the state it was made
    // from.
    copy->SetID(record->nId);
  }
  m_cache.AddTail(copy);
  // The new base is the state itself, so the record keeps a count of 0 and no attribute array.
  record->pBase = copy;
  return record;
}

std::unique_ptr<COperateCtrl::UndoEntry> COperateCtrl::BuildEntry(int type, CControlBase* const* controls, int count) {
  auto entry = std::make_unique<UndoEntry>();
  entry->nType = type;
  for (int i = 0; i < count; ++i) {
    auto record = controls[i] ? BuildRecord(controls[i]) : nullptr;
    // A null control or a failed clone is left out, so an entry can hold fewer records than the
    // count passed in.
    if (!record) continue;
    if (m_pScreen) {
      record->nZIndex = PlaceIn(m_pScreen->GetZOrder(), controls[i]);
      record->nListIndex = PlaceIn(m_pScreen->GetControls(), controls[i]);
    }
    entry->records.push_back(std::move(record));
  }
  return entry;
}

void COperateCtrl::PushBounded(Stack& stack, std::unique_ptr<UndoEntry> entry) {
  stack.push_back(std::move(entry));
  // The oldest step is at the front: pushing a 51st entry drops the first. Its bases stay in the
  // cache.
  if (static_cast<int>(stack.size()) > kMaxEntries) stack.pop_front();
}

void COperateCtrl::PushEntry(std::unique_ptr<UndoEntry> entry) {
  PushBounded(m_undo, std::move(entry));
  // Redo entries describe steps that followed the former state, so a new step ends them. Undo and
  // Redo call PushBounded directly to keep the other entries.
  m_redo.clear();
}

int COperateCtrl::RecordModify() {
  if (!m_pScreen) return 0;
  int count = 0;
  CControlBase** copies = nullptr;
  m_pScreen->SnapshotSelection(count, copies);
  if (!count) return 0;
  RecordModifyControls(count, copies);
  return 1;
}

void COperateCtrl::RecordModifyControls(int count, CControlBase** copies) {
  // BuildEntry keeps clones and differences of its own, which is why the copies can be deleted
  // right after it.
  if (copies && count > 0) PushEntry(BuildEntry(kModify, copies, count));
  for (int i = 0; copies && i < count; ++i) delete copies[i];
  delete[] copies;
}

void COperateCtrl::RecordNew(CControlBase* control) {
  if (control) PushEntry(BuildEntry(kNew, &control, 1));
}

void COperateCtrl::RecordSelection(int type, int unlockedOnly) {
  if (!m_pScreen) return;
  const std::vector<CControlBase*> controls = SelectedControls(m_pScreen, unlockedOnly);
  if (controls.empty()) return;
  PushEntry(BuildEntry(type, controls.data(), static_cast<int>(controls.size())));
}

void COperateCtrl::RecordAddSelected() { RecordSelection(kAdd, 0); }
// A delete leaves locked controls on the page, so they are not recorded as deleted: bringing
// them back would put a second control with the same ID on the page.
void COperateCtrl::RecordDeleteSelected() { RecordSelection(kDelete, 1); }
void COperateCtrl::RecordCutSelected() { RecordSelection(kCut, 0); }

void COperateCtrl::DropLastUndo() {
  // The redo entries cleared when that entry was pushed do not come back.
  if (!m_undo.empty()) m_undo.pop_back();
}

CControlBase* COperateCtrl::Rebuild(const AttributesModify& record) {
  if (!record.pBase) return nullptr;
  // Stays in force until the return, covering the clone, its ID and the replayed values.
  CEventsOff off;
  CControlBase* copy = record.pBase->Clone(m_pScreen, 0);
  if (!copy) return nullptr;
  copy->SetID(record.nId);
  if (record.nCount) copy->ApplyAttributeValues(record.nCount, record.ppAttributes);
  return copy;
}

// Swaps recorded and present values, so one entry serves both directions. If X was recorded as 10
// and is now 20, undo puts 10 on the screen and leaves 20 in the entry; redo swaps them back.
void COperateCtrl::ExchangeValues(UndoEntry& entry) {
  std::vector<CControlBase*> rebuilt;
  for (const auto& record : entry.records) {
    if (CControlBase* copy = Rebuild(*record)) rebuilt.push_back(copy);
  }
  m_pScreen->RestoreControls(static_cast<int>(rebuilt.size()), rebuilt.data());
  // The copies now hold the values the screen had: the next replay of this entry goes back
  // to them.
  std::unique_ptr<UndoEntry> left = BuildEntry(entry.nType, rebuilt.data(), static_cast<int>(rebuilt.size()));
  // A record that could not be rebuilt is no longer in the entry after this.
  entry.records = std::move(left->records);
  for (CControlBase* copy : rebuilt) delete copy;
  m_pScreen->ClearSelection(nullptr);
}

void COperateCtrl::DeleteRecorded(const UndoEntry& entry) {
  // The ID is enough to delete, and the entry keeps its records for putting the controls back
  // later.
  for (const auto& record : entry.records) m_pScreen->DeleteControlById(record->nId);
}

void COperateCtrl::AddRecorded(const UndoEntry& entry) {
  std::vector<CScreenBase::tagPlacedControl> placed;
  for (const auto& record : entry.records) {
    CControlBase* copy = Rebuild(*record);
    if (!copy) continue;
    // A control of that ID already on the page would be a second one.
    if (m_pScreen->FindControlById(record->nId)) {
      delete copy;
      continue;
    }
    placed.push_back({copy, record->nZIndex, record->nListIndex});
  }
  // Undo gives back the page as it was: a deleted control under others goes back under them.
  m_pScreen->PutBackControls(placed);
  m_pScreen->ClearSelection(nullptr);
}

int COperateCtrl::Undo() {
  if (m_undo.empty() || !m_pScreen) return 0;
  std::unique_ptr<UndoEntry> entry = std::move(m_undo.back());
  m_undo.pop_back();
  switch (entry->nType) {
    case kNew:
    case kAdd:
      DeleteRecorded(*entry);
      break;
    case kModify:
      ExchangeValues(*entry);
      break;
    // Deleted and cut controls come back here.
    default:
      AddRecorded(*entry);
      break;
  }
  // Pushed after the replay, since a modify entry has just been rewritten for the opposite step.
  PushBounded(m_redo, std::move(entry));
  return 1;
}

int COperateCtrl::Redo() {
  if (m_redo.empty() || !m_pScreen) return 0;
  std::unique_ptr<UndoEntry> entry = std::move(m_redo.back());
  m_redo.pop_back();
  switch (entry->nType) {
    case kModify:
      ExchangeValues(*entry);
      break;
    case kDelete:
    case kCut:
      DeleteRecorded(*entry);
      break;
    // New and added controls come back here, the reverse of their undo.
    default:
      AddRecorded(*entry);
      break;
  }
  PushBounded(m_undo, std::move(entry));
  return 1;
}
