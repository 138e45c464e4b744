// Read blocks: references per group, the merge into runs of at most 32 addresses, the block
// iteration and the mapping of addresses to buffer positions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/compiler/CompileExCommunicationFactory.h"

namespace {

struct Reference {
  bool isRegister;
  WORD address;
  WORD count;
};

constexpr BOOL kRegister = TRUE;
constexpr BOOL kCoil = FALSE;

class CommunicationBlocks : public ::testing::Test {
 protected:
  CCompileExCommunicationFactory& factory = CCompileExCommunicationFactory::GetInstance();

  void SetUp() override { factory.RemoveGroups(CCompileExCommunicationFactory::kAllGroups); }
  void TearDown() override { factory.RemoveGroups(CCompileExCommunicationFactory::kAllGroups); }

  void Add(DWORD kind, const std::vector<Reference>& references, WORD station = 1) {
    for (const Reference& r : references) factory.AddAddress(kind, 0, station, nullptr, r.address, r.count, r.isRegister);
  }

  // Every block in iteration order as "kind:start+count", giving each its buffer offset the
  // way the backend lays them out: registers one word each, coils in whole 16-bit words.
  std::string BuildAndLayOut() {
    factory.BuildAll();
    factory.ResetIterator();
    std::string text;
    WORD port = 0;
    WORD station = 0;
    DWORD kind = 0;
    MOULD_COMM_LIST* block = nullptr;
    int offset = 0;
    while (factory.NextBlock(port, station, block, kind)) {
      block->offset = static_cast<WORD>(offset);
      offset += block->kind == CCompileExCommunicationMG::kCoils ? (block->count - 1) / 16 + 1 : block->count;
      if (!text.empty()) text += ' ';
      text += std::to_string(block->kind) + ':' + std::to_string(block->start) + '+' + std::to_string(block->count);
    }
    return text;
  }
};

}  // namespace

