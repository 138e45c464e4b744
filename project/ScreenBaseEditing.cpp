// Editing a page: inserting controls, selecting them, moving, resizing, aligning, spacing,
// ordering, grouping, deleting and copying them, and what the undo stack needs of the page.
// The view hands view coordinates; everything stored is in screen coordinates.
#include <algorithm>
#include <vector>

#include "platform/ui/Wnd.h"
#include "platform/win/Geometry.h"
#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/ControlFactory.h"
#include "project/EventBase.h"
#include "project/Group.h"
#include "project/NotifyWindow.h"
#include "project/ScreenBase.h"
#include "project/events/EventControlSizeChanged.h"
#include "project/events/EventControlStPointChanged.h"

namespace {

// With several controls selected, the tail of m_selection is the reference the others follow in
// aligning and sizing, and MarkSelection gives it kMarkPrimary. A control selected alone carries
// kMarkSingle.
constexpr int kMarkSingle = 0;
constexpr int kMarkPrimary = 1;
constexpr int kMarkMember = 2;
// Counted in view units, because FindControlNear applies it before converting to screen
// coordinates. A click at view (100, 50) therefore searches 98 to 102 by 48 to 52.
constexpr int kNearDistance = 2;
constexpr UINT kOpenAttributeEditor = 0x404;  // UWM_OPEN_ATTR_EDITOR

enum class CountedAddress { kNone, kRegister, kCoil };

bool IsLocked(CControlBase* control) { return control->GetLock() != 0; }

CRect RectOf(CControlBase* control) {
  CRect rect;
  control->GetRect(rect);
  return rect;
}

// Rectangles that touch or overlap; an empty control still counts where its corner is.
bool Touches(const RECT& a, const RECT& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Shared edges count as inside, so a control exactly as large as the rubber band is still picked.
bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
         inner.bottom <= outer.bottom;
}

// Copies the pointers out of the list, so a caller can take controls off the page or sort them
// without disturbing the list it walks. The controls themselves are not copied.
std::vector<CControlBase*> ListOf(const CScreenBase::ControlList& list) {
  std::vector<CControlBase*> controls;
  for (auto* node = list.GetHead(); node; node = node->pNext) controls.push_back(node->pItem);
  return controls;
}

// The size handler fires at most once, after both sizes are in place; position changes
// made while resizing fire nothing.
void ApplyResize(CControlBase* control, const CRect& rect) {
  CEventBase* size = CEventControlSizeChanged::GetInstance();
  CEventBase* position = CEventControlStPointChanged::GetInstance();
  // The former states are saved rather than assumed to be on, so a handler that was already
  // disabled before the resize stays disabled after it.
  const int sizeWas = size->IsEnabled();
  const int positionWas = position->IsEnabled();
  size->SetEnabled(0);
  position->SetEnabled(0);
  control->SetX(rect.left);
  control->SetY(rect.top);
  const int width = rect.Width();
  const int height = rect.Height();
  // When the height stays the same, the width is the last real change and has to be the one
  // reported. Going from 100x40 to 120x40 reports at SetWidth; going to 120x60 keeps SetWidth
  // silent and reports at SetHeight, when both sizes are final.
  if (height == control->GetHeight()) size->SetEnabled(sizeWas);
  control->SetWidth(width);
  size->SetEnabled(sizeWas);
  control->SetHeight(height);
  position->SetEnabled(positionWas);
}

}  // namespace

// Grows the caller's rectangle by the control's handle rectangle. A null rect is allowed, which
// lets the selection methods run the same code when the caller does not want the area to repaint.
void CScreenBase::UnionHandleRect(CControlBase* control, RECT* rect) {
  if (!rect || !control) return;
  CRect own;
  control->GetHandleRect(own);
  CRect united;
  united.UnionRect(*rect, own);
  *rect = united;
}

// The tail of m_zOrder is the topmost control, as hit testing walks from there. The control must
// not be on the page yet, since nothing here checks for a second entry in the three lists.
void CScreenBase::AppendOnTop(CControlBase* control, int mark) {
  control->SetSelected(1);
  control->SetMultiSelect(mark);
  control->SetID(NextControlId());
  m_selection.AddTail(control);
  m_controls.AddTail(control);
  m_zOrder.AddTail(control);
}

