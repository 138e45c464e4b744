// What a person sets in the editor's dialogs is kept, the keys keep working in them, and the
// attribute pane never reads what was deleted: the real `tavolex` on an X server of its own,
// driven with xdotool. The pane cases run under the sanitizer build, where a read of a freed
// attribute list ends the editor.
#include <gtest/gtest.h>

#include <signal.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "controls/ControlCurve.h"
#include "controls/CurveRecords.h"
#include "editor/support/DialogsKeptDisplay.h"
#include "foundation/common/MNEXList.h"
#include "project/ControlBase.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"

namespace editor_test {
namespace dialogs_kept {
namespace {

constexpr int kCurveType = 20;
constexpr int kFloatVarType = 5;
// The curve channels dialog: its table, the table's cell list, its label position list.
constexpr char kChannelTableId[] = "2111";
constexpr char kCellListId[] = "272";
constexpr char kLabelPosId[] = "2121";
// The alarm list (its printer button and filter list), its Add button; the alarm editor (its
// event text and priority list).
constexpr char kAlarmPrinterId[] = "2361";
constexpr char kAlarmFilterId[] = "6001";
constexpr char kAlarmAddId[] = "2291";
constexpr char kAlarmEventTextId[] = "2236";
constexpr char kAlarmPriorityId[] = "2262";
// The display condition dialog: its list that turns the condition on.
constexpr char kConditionEnableId[] = "2263";
// The start-up picture dialog: its "Set New" button and its information list.
constexpr UINT kStartupPictureCommand = 1360;
constexpr char kStartupSetNewId[] = "6250";
constexpr char kStartupInformationId[] = "6252";
constexpr UINT kDeletePageCommand = 2014;
// The sample's text control on its first page (ID 6).
constexpr RECT kSampleText{600, 10, 720, 40};

// ---- a curve channel of type Float ----

// Row 1's variable type set to "Float " from the cell's list, OK: the channel is kept as a Float
// channel, saved, and the dialog opened again in the project opened anew lists every channel.
TEST_F(DialogsKeptDisplay, FloatCurveChannelIsKeptThroughTheDialogAndASave) {
  ASSERT_NO_FATAL_FAILURE(MakeProject(true));
  const tagSampleControl curve = FindInProject(kCurveType);
  ASSERT_EQ(curve.screen, 0) << "the sample's curve is on its first page";
  const auto openChannels = [&](CRunningEditor& editor) {
    return SelectControl(editor, curve.place, curve.id) &&
           OpenRowDialog(editor, "Data", "Curve Data",
                         [](const std::string& places) { return ShowsWindow(places, kChannelTableId); });
  };
  const auto cell = [&](CRunningEditor& editor, const std::string& name) -> std::optional<RECT> {
    const std::optional<tagShownWindow> table = Shown(editor, kChannelTableId);
    if (!table || !table->parts.count(name)) return std::nullopt;
    return table->parts.at(name);
  };
  const auto channelsOf = [&](CProject& project) -> const tagCurveData* {
    auto* control = dynamic_cast<CControlCurve*>(project.GetScreensList()->GetScreenAt(0)->FindControlById(curve.id));
    return control ? control->GetCurveData() : nullptr;
  };
  std::size_t channels = 0;
  ASSERT_TRUE(Saved([&](CProject& project) {
    const tagCurveData* data = channelsOf(project);
    channels = data ? data->channels.size() : 0;
    return data && channels > 0 && data->channels[0].varType != kFloatVarType;
  }));
  const std::string lastCell = "cell " + std::to_string(channels - 1) + " 3";
  const auto floatChannelSaved = [&](CProject& project) {
    const tagCurveData* data = channelsOf(project);
    return data && data->channels.size() == channels && data->channels[0].varType == kFloatVarType;
  };
  {
    CRunningEditor editor(m_program, m_folder.Path(), {m_project});
    ASSERT_TRUE(Started(editor)) << Seen(editor, "start");
    ASSERT_TRUE(openChannels(editor)) << Seen(editor, "channels dialog");
    ASSERT_TRUE(ClickUntil(editor, [&] { return cell(editor, "cell 0 3"); },
                           [](const std::string& places) { return ShowsWindow(places, kCellListId); }))
        << Seen(editor, "var type cell");
    ASSERT_TRUE(ChooseRow(editor, kCellListId, "row " + std::to_string(kFloatVarType))) << Seen(editor, "Float chosen");
    ASSERT_TRUE(ClickUntil(editor, [&] { return PlaceOfWindow(editor, "1", "Button"); },
                           [](const std::string& places) { return !ShowsWindow(places, kChannelTableId); }))
        << Seen(editor, "OK");
    EXPECT_TRUE(SaveUntil(editor, floatChannelSaved)) << Seen(editor, "save");
    StillRunsThenEnd(editor);
  }
  CRunningEditor reopened(m_program, m_folder.Path(), {m_project});
  ASSERT_TRUE(Started(reopened)) << Seen(reopened, "reopen");
  ASSERT_TRUE(openChannels(reopened)) << Seen(reopened, "channels dialog again");
  EXPECT_TRUE(reopened.WaitForPlaces([&](const std::string&) { return cell(reopened, lastCell).has_value(); }))
      << Seen(reopened, "every channel");
  ASSERT_TRUE(ClickUntil(reopened, [&] { return PlaceOfWindow(reopened, "1", "Button"); },
                         [](const std::string& places) { return !ShowsWindow(places, kChannelTableId); }))
      << Seen(reopened, "OK again");
  EXPECT_TRUE(SaveUntil(reopened, floatChannelSaved)) << Seen(reopened, "saved again");
  StillRunsThenEnd(reopened);
}

// ---- the pane and what is deleted ----

constexpr int kPagesMenu = 4;
constexpr int kOptionsMenu = 6;

// The page the pane shows is deleted from the Pages menu: the editor goes on to another page,
// its pane shows that page, and it ends normally.
TEST_F(DialogsKeptDisplay, DeletingThePageThePaneShows) {
  ASSERT_NO_FATAL_FAILURE(MakeProject(true));
  CRunningEditor editor(m_program, m_folder.Path(), {m_project, "--do", "next-page"});
  ASSERT_TRUE(Started(editor)) << Seen(editor, "start");
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return Lists(places, "group "); }))
      << Seen(editor, "page's rows");
  ASSERT_TRUE(ChooseMenuItem(editor, kPagesMenu, kDeletePageCommand)) << Seen(editor, "Delete Page");
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return Lists(places, "text "); }))
      << Seen(editor, "question");
  ASSERT_TRUE(SendKeysWhenFocused(editor, "Return")) << Seen(editor, "keys for the question");
  EXPECT_TRUE(editor.WaitForPlaces([](const std::string& places) {
    return !Lists(places, "text ") && Lists(places, "group ") && Lists(places, "menu 0 ");
  })) << Seen(editor, "after the deletion");
  StillRunsThenEnd(editor);
}

