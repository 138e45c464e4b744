#include "datafeatures/dialogs/DlgCustomPrintPrinterSet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "datafeatures/CustomPrintMG.h"
#include "datafeatures/support/DialogProject.h"

namespace {

using namespace dialog_test;
using Rows = data_dialog::CPrinterLineRows;
using Settings = CCustomPrintMG::tagPrintSettings;

constexpr UINT kLineLists[] = {Rows::kPortId, Rows::kBaudRateId, Rows::kDataBitsId, Rows::kParityId, Rows::kStopBitsId,
                               Rows::kPrinterTypeId};

class CustomPrinter : public ::testing::Test {
 protected:
  CCustomPrintMG& Table() { return *m_world.Project().GetCustomPrintMG(); }
  // Opens the dialog on `table`, notes what each list shows, then presses `button`.
  std::vector<std::string> ShowAndPress(CCustomPrintMG* table, int button) {
    std::vector<std::string> shown;
    m_driver.script = [&](HWND window) {
      for (UINT id : kLineLists) shown.push_back(ListChosenText(GetDlgItem(window, static_cast<int>(id))));
      Click(window, button);
    };
    CDlgCustomPrintPrinterSet dialog(table);
    EXPECT_EQ(dialog.DoModal(), button);
    return shown;
  }

  data_test::CDialogProject m_world;
  CDialogDriver& m_driver = m_world.Driver();
};

// The stored line shows as stored and OK writes it back byte for byte, leaving the other
// settings bytes alone.
TEST_F(CustomPrinter, ShowsTheStoredLineAndOkWritesItBackUnchanged) {
  Settings& settings = Table().GetSettings();
  settings.enabled = 1;
  settings.eventCount = 3;
  settings.port = 0;
  settings.baudRate = 115200;
  settings.dataBits = 7;
  settings.parity = 2;
  settings.stopBits = 2;
  const Settings before = settings;
  EXPECT_EQ(ShowAndPress(&Table(), IDOK),
            (std::vector<std::string>{"COM1", "115200", "7", "E", "2", "Printer [ESC/POS Command]"}));
  EXPECT_EQ(std::memcmp(&before, &Table().GetSettings(), sizeof before), 0);
}

// Choices made in the lists are written as positions and numbers; Cancel writes nothing.
TEST_F(CustomPrinter, OkWritesTheChoicesAndCancelNothing) {
  const auto choose = [&](int button) {
    m_driver.script = [&](HWND window) {
      ChooseInList(GetDlgItem(window, Rows::kPortId), 1);
      ChooseInList(GetDlgItem(window, Rows::kBaudRateId), 8);  // 19200
      ChooseInList(GetDlgItem(window, Rows::kDataBitsId), 0);  // 5
      ChooseInList(GetDlgItem(window, Rows::kParityId), 4);
      ChooseInList(GetDlgItem(window, Rows::kStopBitsId), 1);
      Click(window, button);
    };
    CDlgCustomPrintPrinterSet dialog(&Table());
    return dialog.DoModal();
  };
  const Settings defaults = Table().GetSettings();
  EXPECT_EQ(choose(IDCANCEL), IDCANCEL);
  EXPECT_EQ(std::memcmp(&defaults, &Table().GetSettings(), sizeof defaults), 0);
  EXPECT_EQ(choose(IDOK), IDOK);
  const Settings& settings = Table().GetSettings();
  EXPECT_EQ(settings.port, 1);
  EXPECT_EQ(settings.baudRate, 19200u);
  EXPECT_EQ(settings.dataBits, 5);
  EXPECT_EQ(settings.parity, 4);
  EXPECT_EQ(settings.stopBits, 1);
  EXPECT_EQ(settings.printerType, 1);
}

// A stored number picks the first entry that begins with its digits; positions outside a
// list leave it on its default, so OK cannot write a position the list does not hold.
TEST_F(CustomPrinter, StoredValuesOutsideTheListsFallBack) {
  Settings& settings = Table().GetSettings();
  settings.baudRate = 4;
  settings.port = 7;
  settings.parity = 9;
  EXPECT_EQ(ShowAndPress(&Table(), IDOK),
            (std::vector<std::string>{"COM3", "4800", "8", "N", "1", "Printer [ESC/POS Command]"}));
  EXPECT_EQ(settings.baudRate, 4800u);
  EXPECT_EQ(settings.port, 2);
  EXPECT_EQ(settings.parity, 0);
}

// Without a table the dialog still opens on the defaults and OK closes it.
TEST_F(CustomPrinter, WithoutATableShowsTheDefaults) {
  EXPECT_EQ(ShowAndPress(nullptr, IDOK),
            (std::vector<std::string>{"COM3", "9600", "8", "N", "1", "Printer [ESC/POS Command]"}));
}

}  // namespace
