// The device record inside the project file, the accessors the editor reads ports, registers
// and parameters through, and the per-model profile section.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "devices/DeviceBase.h"
#include "devices/DeviceCorvaneJVQ2020.h"
#include "devices/plc/PLCBase.h"
#include "devices/plc/PLCCollection.h"
#include "devices/support/DeviceTestEnvironment.h"
#include "platform/win/String.h"

namespace {

using device_test::SaveBytes;
using Bytes = std::vector<BYTE>;

// Takes the device record through saving, loading, damage and older versions, and checks the
// accessors that work on the same data. A record is a 12-byte header, the PLC of each port,
// 24-byte registers, a key count and a parameter count, 24-byte keys and at the end 16-bit
// parameters. The fixture builds devices and raw records, and most tests load one, then compare
// fields or save again and compare bytes. Loading also depends on the project version, which is
// global and must be set before Load is called.
const char kKeyProfile[] =
    "[Settings_Device_Item_2020]\r\n"
    "Register_Integer_Max_Count=300\r\nRegister_Floor_Max_Count=40\r\nCounts=3\r\n"
    "Key_Index_0=13\tEnter\r\nKey_Index_1=27\tAn escape key with a long name\r\nKey_Index_2=55\r\n";

class DeviceRecord : public ::testing::Test {
 protected:
  std::unique_ptr<CDeviceBase> MakeDevice(int type = 2020) { return CDeviceCollection::GetInstance().CreateDevice(type); }
  std::unique_ptr<CPLCBase> MakePLC(int id) { return CPLCCollection::GetInstance().CreatePLC(id); }

  // A device with two ports, three registers, keys and parameters of its own.
  std::unique_ptr<CDeviceBase> RichDevice() {
    std::unique_ptr<CDeviceBase> device = MakeDevice();
    device->SetPLC(0, MakePLC(2001));
    device->SetPLC(1, MakePLC(9002));
    device->SetSystemRegisterCount(3);
    for (int i = 0; i < 3; ++i) {
      // Points into the device, so the writes below change it directly. The count must be set
      // first, or these records would not be there to fill. The ports run 0, 1, 0, so both PLCs
      // are used.
      tagCommAddressRecord* record = device->GetSystemRegister(i);
      record->kind = i;
      record->port = i % 2;
      record->station = 3;
      record->index = 100 + i;
      record->protocolId = 2001;
    }
    device->SetSysParam(200, 0xBEEF);
    return device;
  }

  // Builds the fixed 12 bytes: type in bytes 0 and 1, register count in 2, port count in 3, width
  // from 4 and height from 8, low byte first. 0x20, 0x03 reads as 0x0320 = 800, and 0xE0, 0x01 as
  // 0x01E0 = 480.
  static Bytes Header(WORD type, BYTE registers, BYTE ports) {
    Bytes bytes(12, 0);
    std::memcpy(bytes.data(), &type, 2);
    bytes[2] = registers;
    bytes[3] = ports;
    bytes[4] = 0x20;  // width 800
    bytes[5] = 0x03;
    bytes[8] = 0xE0;  // height 480
    bytes[9] = 0x01;
    return bytes;
  }
  static void Append(Bytes& bytes, const Bytes& more) { bytes.insert(bytes.end(), more.begin(), more.end()); }
  // Low byte first, as the record wants it: 1000 is 0x03E8 and becomes E8 03.
  static void AppendU16(Bytes& bytes, WORD value) { Append(bytes, {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8)}); }

  // As a member it exists before any test body makes a device, and it outlives them. The profile
  // has a section for 2020 only, so devices of other types start without keys.
  device_test::CDeviceTestEnvironment m_environment{0, kKeyProfile};
};

}  // namespace

