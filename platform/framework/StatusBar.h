// The framework's status bar: a row of panes along the bottom of the frame, each with a
// command id, a style (SBPS_*), a width and a text. SetIndicators makes the panes from ids
// whose string-table texts size and fill them; at idle time each pane's update handler
// enables (shows) or disables (blanks) its text. A stretched pane takes the room the others
// leave; the panes are laid out from the right.
#pragma once

#include <vector>

#include "platform/framework/ControlBar.h"

constexpr UINT SBPS_NORMAL = 0x0000;
constexpr UINT SBPS_NOBORDERS = 0x0100;
constexpr UINT SBPS_POPOUT = 0x0200;
constexpr UINT SBPS_OWNERDRAW = 0x1000;
constexpr UINT SBPS_DISABLED = 0x04000000;
constexpr UINT SBPS_STRETCH = 0x08000000;

class CStatusBar : public CControlBar {
  DECLARE_DYNAMIC(CStatusBar)

 public:
  CStatusBar();

  BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT id = AFX_IDW_STATUS_BAR);
  // ID_SEPARATOR panes start empty and borderless (the first one stretched); the others take
  // their text from the string table. FALSE when a text is missing.
  BOOL SetIndicators(const UINT* ids, int count);

  int CommandToIndex(UINT id) const;
  UINT GetItemID(int index) const;
  void GetItemRect(int index, LPRECT rect) const;
  void GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;
  void SetPaneInfo(int index, UINT id, UINT style, int width);
  UINT GetPaneStyle(int index) const;
  void SetPaneStyle(int index, UINT style);
  CString GetPaneText(int index) const;
  void GetPaneText(int index, CString& text) const { text = GetPaneText(index); }
  BOOL SetPaneText(int index, LPCSTR text, BOOL update = TRUE);

  CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

 protected:
  void OnPaint();
  void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  struct Pane {
    UINT id = 0;
    UINT style = SBPS_NORMAL;
    int width = 0;  // of the text, without the pane's margins
    CString text;
  };

  bool Valid(int index) const { return index >= 0 && index < static_cast<int>(m_panes.size()); }
  std::vector<CRect> PaneRects() const;
  int TextWidth(LPCSTR text) const;
  int TextHeight() const;

  std::vector<Pane> m_panes;
};
