// The editor's application object: exactly one, a static object. It decides at start-up
// which of three programs this executable is (the editor, a packaged download tool, a
// packaged PC runtime), makes the editor's main frame, runs New, Open, the recent files,
// Help and About, and ends the process cleanly. The process-wide state that the subsystems
// share is its base CTavolexAppState, which they reach through `theApp` without this header.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "editor/TavolexAppState.h"
#include "platform/framework/WinApp.h"

class CMQTTDataTransLink;
namespace recovery {
struct tagCopy;
}
class CProject;
class CScreenBase;

// What the command line asks of a run beyond the file: commands to run once the main
// window is up (each NAME of the editor's command table, a file dialog it opens answered
// with PATH), whether to quit after them, and a file that lists the visible windows.
struct EditorRunOptions {
  // `--shell-open FILE`: FILE goes to an editor that already runs, else this run opens it.
  std::string shellOpen;
  // `--register-file-types`: installs the desktop entry and the project file type, then ends.
  bool registerFileTypes = false;
  // `--help` (or `-h`): the usage on stdout, then the run ends.
  bool help = false;
  struct Command {
    std::string name;
    std::string path;
  };
  std::vector<Command> commands;
  bool quit = false;
  std::string placesFile;
  // The project file named on the command line (one: an editor holds one project).
  std::string file;
  // A script's run: commands to run or a quit, which nobody at the display follows.
  bool IsScriptRun() const { return quit || !commands.empty(); }
};

class CTavolexApp : public CWinApp, public CTavolexAppState {
 public:
  static constexpr UINT kOpenFilterText = 300;
  static constexpr UINT kVersionNameText = 5000;
  static constexpr UINT kRejectedFileText = 4502;
  static constexpr UINT kUnsavedProjectText = 326;
  static constexpr UINT kHeldFileText = 3280;
  static constexpr UINT kFileGoneCopyText = 3282;
  static constexpr UINT kBrokenRuntimeText = 313;
  static constexpr UINT kAppTitleText = 57344;
  static constexpr int kRecentFiles = 4;
  static constexpr int kHeaderBytes = 50;
  static constexpr int kCompanyTextOffset = 11;
  static constexpr UINT kDocTemplateId = 5001;

  CTavolexApp();
  ~CTavolexApp() override;

  // The process's application object.
  static CTavolexApp& GetApp();
  // A file another running editor holds: the person is told who and since when, and decides.
  bool AgreedToOpenHeldFile(LPCSTR pathName);
  // Whether this executable is an exported program (a download, production or PC runtime
  // program), whole or damaged: it then starts as that program, whichever program wrote it.
  static bool IsExportedProgram();

  BOOL InitInstance() override;
  int ExitInstance() override;
  // After the framework's idle work, the run's places file follows the windows.
  BOOL OnIdle(LONG count) override;
  BOOL IsIdleMessage(MSG* message) override;
  CDocument* OpenDocumentFile(LPCSTR pathName) override;
  // A project handed over by the desktop: this process keeps its own project, so another
  // project opens in a new process and the same one brings this window forward. Always 0.
  BOOL OnDDECommand(LPSTR command) override;
  // The template of the project document, its screen windows and their views.
  void AddEditorDocTemplate();
  // The shared menu of the screen windows takes the component library's popups, the style
  // library's names, and loses the entry whose dialog this editor does not offer.
  void FillLibraryMenus();

  // The main frame's title: "<text 5000> <version>", built on first use.
  LPCSTR GetVersionTitle();
  // A project file's first bytes: the application key, then the company text with its
  // terminating zero at offset 11.
  static bool IsProjectHeader(const BYTE* bytes, std::size_t size);
  // The project New made, until a document adopts it; null once taken.
  std::unique_ptr<CProject> TakeNewProject();

  void SetRunOptions(EditorRunOptions options) { m_runOptions = std::move(options); }
  const EditorRunOptions& GetRunOptions() const { return m_runOptions; }

  // Outputs of the start-up's package tests; an exported program that could not start
  // (damaged, or its project refused) ends the process with exit 1.
  int GetProductionMode() const { return m_nProductionMode; }
  int GetRuntimeLoadFailed() const { return m_nRuntimeLoadFailed; }

