// The presenter on SDL's offscreen display: windows show with their places and sizes, the
// changed part of a picture reaches the display, the display's events arrive as the right
// messages, the clipboard's text goes through the display's clipboard, and modal loops
// keep the display's events coming.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "WindowTestSupport.h"
#include "platform/gdi/GdiDraw.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Surface.h"
#include "platform/presenter/Presenter.h"
#include "platform/presenter/SystemCursors.h"
#include "platform/ui/Caret.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/DropFiles.h"
#include "platform/ui/MenuApi.h"
#include "platform/ui/MenuTracking.h"
#include "platform/ui/ButtonControl.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/DialogApi.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/LayeredWindow.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/Render.h"
#include "platform/win/CodePage.h"
#include "platform/win/Display.h"
#include "platform/win/DisplayModel.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/Resources.h"
#include "support/DisplayServer.h"

using window_test::Log;
using window_test::WindowTest;

namespace {

// Fixture for the offscreen tests. A test makes windows through the Win32-style calls, pushes
// hand-built SDL events and pumps, then reads either the message log or SDL's own state of the
// window. Events are addressed by the SDL id of a presented window, so a test pumps after making a
// window and before building events for it.
class PresenterTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_TRUE(platform::presenter::StartPresenterOnDriver("offscreen"));
  }
  // The code page goes back to 936 because the key test switches it per case and the clipboard
  // test converts Chinese text with it. The display model test has already stopped the presenter
  // itself, so for that one StopPresenter runs a second time here.
  void TearDown() override {
    WindowTest::TearDown();
    platform::presenter::StopPresenter();
    platform::SetAnsiCodePage(936);
  }

  // A borderless top-level window: its client area is the whole window.
  HWND Plain(const char* cls, RECT place) { return Top(cls, WS_POPUP | WS_VISIBLE, place); }

  // Finds the SDL window through the presenter's id for the layer's window. A window that is
  // hidden or destroyed has no display window and gives nullptr, which the tests use as the sign
  // that nothing shows.
  static SDL_Window* Shown(HWND hwnd) { return SDL_GetWindowFromID(platform::presenter::PresentedWindowId(hwnd)); }

  // Queues a copy of the event; nothing handles it until the messages are pumped. SDL_PushEvent
  // returns 1 only when the event was really queued (0 means filtered out). The assertion leaves
  // this helper alone, not the test that called it.
  static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
};

// The point is relative to the window, as SDL reports it. The click count stays 0, so a double
// click in these tests can only come from the layer comparing presses, not from SDL's own
// counting.
SDL_Event Button(HWND hwnd, Uint8 button, bool down, int x, int y) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.windowID = platform::presenter::PresentedWindowId(hwnd);
  event.button.button = button;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.x = x;
  event.button.y = y;
  return event;
}

// The button state and the relative movement stay 0. A test that drags has to push the press
// first, since the motion itself does not say that a button is held.
SDL_Event Motion(HWND hwnd, int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.windowID = platform::presenter::PresentedWindowId(hwnd);
  event.motion.x = x;
  event.motion.y = y;
  return event;
}

// A flipped wheel keeps the sign of y and only marks the direction, so turning the value round is
// left to the receiver: one notch with flipped set is expected as -120, not 120.
SDL_Event Wheel(HWND hwnd, int notches, bool flipped) {
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.windowID = platform::presenter::PresentedWindowId(hwnd);
  event.wheel.y = notches;
  event.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
  return event;
}

// Takes the layout's key (sym) and the physical key (scancode) separately, so a case can make them
// disagree. The modifiers are what SDL says is held at that moment; a case can report Ctrl here
// without ever pushing a press of Ctrl.
SDL_Event Key(HWND hwnd, SDL_Keycode sym, SDL_Scancode place, Uint16 modifiers, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.windowID = platform::presenter::PresentedWindowId(hwnd);
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = sym;
  event.key.keysym.scancode = place;
  event.key.keysym.mod = modifiers;
  return event;
}

// SDL's text event holds a fixed array. Copying one byte less than its size into a zeroed event
// keeps the terminator, and a longer text is cut at that point, even in the middle of a UTF-8
// character.
SDL_Event Text(HWND hwnd, const char* utf8) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  event.text.windowID = platform::presenter::PresentedWindowId(hwnd);
  std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
  return event;
}

// The event's two data fields stay 0, so this suits events that carry no numbers, such as exposed,
// focus, close, minimised and restored. Moves and sizes are made with SDL's own window calls
// instead.
SDL_Event WindowEvent(HWND hwnd, Uint8 what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.windowID = platform::presenter::PresentedWindowId(hwnd);
  event.window.event = what;
  return event;
}

// Messages of input, with their wParam (and lParam for the mouse), in the order they came.
struct Input {
  UINT message;
  WPARAM wParam;
  // The client point for mouse buttons and moves when the caller asks for points, and 0 for keys,
  // wheels and logs without points.
  LPARAM lParam;
  bool operator==(const Input&) const = default;
};

// Reduces the recorded log to what a person's input caused, so that a case can compare the
// complete list. Painting, activation and other messages are dropped, which means an unexpected
// extra key or mouse message still fails the comparison.
std::vector<Input> InputLog(bool withPoints) {
  std::vector<Input> out;
  for (const auto& entry : Log()) {
    const UINT m = entry.message;
    const bool mouse = m >= WM_MOUSEMOVE && m <= WM_MOUSEHWHEEL;
    // This range covers the character and system key messages as well as plain key down and up, so
    // WM_CHAR and WM_SYSCHAR are kept in their order among the keys.
    const bool key = m >= WM_KEYFIRST && m <= WM_KEYLAST;
    if (!mouse && !key) continue;
    WPARAM wParam = entry.wParam;
    const bool wheel = m == WM_MOUSEWHEEL || m == WM_MOUSEHWHEEL;
    // A wheel message has its signed distance in the high word and the held keys in the low word.
    // Going through SHORT keeps the sign: a high word of 0xFF10 becomes -240, which equals the
    // static_cast<WPARAM>(-240) in the expected lists.
    if (wheel) wParam = static_cast<WPARAM>(static_cast<SHORT>(HIWORD(wParam)));
    // A wheel message carries a screen point rather than a client point, so its lParam is left out
    // even when points are wanted.
    out.push_back({m, wParam, mouse && withPoints && !wheel ? entry.lParam : 0});
  }
  return out;
}

