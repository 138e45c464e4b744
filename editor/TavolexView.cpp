/*
 * Shows one screen of the project in a scrolling window and paints it through three off-screen
 * surfaces. PickScreen binds the view to a screen, and SetScreen derives from it the rectangles
 * that scrolling and painting use. A normal paint draws the page into the layer, stretches that
 * into the composition, keeps a copy in the cache and puts the overlays on top; while a gesture is
 * tracked, a paint starts from that copy instead. Message handlers change zoom, attributes or
 * selection, then invalidate what they touched. Surfaces dropped when the view loses activation
 * are made again by the next paint.
 */
#include "editor/TavolexView.h"

#include <algorithm>
#include <cmath>

#include "devices/DeviceBase.h"
#include "editor/ChildFrame.h"
#include "editor/EditorMessages.h"
#include "editor/MainFrame.h"
#include "editor/TavolexApp.h"
#include "editor/TavolexDoc.h"
#include "foundation/gui/ColorStyleBase.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXDC.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/MDIChildWnd.h"
#include "platform/framework/MDIFrameWnd.h"
#include "platform/gdi/DC.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/Cursor.h"
#include "project/ControlBase.h"
#include "project/OperateCtrl.h"
#include "project/Project.h"
#include "project/ScrHideAttributes.h"

using COM_GUI_EX::CGUIEXDC;

namespace {

// The position in this table is the index that UWM_ZOOM_RATE carries in lParam, so reordering the
// rates changes what a sender's index selects.
constexpr double kZoomRates[] = {0.25, 0.5, 0.75, 1.0, 1.5, 2.0, 3.0};

// Posted, not sent: the main window handles it after the current handler has returned to the
// message loop.
void PostToMainWindow(UINT message) {
  if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd()) main->PostMessage(message, 0, 0);
}

// A surface of at least this size: made when missing, made anew when too small, never shrunk.
void EnsureSurface(std::unique_ptr<CGUIEXDC>& surface, CDC* reference, int width, int height) {
  if (surface && surface->GetSize().cx >= width && surface->GetSize().cy >= height) return;
  // Growing one side keeps the other: an 800x300 surface asked for 400x600 becomes 800x600, so
  // alternating requests do not remake it each time. The old contents are not carried over; the
  // caller has to draw again.
  if (surface) {
    width = std::max(width, static_cast<int>(surface->GetSize().cx));
    height = std::max(height, static_cast<int>(surface->GetSize().cy));
  }
  surface = std::make_unique<CGUIEXDC>(reference, width, height);
}

}  // namespace

// The framework creates the view from its runtime class, with no arguments; the screen is bound
// later, by PickScreen.
IMPLEMENT_DYNCREATE(CTavolexView, CScrollView)

BEGIN_MESSAGE_MAP(CTavolexView, CScrollView)
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(UWM_ATTR_CHANGED, OnAttrChanged)
  ON_MESSAGE(UWM_TITLE_CHANGED, OnTitleChanged)
  ON_MESSAGE(UWM_ZOOM_RATE, OnZoomRate)
  ON_MESSAGE(UWM_GOTO_PAGE, OnGoToPage)
  ON_MESSAGE(UWM_AUTO_SAVE, OnAutoSave)
  ON_MESSAGE(UWM_OPEN_PROJECT_SETTINGS, OnOpenProjectSettings)
  ON_MESSAGE(UWM_DEVICE_MISMATCH, OnDeviceMismatch)
  ON_MESSAGE(UWM_SELECT_SCREEN, OnSelectScreen)
  ON_MESSAGE(UWM_SELECT_CONTROL, OnSelectControl)
  ON_MESSAGE(0x403, OnIgnored)
  ON_WM_CREATE()
  ON_WM_TIMER()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_WM_MOUSEWHEEL()
  ON_WM_KEYDOWN()
  ON_WM_KEYUP()
  ON_COMMAND_RANGE(1100, 1132, OnInsertTool)
  ON_COMMAND_RANGE(1134, 1137, OnInsertTool)
  ON_COMMAND(1160, OnInsertGif)
  ON_UPDATE_COMMAND_UI_RANGE(1100, 1132, OnUpdateInsertTool)
  ON_UPDATE_COMMAND_UI_RANGE(1134, 1137, OnUpdateInsertTool)
  ON_UPDATE_COMMAND_UI(1160, OnUpdateInsertTool)
  ON_COMMAND_RANGE(2500, 2599, OnInsertComponent)
  ON_UPDATE_COMMAND_UI_RANGE(2500, 2599, OnUpdateAlwaysEnabled)
  ON_COMMAND(2800, OnSaveStyle)
  ON_COMMAND_RANGE(2801, 2802, OnApplyStyle)
  ON_COMMAND_RANGE(2810, 2899, OnApplyStyle)
  ON_COMMAND_RANGE(2901, 2999, OnNewControlStyle)
  ON_UPDATE_COMMAND_UI_RANGE(2901, 2999, OnUpdateNewControlStyle)
  ON_COMMAND_RANGE(3001, 3099, OnSetAllStyle)
  ON_UPDATE_COMMAND_UI_RANGE(3001, 3099, OnUpdateAlwaysEnabled)
  ON_COMMAND(3201, OnRenameStyle)
  ON_COMMAND(3202, OnSaveStyleAs)
  ON_UPDATE_COMMAND_UI_RANGE(3201, 3202, OnUpdateAlwaysEnabled)
