/*
 * Lets the user edit one wide-character string in a captioned window centred on the screen. The
 * constructor only works out the place; OnInitDialog moves the window there, lays out the edit and
 * the two buttons in the resulting client area and loads the caller's text. From then on the edit
 * holds the working text, until OnOK writes it back through the caller's pointer, which therefore
 * has to stay valid while the dialog is open.
 */
#include "properties/DlgTextEditor.h"

#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/common/UiScale.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXImageLbl.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/UnicodeEdit.h"
#include "platform/gdi/GdiDraw.h"
#include "platform/ui/PaintDC.h"
#include "platform/win/Display.h"
#include "platform/win/StringW.h"

namespace {

constexpr UINT kTextEditorCaptionText = 620;
constexpr UINT kOkText = 501;
constexpr UINT kCancelText = 500;
constexpr int kHeaderHeight = 142;
constexpr int kButtonWidth = 91;
constexpr int kButtonHeight = 31;
constexpr int kTextEditorMargin = 10;
// Bottom margin 10, button height 31 and another 10 between the buttons and the edit.
constexpr int kEditBottomGap = 51;
constexpr int kButtonGap = 5;

}  // namespace

BEGIN_MESSAGE_MAP(CDlgTextEditor, CDlgOutputBase)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CDlgTextEditor::CDlgTextEditor(CStringW* text, CWnd* parent) : CDlgOutputBase(parent), m_pText(text) {
  // Centred on the primary screen: at 1920 x 1080 without scaling, left is (1920 - 360) / 2 = 780
  // and top (1080 - 200) / 2 = 440.
  const int width = ScaledUi(kWidth);
  const int height = ScaledUi(kHeight);
  const int left = (GetSystemMetrics(SM_CXSCREEN) - width) >> 1;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - height) >> 1;
  m_place = CRect(left, top, left + width, top + height);
}

// Defined here because the header only forward-declares the control classes, and unique_ptr needs
// the complete type to delete one.
CDlgTextEditor::~CDlgTextEditor() = default;

BOOL CDlgTextEditor::OnInitDialog() {
  CDlgOutputBase::OnInitDialog();
  // The caption comes before the move and the client measurement, so the layout below uses the
  // area the caption leaves.
  ModifyStyle(0, WS_CAPTION);
  MoveWindow(&m_place);
  CRect client;
  GetClientRect(&client);
  CDesignManagement* design = CDesignManagement::GetInstance();
  m_pHeader = std::make_unique<COM_GUI_EX::CGUIEXImageLbl>();
  design->CreateHeaderLabel(m_pHeader.get(), CRect(0, 0, client.right, kHeaderHeight), "", this);

  m_pEdit = std::make_unique<CUnicodeEdit>();
  // Without ES_WANTRETURN: Enter presses OK, Ctrl+Enter starts a new line.
  const CRect editPlace(kTextEditorMargin, kTextEditorMargin, client.right - kTextEditorMargin, client.bottom - kEditBottomGap);
  m_pEdit->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL,
                  editPlace, this, kEditId);
  m_pEdit->SetFont(design->GetNormalFont(), FALSE);
  if (m_nLimit > 0) m_pEdit->SetLimitText(static_cast<UINT>(m_nLimit));
  if (m_pText) m_pEdit->SetText(m_pText->GetString());
  CreateButtons(client);
  SetWindowText(CLanguage::GetInstance().LoadText(kTextEditorCaptionText));
  m_pEdit->SetFocus();
  m_pEdit->SetSel(0, -1);
  // The focus is set here.
  return FALSE;
}

void CDlgTextEditor::CreateButtons(const CRect& client) {
  CDesignManagement* design = CDesignManagement::GetInstance();
  CLanguage& language = CLanguage::GetInstance();
  const int centre = client.Width() / 2;
  const int top = client.bottom - kTextEditorMargin - kButtonHeight;
  // The pair is centred with twice kButtonGap between: in a client 340 wide, OK spans 74 to 165
  // and Cancel 175 to 266.
  const CRect ok(centre - kButtonGap - kButtonWidth, top, centre - kButtonGap, top + kButtonHeight);
  const CRect cancel(centre + kButtonGap, top, centre + kButtonGap + kButtonWidth, top + kButtonHeight);
  m_pOk = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
  m_pOk->CreateText(language.LoadText(kOkText), &ok, this, IDOK, nullptr, false);
  design->StyleButton(m_pOk.get(), 0, 1);
  m_pCancel = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
  m_pCancel->CreateText(language.LoadText(kCancelText), &cancel, this, IDCANCEL, nullptr, false);
  design->StyleButton(m_pCancel.get(), 0, 1);
  // Enter reaches OK through this default id, since the edit does not keep the key for itself.
  SetDefID(IDOK);
}

void CDlgTextEditor::OnOK() {
  if (m_pText && m_pEdit) {
    // What the grid's texts can hold, whatever the edit's own limit was.
    CStringW text = m_pEdit->GetText();
    // A text of 2048 characters loses its last one; one of 2047 stays whole.
    if (text.GetLength() > kMaxText) text = CStringW(text.GetString(), kMaxText);
    *m_pText = text;
  }
  EndDialog(IDOK);
}

void CDlgTextEditor::OnPaint() {
  // CPaintDC validates the update region; without it Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  ::BitBlt(dc.GetSafeHdc(), 0, 0, client.Width(), client.Height(), nullptr, 0, 0, WHITENESS);
}