// Reads one pixel from a surface of whatever format the display uses and returns it as 0xFFRRGGBB,
// the form of the layer's own pixels. Rows are pitch bytes apart, which may be more than the width
// needs. The caller must keep x and y inside the surface, as nothing checks them.
std::uint32_t SurfacePixel(SDL_Surface* surface, int x, int y) {
  const auto* row = static_cast<const BYTE*>(surface->pixels) + y * surface->pitch;
  Uint32 value = 0;
  std::memcpy(&value, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
  Uint8 r = 0, g = 0, b = 0;
  SDL_GetRGB(value, surface->format, &r, &g, &b);
  return 0xFF000000u | (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | b;
}

// Draws straight into the window outside WM_PAINT, so the changed area is just this rectangle. The
// right and bottom edges are not filled: {10, 10, 30, 20} colours pixels up to (29, 19). COLORREF
// has red in its low byte, the reverse of the values SurfacePixel returns.
void FillWithDc(HWND hwnd, RECT rect, COLORREF colour) {
  HDC dc = GetDC(hwnd);
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
  ReleaseDC(hwnd, dc);
}

}  // namespace

TEST_F(PresenterTest, WindowsShowAtTheirPlaceAndFollowTheLayer) {
  HWND top = Plain("Recorder", {40, 30, 340, 230});
  // CreateWindowExA takes a width and a height, while Plain and Top take edges. This popup is 80
  // by 120 at (60, 50); the window above, with edges 40, 30, 340, 230, is 300 by 200.
  HWND popup = CreateWindowExA(0, "Recorder", "", WS_POPUP | WS_VISIBLE | WS_BORDER, 60, 50, 80, 120, top, nullptr,
                               nullptr, nullptr);
  HWND hidden = Top("Recorder", WS_POPUP, {0, 0, 50, 50});
  window_test::Pump();
  SDL_Window* shown = Shown(top);
  ASSERT_NE(shown, nullptr);
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(shown, &x, &y);
  SDL_GetWindowSize(shown, &w, &h);
  EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{40, 30, 300, 200}));
  EXPECT_TRUE(SDL_GetWindowFlags(shown) & SDL_WINDOW_SHOWN);
  // Owned popups (menus, drop-down lists) take no focus; the layer draws every frame itself.
  ASSERT_NE(Shown(popup), nullptr);
  EXPECT_TRUE(SDL_GetWindowFlags(Shown(popup)) & SDL_WINDOW_POPUP_MENU);
  EXPECT_FALSE(SDL_GetWindowFlags(shown) & SDL_WINDOW_POPUP_MENU);
  EXPECT_TRUE(SDL_GetWindowFlags(shown) & SDL_WINDOW_BORDERLESS);
  EXPECT_EQ(Shown(hidden), nullptr);

  // SetWindowPos also takes a size, 250 by 150. The SDL window pointer from before is used again
  // below, so the test also relies on the presenter moving the existing display window instead of
  // making a new one.
  SetWindowPos(top, nullptr, 100, 90, 250, 150, SWP_NOZORDER);
  // The A call takes bytes in the ANSI code page, while SDL holds titles in UTF-8. The text is
  // converted here so that the check below sees it make the whole way back.
  SetWindowTextA(top, platform::Utf8ToAnsi("标题 title").c_str());
  ShowWindow(popup, SW_HIDE);
  ShowWindow(hidden, SW_SHOW);
  window_test::Pump();
  SDL_GetWindowPosition(shown, &x, &y);
  SDL_GetWindowSize(shown, &w, &h);
  EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{100, 90, 250, 150}));
  EXPECT_STREQ(SDL_GetWindowTitle(shown), "标题 title");
  EXPECT_EQ(Shown(popup), nullptr);
  EXPECT_NE(Shown(hidden), nullptr);
  // The handle is used once more after the window is gone: the presenter must have dropped its
  // entry for it and answer 0 instead of an old id.
  DestroyWindow(hidden);
  window_test::Pump();
  EXPECT_EQ(platform::presenter::PresentedWindowId(hidden), 0u);
}

TEST_F(PresenterTest, OnlyTheChangedRectangleIsUploaded) {
  HWND top = Plain("Recorder", {0, 0, 120, 80});
  FillWithDc(top, {0, 0, 120, 80}, RGB(20, 40, 60));
  window_test::Pump();
  window_test::Pump();  // the display's own first events (shown, exposed) bring it all once more
  // The surface belongs to SDL and is not freed here. It stays valid while the window keeps its
  // size, so the same pointer serves all the later checks as the picture the display holds.
  SDL_Surface* surface = SDL_GetWindowSurface(Shown(top));
  ASSERT_NE(surface, nullptr);
  const std::shared_ptr<platform::CSurface> picture = platform::ui::ComposeWindow(top);
  ASSERT_NE(picture, nullptr);
  // First pixel, last pixel and middle: in a window of 120 by 80 the last one is (119, 79), so a
  // copy that stops a row or a column short shows up.
  for (const POINT p : {POINT{0, 0}, POINT{119, 79}, POINT{60, 40}})
    EXPECT_EQ(SurfacePixel(surface, p.x, p.y), picture->PixelAt(p.x, p.y) | 0xFF000000u);
  // Comparing the two pictures alone would pass if both were wrong in the same way, so one pixel
  // is checked against the colour itself: 20, 40, 60 is 14, 28, 3C in hexadecimal.
  EXPECT_EQ(SurfacePixel(surface, 5, 5), 0xFF14283Cu);

  // A mark left on the display outside the next change must stay: nothing else is sent.
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 255, 0, 255));
  FillWithDc(top, {10, 10, 30, 20}, RGB(200, 100, 0));
  window_test::Pump();
  // The fill's first and last pixels, (10, 10) and (29, 19), must have the new colour. The pixel
  // just past its corner, (30, 20), and one far away must still hold the magenta mark, which an
  // upload of the whole window would have wiped out.
  EXPECT_EQ(SurfacePixel(surface, 10, 10), 0xFFC86400u);
  EXPECT_EQ(SurfacePixel(surface, 29, 19), 0xFFC86400u);
  EXPECT_EQ(SurfacePixel(surface, 30, 20), 0xFFFF00FFu);
  EXPECT_EQ(SurfacePixel(surface, 100, 70), 0xFFFF00FFu);

  // The display losing its pixels brings the whole picture again.
  Push(WindowEvent(top, SDL_WINDOWEVENT_EXPOSED));
  window_test::Pump();
  EXPECT_EQ(SurfacePixel(surface, 100, 70), 0xFF14283Cu);
}

