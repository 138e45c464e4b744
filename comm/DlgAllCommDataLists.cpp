/*
 * Lists the device addresses a project uses, one row per address, in a report dialog. CollectRows
 * runs a collector for each part of the project in a fixed order, and the collectors append to one
 * shared vector. Most bring their source's fields into a tagCommListAddress, which Row turns into
 * text through FormatAddress and FormatDataType; a control's display condition and the saved items
 * format their address by other helpers. OnInitDialog gathers the rows once and copies them into
 * the list, so later changes to the project do not appear in an open dialog.
 */
#include "comm/DlgAllCommDataLists.h"

#include <cstring>
#include <initializer_list>

#include "controls/ControlCurve.h"
#include "controls/ControlMessageBox.h"
#include "controls/ControlPButton.h"
#include "datafeatures/AlarmDataMG.h"
#include "datafeatures/CustomPrintMG.h"
#include "datafeatures/CustomPrintNode.h"
#include "datafeatures/DataLinkMG.h"
#include "datafeatures/FormulaDataList.h"
#include "datafeatures/FormulaDataMG.h"
#include "datafeatures/FormulaDataNode.h"
#include "datafeatures/HistoryDataMG.h"
#include "datafeatures/HistoryTitleExtraMG.h"
#include "devices/CommAddressRecord.h"
#include "devices/plc/PLCBase.h"
#include "foundation/common/DialogText.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXCtrlList.h"
#include "foundation/gui/GUIEXImageLbl.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/ReportDialogParts.h"
#include "platform/gdi/DC.h"
#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/ControlFactory.h"
#include "project/DataAttributes.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"
#include "properties/CtrlDisplayVisibleDsp.h"