END_MESSAGE_MAP()

CTavolexView::CTavolexView()
    : m_pUndo(std::make_unique<COperateCtrl>()),
      m_hCopyCursor(LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCE(kCopyCursor))) {}

// Defaulted here, where the includes make the owned types complete, as unique_ptr needs in order
// to delete them.
CTavolexView::~CTavolexView() = default;

// Index 4 gives 1.5; an index below 0 or above 6 falls back to 1.0 instead of reading outside the
// table.
double CTavolexView::ZoomRateFromIndex(LPARAM index) {
  if (index < 0 || index >= static_cast<LPARAM>(std::size(kZoomRates))) return 1.0;
  return kZoomRates[index];
}

// Null without a document or with one of another class, which is why callers test the result.
CTavolexDoc* CTavolexView::GetTavolexDoc() const { return dynamic_cast<CTavolexDoc*>(m_pDocument); }

// Also called with the screen already bound, to derive the rectangles again after a zoom or device
// change. A null screen only unbinds: the rectangles keep their last values.
void CTavolexView::SetScreen(CScreenBase* screen) {
  m_pScreen = screen;
  if (!screen) return;
  if (CScrHideAttributes* hidden = screen->GetHideAttributes()) {
    hidden->SetScreenX(kMargin);
    hidden->SetScreenY(kMargin);
  }
  const int width = screen->GetViewWidth();
  const int height = screen->GetViewHeight();
  m_screenRect = CRect(kMargin, kMargin, kMargin + width, kMargin + height);
  m_fullRect = CRect(0, 0, width + 2 * kMargin, height + 2 * kMargin);
  // Taken before the placement area may narrow m_screenRect below, so scrolling still covers the
  // whole picture plus its border.
  m_editArea = m_screenRect;
  m_editArea.InflateRect(kEditBorder, kEditBorder);
  // The cloud cover's own area is what the view frames as its screen.
  RECT area{};
  CDeviceBase* device = screen->GetDevice();
  if (device && device->GetPlacementArea(&area)) {
    // The area is scaled by the zoom, left and top cut down and right and bottom rounded to
    // nearest. At 0.75, a left of 10 gives 7.5 and becomes 7, while a right of 101 gives 75.75 and
    // becomes 76.
    const double zoom = screen->GetZoomRate();
    m_screenRect = CRect(kMargin + static_cast<int>(area.left * zoom), kMargin + static_cast<int>(area.top * zoom),
                         kMargin + static_cast<int>(area.right * zoom + 0.5),
                         kMargin + static_cast<int>(area.bottom * zoom + 0.5));
  }
  SetScrollSizesForEditArea();
}

