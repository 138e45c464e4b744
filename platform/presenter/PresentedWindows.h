// The display's windows that show the layer's top-level windows: made when a window shows,
// kept at its place and size, given the changed parts of its picture, closed when it hides.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "platform/ui/WindowTypes.h"

struct SDL_Window;

namespace platform {
class CSurface;
}

namespace platform::presenter {

class CPresentedWindows {
 public:
  CPresentedWindows() = default;
  ~CPresentedWindows();
  CPresentedWindows(const CPresentedWindows&) = delete;
  CPresentedWindows& operator=(const CPresentedWindows&) = delete;

  // Where the layer's desktop origin is on the display.
  void SetDisplayOrigin(POINT origin) { m_origin = origin; }
  POINT DisplayOrigin() const { return m_origin; }

  // A part of a window's picture may change (any thread): `rect` is in the coordinates of
  // `hwnd`'s own window, which may be a child.
  void MarkChanging(HWND hwnd, const RECT& rect);
  // Shows, moves, retitles and closes the display's windows as the layer's windows are now,
  // then uploads the changed parts of their pictures.
  void Synchronise();
  // Everything is uploaded again at the next Synchronise (the display lost the pixels, or
  // the window is new or changed its size).
  void MarkAllChanged(HWND hwnd);

  // The layer's window that a display window shows, or null.
  HWND WindowOfDisplayId(std::uint32_t id) const;
  std::uint32_t DisplayIdOf(HWND hwnd) const;
  // The person moved or resized the display's window: the layer's window follows.
  void FollowDisplayPlace(HWND hwnd);
  // Moves a window and its display window together (the caption move).
  void MoveTogether(HWND hwnd, POINT topLeft);
  // A button went down in the window: without a window manager it takes the display's
  // keyboard when it does not have it, as a manager's click to focus would give it.
  void TakeKeyboardOnPress(HWND hwnd);
  // Raises the window and gives it the keyboard (a modal window a person reached for through
  // the window it disables).
  void BringForward(HWND hwnd);
  // Whether the display's keyboard is with one of the windows shown (keys typed now come).
  bool HaveKeyboard() const;
  // Whether the window shows as a popup (menus, drop-down lists): it takes no focus.
  bool IsPopup(HWND hwnd) const;
  // The frame a window manager says it draws round the ordinary windows shown (left, top,
  // right, bottom in the fields); all 0 when none does, or no manager runs. Nothing while no
  // ordinary window shows that could tell: the frame last known still holds.
  std::optional<RECT> ManagerFrame() const;

  void CloseAll();

 private:
  struct Shown {
    SDL_Window* window = nullptr;
    RECT place{};
    std::string title;
    BYTE alpha = 255;
    bool popup = false;
    bool minimised = false;
    bool hiddenWithOwner = false;        // hidden by the layer while its owner is minimised
    HICON icon = nullptr;                // what the desktop shows for the window
    bool sizable = false;                // a window manager's border may size it
    bool maximised = false;              // then it does not: the window fills the screen
    SIZE smallest{};                     // the window's own limits for that
    SIZE largest{};
    SIZE minimum{};                      // the limits the display was told last
    SIZE maximum{};
    std::shared_ptr<CSurface> uploaded;  // the picture the display has
  };

  bool Open(HWND hwnd, Shown& shown);
  void Follow(HWND hwnd, Shown& shown);
  static void HideWithOwner(Shown& shown, bool hide);
  void OweKeyboardTo(HWND hwnd);
  void GiveOwedKeyboard();
  static void FollowIcon(HWND hwnd, Shown& shown);
  static void TellSizeLimits(Shown& shown, SIZE least, SIZE most);
  void Upload(HWND hwnd, Shown& shown, const RECT& changed, bool whole);
  RECT TakeChanged(HWND hwnd, bool& whole);
  void PaintBeforeUpload();
  static RECT NarrowToDifferences(const CSurface& now, const CSurface& before, const RECT& rect);

  std::map<HWND, Shown> m_shown;
  POINT m_origin{};
  std::mutex m_changedMutex;
  std::map<HWND, RECT> m_changed;  // top-level window → changed part, window coordinates
  std::set<HWND> m_whole;          // the display lost the pixels: everything goes again
  bool m_synchronising = false;
  static constexpr DWORD kKeyboardOwedMilliseconds = 3000;
  HWND m_keyboardOwed = nullptr;  // a window closed: the active one takes the keyboard once it is free
  DWORD m_keyboardOwedUntil = 0;    // a paint done before an upload may pump the presenter again
  HWND m_lastActive = nullptr;      // the active window at the last synchronisation
};

}  // namespace platform::presenter
