// The lines a multi-line edit shows and its vertical scrolling: the first visible line
// follows the caret, the window's vertical bar (WS_VSCROLL) stays in step with the lines,
// and the bar's requests and the mouse wheel move the text. A single-line edit has one line
// and never scrolls vertically. Not for use outside platform/ui.
#pragma once

#include <vector>

#include "platform/ui/EditLayout.h"
#include "platform/ui/WindowTypes.h"

namespace platform::ui {

// Where the text goes: the client area less the edit's margins.
RECT EditTextArea(HWND edit);
// The lines as they fit the text area now, laid out again only when something changed.
const std::vector<EditLine>& EditLinesOf(HWND edit);
int EditLineHeight(HWND edit);
// Whole lines that fit the text area; at least one.
int VisibleEditLines(HWND edit);

// The line the caret is drawn on.
std::size_t EditCaretLine(HWND edit);
// Sets the first visible line (kept within the lines) and repaints when it moved.
void ScrollEditTo(HWND edit, int firstLine);
// The least scrolling that shows the caret's line.
void ScrollEditCaretIntoView(HWND edit);
// After the text, the size or the font changed: keeps the first line within the lines and
// the bar in step.
void SyncEditScrolling(HWND edit);
// Made with WS_VSCROLL: from now on the bar shows the lines.
void AttachEditScrollBar(HWND edit);

LRESULT OnEditVerticalScroll(HWND edit, WPARAM wParam);
LRESULT OnEditMouseWheel(HWND edit, WPARAM wParam);

}  // namespace platform::ui
