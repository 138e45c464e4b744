/*
 * Finds a panel on USB and exchanges frames with it in fixed-size HID reports. Opening goes
 * through TakeDevice, which accepts a device by vendor and product id and reads the boot mode from
 * its product string. Write cuts a frame into pieces and leaves the last piece's number in
 * m_sequence, which Read compares with the reply, so a Read belongs to the Write before it. Failed
 * transfers leave their Windows error code in m_lastError.
 */
#include "comm/drivers/KlHidDrive.h"

#include <algorithm>
#include <cstring>

#include "platform/io/HidDevice.h"
#include "platform/ui/DeviceNotification.h"
#include "platform/win/LastError.h"

std::atomic<int> g_noPanelAttached{1};

namespace {

constexpr DWORD kReportTimeoutMs = 200;
constexpr char16_t kBootLoaderProduct[] = u"CORVANE USB BOOT";

bool IsBootLoaderProduct(const std::u16string& product) {
  const std::u16string boot(kBootLoaderProduct);
  if (product.size() != boot.size()) return false;
  for (std::size_t i = 0; i < boot.size(); ++i) {
    char16_t c = product[i];
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    if (c != boot[i]) return false;
  }
  return true;
}

bool IsPanel(const platform::io::CHidDevice& device) {
  return device.VendorId() == kPanelVendorId && device.ProductId() == kPanelProductId;
}

}  // namespace

CKl_Hid_Drive::CKl_Hid_Drive() = default;

CKl_Hid_Drive::~CKl_Hid_Drive() { Close(); }

int CKl_Hid_Drive::Fail(int error) {
  m_lastError = error;
  return 0;
}

void CKl_Hid_Drive::SetDevicePath(const char* path) { m_devicePath = path != nullptr ? path : ""; }

bool CKl_Hid_Drive::TakeDevice(std::unique_ptr<platform::io::CHidDevice> device) {
  // The device is owned by the parameter, so a refused one is released on return, and a panel that
  // is already held stays untouched.
  if (!device || !IsPanel(*device)) return false;
  // The product string is kept to 768 bytes, as the panel's descriptor is read.
  std::u16string product = device->ProductString();
  if (product.size() > 384) product.resize(384);
  m_bootMode = IsBootLoaderProduct(product) ? 1 : 0;
  m_device = std::move(device);
  g_noPanelAttached = 0;
  return true;
}

int CKl_Hid_Drive::OpenByPath() {
  m_device.reset();
  if (m_devicePath.empty()) return 0;
  return TakeDevice(platform::io::HidBackend().Open(m_devicePath)) ? 1 : 0;
}

int CKl_Hid_Drive::Open() {
  if (!m_devicePath.empty()) return OpenByPath();
  if (m_device) return 1;
  platform::io::CHidBackend& backend = platform::io::HidBackend();
  // The first device that opens and has the panel's ids wins; the rest are not tried.
  for (const platform::io::HidDeviceInfo& info : backend.Enumerate())
    if (TakeDevice(backend.Open(info.path))) return 1;
  return Fail(ERROR_INVALID_HANDLE);
}

void CKl_Hid_Drive::Close() {
  // A removed panel's handle is closed too: keeping it would leak it for the process's life.
  m_device.reset();
  m_bootMode = 0;
}

int CKl_Hid_Drive::Write(const BYTE* data, int length, int) {
  if (!m_device || g_noPanelAttached) return Fail(ERROR_INVALID_HANDLE);
  for (int offset = 0; offset < length; offset += kPiecePayload) {
    // Numbers run from 0 to 127 and wrap, because the top bit of that byte marks the last piece. A
    // 100-byte frame goes out as 62 bytes at offset 0 and 38 bytes at offset 62, the second with
    // 0x80 set. Byte 0 stays 0 as the report id, and the unused end of a short piece is zeros.
    m_sequence = static_cast<BYTE>((m_sequence + 1) & 0x7F);
    const int piece = std::min(kPiecePayload, length - offset);
    std::memset(m_output, 0, sizeof m_output);
    m_output[1] = static_cast<BYTE>(m_sequence | (offset + kPiecePayload >= length ? 0x80 : 0));
    m_output[2] = static_cast<BYTE>(offset & 0xFF);
    std::memcpy(m_output + 3, data + offset, static_cast<std::size_t>(piece));
    m_lastError = 0;
    // Checked again for each piece, as another thread may set the flag in the middle of a frame.
    if (g_noPanelAttached) return Fail(ERROR_INVALID_HANDLE);
    // A piece that did not go out breaks the frame: the whole write fails with its error.
    if (m_device->WriteReport(m_output, kReportSize) != kReportSize) return Fail(static_cast<int>(::GetLastError()));
  }
  return length;
}

int CKl_Hid_Drive::Read(BYTE* buffer, int size, int) {
  if (!m_device || g_noPanelAttached) return Fail(ERROR_INVALID_HANDLE);
  m_lastError = 0;
  const int got = m_device->ReadReport(m_input, kReportSize, kReportTimeoutMs);
  if (got < 0) return Fail(static_cast<int>(::GetLastError()));
  if (got == 0) return Fail(ERROR_TIMEOUT);
  // The top bit is masked off before comparing. A report with another number returns 0 with
  // m_lastError still 0, which tells it apart from a time-out or a failed read.
  if ((m_input[1] & 0x7F) != m_sequence) return 0;
  // The count byte comes from the device: never more than a report holds or the caller's
  // buffer takes.
  const int room = std::min(kPiecePayload, std::max(size, 0));
  std::memcpy(buffer, m_input + 3, static_cast<std::size_t>(room));
  // The copy above takes all the room there is, not just the valid bytes. With a 256-byte buffer
  // and a count of 10, 62 bytes are written and 10 returned; with a 20-byte buffer and a count of
  // 40, both are 20.
  return std::min<int>(m_input[2], room);
}

void CKl_Hid_Drive::Purge() { std::memset(m_input, 0, sizeof m_input); }

int RegisterUsbDeviceNotification(HWND window) {
  DEV_BROADCAST_DEVICEINTERFACE filter{};
  filter.dbcc_size = 32;
  filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  filter.dbcc_classguid = GUID_DEVINTERFACE_USB_DEVICE;
  const HDEVNOTIFY handle = RegisterDeviceNotification(reinterpret_cast<HANDLE>(window), &filter,
                                                       DEVICE_NOTIFY_WINDOW_HANDLE | DEVICE_NOTIFY_ALL_INTERFACE_CLASSES);
  return handle != nullptr ? 1 : 0;
}

// The local driver closes the panel again on return. What remains is the cleared
// g_noPanelAttached; a failed probe leaves that flag as it was.
int ProbeHidDevice() {
  CKl_Hid_Drive probe;
  return probe.Open();
}
