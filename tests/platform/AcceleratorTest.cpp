// Accelerator tables from resources and their translation into WM_COMMAND.
#include <gtest/gtest.h>

#include "WindowTestSupport.h"
#include "platform/ui/Accelerator.h"
#include "platform/ui/MenuApi.h"

namespace {

using window_test::Log;
using window_test::WindowTest;

class AcceleratorTest : public WindowTest {
 protected:
  // Presses the keys as a person would, runs each retrieved message through the table the
  // way a frame's PreTranslateMessage does, and gives the WM_COMMAND ids that arrived.
  std::vector<WORD> Press(HWND hwnd, HACCEL table, const std::vector<UINT>& held, UINT key, const char* typed = nullptr) {
    SetFocus(hwnd);
    // The modifiers go down before the key and come up in reverse order, and all of it is queued
    // before the loop retrieves a message. A match therefore depends on the key state that belongs
    // to each retrieved message, because by then every key has already been released.
    for (UINT modifier : held) platform::ui::InjectKey(modifier, true);
    if (key) platform::ui::InjectKeyPress(key);
    if (typed) platform::ui::InjectCharacters(typed);
    for (auto it = held.rbegin(); it != held.rend(); ++it) platform::ui::InjectKey(*it, false);
    // Clearing after the focus change leaves only this call's messages in the log, so a test can
    // also inspect the log itself once Press returns.
    Log().clear();
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      // A translated message must go no further: otherwise the window would also get the key, and
      // TranslateMessage could make a character of it.
      if (TranslateAcceleratorA(hwnd, table, &message)) continue;
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    std::vector<WORD> commands;
    for (const auto& entry : Log())
      if (entry.hwnd == hwnd && entry.message == WM_COMMAND) {
        // The high word of a WM_COMMAND wParam is 1 for an accelerator and 0 for a menu choice;
        // the low word is the command id.
        EXPECT_EQ(HIWORD(entry.wParam), 1u);
        commands.push_back(LOWORD(entry.wParam));
      }
    return commands;
  }
};

}  // namespace

TEST_F(AcceleratorTest, KeysWithExactlyTheirModifiersGiveTheirCommands) {
  const HWND hwnd = Top();
  const HACCEL table = LoadAcceleratorsA(nullptr, MAKEINTRESOURCE(5000));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(LoadAcceleratorsA(nullptr, MAKEINTRESOURCE(5000)), table);
  // With no buffer the call returns the number of entries, here 101 and 300 to 306.
  EXPECT_EQ(CopyAcceleratorTableA(table, nullptr, 0), 8);

  // A key of 0 presses none and leaves the input to `typed`; empty `commands` means that nothing
  // may arrive. Function keys are numbered from VK_F1, so VK_F1 + 5 is F6.
  struct Case {
    const char* what;
    std::vector<UINT> held;
    UINT key;
    const char* typed;
    std::vector<WORD> commands;
  } const cases[] = {
      {"Ctrl+O", {VK_CONTROL}, 'O', nullptr, {101}},
      {"O alone", {}, 'O', nullptr, {}},
      {"Ctrl+Shift+O is another combination", {VK_CONTROL, VK_SHIFT}, 'O', nullptr, {}},
      {"right Ctrl counts as Ctrl", {VK_RCONTROL}, VK_INSERT, nullptr, {300}},
      {"Shift+Delete", {VK_SHIFT}, VK_DELETE, nullptr, {301}},
      {"Alt+Backspace (a system key)", {VK_MENU}, VK_BACK, nullptr, {302}},
      {"F6 and Shift+F6 differ", {}, VK_F1 + 5, nullptr, {303}},
      {"Shift+F6", {VK_SHIFT}, VK_F1 + 5, nullptr, {304}},
      {"Ctrl+Right", {VK_CONTROL}, VK_RIGHT, nullptr, {305}},
      {"a character entry", {}, 0, "q", {306}},
      {"another character", {}, 0, "Q", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Press(hwnd, table, c.held, c.key, c.typed), c.commands) << c.what;
}

TEST_F(AcceleratorTest, AGreyedMenuItemTakesTheKeyAfterItsUpdateAndSendsNothing) {
  const HWND hwnd = Top();
  const HMENU menu = LoadMenuA(nullptr, MAKEINTRESOURCE(5000));
  SetMenu(hwnd, menu);
  ACCEL entries[] = {{FVIRTKEY | FCONTROL, 'O', 101}, {FVIRTKEY, VK_F1 + 1, 111}};
  const HACCEL table = CreateAcceleratorTableA(entries, 2);
  EXPECT_EQ(Press(hwnd, table, {VK_CONTROL}, 'O'), std::vector<WORD>{101});
  // The menu was opened for its update handlers first: WM_INITMENU, then its popup.
  std::vector<UINT> menuMessages;
  // This reads what the last Press left in the log, so it must come before the next Press clears
  // it.
  for (UINT message : window_test::MessagesOf(hwnd))
    if (message == WM_INITMENU || message == WM_INITMENUPOPUP || message == WM_COMMAND) menuMessages.push_back(message);
  EXPECT_EQ(menuMessages, (std::vector<UINT>{WM_INITMENU, WM_INITMENUPOPUP, WM_COMMAND}));
  EXPECT_EQ(Press(hwnd, table, {}, VK_F1 + 1), std::vector<WORD>{});  // 111 is greyed
  EnableMenuItem(menu, 111, MF_ENABLED);
  EXPECT_EQ(Press(hwnd, table, {}, VK_F1 + 1), std::vector<WORD>{111});

  ACCEL copied[3] = {};
  EXPECT_EQ(CopyAcceleratorTableA(table, copied, 3), 2);
  EXPECT_EQ(copied[1].cmd, 111);
  EXPECT_TRUE(DestroyAcceleratorTable(table));
  // The first call ended the handle, so a second one must fail, and a translation with it must
  // report 0, not translated.
  EXPECT_FALSE(DestroyAcceleratorTable(table));
  MSG message{hwnd, WM_KEYDOWN, 'O', 0, 0, {}};
  EXPECT_EQ(TranslateAcceleratorA(hwnd, table, &message), 0);
}
