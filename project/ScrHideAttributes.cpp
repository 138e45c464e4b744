#include "project/ScrHideAttributes.h"

#include "project/AttributeBase.h"

namespace {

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
  UseBoundTable(m_pSlots, kSlotCount);
  if (!create) return;
  CreateSlotAttributes(kSlots, kSlotCount);
  Bind();
}

void CScrHideAttributes::Bind() { BindPositions(kSlots, kSlotCount, 0, 1); }

int CScrHideAttributes::GetMaxCtlID() const { return m_pSlots[kMaxCtlID] ? m_pSlots[kMaxCtlID]->ToInt() : 0; }

void CScrHideAttributes::SetMaxCtlID(int id) {
  if (m_pSlots[kMaxCtlID]) m_pSlots[kMaxCtlID]->SetInt(id);
}

double CScrHideAttributes::GetZoomRate() const {
  const CAttributeBase* rate = m_pSlots[kZoomRate];
  return rate && rate->Value().vt == VT_R8 ? rate->Value().dblVal : 0.0;
}

void CScrHideAttributes::SetZoomRate(double rate) {
  if (m_pSlots[kZoomRate]) m_pSlots[kZoomRate]->SetDouble(rate);
}

int CScrHideAttributes::GetScreenX() const { return m_pSlots[kScreenX] ? m_pSlots[kScreenX]->ToInt() : 0; }

void CScrHideAttributes::SetScreenX(int x) {
  if (m_pSlots[kScreenX]) m_pSlots[kScreenX]->SetInt(x);
}

int CScrHideAttributes::GetScreenY() const { return m_pSlots[kScreenY] ? m_pSlots[kScreenY]->ToInt() : 0; }

void CScrHideAttributes::SetScreenY(int y) {
  if (m_pSlots[kScreenY]) m_pSlots[kScreenY]->SetInt(y);
}

int CScrHideAttributes::IsActivated() const { return m_pSlots[kActivated] ? m_pSlots[kActivated]->ToInt() : 0; }

void CScrHideAttributes::SetActivated(int flag) {
  CAttributeBase* activated = m_pSlots[kActivated];
  if (!activated || activated->GetType() < CAttributeBase::kTypeBool ||
      activated->GetType() > CAttributeBase::kTypeBytesArray)
    return;
  activated->SetFromText(flag ? "1" : "0");
}

void CScrHideAttributes::GetPictureData(BYTE* buffer, UINT& size) const {
  const UINT stored = m_pSlots[kPictureData] ? static_cast<UINT>(m_pSlots[kPictureData]->GetBytesLength()) : 0;
  if (buffer && stored && size >= stored) m_pSlots[kPictureData]->GetBytes(buffer, size);
  size = stored;
}

void CScrHideAttributes::SetPictureData(const BYTE* data, UINT size) {
  if (m_pSlots[kPictureData]) m_pSlots[kPictureData]->SetBytes(data, size);
}
