/*
 * Builds the page attributes and completes lists that come from a file. Bind works in a fixed
 * order: the first four attributes by position, the rest by name, then the missing ones are made,
 * and at the end flags, editors and handlers are set. After it the page ID, preload and edit UI
 * slots are filled whatever the list held; other slots can be empty, so the accessors test them
 * and answer 0 or an empty text.
 */
#include "project/ScrCustomAttributes.h"

#include "foundation/common/Language.h"
#include "project/AttributeBase.h"
#include "project/events/EventScrStartChanged.h"
#include "properties/SystemEditUILangDspF.h"
#include "properties/SystemLoadScreenModeDspF.h"
#include "properties/AttrDspCreators.h"
#include "properties/DevicePLCChangeDspF.h"

namespace {

// The entries follow the Slot enum, which indexes this table, and give a new list its order, so a
// change of order has to be made in both.
constexpr CAttrList::tagAttrSlot kSlots[CScrCustomAttributes::kSlotCount] = {
    {7201, CAttributeBase::kTypeInt},     // "ID"
    {7202, CAttributeBase::kTypeString},  // "Page Name"
    {7203, CAttributeBase::kTypeString},  // "Device Type"
    {7204, CAttributeBase::kTypeString},  // "PLC Type"
    {7206, CAttributeBase::kTypeInt},     // "Page ID"
    {7205, CAttributeBase::kTypeBool},    // "Startup Page"
    {7207, CAttributeBase::kTypeEnum},    // "Startup Preload"
    {7208, CAttributeBase::kTypeEnum},    // "Edit UI Type"
};
// Later slots cannot go by position: in a list without a page ID the startup page is the fifth
// attribute, where binding by position would take it for the page ID.
constexpr int kPositionalCount = 4;

CString TextOf(CAttributeBase* attribute) {
  CString text;
  if (attribute) attribute->ToText(text);
  return text;
}

void ScrCustomAttributesShowOf(CAttributeBase* attribute, int flag) {
  if (attribute) attribute->SetShown(flag);
}

}  // namespace

CScrCustomAttributes::CScrCustomAttributes(CScreenBase* owner, int create) : CScrAttrList(owner, kKindScrCustom) {
  SetCaptionById(kCaptionId);
  if (!create) return;
  CreateSlotAttributes(kSlots, kSlotCount);
  Bind();
  // Pages made under an English editor keep their edit boxes in English on the panel.
  if (!CLanguage::GetInstance().IsChinese()) GetBound(kEditUIType)->SetInt(1);
}

void CScrCustomAttributes::Bind() {
  SetCaptionById(kCaptionId);
  BindPositions(kSlots, kPositionalCount, 1, 1);
  BindNamed();
  MakeMissing();
  ApplyFlags();
}

void CScrCustomAttributes::BindNamed() {
  for (int slot = kPositionalCount; slot < kSlotCount; ++slot) {
    CAttributeBase* found = FindNamed(kSlots[slot].nameId);
    // The match may carry the other language's name, so it gets the current one. With no match the
    // slot is set to null, which is what MakeMissing looks for.
    if (found) found->SetNameById(kSlots[slot].nameId);
    SetBound(slot, found);
  }
}

void CScrCustomAttributes::MakeMissing() {
  if (!GetBound(kPageID)) {
    CAttributeBase* pageId = MakeAttribute(kSlots[kPageID].nameId, kSlots[kPageID].type);
    // With only ID, name, device type, PLC type and startup page loaded, the page ID goes in after
    // position 3 and moves the startup page to position 5, as in a new list. A list of fewer than
    // four attributes refuses it, so it is appended instead.
    if (!InsertAttributeAfter(pageId, kPositionalCount - 1)) AddAttribute(pageId);
    SetBound(kPageID, pageId);
  }
  for (int slot : {static_cast<int>(kStartupPreload), static_cast<int>(kEditUIType)}) {
    if (GetBound(slot)) continue;
    CAttributeBase* made = MakeAttribute(kSlots[slot].nameId, kSlots[slot].type);
    AddAttribute(made);
    SetBound(slot, made);
  }
}

