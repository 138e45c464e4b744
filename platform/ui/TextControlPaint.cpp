// The look of statics and edits.
#include <algorithm>
#include <string>

#include "platform/gdi/GdiDraw.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiText.h"
#include "platform/ui/ControlDrawing.h"
#include "platform/ui/ControlPaint.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/EditState.h"
#include "platform/ui/Input.h"
#include "platform/ui/Message.h"
#include "platform/ui/Paint.h"
#include "platform/ui/StaticControl.h"
#include "platform/ui/SysColors.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowMessages.h"

namespace {

using namespace platform::ui;

constexpr int kEditMargin = 2;

UINT StaticFormat(DWORD style) {
  UINT format = DT_WORDBREAK | DT_NOPREFIX;
  switch (style & SS_TYPEMASK) {
    case SS_CENTER: format |= DT_CENTER; break;
    case SS_RIGHT: format |= DT_RIGHT; break;
    default: format |= DT_LEFT; break;
  }
  if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
  return format;
}

// What an edit shows: its text, or one bullet per character in password mode.
std::string ShownText(HWND edit, const std::string& text, DWORD style) {
  const auto mask = static_cast<char>(SendMessageA(edit, EM_GETPASSWORDCHAR, 0, 0));
  if (!(style & ES_PASSWORD) && !mask) return text;
  // A double-byte character is one character: one bullet.
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i, ++characters)
    if (static_cast<unsigned char>(text[i]) >= 0x81 && i + 1 < text.size()) ++i;
  return std::string(characters, mask ? mask : '*');
}

// Text from `from` to `to` (byte offsets of the real text) in the shown text.
std::size_t ShownOffset(const std::string& text, const std::string& shown, std::size_t offset, bool masked) {
  if (!masked) return std::min(offset, shown.size());
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size() && i < offset; ++i, ++characters)
    if (static_cast<unsigned char>(text[i]) >= 0x81 && i + 1 < text.size()) ++i;
  return characters;
}

int TextWidth(HDC dc, const std::string& text, std::size_t length) {
  SIZE extent{};
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(length), &extent);
  return extent.cx;
}

void DrawSelection(HDC dc, HWND edit, const std::string& text, const std::string& shown, RECT line) {
  DWORD start = 0;
  DWORD end = 0;
  SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  if (start >= end || GetFocus() != edit) return;
  const bool masked = text != shown;
  const std::size_t from = ShownOffset(text, shown, start, masked);
  const std::size_t to = ShownOffset(text, shown, end, masked);
  RECT band{line.left + TextWidth(dc, shown, from), line.top, line.left + TextWidth(dc, shown, to), line.bottom};
  FillSolid(dc, band, GetSysColor(COLOR_HIGHLIGHT));
  SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  const std::string part = shown.substr(from, to - from);
  DrawTextA(dc, part.c_str(), static_cast<int>(part.size()), &band, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// The caret of a focused edit with nothing selected: a line as tall as the text.
void DrawCaret(HDC dc, HWND edit, const std::string& text, const std::string& shown, const RECT& line) {
  DWORD start = 0;
  DWORD end = 0;
  SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  if (start != end || GetFocus() != edit) return;
  const LONG x = line.left + TextWidth(dc, shown, ShownOffset(text, shown, start, text != shown));
  SIZE extent{};
  GetTextExtentPoint32A(dc, "A", 1, &extent);
  const LONG top = std::max(line.top, (line.top + line.bottom - extent.cy) / 2);
  FillSolid(dc, RECT{x, top, x + 1, std::min(line.bottom, top + extent.cy)}, GetTextColor(dc));
}

// Fills the edit's background: a rich edit has its own colour, an edit asks its parent.
void FillEditBackground(HWND edit, HDC dc, const RECT& client, bool readOnly) {
  const EditState& state = EditStateOf(edit);
  if (!state.rich) {
    // Read-only and disabled edits take the static colours, as on the desktop platform.
    FillRect(dc, &client, AskControlColors(edit, dc, readOnly ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT));
    return;
  }
  FillSolid(dc, client, state.systemBackground ? GetSysColor(COLOR_WINDOW) : state.background);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
}

}  // namespace

namespace platform::ui {

LRESULT PaintStatic(HWND label) {
  PAINTSTRUCT paint{};
  const HDC dc = BeginPaint(label, &paint);
  if (!dc) return 0;
  RECT client{};
  GetClientRect(label, &client);
  const HGDIOBJ font = SelectControlFont(label, dc);
  const HBRUSH brush = AskControlColors(label, dc, WM_CTLCOLORSTATIC);
  FillRect(dc, &client, brush);
  SetBkMode(dc, TRANSPARENT);
  if (!IsWindowEnabled(label)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  const DWORD style = static_cast<DWORD>(GetWindowLongA(label, GWL_STYLE));
  const DWORD type = style & SS_TYPEMASK;
  if (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT) {
    const std::string text = WindowTextOf(label);
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &client, StaticFormat(style));
  }
  SelectObject(dc, font);
  EndPaint(label, &paint);
  return 0;
}

LRESULT PaintEdit(HWND edit) {
  PAINTSTRUCT paint{};
  const HDC dc = BeginPaint(edit, &paint);
  if (!dc) return 0;
  RECT client{};
  GetClientRect(edit, &client);
  const DWORD style = static_cast<DWORD>(GetWindowLongA(edit, GWL_STYLE));
  const bool readOnly = (style & ES_READONLY) || !IsWindowEnabled(edit);
  const HGDIOBJ font = SelectControlFont(edit, dc);
  FillEditBackground(edit, dc, client, readOnly);
  SetBkMode(dc, TRANSPARENT);
  if (!IsWindowEnabled(edit)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  const std::string text = WindowTextOf(edit);
  const std::string shown = ShownText(edit, text, style);
  RECT area{client.left + kEditMargin, client.top + 1, client.right - kEditMargin, client.bottom - 1};
  if (style & ES_MULTILINE) {
    DrawTextA(dc, shown.c_str(), static_cast<int>(shown.size()), &area, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  } else {
    UINT align = DT_LEFT;
    if (style & ES_CENTER) align = DT_CENTER;
    if (style & ES_RIGHT) align = DT_RIGHT;
    DrawTextA(dc, shown.c_str(), static_cast<int>(shown.size()), &area, align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (align == DT_LEFT) DrawSelection(dc, edit, text, shown, area);
    if (align == DT_LEFT) DrawCaret(dc, edit, text, shown, area);
  }
  SelectObject(dc, font);
  EndPaint(edit, &paint);
  return 0;
}

}  // namespace platform::ui
