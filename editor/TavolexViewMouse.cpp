// The screen view's gestures: presses, drags and releases of the mouse, the wheel and the arrow
// keys select controls, move and copy them, resize them by their handles, draw a rubber band
// and place new controls. The view keeps the gesture and the selection rectangles in view
// coordinates; the screen changes the model, and the undo manager records each change once.
#include <algorithm>
#include <cstdlib>

#include "editor/EditorMessages.h"
#include "editor/TavolexDoc.h"
#include "editor/TavolexView.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXDC.h"
#include "platform/framework/WinApp.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Input.h"
#include "platform/ui/Window.h"
#include "project/ControlBase.h"
#include "project/OperateCtrl.h"

namespace {

// Both axes are tested separately with a strict comparison: a press at (100, 100) that reaches
// (102, 102) is still a click, and (103, 100) is a drag.
constexpr int kClickDistance = 2;
constexpr int kLiveResizeParam = 514;
// HandleSpan and HitTestHandles share this inset, so the boxes reach as far into a control as the
// ring that the hit test lets through.
constexpr int kHandleInset = 3;
constexpr int kInsertMargin = kHandleInset + 1;  // the highlight lies inside the repaint rectangle
constexpr int kOutlineReach = 2;  // an outline's pen past its rectangle, as a repaint must cover it

CRect PointRect(CPoint point) { return CRect(point.x, point.y, point.x, point.y); }

int Clamp(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

bool IsLiveResize() { return CParametersBase::GetInstance().GetUIParam(kLiveResizeParam) == 1; }

// GetKeyState sets the high bit of its result while the key is down, which makes the value
// negative.
bool IsCtrlDown() { return GetKeyState(VK_CONTROL) < 0; }

bool IsArrowKey(UINT key) { return key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN; }

// The standard cursor of a hovered handle: 1 and 8 on one diagonal, 3 and 6 on the other.
LPCSTR HandleCursor(int handle) {
  switch (handle) {
    case 1: case 8: return IDC_SIZENWSE;
    case 2: case 7: return IDC_SIZEWE;
    case 3: case 6: return IDC_SIZENESW;
    case 4: case 5: return IDC_SIZENS;
    default: return IDC_ARROW;
  }
}

// Box start and width of a handle column (or row): the near edge, the middle, the far edge.
void HandleSpan(int low, int high, int d, int which, int& start, int& end) {
  // With low 100, high 200 and d 7 the boxes are 93 to 103, 145 to 155 and 197 to 207: each is d +
  // kHandleInset wide, and the outer two overlap the edge by the inset.
  if (which == 0) {
    start = low - d;
    end = low + kHandleInset;
  } else if (which == 1) {
    start = (low + high - d - kHandleInset) >> 1;
    end = start + d + kHandleInset;
  } else {
    start = high - kHandleInset;
    end = high + d;
  }
}

// Column and row (0 near, 1 middle, 2 far) of handles 1 to 8.
constexpr int kHandleColumn[] = {0, 0, 0, 1, 1, 2, 2, 2};
// Read together with the column table: handle 3 is column 0, row 2, the bottom left corner, and
// handle 6 is column 2, row 0, the top right one. ResizeSelectionRects relies on the same
// numbering, so the tables and its handle tests must change together.
constexpr int kHandleRow[] = {0, 1, 2, 0, 2, 0, 1, 2};

// Bounds of rectangles that may be inside out while a handle drags them.
RECT UnionOf(const DragRecords& records, int count) {
  RECT bounds{0, 0, 0, 0};
  for (int i = 0; i < count; ++i) {
    const RECT& r = records[static_cast<std::size_t>(i)].rect;
    // A left edge dragged from 20 to 50 past a right edge at 30 is taken as 30 to 50 here, while
    // the record itself keeps its crossed edges.
    const RECT ordered{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                       std::max(r.top, r.bottom)};
    // The first rectangle seeds the bounds; a union with the initial zeros would stretch them to
    // the origin. A count of zero returns the zero rectangle.
    if (i == 0) {
      bounds = ordered;
      continue;
    }
    bounds.left = std::min(bounds.left, ordered.left);
    bounds.top = std::min(bounds.top, ordered.top);
    bounds.right = std::max(bounds.right, ordered.right);
    bounds.bottom = std::max(bounds.bottom, ordered.bottom);
  }
  return bounds;
}

}  // namespace

// Adds the scroll offset to a mouse point, since the selection, the band and the insert rectangle
// are kept in view coordinates. MakeOutlineRepaintPending subtracts the same offset to get back.
CPoint CTavolexView::ToViewPoint(CPoint client) const { return client + GetScrollPosition(); }

// Takes the keys as they were when the mouse message was made. UpdateCopyCursor asks for the
// current key state instead, because it also runs from the key handlers.
void CTavolexView::StoreKeys(UINT flags) {
  m_bCtrl = (flags & MK_CONTROL) != 0;
  m_bShift = (flags & MK_SHIFT) != 0;
}

// Asks for the whole edit area, for a change that can reach beyond the outlines, as a live resize
// does. It only leaves the flag and the rectangle behind and invalidates nothing itself; the left
// button's release clears the flag.
void CTavolexView::MakeRepaintPending() {
  m_bRepaintPending = true;
  m_repaintRect = m_editArea;
}

CRect CTavolexView::OutlineBounds() const {
  CRect bounds;
  // The count and the vector are separate fields, so the smaller one bounds the loop. The other
  // loops over the selection rectangles use the same guard.
  const int count = std::min(m_nSelectionCount, static_cast<int>(m_selectionRects.size()));
  for (int i = 0; i < count; ++i) {
    CRect rect(m_selectionRects[static_cast<std::size_t>(i)].rect);
    rect.NormalizeRect();
    bounds.UnionRect(bounds, rect);
  }
  return bounds;
}

// Covers the outlines both where they were and where they are now, so the caller must take the old
// bounds before it moves the rectangles.
void CTavolexView::MakeOutlineRepaintPending(const CRect& before) {
  CRect area = OutlineBounds();
  area.UnionRect(area, before);
  // The outline's pen lies on the rectangle's right and bottom edges too.
  area.InflateRect(kOutlineReach, kOutlineReach);
  const CPoint scrolled = GetScrollPosition();
  area.OffsetRect(-scrolled.x, -scrolled.y);
  // A request that is still pending is merged, not replaced; otherwise the outline of an earlier
  // mouse move could stay on the screen.
  if (m_bRepaintPending) area.UnionRect(area, m_repaintRect);
  m_bRepaintPending = true;
  m_repaintRect = area;
}

// Changes the cursor of the window class, which Windows puts back on later mouse moves, whereas
// SetHandleCursor changes just the cursor shown at the moment.
void CTavolexView::SetClassCursor(LPCSTR standard) {
  if (GetSafeHwnd()) SetClassLongPtrA(GetSafeHwnd(), GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(LoadCursorA(nullptr, standard)));
}

void CTavolexView::SetHandleCursor() { ::SetCursor(LoadCursorA(nullptr, HandleCursor(m_nHoveredHandle))); }

// The copy cursor needs a real drag, a press on the selection and Ctrl held, all at once. The
// cursor is touched only when that answer changes, and without a copy cursor loaded the arrow
// stands in.
void CTavolexView::UpdateCopyCursor() {
  const bool copy = m_bMoved && IsCtrlDown() && m_bPressOnSelection;
  if (copy == m_bCopyDrag) return;
  ::SetCursor(copy && m_hCopyCursor ? m_hCopyCursor : LoadCursorA(nullptr, IDC_ARROW));
  m_bCopyDrag = copy;
}

// Returns the handle, 1 to 8, under a point in view coordinates, or 0. Where boxes overlap on a
// small control the lowest handle number wins, and among several controls the first record wins.
int CTavolexView::HitTestHandles(CPoint point) const {
  if (!m_pScreen) return 0;
  // The drawn handle size follows the zoom and is rounded to the nearest pixel; the inset then
  // widens the area that can be grabbed.
  const int d = static_cast<int>(m_pScreen->GetZoomRate() * CScreenBase::kHandleSize + 0.5) + kHandleInset;
  const int count = std::min(m_nSelectionCount, static_cast<int>(m_selectionRects.size()));
  for (int i = 0; i < count; ++i) {
    const CRect rect(m_selectionRects[static_cast<std::size_t>(i)].rect);
    CRect outer = rect;
    outer.InflateRect(d, d);
    CRect inner = rect;
    inner.DeflateRect(kHandleInset, kHandleInset);
    // Handles lie in the ring around the edge, so a point outside it or well inside the control
    // skips the eight box tests. A control too small to be deflated has no inside, and its boxes
    // are tested.
    if (!outer.PtInRect(point) || inner.PtInRect(point)) continue;
    for (int handle = 0; handle < 8; ++handle) {
      int left = 0, right = 0, top = 0, bottom = 0;
      HandleSpan(rect.left, rect.right, d, kHandleColumn[handle], left, right);
      HandleSpan(rect.top, rect.bottom, d, kHandleRow[handle], top, bottom);
      if (point.x >= left && point.x < right && point.y >= top && point.y < bottom) return handle + 1;
    }
  }
  return 0;
}

// ---- left button down ----

void CTavolexView::PressInInsertMode(CPoint point) {
  m_bInsertAccepted = false;
  // Each press of the polygon tool adds one corner and takes no capture; the shape is finished by
  // the right button's release in OnRButtonUp.
  if (m_nTool == kPolygonTool) {
    m_pScreen->AddPendingPoint(point);
    return;
  }
  const CPoint start(Clamp(point.x, m_screenRect.left, m_screenRect.right),
                     Clamp(point.y, m_screenRect.top, m_screenRect.bottom));
  // The left top corner stays at the press point for the whole gesture, while MoveInInsertMode
  // moves the right and bottom edges.
  m_insertRect = PointRect(start);
  m_repaintRect = PointRect(start);
  SetCapture();
}

// Decides by the current state which gesture starts: placing a control, resizing by the hovered
// handle, or else a drag of the selection or a rubber band. The handle comes from the last mouse
// move, not from a new hit test, so OnMouseMove must keep m_nHoveredHandle up to date.
void CTavolexView::OnLButtonDown(UINT flags, CPoint point) {
  TakeKeyboard();
  const CPoint at = ToViewPoint(point);
  StoreKeys(flags);
  if (m_bInsertMode) {
    if (m_pScreen) PressInInsertMode(at);
    m_bMoved = false;
    m_bPressed = true;
  } else if (m_nHoveredHandle) {
    m_bResizing = true;
    m_bResized = false;
    // The capture keeps moves and the release coming when the pointer leaves the window; without
    // it a gesture could stay open. OnLButtonUp and CancelResize give it back.
    SetCapture();
    SetTracking(true);
    SetHandleCursor();
    m_lastResizePoint = at;
    m_bPressed = true;
    // One undo step for the whole live resize, taken back at the release if nothing changed.
    m_bResizeRecorded = IsLiveResize() && m_pUndo->RecordModify();
  } else {
    m_pressPoint = at;
    m_rubberBand = m_previousBand = PointRect(at);
    SetCapture();
    SetTracking(true);
    m_bPressOnSelection = m_pScreen && m_pScreen->IsSelectedAt(at, m_bShift ? 1 : 0);
    // Remembers where inside the selection the press fell, so that the selection does not jump its
    // corner to the pointer on the first move.
    if (m_bPressOnSelection) m_pressOffset = at - CPoint(m_selectionBounds.left, m_selectionBounds.top);
    m_bMoved = false;
    m_bPressed = true;
  }
  InvalidateRect(&m_editArea, TRUE);
  CScrollView::OnLButtonDown(flags, point);
}

// ---- mouse move ----

void CTavolexView::MoveInInsertMode(CPoint point) {
  m_bMoved = true;
  // The rectangle may be inside out: a press at (200, 150) dragged to (120, 90) leaves left 200
  // and right 120. It is ordered in a copy below, because swapping the edges here would lose the
  // anchor.
  m_insertRect.right = Clamp(point.x, m_screenRect.left, m_screenRect.right);
  m_insertRect.bottom = Clamp(point.y, m_screenRect.top, m_screenRect.bottom);
  if (m_nTool != kPolygonTool) {
    m_pScreen->SizePendingControl(m_insertRect, m_bShift ? 1 : 0);
    // DrawOverlays shows the highlight only while the screen holds a pending control.
    m_bInsertAccepted = m_pScreen->GetPendingControl() != nullptr;
  }
  // Both the old and the new area are invalidated, or a shrinking rectangle would leave its former
  // highlight behind.
  const CRect previous = m_repaintRect;
  CRect ordered = m_insertRect;
  ordered.NormalizeRect();
  ordered.InflateRect(kEditBorder, kEditBorder);
  m_repaintRect = ordered;
  InvalidateRect(&previous, TRUE);
  InvalidateRect(&m_repaintRect, TRUE);
}

void CTavolexView::DragSelectionRects(CPoint point) {
  // The step is measured from the current bounds, not from the last mouse point. With the bounds
  // at 100 and a press at 110 the offset is 10; a pointer at 130 then gives 120 - 100 = 20. On a
  // screen ending at 800, bounds of 700 to 780 would cut a step of 50 down to 20.
  int dx = (point.x - m_pressOffset.x) - m_selectionBounds.left;
  int dy = (point.y - m_pressOffset.y) - m_selectionBounds.top;
  // The whole selection stays on the screen; its controls keep their distances.
  if (m_selectionBounds.left + dx < m_screenRect.left)
    dx = m_screenRect.left - m_selectionBounds.left;
  else if (m_selectionBounds.right + dx > m_screenRect.right)
    dx = m_screenRect.right - m_selectionBounds.right;
  if (m_selectionBounds.top + dy < m_screenRect.top)
    dy = m_screenRect.top - m_selectionBounds.top;
  else if (m_selectionBounds.bottom + dy > m_screenRect.bottom)
    dy = m_screenRect.bottom - m_selectionBounds.bottom;
  const int count = std::min(m_nSelectionCount, static_cast<int>(m_selectionRects.size()));
  for (int i = 0; i < count; ++i) {
    tagDragRecord& record = m_selectionRects[static_cast<std::size_t>(i)];
    // A copy takes locked controls along; a move leaves them where they are.
    if (!m_bCtrl && record.pControl && record.pControl->GetLock()) continue;
    OffsetRect(&record.rect, dx, dy);
  }
  // The bounds must take the same step as the records, or the next mouse move would apply it
  // again.
  OffsetRect(&m_selectionBounds, dx, dy);
}

// Moves the edges that belong to the hovered handle by the pointer's step since the last call, in
// the records only. Returns 1 if an edge moved and 0 if not, which lets the callers skip the
// repaint and the model.
int CTavolexView::ResizeSelectionRects(CPoint point) {
  if (!m_nHoveredHandle) return 0;
  const CPoint p(Clamp(point.x, m_screenRect.left - kResizeReach, m_screenRect.right + kResizeReach),
                 Clamp(point.y, m_screenRect.top - kResizeReach, m_screenRect.bottom + kResizeReach));
  const int dx = p.x - m_lastResizePoint.x;
  const int dy = p.y - m_lastResizePoint.y;
  const int h = m_nHoveredHandle;
  // A corner handle moves two edges and a side handle one: handle 8 moves right and bottom, handle
  // 2 just left.
  int left = (h == 1 || h == 2 || h == 3) ? dx : 0;
  int right = (h == 6 || h == 7 || h == 8) ? dx : 0;
  int top = (h == 1 || h == 4 || h == 6) ? dy : 0;
  int bottom = (h == 3 || h == 5 || h == 8) ? dy : 0;
  m_lastResizePoint = p;
  const RECT& b = m_selectionBounds;
  const CRect& s = m_screenRect;
  // The moved edge of the common bounds is held between the two screen edges. With the screen
  // starting at 0 and the bounds at 10, a step of -25 is cut to -10. The opposite edge of the
  // selection is no limit, so an edge may cross it.
  if (b.left + left < s.left) left = s.left - b.left;
  else if (b.left + left > s.right) left = s.right - b.left;
  if (b.right + right > s.right) right = s.right - b.right;
  else if (b.right + right < s.left) right = s.left - b.right;
  if (b.top + top < s.top) top = s.top - b.top;
  else if (b.top + top > s.bottom) top = s.bottom - b.top;
  if (b.bottom + bottom > s.bottom) bottom = s.bottom - b.bottom;
  else if (b.bottom + bottom < s.top) bottom = s.top - b.bottom;
  if (!left && !right && !top && !bottom) return 0;
  const int count = std::min(m_nSelectionCount, static_cast<int>(m_selectionRects.size()));
  for (int i = 0; i < count; ++i) {
    tagDragRecord& record = m_selectionRects[static_cast<std::size_t>(i)];
    if (record.pControl && record.pControl->GetLock()) continue;
    record.rect.left += left;
    record.rect.right += right;
    record.rect.top += top;
    record.rect.bottom += bottom;
  }
  // Recomputed from the records instead of shifted, because locked controls kept their rectangles
  // and others may now be inside out.
  m_selectionBounds = UnionOf(m_selectionRects, count);
  return 1;
}

// Does the rectangle step first and then writes each unlocked control's bounds to the model at
// once, so the control itself follows the pointer. The undo step was already taken at the press.
int CTavolexView::ResizeSelectionLive(CPoint point) {
  if (!ResizeSelectionRects(point)) return 0;
  const int count = std::min(m_nSelectionCount, static_cast<int>(m_selectionRects.size()));
  for (int i = 0; i < count; ++i) {
    const tagDragRecord& record = m_selectionRects[static_cast<std::size_t>(i)];
    if (!record.pControl || record.pControl->GetLock()) continue;
    CRect rect(record.rect);
    // Only the copy is ordered and converted to screen coordinates. The record stays in view
    // coordinates with its edges as dragged, since the next step adds to it.
    rect.NormalizeRect();
    m_pScreen->ViewToScreenRect(rect);
    record.pControl->SetBounds(rect.left, rect.top, rect.right, rect.bottom);
  }
  return 1;
}

void CTavolexView::TrackBand(CPoint point) {
  // The band's direction picks the kind of selection: a pointer left of the press, or exactly
  // level with it, sets the crossing flag that RubberBandSelect and DrawRubberBand receive.
  m_bCrossing = point.x <= m_pressPoint.x;
  CRect client;
  GetClientRect(&client);
  m_previousBand = m_rubberBand;
  m_rubberBand = CRect(std::max(std::min(point.x, m_pressPoint.x), client.left),
                       std::max(std::min(point.y, m_pressPoint.y), client.top),
                       std::min(std::max(point.x, m_pressPoint.x), client.right),
                       std::min(std::max(point.y, m_pressPoint.y), client.bottom));
  // The previous band is invalidated too, so that its frame disappears when the band shrinks or
  // turns round.
  InvalidateRect(&m_previousBand, TRUE);
  InvalidateRect(&m_rubberBand, TRUE);
}

// Follows the gesture that OnLButtonDown began; with no button pressed it tracks the handle under
// the pointer, on which the next press depends.
void CTavolexView::OnMouseMove(UINT flags, CPoint point) {
  const CPoint at = ToViewPoint(point);
  StoreKeys(flags);
  if (m_bInsertMode) {
    if (m_pScreen && m_bPressed) MoveInInsertMode(at);
  } else if (m_bResizing) {
    const int changed = IsLiveResize() ? ResizeSelectionLive(at) : ResizeSelectionRects(at);
    if (changed) {
      // Tells ReleaseResize that the model really changed, so that the undo step taken at the
      // press is kept.
      if (IsLiveResize()) m_bResized = true;
      MakeRepaintPending();
    }
  } else if (m_bPressed) {
    // Shift holds a grabbed selection in place, and Ctrl suppresses the rubber band.
    if (!m_bShift && m_bPressOnSelection) {
      const CRect before = OutlineBounds();
      DragSelectionRects(at);
      MakeOutlineRepaintPending(before);
    } else if (!m_bCtrl && !m_bPressOnSelection) {
      TrackBand(at);
    }
    // The rectangles follow from the first pixel, but the release counts as a move only after this
    // distance has been passed once. Coming back to the press point does not clear the flag.
    if (std::abs(m_pressPoint.x - at.x) > kClickDistance || std::abs(m_pressPoint.y - at.y) > kClickDistance)
      m_bMoved = true;
    UpdateCopyCursor();
  } else if (m_pScreen && m_pScreen->GetSelection().GetCount()) {
    m_nHoveredHandle = HitTestHandles(at);
    SetHandleCursor();
  } else if (m_nHoveredHandle) {
    // The selection went while the pointer rested on a handle: no press may resize nothing.
    m_nHoveredHandle = 0;
    SetHandleCursor();
  }
  CScrollView::OnMouseMove(flags, point);
}

// ---- left button up ----

void CTavolexView::FinishModelEdit() {
  // The common end of an edit. Callers change the model and make their undo record first, because
  // the selection rectangles are recomputed here from the changed controls.
  RecomputeSelectionRects();
  AfterEdit();
  if (CTavolexDoc* document = GetTavolexDoc()) document->MarkProjectModified();
}

void CTavolexView::ReleaseInInsertMode() {
  // Saved before the flag is cleared, as it decides further down whether anything is placed.
  const bool moved = m_bMoved;
  m_bMoved = false;
  m_bInsertAccepted = false;
  ReleaseCapture();
  CRect area = m_repaintRect;
  CRect placed = m_insertRect;
  placed.NormalizeRect();
  // A click without a drag places nothing and keeps the tool.
  if (moved && m_pScreen->FinishPendingControl(placed)) {
    // The placed rectangle is in screen coordinates at this point and must be converted before it
    // joins the repaint area, which is in view coordinates.
    m_pScreen->ScreenToViewRect(placed);
    area.UnionRect(area, placed);
    EndInsertMode();
  }
  area.InflateRect(kEditBorder, kEditBorder);
  InvalidateRect(&area, TRUE);
}

// Without live resizing the model is still unchanged here, so the undo step is taken now, ahead of
// ResizeSelection. With it the step dates from the press and is dropped only if it was really
// recorded; otherwise an earlier edit's step would be lost.
void CTavolexView::ReleaseResize() {
  m_bResizing = false;
  if (!IsLiveResize())
    m_pUndo->RecordModify();
  else if (!m_bResized && m_bResizeRecorded)
    m_pUndo->DropLastUndo();
  m_bResizeRecorded = false;
  m_bResized = false;
  if (!m_pScreen) return;
  m_nHoveredHandle = 0;
  SetHandleCursor();
  m_pScreen->ResizeSelection(m_selectionRects, m_bShift ? 1 : 0);
  FinishModelEdit();
}

void CTavolexView::ReleaseInSelectMode(CPoint point) {
  // Ctrl as the release says decides the copy: the copy cursor follows the key while the drag
  // lasts, and a key that came while a release was on its way must not make one.
  if (m_bMoved && m_bCtrl && m_bPressOnSelection) {
    // The copies must exist and be selected before they are recorded as added, whereas a move is
    // recorded before the controls change place.
    m_pScreen->CopySelectionTo(m_selectionRects);
    RecomputeSelectionRects();
    m_pUndo->RecordAddSelected();
    FinishModelEdit();
  } else if (m_bMoved && m_bPressOnSelection) {
    m_pUndo->RecordModify();
    m_pScreen->MoveSelectionTo(m_selectionRects);
    FinishModelEdit();
  } else if (m_bMoved) {
    // With Ctrl held the band was not tracked during the drag, so there is no rectangle worth
    // selecting by.
    if (!m_bCtrl) m_pScreen->RubberBandSelect(m_bShift ? 1 : 0, m_rubberBand, m_bCrossing ? 1 : 0);
    CRect united;
    united.UnionRect(m_rubberBand, m_editArea);
    InvalidateRect(&united, TRUE);
    RecomputeSelectionRects();
  } else {
    // A click on empty screen clears the selection: its rectangles go too.
    m_pScreen->ClickSelect(m_bCtrl ? 1 : 0, m_bShift ? 1 : 0, point, nullptr);
    RecomputeSelectionRects();
  }
}

void CTavolexView::OnLButtonUp(UINT flags, CPoint point) {
  // A release without a press of its own is passed on untouched, for example the one that follows
  // CancelResize.
  if (!m_bPressed) return CScrollView::OnLButtonUp(flags, point);
  m_bPressed = false;
  StoreKeys(flags);
  const CPoint at = ToViewPoint(point);
  if (m_bInsertMode) {
    if (m_pScreen && m_nTool != kPolygonTool) ReleaseInInsertMode();
    return CScrollView::OnLButtonUp(flags, point);
  }
  // Worked out before ReleaseResize clears m_bResizing; read afterwards, a resize could pass for a
  // band. A band invalidates its own area, so the general repaint below leaves it out.
  const bool band = !m_bResizing && m_bMoved && !m_bPressOnSelection;
  if (m_bResizing)
    ReleaseResize();
  else if (m_pScreen)
    ReleaseInSelectMode(at);
  if (!band && m_pScreen) InvalidateRect(&m_editArea, TRUE);
  m_bMoved = false;
  ReleaseCapture();
  SetTracking(false);
  m_bRepaintPending = false;
  // m_bMoved is already false here, which makes this call put the arrow back after a copy drag.
  UpdateCopyCursor();
  RefreshAttributeValues();
  CScrollView::OnLButtonUp(flags, point);
}

// ---- the other buttons, the wheel and the keys ----

void CTavolexView::OnLButtonDblClk(UINT flags, CPoint point) {
  if (m_pScreen) {
    m_pScreen->OpenEditorAt(ToViewPoint(point));
    InvalidateRect(&m_editArea, TRUE);
  }
  CScrollView::OnLButtonDblClk(flags, point);
}

void CTavolexView::OnRButtonDown(UINT flags, CPoint point) {
  TakeKeyboard();
  // A right press may change the selection before the menu opens at the release. It is ignored
  // during an insert or a resize, where the right button ends the gesture instead.
  if (!m_bInsertMode && !m_bResizing && m_pScreen && !m_pScreen->KeepSelectionAt(ToViewPoint(point))) {
    RecomputeSelectionRects();
    InvalidateRect(&m_editArea, TRUE);
  }
  CScrollView::OnRButtonDown(flags, point);
}

void CTavolexView::TakeKeyboard() {
  // A person who clicks the screen after typing in a field of the attribute pane means the
  // screen: the keys that follow (Delete, Ctrl+Z, the arrows) are for the view, and the
  // field's focus loss ends its edit.
  if (::GetFocus() != m_hWnd) SetFocus();
}

void CTavolexView::CancelResize() {
  ReleaseCapture();
  m_pScreen->ClearSelection(nullptr);
  m_nSelectionCount = 0;
  m_nHoveredHandle = 0;
  m_bResizing = false;
  m_bResizeRecorded = false;
  // The left button's release that follows is no gesture of its own.
  m_bPressed = false;
  SetTracking(false);
  // The hovered handle is zero by now, so this shows the arrow.
  SetHandleCursor();
  InvalidateRect(&m_editArea, TRUE);
}

// What the right button means depends on the state: it completes a polygon, leaves any other
// insert, cancels a resize, or opens the context menu.
void CTavolexView::OnRButtonUp(UINT flags, CPoint point) {
  if (!m_pScreen) return CScrollView::OnRButtonUp(flags, point);
  if (m_bInsertMode && m_nTool == kPolygonTool) {
    m_bMoved = false;
    m_bInsertAccepted = false;
    RECT area{};
    if (m_pScreen->FinishPendingPoints(area)) {
      m_pScreen->ScreenToViewRect(area);
      CRect invalid(area);
      invalid.InflateRect(kEditBorder, kEditBorder);
      InvalidateRect(&invalid, TRUE);
    }
    EndInsertMode();
  } else if (m_bInsertMode) {
    EndInsertMode();
    RefreshAttributeValues();
    InvalidateRect(&m_editArea, TRUE);
  } else if (m_bResizing) {
    CancelResize();
  } else {
    if (m_nHoveredHandle) {
      m_nHoveredHandle = 0;
      SetHandleCursor();
      InvalidateRect(&m_editArea, TRUE);
    }
    CPoint desktop = point;
    ClientToScreen(&desktop);
    ShowContextMenu(desktop);
    // Returns without the base class, whose default handling of this message would have Windows
    // send WM_CONTEXTMENU as well.
    return;
  }
  CScrollView::OnRButtonUp(flags, point);
}

// Ctrl with the wheel zooms and the plain wheel scrolls. The delta is posted with its sign, so
// -120 arrives as a negative LPARAM.
BOOL CTavolexView::OnMouseWheel(UINT flags, short delta, CPoint point) {
  if (!(flags & MK_CONTROL)) return CScrollView::OnMouseWheel(flags, delta, point);
  if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd())
    main->PostMessage(UWM_ZOOM_WHEEL, 0, static_cast<LPARAM>(delta));
  return TRUE;
}

