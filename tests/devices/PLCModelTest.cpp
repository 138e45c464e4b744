// The PLC record, the type tables and pickers, the catalogue and the conversion between
// models.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "devices/CommAddressRecord.h"
#include "devices/DeviceBase.h"
#include "devices/plc/PLCAddressConvert.h"
#include "devices/plc/PLCBase.h"
#include "devices/plc/PLCCollection.h"
#include "devices/plc/PlcAddressQuery.h"
#include "devices/support/DeviceTestEnvironment.h"
#include "platform/win/CodePage.h"
#include "platform/win/String.h"

namespace {

using device_test::SaveBytes;
using Bytes = std::vector<BYTE>;

// Register types D, T of FX; coil types S, M of FX and the maker's PLC.
enum { kRegisterD = 0, kRegisterT = 1 };
// The values are positions in the XYTCSM coil list, counted from 0: X, Y, T and C come first,
// which puts S at 4 and M at 5.
enum { kCoilS = 4, kCoilM = 5 };

// Overwrites four bytes in place, in the machine's own byte order. The copy works at an unaligned
// offset but does not grow or check the vector, so at + 4 must lie within it.
void PutI32(Bytes& bytes, std::size_t at, int value) { std::memcpy(bytes.data() + at, &value, 4); }

// The profile text gives model 2001 a coil name and nothing else, which lets the tests see a text
// that is present, a missing key and a model without a section.
class PLCModel : public ::testing::Test {
 protected:
  // The caller owns the model. A protocol id the catalogue does not know gives null, so tests of
  // known ids may use the result directly.
  std::unique_ptr<CPLCBase> Make(int protocol) { return CPLCCollection::GetInstance().CreatePLC(protocol); }
  device_test::CDeviceTestEnvironment m_environment{0, "[Physics_Item_2001]\r\nCoil_Name=Relay\r\n"};
};

}  // namespace

