/*
 * Runs a docked bar that holds an object list, a property pane and a draggable strip. CreateBar
 * loads the sizes and cursors, and window creation then calls OnCreate, which builds the children
 * from them. A drag changes nothing until the button is released; OnLButtonUp then sets
 * m_nCurrentWidth, places the children and asks the frame for a layout, which reads that width
 * through CalcDynamicLayout. Messages for the pane are either sent, when they must be finished on
 * return, or posted.
 */
#include "editor/DlgAttributesSet.h"

#include <algorithm>

#include "editor/AttributesSetView.h"
#include "editor/EditorMessages.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/ColorStyleBase.h"
#include "foundation/gui/DesignManagement.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/WinApp.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Input.h"
#include "platform/ui/PaintDC.h"
#include "platform/win/Display.h"

IMPLEMENT_DYNAMIC(CDlgAttributesSet, CDialogBar)

BEGIN_MESSAGE_MAP(CDlgAttributesSet, CDialogBar)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_CBN_SELCHANGE(CDlgAttributesSet::kObjectListId, OnObjectChosen)
  ON_MESSAGE(UWM_REFRESH_PANES, OnRefreshPanes)
  ON_MESSAGE(UWM_REFRESH_ATTR_VALUES, OnRefreshPanes)
  ON_MESSAGE(UWM_OPEN_ATTR_EDITOR, OnPostToPane<UWM_OPEN_ATTR_EDITOR>)
  ON_MESSAGE(UWM_RESET_ATTR_PANE, OnPostToPane<UWM_RESET_ATTR_PANE>)
  ON_MESSAGE(UWM_RELEASE_ATTR_PANE, OnReleasePane)
END_MESSAGE_MAP()

namespace {

int AttributesSetMetric(UINT index) { return CParametersBase::GetInstance().GetUIParam(index); }

// One channel of a colour `step` of `steps` of the way from `from` to `to`.
BYTE Between(BYTE from, BYTE to, int step, int steps) {
  // The casts keep the difference signed, so a channel can fall as well as rise: from 200 to 100,
  // step 2 of 8 gives 200 - 25 = 175. The lower bound of 1 prevents a division by zero.
  return static_cast<BYTE>(from + (static_cast<int>(to) - static_cast<int>(from)) * step / std::max(steps, 1));
}

}  // namespace

CDlgAttributesSet::CDlgAttributesSet() = default;

// The pane was handed a plain pointer to the list when it was created, so it is destroyed while
// the list still exists.
CDlgAttributesSet::~CDlgAttributesSet() {
  // The children go before the bar's own window, while their parent still exists.
  m_pPane.reset();
  if (m_pObjectList && m_pObjectList->GetSafeHwnd()) m_pObjectList->DestroyWindow();
  if (GetSafeHwnd()) DestroyWindow();
}

// The sizes must be set before Create, because OnCreate runs inside that call and places the
// children by m_nSplitterWidth.
BOOL CDlgAttributesSet::CreateBar(CWnd* frame) {
  m_nMaxWidth = GetSystemMetrics(SM_CXSCREEN) / 2;
  m_nMinWidth = AttributesSetMetric(kMinimumWidthMetric);
  m_nCurrentWidth = AttributesSetMetric(kWidthMetric);
  m_nCurrentHeight = GetSystemMetrics(SM_CYSCREEN);
  m_nSplitterWidth = 2 * AttributesSetMetric(kSplitterMetric);
  m_hSizeCursor = LoadCursor(nullptr, IDC_SIZEWE);
  m_hArrowCursor = LoadCursor(nullptr, IDC_ARROW);
  return Create(frame, kTemplateId, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_RIGHT | CBRS_SIZE_DYNAMIC, kBarId);
}

int CDlgAttributesSet::OnCreate(LPCREATESTRUCT create) {
  if (CDialogBar::OnCreate(create) == -1) return -1;
  const int width = create->cx;
  const int height = create->cy;
  m_pObjectList = std::make_unique<CComboBox>();
  if (!m_pObjectList->Create(CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_CHILD | WS_VISIBLE,
                             CRect(m_nSplitterWidth, 0, width - 1, kObjectListDropHeight), this, kObjectListId))
    return -1;
  if (CDesignManagement* design = CDesignManagement::GetInstance())
    m_pObjectList->SetFont(design->GetNormalFont(), FALSE);
  CRect closed;
  // The height given at creation includes the dropped list, while the window rectangle covers only
  // the closed box. Measured after the font is set, it tells where the pane begins.
  m_pObjectList->GetWindowRect(&closed);
  m_nComboHeight = closed.Height();
  m_pPane = std::make_unique<CAttributesSetView>();
  if (!m_pPane->CreatePane(CRect(m_nSplitterWidth, m_nComboHeight, width - 1, height - 1), this, m_pObjectList.get()))
    return -1;
  return 0;
}

// Docked at a side and stretched, the bar decides only its width; the huge height leaves the rest
// to the frame.
CSize CDlgAttributesSet::CalcDynamicLayout(int length, DWORD mode) {
  if ((mode & LM_VERTDOCK) && (mode & LM_STRETCH)) return CSize(m_nCurrentWidth, 0xFFFF);
  return CDialogBar::CalcDynamicLayout(length, mode);
}

