/*
 * Lets the user edit data links in a grid whose row i stands for links[i] of the working copy. The
 * constructor takes the copy, OnInitDialog builds the controls, and OnUseChanged then fills and
 * enables the rows. The range handlers turn a control id into a row and change that link at once,
 * by way of PickAddress, StartLink or ClearLink, while a variable type chosen on a free row stays
 * in its list until a link is started. OnOK checks that links in use have both ends before it
 * stores the block, and OnPaint draws the lines and titles behind the controls.
 */
#include "datafeatures/dialogs/DlgDataLinkSettingEdit.h"

#include "datafeatures/dialogs/DataDialogForm.h"
#include "devices/CommAddressRecord.h"
#include "devices/DeviceBase.h"
#include "editor/settings/DlgSystemCtrlArea.h"
#include "editor/settings/SettingsDialogParts.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIEXImageLbl.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/ReportDialogParts.h"
#include "platform/gdi/DC.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PaintDC.h"
#include "project/Project.h"
#include "properties/DlgCoilSelector.h"
#include "properties/SystemConfigStrAttrDsp.h"

namespace {

constexpr UINT kDataLinkCaptionText = 13050;
constexpr UINT kSourceDataText = 13053;
constexpr UINT kDestDataText = 13054;
constexpr UINT kUseDataLinkText = 13060;
constexpr UINT kDetailsText = 13061;
constexpr UINT kVarTypeText = 13062;
constexpr UINT kWriteTypeText = 13063;
// The text for the other direction is loaded as kUnidirectionalText + 1, so the two numbers have
// to stay adjacent.
constexpr UINT kUnidirectionalText = 13065;
constexpr UINT kForceConversionText = 13067;
constexpr UINT kInvalidEndText = 13068;
constexpr UINT kDeleteText = 10107;
constexpr UINT kNotUseText = 12610;
constexpr UINT kUseText = 12611;
constexpr WORD kDefaultStationParam = 17;
// The pixel measures from here on are unscaled and go through data_dialog::Scale where they are
// used.
constexpr int kLinkDialogWidth = 660;
constexpr int kLinkDialogHeight = 400;
constexpr int kLinkLeft = 20;
constexpr int kLinkRight = 640;
constexpr int kUseTop = 16;
constexpr int kDetailsTop = 50;
constexpr int kGridTop = 80;
constexpr int kLinkRowHeight = 28;
constexpr int kLinkLabelWidth = 150;
constexpr int kLinkLabelHeight = 26;
constexpr int kUseListWidth = 160;
constexpr int kPickWidth = 26;
constexpr int kCellInset = 2;
constexpr int kListDropHeight = 200;
// The grid's width in percent: source, variable type, write type, destination, delete. The
// variable type's list shows "Unsigned Double Word" whole.
constexpr int kColumnTenths[] = {22, 28, 18, 22, 10};
// A link's flags byte is replaced as a whole by one of these two values; both contain kInUse, so
// changing the direction cannot free the link.
constexpr BYTE kUnidirectionalFlags = tagDataLinkItem::kInUse;
constexpr BYTE kBidirectionalFlags = tagDataLinkItem::kInUse | tagDataLinkItem::kBidirectional;

// With first = 2381, the id 2384 gives row 3.
int LinkRowOf(UINT id, UINT first) { return static_cast<int>(id - first); }

// An end counts as present as soon as one of the four values is not zero. Address 0 is therefore
// accepted when the station or the port is set.
bool EndPresent(BYTE port, BYTE station, WORD address, WORD deviceAddress) {
  return port != 0 || station != 0 || address != 0 || deviceAddress != 0;
}

}  // namespace