void CTavolexView::SetScrollSizesForEditArea() {
  // OnSize can arrive before a screen is bound, when there is no edit area to scroll over yet.
  if (!m_pScreen) return;
  SetScrollSizes(MM_TEXT, CSize(m_editArea.Width(), m_editArea.Height()));
}

void CTavolexView::PickScreen(CTavolexDoc* document) {
  CProject* project = document ? document->GetProject() : nullptr;
  if (!project) return;
  // The frame's kind must be set before this runs: a cover window not yet marked as one would take
  // a page's screen instead. The document's ShowCloudCover keeps that order.
  auto* frame = dynamic_cast<CChildFrame*>(GetParentFrame());
  if (frame && frame->GetKind() == CChildFrame::kCloudCoverWindow)
    SetScreen(project->GetCloudCoverScreen());
  else
    SetScreen(project->NextUnopenedScreen());
}

// Makes this window the document's current one and its screen the project's active one, then has
// the panes rebuilt. OnActivateView ends with it too, so a mere activation takes the same path.
void CTavolexView::AfterEdit() {
  CTavolexDoc* document = GetTavolexDoc();
  if (!document) return;
  document->ActivateScreenWindow(this);
  if (CProject* project = document->GetProject(); project && m_pScreen) project->SetActiveScreen(m_pScreen);
  PostToMainWindow(UWM_REFRESH_PANES);
}

// Lighter than AfterEdit: it asks for new attribute values only, and leaves the project's active
// screen as it is.
void CTavolexView::RefreshAttributeValues() {
  if (CTavolexDoc* document = GetTavolexDoc()) document->ActivateScreenWindow(this);
  PostToMainWindow(UWM_REFRESH_ATTR_VALUES);
}

// The recorded rectangles do not follow the controls by themselves, so handlers that change
// layout, zoom or the selected control call this before repainting.
void CTavolexView::RecomputeSelectionRects() {
  if (!m_pScreen) return;
  m_pScreen->RecordSelectionRects(m_selectionRects, m_selectionBounds);
  // Records beyond the selection are kept for reuse, not counted.
  m_nSelectionCount = m_pScreen->GetSelection().GetCount();
}

// Page "Main" in document "Demo" gives "Main / Demo"; without a screen the caption is empty, and
// SetCaption then leaves the window text alone.
CString CTavolexView::MakeCaption() const {
  CString caption;
  if (!m_pScreen) return caption;
  const CString title = m_pDocument ? m_pDocument->GetTitle() : CString();
  caption.Format("%s / %s", m_pScreen->GetPageName().GetString(), title.GetString());
  return caption;
}

void CTavolexView::SetCaption() {
  CFrameWnd* frame = GetParentFrame();
  if (m_pScreen && frame && frame->GetSafeHwnd()) frame->SetWindowText(MakeCaption());
}

// Needs a bound screen. The layer holds the page before zooming; the other two hold the zoomed
// view and must match each other, since pictures are copied between them at equal coordinates.
void CTavolexView::PrepareSurfaces(CDC* reference) {
  const int width = m_pScreen->GetWidth();
  const int height = m_pScreen->GetHeight();
  EnsureSurface(m_pScreenLayer, reference, width + kLayerPadding, height + kLayerPadding);
  // The factor 3 equals the highest rate in kZoomRates, so a zoom change needs no larger surface.
  // A client area bigger than that sets the size instead.
  const int surfaceWidth = std::max(3 * (width + kSurfacePadding), static_cast<int>(m_clientRect.right));
  const int surfaceHeight = std::max(3 * (height + kSurfacePadding), static_cast<int>(m_clientRect.bottom));
  EnsureSurface(m_pComposition, reference, surfaceWidth, surfaceHeight);
  EnsureSurface(m_pCache, reference, surfaceWidth, surfaceHeight);
}

void CTavolexView::ReleasePictures() {
  // A gesture repaints from m_pCache, and without it there would be no picture to put under the
  // outlines.
  if (m_bTracking) return;
  m_pScreenLayer.reset();
  m_pComposition.reset();
  m_pCache.reset();
  if (m_pScreen) m_pScreen->FreeControlPictures();
}

