// Dialogs from templates, driven through the modal hook: data exchange, validation that
// keeps the dialog open, EndDialog during OnInitDialog, message boxes without a hook, the
// dialog manager's keyboard, a template built byte by byte, and the focus given back when a
// modal window closes.
#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <string>

#include "WindowTestSupport.h"
#include "platform/gdi/Surface.h"
#include "platform/framework/FileDialog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogApi.h"
#include "platform/win/MulDiv.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/Render.h"
#include "platform/ui/WideWindow.h"
#include "platform/win/CodePage.h"
#include "platform/win/Display.h"
#include "platform/win/Locale.h"

using platform::ui::CDialogTemplateWriter;
using window_test::WindowTest;

namespace {

constexpr int kName = 1000;
constexpr int kCount = 1001;
constexpr int kMode = 1002;
constexpr int kAuto = 1003;

std::vector<BYTE> SettingsTemplate() {
  CDialogTemplateWriter writer(WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, RECT{0, 0, 200, 120}, u"Settings", 9, u"SimSun");
  writer.AddItem(WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, RECT{7, 7, 107, 19}, kName, 0x81, u"");
  writer.AddItem(WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_NUMBER, 0, RECT{7, 25, 57, 37}, kCount, 0x81, u"");
  writer.AddItem(WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, RECT{7, 43, 107, 100}, kMode, 0x85, u"");
  writer.AddItem(WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, RECT{7, 61, 107, 71}, kAuto, 0x80, u"Automatic");
  writer.AddItem(WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, RECT{90, 100, 140, 114}, IDOK, 0x80, u"OK");
  writer.AddItem(WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, RECT{144, 100, 194, 114}, IDCANCEL, 0x80, u"Cancel");
  return writer.Bytes();
}

class CSettingsDlg : public CDialog {
 public:
  CString m_name = "initial";
  int m_count = 5;
  int m_mode = 0;
  int m_auto = 0;
  int m_endInInit = 0;  // ends the dialog from OnInitDialog when set
  CComboBox m_modes;

  BOOL OnInitDialog() override {
    CDataExchange attach(this, FALSE);
    DDX_Control(&attach, kMode, m_modes);
    for (const char* mode : {"Off", "Serial", "Ethernet"}) m_modes.AddString(mode);
    CDialog::OnInitDialog();
    if (m_endInInit) EndDialog(m_endInInit);
    return TRUE;
  }

  void DoDataExchange(CDataExchange* exchange) override {
    DDX_Control(exchange, kMode, m_modes);
    DDX_Text(exchange, kName, m_name);
    DDV_MaxChars(exchange, m_name, 10);
    DDX_Text(exchange, kCount, m_count);
    DDV_MinMaxInt(exchange, m_count, 1, 99);
    DDX_CBIndex(exchange, kMode, m_mode);
    DDX_Check(exchange, kAuto, m_auto);
  }
};

CString TextOf(HWND hwnd) {
  CString text;
  CWnd::FromHandle(hwnd)->GetWindowText(text);
  return text;
}

// Installs a hook for one test and takes it away again.
class CHookScope {
 public:
  explicit CHookScope(platform::ui::ModalHook hook) { platform::ui::SetModalHook(std::move(hook)); }
  ~CHookScope() { platform::ui::SetModalHook({}); }
};

}  // namespace

