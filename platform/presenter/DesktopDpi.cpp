/*
 * Finds the interface resolution in two steps. ReadDesktopDpiSources gathers what the environment
 * and the X server tell, and ChooseDesktopDpi picks from that without touching either, writing a
 * line to stderr for an environment setting it rejects. A missing source is an empty optional, and
 * the settings that come as text are parsed by WholeNumber.
 */
#include "platform/presenter/DesktopDpi.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <X11/Xlib.h>

namespace platform::presenter {

namespace {

constexpr double kDefaultDpi = 96.0;
// Below 96 the interface would shrink, which no desktop asks for; above 8 times it no screen is.
constexpr double kLeastDpi = 48.0;
constexpr double kMostDpi = 768.0;

bool Plausible(double dpi) { return std::isfinite(dpi) && dpi >= kLeastDpi && dpi <= kMostDpi; }

// A number that is the whole text, else nothing.
std::optional<double> WholeNumber(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  while (end && (*end == ' ' || *end == '\t' || *end == '\n')) ++end;
  // Text left after the number refuses it: "192\n" gives 192, "96dpi" gives nothing.
  if (!end || *end != '\0') return std::nullopt;
  return value;
}

std::optional<std::string> Environment(const char* name) {
  const char* value = std::getenv(name);
  // A variable set to nothing counts as unset, so it brings no line on stderr.
  if (!value || !*value) return std::nullopt;
  return std::string(value);
}

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};

}  // namespace

UINT ChooseDesktopDpi(const DesktopDpiSources& sources) {
  if (sources.editorDpi) {
    const std::optional<double> dpi = WholeNumber(*sources.editorDpi);
    if (dpi && Plausible(*dpi)) return static_cast<UINT>(std::lround(*dpi));
    std::fprintf(stderr, "tavolex: TAVOLEX_DPI=%s is no resolution from 48 to 768; it is not used\n",
                 sources.editorDpi->c_str());
  }
  if (sources.gdkScale) {
    const std::optional<double> scale = WholeNumber(*sources.gdkScale);
    // 2 gives 192, and 8 gives 768, the largest let through; 1.5 is refused as no whole number,
    // and 9 because 864 is out of range.
    if (scale && *scale >= 1 && *scale == std::floor(*scale) && Plausible(*scale * kDefaultDpi))
      return static_cast<UINT>(std::lround(*scale * kDefaultDpi));
    std::fprintf(stderr, "tavolex: GDK_SCALE=%s is no whole factor; it is not used\n", sources.gdkScale->c_str());
  }
  for (const std::optional<double>& dpi : {sources.xftDpi, sources.screenDpi})
    if (dpi && Plausible(*dpi)) return static_cast<UINT>(std::lround(*dpi));
  return static_cast<UINT>(kDefaultDpi);
}

std::optional<double> XftDpiOfResources(const char* resources) {
  if (!resources) return std::nullopt;
  static constexpr char kName[] = "Xft.dpi:";
  for (const char* line = resources; *line;) {
    const char* end = std::strchr(line, '\n');
    const std::string text(line, end ? static_cast<std::size_t>(end - line) : std::strlen(line));
    // The name must start the line, and the first such line decides even if its value is no
    // number.
    if (text.rfind(kName, 0) == 0) {
      // sizeof counts the terminating zero, hence the 1 taken off.
      std::string value = text.substr(sizeof kName - 1);
      value.erase(0, value.find_first_not_of(" \t"));
      return WholeNumber(value);
    }
    if (!end) break;
    line = end + 1;
  }
  return std::nullopt;
}

DesktopDpiSources ReadDesktopDpiSources() {
  DesktopDpiSources sources;
  sources.editorDpi = Environment("TAVOLEX_DPI");
  sources.gdkScale = Environment("GDK_SCALE");
  if (!Environment("DISPLAY")) return sources;
  const std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
  if (!display) return sources;
  // The string belongs to the display connection, so it is parsed while that is open.
  sources.xftDpi = XftDpiOfResources(XResourceManagerString(display.get()));
  const int screen = DefaultScreen(display.get());
  const int millimetres = DisplayWidthMM(display.get(), screen);
  // There are 25.4 mm to an inch: 1920 pixels across 508 mm give 96. A width of 0 mm leaves the
  // source empty.
  if (millimetres > 0) sources.screenDpi = DisplayWidth(display.get(), screen) * 25.4 / millimetres;
  return sources;
}

}  // namespace platform::presenter
