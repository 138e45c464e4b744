#include "datafeatures/dialogs/DlgCustomPrintNodeVariable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "datafeatures/dialogs/DataDialogForm.h"
#include "datafeatures/support/DialogProject.h"
#include "devices/plc/PLCBase.h"
#include "platform/ui/ComboBox.h"

namespace {

using namespace dialog_test;
using Dlg = CDlgCustomPrintNodeVariable;
using Line = CCustomPrintNode::tagPrintLine;

enum { kVariableSignedWord = 1, kVariableSignedDoubleWord = 3 };

HWND Item(HWND dialog, UINT id) { return GetDlgItem(dialog, static_cast<int>(id)); }

struct tagPlaces {
  int integerChosen;
  int decimalCount;
  int decimalChosen;
};

tagPlaces Places(HWND dialog) {
  return {ListChoice(Item(dialog, Dlg::kIntegerPlacesId)), ListCount(Item(dialog, Dlg::kDecimalPlacesId)),
          ListChoice(Item(dialog, Dlg::kDecimalPlacesId))};
}

class DataVariableEditor : public ::testing::Test {
 protected:
  data_test::CDialogProject m_world;
  CDialogDriver& m_driver = m_world.Driver();
};

// The place lists follow the data type: a stored Float with no places keeps them, a change of
// type takes the type's defaults, and the decimal list offers what the integer places leave.
TEST_F(DataVariableEditor, PlaceListsFollowTypeAndIntegerPlaces) {
  Line record;
  record.dataType = Dlg::kFloat;
  tagPlaces opened{}, signedWord{}, doubleWordAt3{};
  m_driver.script = [&](HWND window) {
    opened = Places(window);
    ChooseInList(Item(window, Dlg::kDataTypeId), kVariableSignedWord);
    signedWord = Places(window);
    ChooseInList(Item(window, Dlg::kDataTypeId), kVariableSignedDoubleWord);
    ChooseInList(Item(window, Dlg::kIntegerPlacesId), 3);
    doubleWordAt3 = Places(window);
    ChooseInList(Item(window, Dlg::kDecimalPlacesId), 7);
    Click(window, IDOK);
  };
  Dlg dialog(&record);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(opened.integerChosen, 0);
  EXPECT_EQ(opened.decimalCount, 8);
  EXPECT_EQ(opened.decimalChosen, 0);
  EXPECT_EQ(signedWord.integerChosen, 5);
  EXPECT_EQ(signedWord.decimalCount, 1);
  EXPECT_EQ(signedWord.decimalChosen, 0);
  EXPECT_EQ(doubleWordAt3.integerChosen, 3);
  EXPECT_EQ(doubleWordAt3.decimalCount, 8);
  EXPECT_EQ(record.dataType, kVariableSignedDoubleWord);
  EXPECT_EQ(record.integerPlaces, 3);
  EXPECT_EQ(record.decimalPlaces, 7);
}

// The string length is checked on OK: out of 1..120 the dialog stays open with the message;
// a good length is stored with no decimal places, flag bit 0 set and the other flags kept.
TEST_F(DataVariableEditor, StringLengthIsCheckedAndStored) {
  const struct {
    const char* length;
    const char* box;
  } cases[] = {
      {"121", "Please input valid data. (The length of the string cannot exceed 120.)"},
      {"0", "Please input valid data. (Please enter a valid string length.)"},
      {"", "Please input valid data. (Please enter a valid string length.)"},
      {"120", nullptr},
  };
  for (const auto& c : cases) {
    Line record;
    record.flags = 0x80;
    record.dataType = Dlg::kString;
    record.integerPlaces = 12;
    record.decimalPlaces = 3;
    bool ended = false;
    HWND focused = nullptr, lengthEdit = nullptr;
    m_driver.boxes.clear();
    m_driver.answers = {IDOK};
    m_driver.script = [&](HWND window) {
      lengthEdit = Item(window, Dlg::kStringLengthId);
      SetWindowTextA(lengthEdit, c.length);
      Click(window, IDOK);
      ended = IsEnded(window);
      focused = GetFocus();
      if (!ended) Click(window, IDCANCEL);
    };
    Dlg dialog(&record);
    dialog.DoModal();
    if (c.box == nullptr) {
      EXPECT_TRUE(ended);
      EXPECT_TRUE(m_driver.boxes.empty());
      EXPECT_EQ(record.integerPlaces, 120);
      EXPECT_EQ(record.decimalPlaces, 0);
      EXPECT_EQ(record.flags, 0x81);
      continue;
    }
    EXPECT_FALSE(ended) << c.length;
    ASSERT_EQ(m_driver.boxes.size(), 1u) << c.length;
    EXPECT_EQ(m_driver.boxes[0], c.box);
    EXPECT_EQ(focused, lengthEdit);
    EXPECT_EQ(record.integerPlaces, 12) << "nothing written while the dialog stays open";
  }
}

// Cancel writes nothing, whatever was changed; a null record shows defaults and OK writes
// nothing anywhere.
TEST_F(DataVariableEditor, CancelKeepsEveryByte) {
  Line record;
  const BYTE pattern[10] = {0x06, 1, 9, 2, 0x44, 3, 0x34, 0x12, 4, 1};
  std::memcpy(static_cast<void*>(&record), pattern, sizeof pattern);
  m_driver.script = [&](HWND window) {
    ChooseInList(Item(window, Dlg::kPortId), 2);
    SetWindowTextA(Item(window, Dlg::kStationId), "77");
    ChooseInList(Item(window, Dlg::kDataTypeId), Dlg::kBit);
    Click(window, IDCANCEL);
  };
  Dlg dialog(&record);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(std::memcmp(&record, pattern, sizeof pattern), 0);

  m_driver.script = [&](HWND window) { Click(window, IDOK); };
  Dlg noRecord(nullptr);
  EXPECT_EQ(noRecord.DoModal(), IDOK);
}

// A stored bit address opens in the base of its coil type (X in octal) and OK reads it back
// in the base shown; station and port are written as chosen and the address flags are kept.
TEST_F(DataVariableEditor, CoilAddressInTheBaseOfItsType) {
  Line record;
  record.dataType = Dlg::kBit;
  record.addressType = data_test::kFX2NCoilX;
  record.address = 8;
  record.addressFlags = 0x5A;
  std::string shown;
  m_driver.answers = {IDOK};
  m_driver.script = [&](HWND window) {
    shown = WindowText(Item(window, Dlg::kCoilAddressId));
    SetWindowTextA(Item(window, Dlg::kCoilAddressId), "17");
    ChooseInList(Item(window, Dlg::kPortId), 1);
    // The record keeps a station in one byte: a larger one would be stored as another.
    SetWindowTextA(Item(window, Dlg::kStationId), " 260 ");
    Click(window, IDOK);
    SetWindowTextA(Item(window, Dlg::kStationId), " 255 ");
    Click(window, IDOK);
  };
  Dlg dialog(&record);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(m_driver.boxes, (std::vector<std::string>{"The station is invalid, please enter a number between [0, 255]."}));
  EXPECT_EQ(shown, "10");
  EXPECT_EQ(record.address, 15);
  EXPECT_EQ(record.port, 1);
  EXPECT_EQ(record.station, 255);
  EXPECT_EQ(record.addressFlags, 0x5A);
}

// On a model with its PLC built in, port and station cannot be changed and keep the record's.
TEST(DataVariableEditorAllInOne, PortAndStationStayTheRecords) {
  data_test::CDialogProject world(0, data_test::kAllInOnePanel);
  ASSERT_EQ(world.Project().GetDevice()->HasExternalPLC(), 0);
  Line record;
  record.port = 1;
  record.station = 3;
  record.dataType = kVariableSignedWord;
  BOOL portEnabled = TRUE, stationEnabled = TRUE;
  world.Driver().script = [&](HWND window) {
    portEnabled = IsWindowEnabled(Item(window, Dlg::kPortId));
    stationEnabled = IsWindowEnabled(Item(window, Dlg::kStationId));
    Click(window, IDOK);
  };
  Dlg dialog(&record);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_FALSE(portEnabled);
  EXPECT_FALSE(stationEnabled);
  EXPECT_EQ(record.port, 1);
  EXPECT_EQ(record.station, 3);
}

// The type lists hold the PLC's names and the pseudo type last, the first chosen; without an
// open project a list is left as it was.
TEST_F(DataVariableEditor, TypeListsComeFromTheOpenProject) {
  CPLCBase* plc = m_world.Project().GetDevice()->GetPLC(0);
  const struct {
    void (*fill)(int, CComboBox*);
    int count;
    const char* pseudo;
  } cases[] = {{FillCoilTypeCombo, plc->GetCoilTypeCount(), "$B"},
               {FillRegisterTypeCombo, plc->GetRegisterTypeCount(), "$W"}};
  for (const auto& c : cases) {
    std::vector<std::string> withoutProject, withProject;
    int chosen = -1;
    m_driver.script = [&](HWND window) {
      CComboBox list;
      list.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 50, 100), CWnd::FromHandle(window), 999);
      list.AddString("kept");
      theApp.SetCurrentProject(nullptr);
      c.fill(0, &list);
      for (int i = 0; i < ListCount(list.m_hWnd); ++i) withoutProject.push_back(ListItem(list.m_hWnd, i));
      theApp.SetCurrentProject(&m_world.Project());
      c.fill(0, &list);
      for (int i = 0; i < ListCount(list.m_hWnd); ++i) withProject.push_back(ListItem(list.m_hWnd, i));
      chosen = ListChoice(list.m_hWnd);
      list.DestroyWindow();
      Click(window, IDCANCEL);
    };
    Dlg dialog(nullptr);
    dialog.DoModal();
    EXPECT_EQ(withoutProject, std::vector<std::string>{"kept"});
    ASSERT_EQ(withProject.size(), static_cast<size_t>(c.count + 1));
    EXPECT_EQ(withProject.back(), c.pseudo);
    EXPECT_EQ(chosen, 0);
  }
}

}  // namespace
