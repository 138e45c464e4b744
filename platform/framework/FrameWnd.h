// The framework's frame window: the top-level (or MDI child) window that holds a view in
// its first pane and bars around it, routes commands to the active view, itself and the
// application, and keeps its title in step with the active document.
//
// Layout: RecalcLayout asks each child (bars) with WM_SIZEPARENT to take its strip of the
// client area and gives what is left to the child with id AFX_IDW_PANE_FIRST.
#pragma once

#include <vector>

#include "platform/framework/FrameworkIds.h"
#include "platform/ui/Wnd.h"

struct CCreateContext;
class CControlBar;
class CDockState;
class CDocument;
class CView;
struct HACCEL__;
using HACCEL = HACCEL__*;

class CFrameWnd : public CWnd {
  DECLARE_DYNCREATE(CFrameWnd)

 public:
  static const CRect rectDefault;

  CFrameWnd() = default;

  // Creates the frame with the title from string `resourceId` (its first line), the menu
  // and the accelerator table of the same id (when the resources have them).
  virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                         CCreateContext* context = nullptr);
  BOOL Create(LPCSTR className, LPCSTR title, DWORD style = WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
              CWnd* parent = nullptr, LPCSTR menuName = nullptr, DWORD exStyle = 0, CCreateContext* context = nullptr);

  virtual CView* GetActiveView() const { return m_pViewActive; }
  // Tells the views that lose and gain activation (OnActivateView) when `notify`.
  void SetActiveView(CView* view, BOOL notify = TRUE);
  virtual CDocument* GetActiveDocument();
  virtual CFrameWnd* GetActiveFrame() { return this; }

  virtual void RecalcLayout(BOOL notify = TRUE);
  virtual void OnUpdateFrameTitle(BOOL addToTitle);
  virtual void ActivateFrame(int cmdShow = -1);
  virtual void InitialUpdateFrame(CDocument* document, BOOL makeVisible);
  // Makes the view of the creation context (when it names a view class).
  virtual BOOL OnCreateClient(LPCREATESTRUCT create, CCreateContext* context);
  CWnd* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);

  void SetTitle(LPCSTR title) { m_strTitle = title ? title : ""; }
  CString GetTitle() const { return m_strTitle; }
  // Sends a message to every window below this one (children, their children …).
  void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  // Updates the items of the bars (WM_IDLEUPDATECMDUI) and the title.
  void OnIdleUpdateCmdUI();

  // The active view, this frame, then the application.
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
  // A bar's tip for a command that no handler answered: the second line of the command's
  // text (none when the text has no second line).
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  BOOL PreCreateWindow(CREATESTRUCT& create) override;
  // Keys of the accelerator table become commands of this frame.
  BOOL PreTranslateMessage(MSG* message) override;
  virtual HACCEL GetDefaultAccelerator();

  // Bars (FrameBars.cpp). The frame lists every bar made with it as parent.
  void AddControlBar(CControlBar* bar);
  void RemoveControlBar(CControlBar* bar);
  CControlBar* GetControlBar(UINT id) const;
  // Makes the dock bars of the sides in `dockStyle` (CBRS_ALIGN_*), top, bottom, left, right.
  void EnableDocking(DWORD dockStyle);
  // Docks at the dock bar `dockBarId` (0: the first side the bar allows), at `rect` (screen
  // coordinates) or in a new last row.
  void DockControlBar(CControlBar* bar, UINT dockBarId = 0, LPCRECT rect = nullptr);
  // Shows or hides the bar; the layout follows at once, or at idle time with `delay`.
  void ShowControlBar(CControlBar* bar, BOOL show, BOOL delay);
  void GetDockState(CDockState& state) const;
  void SetDockState(const CDockState& state);
  // The bars' visibility and places in the application's profile, sections
  // "<profileName>-Summary" and "<profileName>-Bar<n>".
  void LoadBarState(LPCSTR profileName);
  void SaveBarState(LPCSTR profileName) const;

  CString m_strTitle;
  UINT m_nIDHelp = 0;
  BOOL m_bAutoMenuEnable = TRUE;
  HMENU m_hMenuDefault = nullptr;  // the menu the frame was loaded with
  HACCEL m_hAccelTable = nullptr;
  std::vector<CControlBar*> m_listControlBars;

 protected:
  void PostNcDestroy() override { delete this; }
  // "Document - Title" with FWS_PREFIXTITLE, else "Title - Document"; the title alone
  // without a document.
  void UpdateFrameTitleForDocument(LPCSTR documentName);
  void RepositionBars(UINT firstId, UINT lastId, UINT leftOverId);
  BOOL IsLastFrameOf(CDocument* document) const;

  int OnCreate(LPCREATESTRUCT create);
  void OnSize(UINT type, int cx, int cy);
  void OnSetFocus(CWnd* oldWnd);
  void OnClose();
  void OnDestroy();
  void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
  LRESULT OnIdleUpdateMessage(WPARAM wParam, LPARAM lParam);
  // The application's main frame takes shell commands once shell open is enabled; the
  // command's outcome is the application's, so taking it answers 1 either way.
  LRESULT OnDDEExecute(WPARAM wParam, LPARAM lParam);
  // Caps, Num and Scroll Lock panes show their text while the key is on.
  void OnUpdateKeyIndicator(CCmdUI* cmdUI);
  // The toolbar and status bar commands show and hide the bar of that id.
  void OnBarCheck(UINT id);
  void OnUpdateControlBarMenu(CCmdUI* cmdUI);
  DECLARE_MESSAGE_MAP()

  CView* m_pViewActive = nullptr;
  BOOL m_bDelayedLayout = FALSE;
};

// The frame that holds `hwnd` (the nearest frame among the window and its parents), or null.
CFrameWnd* AfxFindParentFrame(HWND hwnd);
