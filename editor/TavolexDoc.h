// The editor's one document: it owns the open project, reads and writes the project file,
// keeps the modified state for the automatic backup and the auto-save, and keeps the screen
// windows of the project (one child frame with one view per screen) in activation order.
#pragma once

#include <memory>
#include <vector>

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

  // Saves a changed project without asking: to its file, or, unnamed, to the auto-save file
  // in the user's data folder (then it still counts as unsaved).
  void AutoSave();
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

  void OnNewPage();
  void OnCopyPage();
  void OnDeletePage();
  void OnPreviousPage();
  void OnNextPage();
  void OnEditCloudCover();
  // Uploads the project to the cloud web service through the upload dialog.
  void OnCloudUpload();
  // Where a compile writes the project's package: the project's path (else the title) and ".RLG".
  CString GetCompiledFilePath() const;

 protected:
  void OnFileSave();
  void OnUpdateAlwaysEnabled(CCmdUI* cmdUI);
  void OnUpdatePreviousPage(CCmdUI* cmdUI);
  void OnUpdateNextPage(CCmdUI* cmdUI);
  void OnUpdateEditCloudCover(CCmdUI* cmdUI);
  void OnUpdateDeleteCloudCover(CCmdUI* cmdUI);
  void OnUpdateWithProject(CCmdUI* cmdUI);
  DECLARE_MESSAGE_MAP()

 private:
  // Whether the loaded bytes are taken: asks about a newer version or a partly read file.
  bool AcceptLoad(int used, UINT length, double version);
  void AdoptLoadedProject(std::unique_ptr<CProject> project, double version);
  void SaveTo(const CString& path);
  // A new window for the document, modelled on the main frame's active child.
  CChildFrame* CreateScreenFrame();
  // Adds a page (a copy of `model` when given) in a new window.
  void AddPage(CScreenBase* model);
  void MoveToStart(CTavolexView* view);
  void ActivateLastWindow();
  void RemoveFromList(CTavolexView* view);
  void ShowScreenAt(int index);

  std::unique_ptr<CProject> m_pProject;
  std::vector<CTavolexView*> m_screenWindows;
  int m_nLoadResult = 0;
  // While a file is read: its path (the document takes it once the read succeeded).
  bool m_bOpening = false;
  // While the document closes, the windows that the framework activates as others go are
  // not put back in order.
  bool m_bClosing = false;
  CString m_strOpeningPath;
  CTavolexView* m_pCurrentView = nullptr;
  CTavolexView* m_pCloudCoverView = nullptr;
};
