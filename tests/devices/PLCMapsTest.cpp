// Every range, device address map (both ways) and request code of the three PLC families.
#include <gtest/gtest.h>

#include <memory>

#include "devices/plc/PLCBase.h"
#include "devices/plc/PLCCollection.h"
#include "devices/support/DeviceTestEnvironment.h"

namespace {

// Register types: D 0, T 1, C 2 (FX); D 0, F 1, T 2, C 3, V 4, Z 5 (the maker's PLC).
// Coil types: X 0, Y 1, T 2, C 3, S 4, M 5 (FX and the maker's PLC).
enum { D = 0, T = 1, C = 2 };
// Unscoped enumerators share one scope, so the coil types that would clash with T and C above are
// called CT and CC. Register and coil numbers overlap (D and X are both 0), so a type has a
// meaning only together with isRegister.
enum { X = 0, Y = 1, CT = 2, CC = 3, S = 4, M = 5 };
// The maker's PLC numbers its register types differently: T is 1 in the FX set but MT is 2 here.
// Using T in a row for protocol 1000 would test the range of MF.
enum { MD = 0, MF = 1, MT = 2, MC = 3, MV = 4, MZ = 5 };

// Works as a marker because no address expected from a forward map is negative.
constexpr int kInvalid = -1;

// One call of the range check, followed by the forward map if the check accepts the index. The row
// states both results through its address.
struct ForwardCase {
  int protocol;
  bool isRegister;
  int type;
  int index;
  // Passed on for coils only; the register map has no such argument.
  bool wordForm;
  int address;  // kInvalid: the address check refuses it
};

// Ranges are tested at their first and last index and one past it. Modbus 9000 counts from 0 and
// 9001 from 1, while 9002 starts registers at 40001, so 65535 gives 25534. FX registers take two
// addresses each: D 100 is 0x4000 + 200 = 0x40C8. From C 200 on it is four each: C 511 is 0x0C00 +
// 311 * 4 = 0x10DC. D 8000 and M 8000 begin separate blocks. The maker's MC also counts in twos,
// so index 10 gives 14020.
const ForwardCase kForward[] = {
    // Modbus: the type plays no part.
    {9000, true, 0, 0, false, 0},         {9000, true, 0, 65535, false, 65535},  {9000, true, 0, 65536, false, kInvalid},
    {9000, true, 0, -1, false, kInvalid}, {9000, false, 0, 0, false, 0},         {9000, false, 0, 65535, false, 65535},
    {9000, false, 0, 65536, false, kInvalid},
    {9001, true, 0, 0, false, kInvalid},  {9001, true, 0, 1, false, 0},          {9001, true, 0, 65535, false, 65534},
    {9001, true, 0, 65536, false, kInvalid}, {9001, false, 0, 0, false, kInvalid}, {9001, false, 0, 1, false, 0},
    {9001, false, 0, 65535, false, 65534},
    {9002, true, 0, 40000, false, kInvalid}, {9002, true, 0, 40001, false, 0},   {9002, true, 0, 65535, false, 25534},
    {9002, true, 0, 65536, false, kInvalid}, {9002, false, 0, 0, false, kInvalid}, {9002, false, 0, 1, false, 0},
    {9002, false, 0, 65535, false, 65534},
    // FX1N registers.
    {2000, true, D, 0, false, 0x1000},    {2000, true, D, 7999, false, 0x4E7E},  {2000, true, D, 8000, false, 0x0E00},
    {2000, true, D, 8511, false, 0x11FE}, {2000, true, D, 8512, false, kInvalid}, {2000, true, T, 0, false, 0x0800},
    {2000, true, T, 511, false, 0x0BFE},  {2000, true, T, 512, false, kInvalid}, {2000, true, C, 0, false, 0x0A00},
    {2000, true, C, 199, false, 0x0B8E},  {2000, true, C, 200, false, 0x0C00},   {2000, true, C, 511, false, 0x10DC},
    {2000, true, C, 512, false, kInvalid}, {2000, true, 3, 0, false, kInvalid},  {2000, true, D, -1, false, kInvalid},
    // FX2N and FX3 registers.
    {2001, true, D, 0, false, 0x4000},    {2001, true, D, 7999, false, 0x7E7E},  {2001, true, D, 8000, false, 0x0E00},
    {2001, true, D, 100, false, 0x40C8},  {2001, true, T, 0, false, 0x1000},     {2001, true, T, 511, false, 0x13FE},
    {2001, true, C, 199, false, 0x0B8E},  {2001, true, C, 200, false, 0x0C00},   {2002, true, D, 0, false, 0x4000},
    {2002, true, D, 8000, false, 0x0E00}, {2002, true, T, 0, false, 0x1000},     {2002, true, C, 200, false, 0x0C00},
    {2002, true, D, 8512, false, kInvalid},
    // FX coils, the bit's own address.
    {2000, false, X, 0, false, 0x0400},   {2000, false, X, 255, false, 0x04FF},  {2000, false, X, 256, false, kInvalid},
    {2000, false, Y, 0, false, 0x0500},   {2000, false, CT, 0, false, 0x0600},   {2000, false, CT, 512, false, kInvalid},
    {2000, false, CC, 0, false, 0x0E00},  {2000, false, S, 100, false, 100},     {2000, false, S, 4096, false, kInvalid},
    {2000, false, M, 0, false, 0x0800},   {2000, false, M, 7999, false, 0x273F}, {2000, false, M, 8000, false, 0x0F00},
    {2000, false, M, 8511, false, 0x10FF}, {2000, false, M, 8512, false, kInvalid}, {2000, false, 6, 0, false, kInvalid},
    {2001, false, X, 0, false, 0x1200},   {2001, false, Y, 0, false, 0x0C00},    {2001, false, CT, 0, false, 0x1000},
    {2001, false, CC, 0, false, 0x0F00},  {2001, false, S, 100, false, 0x1464},  {2001, false, M, 7999, false, 7999},
    {2001, false, M, 8000, false, 0x0E00},
    {2002, false, X, 0, false, 0x6500},   {2002, false, Y, 0, false, 0x5E00},    {2002, false, CT, 0, false, 0x6300},
    {2002, false, CC, 0, false, 0x6200},  {2002, false, S, 0, false, 0x6700},    {2002, false, S, 4095, false, 0x76FF},
    {2002, false, M, 0, false, 0x4000},   {2002, false, M, 8000, false, 0x6000},
    // FX coils in the word form the package compiler writes.
    {2000, false, X, 0, true, 0x0800},    {2000, false, X, 15, true, 0x080F},    {2000, false, X, 16, true, 0x0820},
    {2000, false, Y, 0, true, 0x0A00},    {2000, false, CT, 0, true, 0x0C00},    {2000, false, CC, 0, true, 0x1C00},
    {2000, false, S, 0, true, 0x0000},    {2000, false, M, 7999, true, 0x4E6F},  {2000, false, M, 8000, true, 0x1E00},
    {2001, false, X, 0, true, 0x2400},    {2001, false, Y, 0, true, 0x1800},     {2001, false, CT, 0, true, 0x2000},
    {2001, false, CC, 0, true, 0x1E00},   {2001, false, S, 0, true, 0x2800},     {2001, false, M, 0, true, 0x0000},
    {2001, false, M, 8000, true, 0x1C00}, {2002, false, X, 0, true, 0x2400},     {2002, false, M, 8000, true, 0x1C00},
    // The maker's PLC; word form changes nothing.
    {1000, true, MD, 0, false, 2000},     {1000, true, MD, 8511, false, 10511},  {1000, true, MD, 8512, false, kInvalid},
    {1000, true, MF, 0, false, 18000},    {1000, true, MF, 2999, false, 20999},  {1000, true, MF, 3000, false, kInvalid},
    {1000, true, MT, 511, false, 12511},  {1000, true, MT, 512, false, kInvalid}, {1000, true, MC, 10, false, 14020},
    {1000, true, MC, 511, false, 15022},  {1000, true, MV, 31, false, 17831},    {1000, true, MV, 32, false, kInvalid},
    {1000, true, MZ, 0, false, 17801},    {1000, true, MZ, 31, false, 17832},    {1000, true, 6, 0, false, kInvalid},
    {1000, false, X, 511, false, 511},    {1000, false, X, 512, false, kInvalid}, {1000, false, Y, 0, false, 2000},
    {1000, false, CT, 0, false, 4000},    {1000, false, CC, 0, false, 6000},     {1000, false, S, 2047, false, 10047},
    {1000, false, S, 2048, false, kInvalid}, {1000, false, M, 9007, true, 19007}, {1000, false, M, 9008, false, kInvalid},
};

// One reverse lookup. Where mapped is false, type and index are fillers that are not compared.
struct ReverseCase {
  int protocol;
  bool isRegister;
  int address;
  bool mapped;
  int type;
  int index;
};

// An address inside a register maps to the register that holds it: for 2000, 2559 is (2559 - 2048)
// / 2 = T 255, and 3583 is 200 + (3583 - 3072) / 4 = C 327. The reverse map does not apply the
// forward index limits, so 2001 gives T 6143 for 16383. Forward blocks can overlap, and then one
// type wins: C 328 would also fall on 0x0E00, which reads back as D 8000. Do not expect a round
// trip for every index.
const ReverseCase kReverse[] = {
    {9000, true, 0, true, 0, 0},          {9000, true, 65535, true, 0, 65535},  {9000, true, 65536, false, 0, 0},
    {9000, true, -1, false, 0, 0},        {9001, true, 0, true, 0, 1},          {9001, true, 65534, true, 0, 65535},
    {9001, true, 65535, false, 0, 0},     {9001, false, 65535, false, 0, 0},    {9002, true, 0, true, 0, 40001},
    {9002, true, 25534, true, 0, 65535},  {9002, true, 25535, false, 0, 0},     {9002, false, 0, true, 0, 1},
    // FX1N registers.
    {2000, true, 2047, false, 0, 0},      {2000, true, 2048, true, T, 0},       {2000, true, 2559, true, T, 255},
    {2000, true, 2560, true, C, 0},       {2000, true, 3071, true, C, 255},     {2000, true, 3072, true, C, 200},
    {2000, true, 3583, true, C, 327},     {2000, true, 3584, true, D, 8000},    {2000, true, 4095, true, D, 8255},
    {2000, true, 4096, true, D, 0},       {2000, true, 20095, true, D, 7999},   {2000, true, 20096, false, 0, 0},
    // FX2N and FX3 registers.
    {2001, true, 2559, false, 0, 0},      {2001, true, 2560, true, C, 0},       {2001, true, 3072, true, C, 200},
    {2001, true, 0x0E00, true, D, 8000},  {2001, true, 4095, true, D, 8255},    {2001, true, 4096, true, T, 0},
    {2001, true, 16383, true, T, 6143},   {2001, true, 16384, true, D, 0},      {2001, true, 32383, true, D, 7999},
    {2001, true, 32384, false, 0, 0},     {2002, true, 0x40C8, true, D, 100},   {2002, true, 32384, false, 0, 0},
    // FX1N coils.
    {2000, false, -1, false, 0, 0},       {2000, false, 0, true, S, 0},         {2000, false, 1023, true, S, 1023},
    {2000, false, 1024, true, X, 0},      {2000, false, 1279, true, X, 255},    {2000, false, 1280, true, Y, 0},
    {2000, false, 1536, true, CT, 0},     {2000, false, 2047, true, CT, 511},   {2000, false, 2048, true, M, 0},
    {2000, false, 3583, true, M, 1535},   {2000, false, 3584, true, CC, 0},     {2000, false, 3839, true, CC, 255},
    {2000, false, 3840, true, M, 8000},   {2000, false, 4351, true, M, 8511},   {2000, false, 4352, false, 0, 0},
    // FX2N coils.
    {2001, false, 0, true, M, 0},         {2001, false, 3071, true, M, 3071},   {2001, false, 3072, true, Y, 0},
    {2001, false, 3583, true, Y, 511},    {2001, false, 3584, true, M, 8000},   {2001, false, 3839, true, M, 8255},
    {2001, false, 3840, true, CC, 0},     {2001, false, 4096, true, CT, 0},     {2001, false, 4608, true, X, 0},
    {2001, false, 5119, true, X, 511},    {2001, false, 5120, true, S, 0},      {2001, false, 0x1464, true, S, 100},
    {2001, false, 9215, true, S, 4095},   {2001, false, 9216, false, 0, 0},
    // FX3 coils.
    {2002, false, 16383, false, 0, 0},    {2002, false, 16384, true, M, 0},     {2002, false, 24063, true, M, 7679},
    {2002, false, 24064, true, Y, 0},     {2002, false, 24576, true, M, 8000},  {2002, false, 25087, true, M, 8511},
    {2002, false, 25088, true, CC, 0},    {2002, false, 25344, true, CT, 0},    {2002, false, 25856, true, X, 0},
    {2002, false, 26368, true, S, 0},     {2002, false, 30463, true, S, 4095},  {2002, false, 30464, false, 0, 0},
    // The maker's PLC.
    {1000, true, 1999, false, 0, 0},      {1000, true, 2000, true, MD, 0},      {1000, true, 11999, true, MD, 9999},
    {1000, true, 12000, true, MT, 0},     {1000, true, 13999, true, MT, 1999},  {1000, true, 14000, true, MC, 0},
    {1000, true, 14021, true, MC, 10},    {1000, true, 17799, true, MC, 1899},  {1000, true, 17800, true, MV, 0},
    {1000, true, 17801, true, MZ, 0},     {1000, true, 17999, true, MZ, 198},   {1000, true, 18000, true, MF, 0},
    {1000, true, 20999, true, MF, 2999},  {1000, true, 21000, false, 0, 0},     {1000, false, -1, false, 0, 0},
    {1000, false, 0, true, X, 0},         {1000, false, 1999, true, X, 1999},   {1000, false, 2000, true, Y, 0},
    {1000, false, 4000, true, CT, 0},     {1000, false, 6000, true, CC, 0},     {1000, false, 8000, true, S, 0},
    {1000, false, 10000, true, M, 0},     {1000, false, 19007, true, M, 9007},  {1000, false, 19008, false, 0, 0},
};

// Shared by the three tests below. The environment is set up before a test body runs, and so
// before the collection is asked for a PLC.
class PLCMaps : public ::testing::Test {
 protected:
  // The caller owns the returned object. Each row asks for a new one, so nothing a PLC might
  // remember from one row can affect the next. The protocol number is printed if creation fails.
  std::unique_ptr<CPLCBase> Make(int protocol) {
    std::unique_ptr<CPLCBase> plc = CPLCCollection::GetInstance().CreatePLC(protocol);
    EXPECT_NE(plc, nullptr) << protocol;
    return plc;
  }
  device_test::CDeviceTestEnvironment m_environment;
};

}  // namespace

