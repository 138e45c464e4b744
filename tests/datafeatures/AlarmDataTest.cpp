/*
 * Exercises the alarm table from its stored bytes up to its checks against a device. The tests
 * build tables mainly through MakeAlarm, then save, load, change or query them. One stored form
 * underlies the byte offsets used here: a magic word and a 16-bit count, 360 bytes per alarm, then
 * backlight, history size, font name length, font name and font size. The defaults and the screen
 * metrics are singletons that outlive a test, so the tests that change them put the old value
 * back.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "datafeatures/AlarmDataMG.h"
#include "datafeatures/AlarmDataNode.h"
#include "datafeatures/support/DataTestBytes.h"
#include "devices/DeviceBase.h"
#include "devices/compiler/CompileError.h"
#include "devices/plc/PLCBase.h"
#include "devices/plc/PLCCollection.h"
#include "devices/support/DeviceTestEnvironment.h"
#include "foundation/common/ParametersBase.h"
#include "project/DefaultAttributes.h"

namespace {

using namespace data_test;

// FX2N: registers D, T, C; coils X, Y, T, C, S, M (X and Y octal).
constexpr int kFX2N = 2001;
// Protocol number handed to CreatePLC, used as the model that replaces the FX2N in the conversion
// test.
constexpr int kModbus = 9000;
// Positions in the type lists. The FX2N's own registers take 0 to 2, so $W is the first type after
// them. D and X are both 0: the alarm's data type decides whether the register list or the coil
// list is meant.
enum { D = 0, $W = 3 };
enum { X = 0, M = 5 };

// What a test leaves out gives an alarm without text on station 1 of port 0. The number is not set
// here, because the table assigns it when the alarm is added.
std::unique_ptr<CAlarmDataNode> MakeAlarm(int type, int dataType, int addressType, int address, const char* text = "",
                                          int station = 1, int port = 0) {
  auto node = std::make_unique<CAlarmDataNode>();
  tagAlarmInfoNode& info = node->Info();
  info.type = type;
  info.dataType = dataType;
  info.addressType = addressType;
  info.address = address;
  info.station = station;
  info.port = port;
  node->SetText(text);
  return node;
}

// Reads the stored numbers in position order, so a result such as {3, 1, 7} shows that numbers and
// positions differ.
std::vector<int> Numbers(const CAlarmDataMG& table) {
  std::vector<int> numbers;
  for (int i = 0; i < table.GetCount(); ++i) numbers.push_back(table.GetNodeAt(i)->Info().number);
  return numbers;
}

// The alarms' types, which the tests use to tell alarms apart.
std::vector<int> Types(const CAlarmDataMG& table) {
  std::vector<int> types;
  for (int i = 0; i < table.GetCount(); ++i) types.push_back(table.GetNodeAt(i)->Info().type);
  return types;
}

// GoogleTest builds a new fixture for every test, so each one starts with its own device
// environment.
class AlarmTable : public ::testing::Test {
 protected:
  // Three alarms whose stored numbers are not their positions, as a file may hold them.
  Bytes ShuffledNumbers() {
    CAlarmDataMG table;
    for (int type : {10, 20, 30}) table.AppendNode(MakeAlarm(type, 1, D, 100, "x"));
    Bytes bytes = SaveBytes(table);
    // The number is the first field of a record, and the records start after the 4-byte header, so
    // the three numbers lie at offsets 4, 364 and 724.
    PutI32(bytes, 4, 3);
    PutI32(bytes, 4 + 360, 1);
    PutI32(bytes, 4 + 720, 7);
    return bytes;
  }

  device_test::CDeviceTestEnvironment m_environment;
};

}  // namespace

TEST_F(AlarmTable, EmptyTableGoldenBytesAndDefaults) {
  CAlarmDataMG table;
  table.SetFont("Arial", 14);
  // In order: the magic, a count of 0, backlight 1, history 0x270F = 9999, name length 5, the name
  // without a terminating zero, and size 0x0E = 14. The numbers are little-endian.
  const Bytes expected = {0x55, 0x5A, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x0F, 0x27, 0x00, 0x00,
                          0x05, 0x00, 'A',  'r',  'i',  'a',  'l',  0x0E, 0x00, 0x00, 0x00};
  EXPECT_EQ(SaveBytes(table), expected);

  CDefaultAttributes& defaults = CDefaultAttributes::GetInstance();
  const CString defaultName = defaults.GetFontName();
  // A new table takes its font name from the defaults while it is constructed. Putting the old
  // default back before GetFont shows that the table holds its own copy.
  defaults.SetFontName("Tahoma");
  CAlarmDataMG fresh;
  defaults.SetFontName(defaultName);
  CString name;
  int size = -1;
  fresh.GetFont(name, &size);
  EXPECT_STREQ(name, "Tahoma");
  EXPECT_EQ(size, CDefaultAttributes::GetInstance().GetFontSize());
  EXPECT_EQ(fresh.GetBacklightOnAlarm(), 1);
  EXPECT_EQ(fresh.GetHistorySize(), 9999);
}

TEST_F(AlarmTable, PopulatedTableRoundTripsAndKeepsStoredNumbers) {
  CAlarmDataMG table;
  table.AppendNode(MakeAlarm(3, 0, X, 017, "Motor overload"));
  table.AppendNode(MakeAlarm(255, 5, D, 200, "\xB1\xA8\xBE\xAF", 2, 1));  // a Chinese text
  // The extra fields have to be filled before the move into the table, which leaves this pointer
  // empty.
  auto third = MakeAlarm(7, 2, $W, 8191, "");
  third->Info().priority = 3;
  third->Info().printSetting = 4;
  third->Info().reserved[1] = 0xAB;  // bytes no one writes still travel
  third->Info().condition = 5;
  std::memcpy(third->Info().triggerValue, "\x01\x02\x03\x04", 4);
  table.AppendNode(std::move(third));
  table.SetBacklightOnAlarm(0);
  table.SetHistorySize(500);
  table.SetFont("\xCB\xCE\xCC\xE5", 16);

  const Bytes saved = SaveBytes(table);
  // The 18 bytes are the header (4), backlight (4), history (4), name length (2) and a name of 4
  // bytes; the last 4 are the font size.
  ASSERT_EQ(saved.size(), 18u + 3 * 360 + 4);
  CAlarmDataMG loaded;
  ASSERT_EQ(LoadBytes(loaded, saved), static_cast<int>(saved.size()));
  // Comparing a second save with the first also covers fields without a check of their own, such
  // as the reserved bytes and the trigger value.
  EXPECT_EQ(SaveBytes(loaded), saved);
  EXPECT_EQ(loaded.GetHistorySize(), 500);

  const Bytes shuffled = ShuffledNumbers();
  CAlarmDataMG renumbered;
  ASSERT_EQ(LoadBytes(renumbered, shuffled), static_cast<int>(shuffled.size()));
  // Loading must not renumber: 3, 1, 7 come back as stored, and only because of that can the next
  // save give the same bytes.
  EXPECT_EQ(Numbers(renumbered), (std::vector<int>{3, 1, 7}));
  EXPECT_EQ(SaveBytes(renumbered), shuffled);
}

TEST_F(AlarmTable, ShortAndDamagedRecordsReadUpToTheDamage) {
  CAlarmDataMG source;
  source.AppendNode(MakeAlarm(1, 1, D, 1, "a"));
  source.AppendNode(MakeAlarm(2, 1, D, 2, "b"));
  source.SetBacklightOnAlarm(0);
  source.SetHistorySize(77);
  source.SetFont("Arial", 20);
  const Bytes full = SaveBytes(source);
  // Offset of the first byte after the two alarms. Counted from here, backlight is at 0, history
  // at 4, the name length at 8 and the name at 10.
  const std::size_t settings = 4 + 2 * 360;

  Bytes longName = full;  // a 600-byte name: cut to the field, the size still found after it
  PutU16(longName, settings + 8, 600);
  // Takes out "Arial" but leaves the last 4 bytes, the font size, so the 600 letters land between
  // length and size. The end is asked for again after the erase, because that call invalidates the
  // old iterators.
  longName.erase(longName.begin() + static_cast<long>(settings + 10), longName.end() - 4);
  longName.insert(longName.end() - 4, 600, 'n');
  Bytes zeroInName = full;
  // Zeroes the third letter of "Arial": the name then reads "Ar", while all five bytes still count
  // as used.
  zeroInName[settings + 12] = 0;
  Bytes noName = Cut(full, settings + 10);
  PutU16(noName, settings + 8, 0);
  AppendU32(noName, 33);
  // Announces 5 alarms but holds only 2.
  Bytes overCount = Cut(full, settings);
  PutU16(overCount, 2, 5);

  // The used field is what Load returns, the bytes it consumed. A cut at 400 gives 364: the header
  // and one alarm, since the 36 bytes left over are no whole record. The fields after it give the
  // table's state, where a setting that was not reached keeps its earlier value.
  struct Case {
    const char* what;
    Bytes bytes;
    int used;
    int alarms;
    int backlight;
    int history;
    std::string name;
    int fontSize;
  };
  const Case cases[] = {
      {"whole", full, static_cast<int>(full.size()), 2, 0, 77, "Arial", 20},
      {"wrong magic", Bytes{0x56, 0x5A, 0, 0}, 0, 9, 1, 9999, "Old", 9},
      {"magic without count", Bytes{0x55, 0x5A, 0}, 0, 9, 1, 9999, "Old", 9},
      {"count beyond the records", overCount, static_cast<int>(settings), 2, 1, 9999, "Old", 9},
      {"cut inside an alarm", Cut(full, 400), 364, 1, 1, 9999, "Old", 9},
      {"ends after the alarms", Cut(full, settings), static_cast<int>(settings), 2, 1, 9999, "Old", 9},
      {"cut inside the flags", Cut(full, settings + 6), static_cast<int>(settings + 4), 2, 0, 9999, "Old", 9},
      {"name length, no name", Cut(full, settings + 10), static_cast<int>(settings + 10), 2, 0, 77, "Old", 9},
      {"name longer than the data", Cut(full, settings + 13), static_cast<int>(settings + 13), 2, 0, 77, "Ari", 9},
      {"name of 600 bytes", longName, static_cast<int>(longName.size()), 2, 0, 77, std::string(511, 'n'), 20},
      {"name with a zero byte", zeroInName, static_cast<int>(full.size()), 2, 0, 77, "Ar", 20},
      {"no name keeps the name", noName, static_cast<int>(noName.size()), 2, 0, 77, "Old", 33},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CAlarmDataMG table;
    // The table is filled before loading so that each case shows what was replaced. With a bad
    // header the nine alarms stay; once the header is accepted they are gone, however few alarms
    // follow.
    for (int i = 0; i < 9; ++i) table.AppendNode(MakeAlarm(i, 1, D, i));
    table.SetFont("Old", 9);
    EXPECT_EQ(LoadBytes(table, c.bytes), c.used);
    EXPECT_EQ(table.GetCount(), c.alarms);
    EXPECT_EQ(table.GetBacklightOnAlarm(), c.backlight);
    EXPECT_EQ(table.GetHistorySize(), c.history);
    CString name;
    int size = 0;
    table.GetFont(name, &size);
    EXPECT_EQ(std::string(name.GetString()), c.name);
    EXPECT_EQ(size, c.fontSize);
  }
}

TEST_F(AlarmTable, NodeRecordNeverReportsMoreThanItRead) {
  CAlarmDataNode source;
  source.Info().type = 42;
  Bytes record(360);
  // A null buffer only asks for the size. With a real buffer one byte too small, Save returns 0
  // instead of a partial count.
  ASSERT_EQ(source.Save(nullptr, 0), 360);
  EXPECT_EQ(source.Save(record.data(), 359), 0);
  ASSERT_EQ(source.Save(record.data(), 360), 360);
  std::memset(record.data() + 40, 'z', 320);  // a text that fills its field to the end

  CAlarmDataNode node;
  EXPECT_EQ(node.Load(record.data(), 359), 0);
  // A refused record leaves the node as it was, so the type is still 0 and not 42.
  EXPECT_EQ(node.Info().type, 0);
  ASSERT_EQ(node.Load(record.data(), 360), 360);
  EXPECT_EQ(node.Info().type, 42);
  // The text field has 320 bytes and arrived without a terminating zero. Load has to end it
  // itself, which costs the last character.
  EXPECT_EQ(std::strlen(node.GetText()), 319u);

  // The temporary string is gone after this statement, so the node must hold a copy. Of the 400
  // letters 319 fit, plus the zero.
  node.SetText(std::string(400, 'q').c_str());
  EXPECT_EQ(std::string(node.GetText()), std::string(319, 'q'));
  EXPECT_EQ(node.Clone()->GetText(), std::string(319, 'q'));
}

TEST_F(AlarmTable, StructuralChangesRenumberByPosition) {
  // The change is a plain function pointer, so its lambdas cannot capture anything. Appending
  // keeps the stored numbers and goes on from 7 to 8; the other calls renumber from 1, even a copy
  // or removal that finds no alarm at its position.
  struct Case {
    const char* what;
    void (*change)(CAlarmDataMG&);
    std::vector<int> types;
    std::vector<int> numbers;
  };
  // Every case starts from alarms of types 10, 20, 30 stored as numbers 3, 1, 7.
  const Case cases[] = {
      {"append after number 7", [](CAlarmDataMG& t) { t.AppendNode(MakeAlarm(40, 1, D, 0)); }, {10, 20, 30, 40},
       {3, 1, 7, 8}},
      {"insert at the head", [](CAlarmDataMG& t) { t.InsertNode(MakeAlarm(40, 1, D, 0), 0); }, {40, 10, 20, 30},
       {1, 2, 3, 4}},
      {"insert before position 2", [](CAlarmDataMG& t) { t.InsertNode(MakeAlarm(40, 1, D, 0), 2); },
       {10, 20, 40, 30}, {1, 2, 3, 4}},
      {"insert past the end", [](CAlarmDataMG& t) { t.InsertNode(MakeAlarm(40, 1, D, 0), 9); }, {10, 20, 30, 40},
       {1, 2, 3, 4}},
      {"copy position 1 after itself", [](CAlarmDataMG& t) { t.CopyNode(1, FALSE); }, {10, 20, 20, 30},
       {1, 2, 3, 4}},
      {"copy position 0 to the end", [](CAlarmDataMG& t) { t.CopyNode(0, TRUE); }, {10, 20, 30, 10}, {1, 2, 3, 4}},
      {"copy past the end", [](CAlarmDataMG& t) { t.CopyNode(3, FALSE); }, {10, 20, 30}, {1, 2, 3}},
      {"remove position 2", [](CAlarmDataMG& t) { EXPECT_TRUE(t.RemoveNodeAt(2)); }, {10, 20}, {1, 2}},
      {"remove position 0", [](CAlarmDataMG& t) { EXPECT_TRUE(t.RemoveNodeAt(0)); }, {20, 30}, {1, 2}},
      {"remove past the end", [](CAlarmDataMG& t) { EXPECT_FALSE(t.RemoveNodeAt(3)); }, {10, 20, 30}, {1, 2, 3}},
      {"remove a negative position", [](CAlarmDataMG& t) { EXPECT_FALSE(t.RemoveNodeAt(-1)); }, {10, 20, 30},
       {1, 2, 3}},
  };
  const Bytes shuffled = ShuffledNumbers();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CAlarmDataMG table;
    ASSERT_GT(LoadBytes(table, shuffled), 0);
    c.change(table);
    EXPECT_EQ(Types(table), c.types);
    EXPECT_EQ(Numbers(table), c.numbers);
  }

  CAlarmDataMG empty;
  empty.AppendNode(MakeAlarm(1, 1, D, 0));
  // An empty table has no number to go on from, so counting starts at 1.
  EXPECT_EQ(Numbers(empty), std::vector<int>{1});

  Bytes largest = shuffled;  // a damaged file's last number: the next one wraps, no overflow
  PutI32(largest, 4 + 720, 0x7FFFFFFF);
  CAlarmDataMG wrapping;
  ASSERT_GT(LoadBytes(wrapping, largest), 0);
  wrapping.AppendNode(MakeAlarm(1, 1, D, 0));
  // Adding 1 to 0x7FFFFFFF in 32 bits gives 0x80000000, which is INT_MIN.
  EXPECT_EQ(wrapping.GetNodeAt(3)->Info().number, INT_MIN);
}

TEST_F(AlarmTable, LookupsOfTheAlarmControls) {
  CAlarmDataMG table;
  table.AppendNode(MakeAlarm(3, 1, D, 0, ""));
  table.AppendNode(MakeAlarm(5, 1, D, 0, "five"));
  table.AppendNode(MakeAlarm(3, 1, D, 0, "three"));

  EXPECT_EQ(table.GetTextAt(0), nullptr);  // the alarm exists, its text is empty
  EXPECT_STREQ(table.GetTextAt(1), "five");
  EXPECT_EQ(table.GetTextAt(3), nullptr);
  EXPECT_EQ(table.GetTextAt(-1), nullptr);
  // Alarms 0 and 2 both have type 3, and the empty text of alarm 0 is passed over. In the wider
  // range the first alarm with a text wins, so "five" comes before "three".
  EXPECT_STREQ(table.FindTextInTypeRange(3, 3), "three");
  EXPECT_STREQ(table.FindTextInTypeRange(0, 9), "five");
  EXPECT_EQ(table.FindTextInTypeRange(6, 9), nullptr);
  // Takes a position and two inclusive type bounds. Position 3 does not exist, so even the range 0
  // to 255 gives false.
  EXPECT_TRUE(table.IsNodeInRange(0, 3, 3));
  EXPECT_FALSE(table.IsNodeInRange(1, 3, 4));
  EXPECT_FALSE(table.IsNodeInRange(3, 0, 255));

  table.SetFont("Arial", 14);
  CParametersBase& metrics = CParametersBase::GetInstance();
  const int saved = metrics.GetUIParam(2);
  CString name;
  float size = 0;
  // A value of 125 shrinks the font: 14 * 100 / 125 = 11.2.
  metrics.SetUIParam(2, 125);
  table.GetDisplayFont(name, &size);
  EXPECT_STREQ(name, "Arial");
  EXPECT_FLOAT_EQ(size, 11.2f);
  metrics.SetUIParam(2, 0);  // before the metrics exist the stored size is drawn as is
  table.GetDisplayFont(name, &size);
  EXPECT_FLOAT_EQ(size, 14.0f);
  metrics.SetUIParam(2, saved);
}

TEST_F(AlarmTable, CheckStationsAndConversionAgainstTheDevice) {
  CDeviceBase device;
  device.SetPLC(0, CPLCCollection::GetInstance().CreatePLC(kFX2N));
  CAlarmDataMG table;
  table.AppendNode(MakeAlarm(0, 0, X, 017));
  table.AppendNode(MakeAlarm(0, 1, D, 8512));  // past the FX2N's D range
  table.AppendNode(MakeAlarm(0, 0, M, 40000));  // also faulty, but not reported

  CCompileError errors;
  // Without a device the table passes and adds no entry, which the count of 1 after the next call
  // depends on.
  EXPECT_EQ(table.Check(static_cast<const CDeviceBase*>(nullptr), &errors), 1);
  EXPECT_EQ(table.Check(&device, &errors), 0);
  ASSERT_EQ(errors.GetCount(), 1);  // only the first faulty alarm
  POSITION position = errors.GetHeadPosition();
  const tagCompileErrorEntry* entry = errors.GetNext(position);
  EXPECT_EQ(entry->code, 110);
  // The value is the position counted from 1: the D alarm at index 1 is reported as 2.
  EXPECT_EQ(entry->value, 2);
  // Removing from the back keeps the other index valid.
  table.RemoveNodeAt(2);
  table.RemoveNodeAt(1);
  table.AppendNode(MakeAlarm(0, 1, $W, 8191));
  // With nothing to report, the error list may be null.
  EXPECT_EQ(table.Check(&device, nullptr), 1);

  // A file may bring a station no panel can keep: the compile stops at that alarm.
  for (const int station : {255, 256, 999, -1}) {
    SCOPED_TRACE(station);
    CAlarmDataMG byStation;
    byStation.AppendNode(MakeAlarm(0, 1, D, 100));
    byStation.AppendNode(MakeAlarm(0, 1, D, 100, "", station));
    CCompileError stationErrors;
    const bool kept = station >= 0 && station <= 255;
    EXPECT_EQ(byStation.Check(&device, &stationErrors), kept ? 1 : 0);
    ASSERT_EQ(stationErrors.GetCount(), kept ? 0 : 1);
    if (kept) continue;
    POSITION at = stationErrors.GetHeadPosition();
    const tagCompileErrorEntry* stationEntry = stationErrors.GetNext(at);
    EXPECT_EQ(stationEntry->code, CCompileError::kAlarmEntry);
    EXPECT_EQ(stationEntry->value, 2);
  }

  // A start value of -1 means no station is known yet, so the first alarm's station is adopted.
  // The result turns 1 at the first station that differs, and that one is handed back: {2, 3, 4}
  // from -1 adopts 2, meets 3 and never gets to 4. An empty table leaves the value alone.
  struct StationCase {
    std::vector<int> stations;
    int in;
    int result;
    int out;
  };
  const StationCase stations[] = {
      {{}, 4, 0, 4}, {{2, 2}, -1, 0, 2}, {{2, 3, 4}, -1, 1, 3}, {{2, 2}, 5, 1, 2}, {{5, 5}, 5, 0, 5},
  };
  for (const StationCase& c : stations) {
    CAlarmDataMG byStation;
    for (int station : c.stations) byStation.AppendNode(MakeAlarm(0, 1, D, 0, "", station));
    int station = c.in;
    EXPECT_EQ(byStation.HasOtherStation(&station), c.result);
    EXPECT_EQ(station, c.out);
  }

  device.SetPLC(0, CPLCCollection::GetInstance().CreatePLC(kModbus));  // FX2N becomes the replaced model
  CAlarmDataMG converted;
  converted.AppendNode(MakeAlarm(0, 1, D, 100));
  converted.AppendNode(MakeAlarm(0, 1, D, 100, "", 1, 3));  // a port without PLC: skipped
  converted.ConvertAddresses(&device);
  EXPECT_EQ(converted.GetNodeAt(0)->Info().addressType, 0);
  EXPECT_EQ(converted.GetNodeAt(0)->Info().address, 16584);
  EXPECT_EQ(converted.GetNodeAt(1)->Info().address, 100);
  device.SetPLCPreviousProtocolId(0, 0);  // nothing replaced: nothing to convert
  // Sets the converted address back by hand, so that an unwanted second conversion would show.
  converted.GetNodeAt(0)->Info().address = 100;
  converted.ConvertAddresses(&device);
  EXPECT_EQ(converted.GetNodeAt(0)->Info().address, 100);
}