// Either direction walks the whole list if needed, so the guess about the order affects only the
// time taken, not whether an ID is found. With 10 controls, ID 3 is sought from the head and ID 7
// from the tail.
CControlBase* CScreenBase::FindControlById(int id) const {
  // IDs grow with creation order: the half of the list nearer to the ID is searched first.
  if (id < m_controls.GetCount() / 2) {
    for (auto* node = m_controls.GetHead(); node; node = node->pNext)
      if (node->pItem->GetID() == id) return node->pItem;
    return nullptr;
  }
  for (auto* node = m_controls.GetTail(); node; node = node->pPrev)
    if (node->pItem->GetID() == id) return node->pItem;
  return nullptr;
}

void CScreenBase::RemoveControl(CControlBase* control) {
  // By membership, not by the stored number: a pasted record can leave the two disagreeing,
  // and a group that kept a deleted member would call into it when it is cleared.
  for (auto* node = m_groups.GetHead(); node; node = node->pNext) node->pItem->RemoveControl(control);
  // The control leaves the lists before it is deleted, so none of the three is left with a
  // dangling pointer. The caller's own pointer is invalid after this call.
  RemoveFromList(m_selection, control);
  RemoveFromList(m_zOrder, control);
  RemoveFromList(m_controls, control);
  delete control;
}

// ---- inserting ----

// A new control's defaults (address 0, or a type's own such as the clock's register 8013)
// are not addresses on every PLC: one whose numbers start at 1 or 40001 refuses them. Those
// the control shows and its PLC refuses move to the first address the PLC takes, so that a
// control just inserted compiles.
void CScreenBase::StartOnAddressesThePLCTakes(CControlBase* control) const {
  if (control->IsShapeType()) return;
  const int port = control->GetCOMPort();
  // Register and coil are checked independently, so a control that shows both can have both moved.
  // An address the control does not show is left as it is, even if the PLC would refuse it.
  if (control->IsRegisterAddrShown() &&
      !CheckPortAddress(port, control->GetRegisterType(), control->GetRegisterAddr(), nullptr))
    control->SetRegisterAddr(GetPortFirstRegisterAddress(port, control->GetRegisterType()));
  if (control->IsCoilAddrShown() && !CheckCoilAddress(port, control->GetCoilType(), control->GetCoilAddr(), nullptr))
    control->SetCoilAddr(GetPortFirstCoilAddress(port, control->GetCoilType()));
}

// Adds the new control to the current selection without clearing it or renewing the marks, so a
// caller that wants it selected alone has to clear the selection first. When the factory yields
// nothing, the page is unchanged.
CControlBase* CScreenBase::CreateControl(int type) {
  // The leading :: is needed to reach the factory function, because inside the class the plain
  // name finds this method.
  CControlBase* control = ::CreateControl(type, this, 1, 0);
  if (!control) return nullptr;
  StartOnAddressesThePLCTakes(control);
  control->SetSelected(1);
  control->SetMultiSelect(kMarkSingle);
  control->SetID(NextControlId());
  m_selection.AddTail(control);
  m_controls.AddTail(control);
  m_zOrder.AddTail(control);
  return control;
}

// The pending control belongs to m_pPending and is in none of the page's lists until one of the
// finishing methods hands it to AddControl. Starting another one deletes a pending control that
// was not finished.
void CScreenBase::NewPendingControl(int type) {
  m_pPending.reset(::CreateControl(type, this, 1, 1));
  if (m_pPending) StartOnAddressesThePLCTakes(m_pPending.get());
  m_pendingPoints.clear();
}

void CScreenBase::DropPendingControl() {
  m_pPending.reset();
  m_pendingPoints.clear();
}

void CScreenBase::AddPendingPoint(POINT point) {
  if (!m_pPending) return;
  m_pendingPoints.push_back(POINT{ViewToScreenX(point.x), ViewToScreenY(point.y)});
  // The whole path is handed over again with each point. The last argument is 0 while points are
  // still being added and 1 once the path is finished.
  m_pPending->SetPathPoints(m_pendingPoints.data(), static_cast<int>(m_pendingPoints.size()), 0);
}

int CScreenBase::FinishPendingPoints(POINT point, RECT& rect) {
  if (!m_pPending) return 0;
  m_pendingPoints.push_back(POINT{ViewToScreenX(point.x), ViewToScreenY(point.y)});
  return FinishPendingPoints(rect);
}

