// The application object: the one instance, its names, templates and the framework's file
// commands. The profile functions are in WinAppProfile.cpp.
#include "platform/framework/WinApp.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/framework/CmdUI.h"
#include "platform/framework/CommandLineInfo.h"
#include "platform/ui/Cursor.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/FileDialog.h"
#include "platform/framework/Document.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/FrameworkIds.h"
#include "platform/framework/FrameworkTexts.h"
#include "platform/ui/MessageBox.h"
#include "platform/framework/RecentFileList.h"
#include "platform/framework/View.h"
#include "platform/ui/WaitCursor.h"
#include "platform/win/CodePage.h"
#include "platform/win/Resources.h"

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace {

// The applications alive, newest last: a test's own application object stands in front of
// the program's static one while it lives, and the static one is current again after it.
std::vector<CWinApp*>& Applications() {
  // The vector is allocated on first use and never deleted, so it outlives every static object: an
  // application object can enter itself during static initialisation and take itself out again at
  // program exit.
  static auto* applications = new std::vector<CWinApp*>();
  return *applications;
}

// Wait-cursor calls of the window layer go through the application object while there is one.
void RouteToApplication(int code) {
  // Calling through the object reaches a derived application's override of DoWaitCursor. The route
  // stays installed after the last application is gone, hence the direct call below.
  if (CWinApp* app = AfxGetApp()) {
    app->DoWaitCursor(code);
    return;
  }
  platform::ui::DoWaitCursor(code);
}

std::vector<std::string>& CommandLineArguments() {
  static std::vector<std::string> arguments;
  return arguments;
}

// "Notes (*.nts)\0*.nts\0" for a template whose extensions are ".nts" (or ".a;.b"); the
// first template's first extension becomes the default one.
void AppendTemplateFilter(std::string& filter, const CDocTemplate& docTemplate, std::string& defaultExtension) {
  CString name;
  CString extensions;
  // A template without a filter name or without extensions adds nothing, neither a filter pair nor
  // a default extension.
  if (!docTemplate.GetDocString(name, CDocTemplate::filterName) || name.IsEmpty()) return;
  if (!docTemplate.GetDocString(extensions, CDocTemplate::filterExt) || extensions.IsEmpty()) return;
  std::string patterns;
  std::string list = extensions.GetString();
  // For ".a;.b" the first pass takes ".a" (start 0, end 2) and the second ".b" (start 3, end 5,
  // the list's size as no ';' is left). Start then becomes 6 and the loop ends with "*.a;*.b".
  for (std::size_t start = 0; start < list.size();) {
    const std::size_t end = std::min(list.find(';', start), list.size());
    const std::string extension = list.substr(start, end - start);
    // An empty piece, as in ".a;;.b", is skipped; it would otherwise become a bare "*" pattern.
    if (!extension.empty()) {
      if (!patterns.empty()) patterns += ';';
      patterns += "*" + extension;
      // The dialog wants its default extension without the dot. The caller passes the same string
      // for each template, so the test for empty lets the first one found win.
      if (defaultExtension.empty()) defaultExtension = extension.substr(extension.front() == '.' ? 1 : 0);
    }
    start = end + 1;
  }
  filter += name.GetString();
  // The terminators are appended as single characters, because appending a C string would stop at
  // its null.
  filter += '\0';
  filter += patterns;
  filter += '\0';
}

}  // namespace

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
  ON_COMMAND(ID_FILE_NEW, OnFileNew)
  ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
  ON_COMMAND(ID_APP_EXIT, OnAppExit)
  ON_COMMAND_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, OnRecentFileCommand)
  ON_UPDATE_COMMAND_UI_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, OnUpdateRecentFileMenu)
END_MESSAGE_MAP()

CWinApp* AfxGetApp() { return Applications().empty() ? nullptr : Applications().back(); }

CWnd* AfxGetMainWnd() {
  CWinApp* app = AfxGetApp();
  return app ? app->GetMainWnd() : nullptr;
}

HINSTANCE AfxGetInstanceHandle() { return reinterpret_cast<HINSTANCE>(::GetModuleHandleA(nullptr)); }

HINSTANCE AfxGetResourceHandle() { return AfxGetInstanceHandle(); }

CWinApp::CWinApp(LPCSTR appName) {
  // From here AfxGetApp returns this object, until a newer one is constructed or this one is
  // destroyed.
  Applications().push_back(this);
  platform::ui::SetWaitCursorRoute(&RouteToApplication);
  m_appName = appName ? appName : "";
  // The profile is named after the program, not after its title: the title is a text of the
  // string table and changes with the language and the edition, the profile must not.
  m_profileName = (m_appName.empty() ? std::string("Application") : m_appName) + ".INI";
  // A program named "Notes" whose title text is "My Notes" ends up with the name "My Notes" and
  // the profile "Notes.INI". With neither name nor title they are "Application" and
  // "Application.INI".
  const CString title = AfxLoadFrameworkText(AFX_IDS_APP_TITLE);
  if (!title.IsEmpty()) m_appName = title.GetString();
  if (m_appName.empty()) m_appName = "Application";
  // The public pointers look into the member strings, so they are taken after the last change to
  // them. Code that changes either string later must set its pointer again.
  m_pszAppName = m_appName.c_str();
  m_pszProfileName = m_profileName.c_str();
  platform::ui::SetApplicationName(m_pszAppName);
}

