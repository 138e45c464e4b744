/*
 * Shows the notes of one soft element area at a time in a list and writes edits back to the
 * project's annotation manager. The area box selects what is shown: its position becomes an area
 * code, and Refresh fills the list from the manager's notes for that code. Start-up, a change of
 * area and an import all post UWM_REFRESH instead of filling the list themselves. An edit takes
 * the other way, from the list's cell message through OnCellChanged to the manager, with the
 * element's name as the key.
 */
#include "devices/plc/DlgSoftElementAnnotation.h"

#include "datafeatures/SoftElementAnnotationMG.h"
#include "devices/plc/KLPLC_FileLoad.h"
#include "foundation/common/DialogText.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXCtrlList.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/ReportDialogParts.h"
#include "platform/framework/FileDialog.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PaintDC.h"
#include "project/Project.h"

namespace {

constexpr UINT kTitleText = 13500;
constexpr UINT kSoftElementText = 13501;
constexpr UINT kTypeText = 13503;
constexpr UINT kCoilText = 13504;
constexpr UINT kRegisterText = 13505;
constexpr UINT kImportText = 13506;
constexpr UINT kDamagedText = 13507;
constexpr UINT kFilterText = 301;
// The first four positions of the area box are labelled as coils, the ones after them as
// registers.
constexpr int kCoilPositions = 4;
constexpr int kLastKnownCode = 10;
constexpr int kWidth = 700;
constexpr int kHeight = 610;
constexpr int kMargin = 10;
constexpr int kRowHeight = 18;

using dialog_text::Scale;
using dialog_text::Text;

// The order here fixes the column indexes: the first entry is kNameColumn and the second
// kNoteColumn.
const COM_GUI_EX::tagReportColumn kColumns[] = {
    {13501, 80, LVCFMT_LEFT, true},
    {13502, 360, LVCFMT_LEFT, true},
    {11404, 180, LVCFMT_LEFT, true},
};

// Cuts spaces at both ends and keeps those inside, so "  pump on " becomes "pump on". Text of
// nothing but spaces becomes empty. Tabs and line ends are not cut.
CString Trimmed(const CString& text) {
  std::string value = text.GetString();
  const std::size_t first = value.find_first_not_of(' ');
  if (first == std::string::npos) return CString();
  const std::size_t last = value.find_last_not_of(' ');
  return CString(value.substr(first, last - first + 1).c_str());
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgSoftElementAnnotation, CDialogEx)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(CDlgSoftElementAnnotation::UWM_REFRESH, Refresh)
  ON_MESSAGE(COM_GUI_EX::UWM_LIST_CELL_CHANGED, OnCellChanged)
  ON_BN_CLICKED(CDlgSoftElementAnnotation::kImportButtonId, OnImport)
  ON_CBN_SELCHANGE(CDlgSoftElementAnnotation::kAreaComboId, OnAreaChanged)
  ON_NOTIFY(NM_CLICK, CDlgSoftElementAnnotation::kListId, OnListClick)
END_MESSAGE_MAP()

CDlgSoftElementAnnotation::CDlgSoftElementAnnotation(CProject* project, CWnd* parent)
    : CDialogEx(kTemplateId, parent),
      m_pProject(project),
      m_pAreas(std::make_unique<CComboBox>()),
      m_pImport(std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>()),
      m_pClose(std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>()),
      m_pList(std::make_unique<COM_GUI_EX::CGUIEXCtrlList>()) {}

// Defined here because the header only declares the control classes, and unique_ptr needs the
// complete types to delete them.
CDlgSoftElementAnnotation::~CDlgSoftElementAnnotation() = default;

int CDlgSoftElementAnnotation::AreaCodeOfPosition(int position) {
  return CSoftElementAnnotationMG::TypeIndexToCode(position);
}

BOOL CDlgSoftElementAnnotation::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetWindowText(Text(kTitleText));
  COM_GUI_EX::PlaceCentred(*this, kWidth, kHeight);
  CreateControls();
  FillAreas();
  // The refresh reads the box's selection and writes to the list, so it is posted after both exist
  // and the box is filled.
  PostMessage(UWM_REFRESH);
  return TRUE;
}

