#include "platform/ui/StaticControl.h"

#include "platform/ui/ControlPaint.h"
#include "platform/ui/ControlSupport.h"
#include "platform/ui/Message.h"
#include "platform/ui/Paint.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/WindowRecord.h"

namespace {

struct StaticState : platform::ui::CControlState {
  HFONT font = nullptr;
  HANDLE image = nullptr;
  WPARAM imageType = IMAGE_BITMAP;
};

StaticState& State(HWND hwnd) { return platform::ui::StateOf<StaticState>(hwnd); }
bool Notifies(HWND hwnd) { return (GetWindowLongA(hwnd, GWL_STYLE) & SS_NOTIFY) != 0; }

}  // namespace

LRESULT StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: return platform::ui::PaintStatic(hwnd);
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
      const LRESULT result = DefWindowProcA(hwnd, message, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return result;
    }
    default: break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}
