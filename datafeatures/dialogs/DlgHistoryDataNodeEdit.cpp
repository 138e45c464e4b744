/*
 * Edits one item of the data saving table through controls built in code. OnInitDialog copies the
 * item's header-attached entry into m_entry, creates the controls with defaults, and for an
 * existing item loads its stored values over them. From then on the controls and m_entry hold the
 * pending state, and the change handlers only keep dependent rows in step. OnOK checks the fields
 * first, then writes the node and, under the same key, the header-attached entry. A negative
 * m_entry.port means no header-attached data throughout.
 */
#include "datafeatures/dialogs/DlgHistoryDataNodeEdit.h"

#include <cstdlib>
#include <cstring>

#include "datafeatures/CustomPrintNode.h"
#include "datafeatures/CustomPrintText.h"
#include "datafeatures/HistoryDataNode.h"
#include "datafeatures/dialogs/DataDialogForm.h"
#include "datafeatures/dialogs/DlgCustomPrintNodeVariable.h"
#include "devices/DeviceBase.h"
#include "devices/compiler/UnicodeStringMG.h"
#include "editor/TavolexAppState.h"
#include "editor/settings/SettingsDialogParts.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXImageLbl.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/ReportDialogParts.h"
#include "foundation/gui/UnicodeEdit.h"
#include "platform/gdi/DC.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/WindowMessages.h"
#include "project/Project.h"

namespace history_node_dialog {

constexpr UINT kCaptionText = 11000;
constexpr UINT kNameText = 11001;
constexpr UINT kPortText = 10905;
constexpr UINT kStationText = 10906;
constexpr UINT kDataTypeText = 10913;
constexpr UINT kIntegerPlacesText = 11002;
constexpr UINT kDecimalPlacesText = 11003;
constexpr UINT kUsbExportText = 11067;
constexpr UINT kHeaderDataText = 11080;
constexpr UINT kYesText = 11046;
constexpr UINT kNoText = 11045;
constexpr UINT kSetText = 10105;
constexpr UINT kDeleteText = 10822;
// Both sizes are unscaled; OnInitDialog passes them through data_dialog::Scale.
constexpr int kWidth = 410;
constexpr int kHeight = 420;
constexpr int kHeaderHeight = 20;
constexpr int kButtonWidth = 46;
constexpr data_dialog::tagFormGrid kGrid{12, 180, 196, 390, 28, 29};

// The values are form row indexes. CreateControls passes only the first row of the address and
// places groups, so kAddressRow and kDecimalRow must stay directly after kTypeRow and kIntegerRow.
enum Row {
  kNameRow,
  kPortRow,
  kStationRow,
  kDataTypeRow,
  kTypeRow,
  kAddressRow,
  kIntegerRow,
  kDecimalRow,
  kUsbExportRow,
  kHeaderRow,
};

// Reads 0 when no project is open, so a caller can't tell that from a stored 0.
int Parameter(int index) {
  CProject* project = theApp.GetCurrentProject();
  return project != nullptr ? project->GetSystemParameter(index) : 0;
}

CHistoryTitleExtraMG* Titles() {
  CProject* project = theApp.GetCurrentProject();
  return project != nullptr ? project->GetHistoryTitleExtraMG() : nullptr;
}

// The header-attached data as the data variable editor takes it.
CCustomPrintNode::tagPrintLine LineOf(const CHistoryTitleExtraMG::HisTitleExtraNode& entry) {
  // Callers check for a negative port first: the cast to BYTE would turn -1 into 255, which looks
  // like a real port.
  CCustomPrintNode::tagPrintLine line;
  line.port = static_cast<BYTE>(entry.port);
  line.station = static_cast<BYTE>(entry.station);
  line.dataType = static_cast<BYTE>(entry.dataType);
  line.addressType = static_cast<BYTE>(entry.registerType);
  line.address = static_cast<WORD>(entry.address);
  line.integerPlaces = static_cast<BYTE>(entry.integerPlaces);
  line.decimalPlaces = static_cast<BYTE>(entry.decimalPlaces);
  return line;
}

// No header-attached data; the key stays.
void ClearEntry(CHistoryTitleExtraMG::HisTitleExtraNode& entry) {
  // The assignment resets the whole entry, so the key is saved around it; OnOK needs it to find
  // the stored entry to remove.
  const int key = entry.key;
  entry = CHistoryTitleExtraMG::HisTitleExtraNode{};
  entry.key = key;
}

}  // namespace history_node_dialog

