// The recipe tables: their stored records, the value table under variable changes, the id
// rules, the compile check and the address texts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "datafeatures/FormulaDataList.h"
#include "datafeatures/FormulaDataMG.h"
#include "datafeatures/FormulaDataNode.h"
#include "devices/compiler/CompileError.h"
#include "devices/plc/PLCAddressConvert.h"
#include "support/DataFeatureWorld.h"

using data_test::Bytes;
using data_test::SaveBytes;

namespace {

// The desktop runtime's generator, drawn by hand: the first draw is the high half.
DWORD ExpectedId(unsigned seed, int drawsBefore) {
  // Each draw yields 15 bits and an id takes two draws, so drawsBefore counts draws, not ids: the
  // second id after a seed is ExpectedId(seed, 2). The state relies on unsigned overflow wrapping.
  unsigned state = seed;
  auto draw = [&state] {
    state = state * 214013u + 2531011u;
    return (state >> 16) & 0x7FFF;
  };
  for (int i = 0; i < drawsBefore; ++i) draw();
  // The high half is drawn in its own statement because the two operands of | have no fixed order
  // of evaluation; drawn in one expression, the halves could swap.
  const DWORD high = draw();
  return (high << 16) | draw();
}

// Builds a variable on the heap for a list to take over: the tests pass it to AppendNode or
// InsertNode and never delete it. Number and id stay at the record's initial values, since the
// list assigns both when the node joins it.
CFormulaDataNode* Variable(DWORD dataType, double defaultValue, DWORD address = 100, const char* name = "v") {
  tagFormulaVariable record;
  record.dataType = dataType;
  record.defaultValue = defaultValue;
  record.address = address;
  std::strncpy(record.name, name, sizeof(record.name) - 1);
  return new CFormulaDataNode(record);
}

// Reads the value table flat, row after row: index = row × variable count + position. With two
// variables, index 3 is the second variable of the second row.
std::vector<double> Values(const CFormulaDataList& list) {
  std::vector<double> values;
  for (UINT i = 0; i < list.GetValueCount(); ++i) values.push_back(list.GetValue(i));
  return values;
}

// Collects the number field of each variable in list order. Tests use it to show that the list
// renumbers from 1 without gaps after an insert, a copy or a removal.
std::vector<DWORD> Numbers(const CFormulaDataList& list) {
  std::vector<DWORD> numbers;
  for (int i = 0; i < list.GetNodeCount(); ++i) numbers.push_back(list.GetNodeAt(i)->GetRecord().number);
  return numbers;
}

// A recipe of `count` Signed Word variables with defaults 1, 2, … and `rows` rows whose
// values are row × 10 + position.
void Fill(CFormulaDataList& list, int count, DWORD rows) {
  // The variables come first because SetValue needs an existing cell, and the table has rows ×
  // count cells only once both are set.
  for (int i = 0; i < count; ++i) list.AppendNode(Variable(kFormulaSignedWord, i + 1.0));
  list.SetRecipeCount(rows);
  // i / count is an integer division and gives the row. With two variables, index 5 is row 2,
  // position 1, so it holds 21. These values differ from most defaults, which lets a test tell a
  // stored cell from a padded one.
  for (UINT i = 0; i < rows * static_cast<UINT>(count); ++i) list.SetValue(i, (i / count) * 10.0 + i % count);
}

// The generator for list ids is shared by all lists in the process, so it is seeded anew before
// each test. Without that, the ids would depend on which tests ran earlier.
class FormulaData : public ::testing::Test {
 protected:
  void SetUp() override { CFormulaDataList::SeedListIds(7); }
};

}  // namespace

// Pins the stored bytes of an empty table, an empty recipe and a single variable. A failure here
// means that the file format changed, not just the behaviour in memory.
TEST_F(FormulaData, EmptyRecordsGolden) {
  CFormulaDataMG table;
  EXPECT_EQ(SaveBytes(table), (Bytes{0xAA, 0x55, 0x00, 0x00}));

  // Seeding has to come before the list is constructed, because the constructor already draws the
  // id that is compared below.
  CFormulaDataList::SeedListIds(1);
  CFormulaDataList list;
  list.SetName("A");
  // The record starts with a two-byte mark and a 24-byte name field padded with zeros, then a
  // 16-bit variable count at offset 26, which makes a 28-byte head.
  Bytes expected = {0xAA, 0x55, 'A'};
  expected.resize(2 + 24, 0);
  data_test::PutU16(expected, 0);
  data_test::PutU32(expected, ExpectedId(1, 0));
  // After the variables comes a 36-byte tail. Its first 4 bytes are the list id just written, so
  // 32 zero bytes remain: 28 + 36 = 64.
  expected.resize(expected.size() + 36 - 4, 0);
  EXPECT_EQ(SaveBytes(list), expected);
  EXPECT_EQ(expected.size(), 64u);

  tagFormulaVariable record;
  record.number = 1;
  record.color = 0x00FF00;
  record.defaultValue = 1.5;
  record.id = 9;
  CFormulaDataNode node(record);
  const Bytes bytes = SaveBytes(node);
  ASSERT_EQ(bytes.size(), 80u);
  EXPECT_EQ(bytes[0], 1);
  // The color starts at byte 56 in little-endian order, so 0x00FF00 puts its FF into byte 57.
  EXPECT_EQ(bytes[57], 0xFF);
  EXPECT_EQ(bytes[71], 0x3F);  // 1.5 as a double: 3FF8000000000000
  EXPECT_EQ(bytes[70], 0xF8);
  // The default value fills bytes 64 to 71 and the id follows at byte 72.
  EXPECT_EQ(bytes[72], 9);
}