// The document calls this before it deletes the screen. The pictures go first, because freeing the
// controls' pictures still needs the pointer.
void CTavolexView::LeaveScreen() {
  ReleasePictures();
  m_pScreen = nullptr;
}

// Without a main window of pages (a view on its own) the view counts as shown.
bool CTavolexView::IsInFront() {
  auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
  if (!main || !main->GetSafeHwnd()) return true;
  CMDIChildWnd* active = main->MDIGetActive();
  // With no active child window the view also counts as in front, so its pictures are kept.
  return !active || active == GetParentFrame();
}

void CTavolexView::PaintBackdrop() {
  // The plain colour stays as the backdrop when the main window is not a CMainFrame.
  m_pComposition->Clear(GetStyleColor(kBackdropColor));
  if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd())) frame->PaintViewBackdrop(m_pComposition.get(), m_clientRect);
}

// The order is the stacking: guides cover the background, and controls cover the guides.
void CTavolexView::PaintScreenLayer() {
  m_pScreen->DrawBackground(m_pScreenLayer.get());
  m_pScreen->DrawGuides(m_pScreenLayer.get());
  CDC* layer = m_pScreenLayer->GetDC();
  layer->SetBkMode(TRANSPARENT);
  CFont* previous = nullptr;
  if (CDesignManagement* design = CDesignManagement::GetInstance()) previous = layer->SelectObject(design->GetTextFaceFont());
  m_pScreen->DrawControls(m_pScreenLayer.get());
  // The design's font is shared, so it must not stay selected in the layer's DC after the drawing.
  if (previous) layer->SelectObject(previous);
}

void CTavolexView::OnDraw(CDC* dc) {
  if (IsIconic() || m_clientRect.Width() <= 0 || m_clientRect.Height() <= 0) return;
  if (!m_pScreen) PickScreen(GetTavolexDoc());
  if (!m_pScreen) return;
  // The new device may have another size, so the rectangles are derived again before the surfaces
  // are sized from the screen. Clearing the flag keeps later paints from repeating this.
  if (m_pScreen->IsDeviceChanged()) {
    SetScreen(m_pScreen);
    m_pScreen->SetDeviceChanged(0);
  }
  PrepareSurfaces(dc);
  // Skips the whole redraw; m_pCache still holds the picture from the last full paint.
  if (m_bTracking) {
    PaintTrackedGesture(dc);
    return;
  }
  PaintBackdrop();
  PaintScreenLayer();
  CDC* composition = m_pComposition->GetDC();
  composition->SetStretchBltMode(COLORONCOLOR);
  m_pScreenLayer->GetDC()->SetStretchBltMode(COLORONCOLOR);
  const int layerWidth = m_pScreen->GetWidth() + kLayerPadding;
  const int layerHeight = m_pScreen->GetHeight() + kLayerPadding;
  // Zooming happens in this one stretch: the layer is drawn at the page's own size and scaled to
  // the view's size at the page's position.
  composition->StretchBlt(m_pScreen->GetScreenX(), m_pScreen->GetScreenY(), m_pScreen->ScreenToViewX(layerWidth),
                          m_pScreen->ScreenToViewY(layerHeight), m_pScreenLayer->GetDC(), 0, 0, layerWidth, layerHeight,
                          SRCCOPY);
  m_pComposition->DrawRect(&m_fullRect, RGB(0, 0, 0), 1);
  // Copied before the overlays are drawn, so the cache never holds selection outlines. A gesture
  // can then wipe its old outlines by copying from it.
  m_pCache->CopyFrom(composition);
  DrawOverlays();
  m_pComposition->BltTo(dc, 0, 0);
  // The surfaces are three pictures several times the page's size, and the controls keep one
  // each: all that is kept for the page being edited; a page behind it drew nothing to keep.
  if (!IsInFront()) ReleasePictures();
}

