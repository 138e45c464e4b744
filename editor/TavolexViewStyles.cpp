// The component and style commands of the screen view: inserting a built-in component,
// saving looks into the favourite style, applying styles to the selection, to the whole screen
// and to new controls, renaming the favourite and saving a copy of it.
#include <algorithm>
#include <vector>

#include "editor/DlgRenameStyle.h"
#include "editor/DynamicLoadFnCtrls.h"
#include "editor/SystemCtrlsStyleMG.h"
#include "editor/TavolexAppState.h"
#include "editor/TavolexDoc.h"
#include "editor/TavolexView.h"
#include "foundation/common/DialogText.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "platform/framework/CmdUI.h"
#include "platform/framework/CommonDialogError.h"
#include "platform/framework/FileDialog.h"
#include "platform/framework/WinApp.h"
#include "platform/ui/MessageBox.h"
#include "project/ControlBase.h"
#include "project/OperateCtrl.h"
#include "simulation/QuickSave.h"

namespace {

constexpr UINT kFavouriteStyleCommand = 2801;
constexpr UINT kSystemStyleCommand = 2802;
constexpr UINT kFirstGeneratedCommand = 2901;
constexpr UINT kSetAllSystemCommand = 3001;
constexpr UINT kSetAllFavouriteCommand = 3002;
constexpr UINT kLockedText = 8286;
constexpr UINT kRenameDoneText = 11303;
constexpr UINT kFavouriteNotWrittenText = 11304;
constexpr UINT kXmlFilterText = 305;
constexpr char kDefaultCopyName[] = "NewStyle.XML";

using dialog_text::Text;

// Names the favourite's full path in the message, so the user can see which file could not be
// written.
void TellFavouriteNotWritten() {
  CString message;
  message.Format(Text(kFavouriteNotWrittenText), CSystemCtrlsStyleMG::GetInstance().GetFavouritePath().GetString());
  AfxMessageBox(message, MB_OK | MB_ICONWARNING);
}

// The style index of a "Set all controls' style" entry: 3002 the favourite, 3010 + i style i.
int SetAllStyleIndex(UINT id) {
  return id == kSetAllFavouriteCommand ? -1 : static_cast<int>(id - CSystemCtrlsStyleMG::kFirstSetAllStyleCommand);
}

}  // namespace

void CTavolexView::OnInsertComponent(UINT id) {
  if (!m_pScreen) return;
  // The selection is emptied first because RecordAddSelected below records whatever is selected,
  // and that must be the new component alone. If the insertion fails the selection stays empty,
  // and the rectangles are recomputed to match.
  m_pScreen->ClearSelection(nullptr);
  if (!CDynamicLoadFnCtrls::GetInstance().InsertItem(id, m_pScreen)) {
    RecomputeSelectionRects();
    return;
  }
  m_pScreen->AdvancePaste();
  m_pScreen->MarkSelection(nullptr, 0);
  m_pUndo->RecordAddSelected();
  FinishModelEdit();
  Invalidate(FALSE);
}

// The last selected control of each type is the one whose look is kept.
void CTavolexView::OnSaveStyle() {
  if (!m_pScreen) return;
  CSystemCtrlsStyleMG& styles = CSystemCtrlsStyleMG::GetInstance();
  BOOL written = TRUE;
  const auto& selection = m_pScreen->GetSelection();
  // With nothing selected, the look of the screen itself is saved.
  if (!selection.GetHead()) {
    written = styles.SaveScreenLook(m_pScreen);
  } else {
    std::vector<int> seen;
    // Walks from the tail, so the first control met of a type is the last one selected. For a
    // selection of A and C of type 1 with B of type 2 between them, C and B are saved and A is
    // skipped.
    for (auto* node = selection.GetTail(); node; node = node->pPrev) {
      CControlBase* control = node->pItem;
      const int type = control->GetType();
      // A control without a data address is passed over before its type is noted, so an earlier
      // control of that type can still supply the look.
      if (!control->HasDataAddress() || std::find(seen.begin(), seen.end(), type) != seen.end()) continue;
      seen.push_back(type);
      // One failed write does not stop the others; the user gets a single message after the loop.
      if (!styles.SaveControlLook(control)) written = FALSE;
    }
  }
  if (!written) TellFavouriteNotWritten();
}

void CTavolexView::OnApplyStyle(UINT id) {
  if (id == kSystemStyleCommand) ApplyStyle(true, true, -1);
  else if (id == kFavouriteStyleCommand) ApplyStyle(true, false, -1);
  else ApplyStyle(true, false, static_cast<int>(id - CSystemCtrlsStyleMG::kFirstContextStyleCommand));
}