// A table holding one recipe without variables is stored in full, yet loads as no recipe at all.
// Load still reports all 68 bytes as read, so a caller that goes on behind the section finds the
// right place.
TEST_F(FormulaData, OneEmptyRecipeLoadsAsAnEmptyTable) {
  CFormulaDataMG source;
  source.AddList(new CFormulaDataList);
  const Bytes stored = SaveBytes(source);
  ASSERT_EQ(stored.size(), 4u + 64u);

  CFormulaDataMG table;
  EXPECT_EQ(table.Load(stored.data(), static_cast<UINT>(stored.size())), 68);
  EXPECT_EQ(table.GetListCount(), 0);
  EXPECT_EQ(SaveBytes(table), (Bytes{0xAA, 0x55, 0x00, 0x00}));
}

// Saves two different recipes, alters bytes that carry no checked meaning, and expects load and
// save to return exactly the altered bytes. Loading therefore must not tidy up or validate what it
// reads.
TEST_F(FormulaData, RoundTripKeepsEveryField) {
  CFormulaDataMG table;
  auto* first = new CFormulaDataList;
  first->SetName("Speeds");
  Fill(*first, 2, 3);
  first->SetShownRange(2, 1);
  first->SetChosenIds({1, 0, 1});
  table.AddList(first);
  auto* second = new CFormulaDataList;
  second->SetName("Bits");
  second->AppendNode(Variable(kFormulaBit, 1.0));
  second->SetRecipeCount(2);
  table.AddList(second);

  const Bytes saved = SaveBytes(table);
  // Save with a null buffer only reports the size: head 28, two variables of 80, tail 36, six
  // values of 8 and three chosen ids of 4, together 284.
  EXPECT_EQ(first->Save(nullptr, 0), 28 + 160 + 36 + 48 + 12);
  ASSERT_EQ(saved.size(), 4u + (28 + 160 + 36 + 48 + 12) + (28 + 80 + 36 + 16));

  // Reserved bytes, names past their end and unknown data types are carried unchanged.
  Bytes damaged = saved;
  // The 4 skips the table head. The four bytes hit are byte 20 of the name field, behind the end
  // of "Speeds"; byte 60 of the first variable, between its color and its default; byte 36, its
  // data type; and byte 23 of the tail.
  damaged[4 + 2 + 20] = 'x';
  damaged[4 + 28 + 60] = 0x5A;
  damaged[4 + 28 + 36] = 9;
  damaged[4 + 28 + 160 + 20 + 3] = 0x77;
  CFormulaDataMG loaded;
  ASSERT_EQ(loaded.Load(damaged.data(), static_cast<UINT>(damaged.size())), static_cast<int>(damaged.size()));
  EXPECT_EQ(SaveBytes(loaded), damaged);

  // The lookup still succeeds although the name field now has an 'x' behind the terminator, so
  // names compare only up to their end.
  CFormulaDataList* speeds = loaded.FindListByName("Speeds");
  ASSERT_NE(speeds, nullptr);
  EXPECT_EQ(speeds->GetListId(), first->GetListId());
  // Variable ids count from 0, so two variables hold 0 and 1 and the stored counter is 2.
  EXPECT_EQ(speeds->GetNextVariableId(), 2u);
  EXPECT_EQ(speeds->GetRecipeCount(), 3u);
  EXPECT_EQ(speeds->GetShownStart(), 2);
  EXPECT_EQ(speeds->GetChosenIds(), (std::vector<DWORD>{1, 0, 1}));
  EXPECT_EQ(Values(*speeds), (std::vector<double>{0, 1, 10, 11, 20, 21}));
}

// 4 for the table, 28 for the head, 2 × 80 for the variables, 36 for the tail and 2 × 3 × 8 for
// the values make 276; without chosen ids nothing follows the values.
TEST_F(FormulaData, SizeOfTwoRegisterVariablesAndThreeRows) {
  CFormulaDataMG table;
  auto* list = new CFormulaDataList;
  Fill(*list, 2, 3);
  table.AddList(list);
  EXPECT_EQ(SaveBytes(table).size(), 276u);
}

// A record may end at several points behind its variables. What is there is used, and the rest is
// filled in: a fresh list id, ids for the variables, or default values for the rows.
TEST_F(FormulaData, ShorterRecordsOfOlderFilesLoad) {
  CFormulaDataList source;
  source.SetName("Old");
  Fill(source, 3, 2);
  Bytes full = SaveBytes(source);
  // An old file: no ids were given to the variables and the counter was never stored.
  for (int i = 0; i < 3; ++i) std::memset(full.data() + 28 + 80 * i + 72, 0, 4);
  // The tail starts at 28 + 240: list id at +0, next variable id at +4, recipe count at +8. Only
  // the counter is cleared here, so the list id can still be checked.
  std::memset(full.data() + 28 + 240 + 4, 0, 4);

  struct Case {
    std::size_t length;
    DWORD recipeCount;
    bool keepsStoredId;
  } cases[] = {
      {28 + 240, 0, false},                  // only the variables
      {28 + 240 + 4, 0, true},               // and the list id
      {28 + 240 + 12, 2, true},              // up to the recipe count: the values are padded
      {28 + 240 + 36 + 8 * 6, 2, true},      // all values, no chosen ids
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    CFormulaDataList list;
    // Taken before Load, because a record that ends before the list id must leave the id drawn by
    // the constructor in place.
    const DWORD freshId = list.GetListId();
    ASSERT_EQ(list.Load(full.data(), static_cast<UINT>(c.length)), static_cast<int>(c.length));
    EXPECT_EQ(list.GetListId(), c.keepsStoredId ? source.GetListId() : freshId);
    EXPECT_EQ(list.GetRecipeCount(), c.recipeCount);
    // All three stored ids are 0, which would make the variables indistinguishable. Load has to
    // number them 0, 1, 2 and move the counter on to 3.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(list.GetNodeAt(i)->GetRecord().id, static_cast<DWORD>(i));
    EXPECT_EQ(list.GetNextVariableId(), 3u);
    EXPECT_EQ(list.GetValueCount(), 3 * c.recipeCount);

    // What was loaded saves whole and loads back the same.
    const Bytes resaved = SaveBytes(list);
    CFormulaDataList again;
    ASSERT_EQ(again.Load(resaved.data(), static_cast<UINT>(resaved.size())), static_cast<int>(resaved.size()));
    EXPECT_EQ(SaveBytes(again), resaved);
  }
}