// Both ends of a range are inclusive, hence the - 1. The first ids lie 50 apart, so kRows could
// grow to 50 before the ranges of two columns met.
BEGIN_MESSAGE_MAP(CDlgDataLinkSettingEdit, CDialogEx)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_CBN_SELCHANGE(CDlgDataLinkSettingEdit::kUseId, OnUseChanged)
  ON_COMMAND_RANGE(CDlgDataLinkSettingEdit::kFirstSourcePickId,
                   CDlgDataLinkSettingEdit::kFirstSourcePickId + CDlgDataLinkSettingEdit::kRows - 1, OnPickSource)
  ON_COMMAND_RANGE(CDlgDataLinkSettingEdit::kFirstDestPickId,
                   CDlgDataLinkSettingEdit::kFirstDestPickId + CDlgDataLinkSettingEdit::kRows - 1, OnPickDest)
  ON_COMMAND_RANGE(CDlgDataLinkSettingEdit::kFirstDeleteId,
                   CDlgDataLinkSettingEdit::kFirstDeleteId + CDlgDataLinkSettingEdit::kRows - 1, OnDelete)
  ON_CONTROL_RANGE(CBN_SELCHANGE, CDlgDataLinkSettingEdit::kFirstVarTypeId,
                   CDlgDataLinkSettingEdit::kFirstVarTypeId + CDlgDataLinkSettingEdit::kRows - 1, OnVarTypeChanged)
  ON_CONTROL_RANGE(CBN_SELCHANGE, CDlgDataLinkSettingEdit::kFirstWriteTypeId,
                   CDlgDataLinkSettingEdit::kFirstWriteTypeId + CDlgDataLinkSettingEdit::kRows - 1, OnWriteTypeChanged)
END_MESSAGE_MAP()

CDlgDataLinkSettingEdit::CDlgDataLinkSettingEdit(CProject* project, CWnd* parent)
    : CDialogEx(kTemplateId, parent), m_project(project) {
  // m_block points into the project's own storage and OnOK writes through it, so the project has
  // to outlive the dialog.
  CDataLinkMG* links = project != nullptr ? project->GetDataLinkMG() : nullptr;
  if (links == nullptr) return;
  m_block = links->GetSettings();
  m_copy = *m_block;
}

// Defined here because the unique_ptr members need the complete control types, which the header
// only declares.
CDlgDataLinkSettingEdit::~CDlgDataLinkSettingEdit() = default;

// The lists must exist before a selection is set. SetCurSel sends no CBN_SELCHANGE, so
// OnUseChanged is called by hand to fill the rows and set their enabled state.
BOOL CDlgDataLinkSettingEdit::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetWindowText(data_dialog::Text(kDataLinkCaptionText));
  COM_GUI_EX::PlaceCentred(*this, data_dialog::Scale(kLinkDialogWidth), data_dialog::Scale(kLinkDialogHeight));
  CreateControls();
  m_use->SetCurSel(m_copy.enable == 1 ? 1 : 0);
  OnUseChanged();
  return TRUE;
}

void CDlgDataLinkSettingEdit::CreateControls() {
  using data_dialog::Scale;
  CDesignManagement* design = CDesignManagement::GetInstance();
  m_useLabel = std::make_unique<COM_GUI_EX::CGUIEXImageLbl>();
  design->CreateLabel(m_useLabel.get(),
                      CRect(Scale(kLinkLeft), Scale(kUseTop), Scale(kLinkLeft + kLinkLabelWidth),
                            Scale(kUseTop + kLinkLabelHeight)),
                      data_dialog::Text(kUseDataLinkText), this, 1);
  const int listLeft = kLinkLeft + kLinkLabelWidth + 10;
  m_use = std::make_unique<CComboBox>();
  // The height given to a drop-down list covers its opened part too, which is why kListDropHeight
  // is added to the visible height.
  m_use->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL,
                CRect(Scale(listLeft), Scale(kUseTop + 1), Scale(listLeft + kUseListWidth),
                      Scale(kUseTop + 1 + kLinkLabelHeight - 2 + kListDropHeight)),
                this, kUseId);
  design->ApplyFont(m_use.get(), 0);
  // The order matters: position 0 is "not used" and position 1 is "used", and OnUseChanged tests
  // for position 1.
  m_use->AddString(data_dialog::Text(kNotUseText));
  m_use->AddString(data_dialog::Text(kUseText));
  m_detailsLabel = std::make_unique<COM_GUI_EX::CGUIEXImageLbl>();
  design->CreateLabel(m_detailsLabel.get(),
                      CRect(Scale(kLinkLeft), Scale(kDetailsTop), Scale(kLinkLeft + kLinkLabelWidth),
                            Scale(kDetailsTop + kLinkLabelHeight)),
                      data_dialog::Text(kDetailsText), this, 1);

  // The row height is scaled once and then multiplied, so the drawn grid and the controls placed
  // by CreateRow share the same rounding. The extra row holds the titles.
  m_rowHeight = Scale(kLinkRowHeight);
  m_grid = CRect(Scale(kLinkLeft), Scale(kGridTop), Scale(kLinkRight), Scale(kGridTop) + m_rowHeight * (kRows + 1));
  // Integer division rounds down: a grid 620 wide gives columns of 136, 173, 111, 136 and 62,
  // which leaves 2 pixels over at the right edge.
  for (size_t column = 0; column < m_columnWidths.size(); ++column)
    m_columnWidths[column] = m_grid.Width() * kColumnTenths[column] / 100;
  for (int row = 0; row < kRows; ++row) CreateRow(row);
  settings_dialog::CreateOkCancel(*this, m_ok, m_cancel, Scale(10));
}

