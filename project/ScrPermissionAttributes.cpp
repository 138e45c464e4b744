/*
 * Makes and binds one password for each permission level, followed by two text attributes. The
 * levels are bound by their place at the head of the list and the other two by name, so the levels
 * have to be added first. Bind also attaches editors and handlers, and it leaves the names as they
 * are.
 */
#include "project/ScrPermissionAttributes.h"

#include "foundation/common/Language.h"
#include "project/AttributeBase.h"
#include "project/events/EventSystemPwdChanged.h"
#include "project/events/EventUSBUptPwdChanged.h"
#include "properties/AttrDspCreators.h"
#include "properties/DevicePLCChangeDspF.h"

namespace {

constexpr UINT kPasswordNameId = 7281;      // "System Password", followed by the level
constexpr UINT kDynamicPasswordId = 7245;   // "Dynamic Password Register"
constexpr UINT kUSBPasswordId = 7246;       // "USB Update Password"

}  // namespace

CScrPermissionAttributes::CScrPermissionAttributes(CScreenBase* owner, int create)
    : CScrAttrList(owner, kKindScrPermission) {
  SetCaptionById(kCaptionId);
  if (!create) return;
  for (int level = 1; level <= kLevelCount; ++level) {
    CAttributeBase* password = CreateAttribute(nullptr, CAttributeBase::kTypeInt);
    CString name;
    // Level 1 is named "System Password1" in English; the number is for the reader, as binding
    // looks only at the position.
    name.Format("%s%d", CLanguage::GetInstance().LoadText(kPasswordNameId), level);
    password->SetName(name.GetString());
    AddAttribute(password);
  }
  AddAttribute(MakeAttribute(kDynamicPasswordId, CAttributeBase::kTypeString));
  AddAttribute(MakeAttribute(kUSBPasswordId, CAttributeBase::kTypeString));
  Bind();
}

void CScrPermissionAttributes::Bind() {
  ClearBound();
  for (int i = 0; i < kLevelCount; ++i) {
    // Position i holds level i + 1. A shorter list can lack some levels, hence the null tests.
    CAttributeBase* password = GetAttributeAt(i);
    SetBound(i, password);
    if (password) password->SetPostChangeHandler(CEventSystemPwdChanged::GetInstance());
    if (password) password->SetEditorCreator(CAttrDspPermissionConfig::GetInstance());
  }
  SetBound(kDynamicPasswordSlot, FindNamed(kDynamicPasswordId));
  SetBound(kUSBPasswordSlot, FindNamed(kUSBPasswordId));
  if (CAttributeBase* dynamic = GetBound(kDynamicPasswordSlot)) {
    dynamic->SetReadOnly(1);
    dynamic->SetEditorCreator(CAttrDspSystemConfig::GetInstance());
    dynamic->SetFiller(CDevicePLCChangeDspF::GetInstance());
  }
  if (CAttributeBase* usb = GetBound(kUSBPasswordSlot)) {
    usb->SetPostChangeHandler(CEventUSBUptPwdChanged::GetInstance());
    usb->SetEditorCreator(CAttrDspPermissionConfig::GetInstance());
  }
}

CAttributeBase* CScrPermissionAttributes::GetPasswordLevel(int level) const {
  // Levels count from 1 and slots from 0, so level 1 reads slot 0. An empty slot gives null just
  // as a level out of range does, so callers have to test the result.
  return level >= 1 && level <= kLevelCount ? GetBound(level - 1) : nullptr;
}
