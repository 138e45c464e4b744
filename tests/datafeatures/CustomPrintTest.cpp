// Custom print events: the stored section and its damage, the list operations, the address
// check and the texts the dialogs show.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "datafeatures/CustomPrintMG.h"
#include "datafeatures/CustomPrintText.h"
#include "devices/compiler/CompileError.h"
#include "support/DataFeatureWorld.h"

using data_test::Bytes;
using data_test::SaveBytes;

namespace {

// Stands for the open project: the records only keep the pointer.
CProject* const kProject = reinterpret_cast<CProject*>(0x1000);

// Returns a raw pointer because InsertNode takes over the node when it succeeds. The marker sits
// in the address, where Markers reads it back, and the text in the last of the five lines shows
// whether a copy reaches the record's end.
CCustomPrintNode* Event(BYTE marker) {
  auto* node = new CCustomPrintNode(kProject, nullptr);
  node->GetRecord().address = marker;
  std::strcpy(node->GetRecord().lines[4].postfix, "end");
  return node;
}

std::vector<int> Markers(const CCustomPrintMG& list) {
  std::vector<int> markers;
  for (int i = 0; i < list.GetCount(); ++i) markers.push_back(list.GetNode(i)->GetRecord().address);
  return markers;
}

// Flattens the error list into code and value pairs in the order they were reported. GetNext moves
// the position on, and it becomes null after the last entry, which ends the loop.
std::vector<std::pair<int, int>> Errors(CCompileError& errors) {
  std::vector<std::pair<int, int>> found;
  for (POSITION position = errors.GetHeadPosition(); position;) {
    const tagCompileErrorEntry* entry = errors.GetNext(position);
    found.emplace_back(entry->code, entry->value);
  }
  return found;
}

}  // namespace

TEST(CustomPrint, EmptyListSavesNothingAndDefaultsAreGolden) {
  CCustomPrintMG list(kProject);
  EXPECT_EQ(list.Save(nullptr, 0), 0);
  BYTE buffer[32];
  EXPECT_EQ(list.Save(buffer, sizeof(buffer)), 0);

  list.InsertNode(new CCustomPrintNode(nullptr, nullptr), -1);
  // The enabled byte and the event count in the header are not kept up by InsertNode; this call
  // derives them from the list, so it has to come before the save.
  list.UpdateHeaderCount();
  const Bytes saved = SaveBytes(list);
  ASSERT_EQ(saved.size(), 16u + 404u);
  // The section header takes 16 bytes: tag, enabled 1, count 1, the remaining defaults, and the
  // baud rate 0x2580 = 9600. The event block follows with its own tag and the length 0x018C = 396,
  // so a block takes 8 + 396 = 404 bytes.
  const Bytes header = {'d', 'i', 'p', 'C', 1, 1, 1, 2, 0x80, 0x25, 0, 0, 8, 0, 0, 0, 'k', 'n', 'p', 'C', 0x8C, 1, 0, 0};
  EXPECT_EQ(Bytes(saved.begin(), saved.begin() + 24), header);
  EXPECT_EQ(Bytes(saved.begin() + 24, saved.end()), Bytes(396, 0));  // no project: all zeros
}

TEST(CustomPrint, NewEventTakesTheDefaultPortAndStation) {
  data_test::CDataFeatureWorld world;
  world.Device().SetSysParam(CDeviceBase::kDefaultComParam, 1);
  world.Device().SetSysParam(CDeviceBase::kDefaultStationParam, 5);
  CCustomPrintNode node(kProject, &world.Device());
  const Bytes saved = SaveBytes(node);
  Bytes expected(404, 0);
  std::memcpy(expected.data(), "knpC", 4);
  expected[4] = 0x8C;
  expected[5] = 1;
  // The record starts after the 8 bytes of tag and length. Port and station come first, and the
  // condition value at offset 8 starts as 1, which a bit event shows as ON.
  expected[8 + 0] = 1;
  expected[8 + 1] = 5;
  expected[8 + 8] = 1;
  // The five lines start at offset 16 of the record and take 76 bytes each, 16 + 5 * 76 = 396.
  // Each line gets the default port and station too, not only the event.
  for (int i = 0; i < 5; ++i) {
    expected[8 + 16 + 76 * i + 1] = 1;
    expected[8 + 16 + 76 * i + 2] = 5;
  }
  EXPECT_EQ(saved, expected);

  // With a project but no device the condition value is still preset, while the station stays 0.
  CCustomPrintNode withoutDevice(kProject, nullptr);
  EXPECT_EQ(withoutDevice.GetRecord().value[0], 1);
  EXPECT_EQ(withoutDevice.GetRecord().lines[3].station, 0);
}

