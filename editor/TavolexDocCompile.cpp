// The document's compile and download commands: the project is checked, saved and compiled
// into the panel's package, which the document keeps for the download, the exports and the
// status bar.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "comm/export/DownloadPackage.h"
#include "controls/ControlHistoryCurve.h"
#include "datafeatures/FormulaDataList.h"
#include "datafeatures/FormulaDataMG.h"
#include "devices/DeviceBase.h"
#include "devices/DeviceCorvaneJVQ2020.h"
#include "devices/compiler/CompileError.h"
#include "devices/compiler/CompileExImageMG.h"
#include "devices/compiler/DlgCompileErrorMsg.h"
#include "editor/EditorMessages.h"
#include "editor/MainFrame.h"
#include "editor/TavolexDoc.h"
#include "foundation/common/DialogText.h"
#include "foundation/common/FileHelpers.h"
#include "foundation/common/Language.h"
#include "platform/framework/WinApp.h"
#include "platform/ui/MessageBox.h"
#include "project/ControlBase.h"
#include "project/DefaultAttributes.h"
#include "project/Project.h"
#include "project/ScreenBase.h"

namespace {

constexpr UINT kSaveBeforeCompileText = 302;
constexpr UINT kCompileSuccessText = 303;
constexpr UINT kCompileErrorText = 304;
constexpr UINT kReduceQualityText = 307;
constexpr UINT kPackageTooLargeText = 308;
constexpr UINT kUnknownCompileErrorText = 320;
constexpr UINT kCompiledFileWriteText = 322;
constexpr int kFirstGenerationType = 100;
// OnCompile offers a lower picture quality while the current one is above this value.
// ReducedImageQuality never returns less than it, so the chain of repeated downloads ends here.
constexpr int kLowestQualityForQuestion = 60;

constexpr UINT kDeleteSelectionCommand = 2100;
constexpr UINT kFormulaSettingsCommand = 2037;
constexpr UINT kCustomPrintCommand = 1170;
constexpr UINT kDataLinkCommand = 1180;
// Base of the wParam of UWM_OPEN_PROJECT_SETTINGS: a setting index of 0 to 5 is sent as 20 to 25.
constexpr WPARAM kFirstSystemSetting = 20;

using dialog_text::Text;

// OnCompile runs one of its two compilers by this answer and by kFirstGenerationType. A type that
// is in neither group compiles nothing, keeps a package size of 0 and ends in the compile error
// message.
bool IsSecondGenerationType(int type) {
  static constexpr int kTypes[] = {2020, 2021, 2030, 2031, 2040, 2041, 2050, 2051, 2060, 2061, 2100, 2101, 2110,
                                   2111, 2120, 2121, 2130, 2131, 2140, 2141, 3000, 3001, 3100, 3101, 3200};
  return std::find(std::begin(kTypes), std::end(kTypes), type) != std::end(kTypes);
}

// Posted, not sent: the handler runs once the message loop is reached again, so after the calling
// method has returned. Without a main window the message is dropped.
void PostToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) {
  if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd()) main->PostMessage(message, wParam, lParam);
}

// A snapshot of the device's saved bytes, which OnCompile compares before and after a compile. The
// first Save measures, the second fills. An empty result means no device or no consistent record,
// and two empty ones compare equal, so the project is then not marked modified.
std::vector<BYTE> DeviceRecord(CProject& project) {
  CDeviceBase* device = project.GetDevice();
  const int size = device ? device->Save(nullptr, 0) : 0;
  if (size <= 0) return {};
  std::vector<BYTE> bytes(static_cast<std::size_t>(size));
  if (device->Save(bytes.data(), static_cast<UINT>(size)) != size) return {};
  return bytes;
}

CString FormatSize(DWORD size) {
  char* text = nullptr;
  FormatFileSize(size, text);
  // The text arrives as an array that the caller has to free; the owner releases it after the copy
  // into the CString is made.
  std::unique_ptr<char[]> owned(text);
  return CString(text ? text : "");
}

}  // namespace

