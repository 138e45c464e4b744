// The editor's one document: it owns the open project, reads and writes the project file,
// keeps the modified state for the automatic backup and the auto-save, and keeps the screen
// windows of the project (one child frame with one view per screen) in activation order.
#pragma once

#include <ctime>
#include <memory>
#include <vector>

#include "editor/RecoveryCopies.h"
#include "platform/framework/Document.h"

class CChildFrame;
class CProject;
class CScreenBase;
class CTavolexView;

class CTavolexDoc : public CDocument {
  DECLARE_DYNCREATE(CTavolexDoc)

 public:
  static constexpr double kNewestReadableVersion = 4.87;
  static constexpr UINT kBackupNameText = 309;
  static constexpr UINT kNewerVersionText = 310;
  static constexpr UINT kCorruptFileText = 312;
  static constexpr UINT kOpenErrorText = 4502;
  static constexpr UINT kMaxScreensText = 15200;
  static constexpr UINT kLastScreenText = 15000;
  static constexpr UINT kDeleteScreenText = 15001;
  static constexpr UINT kDeleteCloudCoverText = 3633;
  static constexpr UINT kLoadWaitMilliseconds = 1000;
  static constexpr int kMaxVisibleScreenWindows = 5;
  static constexpr int kMaxScreens = 255;
  static constexpr char kAutoSaveFileName[] = "Tavolex.AutoSave.RVLM";
  static constexpr UINT kRecoveredStateText = 324;
  static constexpr UINT kChangedOnDiskText = 325;
  static constexpr UINT kRecoveredAfterChangeText = 3281;
  static constexpr UINT kRecoveryNotWrittenText = 3283;
  static constexpr UINT kCopyTakenText = 3284;
  // Runs the automatic save at once (scripted runs and tests; the main frame's clock posts it).
  static constexpr UINT kAutoSaveNowCommand = 12511;

  static constexpr UINT kNewPageCommand = 2012;
  static constexpr UINT kCopyPageCommand = 2013;
  static constexpr UINT kDeletePageCommand = 2014;
  static constexpr UINT kPreviousPageCommand = 2015;
  static constexpr UINT kNextPageCommand = 2016;
  static constexpr UINT kNewPageButton = 1003;
  static constexpr UINT kCopyPageButton = 1004;
  static constexpr UINT kDeletePageButton = 1005;
  static constexpr UINT kPreviousPageButton = 1006;
  static constexpr UINT kNextPageButton = 1007;
  static constexpr UINT kScreenOrderCommand = 1011;
  static constexpr UINT kEditCloudCoverCommand = 3630;
  static constexpr UINT kDeleteCloudCoverCommand = 3620;
  static constexpr UINT kCloudUploadCommand = 12100;

  CTavolexDoc();
  ~CTavolexDoc() override;

  CProject* GetProject() const { return m_pProject.get(); }

  void Serialize(CArchive& archive) override;
  void SetPathName(LPCSTR pathName, BOOL addToMRU = TRUE) override;
  BOOL IsModified() override { return m_bModified; }
  void SetModifiedFlag(BOOL modified = TRUE) override;
  BOOL OnNewDocument() override;
  BOOL OnOpenDocument(LPCSTR pathName) override;
  void OnCloseDocument() override;
  // Without a path (an unnamed project saved, Save As, "Yes" to saving changes) the file is
  // chosen in the editor's save dialog, which starts where Ctrl+S's does.
  BOOL DoSave(LPCSTR pathName, BOOL replace = TRUE) override;
  // Every save that reached its file: the recovery copy of the edits it holds is no longer
  // needed, and the file as now written is the one later saves compare against.
  BOOL OnSaveDocument(LPCSTR pathName) override;
  // "No" to saving the changes leaves the file as last saved and drops the recovery copy.
  BOOL SaveModified() override;

  // Keeps the edits since the last automatic save in a recovery copy in the user's data
  // folder: never in the project's own file, whose state only a save of the person's changes.
  // The modified flag stays as it is.
  void AutoSave();
  // The same when the editor ends: nobody is asked anything, and the file is let go.
  void KeepForEnd();
  // Where this editor's automatic save keeps its copy of the project of this path (unnamed: its
  // auto-save file).
  static CString RecoveryPathFor(const CString& path);
  // The file this editor holds, as the lock beside it says: the one it has just opened or saved
  // under a new name (nothing when another running editor holds it).
  void HoldFile(const CString& path);
  void ReleaseHeldFile();
  void MarkProjectModified();
  // The file name a save proposes for an unnamed document of this title, and the name a
  // chosen path is saved under (".RVLM" appended unless it ends so, in any case).
  static CString ProposeSaveName(const CString& title);
  static CString CompleteSaveName(const CString& chosen);
  static CString AutoSavePath();