int CScreenBase::FinishPendingPoints(RECT& rect) {
  // Without a stored point nothing is finished, and the pending control stays pending.
  if (!m_pPending || m_pendingPoints.empty()) return 0;
  m_pPending->SetPathPoints(m_pendingPoints.data(), static_cast<int>(m_pendingPoints.size()), 1);
  m_pendingPoints.clear();
  // Ownership has to leave m_pPending here; otherwise the next reset would delete a control that
  // is already on the page.
  CControlBase* control = m_pPending.release();
  AddControl(control, 1);
  CRect own;
  control->GetHandleRect(own);
  rect = own;
  return 1;
}

void CScreenBase::SizePendingControl(RECT viewRect, int shift) {
  if (!m_pPending) return;
  // viewRect is a private copy, so converting and constraining it does not alter the caller's
  // rectangle. The aspect ratio is applied after the conversion, in the coordinates the control is
  // stored in.
  ViewToScreenRect(viewRect);
  if (shift) m_pPending->ConstrainAspectRatio(viewRect);
  m_pPending->SetBounds(viewRect.left, viewRect.top, viewRect.right, viewRect.bottom);
}

int CScreenBase::FinishPendingControl(RECT& rect) {
  // Only a rectangle without extent in both directions is refused, leaving the control pending. A
  // drag 50 wide and 0 high passes, so a flat line can be inserted. On success, rect is
  // overwritten with the handle rectangle of the new control.
  if (!m_pPending || (rect.right - rect.left <= 0 && rect.bottom - rect.top <= 0)) return 0;
  CControlBase* control = m_pPending.release();
  m_pendingPoints.clear();
  AddControl(control, 1);
  CRect own;
  control->GetHandleRect(own);
  rect = own;
  return 1;
}

// ---- selecting ----

void CScreenBase::MarkSelection(RECT* rect, int all) {
  const int count = m_selection.GetCount();
  if (count == 1) {
    m_selection.GetHead()->pItem->SetMultiSelect(kMarkSingle);
    UnionHandleRect(m_selection.GetHead()->pItem, rect);
    return;
  }
  int walked = 0;
  for (auto* node = m_selection.GetTail(); node; node = node->pPrev, ++walked) {
    // Without all, two steps are enough after one control was appended at the tail. If D joins A,
    // B, C, then D becomes primary and C drops from primary to member, while A and B already have
    // the right mark.
    if (walked >= 2 && !all) break;
    node->pItem->SetMultiSelect(walked == 0 ? kMarkPrimary : kMarkMember);
    UnionHandleRect(node->pItem, rect);
  }
}

// The selection takes over the z-order, so the topmost control ends up at the tail and becomes the
// primary one. The others already carry the member mark, which is why the short marking pass
// suffices.
void CScreenBase::SelectAll() {
  ClearSelection(nullptr);
  for (auto* node = m_zOrder.GetHead(); node; node = node->pNext) {
    node->pItem->SetSelected(1);
    node->pItem->SetMultiSelect(kMarkMember);
    m_selection.AddTail(node->pItem);
  }
  MarkSelection(nullptr, 0);
}

// The index counts from the bottom of the z-order, starting at 0. An index out of range returns 0
// and leaves nothing selected, as the old selection is cleared first.
int CScreenBase::SelectByIndex(int index, RECT* rect) {
  ClearSelection(rect);
  int position = 0;
  for (auto* node = m_zOrder.GetHead(); node; node = node->pNext, ++position) {
    if (position != index) continue;
    SelectControl(node->pItem);
    UnionHandleRect(node->pItem, rect);
    return 1;
  }
  return 0;
}

// Returns 1 when the walk started again from an end or the page is empty, else 0. With A, B, C in
// z-order and C selected, going forwards selects A and returns 1.
int CScreenBase::SelectNextPrev(int backwards) {
  if (!m_zOrder.GetCount()) return 1;
  ControlList::tagNode* neighbour = nullptr;
  if (m_selection.GetCount()) {
    // With several selected, going backwards starts from the first one selected and going forwards
    // from the last. The neighbour must be found before ClearSelection empties the list this
    // reference comes from.
    CControlBase* reference = backwards ? m_selection.GetHead()->pItem : m_selection.GetTail()->pItem;
    for (auto* node = m_zOrder.GetHead(); node; node = node->pNext) {
      if (node->pItem == reference) neighbour = backwards ? node->pPrev : node->pNext;
    }
  }
  ClearSelection(nullptr);
  if (neighbour) {
    SelectControl(neighbour->pItem);
    return 0;
  }
  SelectControl(backwards ? m_zOrder.GetTail()->pItem : m_zOrder.GetHead()->pItem);
  return 1;
}

