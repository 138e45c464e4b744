/*
 * Makes a main window with a menu bar, an edit, a combo box and a drop area, and prints a line for
 * the messages that reach it. RunDemoFrame reads the options and sets the language before
 * CreateDemoFrame builds anything, because each label is picked at the moment it is used. Without
 * --show the window is drawn to a PNG and destroyed. With it, RunShown prints the places of the
 * parts and runs the message loop, while FrameProc reports events and a timer reports the items of
 * open menus. Output is flushed as it is produced, so a script can follow it live.
 */
#include "tools/tvx/DemoFrame.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/GdiObjects.h"
#include "platform/presenter/Presenter.h"
#include "platform/ui/ComboBoxControl.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/DialogApi.h"
#include "platform/ui/DropFiles.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/Icon.h"
#include "platform/ui/Input.h"
#include "platform/ui/MenuApi.h"
#include "platform/ui/MenuTracking.h"
#include "platform/ui/Message.h"
#include "platform/ui/Paint.h"
#include "platform/ui/PeerWindows.h"
#include "platform/ui/Render.h"
#include "platform/ui/StaticControl.h"
#include "platform/ui/SysColors.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/CodePage.h"
#include "platform/win/Display.h"
#include "platform/win/Geometry.h"
#include "platform/win/Locale.h"
#include "platform/win/Resources.h"
#include "tools/tvx/LiveWindow.h"

