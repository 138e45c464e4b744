/*
 * Lets the person edit the channels of a curve control in a table, one row per channel, and packs
 * the result into the control's binary curve block. The constructor unpacks a stored block into
 * m_channels, opening the dialog turns those into table rows, and OK reads the rows back once its
 * checks pass; BuildCurveData then writes m_channels out. While the dialog is open the table is
 * the working copy, so adding, removing and resetting touch rows and not m_channels. The label
 * position and the show-label flag go straight to their members instead.
 */
#include "properties/DlgCurvesParams.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "controls/ControlCurve.h"
#include "controls/CurveRecords.h"
#include "devices/DeviceBase.h"
#include "devices/plc/PLCBase.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/common/UiScale.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXCtrlList.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIEXImageLbl.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/ReportDialogParts.h"
#include "platform/ui/ButtonControl.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ComboBoxControl.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/Display.h"
#include "project/DefaultAttributes.h"
#include "project/ScreenBase.h"
#include "properties/NumberVarTypeDspF.h"

namespace {

constexpr UINT kChannelsCaptionText = 650;
constexpr UINT kChannelPortNameText = 10114;
constexpr UINT kChannelLabelPosText = 7712;
constexpr UINT kChannelDisplayLabelText = 7711;
constexpr UINT kChannelDownText = 7713;
constexpr UINT kChannelUpText = 7714;
// Ports count from 0, so 0 to 2 have a name; AppendRow leaves the port cell blank for a higher
// stored port, and OK then asks for it.
constexpr int kChannelPorts = 3;
constexpr int kChannelVarTypes = 8;
// Layout values from here to the check box size are unscaled and pass through ScaledUi at use. The
// gaps count up from the client's bottom: the table ends 120 above it, the label position row
// starts at 110, and the check box row below that ends at 110 - 2 * 25 = 60.
constexpr int kChannelMargin = 10;
constexpr int kChannelTableTop = 40;
constexpr int kChannelTableBottomGap = 120;
constexpr int kChannelLabelRowBottomGap = 110;
constexpr int kChannelLabelRowHeight = 25;
constexpr int kChannelLabelPosLeft = 35;
constexpr int kChannelLabelPosWidth = 65;
constexpr int kChannelLabelPosListLeft = 100;
constexpr int kChannelLabelPosListWidth = 120;
constexpr int kChannelLabelPosListHeight = 24;
constexpr int kChannelCheckBoxSize = 20;
constexpr int kChannelClickableColumns = 9;
// The address column is 2 pixels wider than the desktop's for its caption in the interface
// face; the name column gives them.
constexpr int kFixedChannelColumnsWidth = 20 + 60 + 50 + 120 + 70 + 72 + 70 + 70 + 60;
constexpr double kChannelDefaultMin = 0.0;
constexpr double kChannelDefaultMax = 100.0;

CString ChannelText(UINT id) { return CLanguage::GetInstance().LoadText(id); }

CString ChannelNumberText(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return CString(text);
}
// Takes a long long so that a DWORD address above 2147483647 prints as a positive number. The
// longest value, a sign and 19 digits, fits the buffer.
CString ChannelIntegerText(long long value) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld", value);
  return CString(text);
}

// The text counts ports from 1 while the channel stores them from 0: port 0 is shown with the
// number 1. ReadRow subtracts the 1 again.
CString ChannelPortName(int port) {
  CString name;
  name.Format(ChannelText(kChannelPortNameText), port + 1);
  return name;
}

// Names compare without their surrounding blanks: a list's text may carry a trailing blank
// ("Float ") that the cell read back trimmed does not.
int IndexOfChannelName(const std::vector<CString>& names, const CString& name) {
  // Both sides are trimmed as copies, so the list keeps its own text. With two equal names the
  // first index wins, and an unknown name gives -1.
  CString wanted = name;
  wanted.Trim();
  for (std::size_t i = 0; i < names.size(); ++i) {
    CString offered = names[i];
    offered.Trim();
    if (offered == wanted) return static_cast<int>(i);
  }
  return -1;
}

