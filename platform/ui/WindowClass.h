// A registered window class: what every window of the class shares. Class-wide values
// (the cursor of GCL_HCURSOR) change for every window of the class at once.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/WindowTypes.h"

namespace platform::ui {

class CWindowClass {
 public:
  ATOM atom = 0;
  std::string name;
  UINT style = 0;
  WNDPROC procedure = nullptr;
  int windowExtraBytes = 0;
  std::vector<BYTE> classExtraBytes;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HICON smallIcon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  std::string menuName;
  bool system = false;  // the layer's own control classes, never unregistered
};

}  // namespace platform::ui