// During a drag or resize the controls are not drawn again: the gesture's outlines go over
// the picture taken before it. Only what the paint asks for is copied (the surfaces are kept
// much larger than the client area, and a drag asks only for where its outlines were and are).
void CTavolexView::PaintTrackedGesture(CDC* dc) {
  CRect area(0, 0, m_clientRect.Width(), m_clientRect.Height());
  // rcPaint is in client coordinates, like the area built above. A DC that is no CPaintDC has no
  // such rectangle, so the whole client area is copied.
  if (const auto* paint = dynamic_cast<const CPaintDC*>(dc)) area.IntersectRect(area, paint->m_ps.rcPaint);
  if (area.IsRectEmpty()) return;
  // The surfaces are in the view's coordinates, as the paint's DC is once prepared.
  const CPoint scrolled = GetScrollPosition();
  // Scrolled down by 100, client rows 10 to 50 become view rows 110 to 150.
  area.OffsetRect(scrolled.x, scrolled.y);
  // Restoring the clean picture first removes the outlines of the previous step; the new ones are
  // drawn over it, and only the finished result reaches the window.
  m_pComposition->GetDC()->BitBlt(area.left, area.top, area.Width(), area.Height(), m_pCache->GetDC(), area.left,
                                  area.top, SRCCOPY);
  DrawOverlays();
  dc->BitBlt(area.left, area.top, area.Width(), area.Height(), m_pComposition->GetDC(), area.left, area.top, SRCCOPY);
}

void CTavolexView::OnActivateView(BOOL activate, CView* activateView, CView* deactiveView) {
  // Another page's window came to the front: this one's pictures are drawn anew when it returns.
  if (!activate) {
    ReleasePictures();
    return;
  }
  CTavolexDoc* document = GetTavolexDoc();
  // Runs once per view. A screen already bound, as OpenScreenWindows does for hidden windows, is
  // kept; the undo object and caption are set from whichever screen the view now has.
  if (m_bFirstActivation) {
    m_bFirstActivation = false;
    GetClientRect(&m_clientRect);
    if (!m_pScreen) PickScreen(document);
    m_pUndo->SetScreen(m_pScreen);
    SetCaption();
  }
  CTavolexApp& app = CTavolexApp::GetApp();
  // Cleared first, so that the application has no active screen if there is no view to activate or
  // no current project.
  app.SetActiveScreen(nullptr);
  if (activateView && app.GetCurrentProject()) app.SetActiveScreen(m_pScreen);
  AfterEdit();
  CScrollView::OnActivateView(activate, activateView, deactiveView);
}

void CTavolexView::OnDestroy() {
  // The document drops its pointers to this view while the view still exists.
  if (CTavolexDoc* document = GetTavolexDoc()) document->ForgetScreenWindow(this);
  // Reset directly and not through ReleasePictures, which would do nothing during a gesture and
  // would also reach into the screen.
  m_pScreenLayer.reset();
  m_pComposition.reset();
  m_pCache.reset();
  CScrollView::OnDestroy();
}

// m_clientRect is kept up to date here because OnDraw skips an empty one and PrepareSurfaces uses
// it as the least size.
void CTavolexView::OnSize(UINT type, int cx, int cy) {
  m_clientRect.right = m_clientRect.left + cx;
  m_clientRect.bottom = m_clientRect.top + cy;
  SetScrollSizesForEditArea();
  CScrollView::OnSize(type, cx, cy);
}

// Nothing is erased, since OnDraw copies a finished picture over the area; erasing first would
// flicker.
BOOL CTavolexView::OnEraseBkgnd(CDC*) { return FALSE; }

int CTavolexView::OnCreate(LPCREATESTRUCT create) {
  if (CScrollView::OnCreate(create) == -1) return -1;
  return 0;
}

// The repaint timer runs only during a gesture: a timer that ticked all the time would wake
// the editor 30 times a second for nothing.
void CTavolexView::SetTracking(bool tracking) {
  // Calls with the unchanged state end here, so a running timer is not restarted. The flag is set
  // even without a window, while the timer needs one.
  if (tracking == m_bTracking) return;
  m_bTracking = tracking;
  if (!GetSafeHwnd()) return;
  if (tracking)
    SetTimer(kRepaintTimer, kRepaintInterval, nullptr);
  else
    KillTimer(kRepaintTimer);
}

