/*
 * Builds and binds the attributes of the cloud-cover page. The constructor adds the address part,
 * the pictures, their bytes and the display status, then calls Bind; a list made empty is filled
 * by others and bound afterwards. Bind fills the slots, attaches fillers and change handlers, then
 * decides which address attributes are shown and whether the station can be edited. The accessors
 * go through the slots and take an empty one as 0 or do nothing, so an incomplete list can still
 * be used.
 */
#include "project/ScrCloudCoverStyleAttributes.h"

#include "devices/DeviceBase.h"
#include "foundation/common/Language.h"
#include "project/AttributeBase.h"
#include "project/AttributeInt.h"
#include "project/ScreenBase.h"
#include "project/events/EventCoilChanged.h"
#include "project/events/EventScrRegCoilChanged.h"
#include "project/events/EventScrStatusImageChanged.h"
#include "properties/CurrentCoilDspF.h"
#include "properties/CurrentRegisterDspF.h"
#include "properties/RegisterOrCoilSelDspF.h"
#include "properties/ScrHMICloudStatusDspF.h"
#include "properties/AttrDspCreators.h"

namespace {

// This is the order of the first six slots and of the attributes in the list, as this part is
// bound by position: entry 3, the register address, has to be the fourth attribute.
constexpr int kAddressCount = 6;
constexpr CAttrList::tagAttrSlot kAddressSlots[kAddressCount] = {
    {7211, CAttributeBase::kTypeEnum},  // "Data type"
    {7023, CAttributeBase::kTypeInt},   // "PLC Station"
    {7024, CAttributeBase::kTypeEnum},  // "Register"
    {7025, CAttributeBase::kTypeInt},   // "Register Addr"
    {7027, CAttributeBase::kTypeEnum},  // "Coil"
    {7028, CAttributeBase::kTypeInt},   // "Coil Addr"
};
constexpr UINT kStatusImageId = 7212;      // "Status %d Image"
constexpr UINT kStatusImageDataId = 7213;  // "Status %d Image Data"
constexpr UINT kDisplayStatusId = 8800;    // "Display Status"

int IntOf(CAttributeBase* attribute) { return attribute ? attribute->ToInt() : 0; }

void ShowOf(CAttributeBase* attribute, int flag) {
  if (attribute) attribute->SetShown(flag);
}

// The name is made in the current language only. FindNamedIndexed compares with both, so the
// attribute is still found after a change of language; for index 2 the English name is "Status 2
// Image".
CAttributeBase* MakeIndexed(UINT formatId, int index, int type) {
  CAttributeBase* attribute = CreateAttribute(nullptr, type);
  CString name;
  name.Format(CLanguage::GetInstance().LoadText(formatId), index);
  attribute->SetName(name.GetString());
  return attribute;
}

}  // namespace

CScrCloudCoverStyleAttributes::CScrCloudCoverStyleAttributes(CScreenBase* owner, int create)
    : CScrAttrList(owner, kKindScrCloudCover) {
  SetCaptionById(kCaptionId);
  if (!create) return;
  CreateSlotAttributes(kAddressSlots, kAddressCount);
  // The pictures take positions 6 to 11, their bytes 12 to 17 and the display status 18, the same
  // numbers as their slots, though Bind finds these by name.
  for (int i = 0; i < kStatusCount; ++i) AddAttribute(MakeIndexed(kStatusImageId, i, CAttributeBase::kTypeString));
  for (int i = 0; i < kStatusCount; ++i)
    AddAttribute(MakeIndexed(kStatusImageDataId, i, CAttributeBase::kTypeBytesArray));
  AddAttribute(MakeAttribute(kDisplayStatusId, CAttributeBase::kTypeEnum));
  Bind();
}

void CScrCloudCoverStyleAttributes::Bind() {
  SetCaptionById(kCaptionId);
  // This has to come before the other binding steps, as it clears the slots.
  BindPositions(kAddressSlots, kAddressCount, 1, 1);
  BindStatusPictures();
  SetBound(kDisplayStatus, FindNamed(kDisplayStatusId));
  GiveOwnerScreen(GetBound(kDisplayStatus));
  if (GetBound(kDisplayStatus)) GetBound(kDisplayStatus)->SetFiller(CScrHMICloudStatusDspF::GetInstance());
  if (GetBound(kDataType)) {
    GetBound(kDataType)->SetFiller(CRegisterOrCoilSelDspF::GetInstance());
    GetBound(kDataType)->SetPostChangeHandler(CEventScrRegCoilChanged::GetInstance());
  }
  if (GetBound(kRegister)) GetBound(kRegister)->SetFiller(CCurrentRegisterDspF::GetInstance());
  if (GetBound(kCoil)) {
    GetBound(kCoil)->SetFiller(CCurrentCoilDspF::GetInstance());
    GetBound(kCoil)->SetPostChangeHandler(CEventCoilChanged::GetInstance());
  }
  // The last two steps read the bound slots, so they have to follow the binding.
  FollowDataType();
  LockStation();
}