namespace {

constexpr UINT kTitleText = 11400;
// This text and those for the page and the recipe are used as format strings, so each translation
// must keep the placeholder its Format call fills.
constexpr UINT kPortText = 10114;
constexpr UINT kPageText = 11410;
constexpr UINT kFormulaText = 11409;
constexpr UINT kAlarmText = 11408;
constexpr UINT kSystemRegistersText = 11411;
constexpr UINT kDataSavingText = 11407;
constexpr UINT kSaveTriggerText = 11031;
constexpr UINT kSaveStartStopText = 11073;
constexpr UINT kHeaderDataText = 11080;
// The data saving condition in the device's system parameters: the mode, then port, station,
// data type, coil or register type and address of the watched value, and start/stop control.
constexpr int kSaveModeParameter = 48;
// Five consecutive parameters, 49 to 53, are read from here in the order port, station, data type,
// coil or register type, address.
constexpr int kSaveAddressParameter = 49;
constexpr int kSaveStartStopParameter = 58;
constexpr UINT kCustomPrintText = 12800;
constexpr UINT kPrintTriggerText = 12911;
constexpr UINT kPrintDataText = 12951;
constexpr UINT kDataLinksText = 13050;
constexpr UINT kLinkSourceText = 13053;
constexpr UINT kLinkDestinationText = 13054;
constexpr UINT kDisplayControlText = 7018;
// Base of a run of consecutive texts: the data type number is added to it, so 0 gives 6601 and 1
// gives 6602.
constexpr UINT kFirstDataTypeText = 6601;
constexpr int kStringDataType = 6;
constexpr int kCurveType = 20;
constexpr int kBitButtonType = 8;
constexpr int kPageButtonType = 10;
// Data attributes of the controls that have them, by their names' text ids.
constexpr UINT kCoilDiffText = 7329;
constexpr UINT kWriteCoilText = 7330;
constexpr UINT kWriteCoilAddressText = 7331;
constexpr UINT kVarTypeText = 7425;
constexpr UINT kRegisterDiffText = 7435;
constexpr UINT kWriteRegisterText = 7436;
constexpr UINT kWriteRegisterAddressText = 7437;

constexpr int kWidth = 780;
constexpr int kHeight = 480;
constexpr int kSideMargin = 10;
constexpr int kTopMargin = 20;
constexpr int kBottomMargin = 45 + 10;
constexpr int kRowHeight = 18;
// The name column holds texts as they are kept: an alarm's or a saved item's text in the marked
// Unicode form where the code page cannot hold it. The list draws them decoded.
constexpr int kNameColumn = 2;
constexpr int kDecodedTextColumnType = 7;

// The order here fixes the column numbers that OnInitDialog writes to: row number, place, name,
// address, data type. Moving an entry means changing those numbers and kNameColumn too. The widths
// add up to 734 of the 760 left between the side margins.
const COM_GUI_EX::tagReportColumn kColumns[] = {
    {11402, 39, LVCFMT_LEFT, true},  {11403, 150, LVCFMT_LEFT, true}, {11404, 330, LVCFMT_LEFT, true},
    {11405, 130, LVCFMT_LEFT, true}, {11406, 85, LVCFMT_LEFT, true},
};

using dialog_text::Text;
using dialog_text::Scale;

bool TypeIn(int type, std::initializer_list<int> types) {
  for (int t : types)
    if (t == type) return true;
  return false;
}

// Attributes are found by their displayed name, so the text of the id must equal the name the
// attribute carries. Null when the control has no data attributes or none of that name.
CAttributeBase* DataAttribute(CControlBase& control, UINT nameId) {
  CDataAttributes* data = control.GetDataAttributes();
  return data ? data->FindAttribute(Text(nameId)) : nullptr;
}

// The fallback stands in for a missing attribute only; an attribute that holds 0 returns 0.
int IntOf(CControlBase& control, UINT nameId, int fallback) {
  CAttributeBase* attribute = DataAttribute(control, nameId);
  return attribute ? attribute->GetInt() : fallback;
}

// The row of one address; the caller names where and what.
tagCommListRow Row(CProject& project, LPCSTR where, LPCSTR name, const tagCommListAddress& address, BOOL control) {
  // The control flag does not touch the address; it only selects how the data type number is
  // mapped to its text.
  tagCommListRow row;
  row.where = where;
  row.name = name;
  CDlgAllCommDataLists::FormatAddress(project, address, row.address);
  CDlgAllCommDataLists::FormatDataType(address.dataType, control, row.dataType);
  return row;
}

// Adds up to three groups of rows for one control: its own addresses, a curve's channels and the
// coil that governs its display. Shapes are left out altogether, even if they have such a coil.
void CollectControl(CProject& project, CScreenBase& screen, CControlBase& control, std::vector<tagCommListRow>& rows) {
  if (control.IsShapeType()) return;
  CString page;
  page.Format(Text(kPageText), screen.GetPageName().GetString());
  CString typeName;
  GetControlTypeName(control.GetType(), typeName);
  CString name;
  name.Format("%s_%d", typeName.GetString(), control.GetID());
  std::vector<tagCommListAddress> addresses;
  CDlgAllCommDataLists::GetControlAddresses(control, addresses);
  // TRUE because these data types follow the numbering of controls, which FormatDataType shifts
  // from 6 on.
  for (const tagCommListAddress& address : addresses) rows.push_back(Row(project, page, name, address, TRUE));
  // A trend curve reads one address per channel.
  if (auto* curve = dynamic_cast<CControlCurve*>(&control)) {
    const tagCurveData* data = curve->GetCurveData();
    for (std::size_t i = 0; data && i < data->channels.size(); ++i) {
      const tagCurveChannel& channel = data->channels[i];
      tagCommListAddress address;
      address.port = channel.port;
      address.station = channel.station;
      // The channel's names run crosswise to the list's: its varType is the data type, and its
      // dataType is the register type.
      address.dataType = static_cast<int>(channel.varType);
      address.type = static_cast<int>(channel.dataType);
      address.address = static_cast<int>(channel.address);
      rows.push_back(Row(project, page, name, address, FALSE));
    }
  }

  BYTE record[8] = {};
  // The condition is listed only when the control offers it, its record can be read and the first
  // byte is 1.
  if (!control.IsDisplayControlShown() || !control.ReadDisplayControl(record) || record[0] != 1) return;
  tagCommListRow row;
  row.where = page;
  row.name.Format("%s_%d (%s)", typeName.GetString(), control.GetID(), Text(kDisplayControlText));
  CCtrlDisplayVisibleDsp::FormatCoilAddress(project.GetDevice(), record, row.address, 1);
  // The watched address is a coil, so the type is the text of data type 0 without a lookup.
  row.dataType = Text(kFirstDataTypeText);
  rows.push_back(row);
}

// Rows follow the screens' index order and, within a screen, the order of its control list.
void CollectScreens(CProject& project, std::vector<tagCommListRow>& rows) {
  CScreensList* screens = project.GetScreensList();
  if (!screens) return;
  for (int i = 0; i < screens->GetScreenCount(); ++i) {
    CScreenBase* screen = screens->GetScreenAt(i);
    if (!screen) continue;
    for (auto* node = screen->GetControls().GetHead(); node; node = node->pNext)
      CollectControl(project, *screen, *node->pItem, rows);
  }
}

void CollectSystemRegisters(CProject& project, std::vector<tagCommListRow>& rows) {
  struct Register {
    UINT nameId;
    tagCommAddressRecord record;
  };
  std::vector<Register> registers;
  for (int i = 0; i < 3; ++i) {
    const tagCommAddressRecord* record = project.GetPortRecord(i);
    // The three port records take the names 10110 to 10112. A missing record becomes a default
    // one, so the loop below needs no null check and IsSet alone decides whether it is listed.
    registers.push_back({static_cast<UINT>(10110 + i), record ? *record : tagCommAddressRecord{}});
  }
  tagCommAddressRecord touch, permission, saver;
  // Each of the three records is filled by its own call and must stay paired with its name id
  // below.
  project.GetKeyTableInfo3(&touch);
  project.GetKeyTableInfo4(&permission);
  project.GetKeyTableInfo5(&saver);
  registers.push_back({10123, touch});
  registers.push_back({10124, permission});
  registers.push_back({10125, saver});
  for (const Register& entry : registers) {
    if (!entry.record.IsSet()) continue;
    // These records bring no data type of their own; 1 is put in, which makes FormatAddress name a
    // register.
    const tagCommListAddress address{entry.record.port, entry.record.station, 1, entry.record.type, entry.record.index};
    rows.push_back(Row(project, Text(kSystemRegistersText), Text(entry.nameId), address, FALSE));
  }
}

void CollectAlarms(CProject& project, std::vector<tagCommListRow>& rows) {
  CAlarmDataMG* alarms = project.GetAlarmDataMG();
  if (!alarms) return;
  for (int i = 0; i < alarms->GetCount(); ++i) {
    const CAlarmDataNode* node = alarms->GetNodeAt(i);
    if (!node) continue;
    const tagAlarmInfoNode& info = node->Info();
    const tagCommListAddress address{info.port, info.station, info.dataType, info.addressType, info.address};
    // The extra zero byte ends the text even when it fills its whole field without a terminator.
    char text[tagAlarmInfoNode::kTextSize + 1] = {};
    std::memcpy(text, info.text, tagAlarmInfoNode::kTextSize);
    rows.push_back(Row(project, Text(kAlarmText), text, address, FALSE));
  }
}

// The watched address first, as the panel reads it before any item: the sample trigger in
// trigger mode, the start/stop condition in fixed-time mode with start/stop control.
void CollectDataSaving(CProject& project, std::vector<tagCommListRow>& rows) {
  const CString where = Text(kDataSavingText);
  UINT conditionText = 0;
  // Mode 1 wins: the start/stop parameter is looked at only in another mode. With neither set,
  // conditionText stays 0 and no condition row is added.
  if (project.GetSystemParameter(kSaveModeParameter) == 1)
    conditionText = kSaveTriggerText;
  else if (project.GetSystemParameter(kSaveStartStopParameter) == 1)
    conditionText = kSaveStartStopText;
  if (conditionText) {
    // The parameters lie in the same order as the address fields, so the five values pass straight
    // through; parameter 49 is the port and 53 the address.
    int field[5];
    for (int i = 0; i < 5; ++i) field[i] = project.GetSystemParameter(kSaveAddressParameter + i);
    const tagCommListAddress address{field[0], field[1], field[2], field[3], field[4]};
    rows.push_back(Row(project, where, Text(conditionText), address, FALSE));
  }
  // The condition row above is already stored, so it stays in the list even when there is no item
  // table.
  CHistoryDataMG* table = project.GetHistoryDataMG();
  if (!table) return;
  CHistoryTitleExtraMG* headerData = project.GetHistoryTitleExtraMG();
  for (int i = 0; i < table->GetCount(); ++i) {
    const CHistoryDataNode* node = table->GetNodeAt(i);
    if (!node) continue;
    const tagHistoryDataNode& item = node->Info();
    tagCommListRow row;
    row.where = where;
    // One byte longer than the stored name and zeroed, so a name of full length still ends.
    char name[tagHistoryDataNode::kNameSize + 1] = {};
    std::memcpy(name, item.name, tagHistoryDataNode::kNameSize);
    row.name = name;
    CHistoryDataMG::FormatNodeAddress(item, row.address, project.GetDevice());
    CDlgAllCommDataLists::FormatDataType(item.dataType, FALSE, row.dataType);
    rows.push_back(row);
    // Header data is matched by the item's node id, not by position, and its row comes directly
    // after the item's. A missing entry or a negative port means there is none.
    const CHistoryTitleExtraMG::HisTitleExtraNode* entry = headerData ? headerData->FindEntry(item.nodeId) : nullptr;
    if (!entry || entry->port < 0) continue;
    const tagCommListAddress address{entry->port, entry->station, entry->dataType, entry->registerType,
                                     entry->address};
    rows.push_back(Row(project, where, Text(kHeaderDataText), address, FALSE));
  }
}

// Every variable of a recipe list gets a row, and the list's name goes into the place column, so
// equal variable names in two lists can be told apart.
void CollectRecipes(CProject& project, std::vector<tagCommListRow>& rows) {
  CFormulaDataMG* recipes = project.GetFormulaDataMG();
  if (!recipes) return;
  for (int i = 0; i < recipes->GetListCount(); ++i) {
    CFormulaDataList* list = recipes->GetListAt(i);
    if (!list) continue;
    CString where;
    where.Format(Text(kFormulaText), list->GetName());
    for (int n = 0; n < list->GetNodeCount(); ++n) {
      const CFormulaDataNode* node = list->GetNodeAt(n);
      if (!node) continue;
      const tagFormulaVariable& variable = node->GetRecord();
      char name[tagFormulaVariable::kNameSize + 1] = {};
      std::memcpy(name, variable.name, tagFormulaVariable::kNameSize);
      const tagCommListAddress address{static_cast<int>(variable.port), static_cast<int>(variable.station),
                                       static_cast<int>(variable.dataType), static_cast<int>(variable.addressType),
                                       static_cast<int>(variable.address)};
      rows.push_back(Row(project, where, name, address, FALSE));
    }
  }
}

// The trigger of each print event is listed first, then the lines that carry the variable flag;
// lines without it have no address to show.
void CollectCustomPrint(CProject& project, std::vector<tagCommListRow>& rows) {
  CCustomPrintMG* prints = project.GetCustomPrintMG();
  if (!prints) return;
  for (int i = 0; i < prints->GetCount(); ++i) {
    const CCustomPrintNode* node = prints->GetNode(i);
    if (!node) continue;
    const CCustomPrintNode::tagPrintEvent& event = node->GetRecord();
    const tagCommListAddress trigger{event.port, event.station, event.dataType, event.addressType, event.address};
    rows.push_back(Row(project, Text(kCustomPrintText), Text(kPrintTriggerText), trigger, FALSE));
    for (const CCustomPrintNode::tagPrintLine& line : event.lines) {
      if (!(line.flags & CCustomPrintNode::kHasVariable)) continue;
      const tagCommListAddress data{line.port, line.station, line.dataType, line.addressType, line.address};
      rows.push_back(Row(project, Text(kCustomPrintText), Text(kPrintDataText), data, FALSE));
    }
  }
}

void CollectDataLinks(CProject& project, std::vector<tagCommListRow>& rows) {
  CDataLinkMG* links = project.GetDataLinkMG();
  // Links that are set up but switched off as a whole are not listed.
  if (!links || !links->GetSettings()->enable) return;
  for (const tagDataLinkItem& link : links->GetSettings()->links) {
    if (!link.IsInUse()) continue;
    // One link gives two rows. Both ends use the link's single varType, so they are either both
    // coils or both registers.
    const tagCommListAddress source{link.srcPort, link.srcStation, link.varType, link.srcType, link.srcAddress};
    const tagCommListAddress destination{link.dstPort, link.dstStation, link.varType, link.dstType, link.dstAddress};
    rows.push_back(Row(project, Text(kDataLinksText), Text(kLinkSourceText), source, FALSE));
    rows.push_back(Row(project, Text(kDataLinksText), Text(kLinkDestinationText), destination, FALSE));
  }
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgAllCommDataLists, CDialogEx)
  ON_WM_ERASEBKGND()
  ON_NOTIFY(NM_CLICK, CDlgAllCommDataLists::kListId, OnListClick)
END_MESSAGE_MAP()

CDlgAllCommDataLists::CDlgAllCommDataLists(CProject* project, CWnd* parent)
    : CDialogEx(kTemplateId, parent),
      m_pProject(project),
      m_pHeader(std::make_unique<COM_GUI_EX::CGUIEXImageLbl>()),
      m_pList(std::make_unique<COM_GUI_EX::CGUIEXCtrlList>()),
      m_pClose(std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>()) {}

// Defined here, where the control classes are complete, as unique_ptr needs to delete them.
CDlgAllCommDataLists::~CDlgAllCommDataLists() = default;

// Builds "port:station@element". Ports count from 0 inside and from 1 in the text, so port 0 is
// shown as 1. Without a PLC on the port nothing follows the "@", but the row still shows port and
// station.
void CDlgAllCommDataLists::FormatAddress(CProject& project, const tagCommListAddress& address, CString& text) {
  CString port;
  port.Format(Text(kPortText), address.port + 1);
  CString element;
  CPLCBase* plc = project.GetPortPLC(address.port);
  // Data type 0 means a coil; any other value is named as a register.
  if (plc && address.dataType == 0) {
    CString typeName;
    plc->GetCoilTypeName(address.type, typeName);
    // Octal coil types are written in base 8: address 8 of a type named X reads X10, while a
    // decimal type would give X8. Registers are written in decimal throughout.
    element.Format(plc->IsOctalCoilType(address.type) ? "%s%o" : "%s%d", typeName.GetString(), address.address);
  } else if (plc) {
    CString typeName;
    plc->GetRegisterTypeName(address.type, typeName);
    element.Format("%s%d", typeName.GetString(), address.address);
  }
  text.Format("%s:%d@%s", port.GetString(), address.station, element.GetString());
}

void CDlgAllCommDataLists::FormatDataType(int dataType, BOOL controlAddress, CString& text) {
  // Controls number their data types with one text fewer before 6: type 5 gives 6606 either way,
  // but type 6 gives 6607 for other sources and 6608 for a control. Passing the wrong flag
  // therefore names the wrong type only from 6 on.
  const int offset = controlAddress && dataType >= kStringDataType ? 1 : 0;
  text = Text(static_cast<UINT>(static_cast<int>(kFirstDataTypeText) + dataType + offset));
}

// Appends to the vector without clearing it. The control's type number picks one of three groups
// (coils, page button, registers); a type in none of them adds nothing. All addresses of one
// control share its port and effective station.
void CDlgAllCommDataLists::GetControlAddresses(CControlBase& control, std::vector<tagCommListAddress>& out) {
  const int type = control.GetType();
  const int port = control.GetCOMPort();
  const int station = control.GetEffectiveStation();
  if (TypeIn(type, {kBitButtonType, 12, 17, 18, 30, 38})) {
    out.push_back({port, station, 0, control.GetCoilType(), control.GetCoilAddr()});
    // A bit button may read one coil and write another; the second row appears only when its
    // difference attribute is not 0.
    if (type == kBitButtonType && IntOf(control, kCoilDiffText, 0))
      out.push_back({port, station, 0, IntOf(control, kWriteCoilText, 0), IntOf(control, kWriteCoilAddressText, 0)});
    // The message box also writes its answer: to a register or to a coil, as its output type says.
    if (auto* box = dynamic_cast<CControlMessageBox*>(&control)) {
      if (box->GetOutputType() == 0)
        out.push_back({port, station, 1, box->GetOutputRegister(), box->GetOutputRegisterAddr()});
      else
        out.push_back({port, station, 0, box->GetOutputCoil(), box->GetOutputCoilAddr()});
    }
    return;
  }
  // A page button sets a register (mode 1, in its own data format) or a coil (mode 2) on the way.
  if (auto* page = type == kPageButtonType ? dynamic_cast<CControlPButton*>(&control) : nullptr) {
    // Any other mode adds nothing, since the button then only changes the page.
    if (page->GetConcurrency() == 1)
      out.push_back({port, station, page->GetVarType(), control.GetRegisterType(), control.GetRegisterAddr()});
    else if (page->GetConcurrency() == 2)
      out.push_back({port, station, 0, control.GetCoilType(), control.GetCoilAddr()});
    return;
  }
  if (TypeIn(type, {9, 13, 14, 15, 16, 19, 25, 26, 28, 29, 31, 32, 34, 35, 36, 37})) {
    // A control without the attribute is taken as data type 1, so its address is still formatted
    // as a register.
    const int dataType = IntOf(control, kVarTypeText, 1);
    out.push_back({port, station, dataType, control.GetRegisterType(), control.GetRegisterAddr()});
    // Types 13 and 14 can write to a different register than they read; the written one is listed
    // with the same data type.
    if (TypeIn(type, {13, 14}) && IntOf(control, kRegisterDiffText, 0))
      out.push_back(
          {port, station, dataType, IntOf(control, kWriteRegisterText, 0), IntOf(control, kWriteRegisterAddressText, 0)});
  }
}

// The order of these calls is the order of the rows and so decides their running numbers. Rows are
// appended, and an address used in several places appears once for each use.
void CDlgAllCommDataLists::CollectRows(CProject& project, std::vector<tagCommListRow>& rows) {
  CollectScreens(project, rows);
  CollectSystemRegisters(project, rows);
  CollectAlarms(project, rows);
  CollectDataSaving(project, rows);
  CollectRecipes(project, rows);
  CollectCustomPrint(project, rows);
  CollectDataLinks(project, rows);
}

BOOL CDlgAllCommDataLists::OnInitDialog() {
  // The base call comes first, before the child controls are created on the dialog.
  CDialogEx::OnInitDialog();
  SetWindowText(Text(kTitleText));
  COM_GUI_EX::PlaceCentred(*this, kWidth, kHeight);
  CRect client;
  GetClientRect(&client);
  const CRect header(0, 0, client.right, Scale(kTopMargin));
  CDesignManagement::GetInstance()->CreateHeaderLabel(m_pHeader.get(), header, "", this);
  // The client rectangle is already in window pixels, so only the margins are scaled; the bottom
  // one leaves room for the close button.
  const CRect listPlace(Scale(kSideMargin), Scale(kTopMargin), client.right - Scale(kSideMargin),
                        client.bottom - Scale(kBottomMargin));
  COM_GUI_EX::CreateReportList(*m_pList, listPlace, this, kListId, kRowHeight);
  COM_GUI_EX::AddReportColumns(*m_pList, kColumns, static_cast<int>(std::size(kColumns)));
  m_pList->SetColumnType(kNameColumn, kDecodedTextColumnType);
  COM_GUI_EX::CreateCloseButton(*m_pClose, this, 10);
  // Without a project the dialog still opens, with an empty list.
  if (!m_pProject) return TRUE;
  std::vector<tagCommListRow> rows;
  CollectRows(*m_pProject, rows);
  // Drawing is off while the rows go in, so a long list is not repainted for each cell; it must be
  // switched on again below or the list would stay unpainted.
  m_pList->SetRedraw(FALSE);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int row = static_cast<int>(i);
    CString number;
    number.Format("%d", row + 1);
    // The item has to exist before its other columns can be set; inserting it fills column 0 with
    // the number, counted from 1.
    m_pList->InsertItem(row, number);
    m_pList->SetItemText(row, 1, rows[i].where);
    m_pList->SetItemText(row, 2, rows[i].name);
    m_pList->SetItemText(row, 3, rows[i].address);
    m_pList->SetItemText(row, 4, rows[i].dataType);
  }
  m_pList->SetRedraw(TRUE);
  return TRUE;
}

BOOL CDlgAllCommDataLists::OnEraseBkgnd(CDC* dc) {
  COM_GUI_EX::PaintWhiteBackground(*this, dc);
  // TRUE tells Windows the background is done, so it does not erase it again.
  return TRUE;
}

void CDlgAllCommDataLists::OnListClick(NMHDR* header, LRESULT* result) {
  if (result) *result = 0;
  const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(header);
  // Clicks beside the rows also arrive here; they leave the highlighted row as it is.
  if (!click || !COM_GUI_EX::IsCellOfList(*m_pList, click->iItem, click->iSubItem)) return;
  COM_GUI_EX::HighlightRow(*m_pList, m_nHighlighted, click->iItem);
}
