/*
 * Breaks an edit's text into lines when a caller asks for them, and scrolls a multi-line edit
 * vertically by whole lines. The layout is cached in the window's EditState, so lines, line height
 * and visible rows all come from one pass that is repeated only when text, width or font changes.
 * Scroll bar, wheel and caret requests meet in ScrollEditTo, which limits the first line, repaints
 * if it moved and then refreshes the bar. The bar in turn can alter the client width and so cause
 * another layout.
 */
#include "platform/ui/EditScrolling.h"

#include <algorithm>

#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiText.h"
#include "platform/ui/ControlDrawing.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/EditState.h"
#include "platform/ui/Message.h"
#include "platform/ui/Paint.h"
#include "platform/ui/RichEditControl.h"
#include "platform/ui/ScrollInfo.h"
#include "platform/ui/WideWindow.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowMessages.h"

namespace platform::ui {

namespace {

constexpr int kEditMargin = 2;
constexpr int kWheelLines = 3;  // lines a wheel notch scrolls

DWORD Style(HWND edit) { return static_cast<DWORD>(GetWindowLongA(edit, GWL_STYLE)); }
bool IsMultiLine(HWND edit) { return (Style(edit) & ES_MULTILINE) != 0; }

// A DC that measures in the edit's font without touching its picture.
class CMeasuringDC {
 public:
  // The initialisers run in declaration order, so m_dc must stay declared before m_previous: the
  // font is selected into the DC just created.
  explicit CMeasuringDC(HWND edit) : m_dc(CreateCompatibleDC(nullptr)), m_previous(SelectControlFont(edit, m_dc)) {}
  ~CMeasuringDC() {
    SelectObject(m_dc, m_previous);
    DeleteDC(m_dc);
  }
  CMeasuringDC(const CMeasuringDC&) = delete;
  CMeasuringDC& operator=(const CMeasuringDC&) = delete;
  HDC Get() const { return m_dc; }

 private:
  HDC m_dc;
  HGDIOBJ m_previous;
};

HFONT FontOf(HWND edit) { return reinterpret_cast<HFONT>(SendMessageA(edit, WM_GETFONT, 0, 0)); }

void LayOut(HWND edit, EditState& state) {
  const RECT area = EditTextArea(edit);
  const int width = static_cast<int>(area.right - area.left);
  const HFONT font = FontOf(edit);
  // These three values are the cache key. Anything else that affects the line breaks must also
  // raise the revision, or the old lines stay in use.
  if (state.laidOut && state.laidOutRevision == state.revision && state.laidOutWidth == width && state.laidOutFont == font)
    return;
  const DWORD style = Style(edit);
  CMeasuringDC dc(edit);
  if (style & ES_MULTILINE) {
    const EditShownText shown = ShownTextOf(state.text, IsWindowUnicode(edit) ? &state.wideText : nullptr, &state.wideOfAnsi);
    const EditLayoutRules rules{width, !(style & ES_AUTOHSCROLL), state.rich, &shown};
    // Lines before changedFrom can be kept only if they were broken at the same width and in the
    // same font; otherwise the whole text is laid out again.
    const bool onlyTextChanged = state.laidOut && state.laidOutWidth == width && state.laidOutFont == font &&
                                 state.changedFrom != EditState::kUnchanged;
    if (onlyTextChanged)
      LayOutEditTextAgain(dc.Get(), state.text, rules, state.changedFrom, state.lines);
    else
      state.lines = LayOutEditText(dc.Get(), state.text, rules);
  } else {
    // One line spans the whole text, even an empty one, so callers can index the lines without
    // checking for none.
    state.lines = {EditLine{0, state.text.size()}};
  }
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc.Get(), &metrics);
  // At least 1, because VisibleEditLines divides by it.
  state.lineHeight = std::max<int>(1, metrics.tmHeight);
  state.laidOut = true;
  state.changedFrom = EditState::kUnchanged;
  state.laidOutRevision = state.revision;
  state.laidOutWidth = width;
  state.laidOutFont = font;
}

// With 10 lines and 4 visible the highest first line is 6; text that fits gives 0.
int HighestFirstLine(HWND edit) {
  return std::max(0, static_cast<int>(EditLinesOf(edit).size()) - VisibleEditLines(edit));
}

// Pixels of the client width; the bar's appearing or going changes it.
LONG ClientWidth(HWND edit) {
  RECT client{};
  GetClientRect(edit, &client);
  return client.right - client.left;
}

// A plain edit keeps its bar in view, greyed while everything fits; a rich edit hides it
// then unless made with ES_DISABLENOSCROLL.
UINT KeepBarFlag(HWND edit) {
  const EditState& state = EditStateOf(edit);
  if (!state.rich) return SIF_DISABLENOSCROLL;
  return (Style(edit) & ES_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0;
}

void UpdateBar(HWND edit) {
  EditState& state = EditStateOf(edit);
  if (!state.verticalBar || state.updatingBar) return;
  // While this is set, a call that comes back here during the bar's update returns at once instead
  // of nesting.
  state.updatingBar = true;
  // A bar that comes or goes changes the width and so the lines: one more pass settles it.
  for (int pass = 0; pass < 2; ++pass) {
    const LONG width = ClientWidth(edit);
    const int lines = static_cast<int>(EditLinesOf(edit).size());
    state.firstLine = std::clamp(state.firstLine, 0, HighestFirstLine(edit));
    // The range ends at lines - 1 and the page is the visible rows, so the bar's last position
    // equals HighestFirstLine: 100 lines with 20 visible give 99 - 20 + 1 = 80.
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS | KeepBarFlag(edit), 0, lines - 1,
                    static_cast<UINT>(VisibleEditLines(edit)), state.firstLine, 0};
    SetScrollInfo(edit, SB_VERT, &info, TRUE);
    if (ClientWidth(edit) == width) break;
    InvalidateRect(edit, nullptr, TRUE);
  }
  state.updatingBar = false;
}

}  // namespace

