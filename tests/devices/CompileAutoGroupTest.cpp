// Automatic groups: the quarter-area rule, controls that share with nobody and end the walk,
// and the records and communication info the backend keeps per group.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "devices/compiler/CompileAutoGroup.h"
#include "devices/compiler/CompileAutoGroupList.h"
#include "project/ControlBase.h"

namespace {

// Controls with a type and a rectangle go one by one into the group list, and each control's
// runtime link then tells which group took it. Group pointers are turned into creation-order
// numbers, so a case can state its expected grouping as a plain list. The later tests also work on
// groups directly: they add members or records and check the counts, flags and info bytes that
// come back.
constexpr int kButton = 8;
constexpr int kCurve = 20;

struct Placed {
  int type, x, y, w, h;
};

class Screen {
 public:
  // Adds the controls in order; returns the index of each control's group (creation order).
  std::vector<int> Group(const std::vector<Placed>& placed) {
    for (const Placed& p : placed) {
      auto control = std::make_unique<CControlBase>(nullptr, 1);
      control->SetType(p.type);
      control->SetX(p.x);
      control->SetY(p.y);
      control->SetWidth(p.w);
      control->SetHeight(p.h);
      // The list gets a raw pointer while ownership stays here. Moving the unique_ptr into the
      // vector, or growing the vector, leaves the control at the same address.
      m_list.AddControl(control.get(), nullptr);
      m_controls.push_back(std::move(control));
    }
    std::vector<CCompileAutoGroup*> groups;
    m_list.ResetIterator();
    while (CCompileAutoGroup* group = m_list.NextGroup()) groups.push_back(group);
    std::vector<int> indexes;
    for (const auto& control : m_controls) {
      // Stays -1 when the link matches no listed group. No case expects -1, so a control left
      // without a group fails the comparison.
      int index = -1;
      for (std::size_t g = 0; g < groups.size(); ++g)
        if (groups[g] == control->GetRuntimeLink()) index = static_cast<int>(g);
      indexes.push_back(index);
    }
    return indexes;
  }

  CCompileAutoGroupList m_list;
  // Declared after m_list, so the controls are destroyed first; tearing down the list must not
  // touch them.
  std::vector<std::unique_ptr<CControlBase>> m_controls;
};

}  // namespace

TEST(CompileAutoGroupList, ControlsShareAGroupWhenTheyOverlapByAQuarter) {
  struct Case {
    const char* what;
    std::vector<Placed> controls;
    std::vector<int> groups;
    // 1 in the rows where some control joined an existing group, 0 where each control got its own.
    int merged;
  };
  // Third row: the overlap is 10 x 20 = 200, and a quarter of the smaller control is 400 / 4 =
  // 100, so they join. Fourth row: the first two overlap by exactly 100 of 400, which is enough;
  // the third lies inside their common box (0 to 30) but touches neither. Last row: the walk meets
  // the curve's group 0 first and stops, so the third control never reaches the identical one in
  // group 1.
  const std::vector<Case> cases = {
      {"30 x 40 of 100 x 40: 1200 >= 1000", {{kButton, 0, 0, 100, 40}, {kButton, 70, 0, 100, 40}}, {0, 0}, 1},
      {"10 x 10: 100 < 1000", {{kButton, 0, 0, 100, 40}, {kButton, 90, 30, 100, 40}}, {0, 1}, 0},
      {"a quarter of the smaller one", {{kButton, 0, 0, 100, 100}, {kButton, 90, 0, 20, 20}}, {0, 0}, 1},
      {"the bounding box alone is not enough",
       {{kButton, 0, 0, 20, 20}, {kButton, 10, 10, 20, 20}, {kButton, 22, 0, 8, 8}},
       {0, 0, 1},
       1},
      {"a curve stands alone and ends the walk",
       {{kButton, 0, 0, 100, 40}, {kCurve, 0, 0, 100, 40}, {kButton, 0, 0, 100, 40}}, {0, 1, 0}, 1},
      {"no group after a curve is reached",
       {{kCurve, 0, 0, 50, 50}, {kButton, 200, 0, 100, 40}, {kButton, 200, 0, 100, 40}}, {0, 1, 2}, 0},
  };
  for (const Case& c : cases) {
    Screen screen;
    EXPECT_EQ(screen.Group(c.controls), c.groups) << c.what;
    EXPECT_EQ(screen.m_list.IsMerged(), c.merged) << c.what;
  }
}