// The type names of port 0's PLC, its pseudo type last, as every channel's list offers them:
// the channel's port only says where the value is read, not which list names its area.
std::vector<CString> PortZeroTypeNames(CControlCurve* control, bool coils) {
  std::vector<CString> names;
  // A missing control, screen, device or PLC ends in an empty list, not an error. AppendRow then
  // finds no name for the data type and leaves its cell blank.
  CScreenBase* screen = control ? control->GetOwnerScreen() : nullptr;
  CDeviceBase* device = screen ? screen->GetDevice() : nullptr;
  CPLCBase* plc = device ? device->GetPLC(0) : nullptr;
  if (!plc) return names;
  // One entry more than the PLC's own count makes room for the pseudo type. The four buffers share
  // this size, which is also passed as the limit of the call.
  const int count = (coils ? plc->GetCoilTypeCount() : plc->GetRegisterTypeCount()) + 1;
  std::vector<int> codes(static_cast<std::size_t>(count)), extraA(codes.size()), extraB(codes.size());
  std::vector<char[tagPLCTypeEntry::kNameSize]> table(codes.size());
  const int filled = coils ? plc->GetCoilTypes(codes.data(), table.data(), extraA.data(), extraB.data(), count)
                           : plc->GetRegisterTypes(codes.data(), table.data(), extraA.data(), extraB.data(), count);
  // Reads as many names as the call reports filled, which may be fewer than the room made. A
  // name's position here is the number that a channel stores as its data type.
  for (int i = 0; i < filled; ++i) names.emplace_back(table[static_cast<std::size_t>(i)]);
  return names;
}

// A cell holding nothing but blanks comes back empty, so the checks before OK treat it as not
// filled in.
CString TrimmedChannelCell(COM_GUI_EX::CGUIEXCtrlList& table, int row, int column) {
  CString text = table.GetItemText(row, column);
  text.Trim();
  return text;
}

constexpr UINT kChannelInvalidDataText = 10930;
constexpr UINT kChannelStationText = 7738;
constexpr UINT kChannelAddressText = 7707;
constexpr UINT kChannelMinText = 7810;
constexpr UINT kChannelMaxText = 7811;
constexpr long kChannelLargestStation = 255;
// The titles of the columns a channel needs, port to maximum, for the message naming the one
// left empty.
constexpr UINT kNeededColumnTexts[] = {7709, 7738, 7715, 7706, 7707, 7810, 7811};

// The first row whose station the channel's byte cannot hold, -1 when none: it is refused,
// not stored as its low byte.
int RowWithStationOutOfRange(COM_GUI_EX::CGUIEXCtrlList& table, int stationColumn) {
  for (int row = 0; row < table.GetItemCount(); ++row) {
    const CString text = TrimmedChannelCell(table, row, stationColumn);
    // An empty station is left to FirstIncompleteRow, whose message names the missing column.
    if (text.IsEmpty()) continue;
    // The range is tested on the long, before the value is narrowed. As a byte, 300 would become
    // 44 and pass for a proper station.
    const long station = std::strtol(text.GetString(), nullptr, 10);
    if (station < 0 || station > kChannelLargestStation) return row;
  }
  return -1;
}

}  // namespace

// The ids of the three push buttons are the ones OnInitDialog hands to LayOut; the list, the check
// box and the label position list get theirs in CreateTable and CreateLabelControls.
BEGIN_MESSAGE_MAP(CDlgCurvesParams, CTableDialogBase)
  ON_BN_CLICKED(CDlgCurvesParams::kAddId, OnAdd)
  ON_BN_CLICKED(CDlgCurvesParams::kRemoveId, OnRemove)
  ON_BN_CLICKED(CDlgCurvesParams::kResetId, OnReset)
  ON_BN_CLICKED(CDlgCurvesParams::kDisplayLabelId, OnDisplayLabel)
  ON_CBN_SELCHANGE(CDlgCurvesParams::kLabelPosId, OnLabelPos)
  ON_NOTIFY(NM_CLICK, CDlgCurvesParams::kTableId, OnTableClick)
  ON_MESSAGE(COM_GUI_EX::UWM_LIST_CELL_CHANGED, OnCellChanged)