// The maxima keep a tiny edit's area from turning inside out: a client 3 pixels wide gives left 2
// and right 2, a width of 0.
RECT EditTextArea(HWND edit) {
  RECT client{};
  GetClientRect(edit, &client);
  return RECT{client.left + kEditMargin, client.top + 1, std::max(client.left + kEditMargin, client.right - kEditMargin),
              std::max(client.top + 1, client.bottom - 1)};
}

// The reference is to the cached lines themselves, so a later layout changes what the caller
// holds.
const std::vector<EditLine>& EditLinesOf(HWND edit) {
  EditState& state = EditStateOf(edit);
  LayOut(edit, state);
  return state.lines;
}

int EditLineHeight(HWND edit) {
  EditState& state = EditStateOf(edit);
  LayOut(edit, state);
  return state.lineHeight;
}

int VisibleEditLines(HWND edit) {
  const RECT area = EditTextArea(edit);
  // A row cut off at the bottom is not counted: 50 pixels at 16 a line give 3. The minimum of 1
  // keeps the scrolling sums valid in a very low edit.
  return std::max(1, static_cast<int>(area.bottom - area.top) / EditLineHeight(edit));
}

std::size_t EditCaretLine(HWND edit) {
  const EditState& state = EditStateOf(edit);
  const auto& lines = EditLinesOf(edit);
  std::size_t line = LineOfOffset(lines, state.caret);
  if (state.caretAtLineEnd && line > 0 && lines[line].start == state.caret && lines[line - 1].end == state.caret) --line;
  return line;
}

void ScrollEditTo(HWND edit, int firstLine) {
  if (!IsMultiLine(edit)) return;
  EditState& state = EditStateOf(edit);
  const int wanted = std::clamp(firstLine, 0, HighestFirstLine(edit));
  if (wanted != state.firstLine) {
    state.firstLine = wanted;
    InvalidateRect(edit, nullptr, TRUE);
  }
  // Runs even when the first line stays, since the number of lines or visible rows may have
  // changed; SyncEditScrolling relies on this.
  UpdateBar(edit);
}

void ScrollEditCaretIntoView(HWND edit) {
  if (!IsMultiLine(edit)) {
    // A single-line edit scrolls to its caret as it paints: the paint shows it.
    InvalidateRect(edit, nullptr, FALSE);
    return;
  }
  const EditState& state = EditStateOf(edit);
  const int caretLine = static_cast<int>(EditCaretLine(edit));
  const int visible = VisibleEditLines(edit);
  int first = state.firstLine;
  if (caretLine < first) first = caretLine;
  if (caretLine >= first + visible) first = caretLine - visible + 1;
  ScrollEditTo(edit, first);
}

void SyncEditScrolling(HWND edit) { ScrollEditTo(edit, EditStateOf(edit).firstLine); }

void AttachEditScrollBar(HWND edit) {
  if (!IsMultiLine(edit) || !(Style(edit) & WS_VSCROLL)) return;
  // Must be set before UpdateBar, which does nothing for an edit without it.
  EditStateOf(edit).verticalBar = true;
  UpdateBar(edit);
}

LRESULT OnEditVerticalScroll(HWND edit, WPARAM wParam) {
  const int first = EditStateOf(edit).firstLine;
  const int page = VisibleEditLines(edit);
  switch (LOWORD(wParam)) {
    case SB_LINEUP: ScrollEditTo(edit, first - 1); break;
    case SB_LINEDOWN: ScrollEditTo(edit, first + 1); break;
    case SB_PAGEUP: ScrollEditTo(edit, first - page); break;
    case SB_PAGEDOWN: ScrollEditTo(edit, first + page); break;
    case SB_TOP: ScrollEditTo(edit, 0); break;
    case SB_BOTTOM: ScrollEditTo(edit, HighestFirstLine(edit)); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      // The message carries 16 bits: a drag on the bar of a longer log is read off the bar.
      SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
      GetScrollInfo(edit, SB_VERT, &info);
      const int position = HIWORD(wParam);
      // The bar's position is used only if its low 16 bits match the message: 70000 arrives as
      // 4464, and 70000 & 0xFFFF is 4464, so 70000 is taken. Otherwise the message's own position
      // counts.
      ScrollEditTo(edit, (info.nTrackPos & 0xFFFF) == position ? info.nTrackPos : position);
      break;
    }
    default: break;
  }
  return 0;
}

LRESULT OnEditMouseWheel(HWND edit, WPARAM wParam) {
  const int delta = static_cast<SHORT>(HIWORD(wParam));
  // A positive delta scrolls up. Multiplying before dividing keeps part notches: 40 gives 40 * 3 /
  // 120 = 1 line, where dividing first would give 0.
  ScrollEditTo(edit, EditStateOf(edit).firstLine - delta * kWheelLines / WHEEL_DELTA);
  return 0;
}

}  // namespace platform::ui