// Each case gets a fresh window, pushes its events in one go and compares every mouse and key
// message that results, with points.
TEST_F(PresenterTest, MouseEventsArriveAsMouseMessages) {
  struct Case {
    const char* name;
    const char* windowClass;
    // A function and not a ready list, because the events carry the id of a window that is only
    // made inside the loop.
    std::vector<SDL_Event> (*events)(HWND);
    std::vector<Input> expected;
  };
  // The expected point is in client coordinates. The window stands at (200, 100) without a border,
  // so SDL's (12, 34) must come out as (12, 34) and not as the screen point (212, 134).
  const LPARAM at = MAKELPARAM(12, 34);
  const Case cases[] = {
      {"left click", "Recorder",
       [](HWND w) { return std::vector<SDL_Event>{Button(w, SDL_BUTTON_LEFT, true, 12, 34), Button(w, SDL_BUTTON_LEFT, false, 12, 34)}; },
       {{WM_LBUTTONDOWN, MK_LBUTTON, at}, {WM_LBUTTONUP, 0, at}}},
      {"right click", "Recorder",
       [](HWND w) { return std::vector<SDL_Event>{Button(w, SDL_BUTTON_RIGHT, true, 12, 34), Button(w, SDL_BUTTON_RIGHT, false, 12, 34)}; },
       {{WM_RBUTTONDOWN, MK_RBUTTON, at}, {WM_RBUTTONUP, 0, at}}},
      {"middle button", "Recorder",
       [](HWND w) { return std::vector<SDL_Event>{Button(w, SDL_BUTTON_MIDDLE, true, 12, 34)}; },
       {{WM_MBUTTONDOWN, MK_MBUTTON, at}}},
      {"double click where the class asks", "RecorderDbl",
       [](HWND w) {
         // Two identical presses at one place, pushed together. For a class that asks for double
         // clicks the second press becomes WM_LBUTTONDBLCLK in place of WM_LBUTTONDOWN, and both
         // releases stay ordinary.
         return std::vector<SDL_Event>{Button(w, SDL_BUTTON_LEFT, true, 12, 34), Button(w, SDL_BUTTON_LEFT, false, 12, 34),
                                       Button(w, SDL_BUTTON_LEFT, true, 12, 34), Button(w, SDL_BUTTON_LEFT, false, 12, 34)};
       },
       {{WM_LBUTTONDOWN, MK_LBUTTON, at}, {WM_LBUTTONUP, 0, at}, {WM_LBUTTONDBLCLK, MK_LBUTTON, at}, {WM_LBUTTONUP, 0, at}}},
      {"two clicks where it does not", "Recorder",
       [](HWND w) {
         return std::vector<SDL_Event>{Button(w, SDL_BUTTON_LEFT, true, 12, 34), Button(w, SDL_BUTTON_LEFT, false, 12, 34),
                                       Button(w, SDL_BUTTON_LEFT, true, 12, 34), Button(w, SDL_BUTTON_LEFT, false, 12, 34)};
       },
       {{WM_LBUTTONDOWN, MK_LBUTTON, at}, {WM_LBUTTONUP, 0, at}, {WM_LBUTTONDOWN, MK_LBUTTON, at}, {WM_LBUTTONUP, 0, at}}},
      {"move", "Recorder", [](HWND w) { return std::vector<SDL_Event>{Motion(w, 12, 34)}; }, {{WM_MOUSEMOVE, 0, at}}},
      // A window sized under the mouse that had not yet grown to where the button went up.
      {"release the display gives no window while held", "Recorder",
       [](HWND w) {
         // The release names no window and lies at (500, 500). It must still reach the window that
         // got the press, with the last point known there, (12, 34); otherwise the layer would go
         // on believing the button is held.
         SDL_Event release = Button(w, SDL_BUTTON_LEFT, false, 500, 500);
         release.button.windowID = 0;
         return std::vector<SDL_Event>{Button(w, SDL_BUTTON_LEFT, true, 12, 34), release};
       },
       {{WM_LBUTTONDOWN, MK_LBUTTON, at}, {WM_LBUTTONUP, 0, at}}},
      {"wheel notches", "Recorder",
       [](HWND w) { return std::vector<SDL_Event>{Wheel(w, 1, false), Wheel(w, -2, false), Wheel(w, 1, true)}; },
       {{WM_MOUSEWHEEL, 120, 0}, {WM_MOUSEWHEEL, static_cast<WPARAM>(-240), 0}, {WM_MOUSEWHEEL, static_cast<WPARAM>(-120), 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND top = Plain(c.windowClass, {200, 100, 400, 300});
    window_test::Pump();
    // Making and showing the window leaves messages of its own in the log, so it is emptied after
    // the pump and just before the case's events.
    Log().clear();
    for (const SDL_Event& event : c.events(top)) Push(event);
    window_test::Pump();
    EXPECT_EQ(InputLog(true), c.expected);
    DestroyWindow(top);
    window_test::Pump();
    // A case can end with a button still down, as the middle button one does. Without the reset
    // the next case could carry that button in its wParam, or count its first press towards an
    // earlier click.
    platform::ui::ResetInputState();
  }
}

// SDL reports a key and the text it types as separate events, while Win32 programs expect one
// character per key. The cases fix which side supplies it: printable characters come from the text
// event, control characters from the translated key.
TEST_F(PresenterTest, KeysAndTextArriveAsKeyAndCharacterMessages) {
  struct Case {
    const char* name;
    UINT codePage;
    std::vector<SDL_Event> (*events)(HWND);
    std::vector<Input> expected;
  };
  // Each WM_CHAR carries one byte of the code page: the two Chinese characters are D6 D0 CE C4 in
  // 936 and so give four messages, while é and € are E9 and 80 in 1252. Ctrl+C types character 3,
  // the letter's place in the alphabet, and the pushed text "c" must not add a second one. Where
  // only a key is pushed for a key that types something printable, no WM_CHAR is expected, as with
  // the Cyrillic key.
  const Case cases[] = {
      {"a letter types once: the key, then the text input's character", 1252,
       [](HWND w) { return std::vector<SDL_Event>{Key(w, 'a', SDL_SCANCODE_A, 0, true), Text(w, "a"), Key(w, 'a', SDL_SCANCODE_A, 0, false)}; },
       {{WM_KEYDOWN, 'A', 0}, {WM_CHAR, 'a', 0}, {WM_KEYUP, 'A', 0}}},
      {"Ctrl held elsewhere comes with the key; its text is left out", 1252,
       [](HWND w) { return std::vector<SDL_Event>{Key(w, 'c', SDL_SCANCODE_C, KMOD_LCTRL, true), Text(w, "c")}; },
       {{WM_KEYDOWN, VK_CONTROL, 0}, {WM_KEYDOWN, 'C', 0}, {WM_CHAR, 3, 0}}},
      {"Shift with a digit on the keypad", 1252,
       [](HWND w) { return std::vector<SDL_Event>{Key(w, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, true), Key(w, SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_LSHIFT, true)}; },
       {{WM_KEYDOWN, VK_SHIFT, 0}, {WM_KEYDOWN, VK_NUMPAD0 + 7, 0}}},
      {"Return and Backspace type their control characters", 1252,
       [](HWND w) { return std::vector<SDL_Event>{Key(w, SDLK_RETURN, SDL_SCANCODE_RETURN, 0, true), Key(w, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 0, true)}; },
       {{WM_KEYDOWN, VK_RETURN, 0}, {WM_CHAR, '\r', 0}, {WM_KEYDOWN, VK_BACK, 0}, {WM_CHAR, '\b', 0}}},
      {"F10 and Alt are system keys", 1252,
       [](HWND w) { return std::vector<SDL_Event>{Key(w, SDLK_F10, SDL_SCANCODE_F10, 0, true), Key(w, 'f', SDL_SCANCODE_F, KMOD_LALT, true)}; },
       {{WM_SYSKEYDOWN, VK_F10, 0}, {WM_SYSKEYDOWN, VK_MENU, 0}, {WM_SYSKEYDOWN, 'F', 0}, {WM_SYSCHAR, 'f', 0}}},
      {"a key of another layout by its place", 1252,
       [](HWND w) { return std::vector<SDL_Event>{Key(w, 0x0444 /* ф */, SDL_SCANCODE_A, 0, true)}; },
       {{WM_KEYDOWN, 'A', 0}}},
      {"Latin text in code page 1252", 1252, [](HWND w) { return std::vector<SDL_Event>{Text(w, "é€")}; },
       {{WM_CHAR, 0xE9, 0}, {WM_CHAR, 0x80, 0}}},
      {"Chinese text from the input method in code page 936", 936,
       [](HWND w) { return std::vector<SDL_Event>{Text(w, "中文")}; },
       {{WM_CHAR, 0xD6, 0}, {WM_CHAR, 0xD0, 0}, {WM_CHAR, 0xCE, 0}, {WM_CHAR, 0xC4, 0}}},
      {"Latin text in code page 936", 936, [](HWND w) { return std::vector<SDL_Event>{Text(w, "ok")}; },
       {{WM_CHAR, 'o', 0}, {WM_CHAR, 'k', 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before any event is handled, since the text is turned into bytes of the code page that
    // is current then.
    platform::SetAnsiCodePage(c.codePage);
    HWND top = Plain("Recorder", {200, 100, 400, 300});
    // Keyboard messages go to the focus window, so without this the recorder might see none of
    // them.
    SetFocus(top);
    window_test::Pump();
    Log().clear();
    for (const SDL_Event& event : c.events(top)) Push(event);
    // Messages are translated as a message loop does.
    MSG message{};
    // TranslateMessage posts the character as a further message, so the loop runs until the queue
    // is empty and picks up the characters along with the keys.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    EXPECT_EQ(InputLog(false), c.expected);
    DestroyWindow(top);
    window_test::Pump();
    // The Ctrl, Shift and Alt cases push no release. The reset keeps those keys from being held in
    // the next case, where they would change the messages.
    platform::ui::ResetInputState();
  }
}

TEST_F(PresenterTest, ThePersonsMovesResizesFocusAndCloseReachTheWindow) {
  HWND first = Plain("Recorder", {10, 10, 210, 110});
  HWND second = Plain("Recorder", {300, 10, 500, 110});
  window_test::Pump();
  window_test::Pump();
  ASSERT_EQ(GetActiveWindow(), second);
  Log().clear();
  // Moving and sizing through SDL stands in for the person dragging the window: the layer did not
  // ask for the change and learns of it only from SDL's events. At (50, 60) with a size of 150 by
  // 90 the edges become 50, 60, 200, 150.
  SDL_SetWindowPosition(Shown(first), 50, 60);
  SDL_SetWindowSize(Shown(first), 150, 90);
  window_test::Pump();
  RECT place{};
  GetWindowRect(first, &place);
  EXPECT_EQ((std::vector<LONG>{place.left, place.top, place.right, place.bottom}), (std::vector<LONG>{50, 60, 200, 150}));
  const std::vector<UINT> messages = window_test::MessagesOf(first);
  EXPECT_NE(std::find(messages.begin(), messages.end(), WM_MOVE), messages.end());
  EXPECT_NE(std::find(messages.begin(), messages.end(), WM_SIZE), messages.end());

  // The second window is active at this point, as asserted above, so the activation can only have
  // moved because of this event.
  Push(WindowEvent(first, SDL_WINDOWEVENT_FOCUS_GAINED));
  window_test::Pump();
  EXPECT_EQ(GetActiveWindow(), first);

  Log().clear();
  Push(WindowEvent(first, SDL_WINDOWEVENT_CLOSE));
  window_test::Pump();
  // The close must come as WM_SYSCOMMAND with SC_CLOSE, the way a title bar button sends it, so
  // that the window procedure has its say first. Checking only that the window is gone would not
  // show this.
  bool closeRequested = false;
  for (const auto& entry : Log())
    if (entry.hwnd == first && entry.message == WM_SYSCOMMAND && entry.wParam == SC_CLOSE) closeRequested = true;
  EXPECT_TRUE(closeRequested);
  EXPECT_FALSE(IsWindow(first));  // DefWindowProc closes it
}

TEST_F(PresenterTest, APressOnTheCaptionMovesTheWindowWithTheMouse) {
  HWND top = Top("Recorder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 400, 300});
  window_test::Pump();
  POINT client{0, 0};
  ClientToScreen(top, &client);
  // ClientToScreen gives the client area's top on the screen. Less the window's top, 100, that is
  // the height of the frame above it, and half of it lies inside the caption whatever the layer's
  // caption height is.
  const int captionY = (client.y - 100) / 2;  // between the window's top and its client area
  Push(Button(top, SDL_BUTTON_LEFT, true, 150, captionY));
  // The pump returns with the button still down: the drag goes on from one pump to the next and
  // does not run in a loop that waits for the release.
  window_test::Pump();
  // The mouse goes 30 right and 20 down from the press, so the window moves from (100, 100) to
  // (130, 120). The checks below want this both in the layer and on the display.
  Push(Motion(top, 180, captionY + 20));
  window_test::Pump();
  RECT place{};
  GetWindowRect(top, &place);
  EXPECT_EQ(place.left, 130);
  EXPECT_EQ(place.top, 120);
  int x = 0, y = 0;
  SDL_GetWindowPosition(Shown(top), &x, &y);
  EXPECT_EQ(x, 130);
  EXPECT_EQ(y, 120);
  Push(Button(top, SDL_BUTTON_LEFT, false, 150, captionY));
  Push(Motion(top, 10, captionY));
  window_test::Pump();
  GetWindowRect(top, &place);
  EXPECT_EQ(place.left, 130);  // released: the mouse moves on its own again
  // The high bit means the key is down now. It must be clear, or the layer would take the next
  // motion for a drag.
  EXPECT_FALSE(GetAsyncKeyState(VK_LBUTTON) & 0x8000);
}

TEST_F(PresenterTest, ClipboardTextGoesThroughTheDisplaysClipboard) {
  HWND owner = Plain("Recorder", {0, 0, 100, 100});
  window_test::Pump();
  // Copies as a Win32 program does. EmptyClipboard comes before SetClipboardData because it drops
  // the older formats and makes this window the owner. Once set, the block belongs to the
  // clipboard and is not freed here. The pump at the end lets the presenter pass the change on to
  // the display.
  const auto put = [&](UINT format, const std::vector<BYTE>& bytes) {
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    SetClipboardData(format, block);
    CloseClipboard();
    window_test::Pump();
  };
  // CF_TEXT holds bytes of the ANSI code page, while SDL's clipboard is UTF-8. The text goes in as
  // GBK and must come out of SDL as the original UTF-8.
  const std::string gbk = platform::Utf8ToAnsi("复制 copy");
  put(CF_TEXT, std::vector<BYTE>(gbk.begin(), gbk.end() + 1));
  char* text = SDL_GetClipboardText();
  EXPECT_STREQ(text, "复制 copy");
  SDL_free(text);

  // Another program's text replaces ours; the layer offers it in the code page too.
  SDL_SetClipboardText("粘贴 paste");
  // The update event tells the presenter that the display's clipboard has changed. It is kept in a
  // variable because the same news is pushed again at the end, when it must have no effect.
  SDL_Event update{};
  update.type = SDL_CLIPBOARDUPDATE;
  Push(update);
  window_test::Pump();
  ASSERT_TRUE(OpenClipboard(owner));
  // The handle still belongs to the clipboard: it is locked, read and unlocked before the
  // clipboard closes, and never freed.
  HANDLE pasted = GetClipboardData(CF_TEXT);
  ASSERT_NE(pasted, nullptr);
  EXPECT_EQ(platform::AnsiToUtf8(static_cast<const char*>(GlobalLock(pasted))), "粘贴 paste");
  GlobalUnlock(pasted);
  CloseClipboard();

  // A private format stays here, and the display's older text does not come back over it.
  const UINT record = RegisterClipboardFormatA("Tavolex test record");
  put(record, {1, 2, 3});
  // A private format has no text to offer, so the display's earlier text must be gone as well. If
  // it stayed, the update pushed next could bring it back in place of the record.
  EXPECT_FALSE(SDL_HasClipboardText());
  Push(update);
  window_test::Pump();
  EXPECT_TRUE(IsClipboardFormatAvailable(record));
}

TEST_F(PresenterTest, TheDisplayModelTakesTheDisplaysSize) {
  SDL_Rect bounds{};
  ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), bounds.w);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), bounds.h);
  EXPECT_EQ(platform::DisplayMonitors().size(), static_cast<std::size_t>(SDL_GetNumVideoDisplays()));
  // Stopping must put the layer back on its own default screen, 1920 wide, so that sizes from a
  // display that is gone do not linger.
  platform::presenter::StopPresenter();
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);  // headless again
}

TEST_F(PresenterTest, ModalLoopsTakeTheDisplaysEvents) {
  // The dialog template is built in memory, so the test needs no resource. The rectangles in it
  // are dialog units, not pixels.
  platform::ui::CDialogTemplateWriter writer(WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, RECT{0, 0, 120, 60}, u"Modal", 9,
                                             u"SimSun");
  writer.AddItem(WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, RECT{10, 30, 60, 44}, IDOK, 0x80, u"OK");
  writer.AddItem(WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, RECT{64, 30, 114, 44}, IDCANCEL, 0x80, u"Cancel");
  const std::vector<BYTE> bytes = writer.Bytes();
  // Nobody answers through a hook: only the display's Escape, pushed once the dialog shows,
  // can end it. A later timer ends it with another answer should the event not come through.
  const UINT_PTR press = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    escape.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    SDL_PushEvent(&escape);
  });
  const UINT_PTR guard = SetTimer(nullptr, 0, 5000, [](HWND, UINT, UINT_PTR, DWORD) { EndDialog(GetActiveWindow(), 99); });
  const INT_PTR answer =
      platform::ui::DialogBoxFromBytes(nullptr, bytes.data(), bytes.size(), nullptr,
                                        [](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
                                          // The Escape key reaches this procedure as WM_COMMAND
                                          // with IDCANCEL, from the dialog's keyboard handling.
                                          // The answer IDCANCEL therefore shows the whole way from
                                          // SDL's event to the dialog's result, whereas the guard
                                          // would give 99.
                                          if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) EndDialog(dialog, IDCANCEL);
                                          return message == WM_INITDIALOG;
                                        },
                                        0);
  // The guard must not outlive this test: it would end whatever dialog was active when a later
  // test pumped messages. The other timer has normally killed itself already, and this covers a
  // dialog that ended before it fired.
  KillTimer(nullptr, guard);
  KillTimer(nullptr, press);
  EXPECT_EQ(answer, IDCANCEL);
}

