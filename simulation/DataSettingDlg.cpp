/*
 * Shows and stores the choice whether samples are saved and the path of the file. OnInitDialog
 * reads both values from the quick-save store, draws the labels once into an off-screen surface
 * and builds the controls over it. After that OnChoiceChanged and OnBrowse keep m_on and m_path in
 * step with the controls, and OnOK writes them back to the store.
 */
#include "simulation/DataSettingDlg.h"

#include <cstdlib>

#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "platform/framework/FileDialog.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/Display.h"
#include "platform/win/Resources.h"
#include "simulation/QuickSave.h"
#include "simulation/SimulationDialogLook.h"

namespace {

constexpr UINT kDataSettingNoText = 7001;
constexpr UINT kDataSettingYesText = 7002;
constexpr UINT kDataSettingOkText = 10101;
constexpr UINT kDataSettingAutoSaveLabel = 11924;
constexpr UINT kDataSettingPathLabel = 11925;
constexpr UINT kDataSettingBrowsePicture = 338;
constexpr UINT kDataSettingBrowsePressedPicture = 337;
constexpr int kDataSettingWidth = 365;
constexpr int kDataSettingHeight = 130;
constexpr int kDataSettingMargin = 16;
constexpr int kDataSettingLabelWidth = 150;
constexpr int kDataSettingRowTop = 16;
constexpr int kDataSettingRowPitch = 32;
constexpr int kDataSettingRowHeight = 24;
constexpr int kDataSettingButtonWidth = 80;
constexpr int kDataSettingButtonHeight = 28;

int DataSettingScale(int n) { return CParametersBase::GetInstance().Scale(n); }
LPCSTR DataSettingText(UINT id) { return CLanguage::GetInstance().LoadText(id); }

}  // namespace

// The ids here must match those given to the controls in CreateControls, or their notifications
// reach no handler.
BEGIN_MESSAGE_MAP(CDataSettingDlg, CDialog)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_CBN_SELCHANGE(CDataSettingDlg::kChoiceId, OnChoiceChanged)
  ON_BN_CLICKED(CDataSettingDlg::kBrowseId, OnBrowse)
END_MESSAGE_MAP()

CDataSettingDlg::CDataSettingDlg(CWnd* parent) : CDialog(kTemplateId, parent) {}

// Defined here because the header only forward-declares the classes its unique_ptr members hold,
// and deleting them needs the full types.
CDataSettingDlg::~CDataSettingDlg() = default;

// The order matters: the stored values are needed before the controls are made, and the window
// must have its final size before the surface and the controls are laid out from its client area.
BOOL CDataSettingDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  simulation_dialog::MakeBorderless(*this);
  CString on;
  QuickSaveRead(kQuickSaveDataSavingOn, on, "0");
  // A number above 0 counts as on; text that is no number reads as 0 and so as off.
  m_on = std::atoi(on) > 0 ? 1 : 0;
  QuickSaveRead(kQuickSaveDataSavingFile, m_path, "");
  Place();
  PaintSurface();
  CreateControls();
  // Selecting an entry from code sends no CBN_SELCHANGE, so the handler is called by hand to set
  // the browse button. It also empties m_path when saving is off, so the path is put into the
  // field afterwards.
  OnChoiceChanged();
  m_pathEdit->SetWindowText(m_path);
  return TRUE;
}

void CDataSettingDlg::Place() {
  simulation_dialog::PlaceAtAnchor(*this, DataSettingScale(kDataSettingWidth), DataSettingScale(kDataSettingHeight), m_anchorX, m_anchorY);
}

// The two rows start at 16 and 48 before scaling. CreateControls uses the same constants, which
// keeps labels and fields level.
void CDataSettingDlg::PaintSurface() {
  m_surface = simulation_dialog::MakeBackdrop(*this);
  const UINT labels[2] = {kDataSettingAutoSaveLabel, kDataSettingPathLabel};
  for (int row = 0; row < 2; ++row)
    simulation_dialog::DrawLabel(*m_surface, labels[row], DataSettingScale(kDataSettingMargin),
                                 DataSettingScale(kDataSettingRowTop + kDataSettingRowPitch * row), DataSettingScale(kDataSettingMargin + kDataSettingLabelWidth),
                                 DataSettingScale(kDataSettingRowHeight));
}

