/*
 * Builds the dialog in which a project's panel model, PLC model, port settings, control registers
 * and default station are chosen, and carries the result into the project on OK. OnInitDialog
 * creates the rows in code, then fills them from the project's device or, where it has none, from
 * saved defaults and unset records. The handlers edit the dialog's own copies in m_serial and
 * m_registers, and the project changes only in ApplyToProject. That method replaces the device,
 * puts the old parameters back and then lays the dialog's values over them, so its order of steps
 * matters.
 */
#include "editor/settings/DlgDeviceSelect.h"

#include "comm/DlgCommSettings.h"
#include "devices/DeviceBase.h"
#include "devices/DeviceCollection.h"
#include "devices/plc/PLCAddressConvert.h"
#include "devices/plc/PLCBase.h"
#include "devices/plc/PLCCollection.h"
#include "editor/settings/DlgSystemCtrlArea.h"
#include "editor/settings/SettingsDialogParts.h"
#include "foundation/common/DialogText.h"
#include "foundation/common/HADEXSerialAttri.h"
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
#include "project/Project.h"
#include "properties/SystemConfigStrAttrDsp.h"

using COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri;

namespace {

// Text ids, looked up through Text(). kPortRowText and kPortNameText are format strings that
// receive the port number counted from 1, so port index 0 is shown as 1; every translation has to
// keep that one integer placeholder.
constexpr UINT kDeviceSelectTitleText = 10100;
constexpr UINT kDeviceText = 7260;
constexpr UINT kPLCText = 7261;
constexpr UINT kPortRowText = 10104;
constexpr UINT kPortNameText = 10114;
constexpr UINT kSetText = 10105;
constexpr UINT kDeleteText = 10107;
constexpr UINT kDefaultComText = 10115;
constexpr UINT kDefaultStationText = 10116;
constexpr UINT kNameErrorText = 10209;
// The labels of the seven register rows, in row order.
constexpr UINT kRegisterTexts[CDlgDeviceSelect::kRegisterRows] = {10110, 10111, 10112, 10123, 10124, 10125, 7245};
// Unscaled sizes down to kGap; they pass through Scale() where they are used. At scale 1 the
// window is 350 + 7 * 30 = 560 high, while the last row ends at 30 + 13 * 30 + 24 = 444, which
// leaves the rest for the buttons and the frame.
constexpr int kDeviceSelectWidth = 620;
constexpr int kBaseHeight = 350;
constexpr int kDeviceSelectHeaderHeight = 20;
constexpr int kDeviceSelectFirstRowTop = 30;
constexpr int kDeviceSelectRowPitch = 30;
constexpr int kFieldHeight = 24;
constexpr int kDeviceSelectMargin = 20;
constexpr int kDeviceSelectLabelWidth = 190;
constexpr int kButtonWidth = 60;
constexpr int kGap = 6;
// Three digits still admit 256 to 999, so the limit on the edit does not replace the check against
// kHighestStation on OK.
constexpr int kDeviceSelectStationDigits = 3;
constexpr int kHighestStation = 255;
constexpr UINT kStationRangeText = 12352;
// Rows: device, PLC, three ports, seven registers, default port, station.
constexpr int kFirstPortRow = 2;
// With three ports and seven registers, the ports take rows 2 to 4, the registers 5 to 11, the
// default port 12 and the station 13. Another port moves the later rows down by itself but does
// not make the window taller, because BuildRows adds height per register row only.
constexpr int kFirstRegisterRow = kFirstPortRow + CDlgDeviceSelect::kShownPorts;
constexpr int kDefaultComRow = kFirstRegisterRow + CDlgDeviceSelect::kRegisterRows;
constexpr int kStationRow = kDefaultComRow + 1;
// Registers 3 and up live in the device parameters and are not set until chosen anew.
constexpr int kFirstParameterRegister = 3;

using dialog_text::Scale;
using dialog_text::Text;

}  // namespace

