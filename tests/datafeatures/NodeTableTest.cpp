/*
 * Checks the node table with a limit of four two-byte records, then the data saving table at its
 * real limit. SmallNode supplies what these tests need from a record: its size, Load, Save and
 * Clone. The tests follow who owns a node when an add succeeds or is refused, and where the reader
 * stands when loading ends early.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "datafeatures/HistoryDataMG.h"
#include "datafeatures/NodeTable.h"

namespace {

// A two-byte record: a marker byte (0xAB, anything else is refused) and a value.
struct SmallNode {
  static constexpr UINT kSize = 2;
  SmallNode() = default;
  explicit SmallNode(BYTE value) : value(value) {}
  virtual ~SmallNode() = default;
  // Returns the bytes used, or 0 for a refusal. The length is compared first, so the marker is not
  // read from data that is too short.
  int Load(const BYTE* data, UINT length) {
    if (length < kSize || data[0] != 0xAB) return 0;
    value = data[1];
    return kSize;
  }
  int Save(BYTE* out, UINT capacity) {
    if (capacity < kSize) return 0;
    out[0] = 0xAB;
    out[1] = value;
    return kSize;
  }
  SmallNode* Clone() const { return new SmallNode(value); }
  BYTE value = 0;
};

using SmallTable = CNodeTable<SmallNode, SmallNode::kSize, 4>;

std::vector<int> Values(const SmallTable& table) {
  std::vector<int> values;
  table.ForEach([&](const SmallNode& node) { values.push_back(node.value); });
  return values;
}

}  // namespace

TEST(NodeTable, LoadStopsBeforeARefusedOrCutRecord) {
  struct Case {
    std::vector<BYTE> data;
    std::size_t count;
    std::vector<int> values;
    std::size_t position;
  };
  // Each case gives the data, the announced count, the values loaded and the position afterwards.
  // With {0xAB, 1, 0xAB} the first record takes 2 bytes and the single byte left is no record, so
  // the reader stays at 2.
  const Case cases[] = {
      {{0xAB, 1, 0xAB, 2, 0xAB, 3}, 3, {1, 2, 3}, 6},
      {{0xAB, 1, 0x00, 2, 0xAB, 3}, 3, {1}, 2},       // refused: the reader stands before it
      {{0xAB, 1, 0xAB}, 3, {1}, 2},                   // cut short
      {{0xAB, 1, 0xAB, 2}, 1, {1}, 2},                // the count ends it
      {{0xAB, 1, 0xAB, 2, 0xAB, 3, 0xAB, 4, 0xAB, 5}, 5, {1, 2, 3, 4}, 8},  // never past the limit
  };
  for (const Case& c : cases) {
    SmallTable table;
    COMMON_EX::CByteReader reader(c.data.data(), c.data.size());
    EXPECT_EQ(table.LoadRecords(reader, c.count), c.values.size());
    EXPECT_EQ(Values(table), c.values);
    EXPECT_EQ(reader.Position(), c.position);
    // A refused or cut record does not put the reader in its failed state.
    EXPECT_FALSE(reader.Failed());
  }
}

TEST(NodeTable, AddsRefusedAtTheLimitLeaveTheEntryWithTheCaller) {
  SmallTable table;
  for (BYTE value : {1, 2, 3}) {
    auto node = std::make_unique<SmallNode>(value);
    ASSERT_NE(table.Append(node), nullptr);
    // An add that succeeds takes the node out of the caller's pointer.
    EXPECT_EQ(node, nullptr);
  }
  ASSERT_NE(table.Copy(0, false), nullptr);  // the fourth entry fills the table
  EXPECT_EQ(Values(table), (std::vector<int>{1, 1, 2, 3}));
  EXPECT_TRUE(table.IsFull());

  // The same node is offered twice, so the first refusal must already have left it with the
  // caller.
  auto refused = std::make_unique<SmallNode>(9);
  EXPECT_EQ(table.Append(refused), nullptr);
  EXPECT_EQ(table.Insert(refused, 0), nullptr);
  ASSERT_NE(refused, nullptr);
  EXPECT_EQ(refused->value, 9);
  EXPECT_EQ(table.Copy(1, true), nullptr);
  EXPECT_EQ(table.GetCount(), 4);

  // Remove hands the node back to the caller, and an index past the end gives null. Taking index 1
  // out of {1, 1, 2, 3} leaves {1, 2, 3}, into which 9 then goes at index 1.
  const std::unique_ptr<SmallNode> removed = table.Remove(1);
  ASSERT_NE(removed, nullptr);
  EXPECT_EQ(table.Remove(7), nullptr);
  ASSERT_NE(table.Insert(refused, 1), nullptr);  // room again
  EXPECT_EQ(Values(table), (std::vector<int>{1, 9, 2, 3}));

  // The stored size covers the records alone, 4 times 2 bytes; no count is written in front of
  // them.
  std::vector<BYTE> bytes(table.GetStoredSize());
  COMMON_EX::CByteWriter writer(bytes.data(), bytes.size());
  EXPECT_TRUE(table.WriteRecords(writer));
  EXPECT_EQ(bytes, (std::vector<BYTE>{0xAB, 1, 0xAB, 9, 0xAB, 2, 0xAB, 3}));
}

// The data saving table counts its items in 16 bits: at 65,535 it takes no more, so what it
// saves always reloads whole.
TEST(NodeTable, TheDataSavingTableStopsAtItsCountField) {
  CHistoryDataMG table;
  for (int i = 0; i < 0xFFFF; ++i) ASSERT_TRUE(table.AppendNode(std::make_unique<CHistoryDataNode>()));
  EXPECT_FALSE(table.AppendNode(std::make_unique<CHistoryDataNode>()));
  EXPECT_FALSE(table.CopyNode(0, TRUE));
  std::vector<BYTE> saved(static_cast<std::size_t>(table.Save(nullptr, 0)));
  ASSERT_EQ(table.Save(saved.data(), static_cast<UINT>(saved.size())), static_cast<int>(saved.size()));
  CHistoryDataMG reloaded;
  EXPECT_GT(reloaded.Load(saved.data(), static_cast<UINT>(saved.size())), 0);
  // One item more would make 65,536, which wraps to 0 in a 16-bit count.
  EXPECT_EQ(reloaded.GetCount(), 0xFFFF);
}
