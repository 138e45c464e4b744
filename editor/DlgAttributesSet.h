// The attribute pane: the bar on the right edge of the main window with the list of the
// current page and its controls at the top, the property pane below it and, along its left
// edge, a strip that a person drags to make the bar wider or narrower (between a metric and
// half the screen). The frame's refresh, editor and reset messages pass through it to the
// pane; a choice in the list selects the page or the control in the screen view.
#pragma once

#include <memory>

#include "platform/framework/DialogBar.h"

class CAttributesSetView;
class CComboBox;

class CDlgAttributesSet : public CDialogBar {
  DECLARE_DYNAMIC(CDlgAttributesSet)

 public:
  static constexpr UINT kTemplateId = 6200;
  static constexpr UINT kBarId = 204;
  static constexpr UINT kObjectListId = 6201;
  static constexpr UINT kWidthMetric = 128;
  static constexpr UINT kMinimumWidthMetric = 129;
  static constexpr UINT kSplitterMetric = 132;
  static constexpr int kBackgroundColourIndex = 514;
  static constexpr int kSplitterColourIndex = 517;
  static constexpr int kObjectListDropHeight = 300;

  CDlgAttributesSet();
  ~CDlgAttributesSet() override;

  // The bar of the frame, made from the empty template, aligned right and sized by its width.
  BOOL CreateBar(CWnd* frame);

  CSize CalcDynamicLayout(int length, DWORD mode) override;
  void DoPaint(CDC* dc) override;

  CComboBox* GetObjectList() const { return m_pObjectList.get(); }
  CAttributesSetView* GetPane() const { return m_pPane.get(); }
  int GetCurrentWidth() const { return m_nCurrentWidth; }
  int GetMaxWidth() const { return m_nMaxWidth; }
  int GetMinWidth() const { return m_nMinWidth; }
  int GetSplitterWidth() const { return m_nSplitterWidth; }

 protected:
  int OnCreate(LPCREATESTRUCT create);
  void OnSize(UINT type, int cx, int cy);
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnObjectChosen();
  LRESULT OnRefreshPanes(WPARAM wParam, LPARAM lParam);
  LRESULT OnReleasePane(WPARAM wParam, LPARAM lParam);
  // Posted on to the pane with its arguments.
  template <UINT Message>
  LRESULT OnPostToPane(WPARAM wParam, LPARAM lParam) {
    PostToPane(Message, wParam, lParam);
    return 0;
  }
  DECLARE_MESSAGE_MAP()

 private:
  void PlaceChildren(int width, int height);
  void PostToPane(UINT message, WPARAM wParam, LPARAM lParam);

  std::unique_ptr<CComboBox> m_pObjectList;
  std::unique_ptr<CAttributesSetView> m_pPane;
  int m_nMaxWidth = 0;
  int m_nMinWidth = 0;
  int m_nCurrentWidth = 0;
  int m_nCurrentHeight = 0;
  int m_nComboHeight = 26;
  int m_nSplitterWidth = 0;
  int m_bDragging = 0;
  int m_bSizedByDrag = 0;
  int m_nDragStartX = 0;
  HCURSOR m_hSizeCursor = nullptr;
  HCURSOR m_hArrowCursor = nullptr;
};