END_MESSAGE_MAP()

CDlgCurvesParams::CDlgCurvesParams(CControlCurve* control, const tagCurveData* data, CWnd* parent)
    : CTableDialogBase(parent, kWidth, kHeight), m_pControl(control) {
  // Without a stored block m_channels stays empty and the two label settings keep their initial
  // values; OnInitDialog then offers default rows.
  if (data) {
    m_nDisplayLabel = data->displayLabel;
    m_nLabelPos = data->labelPos;
    for (const tagCurveChannel& stored : data->channels) {
      tagChannel channel;
      channel.port = static_cast<BYTE>(stored.port);
      channel.station = static_cast<BYTE>(stored.station);
      channel.dataType = static_cast<BYTE>(stored.dataType);
      channel.varType = static_cast<BYTE>(stored.varType);
      channel.address = stored.address;
      channel.minValue = stored.minValue;
      channel.maxValue = stored.maxValue;
      channel.colour = stored.colour;
      // The length is capped at the field's size, so a stored name that fills the field without a
      // terminating zero is not read past its end.
      channel.name = CString(stored.name, static_cast<int>(strnlen(stored.name, tagCurveChannel::kNameSize)));
      m_channels.push_back(channel);
    }
  }
  // The names are gathered before any window exists, because the rows, the combo lists and the
  // reading back look them up. Registers and coils are kept apart since a data type number means a
  // position in one of the two, chosen by the variable type.
  m_registerNames = PortZeroTypeNames(control, false);
  m_coilNames = PortZeroTypeNames(control, true);
  CStringArray types;
  CNumberVarTypeDspF::GetInstance()->AddTypeTexts(types, 1);
  // The position in this list is the variable type's number: AppendRow indexes it with varType,
  // and ReadRow turns the name back into that index.
  for (int i = 0; i < types.GetSize(); ++i) m_varTypeNames.push_back(types[i]);
}

CDlgCurvesParams::~CDlgCurvesParams() = default;

// Before the table has been made there is no current row, which is reported as -1.
int CDlgCurvesParams::GetCurrentRow() const { return m_pTable ? CurrentRowOf(*m_pTable, m_marker) : -1; }

BOOL CDlgCurvesParams::OnInitDialog() {
  CTableDialogBase::OnInitDialog();
  static constexpr tagSkinButton kButtons[] = {{kAddId, 603}, {kRemoveId, 604}, {kResetId, 605}};
  LayOut(kChannelsCaptionText, kButtons, 3);
  // The table has to exist before rows are appended, and the rows before one is made current.
  CreateOkCancel();
  CreateTable();
  CreateLabelControls();
  for (const tagChannel& channel : m_channels) AppendRow(channel);
  // Default rows go into the table and not into m_channels, so they become channels when OK reads
  // them; after Cancel m_channels is still empty.
  if (m_channels.empty()) AddDefaultChannels();
  m_marker = {};
  MakeCurrent(*m_pTable, m_marker, 0);
  return TRUE;
}

