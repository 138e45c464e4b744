/*
 * Lays out a form in code for one PLC address record, with rows for port, station, type and
 * address. OnInitDialog creates the controls and fills the two lists before the record is loaded
 * into them. OnOK checks the number fields first and only then copies the rows back, so a refused
 * entry leaves the record as it was. The type names, two of the row labels and the starting
 * address come from virtual methods, so a derived picker can change them and keep the layout and
 * the checks.
 */
#include "editor/settings/DlgSystemCtrlArea.h"

#include <algorithm>

#include "devices/CommAddressRecord.h"
#include "devices/DeviceBase.h"
#include "devices/plc/PLCBase.h"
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

namespace {

constexpr UINT kPortText = 10700;
constexpr UINT kSystemCtrlAreaStationText = 10701;
constexpr UINT kRegisterTypeText = 10702;
constexpr UINT kRegisterAddressText = 10703;
constexpr UINT kPickerInvalidDataText = 10930;  // "Please input valid data. (%s)"
constexpr long kPickerHighestStation = 255;
// The largest 32-bit int, so an address that passes the check also fits the int that ReadDecimal
// returns.
constexpr long kPickerHighestAddress = 0x7FFFFFFF;
constexpr int kPortCount = 3;
constexpr int kSystemCtrlAreaWidth = 360;
constexpr int kSystemCtrlAreaHeight = 240;
constexpr int kSystemCtrlAreaHeaderHeight = 20;
constexpr int kSystemCtrlAreaFirstRowTop = 30;
// The pitch equals the row height, so the rows touch: row 3 starts at 30 + 3 * 30 = 120 and ends
// at 150, before scaling.
constexpr int kSystemCtrlAreaRowPitch = 30;
constexpr int kSystemCtrlAreaRowHeight = 30;
constexpr int kLabelLeft = 30;
constexpr int kSystemCtrlAreaLabelWidth = 150;
constexpr int kControlLeft = 182;
constexpr int kRightMargin = 30;
constexpr int kEditHeight = 22;
// A framed edit's border takes 6 pixels on each side: its text needs the row's height.
constexpr int kFramedEditHeight = 28;

using dialog_text::Scale;
using dialog_text::Text;

}  // namespace

// OnEraseBkgnd is not virtual; this entry is what leads the message to it.
BEGIN_MESSAGE_MAP(CDlgSystemCtrlArea, CDialog)
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CDlgSystemCtrlArea::CDlgSystemCtrlArea(CDeviceBase* device, CPLCBase* plc, tagCommAddressRecord* record, CWnd* parent)
    : CDialog(kTemplateId, parent), m_plc(plc), m_device(device), m_record(record) {}

// Defined here because the header only forward-declares the control classes, and the unique_ptr
// members need the complete types to delete them.
CDlgSystemCtrlArea::~CDlgSystemCtrlArea() = default;

BOOL CDlgSystemCtrlArea::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(m_caption);
  // The window takes its size first: the header, the rows and the buttons are all placed from the
  // client rectangle.
  COM_GUI_EX::PlaceCentred(*this, Scale(kSystemCtrlAreaWidth), Scale(kSystemCtrlAreaHeight));
  CRect client;
  GetClientRect(&client);
  m_header = std::make_unique<COM_GUI_EX::CGUIEXImageLbl>();
  CDesignManagement::GetInstance()->CreateHeaderLabel(m_header.get(), CRect(0, 0, client.right, Scale(kSystemCtrlAreaHeaderHeight)),
                                                      "", this);
  // The Add helpers give up ownership of the control they create, and the member takes it over
  // here. The first argument is the row, counted from 0 at the top.
  m_port.reset(AddList(0, kPortText));
  m_station.reset(AddEdit(1, kSystemCtrlAreaStationText));
  m_type.reset(AddList(2, TypeLabelText()));
  m_address.reset(AddEdit(3, AddressLabelText()));
  settings_dialog::CreateOkCancel(*this, m_ok, m_cancel, Scale(15));

  // A model with a fixed port and station shows them but takes no other.
  const BOOL portChoice = m_device == nullptr || m_device->HasExternalPLC() != 0;
  m_port->EnableWindow(portChoice);
  m_station->EnableWindow(portChoice);
  settings_dialog::FillPortNames(*m_port, kPortCount);
  m_port->SetCurSel(0);
  // Both lists must be filled before InitFromRecord, which clamps the stored choices to the number
  // of entries; with an empty list every record would fall back to entry 0.
  FillTypeList(*m_type);
  m_type->SetCurSel(0);
  InitFromRecord();
  return TRUE;
}

void CDlgSystemCtrlArea::FillTypeList(CComboBox& list) { AddTypeNames(list, FALSE); }

// Only the names reach the list, in the order the PLC returns them, so a selection is a position
// in that order and not one of the codes. Without a PLC the list stays empty.
void CDlgSystemCtrlArea::AddTypeNames(CComboBox& list, BOOL coils) {
  if (m_plc == nullptr) return;
  // One place more than the PLC's own types, for the pseudo type that follows them.
  const int count = coils ? m_plc->GetCoilTypeCount() + 1 : m_plc->GetRegisterTypeCount() + 1;
  std::vector<int> codes(count), extraA(count), extraB(count);
  std::vector<char[tagPLCTypeEntry::kNameSize]> names(static_cast<size_t>(count));
  const int filled = coils ? m_plc->GetCoilTypes(codes.data(), names.data(), extraA.data(), extraB.data(), count)
                           : m_plc->GetRegisterTypes(codes.data(), names.data(), extraA.data(), extraB.data(), count);
  for (int i = 0; i < filled; ++i) list.AddString(names[static_cast<size_t>(i)]);
}

