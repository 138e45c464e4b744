/*
 * Checks a modal dialog that edits a trigger condition held in a project's system parameters. A
 * test installs a script on the driver and then calls DoModal; the script receives the dialog's
 * window, fills or reads its controls, and ends it with OK or Cancel. Results travel out through
 * captured locals and are checked after DoModal returns. Stored values are read back from the
 * project, and some tests open a second dialog to see how the stored condition is displayed.
 */
#include "datafeatures/dialogs/DlgHistoryDataTriggerEdit.h"

#include <gtest/gtest.h>

#include "datafeatures/support/DialogProject.h"

namespace {

using namespace dialog_test;
using HistoryDataTriggerEditDlg = CDlgHistoryDataTriggerEdit;

HWND HistoryDataTriggerEditItem(HWND dialog, UINT id) { return GetDlgItem(dialog, static_cast<int>(id)); }

// GoogleTest builds a new fixture for each test, so every test starts with its own project. Within
// one test, however, parameters stored by one dialog are what the next one opens on, including
// across the passes of a loop.
class TriggerEditor : public ::testing::Test {
 protected:
  int Param(int index) { return m_world.Project().GetSystemParameter(index); }

  data_test::CDialogProject m_world;
  // Bound from m_world, so it must stay declared after it: members are initialised in declaration
  // order.
  CDialogDriver& m_driver = m_world.Driver();
};

// A project whose condition was never set opens on its default port and station with a bit
// condition "== ON"; OK stores that condition and marks it set.
TEST_F(TriggerEditor, NewProjectOpensOnDefaultsAndOkStoresThem) {
  CProject& project = m_world.Project();
  project.SetSystemParameter(CDeviceBase::kDefaultComParam, 1);
  project.SetSystemParameter(CDeviceBase::kDefaultStationParam, 5);
  // Guards the precondition: with the set flag already nonzero, the defaults written above would
  // not be what is tested.
  ASSERT_EQ(Param(HistoryDataTriggerEditDlg::kSetParam), 0);
  std::string caption, port, station, dataType, comparison, onOff;
  int comparisons = 0;
  // Captures by reference, so the locals it fills must outlive the DoModal call below.
  m_driver.script = [&](HWND window) {
    caption = WindowText(window);
    port = ListChosenText(HistoryDataTriggerEditItem(window, HistoryDataTriggerEditDlg::kPortId));
    station = WindowText(HistoryDataTriggerEditItem(window, HistoryDataTriggerEditDlg::kStationId));
    dataType = ListChosenText(HistoryDataTriggerEditItem(window, HistoryDataTriggerEditDlg::kDataTypeId));
    comparison = ListChosenText(HistoryDataTriggerEditItem(window, HistoryDataTriggerEditDlg::kComparisonId));
    comparisons = ListCount(HistoryDataTriggerEditItem(window, HistoryDataTriggerEditDlg::kComparisonId));
    onOff = ListChosenText(HistoryDataTriggerEditItem(window, HistoryDataTriggerEditDlg::kOnOffId));
    Click(window, IDOK);
  };
  HistoryDataTriggerEditDlg dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(caption, "Save Data Trigger");
  // The port is stored counting from 0 but listed counting from 1, so the default of 1 reads COM2.
  EXPECT_EQ(port, "COM2");
  EXPECT_EQ(station, "5");
  EXPECT_EQ(dataType, "Bit");
  EXPECT_EQ(comparison, "==");
  EXPECT_EQ(comparisons, 2);
  EXPECT_EQ(onOff, "ON");
  EXPECT_EQ(Param(HistoryDataTriggerEditDlg::kPortParam), 1);
  EXPECT_EQ(Param(HistoryDataTriggerEditDlg::kStationParam), 5);
  EXPECT_EQ(Param(HistoryDataTriggerEditDlg::kDataTypeParam), 0);
  EXPECT_EQ(Param(HistoryDataTriggerEditDlg::kComparisonParam), 0);
  // A bit condition keeps its ON/OFF state in the low half: 1 for ON, with the high half 0.
  EXPECT_EQ(Param(HistoryDataTriggerEditDlg::kValueLowParam), 1);
  EXPECT_EQ(Param(HistoryDataTriggerEditDlg::kValueHighParam), 0);
  EXPECT_EQ(Param(HistoryDataTriggerEditDlg::kSetParam), 1);
}

// The value is stored by data type in two 16-bit halves and shown again as entered.
TEST_F(TriggerEditor, ValueRoundTripsByDataType) {
  // low and high are the two halves of the 32-bit pattern. A negative 16-bit value is
  // sign-extended: -5 is 0xFFFFFFFB, giving 0xFFFB and 0xFFFF, while the unsigned 65535 leaves the
  // high half 0. -70000 is 0xFFFEEE90, and 1.5 as a single-precision float is 0x3FC00000.
  const struct {
    int dataType;
    const char* entered;
    int low;
    int high;
    const char* shown;
  } cases[] = {
      {1, "-5", 0xFFFB, 0xFFFF, "-5"},
      {2, "65535", 0xFFFF, 0, "65535"},
      {1, "-32768", 0x8000, 0xFFFF, "-32768"},
      {3, "-70000", 0xEE90, 0xFFFE, "-70000"},
      {4, "4000000000", 0x2800, 0xEE6B, "4000000000"},
      {5, "1.5", 0, 0x3FC0, "1.500"},
  };
  for (const auto& c : cases) {
    m_driver.script = [&](HWND window) {
      // The type goes first because the comparison list depends on it: item 5 does not exist in
      // the two-entry list for bits.
      ChooseInList(HistoryDataTriggerEditItem(window, HistoryDataTriggerEditDlg::kDataTypeId), c.dataType);
      ChooseInList(HistoryDataTriggerEditItem(window, HistoryDataTriggerEditDlg::kComparisonId), 5);
      // Floats are typed into an edit control of their own; the other types in the table share the
      // integer one.
      const UINT edit = c.dataType == HistoryDataTriggerEditDlg::kFloat ? HistoryDataTriggerEditDlg::kDecimalValueId : HistoryDataTriggerEditDlg::kIntegerValueId;
      SetWindowTextA(HistoryDataTriggerEditItem(window, edit), c.entered);
      SetWindowTextA(HistoryDataTriggerEditItem(window, HistoryDataTriggerEditDlg::kRegisterAddressId), "100");
      Click(window, IDOK);
    };
    HistoryDataTriggerEditDlg dialog;
    ASSERT_EQ(dialog.DoModal(), IDOK) << c.entered;
    EXPECT_EQ(Param(HistoryDataTriggerEditDlg::kValueLowParam), c.low) << c.entered;
    EXPECT_EQ(Param(HistoryDataTriggerEditDlg::kValueHighParam), c.high) << c.entered;
    EXPECT_EQ(Param(HistoryDataTriggerEditDlg::kAddressParam), 100);
    std::string shown, dataType;
    // Starts at a value no list choice has, so a script that never ran cannot pass the check for
    // 5.
    int comparison = -1;
    BOOL integerShown = FALSE;
    m_driver.script = [&](HWND window) {
      const UINT edit = c.dataType == HistoryDataTriggerEditDlg::kFloat ? HistoryDataTriggerEditDlg::kDecimalValueId : HistoryDataTriggerEditDlg::kIntegerValueId;
      shown = WindowText(HistoryDataTriggerEditItem(window, edit));
      integerShown = IsWindowVisible(HistoryDataTriggerEditItem(window, HistoryDataTriggerEditDlg::kIntegerValueId));
      comparison = ListChoice(HistoryDataTriggerEditItem(window, HistoryDataTriggerEditDlg::kComparisonId));
      Click(window, IDCANCEL);
    };
    // A separate dialog object, so the text shown has to be rebuilt from the stored halves instead
    // of left over from the first dialog's controls.
    HistoryDataTriggerEditDlg again;
    again.DoModal();
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(integerShown, c.dataType != HistoryDataTriggerEditDlg::kFloat);
    EXPECT_EQ(comparison, 5);
  }
}

// Bit offers two comparisons: a register condition ">=" becomes "==" there and stays "=="
// back on a register type; a stored bit condition shows its coil address in the type's base.
TEST_F(TriggerEditor, ComparisonListFollowsDataType) {
  std::string afterBit, afterBack, coilAddress;
  m_driver.script = [&](HWND window) {
    HWND types = HistoryDataTriggerEditItem(window, HistoryDataTriggerEditDlg::kDataTypeId);
    HWND comparison = HistoryDataTriggerEditItem(window, HistoryDataTriggerEditDlg::kComparisonId);
    ChooseInList(types, 1);
    ChooseInList(comparison, 5);
    ChooseInList(types, HistoryDataTriggerEditDlg::kBit);
    afterBit = ListChosenText(comparison);
    // Returning to the register type does not bring ">=" back; the "==" forced by the bit type is
    // kept.
    ChooseInList(types, 1);
    afterBack = ListChosenText(comparison);
    ChooseInList(types, HistoryDataTriggerEditDlg::kBit);
    ChooseInList(HistoryDataTriggerEditItem(window, HistoryDataTriggerEditDlg::kCoilTypeId), data_test::kFX2NCoilX);
    // Coil X is numbered in octal, so "17" means 1 * 8 + 7 = 15, the address expected in the
    // parameter. The second dialog has to turn 15 back into "17".
    SetWindowTextA(HistoryDataTriggerEditItem(window, HistoryDataTriggerEditDlg::kCoilAddressId), "17");
    ChooseInList(HistoryDataTriggerEditItem(window, HistoryDataTriggerEditDlg::kOnOffId), 0);
    Click(window, IDOK);
  };
  HistoryDataTriggerEditDlg dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(afterBit, "==");
  EXPECT_EQ(afterBack, "==");
  EXPECT_EQ(Param(HistoryDataTriggerEditDlg::kAddressParam), 15);
  EXPECT_EQ(Param(HistoryDataTriggerEditDlg::kValueLowParam), 0);
  m_driver.script = [&](HWND window) {
    coilAddress = WindowText(HistoryDataTriggerEditItem(window, HistoryDataTriggerEditDlg::kCoilAddressId));
    Click(window, IDCANCEL);
  };
  HistoryDataTriggerEditDlg again;
  again.SetTitle("Start/stop address");
  again.DoModal();
  EXPECT_EQ(coilAddress, "17");
}

// Empty fields keep the dialog open with the field named, in order, and nothing is stored.
TEST_F(TriggerEditor, EmptyFieldsAreRefusedInOrder) {
  // Each case pairs the emptied field with a data type that uses it: type 0 for the coil address,
  // 2 for the register address and integer value, 5 for the decimal value.
  const struct {
    int dataType;
    UINT emptied;
    const char* box;
  } cases[] = {
      {0, HistoryDataTriggerEditDlg::kStationId, "Please input valid data. (PLC Station)"},
      {0, HistoryDataTriggerEditDlg::kCoilAddressId, "Please input valid data. (Coil Address)"},
      {2, HistoryDataTriggerEditDlg::kRegisterAddressId, "Please input valid data. (Register Address)"},
      {2, HistoryDataTriggerEditDlg::kIntegerValueId, "Please input valid data. (Trigger)"},
      {5, HistoryDataTriggerEditDlg::kDecimalValueId, "Please input valid data. (Trigger)"},
  };
  for (const auto& c : cases) {
    m_driver.boxes.clear();
    // One answer for the one message box each case expects.
    m_driver.answers = {IDOK};
    // Begins as true so the check below fails if the script never runs.
    bool ended = true;
    HWND focused = nullptr, field = nullptr;
    m_driver.script = [&](HWND window) {
      ChooseInList(HistoryDataTriggerEditItem(window, HistoryDataTriggerEditDlg::kDataTypeId), c.dataType);
      field = HistoryDataTriggerEditItem(window, c.emptied);
      // Blanks rather than an empty string: a field holding only spaces must be refused too.
      SetWindowTextA(field, "  ");
      Click(window, IDOK);
      // State and focus are sampled before the Cancel click, which ends the dialog and would hide
      // whether OK had already done so.
      ended = IsEnded(window);
      focused = GetFocus();
      Click(window, IDCANCEL);
    };
    HistoryDataTriggerEditDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_FALSE(ended) << c.box;
    // Asserted, not just expected, because the next line indexes the first box.
    ASSERT_EQ(m_driver.boxes.size(), 1u) << c.box;
    EXPECT_EQ(m_driver.boxes[0], c.box);
    EXPECT_EQ(focused, field) << c.box;
    // The project is shared by all cases, so a refused OK that stored its condition would also
    // show up in the later ones.
    EXPECT_EQ(Param(HistoryDataTriggerEditDlg::kSetParam), 0);
  }
}

}  // namespace