void CDlgCurvesParams::CreateTable() {
  CRect client;
  GetClientRect(&client);
  const int margin = ScaledUi(kChannelMargin);
  const CRect place(margin, ScaledUi(kChannelTableTop), client.right - margin,
                    client.bottom - ScaledUi(kChannelTableBottomGap));
  // The name takes what the fixed columns leave (the scroll bar's width aside).
  const int nameWidth = std::max(ScaledUi(40), place.Width() - ScaledUi(kFixedChannelColumnsWidth) -
                                                             GetSystemMetrics(SM_CXVSCROLL) - ScaledUi(4));
  // The nine widths before the name must add up to kFixedChannelColumnsWidth, here 592, or the
  // name column gets the wrong remainder. A changed or added column needs both places edited. The
  // name's width is already scaled, unlike the others, hence its false. The order has to match the
  // column constants.
  const std::array<COM_GUI_EX::tagReportColumn, 10> columns{{{0, 20, LVCFMT_LEFT, true},
                                                             {7709, 60, LVCFMT_LEFT, true},
                                                             {7738, 50, LVCFMT_LEFT, true},
                                                             {7715, 120, LVCFMT_LEFT, true},  // "Unsigned Double Word"
                                                             {7706, 70, LVCFMT_LEFT, true},
                                                             {7707, 72, LVCFMT_LEFT, true},
                                                             {7810, 70, LVCFMT_LEFT, true},
                                                             {7811, 70, LVCFMT_LEFT, true},
                                                             {7708, 60, LVCFMT_LEFT, true},
                                                             {7705, nameWidth, LVCFMT_LEFT, false}}};
  m_pTable = std::make_unique<COM_GUI_EX::CGUIEXCtrlList>();
  CTableDialogBase::CreateTable(*m_pTable, place, kTableId, columns.data(), static_cast<int>(columns.size()));
  // One entry per column, in the order of the titles above; a column that moves there has to move
  // here too.
  const int types[10] = {3, 2, 1, 2, 2, 1, 1, 1, 0, 6};
  for (int column = 0; column < 10; ++column) m_pTable->SetColumnType(column, types[column]);
  // Without a control there is no PLC to name areas after, and nothing to choose from.
  if (!m_pControl) return;
  // The last argument picks one of a column's lists. Ports and variable types have just list 0;
  // the data type column keeps registers in list 0 and coils in list 1, and SetCellComboList
  // switches a single cell between them.
  for (int port = 0; port < kChannelPorts; ++port) m_pTable->AddComboString(kPortColumn, ChannelPortName(port), 0);
  for (const CString& name : m_varTypeNames) m_pTable->AddComboString(kVarTypeColumn, name, 0);
  for (const CString& name : m_registerNames) m_pTable->AddComboString(kDataTypeColumn, name, 0);
  for (const CString& name : m_coilNames) m_pTable->AddComboString(kDataTypeColumn, name, 1);
}

void CDlgCurvesParams::CreateLabelControls() {
  CDesignManagement* design = CDesignManagement::GetInstance();
  CRect client;
  GetClientRect(&client);
  const int top = client.bottom - ScaledUi(kChannelLabelRowBottomGap);
  const int rowHeight = ScaledUi(kChannelLabelRowHeight);
  m_pLabelPosLabel = std::make_unique<COM_GUI_EX::CGUIEXImageLbl>();
  const int labelLeft = ScaledUi(kChannelLabelPosLeft);
  design->CreateLabel(m_pLabelPosLabel.get(), CRect(labelLeft, top, labelLeft + ScaledUi(kChannelLabelPosWidth), top + rowHeight),
                      ChannelText(kChannelLabelPosText), this, COM_GUI_EX::GUIEX_ALIGN_LEFT);
  m_pLabelPos = std::make_unique<CComboBox>();
  const int listLeft = ScaledUi(kChannelLabelPosListLeft);
  const int listTop = top + (rowHeight - ScaledUi(kChannelLabelPosListHeight)) / 2;
  // The height given to a drop-down list covers its opened part, so 120 is room for the choices
  // and not the height of the closed box.
  m_pLabelPos->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL,
                      CRect(listLeft, listTop, listLeft + ScaledUi(kChannelLabelPosListWidth), listTop + ScaledUi(120)),
                      this, kLabelPosId);
  design->ApplyFont(m_pLabelPos.get(), 0);
  // The order matters: m_nLabelPos is the index in this list, so down is 0 and up is 1.
  m_pLabelPos->AddString(ChannelText(kChannelDownText));
  m_pLabelPos->AddString(ChannelText(kChannelUpText));
  m_pLabelPos->SetCurSel(static_cast<int>(m_nLabelPos));

  // Centres the box in the second row: unscaled, (25 - 20) / 2 puts it 2 pixels below the row's
  // top. The caption beside it takes the full row height.
  const int checkTop = top + rowHeight + (rowHeight - ScaledUi(kChannelCheckBoxSize)) / 2;
  m_pDisplayLabel = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
  design->CreateRoundCheckBox(m_pDisplayLabel.get(),
                              CRect(labelLeft, checkTop, labelLeft + ScaledUi(kChannelCheckBoxSize), checkTop + ScaledUi(kChannelCheckBoxSize)),
                              kDisplayLabelId, this);
  m_pDisplayLabelLabel = std::make_unique<COM_GUI_EX::CGUIEXImageLbl>();
  const int textLeft = labelLeft + ScaledUi(kChannelCheckBoxSize + 4);
  design->CreateLabel(m_pDisplayLabelLabel.get(),
                      CRect(textLeft, top + rowHeight, textLeft + ScaledUi(150), top + 2 * rowHeight),
                      ChannelText(kChannelDisplayLabelText), this, COM_GUI_EX::GUIEX_ALIGN_LEFT);
  ShowDisplayLabel();
}

