/*
 * Builds an off-screen surface against the screen's device context, which is borrowed only for the
 * length of the construction.
 */
#include "foundation/gui/ColourSurface.h"

#include "foundation/gui/GUIEXDC.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"

namespace COM_GUI_EX {

std::unique_ptr<CGUIEXDC> MakeColourSurface(int width, int height) {
  HDC screen = ::GetDC(nullptr);
  CDC reference;
  reference.Attach(screen);
  auto surface = std::make_unique<CGUIEXDC>(&reference, width, height);
  // Detached first, so that the wrapper's destructor does not also dispose of the borrowed handle.
  reference.Detach();
  ::ReleaseDC(nullptr, screen);
  return surface;
}

}  // namespace COM_GUI_EX