int CScreenBase::ClickSelect(int ctrl, int shift, POINT viewPoint, RECT* rect) {
  CControlBase* control = FindControlNear(viewPoint);
  if (!control) {
    ClearSelection(rect);
    return 0;
  }
  int remark = 1;
  // Shift wins when both keys are held. It toggles the control, whereas Ctrl keeps it selected and
  // makes it the primary one by moving it to the tail.
  if (shift) {
    if (control->IsSelected()) {
      RemoveFromList(m_selection, control);
      control->SetSelected(0);
      control->SetMultiSelect(kMarkSingle);
    } else {
      SelectControl(control);
    }
  } else if (ctrl) {
    // Taken out before it is appended again, so that it is not in the selection twice.
    if (control->IsSelected()) RemoveFromList(m_selection, control);
    control->SetSelected(1);
    m_selection.AddTail(control);
  } else if (control->IsSelected()) {
    remark = 0;  // a click on the selection keeps it for a drag
  } else {
    ClearSelection(rect);
    SelectControl(control);
  }
  // Also done for a control that was just deselected, because its handles have to disappear from
  // the view.
  UnionHandleRect(control, rect);
  if (remark) MarkSelection(rect, 0);
  return 1;
}

void CScreenBase::RubberBandSelect(int shift, RECT viewRect, int intersect) {
  ViewToScreenRect(viewRect);
  CRect band(viewRect);
  // A drag can run up or to the left, and the comparisons below need left <= right and top <=
  // bottom.
  band.NormalizeRect();
  // With Shift, the old primary control becomes a member before others follow it. If A, B are
  // selected and C, D, E join, the closing MarkSelection visits only E and D, and B would
  // otherwise remain a second primary.
  if (!shift)
    ClearSelection(nullptr);
  else if (m_selection.GetCount())
    m_selection.GetTail()->pItem->SetMultiSelect(kMarkMember);
  for (auto* node = m_zOrder.GetHead(); node; node = node->pNext) {
    CControlBase* control = node->pItem;
    const CRect own = RectOf(control);
    if (!(intersect ? Touches(own, band) : Inside(own, band))) continue;
    if (shift && control->IsSelected()) {
      RemoveFromList(m_selection, control);
      control->SetSelected(0);
      control->SetMultiSelect(kMarkSingle);
      continue;
    }
    control->SetSelected(1);
    control->SetMultiSelect(kMarkMember);
    m_selection.AddTail(control);
  }
  MarkSelection(nullptr, 0);
}

int CScreenBase::IsSelectedAt(POINT viewPoint, int flag) {
  CControlBase* control = FindControlNear(viewPoint);
  // The conditional operator binds more weakly than ||, so this gives 0 when there is no control
  // or when flag is set, and asks the control only otherwise.
  return !control || flag ? 0 : control->IsSelected();
}

// Looks at the selected controls alone, without the tolerance of FindControlNear, so a selected
// control hidden beneath another still keeps the selection.
int CScreenBase::KeepSelectionAt(POINT viewPoint) {
  const POINT point{ViewToScreenX(viewPoint.x), ViewToScreenY(viewPoint.y)};
  for (auto* node = m_selection.GetHead(); node; node = node->pNext) {
    if (RectOf(node->pItem).PtInRect(point)) return 1;
  }
  ClearSelection(nullptr);
  return 0;
}

CControlBase* CScreenBase::GetSingleSelected() const {
  return m_selection.GetCount() == 1 ? m_selection.GetHead()->pItem : nullptr;
}

// The negative results tell the two cases without an index apart: -1 for nothing selected, -2 for
// several.
int CScreenBase::GetSelectedZIndex() const {
  if (!m_selection.GetCount()) return -1;
  if (m_selection.GetCount() > 1) return -2;
  return IndexOfControl(m_selection.GetHead()->pItem);
}

void CScreenBase::RecordSelectionRects(DragRecords& records, RECT& bounds) {
  CRect united;
  std::size_t i = 0;
  for (auto* node = m_selection.GetHead(); node; node = node->pNext, ++i) {
    // The records only grow, so entries beyond the current selection may be left from an earlier
    // use. Record i belongs to the i-th selected control, so the selection must keep its order
    // until the records are applied.
    if (records.size() <= i) records.push_back(tagDragRecord{});
    CRect own = RectOf(node->pItem);
    ScreenToViewRect(own);
    records[i].pControl = node->pItem;
    records[i].rect = own;
    if (i == 0)
      united = own;
    else
      united.UnionRect(united, own);
  }
  bounds = united;
}