// A gesture's repaints are gathered here: at most one every 33 ms however fast the mouse moves.
void CTavolexView::OnTimer(UINT_PTR id) {
  // Ten moves between two ticks set the flag ten times but cause one repaint of m_repaintRect. A
  // tick with nothing pending does no work.
  if (id != kRepaintTimer || !m_bTracking || !m_bRepaintPending) return;
  m_bRepaintPending = false;
  InvalidateRect(&m_repaintRect, TRUE);
}

LRESULT CTavolexView::OnAttrChanged(WPARAM wParam, LPARAM) {
  if (!m_pScreen) return 0;
  constexpr WPARAM kLayoutGroup = 2;
  // Only this group has the selection outlines recorded again; other attribute groups just mark
  // the project modified and repaint.
  if (wParam == kLayoutGroup) RecomputeSelectionRects();
  if (CTavolexDoc* document = GetTavolexDoc()) document->MarkProjectModified();
  Invalidate(TRUE);
  return 0;
}

LRESULT CTavolexView::OnTitleChanged(WPARAM, LPARAM) {
  SetCaption();
  return 0;
}

LRESULT CTavolexView::OnZoomRate(WPARAM, LPARAM lParam) {
  CTavolexDoc* document = GetTavolexDoc();
  if (!m_pScreen || !document) return 0;
  const double rate = ZoomRateFromIndex(lParam);
  CProject* project = document->GetProject();
  // The rate applies to all screens of the project, and is set only when it differs.
  if (project && project->GetZoomRate() != rate) project->SetZoomRateAll(rate);
  // The old area joins the new one because zooming out, say from 2.0 to 1.0, leaves a strip of the
  // larger page outside the new area that must be repainted too.
  CRect united = m_editArea;
  SetScreen(m_pScreen);
  united.UnionRect(united, m_editArea);
  RecomputeSelectionRects();
  InvalidateRect(&united, TRUE);
  return 0;
}

// The index counts from 0; the document ignores one outside the screen list.
LRESULT CTavolexView::OnGoToPage(WPARAM, LPARAM lParam) {
  if (CTavolexDoc* document = GetTavolexDoc()) document->GoToPage(static_cast<int>(lParam));
  return 0;
}

LRESULT CTavolexView::OnAutoSave(WPARAM, LPARAM) {
  if (CTavolexDoc* document = GetTavolexDoc()) document->AutoSave();
  return 0;
}

LRESULT CTavolexView::OnOpenProjectSettings(WPARAM wParam, LPARAM) {
  if (CTavolexDoc* document = GetTavolexDoc()) document->OpenProjectSettings(static_cast<WORD>(wParam));
  // Repaints whether or not the dialog was confirmed.
  Invalidate();
  return 0;
}

// lParam: the attached panel's device type the user agreed to switch to.
LRESULT CTavolexView::OnDeviceMismatch(WPARAM, LPARAM lParam) {
  if (CTavolexDoc* document = GetTavolexDoc()) document->SwitchDeviceType(static_cast<int>(lParam));
  Invalidate();
  return 0;
}

LRESULT CTavolexView::OnSelectScreen(WPARAM, LPARAM) {
  if (!m_pScreen) return 0;
  // Panes and view are refreshed only if the call reports a change, so a click on an already
  // cleared selection costs nothing.
  if (m_pScreen->ClearSelection(nullptr)) {
    RefreshAttributeValues();
    InvalidateRect(&m_editArea, TRUE);
  }
  return 0;
}

LRESULT CTavolexView::OnSelectControl(WPARAM wParam, LPARAM) {
  if (!m_pScreen) return 0;
  if (m_pScreen->SelectByIndex(static_cast<int>(wParam), nullptr)) {
    // The outlines are recorded before the repaint is requested, so the next paint has the new
    // selection's positions.
    RecomputeSelectionRects();
    RefreshAttributeValues();
    InvalidateRect(&m_editArea, TRUE);
  }
  return 0;
}

// Answers the message with 0 without passing it to the default handling.
LRESULT CTavolexView::OnIgnored(WPARAM, LPARAM) { return 0; }