BEGIN_MESSAGE_MAP(CDlgHistoryDataNodeEdit, CDialogEx)
  ON_WM_ERASEBKGND()
  ON_CBN_SELCHANGE(CDlgHistoryDataNodeEdit::kDataTypeId, OnDataTypeChanged)
  ON_CBN_SELCHANGE(CDlgHistoryDataNodeEdit::kCoilTypeId, OnCoilTypeChanged)
  ON_CBN_SELCHANGE(CDlgHistoryDataNodeEdit::kIntegerPlacesId, OnIntegerPlacesChanged)
  ON_CBN_SELCHANGE(CDlgHistoryDataNodeEdit::kDecimalPlacesId, OnDecimalPlacesChanged)
  ON_BN_CLICKED(CDlgHistoryDataNodeEdit::kHeaderSetId, OnHeaderSet)
  ON_BN_CLICKED(CDlgHistoryDataNodeEdit::kHeaderDeleteId, OnHeaderDelete)
END_MESSAGE_MAP()

CDlgHistoryDataNodeEdit::CDlgHistoryDataNodeEdit(CHistoryDataNode* node, CWnd* parent)
    : CDialogEx(kTemplateId, parent), m_node(node), m_caption(data_dialog::Text(history_node_dialog::kCaptionText)) {}

// Defined here, where the control types are complete; the header only forward-declares them, and
// unique_ptr can't delete an incomplete type.
CDlgHistoryDataNodeEdit::~CDlgHistoryDataNodeEdit() = default;

// Trim handles only the ends, so inner line breaks are removed separately and leave no space:
// "Tank\r\n1" becomes "Tank1". The cut comes after encoding because the limit applies to the
// encoded bytes; a two-byte character that would fill bytes 25 and 26 is dropped whole, leaving
// 24. WriteNode relies on this limit when it copies the name.
CString CDlgHistoryDataNodeEdit::StoredName(const CStringW& typed) {
  CStringW text = typed;
  text.Trim();
  text.Replace(u"\r", u"");
  text.Replace(u"\n", u"");
  CString encoded;
  CUnicodeStringMG::GetInstance().EncodeText(text, encoded, FALSE);
  return encoded.Left(static_cast<int>(data_dialog::WholeCharacterLength(encoded, kStoredNameLength)));
}

CString CDlgHistoryDataNodeEdit::HeaderDataText(const CHistoryTitleExtraMG::HisTitleExtraNode& entry,
                                                const CDeviceBase* device) {
  // Must come before LineOf, which can't represent a negative port.
  if (entry.port < 0) return CString();
  return FormatPrintVariable(history_node_dialog::LineOf(entry), device);
}

BOOL CDlgHistoryDataNodeEdit::OnInitDialog() {
  CDialogEx::OnInitDialog();
  // A null node or a number of 0 or less counts as a new item: the defaults from CreateControls
  // stay and no stored entry is looked up.
  const bool item = m_node != nullptr && m_node->Info().number > 0;
  if (item) {
    const int key = m_node->Info().nodeId;
    CHistoryTitleExtraMG* titles = history_node_dialog::Titles();
    const CHistoryTitleExtraMG::HisTitleExtraNode* stored = titles != nullptr ? titles->FindEntry(key) : nullptr;
    // Works on a copy, so the header buttons can change it freely and the project's entry stays as
    // it was until OnOK.
    if (stored != nullptr) m_entry = *stored;
    else m_entry.key = key;
  }
  SetWindowText(m_caption);
  COM_GUI_EX::PlaceCentred(*this, data_dialog::Scale(history_node_dialog::kWidth),
                           data_dialog::Scale(history_node_dialog::kHeight));
  // The calls below dereference the controls, and ApplyDataTypeRule needs the data type already
  // selected, so creation comes first.
  CreateControls();
  ApplyDataTypeRule();
  OnCoilTypeChanged();
  if (item) ShowNode();
  ShowHeaderData();
  // Runs last because the field to focus depends on the loaded data type. FALSE tells Windows that
  // the dialog has set the focus itself; with TRUE the default control would take it.
  return FocusErrorLocation() ? FALSE : TRUE;
}