// ---- changing the selected controls ----

int CScreenBase::MoveSelected(int dx, int dy) {
  int moved = 0;
  for (auto* node = m_selection.GetHead(); node; node = node->pNext) {
    CControlBase* control = node->pItem;
    // Locked controls stay behind while the rest move. The result is 0 only when nothing is
    // selected or everything selected is locked.
    if (IsLocked(control)) continue;
    control->SetX(control->GetX() + dx);
    control->SetY(control->GetY() + dy);
    moved = 1;
  }
  return moved;
}

void CScreenBase::MoveSelectionTo(const DragRecords& records) {
  std::size_t i = 0;
  for (auto* node = m_selection.GetHead(); node && i < records.size(); node = node->pNext, ++i) {
    // Skipping still advances i, which keeps the later controls paired with their own records.
    if (IsLocked(node->pItem)) continue;
    node->pItem->SetX(ViewToScreenX(records[i].rect.left));
    node->pItem->SetY(ViewToScreenY(records[i].rect.top));
  }
}

void CScreenBase::ResizeSelection(const DragRecords& records, int shift) {
  std::size_t i = 0;
  for (auto* node = m_selection.GetHead(); node && i < records.size(); node = node->pNext, ++i) {
    CControlBase* control = node->pItem;
    if (IsLocked(control)) continue;
    CRect rect(records[i].rect);
    // Dragging a handle past the opposite edge swaps the sides. Normalizing a copy gives the
    // control a proper width and height and leaves the record as the drag made it.
    rect.NormalizeRect();
    ViewToScreenRect(rect);
    if (shift) control->ConstrainAspectRatio(rect);
    ApplyResize(control, rect);
  }
}

void CScreenBase::CopySelectionTo(const DragRecords& records) {
  // The copies are collected apart because m_selection is still being walked. The originals are
  // deselected only after the loop, and then the copies take their place.
  std::vector<CControlBase*> copies;
  std::size_t i = 0;
  for (auto* node = m_selection.GetHead(); node && i < records.size(); node = node->pNext, ++i) {
    CControlBase* copy = node->pItem->Clone(this, 1);
    if (!copy) continue;
    // A locked control can be copied, but its copy starts unlocked so that it can be moved
    // afterwards.
    if (IsLocked(copy)) copy->SetLock(0);
    copy->SetX(ViewToScreenX(records[i].rect.left));
    copy->SetY(ViewToScreenY(records[i].rect.top));
    copy->SetSelected(1);
    copy->SetMultiSelect(i + 1 == records.size() ? kMarkPrimary : kMarkMember);
    m_controls.AddTail(copy);
    m_zOrder.AddTail(copy);
    copies.push_back(copy);
  }
  ClearSelection(nullptr);
  for (CControlBase* copy : copies) {
    copy->SetSelected(1);
    m_selection.AddTail(copy);
  }
  MarkSelection(nullptr, 0);
}

// A nonzero end of 1 or -1 sends the controls to the top or bottom and overrides step, which moves
// them one place. They are handled in selection order: with A, B, C, D in z-order and B, then A
// selected, end 1 gives C, D, B, A.
int CScreenBase::ReorderSelected(int end, int step) {
  int moved = 0;
  for (CControlBase* control : ListOf(m_selection)) {
    ControlList::tagNode* node = nullptr;
    for (auto* walk = m_zOrder.GetHead(); walk; walk = walk->pNext)
      if (walk->pItem == control) node = walk;
    if (!node) continue;
    const bool up = end == 1 || (end != -1 && step == 1);
    const bool down = end == -1 || (end != 1 && step == -1);
    if ((up && !node->pNext) || (down && !node->pPrev) || (!up && !down)) continue;
    // The neighbour is noted before the control leaves the list, since node cannot be used
    // afterwards. Moving B up in A, B, C notes C, leaves A, C and inserts B after C.
    ControlList::tagNode* anchor = up ? node->pNext : node->pPrev;
    RemoveFromList(m_zOrder, control);
    if (end == 1)
      m_zOrder.AddTail(control);
    else if (end == -1)
      m_zOrder.AddHead(control);
    else if (up)
      m_zOrder.InsertAfter(anchor, control);
    else
      m_zOrder.InsertBefore(anchor, control);
    moved = 1;
  }
  if (moved) m_bRefresh = 1;
  return moved;
}

