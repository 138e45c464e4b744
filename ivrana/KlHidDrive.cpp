#include "ivrana/KlHidDrive.h"

#include <algorithm>
#include <cstring>

#include "platform/io/HidDevice.h"
#include "platform/win/LastError.h"

namespace ivrana {

CKl_Hid_Drive::CKl_Hid_Drive() = default;

CKl_Hid_Drive::~CKl_Hid_Drive() { Close(); }

int CKl_Hid_Drive::Fail(DWORD error) {
  m_lastError = error;
  return 0;
}

void CKl_Hid_Drive::SetDevicePath(const char* path) { m_devicePath = path != nullptr ? path : ""; }

bool CKl_Hid_Drive::TakeIfPanel(std::unique_ptr<platform::io::CHidDevice> device) {
  if (!device || device->VendorId() != kPanelVendorId || device->ProductId() != kPanelProductId) return false;
  m_device = std::move(device);
  return true;
}

BOOL CKl_Hid_Drive::Open() {
  if (m_device) return TRUE;
  platform::io::CHidBackend& backend = platform::io::HidBackend();
  // The chosen panel first; when it is gone, the first panel that is attached.
  if (!m_devicePath.empty() && TakeIfPanel(backend.Open(m_devicePath))) return TRUE;
  for (const platform::io::HidDeviceInfo& info : backend.Enumerate())
    if (TakeIfPanel(backend.Open(info.path))) return TRUE;
  // Nothing was found: the failure carries a code, so that nobody reads it as success.
  Fail(ERROR_DEVICE_NOT_CONNECTED);
  return FALSE;
}

HANDLE CKl_Hid_Drive::GetHandle() { return m_device ? static_cast<HANDLE>(m_device.get()) : INVALID_HANDLE_VALUE; }

void CKl_Hid_Drive::Close() { m_device.reset(); }

int CKl_Hid_Drive::Write(const BYTE* data, int length, DWORD) {
  if (!m_device) return Fail(kErrorNotOpen);
  int offset = 0;
  do {
    m_sequence = static_cast<BYTE>((m_sequence + 1) & 0x7F);
    const int piece = std::clamp(length - offset, 0, kPiecePayload);
    std::memset(m_output, 0, sizeof m_output);
    m_output[1] = static_cast<BYTE>(m_sequence | (offset + kPiecePayload >= length ? 0x80 : 0));
    m_output[2] = static_cast<BYTE>(offset & 0xFF);
    if (piece > 0) std::memcpy(m_output + 3, data + offset, static_cast<std::size_t>(piece));
    // A report the system refuses breaks the frame: nothing counts as written.
    if (m_device->WriteReport(m_output, kReportSize) != kReportSize) return Fail(::GetLastError());
    offset += kPiecePayload;
  } while (offset < length);
  return length;
}

int CKl_Hid_Drive::Read(BYTE* buffer, int maximum, DWORD) {
  if (!m_device) return Fail(kErrorNotOpen);
  std::memset(m_input, 0, sizeof m_input);
  const int got = m_device->ReadReport(m_input, kReportSize, kReportWaitMs);
  if (got < 0) return Fail(::GetLastError());
  if (got == 0) return Fail(kErrorTimedOut);
  if ((m_input[1] & 0x7F) != m_sequence) return 0;
  // The count byte comes from the device: never more than a report carries or the caller
  // takes.
  const int room = std::clamp(maximum, 0, kPiecePayload);
  if (room > 0) std::memcpy(buffer, m_input + 3, static_cast<std::size_t>(room));
  return std::min<int>(m_input[2], room);
}

void CKl_Hid_Drive::Purge() { std::memset(m_input, 0, sizeof m_input); }

}  // namespace ivrana