TEST_F(DialogsKeptDisplay, DeletingTheControlThePaneShows) { FreeTheControlThePaneShows("", "Delete"); }
TEST_F(DialogsKeptDisplay, CuttingTheControlThePaneShows) { FreeTheControlThePaneShows("", "ctrl+x"); }
TEST_F(DialogsKeptDisplay, UndoingThePasteThePaneShows) { FreeTheControlThePaneShows("ctrl+c ctrl+v", "ctrl+z"); }

// ---- the keys in dialogs after a list was opened ----

bool ShowsAlarmList(CRunningEditor& editor) {
  return editor.WaitForPlaces([](const std::string& places) { return ShowsWindow(places, kAlarmPrinterId); });
}

TEST_F(DialogsKeptDisplay, EscapeAfterPickingAlarmPriority) {
  KeyAfterPickingInAList(
      {"--do", "alarm-settings"},
      [](CRunningEditor& editor) {
        return ShowsAlarmList(editor) && ClickInDialog(editor, kAlarmPrinterId, kAlarmAddId, "Button", [](const std::string& places) {
                 return ShowsWindow(places, kAlarmEventTextId);
               });
      },
      kAlarmEventTextId, kAlarmPriorityId, "Escape");
}

// The alarm list closes only once an RTC register is set, which the sample has not: Tab shows
// the keys are heard again.
TEST_F(DialogsKeptDisplay, TabAfterPickingAlarmFilter) {
  KeyAfterPickingInAList({"--do", "alarm-settings"}, ShowsAlarmList, kAlarmPrinterId, kAlarmFilterId, "Tab");
}

// The curve's display condition (a text has none): its first list, whether the condition is on.
TEST_F(DialogsKeptDisplay, EscapeAfterPickingDisplayConditionEnable) {
  ASSERT_NO_FATAL_FAILURE(MakeProject(true));
  const tagSampleControl curve = FindInProject(kCurveType);
  ASSERT_EQ(curve.screen, 0);
  KeyAfterPickingInAList(
      {},
      [&](CRunningEditor& editor) {
        const auto shown = [](const std::string& places) { return ShowsWindow(places, kConditionEnableId); };
        return Started(editor) && SelectControl(editor, curve.place, curve.id) &&
               OpenRowDialog(editor, "Custom", "Display Control", shown);
      },
      kConditionEnableId, kConditionEnableId, "Escape");
}