// Places row `row` one row height below the grid's top, past the titles. Unscaled, row 0 has its
// cells from 80 + 28 + 2 = 110 to 110 + 28 - 4 = 134, so the grid lines stay visible around them.
void CDlgDataLinkSettingEdit::CreateRow(int row) {
  const int inset = data_dialog::Scale(kCellInset);
  const int pickWidth = data_dialog::Scale(kPickWidth);
  const int top = m_grid.top + m_rowHeight * (row + 1) + inset;
  const int bottom = top + m_rowHeight - 2 * inset;
  int left = m_grid.left;
  // Each call moves `left` on by one column, so the cells have to be asked for once each and from
  // left to right. That is why the source and destination cells are kept in variables: an edit and
  // a button share them.
  const auto cell = [&](int column) {
    const CRect place(left + inset, top, left + m_columnWidths[column] - inset, bottom);
    left += m_columnWidths[column];
    return place;
  };
  const auto readOnlyEdit = [&](const CRect& place, UINT id) {
    auto edit = std::make_unique<CEdit>();
    edit->CreateEx(0, "EDIT", nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | ES_READONLY,
                   CRect(place.left, place.top, place.right - pickWidth - inset, place.bottom), this, id);
    CDesignManagement::GetInstance()->ApplyFont(edit.get(), 0);
    return edit;
  };
  const auto button = [&](const CRect& place, LPCSTR text, UINT id) {
    auto made = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
    made->CreateText(text, &place, this, id, nullptr, false);
    return made;
  };
  const auto list = [&](const CRect& place, UINT id) {
    auto made = std::make_unique<CComboBox>();
    made->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL,
                 CRect(place.left, place.top, place.right, place.bottom + data_dialog::Scale(kListDropHeight)), this, id);
    CDesignManagement::GetInstance()->ApplyFont(made.get(), 0);
    return made;
  };
  const auto pickPlace = [&](const CRect& place) {
    return CRect(place.right - pickWidth, place.top, place.right, place.bottom);
  };
  tagRow& shown = m_rows[static_cast<size_t>(row)];
  const UINT offset = static_cast<UINT>(row);
  const CRect source = cell(0);
  shown.source = readOnlyEdit(source, kFirstSourceId + offset);
  shown.pickSource = button(pickPlace(source), "...", kFirstSourcePickId + offset);
  shown.varType = list(cell(1), kFirstVarTypeId + offset);
  data_dialog::FillNumberTypes(*shown.varType);
  shown.writeType = list(cell(2), kFirstWriteTypeId + offset);
  // The positions have to match kUnidirectional and kBidirectional, because the selection is
  // compared with those numbers.
  shown.writeType->AddString(data_dialog::Text(kUnidirectionalText));
  shown.writeType->AddString(data_dialog::Text(kUnidirectionalText + 1));
  const CRect dest = cell(3);
  shown.dest = readOnlyEdit(dest, kFirstDestId + offset);
  shown.pickDest = button(pickPlace(dest), "...", kFirstDestPickId + offset);
  shown.remove = button(cell(4), data_dialog::Text(kDeleteText), kFirstDeleteId + offset);
}

