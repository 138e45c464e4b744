/*
 * Runs the edit window: EditWindowProc receives the messages, and the helpers read or change the
 * EditState kept for that window. A Unicode window's messages are offered to HandleWideEditMessage
 * first, then mouse handling gets its turn, and the switch takes the rest. Typing, pasting,
 * cutting and deleting meet in ReplaceSelection, which saves the undo copy, applies the limit and
 * places the caret; Changed then repaints, scrolls and tells the parent. The selection is the span
 * between anchor and caret, which may stand in either order.
 */
#include "platform/ui/EditControl.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "platform/ui/Beep.h"
#include "platform/ui/Caret.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ControlPaint.h"
#include "platform/ui/ControlSupport.h"
#include "platform/ui/EditScrolling.h"
#include "platform/ui/EditState.h"
#include "platform/ui/RichEditControl.h"
#include "platform/ui/Input.h"
#include "platform/ui/Message.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Paint.h"
#include "platform/ui/WideWindow.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/WindowRecord.h"
#include "platform/win/CodePage.h"

namespace {

using platform::ui::EditState;
constexpr std::size_t kDefaultLimit = EditState::kDefaultLimit;

EditState& State(HWND hwnd) { return platform::ui::StateOf<EditState>(hwnd); }
DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }

std::size_t SelectionStart(const EditState& state) { return std::min(state.anchor, state.caret); }
std::size_t SelectionEnd(const EditState& state) { return std::max(state.anchor, state.caret); }

bool IsLead(const std::string& text, std::size_t at) {
  // A lead byte at the very end of the text has no partner and counts as a character of its own.
  return at + 1 < text.size() && IsDBCSLeadByte(static_cast<BYTE>(text[at]));
}

// The start of the character that contains or starts at `at`.
std::size_t CharacterStart(const std::string& text, std::size_t at) {
  // The walk starts at 0 because a byte on its own does not tell whether it is a trail byte. With
  // a double-byte character in bytes 0 and 1, an `at` of 1 gives 0 and an `at` of 2 gives 2.
  std::size_t position = 0;
  while (position < at) {
    const std::size_t next = position + (IsLead(text, position) ? 2 : 1);
    if (next > at) return position;
    position = next;
  }
  return position;
}

bool IsLineBreakAt(const std::string& text, std::size_t at) {
  return at + 1 < text.size() && text[at] == '\r' && text[at + 1] == '\n';
}

// A line break "\r\n" counts as one character: the caret never stands inside it.
std::size_t NextCharacter(const std::string& text, std::size_t at) {
  if (at >= text.size()) return text.size();
  return at + ((IsLead(text, at) || IsLineBreakAt(text, at)) ? 2 : 1);
}

std::size_t PreviousCharacter(const std::string& text, std::size_t at) {
  // The break is tested first so that the caret jumps over both bytes: in "abc\r\n" it goes from 5
  // to 3.
  if (at >= 2 && IsLineBreakAt(text, at - 2)) return at - 2;
  return at == 0 ? 0 : CharacterStart(text, at - 1);
}

// Call it after text and caret are final: it scrolls to the caret, and the parent may read the
// text while it handles the notifications. A rich edit sends each notification only if its event
// mask asks for it.
void Changed(HWND hwnd) {
  EditState& state = State(hwnd);
  state.modified = true;
  InvalidateRect(hwnd, nullptr, TRUE);
  platform::ui::ScrollEditCaretIntoView(hwnd);
  if (!state.rich || (state.eventMask & ENM_UPDATE)) platform::ui::NotifyParent(hwnd, EN_UPDATE);
  if (!state.rich || (state.eventMask & ENM_CHANGE)) platform::ui::NotifyParent(hwnd, EN_CHANGE);
}

// The rich edit's ES_DISABLENOSCROLL shares its bit with ES_NUMBER.
bool NumbersOnly(HWND hwnd) { return (Style(hwnd) & ES_NUMBER) && !State(hwnd).rich; }

