// The editing commands of the screen view: clipboard, delete, undo and redo, selection,
// arrangement, the address display switch, the project dialogs opened from the view, and
// the view's context menu. Each runs the screen operation `tvx edit` runs for it, records
// its undo step and ends with the edit's tail.
#include <iterator>

#include "comm/DlgAllCommDataLists.h"
#include "devices/plc/DlgSoftElementAnnotation.h"
#include "editor/DlgMultipleCopy.h"
#include "editor/EditorMessages.h"
#include "editor/SystemCtrlsStyleMG.h"
#include "editor/TavolexApp.h"
#include "editor/TavolexDoc.h"
#include "editor/TavolexView.h"
#include "foundation/common/Language.h"
#include "platform/framework/CmdUI.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageMap.h"
#include "project/DefaultAttributes.h"
#include "project/OperateCtrl.h"
#include "project/ControlBase.h"
#include "project/Project.h"

namespace {

constexpr UINT kLockedText = 8283;

// Before controls of the screen are freed (deleted, cut, or replaced by an undo or redo step):
// the attribute pane must not keep their attribute lists until its next refresh.
void LetPaneGoOfControls() {
  if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd()) main->SendMessage(UWM_RELEASE_ATTR_PANE, 0, 0);
}

}  // namespace

using Tail = CTavolexView::EditTail;

// One row per command: when it is enabled and what it does. `run` answers whether the screen
// changed; the arrange rows take back their undo step when it did not.
struct CTavolexView::EditCommand {
  UINT first;
  UINT last;
  int (*enabled)(CTavolexView& view, UINT id);
  int (*run)(CTavolexView& view, UINT id);
};

namespace {

using View = CTavolexView;

int Selected(View& view) { return view.GetScreen() ? view.GetScreen()->GetSelection().GetCount() : 0; }
int Always(View&, UINT) { return 1; }
int Never(View&, UINT) { return 0; }
int AnySelected(View& view, UINT) { return Selected(view) > 0 ? 1 : 0; }
int OneSelected(View& view, UINT) { return Selected(view) == 1 ? 1 : 0; }
int TwoSelected(View& view, UINT) { return Selected(view) > 1 ? 1 : 0; }
int ThreeSelected(View& view, UINT) { return Selected(view) > 2 ? 1 : 0; }

}  // namespace

const CTavolexView::EditCommand* CTavolexView::FindEditCommand(UINT id) {
  static const EditCommand kCommands[] = {
      {kCutCommand, kCutCommand, AnySelected, [](View& v, UINT) { return v.Cut(); }},
      {kCopyCommand, kCopyCommand, AnySelected,
       [](View& v, UINT) { return CTavolexApp::GetApp().CopyControls(v.m_pScreen, 0), 0; }},
      {kPasteCommand, kPasteCommand, [](View& v, UINT) -> int { return v.m_pScreen && CTavolexApp::GetApp().IsPasteAvailable(); },
       [](View& v, UINT) { return v.Paste(); }},
      {kDeleteCommand, kDeleteCommand, AnySelected, [](View& v, UINT) { return v.DeleteSelection(); }},
      {kMultipleCopyCommand, kMultipleCopyCommand, OneSelected, [](View& v, UINT) { return v.MultipleCopy(); }},
      {kFitCommand, kFitCommand, [](View& v, UINT) -> int { return v.m_pScreen && v.m_pScreen->CanFitSelectionToPicture(); },
       [](View& v, UINT) { return v.FitToPicture(); }},
      {kSelectAllCommand, kSelectAllCommand, [](View& v, UINT) -> int { return v.m_pScreen && v.m_pScreen->GetControlCount() > 0; },
       [](View& v, UINT) { return v.m_pScreen->SelectAll(), v.EndEdit(Tail::kSelection), 0; }},
      {kUndoCommand, kUndoCommand, [](View& v, UINT) -> int { return v.m_pUndo->CanUndo(); },
       [](View& v, UINT) { return LetPaneGoOfControls(), v.m_pUndo->Undo() ? v.EndEdit(Tail::kUndo), 1 : 0; }},
      {kRedoCommand, kRedoCommand, [](View& v, UINT) -> int { return v.m_pUndo->CanRedo(); },
       [](View& v, UINT) { return LetPaneGoOfControls(), v.m_pUndo->Redo() ? v.EndEdit(Tail::kUndo), 1 : 0; }},
      {kNextControlCommand, kNextControlCommand, Always, [](View& v, UINT) { return v.SelectNextControl(); }},
      {kDisplayAddressCommand, kDisplayAddressCommand, Always, [](View& v, UINT) { return v.FlipDisplayAddress(); }},
      {2200, 2206, [](View& v, UINT id) -> int { return id >= 2205 ? ThreeSelected(v, id) : TwoSelected(v, id); },
       [](View& v, UINT id) { return v.Arrange(id); }},
      {1220, 1220, TwoSelected, [](View& v, UINT id) { return v.Arrange(id); }},
      {1228, 1230, TwoSelected, [](View& v, UINT id) { return v.MakeSameSize(id); }},
      {1222, 1222, AnySelected, [](View& v, UINT id) { return v.Reorder(id); }},
      {1225, 1225, AnySelected, [](View& v, UINT id) { return v.Reorder(id); }},
      {1226, 1227, OneSelected, [](View& v, UINT id) { return v.Reorder(id); }},
      {kGroupCommand, kGroupCommand, TwoSelected, [](View& v, UINT) { return v.Group(); }},
      // Ungrouping stays off: a group is taken apart by selecting its controls anew.
      {kUngroupCommand, kUngroupCommand, Never, [](View&, UINT) { return 0; }},
      // Kept free for commands of later versions: accepted, they do nothing.
      {3101, 3199, Always, [](View&, UINT) { return 0; }},
      {kAnnotationCommand, kAnnotationCommand, Always, [](View& v, UINT) { return v.EditAnnotations(); }},
      {kCommListsCommand, kCommListsCommand, Always, [](View& v, UINT) { return v.ShowCommLists(); }},
      {kCustomPrintCommand, kCustomPrintCommand, Always, [](View& v, UINT) { return v.EditCustomPrint(); }},
      {kDataLinkCommand, kDataLinkCommand, Always, [](View& v, UINT) { return v.EditDataLinks(); }},
      {kRecipeVariablesCommand, kRecipeControlsCommand, Always, [](View& v, UINT id) { return v.ShowRecipePage(id); }},
  };
  for (const EditCommand& command : kCommands)
    if (id >= command.first && id <= command.last) return &command;
  return nullptr;
}

