/*
 * Edits the 8-byte condition that ties a control's display to one PLC coil. OnInitDialog builds
 * the controls, ShowValues fills them with the project's defaults and then, if the record is
 * enabled, with its own bytes, and ApplyEnableRule greys what may not be changed. From then on the
 * controls hold the state, and the record is not touched until OnOK has checked station and
 * address. The lists must be filled before a selection can be set, and the enable selection must
 * stand before the rule reads it.
 */
#include "properties/DlgCtrlDisplayVisibleSet.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "devices/DeviceBase.h"
#include "devices/plc/PLCBase.h"
#include "editor/TavolexAppState.h"
#include "foundation/common/DialogText.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/common/UiScale.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIEXImageLbl.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/ReportDialogParts.h"
#include "platform/ui/ButtonControl.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ComboBoxControl.h"
#include "platform/ui/Edit.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PaintDC.h"
#include "project/Project.h"

namespace {

constexpr UINT kCaptionText = 8950;
constexpr UINT kEnableText = 8955;
constexpr UINT kPortText = 8951;
constexpr UINT kStationText = 8952;
constexpr UINT kCtrlDisplayVisibleSetCoilTypeText = 8953;
constexpr UINT kAddressText = 8954;
constexpr UINT kNoText = 7001;
constexpr UINT kYesText = 7002;
constexpr UINT kPortNameText = 10114;
constexpr UINT kOkText = 10101;
constexpr UINT kCancelText = 10106;
constexpr int kPorts = 3;
constexpr int kHeaderHeight = 142;
constexpr int kCtrlDisplayVisibleSetLabelLeft = 15;
constexpr int kCtrlDisplayVisibleSetLabelWidth = 110;
constexpr int kRowHeight = 30;
constexpr int kCtrlDisplayVisibleSetRowTop = 15;
constexpr int kControlLeft = 110;
constexpr int kRightMargin = 15;
constexpr int kCtrlDisplayVisibleSetEditHeight = 22;
// The address edit keeps its dialog frame, which takes three pixels a side: at the station's
// height the digits' tops would be cut.
constexpr int kAddressEditHeight = 28;
constexpr int kButtonWidth = 70;
constexpr int kButtonHeight = 25;
constexpr int kButtonBottomGap = 15;
constexpr int kOkGap = 2;
// With more coil types than this the sixth is the default (the PLC's usual relay area).
constexpr int kPreferredCoilType = 5;

using dialog_text::Text;
// Rows start every 30 units from 15, so row 2 is at 75 before scaling. The sum is scaled as a
// whole, so rounding errors do not add up from row to row.
int CtrlDisplayVisibleSetRowTop(int row) { return ScaledUi(kCtrlDisplayVisibleSetRowTop + kRowHeight * row); }

CString Trimmed(CWnd& window) {
  CString text;
  window.GetWindowText(text);
  text.Trim();
  return text;
}

// The coil type names of the project's default port and the panel's "$B".
std::vector<CString> DefaultPortCoilTypes(CProject* project) {
  std::vector<CString> names;
  CDeviceBase* device = project ? project->GetDevice() : nullptr;
  CPLCBase* plc = device ? device->GetPLC(project->GetSystemParameter(CDeviceBase::kDefaultComParam)) : nullptr;
  if (!plc) return names;
  // One slot more than the PLC's own count is offered. The call reports how many it filled, and
  // only those become names, so an unused slot adds no blank row to the list.
  const int count = plc->GetCoilTypeCount() + 1;
  std::vector<int> codes(count), extraA(count), extraB(count);
  std::vector<char[tagPLCTypeEntry::kNameSize]> table(static_cast<std::size_t>(count));
  const int filled = plc->GetCoilTypes(codes.data(), table.data(), extraA.data(), extraB.data(), count);
  for (int i = 0; i < filled; ++i) names.emplace_back(table[static_cast<std::size_t>(i)]);
  return names;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgCtrlDisplayVisibleSet, CDlgOutputBase)
  ON_WM_PAINT()
  ON_CBN_SELCHANGE(CDlgCtrlDisplayVisibleSet::kEnableId, OnEnableChange)
END_MESSAGE_MAP()

CDlgCtrlDisplayVisibleSet::CDlgCtrlDisplayVisibleSet(BYTE* record, BOOL portChoice, CWnd* parent)
    : CDlgOutputBase(parent), m_pRecord(record), m_bPortChoice(portChoice), m_pOwner(parent) {}

// Defined here because the header only forward-declares the control classes, and unique_ptr needs
// the complete types to delete them.
CDlgCtrlDisplayVisibleSet::~CDlgCtrlDisplayVisibleSet() = default;

BOOL CDlgCtrlDisplayVisibleSet::OnInitDialog() {
  CDlgOutputBase::OnInitDialog();
  SetWindowText(Text(kCaptionText));
  // CreateControls measures the client area, so the style and the size have to be settled first.
  ModifyStyle(0, WS_CAPTION);
  PlaceBelowOwner(*this, m_pOwner, kWidth, kHeight);
  CreateControls();
  ShowValues();
  // Selecting an entry from code sends no CBN_SELCHANGE, so the rule has to be applied once by
  // hand.
  ApplyEnableRule();
  CProject* project = theApp.GetCurrentProject();
  // TRUE leaves the first focus to the dialog manager; FALSE below keeps the focus that is set on
  // the address.
  if (!project) return TRUE;
  // A pending error location names no field of this dialog: it is spent here.
  m_pAddress->SetFocus();
  m_pAddress->SetSel(0, -1);
  project->ClearErrorFocus();
  return FALSE;
}

void CDlgCtrlDisplayVisibleSet::CreateControls() {
  CDesignManagement* design = CDesignManagement::GetInstance();
  CRect client;
  GetClientRect(&client);
  m_pHeader = std::make_unique<COM_GUI_EX::CGUIEXImageLbl>();
  design->CreateHeaderLabel(m_pHeader.get(), CRect(0, 0, client.right, ScaledUi(kHeaderHeight)), "", this);
  const UINT labelTexts[5] = {kEnableText, kPortText, kStationText, kCtrlDisplayVisibleSetCoilTypeText, kAddressText};
  for (int row = 0; row < 5; ++row) {
    m_labels[row] = std::make_unique<COM_GUI_EX::CGUIEXImageLbl>();
    const CRect place(ScaledUi(kCtrlDisplayVisibleSetLabelLeft), CtrlDisplayVisibleSetRowTop(row), ScaledUi(kCtrlDisplayVisibleSetLabelLeft + kCtrlDisplayVisibleSetLabelWidth), CtrlDisplayVisibleSetRowTop(row) + ScaledUi(kRowHeight));
    design->CreateLabel(m_labels[row].get(), place, Text(labelTexts[row]), this, COM_GUI_EX::GUIEX_ALIGN_LEFT);
  }
  // Centres a control of the given unscaled height in its row. At 100 percent the station edit, 22
  // high in row 2, gets 75 + (30 - 22) / 2 = 79 as its top.
  const auto place = [&](int row, int height) {
    const int top = CtrlDisplayVisibleSetRowTop(row) + (ScaledUi(kRowHeight) - ScaledUi(height)) / 2;
    return CRect(ScaledUi(kControlLeft), top, client.right - ScaledUi(kRightMargin), top + ScaledUi(height));
  };
  const auto list = [&](int row, UINT id) {
    auto combo = std::make_unique<CComboBox>();
    combo->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, place(row, kCtrlDisplayVisibleSetEditHeight + 2), this, id);
    design->ApplyFont(combo.get(), 0);
    return combo;
  };
  m_pEnable = list(0, kEnableId);
  m_pPort = list(1, kPortId);
  m_pCoilType = list(3, kCoilTypeId);
  m_pStation = std::make_unique<CEdit>();
  design->CreateEdit(m_pStation.get(), place(2, kCtrlDisplayVisibleSetEditHeight), kStationId, this);
  m_pAddress = std::make_unique<CEdit>();
  design->CreateNumberEdit(m_pAddress.get(), place(4, kAddressEditHeight), kAddressId, this, 1);
  m_pAddress->ModifyStyleEx(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE, 0);