TEST_F(DeviceRecord, RoundTripsByteForByte) {
  std::unique_ptr<CDeviceBase> device = RichDevice();
  const Bytes saved = SaveBytes(*device);
  const std::size_t plcBytes = SaveBytes(*device->GetPLC(0)).size() + SaveBytes(*device->GetPLC(1)).size();
  // In order: header, both PLCs, three registers, the two 16-bit counts, the three keys from the
  // profile and 256 parameters of 2 bytes. A new field in the record has to be added to this sum.
  EXPECT_EQ(saved.size(), 12 + plcBytes + 3 * 24 + 4 + 3 * 24 + 512);
  // With one byte too few Save returns 0 instead of writing part of a record.
  EXPECT_EQ(device->Save(saved.empty() ? nullptr : Bytes(saved.size() - 1).data(), static_cast<UINT>(saved.size() - 1)), 0);

  // Starts as another model on purpose: type and size must come from the record, not from the
  // object that loads it.
  std::unique_ptr<CDeviceBase> loaded = MakeDevice(2100);
  ASSERT_EQ(loaded->Load(saved.data(), static_cast<UINT>(saved.size())), static_cast<int>(saved.size()));
  EXPECT_EQ(loaded->GetType(), 2020);
  EXPECT_EQ(loaded->GetWidth(), 800u);
  EXPECT_EQ(loaded->GetPortCount(), 2);
  EXPECT_EQ(loaded->GetProtocolId(1), 9002);
  EXPECT_EQ(loaded->GetSystemRegister(2)->index, 102);
  EXPECT_EQ(loaded->GetSysParam(200), 0xBEEF);
  EXPECT_EQ(SaveBytes(*loaded), saved);
}

TEST_F(DeviceRecord, ProfileLimitsAndKeyTable) {
  std::unique_ptr<CDeviceBase> device = MakeDevice();
  EXPECT_EQ(device->GetRegisterIntegerMaxCount(), 300u);
  EXPECT_EQ(device->GetRegisterFloorMaxCount(), 40u);
  // Without a buffer the call only returns the number of keys, so a caller can ask first and then
  // allocate.
  EXPECT_EQ(device->GetKeyTable(nullptr, nullptr, 0), 3);
  char names[2][20];
  int codes[2] = {};
  ASSERT_EQ(device->GetKeyTable(names, codes, 2), 2);
  EXPECT_EQ(codes[0], 13);
  EXPECT_STREQ(names[0], "Enter");
  EXPECT_EQ(codes[1], 27);
  // A name has 20 bytes including the closing zero, so a longer one is cut after 19 characters.
  EXPECT_STREQ(names[1], "An escape key with ");  // 19 characters
  char all[3][20];
  // Filled with -1 to tell a zeroed entry from one that was never written. The capacity of 9 is
  // more than the arrays hold, which works only because the table has three keys.
  int allCodes[3] = {-1, -1, -1};
  ASSERT_EQ(device->GetKeyTable(all, allCodes, 9), 3);
  EXPECT_EQ(allCodes[2], 0);  // a value without a tab leaves the entry zero
  EXPECT_STREQ(all[2], "");
  EXPECT_EQ(MakeDevice(2030)->GetKeyTable(nullptr, nullptr, 0), 0);

  // The keys travel in the record.
  const Bytes saved = SaveBytes(*device);
  // 2030 has no keys in its profile, so the three found after loading can only come from the
  // record.
  std::unique_ptr<CDeviceBase> loaded = MakeDevice(2030);
  ASSERT_GT(loaded->Load(saved.data(), static_cast<UINT>(saved.size())), 0);
  EXPECT_EQ(loaded->GetKeyTable(nullptr, nullptr, 0), 3);
}

