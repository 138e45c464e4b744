// Serial ports: the desktop platform's COM numbering over termios, with its line settings
// record (DCB).
//
// "COMn" names the device path of key COMn in the profile section [SerialPorts]
// (COM3=/dev/ttyUSB0), else /dev/ttyS<n-1>; an in-process override names a path for a port
// number first (the runner and the tests use it). A port is opened exclusively and without
// becoming the controlling terminal; reads return at once with whatever is buffered.
//
// Line settings that termios cannot give are refused with ERROR_INVALID_PARAMETER (87),
// never silently changed: one and a half stop bits, and output flow control by DSR. Mark and
// space parity use CMSPAR, rates without a termios constant are set as they are (BOTHER).
#pragma once

#include <string>
#include <vector>

#include "platform/win/WinTypes.h"

constexpr BYTE NOPARITY = 0;
constexpr BYTE ODDPARITY = 1;
constexpr BYTE EVENPARITY = 2;
constexpr BYTE MARKPARITY = 3;
constexpr BYTE SPACEPARITY = 4;
constexpr BYTE ONESTOPBIT = 0;
constexpr BYTE ONE5STOPBITS = 1;
constexpr BYTE TWOSTOPBITS = 2;
constexpr DWORD DTR_CONTROL_DISABLE = 0;
constexpr DWORD DTR_CONTROL_ENABLE = 1;
constexpr DWORD DTR_CONTROL_HANDSHAKE = 2;
constexpr DWORD RTS_CONTROL_DISABLE = 0;
constexpr DWORD RTS_CONTROL_ENABLE = 1;
constexpr DWORD RTS_CONTROL_HANDSHAKE = 2;
constexpr DWORD RTS_CONTROL_TOGGLE = 3;

struct DCB {
  DWORD DCBlength = sizeof(DCB);
  DWORD BaudRate = 9600;
  DWORD fBinary : 1 = 1;
  DWORD fParity : 1 = 0;
  DWORD fOutxCtsFlow : 1 = 0;
  DWORD fOutxDsrFlow : 1 = 0;
  DWORD fDtrControl : 2 = DTR_CONTROL_ENABLE;
  DWORD fDsrSensitivity : 1 = 0;
  DWORD fTXContinueOnXoff : 1 = 0;
  DWORD fOutX : 1 = 0;
  DWORD fInX : 1 = 0;
  DWORD fErrorChar : 1 = 0;
  DWORD fNull : 1 = 0;
  DWORD fRtsControl : 2 = RTS_CONTROL_ENABLE;
  DWORD fAbortOnError : 1 = 0;
  BYTE ByteSize = 8;
  BYTE Parity = NOPARITY;
  BYTE StopBits = ONESTOPBIT;
};

namespace platform::io {

struct SerialPortName {
  int number = 0;           // the n of COMn
  std::string path;         // the device node
  std::string description;  // what the device is (SerialPortDescription)
};

// What a serial device is, for port lists: udev's model name of the device, else the name of
// its kernel driver, else (a pseudo-terminal, a node that is gone) the path itself.
std::string SerialPortDescription(const std::string& path);

class CSerialPort {
 public:
  CSerialPort() = default;
  ~CSerialPort();
  CSerialPort(const CSerialPort&) = delete;
  CSerialPort& operator=(const CSerialPort&) = delete;

  // The device path of COMn (empty for n below 1 without a mapping).
  static std::string PathForPort(int number);
  // An empty path removes the override.
  static void SetPathOverride(int number, const std::string& path);
  // The overridden and mapped ports, then the present /dev/ttyS<n-1> ports, by number, each
  // with its description.
  static std::vector<SerialPortName> ListPorts();

  // 0 when open, else the Win32 error (ERROR_SHARING_VIOLATION when another program holds
  // the port).
  DWORD Open(const std::string& path);
  void Close();
  bool IsOpen() const { return m_fd >= 0; }

  DWORD GetState(DCB& dcb) const;
  DWORD SetState(const DCB& dcb);

  // Takes what is buffered, up to `size` bytes, without waiting.
  DWORD Read(BYTE* buffer, DWORD size, DWORD& count);
  // Writes within the time-out; ERROR_TIMEOUT with the count written so far when the port
  // did not take everything in time.
  DWORD Write(const BYTE* data, DWORD length, DWORD timeoutMs, DWORD& count);
  // 0 when bytes (or a break or line error) are there within the time-out, ERROR_TIMEOUT
  // when not, else the error.
  DWORD WaitForInput(DWORD timeoutMs);
  // Drops what is buffered in both directions.
  DWORD Purge();

 private:
  int m_fd = -1;
  DCB m_lines;  // the settings termios keeps no place for (DTR and RTS lines)
};

}  // namespace platform::io