  // Screen windows, least recently activated first.
  const std::vector<CTavolexView*>& GetScreenWindows() const { return m_screenWindows; }
  CTavolexView* GetCurrentView() const { return m_pCurrentView; }
  void SetCurrentView(CTavolexView* view) { m_pCurrentView = view; }
  CTavolexView* GetCloudCoverView() const { return m_pCloudCoverView; }
  // The view of a screen, null when it has no window.
  CTavolexView* FindView(const CScreenBase* screen) const;

  void ActivateScreenWindow(CTavolexView* view);
  // A view whose window goes leaves every list of the document.
  void ForgetScreenWindow(CTavolexView* view);
  void OpenScreenWindows();
  void HideScreenWindow(CChildFrame* frame);
  void CloseScreenWindow(CTavolexView* view);
  void ShowScreen(CScreenBase* screen);
  void GoToPage(int index);
  void ShowCloudCover(BOOL show);
  void DeleteCloudCover();

  // Compile and download (TavolexDocCompile.cpp). Download mode: 0 a plain compile, 1
  // compiling for a download, 2 compiled within the panel's limit, the download goes on.
  static constexpr UINT kCompileCommand = 1260;
  static constexpr UINT kDownloadCommand = 1261;
  static constexpr UINT kPackageTimeText = 10607;
  static constexpr UINT kRecordsCountText = 10651;
  static constexpr UINT kNoStorageText = 10652;
  static constexpr UINT kStorageDaysText = 10653;
  static constexpr char kCompiledFileSuffix[] = ".RLG";

  void OnCompile();
  void OnDownload();
  // True when the project has no compile errors; else the error list was shown.
  bool CheckProject();
  void GoToErrorLocation();
  void ShowFaultyRecipe();
  // The project's path followed by ".RLG" (the first-generation panel's image file).
  CString GetCompiledFilePath() const;
  // A package exists: the compiled file (package in file) or the bytes held.
  BOOL IsDownloadReady() const;
  // Status bar texts of the package; empty while there is none.
  CString GetPackageSizeText() const;
  CString GetPackageTimeText() const;
  const CString& GetStorageText() const { return m_strStorageText; }
  const BYTE* GetPackage() const { return m_pPackage.get(); }
  DWORD GetPackageSize() const { return m_nPackageSize; }
  BOOL IsPackageInFile() const { return m_bPackageInFile; }
  int GetDownloadMode() const { return m_nDownloadMode; }
  // Whether the last compile or export made its package or its file: one cancelled, refused
  // or failed made nothing, whatever it showed.
  bool LastBuildDone() const { return m_bLastBuildDone; }
  // The open went on with a damaged file (the pages read whole): the project is not that
  // file's, so a save asks where rather than writing over what is left of it.
  bool WasOpenedDamaged() const { return m_bOpenedDamaged; }
  // The picture quality one step down for an oversized package: 100 → 90, 90 → 80, else 60.
  static void ReduceImageQuality();
  static int ReducedImageQuality(int quality);

  // Exports and download settings (TavolexDocExport.cpp).
  static constexpr UINT kDownloadSettingsCommand = 1266;
  static constexpr UINT kExportDownloadExeCommand = 1270;
  static constexpr UINT kExportProductionExeCommand = 1271;
  static constexpr UINT kExportBinCommand = 1280;
  static constexpr UINT kExportUpgradeFileCommand = 1281;
  static constexpr UINT kPlcBinDownloadCommand = 1282;
  static constexpr UINT kExportRuntimeCommand = 1350;
  static constexpr UINT kSimulationCommand = 1283;

  // The name the exports give the project: the file's name without ".RVLM", trimmed, or
  // "No name".
  CString GetExportProjectName() const;
  void OnExportDownloadExe();
  void OnExportProductionExe();
  void OnExportBinFile();
  void OnExportUpgradeFile();
  void OnExportRuntime();
  // Runs the project, as it is now, as a simulated panel in a process of its own and waits until
  // that has ended.
  void OnSimulation();
  void OnDownloadSettings();
  void OnPlcBinDownload();

  void OnNewPage();
  void OnCopyPage();
  void OnDeletePage();
  void OnPreviousPage();
  void OnNextPage();
  // The screens order dialog; the first screen shows when the current one took part in a move.
  void OnScreenOrder();
  void OnEditCloudCover();
  // Uploads the project to the cloud web service through the upload dialog.
  void OnCloudUpload();

  // Project settings and the project-wide setting dialogs (TavolexDocSettings.cpp).
  static constexpr UINT kProjectSettingsCommand = 1263;
  static constexpr UINT kStartupPictureCommand = 1360;
  static constexpr UINT kPasswordJumpPageCommand = 2040;
  static constexpr UINT kAlarmSettingsCommand = 1264;
  static constexpr UINT kSaveDataSettingsCommand = 1265;
  static constexpr UINT kGifManagementCommand = 1300;
  static constexpr UINT kEditUISettingsCommand = 1361;
  // The project settings dialog with the field of `focusItem` focused; OK marks the project
  // changed and the attribute pane lets go of its grids.
  void OpenProjectSettings(WORD focusItem);
  // The project moves to the model of an attached panel; the dialog accepts by itself.
  void SwitchDeviceType(int deviceType);
  void OnProjectSettings();
  void OnStartupPicture();
  void OnPasswordJumpPage();
  // The alarm table and the data saving settings, each edited in place in its list dialog;
  // a change marks the project modified and redraws the views.
  void OnAlarmSettings();
  void OnSaveDataSettings();
  void ShowSettingsInPane();
  // After the project settings changed (the model among them): the project is modified, the
  // pane builds its pages anew, the bars refresh and the views draw again.
  void ShowNewProjectSettings();