TEST(CustomPrint, TwentyEventsRoundTrip) {
  CCustomPrintMG list(kProject);
  for (int i = 0; i < 20; ++i) list.InsertNode(Event(static_cast<BYTE>(i)), -1);
  list.UpdateHeaderCount();
  list.GetSettings().baudRate = 115200;
  list.GetSettings().reserved = 0x33;
  list.GetNode(3)->GetRecord().lines[0].flags = 0x0F;
  list.GetNode(3)->GetRecord().reserved = 0x44;
  const Bytes saved = SaveBytes(list);
  // 16 bytes of header and 20 blocks of 404 bytes.
  ASSERT_EQ(saved.size(), 8096u);

  CCustomPrintMG loaded(kProject);
  ASSERT_EQ(loaded.Load(saved.data(), static_cast<UINT>(saved.size())), 8096);
  EXPECT_EQ(loaded.GetCount(), 20);
  EXPECT_EQ(loaded.GetSettings().baudRate, 115200u);
  EXPECT_EQ(SaveBytes(loaded), saved);
}

TEST(CustomPrint, DamagedSections) {
  CCustomPrintMG source(kProject);
  for (int i = 0; i < 3; ++i) source.InsertNode(Event(static_cast<BYTE>(i + 1)), -1);
  source.UpdateHeaderCount();
  // Differs from the default port 2, so the loop below can tell that the settings were read.
  source.GetSettings().port = 0;
  const Bytes good = SaveBytes(source);

  struct Case {
    const char* what;
    Bytes data;
    int used;
    std::vector<int> markers;
  };
  Bytes badSecondTag = good;
  badSecondTag[16 + 404] = 'x';
  Bytes badSecondLength = good;
  // Makes the length 0x018D = 397, one more than a record has.
  badSecondLength[16 + 404 + 4] = 0x8D;
  Bytes moreAnnounced = good;
  // Byte 5 of the header is the event count. Loading goes by the blocks it finds, so announcing 9
  // still gives 3.
  moreAnnounced[5] = 9;
  const Case cases[] = {
      {"whole", good, 16 + 3 * 404, {1, 2, 3}},
      {"second block without its tag", badSecondTag, 16 + 404, {1}},
      {"second block with another length", badSecondLength, 16 + 404, {1}},
      {"cut inside the third block", Bytes(good.begin(), good.end() - 1), 16 + 2 * 404, {1, 2}},
      {"more events announced than stored", moreAnnounced, 16 + 3 * 404, {1, 2, 3}},
      {"header only", Bytes(good.begin(), good.begin() + 16), 16, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CCustomPrintMG list(kProject);
    // This event must be gone after each load, even when only the header could be read. Blocks are
    // taken up to the first bad one, and Load returns the end of the last good one.
    list.InsertNode(Event(99), -1);
    EXPECT_EQ(list.Load(c.data.data(), static_cast<UINT>(c.data.size())), c.used);
    EXPECT_EQ(Markers(list), c.markers);
    EXPECT_EQ(list.GetSettings().port, 0);
  }

  // Refused: other tag, or a header cut short; list and settings stay.
  for (const Bytes& refused : {Bytes{'d', 'i', 'p', 'D', 1, 0}, Bytes(good.begin(), good.begin() + 15)}) {
    CCustomPrintMG list(kProject);
    list.InsertNode(Event(99), -1);
    EXPECT_EQ(list.Load(refused.data(), static_cast<UINT>(refused.size())), 0);
    EXPECT_EQ(Markers(list), std::vector<int>{99});
    EXPECT_EQ(list.GetSettings().port, 2);
  }
}

TEST(CustomPrint, ListOperations) {
  CCustomPrintMG list(kProject);
  list.InsertNode(Event(1), -1);
  list.InsertNode(Event(2), -1);
  list.InsertNode(Event(0), 0);
  list.InsertNode(Event(9), 7);  // past the end: appended
  EXPECT_EQ(Markers(list), (std::vector<int>{0, 1, 2, 9}));
  // FALSE puts the copy right after its source, TRUE at the end of the list.
  list.DuplicateNode(1, FALSE);
  EXPECT_EQ(Markers(list), (std::vector<int>{0, 1, 1, 2, 9}));
  EXPECT_NE(list.GetNode(1), list.GetNode(2));
  EXPECT_STREQ(list.GetNode(1)->GetRecord().lines[4].postfix, "end");
  EXPECT_EQ(list.GetNode(1)->GetProject(), kProject);
  list.DuplicateNode(3, TRUE);
  // The list has six events by now, so 6 is just past the end; this call and the one with -1 do
  // nothing.
  list.DuplicateNode(6, TRUE);
  list.DuplicateNode(-1, FALSE);
  EXPECT_EQ(Markers(list), (std::vector<int>{0, 1, 1, 2, 9, 2}));
  list.RemoveNode(0);
  // The removal before this one left five events, so index 5 no longer exists and the call is
  // ignored.
  list.RemoveNode(5);
  list.RemoveNode(-1);
  EXPECT_EQ(Markers(list), (std::vector<int>{1, 1, 2, 9, 2}));
  EXPECT_EQ(list.GetNode(5), nullptr);

  struct Case {
    int events;
    BYTE enabled;
    BYTE count;
  } counts[] = {{0, 0, 0}, {1, 1, 1}, {255, 1, 255}, {256, 1, 255}};
  for (const Case& c : counts) {
    CCustomPrintMG many(kProject);
    for (int i = 0; i < c.events; ++i) {
      // The header counts events in one byte: the 256th is refused and stays ours.
      auto event = std::make_unique<CCustomPrintNode>(nullptr, nullptr);
      // Ownership passes to the list only when the insert succeeds. Releasing after a refusal
      // would leak the event, and not releasing after a success would delete it twice.
      if (many.InsertNode(event.get(), -1)) (void)event.release();
      EXPECT_EQ(event == nullptr, i < 255) << i;
    }
    EXPECT_EQ(many.GetCount(), c.count);
    many.UpdateHeaderCount();
    EXPECT_EQ(many.GetSettings().enabled, c.enabled) << c.events;
    EXPECT_EQ(many.GetSettings().eventCount, c.count) << c.events;
  }
}

TEST(CustomPrint, CheckAddresses) {
  data_test::CDataFeatureWorld world;
  CCustomPrintMG list(kProject);
  for (int i = 0; i < 3; ++i) {
    auto* node = new CCustomPrintNode(kProject, &world.Device());
    node->GetRecord().dataType = 1;
    node->GetRecord().address = 100;
    list.InsertNode(node, -1);
  }
  // All three events start valid, so the errors found later come from the changes below. The null
  // list is fine as long as there is nothing to report.
  EXPECT_EQ(list.CheckAddresses(nullptr, &world.Device()), 1);

  auto& second = list.GetNode(1)->GetRecord();
  second.address = 9000;  // past D8511
  second.lines[2].flags = CCustomPrintNode::kHasVariable;
  // Data type 0 makes this a bit, so the address is looked up among the coils. X377 is octal for
  // 255, and 300 lies past it.
  second.lines[2].dataType = 0;
  second.lines[2].address = 300;  // past X377
  second.lines[3].flags = CCustomPrintNode::kHasPreamble;  // no variable: not checked
  second.lines[3].address = 60000;
  auto& third = list.GetNode(2)->GetRecord();
  third.lines[4].flags = CCustomPrintNode::kHasVariable | CCustomPrintNode::kLineFeed;
  third.lines[4].dataType = CCustomPrintNode::kStringType;
  third.lines[4].address = 8600;

  CCompileError errors;
  EXPECT_EQ(list.CheckAddresses(&errors, &world.Device()), 0);
  EXPECT_EQ(Errors(errors), (std::vector<std::pair<int, int>>{{150, 1}, {151, (2 << 16) | 1}, {151, (4 << 16) | 2}}));
  EXPECT_EQ(list.CheckAddresses(&errors, nullptr), 1);
}

// The sample takes its digits in order from 12345678901234567890, first the integer places, then
// the decimals. Types 1, 3 and 5 get a minus sign, and no integer places still print a 0. In the
// last case 18 digits go before the point, which leaves only "90" of five decimals. Strings of
// more than 26 characters are cut and end in dots.
TEST(CustomPrint, SampleValues) {
  struct Case {
    int type, integer, decimal;
    const char* text;
  } cases[] = {
      {5, 5, 2, "-12345.67"},
      {2, 0, 0, "0"},
      {1, 0, 2, "-0.12"},
      {0, 1, 0, "1"},
      {4, 3, 1, "123.4"},
      {3, 4, 0, "-1234"},
      {6, 30, 0, "12345678901234567890ABCDEF..."},
      {6, 12, 0, "123456789012"},
      {6, 26, 0, "12345678901234567890ABCDEF"},
      {2, 25, 0, "12345678901234567890"},
      {5, 18, 5, "-123456789012345678.90"},  // 23 places: the digits run out
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatPrintSampleValue(c.type, c.integer, c.decimal), c.text) << c.type << " " << c.integer;
  }
}