void CDlgHistoryDataNodeEdit::CreateControls() {
  using namespace history_node_dialog;
  m_header = data_dialog::MakeHeader(*this, kHeaderHeight);
  m_form = std::make_unique<data_dialog::CForm>(*this, kGrid);
  m_form->Label(kNameRow, kNameText);
  m_name = std::make_unique<CUnicodeEdit>();
  m_name->Create(WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, m_form->Place(kNameRow, 22), this, kNameId);
  // Limits the characters typed, while StoredName limits the encoded form, which can be longer;
  // both limits are needed.
  m_name->SendMessage(EM_LIMITTEXT, kNameCharacters);
  CDesignManagement::GetInstance()->ApplyFont(m_name.get(), 0);
  m_form->Label(kPortRow, kPortText);
  m_port = m_form->List(kPortRow, kPortId);
  m_form->Label(kStationRow, kStationText);
  m_station = m_form->Edit(kStationRow, kStationId, 0, FALSE);
  m_form->Label(kDataTypeRow, kDataTypeText);
  m_dataType = m_form->List(kDataTypeRow, kDataTypeId);
  m_address = std::make_unique<data_dialog::CPlcAddressRows>();
  m_address->Create(*m_form, kTypeRow, {kCoilTypeId, kRegisterTypeId, kCoilAddressId, kRegisterAddressId},
                    Parameter(CDeviceBase::kDefaultComParam));
  m_places = std::make_unique<data_dialog::CPlacesRows>();
  m_places->Create(*m_form, kIntegerRow, {kIntegerPlacesId, kDecimalPlacesId}, kIntegerPlacesText, kDecimalPlacesText);
  m_form->Label(kUsbExportRow, kUsbExportText);
  m_usbExport = m_form->List(kUsbExportRow, kUsbExportId);
  m_form->Label(kHeaderRow, kHeaderDataText);
  // Leaves room for two buttons of 46, each with a gap of 2 before it: 96 in all. Set starts at
  // editWidth + 2 and Delete at editWidth + 50, so Delete ends exactly at the right edge of the
  // control column.
  const int editWidth = kGrid.controlRight - kGrid.controlLeft - 2 * (kButtonWidth + 2);
  CRect place = m_form->Place(kHeaderRow, 22, 0, editWidth);
  m_headerData = std::make_unique<CEdit>();
  CDesignManagement::GetInstance()->CreateEdit(m_headerData.get(), place, kHeaderDataId, this);
  // The text is only a rendering of m_entry; it changes through the Set and Delete buttons.
  m_headerData->SetReadOnly(TRUE);
  place = m_form->Place(kHeaderRow, 24, editWidth + 2, kButtonWidth);
  m_headerSet = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
  m_headerSet->CreateText(data_dialog::Text(kSetText), &place, this, kHeaderSetId, nullptr, false);
  place = m_form->Place(kHeaderRow, 24, editWidth + kButtonWidth + 4, kButtonWidth);
  m_headerDelete = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
  m_headerDelete->CreateText(data_dialog::Text(kDeleteText), &place, this, kHeaderDeleteId, nullptr, false);
  settings_dialog::CreateOkCancel(*this, m_ok, m_cancel, data_dialog::Scale(12));

  data_dialog::SetUpPortAndStation(*m_port, *m_station);
  data_dialog::FillNumberTypes(*m_dataType);
  // OnInitDialog reads this selection straight afterwards to decide which rows apply.
  m_dataType->SetCurSel(kSignedWord);
  // The list index is compared with kExportYes (0) and kExportNo (1), so Yes has to be added
  // first.
  m_usbExport->AddString(data_dialog::Text(kYesText));
  m_usbExport->AddString(data_dialog::Text(kNoText));
  m_usbExport->SetCurSel(kExportYes);
}

