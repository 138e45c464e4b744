/*
 * Shows a popup list of style previews for one control: cell 0 is the system default, the later
 * ones are library styles that fit. Refill clones the control for the cells and styles the clones,
 * LayOut gives them their places, and OnPaint draws each clone once into a picture that is then
 * only stretched. Mouse moves set the hover state, which the scroll timer and the click handler
 * act on. A click posts the choice to the main window, and the popup is hidden rather than
 * destroyed. After SetControl the cells have no places until LayOut runs, as it does in ShowPopup.
 */
#include "properties/DlgCtrlStyles.h"

#include <algorithm>

#include "editor/EditorMessages.h"
#include "editor/SystemCtrlsStyleMG.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/common/UiScale.h"
#include "foundation/gui/ColorStyleBase.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/PictureManagement.h"
#include "platform/framework/WinApp.h"
#include "platform/gdi/DC.h"
#include "platform/ui/Input.h"
#include "platform/ui/LayeredWindow.h"
#include "platform/ui/PaintDC.h"
#include "platform/win/Display.h"
#include "project/ControlBase.h"
#include "project/EventBase.h"

namespace {

constexpr UINT kFirstLabelText = 8851;
constexpr int kBackgroundColour = 515;
constexpr int kEvenCellColour = 560;
constexpr int kHoverColour = 561;
constexpr int kUpArrowHovered = 17;
constexpr int kUpArrow = 18;
constexpr int kDownArrowHovered = 15;
constexpr int kDownArrow = 16;

// Curves, alarm lists and history controls are laid out larger and shrunk into the cell, so
// their many small parts stay legible in a miniature.
bool DrawnLarge(int type) { return type == 20 || type == 22 || type == 23 || type == 24 || type == 33; }

// Attribute-change handlers stay off while the previews take their places.
class CEventsOff {
 public:
  // The former state is put back rather than switched on, so the guard also works where the
  // handlers were already off.
  CEventsOff() : m_bWasOn(CEventBase::IsGlobalEnabled()) { CEventBase::SetGlobalEnabled(0); }
  ~CEventsOff() { CEventBase::SetGlobalEnabled(m_bWasOn); }
  CEventsOff(const CEventsOff&) = delete;
  CEventsOff& operator=(const CEventsOff&) = delete;

 private:
  int m_bWasOn;
};

}  // namespace

BEGIN_MESSAGE_MAP(CDlgCtrlStyles, CDlgOutputBase)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_KILLFOCUS()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_LBUTTONDOWN()
ON_WM_TIMER()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CDlgCtrlStyles::CDlgCtrlStyles(CControlBase* control, CWnd* parent)
    : CDlgOutputBase(parent), m_pControl(control), m_firstLabel(CLanguage::GetInstance().LoadText(kFirstLabelText)) {
  // ScaledUi(100) is the UI scale in percent.
  const int percent = CParametersBase::GetInstance().Scale(100);
  // The factor makes up for a small UI scale: 100 percent gives 3, 150 percent gives 2, and from
  // 300 percent on it stays at 1.
  m_largePreviewFactor = std::max(1.0, percent > 0 ? 300.0 / percent : 1.0);
}

CDlgCtrlStyles::~CDlgCtrlStyles() = default;

int CDlgCtrlStyles::OnCreate(LPCREATESTRUCT create) {
  if (CDlgOutputBase::OnCreate(create) == -1) return -1;
  // The layered style must be on before the alpha value is set, as that call fails on a window
  // without it.
  ModifyStyleEx(0, WS_EX_LAYERED);
  SetLayeredWindowAttributes(GetSafeHwnd(), 0, kAlpha, LWA_ALPHA);
  SetTimer(kScrollTimer, kScrollPeriod, nullptr);
  Refill();
  return 0;
}

// The rectangles and highlights belong to the old control's cells, so they go before the new
// previews are made. The scroll offset stays; the next LayOut cuts it to the new content height.
void CDlgCtrlStyles::SetControl(CControlBase* control) {
  ClearHover();
  m_highlight.SetRectEmpty();
  m_previousHighlight.SetRectEmpty();
  m_fitted.clear();
  m_cells.clear();
  m_labels.clear();
  m_pControl = control;
  Refill();
}

void CDlgCtrlStyles::ClearHover() {
  m_bTopHovered = false;
  m_bBottomHovered = false;
  m_nHoveredCell = -1;
}

