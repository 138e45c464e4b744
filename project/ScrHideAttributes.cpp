/*
 * Keeps a page's editor state in six attributes reached by position alone. A created list is bound
 * by its constructor, while one made empty has to be bound once it is filled. An empty slot reads
 * as 0 and ignores writes.
 */
#include "project/ScrHideAttributes.h"

#include "project/AttributeBase.h"

namespace {

// Since names play no part in binding, the order has to stay as stored lists have it, and a new
// entry can only go at the end.
constexpr CAttrList::tagAttrSlot kSlots[CScrHideAttributes::kSlotCount] = {
    {7221, CAttributeBase::kTypeInt},         // "MaxCtlID"
    {7222, CAttributeBase::kTypeDouble},      // "ZoomRate"
    {7223, CAttributeBase::kTypeInt},         // "ScreenX"
    {7224, CAttributeBase::kTypeInt},         // "ScreenY"
    {7225, CAttributeBase::kTypeBool},        // "Activated"
    {7461, CAttributeBase::kTypeBytesArray},  // "Picture Data"
};

}  // namespace

CScrHideAttributes::CScrHideAttributes(CScreenBase* owner, int create) : CScrAttrList(owner, kKindScrHide) {
  if (!create) return;
  CreateSlotAttributes(kSlots, kSlotCount);
  Bind();
}

void CScrHideAttributes::Bind() { BindPositions(kSlots, kSlotCount, 0, 1); }

int CScrHideAttributes::GetMaxCtlID() const { return GetBound(kMaxCtlID) ? GetBound(kMaxCtlID)->ToInt() : 0; }

void CScrHideAttributes::SetMaxCtlID(int id) {
  if (GetBound(kMaxCtlID)) GetBound(kMaxCtlID)->SetInt(id);
}

double CScrHideAttributes::GetZoomRate() const {
  const CAttributeBase* rate = GetBound(kZoomRate);
  // The value is read only when stored as a double; otherwise the rate is 0.0, which a caller has
  // to rule out before dividing by it.
  return rate && rate->Value().vt == VT_R8 ? rate->Value().dblVal : 0.0;
}

void CScrHideAttributes::SetZoomRate(double rate) {
  if (GetBound(kZoomRate)) GetBound(kZoomRate)->SetDouble(rate);
}

int CScrHideAttributes::GetScreenX() const { return GetBound(kScreenX) ? GetBound(kScreenX)->ToInt() : 0; }

void CScrHideAttributes::SetScreenX(int x) {
  if (GetBound(kScreenX)) GetBound(kScreenX)->SetInt(x);
}

int CScrHideAttributes::GetScreenY() const { return GetBound(kScreenY) ? GetBound(kScreenY)->ToInt() : 0; }

void CScrHideAttributes::SetScreenY(int y) {
  if (GetBound(kScreenY)) GetBound(kScreenY)->SetInt(y);
}

int CScrHideAttributes::IsActivated() const { return GetBound(kActivated) ? GetBound(kActivated)->ToInt() : 0; }

void CScrHideAttributes::SetActivated(int flag) {
  CAttributeBase* activated = GetBound(kActivated);
  if (!activated || activated->GetType() < CAttributeBase::kTypeBool ||
      activated->GetType() > CAttributeBase::kTypeBytesArray)
    return;
  // Text is used because the stored type need not be bool; a flag of 5 is written as "1".
  activated->SetFromText(flag ? "1" : "0");
}

void CScrHideAttributes::GetPictureData(BYTE* buffer, UINT& size) const {
  const UINT stored = GetBound(kPictureData) ? static_cast<UINT>(GetBound(kPictureData)->GetBytesLength()) : 0;
  if (buffer && stored && size >= stored) GetBound(kPictureData)->GetBytes(buffer, size);
  // Until here `size` is the buffer's capacity, so it is replaced last: with 300 bytes stored and
  // 200 offered, nothing is copied and `size` ends as 300.
  size = stored;
}

void CScrHideAttributes::SetPictureData(const BYTE* data, UINT size) {
  if (GetBound(kPictureData)) GetBound(kPictureData)->SetBytes(data, size);
}
