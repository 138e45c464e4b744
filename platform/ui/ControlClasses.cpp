/*
 * Puts the standard control classes and the dialog class into the shared window table.
 * EnsureSystemClasses goes through a fixed list once per process and passes each row to
 * RegisterSystemClass, which adds it under the table's lock. InitCommonControlsEx leads to the
 * same registration once its argument passes the size check, whichever classes dwICC names.
 */
#include "platform/ui/ControlClasses.h"

#include <mutex>

#include "platform/ui/ButtonControl.h"
#include "platform/ui/ComboBoxControl.h"
#include "platform/ui/DialogApi.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/HeaderControl.h"
#include "platform/ui/ListBoxControl.h"
#include "platform/ui/ListViewControl.h"
#include "platform/ui/RichEditControl.h"
#include "platform/ui/Message.h"
#include "platform/ui/IPAddressControl.h"
#include "platform/ui/ProgressControl.h"
#include "platform/ui/StaticControl.h"
#include "platform/ui/SysColors.h"
#include "platform/ui/ToolbarControl.h"
#include "platform/ui/WindowClass.h"
#include "platform/ui/WindowTable.h"

namespace platform::ui {

namespace {

// One row of the class list. The background defaults to -1 because 0 is itself a valid system
// colour index.
struct SystemClass {
  const char* name;
  WNDPROC procedure;
  UINT style;
  int windowExtraBytes;
  int backgroundColor = -1;  // COLOR_xxx, or none
};

void RegisterSystemClass(const SystemClass& info) {
  CWindowTable& table = CWindowTable::Instance();
  // Held to the end of the function, so that the lookup and the adding are one step and no other
  // thread can add the same name between them.
  auto lock = table.Lock();
  if (table.FindClass(info.name)) return;
  auto windowClass = std::make_shared<CWindowClass>();
  windowClass->name = info.name;
  windowClass->procedure = info.procedure;
  windowClass->style = info.style | CS_GLOBALCLASS;
  windowClass->windowExtraBytes = info.windowExtraBytes;
  windowClass->system = true;
  if (info.backgroundColor >= 0) windowClass->background = GetSysColorBrush(info.backgroundColor);
  table.AddClass(windowClass);
}

}  // namespace

void EnsureSystemClasses() {
  static std::once_flag once;
  // Threads arriving during the first call wait until it ends, so none goes on with the list half
  // registered.
  std::call_once(once, [] {
    const SystemClass classes[] = {
        {"#32769", DefWindowProcA, 0, 0},
        {"Button", ButtonWindowProc, CS_DBLCLKS | CS_PARENTDC, 0},
        {"Static", StaticWindowProc, CS_DBLCLKS | CS_PARENTDC, 0},
        {"Edit", EditWindowProc, CS_DBLCLKS | CS_PARENTDC, 0},
        {RICHEDIT_CLASSA, RichEditWindowProc, CS_DBLCLKS | CS_PARENTDC, 0},
        {"ComboBox", ComboBoxWindowProc, CS_DBLCLKS | CS_PARENTDC, 0},
        {"ListBox", ListBoxWindowProc, CS_DBLCLKS | CS_PARENTDC, 0},
        {"SysHeader32", HeaderWindowProc, CS_DBLCLKS, 0},
        {"SysListView32", ListViewWindowProc, CS_DBLCLKS, 0},
        {"ToolbarWindow32", ToolbarWindowProc, CS_DBLCLKS, 0},
        {PROGRESS_CLASSA, ProgressWindowProc, 0, 0},
        {WC_IPADDRESSA, IPAddressWindowProc, 0, 0},
        {"#32770", DefDlgProcA, CS_DBLCLKS | CS_SAVEBITS, DLGWINDOWEXTRA, COLOR_BTNFACE},
    };
    for (const SystemClass& info : classes) RegisterSystemClass(info);
  });
}

}  // namespace platform::ui

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
  // A null pointer or a structure of another size is refused before anything is registered.
  if (!init || init->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
  platform::ui::EnsureSystemClasses();
  return TRUE;
}