// The data type decides how the four value bytes are read: FF FF is -1 as type 1 but 65535 as type
// 2, which ignores the upper two bytes. 0x3FC00000 is the float 1.5. An unknown type such as 9 is
// read as a signed 16-bit number, so FE FF gives -2, and condition 6 has no operator to print.
TEST(CustomPrint, ConditionTexts) {
  struct Case {
    BYTE type, condition;
    BYTE value[4];
    const char* text;
  } cases[] = {
      {0, 0, {1, 0, 0, 0}, "==ON"},   {0, 0, {2, 0, 0, 0}, "==OFF"},
      {1, 5, {100, 0, 0, 0}, ">=100"}, {1, 1, {0xFF, 0xFF, 0, 0}, "<>-1"},
      {2, 2, {0xFF, 0xFF, 9, 9}, ">65535"}, {3, 3, {0xFF, 0xFF, 0xFF, 0xFF}, "<=-1"},
      {4, 4, {0xFF, 0xFF, 0xFF, 0xFF}, "<4294967295"}, {5, 0, {0, 0, 0xC0, 0x3F}, "==1.500"},
      {9, 6, {0xFE, 0xFF, 1, 0}, "-2"},
  };
  for (const Case& c : cases) {
    CCustomPrintNode::tagPrintEvent event;
    event.dataType = c.type;
    event.condition = c.condition;
    std::memcpy(event.value, c.value, 4);
    EXPECT_EQ(FormatPrintCondition(event), c.text);
  }
}

