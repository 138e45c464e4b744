/*
 * Keeps a list of device paths and admits a path only after opening the device and comparing its
 * ids. Refresh builds the list from an enumeration, while AddDevicePath and RemoveDevicePath
 * change single entries. The selection is held as a path of its own beside the list, so it
 * survives a refresh that moves or drops the entry.
 */
#include "ivrana/SystemDevUsbMG.h"

#include <memory>
#include <string>

#include "platform/io/HidDevice.h"

namespace {

constexpr WORD kPanelVendor = 0x0483;
constexpr WORD kPanelProduct = 0x70D8;

// A device that did not open arrives as null and counts as no panel.
bool IsPanel(const std::unique_ptr<platform::io::CHidDevice>& device) {
  return device && device->VendorId() == kPanelVendor && device->ProductId() == kPanelProduct;
}

}  // namespace

CSystemDevUsbMG& CSystemDevUsbMG::Instance() {
  static CSystemDevUsbMG instance;
  return instance;
}

void CSystemDevUsbMG::Refresh() {
  m_paths.RemoveAll();
  platform::io::CHidBackend& backend = platform::io::HidBackend();
  for (const platform::io::HidDeviceInfo& info : backend.Enumerate()) {
    // A device another program holds exclusively does not open and is left out.
    if (!info.path.empty() && IsPanel(backend.Open(info.path))) m_paths.Add(CString(info.path.c_str()));
  }
}

LPCSTR CSystemDevUsbMG::GetPath(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return m_paths[index].GetString();
}

int CSystemDevUsbMG::CopyPaths(CStringArray& paths) const {
  for (INT_PTR i = 0; i < m_paths.GetSize(); ++i) paths.Add(m_paths[i]);
  return GetCount();
}

void CSystemDevUsbMG::Select(int index) {
  // The path is stored and not the index, which would point elsewhere once the list is rebuilt.
  if (index >= 0 && index < GetCount()) m_selected = m_paths[index];
}

void CSystemDevUsbMG::FindDevicePath(LPCSTR text, CString& path) const {
  if (text == nullptr) return;
  for (INT_PTR i = 0; i < m_paths.GetSize(); ++i) {
    if (m_paths[i].Find(text) > 0) {
      path = m_paths[i];
      return;
    }
  }
}

void CSystemDevUsbMG::GetDisplayName(LPCSTR path, CString& name) {
  if (path == nullptr) return;
  std::string rest(path);
  const std::string head = "\\\\?\\hid#";
  // The search resumes at the place of the erasure, since the rest of the text has moved up to it.
  // A path "\\?\hid#abc#1#{guid}" becomes "abc#1#{guid}" here and "abc#1" after the tail is cut.
  for (std::size_t at = rest.find(head); at != std::string::npos; at = rest.find(head, at)) rest.erase(at, head.size());
  const std::size_t brace = rest.rfind('{');
  if (brace == std::string::npos || brace < 2 || rest[brace - 1] != '#') return;
  name = CString(rest.substr(0, brace - 1).c_str());
}

bool CSystemDevUsbMG::IsPanelDevice(LPCSTR path) {
  if (path == nullptr || *path == 0) return false;
  return IsPanel(platform::io::HidBackend().Open(path));
}

void CSystemDevUsbMG::AddDevicePath(LPCSTR path) {
  if (path == nullptr) return;
  for (INT_PTR i = 0; i < m_paths.GetSize(); ++i)
    if (m_paths[i] == path) return;
  if (IsPanelDevice(path)) m_paths.Add(CString(path));
}

void CSystemDevUsbMG::RemoveDevicePath(LPCSTR path) {
  if (path == nullptr) return;
  // Runs from the end so that a removal does not shift entries still to be looked at.
  for (INT_PTR i = m_paths.GetSize() - 1; i >= 0; --i)
    if (m_paths[i] == path) m_paths.RemoveAt(i);
}
