/*
 * Lists and opens HID devices through hidapi, translating between hidraw nodes and desktop-form
 * paths. Both Enumerate and Open build a path from the ids and the sysfs name in the same way, so
 * a path from one can be matched by the other. Open walks the present devices afresh on each call,
 * and the device it returns owns the hidapi handle.
 */
#include "platform/io/HidApiBackend.h"

#include <hidapi/hidapi.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <mutex>

#include "platform/win/LastError.h"

namespace platform::io {

namespace {

bool InitialiseLibrary() {
  static std::once_flag once;
  static bool ready = false;
  // A failed hid_init is remembered as well: later calls return false without trying again.
  std::call_once(once, [] { ready = hid_init() == 0; });
  return ready;
}

std::u16string ToUtf16(const wchar_t* text) {
  std::u16string result;
  for (; text != nullptr && *text != 0; ++text) {
    const auto point = static_cast<char32_t>(*text);
    if (point < 0x10000) {
      result.push_back(static_cast<char16_t>(point));
    } else {
      // Code points above 0xFFFF become a surrogate pair: U+1F600 leaves 0xF600 after the
      // subtraction, whose upper bits 0x3D give 0xD83D and lower bits 0x200 give 0xDE00.
      result.push_back(static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10)));
      result.push_back(static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF)));
    }
  }
  return result;
}

// "/dev/hidraw3" → the sysfs name of the HID device behind it, lower-cased.
std::string InstanceOfNode(const std::string& node) {
  const std::string name = std::filesystem::path(node).filename().string();
  std::error_code error;
  const auto device = std::filesystem::canonical("/sys/class/hidraw/" + name + "/device", error);
  // When the sysfs link cannot be resolved, the node's own name, such as hidraw3, serves as the
  // instance.
  std::string instance = error ? name : device.filename().string();
  std::transform(instance.begin(), instance.end(), instance.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return instance;
}

// Takes ownership of an open handle and closes it on destruction. The ids come from the
// enumeration entry, so asking for them needs no device access.
class CHidApiDevice : public CHidDevice {
 public:
  CHidApiDevice(hid_device* handle, WORD vendorId, WORD productId)
      : m_handle(handle), m_vendorId(vendorId), m_productId(productId) {}
  ~CHidApiDevice() override { hid_close(m_handle); }

  int WriteReport(const BYTE* report, std::size_t length) override {
    const int written = hid_write(m_handle, report, length);
    if (written < 0) SetLastError(ERROR_DEVICE_NOT_CONNECTED);
    return written;
  }

  int ReadReport(BYTE* report, std::size_t size, DWORD timeoutMs) override {
    // There must be room for the id byte and at least one data byte. A smaller buffer gives 0,
    // just like a time-out, and leaves the last error alone.
    if (size < 2) return 0;
    // hidapi leaves out the id byte of unnumbered reports; put it back in front.
    const int got = hid_read_timeout(m_handle, report + 1, size - 1, static_cast<int>(timeoutMs));
    if (got < 0) {
      SetLastError(ERROR_DEVICE_NOT_CONNECTED);
      return -1;
    }
    if (got == 0) return 0;
    report[0] = 0;
    return got + 1;
  }

  WORD VendorId() const override { return m_vendorId; }
  WORD ProductId() const override { return m_productId; }
  std::u16string ProductString() const override {
    wchar_t text[384] = {};
    // Offering 383 of the 384 zeroed elements leaves a terminator for ToUtf16 even when the text
    // fills the rest.
    if (hid_get_product_string(m_handle, text, 383) != 0) return {};
    return ToUtf16(text);
  }

 private:
  hid_device* m_handle;
  WORD m_vendorId;
  WORD m_productId;
};

}  // namespace

std::vector<HidDeviceInfo> CHidApiBackend::Enumerate() {
  std::vector<HidDeviceInfo> devices;
  if (!InitialiseLibrary()) return devices;
  hid_device_info* list = hid_enumerate(0, 0);
  for (const hid_device_info* entry = list; entry != nullptr; entry = entry->next) {
    if (entry->path == nullptr) continue;
    HidDeviceInfo info;
    info.vendorId = entry->vendor_id;
    info.productId = entry->product_id;
    info.path = HidDevicePath(info.vendorId, info.productId, InstanceOfNode(entry->path));
    info.productString = ToUtf16(entry->product_string);
    devices.push_back(std::move(info));
  }
  hid_free_enumeration(list);
  return devices;
}

std::unique_ptr<CHidDevice> CHidApiBackend::Open(const std::string& path) {
  if (!InitialiseLibrary()) {
    SetLastError(ERROR_GEN_FAILURE);
    return nullptr;
  }
  // Find the hidraw node of the path among the present devices.
  std::string node;
  WORD vendorId = 0;
  WORD productId = 0;
  hid_device_info* list = hid_enumerate(0, 0);
  for (const hid_device_info* entry = list; entry != nullptr; entry = entry->next) {
    if (entry->path == nullptr) continue;
    // Either form is accepted: the raw hidraw node or the desktop-form path that Enumerate
    // reports.
    if (path == entry->path ||
        path == HidDevicePath(entry->vendor_id, entry->product_id, InstanceOfNode(entry->path))) {
      node = entry->path;
      vendorId = entry->vendor_id;
      productId = entry->product_id;
      break;
    }
  }
  // The entries and their strings die here, which is why node and the ids were copied out first.
  hid_free_enumeration(list);
  if (node.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  hid_device* handle = hid_open_path(node.c_str());
  if (handle == nullptr) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  return std::make_unique<CHidApiDevice>(handle, vendorId, productId);
}

}  // namespace platform::io
