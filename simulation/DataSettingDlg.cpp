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

constexpr UINT kNoText = 7001;
constexpr UINT kYesText = 7002;
constexpr UINT kOkText = 10101;
constexpr UINT kAutoSaveLabel = 11924;
constexpr UINT kPathLabel = 11925;
constexpr UINT kBrowsePicture = 338;
constexpr UINT kBrowsePressedPicture = 337;
constexpr int kWidth = 365;
constexpr int kHeight = 130;
constexpr int kMargin = 16;
constexpr int kLabelWidth = 150;
constexpr int kRowTop = 16;
constexpr int kRowPitch = 32;
constexpr int kRowHeight = 24;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 28;

int DataSettingScale(int n) { return CParametersBase::GetInstance().Scale(n); }
LPCSTR DataSettingText(UINT id) { return CLanguage::GetInstance().LoadText(id); }

}  // namespace

BEGIN_MESSAGE_MAP(CDataSettingDlg, CDialog)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_CBN_SELCHANGE(CDataSettingDlg::kChoiceId, OnChoiceChanged)
  ON_BN_CLICKED(CDataSettingDlg::kBrowseId, OnBrowse)
END_MESSAGE_MAP()

CDataSettingDlg::CDataSettingDlg(CWnd* parent) : CDialog(kTemplateId, parent) {}

CDataSettingDlg::~CDataSettingDlg() = default;

BOOL CDataSettingDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  simulation_dialog::MakeBorderless(*this);
  CString on;
  QuickSaveRead(kQuickSaveDataSavingOn, on, "0");
  m_on = std::atoi(on) > 0 ? 1 : 0;
  QuickSaveRead(kQuickSaveDataSavingFile, m_path, "");
  Place();
  PaintSurface();
  CreateControls();
  OnChoiceChanged();
  m_pathEdit->SetWindowText(m_path);
  return TRUE;
}

void CDataSettingDlg::Place() {
  simulation_dialog::PlaceAtAnchor(*this, DataSettingScale(kWidth), DataSettingScale(kHeight), m_anchorX, m_anchorY);
}

void CDataSettingDlg::PaintSurface() {
  m_surface = simulation_dialog::MakeBackdrop(*this);
  const UINT labels[2] = {kAutoSaveLabel, kPathLabel};
  for (int row = 0; row < 2; ++row)
    simulation_dialog::DrawLabel(*m_surface, labels[row], DataSettingScale(kMargin),
                                 DataSettingScale(kRowTop + kRowPitch * row), DataSettingScale(kMargin + kLabelWidth),
                                 DataSettingScale(kRowHeight));
}

void CDataSettingDlg::CreateControls() {
  CRect client;
  GetClientRect(&client);
  CDesignManagement* design = CDesignManagement::GetInstance();
  const int fieldLeft = DataSettingScale(kMargin + kLabelWidth);
  const int right = client.right - DataSettingScale(kMargin);
  const int firstTop = DataSettingScale(kRowTop);
  m_choice = std::make_unique<CComboBox>();
  m_choice->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST,
                   CRect(fieldLeft, firstTop, right, firstTop + DataSettingScale(kRowHeight) + DataSettingScale(60)),
                   this, kChoiceId);
  design->ApplyFont(m_choice.get(), 0);
  m_choice->AddString(DataSettingText(kNoText));
  m_choice->AddString(DataSettingText(kYesText));
  m_choice->SetCurSel(m_on);

  const int secondTop = DataSettingScale(kRowTop + kRowPitch);
  const int browseSide = DataSettingScale(kRowHeight);
  m_pathEdit = std::make_unique<CEdit>();
  design->CreateFramedEdit(m_pathEdit.get(),
                           CRect(fieldLeft, secondTop, right - browseSide - DataSettingScale(4),
                                 secondTop + DataSettingScale(kRowHeight)),
                           kPathId, this);
  m_pathEdit->SendMessage(EM_SETREADONLY, TRUE);
  design->ApplyFont(m_pathEdit.get(), 0);
  const HINSTANCE module = GetModuleHandle(nullptr);
  m_browse = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
  const CRect browsePlace(right - browseSide, secondTop, right, secondTop + browseSide);
  m_browse->Create("", &browsePlace, this, kBrowseId, module, module, "PNG", kBrowsePicture, kBrowsePressedPicture,
                   kBrowsePicture, kBrowsePicture, kBrowsePicture);
  m_browse->SetImageMode(COM_GUI_EX::IMAGE_MODE_STRETCH);

  const int buttonTop = client.bottom - DataSettingScale(12 + kButtonHeight);
  const CRect okPlace(right - DataSettingScale(kButtonWidth), buttonTop, right,
                      buttonTop + DataSettingScale(kButtonHeight));
  m_ok = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
  m_ok->CreateText(DataSettingText(kOkText), &okPlace, this, IDOK, nullptr, false);
}

void CDataSettingDlg::OnChoiceChanged() {
  m_on = m_choice->GetCurSel() == 1 ? 1 : 0;
  if (m_on == 0) {
    m_path.Empty();
    m_pathEdit->SetWindowText("");
  }
  m_browse->Enable(m_on != 0);
}

void CDataSettingDlg::OnBrowse() {
  CFileDialog dialog(FALSE, "*.csv", "DataSave.csv", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "CSV file(*.csv)|*.csv||",
                     this);
  if (dialog.DoModal() != IDOK) return;
  m_path = dialog.GetPathName();
  m_pathEdit->SetWindowText(m_path);
}

void CDataSettingDlg::OnPaint() {
  CPaintDC dc(this);
  if (m_surface) m_surface->BltTo(&dc, 0, 0);
}

BOOL CDataSettingDlg::OnEraseBkgnd(CDC*) { return TRUE; }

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