// Copies one end of the link into an address record and has it formatted for the device's PLC 0.
// Without a project or device the text is empty.
CString CDlgDataLinkSettingEdit::AddressText(const tagDataLinkItem& link, BOOL source) const {
  CString text;
  CDeviceBase* device = m_project != nullptr ? m_project->GetDevice() : nullptr;
  if (device == nullptr) return text;
  tagCommAddressRecord record;
  record.kind = kAddressKind;
  record.port = source ? link.srcPort : link.dstPort;
  record.station = source ? link.srcStation : link.dstStation;
  record.type = source ? link.srcType : link.dstType;
  record.index = source ? link.srcAddress : link.dstAddress;
  FormatCommAddress(&record, device->GetPLC(0), text, link.varType != kBit);
  return text;
}

// Changes the controls alone; the link in the working copy keeps its values.
void CDlgDataLinkSettingEdit::ShowEmptyRow(int row) {
  tagRow& shown = m_rows[static_cast<size_t>(row)];
  shown.source->SetWindowText("");
  shown.dest->SetWindowText("");
  shown.varType->SetCurSel(kSignedWord);
  shown.writeType->SetCurSel(kUnidirectional);
}

// Starts from the empty row, so that each early return below leaves the controls in a defined
// state and nothing of an earlier content remains.
void CDlgDataLinkSettingEdit::ShowRow(int row) {
  ShowEmptyRow(row);
  if (m_copy.enable != 1) return;
  const tagDataLinkItem& link = m_copy.links[row];
  tagRow& shown = m_rows[static_cast<size_t>(row)];
  if (link.flags == kBidirectionalFlags) shown.writeType->SetCurSel(kBidirectional);
  if (!link.IsInUse()) return;
  // A stored type beyond the end of the list is not selected, and the list stays on the signed
  // word.
  if (link.varType < shown.varType->GetCount()) shown.varType->SetCurSel(link.varType);
  shown.source->SetWindowText(AddressText(link, TRUE));
  shown.dest->SetWindowText(AddressText(link, FALSE));
}

// The links stay in the copy while they are switched off; turning them on again shows them.
void CDlgDataLinkSettingEdit::OnUseChanged() {
  m_copy.enable = m_use->GetCurSel() == 1 ? 1 : 0;
  const BOOL used = m_copy.enable == 1;
  for (int row = 0; row < kRows; ++row) {
    ShowRow(row);
    tagRow& shown = m_rows[static_cast<size_t>(row)];
    // The two address edits are left out: they are read-only, and ShowRow has already emptied them
    // if links are not used.
    for (CWnd* control : {static_cast<CWnd*>(shown.varType.get()), static_cast<CWnd*>(shown.writeType.get()),
                          static_cast<CWnd*>(shown.pickSource.get()), static_cast<CWnd*>(shown.pickDest.get()),
                          static_cast<CWnd*>(shown.remove.get())})
      control->EnableWindow(used);
  }
}

// The list position itself serves as the stored type number, with 0 for a bit; it is -1 when
// nothing is selected.
int CDlgDataLinkSettingEdit::ChosenVarType(int row) const { return m_rows[static_cast<size_t>(row)].varType->GetCurSel(); }

int CDlgDataLinkSettingEdit::FlagsForWriteType(int row) const {
  return m_rows[static_cast<size_t>(row)].writeType->GetCurSel() == kBidirectional ? kBidirectionalFlags
                                                                                   : kUnidirectionalFlags;
}

// Sets the flags and the type but no address, so OnOK refuses the link until both ends have been
// picked.
void CDlgDataLinkSettingEdit::StartLink(int row, int flags) {
  tagDataLinkItem& link = m_copy.links[row];
  link.flags = static_cast<BYTE>(flags);
  link.varType = static_cast<BYTE>(ChosenVarType(row));
}

