/*
 * Wraps the file dialog in a class: the constructor fills m_ofn from its arguments, DoModal runs
 * the dialog over it, and the getters take the path buffer apart anew at each call. Before DoModal
 * they therefore describe the proposed name.
 */
#include "platform/framework/FileDialog.h"

#include <cstring>

#include "platform/framework/FileDialogPaths.h"
#include "platform/framework/FileFilter.h"

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

CFileDialog::CFileDialog(BOOL openFileDialog, LPCSTR defaultExtension, LPCSTR fileName, DWORD flags, LPCSTR filter,
                         CWnd* parent, DWORD, BOOL)
    : m_bOpenFileDialog(openFileDialog) {
  m_pParentWnd = parent;
  m_ofn.lStructSize = sizeof(OPENFILENAMEA);
  // m_ofn points into this object's own buffers and strings, so a member-wise copy would still
  // point into the original.
  m_ofn.lpstrFile = m_fileName;
  m_ofn.nMaxFile = sizeof m_fileName;
  m_ofn.lpstrFileTitle = m_fileTitle;
  m_ofn.nMaxFileTitle = sizeof m_fileTitle;
  m_ofn.Flags = flags | OFN_ENABLEHOOK | OFN_EXPLORER;
  if (defaultExtension) {
    m_defaultExtension = defaultExtension;
    m_ofn.lpstrDefExt = m_defaultExtension.c_str();
  }
  if (fileName) {
    // m_fileName starts zeroed and its last byte is left alone, so a name that is cut still ends
    // with a null.
    std::strncpy(m_fileName, fileName, sizeof m_fileName - 1);
  }
  if (filter) {
    m_filter = platform::framework::FilterListFromBars(filter);
    m_ofn.lpstrFilter = m_filter.c_str();
  }
}

INT_PTR CFileDialog::DoModal() {
  HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : ::GetActiveWindow();
  m_ofn.hwndOwner = owner ? ::GetAncestor(owner, GA_ROOT) : nullptr;
  return platform::framework::RunFileDialog(m_ofn, !m_bOpenFileDialog) ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const { return CString(m_ofn.lpstrFile ? m_ofn.lpstrFile : ""); }

CString CFileDialog::GetFileName() const {
  return CString(platform::framework::NameOfPath(GetPathName().GetString()).c_str());
}

CString CFileDialog::GetFileExt() const {
  return CString(platform::framework::ExtensionOfName(GetFileName().GetString()).c_str());
}

CString CFileDialog::GetFileTitle() const {
  const std::string name = GetFileName().GetString();
  const std::string extension = platform::framework::ExtensionOfName(name);
  // The extra 1 is the dot: "report.txt" is 10 long with an extension of 3, so the first 6
  // characters stay.
  return CString(extension.empty() ? name.c_str() : name.substr(0, name.size() - extension.size() - 1).c_str());
}

CString CFileDialog::GetFolderPath() const {
  return CString(platform::framework::FolderOfPath(GetPathName().GetString()).c_str());
}
