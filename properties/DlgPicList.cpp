/*
 * Edits a list of picture states, plus one separate error row, and packs them into a single block
 * of bytes. OnInitDialog creates two tables of the same layout and LoadSet fills them from the
 * caller's bytes or with defaults. Until OK the tables hold only texts, paths and colours; the
 * picture files are read and converted when OnOK builds the entries. The caller's bytes and count
 * are replaced only after the whole set has been assembled, so cancelling or a failed assembly
 * leaves them as they were.
 */
#include "properties/DlgPicList.h"

#include <array>
#include <memory>

#include "controls/PictureListSet.h"
#include "devices/DeviceBase.h"
#include "devices/compiler/CompileExDataMG.h"
#include "editor/TavolexAppState.h"
#include "foundation/common/ByteWriter.h"
#include "foundation/common/FileHelpers.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/GUIEXCtrlList.h"
#include "foundation/gui/GUIEXImageHelpers.h"
#include "foundation/gui/ReportDialogParts.h"
#include "platform/framework/ColorDialog.h"
#include "platform/framework/FileDialog.h"
#include "platform/ui/ButtonControl.h"
#include "platform/ui/ImageList.h"
#include "project/Project.h"

namespace {

constexpr UINT kCaptionText = 9000;
constexpr UINT kPictureFilterText = 8202;
constexpr int kDefaultStates = 3;
constexpr int kMargin = 10;
constexpr int kStateTop = 40;
constexpr int kStateBottomGap = 125;
constexpr int kErrorGap = 10;
constexpr int kErrorHeight = 60;
// The row marker's column holds its caption ("Select") with the header's padding on both
// sides, so it does not run into the next caption; the path column gives the pixels.
constexpr int kMarkerColumnWidth = 50;
// Comes to 435, while the six columns of fixed width take 50 + 200 + 20 + 20 + 50 + 75 = 415, so
// 20 units stay free beside the path column.
constexpr int kFixedColumnsWidth = kMarkerColumnWidth + 60 + 200 + 75 + 50;
constexpr int kClickableColumns = 7;
// The stored lengths count the terminating zero in 16 bits.
constexpr int kMaxStoredText = 0xFFFE;

int PicListScale(int n) { return CParametersBase::GetInstance().Scale(n); }

// The cell's text as it is stored and tested. Trimming turns the single space that default rows
// carry into an empty text, and the cut keeps the length within its 16-bit field.
CString TrimmedCell(COM_GUI_EX::CGUIEXCtrlList& table, int row, int column) {
  CString text = table.GetItemText(row, column);
  text.Trim();
  if (text.GetLength() > kMaxStoredText) text = text.Left(kMaxStoredText);
  return text;
}

// The picture file as PNG, fitted to the open project's panel; empty when the file is gone
// or is no picture.
std::vector<BYTE> PictureOf(const CString& path) {
  if (path.IsEmpty() || !FileExists(path) || IsDirectory(path)) return {};
  SIZE screen{};
  // Stays null without an open project or device, in which case the conversion gets no size limit.
  // Otherwise it points to `screen`, which therefore has to live until the conversion is done.
  const SIZE* limit = nullptr;
  if (CProject* project = theApp.GetCurrentProject(); project && project->GetDevice()) {
    screen = SIZE{static_cast<LONG>(project->GetDevice()->GetWidth()), static_cast<LONG>(project->GetDevice()->GetHeight())};
    limit = &screen;
  }
  BYTE* bytes = nullptr;
  int size = 0;
  COM_GUI_EX::ConvertImageToPng(path, &bytes, &size, true, -1, -1, limit);
  // Takes over the converted buffer at once, so it is freed on each way out, including the early
  // return below.
  const std::unique_ptr<BYTE[]> owned(bytes);
  if (!owned || size <= 0) return {};
  return std::vector<BYTE>(owned.get(), owned.get() + size);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgPicList, CTableDialogBase)
  ON_BN_CLICKED(CDlgPicList::kAddId, OnAdd)
  ON_BN_CLICKED(CDlgPicList::kRemoveId, OnRemove)
  ON_BN_CLICKED(CDlgPicList::kResetId, OnReset)
  ON_BN_CLICKED(CDlgPicList::kAllColorId, OnAllColor)
  ON_BN_CLICKED(CDlgPicList::kAllBackColorId, OnAllBackColor)
  ON_NOTIFY(NM_CLICK, CDlgPicList::kStateTableId, OnStateClick)
  ON_NOTIFY(NM_CLICK, CDlgPicList::kErrorTableId, OnErrorClick)
END_MESSAGE_MAP()

CDlgPicList::CDlgPicList(std::vector<BYTE>* bytes, int* count, CWnd* parent)
    : CTableDialogBase(parent, kWidth, kHeight), m_pBytes(bytes), m_pCount(count) {}

CDlgPicList::~CDlgPicList() = default;

int CDlgPicList::GetCurrentStateRow() const { return m_pStates ? CurrentRowOf(*m_pStates, m_stateMarker) : -1; }

BOOL CDlgPicList::OnInitDialog() {
  CTableDialogBase::OnInitDialog();
  static constexpr tagSkinButton kButtons[] = {
      {kAddId, 9002}, {kRemoveId, 9003}, {kResetId, 9004}, {kAllColorId, 9006}, {kAllBackColorId, 9008}};
  LayOut(kCaptionText, kButtons, 5);
  CreateOkCancel();
  CreateTables();
  LoadSet();
  // LoadSet leaves exactly one row in the error table, whether loaded or default, so row 0 can be
  // marked here once and for all.
  MakeCurrent(*m_pError, m_errorMarker, 0);
  return TRUE;
}

void CDlgPicList::CreateTables() {
  CRect client;
  GetClientRect(&client);
  const int margin = PicListScale(kMargin);
  const CRect states(margin, PicListScale(kStateTop), client.right - margin, client.bottom - PicListScale(kStateBottomGap));
  // The error table is placed from the bottom edge of the states table, so the two move together
  // when the upper one changes height.
  const CRect error(margin, states.bottom + PicListScale(kErrorGap), client.right - margin,
                    states.bottom + PicListScale(kErrorGap + kErrorHeight));
  // The path column takes what the fixed columns leave. The table's width is in real pixels and is
  // unscaled first, because the column widths are given unscaled: a table 800 wide leaves 800 -
  // 435 = 365.
  const int pathWidth = CParametersBase::GetInstance().Unscale(states.Width()) - kFixedColumnsWidth;
  // Both tables share this layout and differ only in the caption of the text column.
  const auto columns = [&](UINT textTitle) {
    return std::array<COM_GUI_EX::tagReportColumn, 7>{{{9010, kMarkerColumnWidth, LVCFMT_LEFT, true},
                                                       {textTitle, 200, LVCFMT_LEFT, true},
                                                       {0, 20, LVCFMT_LEFT, true},
                                                       {0, 20, LVCFMT_LEFT, true},
                                                       {9011, pathWidth, LVCFMT_LEFT, true},
                                                       {9005, 50, LVCFMT_LEFT, true},
                                                       {9007, 75, LVCFMT_LEFT, true}}};
  };
  m_pStates = std::make_unique<COM_GUI_EX::CGUIEXCtrlList>();
  m_pError = std::make_unique<COM_GUI_EX::CGUIEXCtrlList>();
  const auto stateColumns = columns(9009);
  const auto errorColumns = columns(9012);
  CreateTable(*m_pStates, states, kStateTableId, stateColumns.data(), 7);
  CreateTable(*m_pError, error, kErrorTableId, errorColumns.data(), 7);
  // The folder and the cross follow the two markers in the shared pictures.
  if (CImageList* images = GetMarkerImages()) {
    // The order of these two calls fixes the pictures' positions in the list, and AppendRow picks
    // them by kFolderImage and kCrossImage.
    AddResourceBitmap(*images, kFolderPicture);
    AddResourceBitmap(*images, kCrossPicture);
  }
  for (COM_GUI_EX::CGUIEXCtrlList* table : {m_pStates.get(), m_pError.get()}) {
    table->SetColumnType(0, 3);
    table->SetColumnType(kTextColumn, 5);
    table->SetColumnType(kChooseColumn, 3);
    table->SetColumnType(kClearColumn, 3);
    table->SetColumnType(kPathColumn, 0);
    table->SetColumnType(kColorColumn, 0);
    table->SetColumnType(kBackColorColumn, 0);
  }
}

// Adds one row to either table. The folder and cross cells hold pictures that act as buttons,
// handled in ClickCell, and the two colours exist only as cell backgrounds, from which BuildEntry
// reads them back.
void CDlgPicList::AppendRow(COM_GUI_EX::CGUIEXCtrlList& table, LPCSTR text, LPCSTR path, COLORREF color,
                            COLORREF backColor) {
  const int row = table.GetItemCount();
  table.InsertItem(row, "");
  table.SetCellImage(row, 0, kMarkerOtherImage);
  table.SetItemText(row, kTextColumn, text);
  table.SetItemText(row, kPathColumn, path);
  table.SetCellImage(row, kChooseColumn, kFolderImage);
  table.SetCellImage(row, kClearColumn, kCrossImage);
  table.SetCellBkColor(row, kColorColumn, color);
  table.SetCellBkColor(row, kBackColorColumn, backColor);
}

// Entries that do not read (a wrong magic, or parts outside the set) are skipped; the last
// entry the header names is the error row when it reads.
void CDlgPicList::LoadSet() {
  // Becomes true only when the set's last entry was read.
  bool errorRow = false;
  if (m_pBytes && !m_pBytes->empty()) {
    const CPictureListSet set(*m_pBytes);
    for (int k = 0; k < set.GetCount(); ++k) {
      tagPictureListEntry entry;
      // If the skipped entry is the last one, no error row has been added and the default one
      // below takes its place.
      if (!set.ReadEntry(k, entry)) continue;
      // In a set of four entries, numbers 0 to 2 are states and number 3 is the error row.
      const bool last = k == set.GetCount() - 1;
      AppendRow(last ? *m_pError : *m_pStates, entry.text, entry.path, entry.textColor, entry.backColor);
      errorRow = errorRow || last;
    }
    m_stateMarker = {};
    MakeCurrent(*m_pStates, m_stateMarker, 0);
  } else {
    AddDefaultStates();
  }
  // Reached with a loaded set as well as with default states. OnOK reads row 0 of the error table
  // without checking, so a row has to be there.
  if (!errorRow) {
    AppendRow(*m_pError, CLanguage::GetInstance().LoadText(kDefaultErrorText), " ", kErrorColor, kBackColor);
  }
}

void CDlgPicList::AddDefaultStates() {
  for (int i = 0; i < kDefaultStates; ++i) AppendRow(*m_pStates, " ", " ", kStateColor, kBackColor);
  // The marker is cleared before row 0 is made current, since on a reset its former row is gone.
  m_stateMarker = {};
  MakeCurrent(*m_pStates, m_stateMarker, 0);
}

void CDlgPicList::OnAdd() {
  AppendRow(*m_pStates, "", " ", kStateColor, kBackColor);
  MakeCurrent(*m_pStates, m_stateMarker, m_pStates->GetItemCount() - 1);
  RepaintTableStrips(*m_pStates);
}

void CDlgPicList::OnRemove() { RemoveCurrentRow(*m_pStates, m_stateMarker); }

void CDlgPicList::OnReset() {
  m_pStates->DeleteAllItems();
  AddDefaultStates();
  RepaintTableStrips(*m_pStates);
}

// The error row keeps its own colours: it is not one of the states.
void CDlgPicList::ColourAllStates(int column) {
  CColorDialog dialog(0, CC_FULLOPEN, this);
  // Leaving the colour dialog without OK changes no row.
  if (dialog.DoModal() != IDOK || dialog.GetColor() == CLR_INVALID) return;
  for (int row = 0; row < m_pStates->GetItemCount(); ++row) m_pStates->SetCellBkColor(row, column, dialog.GetColor());
  m_pStates->Invalidate();
}

void CDlgPicList::OnAllColor() { ColourAllStates(kColorColumn); }
void CDlgPicList::OnAllBackColor() { ColourAllStates(kBackColorColumn); }

// Does what a click asks for in either table: pick a colour, choose a picture file or clear the
// path. Clicks in the remaining columns have no effect here.
void CDlgPicList::ClickCell(COM_GUI_EX::CGUIEXCtrlList& table, int row, int column) {
  if (column == kColorColumn || column == kBackColorColumn) {
    PickCellColour(table, row, column);
    return;
  }
  if (column == kChooseColumn) {
    CFileDialog files(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                      CLanguage::GetInstance().LoadText(kPictureFilterText), this, 0, TRUE);
    if (files.DoModal() != IDOK) return;
    const CString path = files.GetPathName();
    if (path.IsEmpty()) return;
    // Only the path is noted here. PictureOf reads the file at OK, so what counts is the file's
    // content at that moment.
    table.SetItemText(row, kPathColumn, path);
    table.RedrawItem(row);
    return;
  }
  // A path of only spaces counts as already clear, which spares the redraw.
  if (column == kClearColumn && !TrimmedCell(table, row, kPathColumn).IsEmpty()) {
    table.SetItemText(row, kPathColumn, "");
    table.RedrawItem(row);
  }
}

void CDlgPicList::OnStateClick(NMHDR* header, LRESULT* result) {
  if (result) *result = 0;
  const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(header);
  if (!click || !IsClickOnCell(*m_pStates, click->iItem, click->iSubItem, kClickableColumns)) return;
  MakeCurrent(*m_pStates, m_stateMarker, click->iItem);
  ClickCell(*m_pStates, click->iItem, click->iSubItem);
}

void CDlgPicList::OnErrorClick(NMHDR* header, LRESULT* result) {
  if (result) *result = 0;
  const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(header);
  if (!click || !IsClickOnCell(*m_pError, click->iItem, click->iSubItem, kClickableColumns)) return;
  // No row is made current here: the table has a single row, marked since OnInitDialog.
  ClickCell(*m_pError, click->iItem, click->iSubItem);
}

// Packs one row as a header, the text, the path and the PNG bytes, in that order. An unreadable
// picture file gives a picture length of zero, while the path is kept.
std::vector<BYTE> CDlgPicList::BuildEntry(COM_GUI_EX::CGUIEXCtrlList& table, int row) {
  const CString text = TrimmedCell(table, row, kTextColumn);
  const CString path = TrimmedCell(table, row, kPathColumn);
  const std::vector<BYTE> picture = PictureOf(path);
  // The size has to be exact because the buffer is allocated once and also begins with this
  // number. Text "On", an empty path and a picture of 100 bytes take kEntryHeaderSize + 3 + 1 +
  // 100 bytes.
  const std::size_t size = CPictureListSet::kEntryHeaderSize + text.GetLength() + 1 + path.GetLength() + 1 + picture.size();
  std::vector<BYTE> entry(size, 0);
  COMMON_EX::CByteWriter writer(entry.data(), entry.size());
  writer.WriteU32(static_cast<DWORD>(size));
  writer.WriteU32(CPictureListSet::kEntryMagic);
  writer.WriteU32(table.GetCellBkColor(row, kColorColumn));
  writer.WriteU32(table.GetCellBkColor(row, kBackColorColumn));
  // Both lengths include the terminating zero. The longest text TrimmedCell lets through has 65534
  // bytes, which gives 65535 and still fits in 16 bits.
  writer.WriteU16(static_cast<WORD>(text.GetLength() + 1));
  writer.WriteU16(static_cast<WORD>(path.GetLength() + 1));
  writer.WriteU32(static_cast<DWORD>(picture.size()));
  writer.WriteBytes(text.GetString(), static_cast<std::size_t>(text.GetLength()) + 1);
  writer.WriteBytes(path.GetString(), static_cast<std::size_t>(path.GetLength()) + 1);
  writer.WriteBytes(picture.data(), picture.size());
  return entry;
}

// The set is assembled as a list of pieces that each learn their offset when added: the
// header first, its offsets written as the entries come.
void CDlgPicList::OnOK() {
  m_pStates->HideEditors();
  m_pError->HideEditors();
  const int states = m_pStates->GetItemCount();
  // The error row counts as an entry too, so three states make four entries.
  const DWORD entries = static_cast<DWORD>(states) + 1;
  // The full size is settled before the first entry is added, because the entries lie behind the
  // header and their offsets depend on its length. Four entries need 16 bytes of offsets.
  std::vector<BYTE> header(CPictureListSet::kHeaderSize + 4 * entries, 0);
  COMMON_EX::CByteWriter headerWriter(header.data(), header.size());
  // Holds the place of the set's total length, which isn't known until the last entry has been
  // added.
  headerWriter.WriteU32(0);
  headerWriter.WriteU32(entries);
  std::vector<std::vector<BYTE>> built;
  for (int row = 0; row < states; ++row) built.push_back(BuildEntry(*m_pStates, row));
  // The error entry has to come last, since LoadSet recognises it by that position alone.
  built.push_back(BuildEntry(*m_pError, 0));

  CCompileExDataMG pieces;
  pieces.AddNode(static_cast<int>(kHeaderNode), 0, header.data(), static_cast<UINT>(header.size()), 0);
  for (std::size_t k = 0; k < built.size(); ++k) {
    const UINT offset = pieces.AddNode(static_cast<int>(kEntryNode), static_cast<int>(k), built[k].data(),
                                       static_cast<UINT>(built[k].size()), 0);
    // Offsets are written in the order of the entries, right after the entry count.
    headerWriter.WriteU32(offset);
  }
  // A new writer starts again at byte 0 and so replaces the placeholder; headerWriter has already
  // moved past the offsets. This has to happen before WriteImage assembles the set.
  COMMON_EX::CByteWriter(header.data(), header.size()).WriteU32(pieces.GetTotalLength());
  std::vector<BYTE> set(pieces.GetTotalLength());
  const UINT written = pieces.WriteImage(set.data(), static_cast<UINT>(set.size()));
  // If the assembly fails or comes out short, the dialog stays open with its rows, and the
  // caller's data is unchanged.
  if (pieces.HasFailed() || written != set.size()) return;
  // The caller's count covers the states only and is therefore one less than the number of entries
  // in the set.
  if (m_pCount) *m_pCount = states;
  if (m_pBytes) *m_pBytes = std::move(set);
  m_pStates->DeleteAllItems();
  EndDialog(IDOK);
}

void CDlgPicList::OnCancel() {
  // The table may not exist yet when the dialog is cancelled.
  if (m_pStates) m_pStates->DeleteAllItems();
  EndDialog(IDCANCEL);
}
