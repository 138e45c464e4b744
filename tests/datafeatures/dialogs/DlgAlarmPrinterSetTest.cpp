/*
 * Opens the alarm printer dialog on a test project's automatic print table and checks what it
 * shows and what it writes. Each test stores a script in the driver before calling DoModal; the
 * script works the controls by id and ends the dialog with OK or Cancel, and the checks follow
 * once DoModal returns. Results come back through locals captured by reference or through the
 * table, which outlives the dialog, so a second dialog can reopen what the first one stored.
 */
#include "datafeatures/dialogs/DlgAlarmPrinterSet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "datafeatures/AutoPrintMG.h"
#include "datafeatures/support/DialogProject.h"
#include "foundation/common/Language.h"
#include "platform/win/CodePage.h"

namespace {

using namespace dialog_test;
using AlarmPrinterSetDlg = CDlgAlarmPrinterSet;
using Set = CAutoPrintMG::tagAutoPrintNode;

HWND AlarmPrinterSetItem(HWND dialog, UINT id) { return GetDlgItem(dialog, static_cast<int>(id)); }

// The controls that "Use" switches on and off. kUseId is left out because it is the switch itself.
// The enabled count of 9 expected below is the length of this list, so both change together.
constexpr UINT kSettings[] = {AlarmPrinterSetDlg::kPortId,        AlarmPrinterSetDlg::kBaudRateId,  AlarmPrinterSetDlg::kDataBitsId, AlarmPrinterSetDlg::kParityId, AlarmPrinterSetDlg::kStopBitsId,
                              AlarmPrinterSetDlg::kPrinterTypeId, AlarmPrinterSetDlg::kFirstTypeId, AlarmPrinterSetDlg::kLastTypeId, AlarmPrinterSetDlg::kTitleId};

class AlarmPrinter : public ::testing::Test {
 protected:
  explicit AlarmPrinter(int chinese = 0) : m_world(chinese) {}
  CAutoPrintMG& Table() { return *m_world.Project().GetAutoPrintMG(); }
  // Runs the dialog on the project's table with "Use" chosen and the given title.
  int ConfirmUse(const char* title, const char* firstType = "0") {
    // The script captures the two parameters by reference, which holds because DoModal runs it
    // before this call returns. A later dialog needs a script of its own.
    m_driver.script = [&](HWND window) {
      ChooseInList(AlarmPrinterSetItem(window, AlarmPrinterSetDlg::kUseId), 1);
      SetWindowTextA(AlarmPrinterSetItem(window, AlarmPrinterSetDlg::kTitleId), title);
      SetWindowTextA(AlarmPrinterSetItem(window, AlarmPrinterSetDlg::kFirstTypeId), firstType);
      Click(window, IDOK);
    };
    AlarmPrinterSetDlg dialog;
    dialog.SetAutoPrintMG(&Table());
    return static_cast<int>(dialog.DoModal());
  }