BOOL CTavolexView::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  if (CScrollView::OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
  if (code != CN_COMMAND && code != CN_UPDATE_COMMAND_UI) return FALSE;
  const EditCommand* command = FindEditCommand(id);
  if (!command) return FALSE;
  if (handlerInfo) {
    static_cast<AFX_CMDHANDLERINFO*>(handlerInfo)->pTarget = this;
    return TRUE;
  }
  if (code == CN_UPDATE_COMMAND_UI) {
    auto* cmdUI = static_cast<CCmdUI*>(extra);
    cmdUI->Enable(command->enabled(*this, id) ? TRUE : FALSE);
    if (id == kDisplayAddressCommand) cmdUI->SetCheck(CDefaultAttributes::GetInstance().IsDisplayAddress() ? 1 : 0);
    return TRUE;
  }
  // A command reached by a key whose button or menu entry is disabled does nothing either.
  if (!command->enabled(*this, id)) return TRUE;
  command->run(*this, id);
  return TRUE;
}

void CTavolexView::EndEdit(Tail tail) {
  if (tail == Tail::kNone) return;
  if (tail != Tail::kEditKept) RecomputeSelectionRects();
  if (tail == Tail::kUndo || tail == Tail::kEditKept) m_nHoveredHandle = 0;
  AfterEdit();
  if (tail == Tail::kEdit || tail == Tail::kEditKept)
    if (CTavolexDoc* document = GetTavolexDoc()) document->MarkProjectModified();
  InvalidateRect(&m_editArea, TRUE);
}

int CTavolexView::Cut() {
  m_pUndo->RecordCutSelected();
  LetPaneGoOfControls();
  CTavolexApp::GetApp().CutControls(m_pScreen);
  RecomputeSelectionRects();
  EndEdit(Tail::kEditKept);
  return 1;
}

int CTavolexView::Paste() {
  CTavolexApp& app = CTavolexApp::GetApp();
  const int adds = app.PasteAddsControls(m_pScreen);
  const int recorded = adds ? 0 : m_pUndo->RecordModify();
  if (!app.PasteControls(m_pScreen)) {
    if (recorded) m_pUndo->DropLastUndo();
    return 0;
  }
  if (adds) m_pUndo->RecordAddSelected();
  EndEdit(Tail::kEdit);
  return 1;
}

int CTavolexView::DeleteSelection() {
  m_pUndo->RecordDeleteSelected();
  LetPaneGoOfControls();
  const int allDeleted = m_pScreen->DeleteSelected();
  RecomputeSelectionRects();
  EndEdit(Tail::kEditKept);
  if (!allDeleted) AfxMessageBox(CLanguage::GetInstance().LoadText(kLockedText), MB_OK);
  return 1;
}

// The copies become the selection and one undo step; the source control joins them last,
// so it is the reference of the next arrange command.
int CTavolexView::MultipleCopy() {
  CControlBase* source = m_pScreen->GetSingleSelected();
  CDlgMultipleCopy dialog(m_pScreen, this);
  const bool copied = dialog.DoModal() == IDOK && !source->IsSelected() && m_pScreen->GetSelection().GetCount() > 0;
  if (copied) m_pUndo->RecordAddSelected();
  m_pScreen->SelectControl(source);
  m_pScreen->MarkSelection(nullptr, 1);
  EndEdit(copied ? Tail::kEdit : Tail::kSelection);
  return copied ? 1 : 0;
}