namespace {

constexpr const char* kClassName = "TvxDemoFrame";
constexpr WORD kIconId = 5000;
// The minimum applies to the whole window with its borders and caption, since that is the
// rectangle WM_SIZING passes.
constexpr LONG kMinimumWidth = 360;
constexpr LONG kMinimumHeight = 260;
constexpr int kEditId = 201;
constexpr int kComboId = 202;
constexpr int kDropTargetId = 203;
constexpr int kLabelId = 204;
constexpr UINT kOpenCommand = 1001;
constexpr UINT kExitCommand = 1002;
constexpr UINT kAboutCommand = 1003;
// The low four bits must stay zero, because the system uses them in WM_SYSCOMMAND and FrameProc
// masks them off. The value also has to stay below 0xF000, where the system's own commands begin.
constexpr UINT kAboutSystemCommand = 0x0010;  // appended to the window menu
constexpr UINT_PTR kMenuPlacesTimer = 7;

// One label in both languages; Ansi picks between them.
struct Text {
  const char* english;
  const char* chinese;  // UTF-8
};

constexpr Text kTitle{"Demo frame", "演示框架"};
constexpr Text kFileMenu{"&File", "文件(&F)"};
constexpr Text kOpenItem{"&Open...", "打开(&O)..."};
constexpr Text kExitItem{"E&xit", "退出(&X)"};
constexpr Text kHelpMenu{"&Help", "帮助(&H)"};
constexpr Text kAboutItem{"&About", "关于(&A)"};
constexpr Text kNameLabel{"Name:", "名称:"};
constexpr Text kEditText{"Editable text 可编辑", "可编辑的文字 text"};
constexpr Text kDropHere{"Drop files here", "将文件拖放到此处"};
constexpr Text kDemoFrameItems[] = {{"Apple", "苹果"}, {"Pear", "梨"}, {"Orange", "橙子"}};

// Set once in RunDemoFrame before the first label is used; changing it later would not alter
// windows and menus already made.
bool g_chinese = false;

// The result is a temporary, so a c_str() taken from it lasts only to the end of the full
// expression. That is long enough for a call such as SendMessageA or AppendMenuA.
std::string Ansi(const Text& text) { return platform::Utf8ToAnsi(g_chinese ? text.chinese : text.english); }

// All four values are passed as long, so a format must use %ld or %lX; printf ignores those it
// does not name.
void Say(const char* format, long a = 0, long b = 0, long c = 0, long d = 0) {
  std::printf(format, a, b, c, d);
  std::printf("\n");
  std::fflush(stdout);
}

void SayPlace(const char* what, const RECT& r) {
  std::printf("%s at=%ld,%ld,%ld,%ld\n", what, static_cast<long>(r.left), static_cast<long>(r.top),
              static_cast<long>(r.right), static_cast<long>(r.bottom));
}

// The caption's buttons, found as the mouse would find them: by hit-testing along the
// caption's middle row from the right.
void SayCaptionButtons(HWND frame) {
  RECT window{};
  GetWindowRect(frame, &window);
  POINT clientTop{0, 0};
  ClientToScreen(frame, &clientTop);
  // The distance from the window's left edge to the client area is the border's width, and it is
  // taken for the top border as well. With a border of 4 and a caption of 18, the middle row lies
  // 4 + 9 = 13 pixels below the window's top.
  const LONG border = clientTop.x - window.left;
  const LONG captionMiddle = window.top + border + GetSystemMetrics(SM_CYCAPTION) / 2;
  const struct {
    LRESULT code;
    const char* name;
  } parts[] = {{HTCLOSE, "close"}, {HTMAXBUTTON, "maximise"}, {HTMINBUTTON, "minimise"}, {HTSYSMENU, "icon"}};
  for (const auto& part : parts) {
    LONG left = -1, right = -1;
    // The first x that answers with the part's code is its left edge, and one past the last is its
    // right edge.
    for (LONG x = window.left; x < window.right; ++x) {
      if (SendMessageA(frame, WM_NCHITTEST, 0, MAKELPARAM(x, captionMiddle)) != part.code) continue;
      if (left < 0) left = x;
      right = x + 1;
    }
    // A part that no point hits is left out. The height printed is a fixed band of 12 pixels
    // around the tested row, not the button's measured height.
    if (left >= 0) SayPlace(part.name, RECT{left, captionMiddle - 6, right, captionMiddle + 6});
  }
}

void SayPlaces(HWND frame) {
  RECT window{};
  GetWindowRect(frame, &window);
  SayPlace("shown", window);
  RECT client{};
  GetClientRect(frame, &client);
  // The rectangle is handed over as two points, its top-left and bottom-right corners, and moved
  // from client to screen coordinates.
  MapWindowPoints(frame, nullptr, reinterpret_cast<POINT*>(&client), 2);
  SayPlace("client", client);
  for (const int id : {kEditId, kComboId, kDropTargetId}) {
    RECT place{};
    GetWindowRect(GetDlgItem(frame, id), &place);
    SayPlace(id == kEditId ? "edit" : (id == kComboId ? "combo" : "drop"), place);
  }
  SayCaptionButtons(frame);
}

HWND g_menuSaid = nullptr;  // the open menu whose items were said

// Says the items of a menu window that opened since the last look (the window menu, a menu
// of the bar, an edit's own menu alike).
BOOL SayMenuWindow(HWND hwnd, LPARAM) {
  // TRUE keeps the enumeration going past windows that are not menus, are hidden, or were the last
  // one said.
  if (!platform::ui::IsMenuWindow(hwnd) || !IsWindowVisible(hwnd) || hwnd == g_menuSaid) return TRUE;
  g_menuSaid = hwnd;
  const HMENU menu = reinterpret_cast<HMENU>(SendMessageA(hwnd, MN_GETHMENU, 0, 0));
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  // A failed count is -1, which ends the loop before its first step.
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    RECT row = platform::ui::MenuItemRect(hwnd, static_cast<UINT>(i));
    // The item's rectangle is relative to the menu window; the offset makes it a screen position.
    OffsetRect(&row, origin.x, origin.y);
    // The command ID names the item, so Open prints as "menu item 1001" whichever language is
    // shown.
    const std::string name = "menu item " + std::to_string(GetMenuItemID(menu, i));
    SayPlace(name.c_str(), row);
  }
  return TRUE;
}

// Any kind other than minimized and maximized is reported as restored.
const char* SizeKind(WPARAM kind) {
  return kind == SIZE_MINIMIZED ? "minimized" : (kind == SIZE_MAXIMIZED ? "maximized" : "restored");
}