// The range entries react to BN_CLICKED alone. That keeps the default port list and the station
// edit, whose ids fall inside the port button range, from reaching OnPortSet with their own
// notifications. The handlers get the row by subtracting the first id of their range.
BEGIN_MESSAGE_MAP(CDlgDeviceSelect, CDialog)
  ON_WM_ERASEBKGND()
  ON_CBN_SELCHANGE(kDeviceListId, OnDeviceChanged)
  ON_CBN_SELCHANGE(kPLCListId, OnPLCChanged)
  ON_CONTROL_RANGE(BN_CLICKED, kFirstPortSetId, kFirstPortSetId + kShownPorts - 1, OnPortSet)
  ON_CONTROL_RANGE(BN_CLICKED, kFirstRegisterSetId, kFirstRegisterSetId + kRegisterRows - 1, OnRegisterSet)
  ON_CONTROL_RANGE(BN_CLICKED, kFirstRegisterDeleteId, kFirstRegisterDeleteId + kRegisterRows - 1, OnRegisterDelete)
END_MESSAGE_MAP()

CDlgDeviceSelect::CDlgDeviceSelect(CProject* project, CWnd* parent) : CDialog(kTemplateId, parent), m_project(project) {
  // LoadRegisters overwrites these only when the project has a device, so a new project starts
  // with every register row unset.
  m_registers.fill(tagCommAddressRecord::Unset());
}

CDlgDeviceSelect::~CDlgDeviceSelect() = default;

// The order counts: the controls must exist before they are filled, and the PLC list must have its
// selection before LoadPortSettings and LoadRegisters ask for the chosen PLC's name.
BOOL CDlgDeviceSelect::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_silent) ShowWindow(SW_HIDE);
  SetWindowText(Text(kDeviceSelectTitleText));
  BuildRows();
  FillDeviceList();
  FillPLCList();
  LoadPortSettings();

  settings_dialog::FillPortNames(*m_defaultCom, kShownPorts);
  CDeviceBase* device = m_project ? m_project->GetDevice() : nullptr;
  const CDefaultAttributes& defaults = CDefaultAttributes::GetInstance();
  m_defaultCom->SetCurSel(device ? device->GetSysParam(CDeviceBase::kDefaultComParam) : defaults.GetCOMPort());
  settings_dialog::SetNumber(*m_station,
                             device ? device->GetSysParam(CDeviceBase::kDefaultStationParam) : defaults.GetPLCStation());
  LoadRegisters();

  // Index 0 and an empty selection are passed over. For a model with a built-in PLC this call
  // replaces the port, station and clock values loaded above, so it has to come after them.
  if (m_deviceList->GetCurSel() > 0) OnDeviceChanged();
  // This may select the preselected model and set m_autoAccept, so it must run before the test
  // below.
  FocusItem();
  if (m_autoAccept || m_silent) {
    OnOK();
    return FALSE;
  }
  // FALSE tells the dialog manager to leave the focus where FocusItem put it.
  return m_focusItem == kFocusDevice ? TRUE : FALSE;
}

