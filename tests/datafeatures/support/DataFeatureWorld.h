// A data-feature test's world: the UI language chosen in a temporary profile (English unless
// asked), a device with an FX2N on COM1 (coils X, Y in octal, T, C, S, M; registers D, T, C)
// and a Modbus model on COM2 (coil type B, register type W), and the helpers to save an
// object through its size convention (DataTestBytes.h).
#pragma once

#include <memory>
#include <vector>

#include "datafeatures/support/DataTestBytes.h"
#include "devices/DeviceBase.h"
#include "devices/plc/PLCBase.h"
#include "devices/plc/PLCCollection.h"
#include "foundation/support/ChosenLanguage.h"
#include "platform/win/Locale.h"

namespace data_test {

constexpr int kFX2N = 2001;
constexpr int kModbus = 9000;
// FX2N type indexes.
constexpr int kCoilX = 0;
constexpr int kCoilM = 5;
constexpr int kRegisterD = 0;

class CDataFeatureWorld {
 public:
  explicit CDataFeatureWorld(int chinese = 0) : m_language(chinese) {
    CLanguage::GetInstance().ApplyLanguage();
    CPLCCollection::DeleteInstance();
    m_device.SetPLC(0, CPLCCollection::GetInstance().CreatePLC(kFX2N));
    m_device.SetPLC(1, CPLCCollection::GetInstance().CreatePLC(kModbus));
  }
  ~CDataFeatureWorld() {
    SetThreadUILanguage(0);
    platform::SetProcessUILanguage(0);
    CPLCCollection::DeleteInstance();
  }
  CDataFeatureWorld(const CDataFeatureWorld&) = delete;
  CDataFeatureWorld& operator=(const CDataFeatureWorld&) = delete;

  CDeviceBase& Device() { return m_device; }

 private:
  language_test::CChosenLanguage m_language;
  CDeviceBase m_device;
};

inline void PutU16(Bytes& bytes, unsigned value) {
  bytes.push_back(static_cast<BYTE>(value));
  bytes.push_back(static_cast<BYTE>(value >> 8));
}

inline void PutU32(Bytes& bytes, unsigned value) {
  PutU16(bytes, value & 0xFFFF);
  PutU16(bytes, value >> 16);
}

}  // namespace data_test