void CDlgCtrlStyles::Refill() {
  ClearHover();
  m_fittingStyles.clear();
  m_styleIndexes.RemoveAll();
  m_previews.clear();
  m_pictures.clear();
  if (!m_pControl) return;
  const CSystemCtrlsStyleMG& library = CSystemCtrlsStyleMG::GetInstance();
  // The styles are held as plain pointers, and GetLabel reads names through them later, so they
  // have to stay valid until the next Refill.
  library.CollectFittingStyles(m_pControl, m_fittingStyles, m_styleIndexes);
  CScreenBase* owner = m_pControl->GetOwnerScreen();
  std::unique_ptr<CControlBase> systemDefault(m_pControl->Clone(owner, 0));
  // Without the default's preview no others are made, because index 0 stands for it in GetLabel
  // and in the click handler.
  if (!systemDefault) return;
  library.ApplySystemDefault(systemDefault.get());
  m_previews.push_back(std::move(systemDefault));
  for (const CSystemCtrlStyleSingle* style : m_fittingStyles) {
    std::unique_ptr<CControlBase> preview(m_pControl->Clone(owner, 0));
    if (!preview) continue;
    style->ApplyToControl(preview.get());
    m_previews.push_back(std::move(preview));
  }
  m_pictures.resize(m_previews.size());
  m_fitted.assign(m_previews.size(), CRect());
  m_cells.assign(m_previews.size(), CRect());
  m_labels.assign(m_previews.size(), CRect());
}

CString CDlgCtrlStyles::GetLabel(int index) const {
  if (index <= 0) return m_firstLabel;
  return m_fittingStyles[static_cast<std::size_t>(index - 1)]->GetName();
}

void CDlgCtrlStyles::ShowPopup(int show) {
  LayOut();
  ShowWindow(show);
  // The popup closes on losing the focus, so it has to have it first; otherwise a click elsewhere
  // would leave it open.
  if (show != SW_HIDE) SetFocus();
}

void CDlgCtrlStyles::LayOut() {
  if (!GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  const int width = client.Width();
  const int height = client.Height();
  const int band = ScaledUi(kBandHeight);
  const int margin = ScaledUi(kMargin);
  const int gap = ScaledUi(kGap);
  const int pitch = ScaledUi(kPitch);
  m_topBand = CRect(margin, 0, width - margin, band);
  m_bottomBand = CRect(margin, height - band, width - margin, height);
  m_listArea = CRect(0, band + gap, width, height - band - gap);
  const int count = static_cast<int>(m_previews.size());
  m_nContentHeight = count * pitch;
  // Short lists are centred, long ones scroll: in a list area of 400, content of 300 starts 50
  // lower with no scrolling, while content of 1000 can scroll by up to 600.
  m_nCentringOffset = std::max(0, (m_listArea.Height() - m_nContentHeight) / 2);
  if (m_nContentHeight <= m_listArea.Height()) m_nScrollOffset = 0;
  else m_nScrollOffset = std::min(m_nScrollOffset, m_nContentHeight - m_listArea.Height());

  CEventsOff eventsOff;
  for (int i = 0; i < count; ++i) {
    CControlBase& preview = *m_previews[static_cast<std::size_t>(i)];
    // Places are stored as if unscrolled; Scrolled subtracts the offset when painting and hit
    // testing, so scrolling needs no new layout.
    const int top = m_listArea.top + i * pitch + m_nCentringOffset;
    const CRect start(margin + gap, top + gap, width - margin - gap, top + gap + ScaledUi(kPreviewHeight));
    CRect fitted = start;
    const int type = preview.GetType();
    if (!DrawnLarge(type)) {
      // Subtracting the rectangle's own edge below makes the result independent of where the
      // adjustment left it: 100 wide in a space of 200 that starts at 10, it ends up at 60.
      preview.ConstrainAspectRatio(fitted);
      // The adjusted rectangle sits in the middle of the space it was given.
      if (fitted.Width() < start.Width()) fitted.OffsetRect(start.left + (start.Width() - fitted.Width()) / 2 - fitted.left, 0);
      else if (fitted.Height() < start.Height()) fitted.OffsetRect(0, start.top + (start.Height() - fitted.Height()) / 2 - fitted.top);
    }
    // The target rectangle is kept apart from the preview's size, which may be larger: with factor
    // 3 a space of 120 by 60 gives a preview of 360 by 180, shrunk back by PaintCell.
    m_fitted[static_cast<std::size_t>(i)] = fitted;
    preview.SetX(fitted.left);
    preview.SetY(fitted.top);
    const double factor = DrawnLarge(type) ? m_largePreviewFactor : 1.0;
    preview.SetWidth(static_cast<int>(fitted.Width() * factor));
    preview.SetHeight(static_cast<int>(fitted.Height() * factor));
    CRect& cell = m_cells[static_cast<std::size_t>(i)];
    cell = CRect(margin, top, width - margin, top + pitch - margin);
    m_labels[static_cast<std::size_t>(i)] = CRect(margin, cell.bottom - band, width - margin, cell.bottom);
  }
  Invalidate(FALSE);
}

CRect CDlgCtrlStyles::Scrolled(const CRect& rect) const {
  CRect moved = rect;
  moved.OffsetRect(0, -m_nScrollOffset);
  return moved;
}

void CDlgCtrlStyles::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  // The buffer is made again when the popup grew past it.
  if (!m_pBackBuffer || m_pBackBuffer->GetSize().cx < client.Width() || m_pBackBuffer->GetSize().cy < client.Height()) {
    // At least the screen's height is taken, so a popup that only grows taller within the screen
    // keeps its buffer. The buffer may exceed the client area, and only that part is copied.
    const int screenHeight = std::max(static_cast<int>(client.Height()), GetSystemMetrics(SM_CYSCREEN));
    m_pBackBuffer = std::make_unique<COM_GUI_EX::CGUIEXDC>(&dc, std::max(1, static_cast<int>(client.Width())), screenHeight);
  }
  COM_GUI_EX::CGUIEXDC& buffer = *m_pBackBuffer;
  buffer.FillSolidRect(&client, GetStyleColor(kBackgroundColour));
  for (int i = 0; i < GetCellCount(); ++i) PaintCell(buffer, i);
  // Drawn after the cells, so no neighbour's fill covers the frame. A hovered band gets another
  // arrow image instead.
  if (m_nHoveredCell >= 0 && !m_highlight.IsRectEmpty()) {
    buffer.DrawRect(&m_highlight, GetStyleColor(kHoverColour), ScaledUi(kHoverFrameWidth));
  }
  // The bands come last because scrolled cells reach under them.
  PaintBands(buffer);
  buffer.BltTo(&dc, 0, 0, client.Width(), client.Height());
}