void CDlgDeviceSelect::BuildRows() {
  const int height = Scale(kBaseHeight) + kRegisterRows * Scale(kDeviceSelectRowPitch);
  COM_GUI_EX::PlaceCentred(*this, Scale(kDeviceSelectWidth), height);
  CRect client;
  GetClientRect(&client);
  m_header = std::make_unique<COM_GUI_EX::CGUIEXImageLbl>();
  CDesignManagement::GetInstance()->CreateHeaderLabel(m_header.get(), CRect(0, 0, client.right, Scale(kDeviceSelectHeaderHeight)),
                                                      "", this);
  const int fieldRight = client.right - Scale(kDeviceSelectMargin);
  // At scale 1 and a client 620 wide, fieldRight is 600 and buttonsLeft is 600 - 120 - 6 = 474, so
  // a field with buttons ends at 468. AddButton computes the same 474 for column 0 on its own; the
  // two formulas have to change together.
  const int buttonsLeft = fieldRight - 2 * Scale(kButtonWidth) - Scale(kGap);
  // CBS_SORT must stay out of this style: list indexes are matched with m_catalogueDevices and
  // stored as the catalogues' last selection, and sorting would break both.
  const DWORD listStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
  CDesignManagement* design = CDesignManagement::GetInstance();

  AddLabel(0, Text(kDeviceText));
  m_deviceList = std::make_unique<CComboBox>();
  m_deviceList->Create(listStyle, FieldPlace(0, fieldRight), this, kDeviceListId);
  design->ApplyFont(m_deviceList.get(), 0);
  AddLabel(1, Text(kPLCText));
  m_plcList = std::make_unique<CComboBox>();
  m_plcList->Create(listStyle, FieldPlace(1, fieldRight), this, kPLCListId);
  design->ApplyFont(m_plcList.get(), 0);

  for (int port = 0; port < kShownPorts; ++port) {
    const int row = kFirstPortRow + port;
    CString label;
    label.Format(Text(kPortRowText), port + 1);
    AddLabel(row, label);
    m_portTexts[port] = std::make_unique<CEdit>();
    design->CreateFramedEdit(m_portTexts[port].get(), FieldPlace(row, buttonsLeft - Scale(kGap)),
                             kFirstPortTextId + port, this);
    // The text is only a rendering of the record in m_serial; the button beside it is the way to
    // change it.
    m_portTexts[port]->SetReadOnly(TRUE);
    m_portSets[port] = AddButton(row, 0, kSetText, kFirstPortSetId + port);
  }
  for (int index = 0; index < kRegisterRows; ++index) {
    const int row = kFirstRegisterRow + index;
    AddLabel(row, Text(kRegisterTexts[index]));
    tagRegisterRow& line = m_rows[index];
    line.text = std::make_unique<CEdit>();
    design->CreateFramedEdit(line.text.get(), FieldPlace(row, buttonsLeft - Scale(kGap)),
                             kFirstRegisterTextId + index, this);
    line.text->SetReadOnly(TRUE);
    line.set = AddButton(row, 0, kSetText, kFirstRegisterSetId + index);
    line.remove = AddButton(row, 1, kDeleteText, kFirstRegisterDeleteId + index);
  }

  AddLabel(kDefaultComRow, Text(kDefaultComText));
  m_defaultCom = std::make_unique<CComboBox>();
  m_defaultCom->Create(listStyle, FieldPlace(kDefaultComRow, fieldRight), this, kDefaultComId);
  design->ApplyFont(m_defaultCom.get(), 0);
  AddLabel(kStationRow, Text(kDefaultStationText));
  m_station = std::make_unique<CEdit>();
  design->CreateFramedEdit(m_station.get(), FieldPlace(kStationRow, fieldRight), kDefaultStationId, this);
  m_station->LimitText(kDeviceSelectStationDigits);
  settings_dialog::CreateOkCancel(*this, m_ok, m_cancel, Scale(15));
}

int CDlgDeviceSelect::AddLabel(int row, LPCSTR text) {
  const int top = Scale(kDeviceSelectFirstRowTop) + row * Scale(kDeviceSelectRowPitch);
  auto label = std::make_unique<COM_GUI_EX::CGUIEXImageLbl>();
  CDesignManagement::GetInstance()->CreateLabel(
      label.get(), CRect(Scale(kDeviceSelectMargin), top, Scale(kDeviceSelectMargin + kDeviceSelectLabelWidth), top + Scale(kFieldHeight)), text, this, 1);
  // The dialog keeps the label objects for its whole life, since nothing else holds them once this
  // method returns.
  m_labels.push_back(std::move(label));
  return top;
}

