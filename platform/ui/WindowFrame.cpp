/*
 * Gives a window's frame its behaviour: it lays out the caption, tells which part of the frame a
 * point is on, paints the bar and its buttons, and acts on presses, system commands and the window
 * menu. A press on a side or button becomes a WM_SYSCOMMAND sent to the window, and
 * DefaultSysCommand holds the actions for that message. Sizing, moving and button presses share
 * one modal message loop, FollowMouse. Painting and hit testing both take their rectangles from
 * CaptionPartsOf, so what is drawn and what can be clicked stay the same. Window data is copied
 * out under the table's lock, which is released before messages are sent.
 */
#include "platform/ui/WindowFrame.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>

#include "platform/gdi/GdiDraw.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiText.h"
#include "platform/ui/ControlDrawing.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Icon.h"
#include "platform/ui/Input.h"
#include "platform/ui/MenuApi.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/Message.h"
#include "platform/ui/PresenterHooks.h"
#include "platform/ui/SysColors.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowInternals.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/WindowRecord.h"
#include "platform/ui/WindowTable.h"
#include "platform/win/Display.h"
#include "platform/win/Geometry.h"
#include "platform/win/Thread.h"

namespace platform::ui {

namespace {

// Gap between the buttons and the caption's edges, and between the close button and its neighbour;
// minimise and maximise touch each other.
constexpr LONG kButtonMargin = 2;
constexpr LONG kIconSize = 16;
constexpr LONG kCornerReach = 12;  // how far along a side its corner's hit area reaches
constexpr LONG kKeyStep = 8;       // an arrow key moves or sizes by this much

// A snapshot of a window's record, in coordinates relative to the window's own top left corner. So
// client.left is the width of the left frame, and client.top is the height of everything above the
// client area. Messages sent after the snapshot can make it outdated.
struct FrameFacts {
  DWORD style = 0;
  RECT window{};  // at (0, 0)
  RECT client{};
  bool minimised = false;
  bool maximised = false;
  bool child = false;
};

// The lock ends with this function, so callers can send messages without holding it. On an unknown
// window it returns false and leaves the facts as they were.
bool ReadFacts(HWND hwnd, FrameFacts& facts) {
  auto lock = CWindowTable::Instance().Lock();
  const WindowPtr window = CWindowTable::Instance().Find(hwnd);
  if (!window) return false;
  facts.style = window->style;
  facts.window = RECT{0, 0, window->Width(), window->Height()};
  facts.client = window->clientRect;
  facts.minimised = window->minimised;
  facts.maximised = window->maximised;
  facts.child = window->IsChild();
  return true;
}

// The right and bottom edges are outside, so rectangles that touch share no point and an empty
// rectangle contains none.
bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }
bool IsEmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Both the hit test and SC_SIZE ask this, so a window that shows no sizing sides cannot be sized
// from its menu either.
bool Sizable(const FrameFacts& facts) {
  return !facts.child && (facts.style & WS_THICKFRAME) && !facts.maximised && !facts.minimised;
}

// A corner reaches further along a side than the border is thick. With a border of 4, the point
// (5, 1) lies in the top strip within 12 of the left, giving HTTOPLEFT, while (100, 1) in a window
// 200 wide gives HTTOP. The left and right strips repeat the corner test, so (1, 8) is also
// HTTOPLEFT. Points further in than the border give HTNOWHERE.
LRESULT SideHit(const FrameFacts& facts, POINT local) {
  const LONG border = SizingFrameWidth();
  const LONG w = facts.window.right, h = facts.window.bottom;
  const bool nearLeft = local.x < kCornerReach, nearRight = local.x >= w - kCornerReach;
  const bool nearTop = local.y < kCornerReach, nearBottom = local.y >= h - kCornerReach;
  if (local.y < border) return nearLeft ? HTTOPLEFT : (nearRight ? HTTOPRIGHT : HTTOP);
  if (local.y >= h - border) return nearLeft ? HTBOTTOMLEFT : (nearRight ? HTBOTTOMRIGHT : HTBOTTOM);
  if (local.x < border) return nearTop ? HTTOPLEFT : (nearBottom ? HTBOTTOMLEFT : HTLEFT);
  if (local.x >= w - border) return nearTop ? HTTOPRIGHT : (nearBottom ? HTBOTTOMRIGHT : HTRIGHT);
  return HTNOWHERE;
}

// The edges a sizing edge code (WMSZ_*) moves.
struct Edges {
  bool left, top, right, bottom;
};
// A corner code sets two edges and a side code one, so ProposedRect can treat the four edges
// independently.
Edges EdgesOf(WPARAM edge) {
  return Edges{edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT,
               edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT,
               edge == WMSZ_RIGHT || edge == WMSZ_TOPRIGHT || edge == WMSZ_BOTTOMRIGHT,
               edge == WMSZ_BOTTOM || edge == WMSZ_BOTTOMLEFT || edge == WMSZ_BOTTOMRIGHT};
}

// The smallest window whose caption still holds its buttons and a piece of its title.
SIZE MinimumTrackSize(HWND hwnd) {
  const CaptionParts parts = CaptionPartsOf(hwnd);
  FrameFacts facts;
  ReadFacts(hwnd, facts);
  // The left frame's width also stands for the right and bottom ones in the sums below.
  const LONG frame = facts.client.left;
  // The buttons' room runs from the leftmost button to the bar's right end. With 18-pixel buttons
  // that is 2 + 18 + 2 + 18 + 18 = 58 when minimise is there. A frame of 4 then gives a width of 8
  // + 58 + 32 + 4 = 102.
  const LONG buttons = IsEmptyRect(parts.minimise) ? (parts.bar.right - parts.close.left) : (parts.bar.right - parts.minimise.left);
  const LONG width = 2 * frame + std::max<LONG>(buttons, 0) + 2 * kIconSize + 2 * kButtonMargin;
  const LONG height = facts.client.top + frame;
  return SIZE{width, height};
}

// The rectangle a sizing drag proposes: the moved edges follow the mouse, never closer to
// the opposite edge than the minimum; edge 0 moves the whole window.
RECT ProposedRect(WPARAM edge, const RECT& start, POINT delta, SIZE minimum) {
  RECT r = start;
  if (edge == 0) {
    OffsetRect(&r, delta.x, delta.y);
    return r;
  }
  // Only the dragged edge is limited, so the opposite one stays put. With left 100, right 300 and
  // a minimum width of 120, dragging the left edge by 150 gives min(250, 180) = 180, and the right
  // edge remains at 300.
  const Edges edges = EdgesOf(edge);
  if (edges.left) r.left = std::min(start.left + delta.x, start.right - minimum.cx);
  if (edges.right) r.right = std::max(start.right + delta.x, start.left + minimum.cx);
  if (edges.top) r.top = std::min(start.top + delta.y, start.bottom - minimum.cy);
  if (edges.bottom) r.bottom = std::max(start.bottom + delta.y, start.top + minimum.cy);
  return r;
}

// Edge 0, the moving loop, falls to the default and gets the four-way cursor.
LPCSTR SizeCursorOf(WPARAM edge) {
  switch (edge) {
    case WMSZ_LEFT:
    case WMSZ_RIGHT: return IDC_SIZEWE;
    case WMSZ_TOP:
    case WMSZ_BOTTOM: return IDC_SIZENS;
    case WMSZ_TOPLEFT:
    case WMSZ_BOTTOMRIGHT: return IDC_SIZENWSE;
    case WMSZ_TOPRIGHT:
    case WMSZ_BOTTOMLEFT: return IDC_SIZENESW;
    default: return IDC_SIZEALL;
  }
}

bool IsMouseMove(UINT message) { return message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE; }
bool IsLeftButton(UINT message) {
  return message == WM_LBUTTONUP || message == WM_NCLBUTTONUP || message == WM_LBUTTONDOWN ||
         message == WM_NCLBUTTONDOWN;
}

// kDone means the result counts, kCancelled that Escape was pressed. On kGone the callers stop at
// once and send the window nothing more.
enum class LoopEnd { kDone, kCancelled, kGone };

// Runs the thread's messages with the mouse captured until the left button goes up or down
// (or Enter is pressed), or Escape cancels. Mouse moves (their screen point) and arrow keys
// (a point moved by kKeyStep) go to `follow`; other input is swallowed, everything else is
// dispatched. A WM_QUIT that arrives is posted again for the loop outside. `last` is where
// the mouse (or the keys' point) was at the end.
LoopEnd FollowMouse(HWND hwnd, POINT start, const std::function<void(POINT)>& follow, POINT* last = nullptr) {
  SetCapture(hwnd);
  POINT point = start;
  // Stays kGone unless a button or key ends the loop, so leaving it through WM_QUIT or the
  // window's destruction is reported that way.
  LoopEnd end = LoopEnd::kGone;
  MSG message{};
  while (IsWindow(hwnd)) {
    const BOOL got = GetMessageA(&message, nullptr, 0, 0);
    if (got <= 0) {
      if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (IsMouseMove(message.message)) {
      point = message.pt;
      follow(point);
      continue;
    }
    if (IsLeftButton(message.message)) {
      // The drag ends where the button went up, even when the display's last move before it
      // was lost (the mouse beyond every window for a moment).
      const bool release = message.message == WM_LBUTTONUP || message.message == WM_NCLBUTTONUP;
      // Must be worked out before the next line overwrites the previous point.
      const bool moved = message.pt.x != point.x || message.pt.y != point.y;
      point = message.pt;
      if (release && moved) follow(point);
      end = LoopEnd::kDone;
      break;
    }
    if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) {
      const WPARAM key = message.wParam;
      if (key == VK_ESCAPE || key == VK_RETURN) {
        end = key == VK_ESCAPE ? LoopEnd::kCancelled : LoopEnd::kDone;
        break;
      }
      // The keys shift only the followed point, not the mouse pointer, so the next real mouse move
      // replaces the shifted point with the pointer's position.
      if (key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) {
        point.x += key == VK_LEFT ? -kKeyStep : (key == VK_RIGHT ? kKeyStep : 0);
        point.y += key == VK_UP ? -kKeyStep : (key == VK_DOWN ? kKeyStep : 0);
        follow(point);
      }
      continue;
    }
    // Moves, left buttons and key presses were handled above; this drops the rest, such as key
    // releases, characters, the wheel and other buttons, so they do not reach a window during the
    // drag. Paint and timer messages still go through.
    if ((message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST) ||
        (message.message >= WM_MOUSEFIRST && message.message <= WM_MOUSELAST) ||
        (message.message >= WM_NCMOUSEMOVE && message.message <= WM_NCMBUTTONUP))
      continue;
    DispatchMessageA(&message);
  }
  // A handler run by the loop may have given the capture to another window, which then keeps it.
  if (GetCapture() == hwnd) ReleaseCapture();
  if (last) *last = point;
  // A handler may have destroyed the window even though the loop ended normally, so that is
  // checked once more.
  return IsWindow(hwnd) ? end : LoopEnd::kGone;
}

// The sizing (or, for edge 0, moving) loop: WM_ENTERSIZEMOVE, for each move WM_SIZING (or
// WM_MOVING) with the proposed rectangle and the handler's answer applied, WM_EXITSIZEMOVE.
// Escape puts the window back where it was.
void RunSizeMoveLoop(HWND hwnd, WPARAM edge, POINT start) {
  RECT original{};
  if (!GetWindowRect(hwnd, &original)) return;
  // Measured once before the loop, so the same minimum holds for the whole drag.
  const SIZE minimum = MinimumTrackSize(hwnd);
  const HCURSOR sizeCursor = LoadCursorA(nullptr, SizeCursorOf(edge));
  SendMessageA(hwnd, WM_ENTERSIZEMOVE, 0, 0);
  SetCursor(sizeCursor);
  const LoopEnd end = FollowMouse(hwnd, start, [&](POINT point) {
    // The offset is taken from the starting point and applied to the original rectangle, not to
    // the last one. From a start at (500, 300), a mouse at (530, 310) gives (30, 10), whatever a
    // handler did to earlier proposals; limits therefore do not add up into a drift between mouse
    // and edge.
    RECT proposed = ProposedRect(edge, original, POINT{point.x - start.x, point.y - start.y}, minimum);
    // The handler may rewrite the rectangle through the pointer, so this has to be sent before
    // SetWindowPos uses it. The pointer is to a local and is valid only during the call.
    SendMessageA(hwnd, edge ? WM_SIZING : WM_MOVING, edge, reinterpret_cast<LPARAM>(&proposed));
    SetWindowPos(hwnd, nullptr, proposed.left, proposed.top, proposed.right - proposed.left,
                 proposed.bottom - proposed.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // Set again after each step, because handlers run by the calls above may have chosen another
    // cursor.
    SetCursor(sizeCursor);
  });
  // A cancelled drag is put back before WM_EXITSIZEMOVE, so the handler of that message already
  // finds the final rectangle.
  if (end == LoopEnd::kGone) return;
  if (end == LoopEnd::kCancelled)
    SetWindowPos(hwnd, nullptr, original.left, original.top, original.right - original.left,
                 original.bottom - original.top, SWP_NOZORDER | SWP_NOACTIVATE);
  SendMessageA(hwnd, WM_EXITSIZEMOVE, 0, 0);
}

// CaptionPartsOf lays out minimise and maximise together if the style has either box. The one
// whose style bit is missing is painted grey here and ignores presses.
bool ButtonEnabled(const FrameFacts& facts, LRESULT hitCode) {
  if (hitCode == HTMINBUTTON) return (facts.style & WS_MINIMIZEBOX) != 0;
  if (hitCode == HTMAXBUTTON) return (facts.style & WS_MAXIMIZEBOX) != 0;
  return true;
}

// The same button undoes its own state: maximise on a maximised window, or minimise on a minimised
// one, sends SC_RESTORE.
WPARAM CommandOfButton(const FrameFacts& facts, LRESULT hitCode) {
  if (hitCode == HTMINBUTTON) return facts.minimised ? SC_RESTORE : SC_MINIMIZE;
  if (hitCode == HTMAXBUTTON) return facts.maximised ? SC_RESTORE : SC_MAXIMIZE;
  return SC_CLOSE;
}

// For a maximised window with both boxes this leaves Restore and Minimise enabled and greys Move,
// Size and Maximise. Close is not in the table and keeps its state.
void GreyWindowMenu(HMENU menu, const FrameFacts& facts) {
  const bool normal = !facts.minimised && !facts.maximised;
  const struct {
    UINT command;
    bool enabled;
  } items[] = {
      {SC_RESTORE, !normal},
      {SC_MOVE, !facts.maximised},
      {SC_SIZE, normal && (facts.style & WS_THICKFRAME)},
      {SC_MINIMIZE, !facts.minimised && (facts.style & WS_MINIMIZEBOX)},
      {SC_MAXIMIZE, !facts.maximised && (facts.style & WS_MAXIMIZEBOX)},
  };
  for (const auto& item : items)
    EnableMenuItem(menu, item.command, MF_BYCOMMAND | (item.enabled ? MF_ENABLED : MF_GRAYED));
}

void DrawGlyphLine(HDC dc, int x1, int y1, int x2, int y2) {
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
}

// The glyph is inset by 5 pixels on each side, so an 18-pixel button has an 8-pixel glyph, from 5
// to 13. The maximised flag matters only for HTMAXBUTTON, where it selects the restore glyph; a
// code that is neither minimise nor maximise gets the close cross.
void PaintButton(HDC dc, const RECT& r, LRESULT hitCode, bool enabled, bool maximised) {
  if (IsEmptyRect(r)) return;
  FillSolid(dc, r, GetSysColor(COLOR_BTNFACE));
  FrameSolid(dc, r, GetSysColor(COLOR_BTNSHADOW));
  const COLORREF ink = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
  const LONG l = r.left + 5, t = r.top + 5, right = r.right - 5, b = r.bottom - 5;
  if (hitCode == HTMINBUTTON) {
    FillSolid(dc, RECT{l, b - 2, right, b}, ink);
    return;
  }
  if (hitCode == HTMAXBUTTON && !maximised) {
    FrameSolid(dc, RECT{l, t, right, b}, ink);
    FillSolid(dc, RECT{l, t, right, t + 2}, ink);
    return;
  }
  if (hitCode == HTMAXBUTTON) {  // restore: two windows, one behind the other
    FrameSolid(dc, RECT{l + 3, t, right, b - 3}, ink);
    // Filling the front window with the button's face covers the part of the rear outline that
    // lies behind it, so this must come between the two outlines.
    FillSolid(dc, RECT{l, t + 3, right - 3, b}, GetSysColor(COLOR_BTNFACE));
    FrameSolid(dc, RECT{l, t + 3, right - 3, b}, ink);
    FillSolid(dc, RECT{l, t + 3, right - 3, t + 5}, ink);
    return;
  }
  const HPEN pen = CreatePen(PS_SOLID, 2, ink);
  const HGDIOBJ previous = SelectObject(dc, pen);
  DrawGlyphLine(dc, l, t, right, b);
  DrawGlyphLine(dc, l, b, right, t);
  // The old pen goes back first, since a pen still selected into a DC must not be deleted.
  SelectObject(dc, previous);
  DeleteObject(pen);
}

}  // namespace

// Rectangles are relative to the window's corner, and parts that are not shown stay empty.
// WS_CAPTION is made of two bits, so the whole mask is compared; a window with only a border has
// no caption.
CaptionParts CaptionPartsOf(HWND hwnd) {
  CaptionParts parts;
  FrameFacts facts;
  // A child with a caption of its own (the window of a document in the main window) shows it
  // as a top-level window does.
  if (!ReadFacts(hwnd, facts) || (facts.style & WS_CAPTION) != WS_CAPTION) return parts;
  // The bar is placed from the client area upwards, with the menu bar between them. With
  // client.top 46, a menu bar of 20 and a caption of 22, the bar runs from 26 - 22 = 4 to 26.
  const LONG bottom = facts.client.top - MenuBarHeight(MenuBarOf(hwnd));
  parts.bar = RECT{facts.client.left, bottom - GetSystemMetrics(SM_CYCAPTION), facts.client.right, bottom};
  if (!(facts.style & WS_SYSMENU)) return parts;
  // Buttons are square and placed from the right. With a bar 22 high ending at x = 396, the size
  // is 22 - 4 = 18: close spans 376 to 394, maximise 356 to 374 and minimise 338 to 356.
  const LONG size = parts.bar.bottom - parts.bar.top - 2 * kButtonMargin;
  const LONG top = parts.bar.top + kButtonMargin;
  LONG x = parts.bar.right - kButtonMargin;
  parts.close = RECT{x - size, top, x, top + size};
  x = parts.close.left - kButtonMargin;
  if (facts.style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) {
    parts.maximise = RECT{x - size, top, x, top + size};
    parts.minimise = RECT{parts.maximise.left - size, top, parts.maximise.left, top + size};
  }
  if (CaptionIcon(hwnd)) {
    const LONG iconTop = parts.bar.top + (parts.bar.bottom - parts.bar.top - kIconSize) / 2;
    parts.icon = RECT{parts.bar.left + kButtonMargin + 1, iconTop, parts.bar.left + kButtonMargin + 1 + kIconSize,
                      iconTop + kIconSize};
  }
  return parts;
}

// Takes a screen point. A child without a full caption has no frame parts here. The bare caption
// bar has no code of its own, so a point on it gives HTNOWHERE unless it falls on a sizing side.
LRESULT FrameHitTest(HWND hwnd, POINT screen) {
  FrameFacts facts;
  RECT outer{};
  if (!ReadFacts(hwnd, facts) || (facts.child && (facts.style & WS_CAPTION) != WS_CAPTION) ||
      !GetWindowRect(hwnd, &outer))
    return HTNOWHERE;
  const POINT local{screen.x - outer.left, screen.y - outer.top};
  if (!Inside(facts.window, local)) return HTNOWHERE;
  const CaptionParts parts = CaptionPartsOf(hwnd);
  // Buttons and icon are tried before the sides, because a corner's reach of 12 pixels along a
  // side can overlap them.
  if (Inside(parts.close, local)) return HTCLOSE;
  if (Inside(parts.maximise, local)) return HTMAXBUTTON;
  if (Inside(parts.minimise, local)) return HTMINBUTTON;
  if (Inside(parts.icon, local)) return HTSYSMENU;
  return Sizable(facts) ? SideHit(facts, local) : HTNOWHERE;
}

void PaintCaption(HWND hwnd, HDC dc, bool active) {
  FrameFacts facts;
  if (!ReadFacts(hwnd, facts)) return;
  const CaptionParts parts = CaptionPartsOf(hwnd);
  if (IsEmptyRect(parts.bar)) return;
  FillSolid(dc, parts.bar, GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
  if (!IsEmptyRect(parts.icon))
    DrawIconEx(dc, parts.icon.left, parts.icon.top, CaptionIcon(hwnd), kIconSize, kIconSize, 0, nullptr, DI_NORMAL);
  const HGDIOBJ previous = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
  const LONG textLeft = IsEmptyRect(parts.icon) ? parts.bar.left + 8 : parts.icon.right + 6;
  // The title ends 4 pixels before the leftmost button. Checking minimise and close is enough, as
  // maximise always lies between them. With minimise at 338 the text ends at 334; with close alone
  // at 376 it ends at 372; without buttons it stops 8 pixels before the bar's end.
  LONG textRight = parts.bar.right - 8;
  for (const RECT* button : {&parts.minimise, &parts.close})
    if (!IsEmptyRect(*button)) textRight = std::min(textRight, button->left - 4);
  RECT text{textLeft, parts.bar.top, textRight, parts.bar.bottom};
  const std::string title = WindowTextOf(hwnd);
  DrawTextA(dc, title.c_str(), static_cast<int>(title.size()), &text,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  SelectObject(dc, previous);
  PaintButton(dc, parts.minimise, HTMINBUTTON, ButtonEnabled(facts, HTMINBUTTON), false);
  PaintButton(dc, parts.maximise, HTMAXBUTTON, ButtonEnabled(facts, HTMAXBUTTON), facts.maximised);
  PaintButton(dc, parts.close, HTCLOSE, true, false);
}

void DefaultSysCommand(HWND hwnd, WPARAM command, LPARAM lParam) {
  // The halves are read as signed, since screen coordinates can be negative left of or above the
  // primary display: 0xFFF6 means -10, not 65526.
  const POINT point{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
  // The low four bits are not part of the command; for SC_SIZE they carry the edge being dragged.
  switch (command & 0xFFF0) {
    case SC_CLOSE: SendMessageA(hwnd, WM_CLOSE, 0, 0); break;
    case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
    case SC_MAXIMIZE: ShowWindow(hwnd, SW_SHOWMAXIMIZED); break;
    case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
    case SC_SIZE: {
      FrameFacts facts;
      if (!ReadFacts(hwnd, facts) || !Sizable(facts)) break;
      // From the window menu (no edge) the keys size it by its bottom right corner.
      const WPARAM edge = (command & 0x000F) ? (command & 0x000F) : WMSZ_BOTTOMRIGHT;
      // With an edge, the drag starts at the press point carried in lParam. Without one, it starts
      // at the cursor's present position, as the menu's point says nothing about the mouse.
      RunSizeMoveLoop(hwnd, edge, (command & 0x000F) ? point : CurrentCursorPosition());
      break;
    }
    case SC_MOVE: {
      FrameFacts facts;
      // The style need not allow sizing for a move, but maximised windows and children are
      // refused.
      if (!ReadFacts(hwnd, facts) || facts.maximised || facts.child) break;
      RunSizeMoveLoop(hwnd, 0, CurrentCursorPosition());
      break;
    }
    // A character in lParam opens the matching menu; without one, the root window's menu bar is
    // selected.
    case SC_KEYMENU:
      if (lParam)
        SystemCharacter(hwnd, static_cast<UINT>(lParam));
      else
        SelectMenuBar(GetAncestor(hwnd, GA_ROOT));
      break;
    default: break;
  }
}

// Returns true when the press has been dealt with, even if nothing came of it, and false for codes
// it does not handle, such as HTCAPTION.
bool PressOnFrame(HWND hwnd, LRESULT hitCode, POINT screen) {
  if (hitCode >= HTLEFT && hitCode <= HTBOTTOMRIGHT) {
    // The side hit codes and the WMSZ_* codes run in the same order, from 10 and from 1.
    // HTTOPLEFT, 13, becomes 13 - 10 + 1 = 4, which is WMSZ_TOPLEFT.
    SendMessageA(hwnd, WM_SYSCOMMAND, SC_SIZE + static_cast<WPARAM>(hitCode - HTLEFT + 1),
                 MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
    return true;
  }
  if (hitCode == HTSYSMENU) {
    OpenWindowMenu(hwnd);
    return true;
  }
  if (hitCode != HTCLOSE && hitCode != HTMINBUTTON && hitCode != HTMAXBUTTON) return false;
  FrameFacts facts;
  // A press on a greyed button is swallowed rather than passed on.
  if (!ReadFacts(hwnd, facts) || !ButtonEnabled(facts, hitCode)) return true;
  // The button acts when the mouse goes up over it again, as a push button does.
  POINT up = screen;
  const LoopEnd end = FollowMouse(hwnd, screen, [](POINT) {}, &up);
  // Letting go elsewhere, pressing Escape or losing the window sends no command. The hit test runs
  // afresh at the release point.
  if (end != LoopEnd::kDone || FrameHitTest(hwnd, up) != hitCode) return true;
  SendMessageA(hwnd, WM_SYSCOMMAND, CommandOfButton(facts, hitCode),
               MAKELPARAM(static_cast<WORD>(up.x), static_cast<WORD>(up.y)));
  return true;
}

// Only the caption of a top-level window with a maximise box reacts; anything else returns false
// and is left to the caller.
bool DoubleClickOnFrame(HWND hwnd, LRESULT hitCode) {
  FrameFacts facts;
  if (hitCode != HTCAPTION || !ReadFacts(hwnd, facts) || facts.child || !(facts.style & WS_MAXIMIZEBOX)) return false;
  SendMessageA(hwnd, WM_SYSCOMMAND, facts.maximised ? SC_RESTORE : SC_MAXIMIZE, 0);
  return true;
}

// Works on the root window, so a character typed in a child reaches the main window's menus. Space
// stands for the window menu; other characters are looked up among the menu bar's mnemonics. False
// means that nothing was opened.
bool SystemCharacter(HWND hwnd, UINT character) {
  const HWND root = GetAncestor(hwnd, GA_ROOT);
  if (!root) return false;
  if (character == ' ') {
    if (!(GetWindowLongA(root, GWL_STYLE) & WS_SYSMENU)) return false;
    OpenWindowMenu(root);
    return true;
  }
  const HMENU bar = MenuBarOf(root);
  const int item = bar ? MnemonicItem(bar, character) : -1;
  if (item < 0) return false;
  OpenMenuBarItem(root, static_cast<UINT>(item), true);
  return true;
}

void OpenWindowMenu(HWND hwnd) {
  const HMENU menu = GetSystemMenu(hwnd, FALSE);
  FrameFacts facts;
  if (!menu || !ReadFacts(hwnd, facts)) return;
  // The states are set before the two messages go out, so a handler can still change them before
  // the menu shows.
  GreyWindowMenu(menu, facts);
  SendMessageA(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
  // The TRUE in the high word tells the handler that this popup is the window menu.
  SendMessageA(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, TRUE));
  RECT outer{};
  GetWindowRect(hwnd, &outer);
  const CaptionParts parts = CaptionPartsOf(hwnd);
  const POINT at{outer.left + parts.bar.left, outer.top + parts.bar.bottom};
  // TPM_RETURNCMD makes the choice come back as the result, 0 if the menu was dismissed, so it can
  // be sent on as WM_SYSCOMMAND. A chosen SC_SIZE carries no edge bits and so takes the bottom
  // right corner.
  const UINT chosen = static_cast<UINT>(
      TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, hwnd, nullptr));
  if (chosen && IsWindow(hwnd))
    SendMessageA(hwnd, WM_SYSCOMMAND, chosen, MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
}

// The smallest size is what the layer's own sizing drag leaves when dragged to nothing: the
// caption's minimum, then the window's WM_SIZING answer (a frame keeps a larger minimum of its
// own there). A window of another thread is not asked: its thread may be waiting for this one.
bool SizingLimits(HWND hwnd, SIZE& smallest, SIZE& largest) {
  FrameFacts facts;
  if (!ReadFacts(hwnd, facts) || facts.child || !(facts.style & WS_THICKFRAME)) return false;
  const SIZE track = MinimumTrackSize(hwnd);
  // Starting at (0, 0) makes the right and bottom edges equal to the width and height.
  RECT asked{0, 0, track.cx, track.cy};
  if (GetWindowThreadProcessId(hwnd, nullptr) == GetCurrentThreadId())
    SendMessageA(hwnd, WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&asked));
  // The handler can raise the minimum but not lower it. For a track width of 102, an answer 320
  // wide gives 320, while one 80 wide still gives 102.
  smallest = SIZE{std::max(asked.right - asked.left, track.cx), std::max(asked.bottom - asked.top, track.cy)};
  largest = SIZE{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  return true;
}

}  // namespace platform::ui
