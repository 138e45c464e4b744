/*
 * Shows the frames of one GIF as table rows and lets the person mark up to ten of them, beside a
 * kind and a description. The caller names the source first, a new file with its player or the
 * GUID of a library entry, then runs the dialog, which fills its fields and rows from that source.
 * While it is open the choice lives in the rows' mark pictures, with a counter for the limit. OK
 * puts the marked rows into the caller's list and keeps kind and description for GetResult; the
 * library is not changed here.
 */
#include "properties/DlgGifDetail.h"

#include <cstdio>
#include <cstring>

#include "datafeatures/GifManagement.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXCtrlList.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIEXGIF.h"
#include "foundation/gui/GUIEXImageLbl.h"
#include "foundation/gui/ReportDialogParts.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/Display.h"

namespace {

constexpr UINT kGifDetailCaptionText = 9150;
constexpr UINT kTypeText = 9122;
constexpr UINT kDescriptionText = 9123;
constexpr UINT kNoteText = 9128;
// The kinds take consecutive texts from here, 9151 for kind 0 and 9152 for kind 1. 9153 is already
// the description prefix, so a third kind needs the texts renumbered.
constexpr UINT kFirstKindText = 9151;
constexpr UINT kDescriptionPrefix = 9153;
constexpr int kKinds = 2;
constexpr int kMargin = 10;
constexpr int kFieldRowTop = 8;
constexpr int kFieldRowHeight = 30;
constexpr int kGifDetailLabelWidth = 85;
constexpr int kFieldHeight = 24;
constexpr int kTableTop = 110;
constexpr int kTableBottomGap = 60;
constexpr int kFrameRowHeight = 60;
constexpr int kMarkSize = 60;
constexpr int kLargeMarkSize = 120;
constexpr int kLargeMarkScale = 200;

int DetailScale(int n) { return CParametersBase::GetInstance().Scale(n); }
CString DetailText(UINT id) { return CLanguage::GetInstance().LoadText(id); }

CString FrameNumber(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", n);
  return CString(text);
}

// The part of the path after its last separator, without what follows its first dot (a
// leading dot stays: it is the whole name).
CString FileTitleOf(const CString& path) {
  // A path without a separator gives an empty title. For C:\pics\fan.v2.gif the last separator is
  // at 7, the rest is fan.v2.gif, and the cut at its first dot leaves fan.
  int separator = -1;
  for (int i = path.GetLength() - 1; i > 0; --i) {
    if (path[i] == '\\' || path[i] == '/') {
      separator = i;
      break;
    }
  }
  if (separator < 0) return CString();
  CString title = path.Mid(separator + 1);
  const int dot = title.Find('.');
  if (dot > 0) title = title.Left(dot);
  return title;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgGifDetail, CTableDialogBase)
  ON_NOTIFY(NM_CLICK, CDlgGifDetail::kFrameTableId, OnFrameClick)
END_MESSAGE_MAP()

CDlgGifDetail::CDlgGifDetail(CWordArray* frames, CWnd* parent)
    : CTableDialogBase(parent, kWidth, kHeight + GetSystemMetrics(SM_CYCAPTION)), m_pFrameList(frames) {}

// Defined here because the unique_ptr members need the complete control types to delete them, and
// the header just forward-declares those.
CDlgGifDetail::~CDlgGifDetail() = default;

// Call this before the dialog runs, as OnInitDialog reads the values. The player is borrowed and
// has to live until the dialog has closed.
void CDlgGifDetail::SetNewGif(LPCSTR path, COM_GUI_EX::CGUIEXGIF* player) {
  m_bNew = true;
  m_strPath = path ? path : "";
  m_pPlayer = player;
}

// On failure nothing is changed. On success the entry and its player still belong to the library,
// so the entry must stay there while the dialog is open.
bool CDlgGifDetail::SetEditGuid(const GUID* id) {
  tagGifEntry* entry = CGifManagement::GetInstance().FindByGuid(id);
  if (!entry) return false;
  m_bNew = false;
  m_guid = *id;
  m_pEntry = entry;
  m_pPlayer = entry->player.get();
  return true;
}

void CDlgGifDetail::GetResult(BYTE& kind, CString& description) const {
  kind = m_kind;
  description = m_strDescription;
}

CWordArray CDlgGifDetail::DefaultFrames(UINT frameCount) {
  CWordArray frames;
  // Rounding up spreads the choice over the animation and keeps it within ten: 25 frames give (25
  // + 9) / 10 = 3, so frames 0, 3 and so on to 24, nine in all. With 0 frames the step is 0 too,
  // but the loop then ends before its first pass.
  const UINT step = (frameCount + kMaxChosen - 1) / kMaxChosen;
  for (UINT frame = 0; frame < frameCount && frames.GetSize() < kMaxChosen; frame += step)
    frames.Add(static_cast<WORD>(frame));
  return frames;
}

CString CDlgGifDetail::DefaultDescription(LPCSTR path, int entryCount) {
  char number[32];
  std::snprintf(number, sizeof number, "%d_", entryCount);
  CString description = DetailText(kDescriptionPrefix) + number + FileTitleOf(CString(path ? path : ""));
  if (description.GetLength() > kMaxDescription) description = description.Left(kMaxDescription);
  return description;
}

BOOL CDlgGifDetail::OnInitDialog() {
  CTableDialogBase::OnInitDialog();
  LayOut(kGifDetailCaptionText, nullptr, 0);
  CreateOkCancel();
  CreateFields();
  CreateFrameTable();
  CWordArray chosen;
  if (m_bNew) {
    m_pKind->SetCurSel(0);
    m_pDescription->SetWindowText(DefaultDescription(m_strPath, CGifManagement::GetInstance().GetCount()));
    if (m_pPlayer) chosen = DefaultFrames(m_pPlayer->GetFrameCount());
  } else if (m_pEntry) {
    m_pKind->SetCurSel(m_pEntry->importType < kKinds ? m_pEntry->importType : 0);
    m_pDescription->SetWindowText(m_pEntry->description);
    for (int i = 0; i < m_pEntry->GetStateCount(); ++i) chosen.Add(m_pEntry->frames[i]);
  }
  FillFrames(chosen);
  return TRUE;
}

void CDlgGifDetail::CreateFields() {
  CDesignManagement* design = CDesignManagement::GetInstance();
  CRect client;
  GetClientRect(&client);
  const int left = DetailScale(kMargin);
  const int fieldLeft = left + DetailScale(kGifDetailLabelWidth);
  const auto rowTop = [](int row) { return DetailScale(kFieldRowTop + kFieldRowHeight * row); };
  const UINT labelTexts[2] = {kTypeText, kDescriptionText};
  for (int row = 0; row < 2; ++row) {
    m_labels[row] = std::make_unique<COM_GUI_EX::CGUIEXImageLbl>();
    design->CreateLabel(m_labels[row].get(), CRect(left, rowTop(row), fieldLeft, rowTop(row) + DetailScale(kFieldHeight)),
                        DetailText(labelTexts[row]), this, COM_GUI_EX::GUIEX_ALIGN_LEFT);
  }
  CString note;
  note.Format(DetailText(kNoteText), kMaxChosen);
  m_labels[2] = std::make_unique<COM_GUI_EX::CGUIEXImageLbl>();
  design->CreateLabel(m_labels[2].get(),
                      CRect(left, rowTop(2), client.right - left, rowTop(2) + DetailScale(kFieldHeight)), note, this,
                      COM_GUI_EX::GUIEX_ALIGN_LEFT);

  m_pKind = std::make_unique<CComboBox>();
  m_pKind->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL,
                  CRect(fieldLeft, rowTop(0), client.right - left, rowTop(0) + DetailScale(kFieldHeight)), this,
                  kKindListId);
  design->ApplyFont(m_pKind.get(), 0);
  for (int kind = 0; kind < kKinds; ++kind) m_pKind->AddString(DetailText(kFirstKindText + kind));
  m_pDescription = std::make_unique<CEdit>();
  design->CreateEdit(m_pDescription.get(),
                     CRect(fieldLeft, rowTop(1), client.right - left, rowTop(1) + DetailScale(kFieldHeight)),
                     kDescriptionId, this);
  // LimitText holds back typing but not SetWindowText, so DefaultDescription has to cut its text
  // to the same 30 characters itself.
  m_pDescription->LimitText(kMaxDescription);
}