// Padding is done cell by cell with the default of that cell's own column, starting in the middle
// of a row if the stored values end there.
TEST_F(FormulaData, MissingValuesTakeEachVariablesDefault) {
  CFormulaDataList source;
  Fill(source, 3, 4);
  const Bytes full = SaveBytes(source);
  // The record ends inside the second row: the rest of the rows get the defaults 1, 2, 3.
  const std::size_t cut = 28 + 240 + 36 + 8 * 4 + 3;
  CFormulaDataList list;
  // Four whole values and 3 bytes of a fifth are present. The fragment is not used and not
  // counted, so the result is 3 less than the length passed in.
  ASSERT_EQ(list.Load(full.data(), static_cast<UINT>(cut)), static_cast<int>(cut - 3));
  EXPECT_EQ(list.GetRecipeCount(), 4u);
  // The second row keeps its stored 10 and continues with the defaults 2 and 3 of the second and
  // third variable; the last two rows are defaults throughout.
  EXPECT_EQ(Values(list), (std::vector<double>{0, 1, 2, 10, 2, 3, 1, 2, 3, 1, 2, 3}));
}

// Guards against a 16-bit cell count or index. 65,536 cells would become 0 and 1000 × 70 = 70,000
// would become 4,464, so the sizes and the last cell would no longer match.
TEST_F(FormulaData, ValueCountsAtAndAbove65536) {
  struct Case {
    DWORD rows;
    int variables;
  } cases[] = {{65535, 1}, {65536, 1}, {1000, 70}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    CFormulaDataList source;
    Fill(source, c.variables, c.rows);
    const Bytes saved = SaveBytes(source);
    ASSERT_EQ(saved.size(), 28u + 80u * c.variables + 36u + 8u * c.rows * c.variables);
    CFormulaDataList list;
    ASSERT_EQ(list.Load(saved.data(), static_cast<UINT>(saved.size())), static_cast<int>(saved.size()));
    // The last cell is the one that a truncated count would lose first.
    const UINT last = c.rows * static_cast<UINT>(c.variables) - 1;
    EXPECT_EQ(list.GetValue(last), source.GetValue(last));
    EXPECT_EQ(SaveBytes(list), saved);
  }
}

// Feeds records that are malformed, cut short or announce more than they hold. A bad mark or an
// incomplete head refuses the record and returns 0; counts that are too large are limited to what
// the bytes provide.
TEST_F(FormulaData, HostileRecords) {
  CFormulaDataList source;
  source.SetName("Keep");
  Fill(source, 2, 2);
  const Bytes good = SaveBytes(source);

  // A refused record leaves the recipe as it was.
  for (Bytes bad : {Bytes{0x55, 0xAA, 0, 0}, Bytes{0xAA}, Bytes{0xAA, 0x55, 'n'}}) {
    CFormulaDataList list;
    list.SetName("Mine");
    EXPECT_EQ(list.Load(bad.data(), static_cast<UINT>(bad.size())), 0);
    EXPECT_STREQ(list.GetName(), "Mine");
  }
  CFormulaDataList list;
  EXPECT_EQ(list.Load(nullptr, 100), 0);

  // More variables announced than the bytes hold: the whole ones are read, and nothing
  // after them is taken for the rest of the record.
  Bytes cut(good.begin(), good.begin() + 28 + 80 + 79);
  // Byte 26 is the low byte of the variable count. It says 5, but one whole variable and 79 bytes
  // of a second follow, so Load stops at 28 + 80 = 108 and leaves the recipe count at 0.
  cut[26] = 5;
  ASSERT_EQ(list.Load(cut.data(), static_cast<UINT>(cut.size())), 28 + 80);
  EXPECT_EQ(list.GetNodeCount(), 1);
  EXPECT_EQ(list.GetRecipeCount(), 0u);

  // A huge recipe count over a few bytes does not make the recipe ask for gigabytes: the
  // rows are filled only as far as the recipe pages reach.
  Bytes huge = good;
  huge.resize(28 + 160 + 36 + 8);
  // Offset 8 of the tail is the recipe count, here set to 0xFFFFFFFF with a single value behind
  // the tail. Padding to that count would need billions of cells.
  std::memset(huge.data() + 28 + 160 + 8, 0xFF, 4);
  ASSERT_EQ(list.Load(huge.data(), static_cast<UINT>(huge.size())), static_cast<int>(huge.size()));
  EXPECT_EQ(list.GetRecipeCount(), CFormulaDataList::kMaxPaddedRows);
  EXPECT_EQ(list.GetValueCount(), 2 * CFormulaDataList::kMaxPaddedRows);
  // The first variable's default is 1, so reading 0 shows that the stored value was used and not
  // overwritten by the padding.
  EXPECT_EQ(list.GetValue(0), 0.0);  // the one stored value
  EXPECT_EQ(list.GetValue(3), 2.0);  // a default
  // An index just past the table reads as 0 and is refused for writing; neither makes the table
  // grow.
  EXPECT_EQ(list.GetValue(2 * CFormulaDataList::kMaxPaddedRows), 0.0);
  EXPECT_FALSE(list.SetValue(2 * CFormulaDataList::kMaxPaddedRows, 1.0));

  // Rows stored beyond that limit are kept, and the row cut short is completed.
  CFormulaDataList wide;
  Fill(wide, 2, 150);
  Bytes many = SaveBytes(wide);
  // Dropping 3 of 300 values leaves 297: 148 whole rows and the first cell of the next one. That
  // row is completed with a default and row 150 is dropped, which gives 149 rows although 150 were
  // announced.
  many.resize(many.size() - 8 * 3);
  ASSERT_GT(list.Load(many.data(), static_cast<UINT>(many.size())), 0);
  EXPECT_EQ(list.GetRecipeCount(), 149u);
  EXPECT_EQ(list.GetValue(2 * 148), 1480.0);
  EXPECT_EQ(list.GetValue(2 * 148 + 1), 2.0);  // the default of the second variable

  // A table whose second recipe is refused keeps the first and reports only its bytes.
  CFormulaDataMG table;
  // The head announces three recipes. The second one starts with 0x12 0x34 instead of the mark, so
  // reading ends there and the third is not looked for.
  Bytes section = {0xAA, 0x55, 3, 0};
  section.insert(section.end(), good.begin(), good.end());
  section.insert(section.end(), {0x12, 0x34, 0, 0});
  ASSERT_EQ(table.Load(section.data(), static_cast<UINT>(section.size())), static_cast<int>(4 + good.size()));
  EXPECT_EQ(table.GetListCount(), 1);
  // Shifted by one byte, the section no longer begins with the mark. The table is refused as a
  // whole and keeps the recipe loaded before.
  EXPECT_EQ(table.Load(section.data() + 1, static_cast<UINT>(section.size() - 1)), 0);
  EXPECT_EQ(table.GetListCount(), 1);
}

