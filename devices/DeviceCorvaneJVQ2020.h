// The 2020 panel generation (model 2020, 800 x 480) and the base of every later model: its
// default system parameters and passwords, its control limits and its storage estimate.
// Building the download package for it is not here.
#pragma once

#include "devices/DeviceBase.h"

class CDeviceCorvaneJVQ2020 : public CDeviceBase {
 public:
  static constexpr int kType = 2020;
  static constexpr int kAlarmBarType = 21;
  static constexpr int kMaxAlarmBars = 32;
  // Files up to this version (x 100) kept other loop times and passwords.
  static constexpr WORD kVersionWithOwnDefaults = 217;

  CDeviceCorvaneJVQ2020();
  ~CDeviceCorvaneJVQ2020() override;

  int GetMaxControlCount(int controlType) override;
  // Fonts are rasterised before the screens.
  int NeedsFontCompile() override { return 1; }
  // Records of recordSize bytes that the panel's storage holds from storageStart on.
  void EstimateStorage(DWORD storageStart, DWORD recordSize, DWORD* count) override;
  DWORD GetStorageRecordCount() override { return m_dwStorageRecordCount; }
  void AfterLoad() override;

 private:
  void SetDefaultPasswords();

  DWORD m_dwStorageRecordCount = 0;
};
