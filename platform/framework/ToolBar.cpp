/*
 * Drives a ToolbarWindow32 control that itself holds the buttons: a change reads a button's
 * TBBUTTON record, edits it and writes it back through SetButtonRecord. Changes that can move
 * buttons only set m_bDelayedButtonLayout; the next paint, GetItemRect or Layout call then sets
 * the wrap bits that break lines. CalcFixedLayout sets those bits too, because it measures the
 * buttons as the control has placed them. LoadToolBar needs the window to exist and goes from
 * buttons to sizes to bitmap, since the images are cut at the image size.
 */
#include "platform/framework/ToolBar.h"

#include <algorithm>
#include <vector>

#include "platform/gdi/GdiObjects.h"
#include "platform/framework/CmdUI.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/WinApp.h"
#include "platform/win/LastError.h"
#include "platform/win/Resources.h"

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
  ON_WM_NCCALCSIZE()
  ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

// Update handlers' answers become the button's disabled, checked and indeterminate state.
class CToolCmdUI : public CCmdUI {
 public:
  // Disabling also drops the pressed bit, so a button disabled while held down is not left drawn
  // as pressed.
  void Enable(BOOL on) override {
    m_bEnabled = on;
    m_bEnableChanged = TRUE;
    auto* bar = static_cast<CToolBar*>(m_pOther);
    const int index = static_cast<int>(m_nIndex);
    UINT style = bar->GetButtonStyle(index) & ~TBBS_DISABLED;
    if (!on) style = (style | TBBS_DISABLED) & ~TBBS_PRESSED;
    bar->SetButtonStyle(index, style);
  }
  void SetCheck(int check) override {
    m_nCheck = check;
    auto* bar = static_cast<CToolBar*>(m_pOther);
    const int index = static_cast<int>(m_nIndex);
    // Both bits are cleared first, so going from 1 to 2 leaves the button indeterminate and not
    // checked as well. A value other than 1 or 2 leaves both clear.
    UINT style = bar->GetButtonStyle(index) & ~(TBBS_CHECKED | TBBS_INDETERMINATE);
    if (check == 1) style |= TBBS_CHECKED;
    if (check == 2) style |= TBBS_INDETERMINATE;
    bar->SetButtonStyle(index, style | TBBS_CHECKBOX);
  }
  void SetRadio(BOOL on) override { SetCheck(on ? 1 : 0); }
  void SetText(LPCSTR) override {}  // buttons show no text
};

}  // namespace

CToolBar::~CToolBar() {
  // The window goes before the images, because the control still refers to the image list while it
  // lives.
  if (m_hWnd && FromHandlePermanent(m_hWnd) == this) DestroyWindow();
  ReleaseImages();
}

void CToolBar::ReleaseImages() {
  if (m_hImageList) ImageList_Destroy(m_hImageList);
  if (m_hbmImageWell) DeleteObject(m_hbmImageWell);
  // Cleared so that a later call, from SetBitmap or the destructor, does not free the same handles
  // again.
  m_hImageList = nullptr;
  m_hbmImageWell = nullptr;
}

BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id) {
  // CreateEx overwrites the borders, so the present ones are handed back to it to keep them.
  return CreateEx(parent, 0, style, CRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder), id);
}

BOOL CToolBar::CreateEx(CWnd* parent, DWORD controlStyle, DWORD style, CRect borders, UINT id) {
  SetBorders(borders.left, borders.top, borders.right, borders.bottom);
  // The bar's bits are known before the window asks for its non-client area.
  m_dwStyle = style & CBRS_ALL;
  // The CBRS_* bits are kept in m_dwStyle and must not reach the window as control styles. The
  // CCS_* bits stop the control from moving and sizing itself, which is left to the control bar
  // layout.
  DWORD windowStyle = (style & ~CBRS_ALL) | controlStyle | CCS_NOPARENTALIGN | CCS_NODIVIDER | CCS_NORESIZE;
  // A bar with tips asks its frame for each button's tip (the frame answers from the
  // command's text).
  if (style & CBRS_TOOLTIPS) windowStyle |= TBSTYLE_TOOLTIPS;
  if (!CWnd::Create("ToolbarWindow32", nullptr, windowStyle, CRect(0, 0, 0, 0), parent, id)) return FALSE;
  // The control has to know the size of TBBUTTON before the first button is added.
  SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
  SetSizes(m_sizeButton, m_sizeImage);
  JoinFrame(parent);
  return TRUE;
}

