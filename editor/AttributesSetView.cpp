#include "editor/AttributesSetView.h"

#include <algorithm>

#include "editor/EditorMessages.h"
#include "editor/TavolexApp.h"
#include "editor/TavolexView.h"
#include "foundation/common/Language.h"
#include "foundation/gui/ColorStyleBase.h"
#include "foundation/gui/GUIEXDC.h"
#include "platform/framework/MDIChildWnd.h"
#include "platform/framework/MDIFrameWnd.h"
#include "platform/framework/WinApp.h"
#include "platform/ui/ComboBox.h"
#include "project/ControlBase.h"
#include "project/ControlFactory.h"
#include "project/OperateCtrl.h"
#include "project/ScreenBase.h"
#include "properties/DspControl.h"
#include "properties/DspMultiControls.h"
#include "properties/DspScreen.h"

namespace {

// The screen view that edits `screen` and is active now; null otherwise.
CTavolexView* ActiveViewOf(CScreenBase* screen) {
  auto* frame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
  CMDIChildWnd* child = frame ? frame->MDIGetActive() : nullptr;
  auto* view = child ? dynamic_cast<CTavolexView*>(child->GetActiveView()) : nullptr;
  return view && screen && view->GetScreen() == screen ? view : nullptr;
}

void PostToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* main = AfxGetMainWnd();
  if (main && main->GetSafeHwnd()) main->PostMessage(message, wParam, lParam);
}

LPCSTR CurrentPageText() { return CLanguage::GetInstance().LoadText(CAttributesSetView::kCurrentPageText); }

}  // namespace

BEGIN_MESSAGE_MAP(CAttributesSetView, COM_GUI_EX::CGUIEXWnd)
  ON_MESSAGE(UWM_REFRESH_PANES, OnRefreshPanes)
  ON_MESSAGE(UWM_OPEN_ATTR_EDITOR, OnOpenAttrEditor)
  ON_MESSAGE(UWM_RESET_ATTR_PANE, OnResetPane)
  ON_MESSAGE(UWM_RELEASE_ATTR_PANE, OnReleasePane)
  ON_MESSAGE(UWM_ATTR_CHANGED, OnAttrChanged)
  ON_MESSAGE(UWM_TITLE_CHANGED, OnTitleChanged)
  ON_MESSAGE(UWM_ATTR_BEGIN_EDIT, OnBeginEdit)
  ON_MESSAGE(UWM_ATTR_REFRESH, OnAttrRefresh)
  ON_WM_TIMER()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CAttributesSetView::CAttributesSetView() = default;

