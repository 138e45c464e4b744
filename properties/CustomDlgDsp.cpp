/*
 * Builds a property row from a read-only text box and a small button, and runs the attribute's
 * filler when the button is clicked. CreateEditor makes the two child windows when they are
 * missing and otherwise fits them to the row; derived rows call it first and then write their
 * summary into the box. OnOpenDialog runs the filler and, if that reports a change, announces it
 * and has the page refresh.
 */
#include "properties/CustomDlgDsp.h"

#include "editor/EditorMessages.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/common/UiScale.h"
#include "foundation/gui/ColorStyleBase.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/PictureManagement.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RichEdit.h"
#include "project/AttributeBase.h"

namespace {

constexpr int kValueCellColourIndex = 515;

}  // namespace

BEGIN_MESSAGE_MAP(CCustomDlgDsp, CAttributeDspBase)
  ON_BN_CLICKED(CCustomDlgDsp::kButtonId, OnOpenDialog)
END_MESSAGE_MAP()

CCustomDlgDsp::CCustomDlgDsp(CAttributeBase* attribute, const CRect& rect, UINT id, CWnd* parent)
    : CAttributeDspBase(attribute, rect, id, parent) {
  m_bValueCellPainted = 1;
  m_crValueCell = GetStyleColor(kValueCellColourIndex);
  // While this flag is set, CreateEditor skips CAttributeDspBase::CreateEditor. A derived class
  // repeats these three steps, because the call made here cannot reach its override.
  m_bInConstruction = 1;
  CreateEditor(1);
  m_bInConstruction = 0;
}

CCustomDlgDsp::~CCustomDlgDsp() {
  // The windows are destroyed here while their objects still exist; the smart pointers free the
  // objects afterwards.
  if (m_pValueEdit) m_pValueEdit->DestroyWindow();
  if (m_pButton) m_pButton->DestroyWindow();
}

void CCustomDlgDsp::CreateEditor(int firstTime) {
  if (!m_bInConstruction) CAttributeDspBase::CreateEditor(firstTime);
  if (!GetSafeHwnd() || !m_pAttribute) return;
  CRect client;
  GetClientRect(&client);
  // The text ends where the button starts. If ScaledUi left values unchanged, a client width of
  // 200 would end the text at 182 and place the button from 182 to 198.
  const CRect text(m_nSplitX + ScaledUi(2), client.top + ScaledUi(4), client.right - ScaledUi(17) - ScaledUi(1),
                   client.bottom - ScaledUi(1));
  const CRect button(client.right - ScaledUi(17) - ScaledUi(1), client.top + ScaledUi(2), client.right - ScaledUi(1) - 1,
                     client.top + ScaledUi(17) - 1);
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
  } else {
    CRect now;
    m_pButton->GetWindowRect(&now);
    ScreenToClient(&now);
    // The button hangs on the right edge and its top and height do not depend on the row's height,
    // so a changed left edge is the sign that it must move.
    if (now.left != button.left) {
      m_pButton->MoveWindow(&button, FALSE);
      m_pButton->Invalidate();
    }
  }
  ClearIfMulti();
}

void CCustomDlgDsp::OnOpenDialog() {
  if (!GetSafeHwnd() || !m_pAttribute) return;
  if (IsLocked() == 1) {
    AfxMessageBox(CLanguage::GetInstance().LoadText(kLockedText), MB_OK);
    return;
  }
  // The dialog fillers write every target of a merged attribute themselves.
  if (m_pAttribute->FillEditor(m_pValueEdit.get(), 1) == 0) return;
  // Reached when the filler returned nonzero, so a cancelled dialog neither announces a change nor
  // refreshes the page.
  NotifyChanged();
  // A dialog may write more than its own attribute (a picture list's count with its
  // pictures): the page shows every row's value again, this row's summary among them.
  CWnd* list = GetParent();
  if (CWnd* page = list ? list->GetParent() : nullptr) page->SendMessage(UWM_ATTR_REFRESH, 0, 0);
}