void CTavolexView::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if (!m_pScreen) return CScrollView::OnKeyDown(key, repeat, flags);
  if (IsArrowKey(key)) {
    const int dx = key == VK_LEFT ? -1 : (key == VK_RIGHT ? 1 : 0);
    const int dy = key == VK_UP ? -1 : (key == VK_DOWN ? 1 : 0);
    // A held key repeats: one undo step for every 20 of its key-downs.
    if (m_nNudgeCount >= kNudgesPerStep) m_nNudgeCount = 0;
    // Taken before the move so that undo leads back to the old position. A key held for 45
    // key-downs records at the 1st, the 21st and the 41st, and releasing a key starts the count
    // again.
    if (m_nNudgeCount == 0) m_pUndo->RecordModify();
    ++m_nNudgeCount;
    if (m_pScreen->MoveSelected(dx, dy)) {
      RefreshAttributeValues();
      if (CTavolexDoc* document = GetTavolexDoc()) document->MarkProjectModified();
      InvalidateRect(&m_editArea, TRUE);
    }
  }
  // Pressing Ctrl in the middle of a drag sends no mouse move, so the cursor has to be updated
  // from here and from OnKeyUp.
  if (key != VK_RETURN) UpdateCopyCursor();
  CScrollView::OnKeyDown(key, repeat, flags);
}

