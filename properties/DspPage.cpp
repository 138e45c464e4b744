/*
 * Stacks list windows and keeps the page as tall as they are together. Relayout has the derived
 * page place its lists for the present width and then resizes the window; a new width or a refresh
 * message from a list starts it again. Edit messages climb from the lists through the page to the
 * pane, and the derived page reacts after the pane.
 */
#include "properties/DspPage.h"

#include "editor/EditorMessages.h"
#include "foundation/gui/ColorStyleBase.h"
#include "foundation/gui/GUIEXDC.h"
#include "properties/DspAttrList.h"

BEGIN_MESSAGE_MAP(CDspPage, COM_GUI_EX::CGUIEXWnd)
  ON_MESSAGE(UWM_ATTR_CHANGED, OnAttrChanged)
  ON_MESSAGE(UWM_ATTR_BEGIN_EDIT, OnBeginEdit)
  ON_MESSAGE(UWM_ATTR_REFRESH, OnAttrRefresh)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CDspPage::~CDspPage() {
  // The lists go before the page's own window, while their parent still exists.
  m_lists.clear();
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CDspPage::CreatePage(const CRect& rect, UINT id, CWnd* pane, bool visible) {
  if (!COM_GUI_EX::CGUIEXWnd::Create(&rect, pane, id, nullptr)) return FALSE;
  if (!visible) ShowWindow(SW_HIDE);
  return TRUE;
}

CDspAttrList* CDspPage::GetList(int index) const {
  return index >= 0 && index < GetListCount() ? m_lists[static_cast<std::size_t>(index)].get() : nullptr;
}

// Width goes in and height comes out: work starts with no height and LayOutLists sets its bottom.
// Lists that end at 610 make the page 610 high, its top staying where it was.
void CDspPage::Relayout() {
  if (!GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  CRect work(0, 0, client.Width(), 0);
  if (!LayOutLists(work)) return;
  CRect place;
  GetWindowRect(&place);
  if (CWnd* pane = GetParent()) pane->ScreenToClient(&place);
  CRect fitted = place;
  fitted.bottom = fitted.top + work.bottom;
  if (fitted != place) MoveWindow(&fitted, TRUE);
}

void CDspPage::DrawContent(COM_GUI_EX::CGUIEXDC* surface, const RECT* client) {
  if (surface && client) surface->FillSolidRect(client, GetStyleColor(kBackgroundColourIndex));
}

LRESULT CDspPage::OnAttrChanged(WPARAM wParam, LPARAM lParam) {
  if (CWnd* pane = GetParent()) pane->SendMessage(UWM_ATTR_CHANGED, wParam, lParam);
  AfterChange(wParam, lParam);
  return 0;
}

LRESULT CDspPage::OnBeginEdit(WPARAM, LPARAM) {
  if (CWnd* pane = GetParent()) pane->SendMessage(UWM_ATTR_BEGIN_EDIT, 0, 0);
  return 0;
}

LRESULT CDspPage::OnAttrRefresh(WPARAM, LPARAM) {
  Relayout();
  if (!RelaysRefresh()) return 0;
  if (CWnd* pane = GetParent()) pane->SendMessage(UWM_ATTR_REFRESH, 0, 0);
  return 0;
}

void CDspPage::OnSize(UINT type, int cx, int cy) {
  COM_GUI_EX::CGUIEXWnd::OnSize(type, cx, cy);
  // A change of height alone is the page fitting itself to its lists.
  if (cx <= 0 || cx == m_nLastWidth) return;
  // The width is stored before Relayout, because the MoveWindow in there can send WM_SIZE again;
  // the equal width then stops the recursion.
  m_nLastWidth = cx;
  m_nLastHeight = cy;
  Relayout();
}