int CTavolexDoc::ReducedImageQuality(int quality) {
  if (quality == 100) return 90;
  if (quality == 90) return 80;
  // Any other quality lands on 60, so 85 gives 60, but 50 would as well. OnCompile steps down only
  // from above 60, so for it the result is always lower.
  return kLowestQualityForQuestion;
}

// Changes the shared defaults, not a value of this document, and nothing here puts the old quality
// back after the download.
void CTavolexDoc::ReduceImageQuality() {
  CDefaultAttributes& defaults = CDefaultAttributes::GetInstance();
  defaults.SetImageQuality(ReducedImageQuality(defaults.GetImageQuality()));
}

CString CTavolexDoc::GetCompiledFilePath() const {
  // The suffix is added to the whole file name, extension included: "Plant.RVLM" gives
  // "Plant.RVLM.RLG". An unnamed document uses its title instead, without a folder.
  if (!m_strPathName.IsEmpty()) return m_strPathName + kCompiledFileSuffix;
  CString title = m_strTitle;
  if (!title.IsEmpty() && title[0] == '.') title = CString(".RVLM") + title;
  return title + kCompiledFileSuffix;
}

BOOL CTavolexDoc::IsDownloadReady() const {
  // The flag alone is not enough, since the file can be deleted after the compile; the bytes still
  // held then count as the package.
  if (m_bPackageInFile && FileExists(GetCompiledFilePath())) return TRUE;
  return m_pPackage ? TRUE : FALSE;
}

CString CTavolexDoc::GetPackageSizeText() const {
  if (m_bPackageInFile) {
    const CString path = GetCompiledFilePath();
    if (FileExists(path)) {
      char* text = nullptr;
      GetFileSizeText(path, text);
      std::unique_ptr<char[]> owned(text);
      return CString(text ? text : "");
    }
  }
  return m_pPackage ? FormatSize(m_nPackageSize) : CString();
}

CString CTavolexDoc::GetPackageTimeText() const {
  std::time_t when = 0;
  struct stat status = {};
  // A package in its file shows the file's own modification time. The remembered compile time
  // serves a package held in memory, or one whose file can no longer be read.
  if (m_bPackageInFile && ::stat(GetCompiledFilePath(), &status) == 0) when = status.st_mtime;
  else if (m_pPackage) when = m_compileTime;
  else return CString();
  std::tm local = {};
  localtime_r(&when, &local);
  char text[128] = {};
  std::strftime(text, sizeof text, Text(kPackageTimeText), &local);
  return CString(text);
}

// Runs before each compile, so a failed one cannot leave the previous package ready for download.
// The compile time may stay, because it is read only while package bytes are held.
void CTavolexDoc::ResetPackage() {
  m_pPackage.reset();
  m_nPackageSize = 0;
  m_bPackageInFile = FALSE;
  m_nStorageValid = 0;
  m_nStorageRecords = 0;
  m_fStorageDays = 0;
  RebuildStorageText();
}

void CTavolexDoc::RebuildStorageText() {
  if (!m_nStorageValid) {
    m_strStorageText = Text(kNoStorageText);
    return;
  }
  m_strStorageText.Format(Text(kRecordsCountText), static_cast<int>(m_nStorageRecords));
  // Half a day or less is left out: 0.5 shows the record count alone, while 2.0 adds ", " and the
  // days text.
  if (m_fStorageDays > 0.5) {
    CString days;
    days.Format(Text(kStorageDaysText), m_fStorageDays);
    m_strStorageText += ", ";
    m_strStorageText += days;
  }
}