TEST_F(PLCModel, FamilySettingsFromTheCatalogue) {
  struct Case {
    int protocol;
    int baud;
    int dataBits;
    int stationUsed;
    // One letter per type, in the order of the type numbers, so the string fixes both the names
    // and their numbering.
    const char* registers;
    const char* coils;
  };
  const Case cases[] = {
      {1000, 38400, 8, 1, "DFTCVZ", "XYTCSM"}, {9000, 9600, 8, 1, "W", "B"},       {9001, 9600, 8, 1, "W", "B"},
      {9002, 9600, 8, 1, "W", "B"},            {2000, 9600, 7, 0, "DTC", "XYTCSM"}, {2001, 9600, 7, 0, "DTC", "XYTCSM"},
      {2002, 9600, 7, 0, "DTC", "XYTCSM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.protocol);
    std::unique_ptr<CPLCBase> plc = Make(c.protocol);
    ASSERT_NE(plc, nullptr);
    EXPECT_EQ(plc->GetProtocolId(), c.protocol);
    EXPECT_EQ(plc->GetSerialAttri()->GetBaudRate(), c.baud);
    EXPECT_EQ(plc->GetSerialAttri()->GetDataBits(), c.dataBits);
    EXPECT_EQ(plc->GetStation(), 10);
    EXPECT_EQ(plc->IsStationUsed(), c.stationUsed);
    EXPECT_EQ(plc->GetDefaultRegisterType(), 0);
    CString names;
    // The count leaves out the pseudo type, which sits at the index equal to the count; hence <=
    // here. For 2001 the count is 3: indexes 0 to 2 give D, T and C, and index 3 gives $W, which
    // joins to "DTC$W".
    for (int i = 0; i <= plc->GetRegisterTypeCount(); ++i) {
      CString name;
      plc->GetRegisterTypeName(i, name);
      names += name;
    }
    EXPECT_EQ(names, CString(c.registers) + "$W");
    names.Empty();
    for (int i = 0; i <= plc->GetCoilTypeCount(); ++i) {
      CString name;
      plc->GetCoilTypeName(i, name);
      names += name;
    }
    EXPECT_EQ(names, CString(c.coils) + "$B");
  }
  EXPECT_EQ(Make(3000), nullptr);
  EXPECT_EQ(Make(0), nullptr);
}

// The walk has to return the models in the order of these two arrays, which is not the order of
// the ids: the Modbus entries come before the Mitsubishi ones.
TEST_F(PLCModel, CatalogueNamesAndChoice) {
  CPLCCollection& catalogue = CPLCCollection::GetInstance();
  const int ids[] = {1000, 9000, 9001, 9002, 2000, 2001, 2002};
  const char* names[] = {"Corvane PLC",    "Modbus Corvane", "Modbus MCGS",   "Modbus International Standards",
                         "Mitsubishi FX1", "Mitsubishi FX2", "Mitsubishi FX3"};
  CModelCatalogue::CWalk walk(catalogue);
  for (int i = 0; i < 7; ++i) {
    int id = 0;
    char name[CPLCCollection::kNameSize];
    char second[CPLCCollection::kNameSize];
    ASSERT_TRUE(walk.GetNext(&id, name, second));
    EXPECT_EQ(id, ids[i]);
    EXPECT_STREQ(name, names[i]);
    EXPECT_STREQ(second, names[i]);
    EXPECT_EQ(catalogue.FindIdByName(names[i]), ids[i]);
  }
  // The eighth call finds the list used up and returns false, here with no place given for the
  // results.
  EXPECT_FALSE(walk.GetNext(nullptr, nullptr, nullptr));
  // The name must match in case as well; 0 is the answer for a name that is not found.
  EXPECT_EQ(catalogue.FindIdByName("mitsubishi fx2"), 0);
  EXPECT_EQ(catalogue.GetName(1234), nullptr);
  EXPECT_EQ(catalogue.CreatePLCByName("Modbus MCGS")->GetProtocolId(), 9001);

  // An eight byte buffer takes seven characters of "Mitsubishi FX2" and the closing zero. The x
  // filling would show if the terminator were missing.
  char name[8] = "xxxxxxx";
  Make(2001)->GetName(name, sizeof name);
  EXPECT_STREQ(name, "Mitsubi");

  EXPECT_EQ(catalogue.GetLastSelected(), 0);
  // The choice is stored as given: 5 is none of the catalogue's ids and still reads back.
  catalogue.SetLastSelected(5);
  EXPECT_EQ(catalogue.GetLastSelected(), 5);
}

// A key missing from the model's section and a section missing altogether both give null, not an
// empty string.
TEST_F(PLCModel, ProfileTextsAreLookedUpOnce) {
  std::unique_ptr<CPLCBase> fx2 = Make(2001);
  EXPECT_STREQ(fx2->GetProfileCoilName(), "Relay");
  EXPECT_EQ(fx2->GetProfileCoilValueName(), nullptr);
  EXPECT_EQ(Make(2000)->GetProfileCoilName(), nullptr);
}

TEST_F(PLCModel, TypeNamesPseudoTypesAndPickers) {
  std::unique_ptr<CPLCBase> fx = Make(2001);
  CString name("untouched");
  // The two ends of the range behave differently: a negative index leaves the string as it was,
  // while an index past the pseudo type empties it.
  fx->GetRegisterTypeName(-1, name);
  EXPECT_EQ(name, "untouched");
  fx->GetRegisterTypeName(3, name);
  EXPECT_EQ(name, "$W");
  fx->GetRegisterTypeName(4, name);
  EXPECT_EQ(name, "");

  int type = -1;
  // The search by name covers the pseudo type too and returns the register type count, 3 on this
  // model. It compares case, so "d" below does not find D.
  EXPECT_TRUE(fx->FindRegisterTypeByName(&type, "$W"));
  EXPECT_EQ(type, 3);
  EXPECT_TRUE(fx->FindCoilTypeByName(&type, "M"));
  EXPECT_EQ(type, 5);
  EXPECT_FALSE(fx->FindRegisterTypeByName(&type, "d"));

  // $W runs from 0 to 8191 and $B from 0 to 32767. The type must be the pseudo type's own number
  // on this model, 3 for registers and 6 for coils; register type 4 is refused even at index 0.
  EXPECT_TRUE(fx->CheckPseudoRegister(3, 8191));
  EXPECT_FALSE(fx->CheckPseudoRegister(3, 8192));
  EXPECT_FALSE(fx->CheckPseudoRegister(4, 0));
  EXPECT_TRUE(fx->CheckPseudoCoil(6, 32767));
  EXPECT_FALSE(fx->CheckPseudoCoil(6, 32768));
  // A type number above that of $B, which is 6 here, still counts as pseudo, while M at 5 is an
  // ordinary type.
  EXPECT_TRUE(fx->IsPseudoCoilType(7));
  EXPECT_FALSE(fx->IsPseudoCoilType(5));

  int codes[8] = {};
  char names[8][20] = {};
  int extraA[8] = {};
  int extraB[8] = {};
  EXPECT_EQ(fx->GetRegisterTypes(codes, names, extraA, nullptr, 8), 4);  // no filling without every array
  EXPECT_EQ(codes[0], 0);
  EXPECT_EQ(fx->GetRegisterTypes(codes, names, extraA, extraB, 8), 4);
  EXPECT_EQ(codes[2], 2);
  EXPECT_STREQ(names[2], "C");
  // In the picker's list the pseudo types carry the codes 80000 and 90000 instead of their type
  // numbers 3 and 6, so a code taken from the list is not always a type number.
  EXPECT_EQ(codes[3], 80000);
  EXPECT_STREQ(names[3], "$W");
  EXPECT_EQ(fx->GetCoilTypes(codes, names, extraA, extraB, 8), 7);
  EXPECT_EQ(codes[6], 90000);
  EXPECT_STREQ(names[6], "$B");
  // The result is limited by the size of the arrays: of seven coil types only two are reported.
  EXPECT_EQ(fx->GetCoilTypes(codes, names, extraA, extraB, 2), 2);

  CPLCBase bare;
  EXPECT_EQ(bare.GetRegisterTypes(codes, names, extraA, extraB, 8), 1);  // no table: count + 1, nothing filled
}

TEST_F(PLCModel, RecordRoundTripsByteForByte) {
  std::unique_ptr<CPLCBase> plc = Make(2001);
  // The explicit length keeps the zero byte inside the text. The record stores a length before the
  // description, so all eight bytes must survive the round trip.
  plc->SetDescription("line\0two", 8);
  plc->GetSerialAttri()->SetPortName("COM3");
  const Bytes saved = SaveBytes(*plc);
  // The sum follows the record: id and description length (8), description (8), serial settings
  // (48), register count (4) and three entries of 32, coil count (4) and six entries of 32, 360
  // bytes in all.
  ASSERT_EQ(saved.size(), 8u + 8u + 48u + 4u + 3u * 32u + 4u + 6u * 32u);

  CPLCBase loaded;
  // Load returns the number of bytes it consumed, so equality with the size shows that nothing was
  // left over.
  EXPECT_EQ(loaded.Load(saved.data(), static_cast<UINT>(saved.size())), static_cast<int>(saved.size()));
  EXPECT_EQ(loaded.GetProtocolId(), 2001);
  ASSERT_NE(loaded.GetDescription(), nullptr);
  EXPECT_EQ(*loaded.GetDescription(), std::string("line\0two", 8));
  EXPECT_EQ(SaveBytes(loaded), saved);
  EXPECT_EQ(loaded.GetStation(), 0);  // not part of the record

  // The family keeps the station it was made with.
  std::unique_ptr<CPLCBase> family = Make(2001);
  EXPECT_GT(family->Load(saved.data(), static_cast<UINT>(saved.size())), 0);
  EXPECT_EQ(family->GetStation(), 10);
}

TEST_F(PLCModel, RecordVariants) {
  std::unique_ptr<CPLCBase> plc = Make(9001);
  Bytes saved = SaveBytes(*plc);
  ASSERT_FALSE(saved.empty());
  EXPECT_EQ(saved[4], 0);  // no description: length 0

  // Files store the Modbus model as 9999 too.
  PutI32(saved, 0, 9999);
  CPLCBase loaded;
  ASSERT_GT(loaded.Load(saved.data(), static_cast<UINT>(saved.size())), 0);
  // The stored 9999 is turned into 9000 on loading, so the rest of the program meets only one id
  // for this model.
  EXPECT_EQ(loaded.GetProtocolId(), 9000);
  EXPECT_EQ(loaded.GetDescription(), nullptr);

  // Before 2.11 the serial settings take 40 bytes.
  CGlobalAttributes::GetInstance().SetProjectVersion(2.10);
  // Without a description the serial settings start at offset 8. Their last 8 bytes are dropped
  // and the type tables moved up behind the first 40.
  Bytes old(saved.begin(), saved.begin() + 8 + 40);
  old.insert(old.end(), saved.begin() + 8 + 48, saved.end());
  CPLCBase fromOld;
  EXPECT_EQ(fromOld.Load(old.data(), static_cast<UINT>(old.size())), static_cast<int>(old.size()));
  // The version decides how many bytes Load takes for the serial settings, so the old one has to
  // stay in force until Load has returned.
  CGlobalAttributes::GetInstance().SetProjectVersion(device_test::kCurrentVersion);
  // A count of 1 is read only if the tables were looked for at offset 48 and not 56. Saved again,
  // the record has the 48 byte settings and its full size.
  EXPECT_EQ(fromOld.GetRegisterTypeCount(), 1);
  EXPECT_EQ(SaveBytes(fromOld).size(), saved.size());
}

TEST_F(PLCModel, HostileRecordsAreRefusedAndChangeNothing) {
  std::unique_ptr<CPLCBase> plc = Make(1000);
  const Bytes saved = SaveBytes(*plc);
  // This model has no description, so the register count follows the 8 byte header and the serial
  // settings directly, at offset 56.
  const std::size_t registerCountAt = 8 + 48;
  struct Case {
    const char* what;
    std::size_t truncateTo;  // 0: keep the length
    std::size_t patchAt;
    int patch;
  };
  // Each row breaks one length or count. With 32 bytes per entry, a count of 0x4000000 asks for
  // 0x80000000 bytes, one more than a signed 32 bit int can hold, so a size check done in int
  // would wrap.
  const Case cases[] = {
      {"header only", 7, 0, 0},
      {"cut in the serial record", 30, 0, 0},
      {"cut in the coil table", saved.size() - 1, 0, 0},
      {"negative description length", 0, 4, -1},
      {"description past the end", 0, 4, 0x7FFFFFF0},
      {"negative register count", 0, registerCountAt, -5},
      {"register count past the end", 0, registerCountAt, 0x4000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes hostile = saved;
    if (c.truncateTo) hostile.resize(c.truncateTo);
    // Rows that only shorten the record have 0 in both fields and are not patched. Offset 0 with a
    // patch value of 0 therefore cannot be expressed.
    if (c.patchAt || c.patch) PutI32(hostile, c.patchAt, c.patch);
    // The target is a filled model of another family, so a field taken over before the refusal
    // would show in the comparison of its saved bytes.
    std::unique_ptr<CPLCBase> target = Make(2002);
    const Bytes before = SaveBytes(*target);
    EXPECT_LE(target->Load(hostile.data(), static_cast<UINT>(hostile.size())), 0);
    EXPECT_EQ(SaveBytes(*target), before);
  }
  CPLCBase empty;
  EXPECT_LE(empty.Load(nullptr, 100), 0);
}

TEST_F(PLCModel, ConversionBetweenModels) {
  CPLCAddressConvert& convert = CPLCAddressConvert::GetInstance();
  struct Case {
    const char* what;
    bool isRegister;
    int from;
    int type;
    int index;
    int to;
    bool converted;
    int outType;
    int outIndex;
  };
  // Ordinary types go through the bus address: D100 is 0x4000 + 2 * 100 = 16584, and S100 is
  // 0x1400 + 100 = 0x1464. Pseudo types keep their index and take the target's pseudo number, so
  // $W changes from 3 to 6. Modbus models differ in their first index: 1 on 9001 and 40001 on 9002
  // both mean address 0. Equal ids count as not converted.
  const Case cases[] = {
      {"same id", true, 2001, kRegisterD, 5, 2001, false, -1, -1},
      {"from id 0", true, 0, 0, 5, 2001, false, -1, -1},
      {"to id 0", true, 2001, 0, 5, 0, false, -1, -1},
      {"unknown id", true, 2001, 0, 5, 4242, false, -1, -1},
      {"$W keeps its number", true, 2001, 3, 700, 1000, true, 6, 700},
      {"$W into Modbus", true, 1000, 6, 8191, 9002, true, 1, 8191},
      {"$B keeps its number", false, 9000, 1, 32767, 2000, true, 6, 32767},
      {"FX1N T5 to the maker's T5", true, 2000, kRegisterT, 5, 1000, true, 2, 5},
      {"F has no FX2N type", true, 1000, 1, 10, 2001, true, -1, -1},
      {"FX2N D100 into Modbus", true, 2001, kRegisterD, 100, 9000, true, 0, 16584},
      {"Modbus back to FX2N D100", true, 9000, 0, 16584, 2001, true, kRegisterD, 100},
      {"between Modbus conventions", true, 9001, 0, 1, 9002, true, 0, 40001},
      {"Modbus 9001 register 1 is no FX2N register", true, 9001, 0, 1, 2001, false, -1, -1},
      {"coil through the bit address", false, 2001, kCoilS, 100, 9000, true, 0, 0x1464},
      {"coil M8000 FX2N to FX1N keeps the name", false, 2001, kCoilM, 8000, 2000, true, kCoilM, 8000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Preset to -1, so a refused conversion has to leave both at that value. Success alone does
    // not promise a usable type: F10 returns TRUE with -1 in both.
    int type = -1;
    int index = -1;
    EXPECT_EQ(convert.Convert(c.isRegister, c.from, c.type, c.index, c.to, &type, &index) != FALSE, c.converted);
    EXPECT_EQ(type, c.outType);
    EXPECT_EQ(index, c.outIndex);
  }
}

TEST_F(PLCModel, RecordConversionFollowsThePortsPLC) {
  CDeviceBase device;
  device.SetPLC(0, Make(2001));
  device.SetPLC(0, Make(9000));  // the replaced FX2 becomes the previous model
  tagCommAddressRecord record;
  record.kind = 0;
  record.port = 0;
  record.type = kRegisterD;
  record.index = 100;
  record.protocolId = 2001;
  // The source model comes from the record and the target from the port. The id is rewritten
  // together with type and index, so the three keep describing the same address.
  EXPECT_TRUE(CPLCAddressConvert::GetInstance().ConvertRecord(&device, &record));
  EXPECT_EQ(record.type, 0);
  EXPECT_EQ(record.index, 16584);
  EXPECT_EQ(record.protocolId, 9000);

  // Port 3 was never given a PLC, so there is no target model and the call is refused.
  tagCommAddressRecord noPLC = record;
  noPLC.port = 3;
  EXPECT_FALSE(CPLCAddressConvert::GetInstance().ConvertRecord(&device, &noPLC));
  // Compares eight bytes from type onward, so what it covers depends on the order of the record's
  // fields.
  EXPECT_EQ(std::memcmp(&noPLC.type, &record.type, sizeof(int) * 2), 0);
}

TEST_F(PLCModel, AddressQueryOfTheDevelopersTool) {
  struct Case {
    int protocol;
    const char* address;
    // Only matters for letters that exist in both lists. T0 on 2000 is 0x0600 as a coil; X and S
    // are not register letters and are found as coils without the flag.
    bool coil;
    int result;
    const char* text;
  };
  // X numbers are octal: X17 is 15, giving 0x1200 + 0xF = 0x120F, and X18 is malformed because 8
  // is no octal digit. Lower case letters are accepted here, unlike in the type search by name. A
  // number that can be read but lies outside the model's range has its own result, as for W40000,
  // one below the first register.
  const Case cases[] = {
      {2001, "D8000", false, kPlcAddressOk, "0x0E00"},    {2001, "D100", false, kPlcAddressOk, "0x40C8"},
      {2000, "D0", false, kPlcAddressOk, "0x1000"},       {2001, "T0", false, kPlcAddressOk, "0x1000"},
      {2001, "T0", true, kPlcAddressOk, "0x1000"},        {2000, "T0", true, kPlcAddressOk, "0x0600"},
      {2001, "X17", false, kPlcAddressOk, "0x120F"},      {2001, "X18", false, kPlcAddressMalformed, nullptr},
      {2001, "S100", false, kPlcAddressOk, "0x1464"},     {1000, "c10", false, kPlcAddressOk, "0x36C4"},
      {9002, "W40001", false, kPlcAddressOk, "0x0000"},   {9002, "W40000", false, kPlcAddressOutOfRange, nullptr},
      {2001, "D8512", false, kPlcAddressOutOfRange, nullptr}, {2001, "Q1", false, kPlcAddressMalformed, nullptr},
      {2001, "$W1", false, kPlcAddressMalformed, nullptr}, {2001, "D", false, kPlcAddressMalformed, nullptr},
      {2001, "D1x", false, kPlcAddressMalformed, nullptr}, {2001, "D99999999", false, kPlcAddressMalformed, nullptr},
      {4242, "D1", false, kPlcAddressUnknownProtocol, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.protocol << " " << c.address);
    CString out;
    EXPECT_EQ(FormatPlcAddressQuery(c.protocol, c.address, out, c.coil ? TRUE : FALSE), c.result);
    if (c.text) {
      EXPECT_EQ(out, c.text);
    } else {
      // On failure the output carries a message in place of the address; the test asks only that
      // there is one.
      EXPECT_FALSE(out.IsEmpty());
    }
  }
}