// A variable is read or written whole or not at all. One byte short, both Load and Save return 0,
// and the record keeps its former contents; a null buffer asks Save for the size.
TEST_F(FormulaData, NodeLoaderReportsOnlyWhatItRead) {
  const Bytes record(80, 0x11);
  CFormulaDataNode node;
  EXPECT_EQ(node.Load(record.data(), 79), 0);
  EXPECT_EQ(node.GetRecord().number, 0u);
  EXPECT_EQ(node.Load(record.data(), 80), 80);
  EXPECT_EQ(node.GetRecord().number, 0x11111111u);
  BYTE small[79];
  EXPECT_EQ(node.Save(small, sizeof(small)), 0);
  EXPECT_EQ(node.Save(nullptr, 0), 80);
}

// Adding or removing a variable adds or removes one column in each row, so the other values stay
// with their variables. A new column takes the new variable's default in all rows.
TEST_F(FormulaData, ValueColumnsFollowTheVariables) {
  CFormulaDataList list;
  Fill(list, 2, 3);
  list.AppendNode(Variable(kFormulaFloat, 7.5));
  EXPECT_EQ(Values(list), (std::vector<double>{0, 1, 7.5, 10, 11, 7.5, 20, 21, 7.5}));
  ASSERT_TRUE(list.RemoveNodeAt(0));
  // Only the first column (0, 10, 20) is gone. Erasing cells without regard to the row width would
  // shift values into other variables.
  EXPECT_EQ(Values(list), (std::vector<double>{1, 7.5, 11, 7.5, 21, 7.5}));
  list.InsertNode(Variable(kFormulaBit, 4.0), 1);
  EXPECT_EQ(Values(list), (std::vector<double>{1, 4, 7.5, 11, 4, 7.5, 21, 4, 7.5}));
  EXPECT_FALSE(list.RemoveNodeAt(3));
  EXPECT_FALSE(list.RemoveNodeAt(-1));

  // Rows may be set before there are variables. The count is remembered, and the first variable
  // then fills all four rows with its default.
  CFormulaDataList empty;
  empty.SetRecipeCount(4);
  empty.AppendNode(Variable(kFormulaSignedWord, 3.0));
  EXPECT_EQ(Values(empty), (std::vector<double>{3, 3, 3, 3}));
}

// Lowering the recipe count only hides the rows behind it, so raising it again in the same session
// brings their values back. Saving writes just the visible rows, which makes the loss final.
TEST_F(FormulaData, LoweredRowsComeBackUntilSaved) {
  CFormulaDataList list;
  Fill(list, 2, 5);
  list.SetRecipeCount(2);
  list.SetRecipeCount(5);
  // Index 9 is row 4, position 1, which Fill set to 41; the default would be 2.
  EXPECT_EQ(list.GetValue(9), 41.0);

  list.SetRecipeCount(2);
  const Bytes saved = SaveBytes(list);
  CFormulaDataList reloaded;
  ASSERT_GT(reloaded.Load(saved.data(), static_cast<UINT>(saved.size())), 0);
  reloaded.SetRecipeCount(5);
  // Only the first two rows were stored, so the three raised ones hold the defaults 1 and 2.
  EXPECT_EQ(Values(reloaded), (std::vector<double>{0, 1, 10, 11, 1, 2, 1, 2, 1, 2}));
}

