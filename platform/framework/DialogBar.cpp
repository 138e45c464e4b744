/*
 * Builds a control bar from a dialog resource by copying the template, rewriting its style to that
 * of a child window and creating the dialog from the copy. The size the dialog gets at creation is
 * stored and becomes the bar's answer in later layouts. At idle time the bar walks its child
 * controls and lets the target set the state of those it does not handle itself.
 */
#include "platform/framework/DialogBar.h"

#include <cstring>
#include <vector>

#include "platform/ui/ButtonControl.h"
#include "platform/framework/CmdUI.h"
#include "platform/ui/DialogApi.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Message.h"
#include "platform/framework/WinApp.h"
#include "platform/framework/FrameWnd.h"
#include "platform/win/Resources.h"

IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

void AttachCreatingWindow(void* context, HWND hwnd);

namespace {

// WS_POPUP cannot be combined with WS_CHILD. WS_VISIBLE is removed too, so the bar stays hidden
// until Create has measured and joined it.
constexpr DWORD kDialogFrameStyles =
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_BORDER | WS_VISIBLE | DS_MODALFRAME | DS_CENTER;
// In the extended layout the version, signature, help id and extended style (2 + 2 + 4 + 4 bytes)
// come before the style.
constexpr std::size_t kExtendedStyleOffset = 12;

INT_PTR DialogBarProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG ? TRUE : FALSE; }

// The template's style turned into a child's: where the style lies depends on the layout
// (the extended one starts with version 1 and 0xFFFF).
bool MakeChildTemplate(std::vector<BYTE>& bytes, DWORD windowStyle) {
  if (bytes.size() < 4) return false;
  const bool extended = bytes[0] == 1 && bytes[1] == 0 && bytes[2] == 0xFF && bytes[3] == 0xFF;
  const std::size_t offset = extended ? kExtendedStyleOffset : 0;
  if (bytes.size() < offset + sizeof(DWORD)) return false;
  DWORD style = 0;
  // The style is copied out and back with memcpy because the byte buffer gives no promise of DWORD
  // alignment.
  std::memcpy(&style, bytes.data() + offset, sizeof style);
  style = (style & ~kDialogFrameStyles) | WS_CHILD | (windowStyle & (WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
  std::memcpy(bytes.data() + offset, &style, sizeof style);
  return true;
}

bool IsAutomaticButton(HWND control) {
  char name[16] = {};
  ::GetClassNameA(control, name, sizeof name);
  if (std::strcmp(name, "Button") != 0) return false;
  // The low four bits of a button's style hold its kind as a number, not as separate flags, so
  // they are compared as a whole.
  const DWORD kind = static_cast<DWORD>(::GetWindowLongA(control, GWL_STYLE)) & 0x0F;
  return kind == BS_AUTOCHECKBOX || kind == BS_AUTO3STATE || kind == BS_AUTORADIOBUTTON || kind == BS_GROUPBOX;
}

bool IsButton(HWND control) {
  char name[16] = {};
  ::GetClassNameA(control, name, sizeof name);
  return std::strcmp(name, "Button") == 0;
}

}  // namespace

CDialogBar::CDialogBar() { SetBorders(0, 0, 0, 0); }

BOOL CDialogBar::Create(CWnd* parent, LPCSTR templateName, UINT style, UINT id) {
  if (!parent || !parent->m_hWnd) return FALSE;
  const HRSRC resource = FindResourceA(AfxGetResourceHandle(), templateName, RT_DIALOG);
  if (!resource) return FALSE;
  const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(AfxGetResourceHandle(), resource)));
  // The resource itself is read-only, so the style is changed in this copy.
  std::vector<BYTE> bytes(data, data + SizeofResource(AfxGetResourceHandle(), resource));
  if (!MakeChildTemplate(bytes, style)) return FALSE;
  m_dwStyle = style & CBRS_ALL;
  // The hook carries `this` and is cleared straight after the call, before the result is tested,
  // so that a failed creation does not leave it in place for the next window.
  platform::ui::SetCreationHook(&AttachCreatingWindow, this);
  const HWND hwnd = platform::ui::CreateDialogFromBytes(AfxGetResourceHandle(), bytes.data(), bytes.size(),
                                                       parent->m_hWnd, &DialogBarProc, 0);
  platform::ui::SetCreationHook(nullptr, nullptr);
  if (!hwnd) return FALSE;
  SetDlgCtrlID(static_cast<int>(id));
  CRect window;
  // Measured before the bar joins the frame, so this is the template's size and not one that a
  // layout has stretched.
  GetWindowRect(&window);
  m_sizeDefault = window.Size();
  JoinFrame(parent);
  if (style & WS_VISIBLE) ShowWindow(SW_SHOWNA);
  return TRUE;
}

CSize CDialogBar::CalcFixedLayout(BOOL stretch, BOOL horz) {
  if (!stretch) return m_sizeDefault;
  // A 200 by 40 template stretched along the top asks for 32767 by 40, and OnSizeParent trims the
  // width.
  return horz ? CSize(32767, m_sizeDefault.cy) : CSize(m_sizeDefault.cx, 32767);
}

void CDialogBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
  UpdateDialogControls(target, disableIfNoHandler);
}

// Controls the bar handles itself are left to it; only push buttons are disabled for want
// of a handler, as the user could not tell a dead list or check box from a live one.
void CDialogBar::UpdateDialogControls(CCmdTarget* target, BOOL disableIfNoHandler) {
  CCmdUI state;
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    const UINT id = static_cast<UINT>(::GetDlgCtrlID(child));
    // 0 and 0xFFFF (the 16-bit form of IDC_STATIC) are shared by labels and the like, so they name
    // no command.
    if (id == 0 || id == 0xFFFF) continue;
    state.m_nID = id;
    state.m_pOther = CWnd::FromHandle(child);
    AFX_CMDHANDLERINFO info{nullptr};
    // Passing `info` asks whether the bar's own map has a command handler without running it.
    if (CCmdTarget::OnCmdMsg(id, CN_COMMAND, &state, &info)) continue;
    const BOOL disable = disableIfNoHandler && IsButton(child) && !IsAutomaticButton(child);
    state.DoUpdate(target, disable);
  }
}