CWinApp::~CWinApp() {
  while (!m_templates.IsEmpty()) delete m_templates.RemoveHead();
  auto& applications = Applications();
  // The object is removed wherever it stands in the list, as applications need not be destroyed in
  // reverse order of construction.
  applications.erase(std::remove(applications.begin(), applications.end(), this), applications.end());
  if (CWinApp* previous = AfxGetApp()) platform::ui::SetApplicationName(previous->m_pszAppName);
}

int CWinApp::ExitInstance() {
  // The list is written out here, while the object and its profile name still exist; the base
  // class then supplies the exit code.
  SaveStdProfileSettings();
  return CWinThread::ExitInstance();
}

void CWinApp::SetCommandLine(int argc, char** argv) {
  // The arguments are kept outside any application object, so this can be called before one
  // exists. A second call replaces the earlier arguments.
  auto& arguments = CommandLineArguments();
  arguments.clear();
  for (int i = 1; i < argc; ++i) arguments.push_back(platform::AnsiPathFromNative(argv[i]));
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
  const auto& arguments = CommandLineArguments();
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // A lone "-" is an ordinary argument. "-p a.nts" reaches ParseParam as ("p", TRUE, FALSE) and
    // then ("a.nts", FALSE, TRUE); an argument that starts with '/' stays a parameter, so absolute
    // paths pass through whole.
    const BOOL flag = argument.size() > 1 && argument[0] == '-';
    const BOOL last = i + 1 == arguments.size();
    info.ParseParam(flag ? argument.c_str() + 1 : argument.c_str(), flag, last);
  }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info) {
  switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
      // Going through the message maps gives a derived application's own handler for the command
      // its turn; the direct call is for a command nobody took.
      if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr)) OnFileNew();
      // OnFileNew returns nothing, so the existence of a main window is the measure of success.
      return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen: return OpenDocumentFile(info.m_strFileName) != nullptr;
    default: return TRUE;  // printing and shell registration do nothing here
  }
}

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate) {
  if (!docTemplate) return;
  docTemplate->LoadTemplate();
  // The order of registration matters: OnFileNew uses the first template, and OpenDocumentFile
  // prefers the earlier of two equal matches.
  m_templates.AddTail(docTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const { return m_templates.GetHeadPosition(); }

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& position) const { return m_templates.GetNext(position); }

CDocument* CWinApp::OpenDocumentFile(LPCSTR pathName) {
  // An empty path must not reach a template, where a null path asks for a new document, as in
  // OnFileNew.
  if (!pathName || !*pathName) return nullptr;
  CDocTemplate* best = nullptr;
  CDocTemplate::Confidence bestConfidence = CDocTemplate::noAttempt;
  for (POSITION position = m_templates.GetHeadPosition(); position;) {
    CDocTemplate* docTemplate = m_templates.GetNext(position);
    CDocument* open = nullptr;
    const CDocTemplate::Confidence confidence = docTemplate->MatchDocType(pathName, open);
    // An open document ends the search at once, whatever an earlier template scored. One without a
    // view is returned without activating a frame.
    if (confidence == CDocTemplate::yesAlreadyOpen) {
      POSITION view = open->GetFirstViewPosition();
      if (view)
        if (CFrameWnd* frame = AfxFindParentFrame(open->GetNextView(view)->m_hWnd)) frame->ActivateFrame();
      return open;
    }
    // The strict comparison keeps the earlier template on a tie; the test of best accepts the
    // first template even when its confidence is only noAttempt.
    if (confidence > bestConfidence || !best) {
      best = docTemplate;
      bestConfidence = confidence;
    }
  }
  return best ? best->OpenDocumentFile(pathName) : nullptr;
}

void CWinApp::AddToRecentFileList(LPCSTR pathName) {
  if (m_pRecentFileList) m_pRecentFileList->Add(pathName);
}

BOOL CWinApp::SaveAllModified() {
  // The first template that answers FALSE stops the walk, and those after it are not asked.
  for (POSITION position = m_templates.GetHeadPosition(); position;)
    if (!m_templates.GetNext(position)->SaveAllModified()) return FALSE;
  return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL endSession) {
  for (POSITION position = m_templates.GetHeadPosition(); position;)
    m_templates.GetNext(position)->CloseAllDocuments(endSession);
}

BOOL CWinApp::DoPromptFileName(CString& fileName, UINT titleId, DWORD flags, BOOL openFileDialog,
                                CDocTemplate* docTemplate) {
  CFileDialog dialog(openFileDialog, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr, nullptr);
  std::string defaultExtension;
  std::string filter;
  if (docTemplate) {
    AppendTemplateFilter(filter, *docTemplate, defaultExtension);
  } else {
    for (POSITION position = m_templates.GetHeadPosition(); position;)
      AppendTemplateFilter(filter, *m_templates.GetNext(position), defaultExtension);
  }
  filter += AfxLoadFrameworkText(AFX_IDS_ALLFILTER).GetString();
  // The length is given because the literal contains nulls. The first ends the label, the second
  // the "*.*" pattern and the third the whole filter list.
  filter += std::string("\0*.*\0\0", 6);
  const CString title = AfxLoadFrameworkText(titleId);
  dialog.m_ofn.Flags |= flags;
  // The dialog structure receives pointers into local strings, so filter must be complete by now
  // and stay unchanged until DoModal returns.
  dialog.m_ofn.lpstrFilter = filter.c_str();
  dialog.m_ofn.lpstrTitle = title;
  if (!defaultExtension.empty()) dialog.m_ofn.lpstrDefExt = defaultExtension.c_str();
  std::string buffer(fileName.GetString());
  // The dialog writes the chosen path into this buffer. A longer starting name is cut to MAX_PATH
  // - 1 characters and a terminator.
  buffer.resize(MAX_PATH, '\0');
  buffer.back() = '\0';
  dialog.m_ofn.lpstrFile = buffer.data();
  dialog.m_ofn.nMaxFile = MAX_PATH;
  if (dialog.DoModal() != IDOK) return FALSE;
  // Assigning from c_str() drops the null padding. On Cancel this line is not reached and the
  // caller's name stays as it was.
  fileName = buffer.c_str();
  return TRUE;
}

HCURSOR CWinApp::LoadStandardCursor(LPCSTR name) const { return ::LoadCursorA(nullptr, name); }

HCURSOR CWinApp::LoadCursor(LPCSTR name) const { return ::LoadCursorA(AfxGetResourceHandle(), name); }

HCURSOR CWinApp::LoadCursor(UINT id) const { return LoadCursor(MAKEINTRESOURCE(id)); }

void CWinApp::DoWaitCursor(int code) { platform::ui::DoWaitCursor(code); }

CString AfxShellCommandPath(LPCSTR command) {
  const std::string text = command ? command : "";
  const std::size_t first = text.find('"');
  const std::size_t last = text.rfind('"');
  if (first == std::string::npos || last == first) return CString(text.c_str());
  // In [open("a.nts")] the quotes are at 6 and 12, so 5 characters are taken from 7: a.nts. Using
  // the outermost quotes keeps any quote inside the path.
  return CString(text.substr(first + 1, last - first - 1).c_str());
}

BOOL CWinApp::OnDDECommand(LPSTR command) {
  if (!command || std::strncmp(command, "[open(", 6) != 0) return FALSE;
  return OpenDocumentFile(AfxShellCommandPath(command)) != nullptr;
}

void CWinApp::OnFileNew() {
  POSITION position = m_templates.GetHeadPosition();
  if (position) m_templates.GetNext(position)->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen() {
  CString fileName;
  if (!DoPromptFileName(fileName, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr)) return;
  OpenDocumentFile(fileName);
}

BOOL CWinApp::OnOpenRecentFile(UINT id) {
  if (!m_pRecentFileList) return FALSE;
  // The first recent-file command gives index 0. The message map covers sixteen commands while the
  // list may be shorter, so with a size of 4 the fifth command (index 4) is refused below.
  const int index = static_cast<int>(id) - static_cast<int>(ID_FILE_MRU_FILE1);
  if (index < 0 || index >= m_pRecentFileList->GetSize()) return FALSE;
  const CString path = (*m_pRecentFileList)[index];
  if (path.IsEmpty()) return FALSE;
  // A file that no longer opens leaves the list.
  if (!OpenDocumentFile(path)) m_pRecentFileList->Remove(index);
  // The command counts as handled even when the file did not open.
  return TRUE;
}

void CWinApp::OnRecentFileCommand(UINT id) { OnOpenRecentFile(id); }

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* cmdUI) {
  if (m_pRecentFileList)
    m_pRecentFileList->UpdateMenu(cmdUI);
  else
    cmdUI->Enable(FALSE);
}

void CWinApp::OnAppExit() {
  // WM_CLOSE leaves the decision to the main window's own close handling instead of destroying the
  // window here.
  if (m_pMainWnd) m_pMainWnd->SendMessage(WM_CLOSE);
}
