#include "tools/tvx/DemoDialog.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiText.h"
#include "platform/ui/ButtonControl.h"
#include "platform/ui/ComboBoxControl.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/Message.h"
#include "platform/ui/Render.h"
#include "platform/ui/StaticControl.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/CodePage.h"

namespace {

struct DemoControl {
  const char* className;
  const char* text;  // UTF-8
  DWORD style;
  DWORD exStyle;
  RECT place;
};

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

const DemoControl kControls[] = {
    {"Button", "Buttons 按钮", kChild | BS_GROUPBOX, 0, {10, 8, 250, 178}},
    {"Button", "OK 确定", kChild | BS_DEFPUSHBUTTON, 0, {20, 30, 120, 56}},
    {"Button", "Cancel 取消", kChild | BS_PUSHBUTTON, 0, {130, 30, 240, 56}},
    {"Button", "Pressed 按下", kChild | BS_PUSHBUTTON, 0, {20, 62, 120, 88}},
    {"Button", "Disabled 禁用", kChild | BS_PUSHBUTTON | WS_DISABLED, 0, {130, 62, 240, 88}},
    {"Button", "Check box 复选框", kChild | BS_AUTOCHECKBOX, 0, {20, 96, 240, 114}},
    {"Button", "Three-state 三态", kChild | BS_AUTO3STATE, 0, {20, 116, 240, 134}},
    {"Button", "Radio one 单选一", kChild | BS_AUTORADIOBUTTON | WS_GROUP, 0, {20, 136, 130, 154}},
    {"Button", "Radio two 二", kChild | BS_AUTORADIOBUTTON, 0, {135, 136, 240, 154}},
    {"Static", "Left label 左对齐", kChild | SS_LEFT, 0, {270, 12, 520, 28}},
    {"Static", "Centred 居中", kChild | SS_CENTER, 0, {270, 30, 520, 46}},
    {"Static", "Right 右对齐", kChild | SS_RIGHT, 0, {270, 48, 520, 64}},
    {"Static", "A longer label that wraps onto a second line. 多行文字会自动换行显示。", kChild | SS_LEFT, 0,
     {270, 68, 520, 100}},
    {"Edit", "Editable 可编辑", kChild | WS_BORDER | ES_AUTOHSCROLL, 0, {270, 106, 390, 128}},
    {"Edit", "secret", kChild | WS_BORDER | ES_PASSWORD, 0, {400, 106, 520, 128}},
    {"Edit", "Read-only 只读", kChild | WS_BORDER | ES_READONLY, 0, {270, 134, 390, 156}},
    {"ComboBox", "", kChild | CBS_DROPDOWNLIST, 0, {10, 190, 170, 300}},
    {"ComboBox", "", kChild | CBS_DROPDOWN, 0, {180, 190, 340, 300}},
    {"ComboBox", "", kChild | CBS_SIMPLE, 0, {350, 190, 520, 280}},
};

const char* const kItems[] = {"Apple 苹果", "Pear 梨", "Orange 橙子", "Grape 葡萄"};

HWND CreateDemo() {
  const std::string title = platform::Utf8ToAnsi("Demo dialog 演示对话框");
  const HWND dialog = CreateWindowExA(WS_EX_DLGMODALFRAME, "#32770", title.c_str(),
                                      WS_POPUP | WS_CAPTION | WS_SYSMENU, 40, 40, 540, 340, nullptr, nullptr,
                                      nullptr, nullptr);
  if (!dialog) return nullptr;
  const HGDIOBJ font = GetStockObject(DEFAULT_GUI_FONT);
  int id = 100;
  for (const DemoControl& control : kControls) {
    const std::string text = platform::Utf8ToAnsi(control.text);
    const RECT& r = control.place;
    const HWND hwnd = CreateWindowExA(control.exStyle, control.className, text.c_str(), control.style, r.left, r.top,
                                      r.right - r.left, r.bottom - r.top, dialog,
                                      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id++)), nullptr, nullptr);
    if (!hwnd) continue;
    SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (std::strcmp(control.className, "ComboBox") != 0) continue;
    for (const char* item : kItems) {
      const std::string ansi = platform::Utf8ToAnsi(item);
      SendMessageA(hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ansi.c_str()));
    }
    SendMessageA(hwnd, CB_SETCURSEL, 1, 0);
  }
  return dialog;
}

void SetDemoStates(HWND dialog) {
  SendMessageA(GetDlgItem(dialog, 103), BM_SETSTATE, TRUE, 0);
  SendMessageA(GetDlgItem(dialog, 105), BM_SETCHECK, BST_CHECKED, 0);
  SendMessageA(GetDlgItem(dialog, 106), BM_SETCHECK, BST_INDETERMINATE, 0);
  SendMessageA(GetDlgItem(dialog, 107), BM_SETCHECK, BST_CHECKED, 0);
  ShowWindow(dialog, SW_SHOW);
  SendMessageA(GetDlgItem(dialog, 116), CB_SHOWDROPDOWN, TRUE, 0);
}

}  // namespace

int RunDemoDialog(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[0], "--png") != 0) {
    std::fprintf(stderr, "usage: tvx demo-dialog --png OUT.png\n");
    return 2;
  }
  const HWND dialog = CreateDemo();
  if (!dialog) {
    std::fprintf(stderr, "tvx: the demo dialog could not be made\n");
    return 1;
  }
  SetDemoStates(dialog);
  const bool written = platform::ui::RenderWindowToPng(dialog, argv[1]);
  DestroyWindow(dialog);
  if (!written) {
    std::fprintf(stderr, "tvx: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
