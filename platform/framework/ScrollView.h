// A view larger than its window: the document has a total size in pixels, the window shows
// part of it at the scroll position, and OnPrepareDC moves the DC's origin so OnDraw draws
// in document coordinates.
#pragma once

#include "platform/gdi/GdiObjects.h"  // MM_TEXT
#include "platform/framework/View.h"

class CScrollView : public CView {
  DECLARE_DYNAMIC(CScrollView)

 public:
  // Asks for the default page (a tenth of the total) and line (a tenth of the page).
  static const SIZE sizeDefault;

  // Only MM_TEXT is used: one unit is one pixel.
  void SetScrollSizes(int mapMode, SIZE total, const SIZE& page = sizeDefault, const SIZE& line = sizeDefault);
  CPoint GetScrollPosition() const;
  CPoint GetDeviceScrollPosition() const { return GetScrollPosition(); }
  void ScrollToPosition(POINT position);
  CSize GetTotalSize() const { return m_totalLog; }

  void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;

 protected:
  CScrollView() = default;

  // A scroll-bar code (SB_*) on one bar; TRUE when the position changed.
  virtual BOOL OnScroll(int bar, UINT code, UINT position);
  virtual BOOL OnScrollBy(CSize offset);
  // Range and page of both bars from the total size and the client size.
  void UpdateBars();

  void OnSize(UINT type, int cx, int cy);
  void OnHScroll(UINT code, UINT position, CScrollBar* bar);
  void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  void OnMouseHWheel(UINT flags, short delta, CPoint point);
  DECLARE_MESSAGE_MAP()

  int m_nMapMode = 0;
  CSize m_totalLog;
  CSize m_pageDev;
  CSize m_lineDev;
  bool m_bInsideUpdate = false;  // showing or hiding a bar resizes the view

 private:
  int MaxPosition(int bar) const;
};
