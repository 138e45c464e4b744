/*
 * Builds a dialog of sample controls from a table, fills it, and either draws it to a PNG or keeps
 * it on the display until it is closed. RunDemoDialog reads the options, CreateDemo turns the
 * table into template bytes and makes the dialog from them, and AddDemoList then adds a list view
 * that the template does not hold. SetDemoStates comes last, since it finds controls by ID and
 * shows the dialog. The IDs follow from the order of the table, so several fixed numbers in the
 * code depend on it. When the dialog is shown, DemoProc prints what the controls hold and destroys
 * it.
 */
#include "tools/tvx/DemoDialog.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "platform/presenter/Presenter.h"
#include "platform/ui/ButtonControl.h"
#include "platform/ui/ComboBoxControl.h"
#include "platform/ui/DialogApi.h"
#include "platform/ui/EditControl.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/ui/ImageListApi.h"
#include "platform/ui/ListViewControl.h"
#include "platform/ui/Message.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Render.h"
#include "platform/ui/RichEditControl.h"
#include "platform/ui/StaticControl.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/CodePage.h"
#include "tools/tvx/LiveWindow.h"

namespace {

// The place holds edges (left, top, right, bottom), not a size; BuildTemplate subtracts them to
// get width and height.
struct DemoControl {
  const char* className;
  const char* text;  // UTF-8
  DWORD style;
  DWORD exStyle;
  RECT place;
};

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// A row's position decides its control's ID: BuildTemplate counts up from 100, so the group box is
// 100, OK is 101 and the log at the end is 120. Adding or removing a row shifts the IDs of all
// rows after it, and DemoProc, CreateDemo and SetDemoStates use those IDs as plain numbers.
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
    {RICHEDIT_CLASSA, "Rich edit 富文本", kChild | WS_BORDER | ES_READONLY, 0, {400, 134, 520, 156}},
    {RICHEDIT_CLASSA, "A log with a vertical scroll bar\r\n日志文本，带垂直滚动条", kChild | WS_BORDER | ES_MULTILINE | ES_READONLY | WS_VSCROLL,
     0, {10, 450, 520, 510}},
};

const char* const kItems[] = {"Apple 苹果", "Pear 梨", "Orange 橙子", "Grape 葡萄"};

// The layout above is in pixels for 6 × 16-pixel base units; the template holds dialog units
// (4 per base width, 8 per base height), so the dialog follows its measured font.
constexpr LONG ToUnitsX(LONG pixels) { return pixels * 4 / 6; }
// Both conversions drop the remainder, so a size can shrink by a pixel: 250 pixels across give
// 1000 / 6 = 166 units, which map back to 249.
constexpr LONG ToUnitsY(LONG pixels) { return pixels * 8 / 16; }

// Collects a dialog template as little-endian bytes. Callers must write the fields in the exact
// order of the template format, as nothing here checks it.
class CTemplateBytes {
 public:
  void Word(WORD value) {
    bytes.push_back(static_cast<BYTE>(value & 0xFF));
    bytes.push_back(static_cast<BYTE>(value >> 8));
  }
  void Dword(DWORD value) {
    Word(static_cast<WORD>(value & 0xFFFF));
    Word(static_cast<WORD>(value >> 16));
  }
  // Writes UTF-16 units and a closing zero word. An empty string therefore becomes a single zero
  // word, which a template reads as no text.
  void Text(const char* utf8) {
    for (char16_t unit : platform::Utf8ToWide(utf8)) Word(static_cast<WORD>(unit));
    Word(0);
  }
  // Alignment is counted from the start of the template; a length that is already a multiple of
  // four gets no padding.
  void AlignDword() {
    while (bytes.size() % 4) bytes.push_back(0);
  }
  std::vector<BYTE> bytes;
};

// Gives the predefined class number that a template may hold in place of a name. The comparison is
// case-sensitive, and 0 tells BuildTemplate to write the name itself, as it does for the rich
// edits.
WORD ClassOrdinal(const char* className) {
  if (std::strcmp(className, "Button") == 0) return 0x80;
  if (std::strcmp(className, "Edit") == 0) return 0x81;
  if (std::strcmp(className, "Static") == 0) return 0x82;
  if (std::strcmp(className, "ComboBox") == 0) return 0x85;
  return 0;  // named in the template
}