// Uses the same row formula as AddLabel and AddButton, which keeps the three aligned: row 2 starts
// at 30 + 2 * 30 = 90 before scaling. The caller gives the right edge, because rows with buttons
// end earlier.
CRect CDlgDeviceSelect::FieldPlace(int row, int right) const {
  const int top = Scale(kDeviceSelectFirstRowTop) + row * Scale(kDeviceSelectRowPitch);
  return CRect(Scale(kDeviceSelectMargin + kDeviceSelectLabelWidth), top, right, top + Scale(kFieldHeight));
}

std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> CDlgDeviceSelect::AddButton(int row, int column, UINT text, UINT id) {
  CRect client;
  GetClientRect(&client);
  const int top = Scale(kDeviceSelectFirstRowTop) + row * Scale(kDeviceSelectRowPitch);
  // Column 1 ends at the right margin and column 0 one button and one gap before it: 600 and 534
  // for a client 620 wide at scale 1.
  const int right = client.right - Scale(kDeviceSelectMargin) - (1 - column) * (Scale(kButtonWidth) + Scale(kGap));
  const CRect place(right - Scale(kButtonWidth), top, right, top + Scale(kFieldHeight));
  auto button = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
  button->CreateText(Text(text), &place, this, id, nullptr, false);
  return button;
}

void CDlgDeviceSelect::FillDeviceList() {
  CDeviceCollection& catalogue = CDeviceCollection::GetInstance();
  CModelCatalogue::CWalk walk(catalogue);
  int type = 0;
  char name[CModelCatalogue::kNameSize] = {};
  while (walk.GetNext(&type, name, nullptr)) {
    // The name and the catalogue device are added in the same pass, so entry n of the list belongs
    // to m_catalogueDevices[n]. An entry skipped in one of them would shift all later lookups.
    m_deviceList->AddString(name);
    m_catalogueDevices.push_back(catalogue.CreateDevice(type));
    // Type 0 means that no model was preselected. Only the name is noted here; FocusItem makes the
    // selection.
    if (m_preselectedType != 0 && type == m_preselectedType) m_preselectedName = name;
  }
  // The last selection is the fallback; the project's own model replaces it when the list has
  // exactly that name.
  m_deviceList->SetCurSel(catalogue.GetLastSelected());
  if (m_project && m_project->GetDevice()) {
    CString current;
    m_project->GetDeviceName(current);
    const int found = m_deviceList->FindStringExact(-1, current);
    if (found >= 0) m_deviceList->SetCurSel(found);
  }
}

void CDlgDeviceSelect::FillPLCList() {
  CPLCCollection& catalogue = CPLCCollection::GetInstance();
  CModelCatalogue::CWalk walk(catalogue);
  int id = 0;
  char name[CModelCatalogue::kNameSize] = {};
  while (walk.GetNext(&id, name, nullptr)) m_plcList->AddString(name);
  m_plcList->SetCurSel(catalogue.GetLastSelected());
  if (m_project && m_project->GetDevice()) {
    char current[CModelCatalogue::kNameSize] = {};
    // Port 0 speaks for the whole project here, as ApplyToProject gives the same PLC model to each
    // shown port.
    m_project->GetDevice()->GetPLCName(0, current, sizeof current);
    const int found = m_plcList->FindStringExact(-1, current);
    if (found >= 0) m_plcList->SetCurSel(found);
  }
}

// Takes each port's settings from the project first and from the chosen PLC model second. With
// neither, m_serial[port] stays null and the field is empty.
void CDlgDeviceSelect::LoadPortSettings() {
  const CString plcName = SelectedName(*m_plcList);
  CPLCBase* plc = nullptr;
  if (!plcName.IsEmpty()) CPLCAddressConvert::GetInstance().GetPLCObject(CPLCCollection::GetInstance().FindIdByName(plcName), &plc);
  for (int port = 0; port < kShownPorts; ++port) {
    CHADEXSerialAttri* settings = m_project ? m_project->GetPortSerialSettings(port) : nullptr;
    if (settings == nullptr && plc != nullptr) settings = plc->GetSerialAttri();
    if (settings != nullptr) {
      m_serial[port] = std::make_unique<CHADEXSerialAttri>();
      // A copy is needed because later edits must not reach the project or the shared catalogue
      // PLC before OK.
      m_serial[port]->Copy(*settings);
    }
    ShowPort(port);
  }
}