void ShowDropped(HWND frame, HDROP drop) {
  // The index 0xFFFFFFFF asks for the number of files instead of a name.
  const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
  std::string names;
  for (UINT i = 0; i < count; ++i) {
    char name[1024] = {};
    DragQueryFileA(drop, i, name, sizeof name);
    // The bar stands between names only; Windows does not allow it inside a file name, so a reader
    // can split on it.
    if (i) names += '|';
    names += platform::AnsiToUtf8(name);
  }
  // This releases the drop handle, so every name has to be read before it.
  DragFinish(drop);
  std::printf("drop %u: %s\n", count, names.c_str());
  std::fflush(stdout);
  SetDlgItemTextA(frame, kDropTargetId, platform::Utf8ToAnsi(names).c_str());
}

// Each change of the edit's text, so that what was typed or pasted can be read.
void SayEditText(HWND frame) {
  char text[512] = {};
  // The edit's text is cut to 511 bytes if it is longer.
  GetDlgItemTextA(frame, kEditId, text, sizeof text);
  std::printf("edit text=%s\n", platform::AnsiToUtf8(text).c_str());
  std::fflush(stdout);
}

// The window keeps to its minimum size by holding back the dragged edge.
void KeepMinimum(WPARAM edge, RECT& r) {
  // The side being dragged decides which edge gives way, so that the opposite one stays still.
  // Dragging the left edge to make a window from 300 to 600 sets left to 600 - 360 = 240; dragging
  // the right edge would set right to 660. A corner is held back in both directions separately.
  const bool left = edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT;
  const bool top = edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT;
  if (r.right - r.left < kMinimumWidth) {
    if (left) r.left = r.right - kMinimumWidth;
    else r.right = r.left + kMinimumWidth;
  }
  if (r.bottom - r.top < kMinimumHeight) {
    if (top) r.top = r.bottom - kMinimumHeight;
    else r.bottom = r.top + kMinimumHeight;
  }
}

// Keeps a 12-pixel margin on the right and below: a client width of 400 gives the edit 312 pixels,
// from 76 to 388. The combo box's 160 is its height with the list dropped down.
void LayOut(HWND frame, int width, int height) {
  MoveWindow(GetDlgItem(frame, kLabelId), 12, 14, 60, 20, TRUE);
  MoveWindow(GetDlgItem(frame, kEditId), 76, 12, width - 88, 24, TRUE);
  MoveWindow(GetDlgItem(frame, kComboId), 76, 46, width - 88, 160, TRUE);
  MoveWindow(GetDlgItem(frame, kDropTargetId), 12, 84, width - 24, height - 96, TRUE);
}