UINT CDlgSystemCtrlArea::TypeLabelText() const { return kRegisterTypeText; }

UINT CDlgSystemCtrlArea::AddressLabelText() const { return kRegisterAddressText; }

// Returns the row's top so that AddList and AddEdit can centre their control beside the label.
int CDlgSystemCtrlArea::AddLabel(int row, UINT labelText) {
  const int top = Scale(kSystemCtrlAreaFirstRowTop + row * kSystemCtrlAreaRowPitch);
  auto label = std::make_unique<COM_GUI_EX::CGUIEXImageLbl>();
  CDesignManagement::GetInstance()->CreateLabel(
      label.get(), CRect(Scale(kLabelLeft), top, Scale(kLabelLeft + kSystemCtrlAreaLabelWidth), top + Scale(kSystemCtrlAreaRowHeight)),
      Text(labelText), this, 1);
  m_labels.push_back(std::move(label));
  return top;
}

CComboBox* CDlgSystemCtrlArea::AddList(int row, UINT labelText) {
  CRect client;
  GetClientRect(&client);
  // Centres the list in its row: (30 - 24) / 2 puts it 3 units below the row's top.
  const int listTop = AddLabel(row, labelText) + (Scale(kSystemCtrlAreaRowHeight) - Scale(kEditHeight + 2)) / 2;
  auto list = std::make_unique<CComboBox>();
  list->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL,
               CRect(Scale(kControlLeft), listTop, client.right - Scale(kRightMargin), listTop + Scale(kEditHeight + 2)),
               this, kListId);
  CDesignManagement::GetInstance()->ApplyFont(list.get(), 0);
  return list.release();
}

CEdit* CDlgSystemCtrlArea::AddEdit(int row, UINT labelText) {
  CRect client;
  GetClientRect(&client);
  // The framed edit nearly fills the row: (30 - 28) / 2 leaves 1 unit above it.
  const int editTop = AddLabel(row, labelText) + (Scale(kSystemCtrlAreaRowHeight) - Scale(kFramedEditHeight)) / 2;
  auto edit = std::make_unique<CEdit>();
  CDesignManagement::GetInstance()->CreateFramedEdit(
      edit.get(), CRect(Scale(kControlLeft), editTop, client.right - Scale(kRightMargin), editTop + Scale(kFramedEditHeight)),
      kEditId, this);
  return edit.release();
}

// The type list is the picker's PLC's; its own internal type (after the PLC's) starts at 0.
int CDlgSystemCtrlArea::FirstAddress(int type) const {
  // With five register types, 0 to 4 ask the PLC and 5 gives 0; without a PLC every type starts at
  // 0.
  return m_plc != nullptr && type < m_plc->GetRegisterTypeCount() ? m_plc->FirstRegisterAddress(type, 0) : 0;
}

// A negative kind or port marks a record that holds no address yet; it gets the default port and
// station, and the first address of type 0.
void CDlgSystemCtrlArea::InitFromRecord() {
  int port = 0, station = 0, type = 0, address = 0;
  if (m_record->kind < 0 || m_record->port < 0) {
    settings_dialog::DefaultPortAndStation(port, station);
    // 0 is no register on a PLC whose registers start at 1 or 40001.
    address = FirstAddress(type);
  } else {
    port = m_record->port;
    station = m_record->station;
    type = m_record->type;
    address = m_record->index;
  }
  // A damaged or older record may name an entry the lists lack: the nearest one shows, so
  // that OK never writes "no choice".
  m_port->SetCurSel(std::clamp(port, 0, std::max(0, m_port->GetCount() - 1)));
  // The inner max keeps the bounds in order for an empty list, where the count less one is -1.
  // With five names, a stored type 9 shows entry 4.
  m_type->SetCurSel(std::clamp(type, 0, std::max(0, m_type->GetCount() - 1)));
  settings_dialog::SetNumber(*m_station, station);
  settings_dialog::SetNumber(*m_address, address);
}

// An empty field is refused as well, because false is passed for emptyIsZero.
bool CDlgSystemCtrlArea::NumberAccepted(CEdit& field, UINT labelText, long largest) {
  if (settings_dialog::HoldsDecimalUpTo(field, largest, false)) return true;
  // The string table lends one buffer: the pattern is copied before the name is loaded.
  const CString pattern(Text(kPickerInvalidDataText));
  CString message;
  message.Format(pattern.GetString(), Text(labelText));
  AfxMessageBox(message, MB_OK | MB_ICONWARNING);
  // The refused field gets the focus with its whole text selected, so that typing replaces it.
  GotoDlgCtrl(&field);
  field.SetSel(0, -1);
  return false;
}

void CDlgSystemCtrlArea::OnOK() {
  // A disabled station is not checked: the user could not correct it, and OK would be refused each
  // time.
  if (m_station->IsWindowEnabled() && !NumberAccepted(*m_station, kSystemCtrlAreaStationText, kPickerHighestStation)) return;
  if (!NumberAccepted(*m_address, AddressLabelText(), kPickerHighestAddress)) return;
  // Nothing is written before both checks have passed. The record's kind, which InitFromRecord
  // tests, is left as the caller set it.
  m_record->port = m_port->GetCurSel();
  m_record->station = settings_dialog::ReadDecimal(*m_station);
  m_record->type = m_type->GetCurSel();
  m_record->index = settings_dialog::ReadDecimal(*m_address);
  m_record->protocolId = static_cast<WORD>(m_plc ? m_plc->GetProtocolId() : 0);
  CDialog::OnOK();
}

BOOL CDlgSystemCtrlArea::OnEraseBkgnd(CDC* dc) {
  COM_GUI_EX::PaintWhiteBackground(*this, dc);
  // TRUE tells the system that the background is done, so it does not erase it again.
  return TRUE;
}
