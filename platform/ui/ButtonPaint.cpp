/*
 * Paints the button controls: push buttons, check boxes, radio buttons, group boxes and
 * owner-drawn ones. PaintButton gathers the window's style, state, text and client rectangle into
 * one ButtonFacts, selects the control's font and passes both to DrawButton, which chooses the
 * drawing routine by type. The routines draw from those facts in back-to-front order, so a focus
 * frame comes after the label it surrounds. A routine that selects its own pen or brush puts the
 * old one back before deleting it, since GDI objects must not be deleted while selected.
 */
#include <algorithm>

#include "platform/gdi/GdiDraw.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiText.h"
#include "platform/ui/ButtonControl.h"
#include "platform/ui/ControlDrawing.h"
#include "platform/ui/ControlPaint.h"
#include "platform/ui/Message.h"
#include "platform/ui/Paint.h"
#include "platform/ui/SysColors.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowMessages.h"

namespace {

using namespace platform::ui;

constexpr int kMarkSize = 13;  // the check box's square and the radio button's circle

// A snapshot taken once per paint, so that all routines agree on what they draw. `type` is `style`
// cut down to its type bits, and `state` holds the BST_ flags from BM_GETSTATE.
struct ButtonFacts {
  HWND hwnd;
  DWORD style;
  DWORD type;
  LRESULT state;
  bool enabled;
  std::string text;
  RECT client;
};

// An enabled label keeps whatever text colour the DC already has, which lets the parent's choice
// from the colour request stand; only a disabled one overrides it. `rect` is a copy because
// DrawTextA takes a pointer it may write through.
void DrawLabel(HDC dc, const ButtonFacts& facts, RECT rect, UINT format) {
  SetBkMode(dc, TRANSPARENT);
  if (!facts.enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  DrawTextA(dc, facts.text.c_str(), static_cast<int>(facts.text.size()), &rect, format);
}

void DrawPushButton(HDC dc, const ButtonFacts& facts) {
  const bool pressed = (facts.state & BST_PUSHED) != 0;
  const bool isDefault = facts.type == BS_DEFPUSHBUTTON;
  FillSolid(dc, facts.client, pressed ? kButtonPressed : kButtonFace);
  // The condition groups as (isDefault || pressed), so either one gives the accent border. The
  // disabled colour on the next line wins over both, but a disabled default button still keeps its
  // 2-pixel width.
  COLORREF border = isDefault || pressed ? kAccent : RGB(173, 173, 173);
  if (!facts.enabled) border = kControlBorderDisabled;
  FrameSolid(dc, facts.client, border, isDefault ? 2 : 1);
  RECT text = facts.client;
  // A pressed label moves one pixel right and down at an unchanged size, which makes the button
  // look pushed in.
  if (pressed) text = RECT{text.left + 1, text.top + 1, text.right + 1, text.bottom + 1};
  DrawLabel(dc, facts, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (facts.state & BST_FOCUS) {
    const RECT focus{facts.client.left + 3, facts.client.top + 3, facts.client.right - 3, facts.client.bottom - 3};
    FrameSolid(dc, focus, RGB(100, 100, 100));
  }
}

// Called only when some check bit is set. The offsets below are fixed for a 13-pixel box and do
// not scale, so a change of kMarkSize needs them changed too.
void DrawCheckMark(HDC dc, const RECT& box, bool radio, WPARAM check) {
  const COLORREF mark = kAccent;
  if (radio) {
    const HBRUSH brush = CreateSolidBrush(mark);
    const HGDIOBJ oldBrush = SelectObject(dc, brush);
    const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    // For a box at 0,0 the dot's bounds run from 3 to 11 both ways. The null pen leaves it without
    // an outline, so only the brush colours it.
    Ellipse(dc, box.left + 3, box.top + 3, box.right - 2, box.bottom - 2);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
    return;
  }
  // A radio button has already returned above, so the filled square for the third state belongs to
  // check boxes alone.
  if (check == BST_INDETERMINATE) {
    FillSolid(dc, RECT{box.left + 3, box.top + 3, box.right - 3, box.bottom - 3}, mark);
    return;
  }
  const HPEN pen = CreatePen(PS_SOLID, 2, mark);
  const HGDIOBJ oldPen = SelectObject(dc, pen);
  // The tick is one stroke of two segments: in a box at 0,0 it goes from 3,6 down to 5,9 and up to
  // 10,3.
  MoveToEx(dc, box.left + 3, box.top + 6, nullptr);
  LineTo(dc, box.left + 5, box.top + 9);
  LineTo(dc, box.left + 10, box.top + 3);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

// The keys' place on a check box or radio button: a dotted frame round its label (round
// its mark when it has none), so that Space never acts on a control nobody sees chosen.
void DrawFocusFrame(HDC dc, const ButtonFacts& facts, const RECT& label, const RECT& box) {
  RECT around = box;
  if (!facts.text.empty()) {
    // DT_CALCRECT makes DrawTextA measure instead of draw and writes the result into the
    // rectangle, so it works on a copy and `label` keeps the room available.
    RECT measured = label;
    DrawTextA(dc, facts.text.c_str(), static_cast<int>(facts.text.size()), &measured, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
    const LONG height = measured.bottom - measured.top;
    // Centres the measured height as DT_VCENTER does for the label itself: a label from 0 to 20
    // with text 14 high gives a frame from 3 to 17.
    const LONG top = (label.top + label.bottom - height) / 2;
    // Text wider than its room is framed only as far as the room goes.
    const LONG width = std::min(measured.right - measured.left, label.right - label.left);
    around = RECT{label.left, top, label.left + width, top + height};
  }
  // Two pixels of air at the sides and one above and below, held inside the client area so that no
  // edge of the frame is clipped away.
  around = RECT{std::max(around.left - 2, facts.client.left), std::max(around.top - 1, facts.client.top),
                std::min(around.right + 2, facts.client.right), std::min(around.bottom + 1, facts.client.bottom)};
  const HPEN pen = CreatePen(PS_DOT, 1, RGB(60, 60, 60));
  const HGDIOBJ oldPen = SelectObject(dc, pen);
  // Rectangle also fills its inside; the null brush keeps it from painting over the label drawn
  // before.
  const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, around.left, around.top, around.right, around.bottom);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

void DrawCheckable(HDC dc, const ButtonFacts& facts, bool radio) {
  const LONG middle = (facts.client.top + facts.client.bottom) / 2;
  const bool leftText = (facts.style & BS_LEFTTEXT) != 0;
  const LONG boxLeft = leftText ? facts.client.right - kMarkSize : facts.client.left;
  // The halved size rounds down to 6, so the bottom is computed from the top plus the full size to
  // keep the box 13 high: a client height of 20 gives middle 10 and a box from 4 to 17.
  const RECT box{boxLeft, middle - kMarkSize / 2, boxLeft + kMarkSize, middle - kMarkSize / 2 + kMarkSize};
  const COLORREF border = facts.enabled ? RGB(51, 51, 51) : kControlBorderDisabled;
  if (radio) {
    const HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    const HPEN pen = CreatePen(PS_SOLID, 1, border);
    const HGDIOBJ oldBrush = SelectObject(dc, brush);
    const HGDIOBJ oldPen = SelectObject(dc, pen);
    Ellipse(dc, box.left, box.top, box.right, box.bottom);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
  } else {
    FillSolid(dc, box, GetSysColor(COLOR_WINDOW));
    FrameSolid(dc, box, border);
  }
  // The state also carries the pushed and focus flags; without the mask a focused but unchecked
  // box would get a mark.
  const WPARAM check = static_cast<WPARAM>(facts.state & (BST_CHECKED | BST_INDETERMINATE));
  if (check) DrawCheckMark(dc, box, radio, check);
  RECT text = facts.client;
  if (leftText)
    text.right = box.left - 4;
  else
    text.left = box.right + 4;
  DrawLabel(dc, facts, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  if (facts.state & BST_FOCUS) DrawFocusFrame(dc, facts, text, box);
}

void DrawGroupBox(HDC dc, const ButtonFacts& facts) {
  SIZE extent{};
  GetTextExtentPoint32A(dc, facts.text.c_str(), static_cast<int>(facts.text.size()), &extent);
  RECT frame = facts.client;
  // The top line is lowered by half the caption's height so that it runs through the middle of the
  // text: a caption 16 high puts it 8 pixels down.
  frame.top += extent.cy / 2;
  FrameSolid(dc, frame, RGB(220, 220, 220));
  if (facts.text.empty()) return;
  // The caption sits in a gap cut into the top line.
  RECT caption{facts.client.left + 6, facts.client.top, facts.client.left + 6 + extent.cx + 4,
               facts.client.top + extent.cy};
  // The gap is filled with the brush the parent gives for static text, which hides the line behind
  // the caption. The extra 4 pixels of width leave 2 on each side of the text.
  const HBRUSH brush = AskControlColors(facts.hwnd, dc, WM_CTLCOLORSTATIC);
  FillRect(dc, &caption, brush);
  caption.left += 2;
  DrawLabel(dc, facts, caption, DT_LEFT | DT_TOP | DT_SINGLELINE);
}

// The item lives on this stack frame, which is enough because SendMessageA returns only after the
// parent has handled it. The parent must not keep the pointer.
void SendDrawItem(HWND button, HDC dc, const RECT& client) {
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_BUTTON;
  item.CtlID = static_cast<UINT>(GetDlgCtrlID(button));
  item.itemAction = ODA_DRAWENTIRE;
  item.itemState = ButtonDrawState(button);
  item.hwndItem = button;
  item.hDC = dc;
  item.rcItem = client;
  SendMessageA(GetParent(button), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

void DrawButton(HDC dc, const ButtonFacts& facts) {
  // Leaves before the background fill, so the parent's handler is responsible for the whole client
  // area.
  if (facts.type == BS_OWNERDRAW) {
    SendDrawItem(facts.hwnd, dc, facts.client);
    return;
  }
  // The parent's colours: its brush fills behind everything but a push button's face.
  const HBRUSH brush = AskControlColors(facts.hwnd, dc, WM_CTLCOLORBTN);
  FillRect(dc, &facts.client, brush);
  switch (facts.type) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON: DrawPushButton(dc, facts); break;
    case BS_GROUPBOX: DrawGroupBox(dc, facts); break;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: DrawCheckable(dc, facts, true); break;
    // Any type not listed above is drawn as a check box, including the three-state ones.
    default: DrawCheckable(dc, facts, false); break;
  }
}

}  // namespace

namespace platform::ui {

LRESULT PaintButton(HWND button) {
  PAINTSTRUCT paint{};
  const HDC dc = BeginPaint(button, &paint);
  if (!dc) return 0;
  // The type and the client rectangle start empty here and are filled in just below, before
  // anything reads them.
  ButtonFacts facts{button, static_cast<DWORD>(GetWindowLongA(button, GWL_STYLE)), 0,
                    SendMessageA(button, BM_GETSTATE, 0, 0), IsWindowEnabled(button) != FALSE,
                    WindowTextOf(button), RECT{}};
  facts.type = facts.style & BS_TYPEMASK;
  GetClientRect(button, &facts.client);
  const HGDIOBJ font = SelectControlFont(button, dc);
  DrawButton(dc, facts);
  // The previous font goes back in while the DC is still valid; EndPaint gives the DC up.
  SelectObject(dc, font);
  EndPaint(button, &paint);
  return 0;
}

}  // namespace platform::ui
