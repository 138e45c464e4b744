/*
 * Lists the entries of the project's GIF library and passes the person's changes straight on to
 * that library. A row carries its entry's GUID as text in a column of width 0, and Edit, Delete
 * and OK find the entry through the current row and that text. Adding reads a file, lets
 * CDlgGifDetail choose frames from a temporary player, and hands the bytes to the library; editing
 * runs the same dialog on the stored entry. A caller that wants a choice sets the GUID before
 * running the dialog and fetches the result after OK.
 */
#include "properties/DlgGifManage.h"

#include <cstdio>
#include <memory>

#include "datafeatures/GifManagement.h"
#include "foundation/common/FileHelpers.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/ColorStyleBase.h"
#include "foundation/gui/GUIEXCtrlList.h"
#include "foundation/gui/GUIEXGIF.h"
#include "foundation/gui/ReportDialogParts.h"
#include "platform/framework/FileDialog.h"
#include "platform/ui/ButtonControl.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/MessageBox.h"
#include "properties/DlgGifDetail.h"

namespace {

constexpr UINT kGifManageCaptionText = 9100;
constexpr UINT kGifFilterText = 8211;
constexpr UINT kGifManageFirstKindText = 9151;
constexpr UINT kUnreadablePictureText = 9157;  // "The picture %s cannot be read: ..."
constexpr UINT kLargeGifQuestionText = 9158;   // "%s is %s. The GIF library keeps ..."
// Above this a file's size is said before the library takes the file: the project keeps
// its bytes whole and the editor decodes every frame of it.
constexpr DWORD kLargeGifBytes = 1024 * 1024;
constexpr int kGifManageMargin = 10;
constexpr int kGifManageTableTop = 40;
constexpr int kGifManageTableBottomGap = 60;
constexpr int kEntryRowHeight = 60;
// The number, preview and kind columns take 50, 150 and 100 of this; the remaining 30 is given to
// no column.
constexpr int kFixedColumnsWidth = 30 + 100 + 150 + 50;
constexpr int kGuidColumn = 0;
constexpr int kPreviewColumn = 2;
constexpr int kNormalRowColour = 101;

int ManageScale(int n) { return CParametersBase::GetInstance().Scale(n); }
CString ManageText(UINT id) { return CLanguage::GetInstance().LoadText(id); }

CString EntryNumber(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", n);
  return CString(text);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgGifManage, CTableDialogBase)
  ON_BN_CLICKED(CDlgGifManage::kAddId, OnAdd)
  ON_BN_CLICKED(CDlgGifManage::kDeleteId, OnDelete)
  ON_BN_CLICKED(CDlgGifManage::kEditId, OnEdit)
  ON_NOTIFY(NM_CLICK, CDlgGifManage::kTableId, OnTableClick)
  ON_NOTIFY(NM_DBLCLK, CDlgGifManage::kTableId, OnTableDoubleClick)
END_MESSAGE_MAP()

CDlgGifManage::CDlgGifManage(CWnd* parent) : CTableDialogBase(parent, kWidth, kHeight) {}

CDlgGifManage::~CDlgGifManage() = default;

void CDlgGifManage::SetCurrentGuid(const GUID* id) {
  if (!id) return;
  m_bChoosing = true;
  m_preselected = *id;
}

// Gives false and leaves the caller's GUID alone after Cancel, or when OK found no current row. It
// does not depend on SetCurrentGuid having been called.
bool CDlgGifManage::GetChosenGuid(GUID* id) const {
  if (!m_bChosen || !id) return false;
  *id = m_chosen;
  return true;
}

int CDlgGifManage::GetCurrentRow() const {
  return m_pTable && m_nCurrent >= 0 && m_nCurrent < m_pTable->GetItemCount() ? m_nCurrent : -1;
}

BOOL CDlgGifManage::OnInitDialog() {
  CTableDialogBase::OnInitDialog();
  static constexpr tagSkinButton kButtons[] = {{kAddId, 9101}, {kDeleteId, 9102}, {kEditId, 9103}};
  LayOut(kGifManageCaptionText, kButtons, 3);
  CreateOkCancel();
  CreateEntryTable();
  FillTable();
  return TRUE;
}

void CDlgGifManage::CreateEntryTable() {
  CRect client;
  GetClientRect(&client);
  const CRect place(ManageScale(kGifManageMargin), ManageScale(kGifManageTableTop), client.right - ManageScale(kGifManageMargin),
                    client.bottom - ManageScale(kGifManageTableBottomGap));
  // The table is measured in scaled pixels while the column widths are unscaled, so the width is
  // converted back before subtracting. A table 640 units wide leaves 640 - 330 = 310 for the
  // description.
  const int descriptionWidth = CParametersBase::GetInstance().Unscale(place.Width()) - kFixedColumnsWidth;
  const COM_GUI_EX::tagReportColumn columns[] = {{0, 0, LVCFMT_LEFT, true},
                                                 {9120, 50, LVCFMT_CENTER, true},
                                                 {9121, 150, LVCFMT_LEFT, true},
                                                 {9122, 100, LVCFMT_LEFT, true},
                                                 {9123, descriptionWidth, LVCFMT_LEFT, true}};
  m_pTable = std::make_unique<COM_GUI_EX::CGUIEXCtrlList>();
  CreateTable(*m_pTable, place, kTableId, columns, 5);
  m_pTable->SetColumnType(kPreviewColumn, 4);
  // The rows are as high as the preview: an empty list of pictures that size holds them open.
  m_pRowSizer = std::make_unique<CImageList>();
  if (m_pRowSizer->Create(ManageScale(kEntryRowHeight), ManageScale(kEntryRowHeight), ILC_COLOR24, 0, 0))
    m_pTable->SetImageList(m_pRowSizer.get(), LVSIL_SMALL);
  m_pTable->SetRowHeight(ManageScale(kEntryRowHeight));
}

void CDlgGifManage::ShowEntry(int row, int index) {
  const tagGifEntry* entry = CGifManagement::GetInstance().GetAt(index);
  if (!entry) return;
  CString guid;
  GuidToText(&entry->guid, guid);
  m_pTable->SetItemText(row, kGuidColumn, guid);
  m_pTable->SetItemText(row, 1, EntryNumber(row + 1));
  // An entry without states previews frame 0.
  const int preview = entry->GetStateCount() > 0 ? entry->frames[0] : 0;
  m_pTable->SetItemText(row, kPreviewColumn, EntryNumber(preview));
  m_pTable->SetCellGIF(row, kPreviewColumn, entry->player.get());
  m_pTable->SetItemText(row, 3, ManageText(kGifManageFirstKindText + (entry->importType ? 1 : 0)));
  m_pTable->SetItemText(row, 4, entry->description);
}

void CDlgGifManage::AppendEntryRow(int index) {
  const int row = m_pTable->GetItemCount();
  m_pTable->InsertItem(row, "");
  m_pTable->SetRowBkColor(row, GetStyleColor(kNormalRowColour));
  ShowEntry(row, index);
}

void CDlgGifManage::FillTable() {
  m_pTable->DeleteAllItems();
  CGifManagement& library = CGifManagement::GetInstance();
  for (int i = 0; i < library.GetCount(); ++i) AppendEntryRow(i);
  // The rows are new and all in the normal colour, so the old position is forgotten first. If row
  // 0 had been current, MakeRowCurrent(0) would otherwise return at once and leave the new row 0
  // without its highlight.
  m_nCurrent = -1;
  m_nPrevious = -1;
  int row = m_pTable->GetItemCount() > 0 ? 0 : -1;
  if (m_bChoosing) {
    for (int i = 0; i < library.GetCount(); ++i) {
      // Row i was made from library index i just above, so the index serves as the row. A GUID
      // that the library does not hold leaves the first row current.
      if (GuidEquals(&library.GetAt(i)->guid, &m_preselected)) row = i;
    }
  }
  MakeRowCurrent(row);
}

void CDlgGifManage::MakeRowCurrent(int row) {
  if (row == m_nCurrent) return;
  const int before = m_nCurrent;
  if (row < 0) {
    // No row: the old one loses its colour.
    if (before >= 0 && before < m_pTable->GetItemCount()) {
      m_pTable->SetRowBkColor(before, GetStyleColor(kNormalRowColour));
      m_pTable->RedrawItem(before);
    }
    m_nPrevious = before;
    m_nCurrent = -1;
    return;
  }
  // The new row is not assigned here: HighlightRow moves m_nCurrent itself, and the comparison
  // after it tells whether it did.
  COM_GUI_EX::HighlightRow(*m_pTable, m_nCurrent, row);
  if (m_nCurrent != before) m_nPrevious = before;
}

bool CDlgGifManage::CurrentGuid(GUID* id) const {
  const int row = GetCurrentRow();
  if (row < 0) return false;
  const CString text = m_pTable->GetItemText(row, kGuidColumn);
  // A row whose entry was not found by ShowEntry has no GUID text and counts as no entry.
  if (text.IsEmpty()) return false;
  GuidFromText(id, text);
  return true;
}

bool CDlgGifManage::ConfirmLargeFile(const CString& path, DWORD length) {
  char* size = nullptr;
  FormatFileSize(length, size);
  // FormatFileSize allocates the text and the caller has to free it; from here on that happens by
  // itself.
  const std::unique_ptr<char[]> owned(size);
  CString question;
  question.Format(ManageText(kLargeGifQuestionText), path.GetString(), size ? size : "");
  return AfxMessageBox(question, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

void CDlgGifManage::RefuseUnreadable(const CString& path) {
  CString message;
  message.Format(ManageText(kUnreadablePictureText), path.GetString());
  AfxMessageBox(message, MB_OK | MB_ICONERROR);
}

void CDlgGifManage::OnAdd() {
  CFileDialog files(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, ManageText(kGifFilterText), this, 0,
                    TRUE);
  if (files.DoModal() != IDOK) return;
  const CString path = files.GetPathName();
  if (path.IsEmpty() || !FileExists(path)) return;
  const DWORD length = GetFileLength(path);
  // The question comes before the file is read, so a refusal costs nothing. A file of exactly
  // 1048576 bytes is taken without asking.
  if (length > kLargeGifBytes && !ConfirmLargeFile(path, length)) return;
  BYTE* read = nullptr;
  if (length == 0 || !ReadFileMapped(path, read, TRUE, 0)) {
    RefuseUnreadable(path);
    return;
  }
  // Declared before the player and the detail dialog, so it is destroyed after both, and the
  // buffer the player was built from outlives them.
  const std::unique_ptr<BYTE[]> bytes(read);
  auto player = std::make_unique<COM_GUI_EX::CGUIEXGIF>(bytes.get(), static_cast<int>(length));
  if (player->GetFrameCount() == 0) {
    RefuseUnreadable(path);
    return;
  }

  CWordArray frames;
  auto detail = std::make_unique<CDlgGifDetail>(&frames, this);
  detail->SetNewGif(path, player.get());
  detail->InitModal(nullptr);
  if (detail->DoModal() != IDOK || frames.GetSize() == 0) return;
  BYTE kind = 0;
  CString description;
  detail->GetResult(kind, description);
  // The library makes its own player of the bytes it keeps; this one only showed the frames.
  CGifManagement& library = CGifManagement::GetInstance();
  // If the library does not take the entry, neither the table nor the changed flag is touched.
  if (!library.AddGif(kind, description, bytes.get(), length, frames)) return;
  m_bChanged = true;
  // Takes the library's last index for the new entry, so AddGif has to go on adding at the end.
  AppendEntryRow(library.GetCount() - 1);
  MakeRowCurrent(m_pTable->GetItemCount() - 1);
  RepaintTableStrips(*m_pTable);
}

void CDlgGifManage::OnEdit() {
  GUID id{};
  if (!CurrentGuid(&id)) return;
  CWordArray frames;
  auto detail = std::make_unique<CDlgGifDetail>(&frames, this);
  if (!detail->SetEditGuid(&id)) return;
  detail->InitModal(nullptr);
  if (detail->DoModal() != IDOK || frames.GetSize() == 0) return;
  BYTE kind = 0;
  CString description;
  detail->GetResult(kind, description);
  CGifManagement& library = CGifManagement::GetInstance();
  if (!library.UpdateGif(&id, kind, description, frames)) return;
  m_bChanged = true;
  const int row = GetCurrentRow();
  // The entry is looked up again by GUID and its existing row rewritten in place, so number,
  // selection and highlight stay as they are.
  for (int i = 0; i < library.GetCount(); ++i) {
    if (GuidEquals(&library.GetAt(i)->guid, &id)) ShowEntry(row, i);
  }
  m_pTable->RedrawItem(row);
}

void CDlgGifManage::OnDelete() {
  GUID id{};
  if (!CurrentGuid(&id)) return;
  if (AfxMessageBox(ManageText(kDeleteQuestion), MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  CGifManagement::GetInstance().RemoveByGuid(&id);
  m_bChanged = true;
  // The preselection ends with the first deletion, so the refill makes the first row current
  // instead of going back to the entry the dialog was opened with. Refilling also closes the gap
  // in the numbers: deleting 2 of 4 leaves 1, 2, 3.
  m_bChoosing = false;
  FillTable();
  RepaintTableStrips(*m_pTable);
}

void CDlgGifManage::OnTableClick(NMHDR* header, LRESULT* result) {
  if (result) *result = 0;
  const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(header);
  if (!click || !IsClickOnCell(*m_pTable, click->iItem, click->iSubItem, kClickableColumns)) return;
  MakeRowCurrent(click->iItem);
}

void CDlgGifManage::OnTableDoubleClick(NMHDR* header, LRESULT* result) {
  if (result) *result = 0;
  const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(header);
  if (!click) return;
  // A double click outside the cells clears the current row, where a single click there leaves it.
  // Without a current row Edit and Delete do nothing and OK reports no choice.
  if (!IsClickOnCell(*m_pTable, click->iItem, click->iSubItem, kClickableColumns)) {
    MakeRowCurrent(-1);
    return;
  }
  MakeRowCurrent(click->iItem);
  OnEdit();
}

void CDlgGifManage::OnOK() {
  // Must come before the rows are deleted, because the GUID is read from the table's text.
  m_bChosen = CurrentGuid(&m_chosen);
  m_pTable->DeleteAllItems();
  EndDialog(IDOK);
}

void CDlgGifManage::OnCancel() {
  if (m_pTable) m_pTable->DeleteAllItems();
  EndDialog(IDCANCEL);
}