CToolBarCtrl& CToolBar::GetToolBarCtrl() const {
  m_toolBarCtrl.m_hWnd = m_hWnd;
  return m_toolBarCtrl;
}

void CToolBar::SetSizes(SIZE button, SIZE image) {
  m_sizeButton = button;
  m_sizeImage = image;
  // Without a window the sizes are only remembered; CreateEx sends them once the control exists.
  if (!m_hWnd) return;
  SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(image.cx, image.cy));
  SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(button.cx, button.cy));
  m_bDelayedButtonLayout = TRUE;
  Invalidate();
}

BOOL CToolBar::LoadToolBar(LPCSTR name) {
  const HINSTANCE instance = AfxGetResourceHandle();
  const HRSRC resource = FindResourceA(instance, name, RT_TOOLBAR);
  if (!resource) return FALSE;
  platform::framework::ToolbarResource toolbar;
  const void* bytes = LockResource(LoadResource(instance, resource));
  if (!platform::framework::ParseToolbarResource(bytes, SizeofResource(instance, resource), toolbar)) {
    // The parser sets no last error, so it is set here for the caller.
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return FALSE;
  }
  const std::vector<UINT> ids(toolbar.commands.begin(), toolbar.commands.end());
  if (!SetButtons(ids.data(), static_cast<int>(ids.size()))) return FALSE;
  const CSize image(toolbar.imageWidth, toolbar.imageHeight);
  // The button is its image with a frame of 3 and 4 pixels around it.
  SetSizes(CSize(image.cx + 7, image.cy + 7), image);
  // Comes after SetSizes because SetBitmap divides the bitmap by m_sizeImage. When the bitmap
  // fails, the new buttons and sizes stay in place.
  return LoadBitmap(name);
}

BOOL CToolBar::LoadBitmap(LPCSTR name) {
  m_hInstImageWell = AfxGetResourceHandle();
  m_hRsrcImageWell = FindResourceA(m_hInstImageWell, name, RT_BITMAP);
  if (!m_hRsrcImageWell) return FALSE;
  const HBITMAP bitmap = ::LoadBitmapA(m_hInstImageWell, name);
  return bitmap ? SetBitmap(bitmap) : FALSE;
}

BOOL CToolBar::SetBitmap(HBITMAP bitmap) {
  if (!bitmap) return FALSE;
  BITMAP info{};
  GetObjectA(bitmap, sizeof info, &info);
  // A bitmap 160 pixels wide with 16-pixel images makes room for 10; one narrower than an image
  // still gets room for 1.
  const int images = m_sizeImage.cx > 0 ? std::max<int>(info.bmWidth / m_sizeImage.cx, 1) : 1;
  const HIMAGELIST list = ImageList_Create(m_sizeImage.cx, m_sizeImage.cy, ILC_COLOR32 | ILC_MASK, images, 4);
  if (!list) {
    // The bar took ownership on entry, so a failure frees the bitmap too and the caller must not
    // use it again.
    DeleteObject(bitmap);
    return FALSE;
  }
  ImageList_AddMasked(list, bitmap, kToolbarMaskColor);
  // The control gets the new list before ReleaseImages destroys the old one, so it never draws
  // from a destroyed list.
  if (m_hWnd) SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list));
  ReleaseImages();
  m_hImageList = list;
  m_hbmImageWell = bitmap;
  return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* ids, int count) {
  if (!m_hWnd || count < 0) return FALSE;
  while (SendMessage(TB_BUTTONCOUNT) > 0) SendMessage(TB_DELETEBUTTON, 0);
  int image = 0;
  std::vector<TBBUTTON> buttons(static_cast<std::size_t>(count));
  for (TBBUTTON& button : buttons) {
    // The range loop has no index, so the button's place in the vector gives it. With null ids
    // each entry starts as a separator.
    const UINT id = ids ? ids[&button - buttons.data()] : ID_SEPARATOR;
    button.idCommand = static_cast<int>(id);
    button.fsState = TBSTATE_ENABLED;
    if (id == ID_SEPARATOR) {
      button.fsStyle = TBSTYLE_SEP;
      continue;
    }
    // Separators use up no image: ids 10, 0, 11 give images 0 and 1 to the two buttons.
    button.iBitmap = image++;
  }
  if (count > 0 && !SendMessage(TB_ADDBUTTONS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(buttons.data())))
    return FALSE;
  m_nCount = count;
  m_bDelayedButtonLayout = TRUE;
  return TRUE;
}

