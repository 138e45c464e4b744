// The document's export commands: the package (compiled quietly first) goes into a download
// program, a production program, a BIN file or a USB upgrade file; the project itself into a
// PC runtime, or into a temporary one that runs at once. Also the download settings and the
// PLC BIN download.
#include <sys/stat.h>

#include <string>

#include "comm/DlgHMICommSettings.h"
#include "comm/export/DlgDownloadPLC.h"
#include "comm/export/DlgExportUSBUpgradeCondition.h"
#include "comm/export/DownloadPackage.h"
#include "editor/EditorMessages.h"
#include "editor/TavolexDoc.h"
#include "foundation/common/DialogText.h"
#include "foundation/common/Language.h"
#include "platform/framework/CmdUI.h"
#include "platform/framework/CommonDialogError.h"
#include "platform/framework/FileDialog.h"
#include "platform/framework/WinApp.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/CodePage.h"
#include "platform/win/LastError.h"
#include "platform/win/PathErrors.h"
#include "project/Project.h"
#include "simulation/DlgGeneratePkgWaiting.h"
#include "simulation/HMIExecuteMG.h"

namespace {

constexpr UINT kNoNameText = 11700;
constexpr UINT kDownloadExeDoneText = 11705;
constexpr UINT kBinDoneText = 11740;
constexpr UINT kUpgradeFileDoneText = 11741;
constexpr UINT kRuntimeDoneText = 11950;
constexpr UINT kExportWriteFailedText = 323;
constexpr UINT kOutputIsProjectText = 338;

using dialog_text::Text;

// The save dialog of an export: no owner; an empty path when cancelled or failed.
CString AskExportPath(const CString& defaultName, LPCSTR filter, LPCSTR extension) {
  CFileDialog dialog(FALSE, extension, defaultName, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, filter, nullptr);
  const INT_PTR answer = dialog.DoModal();
  if (CommDlgExtendedError() != 0 || answer != IDOK) return CString();
  return dialog.GetPathName();
}

// The success text only for a file written whole; else the path that could not be, and why. A
// note (the package is larger than the panel takes) follows the success text.
void TellExportResult(bool written, UINT doneText, const CString& path, const CString& note = CString()) {
  const std::string reason = written ? std::string() : platform::SystemReason(GetLastError());
  CString message;
  message.Format(Text(written ? doneText : kExportWriteFailedText), path.GetString());
  if (!reason.empty()) message += CString("\n") + reason.c_str();
  if (written && !note.IsEmpty()) message += "\n\n" + note;
  AfxMessageBox(message, written ? (note.IsEmpty() ? MB_OK : MB_OK | MB_ICONWARNING) : MB_OK | MB_ICONERROR);
}

// An export over the open project's own file (by any of its names) would replace the project
// with the export: it is refused before anything is written.
bool IsOpenProject(const CString& path, const CString& project) {
  struct stat output {};
  struct stat open {};
  if (project.IsEmpty() || ::stat(platform::NativePath(path).c_str(), &output) != 0 ||
      ::stat(platform::NativePath(project).c_str(), &open) != 0)
    return false;
  if (output.st_dev != open.st_dev || output.st_ino != open.st_ino) return false;
  CString message;
  message.Format(Text(kOutputIsProjectText), path.GetString());
  AfxMessageBox(message, MB_OK | MB_ICONERROR);
  return true;
}

}  // namespace

CString CTavolexDoc::GetExportProjectName() const {
  CString name;
  CDownloadPackage::GetProjectName(m_strPathName, name);
  name.Trim();
  if (name.IsEmpty()) name = Text(kNoNameText);
  return name;
}

bool CTavolexDoc::CompileForExport() {
  CDownloadPackage& exporter = CDownloadPackage::GetInstance();
  exporter.SetExportCompile(1);
  OnCompile();
  exporter.SetExportCompile(0);
  // The package is the export's means; the export is built once its file is written.
  const bool compiled = m_bLastBuildDone && m_pPackage && m_nPackageSize > 0;
  m_bLastBuildDone = false;
  return compiled;
}

