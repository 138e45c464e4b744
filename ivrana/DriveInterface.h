// The firmware tool's transport to a panel: a USB HID link (KlHidDrive.h) or a COM port
// (SerialComm.h). The Modbus master sends and receives whole RTU frames through it without
// knowing the link. Failures are results (false, 0 bytes) with an operating-system code kept
// for LastError. The order of the operations is the order of the table of virtual
// operations. Owners hold the concrete class: the destructor is not virtual, and protected so
// that nobody deletes a transport through this interface.
#pragma once

#include "platform/win/WinTypes.h"

namespace ivrana {

class DriveInterface {
 public:
  virtual BOOL Open() = 0;
  // The open device or port, null (or INVALID_HANDLE_VALUE for USB) while closed.
  virtual HANDLE GetHandle() = 0;
  virtual void Close() = 0;
  // Bytes written, 0 on failure.
  virtual int Write(const BYTE* data, int length, DWORD timeoutMs) = 0;
  // Bytes delivered into the buffer, at most `maximum`.
  virtual int Read(BYTE* buffer, int maximum, DWORD timeoutMs) = 0;
  virtual void Purge() = 0;
  virtual DWORD LastError() = 0;
  // The COM port and line settings for the next open; parity and stop bits in the desktop
  // platform's codes, flow type 0 none, 1 hardware handshake, 2 XON/XOFF.
  virtual void SetPortNumber(int number, DWORD baudRate, int dataBits, int parity, int stopBits, int flowType) = 0;
  virtual BOOL WaitForData(DWORD timeoutMs) = 0;

 protected:
  DriveInterface() = default;
  ~DriveInterface() = default;
  DriveInterface(const DriveInterface&) = default;
  DriveInterface& operator=(const DriveInterface&) = default;
};

// Operating-system codes the transports set themselves.
constexpr DWORD kErrorNotOpen = 6;
constexpr DWORD kErrorAlreadyOpen = 1247;
constexpr DWORD kErrorTimedOut = 1460;

}  // namespace ivrana
