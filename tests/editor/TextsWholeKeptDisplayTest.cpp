// What a person reads in the Chinese interface of the real `tavolex` (on an X server of its
// own, driven with xdotool), where a text holds characters outside the code page: the address
// list draws an alarm's text, not the marker the project keeps it in, and message boxes carry
// the interface's own title.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "comm/DlgAllCommDataLists.h"
#include "datafeatures/AlarmDataMG.h"
#include "datafeatures/AlarmDataNode.h"
#include "devices/compiler/UnicodeStringMG.h"
#include "editor/TavolexAppState.h"
#include "editor/support/DialogsKeptDisplay.h"
#include "editor/support/EditorOnDisplay.h"
#include "platform/win/CodePage.h"
#include "project/Project.h"
#include "support/DisplayServer.h"

namespace editor_test {
namespace {

constexpr int kViewMenu = 7;
constexpr UINT kAddressListCommand = 3210;
constexpr UINT kEnglishCommand = 3501;
constexpr char kAddressListId[] = "2111";
constexpr int kNameColumn = 2;

// The Chinese title, as the X server names a window (UTF-8).
constexpr char kChineseTitle[] = "人机界面软件";

// Which pixels of a cell are ink: those that differ from the colour most of the cell has.
std::vector<bool> InkOf(const test::Picture& screen, const RECT& cell) {
  std::map<std::uint32_t, int> counts;
  for (int y = cell.top; y < cell.bottom; ++y)
    for (int x = cell.left; x < cell.right; ++x) ++counts[screen.At(x, y)];
  const std::uint32_t background =
      std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })
          ->first;
  std::vector<bool> ink;
  for (int y = cell.top; y < cell.bottom; ++y)
    for (int x = cell.left; x < cell.right; ++x) ink.push_back(screen.At(x, y) != background);
  return ink;
}

// The last column (from the cell's left) with ink; -1 for an empty cell.
int LastInkColumn(const std::vector<bool>& ink, int width) {
  int last = -1;
  for (std::size_t i = 0; i < ink.size(); ++i)
    if (ink[i]) last = std::max(last, static_cast<int>(i % static_cast<std::size_t>(width)));
  return last;
}

// The journey of the suite's test: this suite's tests are plain tests, so the fixture of the
// editor's dialog walks is driven from here.
class CTextsWholeKept : public DialogsKeptDisplay {
 public:
  void TestBody() override {}
  void Run() {
    SetUp();
    if (!IsSkipped() && !HasFatalFailure()) AddressListAndBoxInChinese();
    TearDown();
  }

