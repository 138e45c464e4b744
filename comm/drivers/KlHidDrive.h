// The USB HID driver (transport type 0): a panel attached by USB, vendor 0x0483, product
// 0x70D8, with 64-byte reports. A frame goes out in numbered pieces of 62 bytes; a reply
// report counts only when it answers the last piece's number.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "comm/drivers/DriveInterface.h"
#include "platform/win/WinTypes.h"

namespace platform::io {
class CHidDevice;
}

// Set while no panel is attached by USB. The user interface sets it whenever its attached
// panel list is empty; a successful Open clears it. Read by the transfer thread before every
// report.
extern std::atomic<int> g_noPanelAttached;

constexpr WORD kPanelVendorId = 0x0483;
constexpr WORD kPanelProductId = 0x70D8;

class CKl_Hid_Drive : public DriveInterface {
 public:
  static constexpr int kReportSize = 65;
  static constexpr int kPiecePayload = 62;

  CKl_Hid_Drive();
  ~CKl_Hid_Drive() override;
  CKl_Hid_Drive(const CKl_Hid_Drive&) = delete;
  CKl_Hid_Drive& operator=(const CKl_Hid_Drive&) = delete;

  // Open then opens exactly this path (and does not look for another panel).
  void SetDevicePath(const char* path);
  int OpenByPath();

  int Open() override;
  void Close() override;
  int Write(const BYTE* data, int length, int timeoutMs) override;
  int WriteCommand(const BYTE*, int, BYTE, BYTE, int) override { return 0; }
  int WaitForData(DWORD) override { return 1; }
  // One reply report: its payload (62 bytes) goes to the buffer, the result is its count of
  // valid bytes; 0 for a report that answers another piece.
  int Read(BYTE* buffer, int size, int timeoutMs) override;
  void Purge() override;
  int GetLastError() override { return m_lastError; }
  int GetType() override { return kDriveUsbHid; }
  int IsBootMode() override { return m_bootMode; }
  void SetAddress(DWORD, WORD) override {}
  void GetAddress(DWORD&, WORD&) override {}

 private:
  bool TakeDevice(std::unique_ptr<platform::io::CHidDevice> device);
  int Fail(int error);

  std::unique_ptr<platform::io::CHidDevice> m_device;
  std::string m_devicePath;
  int m_bootMode = 0;
  BYTE m_sequence = 0;
  int m_lastError = 0;
  BYTE m_input[68] = {};
  BYTE m_output[kReportSize] = {};
};

// Registers the window for arrival and removal of every device interface class (the USB
// device class named); 1 when registered.
int RegisterUsbDeviceNotification(HWND window);
// 1 when a panel is attached (and then g_noPanelAttached is clear).
int ProbeHidDevice();