void CDlgCurvesParams::ShowDisplayLabel() {
  CDesignManagement* design = CDesignManagement::GetInstance();
  // A stored flag other than 0 shows as checked; a click later reduces it to 0 or 1.
  if (m_nDisplayLabel) design->ShowChecked(m_pDisplayLabel.get());
  else design->ShowUnchecked(m_pDisplayLabel.get());
  m_pDisplayLabel->Invalidate();
}

CDlgCurvesParams::tagChannel CDlgCurvesParams::DefaultChannel() const {
  tagChannel channel;
  CScreenBase* screen = m_pControl ? m_pControl->GetOwnerScreen() : nullptr;
  if (screen) {
    // The port comes first because the default register type depends on it, and the first address
    // depends on both.
    channel.port = static_cast<BYTE>(screen->GetSysParam16());
    channel.station = static_cast<BYTE>(screen->GetSysParam17());
    channel.dataType = static_cast<BYTE>(screen->GetPortDefaultRegisterType(channel.port));
    // 0 is no address on a PLC whose registers start at 1 or 40001.
    channel.address = static_cast<DWORD>(screen->GetPortFirstRegisterAddress(channel.port, channel.dataType));
  } else {
    // With no screen to ask, the station comes from the default attributes, while port, data type
    // and address keep the initial values of tagChannel.
    channel.station = static_cast<BYTE>(CDefaultAttributes::GetInstance().GetPLCStation());
  }
  // A word type keeps the data type a register number, matching the register type asked for above.
  channel.varType = kSignedWordVarType;
  // A new channel plots the range a word channel gets when an older block is upgraded.
  channel.minValue = kChannelDefaultMin;
  channel.maxValue = kChannelDefaultMax;
  return channel;
}

// Turns a channel into a new last row. A port, variable type or data type with no name gives an
// empty cell instead of a guess, and OK will not accept the row until that cell is filled.
void CDlgCurvesParams::AppendRow(const tagChannel& channel) {
  const int row = m_pTable->GetItemCount();
  m_pTable->InsertItem(row, "");
  m_pTable->SetCellImage(row, 0, kMarkerOtherImage);
  // The item data remembers the variable type the row's data type list belongs to. OnCellChanged
  // compares against it to tell a new type from the same one chosen again.
  m_pTable->SetItemData(row, channel.varType);
  m_pTable->SetItemText(row, kPortColumn, channel.port < kChannelPorts ? ChannelPortName(channel.port) : CString());
  m_pTable->SetItemText(row, kStationColumn, ChannelIntegerText(channel.station));
  m_pTable->SetItemText(row, kVarTypeColumn,
                        channel.varType < kChannelVarTypes && channel.varType < m_varTypeNames.size() ? m_varTypeNames[channel.varType] : CString());
  const bool bit = channel.varType == kBitVarType;
  const std::vector<CString>& names = bit ? m_coilNames : m_registerNames;
  // New rows offer registers, list 0, so a bit channel has to be switched to the coil list.
  if (bit) m_pTable->SetCellComboList(row, kDataTypeColumn, 1);
  m_pTable->SetItemText(row, kDataTypeColumn, channel.dataType < names.size() ? names[channel.dataType] : CString());
  // 0xFFFFFFFF stands for no address and shows as an empty cell, which OK asks to have filled.
  if (channel.address != 0xFFFFFFFFu) m_pTable->SetItemText(row, kAddressColumn, ChannelIntegerText(channel.address));
  m_pTable->SetItemText(row, kMinColumn, ChannelNumberText("%g", channel.minValue));
  m_pTable->SetItemText(row, kMaxColumn, ChannelNumberText("%g", channel.maxValue));
  // A stored colour of 0 means none was chosen, and the row's position picks a default. ReadRow
  // takes the cell's colour back, so that default is stored as an explicit colour after OK.
  m_pTable->SetCellBkColor(row, kColourColumn, channel.colour ? channel.colour : GetCurveDefaultColor(row));
  m_pTable->SetItemText(row, kNameColumn, channel.name);
}

