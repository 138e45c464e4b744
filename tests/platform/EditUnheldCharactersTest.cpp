// Characters the ANSI code page (GBK here) cannot hold: an ANSI edit refuses them, typed or
// pasted, and tells the application's handler; a Unicode edit keeps them and draws them, and
// its caret and selection stand on whole characters.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/Render.h"
#include "platform/ui/WideWindow.h"
#include "platform/win/CodePage.h"
#include "platform/win/GlobalMemory.h"

namespace unheld_characters_test {

using window_test::Pump;
using window_test::WindowTest;

namespace {

std::vector<HWND> g_refusedIn;

void RecordRefusal(HWND edit) { g_refusedIn.push_back(edit); }

void PutClipboardWide(const std::u16string& text) {
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(WCHAR));
  auto* units = static_cast<WCHAR*>(GlobalLock(block));
  std::memcpy(units, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
  GlobalUnlock(block);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardData(CF_UNICODETEXT, block);
  CloseClipboard();
}

std::string TextOf(HWND edit) {
  char text[128] = {};
  GetWindowTextA(edit, text, sizeof text);
  return text;
}

std::u16string WideTextOf(HWND edit) {
  WCHAR text[128] = {};
  const int length = GetWindowTextW(edit, text, 128);
  return std::u16string(text, static_cast<std::size_t>(length));
}

class EditUnheldCharactersTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    g_refusedIn.clear();
    platform::ui::SetUnheldCharactersHandler(&RecordRefusal);
    m_top = Top();
  }
  void TearDown() override {
    platform::ui::SetUnheldCharactersHandler(nullptr);
    WindowTest::TearDown();
  }
  HWND AnsiEdit(const char* text) {
    return CreateWindowExA(0, "Edit", text, WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10, 10, 200, 24, m_top,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(101)), nullptr, nullptr);
  }
  HWND WideEdit(const char16_t* text, int y = 40) {
    const HWND edit = CreateWindowExW(0, u"EDIT", nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10, y,
                                      200, 24, m_top, nullptr, nullptr, nullptr);
    SetWindowTextW(edit, text);
    return edit;
  }

  HWND m_top = nullptr;
};

}  // namespace

// A code point typed into an ANSI edit goes in as its GBK bytes; one GBK lacks (in the BMP or
// beyond it) is refused, the text as it was and the handler told of the edit.
TEST_F(EditUnheldCharactersTest, AnsiEditTakesTypedGbkAndRefusesTheRest) {
  const HWND edit = AnsiEdit("ab");
  SendMessageA(edit, EM_SETSEL, 2, 2);
  EXPECT_EQ(SendMessageA(edit, WM_UNICHAR, UNICODE_NOCHAR, 0), TRUE);
  SendMessageA(edit, WM_UNICHAR, 0x53C2, 0);  // 参
  EXPECT_EQ(TextOf(edit), "ab" + platform::WideToAnsi(u"\u53C2"));
  EXPECT_TRUE(g_refusedIn.empty());

  for (const WPARAM unheld : {WPARAM{0x9FCF}, WPARAM{0x20000}, WPARAM{0x1F600}}) {
    SendMessageA(edit, WM_UNICHAR, unheld, 0);
    EXPECT_EQ(TextOf(edit), "ab" + platform::WideToAnsi(u"\u53C2")) << unheld;
  }
  EXPECT_EQ(g_refusedIn, std::vector<HWND>(3, edit));
}

// A paste that holds such a character is refused whole; a paste GBK can hold goes in.
TEST_F(EditUnheldCharactersTest, AnsiEditRefusesAPasteGbkCannotHold) {
  const HWND edit = AnsiEdit("name");
  SendMessageA(edit, EM_SETSEL, 0, -1);
  ASSERT_NO_FATAL_FAILURE(PutClipboardWide(u"\u53C2\u6570\u9FCF"));  // 参数鿏
  SendMessageA(edit, WM_PASTE, 0, 0);
  EXPECT_EQ(TextOf(edit), "name");
  EXPECT_EQ(g_refusedIn, std::vector<HWND>{edit});

  ASSERT_NO_FATAL_FAILURE(PutClipboardWide(u"\u53C2\u6570"));
  SendMessageA(edit, WM_PASTE, 0, 0);
  EXPECT_EQ(platform::AnsiToWide(TextOf(edit)), u"\u53C2\u6570");
  EXPECT_EQ(g_refusedIn.size(), 1u);
}

// The Unicode edit draws what it holds: its characters outside GBK do not look like the "?"
// that the code page makes of them, and the caret steps over a surrogate pair whole.
TEST_F(EditUnheldCharactersTest, UnicodeEditDrawsItsCharactersWhole) {
  const HWND held = WideEdit(u"\U00020000\u9FCF\U0001F600 T1");
  const HWND marks = WideEdit(u"??? T1", 80);
  const std::shared_ptr<platform::CSurface> heldPicture = platform::ui::RenderWindow(held);
  const std::shared_ptr<platform::CSurface> marksPicture = platform::ui::RenderWindow(marks);
  ASSERT_TRUE(heldPicture && marksPicture);
  int different = 0;
  for (int y = 0; y < heldPicture->Height(); ++y)
    for (int x = 0; x < heldPicture->Width(); ++x) different += heldPicture->PixelAt(x, y) != marksPicture->PixelAt(x, y);
  EXPECT_GT(different, 20);

  // The caret placed after the first character stands after both units of its pair, and a
  // character typed there comes after it.
  SendMessageA(held, EM_SETSEL, 1, 1);
  DWORD start = 0, end = 0;
  SendMessageA(held, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);  // inside the pair: back to its start
  SendMessageA(held, WM_KEYDOWN, VK_RIGHT, 0);
  SendMessageA(held, WM_CHAR, u'x', 0);
  EXPECT_EQ(WideTextOf(held), u"\U00020000x\u9FCF\U0001F600 T1");
  Pump();
}

}  // namespace unheld_characters_test