// Replaces the selection with `insert`, cut to what the limit leaves room for (whole
// characters only). Returns false when nothing of a non-empty insert fitted.
bool ReplaceSelection(HWND hwnd, std::string insert) {
  EditState& state = State(hwnd);
  // There is one level of undo: each replacement overwrites the copy saved by the one before.
  state.canUndo = true;
  state.undoText = state.text;
  state.undoAnchor = state.anchor;
  state.undoCaret = state.caret;
  const std::size_t start = SelectionStart(state);
  const std::size_t end = SelectionEnd(state);
  // Counts the bytes free once the selection is gone: limit 10, text 8 with 3 selected, keeps 5
  // and leaves room for 5. The inner min stops the unsigned subtraction from wrapping when the
  // text is already over the limit, as OnSetText allows.
  const std::size_t room = state.limit - std::min(state.limit, state.text.size() - (end - start));
  bool cut = false;
  if (insert.size() > room) {
    // Backing up to a character's start may leave one byte of room unused rather than store half a
    // double-byte character.
    insert.resize(CharacterStart(insert, room));
    cut = true;
  }
  state.text.replace(start, end - start, insert);
  ++state.revision;
  // Keeps the lowest offset touched, so that several edits in a row are covered by one value.
  state.changedFrom = std::min(state.changedFrom, start);
  state.caretAtLineEnd = false;
  state.anchor = state.caret = start + insert.size();
  if (cut) platform::ui::NotifyParent(hwnd, EN_MAXTEXT);
  return !cut || !insert.empty();
}

std::string Converted(HWND hwnd, std::string text) {
  const DWORD style = Style(hwnd);
  for (std::size_t i = 0; i < text.size(); i = NextCharacter(text, i)) {
    // Trail bytes can have the value of a letter; stepping by whole characters and skipping lead
    // bytes keeps double-byte characters unchanged.
    if (IsLead(text, i)) continue;
    if (style & ES_UPPERCASE) text[i] = static_cast<char>(std::toupper(static_cast<UCHAR>(text[i])));
    if (style & ES_LOWERCASE) text[i] = static_cast<char>(std::tolower(static_cast<UCHAR>(text[i])));
  }
  return text;
}

void DeleteBackward(HWND hwnd) {
  EditState& state = State(hwnd);
  // With nothing selected, the character before the caret is selected and then removed like any
  // selection. At offset 0 the selection stays empty, and the return below leaves the undo copy
  // alone.
  if (state.anchor == state.caret) state.anchor = PreviousCharacter(state.text, state.caret);
  if (state.anchor == state.caret) return;
  ReplaceSelection(hwnd, "");
  Changed(hwnd);
}

void DeleteForward(HWND hwnd) {
  EditState& state = State(hwnd);
  // Here the caret moves and the anchor stays; SelectionStart takes the lower of the two, so the
  // caret ends up where it was.
  if (state.anchor == state.caret) state.caret = NextCharacter(state.text, state.caret);
  if (state.anchor == state.caret) return;
  ReplaceSelection(hwnd, "");
  Changed(hwnd);
}

void Type(HWND hwnd, const std::string& characters) {
  if (ReplaceSelection(hwnd, Converted(hwnd, characters))) Changed(hwnd);
}

LRESULT OnChar(HWND hwnd, WPARAM wParam) {
  EditState& state = State(hwnd);
  const DWORD style = Style(hwnd);
  const char c = static_cast<char>(wParam & 0xFF);
  if (style & ES_READONLY) return 0;
  // A double-byte character arrives as two messages. The first byte waits in pendingLead, and the
  // pair is inserted as one so that the limit cannot split it. This test precedes those below
  // because a trail byte must not be judged as a character by itself.
  if (state.pendingLead) {
    const std::string pair{state.pendingLead, c};
    state.pendingLead = 0;
    if (!NumbersOnly(hwnd)) Type(hwnd, pair);
    return 0;
  }
  if (IsDBCSLeadByte(static_cast<BYTE>(c))) {
    state.pendingLead = c;
    return 0;
  }
  if (c == '\b') {
    DeleteBackward(hwnd);
    return 0;
  }
  if (c == 1) {  // Ctrl+A
    state.anchor = 0;
    state.caret = state.text.size();
    return 0;
  }
  // Either character stores a full "\r\n". In a single-line edit both fall through to the
  // control-character test below and are dropped.
  if ((c == '\r' || c == '\n') && (style & ES_MULTILINE)) {
    Type(hwnd, "\r\n");
    return 0;
  }
  // Where char is signed, bytes from 0x80 up would be negative without the cast and be dropped as
  // control characters.
  if (static_cast<UCHAR>(c) < 0x20) return 0;
  if (NumbersOnly(hwnd) && (c < '0' || c > '9')) return 0;
  Type(hwnd, std::string(1, c));
  return 0;
}