void CDlgCurvesParams::AddDefaultChannels() {
  for (int i = 0; i < kDefaultChannels; ++i) AppendRow(DefaultChannel());
}

void CDlgCurvesParams::OnAdd() {
  AppendRow(DefaultChannel());
  MakeCurrent(*m_pTable, m_marker, m_pTable->GetItemCount() - 1);
  m_pTable->HideEditors();
  RepaintTableStrips(*m_pTable);
}

void CDlgCurvesParams::OnRemove() {
  const int current = CurrentRowOf(*m_pTable, m_marker);
  if (current < 0) return;
  // The marker is moved off the row before it is deleted, and the editors are closed while their
  // row still exists.
  MakeCurrent(*m_pTable, m_marker, 0);
  m_pTable->HideEditors();
  m_pTable->DeleteItem(current);
  m_pTable->SetSelectionMark(0);
  // Row 0 carries the marker, also when it is the row that moved up into place.
  MakeCurrent(*m_pTable, m_marker, 0);
  RepaintTableStrips(*m_pTable);
}

void CDlgCurvesParams::OnReset() {
  m_pTable->HideEditors();
  m_pTable->DeleteAllItems();
  AddDefaultChannels();
  // The old marker refers to rows that are gone, so it is cleared before row 0 gets it. The label
  // settings are not reset.
  m_marker = {};
  MakeCurrent(*m_pTable, m_marker, 0);
  RepaintTableStrips(*m_pTable);
}

void CDlgCurvesParams::OnDisplayLabel() {
  m_nDisplayLabel = m_nDisplayLabel ? 0 : 1;
  ShowDisplayLabel();
}

void CDlgCurvesParams::OnLabelPos() {
  const int selected = m_pLabelPos->GetCurSel();
  // With nothing selected the index is negative, and the earlier position is kept.
  if (selected >= 0) m_nLabelPos = static_cast<DWORD>(selected);
}

void CDlgCurvesParams::OnTableClick(NMHDR* header, LRESULT* result) {
  if (result) *result = 0;
  const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(header);
  if (!click || !IsClickOnCell(*m_pTable, click->iItem, click->iSubItem, kChannelClickableColumns)) return;
  MakeCurrent(*m_pTable, m_marker, click->iItem);
  if (click->iSubItem == kColourColumn) PickCellColour(*m_pTable, click->iItem, kColourColumn);
}

// Searches the list that belongs to the variable type, coils for a bit and registers otherwise. A
// name that is not there gives 0, the first entry, so callers get no sign of a miss.
int CDlgCurvesParams::DataTypeIndex(int varType, const CString& name) const {
  const int index = IndexOfChannelName(varType == kBitVarType ? m_coilNames : m_registerNames, name);
  return index < 0 ? 0 : index;
}

