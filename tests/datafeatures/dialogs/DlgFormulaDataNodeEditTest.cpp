/*
 * Drives the recipe variable editor through its real window and checks what it shows, refuses and
 * stores. Each test puts a script in the driver, then calls Run, which shows the dialog on a
 * CFormulaDataNode; the script reads and changes the controls while the dialog is up. What it saw
 * goes into locals captured by reference, compared after Run together with the node's record. The
 * script has to be set before Run and has to end the dialog, since DoModal returns only then.
 */
#include "datafeatures/dialogs/DlgFormulaDataNodeEdit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "datafeatures/FormulaDataNode.h"
#include "datafeatures/support/DialogProject.h"
#include "devices/DeviceBase.h"

namespace {

using namespace dialog_test;
using FormulaDataNodeEditDlg = CDlgFormulaDataNodeEdit;

// Used as a zero-based position in the data type list, as ChooseInList takes it.
enum { kFloat = 5 };

// An id alone cannot tell apart two controls that share it, so the name and station boxes go
// through NthChild instead.
HWND FormulaDataNodeEditItem(HWND dialog, UINT id) { return GetDlgItem(dialog, static_cast<int>(id)); }
// The name and the station boxes share an id: the name comes first.
HWND NameBox(HWND dialog) { return NthChild(dialog, static_cast<int>(FormulaDataNodeEditDlg::kNameId), 0); }
HWND StationBox(HWND dialog) { return NthChild(dialog, static_cast<int>(FormulaDataNodeEditDlg::kStationId), 1); }

// Integer places offered and chosen, decimal places offered and chosen.
std::vector<int> PlaceLists(HWND dialog) {
  // Choices are zero-based positions: {6, 5, 1, 0} means six integer entries with the last one
  // chosen, and a single decimal entry, chosen.
  return {ListCount(FormulaDataNodeEditItem(dialog, FormulaDataNodeEditDlg::kIntegerPlacesId)), ListChoice(FormulaDataNodeEditItem(dialog, FormulaDataNodeEditDlg::kIntegerPlacesId)),
          ListCount(FormulaDataNodeEditItem(dialog, FormulaDataNodeEditDlg::kDecimalPlacesId)), ListChoice(FormulaDataNodeEditItem(dialog, FormulaDataNodeEditDlg::kDecimalPlacesId))};
}

class RecipeVariableEditor : public ::testing::Test {
 protected:
  explicit RecipeVariableEditor(int chinese = 0) : m_world(chinese) {
    // The port counts from 0 and the box from COM1, so 1 here is expected as "COM2" and is stored
    // as 1.
    m_world.Project().SetSystemParameter(CDeviceBase::kDefaultComParam, 1);
    m_world.Project().SetSystemParameter(CDeviceBase::kDefaultStationParam, 6);
  }
  // The dialog lives only for this call, so its controls can be read only from the script; the
  // variable belongs to the caller and outlives it. The result is the id of the button that ended
  // the dialog.
  int Run(CFormulaDataNode& variable) {
    FormulaDataNodeEditDlg dialog(&variable);
    return static_cast<int>(dialog.DoModal());
  }

