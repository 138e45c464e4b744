#include "platform/ui/MessageBox.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "platform/gdi/GdiText.h"
#include "platform/ui/ButtonControl.h"
#include "platform/ui/ControlDrawing.h"
#include "platform/ui/DialogApi.h"
#include "platform/ui/Input.h"
#include "platform/ui/Message.h"
#include "platform/ui/MessageBoxIcon.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/Paint.h"
#include "platform/ui/PeerWindows.h"
#include "platform/ui/StaticControl.h"
#include "platform/ui/Window.h"
#include "platform/win/CodePage.h"
#include "platform/win/Locale.h"
#include "platform/win/Resources.h"

namespace {

struct ButtonText {
  int id;
  const char* english;
  const char* chinese;  // UTF-8
};

constexpr ButtonText kButtons[] = {
    {IDOK, "OK", "确定"},         {IDCANCEL, "Cancel", "取消"}, {IDABORT, "&Abort", "中止(&A)"},
    {IDRETRY, "&Retry", "重试(&R)"}, {IDIGNORE, "&Ignore", "忽略(&I)"}, {IDYES, "&Yes", "是(&Y)"},
    {IDNO, "&No", "否(&N)"},
};

std::vector<int> ButtonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
  }
}

std::string ButtonLabel(int id) {
  const bool chinese = GetThreadUILanguage() == LANG_CHINESE_SIMPLIFIED;
  for (const ButtonText& text : kButtons)
    if (text.id == id) return chinese ? platform::Utf8ToAnsi(text.chinese) : text.english;
  return "";
}

int DefaultButton(UINT type, const std::vector<int>& buttons) {
  const std::size_t index = (type & MB_DEFMASK) >> 8;
  return buttons[std::min(index, buttons.size() - 1)];
}

// The template gives the parts and their order; their sizes come from the text as the box's
// font measures it, once the box exists (MessageBoxProc).
std::vector<BYTE> BuildTemplate(const std::string& text, const std::string& caption, const std::vector<int>& buttons,
                                int defaultId) {
  constexpr LONG kButtonWidth = 50;
  constexpr LONG kButtonHeight = 14;
  platform::ui::CDialogTemplateWriter writer(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, 0,
                                             RECT{0, 0, 200, 50}, platform::AnsiToWide(caption), 9, u"MS Shell Dlg");
  // The text is shown as it is ('&' included) and wraps inside a word too long for a line.
  writer.AddItem(WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL, 0, RECT{7, 7, 193, 15},
                 static_cast<WORD>(kMessageBoxTextId), 0x82, platform::AnsiToWide(text));
  for (int id : buttons) {
    const DWORD style = WS_VISIBLE | WS_TABSTOP | (id == defaultId ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) |
                        (id == buttons.front() ? WS_GROUP : 0);
    writer.AddItem(style, 0, RECT{0, 0, kButtonWidth, kButtonHeight}, static_cast<WORD>(id), 0x80,
                   platform::AnsiToWide(ButtonLabel(id)));
  }
  return writer.Bytes();
}

struct BoxInfo {
  std::vector<int> buttons;
  int defaultId;
  UINT type;
  POINT icon{};  // where the picture of the box's kind sits, once laid out
};

// Dialog units in pixels of the box's font.
SIZE UnitsToPixels(HWND box, LONG x, LONG y) {
  RECT rect{0, 0, x, y};
  MapDialogRect(box, &rect);
  return SIZE{rect.right, rect.bottom};
}

// The text's size when wrapped at word boundaries (and inside a word too long for a line)
// within `widest` pixels, measured with the font it is drawn in.
SIZE WrappedTextSize(HWND label, LONG widest) {
  const std::string text = platform::ui::WindowTextOf(label);
  const HDC dc = GetDC(label);
  const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(label, WM_GETFONT, 0, 0)));
  RECT rect{0, 0, widest, 0};
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rect,
            DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(label, dc);
  return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