TEST(PresenterStart, StartsOnlyWithADisplayAndWithoutTheHeadlessSwitch) {
  struct Case {
    const char* display;
    const char* wayland;
    const char* noWindows;
    bool wanted;
  };
  // A nullptr leaves the variable unset. An empty DISPLAY or WAYLAND_DISPLAY counts as no display,
  // but TAVOLEX_NO_WINDOWS turns the windows off by merely being set: both "1" and "" give false
  // with DISPLAY at ":0".
  const Case cases[] = {
      {":0", nullptr, nullptr, true},   {nullptr, "wayland-0", nullptr, true}, {nullptr, nullptr, nullptr, false},
      {"", "", nullptr, false},         {":0", nullptr, "1", false},           {":0", nullptr, "", false},
  };
  test::ScopedEnvironment environment;
  const auto set = [&](const char* name, const char* value) {
    if (value)
      environment.Set(name, value);
    else
      environment.Unset(name);
  };
  for (const Case& c : cases) {
    set("DISPLAY", c.display);
    set("WAYLAND_DISPLAY", c.wayland);
    set("TAVOLEX_NO_WINDOWS", c.noWindows);
    EXPECT_EQ(platform::presenter::DisplayWanted(), c.wanted)
        << (c.display ? c.display : "-") << " " << (c.wayland ? c.wayland : "-") << " " << (c.noWindows ? c.noWindows : "-");
  }
  // A driver SDL does not know must fail cleanly: the start returns false and the presenter does
  // not count as running afterwards.
  EXPECT_FALSE(platform::presenter::StartPresenterOnDriver("no-such-driver"));
  EXPECT_FALSE(platform::presenter::PresenterRunning());

  // A display that does not open leaves the program without windows, even though SDL would
  // draw them into memory (after an earlier start that asked for that).
  ASSERT_TRUE(platform::presenter::StartPresenterOnDriver("offscreen"));
  platform::presenter::StopPresenter();
  set("DISPLAY", ":64999");
  set("WAYLAND_DISPLAY", nullptr);
  set("TAVOLEX_NO_WINDOWS", nullptr);
  set("SDL_VIDEODRIVER", nullptr);
  // No driver is named now, so SDL chooses for itself. The start must report failure and not fall
  // back to a driver without a real display, such as the one used just before.
  EXPECT_FALSE(platform::presenter::StartPresenter());
  EXPECT_FALSE(platform::presenter::PresenterRunning());
}

