#include "platform/ui/ControlClasses.h"

#include <mutex>

#include "platform/ui/Message.h"
#include "platform/ui/WindowClass.h"
#include "platform/ui/WindowTable.h"

namespace platform::ui {

namespace {

struct SystemClass {
  const char* name;
  WNDPROC procedure;
  UINT style;
  int windowExtraBytes;
};

void RegisterSystemClass(const SystemClass& info) {
  CWindowTable& table = CWindowTable::Instance();
  auto lock = table.Lock();
  if (table.FindClass(info.name)) return;
  auto windowClass = std::make_shared<CWindowClass>();
  windowClass->name = info.name;
  windowClass->procedure = info.procedure;
  windowClass->style = info.style | CS_GLOBALCLASS;
  windowClass->windowExtraBytes = info.windowExtraBytes;
  windowClass->system = true;
  table.AddClass(windowClass);
}

}  // namespace

void EnsureSystemClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    const SystemClass classes[] = {
        {"#32769", DefWindowProcA, 0, 0},
    };
    for (const SystemClass& info : classes) RegisterSystemClass(info);
  });
}

}  // namespace platform::ui

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
  if (!init || init->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
  platform::ui::EnsureSystemClasses();
  return TRUE;
}