void CScrCloudCoverStyleAttributes::BindStatusPictures() {
  for (int i = 0; i < kStatusCount; ++i) {
    // Either attribute may be absent from a loaded list; its slot is then null, and the other one
    // is still bound.
    CAttributeBase* image = FindNamedIndexed(kStatusImageId, i);
    CAttributeBase* data = FindNamedIndexed(kStatusImageDataId, i);
    GiveOwnerScreen(image);
    GiveOwnerScreen(data);
    ShowOf(data, 0);
    if (image) image->SetPostChangeHandler(CEventScrStatusImageChanged::GetInstance());
    if (image) image->SetEditorCreator(CAttrDspFileCreator::GetInstance());
    SetBound(kFirstStatusImage + i, image);
    SetBound(kFirstStatusImageData + i, data);
  }
}

// The address part shows the register or the coil, as "Data type" says.
void CScrCloudCoverStyleAttributes::FollowDataType() {
  // A missing data type reads as 0, and any value but kDataCoil counts as a register, so the two
  // address pairs are never shown together.
  const int coil = GetDataType() == kDataCoil ? 1 : 0;
  ShowOf(GetBound(kPLCStation), 1);
  ShowOf(GetBound(kRegister), !coil);
  ShowOf(GetBound(kRegisterAddr), !coil);
  ShowOf(GetBound(kCoil), coil);
  ShowOf(GetBound(kCoilAddr), coil);
}

void CScrCloudCoverStyleAttributes::LockStation() {
  CAttributeBase* station = GetBound(kPLCStation);
  if (!station) return;
  CScreenBase* screen = GetOwnerScreen();
  CDeviceBase* device = screen ? screen->GetDevice() : nullptr;
  // Binding by position does not check types, so the type is tested before the cast. This comes
  // ahead of the return below so that devices with an external PLC get the octal setting too.
  if (device && GetBound(kCoilAddr) && GetBound(kCoilAddr)->GetType() == CAttributeBase::kTypeInt) {
    static_cast<CAttributeInt*>(GetBound(kCoilAddr))->SetOctal(device->IsOctalCoilType(0, GetCoil()) ? 1 : 0);
  }
  // Without a device there is no built-in station to go by, so the attribute stays editable, as it
  // does with an external PLC.
  if (!device || device->HasExternalPLC()) {
    station->SetReadOnly(0);
    return;
  }
  station->SetReadOnly(1);
  if (station->ToInt() != device->GetBuiltInPLCStation()) station->SetInt(device->GetBuiltInPLCStation());
}

int CScrCloudCoverStyleAttributes::GetDataType() const { return IntOf(GetBound(kDataType)); }
int CScrCloudCoverStyleAttributes::GetPLCStation() const { return IntOf(GetBound(kPLCStation)); }
int CScrCloudCoverStyleAttributes::GetRegister() const { return IntOf(GetBound(kRegister)); }
int CScrCloudCoverStyleAttributes::GetRegisterAddr() const { return IntOf(GetBound(kRegisterAddr)); }
int CScrCloudCoverStyleAttributes::GetCoil() const { return IntOf(GetBound(kCoil)); }
int CScrCloudCoverStyleAttributes::GetCoilAddr() const { return IntOf(GetBound(kCoilAddr)); }
int CScrCloudCoverStyleAttributes::GetDisplayStatus() const { return IntOf(GetBound(kDisplayStatus)); }

void CScrCloudCoverStyleAttributes::SetDisplayStatus(int status) {
  if (GetBound(kDisplayStatus)) GetBound(kDisplayStatus)->SetInt(status);
}

void CScrCloudCoverStyleAttributes::ShowRegister(int flag) { ShowOf(GetBound(kRegister), flag); }
void CScrCloudCoverStyleAttributes::ShowRegisterAddr(int flag) { ShowOf(GetBound(kRegisterAddr), flag); }

int CScrCloudCoverStyleAttributes::GetStatusImageData(int i, BYTE* buffer, UINT size) const {
  if (i < 0 || i >= kStatusCount) return i;
  CAttributeBase* data = GetBound(kFirstStatusImageData + i);
  const UINT stored = data ? static_cast<UINT>(data->GetBytesLength()) : 0;
  UINT copied = 0;
  // The stored size is returned even when nothing is copied: for a picture of 500 bytes a buffer
  // of 400 stays untouched and the result is 500. A caller therefore has to compare the result
  // with `size` before using the buffer.
  if (buffer && stored && size >= stored) data->GetBytes(buffer, copied);
  return static_cast<int>(stored);
}

void CScrCloudCoverStyleAttributes::SetStatusImageData(int i, const BYTE* data, UINT size) {
  if (i < 0 || i >= kStatusCount) return;
  if (CAttributeBase* attribute = GetBound(kFirstStatusImageData + i)) attribute->SetBytes(data, size);
}

void CScrCloudCoverStyleAttributes::ShowStatusImage(int i, int flag) {
  if (i >= 0 && i < kStatusCount) ShowOf(GetBound(kFirstStatusImage + i), flag);
}