using platform::ui::IsPasswordEdit;
using platform::ui::IsReadOnlyEdit;

platform::ui::UnheldCharactersHandler& UnheldHandler() {
  // One handler serves all edits; it is null until SetUnheldCharactersHandler stores one through
  // this reference.
  static platform::ui::UnheldCharactersHandler handler = nullptr;
  return handler;
}

// A character typed as its code point: the code page's bytes go in as typed, a character the
// code page cannot hold is refused.
LRESULT OnUnicodeCharacter(HWND hwnd, WPARAM codePoint) {
  // This value is a sender's question whether the window takes WM_UNICHAR; TRUE answers yes, and
  // no text is entered.
  if (codePoint == UNICODE_NOCHAR) return TRUE;
  if (codePoint > 0x10FFFF || (Style(hwnd) & ES_READONLY)) return FALSE;
  std::u16string units;
  if (codePoint >= 0x10000) {
    // Code points above 0xFFFF become a surrogate pair: 0x1F600 less 0x10000 is 0xF600, which
    // gives 0xD83D and 0xDE00.
    units.push_back(static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10)));
    units.push_back(static_cast<char16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF)));
  } else {
    units.push_back(static_cast<char16_t>(codePoint));
  }
  if (IsWindowUnicode(hwnd)) {
    // Going through the window procedure lets the Unicode handling see each unit; calling OnChar
    // directly would keep only its low byte.
    for (const char16_t unit : units) SendMessageA(hwnd, WM_CHAR, unit, 1);
    return FALSE;
  }
  bool unheld = false;
  const std::string bytes = platform::WideToAnsi(units, CP_ACP, &unheld);
  if (unheld) {
    platform::ui::RefuseUnheldCharacters(hwnd);
    return FALSE;
  }
  // A double-byte character passes through pendingLead in two calls, just as if its bytes had been
  // typed.
  for (const char byte : bytes) OnChar(hwnd, static_cast<UCHAR>(byte));
  return FALSE;
}

// The selection as clipboard text; a password is never copied out.
bool CopySelection(HWND hwnd) {
  const EditState& state = State(hwnd);
  if (IsPasswordEdit(hwnd) || state.anchor == state.caret) return false;
  const std::string selected = state.text.substr(SelectionStart(state), SelectionEnd(state) - SelectionStart(state));
  // The size includes the terminator that CF_TEXT requires.
  return platform::ui::PutClipboardBlock(hwnd, CF_TEXT, selected.c_str(), selected.size() + 1);
}

bool ChangesHere(HWND hwnd) { return !IsReadOnlyEdit(hwnd); }

void CutSelection(HWND hwnd) {
  // The copy comes first: if it fails, or the edit holds a password, the selection stays in the
  // text.
  if (!ChangesHere(hwnd) || !CopySelection(hwnd)) return;
  ReplaceSelection(hwnd, "");
  Changed(hwnd);
}

std::string ClipboardText(HWND hwnd) {
  const std::vector<BYTE> bytes = platform::ui::ClipboardBlock(hwnd, CF_TEXT);
  if (bytes.empty()) return {};
  const auto* text = reinterpret_cast<const char*>(bytes.data());
  // The length is bounded by the block's size in case the block has no terminator.
  return std::string(text, strnlen(text, bytes.size()));
}

