/*
 * Shows a colour as a swatch and hexadecimal text, and lets the user replace it from the screen or
 * from the colour dialog. CreateEditor places the children and shows the bound attribute's value,
 * and it runs again for later layouts. Both click handlers lead to ChooseWith, which refreshes the
 * display, stores the value and reports the change. A child that could not be made stays null, so
 * the code tests each pointer before use.
 */
#include "properties/ColorAttrDsp.h"

#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/common/UiScale.h"
#include "foundation/gui/ColorStyleBase.h"
#include "foundation/gui/GUIEXImageLbl.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/PictureManagement.h"
#include "platform/framework/ColorDialog.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RichEdit.h"
#include "platform/win/Resources.h"
#include "project/AttributeBase.h"
#include "properties/ColorPickDlg.h"

namespace {

constexpr int kValueCellColourIndex = 515;

}  // namespace

BEGIN_MESSAGE_MAP(CColorAttrDsp, CAttributeDspBase)
  ON_STN_CLICKED(CColorAttrDsp::kSwatchId, OnPickColor)
  ON_BN_CLICKED(CColorAttrDsp::kButtonId, OnChooseColor)
  ON_MESSAGE(WM_SETCURSOR, OnSetCursor)
END_MESSAGE_MAP()

CColorAttrDsp::CColorAttrDsp(CAttributeBase* attribute, const CRect& rect, UINT id, CWnd* parent)
    : CAttributeDspBase(attribute, rect, id, parent) {
  m_bValueCellPainted = 1;
  m_crValueCell = GetStyleColor(kValueCellColourIndex);
  m_hEyedropper = LoadCursorA(GetModuleHandle(nullptr), MAKEINTRESOURCEA(kEyedropperCursor));
  // While this flag is set, CreateEditor skips the base class's pass; later calls run that pass
  // first.
  m_bInConstruction = 1;
  CreateEditor(1);
  m_bInConstruction = 0;
}

// The windows are destroyed while their C++ objects still exist, before the unique_ptr members
// delete them.
CColorAttrDsp::~CColorAttrDsp() {
  if (m_pSwatch) m_pSwatch->DestroyWindow();
  if (m_pValueEdit) m_pValueEdit->DestroyWindow();
  if (m_pButton) m_pButton->DestroyWindow();
}

// A COLORREF keeps red in its lowest byte, so the bytes are printed from low to high: 0x003366CC
// gives "CC6633".
CString CColorAttrDsp::FormatColor(COLORREF colour) {
  CString text;
  text.Format("%02X%02X%02X", static_cast<unsigned>(colour & 0xFF), static_cast<unsigned>((colour >> 8) & 0xFF),
              static_cast<unsigned>((colour >> 16) & 0xFF));
  return text;
}

void CColorAttrDsp::CreateEditor(int firstTime) {
  if (!m_bInConstruction) CAttributeDspBase::CreateEditor(firstTime);
  if (!GetSafeHwnd() || !m_pAttribute) return;
  CRect client;
  GetClientRect(&client);
  PlaceChildren(client);
  ShowColor(static_cast<COLORREF>(m_pAttribute->ToInt()));
  ClearIfMulti();
}