BOOL CToolBar::GetButtonRecord(int index, TBBUTTON& button) const {
  // Zeroed first, so a caller that ignores a failure reads zeros and not stale data.
  button = TBBUTTON{};
  return m_hWnd && SendMessage(TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button)) != 0;
}

void CToolBar::SetButtonRecord(int index, const TBBUTTON& button) {
  TBBUTTON current{};
  if (!GetButtonRecord(index, current)) return;
  // Update handlers set the same state again and again at idle time; stopping here spares the
  // control a delete and insert, and the redraw they bring. Only these four fields count as a
  // change.
  if (current.idCommand == button.idCommand && current.iBitmap == button.iBitmap &&
      current.fsState == button.fsState && current.fsStyle == button.fsStyle)
    return;
  TBBUTTON copy = button;
  // Inserting at the index just deleted keeps the button's position and the button count, so
  // callers may go on looping by index.
  SendMessage(TB_DELETEBUTTON, static_cast<WPARAM>(index));
  SendMessage(TB_INSERTBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&copy));
  // Only a change of kind or width moves the other buttons.
  if (((current.fsStyle ^ button.fsStyle) & TBSTYLE_SEP) || ((current.fsState ^ button.fsState) & (TBSTATE_HIDDEN | TBSTATE_WRAP)) ||
      ((button.fsStyle & TBSTYLE_SEP) && current.iBitmap != button.iBitmap))
    m_bDelayedButtonLayout = TRUE;
}

int CToolBar::CommandToIndex(UINT id) const {
  return m_hWnd ? static_cast<int>(SendMessage(TB_COMMANDTOINDEX, id)) : -1;
}

UINT CToolBar::GetItemID(int index) const {
  TBBUTTON button{};
  if (!GetButtonRecord(index, button)) return ID_SEPARATOR;
  return (button.fsStyle & TBSTYLE_SEP) ? ID_SEPARATOR : static_cast<UINT>(button.idCommand);
}

void CToolBar::GetItemRect(int index, LPRECT rect) const {
  if (!rect) return;
  // A pending layout would make the control's rectangles out of date, so it runs first even from
  // this const method.
  if (m_bDelayedButtonLayout) const_cast<CToolBar*>(this)->Layout();
  *rect = RECT{};
  if (m_hWnd) SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect));
}

UINT CToolBar::GetButtonStyle(int index) const {
  TBBUTTON button{};
  if (!GetButtonRecord(index, button)) return 0;
  // The XOR flips only the enabled bit: an enabled plain button has state TBSTATE_ENABLED and
  // reads as 0, a disabled one as TBBS_DISABLED. SetButtonStyle applies the same XOR to get back.
  return static_cast<UINT>(MAKELONG(button.fsStyle, button.fsState)) ^ TBBS_DISABLED;
}

void CToolBar::SetButtonStyle(int index, UINT style) {
  TBBUTTON button{};
  if (!GetButtonRecord(index, button)) return;
  style ^= TBBS_DISABLED;
  button.fsStyle = static_cast<BYTE>(LOWORD(style));
  button.fsState = static_cast<BYTE>(HIWORD(style));
  SetButtonRecord(index, button);
}