namespace {

// The window procedure is a plain function and cannot reach a test's local variables, so the names
// are collected in this static list. It lasts for the whole process, and a test must clear it
// before use.
std::vector<std::string>& DroppedFiles() {
  static std::vector<std::string> files;
  return files;
}

// Reads a drop as an application does, then frees it.
LRESULT DropTargetProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DROPFILES) {
    const auto drop = reinterpret_cast<HDROP>(wParam);
    // The index 0xFFFFFFFF asks for the number of files instead of a name.
    const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
      char name[512] = {};
      DragQueryFileA(drop, i, name, sizeof name);
      // The A call hands out names in the layer's ANSI form. NativePath turns them back into the
      // bytes the file system uses, so they can be compared with the paths that were pushed.
      DroppedFiles().push_back(platform::NativePath(name));
    }
    DragFinish(drop);
  }
  // The message is recorded too, so the test can count drops. The drop is already freed by then:
  // wParam is only a number from here on and must not be queried again.
  return window_test::RecordingProc(hwnd, message, wParam, lParam);
}

// Begin and complete events carry no file and pass nullptr. An event with a file owns its copy of
// the name, so it should be pushed exactly once: a second push would hand the same block over to
// be freed twice.
SDL_Event Drop(HWND hwnd, Uint32 type, const char* file) {
  SDL_Event event{};
  event.type = type;
  event.drop.windowID = platform::presenter::PresentedWindowId(hwnd);
  event.drop.file = file ? SDL_strdup(file) : nullptr;  // the receiver frees it, as SDL's own
  return event;
}

