// The firmware tool's USB link: a panel attached as a HID device (vendor 0x0483, product
// 0x70D8). A frame goes out in 65-byte reports of 62 data bytes each (report id 0, a 7-bit
// sequence number with bit 7 on the last piece, the piece's offset); an input report counts
// only when it carries the sequence number of the last piece written.
#pragma once

#include <memory>
#include <string>

#include "ivrana/DriveInterface.h"

namespace platform::io {
class CHidDevice;
}

namespace ivrana {

constexpr WORD kPanelVendorId = 0x0483;
constexpr WORD kPanelProductId = 0x70D8;

class CKl_Hid_Drive : public DriveInterface {
 public:
  static constexpr int kReportSize = 65;
  static constexpr int kPiecePayload = 62;
  static constexpr DWORD kReportWaitMs = 50;

  CKl_Hid_Drive();
  ~CKl_Hid_Drive();
  CKl_Hid_Drive(const CKl_Hid_Drive&) = delete;
  CKl_Hid_Drive& operator=(const CKl_Hid_Drive&) = delete;

  BOOL Open() override;
  HANDLE GetHandle() override;
  void Close() override;
  // The time-out is not used: every report gets 50 ms.
  int Write(const BYTE* data, int length, DWORD timeoutMs) override;
  // One input report: its data bytes go to the buffer, the result is its count of valid
  // bytes; 0 for a report that answers another frame.
  int Read(BYTE* buffer, int maximum, DWORD timeoutMs) override;
  // Forgets the stored input report only; reports still queued are rejected by their number.
  void Purge() override;
  DWORD LastError() override { return m_lastError; }
  void SetPortNumber(int, DWORD, int, int, int, int) override {}
  BOOL WaitForData(DWORD) override { return TRUE; }
  // The path the next open tries first.
  virtual void SetDevicePath(const char* path);

 private:
  bool TakeIfPanel(std::unique_ptr<platform::io::CHidDevice> device);
  int Fail(DWORD error);

  std::unique_ptr<platform::io::CHidDevice> m_device;
  BYTE m_sequence = 0;
  DWORD m_lastError = 0;
  BYTE m_input[kReportSize] = {};
  BYTE m_output[kReportSize] = {};
  std::string m_devicePath;
};

}  // namespace ivrana