TEST_F(WindowTest, ModalDialogIsDrivenThroughTheHookAndExchangesData) {
  const std::vector<BYTE> bytes = SettingsTemplate();
  HWND owner = Top();
  CWnd* ownerWnd = CWnd::FromHandle(owner);
  CSettingsDlg dialog;
  dialog.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), ownerWnd);
  int seen = 0;
  CHookScope scope([&](HWND modal) {
    ++seen;
    EXPECT_FALSE(IsWindowEnabled(owner));  // the owner waits
    EXPECT_TRUE(IsWindowVisible(modal));
    EXPECT_EQ(TextOf(GetDlgItem(modal, kName)), "initial");  // filled by UpdateData(FALSE)
    EXPECT_EQ(GetFocus(), GetDlgItem(modal, kName));  // the first tab stop
    SetDlgItemTextA(modal, kName, "Panel 7");
    SetDlgItemTextA(modal, kCount, "42");
    SendDlgItemMessageA(modal, kMode, CB_SETCURSEL, 2, 0);
    SendDlgItemMessageA(modal, kAuto, BM_CLICK, 0, 0);
    SendDlgItemMessageA(modal, IDOK, BM_CLICK, 0, 0);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(dialog.m_name, "Panel 7");
  EXPECT_EQ(dialog.m_count, 42);
  EXPECT_EQ(dialog.m_mode, 2);
  EXPECT_EQ(dialog.m_auto, 1);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(dialog.m_hWnd, nullptr);
}

TEST_F(WindowTest, FailedValidationTellsTheUserAndKeepsTheDialogOpen) {
  const std::vector<BYTE> bytes = SettingsTemplate();
  CSettingsDlg dialog;
  dialog.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()));
  std::vector<CString> boxes;
  CHookScope scope([&](HWND modal) {
    if (HWND text = GetDlgItem(modal, kMessageBoxTextId)) {  // the message box of the failed check
      boxes.push_back(TextOf(text));
      SendDlgItemMessageA(modal, IDOK, BM_CLICK, 0, 0);
      return;
    }
    SetDlgItemTextA(modal, kCount, "500");
    SendDlgItemMessageA(modal, IDOK, BM_CLICK, 0, 0);
    EXPECT_TRUE(IsWindowVisible(modal));  // still open
    EXPECT_EQ(GetFocus(), GetDlgItem(modal, kCount));  // on the value that failed
    SetDlgItemTextA(modal, kName, "a name that is too long");
    SetDlgItemTextA(modal, kCount, "12");
    SendDlgItemMessageA(modal, IDOK, BM_CLICK, 0, 0);
    SetDlgItemTextA(modal, kName, "short");
    SendDlgItemMessageA(modal, IDOK, BM_CLICK, 0, 0);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(boxes, (std::vector<CString>{"Please enter an integer between 1 and 99.",
                                         "Enter no more than 10 characters."}));
  EXPECT_EQ(dialog.m_count, 12);
  EXPECT_EQ(dialog.m_name, "short");
}

TEST_F(WindowTest, EndDialogInsideOnInitDialogReturnsAtOnce) {
  const std::vector<BYTE> bytes = SettingsTemplate();
  CSettingsDlg dialog;
  dialog.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()));
  dialog.m_endInInit = 11;
  int seen = 0;
  CHookScope scope([&](HWND) { ++seen; });
  EXPECT_EQ(dialog.DoModal(), 11);
  EXPECT_EQ(seen, 0);
}

TEST_F(WindowTest, WithoutAHookModalWindowsGiveTheirDefaultAnswer) {
  struct Case {
    UINT type;
    int expected;
  } const cases[] = {
      {MB_OK | MB_ICONINFORMATION, IDOK},
      {MB_OKCANCEL | MB_ICONQUESTION, IDOK},
      {MB_YESNO | MB_DEFBUTTON2, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3 | MB_ICONWARNING, IDCANCEL},
      {MB_RETRYCANCEL | MB_ICONERROR, IDRETRY},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, "Save changes?", "Editor", c.type), c.expected);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("\"Editor\" ends with its default answer"), std::string::npos);
  }
  const std::vector<BYTE> bytes = SettingsTemplate();
  CSettingsDlg dialog;
  dialog.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()));
  testing::internal::CaptureStderr();
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(dialog.m_count, 5);  // cancelled: nothing read back
}

TEST_F(WindowTest, MessageBoxesShowTheirTextAndButtons) {
  std::vector<int> ids;
  CString text;
  CHookScope scope([&](HWND box) {
    text = TextOf(GetDlgItem(box, kMessageBoxTextId));
    for (int id : {IDOK, IDCANCEL, IDYES, IDNO, IDRETRY})
      if (GetDlgItem(box, id)) ids.push_back(id);
    EXPECT_EQ(LOWORD(SendMessageA(box, DM_GETDEFID, 0, 0)), IDNO);
    SendDlgItemMessageA(box, IDYES, BM_CLICK, 0, 0);
  });
  EXPECT_EQ(MessageBoxA(nullptr, "Delete the screen?", "Editor", MB_YESNOCANCEL | MB_DEFBUTTON2), IDYES);
  EXPECT_EQ(text, "Delete the screen?");
  EXPECT_EQ(ids, (std::vector<int>{IDCANCEL, IDYES, IDNO}));

  // A file name with a character GBK lacks, as the narrow paths keep it, is shown whole.
  platform::SetAnsiCodePage(936);
  const std::string prompt = "Save changes to " + platform::AnsiPathFromNative("/tmp/\xE6\xB5\x8B\xE9\xBF\x8F.RVLM") + "?";
  std::u16string shown(64, u'\0');
  {
    CHookScope named([&](HWND box) {
      shown.resize(static_cast<std::size_t>(GetWindowTextW(GetDlgItem(box, kMessageBoxTextId), shown.data(), 64)));
      SendDlgItemMessageA(box, IDOK, BM_CLICK, 0, 0);
    });
    MessageBoxA(nullptr, prompt.c_str(), "Editor", MB_OK);
  }
  platform::SetAnsiCodePage(0);
  EXPECT_EQ(shown, u"Save changes to /tmp/\u6D4B\u9FCF.RVLM?");
}

