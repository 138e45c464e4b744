/*
 * Creates and wires up the attributes that identify a control and restrict its use. The
 * constructor either makes the full set and binds it, or leaves the list empty, to be bound once
 * it is filled. Bind finds the attributes by name, gives them their fillers, handlers and
 * visibility, and then creates the permission and display attributes that are lacking. The same
 * slot table serves creation and name matching.
 */
#include "project/CustomAttributes.h"

#include "project/AttributeBase.h"
#include "project/events/EventControlIDChanged.h"
#include "properties/ControlLockDspF.h"
#include "properties/ControlPermissionDspF.h"
#include "properties/ControlTypeDspF.h"
#include "properties/CtrlDisplayVisibleDspF.h"
#include "properties/CtrlPermissionValueDspF.h"
#include "properties/AttrDspCreators.h"

namespace {

// Indexed by Slot, so the rows have to stay in the order of that enum.
constexpr CAttrList::tagAttrSlot kSlots[CCustomAttributes::kSlotCount] = {
    {7011, CAttributeBase::kTypeInt},         // "ID"
    {7012, CAttributeBase::kTypeString},      // "Name"
    {7013, CAttributeBase::kTypeEnum},        // "Type"
    {7014, CAttributeBase::kTypeEnum},        // "Lock"
    {7015, CAttributeBase::kTypeEnum},        // "Ope Permissions"
    {7016, CAttributeBase::kTypeEnum},        // "Dsp Permissions"
    {7018, CAttributeBase::kTypeBytesArray},  // "Display Control"
};

// Shapes, texts, pictures and tables have no permissions of their own.
bool IsShapeType(int type) { return (type >= 1 && type <= 7) || type == 27; }

}  // namespace

CCustomAttributes::CCustomAttributes(CControlBase* owner, int make) : CAttrList(owner, kKindCustom) {
  SetCaptionById(kCaptionId);
  if (!make) return;
  CreateSlotAttributes(kSlots, kSlotCount);
  // Addressing by slot works here because the list has just been created in slot order; a loaded
  // list has to be matched by name.
  GetAttributeAt(kDisplayControl)->SetShown(0);
  Bind();
}

// Copes with a partly filled list: ID, name, type and lock may be missing and are then skipped,
// while the last three slots are filled by the end.
void CCustomAttributes::Bind() {
  SetCaptionById(kCaptionId);
  BindNamedAttributes();
  // A local copy of the bindings. CreateMissing updates only the group's own, which is why its
  // result is also stored here.
  CAttributeBase* bound[kSlotCount];
  GetBoundSlots(bound, kSlotCount);
  if (bound[kID]) {
    bound[kID]->SetReadOnly(1);
    bound[kID]->SetShown(0);
    bound[kID]->SetPostChangeHandler(CEventControlIDChanged::GetInstance());
  }
  if (bound[kName]) bound[kName]->SetShown(0);
  if (bound[kType]) {
    bound[kType]->SetReadOnly(1);
    bound[kType]->SetFiller(CControlTypeDspF::GetInstance());
  }
  if (bound[kLock]) {
    bound[kLock]->SetFiller(CControlLockDspF::GetInstance());
    bound[kLock]->SetPostChangeHandler(CEventControlIDChanged::GetInstance());
  }
  if (bound[kOpePermissions]) bound[kOpePermissions]->SetFiller(CControlPermissionDspF::GetInstance());

  // A missing type counts as 0, which is no shape, so the permissions are shown. Type 27 hides
  // them.
  const bool shape = IsShapeType(bound[kType] ? bound[kType]->ToInt() : 0);
  if (bound[kDspPermissions]) bound[kDspPermissions]->SetShown(shape ? 0 : 1);
  if (bound[kDisplayControl]) bound[kDisplayControl]->SetShown(shape ? 0 : 1);
  // What an older file lacks, in the order the group shows it; a new "Display Control"
  // stays shown whatever the type.
  if (!bound[kOpePermissions]) {
    // Each new attribute follows the slot before it, so the three are made in this order. A list
    // ending in the lock continues with operation permissions, display permissions and display
    // control.
    CAttributeBase* permissions = bound[kOpePermissions] = CreateMissing(kOpePermissions, bound[kLock]);
    permissions->SetShown(shape ? 0 : 1);
    permissions->SetFiller(CControlPermissionDspF::GetInstance());
  }
  if (!bound[kDspPermissions]) {
    bound[kDspPermissions] = CreateMissing(kDspPermissions, bound[kOpePermissions]);
    bound[kDspPermissions]->SetShown(shape ? 0 : 1);
  }
  if (!bound[kDisplayControl]) bound[kDisplayControl] = CreateMissing(kDisplayControl, bound[kDspPermissions]);
  // No null checks are needed from here on: the steps above have created both attributes if they
  // were absent.
  bound[kDspPermissions]->SetEditorCreator(CAttrDspCtrlPermissionDlgCreator::GetInstance());
  bound[kDisplayControl]->SetEditorCreator(CAttrDspCtrlDspVDlgCreator::GetInstance());
  bound[kDspPermissions]->SetFiller(CCtrlPermissionValueDspF::GetInstance());
  bound[kDisplayControl]->SetFiller(CCtrlDisplayVisibleDspF::GetInstance());
}

// Old bindings are cleared first, so a slot without a matching attribute ends up null. If two
// attributes have the same name, the later one in the list is bound.
void CCustomAttributes::BindNamedAttributes() {
  ClearBound();
  ResetIterator();
  while (CAttributeBase* attribute = GetNextAttribute()) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
      if (!attribute->IsNamed(kSlots[slot].nameId)) continue;
      SetBound(slot, attribute);
      break;
    }
  }
}

CAttributeBase* CCustomAttributes::CreateMissing(int slot, CAttributeBase* predecessor) {
  CAttributeBase* attribute = CreateAttribute(GetOwnerControl(), kSlots[slot].type);
  attribute->SetNameById(kSlots[slot].nameId);
  if (!MoveAttribute(attribute, predecessor, 1)) AddAttribute(attribute);
  SetBound(slot, attribute);
  return attribute;
}
