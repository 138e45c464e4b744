// The download channel: which transport reaches the panel (USB HID, serial, KL Net or
// Modbus/TCP), one driver per transport, whether a transfer holds the channel, and the
// remembered KL Net settings. Kept in the profile section "DownloadSettings".
#pragma once

#include <atomic>
#include <memory>

#include "comm/drivers/DriveInterface.h"
#include "platform/win/Collections.h"
#include "platform/win/String.h"

class CSystemCommDevMG {
 public:
  static constexpr int kDriveTypes = 4;
  static constexpr int kMaxHistorySaved = 10;
  static constexpr int kSerialRecordSize = 20;
  static constexpr int kNetRecordSize = 4;

  static CSystemCommDevMG& GetInstance();

  // A manager of its own (the process's is GetInstance); the HID driver exists from the start.
  CSystemCommDevMG();
  ~CSystemCommDevMG();
  CSystemCommDevMG(const CSystemCommDevMG&) = delete;
  CSystemCommDevMG& operator=(const CSystemCommDevMG&) = delete;

  void LoadSettings();
  void SaveSettings();
  // 1, or 0 while busy or for a type outside 0..3.
  int SetType(int type, const BYTE* record, int size);
  // Type 1 with size 20 gives the serial record, type 3 with size 4 the IPv4 address.
  int GetParams(int type, BYTE* record, int size);
  void GetKLNetHistory(int& klNetType, CStringArray& history) const;
  void SetKLNetHistory(int klNetType, const CStringArray& history);

  // The current type for this run only, with its driver made: the saved settings stay as
  // they are (a tool that downloads once). 0 while busy or for a type outside 0..3.
  int UseType(int type);
  // Puts a driver of the caller's making in the place of a type's driver; the manager owns
  // it from then on (a tool's or a test's own transport).
  void InstallDriver(int type, std::unique_ptr<DriveInterface> driver);

  // The current type's driver for one transfer (none when it was never made); marks busy.
  DriveInterface* AcquireDriver();
  void ReleaseCurrent();
  // A private driver of the current type for one device; the caller owns it and gives it
  // back with ReleaseDriver.
  DriveInterface* CreateDriver(const char* deviceText);
  void ReleaseDriver(DriveInterface* driver);

  int GetCurrentType() const { return m_currentType.load(); }
  int GetKLNetType() const { return m_klNetType; }
  bool IsBusy() const { return m_busy.load() != 0; }
  // The shared driver of a type, or none.
  DriveInterface* GetDriver(int type) const;

 private:
  DriveInterface& EnsureDriver(int type);

  std::unique_ptr<DriveInterface> m_drivers[kDriveTypes];
  std::atomic<int> m_currentType{kDriveUsbHid};
  // Set by the download thread, read by the user interface before it changes the channel.
  std::atomic<int> m_busy{0};
  int m_klNetType = 1;
  CStringArray m_history;
};