TEST_F(DeviceRecord, RecordVariants) {
  const Bytes plc = SaveBytes(*MakePLC(9001));
  struct Case {
    const char* what;
    BYTE ports;
    int firstProtocol;  // written over the PLC record's id
    WORD storedParams;
    int expectedProtocol;
    int expectedParams;  // parameters taken from the record
  };
  const Case cases[] = {
      {"port count 0 reads one port", 0, 9001, 256, 9001, 256},
      {"9999 is the Modbus model 9000", 1, 9999, 256, 9000, 256},
      {"an unknown PLC leaves its port empty", 1, 4242, 256, 0, 256},
      {"more than 256 parameters", 1, 9001, 300, 9001, 256},
      {"fewer parameters", 1, 9001, 10, 9001, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes record = Header(2020, 0, c.ports);
    Bytes port = plc;
    // The protocol id is the first 4 bytes of a PLC record, so another id can be put over a valid
    // record while its length stays right.
    std::memcpy(port.data(), &c.firstProtocol, 4);
    Append(record, port);
    AppendU16(record, 0);
    AppendU16(record, c.storedParams);
    for (int i = 0; i < c.storedParams; ++i) AppendU16(record, static_cast<WORD>(1000 + i));

    std::unique_ptr<CDeviceBase> device = MakeDevice();
    // A marker in the last parameter. A record with only 10 parameters must leave the 7 alone,
    // while one with 256 or more replaces it with 1000 + 255 = 1255.
    device->SetSysParam(255, 7);
    // The whole record must be used up in each case. Of 300 parameters the last 44 are read past
    // but not kept, and the bytes of an unknown PLC are skipped, so that what follows is still
    // found at its place.
    ASSERT_EQ(device->Load(record.data(), static_cast<UINT>(record.size())), static_cast<int>(record.size()));
    EXPECT_EQ(device->GetPortCount(), 1);
    EXPECT_EQ(device->GetProtocolId(0), c.expectedProtocol);
    EXPECT_EQ(device->GetSysParam(static_cast<WORD>(c.expectedParams - 1)), 1000 + c.expectedParams - 1);
    EXPECT_EQ(device->GetSysParam(255), c.expectedParams == 256 ? 1255 : 7);
  }
}

// The port count is the highest used port plus one, so a PLC on port 2 alone makes three ports.
// Ports 0 and 1 must come back empty, or the PLC would move to another port.
TEST_F(DeviceRecord, EmptyPortsKeepTheirPlace) {
  std::unique_ptr<CDeviceBase> device = MakeDevice();
  device->SetPLC(2, MakePLC(2002));
  device->SetSysParam(9, 2);
  const Bytes saved = SaveBytes(*device);
  std::unique_ptr<CDeviceBase> loaded = MakeDevice();
  ASSERT_EQ(loaded->Load(saved.data(), static_cast<UINT>(saved.size())), static_cast<int>(saved.size()));
  EXPECT_EQ(loaded->GetPortCount(), 3);
  EXPECT_EQ(loaded->GetPLC(0), nullptr);
  EXPECT_EQ(loaded->GetPLC(1), nullptr);
  EXPECT_EQ(loaded->GetProtocolId(2), 2002);
  EXPECT_EQ(loaded->GetSysParam(9), 2);
  EXPECT_EQ(SaveBytes(*loaded), saved);
}

TEST_F(DeviceRecord, ParametersStopAtTheEndOfTheBuffer) {
  Bytes record = Header(2020, 0, 1);
  Append(record, SaveBytes(*MakePLC(1000)));
  AppendU16(record, 0);
  // Announces 256 parameters, but only two and a half follow. Missing parameters are no error:
  // Load takes the whole ones, leaves the odd byte out of its result, and the rest keep the values
  // the constructor gave them.
  AppendU16(record, 256);
  AppendU16(record, 11);
  AppendU16(record, 12);
  record.push_back(0xFF);  // half a parameter
  std::unique_ptr<CDeviceBase> device = MakeDevice();
  ASSERT_EQ(device->Load(record.data(), static_cast<UINT>(record.size())), static_cast<int>(record.size()) - 1);
  EXPECT_EQ(device->GetSysParam(1), 12);
  EXPECT_EQ(device->GetSysParam(2), 180);  // the constructor's
}

TEST_F(DeviceRecord, HostileRecordsAreRefusedAndChangeNothing) {
  const Bytes good = SaveBytes(*RichDevice());
  std::vector<Bytes> hostile;
  // The cuts leave nothing, one byte less than a header, a header alone, part of the first PLC,
  // and a record that lacks its 512 parameter bytes and one byte more. The last matters because a
  // cut within the parameters alone would be accepted.
  for (std::size_t cut : {std::size_t{0}, std::size_t{11}, std::size_t{12}, std::size_t{40}, good.size() - 513}) {
    hostile.emplace_back(good.begin(), good.begin() + static_cast<long>(cut));
  }
  Bytes sixPorts = good;
  sixPorts[3] = 6;
  hostile.push_back(sixPorts);
  Bytes fourRegisters = good;
  fourRegisters[2] = 4;
  hostile.push_back(fourRegisters);
  Bytes keys = Header(2020, 0, 1);
  Append(keys, SaveBytes(*MakePLC(1000)));
  // 500 keys need 12000 bytes and only 48 follow, so the count has to be checked against what is
  // left in the buffer.
  AppendU16(keys, 500);  // 500 keys of 24 bytes in a few bytes
  AppendU16(keys, 0);
  Append(keys, Bytes(48, 0));
  hostile.push_back(keys);

  for (std::size_t i = 0; i < hostile.size(); ++i) {
    SCOPED_TRACE(i);
    std::unique_ptr<CDeviceBase> device = MakeDevice(2030);
    // Compares the full saved form before and after. Some of these records fail only after their
    // ports have been read, so Load must not touch the device until everything has been checked.
    const Bytes before = SaveBytes(*device);
    EXPECT_EQ(device->Load(hostile[i].empty() ? nullptr : hostile[i].data(), static_cast<UINT>(hostile[i].size())), -1);
    EXPECT_EQ(SaveBytes(*device), before);
  }
}

TEST_F(DeviceRecord, OlderVersions) {
  std::unique_ptr<CDeviceBase> device = RichDevice();
  device->SetSysParam(7, 99);
  device->SetSysParam(32, 1);
  device->SetSysParam(43, 2);
  const Bytes current = SaveBytes(*device);

  // Before 2.17 the loop time and the passwords go back to the defaults.
  struct Case {
    double version;
    WORD loopTime;
    WORD firstPassword;
    WORD lastHighWord;
  };
  // The border lies at 2.17 itself, which still keeps the stored values; 2.16 is the first to get
  // the defaults 30, 8305 and 0. The record's bytes are the same for all rows, and only the global
  // version changes.
  const Case cases[] = {{4.87, 99, 1, 2}, {2.18, 99, 1, 2}, {2.17, 99, 1, 2}, {2.16, 30, 8305, 0}, {2.11, 30, 8305, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    CGlobalAttributes::GetInstance().SetProjectVersion(c.version);
    std::unique_ptr<CDeviceBase> loaded = MakeDevice();
    ASSERT_EQ(loaded->Load(current.data(), static_cast<UINT>(current.size())), static_cast<int>(current.size()));
    EXPECT_EQ(loaded->GetSysParam(7), c.loopTime);
    EXPECT_EQ(loaded->GetSysParam(32), c.firstPassword);
    EXPECT_EQ(loaded->GetSysParam(43), c.lastHighWord);
  }

  // Before 2.11 the PLC's serial settings take 40 bytes; such a record loads, and what it
  // saves is the current form, which loads back to the same bytes.
  const std::size_t plcAt = 12;
  const std::size_t serialAt = plcAt + 8;
  // Turns the current record into the old form by leaving out the last 8 of the 48 bytes of serial
  // settings. For port 0 these start at 12 + 8 = 20, so bytes 0 to 59 are kept and copying goes on
  // at 68.
  Bytes old(current.begin(), current.begin() + static_cast<long>(serialAt + 40));
  old.insert(old.end(), current.begin() + static_cast<long>(serialAt + 48), current.end());
  const std::size_t secondSerialAt = serialAt + 40 + SaveBytes(*device->GetPLC(0)).size() - 56;
  old.erase(old.begin() + static_cast<long>(secondSerialAt + 40), old.begin() + static_cast<long>(secondSerialAt + 48));
  CGlobalAttributes::GetInstance().SetProjectVersion(2.10);
  std::unique_ptr<CDeviceBase> fromOld = MakeDevice();
  ASSERT_EQ(fromOld->Load(old.data(), static_cast<UINT>(old.size())), static_cast<int>(old.size()));
  EXPECT_EQ(fromOld->GetProtocolId(1), 9002);
  EXPECT_EQ(fromOld->GetSystemRegister(1)->index, 101);
  // Must come before the second Load, which would otherwise look for 40-byte serial settings in a
  // record that has 48. Only the size is compared with the current record, because loading at 2.10
  // has put the loop time and passwords back to their defaults.
  CGlobalAttributes::GetInstance().SetProjectVersion(device_test::kCurrentVersion);
  const Bytes upgraded = SaveBytes(*fromOld);
  EXPECT_EQ(upgraded.size(), current.size());
  std::unique_ptr<CDeviceBase> again = MakeDevice();
  ASSERT_GT(again->Load(upgraded.data(), static_cast<UINT>(upgraded.size())), 0);
  EXPECT_EQ(SaveBytes(*again), upgraded);
}

TEST_F(DeviceRecord, PortsAndAddresses) {
  std::unique_ptr<CDeviceBase> device = MakeDevice();
  EXPECT_EQ(device->GetPortCount(), 0);
  device->SetPLC(2, MakePLC(2000));
  EXPECT_EQ(device->GetPortCount(), 3);
  // Replacing a PLC hands the old one's protocol id to the new one, which is how the change from
  // 2000 to 1000 can still be seen.
  device->SetPLC(2, MakePLC(1000));
  EXPECT_EQ(device->GetPLC(2)->GetPreviousProtocolId(), 2000);
  // Port 7 does not exist, so the call has no effect on the port count.
  device->SetPLC(7, MakePLC(1000));
  EXPECT_EQ(device->GetPortCount(), 3);
  EXPECT_EQ(device->GetPLC(5), nullptr);

  char name[32] = "";
  device->GetPLCName(2, name, sizeof name);
  EXPECT_STREQ(name, "Corvane PLC");

  int pseudo = 0;
  // Register type 6 ends at 8191 and sets the pseudo flag; the same type number ends at 32767 for
  // coils. The flag pointer may be null.
  EXPECT_TRUE(device->CheckRegisterAddress(2, 6, 8191, &pseudo));
  EXPECT_EQ(pseudo, 1);
  EXPECT_FALSE(device->CheckRegisterAddress(2, 6, 8192, nullptr));
  EXPECT_TRUE(device->CheckCoilAddress(2, 6, 32767, nullptr));
  EXPECT_FALSE(device->CheckCoilAddress(2, 6, 32768, nullptr));
  EXPECT_TRUE(device->CheckRegisterAddress(2, 0, 8511, nullptr));
  EXPECT_FALSE(device->CheckRegisterAddress(0, 0, 1, nullptr));  // no PLC on port 0

  // Ports without a PLC borrow port 0's; with none at all the address is 0.
  EXPECT_EQ(device->GetRegisterDeviceAddress(1, 0, 5), 0);
  device->SetPLC(0, MakePLC(2001));
  EXPECT_EQ(device->GetRegisterDeviceAddress(1, 0, 8000), 0x0E00);
  EXPECT_EQ(device->GetCoilDeviceAddress(4, 4, 100, FALSE), 0x1464);
  // Port 2 has a PLC of its own and is answered by that one, not by port 0's.
  EXPECT_EQ(device->GetRegisterDeviceAddress(2, 3, 10), 14020);

  // There are 256 parameters. An index beyond them reads as 0, and parameter 44 is looked at
  // afterwards because 300 would land there if the index were cut to 8 bits.
  EXPECT_EQ(device->GetSysParam(300), 0);
  device->SetSysParam(300, 5);  // not stored, and nothing else changes
  EXPECT_EQ(device->GetSysParam(44), 0);
}

TEST_F(DeviceRecord, RegistersKeptInTheParameters) {
  std::unique_ptr<CDeviceBase> device = MakeDevice();
  tagCommAddressRecord touch;
  touch.kind = CDeviceBase::kTouchControl;
  touch.port = 1;
  touch.station = 4;
  touch.type = 2;
  touch.index = 300;
  touch.protocolId = 2001;
  device->SetTouchControlRegister(&touch);
  // A register takes a run of parameters with its enable flag first and its index four places on:
  // 64 and 68 for touch, 102 and 106 for the dynamic password. The permission register's flag is
  // at 70.
  EXPECT_EQ(device->GetSysParam(64), 1);
  EXPECT_EQ(device->GetSysParam(68), 300);
  tagCommAddressRecord read;
  device->GetTouchControlRegister(&read);
  EXPECT_EQ(std::memcmp(&read, &touch, sizeof read), 0);

  // A record of another kind, or without a port, clears the enable flag.
  device->SetPermissionControlRegister(&touch);
  EXPECT_EQ(device->GetSysParam(70), 0);
  // Reading a disabled register still fills the whole record, with its proper kind, port -1 and
  // index 0, so callers can tell from the port that it is not set.
  device->GetPermissionControlRegister(&read);
  EXPECT_EQ(read.kind, CDeviceBase::kPermissionControl);
  EXPECT_EQ(read.port, -1);
  EXPECT_EQ(read.index, 0);
  touch.port = -1;
  device->SetTouchControlRegister(&touch);
  EXPECT_EQ(device->GetSysParam(64), 0);

  tagCommAddressRecord password = tagCommAddressRecord::Unset(CDeviceBase::kDynamicPassword);
  password.port = 0;
  password.index = 9;
  device->SetDynamicPasswordRegister(&password);
  device->GetDynamicPasswordRegister(&read);
  EXPECT_EQ(read.kind, CDeviceBase::kDynamicPassword);
  EXPECT_EQ(read.index, 9);

  // 256 parameters of 2 bytes, low byte first, so parameter 102 starts at byte 204. The caller
  // must supply all 512 bytes, as no size is passed.
  BYTE table[512];
  device->GetSysParams(table);
  EXPECT_EQ(table[2 * 102], 1);
  std::unique_ptr<CDeviceBase> other = MakeDevice(2030);
  other->SetSysParams(table);
  EXPECT_EQ(other->GetSysParam(107), 0);
  EXPECT_EQ(other->GetSysParam(106), 9);
}