void CTavolexView::OnKeyUp(UINT key, UINT repeat, UINT flags) {
  if (!m_pScreen) return CScrollView::OnKeyUp(key, repeat, flags);
  UpdateCopyCursor();
  m_nNudgeCount = 0;
  if (m_bInsertMode && key == VK_ESCAPE) {
    CancelInsertMode();
  } else if (!m_bInsertMode && IsArrowKey(key) && m_pScreen->GetSelection().GetCount()) {
    // OnKeyDown moves the controls without recomputing the rectangles; they catch up when the
    // arrow key is released.
    RecomputeSelectionRects();
  }
  CScrollView::OnKeyUp(key, repeat, flags);
}

// ---- leaving insert mode ----

void CTavolexView::CancelInsertMode() {
  if (!m_bInsertMode) return;
  EndInsertMode();
  RefreshAttributeValues();
  InvalidateRect(&m_editArea, TRUE);
}

// Leaves insert mode after a placement, a right click or Escape. FinishPendingControl or
// FinishPendingPoints must have run before, because the pending control is dropped here.
void CTavolexView::EndInsertMode() {
  if (!m_pScreen) return;
  m_bInsertMode = false;
  m_nTool = 0;
  m_bInsertAccepted = false;
  m_insertRect.SetRectEmpty();
  m_pScreen->DropPendingControl();
  SetClassCursor(IDC_ARROW);
  RecomputeSelectionRects();
  if (CControlBase* inserted = m_pScreen->GetSingleSelected()) m_pUndo->RecordNew(inserted);
  FinishModelEdit();
}

