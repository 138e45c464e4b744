// A child frame of an MDI program: a frame inside the MDI client, made by the document
// template with its view, and activated through the client.
#pragma once

#include "platform/framework/FrameWnd.h"

class CMDIFrameWnd;

class CMDIChildWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMDIChildWnd)

 public:
  CMDIChildWnd() = default;

  // `parent` is the main MDI frame (the application's main window when null).
  BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                 CCreateContext* context = nullptr) override;
  virtual BOOL Create(LPCSTR className, LPCSTR title, DWORD style, const RECT& rect, CMDIFrameWnd* parent,
                      CCreateContext* context);
  CMDIFrameWnd* GetMDIFrame() const { return m_pMDIFrame; }
  // The menu the main frame shows while this child is active, and the child's accelerators
  // (its template's; neither is owned).
  void SetHandles(HMENU menu, HACCEL accelerators);
  BOOL PreTranslateMessage(MSG* message) override;
  void MDIActivate();
  BOOL DestroyWindow() override;

  void ActivateFrame(int cmdShow = -1) override;
  void OnUpdateFrameTitle(BOOL addToTitle) override;
  // The child's route ends at the application like every frame's.
  BOOL PreCreateWindow(CREATESTRUCT& create) override;

 protected:
  // WM_MDIACTIVATE: wParam the child losing activation, lParam the child gaining it.
  LRESULT OnMdiActivateMessage(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  CMDIFrameWnd* m_pMDIFrame = nullptr;
  HMENU m_hMenuShared = nullptr;
};