  // The GIF library dialog; the project is modified when the library changed, even when
  // the dialog was cancelled afterwards.
  void OnGifManagement();

  // The panel's number entry look; a new choice goes to the device however the dialog closed.
  void OnEditUISettings();

 protected:
  void OnFileSave();
  void OnUpdateAlwaysEnabled(CCmdUI* cmdUI);
  void OnUpdateWithProject(CCmdUI* cmdUI);
  void OnUpdatePreviousPage(CCmdUI* cmdUI);
  void OnUpdateNextPage(CCmdUI* cmdUI);
  void OnUpdateEditCloudCover(CCmdUI* cmdUI);
  void OnUpdateDeleteCloudCover(CCmdUI* cmdUI);
  DECLARE_MESSAGE_MAP()

 private:
  // Whether the loaded bytes are taken: asks about a newer version or a partly read file.
  bool AcceptLoad(int used, UINT length, double version);
  void AdoptLoadedProject(std::unique_ptr<CProject> project, double version);
  // After an open: the recovery copies that editors which have ended left of the file are
  // offered, newest first, saying so when the file changed after their edits began; the one
  // taken becomes this editor's copy and the document holds its state, modified, compared on a
  // save with the file it was made from. No deletes a copy; nothing else does.
  void OfferRecoveredState(const CString& path);
  bool OfferRecoveryCopy(const CString& path, const recovery::tagCopy& copy);
  // Writes the recovery copy; the first that cannot be written is said once (`mayAsk`).
  void KeepRecoveryCopy(bool mayAsk);
  void SaveTo(const CString& path);
  // Before the document's own file is replaced: when it changed on disk since it was opened or
  // saved here, the person chooses to replace it, to save under another name (`path` becomes
  // that name) or not to save (false).
  bool AskBeforeReplacingChangedFile(CString& path);
  void RememberFileOnDisk(const CString& path);
  // The save dialog: false when cancelled, else the path the project is saved under.
  bool ChooseSavePath(CString& path);
  // A new window for the document, modelled on the main frame's active child.
  CChildFrame* CreateScreenFrame();
  // Adds a page (a copy of `model` when given) in a new window.
  void AddPage(CScreenBase* model);
  void MoveToStart(CTavolexView* view);
  void ActivateLastWindow();
  void RemoveFromList(CTavolexView* view);
  void ShowScreenAt(int index);
  void ResetPackage();
  void RebuildStorageText();
  // The package into the compiled file, written beside it first and renamed over it, so a
  // failed write leaves no half file; false with the reason.
  bool WriteCompiledFile(const CString& path, CString& reason) const;
  void CompileSecondGeneration(const CString& compiledPath, CString& error);
  bool CompileFirstGeneration(const CString& compiledPath, CString& error);
  void ShowCompileNotes();
  // Compiles without the success text; true when a package came out.
  bool CompileForExport();
  // The download's words when the compiled package is larger than the panel model takes
  // (an export still writes it); empty when it fits.
  CString PackageTooLargeNote();
  void ExportDownloadProgram(int production);

  std::unique_ptr<CProject> m_pProject;
  std::vector<CTavolexView*> m_screenWindows;
  int m_nLoadResult = 0;
  bool m_bOpenedDamaged = false;
  bool m_bRefusedHeldFile = false;  // No to the held-file question after the copy was taken
  // While a file is read: its path (the document takes it once the read succeeded).
  bool m_bOpening = false;
  // While the document closes, the windows that the framework activates as others go are
  // not put back in order.
  bool m_bClosing = false;
  CString m_strOpeningPath;
  // The document's file as this editor last read or wrote it: identity, size and time.
  recovery::tagFileStamp m_fileOnDisk;
  CString m_strFileOnDiskPath;
  CString m_strHeldFile;
  CTavolexView* m_pCurrentView = nullptr;
  CTavolexView* m_pCloudCoverView = nullptr;

  int m_nDownloadMode = 0;
  bool m_bLastBuildDone = false;
  BOOL m_bPackageInFile = FALSE;
  std::unique_ptr<BYTE[]> m_pPackage;
  DWORD m_nPackageSize = 0;
  std::time_t m_compileTime = 0;
  int m_nStorageValid = 0;
  DWORD m_nStorageRecords = 0;
  double m_fStorageDays = 0;
  CString m_strStorageText;
};
