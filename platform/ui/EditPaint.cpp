// The look of edits and rich edits: the lines from the first visible one in the edit's
// alignment, the selection highlighted and the caret while the edit has the focus.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gdi/GdiDraw.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiText.h"
#include "platform/ui/Caret.h"
#include "platform/ui/ControlDrawing.h"
#include "platform/ui/ControlPaint.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/EditScrolling.h"
#include "platform/ui/EditState.h"
#include "platform/ui/Input.h"
#include "platform/ui/Message.h"
#include "platform/ui/Paint.h"
#include "platform/ui/SysColors.h"
#include "platform/ui/WideWindow.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowMessages.h"

namespace {

using namespace platform::ui;

bool IsLeadByte(const std::string& text, std::size_t at) {
  return static_cast<unsigned char>(text[at]) >= 0x81 && at + 1 < text.size();
}

// A password edit shows one mask character for each character (a double-byte one too).
std::size_t CharactersBefore(const std::string& text, std::size_t offset) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size() && i < offset; ++i, ++characters)
    if (IsLeadByte(text, i)) ++i;
  return characters;
}

struct EditPicture {
  HWND window = nullptr;
  HDC dc = nullptr;
  std::string shown;    // the text, or its mask characters
  bool masked = false;  // offsets of the text are characters of `shown`
  DWORD style = 0;
  bool focused = false;
  std::size_t selectionStart = 0;
  std::size_t selectionEnd = 0;
  std::size_t caret = 0;
  LONG scrollX = 0;  // a single-line edit's text starts this far left of its area
  // A Unicode edit's characters, which `shown` holds through the code page.
  const std::u16string* wide = nullptr;
  const std::vector<std::size_t>* wideOfAnsi = nullptr;

  std::size_t Shown(std::size_t offset, const std::string& text) const {
    return masked ? CharactersBefore(text, offset) : std::min(offset, shown.size());
  }
  EditShownText Text() const { return ShownTextOf(shown, wide, wideOfAnsi); }
  int Width(std::size_t from, std::size_t to) const { return Text().Width(dc, from, to); }
};

// Where a line of `width` pixels starts in `rect`: text wider than the room starts at the
// left, scrolled by `scrollX`.
LONG LineLeft(DWORD style, const RECT& rect, int width, LONG scrollX = 0) {
  const LONG room = rect.right - rect.left;
  if (width >= room) return rect.left - scrollX;
  if (style & ES_CENTER) return rect.left + (room - width) / 2;
  if (style & ES_RIGHT) return rect.right - width;
  return rect.left;
}