TEST_F(PLCMaps, RangesAndForwardMaps) {
  for (const ForwardCase& c : kForward) {
    std::unique_ptr<CPLCBase> plc = Make(c.protocol);
    // The check runs for each row, including those with an invalid address, because refusing an
    // index is itself an expected result.
    const bool valid = c.isRegister ? plc->CheckRegisterAddress(c.type, c.index) : plc->CheckCoilAddress(c.type, c.index);
    // The trace names the row in failures reported after this point, until the loop body ends.
    // Without it a failure would show two numbers but not the table entry they came from.
    SCOPED_TRACE(testing::Message() << c.protocol << (c.isRegister ? " register " : " coil ") << c.type << ":"
                                    << c.index << (c.wordForm ? " word form" : ""));
    EXPECT_EQ(valid, c.address != kInvalid);
    // A refused index has no expected address, so the map is not called for it.
    if (c.address == kInvalid) continue;
    const int address = c.isRegister ? plc->RegisterToDeviceAddress(c.type, c.index)
                                     : plc->CoilToDeviceAddress(c.type, c.index, c.wordForm);
    EXPECT_EQ(address, c.address);
  }
}

TEST_F(PLCMaps, ReverseMaps) {
  for (const ReverseCase& c : kReverse) {
    std::unique_ptr<CPLCBase> plc = Make(c.protocol);
    // No row expects -7, so a lookup that reports success without filling in both values is
    // caught.
    int type = -7;
    int index = -7;
    // BOOL is an integer type, so the result is later compared with FALSE and any nonzero value
    // counts as mapped.
    const BOOL mapped = c.isRegister ? plc->DeviceToRegister(c.address, &type, &index)
                                     : plc->DeviceToCoil(c.address, &type, &index);
    SCOPED_TRACE(testing::Message() << c.protocol << (c.isRegister ? " register " : " coil ") << c.address);
    // A wrong answer here ends the test, because type and index mean nothing when the lookup's
    // success is in doubt.
    ASSERT_EQ(mapped != FALSE, c.mapped);
    // Addresses in gaps or past the last block stop here; what the lookup leaves in type and index
    // for them is not specified by this test.
    if (!c.mapped) continue;
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(index, c.index);
  }
}

