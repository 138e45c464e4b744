// Dialog scripts: compiled and checked by the resource compiler, found in the thread's UI
// language and made into dialogs.
#include <gtest/gtest.h>

#include "ResourceTestSupport.h"
#include "WindowTestSupport.h"
#include "platform/ui/ButtonControl.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogApi.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/StaticControl.h"
#include "platform/win/CodePage.h"
#include "platform/win/Locale.h"
#include "platform/win/MulDiv.h"
#include "platform/win/ResourceImage.h"

using resource_test::CTemporaryFolder;
using resource_test::WriteFile;
using window_test::WindowTest;

namespace {

// A script that uses the less obvious forms: escaped quotes, a style given as a number, NOT to
// take a style away, a class without a short name, and the id -1 used twice.
const char* const kGoodDialog =
    "CAPTION \"Tool \\\"A\\\"\"\nFONT 9 \"SimSun\"\nSTYLE WS_POPUP | DS_MODALFRAME | 0x40\nRECT 5 6 100 50\n"
    "CONTROL Button 1 \"OK\" 1 2 30 14 BS_DEFPUSHBUTTON | NOT WS_VISIBLE\n"
    "CONTROL SysListView32 7 \"\" 0 0 10 10\n"
    "CONTROL Static -1 \"a\" 0 0 1 1\nCONTROL Static -1 \"b\" 0 0 1 1\n";

// Writes a one-line list that names the dialog script and runs the real compiler on it, so exit
// code and error text are those a build would see.
resource_test::RunResult Compile(const CTemporaryFolder& folder, const std::string& dialog) {
  WriteFile(folder / "test.res.txt", "DIALOG 300 1033 one.dlg\n");
  WriteFile(folder / "one.dlg", dialog);
  return resource_test::Run({TAVOLEX_RESCOMP, (folder / "test.res.txt").string(), (folder / "test.img").string()},
                            folder.Path());
}

}  // namespace

TEST(DialogScript, CompilesToTheTemplateLayout) {
  CTemporaryFolder folder;
  const auto run = Compile(folder, kGoodDialog);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string image = resource_test::ReadFile(folder / "test.img");
  platform::ResourceImage parsed;
  std::string problem;
  ASSERT_TRUE(platform::ParseResourceImage(reinterpret_cast<const BYTE*>(image.data()), image.size(), parsed, problem));
  ASSERT_EQ(parsed.entries.size(), 1u);
  // 5 is the resource type number of dialogs, RT_DIALOG.
  EXPECT_EQ(parsed.entries[0].type, platform::CResourceName(WORD{5}));
  platform::ui::CDialogTemplate dialog;
  ASSERT_TRUE(dialog.Parse(parsed.entries[0].data, parsed.entries[0].size));
  EXPECT_EQ(dialog.title, "Tool \"A\"");
  // The script's 0x40 is DS_SETFONT.
  EXPECT_EQ(dialog.style, WS_POPUP | DS_MODALFRAME | DS_SETFONT);
  EXPECT_EQ(dialog.pointSize, 9);
  EXPECT_EQ(dialog.faceName, "SimSun");
  // RECT gives x, y, width and height, while a CRect holds corners: 5 + 100 = 105 and 6 + 50 = 56.
  EXPECT_EQ(CRect(dialog.rect), CRect(5, 6, 105, 56));
  ASSERT_EQ(dialog.items.size(), 4u);
  // Controls get WS_CHILD and WS_VISIBLE without asking, as the list view below shows; NOT
  // WS_VISIBLE removed the second here.
  EXPECT_EQ(dialog.items[0].style, WS_CHILD | BS_DEFPUSHBUTTON);
  EXPECT_TRUE(dialog.items[0].className.isNumber);
  EXPECT_EQ(dialog.items[0].className.number, 0x80);
  EXPECT_EQ(dialog.items[1].className.text, "SysListView32");
  EXPECT_EQ(dialog.items[1].style, WS_CHILD | WS_VISIBLE);
  // -1 is stored in 16 bits as 0xFFFF. It may repeat, unlike other ids, whose second use is an
  // error.
  EXPECT_EQ(dialog.items[2].id, 0xFFFFu);
}

