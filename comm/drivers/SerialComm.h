// The driver of a COM port (transport type 1): RTU frames go out and come in as they are.
// A read returns at once with what the port has buffered; a write gets 500 ms.
#pragma once

#include <memory>

#include "comm/drivers/DriveInterface.h"

namespace platform::io {
class CSerialPort;
}
struct DCB;

class CSerialComm : public DriveInterface {
 public:
  CSerialComm();
  ~CSerialComm() override;
  CSerialComm(const CSerialComm&) = delete;
  CSerialComm& operator=(const CSerialComm&) = delete;

  // Stores the settings for the next Open; the port is not touched.
  void Configure(int port, int baudRate, int dataBits, int parity, int stopBits, int flowType);
  // Applies at once to an open port; on a closed one the values wait for Open (last error 6).
  void SetParams(int baudRate, int dataBits, int parity, int stopBits, int flowType);
  void GetParams(int& port, int& baudRate, int& dataBits, int& parity, int& stopBits) const;
  // "COM3" (any case) selects port 3, "COMx" port 0; a text without COM changes nothing.
  void SetPortName(const char* name);
  int GetPortNumber() const { return m_port; }

  int Open() override;
  void Close() override;
  int Write(const BYTE* data, int length, int timeoutMs) override;
  int WriteCommand(const BYTE* data, int length, BYTE header1, BYTE header2, int reserved) override;
  int WaitForData(DWORD timeoutMs) override;
  int Read(BYTE* buffer, int size, int timeoutMs) override;
  void Purge() override;
  int GetLastError() override;
  int GetType() override { return kDriveSerial; }
  int IsBootMode() override { return 0; }
  void SetAddress(DWORD, WORD) override {}
  void GetAddress(DWORD&, WORD&) override {}
  // Close, then Open with the current port, these values and no flow control.
  virtual int Reconfigure(int baudRate, int dataBits, int parity, int stopBits);

 private:
  void Fail(DWORD error);
  // Puts the stored settings into the line settings and writes them; false on failure.
  bool ApplyLineSettings();
  void FillLineSettings(DCB& dcb) const;

  int m_port = 1;
  int m_baudRate = 9600;
  int m_dataBits = 8;
  int m_parity = 2;
  int m_stopBits = 0;
  int m_flowType = 0;
  std::unique_ptr<platform::io::CSerialPort> m_serial;
  int m_lastError = 0;
};
