/*
 * Edits one print event: its trigger, two print options and a fixed number of lines, each with a
 * preamble, a variable, a postfix and a line feed. The work is done on m_copy, a copy of the
 * caller's event. Line handlers change that copy at once, while the trigger and the options stay
 * in their controls until WriteTrigger collects them. ShowLine goes the other way, from copy to
 * controls, and sets m_showingLine so that the change messages it causes are not taken for typing.
 * An accepted OK assigns the copy to the caller's event; cancelling drops it.
 */
#include "datafeatures/dialogs/DlgCustomPrintNodeEdit.h"

#include <cstring>

#include "datafeatures/CustomPrintText.h"
#include "datafeatures/dialogs/DataDialogForm.h"
#include "datafeatures/dialogs/DlgCustomPrintNodeVariable.h"
#include "editor/TavolexAppState.h"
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
#include "platform/ui/WindowMessages.h"
#include "project/Project.h"

namespace {

constexpr UINT kNewModeText = 13140;
constexpr UINT kPrintEventsText = 13141;
constexpr UINT kDateTimeText = 13142;
constexpr UINT kFirstDateTimeChoiceText = 13143;  // before, after, not printed
constexpr UINT kOrderText = 13146;
constexpr UINT kFirstOrderChoiceText = 13147;  // ascending, descending
constexpr UINT kContentText = 13149;
constexpr UINT kFirstColumnText = 13150;  // preamble, data, postfix, line feed
constexpr UINT kEmptyPrintoutText = 13154;
constexpr UINT kNoText = 13155;
constexpr UINT kYesText = 13156;
constexpr UINT kLineDeleteText = 10107;
constexpr UINT kTriggerPortText = 13170;
constexpr UINT kTriggerStationText = 13171;
constexpr UINT kTriggerDataTypeText = 13172;
constexpr DWORD kTriggerAddressError = 150;
constexpr DWORD kLineVariableError = 151;
constexpr int kEventWidth = 600;
constexpr int kCustomPrintNodeEditEventHeight = 535;
constexpr int kBitComparisons = 1;
constexpr int kEventLeft = 20;
constexpr int kEventRight = 580;
constexpr int kContentTop = 264;
constexpr int kLinesTop = 290;
constexpr int kLineHeight = 28;
constexpr int kLineInset = 2;
constexpr int kLinePickWidth = 26;
constexpr int kLineDropHeight = 120;
// The lines' columns in eighths: preamble, data, postfix, line feed, delete.
constexpr int kLineColumnEighths[] = {2, 2, 2, 1, 1};
constexpr data_dialog::tagFormGrid kEventGrid{20, 150, 180, 420, 12, 31};

enum EventRow {
  kCustomPrintNodeEditPortRow,  // the six trigger rows: port, station, data type, address type, address, condition
  // The trigger block fills rows 0 to 5, which leaves row 6 for the date and time choice and row 7
  // for the order.
  kDateTimeRow = kCustomPrintNodeEditPortRow + 6,
  kOrderRow,
};

int LineOf(UINT id, UINT first) { return static_cast<int>(id - first); }

// The texts must have consecutive ids: 13143 with a count of 3 loads 13143 to 13145. WriteTrigger
// builds the print flags from the positions, so the order of the texts matters.
void FillChoices(CComboBox& list, UINT firstText, int count) {
  for (int i = 0; i < count; ++i) list.AddString(data_dialog::Text(firstText + static_cast<UINT>(i)));
  list.SetCurSel(0);
}

}  // namespace

// Each range covers kLines ids from the first of its column, so the first ids of the columns must
// lie at least kLines apart. One handler then serves a whole column and finds the line from the
// id.
BEGIN_MESSAGE_MAP(CDlgCustomPrintNodeEdit, CDialogEx)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_CBN_SELCHANGE(CDlgCustomPrintNodeEdit::kDataTypeId, OnDataTypeChanged)
  ON_CBN_SELCHANGE(CDlgCustomPrintNodeEdit::kCoilTypeId, OnCoilTypeChanged)
  ON_CONTROL_RANGE(EN_CHANGE, CDlgCustomPrintNodeEdit::kFirstPreambleId,
                   CDlgCustomPrintNodeEdit::kFirstPreambleId + CDlgCustomPrintNodeEdit::kLines - 1, OnPreambleChanged)
  ON_CONTROL_RANGE(EN_CHANGE, CDlgCustomPrintNodeEdit::kFirstPostfixId,
                   CDlgCustomPrintNodeEdit::kFirstPostfixId + CDlgCustomPrintNodeEdit::kLines - 1, OnPostfixChanged)
  ON_COMMAND_RANGE(CDlgCustomPrintNodeEdit::kFirstVariablePickId,
                   CDlgCustomPrintNodeEdit::kFirstVariablePickId + CDlgCustomPrintNodeEdit::kLines - 1, OnPickVariable)
  ON_CONTROL_RANGE(CBN_SELCHANGE, CDlgCustomPrintNodeEdit::kFirstLineFeedId,
                   CDlgCustomPrintNodeEdit::kFirstLineFeedId + CDlgCustomPrintNodeEdit::kLines - 1, OnLineFeedChanged)
  ON_COMMAND_RANGE(CDlgCustomPrintNodeEdit::kFirstDeleteId,
                   CDlgCustomPrintNodeEdit::kFirstDeleteId + CDlgCustomPrintNodeEdit::kLines - 1, OnDeleteLine)