int CScreenBase::AlignSelection(int command) {
  if (!m_selection.GetCount()) return 0;
  CControlBase* reference = m_selection.GetTail()->pItem;
  // The commands line up left edges (2200), right edges (1220), tops (2201), bottoms (2202),
  // horizontal centres (2203) and vertical centres (2204). A negative reference coordinate leaves
  // the position alone. With the reference at x 100, 50 wide, 1220 puts a control 30 wide at 120.
  const int refX = reference->GetX();
  const int refY = reference->GetY();
  const int refW = reference->GetWidth();
  const int refH = reference->GetHeight();
  int changed = 0;
  for (auto* node = m_selection.GetHead(); node; node = node->pNext) {
    CControlBase* control = node->pItem;
    if (IsLocked(control)) continue;
    const int w = control->GetWidth();
    const int h = control->GetHeight();
    int x = control->GetX();
    int y = control->GetY();
    switch (command) {
      case 2200:
        if (refX >= 0) x = refX;
        break;
      case 1220:
        if (refX + refW >= 0) x = refX + refW - w;
        break;
      case 2201:
        if (refY >= 0) y = refY;
        break;
      case 2202:
        if (refY + refH >= 0) y = refY + refH - h;
        break;
      case 2203:
        if (refX + (refW >> 1) >= 0) x = refX + (refW >> 1) - (w >> 1);
        break;
      case 2204:
        if (refY + (refH >> 1) >= 0) y = refY + (refH >> 1) - (h >> 1);
        break;
      default:
        return 0;
    }
    // The reference comes out at its own position, so it is skipped here and does not count as a
    // change.
    if (x == control->GetX() && y == control->GetY()) continue;
    control->SetX(x);
    control->SetY(y);
    changed = 1;
  }
  return changed;
}

int CScreenBase::SpaceSelection(int vertical) {
  const int n = m_selection.GetCount();
  if (n < 3) return 0;
  auto start = [vertical](CControlBase* c) { return vertical ? c->GetY() : c->GetX(); };
  auto extent = [vertical](CControlBase* c) { return vertical ? c->GetHeight() : c->GetWidth(); };
  std::vector<CControlBase*> sorted = ListOf(m_selection);
  // Controls that start at the same coordinate keep their selection order, which makes the result
  // repeatable.
  std::stable_sort(sorted.begin(), sorted.end(), [&](CControlBase* a, CControlBase* b) { return start(a) < start(b); });
  long long sum = 0;
  for (CControlBase* control : sorted) sum += extent(control);
  CControlBase* first = sorted.front();
  CControlBase* last = sorted.back();
  // The free space is shared equally and is negative when the controls overlap. Widths 20, 30, 10
  // at x 0, 25, 100 span 110 and fill 60, so the gap is 25 and the middle one moves to 45.
  const long long gap = (static_cast<long long>(start(last)) + extent(last) - start(first) - sum) / (n - 1);
  int moved = 0;
  // The last control is included, so it absorbs the remainder of the division. Had it stood at 101
  // in that example, the gap would still be 25 and it would move to 100.
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    CControlBase* control = sorted[i];
    if (IsLocked(control)) continue;
    // Measured from where the previous control stands now. After a locked one, the spacing
    // continues from its unchanged position.
    const int target = static_cast<int>(start(sorted[i - 1]) + extent(sorted[i - 1]) + gap);
    if (target == start(control)) continue;
    if (vertical)
      control->SetY(target);
    else
      control->SetX(target);
    moved = 1;
  }
  return moved;
}

// Bit 1 of flags copies the width and bit 2 the height, so 3 does both. The walk stops before the
// tail, which is the reference.
int CScreenBase::MakeSameSize(int flags) {
  if (m_selection.GetCount() < 2) return 0;
  CControlBase* reference = m_selection.GetTail()->pItem;
  int changed = 0;
  for (auto* node = m_selection.GetHead(); node != m_selection.GetTail(); node = node->pNext) {
    CControlBase* control = node->pItem;
    if (IsLocked(control)) continue;
    if ((flags & 1) && control->GetWidth() != reference->GetWidth()) {
      control->SetWidth(reference->GetWidth());
      changed = 1;
    }
    if ((flags & 2) && control->GetHeight() != reference->GetHeight()) {
      control->SetHeight(reference->GetHeight());
      changed = 1;
    }
  }
  return changed;
}