TEST_F(DialogsKeptDisplay, EscapeAfterPickingCurveLabelPosition) {
  ASSERT_NO_FATAL_FAILURE(MakeProject(true));
  const tagSampleControl curve = FindInProject(kCurveType);
  ASSERT_EQ(curve.screen, 0);
  KeyAfterPickingInAList(
      {},
      [&](CRunningEditor& editor) {
        return Started(editor) && SelectControl(editor, curve.place, curve.id) &&
               OpenRowDialog(editor, "Data", "Curve Data",
                             [](const std::string& places) { return ShowsWindow(places, kChannelTableId); });
      },
      kChannelTableId, kLabelPosId, "Escape");
}

TEST_F(DialogsKeptDisplay, EscapeAfterPickingStartupInformation) {
  KeyAfterPickingInAList(
      {},
      [&](CRunningEditor& editor) {
        return Started(editor) && ChooseMenuItem(editor, kOptionsMenu, kStartupPictureCommand) &&
               editor.WaitForPlaces([](const std::string& places) { return ShowsWindow(places, kStartupSetNewId); });
      },
      kStartupSetNewId, kStartupInformationId, "Escape");
}

}  // namespace
}  // namespace dialogs_kept

using namespace dialogs_kept;

// A control the pane shows goes with the keys (deleted, cut, or taken back by undoing the paste
// that made it): the pane lets go of it and shows the page, and the editor ends normally.
void DialogsKeptDisplay::FreeTheControlThePaneShows(const char* before, const char* keys) {
  constexpr int kTextId = 6;
  ASSERT_NO_FATAL_FAILURE(MakeProject(true));
  CRunningEditor editor(m_program, m_folder.Path(), {m_project});
  ASSERT_TRUE(Started(editor)) << Seen(editor, "start");
  ASSERT_TRUE(SelectControl(editor, kSampleText, kTextId)) << Seen(editor, "select");
  ASSERT_TRUE(editor.WaitForPlaces([](const std::string& places) { return PaneRowShows(places, "Text Align").has_value(); }))
      << Seen(editor, "control's rows");
  if (*before) {
    ASSERT_TRUE(SendKeysWhenFocused(editor, before)) << Seen(editor, std::string("keys ") + before);
    // The pasted copy is selected alone: the text's own number is no longer listed selected.
    ASSERT_TRUE(editor.WaitForPlaces([&](const std::string& places) {
      return Lists(places, "selected ") && !Lists(places, "selected " + std::to_string(kTextId) + " ") &&
             PaneRowShows(places, "Text Align").has_value();
    })) << Seen(editor, "pasted");
  }
  ASSERT_TRUE(SendKeysWhenFocused(editor, keys)) << Seen(editor, std::string("keys ") + keys);
  EXPECT_TRUE(editor.WaitForPlaces([](const std::string& places) {
    return !Lists(places, "selected ") && !PaneRowShows(places, "Text Align") && Lists(places, "group ");
  })) << Seen(editor, std::string("after ") + keys);
  StillRunsThenEnd(editor);
}

// The dialog opened by `open` (the editor started with `arguments`), its list `listId` dropped
// and its row picked with the mouse: the list keeps the focus, and the key then works as it does
// before any list was opened: Escape closes the dialog that `markerId` marks, Tab moves the
// focus on to the dialog's next control.
void DialogsKeptDisplay::KeyAfterPickingInAList(const std::vector<std::string>& arguments,
                                                const std::function<bool(CRunningEditor&)>& open,
                                                const std::string& markerId, const std::string& listId,
                                                const std::string& key) {
  ASSERT_NO_FATAL_FAILURE(MakeProject(true));
  std::vector<std::string> all{m_project};
  all.insert(all.end(), arguments.begin(), arguments.end());
  CRunningEditor editor(m_program, m_folder.Path(), all);
  ASSERT_TRUE(open(editor)) << Seen(editor, "opened");
  ASSERT_TRUE(PickInDialog(editor, markerId, listId, 1)) << Seen(editor, "entry picked");
  ASSERT_TRUE(SendKeysWhenFocused(editor, key, [&](const tagShownWindow& holder) { return holder.id == listId; }))
      << Seen(editor, "list keeps the keys");
  if (key == "Escape") {
    EXPECT_TRUE(editor.WaitForPlaces([&](const std::string& places) { return !ShowsWindow(places, markerId); }))
        << Seen(editor, "Escape");
  } else {
    EXPECT_TRUE(editor.WaitForPlaces([&](const std::string& places) {
      const std::optional<tagShownWindow> now = FocusedWindow(places);
      return now && now->id != listId && InDialog(ParsePlaces(places), markerId, now->id, now->className);
    })) << Seen(editor, key);
  }
  StillRunsThenEnd(editor);
}

}  // namespace editor_test