// ---- overlays over the composition ----

void CTavolexView::DrawOverlays() {
  CDesignManagement* design = CDesignManagement::GetInstance();
  if (!design || !m_pComposition) return;
  if (m_bInsertMode) {
    if (!m_bMoved || !m_bInsertAccepted) return;
    // m_repaintRect was enlarged for the repaint, so the highlight is drawn a margin further in.
    CRect highlight = m_repaintRect;
    highlight.DeflateRect(kInsertMargin, kInsertMargin);
    design->FillInsertRect(m_pComposition.get(), highlight);
    return;
  }
  if (m_bMoved && !m_bPressOnSelection && !m_bCtrl) {
    CRect band = m_rubberBand;
    band.NormalizeRect();
    design->DrawRubberBand(m_pComposition.get(), band, m_bCrossing ? 1 : 0);
  }
  const int count = std::min(m_nSelectionCount, static_cast<int>(m_selectionRects.size()));
  // A moved selection gets plain outlines and a resized one dotted outlines. Rectangles are
  // ordered in a copy, since a handle may have turned them inside out.
  const bool dragging = m_bMoved && m_bPressOnSelection;
  const bool resizing = m_bResizing && m_nHoveredHandle;
  if (!dragging && !resizing) return;
  for (int i = 0; i < count; ++i) {
    CRect rect(m_selectionRects[static_cast<std::size_t>(i)].rect);
    rect.NormalizeRect();
    if (dragging)
      design->DrawXorRect(m_pComposition.get(), rect);
    else
      design->DrawDottedXorRect(m_pComposition.get(), rect);
  }
}
