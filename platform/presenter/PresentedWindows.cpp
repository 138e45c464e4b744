#include "platform/presenter/PresentedWindows.h"

#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_video.h>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <set>
#include <vector>

#include "platform/gdi/Surface.h"
#include "platform/presenter/DisplayButtonEvent.h"
#include "platform/presenter/KeyboardFocus.h"
#include "platform/presenter/WindowDecorations.h"
#include "platform/ui/DialogApi.h"
#include "platform/ui/Icon.h"
#include "platform/ui/Input.h"
#include "platform/ui/PeerWindows.h"
#include "platform/ui/PresenterHooks.h"
#include "platform/ui/LayeredWindow.h"
#include "platform/ui/Message.h"
#include "platform/ui/Paint.h"
#include "platform/ui/QueryDragIcon.h"
#include "platform/ui/Render.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/CodePage.h"
#include "platform/win/SystemTime.h"
#include "platform/win/Thread.h"

namespace platform::presenter {

namespace {

bool IsEmpty(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

RECT Union(const RECT& a, const RECT& b) {
  if (IsEmpty(a)) return b;
  if (IsEmpty(b)) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

BOOL CollectTopLevel(HWND hwnd, LPARAM parameter) {
  reinterpret_cast<std::vector<HWND>*>(parameter)->push_back(hwnd);
  return TRUE;
}

// A minimised window stays on the display, minimised there too; the windows it owns hide
// with it and come back with it.
bool OwnerMinimised(HWND hwnd) {
  for (HWND owner = GetWindow(hwnd, GW_OWNER); owner; owner = GetWindow(owner, GW_OWNER))
    if (IsIconic(owner)) return true;
  return false;
}

bool ShowsOnDisplay(HWND hwnd) { return IsWindowVisible(hwnd) && !OwnerMinimised(hwnd); }

// The icon the desktop shows: the window's big icon, else its class's, else the picture the
// window gives for itself while minimised.
HICON DesktopIconOf(HWND hwnd) {
  if (const auto icon = reinterpret_cast<HICON>(SendMessageA(hwnd, WM_GETICON, ICON_BIG, 0))) return icon;
  if (const auto icon = reinterpret_cast<HICON>(GetClassLongPtrA(hwnd, GCLP_HICON))) return icon;
  return reinterpret_cast<HICON>(SendMessageA(hwnd, WM_QUERYDRAGICON, 0, 0));
}

std::string TitleOf(HWND hwnd) {
  char text[512] = {};
  GetWindowTextA(hwnd, text, sizeof text);
  return platform::AnsiToUtf8(text);
}

BYTE OpacityOf(HWND hwnd) {
  BYTE alpha = 255;
  DWORD flags = 0;
  if (GetLayeredWindowAttributes(hwnd, nullptr, &alpha, &flags) && (flags & LWA_ALPHA)) return alpha;
  return 255;
}

// Owned popups without a caption (menus, drop-down lists) show above everything and take
// no focus; the rest are ordinary windows whose frame and caption the layer draws itself.
// A dialog drawn without a caption of its own (the simulation's settings) is still a dialog:
// it takes the keyboard (Escape, Tab), and a manager may move and close it.
bool ShowsAsPopup(HWND hwnd) {
  const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
  if (!GetWindow(hwnd, GW_OWNER) || !(style & WS_POPUP) || (style & WS_CAPTION) == WS_CAPTION) return false;
  char className[16] = {};
  GetClassNameA(hwnd, className, sizeof className);
  return std::strcmp(className, "#32770") != 0;
}

WindowRole RoleOf(HWND hwnd, bool popup) {
  if (popup) {
    char className[32] = {};
    GetClassNameA(hwnd, className, sizeof className);
    if (std::strcmp(className, "tooltips_class32") == 0) return WindowRole::kToolTip;
    if (std::strcmp(className, "ComboLBox") == 0) return WindowRole::kDropDown;
    return WindowRole::kMenu;
  }
  if (!GetWindow(hwnd, GW_OWNER)) return WindowRole::kMain;
  return (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) ? WindowRole::kTool : WindowRole::kDialog;
}

// The top-level window that owns `hwnd` (a menu may be owned by a child, an edit's own menu).
HWND OwnerOf(HWND hwnd) {
  const HWND owner = GetWindow(hwnd, GW_OWNER);
  return owner ? GetAncestor(owner, GA_ROOT) : nullptr;
}

bool OnWayland() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "wayland") == 0;
}

// Where a press on a window moves or sizes it, as the layer's own hit test says: the places a
// Wayland compositor takes the move or the sizing from (a window cannot move itself there).
SDL_HitTestResult ManagerHitTest(SDL_Window* window, const SDL_Point* area, void* data) {
  const auto* windows = static_cast<const CPresentedWindows*>(data);
  const HWND hwnd = windows->WindowOfDisplayId(SDL_GetWindowID(window));
  RECT place{};
  if (!hwnd || !IsWindowEnabled(hwnd) || IsZoomed(hwnd) || !GetWindowRect(hwnd, &place)) return SDL_HITTEST_NORMAL;
  const LPARAM at = MAKELPARAM(static_cast<WORD>(place.left + area->x), static_cast<WORD>(place.top + area->y));
  const bool sizable = (GetWindowLongA(hwnd, GWL_STYLE) & WS_THICKFRAME) != 0;
  switch (SendMessageA(hwnd, WM_NCHITTEST, 0, at)) {
    case HTCAPTION: return SDL_HITTEST_DRAGGABLE;
    case HTLEFT: return sizable ? SDL_HITTEST_RESIZE_LEFT : SDL_HITTEST_NORMAL;
    case HTRIGHT: return sizable ? SDL_HITTEST_RESIZE_RIGHT : SDL_HITTEST_NORMAL;
    case HTTOP: return sizable ? SDL_HITTEST_RESIZE_TOP : SDL_HITTEST_NORMAL;
    case HTBOTTOM: return sizable ? SDL_HITTEST_RESIZE_BOTTOM : SDL_HITTEST_NORMAL;
    case HTTOPLEFT: return sizable ? SDL_HITTEST_RESIZE_TOPLEFT : SDL_HITTEST_NORMAL;
    case HTTOPRIGHT: return sizable ? SDL_HITTEST_RESIZE_TOPRIGHT : SDL_HITTEST_NORMAL;
    case HTBOTTOMLEFT: return sizable ? SDL_HITTEST_RESIZE_BOTTOMLEFT : SDL_HITTEST_NORMAL;
    case HTBOTTOMRIGHT: return sizable ? SDL_HITTEST_RESIZE_BOTTOMRIGHT : SDL_HITTEST_NORMAL;
    default: return SDL_HITTEST_NORMAL;
  }
}

}  // namespace

CPresentedWindows::~CPresentedWindows() { CloseAll(); }

void CPresentedWindows::MarkChanging(HWND hwnd, const RECT& rect) {
  const HWND root = GetAncestor(hwnd, GA_ROOT);
  if (!root) return;
  RECT own{};
  RECT top{};
  if (!GetWindowRect(hwnd, &own) || !GetWindowRect(root, &top)) return;
  const LONG dx = own.left - top.left;
  const LONG dy = own.top - top.top;
  const RECT moved{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
  std::lock_guard<std::mutex> lock(m_changedMutex);
  m_changed[root] = Union(m_changed[root], moved);
}

void CPresentedWindows::MarkAllChanged(HWND hwnd) {
  std::lock_guard<std::mutex> lock(m_changedMutex);
  m_changed[hwnd] = RECT{0, 0, 1 << 15, 1 << 15};
  m_whole.insert(hwnd);
}

RECT CPresentedWindows::TakeChanged(HWND hwnd, bool& whole) {
  std::lock_guard<std::mutex> lock(m_changedMutex);
  whole = m_whole.erase(hwnd) != 0;
  const auto it = m_changed.find(hwnd);
  if (it == m_changed.end()) return RECT{};
  const RECT changed = it->second;
  m_changed.erase(it);
  return changed;
}

// A DC covers more than its drawing touches: of the rectangle, only the rows and columns
// whose pixels differ from what the display was given last need to go.
RECT CPresentedWindows::NarrowToDifferences(const CSurface& now, const CSurface& before, const RECT& rect) {
  if (now.Width() != before.Width() || now.Height() != before.Height()) return rect;
  RECT found{rect.right, rect.bottom, rect.left, rect.top};
  for (int y = rect.top; y < rect.bottom; ++y) {
    const std::uint32_t* a = now.Row(y);
    const std::uint32_t* b = before.Row(y);
    int left = rect.left;
    while (left < rect.right && a[left] == b[left]) ++left;
    if (left == rect.right) continue;
    int right = rect.right;
    while (right > left && a[right - 1] == b[right - 1]) --right;
    found = RECT{std::min<LONG>(found.left, left), std::min<LONG>(found.top, y), std::max<LONG>(found.right, right),
                 std::max<LONG>(found.bottom, y + 1)};
  }
  return found;
}

// What goes to the display is what the windows have painted: a window made, shown or sized
// since its last paint has a picture that is black or still shows what it showed before, and
// its paint is only waiting in the queue. The windows of this thread paint first (a window
// of another thread paints on its own thread, which may be waiting for this one).
void CPresentedWindows::PaintBeforeUpload() {
  m_synchronising = true;
  std::vector<HWND> windows;
  for (const auto& [hwnd, shown] : m_shown)
    if (GetWindowThreadProcessId(hwnd, nullptr) == GetCurrentThreadId()) windows.push_back(hwnd);
  for (HWND hwnd : windows)
    if (IsWindow(hwnd)) UpdateWindow(hwnd);
  m_synchronising = false;
}

void CPresentedWindows::Synchronise() {
  if (m_synchronising) return;  // a paint of PaintBeforeUpload pumped the presenter
  std::vector<HWND> windows;
  platform::ui::EnumLocalWindows(&CollectTopLevel, reinterpret_cast<LPARAM>(&windows));
  std::set<HWND> showing;
  // Bottom of the z-order first, so that a window shown later opens above its owner.
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    const HWND hwnd = *it;
    if (!IsWindowVisible(hwnd)) continue;
    auto shown = m_shown.find(hwnd);
    if (OwnerMinimised(hwnd)) {
      // Its display window is kept, not closed: a manager has iconified it with its owner (it
      // is transient for it) and maps it again with it; a modal loop still waits on it.
      if (shown == m_shown.end()) continue;
      showing.insert(hwnd);
      HideWithOwner(shown->second, true);
      continue;
    }
    if (shown != m_shown.end()) HideWithOwner(shown->second, false);
    if (shown == m_shown.end()) {
      Shown opened;
      if (!Open(hwnd, opened)) continue;
      shown = m_shown.emplace(hwnd, opened).first;
      MarkAllChanged(hwnd);
    }
    showing.insert(hwnd);
    Follow(hwnd, shown->second);
  }
  bool anyClosed = false;
  for (auto it = m_shown.begin(); it != m_shown.end();) {
    if (showing.count(it->first)) {
      ++it;
      continue;
    }
    anyClosed = true;
    SDL_DestroyWindow(it->second.window);
    it = m_shown.erase(it);
  }
  // A popup counts too: the display may have given a drop-down list the keyboard when it
  // showed or was clicked, and its closing leaves the keyboard nowhere, so that the dialog
  // under it hears no Enter, Escape or Tab until a click.
  // The activation may also come back later than the close (a dialog ended before it was
  // ever shown, with the owner still disabled when the window before it closed): the window
  // that becomes active after none was takes the keyboard then, as a window manager would
  // give it.
  const HWND active = GetActiveWindow();
  if (anyClosed || (active && !m_lastActive)) OweKeyboardTo(active);
  m_lastActive = active;
  GiveOwedKeyboard();
  PaintBeforeUpload();
  for (auto& [hwnd, shown] : m_shown) {
    bool whole = false;
    const RECT changed = TakeChanged(hwnd, whole);
    if (!IsEmpty(changed)) Upload(hwnd, shown, changed, whole);
  }
  std::lock_guard<std::mutex> lock(m_changedMutex);
  std::erase_if(m_changed, [&](const auto& entry) { return !m_shown.count(entry.first); });
  std::erase_if(m_whole, [&](HWND hwnd) { return !m_shown.count(hwnd); });
}

bool CPresentedWindows::Open(HWND hwnd, Shown& shown) {
  RECT place{};
  GetWindowRect(hwnd, &place);
  if (IsEmpty(place)) return false;
  shown.popup = ShowsAsPopup(hwnd);
  shown.title = TitleOf(hwnd);
  shown.sizable = !shown.popup && platform::ui::SizingLimits(hwnd, shown.smallest, shown.largest);
  Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
  if (shown.popup) flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR;
  if (shown.sizable) flags |= SDL_WINDOW_RESIZABLE;
  shown.window = SDL_CreateWindow(shown.title.c_str(), place.left + m_origin.x, place.top + m_origin.y,
                                  place.right - place.left, place.bottom - place.top, flags);
  if (!shown.window) {
    std::fprintf(stderr, "tavolex: a window cannot show on the display: %s\n", SDL_GetError());
    return false;
  }
  shown.place = place;
  shown.maximised = IsZoomed(hwnd) != FALSE;
  const SIZE size{place.right - place.left, place.bottom - place.top};
  TellSizeLimits(shown, size, size);
  // A dialog or box that disabled its owner as it opened waits for its answer: a manager keeps
  // it above that owner and gives it the keyboard when the owner is clicked.
  const HWND owner = OwnerOf(hwnd);
  const auto ownerShown = owner ? m_shown.find(owner) : m_shown.end();
  const bool modal = !shown.popup && owner && (!IsWindowEnabled(owner) || platform::ui::IsDialogModal(hwnd));
  AskForNoDecorations(shown.window, RoleOf(hwnd, shown.popup), ownerShown != m_shown.end() ? ownerShown->second.window : nullptr,
                      modal);
  TitleWindow(shown.window, shown.title.c_str());
  FollowIcon(hwnd, shown);
  if (!shown.popup && OnWayland()) SDL_SetWindowHitTest(shown.window, &ManagerHitTest, this);
  SDL_ShowWindow(shown.window);
  if (!shown.popup && GetForegroundWindow() == hwnd) SDL_RaiseWindow(shown.window);
  // Without a window manager the display gives every window it shows the keyboard, and the
  // keyboard goes nowhere once that window closes. A popup leaves it with the window that
  // opened it (the layer routes keys by its own focus, so a menu still has its keys).
  if (shown.popup) {
    // A menu may be owned by a child (an edit's own menu): its top-level window shows.
    const auto owner = m_shown.find(GetAncestor(GetAncestor(hwnd, GA_ROOTOWNER), GA_ROOT));
    if (owner != m_shown.end() && SDL_GetKeyboardFocus() == owner->second.window)
      SDL_SetWindowInputFocus(owner->second.window);
  }
  return true;
}

// Without a manager nothing hides an owned window with its minimised owner: the layer does.
void CPresentedWindows::HideWithOwner(Shown& shown, bool hide) {
  if (hide == shown.hiddenWithOwner) return;
  if (hide && WindowManagerRuns(shown.window)) return;
  shown.hiddenWithOwner = hide;
  if (hide)
    SDL_HideWindow(shown.window);
  else
    SDL_ShowWindow(shown.window);
}

// A window closed (a dialog ended, or the window of another program this one waited for):
// the window active now takes the keyboard, as a window manager would give it back. It may
// have been with the closed window, which left it nowhere; a window of another program that
// has it keeps it. That program may have ended just before (the runtime this one waited for)
// and the display not yet closed its window: the keyboard is owed for a few moments.
void CPresentedWindows::OweKeyboardTo(HWND hwnd) {
  m_keyboardOwed = hwnd ? GetAncestor(hwnd, GA_ROOT) : nullptr;
  m_keyboardOwedUntil = GetTickCount() + kKeyboardOwedMilliseconds;
}

void CPresentedWindows::GiveOwedKeyboard() {
  if (!m_keyboardOwed) return;
  const auto it = m_shown.find(m_keyboardOwed);
  if (it == m_shown.end() || it->second.popup || static_cast<LONG>(GetTickCount() - m_keyboardOwedUntil) > 0 ||
      HoldsKeyboard(it->second.window)) {
    m_keyboardOwed = nullptr;
    return;
  }
  std::vector<SDL_Window*> ours;
  for (const auto& [other, shown] : m_shown) ours.push_back(shown.window);
  if (!KeyboardFree(it->second.window, ours)) return;
  m_keyboardOwed = nullptr;
  TakeKeyboard(it->second.window);
}

void CPresentedWindows::BringForward(HWND hwnd) {
  const auto it = m_shown.find(hwnd);
  if (it == m_shown.end() || it->second.popup) return;
  SDL_RaiseWindow(it->second.window);
  if (!HoldsKeyboard(it->second.window)) TakeKeyboard(it->second.window);
}

void CPresentedWindows::TakeKeyboardOnPress(HWND hwnd) {
  const auto it = m_shown.find(hwnd);
  if (it == m_shown.end() || it->second.popup || HoldsKeyboard(it->second.window)) return;
  // Under a manager the press is the manager's to answer (click to focus, or not).
  if (WindowManagerRuns(it->second.window)) return;
  TakeKeyboard(it->second.window);
}

void CPresentedWindows::Follow(HWND hwnd, Shown& shown) {
  RECT place{};
  GetWindowRect(hwnd, &place);
  if (!SameRect(place, shown.place) && !IsEmpty(place)) {
    const bool resized = place.right - place.left != shown.place.right - shown.place.left ||
                         place.bottom - place.top != shown.place.bottom - shown.place.top;
    if (resized) {
      const SIZE before{shown.place.right - shown.place.left, shown.place.bottom - shown.place.top};
      const SIZE after{place.right - place.left, place.bottom - place.top};
      // The display keeps a window inside the limits it was told: they take both sizes in
      // while it changes, then the new one alone.
      TellSizeLimits(shown, SIZE{std::min(before.cx, after.cx), std::min(before.cy, after.cy)},
                     SIZE{std::max(before.cx, after.cx), std::max(before.cy, after.cy)});
      SDL_SetWindowSize(shown.window, after.cx, after.cy);
      TellSizeLimits(shown, after, after);
    }
    SDL_SetWindowPosition(shown.window, place.left + m_origin.x, place.top + m_origin.y);
    shown.place = place;
    MarkAllChanged(hwnd);
  }
  const bool maximised = IsZoomed(hwnd) != FALSE;
  if (maximised != shown.maximised) {
    shown.maximised = maximised;
    const SIZE size{shown.place.right - shown.place.left, shown.place.bottom - shown.place.top};
    TellSizeLimits(shown, size, size);
  }
  std::string title = TitleOf(hwnd);
  if (title != shown.title) {
    TitleWindow(shown.window, title.c_str());
    shown.title = std::move(title);
  }
  FollowIcon(hwnd, shown);
  const bool minimised = IsIconic(hwnd) != FALSE;
  if (minimised != shown.minimised) {
    shown.minimised = minimised;
    if (minimised)
      SDL_MinimizeWindow(shown.window);
    else
      SDL_RestoreWindow(shown.window);
    MarkAllChanged(hwnd);
  }
  const BYTE alpha = OpacityOf(hwnd);
  if (alpha != shown.alpha) {
    SDL_SetWindowOpacity(shown.window, static_cast<float>(alpha) / 255.0f);
    shown.alpha = alpha;
  }
}

// Without limits of its own a display window that cannot be sized tells the window manager
// that its smallest and largest size are the size it has, and the manager's border cannot
// size it. A sizable one goes from its own minimum to the screen, widened to take in `least`
// and `most`: a window the program places outside those limits keeps its place. A maximised
// window is not sized by a border: its limits are `least` and `most` alone.
void CPresentedWindows::TellSizeLimits(Shown& shown, SIZE least, SIZE most) {
  if (!shown.sizable) return;
  const SIZE smallest = shown.maximised ? least : shown.smallest;
  const SIZE largest = shown.maximised ? most : shown.largest;
  const SIZE minimum{std::max<LONG>(std::min(smallest.cx, least.cx), 1), std::max<LONG>(std::min(smallest.cy, least.cy), 1)};
  const SIZE maximum{std::max(largest.cx, most.cx), std::max(largest.cy, most.cy)};
  // The display refuses a minimum above the maximum: the maximum takes in both the old and
  // the new one while the minimum changes.
  const auto tellMaximum = [&shown](SIZE told) {
    if (told.cx == shown.maximum.cx && told.cy == shown.maximum.cy) return;
    SDL_SetWindowMaximumSize(shown.window, told.cx, told.cy);
    shown.maximum = told;
  };
  tellMaximum(SIZE{std::max(maximum.cx, shown.maximum.cx), std::max(maximum.cy, shown.maximum.cy)});
  if (minimum.cx != shown.minimum.cx || minimum.cy != shown.minimum.cy) {
    SDL_SetWindowMinimumSize(shown.window, minimum.cx, minimum.cy);
    shown.minimum = minimum;
  }
  tellMaximum(maximum);
}

void CPresentedWindows::FollowIcon(HWND hwnd, Shown& shown) {
  if (shown.popup) return;
  const HICON icon = DesktopIconOf(hwnd);
  if (icon == shown.icon) return;
  shown.icon = icon;
  const std::shared_ptr<const CSurface> picture = platform::ui::IconPicture(icon);
  if (!picture) return;
  // The display copies the pixels; straight alpha is what it takes.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<BYTE*>(picture->Bits()), picture->Width(),
                                                            picture->Height(), 32, picture->Stride(),
                                                            SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return;
  SDL_SetWindowIcon(shown.window, surface);
  SDL_FreeSurface(surface);
}

void CPresentedWindows::Upload(HWND hwnd, Shown& shown, const RECT& changed, bool whole) {
  SDL_Surface* target = SDL_GetWindowSurface(shown.window);
  if (!target) return;
  const std::shared_ptr<CSurface> picture = platform::ui::ComposeWindow(hwnd);
  if (!picture) return;
  const int width = std::min(picture->Width(), target->w);
  const int height = std::min(picture->Height(), target->h);
  RECT part{std::clamp<LONG>(changed.left, 0, width), std::clamp<LONG>(changed.top, 0, height),
            std::clamp<LONG>(changed.right, 0, width), std::clamp<LONG>(changed.bottom, 0, height)};
  if (!whole && shown.uploaded) part = NarrowToDifferences(*picture, *shown.uploaded, part);
  shown.uploaded = picture;
  if (IsEmpty(part)) return;
  SDL_Rect rect{part.left, part.top, part.right - part.left, part.bottom - part.top};
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(picture->Bits(), picture->Width(), picture->Height(), 32,
                                                           picture->Stride(), SDL_PIXELFORMAT_ARGB8888);
  if (!source) return;
  SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
  SDL_Rect into = rect;
  SDL_BlitSurface(source, &rect, target, &into);
  SDL_FreeSurface(source);
  SDL_UpdateWindowSurfaceRects(shown.window, &rect, 1);
}

HWND CPresentedWindows::WindowOfDisplayId(std::uint32_t id) const {
  for (const auto& [hwnd, shown] : m_shown)
    if (SDL_GetWindowID(shown.window) == id) return hwnd;
  return nullptr;
}

std::uint32_t CPresentedWindows::DisplayIdOf(HWND hwnd) const {
  const auto it = m_shown.find(hwnd);
  return it == m_shown.end() ? 0 : SDL_GetWindowID(it->second.window);
}

bool CPresentedWindows::HaveKeyboard() const {
  // A window the layer has hidden (a splash that has just ended) may still have the keyboard
  // on the display until its display window closes at the next synchronisation, and then the
  // keyboard is nowhere for a moment: it does not count.
  std::vector<SDL_Window*> ours;
  for (const auto& [hwnd, shown] : m_shown)
    if (IsWindow(hwnd) && ShowsOnDisplay(hwnd)) ours.push_back(shown.window);
  return KeyboardWithOneOf(ours);
}

bool CPresentedWindows::IsPopup(HWND hwnd) const {
  const auto it = m_shown.find(hwnd);
  return it != m_shown.end() && it->second.popup;
}

std::optional<RECT> CPresentedWindows::ManagerFrame() const {
  bool told = false;
  for (const auto& [hwnd, shown] : m_shown) {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    if (shown.popup || SDL_GetWindowBordersSize(shown.window, &top, &left, &bottom, &right) != 0) continue;
    if (top || left || bottom || right) return RECT{left, top, right, bottom};
    told = true;
  }
  if (!told) return std::nullopt;
  return RECT{};
}

void CPresentedWindows::FollowDisplayPlace(HWND hwnd) {
  const auto it = m_shown.find(hwnd);
  if (it == m_shown.end()) return;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  if (!DisplayWindowPlace(it->second.window, x, y, width, height)) {
    SDL_GetWindowPosition(it->second.window, &x, &y);
    SDL_GetWindowSize(it->second.window, &width, &height);
  }
  const RECT place{x - m_origin.x, y - m_origin.y, x - m_origin.x + width, y - m_origin.y + height};
  if (SameRect(place, it->second.place) || IsEmpty(place)) return;
  it->second.place = place;
  SetWindowPos(hwnd, nullptr, place.left, place.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  MarkAllChanged(hwnd);
}

void CPresentedWindows::MoveTogether(HWND hwnd, POINT topLeft) {
  const auto it = m_shown.find(hwnd);
  if (it == m_shown.end()) return;
  SetWindowPos(hwnd, nullptr, topLeft.x, topLeft.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT place{};
  GetWindowRect(hwnd, &place);
  it->second.place = place;
  SDL_SetWindowPosition(it->second.window, place.left + m_origin.x, place.top + m_origin.y);
}

void CPresentedWindows::CloseAll() {
  for (auto& [hwnd, shown] : m_shown) SDL_DestroyWindow(shown.window);
  m_shown.clear();
  std::lock_guard<std::mutex> lock(m_changedMutex);
  m_changed.clear();
}

}  // namespace platform::presenter