// Where a box of this size sits: over the middle of the window it belongs to, so that with
// several programs on the screen it shows over its own (the screen's middle for a box
// without a shown owner), and never off the screen.
POINT CentredOverOwner(HWND box, LONG width, LONG height) {
  const LONG screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const LONG screenHeight = GetSystemMetrics(SM_CYSCREEN);
  RECT area{0, 0, screenWidth, screenHeight};
  const HWND owner = GetWindow(box, GW_OWNER);
  if (owner && IsWindowVisible(owner)) GetWindowRect(owner, &area);
  const LONG left = area.left + (area.right - area.left - width) / 2;
  const LONG top = area.top + (area.bottom - area.top - height) / 2;
  return POINT{std::max<LONG>(std::min(left, screenWidth - width), 0), std::max<LONG>(std::min(top, screenHeight - height), 0)};
}

// Sizes the box to its text: it grows in width up to its widest line (never wider than
// 400 dialog units nor the screen) and then in height, so that no text is ever cut; the
// picture sits left of the text and the buttons are right-aligned below both.
void LayOutBox(HWND box, BoxInfo& info) {
  const SIZE margin = UnitsToPixels(box, 7, 7);
  const SIZE button = UnitsToPixels(box, 50, 14);
  const LONG buttonGap = UnitsToPixels(box, 4, 0).cx;
  const bool hasIcon = platform::ui::HasMessageBoxIcon(info.type);
  const LONG iconSide = hasIcon ? platform::ui::kMessageBoxIconSide : 0;
  const LONG textLeft = margin.cx + (hasIcon ? iconSide + margin.cx : 0);
  const LONG screenRoom = GetSystemMetrics(SM_CXSCREEN) - 2 * GetSystemMetrics(SM_CXDLGFRAME) - textLeft - margin.cx;
  const LONG widest = std::max<LONG>(std::min(UnitsToPixels(box, 400, 0).cx, screenRoom), 40);
  const HWND label = GetDlgItem(box, kMessageBoxTextId);
  const SIZE text = WrappedTextSize(label, widest);
  const LONG buttonsWidth = static_cast<LONG>(info.buttons.size()) * (button.cx + buttonGap) - buttonGap;
  const LONG clientWidth = std::max(textLeft + text.cx + margin.cx, buttonsWidth + 2 * margin.cx);
  const LONG bodyHeight = std::max(text.cy, iconSide);
  const LONG clientHeight = margin.cy + bodyHeight + margin.cy + button.cy + margin.cy;
  // A line or two sits level with the middle of the picture.
  const LONG textTop = margin.cy + (bodyHeight - text.cy) / 2;
  MoveWindow(label, textLeft, textTop, text.cx, text.cy, FALSE);
  info.icon = POINT{margin.cx, margin.cy};
  LONG x = clientWidth - margin.cx - buttonsWidth;
  const LONG y = clientHeight - margin.cy - button.cy;
  for (int id : info.buttons) {
    MoveWindow(GetDlgItem(box, id), x, y, button.cx, button.cy, FALSE);
    x += button.cx + buttonGap;
  }
  RECT window{};
  RECT client{};
  GetWindowRect(box, &window);
  GetClientRect(box, &client);
  const LONG width = clientWidth + (window.right - window.left) - client.right;
  const LONG height = clientHeight + (window.bottom - window.top) - client.bottom;
  const POINT place = CentredOverOwner(box, width, height);
  MoveWindow(box, place.x, place.y, width, height, FALSE);
}

void PaintBox(HWND box, const BoxInfo& info) {
  PAINTSTRUCT paint{};
  const HDC dc = BeginPaint(box, &paint);
  if (dc) platform::ui::DrawMessageBoxIcon(dc, info.icon.x, info.icon.y, info.type);
  EndPaint(box, &paint);
}

bool Has(const BoxInfo& box, int id) { return std::find(box.buttons.begin(), box.buttons.end(), id) != box.buttons.end(); }

