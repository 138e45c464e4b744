#include "tools/tvx/RenderDialog.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "comm/AutoUpdateMG.h"
#include "comm/export/DlgExportUSBUpgradeCondition.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/GUIKit.h"
#include "platform/ui/ComboBoxControl.h"
#include "platform/ui/Message.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/Render.h"
#include "platform/win/String.h"

namespace {

bool PumpUntilIdle() {
  MSG message{};
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  return true;
}

// The waiting box as the update shows it, with a relayed writing progress in its status line.
bool RenderWaiting(const std::string& png) {
  CAutoUpdateMG update;
  bool rendered = false;
  const auto previous = platform::ui::SetModalHook([&](HWND box) {
    CString status = CLanguage::GetInstance().LoadText(11630);
    status += "...55%";
    update.SetWaitingText(status);
    PumpUntilIdle();
    rendered = platform::ui::RenderWindowToPng(box, png);
    update.CloseWaitingDlg();
  });
  update.ShowWaitingDlg(nullptr);
  platform::ui::SetModalHook(previous);
  return rendered;
}

// The USB upgrade password box with "Yes" chosen, so that the password edit is enabled.
bool RenderUsbPassword(const std::string& png) {
  CLanguage::GetInstance().SelectLanguage();
  CLanguage::GetInstance().ApplyLanguage();
  if (CParametersBase::GetInstance().Scale(100) == 0) CParametersBase::GetInstance().Init(1.0);
  COM_GUI_EX::StartupGUIKit(nullptr);
  CDlgExportUSBUpgradeCondition dialog;
  bool rendered = false;
  const auto previous = platform::ui::SetModalHook([&](HWND box) {
    HWND list = GetDlgItem(box, CDlgExportUSBUpgradeCondition::kChoiceId);
    SendMessageA(list, CB_SETCURSEL, 1, 0);
    SendMessageA(box, WM_COMMAND, MAKEWPARAM(CDlgExportUSBUpgradeCondition::kChoiceId, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
    PumpUntilIdle();
    rendered = platform::ui::RenderWindowToPng(box, png);
    SendMessageA(box, WM_COMMAND, IDCANCEL, 0);
  });
  dialog.DoModal();
  platform::ui::SetModalHook(previous);
  COM_GUI_EX::ShutdownGUIKit();
  return rendered;
}

struct NamedDialog {
  const char* name;
  bool (*render)(const std::string& png);
};

const NamedDialog kDialogs[] = {
    {"waiting", RenderWaiting},
    {"usb-password", RenderUsbPassword},
};

}  // namespace

int RunRenderDialog(int argc, char** argv) {
  if (argc == 2) {
    for (const NamedDialog& dialog : kDialogs) {
      if (std::strcmp(argv[0], dialog.name) != 0) continue;
      if (dialog.render(argv[1])) return 0;
      std::fprintf(stderr, "tvx: cannot render %s to %s\n", argv[0], argv[1]);
      return 1;
    }
  }
  std::fprintf(stderr, "usage: tvx render-dialog NAME OUT.png   NAME:");
  for (const NamedDialog& dialog : kDialogs) std::fprintf(stderr, " %s", dialog.name);
  std::fprintf(stderr, "\n");
  return 2;
}