// Looks through everything logged since the last clear, whatever the order or the number of
// matches, and leaves lParam out. Callers clear the log first, or an older message could satisfy
// the check.
bool Received(HWND hwnd, UINT message, WPARAM wParam) {
  for (const auto& entry : Log())
    if (entry.hwnd == hwnd && entry.message == message && entry.wParam == wParam) return true;
  return false;
}

}  // namespace

TEST_F(PresenterTest, FilesDroppedTogetherArriveAsOneDropInTheirOrder) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = DropTargetProc;
  windowClass.lpszClassName = "DropTarget";
  RegisterClassA(&windowClass);
  const HWND top = Plain("DropTarget", {200, 100, 400, 300});
  // A window receives WM_DROPFILES only after it has said that it accepts files.
  DragAcceptFiles(top, TRUE);
  window_test::Pump();
  DroppedFiles().clear();
  Log().clear();
  // SDL2's drop events carry no position, so this motion is what puts the mouse at a known point
  // of the window before the drop.
  Push(Motion(top, 20, 30));
  Push(Drop(top, SDL_DROPBEGIN, nullptr));
  Push(Drop(top, SDL_DROPFILE, "/tmp/first project.RVLM"));
  Push(Drop(top, SDL_DROPFILE, "/tmp/\xF0\x9F\x98\x80.RVLM"));  // beyond GBK: kept whole
  Push(Drop(top, SDL_DROPFILE, "/tmp/\xFF.RVLM"));  // no UTF-8: a name the file system holds all the same
  Push(Drop(top, SDL_DROPFILE, "/tmp/第二.RVLM"));
  Push(Drop(top, SDL_DROPCOMPLETE, nullptr));
  window_test::Pump();
  EXPECT_EQ(DroppedFiles(),
            (std::vector<std::string>{"/tmp/first project.RVLM", "/tmp/\xF0\x9F\x98\x80.RVLM", "/tmp/\xFF.RVLM",
                                      "/tmp/第二.RVLM"}));
  // The list of names would look the same if each file had come as a drop of its own. Counting the
  // messages shows that the four files between begin and complete were gathered into one.
  int drops = 0;
  for (const auto& entry : Log()) drops += entry.message == WM_DROPFILES;
  EXPECT_EQ(drops, 1);
}

TEST_F(PresenterTest, MiddleButtonAndHorizontalWheelArrive) {
  const HWND top = Plain("RecorderDbl", {200, 100, 400, 300});
  window_test::Pump();
  Log().clear();
  const LPARAM at = MAKELPARAM(12, 34);
  for (const SDL_Event& event : {Button(top, SDL_BUTTON_MIDDLE, true, 12, 34), Button(top, SDL_BUTTON_MIDDLE, false, 12, 34),
                                 Button(top, SDL_BUTTON_MIDDLE, true, 12, 34), Button(top, SDL_BUTTON_MIDDLE, false, 12, 34)})
    Push(event);
  // Only the horizontal part is set. One notch right must give 120 and two left -240, and as the
  // full list is compared, a vertical wheel message for the zero y would fail the test.
  SDL_Event right = Wheel(top, 0, false);
  right.wheel.x = 1;
  SDL_Event left = Wheel(top, 0, false);
  left.wheel.x = -2;
  Push(right);
  Push(left);
  window_test::Pump();
  EXPECT_EQ(InputLog(true), (std::vector<Input>{{WM_MBUTTONDOWN, MK_MBUTTON, at},
                                                {WM_MBUTTONUP, 0, at},
                                                {WM_MBUTTONDBLCLK, MK_MBUTTON, at},
                                                {WM_MBUTTONUP, 0, at},
                                                {WM_MOUSEHWHEEL, 120, 0},
                                                {WM_MOUSEHWHEEL, static_cast<WPARAM>(-240), 0}}));
}

TEST_F(PresenterTest, FocusGoingToAnotherProgramClosesTheMenuAndLetsGo) {
  const HWND top = Plain("Recorder", {200, 100, 400, 300});
  window_test::Pump();
  Push(WindowEvent(top, SDL_WINDOWEVENT_FOCUS_GAINED));
  window_test::Pump();
  ASSERT_EQ(GetActiveWindow(), top);
  // The key is pressed and never released by the test, as when a person switches programs with
  // Ctrl held and the release goes to the other program.
  platform::ui::InjectKey(VK_LCONTROL, true);
  window_test::Pump();
  Log().clear();
  const HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, 7, "Item");
  // Nobody chooses: the menu waits for the person until the focus leaves the program. A
  // later timer ends it should the event not come through.
  const UINT_PTR lose = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = platform::presenter::PresentedWindowId(GetActiveWindow());
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&event);
  });
  // EndMenu would also make TrackPopupMenu return 0, so the return value alone does not prove that
  // the menu closed for the right reason. The deactivation messages checked below do that.
  const UINT_PTR guard = SetTimer(nullptr, 0, 5000, [](HWND, UINT, UINT_PTR, DWORD) { EndMenu(); });
  // Blocks in the menu's own loop. With TPM_RETURNCMD the result is the chosen item's id, which
  // would be 7, or 0 when nothing was chosen.
  const BOOL chosen = TrackPopupMenu(menu, TPM_RETURNCMD, 210, 110, 0, top, nullptr);
  KillTimer(nullptr, guard);
  KillTimer(nullptr, lose);
  DestroyMenu(menu);
  EXPECT_EQ(chosen, 0);
  EXPECT_TRUE(Received(top, WM_ACTIVATEAPP, FALSE));
  EXPECT_TRUE(Received(top, WM_NCACTIVATE, FALSE));
  EXPECT_TRUE(Received(top, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0)));
  EXPECT_FALSE(GetAsyncKeyState(VK_LCONTROL) & 0x8000);  // the held key is let go

  Log().clear();
  Push(WindowEvent(top, SDL_WINDOWEVENT_FOCUS_GAINED));
  window_test::Pump();
  EXPECT_TRUE(Received(top, WM_ACTIVATEAPP, TRUE));
}