void CDlgGifDetail::CreateFrameTable() {
  CRect client;
  GetClientRect(&client);
  const CRect place(DetailScale(kMargin), DetailScale(kTableTop), client.right - DetailScale(kMargin),
                    client.bottom - DetailScale(kTableBottomGap));
  static constexpr COM_GUI_EX::tagReportColumn kColumns[] = {
      {0, 0, LVCFMT_LEFT, true}, {9125, 60, LVCFMT_LEFT, true}, {9126, 150, LVCFMT_LEFT, true}, {9127, 60, LVCFMT_LEFT, true}};
  m_pFrames = std::make_unique<COM_GUI_EX::CGUIEXCtrlList>();
  CreateTable(*m_pFrames, place, kFrameTableId, kColumns, 4);
  m_pFrames->SetColumnType(2, 4);
  m_pFrames->SetColumnType(kSelectColumn, 3);
  // At twice the size and above the large pictures keep the marks sharp.
  const bool large = CParametersBase::GetInstance().GetUIParam(2) >= kLargeMarkScale;
  const int size = large ? kLargeMarkSize : kMarkSize;
  m_pMarks = std::make_unique<CImageList>();
  // The order of adding fixes the indexes: the chosen picture becomes 0 and the other 1, as
  // kChosenImage and kNotChosenImage expect. If one cannot be loaded the whole list is dropped;
  // the choice itself is kept as image numbers in the cells.
  if (!m_pMarks->Create(size, size, ILC_COLOR24, 2, 0) ||
      !AddResourceBitmap(*m_pMarks, large ? kLargeChosenPicture : kChosenPicture) ||
      !AddResourceBitmap(*m_pMarks, large ? kLargeNotChosenPicture : kNotChosenPicture)) {
    m_pMarks.reset();
  }
  if (m_pMarks) m_pFrames->SetImageList(m_pMarks.get(), LVSIL_SMALL);
  m_pFrames->SetRowHeight(DetailScale(kFrameRowHeight));
}