// DLGTEMPLATE with DS_SETFONT and a 9-point font, then one DLGITEMTEMPLATE per control.
std::vector<BYTE> BuildTemplate() {
  // This bit announces the point size and face name after the title. Without it, those words would
  // be taken for the start of the first control.
  constexpr DWORD kSetFont = 0x40;
  CTemplateBytes out;
  // WS_VISIBLE is left out, so the dialog stays hidden until SetDemoStates shows it with its
  // contents in place.
  out.Dword(WS_POPUP | WS_CAPTION | WS_SYSMENU | kSetFont);
  out.Dword(0);
  // The count must equal the number of items written below; both come from kControls.
  out.Word(static_cast<WORD>(std::size(kControls)));
  // Position and size in dialog units: 26, 20, 357 and 263.
  for (LONG value : {ToUnitsX(40), ToUnitsY(40), ToUnitsX(536), ToUnitsY(526)}) out.Word(static_cast<WORD>(value));
  out.Word(0);  // no menu
  out.Word(0);  // the dialog class
  out.Text("Demo dialog 演示对话框");
  out.Word(9);
  out.Text("SimSun");
  WORD id = 100;
  for (const DemoControl& control : kControls) {
    // Each item has to start on a four-byte boundary, and the strings before it can end on any
    // even offset.
    out.AlignDword();
    out.Dword(control.style);
    out.Dword(control.exStyle);
    const RECT& r = control.place;
    // The OK button's edges 20, 30, 120, 56 become x 13, y 15, width 66 and height 13.
    for (LONG value : {ToUnitsX(r.left), ToUnitsY(r.top), ToUnitsX(r.right - r.left), ToUnitsY(r.bottom - r.top)})
      out.Word(static_cast<WORD>(value));
    out.Word(id++);
    // The word 0xFFFF says that a class number follows; otherwise the same place holds the class
    // name as a zero-terminated string.
    if (const WORD ordinal = ClassOrdinal(control.className)) {
      out.Word(0xFFFF);
      out.Word(ordinal);
    } else {
      out.Text(control.className);
    }
    out.Text(control.text);
    out.Word(0);  // no creation data
  }
  return out.bytes;
}

// These two are the IDs of the second and third rows of kControls and have to move with them.
constexpr WORD kOkButton = 101;
constexpr WORD kCancelButton = 102;

// What a person left in the dialog, one line per control: "ID CLASS check=N text=TEXT"
// (UTF-8; a password edit's text masked).
BOOL PrintControl(HWND control, LPARAM) {
  char className[64] = {};
  GetClassNameA(control, className, sizeof className);
  char text[1024] = {};
  // Text longer than the buffer is cut, leaving at most 1023 bytes and the closing zero.
  GetWindowTextA(control, text, sizeof text);
  std::string shown;
  // Line breaks are written as \n and \r in plain characters, so that a multi-line control still
  // takes one line of output.
  for (const char c : platform::AnsiToUtf8(text)) shown += c == '\n' ? std::string("\\n") : c == '\r' ? std::string("\\r") : std::string(1, c);
  // The class is tested too, because the same style bit means something else to other classes. One
  // star replaces each UTF-8 byte, so "secret" prints as six.
  if (GetWindowLongA(control, GWL_STYLE) & ES_PASSWORD && std::strcmp(className, "Edit") == 0)
    shown.assign(shown.size(), '*');
  // Only buttons are asked; other classes report 0. A button answers 0 for clear, 1 for checked
  // and 2 for the third state.
  const LRESULT check = std::strcmp(className, "Button") == 0 ? SendMessageA(control, BM_GETCHECK, 0, 0) : 0;
  std::printf("%d %s check=%ld text=%s\n", GetDlgCtrlID(control), className, static_cast<long>(check), shown.c_str());
  return TRUE;
}

// Where each control is on the screen, one line per control: "ID CLASS at=L,T,R,B", so that
// a script can point at them.
BOOL PrintPlace(HWND control, LPARAM) {
  char className[64] = {};
  GetClassNameA(control, className, sizeof className);
  RECT place{};
  // The rectangle is in screen coordinates, with right and bottom just outside the control.
  GetWindowRect(control, &place);
  std::printf("%d %s at=%ld,%ld,%ld,%ld\n", GetDlgCtrlID(control), className, static_cast<long>(place.left),
              static_cast<long>(place.top), static_cast<long>(place.right), static_cast<long>(place.bottom));
  return TRUE;
}

// Shown on a display, the dialog ends with its OK or Cancel button, Escape or the close
// request, and says what it holds.
INT_PTR DemoProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  const WORD id = LOWORD(wParam);
  // The template's own buttons send 101 and 102, while the keyboard handling of a dialog sends
  // IDCANCEL for Escape, so both pairs are accepted. Everything else returns FALSE and gets the
  // default treatment.
  const bool ending = message == WM_CLOSE ||
                      (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED &&
                       (id == kOkButton || id == kCancelButton || id == IDOK || id == IDCANCEL));
  if (!ending) return FALSE;
  std::printf("closed by %s\n", message == WM_CLOSE ? "close" : (id == kOkButton || id == IDOK ? "ok" : "cancel"));
  // The controls are read before DestroyWindow, which takes them down together with the dialog.
  EnumChildWindows(dialog, &PrintControl, 0);
  std::fflush(stdout);
  DestroyWindow(dialog);
  return TRUE;
}

