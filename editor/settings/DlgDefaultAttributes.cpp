/*
 * Lets the user edit the stored defaults for font name, font size, station, auto-save and
 * automatic backup. OnInitDialog builds the controls in code, one labelled row each, and fills
 * them from the shared defaults object. Nothing is written back until OnOK, which copies the
 * fields into that object, saves it and shows a notice, so closing the dialog with Cancel leaves
 * the defaults alone. The lists must be filled before a selection is set, and a list left without
 * a selection keeps its old default.
 */
#include "editor/settings/DlgDefaultAttributes.h"

#include <cmath>

#include "editor/settings/SettingsDialogParts.h"
#include "foundation/common/DialogText.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXImageLbl.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/ReportDialogParts.h"
#include "platform/gdi/DC.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/MessageBox.h"
#include "project/DefaultAttributes.h"
#include "properties/FontNameDspF.h"
#include "properties/FontSizeDspF.h"

namespace {

constexpr UINT kTitleText = 3000;
constexpr UINT kFontNameText = 10400;
constexpr UINT kFontSizeText = 10401;
constexpr UINT kStationText = 10405;
constexpr UINT kAutoSaveText = 10430;
constexpr UINT kBackupOnText = 10435;
constexpr UINT kBackupTimeText = 10436;
constexpr UINT kBackupCountText = 10437;
constexpr UINT kNoText = 7001;
constexpr UINT kYesText = 7002;
constexpr UINT kRestartText = 11926;
// These measures are unscaled; the code passes them through Scale when it places a control.
constexpr int kWidth = 440;
constexpr int kHeight = 370;
constexpr int kHeaderHeight = 20;
constexpr int kFirstRowTop = 36;
constexpr int kRowPitch = 34;
constexpr int kRowHeight = 26;
constexpr int kMargin = 24;
constexpr int kLabelWidth = 200;
// Limits what can be typed to 999.
constexpr int kStationDigits = 3;

using dialog_text::Scale;
using dialog_text::Text;

}  // namespace

BEGIN_MESSAGE_MAP(CDlgDefaultAttributes, CDialog)
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CDlgDefaultAttributes::CDlgDefaultAttributes(CWnd* parent)
    : CDialog(kTemplateId, parent), m_defaults(&CDefaultAttributes::GetInstance()) {}

CDlgDefaultAttributes::~CDlgDefaultAttributes() = default;

// Reads the stored default, not the edit field, so a number typed in the dialog shows up here only
// after OnOK.
int CDlgDefaultAttributes::GetPLCStation() const { return m_defaults->GetPLCStation(); }

BOOL CDlgDefaultAttributes::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(Text(kTitleText));
  COM_GUI_EX::PlaceCentred(*this, Scale(kWidth), Scale(kHeight));
  CRect client;
  GetClientRect(&client);
  m_header = std::make_unique<COM_GUI_EX::CGUIEXImageLbl>();
  CDesignManagement::GetInstance()->CreateHeaderLabel(m_header.get(), CRect(0, 0, client.right, Scale(kHeaderHeight)),
                                                      "", this);
  // AddList and AddEdit hand over a raw pointer that the member must take at once, as nothing else
  // owns the control. The first argument is the row, counted from 0.
  m_fontName.reset(AddList(0, kFontNameText, kFontNameId));
  m_fontSize.reset(AddList(1, kFontSizeText, kFontSizeId));
  m_station.reset(AddEdit(2, kStationText, kStationId, m_defaults->GetPLCStation()));
  m_station->LimitText(kStationDigits);
  m_autoSave.reset(AddEdit(3, kAutoSaveText, kAutoSaveId, m_defaults->GetAutoSaveMinutes()));
  m_backupOn.reset(AddList(4, kBackupOnText, kBackupOnId));
  // Set to zero first, because the values are returned through references and then shown in the
  // fields.
  int backupOn = 0, backupTime = 0, backupCount = 0;
  m_defaults->GetAutoBackup(backupOn, backupTime, backupCount);
  m_backupTime.reset(AddEdit(5, kBackupTimeText, kBackupTimeId, backupTime));
  m_backupCount.reset(AddEdit(6, kBackupCountText, kBackupCountId, backupCount));
  settings_dialog::CreateOkCancel(*this, m_ok, m_cancel, Scale(15));

  CFontNameDspF* names = CFontNameDspF::GetInstance();
  names->Fill(nullptr, m_fontName.get(), 1);
  // The list has to be filled first, as the index refers to its entries. A font that is not
  // offered leaves the list without a selection, which OnOK understands as no change.
  m_fontName->SetCurSel(names->FindFontIndex(m_defaults->GetFontName()));
  CFontSizeDspF::GetInstance()->Fill(nullptr, m_fontSize.get(), 1);
  m_fontSize->SetCurSel(CFontSizeDspF::PointSizeToIndex(m_defaults->GetFontSize()));
  // No must be added before Yes: the list index doubles as the stored value, 0 for off and 1 for
  // on.
  m_backupOn->AddString(Text(kNoText));
  m_backupOn->AddString(Text(kYesText));
  m_backupOn->SetCurSel(backupOn);
  return TRUE;
}

