// The panels attached over USB at the last refresh: the HID device paths of vendor 0x0483,
// product 0x70D8, in enumeration order. Both programs (the editor and the firmware tool)
// carry one instance each and use it on their UI thread.
#pragma once

#include "platform/win/Collections.h"
#include "platform/win/String.h"

class CSystemDevUsbMG {
 public:
  static CSystemDevUsbMG& Instance();

  CSystemDevUsbMG() = default;
  virtual ~CSystemDevUsbMG() = default;
  CSystemDevUsbMG(const CSystemDevUsbMG&) = delete;
  CSystemDevUsbMG& operator=(const CSystemDevUsbMG&) = delete;

  // Rebuilds the list from the present devices; the selection stays.
  void Refresh();
  int GetCount() const { return static_cast<int>(m_paths.GetSize()); }
  // Null for an index outside the list.
  LPCSTR GetPath(int index) const;
  // Appends every path to the array; returns how many.
  int CopyPaths(CStringArray& paths) const;
  // An index outside the list changes nothing.
  void Select(int index);
  const CString& GetSelectedPath() const { return m_selected; }
  void ClearSelection() { m_selected.Empty(); }
  // The first path holding the text after its first character; `path` stays when none does.
  void FindDevicePath(LPCSTR text, CString& path) const;
  // The path without its "\\?\hid#" head and its "#{class}" tail; `name` stays for a path
  // without such a tail.
  static void GetDisplayName(LPCSTR path, CString& name);
  // Opens the path and checks the vendor and product ids.
  static bool IsPanelDevice(LPCSTR path);
  // Appends the path when it is not listed and is a panel.
  void AddDevicePath(LPCSTR path);
  // Removes every listed path equal to it.
  void RemoveDevicePath(LPCSTR path);

 private:
  CStringArray m_paths;
  CString m_selected;
};
