/*
 * Checks the 48-byte record in which serial port settings are stored: its defaults, loading,
 * saving, copying and its comma-separated text form. Two byte tables serve as references, one
 * matching a fresh record and one matching MakeCustom, so tests can compare whole saved records
 * through Saved. Load depends on the project version kept in the CGlobalAttributes singleton; the
 * fixture sets it to 4.87 before each test, and a test that needs another version changes it
 * before calling Load.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "datafeatures/GlobalAttributes.h"
#include "foundation/common/HADEXSerialAttri.h"
#include "foundation/support/ChosenLanguage.h"
#include "platform/win/CodePage.h"

using COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri;

namespace {

using Bytes = std::vector<BYTE>;

// A fresh record: "COM1", "38400", "8", "2" (even), "0", "0", time-out 300, delay 6, RS485.
const Bytes kDefaultRecord = {
    'C', 'O', 'M', '1', 0, 0, 0, 0, 0, 0,        // port name
    '3', '8', '4', '0', '0', 0, 0, 0, 0, 0,      // baud rate
    '8', 0, 0, 0, 0,                             // data bits
    '2', 0, 0, 0, 0,                             // parity
    '0', 0, 0, 0, 0,                             // stop bits
    '0', 0, 0, 0, 0,                             // flow control
    0x2C, 0x01, 0, 0,                            // time-out 300, reserved
    0x06, 0x00, 0, 0,                            // delay 6, RS485, reserved
};

// COM3, 115200, 7 data bits, odd, two stop bits, flow control 3, 1000 ms, 20 ms, RS232.
const Bytes kCustomRecord = {
    'C', 'O', 'M', '3', 0, 0, 0, 0, 0, 0,        //
    '1', '1', '5', '2', '0', '0', 0, 0, 0, 0,    //
    '7', 0, 0, 0, 0,                             //
    '1', 0, 0, 0, 0,                             //
    '2', 0, 0, 0, 0,                             //
    '3', 0, 0, 0, 0,                             //
    0xE8, 0x03, 0, 0,                            //
    0x14, 0x01, 0, 0,                            //
};

// Save must report 48 here, so a change of the record size fails in each test that goes through
// this helper.
Bytes Saved(CHADEXSerialAttri& record) {
  Bytes bytes(CHADEXSerialAttri::kRecordSize);
  EXPECT_EQ(record.Save(bytes.data(), static_cast<UINT>(bytes.size())), 48);
  return bytes;
}

// Must stay in step with kCustomRecord: 1000 is 0x03E8 and is stored low byte first as E8 03.
// Every value differs from its default, so a field that Load or Copy skips shows up in the
// comparison.
void MakeCustom(CHADEXSerialAttri& record) {
  record.SetPortName("COM3");
  record.SetBaudRate(115200);
  record.SetDataBits(7);
  record.SetParity(1);
  record.SetStopBits(2);
  record.SetFlowControl(3);
  record.SetTimeout(1000);
  record.SetAccessDelay(20);
  record.SetInterface(1);
}

class SerialAttri : public ::testing::Test {
 protected:
  void SetUp() override { CGlobalAttributes::GetInstance().SetProjectVersion(4.87); }
  void TearDown() override { CGlobalAttributes::GetInstance().SetProjectVersion(0.0); }
};

}  // namespace

TEST_F(SerialAttri, FreshRecordSavesTheDefaultsAndLoadsBack) {
  CHADEXSerialAttri fresh;
  EXPECT_EQ(Saved(fresh), kDefaultRecord);
  EXPECT_STREQ(fresh.GetPortName(), "COM1");

  CHADEXSerialAttri loaded;
  // Other values go in first; otherwise the checks below would pass even if Load left the defaults
  // in place.
  MakeCustom(loaded);
  EXPECT_EQ(loaded.Load(kDefaultRecord.data(), 48), 48);
  EXPECT_STREQ(loaded.GetPortName(), "COM1");
  EXPECT_EQ(loaded.GetBaudRate(), 38400);
  EXPECT_EQ(loaded.GetDataBits(), 8);
  EXPECT_EQ(loaded.GetParity(), 2);
  EXPECT_EQ(loaded.GetStopBits(), 0);
  EXPECT_EQ(loaded.GetFlowControl(), 0);
  EXPECT_EQ(loaded.GetTimeout(), 300);
  EXPECT_EQ(loaded.GetAccessDelay(), 6);
  EXPECT_EQ(loaded.GetInterface(), 0);
}

TEST_F(SerialAttri, CustomRecordRoundTrips) {
  CHADEXSerialAttri custom;
  MakeCustom(custom);
  EXPECT_EQ(Saved(custom), kCustomRecord);

  CHADEXSerialAttri loaded;
  Bytes longer = kCustomRecord;
  longer.push_back(0xEE);  // the next record of the file
  // 49 bytes are offered and 48 are reported: the result is the number of bytes used, which tells
  // the caller where the next record starts.
  EXPECT_EQ(loaded.Load(longer.data(), static_cast<UINT>(longer.size())), 48);
  EXPECT_EQ(Saved(loaded), kCustomRecord);
}

TEST_F(SerialAttri, FileBefore211HoldsOnlyTheTextPart) {
  CGlobalAttributes::GetInstance().SetProjectVersion(2.10);
  // The text part is 10 + 10 + 4 * 5 = 40 bytes. The version, not the length, decides how much is
  // read, so 47 and 48 bytes also give 40.
  for (UINT length : {40u, 47u, 48u}) {
    CHADEXSerialAttri record;
    // 777 and 9 occur neither in the defaults nor in kCustomRecord, so finding them again proves
    // that Load left both fields alone.
    record.SetTimeout(777);
    record.SetAccessDelay(9);
    record.SetInterface(1);
    EXPECT_EQ(record.Load(kCustomRecord.data(), length), 40) << length;
    EXPECT_STREQ(record.GetPortName(), "COM3");
    EXPECT_EQ(record.GetBaudRate(), 115200);
    EXPECT_EQ(record.GetFlowControl(), 3);
    EXPECT_EQ(record.GetTimeout(), 777);
    EXPECT_EQ(record.GetAccessDelay(), 9);
    EXPECT_EQ(record.GetInterface(), 1);
  }
}

TEST_F(SerialAttri, RefusedRecordsChangeNothing) {
  struct Case {
    double projectVersion;
    UINT length;
  };
  // A 2.11 file must hold all 48 bytes; any file at least the text part.
  const Case cases[] = {{4.87, 47}, {4.87, 40}, {2.11, 47}, {4.87, 39}, {2.10, 39}, {2.10, 0}, {-1.0, 39}};
  // With 47 bytes, 2.11 gives 0 where 2.10 gave 40 in the test above, which puts the change of
  // layout between the two.
  for (const Case& c : cases) {
    CGlobalAttributes::GetInstance().SetProjectVersion(c.projectVersion);
    CHADEXSerialAttri record;
    EXPECT_EQ(record.Load(kCustomRecord.data(), c.length), 0) << c.projectVersion << " " << c.length;
    EXPECT_EQ(Saved(record), kDefaultRecord) << c.projectVersion << " " << c.length;
  }
  CHADEXSerialAttri record;
  EXPECT_EQ(record.Load(nullptr, 48), 0);
  EXPECT_EQ(Saved(record), kDefaultRecord);
}

// The fields lie side by side without gaps. Ten digits fill bytes 10 to 19, and a reader that went
// on to byte 20 would add the 7 of the data bits to the baud rate.
TEST_F(SerialAttri, FieldsAreReadWithinTheirBounds) {
  Bytes bytes = kDefaultRecord;
  std::memcpy(&bytes[0], "COM1234567", 10);   // no terminator: at most 9 characters are a name
  std::memcpy(&bytes[10], "1152000000", 10);  // a number filling its field
  std::memcpy(&bytes[20], "7\0x99", 5);       // bytes after the terminator mean nothing
  std::memcpy(&bytes[25], " +4z1", 5);        // C rules: blanks, sign, leading digits
  std::memcpy(&bytes[30], "abcde", 5);        // no digits: 0
  std::memcpy(&bytes[35], "-1234", 5);
  bytes[42] = 0xAA;  // reserved bytes are ignored
  bytes[46] = 0xBB;
  bytes[45] = 5;     // no such interface

  CHADEXSerialAttri record;
  EXPECT_EQ(record.Load(bytes.data(), 48), 48);
  EXPECT_STREQ(record.GetPortName(), "COM123456");
  EXPECT_EQ(record.GetBaudRate(), 1152000000);
  EXPECT_EQ(record.GetDataBits(), 7);
  EXPECT_EQ(record.GetParity(), 4);
  EXPECT_EQ(record.GetStopBits(), 0);
  EXPECT_EQ(record.GetFlowControl(), -1234);
  // Load turns the unknown 5 into 0, whereas SetInterface keeps such a value, as the empty text
  // for 2 in the format test shows.
  EXPECT_EQ(record.GetInterface(), 0);

  std::memcpy(&bytes[10], "9999999999", 10);  // beyond int: held at its limit
  bytes[45] = 1;
  EXPECT_EQ(record.Load(bytes.data(), 48), 48);
  EXPECT_EQ(record.GetBaudRate(), 2147483647);
  EXPECT_EQ(record.GetInterface(), 1);
}

TEST_F(SerialAttri, SaveNeedsTheWholeRecord) {
  CHADEXSerialAttri record;
  EXPECT_EQ(record.Save(nullptr, 0), 48);
  Bytes bytes(48, 0xEE);
  // One byte too few gives 0, and the 0xEE filling shows that not even a partial record was
  // written.
  EXPECT_EQ(record.Save(bytes.data(), 47), 0);
  EXPECT_EQ(bytes, Bytes(48, 0xEE));

  record.SetPortName("COM1234567");  // beyond the record: the name is cut, never its terminator
  bytes = Saved(record);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()), 10), std::string("COM123456\0", 10));
}

TEST_F(SerialAttri, CopyTakesEveryFieldAndNamesAnUnnamedSource) {
  CHADEXSerialAttri custom;
  MakeCustom(custom);
  CHADEXSerialAttri copy;
  copy.Copy(custom);
  EXPECT_EQ(Saved(copy), kCustomRecord);

  CHADEXSerialAttri unnamed;
  // The target still holds the custom values, so each field has to be overwritten to reach the
  // defaults.
  copy.Copy(unnamed);
  EXPECT_EQ(Saved(copy), kDefaultRecord);
  copy.Copy(copy);
  EXPECT_STREQ(copy.GetPortName(), "COM1");
}

TEST_F(SerialAttri, FormatInBothLanguages) {
  struct Case {
    int chinese;
    int parity;
    int stopBits;
    BYTE lineInterface;
    BOOL shortForm;
    const char* expectedUtf8;
  };
  // Parity 0 to 4 prints as N, O, E, M, S or its Chinese word, and 5 as nothing. Stop bits are an
  // index: 0, 1, 2 print 1, 1.5, 2. The long form adds time-out, delay and interface.
  const Case cases[] = {
      {0, 2, 0, 0, TRUE, "38400,8,E,1"},
      {0, 0, 1, 0, TRUE, "38400,8,N,1.5"},
      {0, 4, 2, 0, TRUE, "38400,8,S,2"},
      {0, 3, 3, 0, TRUE, "38400,8,M,1"},  // an unknown stop-bits index prints 1
      {0, 5, 0, 0, TRUE, "38400,8,,1"},
      {0, 2, 0, 0, FALSE, "38400,8,E,1,300,6,RS485"},
      {0, 1, 1, 1, FALSE, "38400,8,O,1.5,300,6,RS232"},
      {0, 2, 0, 2, FALSE, "38400,8,E,1,300,6,"},
      {1, 2, 0, 0, TRUE, "38400,8,偶,1"},
      {1, 3, 1, 0, TRUE, "38400,8,标志,1.5"},
      {1, 0, 2, 1, FALSE, "38400,8,无,2,300,6,RS232"},
      {1, 4, 0, 0, FALSE, "38400,8,空格,1,300,6,RS485"},
      {1, 1, 0, 0, TRUE, "38400,8,奇,1"},
  };
  for (const Case& c : cases) {
    language_test::CChosenLanguage language(c.chinese);
    CHADEXSerialAttri record;
    record.SetParity(c.parity);
    record.SetStopBits(c.stopBits);
    record.SetInterface(c.lineInterface);
    CString line("before");
    record.Format(line, c.shortForm);
    // Format yields text in the ANSI code page, so it is converted before it meets the UTF-8
    // literals.
    EXPECT_EQ(platform::AnsiToUtf8(line.GetString()), c.expectedUtf8);
  }
  EXPECT_EQ(CHADEXSerialAttri::InterfaceText(-1), "");
  EXPECT_EQ(CHADEXSerialAttri::ParityText(-1), "");
}