END_MESSAGE_MAP()

CDlgCustomPrintNodeEdit::CDlgCustomPrintNodeEdit(CCustomPrintNode::tagPrintEvent* event, CWnd* parent)
    : CDialogEx(kTemplateId, parent), m_event(event), m_mode(data_dialog::Text(kNewModeText)) {
  // Without an event the dialog starts from m_copy as constructed, and OK has nowhere to put the
  // result.
  if (event != nullptr) m_copy = *event;
}

CDlgCustomPrintNodeEdit::~CDlgCustomPrintNodeEdit() = default;

BOOL CDlgCustomPrintNodeEdit::OnInitDialog() {
  CDialogEx::OnInitDialog();
  CString caption;
  caption.Format("%s [%s]", m_mode.GetString(), data_dialog::Text(kPrintEventsText));
  SetWindowText(caption);
  COM_GUI_EX::PlaceCentred(*this, data_dialog::Scale(kEventWidth), data_dialog::Scale(kCustomPrintNodeEditEventHeight));
  CreateControls();
  ShowTrigger();
  // The lines are shown even without an event, so the controls agree with m_copy from the start.
  for (int line = 0; line < kLines; ++line) ShowLine(line);
  // Returning FALSE keeps the focus that was just set; after TRUE the dialog manager would move it
  // to the first control.
  return FocusErrorLocation() ? FALSE : TRUE;
}

void CDlgCustomPrintNodeEdit::CreateControls() {
  using data_dialog::Scale;
  m_form = std::make_unique<data_dialog::CForm>(*this, kEventGrid);
  m_trigger = std::make_unique<data_dialog::CTriggerRows>();
  m_trigger->Create(*m_form, kCustomPrintNodeEditPortRow,
                    {kPortId, kStationId, kDataTypeId, {kCoilTypeId, kRegisterTypeId, kCoilAddressId, kRegisterAddressId},
                     kConditionId, kOnOffId, kIntegerValueId, kFloatValueId, kTriggerPortText, kTriggerStationText,
                     kTriggerDataTypeText},
                    kBitComparisons);
  m_form->Label(kDateTimeRow, kDateTimeText);
  m_dateTime = m_form->List(kDateTimeRow, kDateTimeId);
  FillChoices(*m_dateTime, kFirstDateTimeChoiceText, 3);
  m_form->Label(kOrderRow, kOrderText);
  m_order = m_form->List(kOrderRow, kOrderId);
  FillChoices(*m_order, kFirstOrderChoiceText, 2);
  m_contentTitle = std::make_unique<COM_GUI_EX::CGUIEXImageLbl>();
  CDesignManagement::GetInstance()->CreateLabel(
      m_contentTitle.get(), CRect(Scale(kEventLeft), Scale(kContentTop), Scale(kEventRight), Scale(kContentTop + 24)),
      data_dialog::Text(kContentText), this, 1);
  m_rowHeight = Scale(kLineHeight);
  // The row height is scaled once and then multiplied, so the grid is an exact number of rows high
  // and the controls, placed with the same height, do not drift from the drawn lines. The extra
  // row is the heading.
  m_grid = CRect(Scale(kEventLeft), Scale(kLinesTop), Scale(kEventRight), Scale(kLinesTop) + m_rowHeight * (kLines + 1));
  // A grid 560 wide gives 140, 140, 140, 70 and 70. The division rounds down, so 701 gives 175
  // three times and 87 twice, leaving 2 pixels over at the right.
  for (size_t column = 0; column < m_columnWidths.size(); ++column)
    m_columnWidths[column] = m_grid.Width() * kLineColumnEighths[column] / 8;
  for (int line = 0; line < kLines; ++line) CreateLineRow(line);
  settings_dialog::CreateOkCancel(*this, m_ok, m_cancel, Scale(12));
}