void CDlgHistoryDataNodeEdit::ShowNode() {
  const tagHistoryDataNode& info = m_node->Info();
  // One byte longer than the field and zeroed, so a name that fills the field completely is still
  // terminated for DecodeText.
  char name[tagHistoryDataNode::kNameSize + 1] = {};
  std::memcpy(name, info.name, sizeof info.name);
  if (LPCWSTR decoded = CUnicodeStringMG::GetInstance().DecodeText(name, TRUE)) {
    m_name->SetText(CStringW(decoded).Left(kStoredNameLength));
  }
  m_port->SetCurSel(info.port);
  data_dialog::SetNumber(*m_station, info.station);
  // The port and the data type are selected before the calls below, which read them back from the
  // lists to choose the address rows and the coil base.
  m_dataType->SetCurSel(info.dataType);
  ApplyDataTypeRule();
  m_address->Set(DataType() == kBit, info.addressType, info.address);
  // Selecting a list entry from code sends no CBN_SELCHANGE, so the handler is called directly.
  OnCoilTypeChanged();
  m_places->Set(info.integerPlaces, info.decimalPlaces);
  if (info.flags == tagHistoryDataNode::kNotExported) m_usbExport->SetCurSel(kExportNo);
}

void CDlgHistoryDataNodeEdit::ShowHeaderData() {
  CProject* project = theApp.GetCurrentProject();
  m_headerData->SetWindowText(HeaderDataText(m_entry, project != nullptr ? project->GetDevice() : nullptr));
}

// Takes over the project's pending error focus. The kind is read before the focus is cleared, and
// it is cleared even when the kind belongs to neither field here, so one request is not acted on
// twice.
bool CDlgHistoryDataNodeEdit::FocusErrorLocation() {
  CProject* project = theApp.GetCurrentProject();
  if (project == nullptr) return false;
  const DWORD kind = project->GetErrorFocus()[2];
  project->ClearErrorFocus();
  CWnd* field = nullptr;
  if (kind == kAddressErrorKind) {
    // Bit items use the coil address field, the other types the register address field.
    field = GetDlgItem(static_cast<int>(DataType() == kBit ? kCoilAddressId : kRegisterAddressId));
  } else if (kind == kHeaderErrorKind) {
    field = m_headerData.get();
  }
  if (field == nullptr) return false;
  field->SetFocus();
  // Selects the whole text, so typing replaces the faulty value.
  field->SendMessage(EM_SETSEL, 0, -1);
  return true;
}

int CDlgHistoryDataNodeEdit::DataType() const { return m_dataType->GetCurSel(); }

void CDlgHistoryDataNodeEdit::ApplyDataTypeRule() {
  m_address->ShowFor(DataType() == kBit);
  m_places->ApplyDataType(DataType());
}

// The address rows may have switched, so the coil base is applied again for the current port.
void CDlgHistoryDataNodeEdit::OnDataTypeChanged() {
  ApplyDataTypeRule();
  OnCoilTypeChanged();
}

void CDlgHistoryDataNodeEdit::OnCoilTypeChanged() { m_address->ApplyCoilBase(m_port->GetCurSel()); }

void CDlgHistoryDataNodeEdit::OnIntegerPlacesChanged() { m_places->OnIntegerChanged(); }

void CDlgHistoryDataNodeEdit::OnDecimalPlacesChanged() { m_places->OnDecimalChanged(); }

