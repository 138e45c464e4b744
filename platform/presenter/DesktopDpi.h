// The resolution a Linux desktop gives its programs' interfaces. A desktop sets it as the
// Xft.dpi resource of the X server (what its settings panel's scale writes); a bare X server
// has only the screen's size in millimetres; a person may set a scale for one program
// (GDK_SCALE, as toolkits read it, or the editor's own TAVOLEX_DPI).
#pragma once

#include <optional>
#include <string>

#include "platform/win/WinTypes.h"

namespace platform::presenter {

struct DesktopDpiSources {
  std::optional<std::string> editorDpi;  // TAVOLEX_DPI
  std::optional<std::string> gdkScale;   // GDK_SCALE: a whole factor of 96
  std::optional<double> xftDpi;          // the Xft.dpi resource
  std::optional<double> screenDpi;       // from the screen's size in millimetres
};

// The first of the sources, in that order, that gives a plausible resolution; 96 when none
// does. A setting that is no number, or an implausible one, is passed over (with a line on
// stderr) rather than taken as something else.
UINT ChooseDesktopDpi(const DesktopDpiSources& sources);

// The Xft.dpi value of an X resource database's text ("Xft.dpi:\t192\n…").
std::optional<double> XftDpiOfResources(const char* resources);

// Reads the sources from the environment and, where DISPLAY opens, the X server; empty when
// nothing but the default is known.
DesktopDpiSources ReadDesktopDpiSources();

}  // namespace platform::presenter
