// Windows for the kit's control tests: a parent that paints two known colours and records
// the commands its children send, test pictures registered as resources, and pixel probes
// of a rendered window.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "KitImageSupport.h"
#include "foundation/gui/GUIEXWnd.h"
#include "foundation/gui/GUIKit.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/Input.h"
#include "platform/ui/Message.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/Render.h"
#include "platform/win/Resources.h"
#include "platform/win/ResourceImage.h"

namespace kit_test {

constexpr LPCSTR kPictureType = "KITTEST";
// Solid pictures of 8 × 8: one colour per button state; and larger ones for layouts.
enum : UINT { kGreen = 1028, kRed = 1027, kBlue = 1029, kGrey = 1030, kYellow = 1031, kWide = 1040, kSmall = 1041 };

inline void RegisterTestPictures() {
  static const bool registered = [] {
    struct Entry {
      UINT id;
      int width, height;
      Gdiplus::ARGB colour;
    } const entries[] = {{kGreen, 8, 8, 0xFF00FF00}, {kRed, 8, 8, 0xFFFF0000},    {kBlue, 8, 8, 0xFF0000FF},
                         {kGrey, 8, 8, 0xFF808080},  {kYellow, 8, 8, 0xFFFFFF00}, {kWide, 200, 100, 0xFF0000FF},
                         {kSmall, 4, 4, 0xFFFF0000}};
    static std::vector<std::vector<BYTE>> pngs;
    platform::ResourceImage image;
    for (const Entry& e : entries) {
      auto picture = Picture(e.width, e.height, {e.colour});
      pngs.push_back(COM_GUI_EX::EncodeImage(picture.get(), u"image/png"));
      platform::ResourceImageEntry entry;
      entry.type = platform::CResourceName(std::string_view(kPictureType));
      entry.name = platform::CResourceName(static_cast<WORD>(e.id));
      entry.data = pngs.back().data();
      entry.size = pngs.back().size();
      image.entries.push_back(entry);
    }
    static const std::vector<BYTE> bytes = platform::BuildResourceImage(image);
    return platform::RegisterResourceImage(bytes.data(), bytes.size());
  }();
  ASSERT_TRUE(registered);
}

// Left of `split` red, right of it blue; records (id, code) of every WM_COMMAND.
class CTwoColourParent : public CWnd {
 public:
  static constexpr int kSplit = 100;
  std::vector<std::pair<UINT, WORD>> commands;
  int kitScrolls = 0;

  BOOL Make(int width = 300, int height = 200) {
    return CreateEx(0, nullptr, "kit parent", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr);
  }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
    return CWnd::OnCommand(wParam, lParam);
  }
  void OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(0, 0, kSplit, client.Height(), RGB(255, 0, 0));
    dc.FillSolidRect(kSplit, 0, client.Width() - kSplit, client.Height(), RGB(0, 0, 255));
  }
  BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  LRESULT OnKitScrolled(WPARAM, LPARAM) {
    ++kitScrolls;
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};


// The kit is started for each test and shut down after it, as the editor does once.
class KitWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    COM_GUI_EX::StartupGUIKit(nullptr);
    platform::ui::ResetInputState();
    RegisterTestPictures();
    ASSERT_TRUE(parent.Make());
  }
  void TearDown() override {
    parent.DestroyWindow();
    platform::ui::PumpMessages();
    platform::ui::ResetInputState();
    COM_GUI_EX::ShutdownGUIKit();
  }

  // The parent as rendered now, children on top.
  std::shared_ptr<platform::CSurface> Render() { return platform::ui::RenderWindow(parent.GetSafeHwnd()); }

  CTwoColourParent parent;
};

// A rendered pixel as a COLORREF.
inline COLORREF PixelOf(const platform::CSurface& picture, int x, int y) {
  const std::uint32_t p = picture.PixelAt(x, y);
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

inline bool Near(COLORREF a, COLORREF b, int tolerance = 3) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

}  // namespace kit_test
