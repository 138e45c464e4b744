// The edit control and the clipboard: copy, cut, paste and one level of undo by message and
// by key, and what read-only, password, single-line, number and limited edits refuse.
#include <gtest/gtest.h>

#include <string>

#include "WindowTestSupport.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/EditControl.h"
#include "platform/win/GlobalMemory.h"

using window_test::Pump;
using window_test::WindowTest;

namespace {

// Drives edit controls through window messages and injected keys, then compares the text left in
// the control with the text left on the clipboard. One helper seeds the clipboard and another
// reads it back, so a refused command shows as a seed that has not changed. The fixture makes the
// edits under one shared parent. The clipboard outlives each step, so later expectations in a test
// build on what earlier copies and cuts left there.
void PutClipboardText(const std::string& text) {
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  char* bytes = static_cast<char*>(GlobalLock(block));
  std::copy(text.begin(), text.end(), bytes);
  bytes[text.size()] = '\0';
  GlobalUnlock(block);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  // From here the clipboard owns the block, which is why it is not freed here.
  SetClipboardData(CF_TEXT, block);
  CloseClipboard();
}

std::string ClipboardText() {
  std::string text;
  // The marker keeps a clipboard that would not open apart from one without text, which gives an
  // empty string.
  if (!OpenClipboard(nullptr)) return "(closed)";
  if (const HANDLE block = GetClipboardData(CF_TEXT)) {
    // The text is copied out while the block is still locked and the clipboard open.
    text = static_cast<const char*>(GlobalLock(block));
    GlobalUnlock(block);
  }
  CloseClipboard();
  return text;
}

std::string EditTextOf(HWND hwnd) {
  char text[256] = {};
  GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

// The held keys go down before the main key and come up after it, so the edit sees the
// combination; messages are pumped once, after the last release.
void Keys(std::initializer_list<UINT> held, UINT key) {
  for (UINT k : held) platform::ui::InjectKey(k, true);
  platform::ui::InjectKey(key, true);
  platform::ui::InjectKey(key, false);
  for (UINT k : held) platform::ui::InjectKey(k, false);
  Pump();
}

class EditClipboardTest : public WindowTest {
 protected:
  HWND Edit(DWORD style, const char* text) {
    if (!m_top) m_top = Top();
    // Counting first puts the first edit at y 30 with id 101, the second at y 60 with id 102, so
    // they do not overlap.
    ++m_count;
    return CreateWindowExA(0, "Edit", text, WS_CHILD | WS_VISIBLE | WS_BORDER | style, 10, 30 * m_count, 200, 24, m_top,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(100 + m_count)), nullptr, nullptr);
  }
  HWND m_top = nullptr;
  int m_count = 0;
};

}  // namespace

TEST_F(EditClipboardTest, CopyCutPasteAndUndoByMessage) {
  const HWND source = Edit(ES_AUTOHSCROLL, "hello world");
  const HWND target = Edit(ES_AUTOHSCROLL, "<>");
  SendMessageA(source, EM_SETSEL, 6, 11);
  SendMessageA(source, WM_COPY, 0, 0);
  EXPECT_EQ(ClipboardText(), "world");
  SendMessageA(target, EM_SETSEL, 1, 1);
  SendMessageA(target, WM_PASTE, 0, 0);
  EXPECT_EQ(EditTextOf(target), "<world>");
  SendMessageA(source, EM_SETSEL, 0, 6);
  SendMessageA(source, WM_CUT, 0, 0);
  EXPECT_EQ(EditTextOf(source), "world");
  EXPECT_EQ(ClipboardText(), "hello ");

  // One level: undo takes the cut back, a second undo cuts again.
  EXPECT_TRUE(SendMessageA(source, EM_CANUNDO, 0, 0));
  EXPECT_TRUE(SendMessageA(source, EM_UNDO, 0, 0));
  EXPECT_EQ(EditTextOf(source), "hello world");
  EXPECT_TRUE(SendMessageA(source, WM_UNDO, 0, 0));
  EXPECT_EQ(EditTextOf(source), "world");
  SetWindowTextA(source, "new");  // setting the text leaves nothing to undo
  EXPECT_FALSE(SendMessageA(source, EM_CANUNDO, 0, 0));
  EXPECT_FALSE(SendMessageA(source, EM_UNDO, 0, 0));
}

TEST_F(EditClipboardTest, EachKindOfEditTakesOnlyWhatItMay) {
  struct Case {
    const char* name;
    DWORD style;
    // Zero leaves the edit's own limit in place.
    int limit;
    UINT message;
    const char* clipboardBefore;
    const char* textAfter;
    const char* clipboardAfter;
  } const cases[] = {
      {"read-only refuses a cut", ES_READONLY, 0, WM_CUT, "x", "abc", "x"},
      {"read-only still copies", ES_READONLY, 0, WM_COPY, "x", "abc", "abc"},
      {"read-only refuses a paste", ES_READONLY, 0, WM_PASTE, "x", "abc", "x"},
      {"a password is not copied", ES_PASSWORD, 0, WM_COPY, "x", "abc", "x"},
      {"a password is not cut", ES_PASSWORD, 0, WM_CUT, "x", "abc", "x"},
      {"single line: up to the line end", 0, 0, WM_PASTE, "one\r\ntwo", "one", "one\r\ntwo"},
      {"the limit cuts the paste", 0, 2, WM_PASTE, "12345", "12", "12345"},
      {"a number edit keeps the digits", ES_NUMBER, 0, WM_PASTE, "a1b2c3", "123", "a1b2c3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HWND edit = Edit(c.style, "abc");
    if (c.limit) SendMessageA(edit, EM_LIMITTEXT, static_cast<WPARAM>(c.limit), 0);
    PutClipboardText(c.clipboardBefore);
    // With all of "abc" selected, a cut or copy has something to take and a paste replaces the old
    // text. Under a limit of 2, "12345" therefore leaves "12".
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SendMessageA(edit, c.message, 0, 0);
    EXPECT_EQ(EditTextOf(edit), c.textAfter);
    EXPECT_EQ(ClipboardText(), c.clipboardAfter);
  }
}

TEST_F(EditClipboardTest, TheKeysCopyCutPasteAndUndo) {
  const HWND edit = Edit(ES_AUTOHSCROLL, "abc");
  // Injected keys go to the window with the focus.
  SetFocus(edit);
  Keys({VK_CONTROL}, 'A');
  Keys({VK_CONTROL}, 'C');
  EXPECT_EQ(ClipboardText(), "abc");
  // Ctrl+A left everything selected; moving the caret to the end makes the paste append, giving
  // "abcabc", instead of replacing.
  SendMessageA(edit, EM_SETSEL, 3, 3);
  Keys({VK_SHIFT}, VK_INSERT);
  EXPECT_EQ(EditTextOf(edit), "abcabc");
  Keys({VK_CONTROL}, 'Z');
  EXPECT_EQ(EditTextOf(edit), "abc");
  SendMessageA(edit, EM_SETSEL, 0, 1);
  Keys({VK_SHIFT}, VK_DELETE);
  EXPECT_EQ(EditTextOf(edit), "bc");
  EXPECT_EQ(ClipboardText(), "a");
  SendMessageA(edit, EM_SETSEL, 0, 2);
  Keys({VK_CONTROL}, 'X');
  Keys({VK_CONTROL}, VK_INSERT);  // nothing selected: the clipboard keeps the cut
  EXPECT_EQ(ClipboardText(), "bc");
  // The cut emptied the edit, so the "bc" seen afterwards can only come from the paste.
  Keys({VK_CONTROL}, 'V');
  EXPECT_EQ(EditTextOf(edit), "bc");
}
