/*
 * Runs one dialog as either splash or about box, as the constructor's flag says. OnInitDialog
 * sizes the window and lays the picture over the client area; then the splash starts its timer and
 * returns, while the about box goes on to create the notes.
 */
#include "editor/AboutDlg.h"

#include <string>

#include "foundation/common/DialogText.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXImageLbl.h"
#include "platform/ui/Edit.h"
#include "platform/ui/RichEdit.h"
#include "platform/win/Display.h"

namespace {

using dialog_text::Scale;

}  // namespace

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
  ON_WM_TIMER()
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg(BOOL splash, CWnd* parent)
    : CDialog(kTemplateId, parent),
      m_bSplash(splash),
      m_pPicture(std::make_unique<COM_GUI_EX::CGUIEXImageLbl>()),
      m_pNotes(std::make_unique<CRichEditCtrl>()) {}

CAboutDlg::~CAboutDlg() = default;

BOOL CAboutDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const int width = Scale(635);
  const int height = Scale(378);
  int windowWidth = width;
  int windowHeight = height;
  if (m_bSplash) {
    // SWP_FRAMECHANGED has Windows work out the frame again, so that the client area measured
    // below no longer leaves room for a caption.
    ModifyStyle(WS_CAPTION | WS_SYSMENU, 0, SWP_FRAMECHANGED);
    ModifyStyleEx(WS_EX_DLGMODALFRAME, 0, SWP_FRAMECHANGED);
  } else {
    windowWidth += 2 * GetSystemMetrics(SM_CXDLGFRAME);
    windowHeight += 2 * GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYMENU);
  }
  SetWindowPos(nullptr, 0, 0, windowWidth, windowHeight, SWP_NOMOVE | SWP_NOZORDER);
  // Centring comes after the resize, which keeps the old top left corner.
  CenterWindow();

  CRect client;
  GetClientRect(&client);
  CDesignManagement* design = CDesignManagement::GetInstance();
  design->CreateLabel(m_pPicture.get(), client, "", this, 0);
  design->SetLabelImage(m_pPicture.get(), kPictureId);
  m_pPicture->SetImageMode(COM_GUI_EX::IMAGE_MODE_STRETCH);
  m_pPicture->SetBorderStyle(COM_GUI_EX::BORDER_NONE);

  if (m_bSplash) {
    SetTimer(kSplashTimer, kSplashMilliseconds, nullptr);
    return TRUE;
  }
  // With a client area of 635 by 378 and no scaling, the notes span 20 to 615 across and 204 to
  // 338 down.
  const CRect notes(Scale(20), client.Height() / 2 + Scale(15), client.Width() - Scale(20), client.Height() - Scale(40));
  m_pNotes->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY, notes, this,
                   kNotesId);
  m_pNotes->SetFont(design->GetNormalFont());
  // The edit control breaks lines at CR LF.
  std::string notesText;
  for (const char* c = CLanguage::GetInstance().LoadText(kReleaseNotesText); *c; ++c) {
    // The loaded text is expected to hold bare LF; an existing CR LF would get a second CR.
    if (*c == '\n') notesText += '\r';
    notesText += *c;
  }
  m_pNotes->SetWindowText(notesText.c_str());
  return TRUE;
}

// The splash is closed by its clock alone.
void CAboutDlg::OnOK() {
  if (!m_bSplash) CDialog::OnOK();
}

void CAboutDlg::OnCancel() {
  if (!m_bSplash) CDialog::OnCancel();
}

void CAboutDlg::OnTimer(UINT_PTR id) {
  if (id != kSplashTimer) {
    CDialog::OnTimer(id);
    return;
  }
  // A window timer repeats until it is killed.
  KillTimer(kSplashTimer);
  // Ends the dialog directly, because OnOK does nothing for the splash.
  EndDialog(IDOK);
}