void CScrCustomAttributes::ApplyFlags() {
  for (int slot = kPositionalCount; slot < kSlotCount; ++slot) {
    if (slot != kEditUIType) GiveOwnerScreen(GetBound(slot));
  }
  for (int slot : {static_cast<int>(kID), static_cast<int>(kDeviceType), static_cast<int>(kPLCType)}) {
    if (!GetBound(slot)) continue;
    GetBound(slot)->SetReadOnly(1);
    GetBound(slot)->SetShown(0);
  }
  for (int slot : {static_cast<int>(kDeviceType), static_cast<int>(kPLCType)}) {
    if (!GetBound(slot)) continue;
    GetBound(slot)->SetEditorCreator(CAttrDspCustomShowValueDlgCreator::GetInstance());
    GetBound(slot)->SetFiller(CDevicePLCChangeDspF::GetInstance());
  }
  // The page ID, preload and edit UI slots are used without a null test, so MakeMissing has to run
  // before this method. The startup page is not made there and keeps its test.
  GetBound(kPageID)->SetEditorCreator(CAttrDspSystemConfig::GetInstance());
  GetBound(kPageID)->SetReadOnly(1);
  if (GetBound(kStartupPage)) GetBound(kStartupPage)->SetPostChangeHandler(CEventScrStartChanged::GetInstance());
  GetBound(kStartupPreload)->SetFiller(CSystemLoadScreenModeDspF::GetInstance());
  GetBound(kEditUIType)->SetFiller(CSystemEditUILangDspF::GetInstance());
}

int CScrCustomAttributes::GetID() const { return GetBound(kID) ? GetBound(kID)->ToInt() : 0; }

void CScrCustomAttributes::SetID(int id) {
  if (GetBound(kID)) GetBound(kID)->SetInt(id);
}

CString CScrCustomAttributes::GetPageName() const { return TextOf(GetBound(kPageName)); }

void CScrCustomAttributes::SetPageName(LPCSTR name) {
  if (GetBound(kPageName)) GetBound(kPageName)->SetString(name);
}

void CScrCustomAttributes::SetPageNameReadOnly(int flag) {
  if (GetBound(kPageName)) GetBound(kPageName)->SetReadOnly(flag);
}

CString CScrCustomAttributes::GetDeviceType() const { return TextOf(GetBound(kDeviceType)); }

void CScrCustomAttributes::SetDeviceType(LPCSTR name) {
  if (GetBound(kDeviceType)) GetBound(kDeviceType)->SetString(name);
}

CString CScrCustomAttributes::GetPLCType() const { return TextOf(GetBound(kPLCType)); }

void CScrCustomAttributes::SetPLCType(LPCSTR name) {
  if (GetBound(kPLCType)) GetBound(kPLCType)->SetString(name);
}

int CScrCustomAttributes::IsStartupPage() const {
  return GetBound(kStartupPage) ? GetBound(kStartupPage)->ToInt() : 0;
}

void CScrCustomAttributes::SetStartupPage(int flag) {
  CAttributeBase* startup = GetBound(kStartupPage);
  if (!startup) return;
  const int readOnly = startup->IsReadOnly();
  // Read-only is lifted just for the write and then put back as it was. The value is narrowed to
  // SHORT, so callers should pass 0 or 1; 65536 would arrive as 0.
  startup->SetReadOnly(0);
  startup->SetBool(static_cast<SHORT>(flag));
  startup->SetReadOnly(readOnly);
}

void CScrCustomAttributes::ShowStartupPage(int flag) { ScrCustomAttributesShowOf(GetBound(kStartupPage), flag); }

void CScrCustomAttributes::SetStartupPageQuiet(int value) {
  CAttributeBase* startup = GetBound(kStartupPage);
  if (!startup) return;
  // The former setting is saved, not simply switched on again, so a caller that had events off
  // finds them off afterwards. Unlike SetStartupPage, this leaves the read-only flag alone.
  const int events = startup->AreEventsEnabled();
  startup->SetEventsEnabled(0);
  startup->SetBool(static_cast<SHORT>(value));
  startup->SetEventsEnabled(events);
}

void CScrCustomAttributes::ShowPageID(int flag) { ScrCustomAttributesShowOf(GetBound(kPageID), flag); }

int CScrCustomAttributes::GetStartupPreload() const {
  return GetBound(kStartupPreload) ? GetBound(kStartupPreload)->ToInt() : 0;
}

void CScrCustomAttributes::SetStartupPreload(int value) {
  if (GetBound(kStartupPreload)) GetBound(kStartupPreload)->SetInt(value);
}

void CScrCustomAttributes::ShowStartupPreload(int flag) { ScrCustomAttributesShowOf(GetBound(kStartupPreload), flag); }

int CScrCustomAttributes::GetEditUIType() const { return GetBound(kEditUIType) ? GetBound(kEditUIType)->ToInt() : 0; }

void CScrCustomAttributes::ShowEditUIType(int flag) { ScrCustomAttributesShowOf(GetBound(kEditUIType), flag); }