// Rows 0 to 2 come from the project's port records, rows 3 to 6 from its four key table entries.
// StoreRegisters writes them back by the same split, so a new row has to be added to both.
void CDlgDeviceSelect::LoadRegisters() {
  if (m_project && m_project->GetDevice()) {
    for (int row = 0; row < kFirstParameterRegister; ++row) {
      if (const tagCommAddressRecord* record = m_project->GetPortRecord(row)) m_registers[row] = *record;
    }
    m_project->GetKeyTableInfo3(&m_registers[3]);
    m_project->GetKeyTableInfo4(&m_registers[4]);
    m_project->GetKeyTableInfo5(&m_registers[5]);
    m_project->GetKeyTableInfo6(&m_registers[6]);
  }
  // m_plc is still null during the first load, so a temporary PLC object serves to format the
  // addresses and is freed on return.
  const std::unique_ptr<CPLCBase> plc = CPLCCollection::GetInstance().CreatePLCByName(SelectedName(*m_plcList));
  for (int row = 0; row < kRegisterRows; ++row) ShowRegister(row, plc.get());
}

// Maps the focus number to a control: 10 to 12 are the ports, 20 to 26 the registers, so 22 means
// the third register row. A number outside the known ranges leaves the focus alone.
void CDlgDeviceSelect::FocusItem() {
  CWnd* field = nullptr;
  bool selectText = true;
  if (m_focusItem == kFocusDevice) {
    field = m_deviceList.get();
    selectText = false;
    const int found = m_preselectedName.IsEmpty() ? -1 : m_deviceList->FindStringExact(-1, m_preselectedName);
    if (found >= 0) {
      // Automatic acceptance depends on the name being found. A model that is not in the list
      // leaves the dialog open for the user to choose.
      m_deviceList->SetCurSel(found);
      m_autoAccept = TRUE;
    }
  } else if (m_focusItem == kFocusPLC) {
    field = m_plcList.get();
    selectText = false;
  } else if (m_focusItem >= kFocusFirstPort && m_focusItem < kFocusFirstPort + kShownPorts) {
    field = m_portTexts[m_focusItem - kFocusFirstPort].get();
  } else if (m_focusItem >= kFocusFirstRegister && m_focusItem < kFocusFirstRegister + kRegisterRows) {
    field = m_rows[m_focusItem - kFocusFirstRegister].text.get();
  } else if (m_focusItem == kFocusDefaultCom) {
    field = m_defaultCom.get();
    selectText = false;
  } else if (m_focusItem == kFocusDefaultStation) {
    field = m_station.get();
  }
  if (field == nullptr) return;
  GotoDlgCtrl(field);
  // The cast holds because selectText is cleared for each of the list boxes; a new focus target
  // that is not an edit must clear it too.
  if (selectText) static_cast<CEdit*>(field)->SetSel(0, -1);
}

// An empty result stands for no selection, and OnOK refuses it.
CString CDlgDeviceSelect::SelectedName(CComboBox& list) const {
  CString name;
  if (list.GetCurSel() >= 0) list.GetLBText(list.GetCurSel(), name);
  return name;
}

CDeviceBase* CDlgDeviceSelect::SelectedCatalogueDevice() const {
  const int index = m_deviceList->GetCurSel();
  if (index < 0 || index >= static_cast<int>(m_catalogueDevices.size())) return nullptr;
  return m_catalogueDevices[static_cast<size_t>(index)].get();
}