TEST_F(CommunicationBlocks, MergedBlocks) {
  struct Case {
    const char* what;
    std::vector<Reference> references;
    const char* blocks;
  };
  const Case cases[] = {
      {"a gap read along", {{true, 100, 1}, {true, 101, 1}, {true, 102, 1}, {true, 110, 1}}, "3:100+11"},
      {"too far apart", {{true, 100, 1}, {true, 140, 1}}, "3:100+1 3:140+1"},
      {"a long range split", {{true, 200, 40}}, "3:200+32 3:232+8"},
      {"exactly 32", {{true, 0, 16}, {true, 16, 16}}, "3:0+32"},
      {"a coil widened to its word", {{false, 35, 1}}, "1:32+4"},
      {"coil blocks come first", {{true, 5, 1}, {false, 3, 1}}, "1:0+4 3:5+1"},
      {"reaching the end of the space", {{true, 65530, 6}}, ""},
      {"ending just before it", {{true, 65529, 6}}, "3:65529+6"},
      {"an adjacent reference extends a run downwards", {{true, 10, 2}, {true, 5, 5}}, "3:5+7"},
      {"the shorter union wins", {{true, 0, 1}, {true, 20, 1}, {true, 39, 1}}, "3:0+1 3:20+20"},
      {"a tie goes to the previous block", {{true, 0, 1}, {true, 20, 1}, {true, 40, 1}}, "3:0+21 3:40+1"},
      // The stretch beyond 32 continues at the tail, after the runs that were already listed.
      {"split runs at the tail", {{true, 0, 70}, {true, 80, 1}}, "3:0+32 3:80+1 3:32+32 3:64+6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    factory.RemoveGroups(CCompileExCommunicationFactory::kAllGroups);
    Add(CCompileExCommunicationFactory::kScreen, c.references);
    EXPECT_EQ(BuildAndLayOut(), c.blocks);
  }
}

TEST_F(CommunicationBlocks, MapAddress) {
  Add(CCompileExCommunicationFactory::kScreen,
      {{true, 100, 1}, {true, 110, 1}, {true, 200, 40}, {false, 35, 1}, {false, 64, 32}});
  // Blocks and offsets: coils 32+4 at 0 (one word), 64+32 at 1 (two words); registers
  // 100+11 at 3, 200+32 at 14, 232+8 at 46.
  ASSERT_EQ(BuildAndLayOut(), "1:32+4 1:64+32 3:100+11 3:200+32 3:232+8");
  struct Case {
    const char* what;
    WORD address;
    WORD count;
    BOOL isRegister;
    WORD position;
  };
  const Case cases[] = {
      {"a register", 110, 1, kRegister, 3 + 10},
      {"a register in a gap", 105, 2, kRegister, 3 + 5},
      {"a register past its block", 110, 2, kRegister, 0xFFFF},
      {"a coil, counted in bits", 35, 1, kCoil, 16 * 0 + 3},
      {"a coil in the second word", 90, 1, kCoil, 16 * 1 + 26},
      {"a register no block reads", 300, 1, kRegister, 0xFFFF},
      {"a coil no block reads", 100, 1, kCoil, 0xFFFF},
      {"a double word across a full block", 231, 2, kRegister, 14 + 31},
      {"running past the continued block", 230, 12, kRegister, 0xFFFF},
      {"the last word", 239, 1, kRegister, 46 + 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(factory.MapAddress(CCompileExCommunicationFactory::kScreen, 0, 1, c.address, c.count, c.isRegister),
              c.position);
  }
  // Kind is not compared; another station is.
  EXPECT_EQ(factory.MapAddress(CCompileExCommunicationFactory::kDataLinks, 0, 1, 110, 1, kRegister), 13);
  EXPECT_EQ(factory.MapAddress(CCompileExCommunicationFactory::kScreen, 0, 2, 110, 1, kRegister), 0xFFFF);
}

TEST_F(CommunicationBlocks, ValuePastAFullBlockNeedsItsContinuation) {
  // A full coil block followed by a register block that happens to cover the value's end: the
  // coils past the block are not read, so the value has no position.
  Add(CCompileExCommunicationFactory::kScreen, {{false, 0, 32}, {true, 10, 30}});
  ASSERT_EQ(BuildAndLayOut(), "1:0+32 3:10+30");
  EXPECT_EQ(factory.MapAddress(CCompileExCommunicationFactory::kScreen, 0, 1, 30, 4, kCoil), 0xFFFF);
  EXPECT_EQ(factory.MapAddress(CCompileExCommunicationFactory::kScreen, 0, 1, 30, 2, kCoil), 30);

  // A full register block followed by one that does not start where it stops.
  factory.RemoveGroups(CCompileExCommunicationFactory::kAllGroups);
  Add(CCompileExCommunicationFactory::kScreen, {{true, 0, 70}, {true, 80, 1}});
  ASSERT_EQ(BuildAndLayOut(), "3:0+32 3:80+1 3:32+32 3:64+6");
  EXPECT_EQ(factory.MapAddress(CCompileExCommunicationFactory::kScreen, 0, 1, 30, 4, kRegister), 0xFFFF);
  // Within one block a long value still maps.
  EXPECT_EQ(factory.MapAddress(CCompileExCommunicationFactory::kScreen, 0, 1, 40, 20, kRegister), 33 + 8);
}

TEST_F(CommunicationBlocks, GroupsAcrossKinds) {
  Add(CCompileExCommunicationFactory::kSystemAreas, {{true, 100, 10}});
  // Covered by the system areas' reference, although of another kind: nothing is added.
  Add(CCompileExCommunicationFactory::kScreen, {{true, 102, 3}});
  EXPECT_EQ(factory.GetGroupCount(), 1);
  EXPECT_TRUE(factory.IsCovered(0, 1, 100, 10, kRegister));
  EXPECT_FALSE(factory.IsCovered(0, 1, 100, 11, kRegister));
  EXPECT_FALSE(factory.IsCovered(0, 2, 102, 3, kRegister));
  EXPECT_FALSE(factory.IsCovered(0, 1, 102, 3, kCoil));
  // A coil inside a widened coil word counts as covered.
  Add(CCompileExCommunicationFactory::kDataLinks, {{false, 35, 1}});
  EXPECT_TRUE(factory.IsCovered(0, 1, 33, 2, kCoil));

  Add(CCompileExCommunicationFactory::kScreen, {{true, 105, 10}});
  Add(CCompileExCommunicationFactory::kScreen, {{true, 500, 1}}, 7);
  EXPECT_EQ(factory.GetGroupCount(), 4);

  factory.RemoveGroups(CCompileExCommunicationFactory::kScreen);
  EXPECT_EQ(factory.GetGroupCount(), 2);
  EXPECT_EQ(BuildAndLayOut(), "3:100+10 1:32+4");
  factory.RemoveGroups(CCompileExCommunicationFactory::kAllGroups);
  EXPECT_EQ(factory.GetGroupCount(), 0);
  EXPECT_EQ(BuildAndLayOut(), "");
}

TEST_F(CommunicationBlocks, SystemAreasAreReadAsGiven) {
  // Kind 1 alone: one block per register reference, no merging, no 32 limit, coils ignored.
  Add(CCompileExCommunicationFactory::kSystemAreas,
      {{true, 100, 1}, {true, 101, 1}, {true, 200, 40}, {false, 8, 1}, {true, 65530, 6}});
  // Kind 3 holds the bit of 1 but is not the system areas' kind: merged.
  Add(CCompileExCommunicationFactory::kSystemAreas | CCompileExCommunicationFactory::kDataLinks,
      {{true, 300, 1}, {true, 301, 1}});
  EXPECT_EQ(BuildAndLayOut(), "3:100+1 3:101+1 3:200+40 3:300+2");
}

TEST_F(CommunicationBlocks, BuiltGroupsStayAsTheyAre) {
  // A group whose references produce no block is passed over by the iteration.
  Add(CCompileExCommunicationFactory::kDataLinks, {{true, 65535, 1}});
  Add(CCompileExCommunicationFactory::kScreen, {{true, 10, 1}});
  EXPECT_EQ(BuildAndLayOut(), "3:10+1");
  // References added after the build make no blocks until the group is removed.
  Add(CCompileExCommunicationFactory::kScreen, {{true, 20, 1}});
  EXPECT_EQ(BuildAndLayOut(), "3:10+1");
  factory.RemoveGroups(CCompileExCommunicationFactory::kScreen);
  Add(CCompileExCommunicationFactory::kScreen, {{true, 20, 1}});
  EXPECT_EQ(BuildAndLayOut(), "3:20+1");
}