TEST_F(PresenterTest, TheInputMethodFollowsTheCaretOfTheFocusWindow) {
  const HWND top = Plain("Recorder", {200, 100, 400, 300});
  const HWND field = Child(top, 5, {20, 30, 120, 50});
  window_test::Pump();
  SetFocus(field);
  ASSERT_TRUE(CreateCaret(field, nullptr, 1, 16));
  // Two places, so that the rectangle has to follow the caret and not just be set once. It is
  // relative to the top-level window: the field starts at (20, 30), so a caret of 1 by 16 at (4,
  // 2) gives 24, 32, 25, 48, without the window's own (200, 100) on the screen.
  for (const POINT at : {POINT{4, 2}, POINT{40, 3}}) {
    SetCaretPos(at.x, at.y);
    window_test::Pump();
    const RECT r = platform::presenter::PresentedTextInputRect();
    EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}),
              (std::vector<LONG>{20 + at.x, 30 + at.y, 21 + at.x, 46 + at.y}));
  }
  DestroyCaret();
}

TEST_F(PresenterTest, AResourceCursorKeepsItsSizeAndHotSpot) {
  const HCURSOR cursor = LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(160));
  ASSERT_NE(cursor, nullptr);
  platform::presenter::ResourceCursorShape shape;
  ASSERT_TRUE(platform::presenter::ShapeOfResourceCursor(cursor, shape));
  // Width and height differ, and so do the two parts of the hot spot, so swapped values or a shape
  // padded to a standard size would be caught.
  EXPECT_EQ(shape.width, 24);
  EXPECT_EQ(shape.height, 20);
  EXPECT_EQ(shape.hotSpot.x, 3);
  EXPECT_EQ(shape.hotSpot.y, 5);
  // A system cursor does not come from the program's resources, so the function has no shape to
  // give and returns false.
  EXPECT_FALSE(platform::presenter::ShapeOfResourceCursor(LoadCursorA(nullptr, IDC_ARROW), shape));
  SetCursor(cursor);
  window_test::Pump();  // made once and shown, or the arrow where the display has no colour cursors
  SetCursor(LoadCursorA(nullptr, IDC_ARROW));
}

TEST_F(PresenterTest, AQuitFromTheDisplayClosesAsAPersonWould) {
  const HWND main = Plain("Recorder", {500, 100, 700, 300});
  window_test::Pump();
  platform::ui::CDialogTemplateWriter writer(WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, RECT{0, 0, 120, 60}, u"Modal", 9,
                                             u"SimSun");
  writer.AddItem(WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, RECT{10, 30, 60, 44}, IDOK, 0x80, u"OK");
  const std::vector<BYTE> bytes = writer.Bytes();
  const UINT_PTR quit = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
  });
  const UINT_PTR guard = SetTimer(nullptr, 0, 5000, [](HWND, UINT, UINT_PTR, DWORD) { EndDialog(GetActiveWindow(), 99); });
  // The dialog answers no command of its own: only the quit can end it.
  const INT_PTR answer = platform::ui::DialogBoxFromBytes(
      nullptr, bytes.data(), bytes.size(), main,
      [](HWND, UINT message, WPARAM, LPARAM) -> INT_PTR { return message == WM_INITDIALOG; }, 0);
  KillTimer(nullptr, guard);
  KillTimer(nullptr, quit);
  // The quit ends the dialog as a cancel. The guard would have ended it with 99, so this answer
  // shows that SDL's event arrived while the modal loop ran.
  EXPECT_EQ(answer, IDCANCEL);
  // The main window's own close is handled only after the dialog has returned, so the messages are
  // pumped once more before looking.
  window_test::Pump();
  EXPECT_FALSE(IsWindow(main));  // the main window was sent WM_CLOSE
}

// A manager iconifies a dialog with the main window it stands over (each hears of it), and
// maps both again when the main window is restored from outside: the dialog keeps its
// display window, is not minimised on its own, and has the activation back. Without a
// manager the layer hides the dialog's display window itself while its owner is down.
TEST_F(PresenterTest, ADialogGoesDownAndComesBackWithItsMinimisedOwner) {
  const HWND main = Top("Recorder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 500, 400});
  window_test::Pump();
  const HWND dialog = CreateWindowExA(WS_EX_DLGMODALFRAME, "Recorder", "dialog", WS_POPUP | WS_CAPTION | WS_VISIBLE, 200,
                                      150, 200, 120, main, nullptr, nullptr, nullptr);
  ASSERT_TRUE(dialog);
  // Modal dialogs disable their owner while they show. The test does the same by hand, because it
  // makes the dialog as an ordinary window and has no modal loop.
  EnableWindow(main, FALSE);
  SetActiveWindow(dialog);
  window_test::Pump();
  // Kept for comparison later. SDL gives a new window a new id, so an equal id proves that the
  // dialog's display window was hidden and shown again, not destroyed and remade.
  const std::uint32_t shownAs = platform::presenter::PresentedWindowId(dialog);
  ASSERT_NE(shownAs, 0u);

  Push(WindowEvent(dialog, SDL_WINDOWEVENT_MINIMIZED));
  Push(WindowEvent(main, SDL_WINDOWEVENT_MINIMIZED));
  window_test::Pump();
  // Only the main window takes on the minimised state. The dialog's own minimised event must not
  // make it iconic, or restoring the owner would leave it down.
  EXPECT_TRUE(IsIconic(main));
  EXPECT_FALSE(IsIconic(dialog));
  ASSERT_TRUE(IsWindow(dialog));
  EXPECT_EQ(platform::presenter::PresentedWindowId(dialog), shownAs);
  EXPECT_TRUE(SDL_GetWindowFlags(Shown(dialog)) & SDL_WINDOW_HIDDEN);

  // The manager gives the dialog the keyboard as it maps the two again; the main window's
  // restore comes after that.
  Push(WindowEvent(dialog, SDL_WINDOWEVENT_RESTORED));
  Push(WindowEvent(dialog, SDL_WINDOWEVENT_FOCUS_GAINED));
  Push(WindowEvent(main, SDL_WINDOWEVENT_RESTORED));
  window_test::Pump();
  window_test::Pump();
  EXPECT_FALSE(IsIconic(main));
  EXPECT_FALSE(IsIconic(dialog));
  EXPECT_EQ(platform::presenter::PresentedWindowId(dialog), shownAs);
  EXPECT_TRUE(SDL_GetWindowFlags(Shown(dialog)) & SDL_WINDOW_SHOWN);
  EXPECT_EQ(GetActiveWindow(), dialog);
  // The owner is enabled before the dialog goes, the order Win32 programs use, so that the
  // activation can return to it.
  EnableWindow(main, TRUE);
  DestroyWindow(dialog);
}

// A program that answers the session's end itself gets the quit from inside a message box,
// while the box still shows and once only: nothing is closed for it and nothing waits for the
// box's answer. The answer here ends the box so that the test goes on; a program ends there.
TEST_F(PresenterTest, AQuitGoesToTheProgramsSessionEndFromInsideAMessageBox) {
  const HWND main = Plain("Recorder", {500, 100, 700, 300});
  window_test::Pump();
  // The timer's callback is a plain function pointer and can capture nothing, so the window and
  // the list are static. Both are set afresh here, since statics keep their values if the test is
  // run again in the same process.
  static HWND s_main = nullptr;
  static std::vector<HWND> s_boxesShown;
  s_main = main;
  s_boxesShown.clear();
  platform::ui::SetSessionEndHandler([] {
    // The box is recorded even when there is none, so the size of the list counts the calls and
    // its entry tells whether the box was still up during the call.
    const HWND box = platform::ui::ModalWindowBlocking(s_main);
    s_boxesShown.push_back(box);
    // IDRETRY is no button of a Yes, No and Cancel box. That answer can only come from this
    // handler, not from a quit treated as a cancel or from the guard's 99.
    if (box) EndDialog(box, IDRETRY);
  });
  const UINT_PTR quit = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
    SDL_PushEvent(&event);  // a second signal asks nothing more
  });
  const UINT_PTR guard = SetTimer(nullptr, 0, 5000, [](HWND, UINT, UINT_PTR, DWORD) {
    if (const HWND box = platform::ui::ModalWindowBlocking(s_main)) EndDialog(box, 99);
  });
  const int answer = MessageBoxA(main, "Save changes?", "Recorder", MB_YESNOCANCEL);
  KillTimer(nullptr, guard);
  KillTimer(nullptr, quit);
  // Gives the second quit its chance to be handled while the handler is still set, so that the
  // count of one below means something.
  window_test::Pump();
  // The handler lasts beyond this test. Left in place, it would take the quit that the next test
  // expects to close its windows.
  platform::ui::SetSessionEndHandler(nullptr);
  EXPECT_EQ(answer, IDRETRY);
  ASSERT_EQ(s_boxesShown.size(), 1u);
  EXPECT_NE(s_boxesShown[0], nullptr);
  EXPECT_TRUE(IsWindow(main));  // no WM_CLOSE, which would ask again
}

