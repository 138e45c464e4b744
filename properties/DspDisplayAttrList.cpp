/*
 * Extends the attribute list with a style row between the caption and the first attribute: a
 * label, a drop-down of styles and a button. The row appears when the group leads to a control
 * that has a data address; GetExtraHeight decides this during the base layout and returns the room
 * the attribute rows must leave. SetGroup runs that layout first, since it may create the combo
 * box, then fills the box and records the style numbers behind its entries. A choice or a button
 * press is posted to the main window.
 */
#include "properties/DspDisplayAttrList.h"

#include <cstdlib>

#include "editor/EditorMessages.h"
#include "editor/SystemCtrlsStyleMG.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/common/UiScale.h"
#include "foundation/gui/ColorStyleBase.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/GUIKit.h"
#include "foundation/gui/PictureManagement.h"
#include "platform/framework/WinApp.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/RichEdit.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "properties/AttributeDspBase.h"
#include "platform/gdi/FontResolver.h"

namespace {

constexpr UINT kDspDisplayAttrListFaceText = 8200;
constexpr UINT kDspDisplayAttrListSizeText = 8201;
constexpr UINT kStyleText = 7070;
constexpr UINT kSelectedStyleText = 8850;
constexpr UINT kSystemDefaultStyleText = 8851;
constexpr int kRowColourIndex = 515;
constexpr UINT kComboHeightParam = 633;

}  // namespace

BEGIN_MESSAGE_MAP(CDspDisplayAttrList, CDspAttrList)
  ON_CBN_SELCHANGE(CDspDisplayAttrList::kStyleComboId, OnStyleChosen)
  ON_BN_CLICKED(CDspDisplayAttrList::kStyleButtonId, OnStyleButton)
END_MESSAGE_MAP()

CDspDisplayAttrList::CDspDisplayAttrList(CAttrList* group, CRect& rect, UINT id, CWnd* parent, int collapsed,
                                         int multiMode, int sameType)
    : CDspAttrList(group, rect, id, parent, collapsed, 0), m_bMultiMode(multiMode), m_bSameType(sameType) {
  CLanguage& language = CLanguage::GetInstance();
  COM_GUI_EX::CreateKitFont(&m_styleFont, platform::InterfaceFace(language.LoadText(kDspDisplayAttrListFaceText)).c_str(), std::atoi(language.LoadText(kDspDisplayAttrListSizeText)));
  // The base constructor was told not to create the window. It is made here, where the override of
  // GetExtraHeight is in force and the font and mode flags it relies on are set.
  Create(rect, parent, id, collapsed);
}

CDspDisplayAttrList::~CDspDisplayAttrList() {
  // These are children of the list's window, which the base destructor destroys afterwards.
  if (m_pStyleLabel) m_pStyleLabel->DestroyWindow();
  if (m_pStyleCombo) m_pStyleCombo->DestroyWindow();
  if (m_pStyleButton) m_pStyleButton->DestroyWindow();
}

void CDspDisplayAttrList::SetMultiMode(int sameType) {
  // Nothing is laid out here; the new mode counts from the next call of FindStyleControl.
  m_bMultiMode = 1;
  m_bSameType = sameType ? 1 : 0;
}

CControlBase* CDspDisplayAttrList::FindStyleControl() const {
  if (!m_pGroup) return nullptr;
  if (!m_bMultiMode) return m_pGroup->GetOwnerControl();
  if (!m_bSameType) return nullptr;
  // This moves the group's one iterator, so the method must not be called during a walk over the
  // group. LayOutRows asks for the extra height before it starts its own walk.
  m_pGroup->ResetIterator();
  for (CAttributeBase* attribute = m_pGroup->GetNextAttribute(); attribute; attribute = m_pGroup->GetNextAttribute()) {
    if (!attribute->IsShown()) continue;
    // In a multiple selection the control is reached through the attributes linked to the first
    // shown one. Only that attribute is tried; without links the result is null.
    auto* targets = attribute->GetLinkedAttributes();
    auto* first = targets ? targets->GetHead() : nullptr;
    return first && first->pItem ? first->pItem->GetOwnerControl() : nullptr;
  }
  return nullptr;
}