// Runs the address picker for one end and stores the result in the working copy. The link is not
// touched before the picker ends with OK, so cancelling on a free row leaves it free.
void CDlgDataLinkSettingEdit::PickAddress(int row, BOOL source) {
  CDeviceBase* device = m_project != nullptr ? m_project->GetDevice() : nullptr;
  if (device == nullptr) return;
  tagDataLinkItem& link = m_copy.links[row];
  tagCommAddressRecord record;
  if (link.IsInUse()) {
    record.kind = kAddressKind;
    record.port = source ? link.srcPort : link.dstPort;
    record.station = source ? link.srcStation : link.dstStation;
    record.type = source ? link.srcType : link.dstType;
    record.index = source ? link.srcAddress : link.dstAddress;
  }
  // A free row, or an end not yet picked, has station 0; the picker then begins with the device's
  // default station.
  if (record.station == 0) record.station = device->GetSysParam(kDefaultStationParam);
  const BOOL bit = ChosenVarType(row) == kBit;
  // A bit row picks from coils and the other types from the general address dialog. The type comes
  // from the list because a free row has none stored yet.
  std::unique_ptr<CDlgSystemCtrlArea> picker =
      bit ? std::make_unique<CDlgCoilSelector>(device, device->GetPLC(0), &record, this)
          : std::make_unique<CDlgSystemCtrlArea>(device, device->GetPLC(0), &record, this);
  picker->SetCaption(data_dialog::Text(source ? kSourceDataText : kDestDataText));
  if (picker->DoModal() != IDOK) return;
  // This has to come before the text is shown below, since AddressText reads the link's variable
  // type.
  if (!link.IsInUse()) StartLink(row, FlagsForWriteType(row));
  const BYTE port = static_cast<BYTE>(record.port);
  const BYTE station = static_cast<BYTE>(record.station);
  const BYTE type = static_cast<BYTE>(record.type);
  const WORD address = static_cast<WORD>(record.index);
  // The address goes into both fields of the end, and EndPresent looks at both.
  if (source) {
    link.srcPort = port;
    link.srcStation = station;
    link.srcType = type;
    link.srcAddress = link.srcDeviceAddress = address;
  } else {
    link.dstPort = port;
    link.dstStation = station;
    link.dstType = type;
    link.dstAddress = link.dstDeviceAddress = address;
  }
  // The picker leaves the record's kind as it came: a free row's record (no kind) would show
  // nothing, so the row shows the end as the link now holds it.
  tagRow& shown = m_rows[static_cast<size_t>(row)];
  (source ? shown.source : shown.dest)->SetWindowText(AddressText(link, source));
}

void CDlgDataLinkSettingEdit::OnPickSource(UINT id) { PickAddress(LinkRowOf(id, kFirstSourcePickId), TRUE); }

void CDlgDataLinkSettingEdit::OnPickDest(UINT id) { PickAddress(LinkRowOf(id, kFirstDestPickId), FALSE); }

// On a free row nothing is stored, because StartLink reads the list later. Between two register
// types the change is taken at once; a change between bit and register, such as 1 to 0, needs the
// user's consent.
void CDlgDataLinkSettingEdit::OnVarTypeChanged(UINT id) {
  const int row = LinkRowOf(id, kFirstVarTypeId);
  tagDataLinkItem& link = m_copy.links[row];
  if (!link.IsInUse()) return;
  const int chosen = ChosenVarType(row);
  if (chosen < 0) return;
  if ((chosen == kBit) == (link.varType == kBit)) {
    link.varType = static_cast<BYTE>(chosen);
    return;
  }
  // A coil address means nothing as a register and the other way round: the addresses go.
  if (AfxMessageBox(data_dialog::Text(kForceConversionText), MB_OKCANCEL) == IDOK) {
    // ClearLink leaves the variable type list alone, so the row is now free but still shows the
    // new type, which the next link started there will take.
    ClearLink(row);
    return;
  }
  // The user kept the addresses, so the list returns to the type they belong to.
  m_rows[static_cast<size_t>(row)].varType->SetCurSel(link.varType);
}

