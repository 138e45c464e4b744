#include <gtest/gtest.h>

#include "datafeatures/GlobalAttributes.h"
#include "datafeatures/HistoryDataMG.h"
#include "devices/DeviceCorvaneJVQ2020.h"
#include "foundation/common/HADEXSerialAttri.h"

namespace {

class GlobalAttributes : public ::testing::Test {
 protected:
  void TearDown() override { CGlobalAttributes::GetInstance().SetProjectVersion(0.0); }
};

}  // namespace

// A project this editor saved carries its software version; read back, it must pass every
// gate of the fields the loaders know, or the editor would drop fields it wrote itself.
TEST_F(GlobalAttributes, OwnFilesPassEveryKnownGate) {
  CGlobalAttributes& attributes = CGlobalAttributes::GetInstance();
  attributes.SetProjectVersion(attributes.GetSoftwareVersion());
  for (WORD gate : {CHistoryDataMG::kIdsVersion, COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri::kVersionWithLineTiming,
                    CDeviceCorvaneJVQ2020::kVersionWithOwnDefaults}) {
    EXPECT_TRUE(attributes.IsProjectVersionAbove(gate)) << "gate " << gate;
  }
  attributes.SetProjectVersion(-1.0);  // a read being prepared: nothing passes yet
  EXPECT_FALSE(attributes.IsProjectVersionAbove(0));
}

TEST_F(GlobalAttributes, VersionGate) {
  struct Case {
    double projectVersion;
    WORD gate;
    BOOL expected;
  };
  const Case cases[] = {
      // 2.03 and 2.26 × 100 fall just short of their gates in a double: the margin lets them pass.
      {2.12, 212, TRUE},  {2.12, 213, FALSE},   {2.11, 212, FALSE},  {2.13, 212, TRUE},
      {2.10, 211, FALSE}, {2.11, 211, TRUE},    {2.17, 217, TRUE},   {2.18, 218, TRUE},
      {2.21, 221, TRUE},  {2.20, 221, FALSE},   {-1.0, 0, FALSE},    {-1.0, 210, FALSE},
      {0.0, 0, TRUE},     {0.0, 1, FALSE},      {0.0, 65535, FALSE}, {4.87, 487, TRUE},
      {4.87, 488, FALSE}, {4.87, 65535, FALSE}, {2.03, 203, TRUE},   {2.02, 203, FALSE},
      {2.26, 226, TRUE},
  };
  CGlobalAttributes& attributes = CGlobalAttributes::GetInstance();
  for (const Case& c : cases) {
    attributes.SetProjectVersion(c.projectVersion);
    EXPECT_EQ(attributes.IsProjectVersionAbove(c.gate), c.expected)
        << "version " << c.projectVersion << " gate " << c.gate;
  }
}