// Puts one line's controls inside the cells that OnPaint draws. Everything is measured from
// m_grid, m_rowHeight and m_columnWidths, so these must be set first.
void CDlgCustomPrintNodeEdit::CreateLineRow(int line) {
  const int inset = data_dialog::Scale(kLineInset);
  const int top = m_grid.top + m_rowHeight * (line + 1) + inset;
  const int bottom = top + m_rowHeight - 2 * inset;
  int left = m_grid.left;
  // Each call moves left on by one column, so the cells must be asked for once each and in order
  // from 0 to 4. Unscaled, cell 0 spans 22 to 158 and cell 1 spans 162 to 298.
  const auto cell = [&](int column) {
    const CRect place(left + inset, top, left + m_columnWidths[column] - inset, bottom);
    left += m_columnWidths[column];
    return place;
  };
  const auto edit = [&](const CRect& place, UINT id, DWORD extra) {
    auto made = std::make_unique<CEdit>();
    made->CreateEx(0, "EDIT", nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | extra, place,
                   this, id);
    CDesignManagement::GetInstance()->ApplyFont(made.get(), 0);
    return made;
  };
  const auto button = [&](const CRect& place, LPCSTR text, UINT id) {
    auto made = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
    made->CreateText(text, &place, this, id, nullptr, false);
    return made;
  };
  tagLineRow& row = m_lines[static_cast<size_t>(line)];
  const UINT offset = static_cast<UINT>(line);
  row.preamble = edit(cell(0), kFirstPreambleId + offset, 0);
  row.preamble->SetLimitText(kTextCharacters);
  const CRect data = cell(1);
  const int pickWidth = data_dialog::Scale(kLinePickWidth);
  // The variable and its "..." button share cell 1: unscaled, the edit ends at 270 and the button
  // runs from 272 to 298. The edit is read-only because its text is formatted from the stored line
  // and changes through the button's dialog.
  row.variable = edit(CRect(data.left, data.top, data.right - pickWidth - inset, data.bottom), kFirstVariableId + offset,
                      ES_READONLY);
  row.pick = button(CRect(data.right - pickWidth, data.top, data.right, data.bottom), "...", kFirstVariablePickId + offset);
  row.postfix = edit(cell(2), kFirstPostfixId + offset, 0);
  row.postfix->SetLimitText(kTextCharacters);
  const CRect feed = cell(3);
  row.lineFeed = std::make_unique<CComboBox>();
  // For a drop-down list the height given here includes the opened list, hence the addition below
  // the cell.
  row.lineFeed->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL,
                       CRect(feed.left, feed.top, feed.right, feed.bottom + data_dialog::Scale(kLineDropHeight)), this,
                       kFirstLineFeedId + offset);
  CDesignManagement::GetInstance()->ApplyFont(row.lineFeed.get(), 0);
  // "No" must come first: ShowLine and OnLineFeedChanged take position 1 as "Yes".
  row.lineFeed->AddString(data_dialog::Text(kNoText));
  row.lineFeed->AddString(data_dialog::Text(kYesText));
  row.lineFeed->SetCurSel(0);
  row.remove = button(cell(4), data_dialog::Text(kLineDeleteText), kFirstDeleteId + offset);
}

void CDlgCustomPrintNodeEdit::ShowTrigger() {
  if (m_event == nullptr) return;
  m_trigger->Show(m_copy.port, m_copy.station, m_copy.dataType, m_copy.addressType, m_copy.address, m_copy.condition);
  m_trigger->ShowValue(m_copy.value);
  const BYTE flags = m_copy.printFlags;
  // Bit 2 is tested before bit 1, so a stored 3 shows as the third choice, not printed. Bit 4 is
  // independent and selects the descending order.
  m_dateTime->SetCurSel((flags & 2) ? 2 : (flags & 1) ? 1 : 0);
  m_order->SetCurSel((flags & 4) ? 1 : 0);
}