void CDlgCtrlStyles::PaintCell(COM_GUI_EX::CGUIEXDC& buffer, int index) {
  const auto i = static_cast<std::size_t>(index);
  const COLORREF colour = GetStyleColor(index % 2 == 0 ? kEvenCellColour : kBackgroundColour);
  const CRect cell = Scrolled(m_cells[i]);
  buffer.FillSolidRect(&cell, colour);
  CControlBase& preview = *m_previews[i];
  if (!m_pictures[i]) {
    // Drawn once per fill; hovering and scrolling only stretch the picture.
    const int width = std::max(1, preview.GetWidth());
    const int height = std::max(1, preview.GetHeight());
    m_pictures[i] = std::make_unique<COM_GUI_EX::CGUIEXDC>(buffer.GetDC(), width, height);
    const CRect whole(0, 0, width, height);
    // The picture gets the cell's own colour, so the parts the preview leaves bare blend in.
    m_pictures[i]->FillSolidRect(&whole, colour);
    preview.DrawDesign(m_pictures[i].get(), 0, 0);
  }
  const CRect fitted = Scrolled(m_fitted[i]);
  CDC* target = buffer.GetDC();
  if (target && m_pictures[i]->GetDC()) {
    target->SetStretchBltMode(HALFTONE);
    target->StretchBlt(fitted.left, fitted.top, fitted.Width(), fitted.Height(), m_pictures[i]->GetDC(), 0, 0,
                       m_pictures[i]->GetSize().cx, m_pictures[i]->GetSize().cy, SRCCOPY);
  }
  const CRect label = Scrolled(m_labels[i]);
  buffer.SetDefaultFont();
  buffer.DrawText(GetLabel(index), &label, 0, true);  // centred both ways
}

void CDlgCtrlStyles::PaintBands(COM_GUI_EX::CGUIEXDC& buffer) {
  if (!ShowsArrows()) return;
  CPictureManagement* pictures = CPictureManagement::GetInstance();
  const struct {
    const CRect& band;
    int image;
  } bands[] = {{m_topBand, m_bTopHovered ? kUpArrowHovered : kUpArrow},
               {m_bottomBand, m_bBottomHovered ? kDownArrowHovered : kDownArrow}};
  for (const auto& entry : bands) {
    buffer.FillSolidRect(&entry.band, GetStyleColor(kBackgroundColour));
    if (COM_GUI_EX::CGUIEXImageData* image = pictures->GetImage(entry.image)) {
      buffer.DrawImage(image, entry.band.left, entry.band.top, entry.band.Width(), entry.band.Height(), false);
    }
  }
}

