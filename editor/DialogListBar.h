// What the page list and the zoom bar share: a fixed-size dialog bar with a caption and one
// drop-down list, painted with the toolbars' gradient, that selects its entry again after a
// layout so the list repaints its choice.
#pragma once

#include "foundation/gui/GUIEXImageLbl.h"
#include "platform/framework/DialogBar.h"
#include "platform/ui/ComboBox.h"

class CDocument;

class CDialogListBar : public CDialogBar {
 public:
  static constexpr UINT kReselectTimer = 10001;
  static constexpr UINT kReselectDelay = 50;

  CDialogListBar(UINT listId, UINT widthMetric, UINT captionText);

  CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
  CComboBox& GetList() { return m_list; }
  BOOL IsListFilled() const { return m_listFilled; }

 protected:
  // Makes the bar and places the caption and the list (both once).
  BOOL CreateBar(CWnd* parent, UINT templateId, UINT barId);
  // The list's left edge moves right by `extraLeft` on the first layout.
  void LayoutCaptionAndList(int extraLeft);
  void StartReselect();
  // The active document of the frame the bar belongs to, or none.
  CDocument* ActiveDocument() const;

  void OnTimer(UINT_PTR id);
  BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

  CComboBox m_list;
  COM_GUI_EX::CGUIEXImageLbl m_caption;
  BOOL m_firstLayout = TRUE;
  BOOL m_listFilled = FALSE;

 private:
  UINT m_listId;
  UINT m_widthMetric;
  UINT m_captionText;
};
