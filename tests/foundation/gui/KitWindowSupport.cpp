/*
 * Binds the two-colour parent's paint, erase and kit-scroll messages to its handlers.
 */
#include "KitWindowSupport.h"

namespace kit_test {

BEGIN_MESSAGE_MAP(CTwoColourParent, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(COM_GUI_EX::UWM_KIT_SCROLLED, OnKitScrolled)
END_MESSAGE_MAP()

}  // namespace kit_test