// Cases that break go on to DefWindowProcA, which does the real work of moving, sizing and
// activating; cases that return have been dealt with here.
LRESULT FrameProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      std::printf("size kind=%s client=%d,%d\n", SizeKind(wParam), LOWORD(lParam), HIWORD(lParam));
      std::fflush(stdout);
      // A minimized window has no client area to lay out.
      if (wParam != SIZE_MINIMIZED) {
        LayOut(frame, LOWORD(lParam), HIWORD(lParam));
        // A new width moves the caption's buttons, so their places are printed again.
        if (IsWindowVisible(frame)) SayCaptionButtons(frame);
      }
      break;
    case WM_SIZING:
      KeepMinimum(wParam, *reinterpret_cast<RECT*>(lParam));
      // TRUE tells the system that the drag rectangle may have been changed.
      return TRUE;
    case WM_EXITSIZEMOVE: {
      RECT window{};
      GetWindowRect(frame, &window);
      SayPlace("sized", window);
      break;
    }
    case WM_SYSCOMMAND:
      Say("syscommand 0x%04lX", static_cast<long>(wParam & 0xFFF0));
      // Only the added About item stops here. System commands such as close or maximise must reach
      // the default handler to take effect.
      if ((wParam & 0xFFF0) == kAboutSystemCommand) return 0;
      break;
    case WM_INITMENUPOPUP:
      // The high word is nonzero when the window menu is opening.
      Say("initmenupopup system=%ld", HIWORD(lParam));
      break;
    case WM_TIMER:
      if (wParam == kMenuPlacesTimer) {
        platform::ui::EnumLocalWindows(&SayMenuWindow, 0);
        std::fflush(stdout);
      }
      return 0;
    case WM_MOVE:
      if (IsWindowVisible(frame)) SayPlaces(frame);
      break;
    case WM_COMMAND:
      // A nonzero lParam is the handle of the control that sent the message; commands from the
      // menu have zero there.
      if (lParam != 0 && LOWORD(wParam) == kEditId && HIWORD(wParam) == EN_CHANGE) SayEditText(frame);
      if (lParam == 0) Say("command %ld", LOWORD(wParam));
      // Exit takes the same way out as the close button.
      if (lParam == 0 && LOWORD(wParam) == kExitCommand) SendMessageA(frame, WM_CLOSE, 0, 0);
      return 0;
    case WM_DROPFILES: ShowDropped(frame, reinterpret_cast<HDROP>(wParam)); return 0;
    case WM_MBUTTONDOWN: Say("middle down at=%ld,%ld", LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_MBUTTONUP: Say("middle up at=%ld,%ld", LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_MOUSEMOVE:
      if (wParam & MK_MBUTTON) Say("middle drag at=%ld,%ld", LOWORD(lParam), HIWORD(lParam));
      return 0;
    // The delta is signed, so the cast turns 0xFF88 into -120 for a turn towards the user.
    case WM_MOUSEWHEEL: Say("wheel delta=%ld", static_cast<short>(HIWORD(wParam))); return 0;
    case WM_MOUSEHWHEEL: Say("hwheel delta=%ld", static_cast<short>(HIWORD(wParam))); return 0;
    case WM_ACTIVATEAPP: Say("activateapp %ld", static_cast<long>(wParam)); break;
    case WM_ACTIVATE: Say("activate %ld", LOWORD(wParam)); break;
    case WM_CLOSE:
      Say("close");
      // This brings WM_DESTROY, whose quit message ends the loop in RunShown.
      DestroyWindow(frame);
      return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: break;
  }
  return DefWindowProcA(frame, message, wParam, lParam);
}

// Attached popups belong to the bar, and the bar belongs to the window it is given to, so they are
// destroyed along with the window.
HMENU MakeMenuBar() {
  const HMENU bar = CreateMenu();
  const HMENU file = CreatePopupMenu();
  AppendMenuA(file, MF_STRING, kOpenCommand, Ansi(kOpenItem).c_str());
  AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(file, MF_STRING, kExitCommand, Ansi(kExitItem).c_str());
  const HMENU help = CreatePopupMenu();
  AppendMenuA(help, MF_STRING, kAboutCommand, Ansi(kAboutItem).c_str());
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), Ansi(kFileMenu).c_str());
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), Ansi(kHelpMenu).c_str());
  return bar;
}

