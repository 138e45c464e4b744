// The frame's bars: the list of its bars, docking, showing and hiding, and their saved
// arrangement.
#include <algorithm>
#include <map>
#include <vector>

#include "platform/framework/DockBar.h"
#include "platform/framework/DockState.h"
#include "platform/framework/FrameWnd.h"

namespace {

// Ties a dock bar's control id to the alignment bit that stands for its side in a docking style.
struct DockSide {
  UINT id;
  DWORD align;
};

// The order the dock bars take their strips in.
constexpr DockSide kDockSides[] = {
    {AFX_IDW_DOCKBAR_TOP, CBRS_ALIGN_TOP},
    {AFX_IDW_DOCKBAR_BOTTOM, CBRS_ALIGN_BOTTOM},
    {AFX_IDW_DOCKBAR_LEFT, CBRS_ALIGN_LEFT},
    {AFX_IDW_DOCKBAR_RIGHT, CBRS_ALIGN_RIGHT},
};

}  // namespace

void CFrameWnd::AddControlBar(CControlBar* bar) {
  if (bar && std::find(m_listControlBars.begin(), m_listControlBars.end(), bar) == m_listControlBars.end())
    m_listControlBars.push_back(bar);
}

// Only the pointer leaves the list; the bar itself is not deleted. A bar that is not in the list
// changes nothing.
void CFrameWnd::RemoveControlBar(CControlBar* bar) {
  m_listControlBars.erase(std::remove(m_listControlBars.begin(), m_listControlBars.end(), bar), m_listControlBars.end());
}

// Bars without a window are passed over, as they have no control id to ask for. Callers must
// expect null.
CControlBar* CFrameWnd::GetControlBar(UINT id) const {
  for (CControlBar* bar : m_listControlBars)
    if (bar->m_hWnd && static_cast<UINT>(bar->GetDlgCtrlID()) == id) return bar;
  return nullptr;
}

void CFrameWnd::EnableDocking(DWORD dockStyle) {
  for (const DockSide& side : kDockSides) {
    // A side whose dock bar is already in the list is left alone, so a later call with more sides
    // adds just the missing ones.
    if (!(dockStyle & side.align) || GetControlBar(side.id)) continue;
    auto* dockBar = new CDockBar;
    // A dock bar that cannot be made deletes itself on the way out.
    if (!dockBar->Create(this, side.align, side.id) && !dockBar->m_hWnd) delete dockBar;
  }
}

void CFrameWnd::DockControlBar(CControlBar* bar, UINT dockBarId, LPCRECT rect) {
  if (!bar || !bar->m_hWnd) return;
  CDockBar* dockBar = nullptr;
  if (dockBarId != 0) {
    // The cast gives null when the id belongs to a bar that is not a dock bar, and then nothing is
    // docked.
    dockBar = dynamic_cast<CDockBar*>(GetControlBar(dockBarId));
  } else {
    for (const DockSide& side : kDockSides) {
      // Without an id, the first side in table order that the bar allows and the frame has is
      // taken: a bar for left or right goes right when the frame has no left dock bar.
      if (!(bar->m_dwDockStyle & side.align)) continue;
      if ((dockBar = dynamic_cast<CDockBar*>(GetControlBar(side.id)))) break;
    }
  }
  if (dockBar) dockBar->DockControlBar(bar, rect);
}

void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL show, BOOL delay) {
  if (!bar || !bar->m_hWnd) return;
  bar->ShowWindow(show ? SW_SHOWNA : SW_HIDE);
  // The flag leaves the layout to OnIdleUpdateCmdUI, so several bars can be shown or hidden for
  // the price of one layout.
  if (delay) {
    m_bDelayedLayout = TRUE;
    return;
  }
  RecalcLayout();
}

void CFrameWnd::GetDockState(CDockState& state) const {
  state.Clear();
  for (CControlBar* bar : m_listControlBars) {
    if (!bar->m_hWnd) continue;
    auto* info = new CControlBarInfo;
    info->m_nBarID = static_cast<UINT>(bar->GetDlgCtrlID());
    info->m_bVisible = bar->IsVisible();
    // FindControlBar fills in the row and the position; the dock bar's id is recorded only when
    // the bar is really found there.
    if (bar->m_pDockBar && bar->m_pDockBar->FindControlBar(bar, info->m_nRow, info->m_nPosition))
      info->m_nDockBarID = static_cast<UINT>(bar->m_pDockBar->GetDlgCtrlID());
    state.Add(info);
  }
}

// Bars of the state that the frame does not have are passed over; each dock bar is filled
// again row by row in the saved order.
void CFrameWnd::SetDockState(const CDockState& state) {
  std::map<UINT, std::vector<const CControlBarInfo*>> docked;
  for (INT_PTR i = 0; i < state.m_arrBarInfo.GetSize(); ++i) {
    const CControlBarInfo* info = state.m_arrBarInfo[i];
    CControlBar* bar = GetControlBar(info->m_nBarID);
    // GetDockState records the dock bars too, as they are in the same list; they are not placed
    // themselves but filled from the bars that name them.
    if (!bar || bar->IsDockBar()) continue;
    bar->ShowWindow(info->m_bVisible ? SW_SHOWNA : SW_HIDE);
    if (info->m_nDockBarID != 0) docked[info->m_nDockBarID].push_back(info);
  }
  for (auto& [dockBarId, infos] : docked) {
    auto* dockBar = dynamic_cast<CDockBar*>(GetControlBar(dockBarId));
    if (!dockBar) continue;
    // Row first, then position within the row; bars equal in both keep their saved order.
    std::stable_sort(infos.begin(), infos.end(), [](const CControlBarInfo* a, const CControlBarInfo* b) {
      return a->m_nRow != b->m_nRow ? a->m_nRow < b->m_nRow : a->m_nPosition < b->m_nPosition;
    });
    // All the saved bars come out before the first goes back, so that rows they held before do not
    // count in the new row numbers.
    for (const CControlBarInfo* info : infos) dockBar->RemoveControlBar(GetControlBar(info->m_nBarID));
    // No row has been placed yet, so a first bar saved in row 0 opens a new row. In an empty dock
    // bar, saved rows 0, 0 and 2 become 0, 0 and 1.
    int lastRow = -1;
    for (const CControlBarInfo* info : infos) {
      // Saved rows may have gaps; they close up.
      const int row = info->m_nRow == lastRow ? dockBar->GetRowCount() - 1 : dockBar->GetRowCount();
      lastRow = info->m_nRow;
      dockBar->PlaceControlBar(GetControlBar(info->m_nBarID), row, info->m_nPosition);
    }
  }
  RecalcLayout();
}

// The bars and dock bars must exist before this call, because SetDockState finds them by id and
// skips those it cannot find.
void CFrameWnd::LoadBarState(LPCSTR profileName) {
  CDockState state;
  state.LoadState(profileName);
  SetDockState(state);
}

void CFrameWnd::SaveBarState(LPCSTR profileName) const {
  CDockState state;
  GetDockState(state);
  state.SaveState(profileName);
}
