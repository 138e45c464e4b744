// The framework's file open and save dialog over OPENFILENAMEA (m_ofn, which callers may
// adjust before DoModal: nFilterIndex, lpstrInitialDir, lpstrTitle, lpstrFile with nMaxFile,
// Flags). The filter is given in the framework's form "Text files|*.txt|All files|*.*||".
#pragma once

#include <string>

#include "platform/ui/Dialog.h"
#include "platform/framework/FileDialogApi.h"
#include "platform/win/String.h"

class CFileDialog : public CDialog {
  DECLARE_DYNAMIC(CFileDialog)

 public:
  // The Explorer look is the only one; `vistaStyle` is kept for the callers that pass it.
  explicit CFileDialog(BOOL openFileDialog, LPCSTR defaultExtension = nullptr, LPCSTR fileName = nullptr,
                       DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR filter = nullptr,
                       CWnd* parent = nullptr, DWORD size = 0, BOOL vistaStyle = TRUE);
  CFileDialog(const CFileDialog&) = delete;
  CFileDialog& operator=(const CFileDialog&) = delete;

  // IDOK with the chosen file, IDCANCEL for Cancel or a failure (CommDlgExtendedError).
  INT_PTR DoModal() override;

  CString GetPathName() const;
  CString GetFileName() const;
  // Without the dot.
  CString GetFileExt() const;
  // The file name without its extension.
  CString GetFileTitle() const;
  CString GetFolderPath() const;

  OPENFILENAMEA m_ofn{};
  BOOL m_bOpenFileDialog;

 private:
  std::string m_filter;
  std::string m_defaultExtension;
  char m_fileName[MAX_PATH] = {};
  char m_fileTitle[MAX_PATH] = {};
};
