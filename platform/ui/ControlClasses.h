// The layer's own window classes: the standard controls and the dialog class.
#pragma once

#include "platform/ui/WindowTypes.h"

constexpr DWORD ICC_WIN95_CLASSES = 0x000000FF;
constexpr DWORD ICC_STANDARD_CLASSES = 0x00004000;

struct INITCOMMONCONTROLSEX {
  DWORD dwSize;
  DWORD dwICC;
};

// The standard classes exist from the start; this only confirms them (it may be called
// any number of times).
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);

namespace platform::ui {

// Registers the layer's classes once per process; window creation calls it first.
void EnsureSystemClasses();

}  // namespace platform::ui