void CDlgDefaultAttributes::AddLabel(int row, UINT labelText) {
  // Row 2 starts at 36 + 2 * 34 = 104 and the last row, 6, at 240, before scaling. AddList and
  // AddEdit repeat this formula, so a label and its field stay level only if all three agree.
  const int top = Scale(kFirstRowTop + row * kRowPitch);
  auto label = std::make_unique<COM_GUI_EX::CGUIEXImageLbl>();
  CDesignManagement::GetInstance()->CreateLabel(
      label.get(), CRect(Scale(kMargin), top, Scale(kMargin + kLabelWidth), top + Scale(kRowHeight)), Text(labelText),
      this, 1);
  // The dialog keeps the label objects for its own lifetime; a label destroyed at the end of this
  // method would take its window with it.
  m_labels.push_back(std::move(label));
}

CComboBox* CDlgDefaultAttributes::AddList(int row, UINT labelText, UINT id) {
  AddLabel(row, labelText);
  CRect client;
  GetClientRect(&client);
  const int top = Scale(kFirstRowTop + row * kRowPitch);
  auto list = std::make_unique<CComboBox>();
  list->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
               CRect(Scale(kMargin + kLabelWidth + 10), top, client.right - Scale(kMargin), top + Scale(kRowHeight)),
               this, id);
  CDesignManagement::GetInstance()->ApplyFont(list.get(), 0);
  // Ownership passes to the caller here; until then the unique_ptr frees the list if a step above
  // throws.
  return list.release();
}

CEdit* CDlgDefaultAttributes::AddEdit(int row, UINT labelText, UINT id, int value) {
  AddLabel(row, labelText);
  CRect client;
  GetClientRect(&client);
  const int top = Scale(kFirstRowTop + row * kRowPitch);
  auto edit = std::make_unique<CEdit>();
  // The field starts 10 units to the right of the label column, at 24 + 200 + 10 = 234 before
  // scaling, and ends one margin before the right edge. The station field alone passes 1 as the
  // last argument.
  CDesignManagement::GetInstance()->CreateNumberEdit(
      edit.get(), CRect(Scale(kMargin + kLabelWidth + 10), top, client.right - Scale(kMargin), top + Scale(kRowHeight)),
      id, this, id == kStationId ? 1 : 0);
  settings_dialog::SetNumber(*edit, value);
  return edit.release();
}

void CDlgDefaultAttributes::OnOK() {
  // A list without a selection (the current default is not offered) keeps the default.
  if (m_fontName->GetCurSel() >= 0) m_defaults->SetFontName(CFontNameDspF::GetInstance()->GetFontName(m_fontName->GetCurSel()));
  if (m_fontSize->GetCurSel() >= 0)
    m_defaults->SetFontSize(static_cast<int>(std::lround(CFontSizeDspF::IndexToPointSize(m_fontSize->GetCurSel(), 1))));
  m_defaults->SetPLCStation(settings_dialog::ReadDecimal(*m_station));
  m_defaults->SetAutoSaveMinutes(settings_dialog::ReadDecimal(*m_autoSave));
  // Without a selection GetCurSel returns -1, which counts as off, just like the first entry.
  const int backupOn = m_backupOn->GetCurSel() > 0 ? 1 : 0;
  m_defaults->SetAutoBackup(backupOn, settings_dialog::ReadDecimal(*m_backupTime),
                            settings_dialog::ReadDecimal(*m_backupCount));
  // Saved after all the setters, so that the file receives the complete set at once.
  m_defaults->SaveDefaults();
  AfxMessageBox(Text(kRestartText), MB_OK | MB_ICONINFORMATION);
  CDialog::OnOK();
}

BOOL CDlgDefaultAttributes::OnEraseBkgnd(CDC* dc) {
  COM_GUI_EX::PaintWhiteBackground(*this, dc);
  // TRUE tells Windows that the background is done; otherwise it would still count as needing to
  // be erased.
  return TRUE;
}