  const int centre = client.Width() / 2;
  const int top = client.bottom - ScaledUi(kButtonBottomGap) - ScaledUi(kButtonHeight);
  const CRect ok(centre - ScaledUi(kOkGap) - ScaledUi(kButtonWidth), top, centre - ScaledUi(kOkGap), top + ScaledUi(kButtonHeight));
  const CRect cancel(centre, top, centre + ScaledUi(kButtonWidth), top + ScaledUi(kButtonHeight));
  m_pOk = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
  m_pOk->CreateText(Text(kOkText), &ok, this, IDOK, nullptr, false);
  design->StyleButton(m_pOk.get(), 0, 1);
  m_pCancel = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
  m_pCancel->CreateText(Text(kCancelText), &cancel, this, IDCANCEL, nullptr, false);
  design->StyleButton(m_pCancel.get(), 0, 1);
}

// Shows the project's defaults first; the record's bytes replace them only when its first byte is
// set. A disabled record therefore shows the defaults, even if an older choice is still stored in
// it.
void CDlgCtrlDisplayVisibleSet::ShowValues() {
  CProject* project = theApp.GetCurrentProject();
  m_pEnable->AddString(Text(kNoText));
  m_pEnable->AddString(Text(kYesText));
  for (int port = 1; port <= kPorts; ++port) {
    CString name;
    name.Format(Text(kPortNameText), port);
    m_pPort->AddString(name);
  }
  // The coil types are always those of the default port, whichever port is chosen.
  const std::vector<CString> coils = DefaultPortCoilTypes(project);
  for (const CString& name : coils) m_pCoilType->AddString(name);
  m_pEnable->SetCurSel(0);
  m_pPort->SetCurSel(project ? project->GetSystemParameter(CDeviceBase::kDefaultComParam) : 0);
  CString station;
  station.Format("%d", project ? project->GetSystemParameter(CDeviceBase::kDefaultStationParam) : 0);
  m_pStation->SetWindowText(station);
  m_pCoilType->SetCurSel(coils.size() > kPreferredCoilType ? kPreferredCoilType : 0);
  // The first coil the default port's PLC takes: 0 is none on a PLC whose coils start at 1.
  const int defaultPort = project ? project->GetSystemParameter(CDeviceBase::kDefaultComParam) : 0;
  const CDeviceBase* device = project ? project->GetDevice() : nullptr;
  CString first;
  // The coil type must be selected by now, because the address depends on it.
  first.Format("%d", device ? device->FirstCoilAddress(defaultPort, m_pCoilType->GetCurSel()) : 0);
  m_pAddress->SetWindowText(first);
  if (!m_pRecord || m_pRecord[0] == 0) return;
  m_pEnable->SetCurSel(1);
  // A damaged or older record may name an entry the lists lack: the nearest one shows, so
  // that OK never writes "no choice".
  m_pPort->SetCurSel(std::min<int>(m_pRecord[1], std::max(0, m_pPort->GetCount() - 1)));
  station.Format("%d", m_pRecord[2]);
  m_pStation->SetWindowText(station);
  // With 4 coil types a stored 9 becomes index 3; with an empty list the inner max keeps the index
  // at 0 rather than -1.
  m_pCoilType->SetCurSel(std::min<int>(m_pRecord[3], std::max(0, m_pCoilType->GetCount() - 1)));
  CString address;
  // Low byte first: bytes 0x2C and 0x01 give 0x012C, which is 300. OnOK splits the address the
  // same way.
  address.Format("%d", m_pRecord[4] | (m_pRecord[5] << 8));
  m_pAddress->SetWindowText(address);
}