void CToolBar::GetButtonInfo(int index, UINT& id, UINT& style, int& image) const {
  TBBUTTON button{};
  // For a bad index the zeroed record gives id 0, image 0 and a style of TBBS_DISABLED, unlike
  // GetButtonStyle, which returns 0.
  GetButtonRecord(index, button);
  id = static_cast<UINT>(button.idCommand);
  style = static_cast<UINT>(MAKELONG(button.fsStyle, button.fsState)) ^ TBBS_DISABLED;
  image = button.iBitmap;
}

void CToolBar::SetButtonInfo(int index, UINT id, UINT style, int image) {
  TBBUTTON button{};
  if (!GetButtonRecord(index, button)) return;
  style ^= TBBS_DISABLED;
  button.idCommand = static_cast<int>(id);
  button.iBitmap = image;
  button.fsStyle = static_cast<BYTE>(LOWORD(style));
  button.fsState = static_cast<BYTE>(HIWORD(style));
  SetButtonRecord(index, button);
}

void CToolBar::SetWrap(int index, bool wrap) {
  TBBUTTON button{};
  if (!GetButtonRecord(index, button)) return;
  button.fsState = static_cast<BYTE>(wrap ? (button.fsState | TBSTATE_WRAP) : (button.fsState & ~TBSTATE_WRAP));
  SetButtonRecord(index, button);
}

void CToolBar::WrapButtons(bool column) {
  const int count = static_cast<int>(SendMessage(TB_BUTTONCOUNT));
  for (int i = 0; i < count; ++i) SetWrap(i, column);
}

void CToolBar::WrapLinesWithin(int limit) {
  // All buttons go into one line before measuring, so that the difference of two x positions is
  // the length of the run between them. The rectangles are taken up front because SetWrap moves
  // later buttons.
  WrapButtons(false);
  const int count = static_cast<int>(SendMessage(TB_BUTTONCOUNT));
  std::vector<RECT> items(static_cast<std::size_t>(std::max(count, 0)));
  std::vector<bool> separators(items.size());
  for (int i = 0; i < count; ++i) {
    SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&items[static_cast<std::size_t>(i)]));
    TBBUTTON button{};
    separators[static_cast<std::size_t>(i)] = GetButtonRecord(i, button) && (button.fsStyle & TBSTYLE_SEP);
  }
  int lineLeft = -1;
  int lastFitting = -1;
  int lastSeparator = -1;
  for (int i = 0; i < count; ++i) {
    const RECT& item = items[static_cast<std::size_t>(i)];
    if (item.right <= item.left) continue;  // hidden
    // Positions stay those of the single line, so each new line measures from its own first item.
    // With 23-pixel buttons from 0 and a limit of 60, the third ends at 69 and wraps; the second
    // line then starts at 46.
    if (lineLeft < 0) lineLeft = item.left;
    // The first item of a line stays in it however long it is.
    if (item.right - lineLeft <= limit || lastFitting < 0) {
      lastFitting = i;
      if (separators[static_cast<std::size_t>(i)]) lastSeparator = i;
      continue;
    }
    int end = lastSeparator >= 0 ? lastSeparator : lastFitting;
    // A separator never starts a line (it would lie across the bar): it ends this one.
    if (end + 1 < count && separators[static_cast<std::size_t>(end + 1)]) ++end;
    SetWrap(end, true);
    lineLeft = -1;
    lastFitting = -1;
    lastSeparator = -1;
    // The loop goes on right after the break, so items between a separator and the overflow are
    // measured again as part of the new line. The break lies at or after the line's first visible
    // item, so the loop always advances.
    i = end;
  }
}

void CToolBar::ArrangeButtons(bool horz) {
  if (!horz) {
    WrapButtons(true);
    return;
  }
  CRect inside(0, 0, 0, 0);
  // From an empty rectangle this gives the insets, with right and bottom negative, so the width is
  // minus the room taken. Insets of 9 and 2 turn a row of 300 into a limit of 289.
  CalcInsideRect(inside, TRUE);
  // The borders and the gripper take their part of the row's length.
  const int limit = m_wrapLength + inside.Width();
  if (m_wrapLength > 0 && limit > 0)
    WrapLinesWithin(limit);
  else
    WrapButtons(false);
}

