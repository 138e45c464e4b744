// The settings of one serial line of a panel: port, framing, flow control, the error time-out,
// the access delay and the electrical interface. Devices and PLC objects embed one per serial
// port; the project file holds it as a fixed 48-byte record.
#pragma once

#include <memory>

#include "foundation/interfaces/ISerialize.h"
#include "platform/win/String.h"
#include "platform/win/WinTypes.h"

namespace COM_HARDWARE_ATTRIBUTES_EX {

class CHADEXSerialAttri : public COM_INTERFACE_EX::ISerialize {
 public:
  static constexpr UINT kRecordSize = 48;
  // Files older than 2.11 end the record before the time-out.
  static constexpr UINT kRecordSizeBefore211 = 40;
  static constexpr WORD kVersionWithLineTiming = 211;

  CHADEXSerialAttri();
  CHADEXSerialAttri(const CHADEXSerialAttri&) = delete;
  CHADEXSerialAttri& operator=(const CHADEXSerialAttri&) = delete;
  ~CHADEXSerialAttri() override;

  // Every field; a source without a port name gets "COM1" first.
  void Copy(CHADEXSerialAttri& source);

  // "COM1" is stored and returned when no name is set. Names stay the system's "COMn"; the
  // serial driver maps them to devices.
  LPCSTR GetPortName();
  void SetPortName(LPCSTR name);
  int GetBaudRate() const { return m_nBaudRate; }
  void SetBaudRate(int baudRate) { m_nBaudRate = baudRate; }
  int GetDataBits() const { return m_nDataBits; }
  void SetDataBits(int dataBits) { m_nDataBits = dataBits; }
  // 0 none, 1 odd, 2 even, 3 mark, 4 space.
  int GetParity() const { return m_nParity; }
  void SetParity(int parity) { m_nParity = parity; }
  // 0 one, 1 one and a half, 2 two.
  int GetStopBits() const { return m_nStopBits; }
  void SetStopBits(int stopBits) { m_nStopBits = stopBits; }
  int GetFlowControl() const { return m_nFlowControl; }
  void SetFlowControl(int flowControl) { m_nFlowControl = flowControl; }
  // Communication error time-out, ms.
  WORD GetTimeout() const { return m_wTimeout; }
  void SetTimeout(WORD timeout) { m_wTimeout = timeout; }
  // Delay between accesses, ms.
  BYTE GetAccessDelay() const { return m_byAccessDelay; }
  void SetAccessDelay(BYTE delay) { m_byAccessDelay = delay; }
  // 0 RS485, 1 RS232.
  BYTE GetInterface() const { return m_byInterface; }
  void SetInterface(BYTE lineInterface) { m_byInterface = lineInterface; }

  // 40 (a file before 2.11), 48, or 0 for a record too short for the file's version; a
  // refused record changes nothing.
  int Load(const BYTE* data, UINT length) override;
  // 48; 0 and nothing written when the capacity is smaller; 48 and nothing written for no
  // buffer.
  int Save(BYTE* out, UINT capacity) override;

  // One line: "38400,8,E,1"; the long form adds time-out, delay and interface.
  void Format(CString& out, BOOL shortForm) const;

  // "RS485", "RS232", empty for other indices.
  static CString InterfaceText(int index);
  // The parity's letter (English) or word (Chinese) in the UI language; empty above 4.
  static CString ParityText(int index);

 private:
  std::unique_ptr<char[]> m_pPortName;
  int m_nBaudRate = 38400;
  int m_nDataBits = 8;
  int m_nParity = 2;
  int m_nStopBits = 0;
  int m_nFlowControl = 0;
  WORD m_wTimeout = 300;
  BYTE m_byAccessDelay = 6;
  BYTE m_byInterface = 0;
};

}  // namespace COM_HARDWARE_ATTRIBUTES_EX
