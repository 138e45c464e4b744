// The framework's toolbar: a control bar over the toolbar window class, made from a
// TOOLBAR resource and its bitmap, whose buttons send their commands to the frame and are
// enabled and checked at idle time by the commands' update handlers. Docked at the left or
// right it lays its buttons out in a column; docked in a row shorter than its buttons it
// lays them out in as many lines as the row's length needs, so that every button shows.
#pragma once

#include "platform/framework/ControlBar.h"
#include "platform/ui/ToolBarCtrl.h"
#include "platform/framework/ToolbarResource.h"

constexpr UINT ID_SEPARATOR = 0;

// Button styles: the button's style in the low word, its state in the high word, with the
// enabled bit turned round as "disabled".
constexpr UINT TBBS_BUTTON = MAKELONG(TBSTYLE_BUTTON, 0);
constexpr UINT TBBS_SEPARATOR = MAKELONG(TBSTYLE_SEP, 0);
constexpr UINT TBBS_CHECKBOX = MAKELONG(TBSTYLE_CHECK, 0);
constexpr UINT TBBS_GROUP = MAKELONG(TBSTYLE_GROUP, 0);
constexpr UINT TBBS_CHECKGROUP = MAKELONG(TBSTYLE_CHECKGROUP, 0);
constexpr UINT TBBS_DROPDOWN = MAKELONG(TBSTYLE_DROPDOWN, 0);
constexpr UINT TBBS_CHECKED = MAKELONG(0, TBSTATE_CHECKED);
constexpr UINT TBBS_PRESSED = MAKELONG(0, TBSTATE_PRESSED);
constexpr UINT TBBS_DISABLED = MAKELONG(0, TBSTATE_ENABLED);
constexpr UINT TBBS_HIDDEN = MAKELONG(0, TBSTATE_HIDDEN);
constexpr UINT TBBS_INDETERMINATE = MAKELONG(0, TBSTATE_INDETERMINATE);
constexpr UINT TBBS_WRAPPED = MAKELONG(0, TBSTATE_WRAP);

// The colour that is transparent in toolbar bitmaps.
constexpr COLORREF kToolbarMaskColor = RGB(255, 0, 255);

class CToolBar : public CControlBar {
  DECLARE_DYNAMIC(CToolBar)

 public:
  CToolBar() = default;
  ~CToolBar() override;

  BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = AFX_IDW_TOOLBAR);
  // `controlStyle` is the toolbar window's own style (TBSTYLE_FLAT …), `style` the window
  // and bar styles together.
  BOOL CreateEx(CWnd* parent, DWORD controlStyle = TBSTYLE_FLAT, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP,
                CRect borders = CRect(0, 0, 0, 0), UINT id = AFX_IDW_TOOLBAR);

  // The buttons and sizes of the TOOLBAR resource, then its bitmap. FALSE (with the last
  // error) when either is missing or malformed.
  BOOL LoadToolBar(UINT id) { return LoadToolBar(MAKEINTRESOURCE(id)); }
  BOOL LoadToolBar(LPCSTR name);
  BOOL LoadBitmap(UINT id) { return LoadBitmap(MAKEINTRESOURCE(id)); }
  BOOL LoadBitmap(LPCSTR name);
  // The bar owns the bitmap from now on; its images are cut at the image size.
  BOOL SetBitmap(HBITMAP bitmap);
  // One button per id (ID_SEPARATOR: a separator), with images in order; null `ids` makes
  // `count` empty buttons to fill with SetButtonInfo.
  BOOL SetButtons(const UINT* ids, int count);
  void SetSizes(SIZE button, SIZE image);

  int CommandToIndex(UINT id) const;
  UINT GetItemID(int index) const;
  void GetItemRect(int index, LPRECT rect) const;
  UINT GetButtonStyle(int index) const;
  void SetButtonStyle(int index, UINT style);
  void GetButtonInfo(int index, UINT& id, UINT& style, int& image) const;
  void SetButtonInfo(int index, UINT id, UINT style, int image);
  CToolBarCtrl& GetToolBarCtrl() const;

  CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
  // Docked in a row (LM_HORZDOCK) with a `length` shorter than its buttons, the buttons wrap
  // to fit that length; a length of 0 or less keeps them in one line.
  CSize CalcDynamicLayout(int length, DWORD mode) override;
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
  void OnBarStyleChange(DWORD oldStyle, DWORD newStyle) override;
  // Runs the button layout that a change of buttons, sizes or orientation left pending.
  void Layout();

  CSize m_sizeButton{23, 22};
  CSize m_sizeImage{16, 15};
  HINSTANCE m_hInstImageWell = nullptr;
  HRSRC m_hRsrcImageWell = nullptr;
  HBITMAP m_hbmImageWell = nullptr;
  BOOL m_bDelayedButtonLayout = TRUE;

 protected:
  void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
  void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  BOOL GetButtonRecord(int index, TBBUTTON& button) const;
  void SetButtonRecord(int index, const TBBUTTON& button);
  // Every button wraps in a column; none in a row.
  void WrapButtons(bool column);
  // A column, or lines no longer than the docked row allows.
  void ArrangeButtons(bool horz);
  // Lines of buttons no longer than `limit` pixels, broken after a separator where the line
  // has one.
  void WrapLinesWithin(int limit);
  void SetWrap(int index, bool wrap);
  void ReleaseImages();

  HIMAGELIST m_hImageList = nullptr;
  mutable CToolBarCtrl m_toolBarCtrl;
  int m_wrapLength = 0;  // the docked row's length the bar fits in; 0: one line
};
