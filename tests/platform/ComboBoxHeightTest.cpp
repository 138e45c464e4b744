// A drop-down combo box is as tall as its field: the height it is given is the reach of its
// list, so nothing of it is painted below the field.
#include <gtest/gtest.h>

#include "WindowTestSupport.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/ComboBoxControl.h"
#include "platform/ui/Render.h"

using window_test::WindowTest;

TEST_F(WindowTest, ADropDownBoxTakesItsFieldsHeightAndKeepsTheRestForItsList) {
  const HWND top = Top("Recorder", WS_POPUP | WS_VISIBLE, {0, 0, 600, 300});
  struct Case {
    DWORD style;
    bool fieldHeight;
  } const cases[] = {{CBS_DROPDOWN, true}, {CBS_DROPDOWNLIST, true}, {CBS_SIMPLE, false}};
  LONG x = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    const HWND combo = CreateWindowExA(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | c.style, x, 10, 120, 200, top,
                                       reinterpret_cast<HMENU>(static_cast<UINT_PTR>(x)), nullptr, nullptr);
    x += 140;
    const LONG field = static_cast<LONG>(SendMessageA(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
    RECT window{};
    GetWindowRect(combo, &window);
    RECT reach{};
    ASSERT_EQ(SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&reach)), CB_OKAY);
    EXPECT_EQ(window.bottom - window.top, c.fieldHeight ? field : 200);
    EXPECT_EQ(reach.bottom - reach.top, 200);
    EXPECT_EQ(reach.top, window.top);
    if (!c.fieldHeight) continue;
    SetWindowPos(combo, nullptr, 0, 0, 120, 150, SWP_NOMOVE | SWP_NOZORDER);
    GetWindowRect(combo, &window);
    SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&reach));
    EXPECT_EQ(window.bottom - window.top, field);
    EXPECT_EQ(reach.bottom - reach.top, 150);
  }
  // Below the drop-down boxes' fields the parent shows, as beside them.
  const auto picture = platform::ui::RenderWindow(top);
  ASSERT_TRUE(picture);
  for (const int column : {20, 160})
    for (const int row : {60, 120}) EXPECT_EQ(picture->PixelAt(column, row), picture->PixelAt(560, row)) << column << "," << row;
}
