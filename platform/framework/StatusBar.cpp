/*
 * Shows a row of text panes and lets command handlers control them. SetIndicators builds m_panes,
 * and the other methods address it by index, checked with Valid. PaneRects works out the positions
 * afresh from the pane widths and the client area, for painting and for GetItemRect alike.
 * OnUpdateCmdUI walks the panes with a CStatusCmdUI, whose calls end in SetPaneStyle and
 * SetPaneText; these repaint only on a change, so repeated updates with the same result cost no
 * painting.
 */
#include "platform/framework/StatusBar.h"

#include <algorithm>

#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiText.h"
#include "platform/framework/CmdUI.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/FrameworkTexts.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/SysColors.h"
#include "platform/framework/ToolBar.h"

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
  ON_WM_PAINT()
  ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

constexpr int kPaneMargin = 4;  // between a pane's edge and its text
constexpr int kPaneGap = 2;     // between panes
constexpr COLORREF kPaneEdge = RGB(190, 190, 190);

// Update handlers show (enable) or blank (disable) a pane's text, pop it out (check) and set
// its text.
class CStatusCmdUI : public CCmdUI {
 public:
  void Enable(BOOL on) override {
    m_bEnabled = on;
    // Records that a handler has decided the state.
    m_bEnableChanged = TRUE;
    // The cast relies on OnUpdateCmdUI having put the status bar in m_pOther.
    auto* bar = static_cast<CStatusBar*>(m_pOther);
    const int index = static_cast<int>(m_nIndex);
    // Clears just this one bit, so the border, stretch and pop-out styles survive.
    const UINT style = bar->GetPaneStyle(index) & ~SBPS_DISABLED;
    bar->SetPaneStyle(index, on ? style : style | SBPS_DISABLED);
  }
  void SetCheck(int check) override {
    m_nCheck = check;
    auto* bar = static_cast<CStatusBar*>(m_pOther);
    const int index = static_cast<int>(m_nIndex);
    const UINT style = bar->GetPaneStyle(index) & ~SBPS_POPOUT;
    bar->SetPaneStyle(index, check ? style | SBPS_POPOUT : style);
  }
  void SetRadio(BOOL on) override { SetCheck(on ? 1 : 0); }
  void SetText(LPCSTR text) override { static_cast<CStatusBar*>(m_pOther)->SetPaneText(static_cast<int>(m_nIndex), text); }
};

}  // namespace

CStatusBar::CStatusBar() { SetBorders(0, 2, 0, 0); }

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id) {
  // The CBRS_ bits describe the bar, not the window. They are kept here and masked out below,
  // where they would be taken for window styles.
  m_dwStyle = style & CBRS_ALL;
  if (!CWnd::Create(nullptr, nullptr, (style & ~CBRS_ALL) | WS_CHILD, CRect(0, 0, 0, 0), parent, id)) return FALSE;
  JoinFrame(parent);
  return TRUE;
}

// Measured on a memory DC: the bar may not have a size yet.
int CStatusBar::TextWidth(LPCSTR text) const {
  CDC dc;
  if (!dc.CreateCompatibleDC(nullptr)) return 0;
  // The same font as in OnPaint, so the measured width fits the drawn text.
  dc.SelectStockObject(DEFAULT_GUI_FONT);
  return dc.GetTextExtent(CString(text ? text : "")).cx;
}

int CStatusBar::TextHeight() const {
  CDC dc;
  if (!dc.CreateCompatibleDC(nullptr)) return 16;
  dc.SelectStockObject(DEFAULT_GUI_FONT);
  TEXTMETRICA metrics{};
  return dc.GetTextMetrics(&metrics) ? static_cast<int>(metrics.tmHeight) : 16;
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
  // A count of zero is allowed even without an array and empties the bar.
  if (count < 0 || (count > 0 && !ids)) return FALSE;
  m_panes.clear();
  BOOL all = TRUE;
  for (int i = 0; i < count; ++i) {
    Pane pane;
    pane.id = ids[i];
    if (pane.id == ID_SEPARATOR) {
      // Only a separator in first place stretches and takes up the spare width; later ones keep a
      // fixed width.
      pane.style = SBPS_NOBORDERS | (i == 0 ? SBPS_STRETCH : 0);
    } else {
      pane.text = AfxLoadFrameworkText(pane.id);
      // A missing text makes the result FALSE, but the pane is still added, so the indexes match
      // `ids`.
      if (pane.text.IsEmpty()) all = FALSE;
      // The width comes from this first text. SetPaneText does not change it, so a longer text set
      // later is cut off with an ellipsis.
      pane.width = TextWidth(pane.text);
    }
    m_panes.push_back(pane);
  }
  m_nCount = count;
  Invalidate();
  return all;
}

int CStatusBar::CommandToIndex(UINT id) const {
  // The first match wins, which matters for separators, as they share one id.
  for (std::size_t i = 0; i < m_panes.size(); ++i)
    if (m_panes[i].id == id) return static_cast<int>(i);
  return -1;
}

UINT CStatusBar::GetItemID(int index) const { return Valid(index) ? m_panes[static_cast<std::size_t>(index)].id : 0; }