TEST(CustomPrint, AddressVariableAndPreviewTexts) {
  data_test::CDataFeatureWorld world;
  struct Case {
    BYTE port, type, addressType;
    WORD address;
    const char* text;
  } addresses[] = {
      {0, 0, data_test::kCoilX, 15, "X17"},  // X counts in octal on the FX2N
      {0, 0, data_test::kCoilM, 15, "M15"},
      {0, 1, data_test::kRegisterD, 15, "D15"},
      {1, 0, 0, 15, "B15"},
      {1, 0, 1, 15, "$B15"},
      {2, 1, 0, 15, "15"},  // no PLC on COM3
  };
  // Without a PLC on the port only the bare number is left, and without a device the text is
  // empty.
  for (const Case& c : addresses) {
    CCustomPrintNode::tagPrintEvent event;
    event.port = c.port;
    event.dataType = c.type;
    event.addressType = c.addressType;
    event.address = c.address;
    EXPECT_EQ(FormatPrintAddress(event, &world.Device()), c.text);
    EXPECT_EQ(FormatPrintAddress(event, nullptr), "");
  }

  CCustomPrintNode::tagPrintEvent event;
  CCustomPrintNode::tagPrintLine& first = event.lines[0];
  first.flags = 0x0F;
  std::strcpy(first.preamble, "Temp ");
  // Fills the whole field, so the preview has to stop at the field size of 32 instead of looking
  // for a zero.
  std::memset(first.postfix, 'C', sizeof(first.postfix));  // no terminating zero
  first.dataType = 5;
  first.integerPlaces = 3;
  first.decimalPlaces = 1;
  first.addressType = data_test::kRegisterD;
  first.address = 20;
  event.lines[1].flags = CCustomPrintNode::kLineFeed;
  event.lines[2].flags = CCustomPrintNode::kHasPostfix;
  std::strcpy(event.lines[2].postfix, "!");
  event.lines[3].flags = CCustomPrintNode::kHasVariable;
  event.lines[3].integerPlaces = 2;
  // Lines are joined without a separator. The first one ends in " [LF] ", the second is nothing
  // but " [LF] ", which makes the double space, and the third and fourth add "!" and the sample
  // "12".
  EXPECT_EQ(FormatPrintPreview(event, &world.Device()),
            "Temp -123.4" + std::string(32, 'C') + " [LF]  [LF] !12");
  EXPECT_EQ(FormatPrintPreview(event, nullptr), "");
  EXPECT_EQ(FormatPrintVariable(first, &world.Device()), "-123.4 [D20]");
  first.dataType = 0;
  first.addressType = data_test::kCoilX;
  first.integerPlaces = 1;
  first.decimalPlaces = 0;
  // Address 20 is octal 24, so a coil X shows as X24 where the register above showed D20.
  EXPECT_EQ(FormatPrintVariable(first, &world.Device()), "1 [X24]");
}