// Shows a line as its flags describe it: a text whose flag is clear appears empty, whatever bytes
// its field holds.
void CDlgCustomPrintNodeEdit::ShowLine(int line) {
  const CCustomPrintNode::tagPrintLine& stored = m_copy.lines[line];
  tagLineRow& row = m_lines[static_cast<size_t>(line)];
  const auto text = [](const char* field, bool shown) {
    // One byte longer than the field and zeroed, so a stored text that fills the field still ends.
    char copy[CCustomPrintNode::kTextSize + 1] = {};
    if (shown) std::memcpy(copy, field, CCustomPrintNode::kTextSize);
    return CString(copy);
  };
  // Setting an edit's text sends EN_CHANGE, which leads back to StoreLineText. Without the guard
  // merely showing a line would rewrite it; a flagged but empty preamble, for instance, would lose
  // its flag.
  m_showingLine = true;
  // Without a project the variable is formatted with a null device.
  const CProject* project = theApp.GetCurrentProject();
  row.variable->SetWindowText((stored.flags & kHasVariable) != 0
                                  ? FormatPrintVariable(stored, project ? project->GetDevice() : nullptr)
                                  : CString());
  row.preamble->SetWindowText(text(stored.preamble, (stored.flags & kHasPreamble) != 0));
  row.postfix->SetWindowText(text(stored.postfix, (stored.flags & kHasPostfix) != 0));
  row.lineFeed->SetCurSel((stored.flags & kLineFeed) != 0 ? 1 : 0);
  m_showingLine = false;
}

// The field keeps its terminator and never ends in half a double-byte character.
void CDlgCustomPrintNodeEdit::StoreLineText(int line, CEdit& edit, char* field, BYTE flag) {
  if (m_showingLine) return;
  CCustomPrintNode::tagPrintLine& stored = m_copy.lines[line];
  CString text;
  edit.GetWindowText(text);
  // The whole field is cleared first, so a shorter text leaves no remains of a longer one behind
  // it. The copy below stops one byte short, and that last zero is the terminator.
  std::memset(field, 0, CCustomPrintNode::kTextSize);
  if (text.IsEmpty()) {
    // An empty text clears its own flag only. Once all of a line's flags are clear, OnOK no longer
    // counts it as printing.
    stored.flags = static_cast<BYTE>(stored.flags & ~flag);
    return;
  }
  stored.flags = static_cast<BYTE>(stored.flags | flag);
  std::memcpy(field, text.GetString(), data_dialog::WholeCharacterLength(text, CCustomPrintNode::kTextSize - 1));
}

void CDlgCustomPrintNodeEdit::OnPreambleChanged(UINT id) {
  const int line = LineOf(id, kFirstPreambleId);
  // The edit is the source, and the field and flag in m_copy are the target; OnPostfixChanged
  // differs just in these three.
  StoreLineText(line, *m_lines[static_cast<size_t>(line)].preamble, m_copy.lines[line].preamble, kHasPreamble);
}

void CDlgCustomPrintNodeEdit::OnPostfixChanged(UINT id) {
  const int line = LineOf(id, kFirstPostfixId);
  StoreLineText(line, *m_lines[static_cast<size_t>(line)].postfix, m_copy.lines[line].postfix, kHasPostfix);
}

void CDlgCustomPrintNodeEdit::OnPickVariable(UINT id) {
  const int line = LineOf(id, kFirstVariablePickId);
  CDlgCustomPrintNodeVariable editor(&m_copy.lines[line], this);
  // The variable dialog is given the line inside m_copy, so after its OK the row needs showing
  // again, flags and texts included.
  if (editor.DoModal() == IDOK) ShowLine(line);
}

void CDlgCustomPrintNodeEdit::OnLineFeedChanged(UINT id) {
  const int line = LineOf(id, kFirstLineFeedId);
  // A reference, so the assignments below change m_copy directly and leave the line's other flags
  // alone.
  BYTE& flags = m_copy.lines[line].flags;
  if (m_lines[static_cast<size_t>(line)].lineFeed->GetCurSel() == 1)
    flags = static_cast<BYTE>(flags | kLineFeed);
  else
    flags = static_cast<BYTE>(flags & ~kLineFeed);
}

// The line prints nothing any more, but its variable's address stays for the next "...".
void CDlgCustomPrintNodeEdit::OnDeleteLine(UINT id) {
  const int line = LineOf(id, kFirstDeleteId);
  CCustomPrintNode::tagPrintLine& stored = m_copy.lines[line];
  stored.flags = 0;
  std::memset(stored.preamble, 0, sizeof stored.preamble);
  std::memset(stored.postfix, 0, sizeof stored.postfix);
  // Brings the row into line with the cleared flags: empty texts and "No" for the line feed.
  ShowLine(line);
}