// Each script has a single fault and the expected text is only a part of the output, so what
// follows it may vary. A missing statement has no line to name, hence "one.dlg:" without a number.
// 70000 fails because an id has 16 bits.
TEST(DialogScript, FaultyScriptsAreBuildErrorsNamingTheLine) {
  struct Case {
    std::string script;
    std::string expected;
  } const cases[] = {
      {"STYLE WS_POPUP | WS_WOBBLY\nRECT 0 0 1 1\n", "one.dlg:1: unknown style 'WS_WOBBLY'"},
      {"STYLE WS_POPUP\n", "one.dlg: the dialog has no RECT"},
      {"RECT 0 0 1 1\n", "one.dlg: the dialog has no STYLE"},
      {"STYLE WS_POPUP\nRECT 0 0 -1 1\n", "one.dlg:2: a negative width or height"},
      {"STYLE WS_POPUP\nRECT 0 0 1\n", "one.dlg:2: expected x y width height"},
      {"STYLE WS_POPUP\nRECT 0 0 1 1\nCAPTION \"open\n", "one.dlg:3: a text without its closing quote"},
      {"STYLE WS_POPUP\nRECT 0 0 1 1\nCAPTION \"a\\q\"\n", "one.dlg:3: unknown escape \\q"},
      {"STYLE WS_POPUP\nRECT 0 0 1 1\nFONT 0 \"x\"\n", "one.dlg:3: expected FONT <points 1..72>"},
      {"STYLE WS_POPUP\nRECT 0 0 1 1\nCONTROL Button 1 \"a\" 0 0 1 1\nCONTROL Edit 1 \"\" 0 0 1 1\n",
       "one.dlg:4: control id 1 is already used at"},
      {"STYLE WS_POPUP\nRECT 0 0 1 1\nCONTROL Button 70000 \"a\" 0 0 1 1\n", "one.dlg:3: expected CONTROL"},
      {"STYLE WS_POPUP\nRECT 0 0 1 1\nCAPTION \"\xC3\x28\"\n", "one.dlg:3: the text is not valid UTF-8"},
      {"STYLE WS_POPUP\nRECT 0 0 1 1\nMENU 5\n", "one.dlg:3: unknown statement 'MENU'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    CTemporaryFolder folder;
    const auto run = Compile(folder, c.script);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find(c.expected), std::string::npos) << run.err;
  }
}

TEST_F(WindowTest, ResourceDialogsFollowTheThreadsUiLanguage) {
  struct Case {
    LANGID language;
    const char* captionUtf8;
    const char* labelUtf8;
  } const cases[] = {
      {LANG_ENGLISH_US, "Speed", "Transfer speed:"},
      {LANG_CHINESE_SIMPLIFIED, "速度", "传输速度:"},
  };
  // The language belongs to the thread, so it is put back at the end or later tests would run in
  // the last one set here.
  const LANGID before = GetThreadUILanguage();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    SetThreadUILanguage(c.language);
    CDialog dialog(5600);
    std::string caption;
    std::string label;
    CRect comboRect;
    LONG comboHeight = 0;
    // Runs while DoModal has the dialog open. The controls exist only then, so texts and sizes are
    // copied out here and compared after the dialog has closed; the click on OK at the end gives
    // DoModal its result.
    platform::ui::SetModalHook([&](HWND modal) {
      char text[64] = {};
      GetWindowTextA(modal, text, sizeof text);
      caption = text;
      GetDlgItemTextA(modal, 5601, text, sizeof text);
      label = text;
      // The box is as tall as its field; the template's height is its list's reach.
      RECT rect{};
      GetWindowRect(GetDlgItem(modal, 5602), &rect);
      comboHeight = rect.bottom - rect.top;
      SendDlgItemMessageA(modal, 5602, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&rect));
      // The list's rectangle comes in screen coordinates; mapping two points converts both of its
      // corners to the dialog's client area.
      MapWindowPoints(nullptr, modal, reinterpret_cast<LPPOINT>(&rect), 2);
      comboRect = rect;
      SendDlgItemMessageA(modal, IDOK, BM_CLICK, 0, 0);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The hook refers to locals of this loop pass and must not outlive them.
    platform::ui::SetModalHook({});
    // The A functions return text in the ANSI code page, so the UTF-8 expectation is converted the
    // same way.
    EXPECT_EQ(caption, platform::Utf8ToAnsi(c.captionUtf8));
    EXPECT_EQ(label, platform::Utf8ToAnsi(c.labelUtf8));
    // 110, 7, 86 × 60 units in the base units measured from the template's 9-point SimSun.
    const SIZE base = platform::ui::DialogBaseUnitsOfFont("SimSun", 9);
    const int left = MulDiv(110, base.cx, 4);
    const int top = MulDiv(7, base.cy, 8);
    // Position and size are scaled apart and then added, since MulDiv rounds each. With a base
    // width of 7, 110 units give 193 and 86 give 151, so the right edge is 344; scaling 196 at
    // once would give 343.
    EXPECT_EQ(comboRect, CRect(left, top, left + MulDiv(86, base.cx, 4), top + MulDiv(60, base.cy, 8)));
    EXPECT_LT(comboHeight, comboRect.Height());
  }
  SetThreadUILanguage(before);
}