void CDlgCtrlStyles::OnSize(UINT type, int cx, int cy) {
  CDlgOutputBase::OnSize(type, cx, cy);
  LayOut();
}

void CDlgCtrlStyles::OnKillFocus(CWnd* newWindow) {
  CDlgOutputBase::OnKillFocus(newWindow);
  Hide();
}

void CDlgCtrlStyles::InvalidateHighlights() {
  // The place left and the place entered both need repainting, or the old frame would stay.
  if (!m_highlight.IsRectEmpty()) InvalidateRect(&m_highlight, FALSE);
  if (!m_previousHighlight.IsRectEmpty()) InvalidateRect(&m_previousHighlight, FALSE);
}

void CDlgCtrlStyles::OnMouseMove(UINT flags, CPoint point) {
  CDlgOutputBase::OnMouseMove(flags, point);
  if (!m_bTrackingLeave) {
    // One request yields one WM_MOUSELEAVE, so the flag stops repeated requests and OnMouseLeave
    // clears it for the next entry.
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, GetSafeHwnd(), 0};
    m_bTrackingLeave = TrackMouseEvent(&track) != FALSE;
  }
  m_previousHighlight = m_highlight;
  ClearHover();
  // The bands are tested before the cells, since a scrolled cell can lie beneath a band and must
  // not be picked through it.
  if (m_topBand.PtInRect(point)) {
    m_bTopHovered = true;
    m_highlight = m_topBand;
  } else if (m_bottomBand.PtInRect(point)) {
    m_bBottomHovered = true;
    m_highlight = m_bottomBand;
  } else {
    m_highlight.SetRectEmpty();
    for (int i = 0; i < GetCellCount(); ++i) {
      const CRect cell = Scrolled(m_cells[static_cast<std::size_t>(i)]);
      if (!cell.PtInRect(point)) continue;
      m_nHoveredCell = i;
      m_highlight = cell;
      break;
    }
  }
  InvalidateHighlights();
}

// Without this a band would keep scrolling after the mouse left it.
void CDlgCtrlStyles::OnMouseLeave() {
  m_bTrackingLeave = false;
  m_previousHighlight = m_highlight;
  m_highlight.SetRectEmpty();
  ClearHover();
  InvalidateHighlights();
}

void CDlgCtrlStyles::OnTimer(UINT_PTR id) {
  if (id != kScrollTimer) {
    CDlgOutputBase::OnTimer(id);
    return;
  }
  // The last step is cut to the limit: at 590 of 600, a step of 20 ends at 600. Only a hovered
  // band scrolls, so no cell is highlighted while the cells move.
  const int limit = std::max(0, m_nContentHeight - m_listArea.Height());
  int offset = m_nScrollOffset;
  if (m_bBottomHovered && offset < limit) offset = std::min(limit, offset + ScaledUi(kScrollStep));
  else if (m_bTopHovered && offset > 0) offset = std::max(0, offset - ScaledUi(kScrollStep));
  if (offset == m_nScrollOffset) return;
  m_nScrollOffset = offset;
  Invalidate(FALSE);
}

void CDlgCtrlStyles::OnLButtonDown(UINT flags, CPoint point) {
  CDlgOutputBase::OnLButtonDown(flags, point);
  // The hover state from the last mouse move decides, not the point; a click on a band neither
  // chooses nor closes.
  if (m_bTopHovered || m_bBottomHovered || m_nHoveredCell < 0) return;
  CWnd* main = AfxGetMainWnd();
  if (main) {
    // An lParam of 1 marks the system default, so its wParam is not a style index. Posting lets
    // the popup hide before the main window handles the choice.
    if (m_nHoveredCell == 0) main->PostMessage(UWM_APPLY_STYLE, 0, 1);
    else main->PostMessage(UWM_APPLY_STYLE, m_styleIndexes[m_nHoveredCell - 1], 0);
  }
  Hide();
}

// The base handler is not called, as it would end the dialog; hiding keeps the window and its
// previews for the next ShowPopup.
void CDlgCtrlStyles::OnCancel() { Hide(); }

void CDlgCtrlStyles::Hide() {
  LayOut();
  ShowWindow(SW_HIDE);
}

// OnPaint covers the whole client area from the buffer, so erasing first would only cause flicker.
BOOL CDlgCtrlStyles::OnEraseBkgnd(CDC* /*dc*/) { return TRUE; }
