// The editor defaults: fields read from the profile with their defaults and clamps, the font
// that follows the UI language, the required firmware pair, the remembered run and cloud
// settings, and what new controls take from them.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "foundation/common/HADEXSerialAttri.h"
#include "foundation/common/InitSetting.h"
#include "project/ControlBase.h"
#include "project/DefaultAttributes.h"
#include "project/ProjectTestSupport.h"

using namespace project_test;
using Serial = COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri;

namespace {

constexpr char kSimSun[] = "\xCB\xCE\xCC\xE5";

// Returns the profile as it stands on disk; binary mode keeps the \r\n pairs unchanged.
std::string ProfileText() {
  std::ifstream in(GetApplicationProfilePath(), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class DefaultAttributes : public ::testing::Test {
 protected:
  // The language outlives a test, so it is put back even when an ASSERT ends the body early.
  void TearDown() override { SelectLanguage(0); }

  // The profile holds the language choice and then `more`; the UI language is chosen from it.
  static void UseProfile(int chinese, const std::string& more) {
    // This has to come first, since the text is appended behind the language choice. The stream is
    // a temporary, so it is flushed and closed at the end of its statement, before a test calls
    // Init.
    SelectLanguage(chinese);
    std::ofstream(GetApplicationProfilePath(), std::ios::binary | std::ios::app) << more;
  }
  static std::string Entry(const std::string& section, const std::string& key, const std::string& value) {
    return "[" + section + "]\r\n" + key + "=" + value + "\r\n";
  }
};

}  // namespace

TEST_F(DefaultAttributes, FieldsLoadWithDefaultsAndClamps) {
  using Getter = std::function<int(const CDefaultAttributes&)>;
  // Image quality is held within 60 to 100: 30 gives 60 and 150 gives 100. The default of 90 is
  // for a missing key; "high" counts as a number too low and gives 60.
  const Getter quality = [](const CDefaultAttributes& d) { return static_cast<int>(d.GetImageQuality()); };
  // Minutes are held within 0 to 30, so -3 gives 0 and 45 gives 30. Leading digits count, so
  // "12min" gives 12, while an empty value gives 0 and not the default 5.
  const Getter minutes = [](const CDefaultAttributes& d) { return d.GetAutoSaveMinutes(); };
  // A positive number switches this on, so 7 reads as 1. Both -1 and "on" read as 0, but a missing
  // key means 1.
  const Getter update = [](const CDefaultAttributes& d) { return d.IsFirmwareAutoUpdate(); };
  // GetAutoBackup fills three outputs at once; this picks out the time so that it fits the table.
  const Getter backupTime = [](const CDefaultAttributes& d) {
    int enabled = 0, time = 0, count = 0;
    d.GetAutoBackup(enabled, time, count);
    return time;
  };
  struct Case {
    const char* section;
    const char* key;
    const char* value;  // null: the key is missing
    // std::function takes a lambda or a pointer to a const member function, so plain getters go
    // into the table directly.
    Getter get;
    int expected;
  } cases[] = {
      {"DEFAULT_ATTRIBUTES", "IMAGE_QUALITY", nullptr, quality, 90},
      {"DEFAULT_ATTRIBUTES", "IMAGE_QUALITY", "30", quality, 60},
      {"DEFAULT_ATTRIBUTES", "IMAGE_QUALITY", "150", quality, 100},
      {"DEFAULT_ATTRIBUTES", "IMAGE_QUALITY", "75", quality, 75},
      {"DEFAULT_ATTRIBUTES", "IMAGE_QUALITY", "high", quality, 60},
      {"DEFAULT_ATTRIBUTES", "IMAGE_QUALITY", "99999999999999", quality, 100},
      {"DEFAULT_ATTRIBUTES", "AUTO_SAVE_MINUTES", nullptr, minutes, 5},
      {"DEFAULT_ATTRIBUTES", "AUTO_SAVE_MINUTES", "-3", minutes, 0},
      {"DEFAULT_ATTRIBUTES", "AUTO_SAVE_MINUTES", "45", minutes, 30},
      {"DEFAULT_ATTRIBUTES", "AUTO_SAVE_MINUTES", "12min", minutes, 12},
      {"DEFAULT_ATTRIBUTES", "AUTO_SAVE_MINUTES", "", minutes, 0},
      {"DEFAULT_ATTRIBUTES", "DATA_ADDRESS", nullptr, &CDefaultAttributes::GetDataAddress, 134479872},
      {"DEFAULT_ATTRIBUTES", "PLC_STATION", nullptr, &CDefaultAttributes::GetPLCStation, 10},
      {"DEFAULT_ATTRIBUTES", "PLC_STATION", "3", &CDefaultAttributes::GetPLCStation, 3},
      {"DEFAULT_ATTRIBUTES", "COM_PORT", nullptr, &CDefaultAttributes::GetCOMPort, 0},
      {"DEFAULT_ATTRIBUTES", "BOLD", "1", &CDefaultAttributes::IsBold, 1},
      {"DEFAULT_ATTRIBUTES", "UNDERLINE", nullptr, &CDefaultAttributes::IsUnderline, 0},
      {"DEFAULT_ATTRIBUTES", "AUTO_BKP_TIME", nullptr, backupTime, 5},
      {"DEFAULT_ATTRIBUTES", "FONT_SIZE", nullptr, &CDefaultAttributes::GetFontSize, 14},
      {"FIRMWARE_OPTIONS", "KEY_AUTO_UPDATE", nullptr, update, 1},
      {"FIRMWARE_OPTIONS", "KEY_AUTO_UPDATE", "0", update, 0},
      {"FIRMWARE_OPTIONS", "KEY_AUTO_UPDATE", "7", update, 1},
      {"FIRMWARE_OPTIONS", "KEY_AUTO_UPDATE", "-1", update, 0},
      {"FIRMWARE_OPTIONS", "KEY_AUTO_UPDATE", "on", update, 0},
  };
  for (const Case& c : cases) {
    // A std::string must not be built from a null pointer, so a missing key is spelled out.
    SCOPED_TRACE(std::string(c.key) + "=" + (c.value ? c.value : "(missing)"));
    UseProfile(0, c.value ? Entry(c.section, c.key, c.value) : "");
    // A new object for each row, so no field can carry over from the row before.
    CDefaultAttributes defaults;
    defaults.Init();
    EXPECT_EQ(c.get(defaults), c.expected);
  }
}

TEST_F(DefaultAttributes, SettersClampAndValuesComeBackFromTheProfile) {
  UseProfile(0, "");
  CDefaultAttributes defaults;
  defaults.Init();
  defaults.SetImageQuality(255);
  EXPECT_EQ(defaults.GetImageQuality(), 100);
  defaults.SetImageQuality(-5);
  EXPECT_EQ(defaults.GetImageQuality(), 60);
  // From here on the values kept are in range and differ from the defaults. A reread that fell
  // back to the defaults would therefore fail.
  defaults.SetImageQuality(85);
  defaults.SetAutoSaveMinutes(31);
  EXPECT_EQ(defaults.GetAutoSaveMinutes(), 30);
  defaults.SetAutoSaveMinutes(-1);
  EXPECT_EQ(defaults.GetAutoSaveMinutes(), 0);
  defaults.SetAutoSaveMinutes(7);
  defaults.SetFontName("Tahoma");
  defaults.SetPLCStation(4);
  defaults.SetCOMPort(2);
  defaults.SetAutoBackup(0, 15, 3);

  defaults.SaveDefaults();
  const std::string saved = ProfileText();
  EXPECT_EQ(saved.find("IMAGE_QUALITY"), std::string::npos);  // saved on its own
  // Each key must be found further on than the one before it. Starting at 0 works because the
  // section header precedes the first key.
  std::size_t last = 0;
  for (const char* key : {"FONT_NAME=Tahoma", "FONT_SIZE=14", "BOLD=0", "ITALIC=0", "UNDERLINE=0",
                          "DATA_ADDRESS=134479872", "PLC_STATION=4", "COM_PORT=2", "AUTO_SAVE_MINUTES=7",
                          "AUTO_BKP_EN=0", "AUTO_BKP_TIME=15", "AUTO_BKP_COUNT=3"}) {
    const std::size_t at = saved.find(key);
    ASSERT_NE(at, std::string::npos) << key;
    EXPECT_GT(at, last) << key << " is out of order";
    last = at;
  }
  defaults.SaveImageQuality();
  // No save call follows, yet the second object reads 0 back: this setter writes to the profile
  // itself.
  defaults.SetFirmwareAutoUpdate(0);

  // A second object has nothing but the profile to take its values from.
  CDefaultAttributes reread;
  reread.Init();
  EXPECT_STREQ(reread.GetFontName(), "Tahoma");
  EXPECT_EQ(reread.GetImageQuality(), 85);
  EXPECT_EQ(reread.GetAutoSaveMinutes(), 7);
  EXPECT_EQ(reread.GetPLCStation(), 4);
  EXPECT_EQ(reread.GetCOMPort(), 2);
  EXPECT_EQ(reread.IsFirmwareAutoUpdate(), 0);
  // Starting at -1 makes an output that was never filled show up as a failure.
  int enabled = -1, time = -1, count = -1;
  reread.GetAutoBackup(enabled, time, count);
  EXPECT_EQ(enabled, 0);
  EXPECT_EQ(time, 15);
  EXPECT_EQ(count, 3);
}

TEST_F(DefaultAttributes, DefaultFontFollowsTheLanguage) {
  // The font changes only when both name and size are the other language's default pair: Arial at
  // 14 for English, kSimSun at 16 for Chinese. The stored pair SIMSUN,18 under an English UI
  // therefore stays, as one size off the default counts as the user's choice, and Tahoma,14 stays
  // under a Chinese one.
  struct Case {
    const char* stored;  // "name,size" or null for a fresh profile
    int chineseAtLoad;   // the language object's state when the defaults are read
    int chineseUI;       // the language chosen afterwards
    const char* name;
    int size;
  } cases[] = {
      {nullptr, 0, 0, "Arial", 14},
      {nullptr, 1, 1, kSimSun, 16},
      // The defaults are read before the language is chosen: a fresh profile read in Chinese
      // still ends in English defaults for an English user.
      {nullptr, 1, 0, "Arial", 14},
      {"SIMSUN,16", 1, 0, "Arial", 14},
      {"Arial,14", 0, 1, kSimSun, 16},
      {"SIMSUN,18", 1, 0, kSimSun, 18},
      {"Arial,16", 0, 0, "Arial", 16},
      {"Tahoma,14", 0, 1, "Tahoma", 14},
  };
  for (const Case& c : cases) {
    std::string stored;
    if (c.stored) {
      std::string text = c.stored;
      const std::size_t comma = text.find(',');
      std::string name = text.substr(0, comma);
      // The table writes this font name in plain letters; the profile gets the bytes the code
      // compares with.
      if (name == "SIMSUN") name = kSimSun;
      stored = "[DEFAULT_ATTRIBUTES]\r\nFONT_NAME=" + name + "\r\nFONT_SIZE=" + text.substr(comma + 1) + "\r\n";
    }
    SCOPED_TRACE(std::string(c.stored ? c.stored : "fresh") + " load " + std::to_string(c.chineseAtLoad) + " UI " +
                 std::to_string(c.chineseUI));
    UseProfile(c.chineseAtLoad, stored);
    CDefaultAttributes defaults;
    defaults.Init();
    // The language is chosen a second time between Init and AdaptFontToLanguage. That order lets
    // the language at load differ from the one the user ends up with.
    SelectLanguage(c.chineseUI);
    defaults.AdaptFontToLanguage();
    EXPECT_STREQ(defaults.GetFontName(), c.name);
    EXPECT_EQ(defaults.GetFontSize(), c.size);
  }
}

TEST_F(DefaultAttributes, RequiredFirmwareKeepsTheHigherPair) {
  CDefaultAttributes defaults;
  WORD first = 0, second = 0;
  // The pair starts at 213, 3 without Init having run.
  defaults.GetRequiredFirmware(first, second);
  EXPECT_EQ(first, 213);
  EXPECT_EQ(second, 3);

  // 213, 2 is lower than 213, 3, so nothing changes.
  defaults.RaiseRequiredFirmware(213, 2);
  defaults.GetRequiredFirmware(first, second);
  EXPECT_EQ(second, 3);
  defaults.RaiseRequiredFirmware(214, 0);
  // The first number decides and the second breaks ties. 214, 0 therefore stands against 213, 9,
  // and the 9 is not merged into it.
  defaults.RaiseRequiredFirmware(213, 9);
  defaults.GetRequiredFirmware(first, second);
  EXPECT_EQ(first, 214);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(defaults.IsBelowRequiredFirmware(213, 2), 1);
  // An equal pair is not below the requirement; the comparison is strict.
  EXPECT_EQ(defaults.IsBelowRequiredFirmware(214, 0), 0);
  EXPECT_EQ(defaults.IsBelowRequiredFirmware(214, 1), 0);

  // 0x8000 is 32768 as a WORD. Taken as a signed 16-bit number it would be -32768 and lose to 214.
  defaults.RaiseRequiredFirmware(0x8000, 0);  // compared unsigned
  defaults.GetRequiredFirmware(first, second);
  EXPECT_EQ(first, 0x8000);
  defaults.ResetRequiredFirmware();
  defaults.GetRequiredFirmware(first, second);
  EXPECT_EQ(first, 213);
  EXPECT_EQ(second, 3);
}

TEST_F(DefaultAttributes, SerialSettingsAndOptionsRoundTrip) {
  UseProfile(0, "");
  CDefaultAttributes defaults;
  Serial cloud;
  // With an empty profile the two serial lines fall back to defaults of their own: parity is 2 for
  // the cloud line and 0 for the printer.
  defaults.GetCloudSerialParams(cloud);
  EXPECT_EQ(cloud.GetBaudRate(), 9600);
  EXPECT_EQ(cloud.GetDataBits(), 8);
  EXPECT_EQ(cloud.GetParity(), 2);
  EXPECT_EQ(cloud.GetStopBits(), 0);
  Serial printer;
  defaults.GetAutoPrintSerialParams(printer);
  EXPECT_STREQ(printer.GetPortName(), "COM1");
  EXPECT_EQ(printer.GetParity(), 0);
  int fullScreen = -1, settingsButton = -1;
  defaults.GetRunDisplayOptions(fullScreen, settingsButton);
  EXPECT_EQ(fullScreen, 0);
  EXPECT_EQ(settingsButton, 1);

  // This port name is set to show that it gets dropped: COM5 must not appear in the profile, while
  // the printer's COM3 comes back.
  cloud.SetPortName("COM5");
  cloud.SetBaudRate(115200);
  cloud.SetStopBits(2);
  defaults.SaveCloudSerialParams(cloud);
  printer.SetPortName("COM3");
  printer.SetBaudRate(19200);
  defaults.SaveAutoPrintSerialParams(printer);
  // These calls each store their values directly; SaveDefaults is not needed for them.
  defaults.SaveAutoSaveOptions(1, "/data/runs");
  defaults.SaveRunDisplayOptions(1, 0);
  defaults.SaveDefaultLoginName("operator");
  EXPECT_EQ(ProfileText().find("COM5"), std::string::npos);  // the cloud line's port is not kept

  // New Serial objects are used for reading back, so no setting can be left over from the ones
  // just saved.
  Serial cloudBack;
  defaults.GetCloudSerialParams(cloudBack);
  EXPECT_EQ(cloudBack.GetBaudRate(), 115200);
  EXPECT_EQ(cloudBack.GetStopBits(), 2);
  Serial printerBack;
  defaults.GetAutoPrintSerialParams(printerBack);
  EXPECT_STREQ(printerBack.GetPortName(), "COM3");
  EXPECT_EQ(printerBack.GetBaudRate(), 19200);
  int on = 0;
  CString folder;
  defaults.GetAutoSaveOptions(on, folder);
  EXPECT_EQ(on, 1);
  EXPECT_EQ(folder, "/data/runs");
  defaults.GetRunDisplayOptions(fullScreen, settingsButton);
  EXPECT_EQ(fullScreen, 1);
  EXPECT_EQ(settingsButton, 0);
  CString login;
  defaults.GetDefaultLoginName(login);
  EXPECT_EQ(login, "operator");
}

TEST_F(DefaultAttributes, RunParamsKeepTenNetworkEntriesAndTheTcpPeer) {
  UseProfile(0, "");
  CDefaultAttributes defaults;
  int mode = -1, station = -1, network = -1;
  Serial serial;
  CStringArray entries;
  // The leftover entry and the 9s in the address must be gone after the call: the list is emptied
  // and the address overwritten, here with 127.0.0.1.
  entries.Add("stale");
  BYTE address[4] = {9, 9, 9, 9};
  WORD port = 0;
  defaults.GetRunParams(mode, serial, station, network, entries, address, port);
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(station, 0);
  EXPECT_EQ(network, 1);
  EXPECT_STREQ(serial.GetPortName(), "COM1");
  EXPECT_EQ(serial.GetBaudRate(), 9600);
  EXPECT_EQ(serial.GetParity(), 2);
  EXPECT_EQ(entries.GetSize(), 0);
  EXPECT_EQ(address[0], 127);
  EXPECT_EQ(address[3], 1);
  EXPECT_EQ(port, 502);

  CStringArray twelve;
  // Two entries more than the ten that are kept.
  for (int i = 0; i < 12; ++i) {
    CString entry;
    entry.Format("link-%d", i);
    twelve.Add(entry);
  }
  const BYTE peer[4] = {192, 168, 0, 20};
  serial.SetPortName("COM2");
  defaults.SaveRunParams(2, serial, 5, 0, twelve, peer, 1502);
  const std::string saved = ProfileText();
  // The count is written as passed in, 12, though the entries stop at index 9. A reader therefore
  // cannot take the count as the number of stored entries; reading back yields ten.
  EXPECT_NE(saved.find("DEF_PARAM_KLNET_HIS_CNT=12"), std::string::npos);
  EXPECT_NE(saved.find("DEF_PARAM_KLNET_HIS_IDX_9=link-9"), std::string::npos);
  EXPECT_EQ(saved.find("DEF_PARAM_KLNET_HIS_IDX_10"), std::string::npos);
  EXPECT_NE(saved.find("DEF_PARAM_TCP_IP=192.168.0.20"), std::string::npos);

  Serial back;
  defaults.GetRunParams(mode, back, station, network, entries, address, port);
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(station, 5);
  EXPECT_EQ(network, 0);
  EXPECT_STREQ(back.GetPortName(), "COM2");
  // An ASSERT, because the next line indexes the last entry.
  ASSERT_EQ(entries.GetSize(), 10);
  EXPECT_EQ(entries[9], "link-9");
  EXPECT_EQ(address[0], 192);
  EXPECT_EQ(address[3], 20);
  EXPECT_EQ(port, 1502);
}

TEST_F(DefaultAttributes, HandEditedRunParamsAreReadSafely) {
  struct Case {
    const char* profile;
    // Entries are trimmed and blank ones skipped: of three in the first row, "a" and "b" remain. A
    // count of -4 gives none. With a count of 2000000000 the read still ends, and finds the single
    // entry at index 1.
    std::size_t entries;
    BYTE address[4];
    // The port is cut to 16 bits, not clamped: 70000 - 65536 = 4464. A missing key gives 502.
    WORD port;
  } cases[] = {
      {"DEF_PARAM_KLNET_HIS_CNT=3\r\nDEF_PARAM_KLNET_HIS_IDX_0=  a  \r\nDEF_PARAM_KLNET_HIS_IDX_1=   \r\n"
       "DEF_PARAM_KLNET_HIS_IDX_2=b\r\nDEF_PARAM_TCP_IP=10.1\r\n",
       2, {10, 1, 0, 0}, 502},
      {"DEF_PARAM_KLNET_HIS_CNT=-4\r\nDEF_PARAM_TCP_IP=host\r\nDEF_PARAM_TCP_PORT=70000\r\n", 0, {0, 0, 0, 0}, 4464},
      {"DEF_PARAM_KLNET_HIS_CNT=2000000000\r\nDEF_PARAM_KLNET_HIS_IDX_1=x\r\nDEF_PARAM_TCP_IP=1.2.3.4.5\r\n", 1,
       {1, 2, 3, 4}, 502},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile);
    UseProfile(0, std::string("[HMI_RUN_ATTRIBUTES]\r\n") + c.profile);
    CDefaultAttributes defaults;
    int mode = 0, station = 0, network = 0;
    Serial serial;
    CStringArray entries;
    BYTE address[4] = {};
    WORD port = 0;
    defaults.GetRunParams(mode, serial, station, network, entries, address, port);
    EXPECT_EQ(static_cast<std::size_t>(entries.GetSize()), c.entries);
    // Two entries are expected in the first row alone, where this checks that the spaces around
    // "a" are gone.
    if (c.entries == 2) {
      EXPECT_EQ(entries[0], "a");
    }
    for (int i = 0; i < 4; ++i) EXPECT_EQ(address[i], c.address[i]) << i;
    EXPECT_EQ(port, c.port);
  }
}

TEST_F(DefaultAttributes, CloudDomainIsBuiltInUnlessCustom) {
  struct Case {
    const char* profile;
    // With the flag at 0 the stored host, port and secure values are ignored in favour of the
    // built-in ones. The flag is read as a number: "yes" counts as 0 and 2 comes back as 1. With
    // the flag on, each missing key falls back to its built-in value separately.
    int custom;
    const char* host;
    WORD port;
    // Cut to 16 bits like the port: 65537 - 65536 = 1.
    WORD secure;
  } cases[] = {
      {"", 0, CDefaultAttributes::kBuiltInCloudHost, 443, 1},
      {"KEY_DS_CUSTOM=0\r\nKEY_DS_DOMAIN=cloud.plant.local\r\nKEY_DS_PORT=8443\r\nKEY_DS_SECURE=0\r\n", 0,
       CDefaultAttributes::kBuiltInCloudHost, 443, 1},
      {"KEY_DS_CUSTOM=1\r\nKEY_DS_DOMAIN=cloud.plant.local\r\nKEY_DS_PORT=8443\r\nKEY_DS_SECURE=0\r\n", 1,
       "cloud.plant.local", 8443, 0},
      {"KEY_DS_CUSTOM=1\r\n", 1, CDefaultAttributes::kBuiltInCloudHost, 443, 1},
      {"KEY_DS_CUSTOM=yes\r\nKEY_DS_DOMAIN=x\r\n", 0, CDefaultAttributes::kBuiltInCloudHost, 443, 1},
      {"KEY_DS_CUSTOM=2\r\nKEY_DS_DOMAIN=x\r\nKEY_DS_SECURE=65537\r\n", 1, "x", 443, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile);
    UseProfile(0, std::string("[CLOUD_DOMAIN_SETTING]\r\n") + c.profile);
    CDefaultAttributes defaults;
    int custom = -1;
    CString host;
    WORD port = 0, secure = 0;
    defaults.GetCloudDomain(custom, host, port, secure);
    EXPECT_EQ(custom, c.custom);
    EXPECT_EQ(host, c.host);
    EXPECT_EQ(port, c.port);
    EXPECT_EQ(secure, c.secure);
  }

  UseProfile(0, "");
  CDefaultAttributes defaults;
  defaults.SaveCloudDomain(1, "hmi.example.net", 9443, 0);
  // The starting values are the opposite of what was saved, so they cannot pass for values read
  // back.
  int custom = 0;
  CString host;
  WORD port = 0, secure = 1;
  defaults.GetCloudDomain(custom, host, port, secure);
  EXPECT_EQ(custom, 1);
  EXPECT_EQ(host, "hmi.example.net");
  EXPECT_EQ(port, 9443);
  EXPECT_EQ(secure, 0);
}

TEST_F(DefaultAttributes, NewControlsTakeTheEditorDefaults) {
  // New controls read the shared instance, so the test has to fill that one; a local object would
  // have no effect on them.
  CDefaultAttributes& defaults = CDefaultAttributes::GetInstance();
  UseProfile(0, "[DEFAULT_ATTRIBUTES]\r\nBOLD=1\r\nITALIC=0\r\nUNDERLINE=1\r\nIMAGE_QUALITY=70\r\n");
  // Changing the profile alone does nothing to the instance; it keeps its fields until Init reads
  // them again.
  defaults.Init();
  CFixtureType type(12);
  std::unique_ptr<CFixtureControl> control(type.Make());
  EXPECT_EQ(control->IsBold(), 1);
  EXPECT_EQ(control->IsItalic(), 0);
  EXPECT_EQ(control->IsUnderline(), 1);
  int quality = 0;
  // The quality comes back through the second argument, and the return value 1 reports that there
  // was one. The 70 is the editor default set above.
  EXPECT_EQ(control->GetImageQuality(3, quality), 1);
  EXPECT_EQ(quality, 70);
  EXPECT_EQ(control->IsSimulationRunning(), 0);  // the editor never runs the simulation itself

  // A loaded control keeps its stored styles whatever the defaults say now.
  const Bytes record = SaveOf(*control);
  // Rereading an empty profile puts the styles back to 0. It also clears this test's settings out
  // of the shared instance, which lives on after the test.
  UseProfile(0, "");
  defaults.Init();
  std::unique_ptr<CFixtureControl> loaded(type.Make());
  // Bold is off before loading, so the 1 found afterwards can only come from the record.
  EXPECT_EQ(loaded->IsBold(), 0);
  ASSERT_EQ(LoadOf(*loaded, record), static_cast<int>(record.size()));
  EXPECT_EQ(loaded->IsBold(), 1);
}
