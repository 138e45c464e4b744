// The catalogue of panel models: the list the user picks from, their display and short
// names, the factory that makes a device by model type, the screen size of every type and
// the last choice remembered in the profile. Built once at start-up, so its names stay in
// the UI language of that moment.
#pragma once

#include <memory>

#include "devices/ModelCatalogue.h"
#include "platform/win/WinTypes.h"

class CDeviceBase;
class CString;

class CDeviceCollection : public CModelCatalogue {
 public:
  static constexpr int kFullScreenType = 3200;
  static constexpr int kCloudCoverType = 3010;

  // Made on first use (the editor's start-up, after the UI language is chosen), once also
  // when two threads ask first.
  static CDeviceCollection& GetInstance();
  // Exit; the next GetInstance builds the catalogue anew.
  static void DeleteInstance();

  CDeviceCollection();
  CDeviceCollection(const CDeviceCollection&) = delete;
  CDeviceCollection& operator=(const CDeviceCollection&) = delete;
  ~CDeviceCollection() override;

  // A new device with the profile's limits and keys; null for a type without a model.
  std::unique_ptr<CDeviceBase> CreateDevice(int type) const;
  // Exact, case-sensitive comparison with the names as loaded at start-up.
  std::unique_ptr<CDeviceBase> CreateDeviceByName(LPCSTR name) const;
  // Null when the type is not listed (3200 and 3010 have names of their own). Text 3010 is
  // valid until the next string-table text is loaded.
  LPCSTR GetDeviceName(int type) const;
  // Leaves the outputs untouched for a type without a fixed size.
  static void GetResolution(int type, int* width, int* height);
  // Walks (CModelCatalogue::CWalk) give the type, the listed name and the short name; the
  // last choice is a list position under "Devices", "LastSelected".

  // A catalogue name in either language becomes the name in the UI language.
  void LocalizeName(CString& name) const;

};