// A model that works with an external PLC only gets its fields enabled, and their values stay as
// they are. A model with a built-in PLC has its values forced and the fields locked.
void CDlgDeviceSelect::OnDeviceChanged() {
  CDeviceCollection::GetInstance().SetLastSelected(m_deviceList->GetCurSel());
  CDeviceBase* device = SelectedCatalogueDevice();
  // Without a catalogue device the fields stay usable, and the null pointer is not used below
  // because this case returns early.
  const BOOL selectable = device == nullptr || device->HasExternalPLC() != 0;
  if (selectable) {
    m_plcList->EnableWindow(TRUE);
    for (auto& button : m_portSets) button->EnableWindow(TRUE);
    m_defaultCom->EnableWindow(TRUE);
    m_station->EnableWindow(TRUE);
    return;
  }
  // An all-in-one model talks to its own built-in PLC on a fixed port and station.
  m_plc = nullptr;
  m_plcList->SetCurSel(0);
  // Called directly because setting a list selection from code sends no CBN_SELCHANGE. It sets
  // m_plc, which the clock register needs further down, and resets the three ports to that PLC's
  // settings.
  OnPLCChanged();
  m_plcList->EnableWindow(FALSE);
  for (auto& button : m_portSets) button->EnableWindow(FALSE);
  const int port = device->GetBuiltInPLCPort();
  const int station = device->GetBuiltInPLCStation();
  m_defaultCom->SetCurSel(port);
  settings_dialog::SetNumber(*m_station, station);
  m_defaultCom->EnableWindow(FALSE);
  m_station->EnableWindow(FALSE);
  if (!device->HasBuiltInClockRegisters()) return;
  // kRtcControl is both the row in m_registers and the kind of the record, so the two numberings
  // must stay equal.
  tagCommAddressRecord& clock = m_registers[CDeviceBase::kRtcControl];
  clock.kind = CDeviceBase::kRtcControl;
  clock.port = port;
  clock.station = station;
  clock.type = device->GetClockRegisterType();
  clock.index = device->GetClockTimeRegister();
  clock.protocolId = static_cast<WORD>(m_plc ? m_plc->GetProtocolId() : 0);
  ShowRegister(CDeviceBase::kRtcControl, m_plc);
}

// Looks up the shared PLC object for the chosen name and resets all shown ports to its settings,
// which discards serial settings made by hand before. Without a selection m_plc is left null and
// the ports are not touched.
void CDlgDeviceSelect::OnPLCChanged() {
  CPLCCollection::GetInstance().SetLastSelected(m_plcList->GetCurSel());
  m_plc = nullptr;
  if (m_plcList->GetCurSel() < 0) return;
  const int id = CPLCCollection::GetInstance().FindIdByName(SelectedName(*m_plcList));
  CPLCAddressConvert::GetInstance().GetPLCObject(id, &m_plc);
  for (int port = 0; port < kShownPorts; ++port) SetPortToPLCDefaults(port);
}

void CDlgDeviceSelect::SetPortToPLCDefaults(int port) {
  if (m_plc == nullptr) return;
  if (!m_serial[port]) m_serial[port] = std::make_unique<CHADEXSerialAttri>();
  m_serial[port]->Copy(*m_plc->GetSerialAttri());
  CString name;
  name.Format(Text(kPortNameText), port + 1);
  // All three ports copy the same PLC settings, so each one needs its own port name afterwards.
  m_serial[port]->SetPortName(name);
  ShowPort(port);
}

void CDlgDeviceSelect::ShowPort(int port) {
  CString text;
  if (m_serial[port]) m_serial[port]->Format(text, TRUE);
  m_portTexts[port]->SetWindowText(text);
}

void CDlgDeviceSelect::ShowRegister(int row, CPLCBase* plc) {
  CString text;
  FormatCommAddress(&m_registers[row], plc, text, 1);
  m_rows[row].text->SetWindowText(text);
  // Delete is offered only while the row shows an address.
  m_rows[row].remove->EnableWindow(text.IsEmpty() ? FALSE : TRUE);
}

