/*
 * Runs the default settings dialog modally with a script in place of the user, and compares what
 * it leaves in the CDefaultAttributes singleton with the profile on disk. Each test starts from
 * defaults that are reset and saved, sets the driver's script and then calls DoModal, during which
 * the script fills the fields by id and presses a button. The results are read back from the
 * dialog, the singleton and Tavolex.INI.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "devices/support/DeviceTestEnvironment.h"
#include "devices/support/DialogChildren.h"
#include "devices/support/DialogDriver.h"
#include "editor/settings/DlgDefaultAttributes.h"
#include "foundation/common/Language.h"
#include "properties/FontNameDspF.h"
#include "project/DefaultAttributes.h"

namespace {

using namespace dialog_test;
using Dlg = CDlgDefaultAttributes;

// Reads the file anew at each call, so a test can compare it before and after. TAVOLEX_HOME must
// be set, as a string cannot be built from a null pointer; a file that does not exist gives an
// empty text.
std::string Profile() {
  std::ifstream file(std::string(std::getenv("TAVOLEX_HOME")) + "/Tavolex.INI", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class DefaultSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    CDefaultAttributes::GetInstance().Init();
    CDefaultAttributes::GetInstance().SaveDefaults();
  }
  // Replaces the whole text of the first child with this id, without going through key presses.
  void Type(HWND window, UINT id, const char* text) { SetWindowTextA(NthChild(window, static_cast<int>(id), 0), text); }

  device_test::CDeviceTestEnvironment m_environment;
  CDialogDriver m_driver;
};

// The auto-save time is held to 0-30 minutes; the backup numbers are stored as typed, letters
// as 0; OK says the settings take effect after a restart and writes the profile.
TEST_F(DefaultSettings, OkStoresTheTypedValuesAndSaysARestartIsNeeded) {
  // 45 is cut to 30 and -5 raised to 0, while 12 stays. "x7" gives 0 although a digit follows the
  // letter, and " 7 " gives 7 despite its spaces.
  const struct {
    const char* autoSave;
    const char* backupTime;
    const char* backupCount;
    int storedAutoSave;
    int storedTime;
    int storedCount;
  } cases[] = {{"45", "abc", "x7", 30, 0, 0}, {"-5", "90", "500", 0, 90, 500}, {"12", " 7 ", "3", 12, 7, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.autoSave);
    // The driver is shared by the three cases, so the boxes of the last one are dropped and one
    // answer is laid ready for the restart message.
    m_driver.boxes.clear();
    m_driver.answers.assign(1, IDOK);
    m_driver.script = [&](HWND window) {
      Type(window, Dlg::kStationId, "42");
      Type(window, Dlg::kAutoSaveId, c.autoSave);
      ChooseInList(NthChild(window, Dlg::kBackupOnId, 0), 1);
      Type(window, Dlg::kBackupTimeId, c.backupTime);
      Type(window, Dlg::kBackupCountId, c.backupCount);
      Click(window, IDOK);
    };
    Dlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(m_driver.boxes, std::vector<std::string>{CLanguage::GetInstance().LoadText(11926)});
    const CDefaultAttributes& defaults = CDefaultAttributes::GetInstance();
    EXPECT_EQ(dialog.GetPLCStation(), 42);
    EXPECT_EQ(defaults.GetAutoSaveMinutes(), c.storedAutoSave);
    // The starting values are ones that no case expects, so a value GetAutoBackup leaves unset
    // fails the checks.
    int on = 0, time = -1, count = -1;
    defaults.GetAutoBackup(on, time, count);
    EXPECT_EQ(on, 1);
    EXPECT_EQ(time, c.storedTime);
    EXPECT_EQ(count, c.storedCount);
    EXPECT_NE(Profile().find("AUTO_SAVE_MINUTES=" + std::to_string(c.storedAutoSave)), std::string::npos);
  }
}

// The lists show the current font; Cancel leaves the defaults and the profile as they were.
TEST_F(DefaultSettings, CancelLeavesTheProfile) {
  CDefaultAttributes& defaults = CDefaultAttributes::GetInstance();
  // The current font is one the machine has (the built-in default may not be installed, and a
  // list without it chooses nothing).
  CFontNameDspF* names = CFontNameDspF::GetInstance();
  // The list is a singleton and is built only when no one has done so yet.
  if (names->GetFontCount() == 0) names->BuildFontList();
  ASSERT_GT(names->GetFontCount(), 0);
  defaults.SetFontName(names->GetFontName(names->GetFontCount() - 1));
  // Saved before the snapshot, so the profile already holds this font and any later difference
  // comes from the dialog.
  defaults.SaveDefaults();
  const std::string before = Profile();
  const int station = defaults.GetPLCStation();
  std::string font, size;
  // The lists are read while the dialog is open, as its windows are gone once DoModal returns.
  m_driver.script = [&](HWND window) {
    font = ListChosenText(NthChild(window, Dlg::kFontNameId, 0));
    size = ListChosenText(NthChild(window, Dlg::kFontSizeId, 0));
    Type(window, Dlg::kStationId, "99");
    Type(window, Dlg::kAutoSaveId, "1");
    Click(window, IDCANCEL);
  };
  Dlg dialog;
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(font, defaults.GetFontName());
  EXPECT_EQ(size, std::to_string(defaults.GetFontSize()));
  EXPECT_EQ(defaults.GetPLCStation(), station);
  EXPECT_EQ(Profile(), before);
  // The restart message belongs to OK alone.
  EXPECT_TRUE(m_driver.boxes.empty());
}

}  // namespace