bool CTavolexDoc::WriteCompiledFile(const CString& path, CString& reason) const {
  const CString partial = path + ".part";
  std::FILE* file = std::fopen(partial, "wb");
  if (!file) {
    reason.Format(Text(kCompiledFileWriteText), path.GetString(), std::strerror(errno));
    return false;
  }
  const bool written = std::fwrite(m_pPackage.get(), 1, m_nPackageSize, file) == m_nPackageSize;
  // Kept at once, because fclose may overwrite errno before the reason is built.
  const int writeError = errno;
  const bool closed = std::fclose(file) == 0;
  // The close counts as part of the write, since buffered bytes may fail to reach the disk only
  // then. After a failed close the rename is not tried, so errno below belongs to the step that
  // failed last.
  if (written && closed && std::rename(partial, path) == 0) return true;
  reason.Format(Text(kCompiledFileWriteText), path.GetString(), std::strerror(written ? errno : writeError));
  std::remove(partial);
  return false;
}

// False means just that the file could not be written. A compile that yields nothing returns true
// and leaves the package size at 0, so the caller has to test both. The first call with a null
// buffer asks for the size, the second fills the buffer and gives the length that counts.
bool CTavolexDoc::CompileFirstGeneration(const CString& compiledPath, CString& error) {
  const int size = m_pProject->CompileFirstGeneration(nullptr, 0);
  if (size <= 0) return true;
  m_pPackage.reset(new BYTE[static_cast<std::size_t>(size)]);
  const int written = m_pProject->CompileFirstGeneration(m_pPackage.get(), static_cast<UINT>(size));
  if (written <= 0) {
    m_pPackage.reset();
    return true;
  }
  m_nPackageSize = static_cast<DWORD>(written);
  m_compileTime = std::time(nullptr);
  m_bPackageInFile = TRUE;
  // A package that did not reach its file is no package: nothing half written may download.
  if (WriteCompiledFile(compiledPath, error)) return true;
  m_pPackage.reset();
  m_nPackageSize = 0;
  m_bPackageInFile = FALSE;
  return false;
}

void CTavolexDoc::CompileSecondGeneration(const CString& compiledPath, CString& error) {
  // Set beforehand, so that a compile which fails without giving a reason still has a text to
  // show.
  error = Text(kUnknownCompileErrorText);
  CCompileExImageMG::GetInstance().SetProjectPath(compiledPath);
  BYTE* image = nullptr;
  const int size = m_pProject->Compile(image, error);
  // The document takes over the image whatever the size says; if the compile failed, the reset
  // below frees it.
  m_pPackage.reset(image);
  m_pProject->ClearCompileCaches();
  m_compileTime = std::time(nullptr);
  m_bPackageInFile = FALSE;
  if (size > 0 && m_pPackage) m_nPackageSize = static_cast<DWORD>(size);
  else m_pPackage.reset();
  m_pProject->GetStorageEstimate(m_nStorageValid, m_nStorageRecords, m_fStorageDays);
  RebuildStorageText();
}

void CTavolexDoc::ShowCompileNotes() {
  auto* device = dynamic_cast<CDeviceCorvaneJVQ2020*>(m_pProject->GetDevice());
  if (!device || device->GetCompileNotes().empty()) return;
  CString notes;
  for (const CString& note : device->GetCompileNotes()) {
    if (!notes.IsEmpty()) notes += "\n";
    notes += note;
  }
  AfxMessageBox(notes, MB_OK | MB_ICONWARNING);
}

CString CTavolexDoc::PackageTooLargeNote() {
  if (!m_pProject || !IsSecondGenerationType(m_pProject->GetDeviceType())) return CString();
  const DWORD maximum = m_pProject->GetMaxPackageSize();
  // A maximum of 0 gives no note, and a package of exactly the maximum size fits.
  if (maximum == 0 || m_nPackageSize <= maximum) return CString();
  CString note;
  note.Format(Text(kPackageTooLargeText), FormatSize(m_nPackageSize).GetString(), FormatSize(maximum).GetString());
  return note;
}