// Whether the clipboard's UTF-16 text (as much of it as this edit would take) holds a
// character the code page cannot.
bool ClipboardHoldsUnheld(HWND hwnd) {
  const std::vector<BYTE> bytes = platform::ui::ClipboardBlock(hwnd, CF_UNICODETEXT);
  std::u16string text(bytes.size() / sizeof(WCHAR), u'\0');
  if (!text.empty()) std::memcpy(text.data(), bytes.data(), text.size() * sizeof(WCHAR));
  text = text.substr(0, text.find(u'\0'));
  // Text behind the first line end would not be pasted into a single-line edit, so a character
  // there must not cause a refusal.
  if (!(Style(hwnd) & ES_MULTILINE)) text = text.substr(0, text.find_first_of(u"\r\n"));
  bool unheld = false;
  platform::WideToAnsi(text, CP_ACP, &unheld);
  return unheld;
}

// A single-line edit takes the pasted text up to its first line end; a number edit only its
// digits; the limit cuts what remains (ReplaceSelection). A text with a character the code
// page cannot hold is refused whole.
void Paste(HWND hwnd) {
  if (!ChangesHere(hwnd)) return;
  // A number edit skips this test because it drops everything but digits anyway.
  if (!NumbersOnly(hwnd) && ClipboardHoldsUnheld(hwnd)) {
    platform::ui::RefuseUnheldCharacters(hwnd);
    return;
  }
  std::string text = ClipboardText(hwnd);
  if (!(Style(hwnd) & ES_MULTILINE)) text = text.substr(0, text.find_first_of("\r\n"));
  if (NumbersOnly(hwnd)) std::erase_if(text, [](char c) { return c < '0' || c > '9'; });
  // Returning here keeps the current selection, which an empty insert would delete.
  if (text.empty()) return;
  Type(hwnd, text);
}

BOOL Undo(HWND hwnd) {
  EditState& state = State(hwnd);
  if (!ChangesHere(hwnd) || !state.canUndo) return FALSE;
  // Swapping makes the next undo a redo: after "ab" became "abc", the first call brings back "ab"
  // and the second "abc". canUndo stays set for that reason.
  std::swap(state.text, state.undoText);
  std::swap(state.anchor, state.undoAnchor);
  std::swap(state.caret, state.undoCaret);
  ++state.revision;
  // The two texts may differ anywhere, so the whole text counts as changed.
  state.changedFrom = 0;
  state.caretAtLineEnd = false;
  Changed(hwnd);
  return TRUE;
}

