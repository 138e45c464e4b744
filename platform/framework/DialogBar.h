// The framework's dialog bar: a control bar made from a dialog template, whose controls
// behave as in a dialog. Commands of its controls that the bar's own map does not handle go
// to the frame; at idle time the controls are enabled and checked by the frame's update
// handlers (a push button without any handler is disabled). It keeps the template's size:
// across the whole edge it is aligned to when not docked.
#pragma once

#include "platform/framework/ControlBar.h"

class CDialogBar : public CControlBar {
  DECLARE_DYNAMIC(CDialogBar)

 public:
  CDialogBar();

  // `style` holds the window and bar styles (CBRS_ALIGN_* …); the template's own frame
  // styles are dropped.
  BOOL Create(CWnd* parent, UINT templateId, UINT style, UINT id) {
    return Create(parent, MAKEINTRESOURCE(templateId), style, id);
  }
  BOOL Create(CWnd* parent, LPCSTR templateName, UINT style, UINT id);

  CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
  // Updates every control that has an id through `target`'s update handlers.
  void UpdateDialogControls(CCmdTarget* target, BOOL disableIfNoHandler);

  CSize m_sizeDefault{0, 0};
};