// The project is checked, saved and compiled, in that order. The outcome is left in
// m_bLastBuildDone, and for a download also in m_nDownloadMode, which moves from 1 to 2 only when
// the package may be sent.
void CTavolexDoc::OnCompile() {
  m_bLastBuildDone = false;
  if (!m_pProject || !CheckProject()) return;
  // Has to come before the save, so that the project already carries its new history id when it is
  // written.
  if (IsModified()) m_pProject->RenewHistoryId();
  OnFileSave();
  // Still no path after the save means that the project was not given a file. The compiled file's
  // path is built from that name, so it is worked out only after this point.
  if (m_strPathName.IsEmpty()) {
    AfxMessageBox(Text(kSaveBeforeCompileText), MB_OK);
    return;
  }
  const CString compiledPath = GetCompiledFilePath();
  ResetPackage();
  const int type = m_pProject->GetDeviceType();
  CString error;
  DWORD maximum = 0;
  bool wroteFile = true;
  if (type == kFirstGenerationType) {
    wroteFile = CompileFirstGeneration(compiledPath, error);
  } else if (IsSecondGenerationType(type)) {
    const std::vector<BYTE> deviceBefore = DeviceRecord(*m_pProject);
    CompileSecondGeneration(compiledPath, error);
    // What the compile filled in (an unset clock register that the alarms need) stays in the
    // project: the compile notes say so, and it is a change the person saves or not.
    if (DeviceRecord(*m_pProject) != deviceBefore) MarkProjectModified();
    maximum = m_pProject->GetMaxPackageSize();
  }
  if (m_nPackageSize == 0 || !wroteFile) {
    CString message;
    message.Format(Text(kCompileErrorText), error.GetString());
    AfxMessageBox(message, MB_OK | MB_ICONERROR);
    return;
  }
  m_bLastBuildDone = true;
  // An export compile also runs in mode 0, so this flag is what keeps the success text and the
  // notes away from it. Errors are shown in either case.
  const bool quiet = CDownloadPackage::GetInstance().IsExportCompile() != 0;
  if (m_nDownloadMode == 0 && !quiet) AfxMessageBox(Text(kCompileSuccessText), MB_OK);
  if (!quiet) ShowCompileNotes();
  if (m_nDownloadMode != 1) return;
  // The first-generation panel has no size limit.
  if (type == kFirstGenerationType || m_nPackageSize <= maximum) {
    m_nDownloadMode = 2;
    return;
  }
  CString question;
  const CString packageSize = FormatSize(m_nPackageSize);
  const CString maximumSize = FormatSize(maximum);
  if (CDefaultAttributes::GetInstance().GetImageQuality() <= kLowestQualityForQuestion) {
    question.Format(Text(kPackageTooLargeText), packageSize.GetString(), maximumSize.GetString());
    AfxMessageBox(question, MB_OK);
    return;
  }
  question.Format(Text(kReduceQualityText), packageSize.GetString(), maximumSize.GetString());
  // Cancel leaves mode 1, which OnDownload takes as no permission to send; the oversized package
  // stays held.
  if (AfxMessageBox(question, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  ReduceImageQuality();
  // The download starts again from the beginning; this one (still in mode 1) does not go on.
  OnDownload();
}

// May be entered again from OnCompile when the quality is lowered. The inner call sends the
// package itself and leaves mode 0, so the outer one finds no 2 and does not send it twice.
void CTavolexDoc::OnDownload() {
  m_nDownloadMode = 1;
  OnCompile();
  if (m_nDownloadMode == 2) {
    if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()); frame && frame->GetSafeHwnd()) {
      frame->SetDownloadFile(GetCompiledFilePath());
      // Sent, not posted: the mode returns to 0 only after the main window has handled the
      // download, and the file name must be set before it.
      frame->SendMessage(UWM_DOWNLOAD_PROJECT, 0, 0);
    }
  }
  m_nDownloadMode = 0;
}

bool CTavolexDoc::CheckProject() {
  if (!m_pProject) return false;
  CCompileError errors;
  m_pProject->CheckAll(&errors);
  if (errors.IsEmpty()) return true;
  CDlgCompileErrorMsg dialog(m_pProject.get(), &errors, AfxGetMainWnd());
  // OK jumps to the location the project recorded during the check. The answer stays false even
  // then, so the compile has to be started again.
  if (dialog.DoModal() == IDOK) GoToErrorLocation();
  return false;
}