bool Held(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// Ctrl+C, Ctrl+X, Ctrl+V, Ctrl+Z and the older Ctrl+Insert, Shift+Delete, Shift+Insert send
// the clipboard messages, so that a Unicode edit and a window that subclasses the edit
// answer them their own way.
bool ClipboardKey(HWND hwnd, WPARAM key) {
  const bool control = Held(VK_CONTROL), shift = Held(VK_SHIFT);
  UINT message = 0;
  if ((control && key == 'C') || (control && key == VK_INSERT)) message = WM_COPY;
  if ((control && key == 'X') || (shift && key == VK_DELETE)) message = WM_CUT;
  if ((control && key == 'V') || (shift && key == VK_INSERT)) message = WM_PASTE;
  if (control && key == 'Z') message = WM_UNDO;
  if (!message) return false;
  SendMessageA(hwnd, message, 0, 0);
  return true;
}

void MoveCaret(HWND hwnd, std::size_t to, bool atLineEnd = false) {
  EditState& state = State(hwnd);
  state.caret = to;
  state.caretAtLineEnd = atLineEnd;
  // Without Shift the anchor follows and the selection collapses; with Shift it stays, and the
  // selection stretches to the new caret.
  if (!(GetKeyState(VK_SHIFT) & 0x8000)) state.anchor = to;
  InvalidateRect(hwnd, nullptr, FALSE);
  platform::ui::ScrollEditCaretIntoView(hwnd);
}

bool ControlHeld() { return (GetKeyState(VK_CONTROL) & 0x8000) != 0; }

// Home and End keep to the caret's line in a multi-line edit unless Ctrl is held.
std::size_t LineEdge(HWND hwnd, bool end) {
  const EditState& state = State(hwnd);
  if (!(Style(hwnd) & ES_MULTILINE) || ControlHeld()) return end ? state.text.size() : 0;
  // At a soft break one offset is both the end of a line and the start of the next, so the line
  // must come from EditCaretLine and not from the offset alone.
  const platform::ui::EditLine& line = platform::ui::EditLinesOf(hwnd)[platform::ui::EditCaretLine(hwnd)];
  return end ? line.end : line.start;
}

// The offset `lines` below (above, when negative) the caret's line, as near to the caret's
// column (in characters) as that line allows; the first line scrolls along.
std::size_t LinesAway(HWND hwnd, int lines) {
  const EditState& state = State(hwnd);
  const auto& all = platform::ui::EditLinesOf(hwnd);
  const int from = static_cast<int>(platform::ui::EditCaretLine(hwnd));
  // Clamping makes Up on the first line and Down on the last stay on that line.
  const int to = std::clamp(from + lines, 0, static_cast<int>(all.size()) - 1);
  std::size_t column = 0;
  for (std::size_t at = all[static_cast<std::size_t>(from)].start; at < state.caret; at = NextCharacter(state.text, at))
    ++column;
  const platform::ui::EditLine& line = all[static_cast<std::size_t>(to)];
  std::size_t offset = line.start;
  // A shorter line stops the walk early: from column 5, a line "abc" puts the caret at its end,
  // column 3.
  for (; column > 0 && offset < line.end; --column) offset = NextCharacter(state.text, offset);
  return std::min(offset, line.end);
}

void MoveByLines(HWND hwnd, int lines) {
  if (!(Style(hwnd) & ES_MULTILINE)) return;
  const int first = State(hwnd).firstLine;
  const std::size_t to = LinesAway(hwnd, lines);
  // Page moves shift the view by as many lines as the caret. Single steps leave scrolling to
  // MoveCaret, which scrolls only to bring the caret into view.
  if (lines < -1 || lines > 1) platform::ui::ScrollEditTo(hwnd, first + lines);
  MoveCaret(hwnd, to);
}

LRESULT OnSetSel(HWND hwnd, WPARAM wParam, LPARAM lParam);

LRESULT OnKeyDown(HWND hwnd, WPARAM key) {
  EditState& state = State(hwnd);
  const int page = platform::ui::VisibleEditLines(hwnd);
  // This comes before the switch because Shift+Delete means cut and must not reach the plain
  // Delete case.
  if (ClipboardKey(hwnd, key)) return 0;
  // Ctrl+A selects the whole text, as the desktop's rich edit does.
  if (Held(VK_CONTROL) && key == 'A') return OnSetSel(hwnd, 0, -1);
  switch (key) {
    case VK_LEFT: MoveCaret(hwnd, PreviousCharacter(state.text, state.caret)); break;
    case VK_RIGHT: MoveCaret(hwnd, NextCharacter(state.text, state.caret)); break;
    case VK_UP: MoveByLines(hwnd, -1); break;
    case VK_DOWN: MoveByLines(hwnd, 1); break;
    case VK_PRIOR: MoveByLines(hwnd, -page); break;
    case VK_NEXT: MoveByLines(hwnd, page); break;
    case VK_HOME: MoveCaret(hwnd, LineEdge(hwnd, false)); break;
    // The flag keeps the caret at the end of a wrapped line, whose offset is also the start of the
    // next line.
    case VK_END: MoveCaret(hwnd, LineEdge(hwnd, true), (Style(hwnd) & ES_MULTILINE) != 0); break;
    case VK_DELETE:
      if (!(Style(hwnd) & ES_READONLY)) DeleteForward(hwnd);
      break;
    default: break;
  }
  return 0;
}

LRESULT OnSetSel(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  EditState& state = State(hwnd);
  state.caretAtLineEnd = false;
  platform::ui::ApplyEditSelection(wParam, lParam, state.text.size(), state.anchor, state.caret,
                                   [&](std::size_t at) { return CharacterStart(state.text, at); });
  // A dropped selection is drawn away too.
  InvalidateRect(hwnd, nullptr, FALSE);
  return 0;
}

LRESULT OnSetText(HWND hwnd, LPARAM lParam) {
  EditState& state = State(hwnd);
  const char* text = reinterpret_cast<const char*>(lParam);
  // The limit is not applied to text set this way, and a null pointer empties the edit.
  state.text = text ? text : "";
  ++state.revision;
  state.changedFrom = 0;
  state.anchor = state.caret = 0;
  // A held lead byte belongs to the old text and would otherwise pair with the next character
  // typed.
  state.pendingLead = 0;
  state.firstLine = 0;
  state.caretAtLineEnd = false;
  state.canUndo = false;
  Changed(hwnd);
  // Must follow Changed, which sets the flag: text set by the program does not count as modified.
  state.modified = false;
  return TRUE;
}

LRESULT DialogCode(HWND hwnd, LPARAM lParam) {
  LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  if (!(Style(hwnd) & ES_MULTILINE)) return code;
  code |= DLGC_WANTALLKEYS;
  const MSG* message = reinterpret_cast<const MSG*>(lParam);
  // Without a key message the question is a general one, and the answer claims all keys.
  if (!message || message->message != WM_KEYDOWN) return code;
  // Enter goes to the default button unless the edit wants it or Ctrl is held; Escape and
  // Tab always go to the dialog.
  const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  if ((message->wParam == VK_RETURN && !(Style(hwnd) & ES_WANTRETURN) && !control) || message->wParam == VK_ESCAPE ||
      message->wParam == VK_TAB)
    code &= ~DLGC_WANTALLKEYS;
  return code;
}

LRESULT OnCreate(HWND hwnd, LPARAM lParam) {
  EditState& state = State(hwnd);
  const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
  // The name may be a resource number in place of a pointer, which must not be read as a string.
  // The text is stored directly, so creation sends no change notifications from here.
  if (create && create->lpszName && !IS_INTRESOURCE(create->lpszName)) state.text = create->lpszName;
  if (Style(hwnd) & ES_PASSWORD) state.passwordChar = '*';
  platform::ui::AttachEditScrollBar(hwnd);
  return 0;
}

}  // namespace