TEST(CompileAutoGroup, MembersAndFlagsFollowTheControlsThatJoin) {
  Screen screen;
  // The buttons overlap by 60 x 40 = 2400, above a quarter of the smaller (1000), so they share a
  // group whose box runs to 50 + 100 = 150 and 10 + 60 = 70.
  screen.Group({{kButton, 10, 10, 100, 40}, {kButton, 50, 10, 100, 60}, {kCurve, 500, 500, 10, 10}});
  auto* group = static_cast<CCompileAutoGroup*>(screen.m_controls[0]->GetRuntimeLink());
  EXPECT_EQ(group->GetMemberCount(), 2);
  const RECT& bounds = group->GetBoundingRect();
  EXPECT_EQ(bounds.left, 10);
  EXPECT_EQ(bounds.right, 150);
  EXPECT_EQ(bounds.bottom, 70);
  EXPECT_FALSE(group->IsClosed());
  group->AddMember(screen.m_controls[0].get());  // already a member
  EXPECT_EQ(group->GetMemberCount(), 2);

  auto* curveGroup = static_cast<CCompileAutoGroup*>(screen.m_controls[2]->GetRuntimeLink());
  EXPECT_TRUE(curveGroup->IsClosed());

  CControlBase transparent(nullptr, 1);
  transparent.SetType(kButton);
  transparent.SetTransparent(1);
  // The initializer zeroes the remaining bytes, so only bytes 0, 1 and 20 carry values.
  BYTE record[CControlBase::kCommRecordSize] = {0x34, 0x12};
  record[20] = 0x81;
  transparent.SetCommRecord(record);
  CCompileAutoGroup own(nullptr);
  own.AddMember(&transparent);
  EXPECT_TRUE(own.HasTransparentMember());
  EXPECT_TRUE(own.HasDataBoundMember());
}

TEST(CompileAutoGroup, RecordsKeepTheirMembersAddressAndFlagByte) {
  CControlBase bound(nullptr, 1), plain(nullptr, 1);
  BYTE record[CControlBase::kCommRecordSize] = {0x34, 0x12};
  record[20] = 0x81;
  bound.SetCommRecord(record);
  CCompileAutoGroup group(nullptr);
  group.AddMemberRecord(&bound, 7, 1);
  group.AddMemberRecord(&plain, 9, 0);
  // The flag is 1 here, yet the counted total below stays 1: a negative index drops the whole
  // call.
  group.AddMemberRecord(&plain, -1, 1);  // no record: nothing changes
  EXPECT_EQ(group.GetRecordCount(), 2);
  EXPECT_EQ(group.GetCountedRecords(), 1);
  EXPECT_EQ(group.GetMemberRecordIndex(0), 7);
  EXPECT_EQ(group.GetMemberRecordIndex(1), 9);
  EXPECT_EQ(group.GetMemberRecordIndex(2), -1);
  // 256 cut to 8 bits is 0, so this reads the first record again.
  EXPECT_EQ(group.GetMemberRecordIndex(256), 7);  // the index is taken as 8 bits

  // The 0xEE filler shows which bytes the call writes: byte 0 gets the record's byte 20, bytes 2
  // and 3 get its first two bytes, and byte 1 is left alone.
  BYTE info[4] = {0xEE, 0xEE, 0xEE, 0xEE};
  group.GetMemberCommInfo(0, info);
  EXPECT_EQ(std::vector<BYTE>(info, info + 4), (std::vector<BYTE>{0x81, 0xEE, 0x34, 0x12}));
  // This control has no communication record, so its flag byte becomes 0 and both address bytes
  // 0xFF, overwriting the values from the call before.
  group.GetMemberCommInfo(1, info);
  EXPECT_EQ(std::vector<BYTE>(info, info + 4), (std::vector<BYTE>{0, 0xEE, 0xFF, 0xFF}));
  BYTE untouched[4] = {1, 2, 3, 4};
  group.GetMemberCommInfo(2, untouched);
  EXPECT_EQ(std::vector<BYTE>(untouched, untouched + 4), (std::vector<BYTE>{1, 2, 3, 4}));
}