// The compile stops at the first recipe with a faulty variable; that recipe is the one the
// location's variable number belongs to.
void CTavolexDoc::ShowFaultyRecipe() {
  CFormulaDataMG* table = m_pProject->GetFormulaDataMG();
  if (!table) return;
  for (int index = 0; index < table->GetListCount(); ++index) {
    ULONGLONG words = 0;
    // Checked without an error list, since only the verdict matters here. If no recipe fails, the
    // current index stays as it was.
    if (table->GetListAt(index)->Check(m_pProject->GetDevice(), nullptr, words)) continue;
    table->SetCurrentIndex(index);
    return;
  }
}

// Leads the person to the place of the error by its code: a control, a screen, a dialog or a
// command. The location is read into locals first and cleared at the end; the branches that return
// early leave it for a dialog that opens later from a posted message.
void CTavolexDoc::GoToErrorLocation() {
  if (!m_pProject) return;
  const DWORD* focus = m_pProject->GetErrorFocus();
  const int code = static_cast<int>(focus[2]);
  const DWORD value = focus[3];
  CScreenBase* owner = m_pProject->GetErrorFocusScreen();
  CControlBase* item = m_pProject->GetErrorFocusControl();
  // Callers test owner and item first. The screen is shown before the selection is posted, and a
  // control that is no longer on it selects nothing.
  auto selectOnOwner = [&] {
    ShowScreen(owner);
    if (const int index = owner->IndexOfControl(item); index >= 0) PostToMainWindow(UWM_SELECT_CONTROL, index, 0);
  };
  if (code >= 1 && code <= 8) {
    if (owner && item) selectOnOwner();
  } else if (code == 10) {
    if (owner && item) {
      // Clearing first leaves the faulty control as the one selected, so the posted delete command
      // does not take others with it.
      owner->ClearSelection(nullptr);
      owner->SelectControl(item);
      ShowScreen(owner);
      PostToMainWindow(WM_COMMAND, kDeleteSelectionCommand, 0);
    }
  } else if (code >= 100 && code <= 105) {
    PostToMainWindow(UWM_OPEN_PROJECT_SETTINGS, kFirstSystemSetting + static_cast<WPARAM>(code - 100), 0);
  } else if (code == 110) {
    // The list opens the alarm's editor itself; the location is cleared once it has closed.
    OnAlarmSettings();
  } else if (code == 120 || code == 200) {
    OnSaveDataSettings();
  } else if (code == CCompileError::kFormulaEntry || code == CCompileError::kFormulaDefault) {
    // The variables page shows the faulty recipe and opens the variable the location names;
    // it clears the location itself.
    ShowFaultyRecipe();
    PostToMainWindow(WM_COMMAND, kFormulaSettingsCommand, 0);
    return;
  } else if (code == 130) {
    PostToMainWindow(WM_COMMAND, kFormulaSettingsCommand, 0);
  } else if (code == 140) {
    // The setting index is in the high word: 0x00030000 gives 3 and is sent as 23. Above 5 nothing
    // opens, but the location is still cleared.
    if (const DWORD setting = value >> 16; setting <= 5)
      PostToMainWindow(UWM_OPEN_PROJECT_SETTINGS, kFirstSystemSetting + setting, 0);
  } else if (code == 150 || code == 151) {
    // The print settings dialog opens later and reads the location itself.
    PostToMainWindow(WM_COMMAND, kCustomPrintCommand, 0);
    return;
  } else if (code == 160) {
    if (owner) ShowScreen(owner);
  } else if (code == 170 || code == 171) {
    if (owner && item) {
      selectOnOwner();
      if (auto* curve = dynamic_cast<CControlHistoryCurve*>(item)) curve->OpenParamsEditor();
    }
  } else if (code == 180 || code == 190) {
    PostToMainWindow(WM_COMMAND, kDataLinkCommand, 0);
  }
  m_pProject->ClearErrorFocus();
}