namespace platform::ui {

EditState& EditStateOf(HWND hwnd) { return State(hwnd); }

// Either sign is enough: clearing the character of an edit with ES_PASSWORD still leaves it a
// password edit for copying.
bool IsPasswordEdit(HWND hwnd) { return (Style(hwnd) & ES_PASSWORD) || State(hwnd).passwordChar; }
bool IsReadOnlyEdit(HWND hwnd) { return (Style(hwnd) & ES_READONLY) != 0; }

LRESULT ReportEditSelection(std::size_t anchor, std::size_t caret, WPARAM wParam, LPARAM lParam) {
  const auto first = static_cast<DWORD>(std::min(anchor, caret));
  const auto last = static_cast<DWORD>(std::max(anchor, caret));
  if (wParam) *reinterpret_cast<DWORD*>(wParam) = first;
  if (lParam) *reinterpret_cast<DWORD*>(lParam) = last;
  // The pointers receive full offsets, while each packed half stops at 65535: a selection from 10
  // to 70000 returns 10 and 65535.
  return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(std::min<DWORD>(first, 0xFFFF)),
                                       static_cast<WORD>(std::min<DWORD>(last, 0xFFFF))));
}

void SetUnheldCharactersHandler(UnheldCharactersHandler handler) { UnheldHandler() = handler; }

void RefuseUnheldCharacters(HWND edit) {
  MessageBeep(MB_ICONWARNING);
  if (UnheldHandler()) UnheldHandler()(edit);
}

}  // namespace platform::ui