// A new variable type keeps the data type of the same name in the other list when it has
// one, else its first.
LRESULT CDlgCurvesParams::OnCellChanged(WPARAM wParam, LPARAM lParam) {
  // The message carries the row in wParam and the column in lParam; changes outside the variable
  // type column need no follow-up.
  const int row = static_cast<int>(wParam);
  if (static_cast<int>(lParam) != kVarTypeColumn || row < 0 || row >= m_pTable->GetItemCount()) return 0;
  const int varType = IndexOfChannelName(m_varTypeNames, m_pTable->GetItemText(row, kVarTypeColumn));
  // An unknown name leaves the row as it is for OK to refuse, and choosing the same type again
  // must not disturb the data type.
  if (varType < 0 || static_cast<DWORD_PTR>(varType) == m_pTable->GetItemData(row)) return 0;
  const bool bit = varType == kBitVarType;
  const std::vector<CString>& names = bit ? m_coilNames : m_registerNames;
  const int index = DataTypeIndex(varType, m_pTable->GetItemText(row, kDataTypeColumn));
  m_pTable->SetCellComboList(row, kDataTypeColumn, bit ? 1 : 0);
  // Between two word types the list is the same, so the name is found again and stays. From a word
  // type to bit, a register name with no coil of that name gives index 0, the first coil. An empty
  // list leaves the cell blank.
  m_pTable->SetItemText(row, kDataTypeColumn, static_cast<std::size_t>(index) < names.size() ? names[index] : CString());
  m_pTable->RedrawItem(row);
  m_pTable->SetItemData(row, static_cast<DWORD_PTR>(varType));
  return 0;
}

// Returns the first row ReadRow would refuse and puts the column at fault in the parameter, for
// the message and the editor. Its conditions have to stay the same as ReadRow's: OnOK skips a
// refused row without a word and relies on this check having stopped it. When the result is -1 the
// column means nothing.
int CDlgCurvesParams::FirstIncompleteRow(int& column) const {
  for (int row = 0; row < m_pTable->GetItemCount(); ++row) {
    for (column = kPortColumn; column <= kMaxColumn; ++column)
      if (TrimmedChannelCell(*m_pTable, row, column).IsEmpty()) return row;
    column = kVarTypeColumn;
    // A filled cell can still hold a text that names no variable type, which ReadRow also refuses.
    if (IndexOfChannelName(m_varTypeNames, m_pTable->GetItemText(row, kVarTypeColumn)) < 0) return row;
  }
  return -1;
}

// A row with an empty cell among port to maximum is not a channel.
bool CDlgCurvesParams::ReadRow(int row, tagChannel& channel) const {
  CString cells[kMaxColumn + 1];
  for (int column = kPortColumn; column <= kMaxColumn; ++column) {
    cells[column] = TrimmedChannelCell(*m_pTable, row, column);
    if (cells[column].IsEmpty()) return false;
  }
  const int varType = IndexOfChannelName(m_varTypeNames, cells[kVarTypeColumn]);
  if (varType < 0) return false;
  // Skips three characters before reading the number, so the port text must have its number after
  // a prefix of that length. For port 1 the text ends in 2, and 2 - 1 gives 1 back. The min keeps
  // a shorter text from being read past its end.
  channel.port = static_cast<BYTE>(std::atoi(cells[kPortColumn].GetString() + std::min(3, cells[kPortColumn].GetLength())) - 1);
  // The narrowing loses nothing, because OnOK has already refused stations outside 0 to 255.
  channel.station = static_cast<BYTE>(std::atoi(cells[kStationColumn].GetString()));
  channel.varType = static_cast<BYTE>(varType);
  channel.dataType = static_cast<BYTE>(DataTypeIndex(varType, cells[kDataTypeColumn]));
  // Read as 64 bits because a long has 32 on Windows: strtol would cap 3000000000 at 2147483647,
  // though a DWORD can hold it.
  channel.address = static_cast<DWORD>(std::strtoll(cells[kAddressColumn].GetString(), nullptr, 10));
  channel.minValue = std::strtod(cells[kMinColumn].GetString(), nullptr);
  channel.maxValue = std::strtod(cells[kMaxColumn].GetString(), nullptr);
  channel.colour = m_pTable->GetCellBkColor(row, kColourColumn);
  channel.name = m_pTable->GetItemText(row, kNameColumn);
  return true;
}