// A position from 0 to the count inserts before that place; a larger or negative one appends.
// Numbers are assigned again after each change, so they follow the order on the list, whereas ids
// stay with their variable.
TEST_F(FormulaData, InsertAndCopyPositions) {
  struct Case {
    int position;
    std::string order;
  } inserts[] = {{0, "Nabcd"}, {2, "abNcd"}, {4, "abcdN"}, {99, "abcdN"}, {-1, "abcdN"}};
  auto names = [](const CFormulaDataList& list) {
    std::string order;
    for (int i = 0; i < list.GetNodeCount(); ++i) order += list.GetNodeAt(i)->GetRecord().name[0];
    return order;
  };
  auto four = [](CFormulaDataList& list) {
    for (const char* name : {"a", "b", "c", "d"}) list.AppendNode(Variable(kFormulaBit, 0, 0, name));
  };
  for (const Case& c : inserts) {
    SCOPED_TRACE(c.position);
    CFormulaDataList list;
    four(list);
    list.InsertNode(Variable(kFormulaBit, 0, 0, "N"), c.position);
    EXPECT_EQ(names(list), c.order);
    EXPECT_EQ(Numbers(list), (std::vector<DWORD>{1, 2, 3, 4, 5}));
  }

  CFormulaDataList list;
  four(list);
  const DWORD before = list.GetListId();
  // With FALSE the clone goes right behind its original, with TRUE to the end of the list.
  list.CopyNode(1, FALSE);
  EXPECT_EQ(names(list), "abbcd");
  EXPECT_EQ(Numbers(list), (std::vector<DWORD>{1, 2, 3, 4, 5}));
  EXPECT_NE(list.GetListId(), before);
  // The four variables took ids 0 to 3. A clone that kept its original's id could not be told
  // apart from it in the chosen ids.
  EXPECT_EQ(list.GetNodeAt(2)->GetRecord().id, 4u);  // the clone takes the next id
  list.CopyNode(0, TRUE);
  EXPECT_EQ(names(list), "abbcda");
  const DWORD unchanged = list.GetListId();
  // With six variables, index 6 is one past the end. Nothing is copied and the list id is not
  // renewed either.
  list.CopyNode(6, TRUE);
  EXPECT_EQ(list.GetNodeCount(), 6);
  EXPECT_EQ(list.GetListId(), unchanged);
}

// Chosen ids refer to variables by id, so removing a variable has to drop each occurrence of its
// id. The variable at index 1 has id 1, both entries for it go, and the others keep their order.
TEST_F(FormulaData, RemovingAVariableDropsItsChosenIds) {
  CFormulaDataList list;
  Fill(list, 3, 1);
  list.SetChosenIds({1, 2, 1, 0});
  ASSERT_TRUE(list.RemoveNodeAt(1));
  EXPECT_EQ(list.GetChosenIds(), (std::vector<DWORD>{2, 0}));
  EXPECT_EQ(Numbers(list), (std::vector<DWORD>{1, 2}));
}

// The list id changes when the set of variables changes, or on request, and stays when only the
// name, the row count or a value does. A removal that hits nothing leaves it alone too.
TEST_F(FormulaData, ListIdRules) {
  CFormulaDataList::SeedListIds(1234);
  CFormulaDataList list;
  EXPECT_EQ(list.GetListId(), ExpectedId(1234, 0));

  struct Step {
    const char* what;
    void (*change)(CFormulaDataList&);
    bool renews;
  } steps[] = {
      {"append", [](CFormulaDataList& l) { l.AppendNode(Variable(kFormulaBit, 0)); }, true},
      {"insert", [](CFormulaDataList& l) { l.InsertNode(Variable(kFormulaBit, 0), 0); }, true},
      {"copy", [](CFormulaDataList& l) { l.CopyNode(0, TRUE); }, true},
      {"remove", [](CFormulaDataList& l) { l.RemoveNodeAt(0); }, true},
      {"remove nothing", [](CFormulaDataList& l) { l.RemoveNodeAt(9); }, false},
      {"renew", [](CFormulaDataList& l) { l.RenewListId(); }, true},
      {"rename", [](CFormulaDataList& l) { l.SetName("x"); }, false},
      {"recipe count", [](CFormulaDataList& l) { l.SetRecipeCount(3); }, false},
      {"value", [](CFormulaDataList& l) { l.SetValue(0, 9); }, false},
  };
  // The constructor used the first two draws. Comparing with the exact next id also proves that a
  // step draws one id and no more, as extra draws would put later steps out of line.
  int draws = 2;
  // The steps share one list, so their order matters: copy and remove need the variables added
  // before them, and the value step needs the rows set just before it.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const DWORD before = list.GetListId();
    step.change(list);
    if (step.renews) {
      EXPECT_EQ(list.GetListId(), ExpectedId(1234, draws));
      draws += 2;
    } else {
      EXPECT_EQ(list.GetListId(), before);
    }
    // Both halves of an id are 15-bit draws, so bits 15 and 31 stay clear.
    EXPECT_EQ(list.GetListId() & 0x80008000u, 0u);
  }
}

// The first variable already has id 0, the value the counter reaches after 0xFFFFFFFF. Giving out
// 0 again would create a duplicate, so the counter goes on with 1.
TEST_F(FormulaData, VariableIdsSkipZeroWhenTheCounterWraps) {
  CFormulaDataList source;
  source.AppendNode(Variable(kFormulaBit, 0));
  Bytes saved = SaveBytes(source);
  std::memset(saved.data() + 28 + 80 + 4, 0xFF, 4);  // next variable id 0xFFFFFFFF
  CFormulaDataList list;
  ASSERT_GT(list.Load(saved.data(), static_cast<UINT>(saved.size())), 0);
  list.AppendNode(Variable(kFormulaBit, 0));
  list.AppendNode(Variable(kFormulaBit, 0));
  EXPECT_EQ(list.GetNodeAt(1)->GetRecord().id, 0xFFFFFFFFu);
  EXPECT_EQ(list.GetNodeAt(2)->GetRecord().id, 1u);
  EXPECT_EQ(list.GetNextVariableId(), 2u);
}