void DrawPiece(const EditPicture& picture, std::size_t from, std::size_t to, RECT rect) {
  picture.Text().Draw(picture.dc, from, to, rect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// The caret: a line as tall as the text, centred on the line's rectangle. The thread's caret
// follows it, also while a selection hides it, so that the input method opens beside it.
void PlaceCaret(const EditPicture& picture, LONG x, const RECT& rect, bool drawn) {
  SIZE extent{};
  GetTextExtentPoint32A(picture.dc, "A", 1, &extent);
  const LONG top = std::max(rect.top, (rect.top + rect.bottom - extent.cy) / 2);
  POINT owned{};
  int height = 0;
  if (CaretOfWindow(picture.window, owned, height)) SetCaretPos(x, top);
  if (drawn) FillSolid(picture.dc, RECT{x, top, x + 1, std::min(rect.bottom, top + extent.cy)}, GetTextColor(picture.dc));
}

// One line (shown offsets [from, to)) in `rect`, with its part of the selection and the caret
// when the caret is on it.
void PaintLine(const EditPicture& picture, std::size_t from, std::size_t to, const RECT& rect, bool caretHere) {
  const LONG x = LineLeft(picture.style, rect, picture.Width(from, to), picture.scrollX);
  const RECT textRect{x, rect.top, std::max(rect.right, x + picture.Width(from, to) + 1), rect.bottom};
  DrawPiece(picture, from, to, textRect);
  if (!picture.focused) return;
  const bool selection = picture.selectionStart != picture.selectionEnd;
  if (caretHere) PlaceCaret(picture, x + picture.Width(from, std::clamp(picture.caret, from, to)), rect, !selection);
  if (!selection) return;
  const std::size_t bandFrom = std::clamp(picture.selectionStart, from, to);
  const std::size_t bandTo = std::clamp(picture.selectionEnd, from, to);
  if (bandFrom >= bandTo) return;
  const RECT band{x + picture.Width(from, bandFrom), rect.top, x + picture.Width(from, bandTo), rect.bottom};
  FillSolid(picture.dc, band, GetSysColor(COLOR_HIGHLIGHT));
  const COLORREF ink = SetTextColor(picture.dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  DrawPiece(picture, bandFrom, bandTo, RECT{band.left, band.top, band.right + 1, band.bottom});
  SetTextColor(picture.dc, ink);
}

void PaintLines(HWND edit, const EditPicture& picture, const EditState& state) {
  const RECT area = EditTextArea(edit);
  if (!(picture.style & ES_MULTILINE)) {
    // An edit lower than its font's line shows the line whole, its descent inside the edit.
    RECT client{};
    GetClientRect(edit, &client);
    PaintLine(picture, 0, picture.shown.size(), WholeLineRect(picture.dc, area, client), true);
    return;
  }
  const auto& lines = EditLinesOf(edit);
  const int height = EditLineHeight(edit);
  const std::size_t caretLine = EditCaretLine(edit);
  for (std::size_t i = static_cast<std::size_t>(std::max(state.firstLine, 0)); i < lines.size(); ++i) {
    const LONG top = area.top + static_cast<LONG>(i - static_cast<std::size_t>(state.firstLine)) * height;
    if (top >= area.bottom) break;
    PaintLine(picture, lines[i].start, lines[i].end, RECT{area.left, top, area.right, top + height}, i == caretLine);
  }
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

EditPicture Describe(HWND edit, HDC dc, const EditState& state) {
  EditPicture picture;
  picture.window = edit;
  picture.dc = dc;
  picture.style = static_cast<DWORD>(GetWindowLongA(edit, GWL_STYLE));
  picture.masked = !(picture.style & ES_MULTILINE) && state.passwordChar != 0;
  picture.shown = picture.masked ? std::string(CharactersBefore(state.text, state.text.size()), state.passwordChar) : state.text;
  picture.focused = GetFocus() == edit;
  picture.selectionStart = picture.Shown(std::min(state.anchor, state.caret), state.text);
  picture.selectionEnd = picture.Shown(std::max(state.anchor, state.caret), state.text);
  picture.caret = picture.Shown(state.caret, state.text);
  if (!picture.masked && IsWindowUnicode(edit)) {
    picture.wide = &state.wideText;
    picture.wideOfAnsi = &state.wideOfAnsi;
  }
  return picture;
}

// The least scrolling of a single-line edit that shows its caret, keeping no blank room past
// the text's end; text that fits does not scroll. Kept in the state, so that the text stays
// still while the caret moves inside the area.
void KeepCaretInView(HWND edit, EditPicture& picture, EditState& state) {
  if (picture.style & ES_MULTILINE) return;
  const RECT area = EditTextArea(edit);
  const int room = static_cast<int>(area.right - area.left);
  const int width = picture.Width(0, picture.shown.size());
  if (width < room || room <= 0) {
    state.scrollX = 0;
  } else {
    const int caretX = picture.Width(0, picture.caret);
    int scroll = std::clamp(state.scrollX, 0, width + 1 - room);
    if (caretX < scroll) scroll = caretX;
    if (caretX + 1 > scroll + room) scroll = caretX + 1 - room;
    state.scrollX = scroll;
  }
  picture.scrollX = state.scrollX;
}

EditPicture DescribeInView(HWND edit, HDC dc) {
  EditState& state = EditStateOf(edit);
  EditPicture picture = Describe(edit, dc, state);
  KeepCaretInView(edit, picture, state);
  return picture;
}

// The shown offset on [from, to) whose caret place is nearest to `x`: a click in a
// character's left half goes before it, in its right half after it.
std::size_t NearestShownOffset(const EditPicture& picture, std::size_t from, std::size_t to, const RECT& rect, LONG x) {
  const LONG left = LineLeft(picture.style, rect, picture.Width(from, to), picture.scrollX);
  std::size_t best = from;
  LONG bestDistance = std::abs(x - left);
  for (std::size_t at = from; at < to;) {
    const std::size_t next = std::min(to, at + (!picture.masked && IsLeadByte(picture.shown, at) ? 2 : 1));
    const LONG distance = std::abs(x - (left + picture.Width(from, next)));
    if (distance < bestDistance) {
      best = next;
      bestDistance = distance;
    }
    at = next;
  }
  return best;
}

// The text offset of the `shown`-th mask character: masks stand one for each character.
std::size_t TextOffsetOfMask(const std::string& text, std::size_t shown) {
  std::size_t offset = 0;
  for (; shown > 0 && offset < text.size(); --shown) offset += IsLeadByte(text, offset) ? 2 : 1;
  return std::min(offset, text.size());
}

}  // namespace

namespace platform::ui {

EditHit EditOffsetAt(HWND edit, POINT point) {
  const EditState& state = EditStateOf(edit);
  const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ font = SelectControlFont(edit, dc);
  const EditPicture picture = DescribeInView(edit, dc);
  const RECT area = EditTextArea(edit);
  EditHit hit;
  if (!(picture.style & ES_MULTILINE)) {
    const std::size_t shown = NearestShownOffset(picture, 0, picture.shown.size(), area, point.x);
    hit.offset = picture.masked ? TextOffsetOfMask(state.text, shown) : shown;
  } else {
    const auto& lines = EditLinesOf(edit);
    const int height = EditLineHeight(edit);
    // Above or below the text area lies the line before or after the visible ones, so that a
    // drag past the edge scrolls along.
    const LONG rows = point.y >= area.top ? (point.y - area.top) / height : -1 - (area.top - point.y - 1) / height;
    const auto line = static_cast<std::size_t>(
        std::clamp<LONG>(state.firstLine + rows, 0, static_cast<LONG>(lines.size()) - 1));
    hit.line = line;
    hit.offset = NearestShownOffset(picture, lines[line].start, lines[line].end, RECT{area.left, 0, area.right, height},
                                    point.x);
    // The end of a soft-wrapped line has the offset of the next line's start: the caret
    // stays where it was clicked.
    hit.atLineEnd = hit.offset == lines[line].end && line + 1 < lines.size() && lines[line + 1].start == hit.offset &&
                    hit.offset > lines[line].start;
  }
  SelectObject(dc, font);
  DeleteDC(dc);
  return hit;
}

POINT EditPointOf(HWND edit, std::size_t offset) {
  const EditState& state = EditStateOf(edit);
  const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ font = SelectControlFont(edit, dc);
  const EditPicture picture = DescribeInView(edit, dc);
  const RECT area = EditTextArea(edit);
  const std::size_t shown = picture.Shown(offset, state.text);
  POINT point{area.left, area.top};
  if (!(picture.style & ES_MULTILINE)) {
    point.x = LineLeft(picture.style, area, picture.Width(0, picture.shown.size()), picture.scrollX) +
              picture.Width(0, shown);
  } else {
    const auto& lines = EditLinesOf(edit);
    const std::size_t index = LineOfOffset(lines, offset);
    const EditLine& line = lines[index];
    point.y = area.top + (static_cast<LONG>(index) - state.firstLine) * EditLineHeight(edit);
    point.x = LineLeft(picture.style, area, picture.Width(line.start, line.end)) +
              picture.Width(line.start, std::min(shown, line.end));
  }
  SelectObject(dc, font);
  DeleteDC(dc);
  return point;
}

LRESULT PaintEdit(HWND edit) {
  PAINTSTRUCT paint{};
  const HDC dc = BeginPaint(edit, &paint);
  if (!dc) return 0;
  RECT client{};
  GetClientRect(edit, &client);
  const DWORD style = static_cast<DWORD>(GetWindowLongA(edit, GWL_STYLE));
  const HGDIOBJ font = SelectControlFont(edit, dc);
  FillEditBackground(edit, dc, client, (style & ES_READONLY) || !IsWindowEnabled(edit));
  SetBkMode(dc, TRANSPARENT);
  if (!IsWindowEnabled(edit)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  const EditState& state = EditStateOf(edit);
  PaintLines(edit, DescribeInView(edit, dc), state);
  SelectObject(dc, font);
  EndPaint(edit, &paint);
  return 0;
}

}  // namespace platform::ui