TEST_F(WindowTest, TheKeyboardMovesBetweenTabStopsAndPressesButtons) {
  const std::vector<BYTE> bytes = SettingsTemplate();
  struct Case {
    std::vector<UINT> keys;
    const char* typed;
    INT_PTR expected;
    const char* name;
    int automatic;
  } const cases[] = {
      // The focus starts on the name with its text selected; typing replaces it.
      {{VK_RETURN}, "Panel", IDOK, "Panel", 0},  // Enter is the default button
      {{VK_ESCAPE}, "Panel", IDCANCEL, "initial", 0},
      {{VK_TAB, VK_TAB, VK_TAB, VK_SPACE, VK_RETURN}, "", IDOK, "initial", 1},  // space checks the box
      {{VK_TAB, VK_TAB, VK_TAB, VK_TAB, VK_TAB, VK_RETURN}, "", IDCANCEL, "initial", 0},  // the focused button
      {{VK_TAB, VK_TAB, VK_TAB, VK_TAB, VK_SPACE, VK_TAB, VK_TAB}, "", IDOK, "initial", 0},  // Tab wraps around
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    CSettingsDlg dialog;
    dialog.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()));
    CHookScope scope([&](HWND modal) {
      platform::ui::InjectCharacters(c.typed);  // replaces the selected initial text
      for (UINT key : c.keys) platform::ui::InjectKeyPress(key);
      (void)modal;  // the modal loop takes the keys once the hook returns
    });
    EXPECT_EQ(dialog.DoModal(), c.expected);
    platform::ui::PumpMessages();  // what the dialog left, such as the last key's release
    if (c.expected == IDOK) {
      EXPECT_EQ(dialog.m_name, c.name);
      EXPECT_EQ(dialog.m_auto, c.automatic);
    }
  }
}

// A message box takes its buttons' letters, typed alone or with Alt, in both languages; a
// letter no button has changes nothing.
TEST_F(WindowTest, MessageBoxButtonsAreChosenByTheirLetters) {
  struct Case {
    LANGID language;
    std::vector<UINT> keys;
    bool withAlt;
    int expected;
  } const cases[] = {
      {LANG_ENGLISH_US, {'N'}, false, IDNO},          {LANG_ENGLISH_US, {'Y'}, false, IDYES},
      {LANG_ENGLISH_US, {'N'}, true, IDNO},           {LANG_CHINESE_SIMPLIFIED, {'N'}, false, IDNO},
      {LANG_CHINESE_SIMPLIFIED, {'Y'}, true, IDYES}, {LANG_ENGLISH_US, {'Q'}, false, IDCANCEL},
  };
  const LANGID before = GetThreadUILanguage();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, static_cast<char>(c.keys.front())) + (c.withAlt ? " with Alt" : "") +
                 (c.language == LANG_ENGLISH_US ? " en" : " zh"));
    SetThreadUILanguage(c.language);
    CHookScope scope([&](HWND) {
      for (UINT key : c.keys) {
        if (c.withAlt) platform::ui::InjectKey(VK_MENU, true);
        platform::ui::InjectKeyPress(key);
        if (c.withAlt) platform::ui::InjectKey(VK_MENU, false);
      }
      platform::ui::InjectKeyPress(VK_ESCAPE);  // Cancel, for a box the letters left open
    });
    EXPECT_EQ(MessageBoxA(nullptr, "Save changes?", "Editor", MB_YESNOCANCEL | MB_ICONQUESTION), c.expected);
    platform::ui::PumpMessages();
  }
  SetThreadUILanguage(before);
}