// Choosing a direction on a free row already starts a link there.
void CDlgDataLinkSettingEdit::OnWriteTypeChanged(UINT id) {
  const int row = LinkRowOf(id, kFirstWriteTypeId);
  tagDataLinkItem& link = m_copy.links[row];
  if (link.IsInUse())
    link.flags = static_cast<BYTE>(FlagsForWriteType(row));
  else
    StartLink(row, FlagsForWriteType(row));
}

// A value-initialized item marks the row as free. The row keeps its place, and the links below do
// not move up.
void CDlgDataLinkSettingEdit::ClearLink(int row) {
  m_copy.links[row] = tagDataLinkItem{};
  tagRow& shown = m_rows[static_cast<size_t>(row)];
  shown.source->SetWindowText("");
  shown.dest->SetWindowText("");
  shown.writeType->SetCurSel(kUnidirectional);
}

void CDlgDataLinkSettingEdit::OnDelete(UINT id) { ClearLink(LinkRowOf(id, kFirstDeleteId)); }

// The source is looked at first, so it is the one reported when both ends are missing.
CEdit* CDlgDataLinkSettingEdit::MissingEnd(int row, UINT& nameText) const {
  const tagDataLinkItem& link = m_copy.links[row];
  const tagRow& shown = m_rows[static_cast<size_t>(row)];
  if (!EndPresent(link.srcPort, link.srcStation, link.srcAddress, link.srcDeviceAddress)) {
    nameText = kSourceDataText;
    return shown.source.get();
  }
  if (!EndPresent(link.dstPort, link.dstStation, link.dstAddress, link.dstDeviceAddress)) {
    nameText = kDestDataText;
    return shown.dest.get();
  }
  return nullptr;
}

// Returning without calling the base class keeps the dialog open. While links are switched off the
// checks are skipped, and an unfinished link is stored as it stands.
void CDlgDataLinkSettingEdit::OnOK() {
  if (m_copy.enable == 1) {
    for (int row = 0; row < kRows; ++row) {
      if (!m_copy.links[row].IsInUse()) continue;
      UINT nameText = 0;
      if (CEdit* missing = MissingEnd(row, nameText)) {
        CString message;
        message.Format("%s [%s]", data_dialog::Text(kInvalidEndText), data_dialog::Text(nameText));
        AfxMessageBox(message, MB_OK);
        missing->SetFocus();
        return;
      }
      // Brings the stored type in line with the list, for example where ShowRow could not select
      // the stored one.
      m_copy.links[row].varType = static_cast<BYTE>(ChosenVarType(row));
    }
  }
  if (m_block != nullptr) *m_block = m_copy;
  CDialogEx::OnOK();
}

// Draws into an off-screen surface and copies it to the window in one step. Since the whole client
// area is covered, OnEraseBkgnd can skip erasing, which avoids flicker.
void CDlgDataLinkSettingEdit::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  COM_GUI_EX::CGUIEXDC surface(&dc, client.Width(), client.Height());
  surface.Clear(RGB(255, 255, 255));
  CDesignManagement* design = CDesignManagement::GetInstance();
  design->DrawTitleBand(&surface, client);
  design->SelectFont(&surface);
  // The string table's buffer is shared, so each title is copied before the next is loaded.
  CString names[5];
  // The titles have to follow the column order of CreateRow: source, variable type, write type,
  // destination, delete.
  const UINT nameTexts[] = {kSourceDataText, kVarTypeText, kWriteTypeText, kDestDataText, kDeleteText};
  LPCSTR shownTitles[5] = {};
  for (int column = 0; column < 5; ++column) {
    names[column] = data_dialog::Text(nameTexts[column]);
    shownTitles[column] = names[column].GetString();
  }
  design->DrawGrid(&surface, m_grid, kRows + 1, m_columnWidths.data(), shownTitles, static_cast<int>(m_columnWidths.size()));
  surface.BltTo(&dc, 0, 0);
}

BOOL CDlgDataLinkSettingEdit::OnEraseBkgnd(CDC*) { return TRUE; }