void CDlgCurvesParams::OnOK() {
  // The editors are closed first so that the checks and the reading below work on the table's
  // cells alone.
  m_pTable->HideEditors();
  static constexpr tagNumberColumn kNumberColumns[] = {{kStationColumn, kChannelStationText, true},
                                                       {kAddressColumn, kChannelAddressText, true},
                                                       {kMinColumn, kChannelMinText, false},
                                                       {kMaxColumn, kChannelMaxText, false}};
  if (!CheckNumberCells(*m_pTable, kNumberColumns, static_cast<int>(std::size(kNumberColumns)))) return;
  // A failed check puts the editor on the cell in question and returns with the dialog open;
  // m_channels stays unchanged until the checks have passed.
  if (const int row = RowWithStationOutOfRange(*m_pTable, kStationColumn); row >= 0) {
    CString message;
    message.Format(CLanguage::GetInstance().LoadText(kChannelInvalidDataText),
                   CLanguage::GetInstance().LoadText(kChannelStationText));
    AfxMessageBox(message, MB_OK);
    m_pTable->EditCell(row, kStationColumn);
    return;
  }
  // A row that cannot be read whole is never dropped unseen: the person fills its cell or
  // removes the row.
  int column = 0;
  if (const int row = FirstIncompleteRow(column); row >= 0) {
    CString message;
    // The titles start at the port column, so the column's distance from it is the index: the
    // maximum is six columns further and takes the last of the seven titles.
    message.Format(CLanguage::GetInstance().LoadText(kChannelInvalidDataText),
                   CLanguage::GetInstance().LoadText(kNeededColumnTexts[column - kPortColumn]));
    AfxMessageBox(message, MB_OK);
    m_pTable->EditCell(row, column);
    return;
  }
  m_channels.clear();
  for (int row = 0; row < m_pTable->GetItemCount(); ++row) {
    tagChannel channel;
    if (ReadRow(row, channel)) m_channels.push_back(channel);
  }
  // The rows go after they have been read into m_channels, which BuildCurveData uses, so the block
  // can be built once the dialog has closed.
  m_pTable->DeleteAllItems();
  EndDialog(IDOK);
}

void CDlgCurvesParams::OnCancel() {
  // The table may not have been made yet. m_channels is left as the constructor filled it.
  if (m_pTable) {
    m_pTable->HideEditors();
    m_pTable->DeleteAllItems();
  }
  EndDialog(IDCANCEL);
}

// Packs m_channels and the label settings into the block's byte form. The dialog owns the returned
// bytes: they last until the next call or until the dialog is destroyed, so a caller that needs
// them longer has to copy them. Null means there are no channels, as after OK on an emptied table.
const std::vector<BYTE>* CDlgCurvesParams::BuildCurveData() {
  m_pBuilt.reset();
  if (m_channels.empty()) return nullptr;
  tagCurveData data;
  data.displayLabel = m_nDisplayLabel;
  // The block is written in the current version, whatever version the channels were loaded from.
  data.version = tagCurveData::kCurrentVersion;
  data.labelPos = m_nLabelPos;
  for (const tagChannel& channel : m_channels) {
    tagCurveChannel record;
    // The record keeps 31 bytes of the name and its terminating zero.
    std::memcpy(record.name, channel.name.GetString(),
                std::min<std::size_t>(static_cast<std::size_t>(channel.name.GetLength()), tagCurveChannel::kNameSize - 1));
    record.port = channel.port;
    record.station = channel.station;
    record.dataType = channel.dataType;
    record.address = channel.address;
    record.varType = channel.varType;
    record.colour = channel.colour;
    record.minValue = channel.minValue;
    record.maxValue = channel.maxValue;
    data.channels.push_back(record);
  }
  m_pBuilt = std::make_unique<std::vector<BYTE>>(data.Write());
  return m_pBuilt.get();
}