void CDlgCustomPrintNodeEdit::OnDataTypeChanged() { m_trigger->OnDataTypeChanged(); }

void CDlgCustomPrintNodeEdit::OnCoilTypeChanged() { m_trigger->ApplyCoilBase(); }

// Moves the focus to the field a compile error refers to, either the trigger address or one line's
// variable. It runs after ShowTrigger because the shown data type decides between the coil and the
// register address edit.
bool CDlgCustomPrintNodeEdit::FocusErrorLocation() {
  CProject* project = theApp.GetCurrentProject();
  if (project == nullptr) return false;
  const DWORD code = project->GetErrorFocus()[2];
  // The line number is in the upper 16 bits: 0x00020005 gives 2, the third line. It is unsigned,
  // so the comparison with kLines below is enough to bound the index.
  const DWORD line = project->GetErrorFocus()[3] >> 16;
  CEdit* focus = nullptr;
  if (code == kTriggerAddressError)
    focus = static_cast<CEdit*>(GetDlgItem(static_cast<int>(m_trigger->IsBit() ? kCoilAddressId : kRegisterAddressId)));
  else if (code == kLineVariableError && line < static_cast<DWORD>(kLines))
    focus = m_lines[line].variable.get();
  // Cleared only after both values are read, and for other error kinds as well.
  project->ClearErrorFocus();
  if (focus == nullptr) return false;
  focus->SetFocus();
  focus->SendMessage(EM_SETSEL, 0, -1);
  return true;
}

// Collects what the handlers do not keep up to date in m_copy; the lines are already there. Values
// are narrowed to the sizes of the event's fields.
void CDlgCustomPrintNodeEdit::WriteTrigger() {
  m_copy.port = static_cast<BYTE>(m_trigger->Port().GetCurSel());
  m_copy.station = static_cast<BYTE>(m_trigger->StationNumber());
  m_copy.dataType = static_cast<BYTE>(m_trigger->DataType());
  m_copy.addressType = static_cast<BYTE>(m_trigger->AddressType());
  m_copy.address = static_cast<WORD>(m_trigger->Address());
  m_trigger->StoreValue(m_copy.value);
  m_copy.condition = static_cast<BYTE>(m_trigger->Comparison().GetCurSel());
  // The date and time position, 0 to 2, fills the two low bits and descending order adds 4: not
  // printed with descending order gives 6, which ShowTrigger splits into 2 and 1 again.
  m_copy.printFlags = static_cast<BYTE>(m_dateTime->GetCurSel() + (m_order->GetCurSel() == 1 ? 4 : 0));
}

void CDlgCustomPrintNodeEdit::OnOK() {
  if (m_trigger->RefusedField()) return;
  bool printsSomething = false;
  // Any flag counts, so a line with just a variable or just a line feed is enough.
  for (const CCustomPrintNode::tagPrintLine& line : m_copy.lines) printsSomething = printsSomething || line.flags != 0;
  if (!printsSomething) {
    AfxMessageBox(data_dialog::Text(kEmptyPrintoutText), MB_OK);
    return;
  }
  WriteTrigger();
  // The caller's event changes here and nowhere else in the dialog, after both checks have passed.
  if (m_event != nullptr) *m_event = m_copy;
  CDialogEx::OnOK();
}

void CDlgCustomPrintNodeEdit::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  // The grid is drawn on an off-screen surface and copied to the window in one go, which avoids
  // flicker.
  COM_GUI_EX::CGUIEXDC surface(&dc, client.Width(), client.Height());
  surface.Clear(RGB(255, 255, 255));
  CDesignManagement* design = CDesignManagement::GetInstance();
  design->SelectFont(&surface);
  CString names[5];
  LPCSTR titles[5] = {};
  for (int column = 0; column < 5; ++column) {
    // The delete heading has an id apart from the four consecutive column texts. The strings are
    // kept in names because titles holds bare pointers into them, which must stay valid until
    // DrawGrid returns.
    names[column] = data_dialog::Text(column < 4 ? kFirstColumnText + static_cast<UINT>(column) : kLineDeleteText);
    titles[column] = names[column].GetString();
  }
  design->DrawGrid(&surface, m_grid, kLines + 1, m_columnWidths.data(), titles, static_cast<int>(m_columnWidths.size()));
  surface.BltTo(&dc, 0, 0);
}

// OnPaint covers the whole client area, so erasing first would only add a flash.
BOOL CDlgCustomPrintNodeEdit::OnEraseBkgnd(CDC*) { return TRUE; }