void CDlgDeviceSelect::OnPortSet(UINT id) {
  const int port = static_cast<int>(id - kFirstPortSetId);
  // The settings dialog works on this copy, so cancelling it keeps the port's former record. A
  // port without a record starts from a default one.
  CHADEXSerialAttri copy;
  if (m_serial[port]) copy.Copy(*m_serial[port]);
  CDlgCommSettings settings(&copy, this);
  if (settings.DoModal() != IDOK) return;
  if (!m_serial[port]) m_serial[port] = std::make_unique<CHADEXSerialAttri>();
  m_serial[port]->Copy(copy);
  ShowPort(port);
}

// Does nothing until both a device and a PLC are chosen, as the picker needs both. The picker
// receives the dialog's own record, not the project's.
void CDlgDeviceSelect::OnRegisterSet(UINT id) {
  CDeviceBase* device = SelectedCatalogueDevice();
  if (m_deviceList->GetCurSel() < 0 || m_plcList->GetCurSel() < 0 || device == nullptr) return;
  const std::unique_ptr<CPLCBase> plc = CPLCCollection::GetInstance().CreatePLCByName(SelectedName(*m_plcList));
  const int row = static_cast<int>(id - kFirstRegisterSetId);
  tagCommAddressRecord& record = m_registers[row];
  if (record.kind == tagCommAddressRecord::kUnset) {
    // An unset record takes its row number as its kind, so the register in row 4 gets kind 4.
    record.kind = row;
    if (row >= kFirstParameterRegister) record.port = tagCommAddressRecord::kUnset;
  }
  CDlgSystemCtrlArea picker(device, plc.get(), &record, this);
  picker.SetCaption(Text(kRegisterTexts[row]));
  if (picker.DoModal() != IDOK) return;
  ShowRegister(row, plc.get());
}

// Clears only the dialog's record; the project keeps the register until OK stores the rows.
void CDlgDeviceSelect::OnRegisterDelete(UINT id) {
  const int row = static_cast<int>(id - kFirstRegisterDeleteId);
  m_registers[row] = tagCommAddressRecord::Unset();
  m_rows[row].remove->EnableWindow(FALSE);
  m_rows[row].text->SetWindowText("");
}

// The station a panel addresses is one byte; letters or a larger number would be saved as
// another station than the one typed. Empty stands for station 0.
bool CDlgDeviceSelect::StationIsValid() const {
  return settings_dialog::HoldsDecimalUpTo(*m_station, kHighestStation, true);
}

// A wrong station keeps the dialog open with the number selected for retyping. A missing name, a
// missing project or a failed replacement shows a message and closes with IDCANCEL, so the caller
// sees IDOK only when the new device is in place.
void CDlgDeviceSelect::OnOK() {
  if (!StationIsValid()) {
    CString message;
    message.Format(Text(kStationRangeText), 0, kHighestStation);
    AfxMessageBox(message, MB_OK | MB_ICONWARNING);
    GotoDlgCtrl(m_station.get());
    m_station->SetSel(0, -1);
    return;
  }
  const CString deviceName = SelectedName(*m_deviceList);
  const CString plcName = SelectedName(*m_plcList);
  if (deviceName.IsEmpty() || plcName.IsEmpty() || m_project == nullptr || !ApplyToProject(deviceName, plcName)) {
    AfxMessageBox(Text(kNameErrorText), MB_OK | MB_ICONWARNING);
    EndDialog(IDCANCEL);
    return;
  }
  CDialog::OnOK();
}