void CColorAttrDsp::PlaceChildren(const CRect& client) {
  CRect swatch(m_nSplitX + ScaledUi(2), client.top + ScaledUi(2), 0, client.bottom - ScaledUi(1) - 1);
  swatch.right = swatch.left + ScaledUi(25);
  const CRect text(swatch.right + 1, client.top + ScaledUi(4), client.right - ScaledUi(18) - ScaledUi(1),
                   client.bottom - ScaledUi(1));
  // If ScaledUi returned its argument unchanged, a client area 300 wide would put the button from
  // 281 to 298, and the text cell would end at 281, where the button starts.
  const CRect button(client.right - ScaledUi(18) - ScaledUi(1), client.top + ScaledUi(2), client.right - ScaledUi(1) - 1,
                     client.top + ScaledUi(2) + ScaledUi(18) - 1);
  if (m_pSwatch) {
    m_pSwatch->MoveLabel(&swatch, TRUE);
  } else {
    m_pSwatch = std::make_unique<COM_GUI_EX::CGUIEXImageLbl>();
    // Resetting the pointer after a failure makes the next layout try again.
    if (!m_pSwatch->Create("", WS_CHILD | WS_VISIBLE | SS_NOTIFY, swatch, this, kSwatchId)) m_pSwatch.reset();
  }
  if (m_pValueEdit) {
    m_pValueEdit->MoveWindow(&text, FALSE);
  } else {
    m_pValueEdit = MakeRichEdit(ES_READONLY | ES_AUTOHSCROLL, text, kValueEditId);
    if (m_pValueEdit) m_pValueEdit->SetBackgroundColor(FALSE, m_crNameCell);
  }
  if (!m_pButton) {
    m_pButton = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
    if (!CPictureManagement::GetInstance()->CreateCheckBox(m_pButton.get(), "", &button, this, kButtonId))
      m_pButton.reset();
    // A new button was created in its final place, so the move below is just for an existing one.
    return;
  }
  CRect now;
  m_pButton->GetWindowRect(&now);
  ScreenToClient(&now);
  // An unchanged left edge means that the width has not moved the button, so it is neither moved
  // nor repainted.
  if (now.left == button.left) return;
  m_pButton->MoveWindow(&button, FALSE);
  m_pButton->Invalidate();
}

void CColorAttrDsp::ShowColor(COLORREF colour) {
  if (m_pSwatch && m_pSwatch->GetBkColor() != colour) {
    m_pSwatch->SetBkColor(colour);
    m_pSwatch->SetModified();
    m_pSwatch->Invalidate();
  }
  // Written quietly, so that showing a value does not pass for an edit by the user.
  WriteQuietly(m_pValueEdit.get(), FormatColor(colour));
}

// A mixed attribute has no single colour to show: the swatch turns black and the text empty, while
// the attribute itself is not changed.
void CColorAttrDsp::ClearValue() {
  if (!m_pAttribute || !m_pAttribute->IsMixed()) return;
  if (m_pSwatch && m_pSwatch->GetBkColor() != 0) {
    m_pSwatch->SetBkColor(0);
    m_pSwatch->SetModified();
    m_pSwatch->Invalidate();
  }
  WriteQuietly(m_pValueEdit.get(), "");
}

void CColorAttrDsp::OnPickColor() { ChooseWith(Chooser::kScreen); }

void CColorAttrDsp::OnChooseColor() { ChooseWith(Chooser::kDialog); }

void CColorAttrDsp::ChooseWith(Chooser chooser) {
  if (!GetSafeHwnd() || !m_pAttribute) return;
  // The lock is tested before either chooser opens, so a locked row shows a message and keeps its
  // value.
  if (IsLocked() == 1) {
    AfxMessageBox(CLanguage::GetInstance().LoadText(kLockedText), MB_OK);
    return;
  }
  const COLORREF old = static_cast<COLORREF>(m_pAttribute->ToInt());
  const int differs = m_pAttribute->IsMixed();
  COLORREF chosen = old;
  bool taken = true;
  if (chooser == Chooser::kDialog) {
    CColorDialog dialog(old, CC_RGBINIT | CC_FULLOPEN, this);
    taken = dialog.DoModal() == IDOK;
    if (taken) chosen = dialog.GetColor();
  } else {
    chosen = PickScreenColor(old, 0, m_pSwatch.get());
  }
  if (taken && (chosen != old || differs)) {
    ShowColor(chosen);
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = static_cast<LONG>(chosen);
    // The bound attribute is set first because propagation copies its value to the others; the
    // list is told last, when they all agree.
    m_pAttribute->SetValue(value);
    PropagateIfMulti();
    NotifyChanged();
  }
  // The next edit of this row is a step of its own.
  m_bUndoBegun = 0;
}

LRESULT CColorAttrDsp::OnSetCursor(WPARAM wParam, LPARAM) {
  // For WM_SETCURSOR, wParam is the window under the pointer; TRUE ends the handling, so that the
  // default cursor does not replace the eyedropper.
  if (m_pSwatch && m_hEyedropper && reinterpret_cast<HWND>(wParam) == m_pSwatch->GetSafeHwnd()) {
    ::SetCursor(m_hEyedropper);
    return TRUE;
  }
  return Default();
}