HWND CreateDemo() {
  const std::vector<BYTE> bytes = BuildTemplate();
  const HWND dialog = platform::ui::CreateDialogFromBytes(nullptr, bytes.data(), bytes.size(), nullptr, DemoProc, 0);
  if (!dialog) return nullptr;
  // These are the three combo boxes of kControls: drop-down list, drop-down and simple.
  for (const WORD id : {116, 117, 118}) {
    const HWND combo = GetDlgItem(dialog, id);
    for (const char* item : kItems) {
      // SendMessageA returns only after the combo box has handled the string, so a local that ends
      // with the loop step is enough.
      const std::string ansi = platform::Utf8ToAnsi(item);
      SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ansi.c_str()));
    }
    // Indexes start at 0, so this selects the pear.
    SendMessageA(combo, CB_SETCURSEL, 1, 0);
  }
  return dialog;
}

// A report list below the other controls: a header, a few rows with sub-items, a selected
// row and small pictures from an image list (a green and an orange square).
constexpr int kListId = 200;

// Draws both 16 × 16 pictures side by side in one 32 × 16 strip, which the image list then cuts by
// its own width.
HIMAGELIST MakeDemoImages() {
  const HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 1);
  std::vector<std::uint32_t> pixels(32 * 16, 0xFFFF00FFu);  // magenta turns transparent
  for (int y = 3; y < 13; ++y)
    for (int x = 3; x < 13; ++x) {
      // Rows are 32 pixels long, and adding 16 moves to the same spot in the right-hand picture: x
      // = 3, y = 3 gives elements 99 and 115. The 10 × 10 square leaves a border of three magenta
      // pixels.
      pixels[static_cast<std::size_t>(y * 32 + x)] = 0xFF2EA043u;
      pixels[static_cast<std::size_t>(y * 32 + x + 16)] = 0xFFF08C00u;
    }
  const HBITMAP strip = CreateBitmap(32, 16, 1, 32, pixels.data());
  // The mask colour must match the fill above exactly. The image list keeps its own copy, so the
  // strip can be deleted at once.
  ImageList_AddMasked(images, strip, RGB(255, 0, 255));
  DeleteObject(strip);
  return images;
}

HWND AddDemoList(HWND dialog, HIMAGELIST images) {
  RECT place{ToUnitsX(10), ToUnitsY(310), ToUnitsX(520), ToUnitsY(440)};
  // Turns dialog units back into pixels using the dialog's real font, which keeps the list in line
  // with the template's controls at any font size.
  MapDialogRect(dialog, &place);
  const HWND list = CreateWindowExA(0, "SysListView32", "", WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS,
                                    place.left, place.top, place.right - place.left, place.bottom - place.top, dialog,
                                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kListId)), nullptr, nullptr);
  if (!list) return nullptr;
  // A control made by hand does not receive the dialog's font, unlike those in the template.
  SendMessageA(list, WM_SETFONT, SendMessageA(dialog, WM_GETFONT, 0, 0), FALSE);
  SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
  SendMessageA(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images));
  const struct {
    const char* title;
    int width;
    int format;
  } columns[] = {{"Device 设备", 160, LVCFMT_LEFT}, {"Address 地址", 120, LVCFMT_LEFT}, {"Value 数值", 90, LVCFMT_RIGHT}};
  // The column number serves as insert position and as sub-item index, so cells and headers match.
  for (int i = 0; i < 3; ++i) {
    const std::string title = platform::Utf8ToAnsi(columns[i].title);
    LVCOLUMNA column{LVCF_TEXT | LVCF_WIDTH | LVCF_FMT, columns[i].format, columns[i].width,
                     const_cast<LPSTR>(title.c_str()), 0, i, 0, 0};
    SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
  }
  const char* const rows[][3] = {{"Pump 水泵", "D100", "42"}, {"Valve 阀门", "M20", "1"}, {"Heater 加热器", "D204", "75.5"}};
  for (int row = 0; row < 3; ++row) {
    for (int cell = 0; cell < 3; ++cell) {
      const std::string text = platform::Utf8ToAnsi(rows[row][cell]);
      // The picture index is row % 2: green for the first and third rows, orange for the second.
      LVITEMA item{LVIF_TEXT, row, cell, 0, 0, const_cast<LPSTR>(text.c_str()), 0, row % 2, 0, 0};
      // The first cell creates the row. It has to come before the others, which only set text on a
      // row that exists.
      if (cell == 0) {
        item.mask |= LVIF_IMAGE;
        SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
      } else {
        SendMessageA(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
      }
    }
  }
  LVITEMA selected{};
  selected.state = selected.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  // Item 1 is the valve row. LVS_SHOWSELALWAYS keeps its selection visible while another control
  // has the focus.
  SendMessageA(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&selected));
  return list;
}