 private:
  // The project with two alarms that differ only in one last character outside the code page:
  // the first is kept as it is, the second as a marker. Their rows in the address list.
  void WriteAlarms(int& plainRow, int& markedRow) {
    MakeProject(false);
    const std::string bytes = ReadAll(m_project);
    CProject project;
    theApp.SetCurrentProject(&project);
    ASSERT_GT(project.Load(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size())), 0);
    const std::string plain = platform::Utf8ToAnsi("温度过高");
    CString marked;
    ASSERT_EQ(CUnicodeStringMG::GetInstance().EncodeText(platform::Utf8ToWide("温度过高𠀀").c_str(), marked, TRUE), 1);
    for (const char* text : {plain.c_str(), marked.GetString()}) {
      auto alarm = std::make_unique<CAlarmDataNode>();
      alarm->Info().station = 1;
      alarm->Info().address = project.GetAlarmDataMG()->GetCount() + 8;
      alarm->SetText(text);
      ASSERT_TRUE(project.GetAlarmDataMG()->AppendNode(std::move(alarm)));
    }
    std::vector<tagCommListRow> rows;
    CDlgAllCommDataLists::CollectRows(project, rows);
    plainRow = markedRow = -1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].name == plain.c_str()) plainRow = static_cast<int>(i);
      if (rows[i].name == marked) markedRow = static_cast<int>(i);
    }
    std::vector<BYTE> saved(static_cast<std::size_t>(project.Save(nullptr, 0)));
    ASSERT_EQ(project.Save(saved.data(), static_cast<UINT>(saved.size())), static_cast<int>(saved.size()));
    theApp.SetCurrentProject(nullptr);
    std::ofstream(m_project, std::ios::binary)
        .write(reinterpret_cast<const char*>(saved.data()), static_cast<std::streamsize>(saved.size()));
    ASSERT_GE(plainRow, 0);
    ASSERT_GE(markedRow, 0);
  }

  // The two name cells as the screen shows them: where the plain text has ink the marked one
  // has the same, and past it at most the one more character (as wide as two cells are high),
  // never the marker's long run of digits. `seen` says what differed.
  bool NamesAgree(const RECT& plainCell, const RECT& markedCell, std::string& seen) {
    const std::string dump = m_folder / "address-list.xwd";
    test::Picture screen;
    if (test::Shell("xwd -root -silent -out '" + dump + "'") != 0 || !test::ReadWindowDump(dump, screen)) {
      seen = "no screenshot";
      return false;
    }
    // Inside the grid lines, and as wide and high as the smaller of the two.
    const int width = std::min(plainCell.right - plainCell.left, markedCell.right - markedCell.left) - 4;
    const int height = std::min(plainCell.bottom - plainCell.top, markedCell.bottom - markedCell.top) - 4;
    const RECT plainInside{plainCell.left + 2, plainCell.top + 2, plainCell.left + 2 + width, plainCell.top + 2 + height};
    const RECT markedInside{markedCell.left + 2, markedCell.top + 2, markedCell.left + 2 + width,
                            markedCell.top + 2 + height};
    const std::vector<bool> plain = InkOf(screen, plainInside);
    const std::vector<bool> marked = InkOf(screen, markedInside);
    const int plainEnd = LastInkColumn(plain, width);
    const int markedEnd = LastInkColumn(marked, width);
    seen = "plain text's ink ends at column " + std::to_string(plainEnd) + ", the marked one's at " +
           std::to_string(markedEnd) + " of " + std::to_string(width);
    if (plainEnd < 0) return false;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x <= plainEnd; ++x)
        if (plain[static_cast<std::size_t>(y * width + x)] != marked[static_cast<std::size_t>(y * width + x)]) {
          seen += "; the two differ at " + std::to_string(x) + "," + std::to_string(y);
          return false;
        }
    return markedEnd <= plainEnd + 2 * (plainCell.bottom - plainCell.top);
  }

  void AddressListAndBoxInChinese() {
    int plainRow = -1, markedRow = -1;
    WriteAlarms(plainRow, markedRow);
    if (HasFatalFailure()) return;
    UseLanguage(1);
    CRunningEditor editor(m_program, m_folder.Path(), {m_project});
    ASSERT_TRUE(Started(editor)) << Seen(editor, "start");

    ASSERT_TRUE(ChooseMenuItem(editor, kViewMenu, kAddressListCommand)) << Seen(editor, "address list");
    const std::string plainCell = "cell " + std::to_string(plainRow) + " " + std::to_string(kNameColumn);
    const std::string markedCell = "cell " + std::to_string(markedRow) + " " + std::to_string(kNameColumn);
    const auto cellsShown = [&](const std::string&) {
      const std::optional<tagShownWindow> list = Shown(editor, kAddressListId);
      return list && list->parts.count(plainCell) && list->parts.count(markedCell);
    };
    ASSERT_TRUE(editor.WaitForPlaces(cellsShown)) << Seen(editor, "alarm rows");
    const tagShownWindow list = *Shown(editor, kAddressListId);
    ASSERT_TRUE(editor.HolderShownOnServer(list.place)) << Seen(editor, "list on the server");
    std::string seen;
    EXPECT_TRUE(test::WaitFor([&] { return NamesAgree(list.parts.at(plainCell), list.parts.at(markedCell), seen); }, 30))
        << seen << "; " << ScreenAt("alarm names");

    // The list closed with its caption's close button, the language switched: the box that
    // says so carries the Chinese title, not the English one.
    const auto closeButton = [&]() -> std::optional<RECT> {
      const std::optional<tagShownWindow> dialog = CaptionedWindowHolding(editor.Windows(), kAddressListId);
      return dialog ? std::optional<RECT>(dialog->parts.at("close")) : std::nullopt;
    };
    ASSERT_TRUE(ClickUntil(editor, closeButton,
                           [](const std::string& places) { return !ShowsWindow(places, kAddressListId); }))
        << Seen(editor, "list closed");
    ASSERT_TRUE(ChooseMenuItem(editor, kViewMenu, kEnglishCommand)) << Seen(editor, "English");
    ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return Lists(places, "text "); }))
        << Seen(editor, "language box");
    const std::string titled = "xdotool search --all --onlyvisible --pid " + std::to_string(editor.Pid()) + " --name ";
    EXPECT_TRUE(test::WaitFor([&] { return test::Shell(titled + "'^" + kChineseTitle + "$' > /dev/null") == 0; }, 30))
        << ScreenAt("language box");
    EXPECT_NE(test::Shell(titled + "'^HMI Software$' > /dev/null"), 0);
    editor.Signal(SIGTERM);
    EXPECT_GE(editor.WaitForExit(), 0);
  }
};

}  // namespace

TEST(TextsWholeDisplay, AlarmTextInTheAddressListAndTheTitleOfBoxesInChinese) { CTextsWholeKept().Run(); }

}  // namespace editor_test
