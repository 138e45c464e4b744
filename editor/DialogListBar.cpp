/*
 * Sizes, fills and paints a dialog bar from UI metrics looked up by index. CreateBar has to come
 * first, since it ties m_list to the control in the dialog template; LayoutCaptionAndList then
 * makes the caption and centres the list in the bar's height. While m_listFilled is set, a layout
 * query also starts a short timer, whose tick sets the current selection again.
 */
#include "editor/DialogListBar.h"

#include <algorithm>

#include "editor/TavolexAppState.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/ColorStyleBase.h"
#include "foundation/gui/DesignManagement.h"
#include "platform/framework/FrameWnd.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdiplus.h"
#include "platform/gdi/GdiplusLinearGradientBrush.h"

namespace {

constexpr UINT kBarHeightMetric = 518;
constexpr UINT kDropDownHeightMetric = 633;
constexpr int kGradientTop = 17;
constexpr int kGradientBottom = 18;

int Metric(UINT index) { return CParametersBase::GetInstance().GetUIParam(index); }

}  // namespace

BEGIN_MESSAGE_MAP(CDialogListBar, CDialogBar)
  ON_WM_TIMER()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CDialogListBar::CDialogListBar(UINT listId, UINT widthMetric, UINT captionText)
    : m_listId(listId), m_widthMetric(widthMetric), m_captionText(captionText) {}

BOOL CDialogListBar::CreateBar(CWnd* parent, UINT templateId, UINT barId) {
  const UINT style = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
  if (!CDialogBar::Create(parent, templateId, style, barId)) return FALSE;
  return m_list.SubclassDlgItem(m_listId, this);
}

CSize CDialogListBar::CalcFixedLayout(BOOL, BOOL) {
  if (m_listFilled && m_hWnd) StartReselect();
  return CSize(Metric(m_widthMetric), Metric(kBarHeightMetric));
}

// Repeated calls are harmless: the caption is guarded by its window handle and the list by
// m_firstLayout. That flag is cleared only once the list has a window, so a call made too early
// leaves the placing to a later one.
void CDialogListBar::LayoutCaptionAndList(int extraLeft) {
  const CParametersBase& metrics = CParametersBase::GetInstance();
  const int width = Metric(m_widthMetric);
  const int height = Metric(kBarHeightMetric);
  CDesignManagement* design = CDesignManagement::GetInstance();
  if (design && !m_caption.GetSafeHwnd())
    design->CreateSmallLabel(&m_caption, CRect(metrics.Scale(4), metrics.Scale(2), width, height),
                             CLanguage::GetInstance().LoadText(m_captionText), this, 1, CDesignManagement::kLabelId);
  if (!m_firstLayout || !m_list.GetSafeHwnd()) return;
  m_firstLayout = FALSE;
  // The font goes in before any measuring, because a combo box takes its closed height from it.
  if (design) design->ApplyFont(&m_list, 1);
  CRect list;
  m_list.GetWindowRect(&list);
  ScreenToClient(&list);
  const int left = list.left + extraLeft;
  // With a width of 200, a right edge at 190 and a shift of 20, the list ends at 198 rather than
  // 210.
  const int right = std::min<int>(list.right + extraLeft, width - 2);
  // The closed list's own height decides where its middle is.
  m_list.MoveWindow(left, list.top, right - left, Metric(kDropDownHeightMetric));
  CRect closed;
  m_list.GetWindowRect(&closed);
  // A bar 40 high and a closed list of 24 give a top of 8.
  const int top = (height - closed.Height()) / 2;
  m_list.MoveWindow(left, top, right - left, Metric(kDropDownHeightMetric));
}

CDocument* CDialogListBar::ActiveDocument() const {
  CFrameWnd* frame = GetDockingFrame();
  return frame ? frame->GetActiveDocument() : nullptr;
}

// Setting a timer again under the same id restarts it, so a burst of layouts ends in one
// reselection.
void CDialogListBar::StartReselect() { SetTimer(kReselectTimer, kReselectDelay, nullptr); }

void CDialogListBar::OnTimer(UINT_PTR id) {
  if (id != kReselectTimer) return;
  KillTimer(kReselectTimer);
  if (m_list.GetSafeHwnd() && m_list.IsWindowVisible() && m_list.GetCurSel() >= 0) m_list.SetCurSel(m_list.GetCurSel());
}

// Returning TRUE tells Windows the background is done, so no default erase covers the gradient.
BOOL CDialogListBar::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  Gdiplus::Graphics graphics(dc->GetSafeHdc());
  const Gdiplus::RectF area(0, 0, static_cast<float>(client.Width()), static_cast<float>(client.Height()));
  Gdiplus::LinearGradientBrush brush(area, Gdiplus::Color(GetStyleColorARGB(kGradientTop)),
                                     Gdiplus::Color(GetStyleColorARGB(kGradientBottom)),
                                     Gdiplus::LinearGradientModeVertical);
  graphics.FillRectangle(&brush, area);
  return TRUE;
}
