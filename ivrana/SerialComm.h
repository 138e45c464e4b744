// The firmware tool's COM port link. Settings are stored for the next open (SetPortNumber,
// Configure); the port is named "\\.\COMn" as the desktop platform names it and reached
// through the platform's COM mapping. Reads return at once with what has arrived. The port
// list for the tool's dialog comes from here too.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "ivrana/DriveInterface.h"
#include "platform/io/SerialPort.h"

class CComboBox;

namespace ivrana {

// The baud rate index of the last reboot into the loader, set by the switch operations; it
// picks the correction factor applied to the baud rate at open.
extern std::atomic<BYTE> g_rebootBaudIndex;

class CSerialComm : public DriveInterface {
 public:
  static constexpr DWORD kWriteWaitMs = 500;

  CSerialComm();
  virtual ~CSerialComm();
  CSerialComm(const CSerialComm&) = delete;
  CSerialComm& operator=(const CSerialComm&) = delete;

  // Open while open succeeds without reopening (last error 1247).
  BOOL Open() override;
  HANDLE GetHandle() override;
  void Close() override;
  // The time-out is not used: a write gets 500 ms.
  int Write(const BYTE* data, int length, DWORD timeoutMs) override;
  int Read(BYTE* buffer, int maximum, DWORD timeoutMs) override;
  void Purge() override;
  // The calling thread's last error, which is also kept.
  DWORD LastError() override;
  // "\\.\COMn" and the settings for the next open; an open port is not changed.
  void SetPortNumber(int number, DWORD baudRate, int dataBits, int parity, int stopBits, int flowType) override;
  BOOL WaitForData(DWORD timeoutMs) override;

  // Stores the settings; an open port takes them at once (without the correction factor).
  void Configure(DWORD baudRate, int dataBits, int parity, int stopBits, int flowType);
  // Fills the combo box with "COMn [Description]" per present port and takes the port path
  // from its selection; false when there is no port or the selection names none.
  bool FillPortList(CComboBox& combo);
  // The same from friendly names of the form "Description (COMn)".
  bool FillPortList(CComboBox& combo, const std::vector<std::string>& friendlyNames);
  // "Description (COMn)" for each port the platform lists.
  static std::vector<std::string> PresentPortNames();

  const std::string& GetPortPath() const { return m_portPath; }

 private:
  void Fail(DWORD error);
  void ApplySettings(DCB& dcb, DWORD baudRate) const;
  bool WriteSettings(bool withCorrection);

  platform::io::CSerialPort m_port;
  DCB m_dcb;
  int m_appliedFlowType = 0;
  DWORD m_lastError = 0;
  int m_portNumber = 0;
  DWORD m_baudRate = 9600;
  int m_dataBits = 8;
  int m_parity = 0;
  int m_stopBits = 0;
  int m_flowType = 0;
  std::string m_portPath;
};

}  // namespace ivrana