// The log below everything grows as a download tool's log does: each line appended at the
// end, so the edit scrolls to show the newest and its bar follows.
void AppendDemoLog(HWND log) {
  const char* const lines[] = {"Opening COM3 at 115200 baud", "Entering the download program 进入下载程序",
                               "Erasing flash 擦除闪存", "Writing block 1 of 4", "Writing block 2 of 4",
                               "Writing block 3 of 4", "Writing block 4 of 4", "Verifying 校验", "Done 完成"};
  for (const char* line : lines) {
    // The break goes in front, so the log never ends with an empty line.
    const std::string text = "\r\n" + platform::Utf8ToAnsi(line);
    // EM_REPLACESEL writes over the current selection, so the selection is set anew before each
    // line.
    SendMessageA(log, EM_SETSEL, static_cast<WPARAM>(-1), -1);
    SendMessageA(log, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
  }
}

// The picture shows the first combo box's list dropped down; on a display the person opens it.
void SetDemoStates(HWND dialog, bool dropDown) {
  // BM_SETSTATE only gives the button its pressed look; no click is sent.
  SendMessageA(GetDlgItem(dialog, 103), BM_SETSTATE, TRUE, 0);
  SendMessageA(GetDlgItem(dialog, 105), BM_SETCHECK, BST_CHECKED, 0);
  SendMessageA(GetDlgItem(dialog, 106), BM_SETCHECK, BST_INDETERMINATE, 0);
  SendMessageA(GetDlgItem(dialog, 107), BM_SETCHECK, BST_CHECKED, 0);
  ShowWindow(dialog, SW_SHOW);
  if (dropDown) SendMessageA(GetDlgItem(dialog, 116), CB_SHOWDROPDOWN, TRUE, 0);
  // A zero wParam makes the rich edit use the given colour instead of the system one.
  SendMessageA(GetDlgItem(dialog, 119), EM_SETBKGNDCOLOR, 0, RGB(255, 246, 214));
  AppendDemoLog(GetDlgItem(dialog, 120));
}

int Usage() {
  std::fprintf(stderr, "usage: tvx demo-dialog --png OUT.png | --show [--png OUT.png]\n");
  return 2;
}

// On a display until closed; --png writes the picture of what first shows.
int ShowDemo(HWND dialog, const char* png) {
  SetDemoStates(dialog, false);
  UpdateWindow(dialog);
  platform::presenter::PumpPresenter();
  // The picture is taken before the message loop starts, so it shows the dialog untouched by the
  // user.
  if (png && !platform::ui::RenderWindowToPng(dialog, png)) {
    std::fprintf(stderr, "tvx: cannot write %s\n", png);
    DestroyWindow(dialog);
    platform::presenter::StopPresenter();
    return 1;
  }
  RECT place{};
  GetWindowRect(dialog, &place);
  std::printf("shown at=%ld,%ld,%ld,%ld\n", static_cast<long>(place.left), static_cast<long>(place.top),
              static_cast<long>(place.right), static_cast<long>(place.bottom));
  EnumChildWindows(dialog, &PrintPlace, 0);
  // A script reading through a pipe needs these lines while the dialog is still open, hence the
  // flush before the wait.
  std::fflush(stdout);
  RunUntilClosed(dialog);
  return 0;
}

}  // namespace

int RunDemoDialog(int argc, char** argv) {
  const bool show = argc >= 1 && std::strcmp(argv[0], "--show") == 0;
  if (show) {
    ++argv;
    --argc;
  }
  const char* png = nullptr;
  // After --show is taken off, exactly "--png FILE" or nothing may remain, and nothing is allowed
  // only with --show.
  if (argc == 2 && std::strcmp(argv[0], "--png") == 0)
    png = argv[1];
  else if (argc != 0 || !show)
    return Usage();
  if (show && !OpenLiveDisplay()) return 1;
  const HWND dialog = CreateDemo();
  if (!dialog) {
    std::fprintf(stderr, "tvx: the demo dialog could not be made\n");
    return 1;
  }
  const HIMAGELIST images = MakeDemoImages();
  AddDemoList(dialog, images);
  int result = 0;
  if (show) {
    result = ShowDemo(dialog, png);
  } else {
    SetDemoStates(dialog, true);
    if (!platform::ui::RenderWindowToPng(dialog, png)) {
      std::fprintf(stderr, "tvx: cannot write %s\n", png);
      result = 1;
    }
  }
  // DemoProc or a failed picture in ShowDemo may already have destroyed the dialog, so the handle
  // is tested first.
  if (IsWindow(dialog)) DestroyWindow(dialog);
  ImageList_Destroy(images);
  return result;
}
