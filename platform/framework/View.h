// The framework's view: a child window of a frame that shows a document. It draws through
// OnDraw from its paint handler, hears of document changes through OnUpdate and takes the
// frame's commands before the frame does (then passes them to its document).
#pragma once

#include "platform/ui/Wnd.h"

class CDocument;
class CFrameWnd;
// Printing is not offered: OnPrepareDC always gets null.
struct CPrintInfo;

constexpr LRESULT MA_ACTIVATE = 1;
constexpr LRESULT MA_NOACTIVATE = 3;

class CView : public CWnd {
  DECLARE_DYNAMIC(CView)

 public:
  CDocument* GetDocument() const { return m_pDocument; }
  // The frame the view lives in (the nearest frame among its parents).
  CFrameWnd* GetParentFrame() const;

  virtual void OnDraw(CDC* dc) = 0;
  virtual void OnInitialUpdate();
  // By default repaints everything.
  virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
  virtual void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView);
  virtual void OnActivateFrame(UINT, CFrameWnd*) {}
  virtual void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr);

  BOOL PreCreateWindow(CREATESTRUCT& create) override;
  // The view first, then its document.
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

 protected:
  CView() = default;
  void PostNcDestroy() override { delete this; }

  int OnCreate(LPCREATESTRUCT create);
  void OnDestroy();
  void OnPaint();
  LRESULT OnMouseActivateMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnInitialUpdateMessage(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  CDocument* m_pDocument = nullptr;
  friend class CDocument;
};
