/*
 * Exercises the table of history items: its binary record, the ids and numbers it gives its items,
 * the preview and address texts, and the checks against a device. Most tests build a table from
 * MakeItem, save it to bytes, damage or patch those bytes and load them into another table. Two
 * pieces of global state steer the results: the project version decides how much of a record is
 * read, and the clock's tick count seeds the list ids. The fixture therefore pins the clock before
 * a test and restores both afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "datafeatures/GlobalAttributes.h"
#include "datafeatures/HistoryDataMG.h"
#include "datafeatures/HistoryDataNode.h"
#include "datafeatures/support/DataTestBytes.h"
#include "devices/DeviceBase.h"
#include "devices/compiler/CompileError.h"
#include "devices/compiler/UnicodeStringMG.h"
#include "devices/plc/PLCBase.h"
#include "devices/plc/PLCCollection.h"
#include "devices/support/DeviceTestEnvironment.h"
#include "foundation/common/Language.h"
#include "platform/win/Clock.h"

namespace {

using namespace data_test;

constexpr int kFX2N = 2001;
constexpr int kModbus = 9000;
enum { D = 0 };
// D and X share the value 0. An address type means something only together with the data type: bit
// items use this list, word items the one above.
enum { X = 0, M = 5 };
enum { kBit = 0, kSignedWord = 1, kUnsignedWord = 2, kSignedDouble = 3, kUnsignedDouble = 4, kFloat = 5 };
constexpr std::size_t kTrailer = 4 + 64;  // where the interval sits behind one item

// The list ids the runtime generator gives when seeded with these tick counts.
constexpr DWORD kListIdAt1000 = 0x0CE8201D;
// One tick later gives a different id, so a test can tell from the id at which tick it was drawn.
constexpr DWORD kListIdAt1001 = 0x0CEB4A1A;
constexpr DWORD kListIdAt1002 = 0x0CEE7416;

// Builds an item that no table has numbered yet; its nodeId is given when a table takes it over.
// The defaults describe a signed word at D100 on station 1 of the first port, with five integer
// places.
std::unique_ptr<CHistoryDataNode> MakeItem(const char* name, int dataType = kSignedWord, int address = 100,
                                           int station = 1, int port = 0) {
  auto node = std::make_unique<CHistoryDataNode>();
  node->SetName(name);
  tagHistoryDataNode& info = node->Info();
  info.dataType = dataType;
  info.addressType = D;
  info.address = address;
  info.station = station;
  info.port = port;
  info.integerPlaces = 5;
  return node;
}

std::vector<int> Ids(const CHistoryDataMG& table) {
  std::vector<int> ids;
  for (int i = 0; i < table.GetCount(); ++i) ids.push_back(table.GetNodeAt(i)->Info().nodeId);
  return ids;
}

std::vector<int> Numbers(const CHistoryDataMG& table) {
  std::vector<int> numbers;
  for (int i = 0; i < table.GetCount(); ++i) numbers.push_back(table.GetNodeAt(i)->Info().number);
  return numbers;
}

std::vector<std::string> Names(const CHistoryDataMG& table) {
  std::vector<std::string> names;
  for (int i = 0; i < table.GetCount(); ++i) names.push_back(table.GetNodeAt(i)->GetName());
  return names;
}

// The environment is a member, so it exists before the constructor body sets the clock and is
// destroyed only after the destructor body has restored clock and version.
class HistoryTable : public ::testing::Test {
 protected:
  HistoryTable() { platform::SetManualClock(1000, 1700000000); }
  ~HistoryTable() override {
    platform::UseSystemClock();
    CGlobalAttributes::GetInstance().SetProjectVersion(device_test::kCurrentVersion);
  }

  // A table of items a, b, c as a file of the given version stores them, each item with the
  // given stored id and the counter as given.
  static Bytes Stored(std::vector<int> ids, DWORD counter) {
    // Saves a normal table and patches the bytes. Behind the 4-byte header come items of 64 bytes
    // with the id in their last four, then interval, list id and counter. With three items the ids
    // are at 64, 128 and 192 and the counter at 4 + 192 + 8 = 204.
    CHistoryDataMG table;
    for (std::size_t i = 0; i < ids.size(); ++i) table.AppendNode(MakeItem(std::string(1, char('a' + i)).c_str()));
    Bytes bytes = SaveBytes(table);
    for (std::size_t i = 0; i < ids.size(); ++i) PutI32(bytes, 4 + 64 * i + 60, ids[i]);
    PutI32(bytes, 4 + 64 * ids.size() + 8, static_cast<INT>(counter));
    return bytes;
  }

  device_test::CDeviceTestEnvironment m_environment;
};

}  // namespace

TEST_F(HistoryTable, EmptyTableGoldenBytes) {
  CHistoryDataMG table;
  // Magic 0x5A9A and count 0 as 16-bit values, the default interval 0x258 = 600, the list id drawn
  // at tick 1000 and the id counter. Reserved zero bytes fill the record up to 44.
  Bytes expected = {0x9A, 0x5A, 0x00, 0x00, 0x58, 0x02, 0x00, 0x00, 0x1D, 0x20, 0xE8, 0x0C, 0, 0, 0, 0};
  expected.resize(44, 0);
  EXPECT_EQ(SaveBytes(table), expected);
  EXPECT_EQ(table.GetListId(), kListIdAt1000);
}

TEST_F(HistoryTable, PopulatedTablesRoundTripInEveryVersion) {
  CHistoryDataMG table;
  table.AppendNode(MakeItem("Temperature", kFloat));
  // A name of non-ASCII bytes has to come back unchanged. The address 017 is an octal literal, 15.
  table.AppendNode(MakeItem("\xCE\xC2\xB6\xC8", kBit, 017));
  table.GetNodeAt(1)->Info().flags = tagHistoryDataNode::kNotExported;
  table.GetNodeAt(1)->Info().decimalPlaces = 2;
  table.SetInterval(3);
  Bytes saved = SaveBytes(table);
  ASSERT_EQ(saved.size(), 44u + 2 * 64);
  // The record has 172 bytes, and its reserved part starts at 4 + 128 + 12 = 144. Index 152 is
  // therefore inside it.
  saved[saved.size() - 20] = 0x5C;  // reserved bytes travel unchanged

  CHistoryDataMG loaded;
  ASSERT_EQ(LoadBytes(loaded, saved), static_cast<int>(saved.size()));
  EXPECT_EQ(SaveBytes(loaded), saved);
  EXPECT_EQ(loaded.GetListId(), table.GetListId());
  EXPECT_EQ(loaded.GetNextNodeId(), 2u);

  // A file before 2.12 holds items and interval only; what follows is not read.
  CGlobalAttributes::GetInstance().SetProjectVersion(2.11);
  // The next table is made at tick 1001. Its list id then proves that the one in the file, drawn
  // at 1000, was not taken over.
  platform::AdvanceManualClock(1);
  CHistoryDataMG older;
  // Header, two items and the interval: 136 of the 172 bytes count as read.
  ASSERT_EQ(LoadBytes(older, saved), static_cast<int>(4 + 2 * 64 + 4));
  EXPECT_EQ(older.GetListId(), kListIdAt1001);
  EXPECT_EQ(older.GetInterval(), 3u);
  // Saving writes the full layout again, with the new list id and counter, so the bytes can be
  // loaded under the current version.
  const Bytes resaved = SaveBytes(older);
  CGlobalAttributes::GetInstance().SetProjectVersion(device_test::kCurrentVersion);
  CHistoryDataMG again;
  ASSERT_EQ(LoadBytes(again, resaved), static_cast<int>(resaved.size()));
  EXPECT_EQ(SaveBytes(again), resaved);
  EXPECT_EQ(Names(again), (std::vector<std::string>{"Temperature", "\xCE\xC2\xB6\xC8"}));
}

TEST_F(HistoryTable, NodeIdsAfterLoading) {
  struct Case {
    const char* what;
    double version;
    std::vector<int> storedIds;
    DWORD storedCounter;
    std::vector<int> ids;
    DWORD counter;
  };
  // From 2.12 on a stored counter other than 0 is trusted, and 0 with items present means the ids
  // are given anew from 0. Before 2.12 the stored 12 is not read; the ids stay and the counter
  // becomes the highest plus one, 9 + 1 = 10. A negative id doesn't count, so -5 and 3 give 4.
  // 0x7FFFFFFF has no successor in an int, and the expected counter is 1.
  const Case cases[] = {
      {"counter kept", 4.87, {4, 9, 2}, 12, {4, 9, 2}, 12},
      {"no counter: ids given in order", 4.87, {4, 9, 2}, 0, {0, 1, 2}, 3},
      {"before 2.12: counter raised past the ids", 2.11, {4, 9, 2}, 12, {4, 9, 2}, 10},
      {"before 2.12: ids out of range ignored", 2.11, {-5, 3}, 0, {-5, 3}, 4},
      {"before 2.12: the highest id wraps", 2.10, {0x7FFFFFFF}, 0, {0x7FFFFFFF}, 1},
      {"before 2.12, empty", 2.11, {}, 7, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes bytes = Stored(c.storedIds, c.storedCounter);
    CGlobalAttributes::GetInstance().SetProjectVersion(c.version);
    CHistoryDataMG table;
    EXPECT_GT(LoadBytes(table, bytes), 0);
    EXPECT_EQ(Ids(table), c.ids);
    EXPECT_EQ(table.GetNextNodeId(), c.counter);
  }

  // A record cut inside its items has no counter either.
  CGlobalAttributes::GetInstance().SetProjectVersion(device_test::kCurrentVersion);
  CHistoryDataMG cut;
  // 78 bytes hold the header, one whole item and ten bytes of the second. The whole item stays
  // with its id 3, and the counter follows from it as 4 because the stored one is out of reach.
  EXPECT_EQ(LoadBytes(cut, Cut(Stored({3, 5}, 0), 4 + 64 + 10)), 4 + 64);
  EXPECT_EQ(Ids(cut), std::vector<int>{3});
  EXPECT_EQ(cut.GetNextNodeId(), 4u);

  // After an older file, new items never repeat an id in use.
  CGlobalAttributes::GetInstance().SetProjectVersion(2.11);
  CHistoryDataMG older;
  ASSERT_GT(LoadBytes(older, Stored({0, 1, 5}, 0)), 0);
  older.AppendNode(MakeItem("new"));
  // A copy gets an id of its own, here 7, and not the 0 of its source.
  older.CopyNode(0, TRUE);
  EXPECT_EQ(Ids(older), (std::vector<int>{0, 1, 5, 6, 7}));
}

TEST_F(HistoryTable, StructuralChangesNumberItemsAndDrawListIds) {
  CHistoryDataMG table;
  table.AppendNode(MakeItem("a"));
  table.AppendNode(MakeItem("b"));
  EXPECT_EQ(Ids(table), (std::vector<int>{0, 1}));

  struct Case {
    const char* what;
    void (*change)(CHistoryDataMG&);
    std::vector<std::string> names;
    std::vector<int> ids;
    bool newListId;
  };
  // The ids show that an item keeps its id when others move around it, while the new item gets the
  // next free one, 2. A position past the end appends on insert and adds nothing on copy. The copy
  // still draws a new list id, whereas a refused removal leaves the list id alone.
  const Case cases[] = {
      {"insert at the head", [](CHistoryDataMG& t) { t.InsertNode(MakeItem("n"), 0); }, {"n", "a", "b"}, {2, 0, 1},
       true},
      {"insert past the end", [](CHistoryDataMG& t) { t.InsertNode(MakeItem("n"), 5); }, {"a", "b", "n"}, {0, 1, 2},
       true},
      {"copy after the source", [](CHistoryDataMG& t) { t.CopyNode(0, FALSE); }, {"a", "a", "b"}, {0, 2, 1}, true},
      {"copy to the end", [](CHistoryDataMG& t) { t.CopyNode(0, TRUE); }, {"a", "b", "a"}, {0, 1, 2}, true},
      {"copy past the end", [](CHistoryDataMG& t) { t.CopyNode(2, TRUE); }, {"a", "b"}, {0, 1}, true},
      {"remove", [](CHistoryDataMG& t) { EXPECT_TRUE(t.RemoveNodeAt(0)); }, {"b"}, {1}, true},
      {"remove past the end", [](CHistoryDataMG& t) { EXPECT_FALSE(t.RemoveNodeAt(2)); }, {"a", "b"}, {0, 1}, false},
  };
  // The starting bytes carry the list id of tick 1000, so a change that draws none still shows
  // that value.
  const Bytes start = SaveBytes(table);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CHistoryDataMG changed;
    ASSERT_GT(LoadBytes(changed, start), 0);
    // The clock stands at 1002 only during the change. A list id drawn in that step can't be
    // mistaken for the loaded one or for that of the next case's table.
    platform::SetManualClock(1002, 1700000000);
    c.change(changed);
    platform::SetManualClock(1000, 1700000000);
    EXPECT_EQ(Names(changed), c.names);
    EXPECT_EQ(Ids(changed), c.ids);
    std::vector<int> numbers;
    for (int i = 1; i <= changed.GetCount(); ++i) numbers.push_back(i);
    // Numbers are positions counted from 1 and are renewed after a change, unlike the ids.
    EXPECT_EQ(Numbers(changed), numbers);
    EXPECT_EQ(changed.GetListId(), c.newListId ? kListIdAt1002 : kListIdAt1000);
    // Both 16-bit halves of a list id have their top bit clear.
    EXPECT_EQ(changed.GetListId() & 0x80008000u, 0u);
  }
}

TEST_F(HistoryTable, ShortAndDamagedRecordsReadUpToTheDamage) {
  CHistoryDataMG source;
  source.AppendNode(MakeItem("a"));
  source.AppendNode(MakeItem("b"));
  source.SetInterval(30);
  const Bytes full = SaveBytes(source);
  const std::size_t trailer = 4 + 2 * 64;
  Bytes overCount = full;
  // The count claims nine items while the record ends after two, so the loader has to stop at the
  // data and not at the count.
  PutU16(overCount, 2, 9);
  overCount.resize(trailer);

  struct Case {
    const char* what;
    Bytes bytes;
    int used;
    int items;
    DWORD interval;
    DWORD listId;
    DWORD counter;
  };
  const DWORD kept = kListIdAt1000;  // the list id the receiving table was made with
  // The return value covers whole fields only: a cut at 132 + 10 leaves the counter half present
  // and gives 140. A bad magic or a missing count leaves the table untouched with its three items.
  // Once items have been read they replace the old ones, even when the rest is missing. Without a
  // readable counter the table's own 3 stays, as it is already past the ids 0 and 1; a readable
  // one replaces it with 2.
  const Case cases[] = {
      {"whole", full, static_cast<int>(full.size()), 2, 30, kListIdAt1000, 2},
      {"wrong magic", Bytes{0x9B, 0x5A, 0, 0}, 0, 3, 600, kept, 3},
      {"magic without count", Bytes{0x9A, 0x5A, 1}, 0, 3, 600, kept, 3},
      {"count beyond the records", overCount, static_cast<int>(trailer), 2, 600, kept, 3},
      {"cut inside an item", Cut(full, 100), 68, 1, 600, kept, 3},
      {"ends after the items", Cut(full, trailer), static_cast<int>(trailer), 2, 600, kept, 3},
      {"cut inside the interval", Cut(full, trailer + 2), static_cast<int>(trailer), 2, 600, kept, 3},
      {"cut inside the counter", Cut(full, trailer + 10), static_cast<int>(trailer + 8), 2, 30, kListIdAt1000, 3},
      {"cut inside the reserved blocks", Cut(full, trailer + 20), static_cast<int>(trailer + 12), 2, 30,
       kListIdAt1000, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CHistoryDataMG table;
    // Three items put the counter at 3, above the 2 in the file, so the counter shows whether the
    // stored value was read.
    for (const char* name : {"x", "y", "z"}) table.AppendNode(MakeItem(name));
    EXPECT_EQ(LoadBytes(table, c.bytes), c.used);
    EXPECT_EQ(table.GetCount(), c.items);
    EXPECT_EQ(table.GetInterval(), c.interval);
    EXPECT_EQ(table.GetListId(), c.listId);
    EXPECT_EQ(table.GetNextNodeId(), c.counter);
  }
}

TEST_F(HistoryTable, NodeRecordNeverReportsMoreThanItRead) {
  CHistoryDataNode source;
  source.Info().nodeId = 77;
  Bytes record(64);
  ASSERT_EQ(source.Save(nullptr, 0), 64);
  // One byte short of the record: nothing is reported as written.
  EXPECT_EQ(source.Save(record.data(), 63), 0);
  ASSERT_EQ(source.Save(record.data(), 64), 64);
  // The name field starts at offset 4. Filled to its end it has no terminator, and loading must
  // cut it to 27 characters to make room for one.
  std::memset(record.data() + 4, 'z', 28);  // a name that fills its field to the end

  CHistoryDataNode node;
  EXPECT_EQ(node.Load(record.data(), 63), 0);
  // A refused load leaves the id at its default instead of taking over part of the record.
  EXPECT_EQ(node.Info().nodeId, 0);
  ASSERT_EQ(node.Load(record.data(), 64), 64);
  EXPECT_EQ(node.Info().nodeId, 77);
  EXPECT_EQ(std::string(node.GetName()), std::string(27, 'z'));

  node.SetName("a name far longer than the field");
  EXPECT_EQ(std::string(node.GetName()), "a name far longer than the ");
  node.SetName("short");
  // Index 5 is the terminator of "short". Index 6 still held a character of the long name before,
  // so it tells whether the rest was cleared.
  EXPECT_EQ(node.Info().name[6], '\0');  // the rest of the field is cleared
  EXPECT_STREQ(node.Clone()->GetName(), "short");
}

TEST_F(HistoryTable, SampleValuePreviews) {
  struct Case {
    int dataType;
    int integerPlaces;
    int decimalPlaces;
    const char* text;
    int hasDecimals;
  };
  // The digits 1 to 9 and 0 repeat, and the decimals carry on where the integer places stop: 3 and
  // 2 places give 123.45. Signed and float types get a minus; bits and unsigned types don't. No
  // integer places, or a negative number of them, print as 0. The digits end at 20 in all, so 12
  // and 9 places show only eight decimals.
  const Case cases[] = {
      {kUnsignedWord, 5, 0, "12345", 0},
      {kFloat, 3, 2, "-123.45", 1},
      {kUnsignedWord, 0, 2, "0.12", 1},
      {kBit, 1, 0, "1", 0},
      {kSignedDouble, 10, 0, "-1234567890", 0},
      {kUnsignedDouble, 0, 0, "0", 0},
      {kSignedWord, 12, 9, "-123456789012.34567890", 1},
      {kUnsignedWord, 40, 0, "12345678901234567890", 0},
      {kUnsignedWord, -3, -1, "0", 0},
  };
  for (const Case& c : cases) {
    tagHistoryDataNode record;
    record.dataType = c.dataType;
    record.integerPlaces = c.integerPlaces;
    record.decimalPlaces = c.decimalPlaces;
    CString text;
    // Neither 0 nor 1, so the function has to write the flag in both cases.
    int hasDecimals = -1;
    CHistoryDataMG::FormatSampleValue(record, text, &hasDecimals);
    EXPECT_STREQ(text, c.text);
    EXPECT_EQ(hasDecimals, c.hasDecimals) << c.text;
  }
  // The data type names, "Float " with its blank as the dialogs compare it.
  EXPECT_STREQ(CLanguage::GetInstance().LoadText(6602), "Signed Word");
  EXPECT_STREQ(CLanguage::GetInstance().LoadText(6606), "Float ");
}

TEST_F(HistoryTable, AddressTexts) {
  CDeviceBase device;
  device.SetPLC(0, CPLCCollection::GetInstance().CreatePLC(kFX2N));
  struct Case {
    int port;
    int dataType;
    int addressType;
    int address;
    const CDeviceBase* device;
    const char* text;
  };
  // The COM number is the port plus one. X addresses print in octal, so 8 becomes X10, while M and
  // D stay decimal. Without a device, or with a port that has no PLC, the text ends after the @.
  // For port 0x7FFFFFFF the plus one wraps to -2147483648, which is printed as it is.
  const Case cases[] = {
      {0, kSignedWord, D, 100, &device, "COM1:1@D100"},
      {0, kBit, X, 8, &device, "COM1:1@X10"},
      {0, kBit, M, 8, &device, "COM1:1@M8"},
      {2, kSignedWord, D, 100, &device, "COM3:1@"},
      {0, kSignedWord, D, 100, nullptr, "COM1:1@"},
      {0x7FFFFFFF, kSignedWord, D, 100, &device, "COM-2147483648:1@"},  // a damaged port, no overflow
  };
  for (const Case& c : cases) {
    tagHistoryDataNode record;
    record.port = c.port;
    record.station = 1;
    record.dataType = c.dataType;
    record.addressType = c.addressType;
    record.address = c.address;
    CString text;
    CHistoryDataMG::FormatNodeAddress(record, text, c.device);
    EXPECT_STREQ(text, c.text);
  }
}

TEST_F(HistoryTable, LookupsByNodeId) {
  CHistoryDataMG table;
  table.AppendNode(MakeItem("a", kFloat));
  table.AppendNode(MakeItem("b"));
  int position = -1;
  ASSERT_NE(table.FindNodeIndex(1, &position), nullptr);
  EXPECT_EQ(position, 1);
  EXPECT_EQ(table.FindNode(0), table.GetNodeAt(0));
  EXPECT_EQ(table.FindNode(2), nullptr);
  EXPECT_EQ(table.GetNodeAt(2), nullptr);

  CString name = "kept";
  CString sample = "kept";
  int hasDecimals = 7;
  // No item has the id 5. The outputs must keep their earlier values, so a caller has to set them
  // before the call.
  table.GetNodeName(5, name);
  table.GetSampleText(5, sample, &hasDecimals);
  EXPECT_STREQ(name, "kept");
  EXPECT_STREQ(sample, "kept");
  EXPECT_EQ(hasDecimals, 7);
  table.GetNodeName(0, name);
  table.GetSampleText(0, sample, &hasDecimals);
  EXPECT_STREQ(name, "a");
  // The item is a float with five integer places and no decimals, hence a sign but no point.
  EXPECT_STREQ(sample, "-12345");
  EXPECT_EQ(hasDecimals, 0);
}

TEST_F(HistoryTable, CheckStationsAndConversionAgainstTheDevice) {
  CDeviceBase device;
  device.SetPLC(0, CPLCCollection::GetInstance().CreatePLC(kFX2N));
  CHistoryDataMG table;
  table.AppendNode(MakeItem("ok", kSignedWord, 100));
  table.AppendNode(MakeItem("range", kSignedWord, 8512));  // past the FX2N's D range
  table.AppendNode(MakeItem("coil", kBit, 40000));

  CCompileError errors;
  // Without a device there is nothing to check against, and the result is 1, as for a table in
  // order.
  EXPECT_EQ(table.Check(static_cast<const CDeviceBase*>(nullptr), &errors), 1);
  EXPECT_EQ(table.Check(&device, &errors), 0);
  // Two items hold addresses far too large, 8512 and 40000, yet one error is recorded. Its value 2
  // is the item's number counted from 1, which is "range" at index 1.
  ASSERT_EQ(errors.GetCount(), 1);
  POSITION position = errors.GetHeadPosition();
  const tagCompileErrorEntry* entry = errors.GetNext(position);
  EXPECT_EQ(entry->code, 120);
  EXPECT_EQ(entry->value, 2);
  table.GetNodeAt(1)->Info().address = 7;
  table.GetNodeAt(2)->Info().address = 8;
  // The error list is optional; a null one still gives the result.
  EXPECT_EQ(table.Check(&device, nullptr), 1);

  int station = -1;
  // The station is written in both cases: the common one when all items agree, otherwise the
  // differing one.
  EXPECT_EQ(table.HasOtherStation(&station), 0);
  EXPECT_EQ(station, 1);
  table.AppendNode(MakeItem("other", kSignedWord, 0, 4));
  EXPECT_EQ(table.HasOtherStation(&station), 1);
  EXPECT_EQ(station, 4);

  // The addresses were made for the first PLC. The conversion rewrites them in place for the one
  // now set, D100 becoming 16584.
  device.SetPLC(0, CPLCCollection::GetInstance().CreatePLC(kModbus));
  table.GetNodeAt(3)->Info().port = 3;  // a port without PLC: skipped
  table.ConvertAddresses(&device);
  EXPECT_EQ(table.GetNodeAt(0)->Info().address, 16584);
  EXPECT_EQ(table.GetNodeAt(3)->Info().address, 0);
}

TEST(HistoryData, SavingReportsItemNamesToTheStringTable) {
  CUnicodeStringMG& strings = CUnicodeStringMG::GetInstance();
  // The string table is a singleton shared with other tests, so it is emptied before and after
  // this one.
  strings.RemoveAll();
  strings.ClearUsedMarks();
  CString name;
  ASSERT_NE(strings.EncodeText(u"\uAC00\uAC01", name, FALSE), 0);  // not in the code page: an index marker
  DWORD id = 0;
  ASSERT_TRUE(CUnicodeStringMG::ParseIndexMarker(name, id));
  // Encoding a text doesn't mark its id as used. The mark seen after the save can therefore only
  // come from saving the table.
  EXPECT_FALSE(strings.IsIdUsed(id));

  CHistoryDataMG table;
  table.AppendNode(MakeItem(name));
  EXPECT_GT(table.Save(nullptr, 0), 0);  // the size query reports the names as well
  EXPECT_TRUE(strings.IsIdUsed(id));
  strings.RemoveAll();
  strings.ClearUsedMarks();
}
