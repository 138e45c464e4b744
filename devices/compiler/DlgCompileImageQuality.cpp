/*
 * Lays out a small dialog that shows the image quality for a compile in a drop-down list, fixed at
 * its last entry, with a note below it. OnInitDialog creates the controls in code from the client
 * size. OnOK turns the list position into a number through QualityOfChoice, puts it into the
 * shared default attributes and saves it there.
 */
#include "devices/compiler/DlgCompileImageQuality.h"

#include "foundation/common/DialogText.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXImageLbl.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/ReportDialogParts.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/PaintDC.h"
#include "project/DefaultAttributes.h"

namespace {

constexpr UINT kCompileImageQualityTitleText = 2900;
constexpr UINT kCompileImageQualityHeadingText = 2901;
constexpr UINT kNoteText = 2902;
constexpr UINT kNoLowerText = 2903;
constexpr UINT kChoiceTexts[] = {2910, 2911, 2912, 2913};
// Runs parallel to kChoiceTexts: position 0 pairs text 2910 with 60, position 3 pairs 2913 with
// 100. Both arrays and kBest must change together.
constexpr int kQualities[] = {60, 80, 90, 100};
constexpr int kBest = 3;
constexpr UINT kOkText = 10101;
constexpr UINT kCancelText = 10106;
constexpr int kCompileImageQualityWidth = 350;
constexpr int kCompileImageQualityHeight = 235;

using dialog_text::Scale;
using dialog_text::Text;

}  // namespace

BEGIN_MESSAGE_MAP(CDlgCompileImageQuality, CDialog)
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CDlgCompileImageQuality::CDlgCompileImageQuality(CWnd* parent)
    : CDialog(kTemplateId, parent),
      m_pHeading(std::make_unique<COM_GUI_EX::CGUIEXImageLbl>()),
      m_pNote(std::make_unique<COM_GUI_EX::CGUIEXImageLbl>()),
      m_pQuality(std::make_unique<CComboBox>()),
      m_pOk(std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>()),
      m_pCancel(std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>()) {}

// Defined where the control types are complete, as the unique_ptr members need.
CDlgCompileImageQuality::~CDlgCompileImageQuality() = default;

// The range check also covers the -1 a combo box returns without a selection: -1 gives 100, while
// position 1 gives 80.
int CDlgCompileImageQuality::QualityOfChoice(int position) {
  return position >= 0 && position < static_cast<int>(std::size(kQualities)) ? kQualities[position] : kQualities[kBest];
}

BOOL CDlgCompileImageQuality::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(Text(kCompileImageQualityTitleText));
  // The window gets its size before the client area is measured, because the places below derive
  // from it.
  COM_GUI_EX::PlaceCentred(*this, kCompileImageQualityWidth, kCompileImageQualityHeight);
  CRect client;
  GetClientRect(&client);
  CDesignManagement* design = CDesignManagement::GetInstance();
  const int margin = Scale(15);
  const CRect heading(margin, Scale(10), client.right - margin, Scale(32));
  design->CreateLabel(m_pHeading.get(), heading, Text(kCompileImageQualityHeadingText), this, 1);
  // A drop-down list's height includes its opened part, so the 200 is room for the choices, not
  // the height of the closed box.
  const CRect list(margin, Scale(38), client.right - margin, Scale(38) + Scale(200));
  m_pQuality->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, list, this, kQualityListId);
  for (UINT id : kChoiceTexts) m_pQuality->AddString(Text(id));
  m_pQuality->SetCurSel(kBest);
  // Disabled, the box keeps its selection, so OnOK still reads position 3 and stores 100.
  m_pQuality->EnableWindow(FALSE);
  CString note = Text(kNoteText);
  note += "\r\n\r\n";
  note += Text(kNoLowerText);
  // Down to 8 pixels above the buttons: the note's six lines are taller in the interface
  // face than in the desktop's.
  const CRect notePlace(margin, Scale(70), client.right - margin, client.bottom - Scale(46));
  design->CreateLabel(m_pNote.get(), notePlace, note, this, 1 | 4);
  const int buttonWidth = Scale(80);
  const int buttonHeight = Scale(28);
  // The buttons' top is 38 above the client's bottom at scale 1 and the note ends at 46, which
  // leaves the 8 between them. OK and Cancel each stand 10 from the centre line.
  const int top = client.bottom - Scale(10) - buttonHeight;
  const CRect okPlace(client.right / 2 - Scale(10) - buttonWidth, top, client.right / 2 - Scale(10), top + buttonHeight);
  const CRect cancelPlace(client.right / 2 + Scale(10), top, client.right / 2 + Scale(10) + buttonWidth, top + buttonHeight);
  m_pOk->CreateText(Text(kOkText), &okPlace, this, IDOK, nullptr, false);
  m_pCancel->CreateText(Text(kCancelText), &cancelPlace, this, IDCANCEL, nullptr, false);
  return TRUE;
}

BOOL CDlgCompileImageQuality::OnEraseBkgnd(CDC* dc) {
  COM_GUI_EX::PaintWhiteBackground(*this, dc);
  return TRUE;
}

void CDlgCompileImageQuality::OnOK() {
  CDefaultAttributes& defaults = CDefaultAttributes::GetInstance();
  // Stored before the save, and both before the base class ends the dialog.
  defaults.SetImageQuality(QualityOfChoice(m_pQuality->GetCurSel()));
  defaults.SaveImageQuality();
  CDialog::OnOK();
}
