// The one transport every exchange with a panel or a PLC goes through. Callers always hand
// over and receive Modbus RTU frames (station, function, data, CRC low byte first); a driver
// whose medium carries something else translates. Failures are results (0 bytes, 0 for
// Open) with a Win32 or Winsock code kept for GetLastError. The order of the operations is
// the order of the table of virtual operations and stays as it is.
#pragma once

#include "platform/win/WinTypes.h"

enum DriveType : int {
  kDriveUsbHid = 0,
  kDriveSerial = 1,
  kDriveKLNet = 2,
  kDriveModbusTcp = 3,
};

class DriveInterface {
 public:
  // 1 open, 0 failed.
  virtual int Open() = 0;
  virtual void Close() = 0;
  // Bytes accepted, 0 on failure; the time-out is not used by any driver.
  virtual int Write(const BYTE* data, int length, int timeoutMs) = 0;
  // Bulk blocks of the cloud relay; the length accepted, 0 where not supported.
  virtual int WriteCommand(const BYTE* data, int length, BYTE header1, BYTE header2, int reserved) = 0;
  // 1 when something arrived within the time-out.
  virtual int WaitForData(DWORD timeoutMs) = 0;
  // Bytes delivered.
  virtual int Read(BYTE* buffer, int size, int timeoutMs) = 0;
  virtual void Purge() = 0;
  virtual int GetLastError() = 0;
  // A DriveType.
  virtual int GetType() = 0;
  // 1 when the attached panel runs its boot loader.
  virtual int IsBootMode() = 0;
  // IPv4 address in network byte order and TCP port; only the TCP driver keeps them.
  virtual void SetAddress(DWORD address, WORD port) = 0;
  virtual void GetAddress(DWORD& address, WORD& port) = 0;
  virtual ~DriveInterface() = default;
};