// A quit while the program starts, its main window still hidden behind a splash it owns: the
// splash ends at once and the main window is sent WM_CLOSE as soon as it shows, without a
// second quit.
TEST_F(PresenterTest, AQuitDuringStartUpClosesTheMainWindowOnceItShows) {
  const HWND main = Top("Recorder", WS_OVERLAPPEDWINDOW, {500, 100, 700, 300});
  platform::ui::CDialogTemplateWriter writer(WS_POPUP | WS_VISIBLE, 0, RECT{0, 0, 120, 60}, u"", 9, u"SimSun");
  const std::vector<BYTE> bytes = writer.Bytes();
  const UINT_PTR quit = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
  });
  const UINT_PTR guard = SetTimer(nullptr, 0, 5000, [](HWND, UINT, UINT_PTR, DWORD) { EndDialog(GetActiveWindow(), 99); });
  const INT_PTR answer = platform::ui::DialogBoxFromBytes(
      nullptr, bytes.data(), bytes.size(), main,
      [](HWND, UINT message, WPARAM, LPARAM) -> INT_PTR { return message == WM_INITDIALOG; }, 0);
  KillTimer(nullptr, guard);
  KillTimer(nullptr, quit);
  EXPECT_EQ(answer, IDCANCEL);
  // Had the close been sent while the window was hidden, this pump would deliver it and destroy
  // the window, and the check below would fail.
  window_test::Pump();
  ASSERT_TRUE(IsWindow(main));  // nothing to close while it is hidden
  ShowWindow(main, SW_SHOW);
  window_test::Pump();
  window_test::Pump();
  EXPECT_FALSE(IsWindow(main));
}

// The presenter on an X server of the test's own, where SDL rereads the keyboard when a
// window takes the focus and hands on the modifiers it finds then, ahead of the display's
// events still queued (a drag and the Ctrl+S typed after it).
class PresenterOnXTest : public WindowTest {
 protected:
  // The display variables are set before the presenter starts, because SDL reads them as it opens
  // the driver. Without Xvfb the test is skipped before the base set-up, yet GoogleTest still
  // calls TearDown after a skip.
  void SetUp() override {
    if (!test::OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
    WindowTest::SetUp();
    ASSERT_TRUE(m_server.Start());
    m_environment.Set("DISPLAY", m_server.Display());
    m_environment.Unset("WAYLAND_DISPLAY");
    ASSERT_TRUE(platform::presenter::StartPresenterOnDriver("x11"));
  }
  // The presenter is stopped here and not left to the end of the process: the fixture's members,
  // the X server among them, are destroyed only after TearDown, so the display is still there when
  // SDL closes its connection.
  void TearDown() override {
    WindowTest::TearDown();
    platform::presenter::StopPresenter();
  }

  test::ScopedEnvironment m_environment;
  test::CDisplayServer m_server;
};

TEST_F(PresenterOnXTest, ModifiersSDLFindsAsAWindowTakesTheFocusAreLeftOut) {
  HWND top = Top("Recorder", WS_POPUP | WS_VISIBLE, {200, 100, 400, 300});
  window_test::Pump();
  // Queues the whole gesture before pumping, so the focus, the key and the buttons are waiting
  // together, as after a real change of focus. Without the focus event the rest is identical, and
  // that one event is all that tells the two cases apart.
  const auto drag = [&](bool focusFirst) {
    std::vector<SDL_Event> events{Motion(top, 10, 10)};
    if (focusFirst) events.push_back(WindowEvent(top, SDL_WINDOWEVENT_FOCUS_GAINED));
    events.push_back(Key(top, SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL, true));
    events.push_back(Button(top, SDL_BUTTON_LEFT, true, 10, 10));
    // The mouse button events carry no modifiers, so MK_CONTROL in the expected messages can come
    // only from the key state the layer keeps.
    events.push_back(Button(top, SDL_BUTTON_LEFT, false, 60, 40));
    for (SDL_Event event : events) ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    window_test::Pump();
  };
  struct Case {
    const char* name;
    bool focusFirst;
    std::vector<Input> expected;
  } const cases[] = {
      {"Ctrl found held as the focus came: the drag goes without it", true,
       {{WM_LBUTTONDOWN, MK_LBUTTON, 0}, {WM_LBUTTONUP, 0, 0}}},
      {"Ctrl pressed by the person: the drag goes with it", false,
       {{WM_KEYDOWN, VK_CONTROL, 0}, {WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, 0}, {WM_LBUTTONUP, MK_CONTROL, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetFocus(top);
    window_test::Pump();
    Log().clear();
    drag(c.focusFirst);
    std::vector<Input> seen = InputLog(false);
    // The list of expected messages has keys and buttons only. Moves are taken out because the
    // pushed motion, and any the X server adds on its own, would make the comparison depend on the
    // pointer.
    std::erase_if(seen, [](const Input& input) { return input.message == WM_MOUSEMOVE; });
    EXPECT_EQ(seen, c.expected);
    // Ctrl is never released here. It must count as up when SDL merely found it with the focus,
    // and still as down when it was pressed as a key of its own; the reset below then lets go of
    // it for the next case.
    EXPECT_EQ((GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0, !c.focusFirst);
    platform::ui::ResetInputState();
  }
}