void CDataSettingDlg::CreateControls() {
  CRect client;
  GetClientRect(&client);
  CDesignManagement* design = CDesignManagement::GetInstance();
  const int fieldLeft = DataSettingScale(kDataSettingMargin + kDataSettingLabelWidth);
  const int right = client.right - DataSettingScale(kDataSettingMargin);
  const int firstTop = DataSettingScale(kDataSettingRowTop);
  m_choice = std::make_unique<CComboBox>();
  // A combo box's height includes its opened list, so 60 is added to the row height to make room
  // for the entries.
  m_choice->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST,
                   CRect(fieldLeft, firstTop, right, firstTop + DataSettingScale(kDataSettingRowHeight) + DataSettingScale(60)),
                   this, kChoiceId);
  design->ApplyFont(m_choice.get(), 0);
  // The order gives the entries their meaning: position 0 is off and 1 is on, which is what m_on
  // holds and OnChoiceChanged tests for.
  m_choice->AddString(DataSettingText(kDataSettingNoText));
  m_choice->AddString(DataSettingText(kDataSettingYesText));
  m_choice->SetCurSel(m_on);

  const int secondTop = DataSettingScale(kDataSettingRowTop + kDataSettingRowPitch);
  // The browse button is a square as high as the row. The path field ends 4 before it, so both fit
  // between the label column and the right margin.
  const int browseSide = DataSettingScale(kDataSettingRowHeight);
  m_pathEdit = std::make_unique<CEdit>();
  design->CreateFramedEdit(m_pathEdit.get(),
                           CRect(fieldLeft, secondTop, right - browseSide - DataSettingScale(4),
                                 secondTop + DataSettingScale(kDataSettingRowHeight)),
                           kPathId, this);
  // The field cannot be typed in, so the path comes from the file dialog or the store; setting the
  // text from code still works.
  m_pathEdit->SendMessage(EM_SETREADONLY, TRUE);
  design->ApplyFont(m_pathEdit.get(), 0);
  const HINSTANCE module = GetModuleHandle(nullptr);
  m_browse = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
  const CRect browsePlace(right - browseSide, secondTop, right, secondTop + browseSide);
  m_browse->Create("", &browsePlace, this, kBrowseId, module, module, "PNG", kDataSettingBrowsePicture, kDataSettingBrowsePressedPicture,
                   kDataSettingBrowsePicture, kDataSettingBrowsePicture, kDataSettingBrowsePicture);
  m_browse->SetImageMode(COM_GUI_EX::IMAGE_MODE_STRETCH);

  // Measured from the bottom: in a client area 130 high at scale 1 the button starts at 130 - 12 -
  // 28 = 90.
  const int buttonTop = client.bottom - DataSettingScale(12 + kDataSettingButtonHeight);
  const CRect okPlace(right - DataSettingScale(kDataSettingButtonWidth), buttonTop, right,
                      buttonTop + DataSettingScale(kDataSettingButtonHeight));
  m_ok = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
  m_ok->CreateText(DataSettingText(kDataSettingOkText), &okPlace, this, IDOK, nullptr, false);
}

void CDataSettingDlg::OnChoiceChanged() {
  // GetCurSel gives -1 when nothing is selected, which counts as off.
  m_on = m_choice->GetCurSel() == 1 ? 1 : 0;
  if (m_on == 0) {
    // Switching off forgets the path, and switching on again does not bring it back; the person
    // has to browse anew.
    m_path.Empty();
    m_pathEdit->SetWindowText("");
  }
  m_browse->Enable(m_on != 0);
}

void CDataSettingDlg::OnBrowse() {
  // FALSE makes this a save dialog, so a file that does not exist yet can be named. Cancelling it
  // keeps the previous path.
  CFileDialog dialog(FALSE, "*.csv", "DataSave.csv", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "CSV file(*.csv)|*.csv||",
                     this);
  if (dialog.DoModal() != IDOK) return;
  m_path = dialog.GetPathName();
  m_pathEdit->SetWindowText(m_path);
}

void CDataSettingDlg::OnPaint() {
  CPaintDC dc(this);
  // The surface already holds backdrop and labels, so painting is one copy.
  if (m_surface) m_surface->BltTo(&dc, 0, 0);
}

// Reports the background as erased: OnPaint covers it, and erasing first would make the window
// flicker.
BOOL CDataSettingDlg::OnEraseBkgnd(CDC*) { return TRUE; }

// Writes to the store before the base class closes the dialog. Without OK nothing is stored, yet
// m_on and m_path may already have changed, so GetSettings is meaningful after IDOK.
void CDataSettingDlg::OnOK() {
  m_on = m_choice->GetCurSel() == 1 ? 1 : 0;
  m_pathEdit->GetWindowText(m_path);
  m_path.Trim();
  CString on;
  on.Format("%d", m_on);
  QuickSaveWriteText(on, kQuickSaveDataSavingOn);
  QuickSaveWriteText(m_path, kQuickSaveDataSavingFile);
  CDialog::OnOK();
}