int CScreenBase::DeleteSelected() {
  int allDeleted = 1;
  // RemoveControl takes entries out of m_selection, so the loop runs over a copy. Locked controls
  // survive, stay selected and turn the result to 0.
  for (CControlBase* control : ListOf(m_selection)) {
    if (IsLocked(control)) {
      allDeleted = 0;
      continue;
    }
    RemoveControl(control);
  }
  m_bRefresh = 1;
  return allDeleted;
}

void CScreenBase::GroupSelected() {
  if (!m_selection.GetCount()) return;
  std::vector<CGroup*> former;
  for (auto* node = m_selection.GetHead(); node; node = node->pNext) {
    CGroup* group = FindGroup(node->pItem->GetGroup());
    // A group with several selected members is noted once, as it is deleted below. The whole group
    // is dissolved, including members that are not selected.
    if (group && std::find(former.begin(), former.end(), group) == former.end()) former.push_back(group);
  }
  for (CGroup* group : former) {
    group->Clear();
    for (auto* node = m_groups.GetHead(); node; node = node->pNext) {
      if (node->pItem != group) continue;
      m_groups.RemoveAt(node);
      break;
    }
    delete group;
  }
  // The number is chosen after the former groups have left m_groups, so only the remaining ones
  // count as taken.
  auto* joined = new CGroup(this, CGroup::UnusedNumber(m_groups));
  for (auto* node = m_selection.GetHead(); node; node = node->pNext) joined->AddControl(node->pItem);
  if (!m_groups.AddTail(joined)) {
    // If the list does not take the group, its members must be released before it is deleted, or
    // they would still refer to it.
    joined->Clear();
    delete joined;
  }
}

void CScreenBase::UngroupSelected() {
  for (auto* node = m_selection.GetHead(); node; node = node->pNext) {
    CGroup* group = FindGroup(node->pItem->GetGroup());
    if (!group) continue;
    for (auto* walk = m_groups.GetHead(); walk; walk = walk->pNext) {
      if (walk->pItem != group) continue;
      m_groups.RemoveAt(walk);
      break;
    }
    // The group has left the list and lets go of its members before it is deleted, since the walk
    // may reach another member of the same group and look its group up again.
    group->Clear();
    delete group;
  }
}

void CScreenBase::MultipleCopy(int columns, int rows, int dx, int dy, int increasing, int rowOrder, WORD step) {
  CControlBase* source = GetSingleSelected();
  if (!source) return;
  ClearSelection(nullptr);
  // The counted address: the register when the grid shows it, else the coil, else none.
  CountedAddress counted = CountedAddress::kNone;
  int value = 0;
  if (source->IsRegisterAddrShown()) {
    counted = CountedAddress::kRegister;
    value = source->GetRegisterAddr();
  } else if (source->IsCoilAddrShown()) {
    counted = CountedAddress::kCoil;
    value = source->GetCoilAddr();
  }
  // dx is the gap between neighbours and its sign gives the direction. For a control 40 wide, dx
  // 10 gives steps of 50 to the right and dx -10 steps of 50 to the left; the vertical spacing
  // works likewise.
  const long long spacingX =
      static_cast<long long>(dx) + static_cast<long long>(source->GetWidth()) * (dx < 0 ? -1 : 1);
  const long long spacingY =
      static_cast<long long>(dy) + static_cast<long long>(source->GetHeight()) * (dy < 0 ? -1 : 1);
  // The order of the loops decides how addresses run through the grid. With 3 columns, 2 rows,
  // start 100 and step 2, row order gives 100, 102, 104 and then 106, 108, 110; column order gives
  // 100, 102 in the first column and 104, 106 in the second.
  const int outer = rowOrder ? rows : columns;
  const int inner = rowOrder ? columns : rows;
  for (int o = 0; o < outer; ++o) {
    for (int i = 0; i < inner; ++i) {
      const int column = rowOrder ? i : o;
      const int row = rowOrder ? o : i;
      // The source itself fills this cell and keeps its address. A grid of one by one therefore
      // makes no copy and leaves nothing selected.
      if (column == 0 && row == 0) continue;
      // Counting down stops at 0: from 3 with step 2 the copies get 1, 0, 0. The value advances
      // before cloning, so a failed copy leaves its address unused.
      if (counted != CountedAddress::kNone) value = increasing ? value + step : std::max(0, value - step);
      CControlBase* copy = source->Clone(this, 1);
      if (!copy) continue;
      if (counted == CountedAddress::kRegister)
        copy->SetRegisterAddr(value);
      else if (counted == CountedAddress::kCoil)
        copy->SetCoilAddr(value);
      copy->SetX(static_cast<int>(source->GetX() + column * spacingX));
      copy->SetY(static_cast<int>(source->GetY() + row * spacingY));
      copy->SetSelected(1);
      copy->SetMultiSelect(kMarkSingle);
      m_selection.AddTail(copy);
      m_controls.AddTail(copy);
      m_zOrder.AddTail(copy);
    }
  }
  MarkSelection(nullptr, 0);
}