TEST_F(FormulaData, NamesAndLookups) {
  CFormulaDataMG table;
  auto* a = new CFormulaDataList;
  a->SetName("abcdefghijklmnopqrstuvwxyz1234");
  // The field has 24 bytes, so 23 characters and the terminator fit; the rest is cut off. A null
  // name changes nothing.
  EXPECT_STREQ(a->GetName(), "abcdefghijklmnopqrstuvw");
  a->SetName(nullptr);
  EXPECT_STREQ(a->GetName(), "abcdefghijklmnopqrstuvw");
  auto* b = new CFormulaDataList;
  b->SetName("Formula_1");
  auto* c = new CFormulaDataList;
  c->SetName("formula_1");
  table.AddList(a);
  table.AddList(b);
  table.AddList(c);
  EXPECT_EQ(table.FindListByName("Formula_1"), b);
  EXPECT_EQ(table.FindListByName("FORMULA_1"), nullptr);
  EXPECT_EQ(table.FindListByName(nullptr), nullptr);
  // The recipe itself does not count as another user of its name, and "formula_1" differs by case,
  // so there is no clash until c is renamed below.
  EXPECT_FALSE(table.IsNameUsedByOther(b));
  c->SetName("Formula_1");
  EXPECT_TRUE(table.IsNameUsedByOther(b));

  table.SetCurrentIndex(2);
  EXPECT_EQ(table.GetCurrentList(), c);
  // The index is accepted as given, but with three recipes 3 is past the end and GetCurrentList
  // answers null, so callers have to check the result.
  table.SetCurrentIndex(3);
  EXPECT_EQ(table.GetCurrentList(), nullptr);
  // b must not be used after this, since the table gives up and destroys the recipe it held.
  EXPECT_TRUE(table.DeleteList(b));
  EXPECT_EQ(table.GetListCount(), 2);
  CFormulaDataList notHeld;  // another owner's recipe is left alone
  EXPECT_FALSE(table.DeleteList(&notHeld));
  EXPECT_EQ(table.GetListCount(), 2);

  CFormulaDataList shown;
  shown.SetRecipeCount(7);
  // The shown range covers all rows and counts from 1, so seven rows give start 1 and count 7.
  shown.InitShownRange();
  EXPECT_EQ(shown.GetShownStart(), 1);
  EXPECT_EQ(shown.GetShownCount(), 7);
}

// The memory limit of 960 words applies to the sum over all recipes. Each recipe takes its words
// per row times its rows, plus 2; the bits of a row share words.
TEST_F(FormulaData, CheckCountsTheRecipeMemory) {
  data_test::CDataFeatureWorld world;
  // 3 Bits and 2 Signed Double Words: (4 + 1) words a row, 10 rows, 2 more words: 52.
  auto mixed = [] {
    auto* list = new CFormulaDataList;
    for (int i = 0; i < 3; ++i) list->AppendNode(Variable(kFormulaBit, 0, 10));
    for (int i = 0; i < 2; ++i) list->AppendNode(Variable(kFormulaSignedDoubleWord, 0, 10));
    list->SetRecipeCount(10);
    return list;
  };
  auto words = [](DWORD rows) {  // one Signed Word: rows + 2 words
    auto* list = new CFormulaDataList;
    list->AppendNode(Variable(kFormulaSignedWord, 0, 10));
    list->SetRecipeCount(rows);
    return list;
  };
  // CountWords is called on a list that no table holds, so the unique_ptr has to free it.
  EXPECT_EQ(std::unique_ptr<CFormulaDataList>(mixed())->CountWords(), 52u);

  struct Case {
    const char* what;
    std::vector<CFormulaDataList*> lists;
    int result;
    int code;
    int value;
  };
  Case cases[] = {
      {"empty table", {}, 1, 0, 0},
      {"exactly 960", {mixed(), words(906)}, 1, 0, 0},
      {"961", {mixed(), words(907)}, 0, CCompileError::kFormulaTooLong, 961},
      {"an empty recipe still takes 2", {words(958), new CFormulaDataList}, 0, CCompileError::kFormulaTooLong, 962},
      // 65,536 + 100 words: a 16-bit total would wrap to 100 and pass.
      {"wraps in 16 bits", {words(65534), words(98)}, 0, CCompileError::kFormulaTooLong, 65636},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    CFormulaDataMG table;
    // The table takes over the recipes, so each one built for a case may be added only once.
    for (CFormulaDataList* list : c.lists) table.AddList(list);
    CCompileError errors;
    EXPECT_EQ(table.Check(&world.Device(), &errors), c.result);
    ASSERT_EQ(errors.GetCount(), c.code ? 1 : 0);
    if (!c.code) continue;
    POSITION position = errors.GetHeadPosition();
    const tagCompileErrorEntry* entry = errors.GetNext(position);
    EXPECT_EQ(entry->code, c.code);
    EXPECT_EQ(entry->value, c.value);
  }
}

// The check stops at the first fault: the bit at 300 lies past X377 as well, but only the second
// variable is reported. The value counts variables from 1 within their own recipe.
TEST_F(FormulaData, CheckReportsTheFirstFaultyVariable) {
  data_test::CDataFeatureWorld world;
  CFormulaDataMG table;
  auto* good = new CFormulaDataList;
  // X addresses are written in octal, so 255 is X377, the last one accepted.
  good->AppendNode(Variable(kFormulaBit, 0, 255));  // X377 on the FX2N
  table.AddList(good);
  auto* bad = new CFormulaDataList;
  bad->AppendNode(Variable(kFormulaSignedWord, 0, 8511));
  bad->AppendNode(Variable(kFormulaSignedWord, 0, 9000));  // past D8511
  bad->AppendNode(Variable(kFormulaBit, 0, 300));
  table.AddList(bad);
  CCompileError errors;
  EXPECT_EQ(table.Check(&world.Device(), &errors), 0);
  ASSERT_EQ(errors.GetCount(), 1);
  POSITION position = errors.GetHeadPosition();
  const tagCompileErrorEntry* entry = errors.GetNext(position);
  EXPECT_EQ(entry->code, CCompileError::kFormulaEntry);
  EXPECT_EQ(entry->value, 2);
  // Not a data saving entry's text: the list names the recipe, and the variable.
  CString location, message;
  CCompileError::FormatLocation(*entry, location);
  CCompileError::FormatErrorMessage(*entry, message);
  EXPECT_STREQ(location.GetString(), "Formula");
  EXPECT_STREQ(message.GetString(), "Formula settings (variable 2, Data Address Error)");
}

