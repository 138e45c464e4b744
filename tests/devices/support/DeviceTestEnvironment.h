// A device test's world: a profile in a temporary home folder (UI language plus whatever the
// test adds), the device and PLC catalogues built anew over it, and the project version that
// the loaders read set to the current editor's.
#pragma once

#include <string>
#include <vector>

#include "datafeatures/GlobalAttributes.h"
#include "devices/DeviceCollection.h"
#include "devices/plc/PLCCollection.h"
#include "foundation/support/ChosenLanguage.h"
#include "platform/win/Locale.h"

namespace device_test {

constexpr double kCurrentVersion = 4.87;

class CDeviceTestEnvironment {
 public:
  explicit CDeviceTestEnvironment(int chinese = 0, const std::string& moreProfile = "")
      : m_language(chinese, moreProfile) {
    CLanguage::GetInstance().ApplyLanguage();
    CGlobalAttributes::GetInstance().SetProjectVersion(kCurrentVersion);
    CDeviceCollection::DeleteInstance();
    CPLCCollection::DeleteInstance();
  }
  ~CDeviceTestEnvironment() {
    SetThreadUILanguage(0);
    platform::SetProcessUILanguage(0);
    CDeviceCollection::DeleteInstance();
    CPLCCollection::DeleteInstance();
  }
  CDeviceTestEnvironment(const CDeviceTestEnvironment&) = delete;
  CDeviceTestEnvironment& operator=(const CDeviceTestEnvironment&) = delete;

 private:
  language_test::CChosenLanguage m_language;
};

// Saves an object through its ISerialize size convention.
template <typename T>
std::vector<BYTE> SaveBytes(T& object) {
  const int size = object.Save(nullptr, 0);
  std::vector<BYTE> bytes(static_cast<std::size_t>(size > 0 ? size : 0));
  const int written = object.Save(bytes.data(), static_cast<UINT>(bytes.size()));
  if (written != size) bytes.clear();
  return bytes;
}

}  // namespace device_test