// As the keys move through a dialog, one button shows the default frame: the push button
// with the focus, else the dialog's default one, or none where the dialog has none; a check
// box with the focus draws a mark round its label, so that Space acts on a control seen.
TEST_F(WindowTest, OneButtonShowsTheDefaultFrameAndACheckBoxShowsTheFocus) {
  for (const bool withDefault : {true, false}) {
    SCOPED_TRACE(withDefault ? "a default button" : "no default button");
    CDialogTemplateWriter writer(WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, RECT{0, 0, 220, 60}, u"Tool", 9, u"SimSun");
    writer.AddItem(WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, RECT{7, 7, 67, 19}, kAuto, 0x80, u"Auto");
    const int buttons[] = {IDOK, IDCANCEL, IDRETRY};
    for (int i = 0; i < 3; ++i)
      writer.AddItem(WS_VISIBLE | WS_TABSTOP | (withDefault && i == 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), 0,
                     RECT{7 + 60 * i, 30, 57 + 60 * i, 44}, static_cast<WORD>(buttons[i]), 0x80, u"Step");
    const std::vector<BYTE> bytes = writer.Bytes();
    const HWND dialog = CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), nullptr,
                                                   [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
    ASSERT_NE(dialog, nullptr);
    m_windows.push_back(dialog);
    ShowWindow(dialog, SW_SHOW);
    const auto framed = [&] {
      std::vector<int> ids;
      for (int id : buttons)
        if ((GetWindowLongA(GetDlgItem(dialog, id), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) ids.push_back(id);
      return ids;
    };
    const std::vector<int> whenNoButtonHasTheKeys = withDefault ? std::vector<int>{IDOK} : std::vector<int>{};
    const HWND check = GetDlgItem(dialog, kAuto);
    SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(check), TRUE);
    const auto focusedBox = platform::ui::RenderWindow(check);
    EXPECT_EQ(framed(), whenNoButtonHasTheKeys);
    for (int id : buttons) {  // Tab through the buttons
      SendMessageA(dialog, WM_NEXTDLGCTL, 0, 0);
      ASSERT_EQ(GetFocus(), GetDlgItem(dialog, id));
      EXPECT_EQ(framed(), std::vector<int>{id});
    }
    SendMessageA(dialog, WM_NEXTDLGCTL, 0, 0);  // round to the check box
    ASSERT_EQ(GetFocus(), check);
    EXPECT_EQ(framed(), whenNoButtonHasTheKeys);
    SetFocus(GetDlgItem(dialog, IDCANCEL));
    const auto unfocusedBox = platform::ui::RenderWindow(check);
    ASSERT_TRUE(focusedBox && unfocusedBox);
    int differing = 0;
    for (int y = 0; y < focusedBox->Height(); ++y)
      for (int x = 0; x < focusedBox->Width(); ++x) differing += focusedBox->PixelAt(x, y) != unfocusedBox->PixelAt(x, y);
    EXPECT_GT(differing, 10) << "the focused check box looks as the other";
    DestroyWindow(dialog);
  }
}

TEST_F(WindowTest, TemplateBuiltByteByByteMakesItsControls) {
  // DLGTEMPLATE: style, extended style, 2 items, x, y, cx, cy; no menu, the dialog class,
  // a title; 9-point font (ending on a DWORD boundary); then DWORD-aligned items with class
  // ordinals.
  const BYTE bytes[] = {
      0x40, 0x00, 0x00, 0x80,  // WS_POPUP | DS_SETFONT
      0x00, 0x00, 0x00, 0x00, 0x02, 0x00,                          // no extended style, 2 items
      0x0A, 0x00, 0x14, 0x00, 0xC8, 0x00, 0x64, 0x00,              // 10, 20, 200 × 100
      0x00, 0x00, 0x00, 0x00, 'T', 0x00, 0x00, 0x00,               // no menu, class, title "T"
      0x09, 0x00, 'A', 0x00, 0x00, 0x00,                           // 9 points, "A"
      0x00, 0x00, 0x01, 0x50, 0x00, 0x00, 0x00, 0x00,              // WS_CHILD|WS_VISIBLE|WS_TABSTOP
      0x07, 0x00, 0x07, 0x00, 0x32, 0x00, 0x0E, 0x00, 0x01, 0x00,  // 7, 7, 50 × 14, id 1
      0xFF, 0xFF, 0x80, 0x00, 'O', 0x00, 'K', 0x00, 0x00, 0x00,    // Button "OK"
      0x00, 0x00,                                                  // no creation data
      0x00, 0x00,                                                  // to the DWORD boundary
      0x00, 0x00, 0x01, 0x50, 0x00, 0x00, 0x00, 0x00,
      0x07, 0x00, 0x19, 0x00, 0x64, 0x00, 0x0C, 0x00, 0xE8, 0x03,  // 7, 25, 100 × 12, id 1000
      0xFF, 0xFF, 0x81, 0x00, 0x00, 0x00, 0x00, 0x00,              // Edit, no title, no data
  };
  HWND dialog = CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(bytes), nullptr,
                                           [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
  ASSERT_NE(dialog, nullptr);
  m_windows.push_back(dialog);
  const auto rectOf = [&](int id) {
    RECT rect{};
    GetWindowRect(GetDlgItem(dialog, id), &rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<LPPOINT>(&rect), 2);
    return CRect(rect);
  };
  // Dialog units are measured from the template's 9-point font: x × base.cx / 4, y × base.cy / 8.
  const SIZE base = platform::ui::DialogBaseUnitsOfFont("A", 9);
  const auto px = [&](int units) { return MulDiv(units, base.cx, 4); };
  const auto py = [&](int units) { return MulDiv(units, base.cy, 8); };
  const auto placed = [&](int x, int y, int w, int h) { return CRect(px(x), py(y), px(x) + px(w), py(y) + py(h)); };
  EXPECT_EQ(rectOf(1), placed(7, 7, 50, 14));
  EXPECT_EQ(rectOf(1000), placed(7, 25, 100, 12));  // sized by its own 100 × 12 units
  // The controls draw in the template's font.
  EXPECT_NE(SendMessageA(GetDlgItem(dialog, 1), WM_GETFONT, 0, 0), 0);
  EXPECT_EQ(SendMessageA(GetDlgItem(dialog, 1), WM_GETFONT, 0, 0), SendMessageA(dialog, WM_GETFONT, 0, 0));
  EXPECT_EQ(TextOf(GetDlgItem(dialog, 1)), "OK");
  EXPECT_EQ(TextOf(dialog), "T");
  RECT client{};
  GetClientRect(dialog, &client);
  EXPECT_EQ(CRect(client), CRect(0, 0, px(200), py(100)));
  RECT units{0, 0, 4, 8};
  MapDialogRect(dialog, &units);
  EXPECT_EQ(CRect(units), CRect(0, 0, base.cx, base.cy));
  EXPECT_EQ(GetWindow(dialog, GW_CHILD), GetDlgItem(dialog, 1));  // template order is tab order

  // Every cut of the template is refused, never read past.
  for (std::size_t size = 0; size < sizeof bytes; ++size) {
    std::vector<BYTE> cut(bytes, bytes + size);
    EXPECT_FALSE(platform::ui::CDialogTemplate().Parse(cut.data(), cut.size())) << size;
  }
  EXPECT_TRUE(platform::ui::CDialogTemplate().Parse(bytes, sizeof bytes));
}

// The program's own box belongs to the window a person works in and disables it until it is
// answered, also when no window of the program is active (the waiting window that was active
// has just closed, or another program is in front): the main window, or the modal dialog that
// already waits over it.
TEST_F(WindowTest, AProgramsBoxDisablesTheWindowItBelongsToUntilAnswered) {
  const std::vector<BYTE> bytes = SettingsTemplate();
  const HWND main = Top();
  HWND dialogShown = nullptr;
  HWND boxOwner = nullptr;
  bool mainEnabledDuringBox = true;
  bool ownerEnabledDuringBox = true;
  CHookScope scope([&](HWND modal) {
    if (!GetDlgItem(modal, kMessageBoxTextId)) {  // the dialog: its box comes with nothing active
      dialogShown = modal;
      SetActiveWindow(nullptr);
      AfxMessageBox("Please input valid data.", MB_OK);
      EndDialog(modal, IDCANCEL);
      return;
    }
    boxOwner = GetWindow(modal, GW_OWNER);
    mainEnabledDuringBox = IsWindowEnabled(main) != FALSE;
    ownerEnabledDuringBox = boxOwner && IsWindowEnabled(boxOwner);
    SendDlgItemMessageA(modal, IDOK, BM_CLICK, 0, 0);
  });
  SetActiveWindow(nullptr);
  EXPECT_EQ(AfxMessageBox("Firmware update failed.", MB_OK), IDOK);
  EXPECT_EQ(boxOwner, main);
  EXPECT_FALSE(mainEnabledDuringBox);
  EXPECT_FALSE(ownerEnabledDuringBox);
  EXPECT_TRUE(IsWindowEnabled(main));

  CSettingsDlg dialog;
  dialog.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), CWnd::FromHandle(main));
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  ASSERT_NE(dialogShown, nullptr);
  EXPECT_EQ(boxOwner, dialogShown);
  EXPECT_FALSE(ownerEnabledDuringBox);
  EXPECT_TRUE(IsWindowEnabled(main));
}