// ---- hit testing and undo support ----

CControlBase* CScreenBase::HitTestControl(POINT screenPoint) {
  // Walks from the top down, so the uppermost operable control under the point wins and other
  // types lying over it are passed through.
  for (auto* node = m_zOrder.GetTail(); node; node = node->pPrev) {
    if (node->pItem->IsOperableType() && RectOf(node->pItem).PtInRect(screenPoint)) return node->pItem;
  }
  return nullptr;
}

CControlBase* CScreenBase::FindControlNear(POINT viewPoint) {
  CRect near(viewPoint.x - kNearDistance, viewPoint.y - kNearDistance, viewPoint.x + kNearDistance,
             viewPoint.y + kNearDistance);
  ViewToScreenRect(near);
  // Overlay controls come before the page's own, the last one first, and are tested by their
  // cached rectangle.
  for (INT_PTR i = m_overlayControls.GetSize() - 1; i >= 0; --i) {
    RECT cached{};
    m_overlayControls[i]->GetCachedRect(cached);
    if (Touches(cached, near)) return m_overlayControls[i];
  }
  for (auto* node = m_zOrder.GetTail(); node; node = node->pPrev) {
    if (Touches(RectOf(node->pItem), near)) return node->pItem;
  }
  return nullptr;
}

int CScreenBase::OpenEditorAt(POINT viewPoint) {
  CControlBase* control = FindControlNear(viewPoint);
  CAttributeBase* attribute = control ? control->GetDataBlockAttribute() : nullptr;
  if (!attribute) return 0;
  // The message carries only the address of the attribute, so the control's attribute must still
  // exist when the message is handled.
  PostToNotifyWindow(kOpenAttributeEditor, 0, reinterpret_cast<LPARAM>(attribute));
  return 1;
}

// Locked controls are left out, as the editing methods do not change them. The caller takes over
// both the array, allocated with new[], and the copies in it; with nothing to copy it gets 0 and a
// null pointer.
void CScreenBase::SnapshotSelection(int& count, CControlBase**& copies) {
  std::vector<CControlBase*> made;
  for (auto* node = m_selection.GetHead(); node; node = node->pNext) {
    if (IsLocked(node->pItem)) continue;
    if (CControlBase* copy = node->pItem->Clone(this, 0)) made.push_back(copy);
  }
  count = static_cast<int>(made.size());
  copies = nullptr;
  if (made.empty()) return;
  copies = new CControlBase*[made.size()];
  std::copy(made.begin(), made.end(), copies);
}

// The given copies leave holding the values the page's controls had, so the caller can
// restore those later: undo and redo alternate between the two states this way.
void CScreenBase::RestoreControls(int count, CControlBase** copies) {
  const int wasEnabled = CEventBase::IsGlobalEnabled();
  // Copying whole states back must not run the page's event handlers. The former setting is put
  // back at the end, so a caller that had already switched events off keeps them off.
  CEventBase::SetGlobalEnabled(0);
  for (int i = 0; copies && i < count; ++i) {
    CControlBase* given = copies[i];
    // Controls are matched by ID, not by pointer. A copy whose control is no longer on the page is
    // skipped and keeps its values.
    CControlBase* control = given ? FindControlById(given->GetID()) : nullptr;
    if (!control) continue;
    // Holds the page's state during the exchange. If the page has width 80 and the copy 50, they
    // end as 50 and 80, and a second call swaps them back. Without this clone the old state would
    // be lost, so a failed clone skips the control.
    std::unique_ptr<CControlBase> kept(control->Clone(this, 0));
    if (!kept) continue;
    // The page's selection is the page's own: the exchange leaves its marks alone.
    const int selected = control->IsSelected();
    const int mark = control->GetMultiSelect();
    control->CopyFrom(*given);
    given->CopyFrom(*kept);
    control->SetSelected(selected);
    control->SetMultiSelect(mark);
    control->MarkModified();
  }
  CEventBase::SetGlobalEnabled(wasEnabled);
  m_bRefresh = 1;
}