void CTavolexDoc::ExportDownloadProgram(int production) {
  if (!CompileForExport()) return;
  const CString name = GetExportProjectName();
  CString defaultName;
  defaultName.Format(production ? "TavolexPDT(%s).exe" : "TavolexDN(%s).exe", name.GetString());
  const CString path = AskExportPath(defaultName,
                                     production ? "Corvane HMI Production Version file(*.exe)|*.exe||"
                                                : "Corvane HMI Download file(*.exe)|*.exe||",
                                     "*.exe");
  if (path.IsEmpty() || IsOpenProject(path, m_strPathName)) return;
  const bool written = CDownloadPackage::GetInstance().ExportDownloadExe(
      name, path, m_pPackage.get(), m_nPackageSize, m_pProject->GetDeviceType(), production);
  m_bLastBuildDone = written;
  TellExportResult(written, kDownloadExeDoneText, path, PackageTooLargeNote());
}

void CTavolexDoc::OnExportDownloadExe() { ExportDownloadProgram(0); }

void CTavolexDoc::OnExportProductionExe() { ExportDownloadProgram(1); }

void CTavolexDoc::OnExportBinFile() {
  if (!CompileForExport()) return;
  CString defaultName;
  defaultName.Format("Export(%s).bin", GetExportProjectName().GetString());
  const CString path = AskExportPath(defaultName, "Export bin file(*.bin)|*.bin||", "*.bin");
  if (path.IsEmpty() || IsOpenProject(path, m_strPathName)) return;
  m_bLastBuildDone = CDownloadPackage::GetInstance().ExportBinFile(path, m_pPackage.get(), m_nPackageSize);
  TellExportResult(m_bLastBuildDone, kBinDoneText, path, PackageTooLargeNote());
}

void CTavolexDoc::OnExportUpgradeFile() {
  m_bLastBuildDone = false;
  CDlgExportUSBUpgradeCondition condition(AfxGetMainWnd());
  if (condition.DoModal() != IDOK) return;
  CString password;
  condition.GetPassword(password);
  if (!CompileForExport()) return;
  const CString path = AskExportPath("HMI_DAT.UPT", "USB update file(*.upt)|*.upt||", "*.upt");
  if (!path.IsEmpty() && IsOpenProject(path, m_strPathName)) return;
  // The password is needed no longer than for the write.
  const bool written = !path.IsEmpty() && CDownloadPackage::GetInstance().ExportUsbUpgradeFile(
                                              path, m_pPackage.get(), m_nPackageSize, password);
  password.Empty();
  m_bLastBuildDone = written;
  if (!path.IsEmpty()) TellExportResult(written, kUpgradeFileDoneText, path, PackageTooLargeNote());
}

void CTavolexDoc::OnExportRuntime() {
  m_bLastBuildDone = false;
  if (!m_pProject) return;
  CString defaultName;
  defaultName.Format("PCHMI(%s).exe", GetExportProjectName().GetString());
  const CString path = AskExportPath(defaultName, "PC HMI(*.exe)|*.exe||", "*.exe");
  if (path.IsEmpty() || IsOpenProject(path, m_strPathName)) return;
  m_bLastBuildDone = CHMIExecuteMG::GetInstance().WriteRuntimeExe(m_pProject.get(), path);
  TellExportResult(m_bLastBuildDone, kRuntimeDoneText, path);
}

void CTavolexDoc::OnSimulation() {
  if (!m_pProject) return;
  CDlgGeneratePkgWaiting dialog(m_pProject.get(), CDlgGeneratePkgWaiting::kRunMode, AfxGetMainWnd());
  dialog.DoModal();
}

void CTavolexDoc::OnDownloadSettings() {
  CDlgHMICommSettings dialog(nullptr);
  if (dialog.DoModal() != IDOK) return;
  if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd()) main->PostMessage(UWM_COMM_SETTINGS_CHANGED, 0, 0);
}

void CTavolexDoc::OnPlcBinDownload() {
  CDlgDownloadPLC dialog(nullptr);
  dialog.DoModal();
}

void CTavolexDoc::OnUpdateWithProject(CCmdUI* cmdUI) { cmdUI->Enable(m_pProject ? TRUE : FALSE); }
