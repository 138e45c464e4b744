/*
 * Drives one COM port from settings and a port path held as members. The path comes from
 * SetPortNumber or from the selection in FillPortList, and Open reads the port number back out of
 * it. WriteSettings carries the settings into the port, once when Open has succeeded in opening it
 * and again when Configure finds it open. Failures go through Fail, which records the code both in
 * the object and as the thread's last error, so a caller sees a return value first and asks
 * LastError for the reason.
 */
#include "ivrana/SerialComm.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/ui/ComboBox.h"
#include "platform/win/LastError.h"
#include "platform/win/String.h"

namespace ivrana {

std::atomic<BYTE> g_rebootBaudIndex{0};

namespace {

// One factor per reboot baud rate index; the devices keep their rates exactly, so all are 1.
constexpr float kBaudCorrection[8] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
constexpr char kDevicePrefix[] = "\\\\.\\";

// "\\.\COM12" → 12; 0 for a name that is no COM port.
int PortNumberOfPath(const std::string& path) {
  std::string name = path;
  if (name.rfind(kDevicePrefix, 0) == 0) name.erase(0, std::strlen(kDevicePrefix));
  // At least one character must follow "COM", otherwise a bare "COM" would come out as port 0 by
  // way of an empty loop.
  if (name.size() < 4 || name.compare(0, 3, "COM") != 0) return 0;
  int number = 0;
  for (std::size_t i = 3; i < name.size(); ++i) {
    // The bound is tested before the next digit is taken in, so the number never exceeds 1000009
    // and cannot overflow an int.
    if (name[i] < '0' || name[i] > '9' || number > 100000) return 0;
    number = number * 10 + (name[i] - '0');
  }
  return number;
}

}  // namespace

CSerialComm::CSerialComm() = default;

CSerialComm::~CSerialComm() = default;

// Both places must be set: LastError reads the thread's value back and overwrites the member with
// it.
void CSerialComm::Fail(DWORD error) {
  m_lastError = error;
  ::SetLastError(error);
}

// The result is the address of the port object, not a handle of the system; it tells open from
// closed and lives no longer than this object.
HANDLE CSerialComm::GetHandle() { return m_port.IsOpen() ? static_cast<HANDLE>(&m_port) : nullptr; }

void CSerialComm::SetPortNumber(int number, DWORD baudRate, int dataBits, int parity, int stopBits, int flowType) {
  char path[32];
  std::snprintf(path, sizeof path, "\\\\.\\COM%d", number);
  m_portPath = path;
  m_portNumber = number;
  m_baudRate = baudRate;
  m_dataBits = dataBits;
  m_parity = parity;
  m_stopBits = stopBits;
  m_flowType = flowType;
}

// Changes just the fields named here; the rest of the block keeps what the caller read from the
// port.
void CSerialComm::ApplySettings(DCB& dcb, DWORD baudRate) const {
  dcb.BaudRate = baudRate;
  dcb.ByteSize = static_cast<BYTE>(m_dataBits);
  dcb.Parity = static_cast<BYTE>(m_parity);
  dcb.StopBits = static_cast<BYTE>(m_stopBits);
  dcb.fParity = m_parity != 0 ? 1 : 0;
  // Flow types as the platform maps them: 0 none, 1 RTS/CTS and DTR/DSR handshake, 2 XON/XOFF.
  const bool hardware = m_flowType == 1;
  const bool software = m_flowType == 2;
  dcb.fOutxCtsFlow = hardware ? 1 : 0;
  // With the hardware handshake, output waits for both CTS and DSR, so a device that raises only
  // one of them receives nothing.
  dcb.fOutxDsrFlow = hardware ? 1 : 0;
  dcb.fDtrControl = hardware ? DTR_CONTROL_HANDSHAKE : DTR_CONTROL_DISABLE;
  dcb.fRtsControl = hardware ? RTS_CONTROL_HANDSHAKE : RTS_CONTROL_DISABLE;
  dcb.fOutX = software ? 1 : 0;
  dcb.fInX = software ? 1 : 0;
}

bool CSerialComm::WriteSettings(bool withCorrection) {
  // The current state is read first because ApplySettings fills only part of the block that
  // SetState then writes whole.
  DWORD error = m_port.GetState(m_dcb);
  if (error == ERROR_SUCCESS) {
    DWORD rate = m_baudRate;
    if (withCorrection) {
      // The remainder keeps every byte value inside the table: index 9 picks entry 1.
      const float factor = kBaudCorrection[g_rebootBaudIndex.load() % 8];
      // A float holds whole numbers exactly up to 16777216, so a rate such as 115200 comes through
      // a factor of 1 unchanged.
      rate = static_cast<DWORD>(static_cast<float>(m_baudRate) * factor);
    }
    ApplySettings(m_dcb, rate);
    error = m_port.SetState(m_dcb);
  }
  if (error != ERROR_SUCCESS) {
    Fail(error);
    return false;
  }
  // Set only after the port has accepted the settings, so a refusal leaves the flow type of the
  // last success.
  m_appliedFlowType = m_flowType;
  return true;
}

// An open port gives TRUE and still leaves an error code behind, so callers must judge by the
// return value and not by LastError.
BOOL CSerialComm::Open() {
  if (m_port.IsOpen()) {
    Fail(kErrorAlreadyOpen);
    return TRUE;
  }
  const int number = PortNumberOfPath(m_portPath);
  const DWORD error = m_port.Open(number > 0 ? platform::io::CSerialPort::PathForPort(number) : std::string());
  if (error != ERROR_SUCCESS) {
    Fail(error);
    return FALSE;
  }
  // A port whose settings were refused is closed again: it is not usable as asked, and the
  // next open must not take it for one already open.
  if (!WriteSettings(true)) {
    m_port.Close();
    return FALSE;
  }
  return TRUE;
}

void CSerialComm::Close() {
  if (!m_port.IsOpen()) {
    Fail(kErrorNotOpen);
    return;
  }
  m_port.Close();
}

// The count is returned on failure too: a write that times out may report fewer bytes than asked,
// and the caller has to compare. A negative length is taken as 0.
int CSerialComm::Write(const BYTE* data, int length, DWORD) {
  if (!m_port.IsOpen()) {
    Fail(kErrorNotOpen);
    return 0;
  }
  DWORD count = 0;
  const DWORD error = m_port.Write(data, length > 0 ? static_cast<DWORD>(length) : 0, kWriteWaitMs, count);
  if (error != ERROR_SUCCESS) Fail(error == ERROR_TIMEOUT ? kErrorTimedOut : error);
  return static_cast<int>(count);
}

// A result of 0 means either that nothing has arrived or that the read failed; a success does not
// clear an earlier error code.
int CSerialComm::Read(BYTE* buffer, int maximum, DWORD) {
  if (!m_port.IsOpen()) {
    Fail(kErrorNotOpen);
    return 0;
  }
  DWORD count = 0;
  const DWORD error = m_port.Read(buffer, maximum > 0 ? static_cast<DWORD>(maximum) : 0, count);
  if (error != ERROR_SUCCESS) Fail(error);
  return static_cast<int>(count);
}

void CSerialComm::Purge() {
  if (!m_port.IsOpen()) {
    Fail(kErrorNotOpen);
    return;
  }
  const DWORD error = m_port.Purge();
  if (error != ERROR_SUCCESS) Fail(error);
}

// Must be asked right after the failing call, as any system call in between may replace the
// thread's value.
DWORD CSerialComm::LastError() {
  m_lastError = ::GetLastError();
  return m_lastError;
}

BOOL CSerialComm::WaitForData(DWORD timeoutMs) {
  if (!m_port.IsOpen()) {
    Fail(kErrorNotOpen);
    return FALSE;
  }
  const DWORD error = m_port.WaitForInput(timeoutMs);
  if (error == ERROR_SUCCESS) return TRUE;
  Fail(error == ERROR_TIMEOUT ? kErrorTimedOut : error);
  return FALSE;
}

// The settings are stored before the port is checked, so a closed port reports an error here and
// still uses them at its next open.
void CSerialComm::Configure(DWORD baudRate, int dataBits, int parity, int stopBits, int flowType) {
  m_baudRate = baudRate;
  m_dataBits = dataBits;
  m_parity = parity;
  m_stopBits = stopBits;
  m_flowType = flowType;
  if (!m_port.IsOpen()) {
    Fail(kErrorNotOpen);
    return;
  }
  WriteSettings(false);
}

std::vector<std::string> CSerialComm::PresentPortNames() {
  std::vector<std::string> names;
  for (const platform::io::SerialPortName& port : platform::io::CSerialPort::ListPorts())
    names.push_back(port.description + " (COM" + std::to_string(port.number) + ")");
  return names;
}

bool CSerialComm::FillPortList(CComboBox& combo) { return FillPortList(combo, PresentPortNames()); }

// "USB Serial (COM7)" has its parenthesis at 11 and a size of 17, so the name is the 4 characters
// from 12, "COM7", and the description is what stands before the parenthesis.
bool CSerialComm::FillPortList(CComboBox& combo, const std::vector<std::string>& friendlyNames) {
  CString remembered;
  // Read before the list is emptied, to find the same port again in the new list.
  combo.GetWindowText(remembered);
  combo.ResetContent();
  for (const std::string& friendly : friendlyNames) {
    if (friendly.find("COM") == std::string::npos) continue;
    const std::size_t open = friendly.rfind('(');
    // A parenthesis as the last character would make the length computed below wrap around, so
    // such a name is skipped.
    if (open == std::string::npos || open + 2 > friendly.size()) continue;
    const std::string description = friendly.substr(0, open);
    const std::string name = friendly.substr(open + 1, friendly.size() - open - 2);
    if (name.size() < 3 || std::atoi(name.c_str() + 3) > 90) continue;
    combo.AddString((name + " [" + description + "]").c_str());
  }
  if (combo.GetCount() == 0) {
    m_portPath.clear();
    return false;
  }
  // The first item is selected beforehand, so that there is a selection even if the remembered
  // port is gone.
  combo.SetCurSel(0);
  if (!remembered.IsEmpty()) {
    for (int i = 0; i < combo.GetCount(); ++i) {
      CString item;
      combo.GetLBText(i, item);
      if (std::strncmp(item.GetString(), remembered.GetString(), 4) == 0) {
        combo.SetCurSel(i);
        break;
      }
    }
  }
  CString text;
  combo.GetWindowText(text);
  const int bracket = text.ReverseFind('[');
  if (bracket < 0) return false;
  // The space before the bracket is left off: in "COM7 [USB Serial]" the bracket is at 5, and the
  // first 4 characters make the path.
  m_portPath = std::string(kDevicePrefix) + std::string(text.GetString(), static_cast<std::size_t>(bracket > 0 ? bracket - 1 : 0));
  return true;
}

}  // namespace ivrana