  // Has to stay above m_driver: members are initialised in declaration order, and the reference is
  // taken from this object.
  data_test::CDialogProject m_world;
  CDialogDriver& m_driver = m_world.Driver();
};

// A new variable starts on the defaults; the places follow the data type's rule; OK stores
// every field, an empty default as 0.
TEST_F(RecipeVariableEditor, NewVariableDefaultsAndTheDigitRule) {
  std::string caption, port, station, type;
  std::vector<int> opened, asFloat, float7, asBit;
  m_driver.script = [&](HWND window) {
    caption = WindowText(window);
    port = ListChosenText(FormulaDataNodeEditItem(window, FormulaDataNodeEditDlg::kPortId));
    station = WindowText(StationBox(window));
    type = ListChosenText(FormulaDataNodeEditItem(window, FormulaDataNodeEditDlg::kDataTypeId));
    opened = PlaceLists(window);
    // Float offers decimals 0 to 2 beside five integer places, hence {8, 5, 3, 2}.
    ChooseInList(FormulaDataNodeEditItem(window, FormulaDataNodeEditDlg::kDataTypeId), kFloat);
    asFloat = PlaceLists(window);
    // Seven integer places use up what 5 + 2 used before, so the decimal list shrinks to its one
    // entry, 0.
    ChooseInList(FormulaDataNodeEditItem(window, FormulaDataNodeEditDlg::kIntegerPlacesId), 7);
    float7 = PlaceLists(window);
    ChooseInList(FormulaDataNodeEditItem(window, FormulaDataNodeEditDlg::kDataTypeId), FormulaDataNodeEditDlg::kBit);
    asBit = PlaceLists(window);
    // Back to Signed Word, so that the record must show 5 and 0 places again after Float and Bit
    // changed both lists.
    ChooseInList(FormulaDataNodeEditItem(window, FormulaDataNodeEditDlg::kDataTypeId), FormulaDataNodeEditDlg::kSignedWord);
    // The spaces around the name are dropped on storing: the record holds "Sugar".
    SetWindowTextA(NameBox(window), "  Sugar  ");
    SetWindowTextA(FormulaDataNodeEditItem(window, FormulaDataNodeEditDlg::kRegisterAddressId), "120");
    Click(window, IDOK);
  };
  CFormulaDataNode variable;
  EXPECT_EQ(Run(variable), IDOK);
  EXPECT_EQ(caption, "New Formula Var");
  EXPECT_EQ(port, "COM2");
  EXPECT_EQ(station, "6");
  EXPECT_EQ(type, "Signed Word");
  EXPECT_EQ(opened, (std::vector<int>{6, 5, 1, 0}));
  EXPECT_EQ(asFloat, (std::vector<int>{8, 5, 3, 2}));
  EXPECT_EQ(float7, (std::vector<int>{8, 7, 1, 0}));
  EXPECT_EQ(asBit, (std::vector<int>{2, 1, 1, 0}));
  const tagFormulaVariable& record = variable.GetRecord();
  EXPECT_STREQ(record.name, "Sugar");
  EXPECT_EQ(record.port, 1u);
  EXPECT_EQ(record.station, 6u);
  EXPECT_EQ(record.dataType, 1u);
  EXPECT_EQ(record.address, 120u);
  EXPECT_EQ(record.integerPlaces, 5u);
  EXPECT_EQ(record.decimalPlaces, 0u);
  EXPECT_EQ(record.defaultValue, 0.0);
}

// On the default port's Modbus PLC that counts its registers from 40001 and its coils from
// 1, a new variable starts on register 40001, and as a Bit on coil 1: what OK stores compiles.
TEST_F(RecipeVariableEditor, NewVariableStartsOnTheFirstAddressThePlcTakes) {
  // Port 1 is the fixture's default port, the one a new variable starts on; the PLC has to be
  // there before the dialog opens.
  m_world.Project().GetDevice()->SetPLC(1, CPLCCollection::GetInstance().CreatePLC(9002));
  std::string registerAddress;
  m_driver.script = [&](HWND window) {
    // Read before the switch to Bit, which changes the address. No address is typed in this test,
    // so the stored 1 is the dialog's own.
    registerAddress = WindowText(FormulaDataNodeEditItem(window, FormulaDataNodeEditDlg::kRegisterAddressId));
    ChooseInList(FormulaDataNodeEditItem(window, FormulaDataNodeEditDlg::kDataTypeId), FormulaDataNodeEditDlg::kBit);
    SetWindowTextA(NameBox(window), "Valve");
    Click(window, IDOK);
  };
  CFormulaDataNode variable;
  EXPECT_EQ(Run(variable), IDOK);
  EXPECT_EQ(registerAddress, "40001");
  const tagFormulaVariable& record = variable.GetRecord();
  EXPECT_EQ(record.dataType, static_cast<DWORD>(kFormulaBit));
  EXPECT_EQ(record.address, 1u);
  // Asks the device itself whether port 1 takes the stored type and address, besides comparing the
  // number.
  EXPECT_TRUE(m_world.Project().GetDevice()->CheckCoilAddress(1, static_cast<int>(record.addressType),
                                                             static_cast<int>(record.address), nullptr));
}

// An existing Bit variable on an octal coil type shows its coil fields, the address in octal,
// and stores it back as the number it is; its default shows with "%g", text that is no number
// is refused with the Bit's range, and the 1 typed over it is stored.
TEST_F(RecipeVariableEditor, ExistingBitVariableOnAnOctalCoil) {
  tagFormulaVariable stored;
  stored.number = 2;
  std::strcpy(stored.name, "Valve");
  stored.dataType = FormulaDataNodeEditDlg::kBit;
  stored.addressType = data_test::kFX2NCoilX;
  // 8 is 10 in octal (1 × 8 + 0), so the box shows "10"; reading that back as decimal would store
  // 10 instead of 8.
  stored.address = 8;
  stored.integerPlaces = 1;
  // Outside a Bit's range, yet shown unchanged and without a message: the one box expected comes
  // from the "on" typed later.
  stored.defaultValue = 1.5;
  CFormulaDataNode variable(stored);
  std::string address, shownDefault;
  // Both start opposite to what is expected, so a script that never ran would fail the test.
  BOOL registerShown = TRUE, coilShown = FALSE;
  bool refusedOnTheField = false;
  m_driver.answers = {IDOK};
  m_driver.script = [&](HWND window) {
    address = WindowText(FormulaDataNodeEditItem(window, FormulaDataNodeEditDlg::kCoilAddressId));
    shownDefault = WindowText(FormulaDataNodeEditItem(window, FormulaDataNodeEditDlg::kDefaultId));
    coilShown = IsWindowVisible(FormulaDataNodeEditItem(window, FormulaDataNodeEditDlg::kCoilAddressId));
    registerShown = IsWindowVisible(FormulaDataNodeEditItem(window, FormulaDataNodeEditDlg::kRegisterAddressId));
    const HWND defaultBox = FormulaDataNodeEditItem(window, FormulaDataNodeEditDlg::kDefaultId);
    SetWindowTextA(defaultBox, "on");
    Click(window, IDOK);
    // Taken before the second OK, which ends the dialog.
    refusedOnTheField = !IsEnded(window) && GetFocus() == defaultBox;
    SetWindowTextA(defaultBox, "1");
    Click(window, IDOK);
  };
  EXPECT_EQ(Run(variable), IDOK);
  EXPECT_EQ(m_driver.boxes, (std::vector<std::string>{"The value is out of range [0.00, 1.00], Please re-enter!"}));
  EXPECT_TRUE(refusedOnTheField);
  EXPECT_EQ(address, "10");
  EXPECT_EQ(shownDefault, "1.5");
  EXPECT_TRUE(coilShown);
  EXPECT_FALSE(registerShown);
  EXPECT_EQ(variable.GetRecord().address, 8u);
  EXPECT_EQ(variable.GetRecord().addressType, static_cast<DWORD>(data_test::kFX2NCoilX));
  EXPECT_EQ(variable.GetRecord().defaultValue, 1.0);
}

// A default its type cannot hold, or with anything besides the number, is refused with the
// type's range and the dialog stays open, the variable unchanged; a type's ends are taken.
TEST_F(RecipeVariableEditor, DefaultsTheTypeCannotHoldAreRefusedWithItsRange) {
  enum { kUnsignedWord = 2 };
  const char* const signedWord = "The value is out of range [-32768.00, 32767.00], Please re-enter!";
  // "12abc" begins with a valid number and is still refused, while " 65535 " is stored: only the
  // spaces around a number are tolerated.
  const struct {
    int type;
    const char* text;
    const char* refusal;  // null: stored
    double stored;
  } cases[] = {
      {FormulaDataNodeEditDlg::kSignedWord, "99999", signedWord, 0},
      {FormulaDataNodeEditDlg::kSignedWord, "x99999", signedWord, 0},
      {FormulaDataNodeEditDlg::kSignedWord, "12abc", signedWord, 0},
      {FormulaDataNodeEditDlg::kSignedWord, "-32768", nullptr, -32768},
      {kUnsignedWord, "-1", "The value is out of range [0.00, 65535.00], Please re-enter!", 0},
      {kUnsignedWord, " 65535 ", nullptr, 65535},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The driver serves every row of the table, so messages from earlier rows would otherwise add
    // up.
    m_driver.boxes.clear();
    m_driver.answers = {IDOK};
    bool stayedOpen = false;
    m_driver.script = [&](HWND window) {
      // The type is chosen first because it decides the range; the name and address are valid,
      // which leaves the default as the only field to refuse.
      ChooseInList(FormulaDataNodeEditItem(window, FormulaDataNodeEditDlg::kDataTypeId), c.type);
      SetWindowTextA(NameBox(window), "Sugar");
      SetWindowTextA(FormulaDataNodeEditItem(window, FormulaDataNodeEditDlg::kRegisterAddressId), "120");
      SetWindowTextA(FormulaDataNodeEditItem(window, FormulaDataNodeEditDlg::kDefaultId), c.text);
      Click(window, IDOK);
      stayedOpen = !IsEnded(window) &&
                   GetFocus() == FormulaDataNodeEditItem(window, FormulaDataNodeEditDlg::kDefaultId);
      // After a refusal the dialog is still running, and without this Cancel Run would not return.
      if (!IsEnded(window)) Click(window, IDCANCEL);
    };
    CFormulaDataNode variable;
    const int ended = Run(variable);
    if (c.refusal) {
      EXPECT_EQ(ended, IDCANCEL);
      EXPECT_TRUE(stayedOpen);
      EXPECT_EQ(m_driver.boxes, (std::vector<std::string>{c.refusal}));
      // "Sugar" was in the name box when OK was refused, so an empty name shows that nothing is
      // written before the default has passed.
      EXPECT_EQ(variable.GetRecord().name[0], '\0') << "the variable is left as it was";
    } else {
      EXPECT_EQ(ended, IDOK);
      EXPECT_TRUE(m_driver.boxes.empty());
      EXPECT_EQ(variable.GetRecord().defaultValue, c.stored);
    }
  }
}

// Empty fields are refused in order with their label, the focus on the field and the dialog
// open; Cancel then leaves the variable as it was.
TEST_F(RecipeVariableEditor, EmptyFieldsAreRefusedInOrder) {
  tagFormulaVariable stored;
  stored.number = 1;
  std::strcpy(stored.name, "Flour");
  stored.dataType = FormulaDataNodeEditDlg::kSignedWord;
  stored.address = 30;
  CFormulaDataNode variable(stored);
  std::vector<bool> focusedOnField;
  m_driver.answers = {IDOK, IDOK, IDOK};
  m_driver.script = [&](HWND window) {
    // Listed in the order the dialog checks them. Since the other fields are filled, each OK can
    // fail only on the one just blanked.
    const struct {
      HWND field;
    } steps[] = {{NameBox(window)}, {StationBox(window)}, {FormulaDataNodeEditItem(window, FormulaDataNodeEditDlg::kRegisterAddressId)}};
    for (const auto& step : steps) {
      SetWindowTextA(step.field, " ");
      Click(window, IDOK);
      focusedOnField.push_back(GetFocus() == step.field && !IsEnded(window));
      // Filled again so that the next OK gets past this field and reaches the following one.
      SetWindowTextA(step.field, "1");
    }
    Click(window, IDCANCEL);
  };
  EXPECT_EQ(Run(variable), IDCANCEL);
  EXPECT_EQ(m_driver.boxes, (std::vector<std::string>{"Please input valid data. (Name)",
                                                      "Please input valid data. (PLC Station)",
                                                      "Please input valid data. (Register Address)"}));
  EXPECT_EQ(focusedOnField, (std::vector<bool>{true, true, true}));
  // By now all three boxes hold "1", so equal bytes show that Cancel wrote none of them over
  // "Flour", the station or 30.
  EXPECT_EQ(std::memcmp(&variable.GetRecord(), &stored, sizeof stored), 0);
}

// TEST_F builds its fixture without arguments, so the Chinese setting needs a class of its own to
// pass 1 to the base.
class RecipeVariableEditorInChinese : public RecipeVariableEditor {
 protected:
  RecipeVariableEditorInChinese() : RecipeVariableEditor(1) {}
};

// A name of Chinese characters keeps the whole characters that fit 23 bytes and its terminator.
TEST_F(RecipeVariableEditorInChinese, NamesAreCutToWholeCharacters) {
  std::string twelve;
  for (int i = 0; i < 12; ++i) twelve += "\xC5\xE4";  // "配"
  m_driver.script = [&](HWND window) {
    // The text is 1 + 12 × 2 = 25 bytes. "A" and eleven characters make exactly 23, so the twelfth
    // is dropped whole and the terminator lands at index 23.
    SetWindowTextA(NameBox(window), ("A" + twelve).c_str());
    Click(window, IDOK);
  };
  CFormulaDataNode variable;
  EXPECT_EQ(Run(variable), IDOK);
  const tagFormulaVariable& record = variable.GetRecord();
  EXPECT_EQ(std::string(record.name), "A" + twelve.substr(0, 22));
  EXPECT_EQ(record.name[23], '\0');
}

}  // namespace