// Port and station need two things, the condition switched on and a panel that lets them be
// chosen; coil type and address need only the first. Greyed controls keep their contents, so
// switching off and on again loses nothing.
void CDlgCtrlDisplayVisibleSet::ApplyEnableRule() {
  const BOOL enabled = m_pEnable->GetCurSel() == 1;
  m_pCoilType->EnableWindow(enabled);
  m_pAddress->EnableWindow(enabled);
  m_pPort->EnableWindow(enabled && m_bPortChoice);
  m_pStation->EnableWindow(enabled && m_bPortChoice);
}

void CDlgCtrlDisplayVisibleSet::OnEnableChange() { ApplyEnableRule(); }

// The focus is set after the box has closed, so the user lands in the field that was refused. OnOK
// returns straight after this call.
void CDlgCtrlDisplayVisibleSet::Refuse(UINT fieldText, CWnd* field) {
  CString message;
  message.Format(Text(kInvalidDataText), Text(fieldText));
  AfxMessageBox(message, MB_OK);
  field->SetFocus();
}

void CDlgCtrlDisplayVisibleSet::OnOK() {
  const CString stationText = Trimmed(*m_pStation);
  const CString addressText = Trimmed(*m_pAddress);
  // A number the record cannot hold is refused like an empty one, not stored cut short.
  const long station = std::strtol(stationText, nullptr, 10);
  const long address = std::strtol(addressText, nullptr, 10);
  // Both fields are checked even when the condition is off, and before anything is written, so a
  // refusal leaves the caller's record as it was. strtol stops at LONG_MAX for longer numbers,
  // which the upper limits catch as well.
  if (stationText.IsEmpty() || station < 0 || station > kMaxStation) return Refuse(kStationFieldText, m_pStation.get());
  if (addressText.IsEmpty() || address < 0 || address > kMaxAddress) return Refuse(kAddressFieldText, m_pAddress.get());
  BYTE record[8] = {};
  // Starting from the stored bytes keeps the old choice when the condition is switched off, and
  // passes bytes 6 and 7 through unchanged in either case.
  if (m_pRecord) std::memcpy(record, m_pRecord, sizeof record);
  record[0] = m_pEnable->GetCurSel() == 1 ? 1 : 0;
  if (record[0]) {
    // GetCurSel gives -1 without a selection, which the cast alone would turn into 255.
    record[1] = static_cast<BYTE>(m_pPort->GetCurSel() < 0 ? 0 : m_pPort->GetCurSel());
    record[2] = static_cast<BYTE>(station);
    record[3] = static_cast<BYTE>(m_pCoilType->GetCurSel() < 0 ? 0 : m_pCoilType->GetCurSel());
    record[4] = static_cast<BYTE>(address & 0xFF);
    record[5] = static_cast<BYTE>((address >> 8) & 0xFF);
  }
  if (m_pRecord) std::memcpy(m_pRecord, record, sizeof record);
  EndDialog(IDOK);
}

void CDlgCtrlDisplayVisibleSet::OnPaint() {
  CPaintDC dc(this);
  COM_GUI_EX::PaintWhiteBackground(*this, &dc);
}
