/*
 * Builds the property page of one control by handing its five attribute groups to a shared layout,
 * and lays it out again when another control is set or a change calls for it. A null control stops
 * the layout before any group is read. Requests to open an attribute editor pass down to the
 * visible lists.
 */
#include "properties/DspControl.h"

#include "editor/EditorMessages.h"
#include "foundation/gui/GUIEXDC.h"
#include "project/ControlBase.h"
#include "project/CustomAttributes.h"
#include "project/DataAttributes.h"
#include "project/DisplayAttributes.h"
#include "project/LayoutAttributes.h"
#include "project/OtherAttributes.h"
#include "properties/DspAttrList.h"
#include "properties/DspPageLists.h"

BEGIN_MESSAGE_MAP(CDspControl, CDspPage)
  ON_MESSAGE(UWM_OPEN_ATTR_EDITOR, OnOpenAttrEditor)
END_MESSAGE_MAP()

CDspControl::CDspControl(CControlBase* control, const CRect& rect, UINT id, CWnd* pane) : m_pControl(control) {
  // The first layout is skipped when the page could not be created.
  if (CreatePage(rect, id, pane, true)) Relayout();
}

void CDspControl::SetControl(CControlBase* control) {
  m_pControl = control;
  Relayout();
}

bool CDspControl::LayOutLists(CRect& rect) {
  if (!m_pControl) return false;
  const dsp_page::ControlGroups groups = {m_pControl->GetCustomAttributes(), m_pControl->GetDataAttributes(),
                                          m_pControl->GetDisplayAttributes(), m_pControl->GetLayoutAttributes(),
                                          m_pControl->GetOtherAttributes()};
  dsp_page::LayOutControlLists(m_lists, groups, rect, this, 0, 0);
  return true;
}

void CDspControl::AfterChange(WPARAM, LPARAM lParam) {
  // A post-change handler may have shown or hidden other attributes.
  if (lParam == 1) Relayout();
}

LRESULT CDspControl::OnOpenAttrEditor(WPARAM wParam, LPARAM lParam) {
  for (const auto& list : m_lists) {
    // Posted, so a list handles the request after this loop is done.
    if (list && list->IsWindowVisible()) list->PostMessage(UWM_OPEN_ATTR_EDITOR, wParam, lParam);
  }
  return 0;
}
