// The insert commands of the screen view: each picks a control type as the tool; the next
// drag (or, for polygons, the clicks up to a right click) places a control of that type.
#include "editor/TavolexView.h"
#include "platform/framework/CmdUI.h"
#include "platform/ui/Cursor.h"

namespace {

// Command ids run one above the control types they insert.
constexpr UINT kCommandsBeforeTypes = 1099;

}  // namespace

void CTavolexView::OnInsertTool(UINT id) {
  if (!m_pScreen) return;
  m_bInsertMode = true;
  m_nTool = id;
  m_bInsertAccepted = false;
  m_pScreen->ClearSelection(nullptr);
  RecomputeSelectionRects();
  // A tool chosen while another is active replaces its prototype and its points.
  m_pScreen->NewPendingControl(static_cast<int>(id - kCommandsBeforeTypes));
  SetClassCursor(IDC_CROSS);
}

// The GIF command inserts the animation control: the animation tool is the one that is current.
void CTavolexView::OnInsertGif() { OnInsertTool(kAnimationTool); }

void CTavolexView::OnUpdateInsertTool(CCmdUI* cmdUI) {
  cmdUI->Enable(TRUE);
  const UINT own = cmdUI->m_nID == kGifCommand ? kAnimationTool : cmdUI->m_nID;
  cmdUI->SetCheck(m_bInsertMode && m_nTool == own ? 1 : 0);
}
