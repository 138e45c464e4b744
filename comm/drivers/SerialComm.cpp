/*
 * Drives a COM port through a CSerialPort. The line values are kept in members; Open and SetParams
 * merge them into the port's current DCB and write it back. Reading, writing, purging and waiting
 * need an open port and otherwise end with ERROR_INVALID_HANDLE. Errors go through Fail, which
 * stores the code in m_lastError and in the thread's last error, where GetLastError picks it up.
 */
#include "comm/drivers/SerialComm.h"

#include <cctype>
#include <cstring>
#include <string>

#include "platform/io/SerialPort.h"
#include "platform/win/LastError.h"

namespace {
constexpr DWORD kWriteTimeoutMs = 500;
}

CSerialComm::CSerialComm() : m_serial(std::make_unique<platform::io::CSerialPort>()) {}

CSerialComm::~CSerialComm() = default;

// Also called with ERROR_SUCCESS, to clear an earlier error. The thread's last error must be set
// as well, because GetLastError reads that one and overwrites m_lastError with it.
void CSerialComm::Fail(DWORD error) {
  m_lastError = static_cast<int>(error);
  ::SetLastError(error);
}

void CSerialComm::Configure(int port, int baudRate, int dataBits, int parity, int stopBits, int flowType) {
  m_port = port;
  m_baudRate = baudRate;
  m_dataBits = dataBits;
  m_parity = parity;
  m_stopBits = stopBits;
  m_flowType = flowType;
}

void CSerialComm::SetParams(int baudRate, int dataBits, int parity, int stopBits, int flowType) {
  Configure(m_port, baudRate, dataBits, parity, stopBits, flowType);
  if (!m_serial->IsOpen()) {
    Fail(ERROR_INVALID_HANDLE);
    return;
  }
  ApplyLineSettings();
}

// Hands back the stored values, which a closed port has not been given yet; the flow type is not
// among them.
void CSerialComm::GetParams(int& port, int& baudRate, int& dataBits, int& parity, int& stopBits) const {
  port = m_port;
  baudRate = m_baudRate;
  dataBits = m_dataBits;
  parity = m_parity;
  stopBits = m_stopBits;
}

void CSerialComm::SetPortName(const char* name) {
  if (name == nullptr) return;
  std::string upper(name);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // "COM" may stand anywhere in the text, so a device path ending in COM12 works too: the digits 1
  // and 2 give 1, then 1 * 10 + 2 = 12. Reading stops at the first character that is no digit.
  const std::size_t at = upper.find("COM");
  if (at == std::string::npos) return;
  int number = 0;
  for (std::size_t i = at + 3; i < upper.size() && std::isdigit(static_cast<unsigned char>(upper[i])); ++i)
    number = number * 10 + (upper[i] - '0');
  m_port = number;
}

void CSerialComm::FillLineSettings(DCB& dcb) const {
  dcb.BaudRate = static_cast<DWORD>(m_baudRate);
  dcb.ByteSize = static_cast<BYTE>(m_dataBits);
  // Parity and stop bits go in unconverted, so callers must pass the DCB codes: the defaults 2 and
  // 0 are even parity and one stop bit.
  dcb.Parity = static_cast<BYTE>(m_parity);
  dcb.StopBits = static_cast<BYTE>(m_stopBits);
  dcb.fParity = m_parity != 0 ? 1 : 0;
  // Flow types 0 none, 1 RTS/CTS and DTR/DSR handshake, 2 XON/XOFF; other types leave the
  // flags as the port has them.
  static const struct {
    DWORD ctsFlow, dsrFlow, dtrControl, rtsControl, xonXoff;
  } kFlows[] = {
      {0, 0, DTR_CONTROL_DISABLE, RTS_CONTROL_DISABLE, 0},
      {1, 1, DTR_CONTROL_HANDSHAKE, RTS_CONTROL_HANDSHAKE, 0},
      {0, 0, DTR_CONTROL_DISABLE, RTS_CONTROL_DISABLE, 1},
  };
  // The type is the index into kFlows, so others must leave before the lookup. The speed, data
  // bits, parity and stop bits set above still count for them.
  if (m_flowType < 0 || m_flowType > 2) return;
  const auto& flow = kFlows[m_flowType];
  dcb.fOutxCtsFlow = flow.ctsFlow;
  dcb.fOutxDsrFlow = flow.dsrFlow;
  dcb.fDtrControl = flow.dtrControl;
  dcb.fRtsControl = flow.rtsControl;
  dcb.fOutX = flow.xonXoff;
  dcb.fInX = flow.xonXoff;
}