// With several programs on the screen, a box shows over the middle of its own window, not
// the screen's; a window near the edge keeps its box on the screen; without an owner the box
// takes the screen's middle.
TEST_F(WindowTest, ABoxShowsOverTheWindowItBelongsTo) {
  const LONG screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const LONG screenHeight = GetSystemMetrics(SM_CYSCREEN);
  struct Case {
    const char* name;
    RECT owner;  // empty: no owner
  } const cases[] = {{"a window to the left", {100, 100, 700, 500}},
                     {"a window at the bottom right edge", {screenWidth - 150, screenHeight - 80, screenWidth + 400, screenHeight + 300}},
                     {"no owner", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool owned = c.owner.right > c.owner.left;
    const HWND owner = owned ? Top("Recorder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, c.owner) : nullptr;
    RECT box{};
    CHookScope scope([&](HWND modal) {
      GetWindowRect(modal, &box);
      SendDlgItemMessageA(modal, IDOK, BM_CLICK, 0, 0);
    });
    EXPECT_EQ(MessageBoxA(owner, "Download OK!", "Download", MB_OK), IDOK);
    const RECT area = owned ? c.owner : RECT{0, 0, screenWidth, screenHeight};
    const LONG width = box.right - box.left, height = box.bottom - box.top;
    const LONG left = std::clamp<LONG>((area.left + area.right - width) / 2, 0, screenWidth - width);
    const LONG top = std::clamp<LONG>((area.top + area.bottom - height) / 2, 0, screenHeight - height);
    EXPECT_LE(std::abs(box.left - left), 1);
    EXPECT_LE(std::abs(box.top - top), 1);
  }
}

// Whatever modal window a person closes (a dialog of the program, a message box, the file
// dialog), the keys go back to the window that had them before it opened, as on the desktop:
// the owner's child keeps the focus without a click. Its owner waited disabled meanwhile,
// which takes the focus away.
TEST_F(WindowTest, TheFocusGoesBackWhereItWasWhenAModalWindowCloses) {
  const std::vector<BYTE> bytes = SettingsTemplate();
  const HWND owner = Top();
  const HWND view = Child(owner, 50, RECT{10, 10, 300, 200});
  const HWND other = Child(owner, 51, RECT{10, 210, 300, 260});
  struct Case {
    const char* name;
    std::function<void()> run;
  } const cases[] = {
      {"dialog",
       [&] {
         CSettingsDlg dialog;
         dialog.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), CWnd::FromHandle(owner));
         EXPECT_EQ(dialog.DoModal(), IDCANCEL);
       }},
      {"dialog ended as it opens",
       [&] {
         CSettingsDlg dialog;
         dialog.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), CWnd::FromHandle(owner));
         dialog.m_endInInit = IDOK;
         EXPECT_EQ(dialog.DoModal(), IDOK);
       }},
      {"message box", [&] { EXPECT_EQ(MessageBoxA(owner, "Saved.", "Editor", MB_OK), IDOK); }},
      {"file dialog",
       [&] {
         CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, "All files (*.*)|*.*||", CWnd::FromHandle(owner));
         EXPECT_EQ(dialog.DoModal(), IDCANCEL);
       }},
  };
  CHookScope scope([](HWND modal) {
    EXPECT_NE(GetFocus(), nullptr);
    const int answer = GetDlgItem(modal, IDCANCEL) ? IDCANCEL : IDOK;
    SendDlgItemMessageA(modal, answer, BM_CLICK, 0, 0);
  });
  for (const HWND focused : {view, other}) {
    for (const Case& c : cases) {
      SetActiveWindow(owner);
      SetFocus(focused);
      c.run();
      EXPECT_EQ(GetActiveWindow(), owner) << c.name;
      EXPECT_EQ(GetFocus(), focused) << c.name;
    }
  }
  // Nothing had the keys as it opened (the window that had them had just closed): the owner
  // takes them, instead of every key going nowhere until a click.
  for (const Case& c : cases) {
    SetActiveWindow(owner);
    SetFocus(nullptr);
    c.run();
    EXPECT_EQ(GetFocus(), owner) << c.name << ", opened with the keys nowhere";
  }
}
