// The application object: exactly one per program, reached through AfxGetApp. It owns the
// document templates and the recent-file list, keeps the profile (an INI file in the
// per-user profile folder in place of the desktop platform's registry), reads the command
// line and runs the framework's New, Open and recent-file commands.
#pragma once

#include <memory>
#include <string>

#include "platform/framework/WinThread.h"
#include "platform/win/Collections.h"
#include "platform/win/String.h"

class CCommandLineInfo;
class CDocTemplate;
class CDocument;
class CRecentFileList;

class CWinApp : public CWinThread {
  DECLARE_DYNAMIC(CWinApp)

 public:
  // The name is the caption of message boxes; string AFX_IDS_APP_TITLE of the resources
  // takes its place when the resources have it.
  explicit CWinApp(LPCSTR appName = nullptr);
  ~CWinApp() override;
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  virtual BOOL InitApplication() { return TRUE; }
  // Saves the recent-file list.
  int ExitInstance() override;

  // Keeps the key text; the profile stays the per-user INI "<application name>.INI".
  void SetRegistryKey(LPCSTR key);
  // Reads the recent-file list ("Recent File List", `maxRecentFiles` entries).
  void LoadStdProfileSettings(UINT maxRecentFiles = 4);
  void SaveStdProfileSettings();

  UINT GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue);
  CString GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue = nullptr);
  // Stored as two letters a byte ('A' + low nibble, 'A' + high nibble). The bytes come in
  // a new[] block the caller deletes; FALSE (and null) when missing or not such letters.
  BOOL GetProfileBinary(LPCSTR section, LPCSTR entry, BYTE** data, UINT* bytes);
  BOOL WriteProfileInt(LPCSTR section, LPCSTR entry, int value);
  BOOL WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value);
  BOOL WriteProfileBinary(LPCSTR section, LPCSTR entry, const BYTE* data, UINT bytes);

  // The program's arguments (without the program itself), as the command line gave them.
  static void SetCommandLine(int argc, char** argv);
  void ParseCommandLine(CCommandLineInfo& info);
  // New, open or nothing as the command line asked; printing does nothing. FALSE when the
  // asked document could not be made.
  BOOL ProcessShellCommand(CCommandLineInfo& info);

  // From now on the main frame takes shell commands from other processes (WM_DDE_EXECUTE).
  void EnableShellOpen() { m_bShellOpen = TRUE; }
  BOOL IsShellOpenEnabled() const { return m_bShellOpen; }
  // Writes nothing: the desktop entry and the file type are installed only when the user asks
  // for it (the program's own option), never as a side effect of a start.
  void RegisterShellFileTypes(BOOL compatibility = FALSE) { (void)compatibility; }
  // A shell command: "[open(\"PATH\")]" opens PATH here. FALSE for a command it does not know
  // or a file that does not open.
  virtual BOOL OnDDECommand(LPSTR command);

  // The application owns the template from now on.
  void AddDocTemplate(CDocTemplate* docTemplate);
  POSITION GetFirstDocTemplatePosition() const;
  CDocTemplate* GetNextDocTemplate(POSITION& position) const;
  // An already open document of that path is activated, else the template that knows the
  // extension (the first template otherwise) opens it. Null on failure.
  virtual CDocument* OpenDocumentFile(LPCSTR pathName);
  virtual void AddToRecentFileList(LPCSTR pathName);
  virtual BOOL SaveAllModified();
  virtual void CloseAllDocuments(BOOL endSession);
  // Asks for a file name with the file dialog: the types of `docTemplate` (every template's
  // when null) and "All Files (*.*)"; the template's extension is the default one. The
  // dialog starts at `fileName`, which receives the chosen path. FALSE on Cancel.
  virtual BOOL DoPromptFileName(CString& fileName, UINT titleId, DWORD flags, BOOL openFileDialog,
                                CDocTemplate* docTemplate);

  // A standard cursor (IDC_*), and a cursor resource of the program.
  HCURSOR LoadStandardCursor(LPCSTR name) const;
  HCURSOR LoadCursor(LPCSTR name) const;
  HCURSOR LoadCursor(UINT id) const;
  // 1 begins the hourglass, -1 ends it, 0 restores it (WaitCursor.h).
  virtual void DoWaitCursor(int code);

  void OnFileNew();
  void OnFileOpen();
  BOOL OnOpenRecentFile(UINT id);
  void OnAppExit();

  LPCSTR m_pszAppName = nullptr;
  LPCSTR m_pszProfileName = nullptr;
  LPCSTR m_pszRegistryKey = nullptr;
  std::unique_ptr<CRecentFileList> m_pRecentFileList;

 protected:
  void OnUpdateRecentFileMenu(CCmdUI* cmdUI);
  void OnRecentFileCommand(UINT id);
  DECLARE_MESSAGE_MAP()

 private:
  std::string m_appName;
  std::string m_profileName;
  std::string m_registryKey;
  CList<CDocTemplate*> m_templates;
  BOOL m_bShellOpen = FALSE;
};

// The path of a shell command: the text between its first and its last double quote, the
// whole command when it has no two quotes in that order.
CString AfxShellCommandPath(LPCSTR command);

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