// Places the controls from the top down in scaled units: the label painted by OnPaint ends at 34,
// the box starts at 38 and the list at 74. The label's bottom edge is repeated in OnPaint, so the
// two must change together.
void CDlgSoftElementAnnotation::CreateControls() {
  CRect client;
  GetClientRect(&client);
  const int margin = Scale(kMargin);
  const int labelBottom = Scale(34);
  const int comboTop = labelBottom + Scale(4);
  // The 300 units of height include the dropped-down list, not just the closed box.
  const CRect combo(margin, comboTop, margin + Scale(240), comboTop + Scale(300));
  // The box is created without CBS_SORT because an entry's position is its type index. Sorted
  // entries would show one area's name and load another area's notes.
  m_pAreas->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, combo, this, kAreaComboId);
  const CRect import(combo.right + margin, comboTop, combo.right + margin + Scale(220), comboTop + Scale(26));
  m_pImport->CreateText(Text(kImportText), &import, this, kImportButtonId, nullptr, false);
  const CRect list(margin, comboTop + Scale(36), client.right - margin, client.bottom - Scale(50));
  COM_GUI_EX::CreateReportList(*m_pList, list, this, kListId, kRowHeight);
  COM_GUI_EX::AddReportColumns(*m_pList, kColumns, static_cast<int>(std::size(kColumns)));
  // Only the note is edited, in the list's own label editor (column type 1).
  m_pList->SetColumnType(kNameColumn, 0);
  m_pList->SetColumnType(kNoteColumn, 1);
  m_pList->SetColumnType(2, 0);
  COM_GUI_EX::CreateCloseButton(*m_pClose, this, kMargin);
}

void CDlgSoftElementAnnotation::FillAreas() {
  for (int position = 0; position < CSoftElementAnnotationMG::kTypeCount; ++position) {
    CString name;
    CSoftElementAnnotationMG::GetTypePrefix(position, name);
    CString entry;
    entry.Format("%s: %s", Text(position < kCoilPositions ? kCoilText : kRegisterText), name.GetString());
    m_pAreas->AddString(entry);
  }
  // Selecting from code sends no CBN_SELCHANGE, so the first fill depends on the refresh posted by
  // OnInitDialog.
  m_pAreas->SetCurSel(0);
}

void CDlgSoftElementAnnotation::OnAreaChanged() { PostMessage(UWM_REFRESH); }

// Reuses the rows already in the list. Going from 100 notes to 150 overwrites 100 rows and inserts
// 50; going from 100 to 60 clears the list first, so that no old rows remain below the new ones.
LRESULT CDlgSoftElementAnnotation::Refresh(WPARAM, LPARAM) {
  const int code = AreaCodeOfPosition(m_pAreas->GetCurSel());
  // With nothing selected the position is -1, which maps to code 254 and ends here.
  if (code > kLastKnownCode || !m_pProject || !m_pProject->GetAnnotationMG()) return 0;
  CSoftElementAnnotationMG& notes = *m_pProject->GetAnnotationMG();
  const int count = notes.GetCount(code);
  if (m_pList->GetItemCount() > count) m_pList->DeleteAllItems();
  // The remembered row must not point past the end once the list has been cleared.
  if (m_nCurrentRow >= m_pList->GetItemCount()) m_nCurrentRow = -1;
  // Sets the manager's walk for this area to its start; the GetNext calls below continue from
  // there.
  if (!notes.MoveFirst(code)) return 0;
  m_pList->SetRedraw(FALSE);
  tagSoftElementNote record;
  for (int row = 0; notes.GetNext(code, &record); ++row) {
    if (row >= m_pList->GetItemCount()) m_pList->InsertItem(row, record.name);
    m_pList->SetItemText(row, kNameColumn, record.name);
    m_pList->SetItemText(row, kNoteColumn, record.note);
  }
  // Turning redraw on again does not repaint what changed meanwhile, hence the Invalidate after
  // it.
  m_pList->SetRedraw(TRUE);
  m_pList->Invalidate();
  return 0;
}