// Edits a temporary line, so cancelling the variable editor leaves m_entry alone. On OK the fields
// are copied one by one and the key stays. The port comes back as a BYTE and can't be negative, so
// the entry then counts as having data.
void CDlgHistoryDataNodeEdit::OnHeaderSet() {
  CCustomPrintNode::tagPrintLine line;
  if (m_entry.port >= 0) {
    line = history_node_dialog::LineOf(m_entry);
  } else {
    // Without data yet, the editor starts from the project's default port and station, with data
    // type 1 and five integer places.
    line.port = static_cast<BYTE>(history_node_dialog::Parameter(CDeviceBase::kDefaultComParam));
    line.station = static_cast<BYTE>(history_node_dialog::Parameter(CDeviceBase::kDefaultStationParam));
    line.dataType = 1;
    line.integerPlaces = 5;
  }
  CDlgCustomPrintNodeVariable editor(&line, this);
  editor.SetTitle(data_dialog::Text(history_node_dialog::kHeaderDataText));
  if (editor.DoModal() != IDOK) return;
  m_entry.port = line.port;
  m_entry.station = line.station;
  m_entry.dataType = line.dataType;
  m_entry.registerType = line.addressType;
  m_entry.address = line.address;
  m_entry.integerPlaces = line.integerPlaces;
  m_entry.decimalPlaces = line.decimalPlaces;
  ShowHeaderData();
}

// Only the pending copy is cleared; the stored entry goes when OnOK finds the negative port.
void CDlgHistoryDataNodeEdit::OnHeaderDelete() {
  history_node_dialog::ClearEntry(m_entry);
  ShowHeaderData();
}

// Stops at the first bad field, in the order name, station, address, so one refusal is reported at
// a time. A name of spaces alone counts as empty.
bool CDlgHistoryDataNodeEdit::RefusedField() {
  using data_dialog::Text;
  CStringW name = m_name->GetText();
  if (name.Trim().IsEmpty()) {
    data_dialog::RefuseField(*m_name, Text(history_node_dialog::kNameText));
    return true;
  }
  if (data_dialog::RefusedStation(*m_station, Text(history_node_dialog::kStationText))) return true;
  // EmptyAddress fills in the text id that names the field it returns.
  UINT addressName = 0;
  if (CWnd* empty = m_address->EmptyAddress(DataType() == kBit, addressName)) {
    data_dialog::RefuseField(*empty, Text(addressName));
    return true;
  }
  return false;
}

// Needs a non-null node and fields that RefusedField has accepted; it does no checking of its own.
void CDlgHistoryDataNodeEdit::WriteNode() {
  tagHistoryDataNode& info = m_node->Info();
  const CString name = StoredName(m_name->GetText());
  // Clears what a longer earlier name would leave behind the new one and supplies the terminator,
  // which memcpy does not copy.
  std::memset(info.name, 0, sizeof info.name);
  std::memcpy(info.name, name.GetString(), static_cast<size_t>(name.GetLength()));
  const BOOL bit = DataType() == kBit;
  info.port = m_port->GetCurSel();
  info.station = std::atoi(data_dialog::Trimmed(*m_station));
  info.dataType = DataType();
  info.addressType = m_address->Type(bit);
  info.address = m_address->Address(bit);
  info.integerPlaces = m_places->Integer();
  info.decimalPlaces = m_places->Decimal();
  // Changes only the kNotExported bit and keeps the other flags. The complement is computed as
  // int, hence the cast back to WORD.
  if (m_usbExport->GetCurSel() == kExportNo) info.flags |= tagHistoryDataNode::kNotExported;
  else info.flags &= static_cast<WORD>(~tagHistoryDataNode::kNotExported);
}

// A refused field keeps the dialog open with nothing written. With a null node it closes with OK
// and stores neither the item nor the header-attached entry.
void CDlgHistoryDataNodeEdit::OnOK() {
  if (RefusedField()) return;
  if (m_node != nullptr) {
    WriteNode();
    if (CHistoryTitleExtraMG* titles = history_node_dialog::Titles()) {
      if (m_entry.port < 0) titles->RemoveEntry(m_entry.key);
      else titles->SetEntry(m_entry.key, &m_entry);
    }
  }
  CDialogEx::OnOK();
}

BOOL CDlgHistoryDataNodeEdit::OnEraseBkgnd(CDC* dc) {
  COM_GUI_EX::PaintWhiteBackground(*this, dc);
  // TRUE tells Windows that the background is already painted.
  return TRUE;
}