  // The clipboard of controls (editor/TavolexAppClipboard.cpp). The private format is
  // registered at start-up; every editor process gets the same number for it.
  UINT GetControlsFormat();
  // The record of the screen's selected controls onto the clipboard; a cut takes them off
  // the screen at once.
  void CopyControls(CScreenBase* screen, int cut);
  void CutControls(CScreenBase* screen) { CopyControls(screen, 1); }
  // Pastes the first of: copied controls, a picture (CF_DIBV5, CF_DIB), a text
  // (CF_UNICODETEXT, CF_TEXT). 1 when something was pasted.
  int PasteControls(CScreenBase* screen);
  // 1 when the clipboard holds copied controls, a picture or a text.
  int IsPasteAvailable();
  // 0 when a paste now would put a picture or text into the single selected control, 1
  // when it would add controls.
  int PasteAddsControls(CScreenBase* screen);
  // The block onto the clipboard in the private format, owned by the main window.
  BOOL PutClipboard(const BYTE* block, std::size_t size);
  // A copy of the clipboard's data in `format`; FALSE when there is none.
  BOOL GetClipboard(UINT format, std::vector<BYTE>& block);

  void OnFileNew();
  void OnFileOpen();
  BOOL OnOpenRecentFile(UINT id);
  // Closes the open project and opens `path` in its place. A file that turns out bad loses
  // nothing: the project that was open comes back as it stood, unsaved edits and all, and
  // its file is not written.
  CDocument* OpenInPlaceOfProject(LPCSTR path);
  void AddToRecentFileList(LPCSTR pathName) override;
  void OnHelp();
  void OnAppAbout();

 protected:
  // Whether the active frame's active document has unsaved changes.
  virtual BOOL IsActiveDocumentModified();
  void OnRecentFile(UINT id);
  void OnUpdateHelp(CCmdUI* cmdUI);
  DECLARE_MESSAGE_MAP()

 private:
  // The session ends the editor (SIGTERM, the desktop logging out): it asks nobody, keeps
  // unsaved changes in the recovery copy that the next start offers, and ends at once, from
  // inside whatever dialog or message box is open.
  void EndForSession();
  void SetupProfileFile();
  // An exported program keeps its settings in a folder of its own (StateFolders.h); where it
  // had to fall back to the user's folder, it says so.
  void UseOwnFolderWhenExported();
  void ReopenLastProject(CCommandLineInfo& commandLine) const;
  // The copies that ended editors left of new projects never saved, and of files that are no
  // longer there: offered one by one before anything else is opened, until one is taken. True
  // when one was opened.
  bool OfferUnsavedProject();
  bool OpenUnsavedCopy(const recovery::tagCopy& copy);
  // Steps that decide whether this executable is a packaged program; TRUE when it was one
  // and its window has run.
  BOOL RunPackagedProgram();
  BOOL RunOwnPackage();
  BOOL CreateMainFrame();
  void HideActiveDocumentWindows();
  // The open project as it stands, to bring back when what was to replace it cannot be opened.
  struct tagProjectSnapshot {
    std::vector<BYTE> bytes;
    CString path;
    CString title;
    BOOL modified = FALSE;
  };
  CDocument* OpenDocument() const;
  tagProjectSnapshot TakeProjectSnapshot();
  void ReopenProjectSnapshot(const tagProjectSnapshot& snapshot);
  // The cloud relay link of this process, to the profile's broker; installed from the start
  // until every window that could run a worker on it has gone.
  void InstallRelayLink();
  // Starts this program again with the project (a native path) as its one argument: the new
  // process opens it itself, so the hand-over never comes back here. FALSE when it could
  // not start.
  BOOL StartNewInstance(const std::string& path);
  void ActivateMainWindow();
  void UninstallRelayLink();

  std::string m_profilePath;
  LPCSTR m_pszSavedProfileName = nullptr;
  CString m_strAppTitle;
  LPCSTR m_pszSavedAppName = nullptr;
  CString m_strVersionTitle;
  int m_nOpenFilterIndex = 1;
  int m_nProductionMode = 0;
  int m_nRuntimeLoadFailed = 0;
  // Set while this process runs as an exported download, production or runtime program.
  bool m_bPackagedProgram = false;
  std::unique_ptr<CProject> m_pNewProject;
  // While a snapshot comes back through a scratch file, that file is no recent file.
  bool m_bReopeningSnapshot = false;
  EditorRunOptions m_runOptions;
  std::unique_ptr<CMQTTDataTransLink> m_pRelayLink;
  UINT m_nControlsFormat = 0;
};
