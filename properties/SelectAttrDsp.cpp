#include "properties/SelectAttrDsp.h"

#include "foundation/common/ParametersBase.h"
#include "foundation/common/UiScale.h"
#include "foundation/gui/GUIEXDC.h"
#include "platform/ui/ComboBox.h"
#include "project/AttributeBase.h"

BEGIN_MESSAGE_MAP(CSelectAttrDsp, CAttributeDspBase)
  ON_CBN_SELCHANGE(CSelectAttrDsp::kComboId, OnSelChange)
  ON_CBN_KILLFOCUS(CSelectAttrDsp::kComboId, OnComboKillFocus)
END_MESSAGE_MAP()

CSelectAttrDsp::CSelectAttrDsp(CAttributeBase* attribute, const CRect& rect, UINT id, CWnd* parent)
    : CAttributeDspBase(attribute, rect, id, parent) {
  m_bInConstruction = 1;
  CreateEditor(1);
  m_bInConstruction = 0;
}

CSelectAttrDsp::~CSelectAttrDsp() {
  if (m_pCombo) m_pCombo->DestroyWindow();
}

void CSelectAttrDsp::CreateEditor(int firstTime) {
  if (!m_bInConstruction) CAttributeDspBase::CreateEditor(firstTime);
  if (!GetSafeHwnd() || !m_pAttribute) return;
  CRect place = ValueRect(ScaledUi(1), ScaledUi(1));
  place.bottom = place.top + kDropExtent;
  if (m_pCombo) {
    m_pCombo->MoveWindow(&place, FALSE);
  } else {
    m_pCombo = std::make_unique<CComboBox>();
    if (!m_pCombo->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_AUTOHSCROLL, place,
                          this, kComboId)) {
      m_pCombo.reset();
      return;
    }
    m_pCombo->SetFont(&m_font, FALSE);
  }
  m_pCombo->EnableWindow(m_pAttribute->IsReadOnly() || IsLocked() == 1 ? FALSE : TRUE);
  m_bNotificationsEnabled = 0;
  // Without a filler the list stays empty, and nothing can be chosen.
  m_pCombo->ResetContent();
  m_pAttribute->FillEditor(m_pCombo.get(), 1);
  m_bNotificationsEnabled = 1;
  ClearIfMulti();
}

void CSelectAttrDsp::ClearValue() {
  if (!m_pCombo || !m_pAttribute || !m_pAttribute->IsMixed()) return;
  m_bNotificationsEnabled = 0;
  m_pCombo->SetCurSel(-1);
  m_bNotificationsEnabled = 1;
}

void CSelectAttrDsp::OnSelChange() {
  if (!m_bNotificationsEnabled || !m_pCombo) return;
  const int chosen = m_pCombo->GetCurSel();
  if (chosen < 0) return;
  // Every choice is its own undo step: the combo's focus loss ends the previous one. While
  // its list is still open, taking the focus would close the list as cancelled and take the
  // choice back, so the step is ended here instead.
  if (m_pCombo->GetDroppedState())
    m_bUndoBegun = 0;
  else
    SetFocus();
  if (!m_pAttribute) {
    NotifyChanged();
    return;
  }
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_I4;
  value.lVal = chosen;
  m_pAttribute->SetValue(value);
  PropagateIfMulti();
  NotifyChanged();
}

void CSelectAttrDsp::OnComboKillFocus() { m_bUndoBegun = 0; }

void CSelectAttrDsp::Activate() {
  if (!m_pCombo) return;
  const int count = m_pCombo->GetCount();
  if (count <= 1) return;
  const int current = m_pCombo->GetCurSel();
  m_pCombo->SetCurSel(current < 0 || current + 1 >= count ? 0 : current + 1);
  OnSelChange();
}