void CDlgSoftElementAnnotation::OnImport() {
  CFileDialog open(TRUE, ".KLPC", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, Text(kFilterText), this);
  if (open.DoModal() != IDOK) return;
  const CString path = open.GetPathName();
  CKLPLC_FileLoad reader;
  // Load gives 0 only when the file cannot be opened or read. A damaged file gives 1 and has to be
  // asked for separately.
  if (!reader.Load(path)) return;
  if (reader.IsDamaged()) {
    ::MessageBoxA(m_hWnd, Text(kDamagedText), CString(Text(kTitleText)), MB_OK | MB_ICONWARNING);
    return;
  }
  // The table belongs to the local reader and goes away with it when this method returns.
  if (m_pProject && m_pProject->GetAnnotationMG()) m_pProject->GetAnnotationMG()->ImportNotes(reader.GetNotes());
  PostMessage(UWM_REFRESH);
}

void CDlgSoftElementAnnotation::OnListClick(NMHDR* header, LRESULT* result) {
  if (result) *result = 0;
  const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(header);
  // A click on the empty part of the list arrives with item -1 and must not reach the highlighting
  // or the editor.
  if (!click || !COM_GUI_EX::IsCellOfList(*m_pList, click->iItem, click->iSubItem)) return;
  COM_GUI_EX::HighlightRow(*m_pList, m_nCurrentRow, click->iItem);
  // A click in another column opens the note of the same row. A click on the note itself starts no
  // edit from here.
  if (click->iSubItem != kNoteColumn) m_pList->BeginCellEdit(click->iItem, kNoteColumn);
}

// The list sends the row and column of the edited cell. The trimmed note is stored under the name
// in the same row and then written back to the cell, so the list shows exactly what was passed to
// the manager.
LRESULT CDlgSoftElementAnnotation::OnCellChanged(WPARAM row, LPARAM column) {
  const int at = static_cast<int>(row);
  if (static_cast<int>(column) != kNoteColumn || at < 0 || at >= m_pList->GetItemCount()) return 0;
  if (!m_pProject || !m_pProject->GetAnnotationMG()) return 0;
  const CString name = m_pList->GetItemText(at, kNameColumn);
  const CString note = Trimmed(m_pList->GetItemText(at, kNoteColumn));
  m_pProject->GetAnnotationMG()->SetNoteByName(name, note);
  m_pList->SetItemText(at, kNoteColumn, note);
  m_bModified = TRUE;
  return 0;
}

// OnPaint covers the whole client area, so erasing it first would only cause flicker.
BOOL CDlgSoftElementAnnotation::OnEraseBkgnd(CDC*) { return TRUE; }

void CDlgSoftElementAnnotation::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  // Everything is drawn on this surface and copied to the window in one step at the end.
  COM_GUI_EX::CGUIEXDC surface(&dc, client.Width(), client.Height());
  surface.Clear(RGB(255, 255, 255));
  CDesignManagement* design = CDesignManagement::GetInstance();
  CRect frame(client);
  frame.DeflateRect(1, 1);
  surface.DrawRect(&frame, design->GetPenColor(), 1);
  // The English texts need a space between the two words; the Chinese ones join directly.
  CString label = Text(kSoftElementText);
  if (!CLanguage::GetInstance().IsChinese()) label += " ";
  label += Text(kTypeText);
  const CRect place(Scale(kMargin), Scale(10), client.right - Scale(kMargin), Scale(34));
  design->SelectFont(&surface);
  surface.DrawText(label, &place, COM_GUI_EX::GUIEX_ALIGN_LEFT, true);
  surface.BltTo(&dc, 0, 0);
}
