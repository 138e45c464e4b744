// The main frame of a multiple-document program: its first pane is the MDI client, and
// commands go to the active child frame (with its view and document) before the frame.
#pragma once

#include "platform/framework/FrameWnd.h"
#include "platform/framework/MdiClient.h"

class CMDIChildWnd;

class CMDIFrameWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMDIFrameWnd)

 public:
  CMDIFrameWnd() = default;

  CMDIChildWnd* MDIGetActive(BOOL* maximized = nullptr) const;
  void MDIActivate(CWnd* child);
  // The next child in the window list (the previous one with `previous`).
  void MDINext(BOOL previous = FALSE);
  void MDIPrev() { MDINext(TRUE); }
  void MDITile(UINT how = MDITILE_VERTICAL);
  void MDICascade();

  CFrameWnd* GetActiveFrame() override;
  CDocument* GetActiveDocument() override;
  BOOL OnCreateClient(LPCREATESTRUCT create, CCreateContext* context) override;
  BOOL CreateClient(LPCREATESTRUCT create);
  void OnUpdateFrameTitle(BOOL addToTitle) override;
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
  // The active child's accelerators, then the frame's.
  BOOL PreTranslateMessage(MSG* message) override;
  // Shows `menu`, or the frame's own menu when null.
  void OnUpdateFrameMenu(HMENU menu);

  HWND m_hWndMDIClient = nullptr;

 protected:
  void OnWindowCascade();
  void OnWindowTileHorizontal();
  void OnWindowTileVertical();
  DECLARE_MESSAGE_MAP()
};