TEST_F(PLCMaps, RequestCodesAndAddressing) {
  struct Case {
    int protocol;
    // The order must match the four GetFunctionCode calls below, whose first argument selects word
    // or bit and whose second selects read or write.
    int codes[4];  // word read, word write, bit read, bit write
    // True for the FX families, in line with their register addresses growing by two for each
    // 16-bit register.
    bool byteAddressing;
    bool octalXY;
    // Whether a bit address can be turned into the address of the word that holds it.
    bool wordOfBit;
  };
  // The FX families use one code for both reads: 1 for protocol 2000 and 5 for 2001 and 2002. A
  // code alone therefore does not tell a word read from a bit read, though the two writes differ.
  // The maker's PLC shares the Modbus codes 3, 16, 1 and 15 but differs from Modbus in having
  // octal X and Y.
  const Case cases[] = {
      {9000, {3, 16, 1, 15}, false, false, false}, {9002, {3, 16, 1, 15}, false, false, false},
      {2000, {1, 2, 1, 3}, true, true, true},      {2001, {5, 6, 5, 7}, true, true, true},
      {2002, {5, 6, 5, 7}, true, true, true},      {1000, {3, 16, 1, 15}, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.protocol);
    std::unique_ptr<CPLCBase> plc = Make(c.protocol);
    EXPECT_EQ(plc->GetFunctionCode(TRUE, TRUE), c.codes[0]);
    EXPECT_EQ(plc->GetFunctionCode(TRUE, FALSE), c.codes[1]);
    EXPECT_EQ(plc->GetFunctionCode(FALSE, TRUE), c.codes[2]);
    EXPECT_EQ(plc->GetFunctionCode(FALSE, FALSE), c.codes[3]);
    EXPECT_EQ(plc->IsByteAddressing() != FALSE, c.byteAddressing);
    // X and Y are checked separately against one flag, and CT must be non-octal in every row, so
    // the answer depends on the coil type as well as on the family.
    EXPECT_EQ(plc->IsOctalCoilType(X) != FALSE, c.octalXY);
    EXPECT_EQ(plc->IsOctalCoilType(Y) != FALSE, c.octalXY);
    EXPECT_FALSE(plc->IsOctalCoilType(CT));
    // Four different hex digits make a shift easy to see. BitToWordAddress works in place, so the
    // value is set afresh for each row.
    WORD address = 0x1234;
    EXPECT_EQ(plc->BitToWordAddress(&address) != FALSE, c.wordOfBit);
    // A word holds 16 bits, so the conversion divides by 16: 0x1234 becomes 0x0123 and the bit
    // number 4 is dropped. Families that answer FALSE must leave the address untouched.
    EXPECT_EQ(address, c.wordOfBit ? 0x0123 : 0x1234);
  }
}