// A variable whose station no panel can keep stops the compile like a bad address.
TEST_F(FormulaData, CheckRefusesAStationPastAByte) {
  data_test::CDataFeatureWorld world;
  // 255 is the largest number one byte holds. 256 is the first to be refused and would turn into
  // station 0 if it were cut to a byte.
  for (const DWORD station : {255u, 256u, 999u}) {
    SCOPED_TRACE(station);
    CFormulaDataMG table;
    auto* list = new CFormulaDataList;
    list->AppendNode(Variable(kFormulaSignedWord, 0, 100));
    CFormulaDataNode* faulty = Variable(kFormulaSignedWord, 0, 100);
    // The address is good, so the station alone causes the error, and the sound variable before it
    // makes the reported position 2.
    faulty->GetRecord().station = station;
    list->AppendNode(faulty);
    table.AddList(list);
    CCompileError errors;
    const bool kept = station <= 255;
    EXPECT_EQ(table.Check(&world.Device(), &errors), kept ? 1 : 0);
    ASSERT_EQ(errors.GetCount(), kept ? 0 : 1);
    if (kept) continue;
    POSITION position = errors.GetHeadPosition();
    const tagCompileErrorEntry* entry = errors.GetNext(position);
    EXPECT_EQ(entry->code, CCompileError::kFormulaEntry);
    EXPECT_EQ(entry->value, 2);
  }
}