// The 10 × 10 size is a placeholder until LayOut runs. For a child window the menu argument
// carries the control's ID, which GetDlgItem looks up later.
HWND MakeChild(HWND frame, const char* className, const std::string& text, DWORD style, int id) {
  const HWND child = CreateWindowExA(0, className, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, frame,
                                     reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
  SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  return child;
}

HWND CreateDemoFrame() {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = FrameProc;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  // A system colour is passed as its index plus one, so that index 0 is not mistaken for no brush.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kClassName;
  RegisterClassA(&windowClass);
  const HWND frame = CreateWindowExA(0, kClassName, Ansi(kTitle).c_str(), WS_OVERLAPPEDWINDOW, 60, 60, 520, 380, nullptr,
                                     MakeMenuBar(), nullptr, nullptr);
  if (!frame) return nullptr;
  const HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(kIconId));
  SendMessageA(frame, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  SendMessageA(frame, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  // FALSE returns the window's own copy of the system menu, so the added items appear on this
  // window alone.
  const HMENU windowMenu = GetSystemMenu(frame, FALSE);
  AppendMenuA(windowMenu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(windowMenu, MF_STRING, kAboutSystemCommand, Ansi(kAboutItem).c_str());
  MakeChild(frame, "Static", Ansi(kNameLabel), SS_LEFT, kLabelId);
  MakeChild(frame, "Edit", Ansi(kEditText), WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, kEditId);
  const HWND combo = MakeChild(frame, "ComboBox", "", WS_TABSTOP | CBS_DROPDOWN, kComboId);
  for (const Text& item : kDemoFrameItems) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Ansi(item).c_str()));
  SendMessageA(combo, CB_SETCURSEL, 0, 0);
  MakeChild(frame, "Static", Ansi(kDropHere), SS_CENTER | WS_BORDER, kDropTargetId);
  // The frame is registered, not the drop area, so WM_DROPFILES arrives at FrameProc.
  DragAcceptFiles(frame, TRUE);
  RECT client{};
  GetClientRect(frame, &client);
  // The children did not exist when the frame was created, so they are laid out once here.
  LayOut(frame, client.right, client.bottom);
  return frame;
}

int DemoFrameUsage() {
  std::fprintf(stderr, "usage: tvx demo-frame --show [--png OUT.png] [--lang en|zh] | --png OUT.png [--lang en|zh]\n");
  return 2;
}

int RunShown(HWND frame, const char* png) {
  ShowWindow(frame, SW_SHOWNORMAL);
  UpdateWindow(frame);
  SetFocus(GetDlgItem(frame, kEditId));
  // The focus change can leave parts to repaint, so painting is finished again before the picture
  // is taken.
  UpdateWindow(frame);
  platform::presenter::PumpPresenter();
  if (png && !platform::ui::RenderWindowToPng(frame, png)) {
    std::fprintf(stderr, "tvx: cannot write %s\n", png);
    DestroyWindow(frame);
    platform::presenter::StopPresenter();
    return 1;
  }
  SayPlaces(frame);
  // Menus open in their own modal loops, where timers still run: the places of their items
  // are said from here.
  SetTimer(frame, kMenuPlacesTimer, 50, nullptr);
  MSG message{};
  // Ends on the quit message (0) and on an error (-1) alike.
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  platform::presenter::StopPresenter();
  return 0;
}

}  // namespace

int RunDemoFrame(int argc, char** argv) {
  bool show = false;
  const char* png = nullptr;
  const char* lang = "en";
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--show") == 0)
      show = true;
    else if (std::strcmp(argv[i], "--png") == 0 && i + 1 < argc)
      png = argv[++i];
    else if (std::strcmp(argv[i], "--lang") == 0 && i + 1 < argc)
      lang = argv[++i];
    else
      return DemoFrameUsage();
  }
  if ((!show && !png) || (std::strcmp(lang, "en") != 0 && std::strcmp(lang, "zh") != 0)) return DemoFrameUsage();
  g_chinese = std::strcmp(lang, "zh") == 0;
  // Set before the frame is made, as the window and its menus are built afterwards.
  SetThreadUILanguage(g_chinese ? LANG_CHINESE_SIMPLIFIED : LANG_ENGLISH_US);
  if (show && !OpenLiveDisplay()) return 1;
  const HWND frame = CreateDemoFrame();
  if (!frame) {
    std::fprintf(stderr, "tvx: the demo frame could not be made\n");
    if (show) platform::presenter::StopPresenter();
    return 1;
  }
  if (show) return RunShown(frame, png);
  ShowWindow(frame, SW_SHOWNORMAL);
  SetFocus(GetDlgItem(frame, kEditId));
  const bool written = platform::ui::RenderWindowToPng(frame, png);
  // The window is destroyed whether or not the picture could be written.
  DestroyWindow(frame);
  if (written) return 0;
  std::fprintf(stderr, "tvx: cannot write %s\n", png);
  return 1;
}
