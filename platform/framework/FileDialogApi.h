// The file open and save dialogs: OPENFILENAMEA and its flags, and the dialog window that
// answers it. The window is a real modal dialog of the layer made from a template at run
// time: the folder line, the folder's list (sub-folders, then the files the chosen type
// lets through), the file name edit, the file type combo box and OK/Cancel. Tests drive it
// through the modal hook by its control ids; without a hook it ends as cancelled.
//
// The read-only box is never shown (OFN_HIDEREADONLY is the only look), and the dialog
// never changes the process's current folder: the system always passes full paths.
#pragma once

#include "platform/ui/WindowTypes.h"

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_EXPLORER = 0x00080000;

struct OPENFILENAMEA {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  LPCSTR lpstrFilter;
  LPSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;
  LPSTR lpstrFile;
  DWORD nMaxFile;
  LPSTR lpstrFileTitle;
  DWORD nMaxFileTitle;
  LPCSTR lpstrInitialDir;
  LPCSTR lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;
  WORD nFileExtension;
  LPCSTR lpstrDefExt;
  LPARAM lCustData;
  void* lpfnHook;
  LPCSTR lpTemplateName;
  void* pvReserved;
  DWORD dwReserved;
  DWORD FlagsEx;
};
using LPOPENFILENAMEA = OPENFILENAMEA*;
using OPENFILENAME = OPENFILENAMEA;

namespace platform::framework {

// The dialog's controls, with the desktop platform's numbers.
constexpr int kFileDialogFolderLineId = 0x440;
constexpr int kFileDialogListId = 0x460;
constexpr int kFileDialogTypeComboId = 0x470;
constexpr int kFileDialogNameEditId = 0x480;

// Shows the open (or save) dialog for `ofn`. TRUE with the chosen path in lpstrFile (and
// nFileOffset, nFileExtension, nFilterIndex, lpstrFileTitle set) when the user confirmed a
// name; FALSE for Cancel, with CommDlgExtendedError telling a failure from a cancel.
//
// On OK the typed name is taken in the shown folder unless it is a full path; a folder's
// name opens that folder. A name without an extension gets lpstrDefExt (given as "csv",
// ".csv" or "*.csv"). Open with OFN_FILEMUSTEXIST refuses a missing file, OFN_PATHMUSTEXIST
// a missing folder, each with a warning box; save with OFN_OVERWRITEPROMPT asks before an
// existing file is chosen. A path longer than nMaxFile fails with FNERR_BUFFERTOOSMALL and
// the size it needs in the first two bytes of lpstrFile.
BOOL RunFileDialog(OPENFILENAMEA& ofn, bool save);

}  // namespace platform::framework
