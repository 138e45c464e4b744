/*
 * Answers the messages of static windows, the labels and pictures of a dialog. A per-window state
 * holds the font and one image handle with its type; the text stays with the default window
 * procedure. Changes to any of these invalidate the window, and WM_PAINT then has PaintStatic draw
 * it, which asks for the icon back through STM_GETIMAGE.
 */
#include "platform/ui/StaticControl.h"

#include <cstdlib>
#include <string>

#include "platform/ui/ControlDrawing.h"
#include "platform/ui/ControlPaint.h"
#include "platform/ui/ControlSupport.h"
#include "platform/ui/Message.h"
#include "platform/ui/Paint.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/WindowRecord.h"
#include "platform/ui/Icon.h"
#include "platform/win/Resources.h"

namespace {

struct StaticState : platform::ui::CControlState {
  HFONT font = nullptr;
  HANDLE image = nullptr;
  // Tells what kind of handle `image` is; STM_GETIMAGE answers only a caller that asks for this
  // kind.
  WPARAM imageType = IMAGE_BITMAP;
};

StaticState& State(HWND hwnd) { return platform::ui::StateOf<StaticState>(hwnd); }
bool Notifies(HWND hwnd) { return (GetWindowLongA(hwnd, GWL_STYLE) & SS_NOTIFY) != 0; }

// An icon static names its icon by its text, "#N" for icon resource N of the program.
void LoadNamedIcon(HWND hwnd) {
  // The type is a number in the low style bits, not a set of flags, so it is masked and compared
  // whole.
  if ((GetWindowLongA(hwnd, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) return;
  const std::string text = platform::ui::WindowTextOf(hwnd);
  if (text.size() < 2 || text[0] != '#') return;
  char* end = nullptr;
  const unsigned long number = std::strtoul(text.c_str() + 1, &end, 10);
  // The whole rest of the text must be a number that fits a resource id: "#101" loads icon 101,
  // while "#12x", "#0" and "#70000" load nothing.
  if (*end != 0 || number == 0 || number > 0xFFFF) return;
  StaticState& state = State(hwnd);
  state.image = LoadIconA(reinterpret_cast<HINSTANCE>(GetModuleHandleA(nullptr)),
                          MAKEINTRESOURCE(static_cast<WORD>(number)));
  state.imageType = IMAGE_ICON;
}

}  // namespace

LRESULT StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: LoadNamedIcon(hwnd); return 0;
    case WM_PAINT: return platform::ui::PaintStatic(hwnd);
    // HTTRANSPARENT hands the mouse to the window beneath, so a label without SS_NOTIFY gets no
    // clicks.
    case WM_NCHITTEST: return Notifies(hwnd) ? HTCLIENT : HTTRANSPARENT;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_LBUTTONDOWN:
      if (Notifies(hwnd)) platform::ui::NotifyParent(hwnd, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (Notifies(hwnd)) platform::ui::NotifyParent(hwnd, STN_DBLCLK);
      return 0;
    case STM_SETIMAGE: {
      StaticState& state = State(hwnd);
      const HANDLE previous = state.image;
      state.image = reinterpret_cast<HANDLE>(lParam);
      state.imageType = wParam;
      InvalidateRect(hwnd, nullptr, TRUE);
      // The replaced handle goes back to the caller and is not destroyed here.
      return reinterpret_cast<LRESULT>(previous);
    }
    case STM_GETIMAGE: return State(hwnd).imageType == wParam ? reinterpret_cast<LRESULT>(State(hwnd).image) : 0;
    case WM_SETFONT:
      State(hwnd).font = reinterpret_cast<HFONT>(wParam);
      if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(State(hwnd).font);
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_SETTEXT: {
      // The new text must be stored before the repaint, which reads it back from the window.
      const LRESULT result = DefWindowProcA(hwnd, message, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return result;
    }
    default: break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}