  // Must stay declared before m_driver, whose initializer takes a reference out of it.
  data_test::CDialogProject m_world;
  CDialogDriver& m_driver = m_world.Driver();
};

// Without a set the dialog opens on "Not Use" with every setting disabled at its default;
// choosing "Use" enables them.
TEST_F(AlarmPrinter, OpensDisabledOnTheDefaults) {
  std::vector<std::string> chosen;
  std::string title;
  int enabledBefore = 0, enabledAfter = 0;
  m_driver.script = [&](HWND window) {
    for (UINT id : {AlarmPrinterSetDlg::kUseId, AlarmPrinterSetDlg::kPortId, AlarmPrinterSetDlg::kBaudRateId, AlarmPrinterSetDlg::kDataBitsId, AlarmPrinterSetDlg::kParityId, AlarmPrinterSetDlg::kStopBitsId})
      chosen.push_back(ListChosenText(AlarmPrinterSetItem(window, id)));
    title = WindowText(AlarmPrinterSetItem(window, AlarmPrinterSetDlg::kTitleId));
    // IsWindowEnabled promises only nonzero for true, so it is reduced to 1 to make the sum a
    // count of controls.
    for (UINT id : kSettings) enabledBefore += IsWindowEnabled(AlarmPrinterSetItem(window, id)) ? 1 : 0;
    ChooseInList(AlarmPrinterSetItem(window, AlarmPrinterSetDlg::kUseId), 1);
    for (UINT id : kSettings) enabledAfter += IsWindowEnabled(AlarmPrinterSetItem(window, id)) ? 1 : 0;
    Click(window, IDCANCEL);
  };
  AlarmPrinterSetDlg dialog;
  dialog.SetAutoPrintMG(&Table());
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(chosen, (std::vector<std::string>{"Not Use", "COM3", "9600", "8", "N", "1"}));
  EXPECT_EQ(title, "Alarm occurs");
  EXPECT_EQ(enabledBefore, 0);
  EXPECT_EQ(enabledAfter, 9);
  EXPECT_FALSE(Table().HasItems()) << "cancel writes nothing";
}

// "Use" writes set 1 built from zero: numbers as shown, indexes, the type edits' low 8 bits;
// reopening shows it; "Not Use" removes it so the project saves no automatic print section.
TEST_F(AlarmPrinter, UseWritesTheSetAndNotUseRemovesIt) {
  m_driver.script = [&](HWND window) {
    ChooseInList(AlarmPrinterSetItem(window, AlarmPrinterSetDlg::kUseId), 1);
    // The lists are chosen by index, but not all are stored that way. Baud rate index 12 is stored
    // as 115200 and data bits index 2 as 7, while port 0 (COM1), parity 2 (E) and stop bits 1
    // (1.5) are stored as the index.
    ChooseInList(AlarmPrinterSetItem(window, AlarmPrinterSetDlg::kPortId), 0);
    ChooseInList(AlarmPrinterSetItem(window, AlarmPrinterSetDlg::kBaudRateId), 12);
    ChooseInList(AlarmPrinterSetItem(window, AlarmPrinterSetDlg::kDataBitsId), 2);
    ChooseInList(AlarmPrinterSetItem(window, AlarmPrinterSetDlg::kParityId), 2);
    ChooseInList(AlarmPrinterSetItem(window, AlarmPrinterSetDlg::kStopBitsId), 1);
    SetWindowTextA(AlarmPrinterSetItem(window, AlarmPrinterSetDlg::kFirstTypeId), "300");
    SetWindowTextA(AlarmPrinterSetItem(window, AlarmPrinterSetDlg::kLastTypeId), "7");
    SetWindowTextA(AlarmPrinterSetItem(window, AlarmPrinterSetDlg::kTitleId), "Pumps");
    Click(window, IDOK);
  };
  AlarmPrinterSetDlg dialog;
  dialog.SetAutoPrintMG(&Table());
  EXPECT_EQ(dialog.DoModal(), IDOK);
  Set set;
  ASSERT_TRUE(Table().GetSet(CAutoPrintMG::kAlarmPrinterKey, &set));
  EXPECT_EQ(set.key, 1u);
  EXPECT_EQ(set.port, 0u);
  EXPECT_EQ(set.baudRate, 115200u);
  EXPECT_EQ(set.dataBits, 7u);
  EXPECT_EQ(set.parity, 2u);
  EXPECT_EQ(set.stopBits, 1u);
  // The script never touches the printer type, so this value comes from the dialog itself.
  EXPECT_EQ(set.printerType, 1u);
  // 300 is 0x12C; its low byte 0x2C is 44. The reopened dialog therefore shows 44, not the 300
  // that was typed.
  EXPECT_EQ(set.firstAlarmType, 44);
  EXPECT_EQ(set.lastAlarmType, 7);
  EXPECT_STREQ(set.title, "Pumps");

  std::vector<std::string> shown;
  m_driver.script = [&](HWND window) {
    for (UINT id : {AlarmPrinterSetDlg::kUseId, AlarmPrinterSetDlg::kPortId, AlarmPrinterSetDlg::kBaudRateId, AlarmPrinterSetDlg::kDataBitsId, AlarmPrinterSetDlg::kParityId, AlarmPrinterSetDlg::kStopBitsId})
      shown.push_back(ListChosenText(AlarmPrinterSetItem(window, id)));
    for (UINT id : {AlarmPrinterSetDlg::kFirstTypeId, AlarmPrinterSetDlg::kLastTypeId, AlarmPrinterSetDlg::kTitleId}) shown.push_back(WindowText(AlarmPrinterSetItem(window, id)));
    // Comes after the reads, so that they see the stored set and not the effect of this choice.
    ChooseInList(AlarmPrinterSetItem(window, AlarmPrinterSetDlg::kUseId), 0);
    Click(window, IDOK);
  };
  AlarmPrinterSetDlg again;
  again.SetAutoPrintMG(&Table());
  EXPECT_EQ(again.DoModal(), IDOK);
  EXPECT_EQ(shown, (std::vector<std::string>{"Use", "COM1", "115200", "7", "E", "1.5", "44", "7", "Pumps"}));
  EXPECT_FALSE(Table().GetSet(CAutoPrintMG::kAlarmPrinterKey, &set));
  // With a null buffer Save only reports the size it needs; 0 means there is no section to write.
  EXPECT_EQ(Table().Save(nullptr, 0), 0);
}

class AlarmPrinterInChinese : public AlarmPrinter {
 protected:
  AlarmPrinterInChinese() : AlarmPrinter(1) {}
};

// An empty title stores the default title of the interface language; a title of 30 Chinese
// characters keeps the 15 that fit the field with its terminator, and still decodes after
// the table is saved and loaded.
TEST_F(AlarmPrinterInChinese, TitlesAreStoredInWholeCharacters) {
  std::string thirty;
  // One character is two bytes in code page 936, so the text grows to 60 bytes.
  for (int i = 0; i < 30; ++i) thirty += "\xB1\xA8";  // "报"
  // Both long cases keep 15 Chinese characters: 30 bytes alone, or 31 after "A". A sixteenth would
  // need 32 or 33 bytes before the terminator. The "A" shifts each pair to an odd offset, so a cut
  // at a fixed even length would split one.
  const struct {
    std::string typed;
    std::string stored;
  } cases[] = {
      {"", CLanguage::GetInstance().LoadText(12700)},
      {thirty, thirty.substr(0, 30)},
      {"A" + thirty, "A" + thirty.substr(0, 30)},
  };
  // The expected default is loaded by id, so its bytes are pinned here; otherwise a project in the
  // wrong language could go unnoticed.
  ASSERT_EQ(cases[0].stored, "\xB1\xA8\xBE\xAF\xB7\xA2\xC9\xFA");  // "报警发生"
  for (const auto& c : cases) {
    ASSERT_EQ(ConfirmUse(c.typed.c_str()), IDOK);
    // The first call measures and the second fills a buffer of exactly that size; both must report
    // the same number.
    const int size = Table().Save(nullptr, 0);
    std::vector<BYTE> bytes(static_cast<size_t>(size));
    ASSERT_EQ(Table().Save(bytes.data(), static_cast<UINT>(size)), size);
    // A fresh table, so the title checked below has passed through the saved bytes and is not the
    // one still in memory.
    CAutoPrintMG loaded(&m_world.Project());
    ASSERT_GT(loaded.Load(bytes.data(), static_cast<UINT>(size)), 0);
    Set set;
    ASSERT_TRUE(loaded.GetSet(CAutoPrintMG::kAlarmPrinterKey, &set));
    // Asserted first because building a std::string from the title reads up to a terminator.
    ASSERT_EQ(set.title[sizeof set.title - 1], '\0');
    EXPECT_EQ(std::string(set.title), c.stored);
    // With MB_ERR_INVALID_CHARS the conversion returns 0 when a lead byte has lost its second
    // byte, instead of substituting a character.
    EXPECT_GT(MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, set.title, -1, nullptr, 0), 0);
  }
}

}  // namespace