// A default the variable cannot hold, as a file can bring one, stops the compile at that
// variable with its own message; the ends of the type and of the places pass.
TEST_F(FormulaData, CheckRefusesADefaultTheVariableCannotHold) {
  data_test::CDataFeatureWorld world;
  // Word types are judged by the stored integer. With one decimal place 3276.7 is stored as 32767
  // and passes, while 3276.8 becomes 32768 and fails. With 3 integer places 1000 has a digit too
  // many; 0 integer places set no digit limit.
  const struct {
    DWORD dataType, integerPlaces, decimalPlaces;
    double value;
    bool kept;
  } cases[] = {
      {kFormulaSignedWord, 0, 0, 99999, false},  {kFormulaSignedWord, 0, 0, -32768, true},
      {kFormulaSignedWord, 0, 1, 3276.7, true},  {kFormulaSignedWord, 0, 1, 3276.8, false},
      {kFormulaUnsignedWord, 0, 0, -1, false},   {kFormulaSignedWord, 3, 0, 1000, false},
      {kFormulaBit, 0, 0, 2, false},             {kFormulaUnsignedDoubleWord, 0, 0, 4294967295.0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    CFormulaDataMG table;
    auto* list = new CFormulaDataList;
    list->AppendNode(Variable(kFormulaSignedWord, 0, 100));
    // Bits and registers get different addresses, each valid for its kind, so that an address
    // error cannot hide the one for the default.
    CFormulaDataNode* faulty = Variable(c.dataType, c.value, c.dataType == kFormulaBit ? 10 : 101);
    faulty->GetRecord().integerPlaces = c.integerPlaces;
    faulty->GetRecord().decimalPlaces = c.decimalPlaces;
    list->AppendNode(faulty);
    table.AddList(list);
    CCompileError errors;
    EXPECT_EQ(table.Check(&world.Device(), &errors), c.kept ? 1 : 0);
    ASSERT_EQ(errors.GetCount(), c.kept ? 0 : 1);
    if (c.kept) continue;
    POSITION position = errors.GetHeadPosition();
    const tagCompileErrorEntry* entry = errors.GetNext(position);
    EXPECT_EQ(entry->code, CCompileError::kFormulaDefault);
    EXPECT_EQ(entry->value, 2);
    CString location, message;
    CCompileError::FormatLocation(*entry, location);
    CCompileError::FormatErrorMessage(*entry, message);
    EXPECT_STREQ(location.GetString(), "Formula");
    EXPECT_STREQ(message.GetString(), "Formula settings (variable 2, default value outside the range of its data type)");
  }
}

// The text is built from the port counted from 1, the station, and the address as the PLC on that
// port writes it. With the name asked for, that part is put in brackets behind it.
TEST_F(FormulaData, AddressText) {
  data_test::CDataFeatureWorld world;
  struct Case {
    DWORD port, station, dataType, addressType, address;
    BOOL withName;
    const char* text;
  } cases[] = {
      {0, 1, kFormulaSignedWord, data_test::kRegisterD, 100, FALSE, "COM1:1@D100"},
      {0, 1, kFormulaBit, data_test::kCoilX, 15, FALSE, "COM1:1@X17"},  // X counts in octal
      {0, 3, kFormulaBit, data_test::kCoilM, 15, TRUE, "Speed [COM1:3@M15]"},
      {1, 2, kFormulaFloat, 0, 40, TRUE, "Speed [COM2:2@W40]"},
      {2, 1, kFormulaSignedWord, 0, 5, FALSE, "COM3:1@"},  // no PLC on COM3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    tagFormulaVariable record;
    std::strcpy(record.name, "Speed");
    record.port = c.port;
    record.station = c.station;
    record.dataType = c.dataType;
    record.addressType = c.addressType;
    record.address = c.address;
    CString text;
    FormatFormulaVariableAddress(record, text, c.withName, &world.Device());
    EXPECT_EQ(text, c.text);
  }
  tagFormulaVariable record;
  CString text;
  // Without a device there is no model to write the address for, so only port and station appear,
  // as for a port without a PLC.
  FormatFormulaVariableAddress(record, text, FALSE, nullptr);
  EXPECT_EQ(text, "COM1:0@");
}

// When the PLC on a port is replaced, the variables on that port get the matching type and address
// of the new model. Variables on other ports must stay as they are.
TEST_F(FormulaData, ConvertAddressesAfterThePLCChanged) {
  data_test::CDataFeatureWorld world;
  CFormulaDataMG table;
  auto* list = new CFormulaDataList;
  list->AppendNode(Variable(kFormulaSignedWord, 0, 100));  // D100 on COM1
  list->AppendNode(Variable(kFormulaBit, 0, 12));          // X12 on COM1
  CFormulaDataNode* modbus = Variable(kFormulaSignedWord, 0, 7);
  modbus->GetRecord().port = 1;
  list->AppendNode(modbus);
  table.AddList(list);

  // With the models unchanged, a conversion must leave the addresses alone, so repeating the call
  // does no harm.
  table.ConvertAddresses(&world.Device());  // nothing changed yet
  EXPECT_EQ(list->GetNodeAt(0)->GetRecord().address, 100u);

  world.Device().SetPLC(0, CPLCCollection::GetInstance().CreatePLC(data_test::kModbus));
  int registerType = 0;
  int registerAddress = 100;
  // The expected values come from the converter itself, so this test covers how the recipe table
  // applies a conversion, not the mapping. TRUE converts a register, FALSE a coil.
  ASSERT_TRUE(CPLCAddressConvert::GetInstance().Convert(TRUE, data_test::kFX2N, 0, 100, data_test::kModbus,
                                                        &registerType, &registerAddress));
  int coilType = 0;
  int coilAddress = 12;
  ASSERT_TRUE(CPLCAddressConvert::GetInstance().Convert(FALSE, data_test::kFX2N, 0, 12, data_test::kModbus, &coilType,
                                                        &coilAddress));
  // If the converter returned 100 again, the checks below would pass even when nothing had been
  // converted.
  ASSERT_NE(registerAddress, 100);
  table.ConvertAddresses(&world.Device());
  EXPECT_EQ(list->GetNodeAt(0)->GetRecord().address, static_cast<DWORD>(registerAddress));
  EXPECT_EQ(list->GetNodeAt(0)->GetRecord().addressType, static_cast<DWORD>(registerType));
  EXPECT_EQ(list->GetNodeAt(1)->GetRecord().address, static_cast<DWORD>(coilAddress));
  EXPECT_EQ(list->GetNodeAt(1)->GetRecord().addressType, static_cast<DWORD>(coilType));
  EXPECT_EQ(list->GetNodeAt(2)->GetRecord().address, 7u);  // COM2 kept its model
}

// What a recipe cell takes: a value the variable's type and digits hold as the panel shows
// and stores it (word types times ten to the decimal places), nothing past either.
TEST(FormulaVariableValue, HeldWithinTheTypesRangeAndItsDigits) {
  struct Case {
    DWORD dataType;
    DWORD integerPlaces;
    DWORD decimalPlaces;
    double value;
    bool held;
  };
  // The cases come in pairs around a limit, and either the digits or the type can be the tighter
  // one. Values such as 99999.99 and -12345.67 have no exact double and must still count as having
  // two decimals.
  const Case cases[] = {
      {kFormulaUnsignedWord, 4, 0, 9999, true},
      {kFormulaUnsignedWord, 4, 0, 99999999, false},  // more digits than its places
      {kFormulaUnsignedWord, 4, 0, 10000, false},
      {kFormulaUnsignedWord, 5, 0, 65535, true},
      {kFormulaUnsignedWord, 5, 0, 65536, false},     // five digits, past the word
      {kFormulaUnsignedWord, 5, 0, -1, false},
      {kFormulaUnsignedWord, 4, 1, 6553.5, true},
      {kFormulaUnsignedWord, 4, 1, 6553.6, false},    // stored as 65536
      {kFormulaUnsignedWord, 4, 1, 12.25, false},     // a decimal past its places
      {kFormulaSignedWord, 5, 0, -32768, true},
      {kFormulaSignedWord, 5, 0, 32768, false},
      {kFormulaSignedWord, 5, 0, 1.5, false},
      {kFormulaSignedWord, 3, 2, -327.68, true},
      {kFormulaSignedWord, 3, 2, -327.69, false},     // stored as -32769
      {kFormulaSignedWord, 0, 0, 32767, true},        // no integer places: the type alone limits
      {kFormulaSignedDoubleWord, 10, 0, -2147483648.0, true},
      {kFormulaSignedDoubleWord, 10, 0, 2147483648.0, false},
      {kFormulaUnsignedDoubleWord, 10, 0, 4294967295.0, true},
      {kFormulaUnsignedDoubleWord, 10, 0, 4294967296.0, false},
      {kFormulaUnsignedDoubleWord, 5, 2, 99999.99, true},
      {kFormulaFloat, 5, 2, -12345.67, true},
      {kFormulaFloat, 5, 2, 123456, false},
      {kFormulaFloat, 5, 2, 0.125, false},
      {kFormulaFloat, 7, 0, 1e300, false},
      {kFormulaBit, 1, 0, 1, true},
      {kFormulaBit, 1, 0, 0, true},
      {kFormulaBit, 1, 0, 2, false},
      {kFormulaBit, 1, 0, 0.5, false},
  };
  for (const Case& k : cases) {
    tagFormulaVariable variable;
    variable.dataType = k.dataType;
    variable.integerPlaces = k.integerPlaces;
    variable.decimalPlaces = k.decimalPlaces;
    EXPECT_EQ(variable.Holds(k.value), k.held)
        << "type " << k.dataType << " places " << k.integerPlaces << "." << k.decimalPlaces << " value " << k.value;
  }
  // Comparisons with NaN are false, so a check that only looks for values below the minimum or
  // above the maximum would let it through.
  tagFormulaVariable any;
  any.dataType = kFormulaFloat;
  EXPECT_FALSE(any.Holds(std::nan("")));
}