bool CSerialComm::ApplyLineSettings() {
  DCB dcb;
  // The state is read first so that the DCB fields FillLineSettings does not touch go back as the
  // port had them.
  DWORD error = m_serial->GetState(dcb);
  if (error == ERROR_SUCCESS) {
    FillLineSettings(dcb);
    error = m_serial->SetState(dcb);
  }
  if (error != ERROR_SUCCESS) Fail(error);
  return error == ERROR_SUCCESS;
}

int CSerialComm::Open() {
  // An open port counts as success, but its settings are not written again; only the last error
  // tells this case from a fresh open.
  if (m_serial->IsOpen()) {
    Fail(ERROR_ALREADY_INITIALIZED);
    return 1;
  }
  const DWORD error = m_serial->Open(platform::io::CSerialPort::PathForPort(m_port));
  if (error != ERROR_SUCCESS) {
    Fail(error);
    return 0;
  }
  // A port whose settings were refused is closed again: it is not usable as asked, and a
  // later Open must not report it as already open.
  if (!ApplyLineSettings()) {
    m_serial->Close();
    return 0;
  }
  return 1;
}

void CSerialComm::Close() {
  Fail(ERROR_SUCCESS);
  if (!m_serial->IsOpen()) {
    Fail(ERROR_INVALID_HANDLE);
    return;
  }
  m_serial->Close();
}

void CSerialComm::Purge() {
  Fail(ERROR_SUCCESS);
  if (!m_serial->IsOpen()) {
    Fail(ERROR_INVALID_HANDLE);
    return;
  }
  const DWORD error = m_serial->Purge();
  if (error != ERROR_SUCCESS) Fail(error);
}

int CSerialComm::Read(BYTE* buffer, int size, int) {
  if (!m_serial->IsOpen()) {
    Fail(ERROR_INVALID_HANDLE);
    return 0;
  }
  DWORD count = 0;
  const DWORD error = m_serial->Read(buffer, size > 0 ? static_cast<DWORD>(size) : 0, count);
  // Set on success too, so a good read clears an older error. A return of 0 alone does not tell a
  // failure from nothing read; the last error does.
  Fail(error);
  return static_cast<int>(count);
}

int CSerialComm::Write(const BYTE* data, int length, int) {
  if (!m_serial->IsOpen()) {
    Fail(ERROR_INVALID_HANDLE);
    return 0;
  }
  DWORD count = 0;
  // The caller's time-out is ignored in favour of the fixed one, and a negative length is sent as
  // 0.
  const DWORD error = m_serial->Write(data, length > 0 ? static_cast<DWORD>(length) : 0, kWriteTimeoutMs, count);
  Fail(error);
  return static_cast<int>(count);
}

int CSerialComm::WriteCommand(const BYTE*, int, BYTE, BYTE, int) { return 0; }

int CSerialComm::WaitForData(DWORD timeoutMs) {
  Fail(ERROR_SUCCESS);
  if (!m_serial->IsOpen()) {
    Fail(ERROR_INVALID_HANDLE);
    return 0;
  }
  const DWORD error = m_serial->WaitForInput(timeoutMs);
  if (error != ERROR_SUCCESS) {
    Fail(error);
    return 0;
  }
  return 1;
}

int CSerialComm::GetLastError() {
  // Takes the calling thread's last error, so ask on the thread that made the failing call, before
  // another Windows call replaces the code.
  m_lastError = static_cast<int>(::GetLastError());
  return m_lastError;
}

int CSerialComm::Reconfigure(int baudRate, int dataBits, int parity, int stopBits) {
  // Open leaves the settings of an open port alone, so the port has to be closed first for the new
  // values to take effect.
  Close();
  Configure(m_port, baudRate, dataBits, parity, stopBits, 0);
  return Open();
}
