// The alarm list and the data saving settings in the real `tavolex` on an X server of its
// own, as a person uses them: an alarm added through its editor, the RTC control register
// picked (the list refuses to close without it), a saving item added; the saved project
// holds all three.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "datafeatures/AlarmDataMG.h"
#include "datafeatures/AlarmDataNode.h"
#include "datafeatures/HistoryDataMG.h"
#include "datafeatures/HistoryDataNode.h"
#include "devices/CommAddressRecord.h"
#include "editor/support/EditorOnDisplay.h"
#include "project/Project.h"
#include "support/ToolRun.h"

namespace editor_test {
namespace {

// The shown window `id` of this class, for controls whose ids repeat across windows.
std::optional<RECT> PlaceOf(const CRunningEditor& editor, const std::string& id, const std::string& className,
                            size_t nth = 0) {
  for (const tagShownWindow& window : editor.Windows()) {
    if (window.id != id || window.className != className) continue;
    if (nth-- == 0) return window.place;
  }
  return std::nullopt;
}

bool Showing(const std::string& places, const std::string& id) { return Lists(places, id + " "); }

// Clicks the control and types into it.
bool TypeInto(CRunningEditor& editor, const std::optional<RECT>& place, const std::string& text) {
  if (!place || !editor.HolderShownOnServer(*place)) return false;
  return test::Shell("xdotool mousemove " + Centre(*place) + " click 1") == 0 &&
         WaitForKeys(editor, [&](const tagShownWindow& holder) { return Inside(holder.place, *place); }) &&
         test::Shell("xdotool key ctrl+a type --delay 20 '" + text + "'") == 0;
}

using DataDialogsDisplay = EditorDisplay;

TEST_F(DataDialogsDisplay, AlarmAndSavingItemAddedThroughTheirListsAreSaved) {
  const std::string project = m_folder / "plant.RVLM";
  ASSERT_EQ(tool_test::RunProgram(TAVOLEX_TVX, "new --device 2020 --plc 2001 '" + project + "'").exitCode, 0);
  CRunningEditor editor(m_program, m_folder.Path(),
                        {project, "--do", "alarm-settings", "--do", "save-data-settings", "--do", "save", "--quit"});
  const auto button = [&](const std::string& id) { return [&, id] { return PlaceOf(editor, id, "Button"); }; };

  // The alarm list (its printer button is 2361); Add opens the editor (its event text 2236).
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return Showing(places, "2361"); }))
      << editor.Places();
  ASSERT_TRUE(ClickUntil(editor, button("2291"), [](const std::string& places) { return Showing(places, "2236"); }))
      << editor.Places();
  ASSERT_TRUE(TypeInto(editor, PlaceOf(editor, "2236", "Edit"), "Motor overheat")) << editor.Places();
  ASSERT_TRUE(ClickUntil(editor, button("1"), [](const std::string& places) { return !Showing(places, "2236"); }))
      << editor.Places();

  // The RTC control register through its picker (whose edits are 6010), address 300.
  ASSERT_TRUE(ClickUntil(editor, button("6022"), [](const std::string& places) { return Showing(places, "6010"); }))
      << editor.Places();
  ASSERT_TRUE(TypeInto(editor, PlaceOf(editor, "6010", "Edit", 1), "300"));
  ASSERT_TRUE(ClickUntil(editor, button("1"), [](const std::string& places) { return !Showing(places, "6010"); }))
      << editor.Places();

  // Close: the data saving settings follow (their start/stop list is 2262); Add opens the
  // item editor (its header-attached data is 2235), whose first edit is the name.
  ASSERT_TRUE(ClickUntil(editor, button("2"), [](const std::string& places) {
    return !Showing(places, "2361") && Showing(places, "2262");
  })) << editor.Places();
  ASSERT_TRUE(ClickUntil(editor, button("2291"), [](const std::string& places) { return Showing(places, "2235"); }))
      << editor.Places();
  ASSERT_TRUE(TypeInto(editor, PlaceOf(editor, "2232", "Edit"), "Oven temp"));
  ASSERT_TRUE(ClickUntil(editor, button("1"), [](const std::string& places) { return !Showing(places, "2235"); }))
      << editor.Places();
  // The last Close ends the run (--do save, --quit follow it), so the editor's exit, not its
  // places, says that the click was taken.
  const std::optional<RECT> close = PlaceOf(editor, "2", "Button");
  ASSERT_TRUE(close && editor.HolderShownOnServer(*close)) << editor.Places();
  ASSERT_EQ(test::Shell("xdotool mousemove " + Centre(*close) + " click 1"), 0);
  EXPECT_EQ(editor.WaitForExit(), 0);

  std::ifstream file(project, std::ios::binary);
  const std::vector<BYTE> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  CProject saved;
  ASSERT_GT(saved.Load(bytes.data(), static_cast<UINT>(bytes.size())), 0);
  ASSERT_EQ(saved.GetAlarmDataMG()->GetCount(), 1);
  EXPECT_STREQ(saved.GetAlarmDataMG()->GetNodeAt(0)->GetText(), "Motor overheat");
  ASSERT_EQ(saved.GetHistoryDataMG()->GetCount(), 1);
  EXPECT_STREQ(saved.GetHistoryDataMG()->GetNodeAt(0)->GetName(), "Oven temp");
  const tagCommAddressRecord* rtc = saved.GetPortRecord(2);
  ASSERT_NE(rtc, nullptr);
  EXPECT_EQ(rtc->kind, 2);
  EXPECT_EQ(rtc->index, 300);
}

}  // namespace
}  // namespace editor_test