// Row number and frame index are the same, which OnOK relies on when it stores rows as frames. The
// counter grows with the rows made, so a chosen index beyond the last frame is neither shown nor
// counted, and one listed twice counts once.
void CDlgGifDetail::FillFrames(const CWordArray& chosen) {
  const UINT frames = m_pPlayer ? m_pPlayer->GetFrameCount() : 0;
  m_nChosen = 0;
  for (UINT frame = 0; frame < frames; ++frame) {
    const int row = static_cast<int>(frame);
    bool isChosen = false;
    for (int i = 0; i < chosen.GetSize(); ++i) isChosen = isChosen || chosen[i] == frame;
    m_pFrames->InsertItem(row, "");
    m_pFrames->SetItemText(row, 1, FrameNumber(row + 1));
    m_pFrames->SetItemText(row, 2, FrameNumber(row));
    m_pFrames->SetCellGIF(row, 2, m_pPlayer);
    m_pFrames->SetCellImage(row, kSelectColumn, isChosen ? kChosenImage : kNotChosenImage);
    if (isChosen) ++m_nChosen;
  }
}

void CDlgGifDetail::OnFrameClick(NMHDR* header, LRESULT* result) {
  if (result) *result = 0;
  const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(header);
  if (!click || click->iSubItem != kSelectColumn || click->iItem < 0 || click->iItem >= m_pFrames->GetItemCount()) return;
  const int row = click->iItem;
  // Clearing is tested before the limit, so with ten chosen a mark can still be taken away, while
  // an eleventh is refused and changes nothing.
  if (m_pFrames->GetCellImage(row, kSelectColumn) == kChosenImage) {
    m_pFrames->SetCellImage(row, kSelectColumn, kNotChosenImage);
    if (m_nChosen > 0) --m_nChosen;
  } else if (m_nChosen >= kMaxChosen) {
    CString message;
    message.Format(DetailText(kLimitText), kMaxChosen);
    AfxMessageBox(message, MB_OK);
    return;
  } else {
    m_pFrames->SetCellImage(row, kSelectColumn, kChosenImage);
    ++m_nChosen;
  }
  m_pFrames->RedrawItem(row);
}

// Rows are read from top to bottom, so the list is in ascending frame order whatever the order of
// the clicks: marks set on rows 7, 2 and 4 give 2, 4, 7. The lowest one is therefore the entry's
// preview.
void CDlgGifDetail::OnOK() {
  if (m_pFrameList) {
    m_pFrameList->RemoveAll();
    for (int row = 0; row < m_pFrames->GetItemCount(); ++row) {
      if (m_pFrames->GetCellImage(row, kSelectColumn) == kChosenImage) m_pFrameList->Add(static_cast<WORD>(row));
    }
  }
  // With no frame chosen the dialog stays open; the caller's list has been emptied by then.
  if (!m_pFrameList || m_pFrameList->GetSize() == 0) {
    AfxMessageBox(DetailText(kNoFrameText), MB_OK);
    return;
  }
  const int kind = m_pKind->GetCurSel();
  m_kind = static_cast<BYTE>(kind > 0 ? kind : 0);
  m_pDescription->GetWindowText(m_strDescription);
  m_strDescription.Trim();
  // The rows were given the borrowed player, so they are removed before control goes back to its
  // owner.
  m_pFrames->DeleteAllItems();
  EndDialog(IDOK);
}

void CDlgGifDetail::OnCancel() {
  if (m_pFrames) m_pFrames->DeleteAllItems();
  EndDialog(IDCANCEL);
}
