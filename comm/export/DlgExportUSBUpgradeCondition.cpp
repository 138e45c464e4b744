/*
 * Asks for the upgrade's password option and keeps the answer for the caller. The labels are drawn
 * once into an off-screen background, which OnPaint copies to the window through a second surface.
 * The yes/no list switches the password edit on and off, and OnOK moves the answer from the
 * controls into members. GetPassword reads only those members, so it works after the dialog has
 * closed.
 */
#include "comm/export/DlgExportUSBUpgradeCondition.h"

#include <algorithm>

#include "foundation/common/DialogText.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/BasicColours.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/PaintDC.h"
#include "platform/win/Display.h"

namespace {

constexpr UINT kExportUSBUpgradeConditionCaptionText = 12470;
constexpr UINT kUsePasswordText = 12471;
constexpr UINT kPasswordText = 12472;
constexpr UINT kNoText = 12473;
constexpr UINT kYesText = 12474;
constexpr UINT kOkText = 501;
constexpr UINT kBackgroundPicture = 256;
// The picture's own height: its upper three quarters make the background.
constexpr int kBackgroundPictureHeight = 256;
using basic_colours::kWhite;
constexpr COLORREF kLabelColour = RGB(0, 0, 0);

using dialog_text::Scale;
using dialog_text::Text;
int Gap() { return Scale(8); }

}  // namespace

BEGIN_MESSAGE_MAP(CDlgExportUSBUpgradeCondition, CDialog)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_CBN_SELCHANGE(kChoiceId, OnChoiceChanged)
END_MESSAGE_MAP()

CDlgExportUSBUpgradeCondition::CDlgExportUSBUpgradeCondition(CWnd* parent)
    : CDialog(kTemplateId, parent),
      m_pChoice(std::make_unique<CComboBox>()),
      m_pPassword(std::make_unique<CEdit>()),
      m_pOk(std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>()) {}

CDlgExportUSBUpgradeCondition::~CDlgExportUSBUpgradeCondition() = default;

BOOL CDlgExportUSBUpgradeCondition::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(Text(kExportUSBUpgradeConditionCaptionText));
  const int width = Scale(420);
  // Never lower than 192 pixels: at a scale of one, 160 is raised to 192.
  const int height = std::max(Scale(160), 192);
  MoveWindow((::GetSystemMetrics(SM_CXSCREEN) - width) / 2, (::GetSystemMetrics(SM_CYSCREEN) - height) / 2, width,
             height);
  CRect client;
  GetClientRect(&client);
  // Needs the final client size, so it follows MoveWindow.
  BuildBackground();

  const int d = Gap();
  const int left = Scale(100) + 5 * d;
  const int right = client.right - 2 * d;
  const CRect choice(left, 3 * d, right, 3 * d + Scale(330));
  m_pChoice->Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, choice, this, kChoiceId);
  // The order fixes the meaning of the indexes: 0 is no and 1 is yes, as OnChoiceChanged and OnOK
  // expect.
  m_pChoice->AddString(Text(kNoText));
  m_pChoice->AddString(Text(kYesText));
  m_pChoice->SetCurSel(0);
  // The window layer paints the whole window of a drop-down list as its field and opens the
  // list on its own below it: the window keeps only the field's height, so that it does not
  // cover the password edit.
  m_pChoice->SetWindowPos(nullptr, 0, 0, choice.Width(), m_pChoice->GetItemHeight(-1), SWP_NOMOVE | SWP_NOZORDER);
  // At a scale of one this is 35 + 24 - 4 = 55, so the edit spans 55 to 75, inside the band from
  // 49 to 82 that BuildBackground gives the password label.
  const int editTop = Scale(35) + 3 * d - d / 2;
  const CRect edit(left, editTop, right, editTop + Scale(20));
  m_pPassword->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | ES_PASSWORD, edit, this, kPasswordId);
  m_pPassword->LimitText(kPasswordLimit);
  // SetCurSel sends no selection notice, so the edit has to be disabled here to match the initial
  // "no".
  m_pPassword->EnableWindow(FALSE);
  const CRect ok(client.right - 2 * d - Scale(80), client.bottom - 2 * d - Scale(20), client.right - 2 * d,
                 client.bottom - 2 * d);
  m_pOk->CreateText(Text(kOkText), &ok, this, IDOK, nullptr, false);
  return TRUE;
}

// Draws picture and labels once for the current client size. The label rows use the same gap as
// the controls in OnInitDialog, so the two layouts must be changed together.
void CDlgExportUSBUpgradeCondition::BuildBackground() {
  CRect client;
  GetClientRect(&client);
  CClientDC reference(this);
  m_pBackground = std::make_unique<COM_GUI_EX::CGUIEXDC>(&reference, client.Width(), client.Height());
  m_pBackground->Clear(kWhite);
  m_pBackground->DrawResourceImage(kBackgroundPicture, "PNG", nullptr, 0, 0, client.Width(), client.Height(), false, 0,
                                   0, 0, kBackgroundPictureHeight * 3 / 4);
  const int d = Gap();
  const int rowHeight = Scale(33);
  m_pBackground->SetDefaultFont();
  m_pBackground->SetBrushColor(kLabelColour);
  const UINT labels[] = {kUsePasswordText, kPasswordText};
  for (int row = 0; row < 2; ++row) {
    const CRect place(3 * d, 2 * d + row * rowHeight, client.right - d, 2 * d + (row + 1) * rowHeight);
    m_pBackground->DrawText(Text(labels[row]), &place, COM_GUI_EX::GUIEX_ALIGN_LEFT, true);
  }
  // Created once and reused by each OnPaint, which then needs no new bitmap.
  m_pPaintSurface = std::make_unique<COM_GUI_EX::CGUIEXDC>(&reference, client.Width(), client.Height());
}

void CDlgExportUSBUpgradeCondition::OnPaint() {
  // Constructed before the early return, because it validates the update region; otherwise Windows
  // would keep sending WM_PAINT.
  CPaintDC dc(this);
  if (!m_pBackground || !m_pPaintSurface || !m_pPaintSurface->GetDC()) return;
  m_pPaintSurface->CopyFrom(m_pBackground->GetDC());
  m_pPaintSurface->BltTo(&dc, 0, 0);
}

// Reports the background as erased: OnPaint covers the whole client area, and a separate erase
// would flicker.
BOOL CDlgExportUSBUpgradeCondition::OnEraseBkgnd(CDC*) { return TRUE; }

// Text already typed stays in the edit when the choice goes back to "no"; OnOK ignores it then.
void CDlgExportUSBUpgradeCondition::OnChoiceChanged() { m_pPassword->EnableWindow(m_pChoice->GetCurSel() != 0); }

// Clears the earlier answer first, so that "no" leaves no password behind. Spaces at the ends are
// dropped: " ab " becomes "ab", and a password of spaces alone becomes empty with the flag still
// 1.
void CDlgExportUSBUpgradeCondition::OnOK() {
  m_password.Empty();
  m_nUsePassword = 0;
  if (m_pChoice->GetCurSel() == 1) {
    m_nUsePassword = 1;
    m_pPassword->GetWindowText(m_password);
    m_password.Trim();
  }
  CDialog::OnOK();
}

// With the flag at 0 the caller's string is left untouched, so the return value must be checked
// and not the string.
int CDlgExportUSBUpgradeCondition::GetPassword(CString& password) const {
  if (m_nUsePassword) password = m_password;
  return m_nUsePassword;
}