bool CDlgDeviceSelect::ApplyToProject(const CString& deviceName, const CString& plcName) {
  // Everything needed from the old device is read before the replacement, and the pointer is not
  // used after it. Without an old device the type and the protocol ids stay 0.
  CDeviceBase* old = m_project->GetDevice();
  const int oldType = old ? old->GetType() : 0;
  int oldProtocols[kShownPorts] = {};
  BYTE oldParams[CDeviceBase::kSysParamBytes] = {};
  if (old) {
    for (int port = 0; port < kShownPorts; ++port) oldProtocols[port] = old->GetProtocolId(port);
    old->GetSysParams(oldParams);
  }
  const int made = m_silent ? m_project->ReplaceDevice(kSilentDeviceType) : m_project->ReplaceDeviceByName(deviceName);
  CDeviceBase* device = m_project->GetDevice();
  if (!made || device == nullptr) return false;
  // The old parameter block goes in first. StoreRegisters and the two SetSysParam calls below then
  // overwrite the values chosen here; in the reverse order the old ones would win.
  if (oldType != 0) device->SetSysParams(oldParams);
  device->SetPreviousDeviceType(oldType);
  for (int port = 0; port < kShownPorts; ++port) {
    // Each port gets a newly created PLC object of the same model, and the protocol id it had
    // before is kept beside it.
    device->SetPLC(port, CPLCCollection::GetInstance().CreatePLCByName(plcName));
    device->SetPLCPreviousProtocolId(port, oldProtocols[port]);
    if (m_serial[port]) device->SetSerialAttri(port, *m_serial[port]);
  }
  // Must follow SetPLC, because the address conversion asks the new device for the protocol of its
  // ports.
  StoreRegisters();
  device->SetSysParam(CDeviceBase::kDefaultComParam, static_cast<WORD>(m_defaultCom->GetCurSel()));
  device->SetSysParam(CDeviceBase::kDefaultStationParam, static_cast<WORD>(settings_dialog::ReadDecimal(*m_station)));
  // The previous type still names the old model during this call. Afterwards it is set to the
  // device's own type, so the change no longer appears pending.
  m_project->AttachDevice();
  device->SetPreviousDeviceType(device->GetType());

  CDefaultAttributes& defaults = CDefaultAttributes::GetInstance();
  // The values are read back from the device, so the saved defaults match what the project now
  // holds.
  defaults.SetCOMPort(device->GetSysParam(CDeviceBase::kDefaultComParam));
  defaults.SetPLCStation(device->GetSysParam(CDeviceBase::kDefaultStationParam));
  defaults.SaveDefaults();
  return true;
}

// Writes the seven register rows to the project and translates the first three to the new PLC's
// addresses where the protocol has changed.
void CDlgDeviceSelect::StoreRegisters() {
  CDeviceBase* device = m_project->GetDevice();
  int count = 0;
  for (int row = 0; row < kFirstParameterRegister; ++row) {
    tagCommAddressRecord* record = m_project->GetPortRecord(row);
    if (record == nullptr) continue;
    *record = m_registers[row];
    // A port outside 0 to 2 has no PLC to compare with, so its record is stored unconverted.
    CPLCBase* plc = record->port >= 0 && record->port < kShownPorts ? device->GetPLC(record->port) : nullptr;
    if (plc != nullptr && record->protocolId != plc->GetProtocolId()) {
      // Convert writes to local copies. If it fails, the record keeps its old type, index and
      // protocol id, which still belong together.
      int type = record->type, index = record->index;
      if (CPLCAddressConvert::GetInstance().Convert(TRUE, record->protocolId, record->type, record->index,
                                                    plc->GetProtocolId(), &type, &index)) {
        record->type = type;
        record->index = index;
        record->protocolId = static_cast<WORD>(plc->GetProtocolId());
      }
    }
    // Counts the records the project offers, including rows that are unset; a row without a record
    // is left out.
    ++count;
  }
  m_project->SetPortCount(count);
  m_project->SetKeyTableInfo3(&m_registers[3]);
  m_project->SetKeyTableInfo4(&m_registers[4]);
  m_project->SetKeyTableInfo5(&m_registers[5]);
  m_project->SetKeyTableInfo6(&m_registers[6]);
}

BOOL CDlgDeviceSelect::OnEraseBkgnd(CDC* dc) {
  COM_GUI_EX::PaintWhiteBackground(*this, dc);
  // TRUE reports the background as painted, so the default erase does not run over it.
  return TRUE;
}