INT_PTR MessageBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* info = reinterpret_cast<BoxInfo*>(lParam);
    SetWindowLongPtrA(box, DWLP_USER, lParam);
    LayOutBox(box, *info);
    SendMessageA(box, DM_SETDEFID, static_cast<WPARAM>(info->defaultId), 0);
    // Without a Cancel button, Escape and closing give OK for a lone OK button and
    // nothing otherwise; the answer nobody gives is the default button.
    platform::ui::SetDefaultAnswer(box, info->defaultId);
    SetFocus(GetDlgItem(box, info->defaultId));
    return FALSE;
  }
  if (message == WM_PAINT && GetWindowLongPtrA(box, DWLP_USER)) {
    PaintBox(box, *reinterpret_cast<const BoxInfo*>(GetWindowLongPtrA(box, DWLP_USER)));
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  const auto* info = reinterpret_cast<const BoxInfo*>(GetWindowLongPtrA(box, DWLP_USER));
  const int id = LOWORD(wParam);
  if (Has(*info, id))
    EndDialog(box, id);
  else if (id == IDCANCEL && info->buttons.size() == 1 && info->buttons.front() == IDOK)
    EndDialog(box, IDOK);
  return TRUE;
}

std::mutex g_nameMutex;
std::string& ApplicationName() {
  static auto* name = new std::string;
  return *name;
}

std::string CaptionForFramework() {
  std::lock_guard<std::mutex> lock(g_nameMutex);
  return ApplicationName();
}

BOOL CollectShownUnowned(HWND hwnd, LPARAM list) {
  if (IsWindowVisible(hwnd) && !GetWindow(hwnd, GW_OWNER) && GetWindowThreadProcessId(hwnd, nullptr) == GetCurrentThreadId())
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
  return TRUE;
}

// The program's box belongs to the window a person works in, which it disables until it is
// answered: the active window, else (the program is not in front, or the window that was
// active has just closed, as a waiting box does) the program's main window, or the modal
// window that waits over it. A box without an owner would leave the editor taking commands
// behind it.
HWND FrameworkBoxOwner() {
  if (const HWND active = GetActiveWindow(); active && IsWindowEnabled(active)) return active;
  std::vector<HWND> unowned;
  platform::ui::EnumLocalWindows(&CollectShownUnowned, reinterpret_cast<LPARAM>(&unowned));
  if (unowned.empty()) return nullptr;
  const HWND main = unowned.front();
  if (IsWindowEnabled(main)) return main;
  const HWND blocking = platform::ui::ModalWindowBlocking(main);
  return blocking ? blocking : main;
}

}  // namespace

UINT platform::ui::MessageBoxType(HWND window) {
  if (reinterpret_cast<DLGPROC>(GetWindowLongPtrA(window, DWLP_DLGPROC)) != &MessageBoxProc) return 0;
  const auto* info = reinterpret_cast<const BoxInfo*>(GetWindowLongPtrA(window, DWLP_USER));
  return info ? info->type : 0;
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  BoxInfo info{ButtonsOf(type), 0, type, {}};
  info.defaultId = DefaultButton(type, info.buttons);
  const std::vector<BYTE> bytes = BuildTemplate(text ? text : "", caption ? caption : "Error", info.buttons, info.defaultId);
  const INT_PTR result = DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), owner,
                                                 &MessageBoxProc, reinterpret_cast<LPARAM>(&info));
  return static_cast<int>(result);
}

int AfxMessageBox(LPCSTR text, UINT type, UINT) {
  const std::string caption = CaptionForFramework();
  return MessageBoxA(FrameworkBoxOwner(), text, caption.c_str(), type);
}

int AfxMessageBox(UINT promptId, UINT type, UINT helpId) {
  char text[8192] = {};
  LoadStringA(nullptr, promptId, text, sizeof text);
  return AfxMessageBox(text, type, helpId == static_cast<UINT>(-1) ? promptId : helpId);
}

namespace platform::ui {

void SetApplicationName(LPCSTR name) {
  std::lock_guard<std::mutex> lock(g_nameMutex);
  ApplicationName() = name ? name : "";
}

}  // namespace platform::ui