CAttributesSetView::~CAttributesSetView() {
  // The pages go before the pane's own window, while their parent still exists.
  DeletePages();
  m_snapshots.clear();
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CAttributesSetView::CreatePane(const CRect& rect, CWnd* bar, CComboBox* objectList) {
  m_pObjectList = objectList;
  return COM_GUI_EX::CGUIEXWnd::Create(&rect, bar, kPaneId, nullptr);
}

CString CAttributesSetView::PageEntry(CScreenBase& screen) {
  CString entry;
  entry.Format("%s (%s)", screen.GetPageName().GetString(), CurrentPageText());
  return entry;
}

// The same text whether the list is filled or one entry is rewritten after an edit, so that
// an edit never changes what the entry says.
bool CAttributesSetView::ControlEntry(CControlBase& control, CString& entry) {
  CString typeName;
  if (!GetControlTypeName(control.GetType(), typeName)) return false;
  entry.Format(" %s_%d (%s)", typeName.GetString(), control.GetID(), CurrentPageText());
  return true;
}

CDspPage* CAttributesSetView::GetShownPage() const {
  CDspPage* const pages[] = {m_pScreenPage.get(), m_pControlPage.get(), m_pMultiPage.get()};
  for (CDspPage* page : pages) {
    if (page && page->GetSafeHwnd() && (page->GetStyle() & WS_VISIBLE)) return page;
  }
  return nullptr;
}

void CAttributesSetView::DrawContent(COM_GUI_EX::CGUIEXDC* surface, const RECT* client) {
  if (surface && client) surface->FillSolidRect(client, GetStyleColor(kBackgroundColourIndex));
}

BOOL CAttributesSetView::OnEraseBkgnd(CDC*) { return FALSE; }

LRESULT CAttributesSetView::OnRefreshPanes(WPARAM, LPARAM) {
  m_pScreen = theApp.GetCurrentScreen();
  if (!m_pScreen) LetGoOfProject();
  else LetGoOfDeletedControls();
  FillObjectList();
  SelectEntryOfSelection();
  if (!m_bTimerStarted) {
    SetTimer(kRebuildTimer, kRebuildPeriod, nullptr);
    m_bTimerStarted = 1;
  }
  m_bRebuildPending = 1;
  return 0;
}

void CAttributesSetView::OnTimer(UINT_PTR id) {
  if (id != kRebuildTimer) {
    COM_GUI_EX::CGUIEXWnd::OnTimer(id);
    return;
  }
  if (m_bRebuildPending && m_nTicksSinceRebuild >= kTicksPerRebuild) {
    m_bRebuildPending = 0;
    m_nTicksSinceRebuild = 0;
    Rebuild();
    if (m_editorRequest.waiting) {
      m_editorRequest.waiting = false;
      PassEditorRequest(m_editorRequest.wParam, m_editorRequest.lParam);
    }
  }
  if (m_nTicksSinceRebuild < kTicksPerRebuild) ++m_nTicksSinceRebuild;
  // Nothing waits and the next refresh may rebuild at once: the timer rests until it comes,
  // so an idle editor is not woken 20 times a second.
  if (!m_bRebuildPending && m_nTicksSinceRebuild >= kTicksPerRebuild) {
    KillTimer(kRebuildTimer);
    m_bTimerStarted = 0;
  }
}

void CAttributesSetView::Rebuild() {
  ++m_nRebuilds;
  if (!m_pScreen) {
    LetGoOfProject();
    return;
  }
  const auto& selection = m_pScreen->GetSelection();
  const int count = selection.GetCount();
  if (count == 0) ShowScreenPage();
  else if (count == 1) ShowControlPage(selection.GetHead()->pItem);
  else ShowMultiPage();
}

CRect CAttributesSetView::PagePlace() const {
  CRect client;
  GetClientRect(&client);
  return CRect(0, 0, client.Width(), 0);
}

void CAttributesSetView::HideOtherPages(CDspPage* shown) {
  CDspPage* const pages[] = {m_pScreenPage.get(), m_pControlPage.get(), m_pMultiPage.get()};
  for (CDspPage* page : pages) {
    if (page && page != shown && page->GetSafeHwnd()) page->ShowWindow(SW_HIDE);
  }
}

void CAttributesSetView::ShowScreenPage() {
  m_snapshots.clear();
  if (!m_pScreenPage) m_pScreenPage = std::make_unique<CDspScreen>(m_pScreen, PagePlace(), kScreenPageId, this);
  else m_pScreenPage->SetScreen(m_pScreen);
  HideOtherPages(m_pScreenPage.get());
  m_pScreenPage->ShowWindow(SW_SHOW);
}

void CAttributesSetView::ShowControlPage(CControlBase* control) {
  TakeSnapshots();
  if (!m_pControlPage) m_pControlPage = std::make_unique<CDspControl>(control, PagePlace(), kControlPageId, this);
  else m_pControlPage->SetControl(control);
  HideOtherPages(m_pControlPage.get());
  m_pControlPage->ShowWindow(SW_SHOW);
  RecordPageControls();
}

void CAttributesSetView::ShowMultiPage() {
  TakeSnapshots();
  const auto* selection = &m_pScreen->GetSelection();
  if (!m_pMultiPage) m_pMultiPage = std::make_unique<CDspMultiControls>(selection, PagePlace(), kMultiPageId, this);
  else m_pMultiPage->SetControls(selection);
  HideOtherPages(m_pMultiPage.get());
  m_pMultiPage->ShowWindow(SW_SHOW);
  RecordPageControls();
}

void CAttributesSetView::RecordPageControls() {
  m_pPagesScreen = m_pScreen;
  m_pageControls.clear();
  if (!m_pScreen) return;
  for (auto* node = m_pScreen->GetSelection().GetHead(); node; node = node->pNext)
    if (node->pItem) m_pageControls.push_back({node->pItem, node->pItem->GetSerial()});
}

void CAttributesSetView::LetGoOfDeletedControls() {
  if (!m_pControlPage && !m_pMultiPage) return;
  // Only a control still on the screen is looked at: its serial tells it from a later control
  // made where a deleted one was.
  const bool gone = m_pScreen != m_pPagesScreen ||
                    std::any_of(m_pageControls.begin(), m_pageControls.end(), [&](const tagPageControl& shown) {
                      return m_pScreen->IndexOfControl(shown.control) < 0 || shown.control->GetSerial() != shown.serial;
                    });
  if (!gone) return;
  m_pControlPage.reset();
  m_pMultiPage.reset();
  m_pageControls.clear();
}

void CAttributesSetView::TakeSnapshots() {
  m_snapshots.clear();
  if (!m_pScreen) return;
  for (auto* node = m_pScreen->GetSelection().GetHead(); node; node = node->pNext) {
    if (!node->pItem) continue;
    if (CControlBase* copy = node->pItem->Clone(m_pScreen, 0)) m_snapshots.emplace_back(copy);
  }
}

void CAttributesSetView::LetGoOfProject() {
  m_editorRequest = {};
  m_snapshots.clear();
  DeletePages();
}

void CAttributesSetView::DeletePages() {
  m_pageControls.clear();
  m_pScreenPage.reset();
  m_pControlPage.reset();
  m_pMultiPage.reset();
}

LRESULT CAttributesSetView::OnOpenAttrEditor(WPARAM wParam, LPARAM lParam) {
  // The page shown may still be of the selection before the click that came with the request.
  if (m_bRebuildPending) {
    m_editorRequest = {true, wParam, lParam};
    return 0;
  }
  PassEditorRequest(wParam, lParam);
  return 0;
}

void CAttributesSetView::PassEditorRequest(WPARAM wParam, LPARAM lParam) {
  if (m_pControlPage && m_pControlPage->GetSafeHwnd() && (m_pControlPage->GetStyle() & WS_VISIBLE))
    m_pControlPage->PostMessage(UWM_OPEN_ATTR_EDITOR, wParam, lParam);
}

LRESULT CAttributesSetView::OnResetPane(WPARAM, LPARAM) {
  // The snapshots belong to the pages' selection, which a new project ends too, and so does
  // a request for an editor of one of its controls.
  m_editorRequest = {};
  m_snapshots.clear();
  DeletePages();
  return 0;
}

// Controls about to be freed take the control and multiple pages with them (and the copies
// taken for their next edit); a screen about to be freed takes every page and the screen
// itself, so that neither a paint nor a pending rebuild reads it before the next refresh.
LRESULT CAttributesSetView::OnReleasePane(WPARAM wParam, LPARAM) {
  m_snapshots.clear();
  m_pageControls.clear();
  m_pControlPage.reset();
  m_pMultiPage.reset();
  if (!wParam) return 0;
  m_pScreenPage.reset();
  m_pScreen = nullptr;
  m_pPagesScreen = nullptr;
  return 0;
}

LRESULT CAttributesSetView::OnAttrChanged(WPARAM wParam, LPARAM lParam) {
  // The next field's undo step must hold the controls as they are after this change, not as
  // they were after the first keystroke of the field that made it.
  if (!m_snapshots.empty()) TakeSnapshots();
  RewriteSelectedEntry();
  PostToMainWindow(UWM_ATTR_CHANGED, wParam, lParam);
  return 0;
}

LRESULT CAttributesSetView::OnTitleChanged(WPARAM, LPARAM) {
  RewritePageEntry();
  PostToMainWindow(UWM_TITLE_CHANGED, 0, 0);
  return 0;
}

LRESULT CAttributesSetView::OnBeginEdit(WPARAM, LPARAM) {
  // Screen attributes have no undo step: there are no snapshots while the screen page shows.
  if (m_snapshots.empty()) return 0;
  CTavolexView* view = ActiveViewOf(m_pScreen);
  COperateCtrl* undo = view ? view->GetUndoManager() : nullptr;
  if (!undo) return 0;
  const int count = static_cast<int>(m_snapshots.size());
  auto** copies = new CControlBase*[static_cast<std::size_t>(count)];
  for (int i = 0; i < count; ++i) copies[i] = m_snapshots[static_cast<std::size_t>(i)].release();
  m_snapshots.clear();
  undo->RecordModifyControls(count, copies);
  TakeSnapshots();
  return 0;
}

LRESULT CAttributesSetView::OnAttrRefresh(WPARAM, LPARAM) { return 0; }

void CAttributesSetView::OnSize(UINT type, int cx, int cy) {
  COM_GUI_EX::CGUIEXWnd::OnSize(type, cx, cy);
  if (cx == m_nLastWidth && cy == m_nLastHeight) return;
  m_nLastWidth = cx;
  m_nLastHeight = cy;
  CDspPage* const pages[] = {m_pScreenPage.get(), m_pControlPage.get(), m_pMultiPage.get()};
  for (CDspPage* page : pages) {
    // A page taller than the pane is cut off at its bottom: the pane does not scroll. A page
    // whose width changed lays its lists out again and takes its own height.
    if (page && page->GetSafeHwnd()) page->MoveWindow(0, 0, cx, cy, TRUE);
  }
}

void CAttributesSetView::FillObjectList() {
  if (!m_pObjectList || !m_pObjectList->GetSafeHwnd()) return;
  m_pObjectList->EnableWindow(m_pScreen ? TRUE : FALSE);
  m_pObjectList->ResetContent();
  if (!m_pScreen) return;
  m_pObjectList->AddString(PageEntry(*m_pScreen));
  for (auto* node = m_pScreen->GetZOrder().GetHead(); node; node = node->pNext) {
    CString entry;
    if (node->pItem && ControlEntry(*node->pItem, entry)) m_pObjectList->AddString(entry);
  }
}

void CAttributesSetView::SelectEntryOfSelection() {
  if (!m_pObjectList || !m_pObjectList->GetSafeHwnd() || !m_pScreen) return;
  const int index = m_pScreen->GetSelectedZIndex();
  if (index == -2) m_pObjectList->SetCurSel(-1);
  else m_pObjectList->SetCurSel(index + 1);
}

void CAttributesSetView::RewriteSelectedEntry() {
  if (!m_pScreen || !m_pObjectList || !m_pObjectList->GetSafeHwnd()) return;
  CControlBase* control = m_pScreen->GetSingleSelected();
  const int at = m_pObjectList->GetCurSel();
  CString entry;
  if (!control || at < 1 || !ControlEntry(*control, entry)) return;
  m_pObjectList->InsertString(at, entry);
  m_pObjectList->DeleteString(static_cast<UINT>(at + 1));
  m_pObjectList->SetCurSel(at);
  m_pObjectList->Invalidate(TRUE);
}

void CAttributesSetView::RewritePageEntry() {
  if (!m_pScreen || !m_pObjectList || !m_pObjectList->GetSafeHwnd()) return;
  const int selected = m_pObjectList->GetCurSel();
  m_pObjectList->InsertString(0, PageEntry(*m_pScreen));
  m_pObjectList->DeleteString(1);
  m_pObjectList->SetCurSel(selected);
  m_pObjectList->Invalidate(TRUE);
}