void CDspDisplayAttrList::HideStyleRow() {
  m_bStyleRowShown = 0;
  if (m_pStyleLabel) m_pStyleLabel->ShowWindow(SW_HIDE);
  if (m_pStyleCombo) m_pStyleCombo->ShowWindow(SW_HIDE);
  if (m_pStyleButton) m_pStyleButton->ShowWindow(SW_HIDE);
}

int CDspDisplayAttrList::GetExtraHeight(const CRect&, int captionHeight) {
  // Hidden first, so that a group without a style control keeps no style row from the group
  // before.
  HideStyleRow();
  CControlBase* control = FindStyleControl();
  // The shapes and the picture take no style.
  if (!control || !control->HasDataAddress()) return 0;
  LayOutStyleRow();
  // The style row is m_nRowHeight high, and this equals the caption height because both are
  // ScaledUi(22).
  return captionHeight;
}

void CDspDisplayAttrList::LayOutStyleRow() {
  m_styleRow = CRect(m_nIndent + 1, m_nCaptionHeight, LayoutWidth() - 1, m_nCaptionHeight + m_nRowHeight);
  // The label takes about 40 percent. Unscaled, for a layout width of 300, the row runs from 10 to
  // 299, so the split is at 9 + 115 + 2 = 126; the cast drops the fraction of 115.6.
  m_nStyleSplitX = m_nIndent + static_cast<int>(0.4 * m_styleRow.Width()) + 2;
  m_styleLabelRect = CRect(m_nIndent + 2, m_styleRow.top + ScaledUi(4), m_nStyleSplitX - ScaledUi(1) - 1,
                           m_styleRow.bottom - ScaledUi(1));
  const int comboHeight = CParametersBase::GetInstance().GetUIParam(kComboHeightParam);
  // In the same example the combo box runs from 128 to 279 and the button from 280 to 297. For a
  // drop-down combo box, Windows takes the given height as that of the field and the open list
  // together.
  m_styleComboRect = CRect(m_nStyleSplitX + 2 * ScaledUi(1), m_styleRow.top + ScaledUi(1),
                           m_styleRow.right - ScaledUi(18) - ScaledUi(1) - 1, m_styleRow.top + ScaledUi(1) + comboHeight);
  m_styleButtonRect = CRect(m_styleRow.right - ScaledUi(18) - ScaledUi(1), m_styleRow.top + ScaledUi(1),
                            m_styleRow.right - ScaledUi(1) - 1, m_styleRow.top + ScaledUi(1) + ScaledUi(18));
  // The three controls are made together, so the label stands for all of them.
  if (!m_pStyleLabel) {
    m_pStyleLabel = std::make_unique<CRichEditCtrl>();
    m_pStyleLabel->Create(WS_CHILD | WS_VISIBLE | ES_READONLY | ES_AUTOHSCROLL, m_styleLabelRect, this, kStyleLabelId);
    m_pStyleLabel->SetBackgroundColor(FALSE, GetStyleColor(kRowColourIndex));
    m_pStyleLabel->SetFont(&m_styleFont, FALSE);
    m_pStyleLabel->SetWindowText(CLanguage::GetInstance().LoadText(kStyleText));
    m_pStyleCombo = std::make_unique<CComboBox>();
    m_pStyleCombo->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_AUTOHSCROLL,
                          m_styleComboRect, this, kStyleComboId);
    // The open list is as wide as the field and the button together, 151 + 17 = 168 in the
    // example.
    m_pStyleCombo->SetDroppedWidth(static_cast<UINT>(m_styleComboRect.Width() + m_styleButtonRect.Width()));
    m_pStyleCombo->SetFont(&m_styleFont, FALSE);
    m_pStyleButton = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
    CPictureManagement::GetInstance()->CreateColorButton(m_pStyleButton.get(), &m_styleButtonRect, this,
                                                         kStyleButtonId);
  } else {
    m_pStyleLabel->MoveWindow(&m_styleLabelRect, FALSE);
    m_pStyleCombo->MoveWindow(&m_styleComboRect, FALSE);
    m_pStyleButton->MoveWindow(&m_styleButtonRect, FALSE);
  }
  // GetExtraHeight hid the controls before calling this, so reused ones have to be shown again.
  m_pStyleLabel->ShowWindow(SW_SHOW);
  m_pStyleCombo->ShowWindow(SW_SHOW);
  m_pStyleButton->ShowWindow(SW_SHOW);
  m_bStyleRowShown = 1;
}

