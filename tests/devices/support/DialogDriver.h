// Drives the editor's dialogs in tests through the modal hook: the dialog's own script runs
// once it is shown, message boxes are answered from a queue and their texts kept.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "foundation/common/ParametersBase.h"
#include "foundation/gui/GUIKit.h"
#include "platform/ui/ButtonControl.h"
#include "platform/ui/DialogApi.h"
#include "platform/ui/ListViewControl.h"
#include "platform/ui/Message.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/Wnd.h"

namespace dialog_test {

class CDialogDriver {
 public:
  using Script = std::function<void(HWND dialog)>;

  CDialogDriver() {
    CParametersBase::GetInstance().Init(1.0);
    COM_GUI_EX::StartupGUIKit(nullptr);
    platform::ui::SetModalHook([this](HWND modal) {
      // The dialog under test comes first; what it opens while its script runs are boxes,
      // or dialogs of their own (a box has no window object; a dialog's labels may share the
      // box text's id).
      const bool box = GetDlgItem(modal, kMessageBoxTextId) != nullptr && CWnd::FromHandlePermanent(modal) == nullptr;
      if (m_depth > 0 && box) {
        char text[1024] = {};
        GetWindowTextA(GetDlgItem(modal, kMessageBoxTextId), text, sizeof text);
        boxes.push_back(text);
        const int answer = answers.empty() ? IDCANCEL : answers.front();
        if (!answers.empty()) answers.pop_front();
        SendDlgItemMessageA(modal, answer, BM_CLICK, 0, 0);
        return;
      }
      if (m_depth > 0) {
        if (nested) nested(modal);
        return;
      }
      ++m_depth;
      if (script) script(modal);
      --m_depth;
    });
  }
  ~CDialogDriver() {
    platform::ui::SetModalHook({});
    platform::ui::PumpMessages();
    COM_GUI_EX::ShutdownGUIKit();
  }
  CDialogDriver(const CDialogDriver&) = delete;
  CDialogDriver& operator=(const CDialogDriver&) = delete;

  Script script;
  // Dialogs (not boxes) that the dialog under test opens, such as a file dialog.
  Script nested;
  std::deque<int> answers;
  std::vector<std::string> boxes;

 private:
  int m_depth = 0;
};

// The list's NM_CLICK on a cell, as the kit's list sends it to its dialog.
inline void ClickCell(HWND dialog, UINT listId, int row, int column) {
  NMITEMACTIVATE click{};
  click.hdr.hwndFrom = GetDlgItem(dialog, static_cast<int>(listId));
  click.hdr.idFrom = listId;
  click.hdr.code = NM_CLICK;
  click.iItem = row;
  click.iSubItem = column;
  SendMessageA(dialog, WM_NOTIFY, listId, reinterpret_cast<LPARAM>(&click));
}

inline bool IsEnded(HWND dialog, INT_PTR* result = nullptr) { return platform::ui::IsDialogEnded(dialog, result); }

}  // namespace dialog_test
