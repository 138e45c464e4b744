// The desktop's open requests that another process of this program hands over (`tavolex
// --shell-open FILE`): one project per process.
#include <cstdlib>
#include <string>

#include "editor/TavolexApp.h"
#include "platform/framework/Document.h"
#include "platform/framework/FrameWnd.h"
#include "platform/win/CodePage.h"
#include "platform/win/PathApi.h"
#include "platform/win/ProcessObject.h"

namespace {

// The native path of a framework path with every link and "." or ".." resolved; as given when
// it names nothing. Files here are told apart by exact, case-sensitive names, so that is how
// they compare.
std::string CanonicalPath(LPCSTR framePath) {
  const std::string path = platform::NativePath(framePath);
  char* resolved = realpath(path.c_str(), nullptr);
  if (!resolved) return path;
  std::string canonical(resolved);
  std::free(resolved);
  return canonical;
}

}  // namespace

BOOL CTavolexApp::OnDDECommand(LPSTR command) {
  auto* mainFrame = dynamic_cast<CFrameWnd*>(m_pMainWnd);
  CFrameWnd* activeFrame = mainFrame ? mainFrame->GetActiveFrame() : nullptr;
  CDocument* document = activeFrame ? activeFrame->GetActiveDocument() : nullptr;
  if (!document) return CWinApp::OnDDECommand(command);
  const CString& openPath = document->GetPathName();
  const std::string requested = CanonicalPath(AfxShellCommandPath(command));
  // A project never saved has no path and so never matches one asked for.
  if (openPath.IsEmpty() || CanonicalPath(openPath) != requested)
    StartNewInstance(requested);
  else
    ActivateMainWindow();
  return FALSE;
}

BOOL CTavolexApp::StartNewInstance(const std::string& path) {
  char program[MAX_PATH] = {};
  if (GetModuleFileNameA(nullptr, program, MAX_PATH) == 0) return FALSE;
  platform::SpawnRequest request;
  request.program = program;
  request.arguments = {program, path};
  return platform::CProcessObject::Spawn(request) ? TRUE : FALSE;
}

void CTavolexApp::ActivateMainWindow() {
  if (!m_pMainWnd) return;
  m_pMainWnd->ShowWindow(m_pMainWnd->IsIconic() ? SW_RESTORE : SW_SHOW);
  m_pMainWnd->SetForegroundWindow();
}