// In a client area 400 wide, a stretched pane and two panes of width 30 use 2 * 38 for the fixed
// panes and 3 * 2 for gaps, 82 in all. The stretched pane gets the other 318, and the fixed ones
// start at 320 and 360.
std::vector<CRect> CStatusBar::PaneRects() const {
  CRect client;
  GetClientRect(&client);
  std::vector<CRect> rects(m_panes.size());
  int fixed = 0;
  int stretched = 0;
  for (const Pane& pane : m_panes) {
    if (pane.style & SBPS_STRETCH) ++stretched;
    else fixed += pane.width + 2 * kPaneMargin;
    fixed += kPaneGap;
  }
  // When the fixed panes need more than the client width, stretched panes shrink to nothing and
  // the rest run on past the right edge.
  const int spare = std::max(client.Width() - fixed, 0);
  int x = client.left;
  for (std::size_t i = 0; i < m_panes.size(); ++i) {
    const Pane& pane = m_panes[i];
    // Stretched panes share the spare width equally; a remainder of the division stays unused at
    // the right.
    const int width = (pane.style & SBPS_STRETCH) ? spare / std::max(stretched, 1) : pane.width + 2 * kPaneMargin;
    rects[i] = CRect(x, client.top, x + width, client.bottom);
    x += width + kPaneGap;
  }
  // With no stretched pane the panes sit at the right end.
  if (stretched == 0 && spare > 0)
    for (CRect& rect : rects) rect.OffsetRect(spare, 0);
  return rects;
}

void CStatusBar::GetItemRect(int index, LPRECT rect) const {
  if (!rect) return;
  *rect = RECT{};
  if (Valid(index)) *rect = PaneRects()[static_cast<std::size_t>(index)];
}

void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const {
  // A bad index leaves the caller's variables as they were.
  if (!Valid(index)) return;
  const Pane& pane = m_panes[static_cast<std::size_t>(index)];
  id = pane.id;
  style = pane.style;
  width = pane.width;
}

void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width) {
  if (!Valid(index)) return;
  Pane& pane = m_panes[static_cast<std::size_t>(index)];
  pane.id = id;
  pane.style = style;
  // This is the width of the text alone; PaneRects adds the margin on both sides.
  pane.width = std::max(width, 0);
  Invalidate();
}

UINT CStatusBar::GetPaneStyle(int index) const {
  return Valid(index) ? m_panes[static_cast<std::size_t>(index)].style : 0;
}

void CStatusBar::SetPaneStyle(int index, UINT style) {
  if (!Valid(index) || m_panes[static_cast<std::size_t>(index)].style == style) return;
  m_panes[static_cast<std::size_t>(index)].style = style;
  Invalidate();
}

CString CStatusBar::GetPaneText(int index) const {
  return Valid(index) ? m_panes[static_cast<std::size_t>(index)].text : CString();
}

// TRUE means the pane holds the wanted text, whether or not it changed. With `update` off, the
// text is stored and appears at the next repaint.
BOOL CStatusBar::SetPaneText(int index, LPCSTR text, BOOL update) {
  if (!Valid(index)) return FALSE;
  CString& current = m_panes[static_cast<std::size_t>(index)].text;
  const CString wanted(text ? text : "");
  if (current == wanted) return TRUE;
  current = wanted;
  if (update && m_hWnd) Invalidate();
  return TRUE;
}

CSize CStatusBar::CalcFixedLayout(BOOL stretch, BOOL horz) {
  CSize size = CControlBar::CalcFixedLayout(stretch, horz);
  // A text height of 16 gives 24 plus the borders.
  size.cy = TextHeight() + 2 * kPaneMargin + m_cyTopBorder + m_cyBottomBorder;
  return size;
}

void CStatusBar::OnSize(UINT type, int cx, int cy) {
  CControlBar::OnSize(type, cx, cy);
  // Stretched and right-aligned panes depend on the client width, so a new size can move them all.
  Invalidate();
}

void CStatusBar::OnPaint() {
  CPaintDC dc(this);
  DoPaint(&dc);
  dc.SelectStockObject(DEFAULT_GUI_FONT);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(::GetSysColor(COLOR_BTNTEXT));
  const std::vector<CRect> rects = PaneRects();
  for (std::size_t i = 0; i < m_panes.size(); ++i) {
    const Pane& pane = m_panes[i];
    CRect rect = rects[i];
    rect.top += m_cyTopBorder;
    // Drawn before the test for a disabled pane, so such a pane loses its text but keeps its edge.
    // The line stops two pixels short at the top and bottom.
    if (!(pane.style & SBPS_NOBORDERS)) dc.FillSolidRect(rect.right - 1, rect.top + 2, 1, rect.Height() - 4, kPaneEdge);
    if (pane.style & SBPS_DISABLED) continue;
    rect.DeflateRect(kPaneMargin, 0);
    dc.DrawText(pane.text, &rect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  }
}

// Every pane, separators included, asks its update handler; none is disabled for want of one.
void CStatusBar::OnUpdateCmdUI(CFrameWnd* target, BOOL) {
  CStatusCmdUI state;
  state.m_pOther = this;
  state.m_nIndexMax = static_cast<UINT>(m_panes.size());
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
    state.m_nID = m_panes[state.m_nIndex].id;
    // The bar's own handlers come first; the frame is asked only when none of them takes the
    // update.
    if (CCmdTarget::OnCmdMsg(state.m_nID, CN_UPDATE_COMMAND_UI, &state, nullptr)) continue;
    state.DoUpdate(target, FALSE);
  }
}