// Applies the system look, the favourite (index -1) or a numbered style. With withList set and a
// selection present it works on the selected controls, otherwise on the screen itself. Returns 1
// if anything changed.
int CTavolexView::ApplyStyle(bool withList, bool system, int index) {
  if (!m_pScreen) return 0;
  CSystemCtrlsStyleMG& styles = CSystemCtrlsStyleMG::GetInstance();
  bool changed = false;
  bool lockedSkipped = false;
  bool recorded = false;
  const auto& selection = m_pScreen->GetSelection();
  if (withList && selection.GetHead()) {
    // One undo step covers the whole selection. It must precede the first change, and it is
    // dropped below if every control was locked or refused the style.
    recorded = m_pUndo->RecordModify() != 0;
    for (auto* node = selection.GetHead(); node; node = node->pNext) {
      CControlBase* control = node->pItem;
      if (control->GetLock()) {
        // Only noted here, so that a selection with ten locked controls brings up one message,
        // after the work is done.
        lockedSkipped = true;
        continue;
      }
      if (!control->HasDataAddress()) continue;
      if (system) {
        styles.ApplySystemDefault(control);
        changed = true;
      } else if (styles.ApplyToControl(control, index)) {
        changed = true;
      }
    }
  } else if (system) {
    styles.ResetScreen(m_pScreen);
    changed = true;
  } else if (styles.ApplyToScreen(m_pScreen, index)) {
    changed = true;
  }
  if (changed) {
    m_pScreen->SetModified();
    AfterEdit();
    if (CTavolexDoc* document = GetTavolexDoc()) document->MarkProjectModified();
    Invalidate(FALSE);
  } else if (recorded) {
    // Dropped only when RecordModify reported a step; otherwise the last undo step would belong to
    // another edit.
    m_pUndo->DropLastUndo();
  }
  if (lockedSkipped) AfxMessageBox(Text(kLockedText), MB_OK);
  return changed ? 1 : 0;
}

void CTavolexView::OnNewControlStyle(UINT id) {
  // The command's distance from the first entry is the stored value: 2901 gives 0 and 2903 gives
  // 2. OnUpdateNewControlStyle reverses this to find the entry to check.
  const int value = static_cast<int>(id - kFirstGeneratedCommand);
  CParametersBase::GetInstance().SetUIParam(CSystemCtrlsStyleMG::kNewControlStyleParam, value);
  // The value goes to the running parameters and to the quick-save settings, so the two must be
  // changed together.
  QuickSaveSetNewControlStyle(value);
}

void CTavolexView::OnUpdateNewControlStyle(CCmdUI* cmdUI) {
  cmdUI->Enable(TRUE);
  const int value = CParametersBase::GetInstance().GetUIParam(CSystemCtrlsStyleMG::kNewControlStyleParam);
  cmdUI->SetCheck(cmdUI->m_nID == kFirstGeneratedCommand + static_cast<UINT>(value) ? 1 : 0);
}

void CTavolexView::OnSetAllStyle(UINT id) {
  // 3003-3009 name no style.
  if (!m_pScreen || (id > kSetAllFavouriteCommand && id < CSystemCtrlsStyleMG::kFirstSetAllStyleCommand)) return;
  // Selecting everything lets ApplyStyle reach each control through its selection branch; the
  // selection is cleared again at the end.
  m_pScreen->SelectAll();
  if (id == kSetAllSystemCommand) {
    ApplyStyle(true, true, -1);
  } else {
    const int index = SetAllStyleIndex(id);
    // Two passes are needed because one call handles either the screen or the selection: the
    // first, without the list, styles the screen itself, the second its controls.
    ApplyStyle(false, false, index);
    ApplyStyle(true, false, index);
  }
  m_pScreen->ClearSelection(nullptr);
  RecomputeSelectionRects();
  Invalidate(FALSE);
}

void CTavolexView::OnRenameStyle() {
  CSystemCtrlsStyleMG& styles = CSystemCtrlsStyleMG::GetInstance();
  CString name;
  styles.GetFavouriteName(name);
  CDlgRenameStyle dialog(name, AfxGetMainWnd());
  if (dialog.DoModal() != IDOK) return;
  CString newName;
  dialog.GetNewName(newName);
  const int renamed = styles.RenameFavourite(newName);
  // Result 1 confirms the new name and 2 reports a favourite that could not be written; other
  // results pass without a message.
  if (renamed == 1) AfxMessageBox(Text(kRenameDoneText), MB_OK);
  else if (renamed == 2) TellFavouriteNotWritten();
}

void CTavolexView::OnSaveStyleAs() {
  CString folder;
  theApp.GetQuickSaveFolder(folder, kQuickSaveStyleFolder);
  CFileDialog dialog(FALSE, nullptr, kDefaultCopyName, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, Text(kXmlFilterText),
                     AfxGetMainWnd());
  dialog.m_ofn.lpstrInitialDir = folder;
  const INT_PTR answer = dialog.DoModal();
  // A common dialog returns the same value for Cancel and for an error, and CommDlgExtendedError
  // is zero after a plain Cancel. Both end the command before the remembered folder changes.
  if (CommDlgExtendedError() != 0 || answer != IDOK) return;
  const CString path = CompleteStyleFileName(dialog.GetPathName());
  theApp.SetQuickSaveFolder(path, kQuickSaveStyleFolder);
  if (!path.IsEmpty()) CSystemCtrlsStyleMG::GetInstance().SaveFavouriteAs(path);
}

CString CTavolexView::CompleteStyleFileName(const CString& path) {
  if (path.IsEmpty()) return path;
  // The ending is compared in upper case on a copy, so the path keeps its own spelling: "look.xml"
  // stays as it is, "look" becomes "look.XML" and "look.txt" becomes "look.txt.XML". A path
  // shorter than four characters is compared whole and gets the ending.
  CString ending = path.GetLength() >= 4 ? path.Right(4) : path;
  ending.MakeUpper();
  return ending == ".XML" ? path : path + ".XML";
}

void CTavolexView::OnUpdateAlwaysEnabled(CCmdUI* cmdUI) { cmdUI->Enable(TRUE); }
