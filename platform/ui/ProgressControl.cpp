/*
 * Implements the progress bar as a window procedure over a per-window ProgressState. Messages that
 * change the range or position hold the position inside the range and invalidate the window;
 * WM_PAINT later turns the position into a filled width. Setters answer with the value they
 * replace.
 */
#include "platform/ui/ProgressControl.h"

#include <algorithm>

#include "platform/gdi/GdiDraw.h"
#include "platform/ui/ControlDrawing.h"
#include "platform/ui/ControlSupport.h"
#include "platform/ui/Message.h"
#include "platform/ui/Paint.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/WindowRecord.h"

namespace {

// The track behind the bar, a shade lighter than a button's face.
constexpr COLORREF kTrack = RGB(230, 230, 230);

struct ProgressState : platform::ui::CControlState {
  int low = 0;
  int high = 100;
  int position = 0;
  int step = 10;
};

ProgressState& State(HWND hwnd) { return platform::ui::StateOf<ProgressState>(hwnd); }

// Positions outside the range are held to it, as the bar can show nothing else.
int Clamp(const ProgressState& state, int position) {
  // An empty or reversed range yields low; std::clamp is undefined when its lower bound exceeds
  // the upper.
  if (state.high <= state.low) return state.low;
  return std::clamp(position, state.low, state.high);
}

// Every change of the position answers with the position before it.
LRESULT MoveTo(HWND hwnd, int position) {
  ProgressState& state = State(hwnd);
  const int previous = state.position;
  state.position = Clamp(state, position);
  if (state.position != previous) InvalidateRect(hwnd, nullptr, FALSE);
  return previous;
}

LRESULT SetRange(HWND hwnd, int low, int high) {
  ProgressState& state = State(hwnd);
  // Packs the old bounds into 16 bits each, so 0 to 100 answers 0x00640000; bounds set by
  // PBM_SETRANGE32 beyond 16 bits lose their upper part here.
  const LRESULT previous = MAKELONG(static_cast<WORD>(state.low), static_cast<WORD>(state.high));
  state.low = low;
  state.high = high;
  // A narrower range may leave the old position outside, so it is held again before painting.
  state.position = Clamp(state, state.position);
  InvalidateRect(hwnd, nullptr, FALSE);
  return previous;
}

// The width of the filled part of a bar `width` pixels wide.
int FilledWidth(const ProgressState& state, int width) {
  if (state.high <= state.low || width <= 0) return 0;
  // Widened to 64 bits before multiplying; the division rounds down, so position 5 of 0 to 10 in
  // 99 pixels fills 495 / 10 = 49.
  const long long done = static_cast<long long>(state.position - state.low) * width;
  return static_cast<int>(done / (state.high - state.low));
}

LRESULT Paint(HWND hwnd) {
  PAINTSTRUCT paint{};
  const HDC dc = BeginPaint(hwnd, &paint);
  if (!dc) return 0;
  RECT client{};
  GetClientRect(hwnd, &client);
  platform::ui::FillSolid(dc, client, kTrack);
  platform::ui::FrameSolid(dc, client, platform::ui::kControlBorder);
  RECT inside{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
  RECT filled = inside;
  filled.right = inside.left + FilledWidth(State(hwnd), inside.right - inside.left);
  if (filled.right > filled.left) platform::ui::FillSolid(dc, filled, platform::ui::kAccent);
  EndPaint(hwnd, &paint);
  return 0;
}

}  // namespace

LRESULT ProgressWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: return Paint(hwnd);
    // Paint covers the whole client area, so reporting the background as erased avoids drawing it
    // twice.
    case WM_ERASEBKGND: return 1;
    // Lets the mouse through; Render.cpp also asks this and therefore paints the bar before its
    // opaque siblings.
    case WM_NCHITTEST: return HTTRANSPARENT;
    case PBM_SETRANGE: return SetRange(hwnd, LOWORD(lParam), HIWORD(lParam));
    case PBM_SETRANGE32: return SetRange(hwnd, static_cast<int>(wParam), static_cast<int>(lParam));
    case PBM_GETRANGE: {
      const ProgressState& state = State(hwnd);
      if (auto* range = reinterpret_cast<PBRANGE*>(lParam)) *range = PBRANGE{state.low, state.high};
      return wParam ? state.low : state.high;
    }
    case PBM_SETPOS: return MoveTo(hwnd, static_cast<int>(wParam));
    case PBM_DELTAPOS: return MoveTo(hwnd, State(hwnd).position + static_cast<int>(wParam));
    case PBM_SETSTEP: {
      const int previous = State(hwnd).step;
      State(hwnd).step = static_cast<int>(wParam);
      return previous;
    }
    case PBM_STEPIT: {
      // Stepping past the end starts again from the beginning of the range.
      ProgressState& state = State(hwnd);
      int next = state.position + state.step;
      // From 95 in 0 to 100 a step of 10 gives 105 and lands on 5; reaching 100 exactly does not
      // wrap.
      if (next > state.high) next = state.low + (next - state.high);
      return MoveTo(hwnd, next);
    }
    case PBM_GETPOS: return State(hwnd).position;
    default: break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}