void CDspDisplayAttrList::SetGroup(CAttrList* group, CRect& rect) {
  CDspAttrList::SetGroup(group, rect);
  // Cleared before the lookup, so that without a style control the button does nothing and no old
  // style number can be chosen.
  m_pStyleControl = nullptr;
  m_styleNumbers.clear();
  if (m_pStyleCombo) {
    CLanguage& language = CLanguage::GetInstance();
    m_pStyleCombo->ResetContent();
    m_pStyleCombo->AddString(language.LoadText(kSelectedStyleText));
    m_pStyleCombo->AddString(language.LoadText(kSystemDefaultStyleText));
  }
  CControlBase* control = FindStyleControl();
  if (control && control->HasDataAddress()) {
    m_pStyleControl = control;
    m_nStyleControlType = control->GetType();
    // The further styles with a look for this type follow the two fixed entries.
    CDWordArray indexes;
    CSystemCtrlsStyleMG::GetInstance().FillStyleCombo(m_pStyleCombo.get(), m_nStyleControlType, indexes);
    for (INT_PTR i = 0; i < indexes.GetSize(); ++i) m_styleNumbers.push_back(static_cast<int>(indexes[i]));
  }
  if (m_pStyleCombo) m_pStyleCombo->SetCurSel(0);
}

void CDspDisplayAttrList::OnStyleChosen() {
  if (!m_pStyleCombo) return;
  const int chosen = m_pStyleCombo->GetCurSel();
  CWnd* main = AfxGetMainWnd();
  // Entry 0 applies nothing, and the -1 of an empty selection is caught by the same test.
  if (chosen < 1 || !main) return;
  if (chosen == 1) {
    main->PostMessage(UWM_APPLY_STYLE, 0, 1);
    return;
  }
  // Two fixed entries precede the numbered styles, so entry 4 reads m_styleNumbers[2]. Entries 0
  // and 1 were handled above, so the subtraction cannot go below zero.
  const auto favourite = static_cast<std::size_t>(chosen - 2);
  if (favourite < m_styleNumbers.size()) main->PostMessage(UWM_APPLY_STYLE, static_cast<WPARAM>(m_styleNumbers[favourite]), 0);
}

void CDspDisplayAttrList::OnStyleButton() {
  CWnd* main = AfxGetMainWnd();
  if (m_pStyleControl && main) main->PostMessage(UWM_SHOW_STYLE_POPUP, 0, reinterpret_cast<LPARAM>(m_pStyleControl));
}

void CDspDisplayAttrList::DrawContent(COM_GUI_EX::CGUIEXDC* surface, const RECT* client) {
  CDspAttrList::DrawContent(surface, client);
  // The collapsed flag is tested as well, because a collapsed layout returns before GetExtraHeight
  // and can leave m_bStyleRowShown set.
  if (!surface || !m_bStyleRowShown || m_bCollapsed) return;
  surface->FillSolidRect(&m_styleRow, GetStyleColor(kRowColourIndex));
  const COLORREF light = CAttributeDspBase::kLineColourLight;
  const COLORREF dark = CAttributeDspBase::kLineColourDark;
  surface->DrawLine(m_styleRow.left, m_styleRow.top, m_styleRow.right, m_styleRow.top, light, 1, PS_SOLID);
  surface->DrawLine(m_nStyleSplitX + 1, m_styleRow.top, m_nStyleSplitX + 1, m_styleRow.bottom, light, 1, PS_SOLID);
  surface->DrawLine(m_nStyleSplitX, m_styleRow.top, m_nStyleSplitX, m_styleRow.bottom, dark, 1, PS_SOLID);
  surface->DrawLine(m_styleRow.left, m_styleRow.bottom - 1, m_styleRow.right, m_styleRow.bottom - 1, dark, 1, PS_SOLID);
}