LRESULT EditWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT handled = 0;
  if (IsWindowUnicode(hwnd) && platform::ui::HandleWideEditMessage(hwnd, message, wParam, lParam, handled))
    return handled;
  if (platform::ui::HandleEditMouseMessage(hwnd, message, wParam, lParam, handled)) return handled;
  switch (message) {
    case WM_PAINT: return platform::ui::PaintEdit(hwnd);
    case WM_CREATE: return OnCreate(hwnd, lParam);
    case WM_GETDLGCODE: return DialogCode(hwnd, lParam);
    case WM_SETTEXT: return OnSetText(hwnd, lParam);
    case WM_GETTEXT: return platform::ui::CopyText(State(hwnd).text, wParam, lParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(State(hwnd).text.size());
    case WM_CHAR: return OnChar(hwnd, wParam);
    case WM_UNICHAR: return OnUnicodeCharacter(hwnd, wParam);
    case WM_COPY: CopySelection(hwnd); return 0;
    case WM_CUT: CutSelection(hwnd); return 0;
    case WM_PASTE: Paste(hwnd); return 0;
    case WM_UNDO:
    case EM_UNDO: return Undo(hwnd);
    case EM_CANUNDO: return State(hwnd).canUndo && !IsReadOnlyEdit(hwnd) ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER: State(hwnd).canUndo = false; return 0;
    case WM_KEYDOWN: return OnKeyDown(hwnd, wParam);
    case WM_CLEAR:
      // The selection test is needed because DeleteForward would otherwise remove the character
      // after the caret.
      if (!(Style(hwnd) & ES_READONLY) && State(hwnd).anchor != State(hwnd).caret) DeleteForward(hwnd);
      return 0;
    case EM_GETSEL: return platform::ui::ReportEditSelection(State(hwnd).anchor, State(hwnd).caret, wParam, lParam);
    case EM_SETSEL: return OnSetSel(hwnd, wParam, lParam);
    case EM_REPLACESEL: {
      const char* text = reinterpret_cast<const char*>(lParam);
      // This path skips the read-only test, the case conversion and the digit filter; only the
      // limit applies. Null text deletes the selection.
      ReplaceSelection(hwnd, text ? text : "");
      Changed(hwnd);
      return 0;
    }
    case EM_LIMITTEXT: {
      EditState& state = State(hwnd);
      // A new limit does not shorten text already present; it only bounds later replacements.
      state.limit = wParam ? static_cast<std::size_t>(wParam) : kDefaultLimit;
      return 0;
    }
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(State(hwnd).limit);
    case EM_SETREADONLY: {
      const LONG style = GetWindowLongA(hwnd, GWL_STYLE);
      // Read-only lives in the window style, not in EditState, so the tests made through Style see
      // the change at once.
      SetWindowLongA(hwnd, GWL_STYLE, wParam ? (style | static_cast<LONG>(ES_READONLY)) : (style & ~static_cast<LONG>(ES_READONLY)));
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case EM_GETMODIFY: return State(hwnd).modified ? TRUE : FALSE;
    case EM_SETMODIFY: State(hwnd).modified = wParam != 0; return 0;
    case EM_SETPASSWORDCHAR: State(hwnd).passwordChar = static_cast<char>(wParam); return 0;
    // The cast returns characters above 0x7F as positive values.
    case EM_GETPASSWORDCHAR: return static_cast<UCHAR>(State(hwnd).passwordChar);
    case EM_SCROLLCARET: platform::ui::ScrollEditCaretIntoView(hwnd); return TRUE;
    case WM_VSCROLL:
      // A single-line edit leaves scroll and wheel messages to DefWindowProcA.
      if (!(Style(hwnd) & ES_MULTILINE)) break;
      return platform::ui::OnEditVerticalScroll(hwnd, wParam);
    case WM_MOUSEWHEEL:
      if (!(Style(hwnd) & ES_MULTILINE)) break;
      return platform::ui::OnEditMouseWheel(hwnd, wParam);
    case WM_SIZE: platform::ui::SyncEditScrolling(hwnd); return 0;
    case WM_SETFOCUS:
      // The edit holds the thread's caret while it has the focus; painting places it.
      CreateCaret(hwnd, nullptr, 1, platform::ui::EditLineHeight(hwnd));
      InvalidateRect(hwnd, nullptr, FALSE);
      platform::ui::NotifyParent(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS: {
      POINT caret{};
      int height = 0;
      // The caret is destroyed only while it still belongs to this window, as another window may
      // have created its own by now.
      if (platform::ui::CaretOfWindow(hwnd, caret, height)) DestroyCaret();
      InvalidateRect(hwnd, nullptr, FALSE);
      platform::ui::NotifyParent(hwnd, EN_KILLFOCUS);
      return 0;
    }
    case WM_SETFONT:
      State(hwnd).font = reinterpret_cast<HFONT>(wParam);
      // Line height depends on the font, so the scrolling state is brought up to date even when no
      // repaint is asked for.
      platform::ui::SyncEditScrolling(hwnd);
      if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(State(hwnd).font);
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    default: break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}