void CDlgAttributesSet::PlaceChildren(int width, int height) {
  // With a width of 300 and a strip of 8, the children are 291 wide and leave one pixel free at
  // the right, as in OnCreate.
  const int inner = width - m_nSplitterWidth - 1;
  if (m_pObjectList && m_pObjectList->GetSafeHwnd())
    m_pObjectList->MoveWindow(m_nSplitterWidth, 0, inner, kObjectListDropHeight, TRUE);
  if (m_pPane && m_pPane->GetSafeHwnd())
    m_pPane->MoveWindow(m_nSplitterWidth, m_nComboHeight, inner, height - m_nComboHeight, TRUE);
}

void CDlgAttributesSet::OnSize(UINT type, int cx, int cy) {
  CDialogBar::OnSize(type, cx, cy);
  m_nCurrentHeight = cy;
  // The mark holds for a single size message: the one after a drag skips the placing, and later
  // ones place the children again.
  if (!m_bSizedByDrag) PlaceChildren(cx, cy);
  m_bSizedByDrag = 0;
}

void CDlgAttributesSet::DoPaint(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, GetStyleColor(kBackgroundColourIndex));
  const COLORREF from = GetStyleColor(kSplitterColourIndex);
  const COLORREF to = GetStyleColor(kBackgroundColourIndex);
  for (int x = 0; x < m_nSplitterWidth; ++x) {
    const COLORREF colour = RGB(Between(GetRValue(from), GetRValue(to), x, m_nSplitterWidth),
                                Between(GetGValue(from), GetGValue(to), x, m_nSplitterWidth),
                                Between(GetBValue(from), GetBValue(to), x, m_nSplitterWidth));
    dc->FillSolidRect(x, 0, 1, client.Height(), colour);
  }
}

void CDlgAttributesSet::OnPaint() {
  CPaintDC dc(this);
  DoPaint(&dc);
}

// DoPaint fills the whole client area itself, so erasing first would only add flicker.
BOOL CDlgAttributesSet::OnEraseBkgnd(CDC*) { return FALSE; }

void CDlgAttributesSet::OnMouseMove(UINT flags, CPoint point) {
  // During a drag the cursor set on the button press stays, even when the pointer leaves the
  // strip.
  if (!m_bDragging) SetCursor(point.x < m_nSplitterWidth ? m_hSizeCursor : m_hArrowCursor);
  CDialogBar::OnMouseMove(flags, point);
}

void CDlgAttributesSet::OnLButtonDown(UINT flags, CPoint point) {
  if (point.x < m_nSplitterWidth) {
    m_bDragging = 1;
    m_nDragStartX = point.x;
    SetCursor(m_hSizeCursor);
    // With the mouse captured, the release arrives here even when it happens outside the bar.
    SetCapture();
  }
  CDialogBar::OnLButtonDown(flags, point);
}

void CDlgAttributesSet::OnLButtonUp(UINT flags, CPoint point) {
  if (!m_bDragging) {
    CDialogBar::OnLButtonUp(flags, point);
    return;
  }
  ReleaseCapture();
  m_bDragging = 0;
  // Dragging to the left widens the bar. The maximum comes first, so that on a screen too
  // narrow for both the bar keeps its minimum.
  const int before = m_nCurrentWidth;
  // Both positions are client coordinates of a bar that has not moved during the drag. Pressed at
  // 3 and released at -47, a bar 300 wide becomes 3 + 300 + 47 = 350.
  m_nCurrentWidth = m_nDragStartX + m_nCurrentWidth - point.x;
  if (m_nCurrentWidth > m_nMaxWidth) m_nCurrentWidth = m_nMaxWidth;
  if (m_nCurrentWidth < m_nMinWidth) m_nCurrentWidth = m_nMinWidth;
  PlaceChildren(m_nCurrentWidth, m_nCurrentHeight);
  // The frame's layout then sizes the bar, which must not place the children again; a drag
  // that ended at the same width brings no size change to clear the mark.
  m_bSizedByDrag = m_nCurrentWidth != before ? 1 : 0;
  if (CFrameWnd* frame = GetDockingFrame()) frame->RecalcLayout();
}

void CDlgAttributesSet::OnObjectChosen() {
  const int chosen = m_pObjectList ? m_pObjectList->GetCurSel() : -1;
  CWnd* main = AfxGetMainWnd();
  if (chosen < 0 || !main || !main->GetSafeHwnd()) return;
  // Entry 0 is the page and the controls follow it, so entry 3 selects the control with index 2.
  // An empty selection is -1 and has already returned.
  if (chosen == 0) main->PostMessage(UWM_SELECT_SCREEN, 0, 0);
  else main->PostMessage(UWM_SELECT_CONTROL, static_cast<WPARAM>(chosen - 1), 0);
}

// Both refresh messages are mapped here and reach the pane as UWM_REFRESH_PANES. It is sent, so
// the pane has handled it before the caller goes on.
LRESULT CDlgAttributesSet::OnRefreshPanes(WPARAM wParam, LPARAM lParam) {
  if (m_pPane && m_pPane->GetSafeHwnd()) m_pPane->SendMessage(UWM_REFRESH_PANES, wParam, lParam);
  return 0;
}

// At once: what the pages are bound to is freed as soon as this returns.
LRESULT CDlgAttributesSet::OnReleasePane(WPARAM wParam, LPARAM lParam) {
  if (m_pPane && m_pPane->GetSafeHwnd()) m_pPane->SendMessage(UWM_RELEASE_ATTR_PANE, wParam, lParam);
  return 0;
}

// The pane acts on a posted message only after the current handler has returned, so the arguments
// must still be valid by then. Without a pane window the message is dropped.
void CDlgAttributesSet::PostToPane(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pPane && m_pPane->GetSafeHwnd()) m_pPane->PostMessage(message, wParam, lParam);
}