void CToolBar::Layout() {
  m_bDelayedButtonLayout = FALSE;
  if (!m_hWnd) return;
  ArrangeButtons(IsHorizontal());
  // Rewrapping goes through SetButtonRecord, which sets the flag again. Left set, it would make
  // each paint run Layout, whose Invalidate asks for another paint.
  m_bDelayedButtonLayout = FALSE;
  Invalidate();
}

CSize CToolBar::CalcFixedLayout(BOOL stretch, BOOL horz) {
  if (m_hWnd) ArrangeButtons(horz != FALSE);
  CRect extent(0, 0, 0, 0);
  const int count = m_hWnd ? static_cast<int>(SendMessage(TB_BUTTONCOUNT)) : 0;
  for (int i = 0; i < count; ++i) {
    RECT item{};
    if (SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)) && item.right > item.left)
      extent.UnionRect(extent, item);
  }
  CRect inside(0, 0, 0, 0);
  CalcInsideRect(inside, horz);
  // The inside rectangle's sizes are negative, so subtracting them adds borders and gripper to the
  // buttons' extent.
  CSize size(extent.right - inside.Width(), extent.bottom - inside.Height());
  if (stretch && horz) size.cx = 32767;
  if (stretch && !horz) size.cy = 32767;
  return size;
}

CSize CToolBar::CalcDynamicLayout(int length, DWORD mode) {
  const bool horz = (mode & (LM_HORZ | LM_HORZDOCK)) != 0 && !(mode & LM_VERTDOCK);
  // Remembered so that a later Layout from a paint wraps as measured here. A horizontal mode
  // without LM_HORZDOCK resets it to one line; a vertical one leaves it alone.
  if (horz) m_wrapLength = (mode & LM_HORZDOCK) && length > 0 ? length : 0;
  return CalcFixedLayout((mode & LM_STRETCH) != 0, horz);
}

void CToolBar::OnBarStyleChange(DWORD oldStyle, DWORD newStyle) {
  if ((oldStyle ^ newStyle) & CBRS_ORIENT_ANY) m_bDelayedButtonLayout = TRUE;
  CControlBar::OnBarStyleChange(oldStyle, newStyle);
}

// The borders and the gripper lie outside the toolbar window's client area, so its buttons
// start at the client origin.
void CToolBar::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* params) {
  if (!params) return;
  CRect inside(0, 0, 0, 0);
  CalcInsideRect(inside, IsHorizontal());
  // The first rectangle is the proposed window on entry and the client area on return, in both
  // forms of the message.
  RECT& rect = params->rgrc[0];
  rect.left += inside.left;
  rect.top += inside.top;
  rect.right = std::max(rect.left, rect.right + inside.right);
  rect.bottom = std::max(rect.top, rect.bottom + inside.bottom);
}

void CToolBar::OnPaint() {
  // Layout must come before the control's own painting, or the buttons would be drawn at their old
  // places.
  if (m_bDelayedButtonLayout) Layout();
  Default();
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
  CToolCmdUI state;
  state.m_pOther = this;
  state.m_nIndexMax = static_cast<UINT>(SendMessage(TB_BUTTONCOUNT));
  // The handlers reach their button through m_pOther and m_nIndex, so both are set before any
  // handler runs.
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
    TBBUTTON button{};
    if (!GetButtonRecord(static_cast<int>(state.m_nIndex), button) || (button.fsStyle & TBSTYLE_SEP)) continue;
    state.m_nID = static_cast<UINT>(button.idCommand);
    // The bar's own update handlers come first.
    if (CCmdTarget::OnCmdMsg(state.m_nID, CN_UPDATE_COMMAND_UI, &state, nullptr)) continue;
    state.DoUpdate(target, disableIfNoHandler);
  }
}
