// The resolution the interface is laid out at, from what a Linux desktop says of it.
#include <gtest/gtest.h>

#include "platform/presenter/DesktopDpi.h"

namespace {

using platform::presenter::ChooseDesktopDpi;
using platform::presenter::DesktopDpiSources;
using platform::presenter::XftDpiOfResources;

// The fields of each row stand in rank order: the editor's own setting, GDK_SCALE, Xft.dpi, then
// the figure from the screen's size. A scale counts in multiples of 96, so "2" gives 192, while
// 191.7 is rounded to 192. "big" and "1.5" are passed over rather than cut to a number, which lets
// 168 decide.
TEST(DesktopDpi, TheFirstPlausibleSourceDecides) {
  struct Case {
    const char* what;
    DesktopDpiSources sources;
    UINT dpi;
  } const cases[] = {
      {"nothing known", {}, 96},
      {"the screen's size alone", {std::nullopt, std::nullopt, std::nullopt, 191.7}, 192},
      {"Xft.dpi over the screen's size", {std::nullopt, std::nullopt, 144.0, 96.0}, 144},
      {"GDK_SCALE over Xft.dpi", {std::nullopt, "2", 96.0, 96.0}, 192},
      {"the editor's own over everything", {"120", "2", 192.0, 192.0}, 120},
      {"a broken setting is passed over", {"big", "1.5", 168.0, 96.0}, 168},
      {"an implausible one too", {"5000", "0", 20.0, 96.0}, 96},
      {"a screen of no size", {std::nullopt, std::nullopt, std::nullopt, 0.0}, 96},
  };
  for (const Case& c : cases) EXPECT_EQ(ChooseDesktopDpi(c.sources), c.dpi) << c.what;
}

TEST(DesktopDpi, XftDpiIsReadFromTheResourceDatabase) {
  EXPECT_EQ(XftDpiOfResources("Xcursor.size:\t24\nXft.dpi:\t192\nXft.hinting:\t1\n"), 192.0);
  EXPECT_EQ(XftDpiOfResources("Xft.dpi: 120"), 120.0);
  // A value that is no number gives nullopt, not zero, just as a missing entry or a null string
  // does.
  EXPECT_EQ(XftDpiOfResources("Xft.dpi:\tlarge\n"), std::nullopt);
  EXPECT_EQ(XftDpiOfResources("Xft.antialias:\t1\n"), std::nullopt);
  EXPECT_EQ(XftDpiOfResources(nullptr), std::nullopt);
}

}  // namespace
