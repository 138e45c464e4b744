/*
 * Edits the channels of a history curve, a row for each, with item, range and colour. The
 * constructor copies the given curve data into a channel list, the table is filled from it, and OK
 * checks the table and rebuilds the list, from which BuildCurveData makes the block for the
 * caller. In dynamic mode two link records name the registers for maximum and minimum; they are
 * copied from the control, edited here and written back to it on OK. SetDynamicMode has to be
 * called before the dialog runs, because size, columns and link rows depend on it.
 */
#include "properties/DlgHistoryCurvesParams.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "controls/ControlHistoryCurve.h"
#include "devices/CommAddressRecord.h"
#include "devices/DeviceBase.h"
#include "editor/TavolexAppState.h"
#include "editor/settings/DlgSystemCtrlArea.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXCtrlList.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIEXImageLbl.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/ReportDialogParts.h"
#include "platform/ui/ButtonControl.h"
#include "platform/ui/Edit.h"
#include "project/DefaultAttributes.h"
#include "project/Project.h"
#include "properties/SystemConfigStrAttrDsp.h"

namespace {

constexpr UINT kHistoryCurvesParamsCaptionText = 650;
constexpr UINT kMaxLinkText = 651;
constexpr UINT kMinLinkText = 652;
constexpr UINT kSetText = 10105;
// These three texts are also the headings of their table columns, so a message about a wrong cell
// names the column as the person sees it.
constexpr UINT kMinValueText = 7810;
constexpr UINT kMaxValueText = 7811;
constexpr UINT kItemText = 7809;
constexpr UINT kInvalidDataText = 10930;
constexpr int kHistoryCurvesParamsMargin = 10;
constexpr int kHistoryCurvesParamsTableTop = 40;
constexpr int kHistoryCurvesParamsTableBottomGap = 55;
constexpr int kDynamicTableBottomGap = 135;
constexpr int kClickableColumns = 5;
constexpr int kLinkRowTopGap = 125;
constexpr int kLinkRowStep = 34;
constexpr int kLinkLabelWidth = 170;
constexpr int kLinkRowHeight = 26;
constexpr int kSetWidth = 80;
constexpr int kGap = 8;

int CurvesScale(int n) { return CParametersBase::GetInstance().Scale(n); }
CString CurvesText(UINT id) { return CLanguage::GetInstance().LoadText(id); }

// %g leaves out trailing zeros: 100.0 is shown as 100 and 0.5 stays 0.5.
CString RangeText(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  return CString(text);
}

// strtod gives 0 for text without a number, so empty or wrong cells have to be caught beforehand;
// OnOK does that with CheckNumberCells where the range can be edited.
double RangeOf(COM_GUI_EX::CGUIEXCtrlList& table, int row, int column) {
  CString text = table.GetItemText(row, column);
  text.Trim();
  return std::strtod(text.GetString(), nullptr);
}

tagCommAddressRecord ToAddress(const tagHistoryCurveLinkRegs& link) {
  tagCommAddressRecord record;
  record.kind = link.kind;
  record.port = link.port;
  record.station = link.station;
  record.type = link.registerType;
  record.index = link.address;
  // The link has one 32-bit field where the address record has two 16-bit ones: the low half is
  // the protocol id, the high half the padding. 0x00020005 becomes protocol 5 and padding 2.
  record.protocolId = static_cast<WORD>(link.reserved & 0xFFFF);
  record.padding = static_cast<WORD>(link.reserved >> 16);
  return record;
}

void FromAddress(const tagCommAddressRecord& record, tagHistoryCurveLinkRegs& link) {
  link.kind = record.kind;
  link.port = record.port;
  link.station = record.station;
  link.registerType = record.type;
  link.address = record.index;
  // The exact reverse of ToAddress, so a link passes through the picker without losing bits:
  // protocol 5 and padding 2 give 0x00020005 again. The cast before the shift keeps a padding of
  // 0x8000 or more out of the sign bit of an int.
  link.reserved = static_cast<DWORD>(record.protocolId) | static_cast<DWORD>(record.padding) << 16;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgHistoryCurvesParams, CTableDialogBase)
  ON_BN_CLICKED(CDlgHistoryCurvesParams::kAddId, OnAdd)
  ON_BN_CLICKED(CDlgHistoryCurvesParams::kRemoveId, OnRemove)
  ON_BN_CLICKED(CDlgHistoryCurvesParams::kResetId, OnReset)
  ON_BN_CLICKED(CDlgHistoryCurvesParams::kSetMaxId, OnSetMax)
  ON_BN_CLICKED(CDlgHistoryCurvesParams::kSetMinId, OnSetMin)
  ON_NOTIFY(NM_CLICK, CDlgHistoryCurvesParams::kTableId, OnTableClick)
END_MESSAGE_MAP()

CDlgHistoryCurvesParams::CDlgHistoryCurvesParams(const tagHistoryCurveData* data, CWnd* parent)
    : CTableDialogBase(parent, kWidth, kHeight), m_items(tagDataSavingItemLabels::OfCurrentProject()) {
  // Without data the channel list stays empty, and OnInitDialog then offers the default rows.
  if (!data) return;
  // The values follow the member order of tagChannel, with the maximum before the minimum. Both
  // are doubles, so exchanging them would still compile.
  for (const tagHistoryCurveEntry& entry : data->entries) m_channels.push_back({entry.nodeId, entry.colour, entry.max, entry.min});
}

CDlgHistoryCurvesParams::~CDlgHistoryCurvesParams() = default;

// A link record the control does not hold starts unset (kind 128, no port); a stored one of
// the record's size replaces it.
void CDlgHistoryCurvesParams::SetDynamicMode(CControlHistoryCurve* control, int mode) {
  // A mode other than 1, or a missing control, means the fixed range. In dynamic mode the control
  // is kept for OnOK and has to outlive the dialog.
  m_nMode = mode == 1 && control ? 1 : 0;
  if (m_nMode != 1) return;
  m_pControl = control;
  m_maxLink = tagHistoryCurveLinkRegs{};
  m_minLink = tagHistoryCurveLinkRegs{};
  tagHistoryCurveLinkRegs stored;
  if (control->GetDynamicMaxLinkRegs(stored)) m_maxLink = stored;
  if (control->GetDynamicMinLinkRegs(stored)) m_minLink = stored;
  SetPlaceSize(kWidth, kDynamicHeight);
}

int CDlgHistoryCurvesParams::GetCurrentRow() const { return m_pTable ? CurrentRowOf(*m_pTable, m_marker) : -1; }

BOOL CDlgHistoryCurvesParams::OnInitDialog() {
  CTableDialogBase::OnInitDialog();
  static constexpr tagSkinButton kButtons[] = {{kAddId, 603}, {kRemoveId, 604}, {kResetId, 605}};
  LayOut(kHistoryCurvesParamsCaptionText, kButtons, 3);
  CreateOkCancel();
  CreateChannelTable();
  if (m_nMode == 1) CreateLinkRows();
  for (const tagChannel& channel : m_channels) AppendRow(false, channel.id, channel.min, channel.max, channel.color);
  // Stored channels and offered rows are never mixed: the default rows appear just when there is
  // nothing stored.
  if (m_channels.empty()) AppendDefaultRows();
  m_marker = {};
  MakeCurrent(*m_pTable, m_marker, 0);
  return TRUE;
}

void CDlgHistoryCurvesParams::CreateChannelTable() {
  CRect client;
  GetClientRect(&client);
  // The dynamic mode ends the table 135 units above the bottom instead of 55, which makes room for
  // the two link rows.
  const int bottomGap = m_nMode == 1 ? kDynamicTableBottomGap : kHistoryCurvesParamsTableBottomGap;
  const CRect place(CurvesScale(kHistoryCurvesParamsMargin), CurvesScale(kHistoryCurvesParamsTableTop), client.right - CurvesScale(kHistoryCurvesParamsMargin),
                    client.bottom - CurvesScale(bottomGap));
  static constexpr COM_GUI_EX::tagReportColumn kColumns[] = {{0, 20, LVCFMT_LEFT, true},
                                                             {7809, 280, LVCFMT_LEFT, true},
                                                             {7810, 70, LVCFMT_LEFT, true},
                                                             {7811, 70, LVCFMT_LEFT, true},
                                                             {7708, 60, LVCFMT_LEFT, true}};
  m_pTable = std::make_unique<COM_GUI_EX::CGUIEXCtrlList>();
  CreateTable(*m_pTable, place, kTableId, kColumns, 5);
  m_pTable->SetColumnType(0, 3);
  m_pTable->SetColumnType(kItemColumn, 2);
  // With the dynamic axis the registers give the range: the cells only show the old one.
  const int rangeType = m_nMode == 1 ? 0 : 1;
  m_pTable->SetColumnType(kMinColumn, rangeType);
  m_pTable->SetColumnType(kMaxColumn, rangeType);
  m_pTable->SetColumnType(kColorColumn, 0);
  // Every row offers every item: they all go into the column's one list (key 0).
  for (const CString& label : m_items.labels) m_pTable->AddComboString(kItemColumn, label, 0);
}

void CDlgHistoryCurvesParams::CreateLinkRows() {
  CDesignManagement* design = CDesignManagement::GetInstance();
  CRect client;
  GetClientRect(&client);
  const int left = CurvesScale(kHistoryCurvesParamsMargin);
  const int right = client.right - CurvesScale(kHistoryCurvesParamsMargin);
  const int textLeft = left + CurvesScale(kLinkLabelWidth);
  const int setLeft = right - CurvesScale(kSetWidth);
  const UINT labelTexts[2] = {kMaxLinkText, kMinLinkText};
  const UINT setIds[2] = {kSetMaxId, kSetMinId};
  const UINT addressIds[2] = {kMaxAddressId, kMinAddressId};
  std::unique_ptr<CEdit>* addresses[2] = {&m_pMaxAddress, &m_pMinAddress};
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn>* buttons[2] = {&m_pSetMax, &m_pSetMin};
  for (int row = 0; row < 2; ++row) {
    // Row 0 starts 125 units above the bottom and row 1 starts 125 - 34 = 91 above it. At a height
    // of 26 they end at 99 and 65, so they keep clear of the table above, which ends at 135, and
    // of each other.
    const int top = client.bottom - CurvesScale(kLinkRowTopGap - kLinkRowStep * row);
    const int bottom = top + CurvesScale(kLinkRowHeight);
    m_linkLabels[row] = std::make_unique<COM_GUI_EX::CGUIEXImageLbl>();
    design->CreateLabel(m_linkLabels[row].get(), CRect(left, top, textLeft, bottom), CurvesText(labelTexts[row]), this,
                        COM_GUI_EX::GUIEX_ALIGN_LEFT);
    *addresses[row] = std::make_unique<CEdit>();
    design->CreateEdit(addresses[row]->get(), CRect(textLeft, top, setLeft - CurvesScale(kGap), bottom), addressIds[row],
                       this);
    (*addresses[row])->SetReadOnly(TRUE);
    *buttons[row] = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
    const CRect set(setLeft, top, right, bottom);
    (*buttons[row])->CreateText(CurvesText(kSetText), &set, this, setIds[row], nullptr, false);
    design->StyleButton(buttons[row]->get(), 0, 1);
  }
  ShowLinkText(m_maxLink, m_pMaxAddress.get());
  ShowLinkText(m_minLink, m_pMinAddress.get());
}

// The link's own port decides when it has a PLC. An unset link has a negative port and, like a
// port without a PLC, falls back to the PLC on the default COM port.
CPLCBase* CDlgHistoryCurvesParams::LinkPLC(CProject& project, const tagHistoryCurveLinkRegs& link) {
  CDeviceBase* device = project.GetDevice();
  if (link.port >= 0 && device && device->GetPLC(link.port)) return device->GetPLC(link.port);
  return project.GetPortPLC(CDefaultAttributes::GetInstance().GetCOMPort());
}

void CDlgHistoryCurvesParams::ShowLinkText(const tagHistoryCurveLinkRegs& link, CEdit* address) {
  if (!address) return;
  CString text;
  CProject* project = theApp.GetCurrentProject();
  const tagCommAddressRecord record = ToAddress(link);
  // An unset link, with negative port or kind, leaves the text empty, so the field is cleared and
  // does not keep an earlier address.
  if (project && link.kind >= 0 && link.port >= 0) FormatCommAddress(&record, LinkPLC(*project, link), text, 1);
  address->SetWindowText(text);
}

void CDlgHistoryCurvesParams::PickLink(tagHistoryCurveLinkRegs& link, UINT captionText, CEdit* address) {
  CProject* project = theApp.GetCurrentProject();
  if (!project || !project->GetDevice()) return;
  // A negative kind is replaced by a fresh unset record, so that the picker does not start from
  // it.
  if (link.kind < 0) link = tagHistoryCurveLinkRegs{};
  // The picker works on this copy, and the link takes it over after OK alone. The control is not
  // touched yet: that waits for this dialog's own OK.
  tagCommAddressRecord record = ToAddress(link);
  CDlgSystemCtrlArea picker(project->GetDevice(), LinkPLC(*project, link), &record, this);
  picker.SetCaption(CurvesText(captionText));
  if (picker.DoModal() != IDOK) return;
  FromAddress(record, link);
  ShowLinkText(link, address);
}

void CDlgHistoryCurvesParams::OnSetMax() { PickLink(m_maxLink, kMaxLinkText, m_pMaxAddress.get()); }
void CDlgHistoryCurvesParams::OnSetMin() { PickLink(m_minLink, kMinLinkText, m_pMinAddress.get()); }

// The empty flag, not an id of 0, says that the row has no item yet; the id is then not looked up.
void CDlgHistoryCurvesParams::AppendRow(bool empty, DWORD id, double min, double max, COLORREF color) {
  const int row = m_pTable->GetItemCount();
  m_pTable->InsertItem(row, "");
  m_pTable->SetCellImage(row, 0, kMarkerOtherImage);
  m_pTable->SetItemText(row, kItemColumn, empty ? CString() : m_items.LabelOf(id));
  m_pTable->SetItemText(row, kMinColumn, RangeText(min));
  m_pTable->SetItemText(row, kMaxColumn, RangeText(max));
  if (m_nMode == 1) {
    m_pTable->SetCellBkColor(row, kMinColumn, kReadOnlyRange);
    m_pTable->SetCellBkColor(row, kMaxColumn, kReadOnlyRange);
  }
  // Colour 0 stands for none given, and the default colour for that row number takes its place.
  // Rows from Add and the default rows rely on this.
  m_pTable->SetCellBkColor(row, kColorColumn, color ? color : GetCurveDefaultColor(row));
}

// The rows offered when there is no channel: OK passes over those left without an item.
void CDlgHistoryCurvesParams::AppendDefaultRows() {
  for (int i = 0; i < kDefaultRows; ++i) {
    AppendRow(true, 0, 0, 100, 0);
    // The mark separates rows the dialog offered from those the person added or that held a
    // channel. FirstRowWithoutItem lets a marked row without an item pass and refuses an unmarked
    // one, so OnAdd must not set it.
    m_pTable->SetItemData(m_pTable->GetItemCount() - 1, kOfferedRow);
  }
}

void CDlgHistoryCurvesParams::AddDefaultRows() {
  AppendDefaultRows();
  // The rows the marker pointed to have been deleted by the caller, so it is reset before row 0
  // becomes current.
  m_marker = {};
  MakeCurrent(*m_pTable, m_marker, 0);
}

void CDlgHistoryCurvesParams::OnAdd() {
  AppendRow(true, 0, 0, 100, 0);
  MakeCurrent(*m_pTable, m_marker, m_pTable->GetItemCount() - 1);
  m_pTable->HideEditors();
  RepaintTableStrips(*m_pTable);
}

void CDlgHistoryCurvesParams::OnRemove() { RemoveCurrentRow(*m_pTable, m_marker); }

// Replaces the rows alone: the register links keep their values, and the channel list is not
// rebuilt until OK, so Cancel still undoes a reset.
void CDlgHistoryCurvesParams::OnReset() {
  m_pTable->DeleteAllItems();
  AddDefaultRows();
  RepaintTableStrips(*m_pTable);
}

void CDlgHistoryCurvesParams::OnTableClick(NMHDR* header, LRESULT* result) {
  if (result) *result = 0;
  const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(header);
  if (!click || !IsClickOnCell(*m_pTable, click->iItem, click->iSubItem, kClickableColumns)) return;
  MakeCurrent(*m_pTable, m_marker, click->iItem);
  if (click->iSubItem == kColorColumn) {
    // The colour is stored as the cell's background, and OnOK reads it back from there.
    PickCellColour(*m_pTable, click->iItem, kColorColumn);
  } else if (m_nMode == 1 && (click->iSubItem == kMinColumn || click->iSubItem == kMaxColumn)) {
    m_pTable->SetFocus();
  }
}

// Two items of one label: the later one is the channel's, as the drop-down list cannot tell
// them apart.
void CDlgHistoryCurvesParams::OnOK() {
  // Open editors are closed first, so the checks and the reading below work on the cells
  // themselves.
  m_pTable->HideEditors();
  // With the dynamic axis the range cells only show the old range; they are not read.
  static constexpr tagNumberColumn kRangeColumns[] = {{kMinColumn, kMinValueText, false},
                                                      {kMaxColumn, kMaxValueText, false}};
  if (m_nMode != 1 && !CheckNumberCells(*m_pTable, kRangeColumns, static_cast<int>(std::size(kRangeColumns)))) return;
  // Both checks come before the channel list is cleared, so a refused OK leaves list, table and
  // control as they were and the dialog open.
  if (const int row = FirstRowWithoutItem(); row >= 0) {
    RefuseRowWithoutItem(row);
    return;
  }
  m_channels.clear();
  for (int row = 0; row < m_pTable->GetItemCount(); ++row) {
    const int item = ItemOfRow(row);
    // Just offered rows can get here without an item, as the check above has refused the others.
    // If all rows are such, the list ends up empty.
    if (item < 0) continue;
    // The range comes from the cells in both modes, so with the dynamic axis the range shown there
    // goes back into the channel.
    m_channels.push_back({m_items.ids[static_cast<std::size_t>(item)], m_pTable->GetCellBkColor(row, kColorColumn),
                          RangeOf(*m_pTable, row, kMaxColumn), RangeOf(*m_pTable, row, kMinColumn)});
  }
  m_pTable->DeleteAllItems();
  // The links go straight into the control here, while the channels reach the caller through
  // BuildCurveData. A caller that accepts the dialog therefore has to store just the channels.
  if (m_nMode == 1 && m_pControl) {
    m_pControl->SetDynamicMaxLinkRegs(m_maxLink);
    m_pControl->SetDynamicMinLinkRegs(m_minLink);
  }
  EndDialog(IDOK);
}

int CDlgHistoryCurvesParams::ItemOfRow(int row) const {
  CString label = m_pTable->GetItemText(row, kItemColumn);
  label.Trim();
  // A label of blanks alone counts as no item, since it is trimmed first.
  return label.IsEmpty() ? -1 : m_items.LastWithLabel(label);
}

// A row that names no item would not be a channel. One the person added, or one that held a
// channel, is never dropped unseen: the person chooses its item or removes the row. The rows
// offered when there was no channel are passed over while they name no item.
int CDlgHistoryCurvesParams::FirstRowWithoutItem() const {
  for (int row = 0; row < m_pTable->GetItemCount(); ++row)
    if (ItemOfRow(row) < 0 && m_pTable->GetItemData(row) != kOfferedRow) return row;
  return -1;
}

void CDlgHistoryCurvesParams::RefuseRowWithoutItem(int row) {
  CLanguage& language = CLanguage::GetInstance();
  CString message;
  message.Format(language.LoadText(kInvalidDataText), language.LoadText(kItemText));
  AfxMessageBox(message, MB_OK);
  // Current, so that Remove takes it away; the item's list opens on it.
  MakeCurrent(*m_pTable, m_marker, row);
  m_pTable->EditCell(row, kItemColumn);
}

void CDlgHistoryCurvesParams::OnCancel() {
  // Links picked in the meantime are dropped with the dialog, because the control was never given
  // them.
  if (m_pTable) m_pTable->DeleteAllItems();
  EndDialog(IDCANCEL);
}

// The block belongs to the dialog and is freed by the next call or with the dialog, so the caller
// has to copy what it keeps. Null means that there are no channels. After Cancel the list still
// holds what the constructor read, so the result would describe the old channels.
const tagHistoryCurveData* CDlgHistoryCurvesParams::BuildCurveData() {
  m_pBuilt.reset();
  if (m_channels.empty()) return nullptr;
  m_pBuilt = std::make_unique<tagHistoryCurveData>();
  for (const tagChannel& channel : m_channels) {
    tagHistoryCurveEntry entry;
    entry.nodeId = channel.id;
    entry.colour = channel.color;
    entry.max = channel.max;
    entry.min = channel.min;
    m_pBuilt->entries.push_back(entry);
  }
  return m_pBuilt.get();
}