int CTavolexView::FitToPicture() {
  m_pUndo->RecordModify();
  m_pScreen->FitSelectionToPicture();
  EndEdit(Tail::kEdit);
  return 1;
}

int CTavolexView::SelectNextControl() {
  if (!m_pScreen) return 0;
  m_pScreen->SelectNextPrev(GetKeyState(VK_SHIFT) < 0 ? 1 : 0);
  m_nHoveredHandle = 0;
  EndEdit(Tail::kSelection);
  return 1;
}

int CTavolexView::FlipDisplayAddress() {
  CDefaultAttributes& defaults = CDefaultAttributes::GetInstance();
  defaults.SetDisplayAddress(defaults.IsDisplayAddress() ? 0 : 1);
  if (!m_pScreen) return 1;
  m_pScreen->SetModified();
  InvalidateRect(&m_editArea, TRUE);
  return 1;
}

// Align and space: a step that moved nothing (every control already in place, or the
// reference partly off the screen) leaves no undo entry and no modified project.
int CTavolexView::Arrange(UINT id) {
  const int recorded = m_pUndo->RecordModify();
  const int changed = id == 2205 || id == 2206 ? m_pScreen->SpaceSelection(id == 2205 ? 1 : 0)
                                               : m_pScreen->AlignSelection(static_cast<int>(id));
  if (!changed) {
    if (recorded) m_pUndo->DropLastUndo();
    return 0;
  }
  RecomputeSelectionRects();
  if (CTavolexDoc* document = GetTavolexDoc()) {
    document->ActivateScreenWindow(this);
    document->MarkProjectModified();
  }
  InvalidateRect(&m_editArea, TRUE);
  return 1;
}

// The equal sizes and the z-order keep their undo step even when nothing changed. They mark
// the project modified too, so closing it asks to save what they changed.
int CTavolexView::MakeSameSize(UINT id) {
  m_pUndo->RecordModify();
  m_pScreen->MakeSameSize(static_cast<int>(id - 1227));
  RecomputeSelectionRects();
  if (CTavolexDoc* document = GetTavolexDoc()) document->MarkProjectModified();
  InvalidateRect(&m_editArea, TRUE);
  return 1;
}

int CTavolexView::Reorder(UINT id) {
  struct tagOrder {
    UINT id;
    int end, step;
  };
  static constexpr tagOrder kOrders[] = {{1222, 1, 0}, {1225, -1, 0}, {1226, 0, 1}, {1227, 0, -1}};
  for (const tagOrder& order : kOrders) {
    if (order.id != id) continue;
    m_pUndo->RecordModify();
    m_pScreen->ReorderSelected(order.end, order.step);
    if (CTavolexDoc* document = GetTavolexDoc()) document->MarkProjectModified();
    InvalidateRect(&m_editArea, TRUE);
    return 1;
  }
  return 0;
}

int CTavolexView::Group() {
  m_pScreen->GroupSelected();
  if (CTavolexDoc* document = GetTavolexDoc()) document->MarkProjectModified();
  InvalidateRect(&m_editArea, TRUE);
  return 1;
}

int CTavolexView::EditAnnotations() {
  CTavolexDoc* document = GetTavolexDoc();
  CProject* project = document ? document->GetProject() : nullptr;
  if (!project) return 0;
  CDlgSoftElementAnnotation dialog(project);
  dialog.DoModal();
  if (!dialog.IsModified()) return 0;
  document->MarkProjectModified();
  return 1;
}

int CTavolexView::ShowCommLists() {
  CTavolexDoc* document = GetTavolexDoc();
  CProject* project = document ? document->GetProject() : nullptr;
  if (!project) return 0;
  CDlgAllCommDataLists dialog(project);
  dialog.DoModal();
  return 0;
}

void CTavolexView::ShowContextMenu(CPoint screenPoint) {
  if (!m_pScreen) return;
  CMenu menu;
  if (!menu.LoadMenu(kContextMenu)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) return;
  // The edit entries follow the same rules as the main menu's; Select all stays as it is.
  static constexpr UINT kRuled[] = {kCutCommand, kCopyCommand, kPasteCommand, kDeleteCommand, kMultipleCopyCommand,
                                    kFitCommand};
  for (UINT id : kRuled) {
    const EditCommand* command = FindEditCommand(id);
    const int enabled = command && command->enabled(*this, id);
    popup->EnableMenuItem(id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
  }
  // The style entries (save as favourite, the "Controls style" popup) follow the same selection.
  CSystemCtrlsStyleMG::GetInstance().PrepareContextMenu(popup, m_pScreen);
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, screenPoint.x, screenPoint.y, this);
}
