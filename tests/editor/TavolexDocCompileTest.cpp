// The document's compile and download commands and the main frame's download: the save before
// a compile, the size limit with its lower picture quality, the first-generation image file,
// the error navigation, F8 against the fake panel and the frame's answers to the download
// window and the firmware updater.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "comm/AutoUpdateMG.h"
#include "comm/DlgKLNETProgress.h"
#include "comm/DlgLoading.h"
#include "comm/SystemCommDevMG.h"
#include "comm/WaitingDlg.h"
#include "comm/drivers/KlHidDrive.h"
#include "comm/export/DownloadPackage.h"
#include "comm/support/DownloadHarness.h"
#include "controls/ControlHistoryCurve.h"
#include "datafeatures/AlarmDataMG.h"
#include "datafeatures/FormulaDataList.h"
#include "datafeatures/FormulaDataMG.h"
#include "datafeatures/FormulaDataNode.h"
#include "datafeatures/AlarmDataNode.h"
#include "datafeatures/HistoryDataMG.h"
#include "datafeatures/HistoryDataNode.h"
#include "datafeatures/dialogs/DlgAlarmLists.h"
#include "datafeatures/dialogs/DlgAlarmNodeEdit.h"
#include "datafeatures/dialogs/DlgFormulaDataNodeEdit.h"
#include "datafeatures/dialogs/DlgFormulaVariable.h"
#include "datafeatures/dialogs/DlgHistoryDataLists.h"
#include "datafeatures/dialogs/DlgHistoryDataNodeEdit.h"
#include "devices/CommAddressRecord.h"
#include "devices/DeviceBase.h"
#include "devices/DeviceCollection.h"
#include "devices/DeviceCorvaneJVQ2020.h"
#include "devices/compiler/CompileError.h"
#include "devices/compiler/DlgCompileErrorMsg.h"
#include "devices/plc/PLCBase.h"
#include "devices/plc/PLCCollection.h"
#include "editor/support/EditorFrame.h"
#include "editor/EditorMessages.h"
#include "editor/EditorStartup.h"
#include "editor/MainFrame.h"
#include "editor/TavolexApp.h"
#include "editor/TavolexDoc.h"
#include "fixtures/fakepanel/FakePanel.h"
#include "foundation/common/FileHelpers.h"
#include "foundation/common/Language.h"
#include "foundation/gui/GUIKit.h"
#include "platform/TempFolder.h"
#include "platform/framework/FileDialogApi.h"
#include "platform/framework/FrameworkIds.h"
#include "platform/ui/ButtonControl.h"
#include "platform/ui/DialogApi.h"
#include "platform/ui/Message.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/Window.h"
#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/DataAttributes.h"
#include "project/DefaultAttributes.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"
#include "properties/DlgHistoryCurvesParams.h"
#include "tests/support/FileText.h"
#include "tests/support/LanguageText.h"
#include "tests/support/ToolRun.h"

namespace {

using Bytes = std::vector<BYTE>;

using test_text::Text;

Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes ProjectFile(int type, int screens) {
  CProject project;
  theApp.SetCurrentProject(&project);
  project.ReplaceDevice(type);
  project.AttachDevice();
  while (project.GetScreenCount() < screens) project.AddScreen();
  const int size = project.Save(nullptr, 0);
  Bytes bytes(static_cast<std::size_t>(size));
  project.Save(bytes.data(), static_cast<UINT>(size));
  theApp.SetCurrentProject(nullptr);
  return bytes;
}

// A 2020 panel whose limit is the next of `limits` at every question (the last one stays).
class CLimitedPanel : public CDeviceCorvaneJVQ2020 {
 public:
  std::vector<DWORD> limits;
  DWORD GetMaxPackageSize() override {
    const DWORD limit = limits.front();
    if (limits.size() > 1) limits.erase(limits.begin());
    return limit;
  }
};

// Every modal window the commands open: a message box is kept by its text and answered with
// the next of `answers` (then OK); the file dialog is kept as "file dialog" and cancelled; any
// other window is kept by its kind and left to `onWindow` (else cancelled at once).
class CModals {
 public:
  CModals() {
    m_previous = platform::ui::SetModalHook([this](HWND modal) {
      // A box is the platform's own window; a dialog of ours may hold a label of its text id.
      if (GetDlgItem(modal, kMessageBoxTextId) && !CWnd::FromHandlePermanent(modal)) {
        char text[1024] = {};
        GetDlgItemTextA(modal, kMessageBoxTextId, text, sizeof text);
        seen.push_back(text);
        EndDialog(modal, next < answers.size() ? answers[next++] : IDOK);
        return;
      }
      if (GetDlgItem(modal, platform::framework::kFileDialogNameEditId)) {
        seen.push_back("file dialog");
        SendDlgItemMessageA(modal, IDCANCEL, BM_CLICK, 0, 0);
        return;
      }
      const std::string kind = Kind(CWnd::FromHandlePermanent(modal));
      seen.push_back(kind);
      if (onWindow && onWindow(kind, modal)) return;
      EndDialog(modal, IDCANCEL);
    });
  }
  ~CModals() { platform::ui::SetModalHook(m_previous); }
  CModals(const CModals&) = delete;
  CModals& operator=(const CModals&) = delete;

  static std::string Kind(CWnd* window) {
    if (dynamic_cast<CDlgLoading*>(window)) return "download window";
    if (dynamic_cast<CWaitingDlg*>(window)) return "firmware update";
    if (dynamic_cast<CDlgKLNETProgress*>(window)) return "remote progress";
    if (dynamic_cast<CDlgCompileErrorMsg*>(window)) return "error list";
    if (dynamic_cast<CDlgAlarmLists*>(window)) return "alarm list";
    if (dynamic_cast<CDlgAlarmNodeEdit*>(window)) return "alarm editor";
    if (dynamic_cast<CDlgHistoryDataLists*>(window)) return "save list";
    if (dynamic_cast<CDlgHistoryDataNodeEdit*>(window)) return "save item";
    if (dynamic_cast<CDlgHistoryCurvesParams*>(window)) return "curve channels";
    if (dynamic_cast<CDlgFormulaVariable*>(window)) return "recipe variables";
    if (dynamic_cast<CDlgFormulaDataNodeEdit*>(window)) return "recipe variable";
    return "other window";
  }

  std::vector<std::string> seen;
  std::vector<INT_PTR> answers;
  std::size_t next = 0;
  // Answers true when it takes the window over.
  std::function<bool(const std::string& kind, HWND modal)> onWindow;

 private:
  platform::ui::ModalHook m_previous;
};

class DocumentCompile : public ::testing::Test, protected editor_test::EditorFrameInProcess {
 protected:
  void SetUp() override {
    m_environment.Set("TAVOLEX_HOME", m_home.Path());
    StartEditorServices({.chinese = 0, .displayFactor = 1.0});
    m_quality = CDefaultAttributes::GetInstance().GetImageQuality();
    ASSERT_NO_FATAL_FAILURE(StartEditorFrame());
  }
  void TearDown() override {
    StopEditorFrame();
    CDefaultAttributes::GetInstance().SetImageQuality(m_quality);
    CDownloadPackage::GetInstance().SetExportCompile(0);
    CAutoUpdateMG::GetInstance().SetOwner(nullptr);
    CSystemCommDevMG& channels = CSystemCommDevMG::GetInstance();
    for (int type : {kDriveUsbHid, kDriveKLNet}) channels.InstallDriver(type, nullptr);
    channels.SetKLNetHistory(1, CStringArray());
    channels.UseType(kDriveUsbHid);
    theApp.SetCurrentProject(nullptr);
  }

  CTavolexDoc* Open(int type, int screens = 1) {
    m_path = m_home / "plant.RVLM";
    const Bytes bytes = ProjectFile(type, screens);
    std::ofstream(m_path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                  static_cast<std::streamsize>(bytes.size()));
    return dynamic_cast<CTavolexDoc*>(CTavolexApp::GetApp().OpenDocumentFile(m_path.c_str()));
  }
  void Command(UINT id) {
    m_frame->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
    platform::ui::PumpMessages();
  }
  CLimitedPanel* Limit(CTavolexDoc* document, std::vector<DWORD> limits) {
    auto panel = std::make_unique<CLimitedPanel>();
    panel->limits = std::move(limits);
    CLimitedPanel* kept = panel.get();
    document->GetProject()->InstallDevice(std::move(panel));
    document->GetProject()->AttachDevice();
    return kept;
  }
  // A 2020 project with a panel on the USB channel whose firmware is too old for it, the
  // update on download switched on and no panel seen by the updater.
  CTavolexDoc* OpenBesideAnOldPanel() {
    CTavolexDoc* document = Open(2020);
    UseChannel(kDriveUsbHid);
    CDefaultAttributes::GetInstance().SetFirmwareAutoUpdate(1);
    g_noPanelAttached = 1;
    m_panel.identity.firmwareMajor = 200;
    return document;
  }
  void UseChannel(int type) {
    CSystemCommDevMG::GetInstance().InstallDriver(type, std::make_unique<fake_panel::CFakePanelDriver>(m_panel, type));
    CSystemCommDevMG::GetInstance().UseType(type);
  }

  test::TempFolder m_home;
  test::ScopedEnvironment m_environment;
  std::string m_path;
  fake_panel::CFakePanel m_panel;
  int m_quality = 90;
};

}  // namespace

// A project never saved asks for a name first; without one the compile stops with its text.
TEST_F(DocumentCompile, UnsavedProjectAsksForANameAndCancelStops) {
  {
    CModals settings;
    settings.onWindow = [](const std::string&, HWND modal) {
      SendDlgItemMessageA(modal, IDOK, BM_CLICK, 0, 0);
      return true;
    };
    CTavolexApp::GetApp().OnFileNew();
  }
  auto* document = dynamic_cast<CTavolexDoc*>(m_frame->GetActiveDocument());
  ASSERT_NE(document, nullptr);
  CModals modals;
  Command(CTavolexDoc::kCompileCommand);
  EXPECT_EQ(modals.seen, (std::vector<std::string>{"file dialog", Text(302)}));
  EXPECT_FALSE(document->IsDownloadReady());
  EXPECT_TRUE(document->GetPackageSizeText().IsEmpty());
}

// A new project nobody edited leaves no recovery copy behind (the editor ending at once on the
// session's end would otherwise offer it at the next start); its first edit does.
TEST_F(DocumentCompile, NewProjectIsKeptForRecoveryOnlyOnceEdited) {
  {
    CModals settings;
    settings.onWindow = [](const std::string&, HWND modal) {
      SendDlgItemMessageA(modal, IDOK, BM_CLICK, 0, 0);
      return true;
    };
    CTavolexApp::GetApp().OnFileNew();
  }
  auto* document = dynamic_cast<CTavolexDoc*>(m_frame->GetActiveDocument());
  ASSERT_NE(document, nullptr);
  const std::string copy = CTavolexDoc::AutoSavePath().GetString();
  std::filesystem::remove(copy);
  document->AutoSave();
  EXPECT_FALSE(std::filesystem::exists(copy));
  document->MarkProjectModified();
  document->AutoSave();
  EXPECT_TRUE(std::filesystem::exists(copy));
  std::filesystem::remove(copy);
}

// The size limit holds only for a download: one byte over asks 307 (OK lowers the quality one
// step and downloads again from the start), at quality 60 only 308 is shown; a plain compile of
// the same project succeeds and an export's compile says nothing.
TEST_F(DocumentCompile, PackageOverTheLimit) {
  CTavolexDoc* document = Open(2020);
  ASSERT_NE(document, nullptr);
  {
    CModals modals;
    Command(CTavolexDoc::kCompileCommand);
    ASSERT_EQ(modals.seen, std::vector<std::string>{Text(303)});
  }
  const DWORD size = document->GetPackageSize();
  ASSERT_GT(size, 0u);
  ASSERT_TRUE(document->IsDownloadReady());
  CString sizes;
  {
    char* packageText = nullptr;
    char* limitText = nullptr;
    FormatFileSize(size, packageText);
    FormatFileSize(size - 1, limitText);
    sizes.Format(Text(307).c_str(), packageText, limitText);
    delete[] packageText;
    delete[] limitText;
  }
  CString tooLarge;
  {
    char* packageText = nullptr;
    char* limitText = nullptr;
    FormatFileSize(size, packageText);
    FormatFileSize(size - 1, limitText);
    tooLarge.Format(Text(308).c_str(), packageText, limitText);
    delete[] packageText;
    delete[] limitText;
  }
  const std::string ask = sizes.GetString();
  const std::string refuse = tooLarge.GetString();
  const struct {
    const char* name;
    UINT command;
    int quality;
    bool exporting;
    std::vector<DWORD> limits;
    std::vector<INT_PTR> answers;
    std::vector<std::string> seen;
    int qualityAfter;
  } cases[] = {
      {"over by one, OK", CTavolexDoc::kDownloadCommand, 90, false, {size - 1, size}, {IDOK}, {ask, "download window"}, 80},
      {"over by one, Cancel", CTavolexDoc::kDownloadCommand, 100, false, {size - 1}, {IDCANCEL}, {ask}, 100},
      {"quality 60", CTavolexDoc::kDownloadCommand, 60, false, {size - 1}, {}, {refuse}, 60},
      {"within the limit", CTavolexDoc::kDownloadCommand, 90, false, {size}, {}, {"download window"}, 90},
      {"plain compile", CTavolexDoc::kCompileCommand, 90, false, {size - 1}, {}, {Text(303)}, 90},
      {"export", CTavolexDoc::kCompileCommand, 90, true, {size - 1}, {}, {}, 90},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Limit(document, c.limits);
    CDefaultAttributes::GetInstance().SetImageQuality(c.quality);
    CDownloadPackage::GetInstance().SetExportCompile(c.exporting ? 1 : 0);
    CModals modals;
    modals.answers = c.answers;
    Command(c.command);
    EXPECT_EQ(modals.seen, c.seen);
    EXPECT_EQ(CDefaultAttributes::GetInstance().GetImageQuality(), c.qualityAfter);
    EXPECT_EQ(document->GetDownloadMode(), 0);
    EXPECT_EQ(document->GetPackageSize(), size);
    CDownloadPackage::GetInstance().SetExportCompile(0);
  }
}

// A compile reads the project. The sample of every control type on model 2030 with PLC 9000,
// its RTC Control Register taken away, has alarms and no clock register, which the compile sets
// to the panel's clock as alarms need one: the compile notes say where, and the project counts
// as changed. Compiled again, with the register set, nothing of the project changes: not the
// file, not the modified state.
TEST_F(DocumentCompile, CompileChangesTheProjectOnlyWhereItSaysSo) {
  m_path = m_home / "sample.RVLM";
  const tool_test::ToolRun made =
      tool_test::RunProgram(TAVOLEX_TVX, "new --device 2030 --plc 9000 --sample '" + m_path + "'");
  ASSERT_EQ(made.exitCode, 0) << made.output;
  auto* document = dynamic_cast<CTavolexDoc*>(CTavolexApp::GetApp().OpenDocumentFile(m_path.c_str()));
  ASSERT_NE(document, nullptr);
  tagCommAddressRecord* clock = document->GetProject()->GetDevice()->GetSystemRegister(CDeviceBase::kRtcControl);
  ASSERT_NE(clock, nullptr);
  *clock = tagCommAddressRecord::Unset(CDeviceBase::kRtcControl);
  CString note;
  note.Format(Text(327).c_str(), "COM1,10,W10013");
  {
    CModals modals;
    Command(CTavolexDoc::kCompileCommand);
    EXPECT_EQ(modals.seen, (std::vector<std::string>{Text(303), note.GetString()}));
  }
  EXPECT_TRUE(document->IsModified());
  Command(ID_FILE_SAVE);
  ASSERT_FALSE(document->IsModified());
  const std::string saved = test_files::ReadAll(m_path);
  {
    CModals modals;
    Command(CTavolexDoc::kCompileCommand);
    EXPECT_EQ(modals.seen, std::vector<std::string>{Text(303)});
  }
  EXPECT_FALSE(document->IsModified());
  EXPECT_EQ(test_files::ReadAll(m_path), saved);
}

TEST(ImageQuality, OneStepDown) {
  const std::pair<int, int> steps[] = {{100, 90}, {90, 80}, {80, 60}, {95, 60}, {60, 60}};
  for (const auto& [before, after] : steps) EXPECT_EQ(CTavolexDoc::ReducedImageQuality(before), after) << before;
}

// The first-generation panel's image goes beside the project as PROJECT.RLG; the status texts
// come from that file. A file that cannot be written is a compile error naming it, and leaves
// no package.
TEST_F(DocumentCompile, FirstGenerationImageFileBesideTheProject) {
  CTavolexDoc* document = Open(100);
  ASSERT_NE(document, nullptr);
  const std::string image = m_path + ".RLG";
  EXPECT_EQ(document->GetCompiledFilePath().GetString(), image);
  CModals modals;
  Command(CTavolexDoc::kCompileCommand);
  ASSERT_EQ(modals.seen, std::vector<std::string>{Text(303)});
  ASSERT_TRUE(document->IsPackageInFile());
  const Bytes written = ReadBytes(image);
  ASSERT_EQ(written.size(), document->GetPackageSize());
  EXPECT_TRUE(std::equal(written.begin(), written.end(), document->GetPackage()));
  EXPECT_FALSE(std::filesystem::exists(image + ".part"));

  char* sizeText = nullptr;
  GetFileSizeText(image.c_str(), sizeText);
  EXPECT_STREQ(document->GetPackageSizeText().GetString(), sizeText);
  delete[] sizeText;
  // The time shown is the file's: set it back a day and the text follows.
  struct stat status = {};
  ASSERT_EQ(::stat(image.c_str(), &status), 0);
  const std::time_t dayBefore = status.st_mtime - 86400;
  std::filesystem::last_write_time(
      image, std::filesystem::last_write_time(image) - std::chrono::hours(24));
  std::tm local = {};
  localtime_r(&dayBefore, &local);
  char expected[64] = {};
  std::strftime(expected, sizeof expected, "%dDay %H:%M", &local);
  EXPECT_STREQ(document->GetPackageTimeText().GetString(), expected);
  EXPECT_STREQ(document->GetStorageText().GetString(), Text(10652).c_str());

  // The image's place is taken by a folder: the rename cannot land.
  std::filesystem::remove(image);
  std::filesystem::create_directory(image);
  modals.seen.clear();
  Command(CTavolexDoc::kCompileCommand);
  ASSERT_EQ(modals.seen.size(), 1u);
  EXPECT_EQ(modals.seen[0].rfind("Compile error!", 0), 0u) << modals.seen[0];
  EXPECT_NE(modals.seen[0].find(image), std::string::npos) << modals.seen[0];
  EXPECT_FALSE(document->IsDownloadReady());
  EXPECT_FALSE(std::filesystem::exists(image + ".part"));
}

// The error list's pick moves the editor: a control's code shows its screen with the control
// selected, 160 shows the screen, the print settings' codes leave the location to their
// dialog (which clears it as it closes), every other code clears it at once.
TEST_F(DocumentCompile, ErrorLocations) {
  CTavolexDoc* document = Open(2020, 3);
  ASSERT_NE(document, nullptr);
  CProject* project = document->GetProject();
  CScreenBase* third = project->GetScreensList()->GetScreenAt(2);
  CControlBase* control = third->CreateControl(1);
  ASSERT_NE(control, nullptr);
  const struct {
    int code;
    DWORD value;
    bool withControl;
    int screenAfter;
    bool selected;
    bool kept;
  } cases[] = {
      {3, 0, true, 2, true, false},        {3, 0, false, 0, false, false},   {160, 0, false, 2, false, false},
      {170, 0, true, 2, true, false},      {150, 0, false, 0, false, true},  {151, 0, false, 0, false, true},
      {110, 0, false, 0, false, false},    {140, 7u << 16, false, 0, false, false},
      {102, 0, false, 0, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    document->GoToPage(0);
    third->ClearSelection(nullptr);
    tagCompileErrorEntry entry{};
    entry.code = c.code;
    entry.value = static_cast<int>(c.value);
    entry.owner = third;
    entry.control = c.withControl ? control : nullptr;
    project->SetErrorFocus(entry);
    document->GoToErrorLocation();
    const DWORD leftForTheDialog = project->GetErrorFocus()[2];
    platform::ui::PumpMessages();
    EXPECT_EQ(project->GetCurrentScreenIndex(), c.screenAfter);
    EXPECT_EQ(third->GetSingleSelected() == control, c.selected);
    EXPECT_EQ(leftForTheDialog, c.kept ? static_cast<DWORD>(c.code) : 0u);
    // The custom print settings, opened by the posted command, clear it when they close.
    EXPECT_EQ(project->GetErrorFocus()[2], 0u);
    project->ClearErrorFocus();
  }
}

// An alarm's or a data saving item's error opens its list, which opens the editor on the
// faulty entry once its clock has run; the location is cleared when the list has closed.
TEST_F(DocumentCompile, DataErrorsOpenTheEditorOnTheFaultyEntry) {
  CTavolexDoc* document = Open(2020);
  ASSERT_NE(document, nullptr);
  CProject* project = document->GetProject();
  for (int i = 0; i < 3; ++i) {
    auto alarm = std::make_unique<CAlarmDataNode>();
    alarm->SetText(("Alarm " + std::to_string(i + 1)).c_str());
    ASSERT_TRUE(project->GetAlarmDataMG()->AppendNode(std::move(alarm)));
    auto item = std::make_unique<CHistoryDataNode>();
    item->SetName(("Item " + std::to_string(i + 1)).c_str());
    ASSERT_TRUE(project->GetHistoryDataMG()->AppendNode(std::move(item)));
  }
  const struct {
    int code;
    const char* list;
    const char* editor;
    UINT shownId;
    const char* shown;
  } cases[] = {
      {110, "alarm list", "alarm editor", CDlgAlarmNodeEdit::kEventTextId, "Alarm 2"},
      {120, "save list", "save item", CDlgHistoryDataNodeEdit::kNameId, "Item 2"},
      {200, "save list", "save item", CDlgHistoryDataNodeEdit::kNameId, "Item 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    CModals modals;
    std::string shown;
    modals.onWindow = [&](const std::string& kind, HWND window) {
      if (kind == c.list) {
        SendMessageA(window, WM_TIMER, CDataListDialog::kErrorTimer, 0);
        EndDialog(window, IDCANCEL);
        return true;
      }
      char text[64] = {};
      GetDlgItemTextA(window, static_cast<int>(c.shownId), text, sizeof text);
      shown = text;
      return false;
    };
    tagCompileErrorEntry entry{};
    entry.code = c.code;
    entry.value = 2;
    project->SetErrorFocus(entry);
    document->GoToErrorLocation();
    EXPECT_EQ(modals.seen, (std::vector<std::string>{c.list, c.editor}));
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(project->GetErrorFocus()[2], 0u);
  }
}

// A recipe variable's error opens the variables page on the recipe the compile stopped at,
// which opens that variable's editor; the location is cleared once the page has used it.
TEST_F(DocumentCompile, RecipeErrorOpensTheFaultyVariable) {
  CTavolexDoc* document = Open(2020);
  ASSERT_NE(document, nullptr);
  CProject* project = document->GetProject();
  project->GetDevice()->SetPLC(0, CPLCCollection::GetInstance().CreatePLC(9002));
  CFormulaDataMG& table = *project->GetFormulaDataMG();
  for (const char* name : {"Good", "Faulty"}) {
    auto* recipe = new CFormulaDataList;
    recipe->SetName(name);
    for (int i = 0; i < 3; ++i) {
      tagFormulaVariable variable;
      std::snprintf(variable.name, sizeof variable.name, "%s%d", name, i + 1);
      variable.dataType = kFormulaSignedWord;
      // Register 0 is none on this PLC.
      variable.address = std::string(name) == "Faulty" && i == 1 ? 0 : 40001 + i;
      recipe->AppendNode(new CFormulaDataNode(variable));
    }
    table.AddList(recipe);
  }
  table.SetCurrentIndex(0);
  CCompileError errors;
  ASSERT_EQ(table.Check(project->GetDevice(), &errors), 0);
  ASSERT_EQ(errors.GetCount(), 1);
  CModals modals;
  HWND page = nullptr;
  std::string opened;
  modals.onWindow = [&](const std::string& kind, HWND window) {
    if (kind == "recipe variables") {
      page = window;
      return true;
    }
    char text[64] = {};
    GetWindowTextA(window, text, sizeof text);
    opened = text;
    GetDlgItemTextA(window, static_cast<int>(CDlgFormulaDataNodeEdit::kNameId), text, sizeof text);
    opened += std::string(": ") + text;
    if (page) PostMessageA(page, WM_COMMAND, IDCANCEL, 0);
    return false;
  };
  POSITION first = errors.GetHeadPosition();
  project->SetErrorFocus(*errors.GetNext(first));
  document->GoToErrorLocation();
  EXPECT_EQ(project->GetErrorFocus()[2], static_cast<DWORD>(CCompileError::kFormulaEntry)) << "kept for the page";
  EXPECT_EQ(table.GetCurrentIndex(), 1);
  platform::ui::PumpMessages();
  EXPECT_EQ(modals.seen, (std::vector<std::string>{"recipe variables", "recipe variable"}));
  EXPECT_EQ(opened, "Edit Formula Var: Faulty2");
  EXPECT_EQ(project->GetErrorFocus()[2], 0u);
}

// The property grid's alarm row posts 0x405 to the frame, which runs the alarm settings of the
// active document.
TEST_F(DocumentCompile, FrameRunsTheAlarmSettingsOnTheGridsMessage) {
  ASSERT_NE(Open(2020), nullptr);
  CModals modals;
  m_frame->PostMessage(UWM_OPEN_ALARM_SETTINGS, 0, 0);
  platform::ui::PumpMessages();
  EXPECT_EQ(modals.seen, std::vector<std::string>{"alarm list"});
}

// "Save data settings" marks the document modified only when the list changed something.
TEST_F(DocumentCompile, SaveDataSettingsMarkTheDocumentOnlyOnChange) {
  CTavolexDoc* document = Open(2020);
  ASSERT_NE(document, nullptr);
  const std::string stored = std::to_string(document->GetProject()->GetHistoryDataMG()->GetInterval());
  for (const std::string& interval : {stored, std::string("30")}) {
    SCOPED_TRACE(interval);
    CModals modals;
    modals.onWindow = [&](const std::string& kind, HWND window) {
      if (kind != "save list") return false;
      SetDlgItemTextA(window, CDlgHistoryDataLists::kIntervalId, interval.c_str());
      SendDlgItemMessageA(window, IDCANCEL, BM_CLICK, 0, 0);
      return true;
    };
    Command(CTavolexDoc::kSaveDataSettingsCommand);
    EXPECT_EQ(modals.seen, std::vector<std::string>{"save list"});
    EXPECT_EQ(document->IsModified() != FALSE, interval == "30");
    EXPECT_EQ(document->GetProject()->GetHistoryDataMG()->GetInterval(), std::stoul(interval));
  }
}

// A history curve's missing axis register (170 maximum, 171 minimum) selects the control on
// its screen and opens its channels dialog in the dynamic axis mode.
TEST_F(DocumentCompile, MissingAxisRegisterOpensTheCurveChannels) {
  CTavolexDoc* document = Open(2020, 2);
  ASSERT_NE(document, nullptr);
  CProject* project = document->GetProject();
  CScreenBase* second = project->GetScreensList()->GetScreenAt(1);
  CControlBase* curve = second->CreateControl(CControlHistoryCurve::kType);
  ASSERT_NE(curve, nullptr);
  CModals modals;
  int mode = -1;
  modals.onWindow = [&](const std::string& kind, HWND modal) {
    if (kind != "curve channels") return false;
    mode = dynamic_cast<CDlgHistoryCurvesParams*>(CWnd::FromHandlePermanent(modal))->GetMode();
    EndDialog(modal, IDCANCEL);
    return true;
  };
  static_cast<CControlHistoryCurve*>(curve)->GetDataAttributes()->FindAttribute("Dynamic vertical coordinate")->SetInt(1);
  for (int code : {170, 171}) {
    SCOPED_TRACE(code);
    document->GoToPage(0);
    modals.seen.clear();
    tagCompileErrorEntry entry{};
    entry.code = code;
    entry.owner = second;
    entry.control = curve;
    project->SetErrorFocus(entry);
    document->GoToErrorLocation();
    platform::ui::PumpMessages();
    EXPECT_EQ(modals.seen, std::vector<std::string>{"curve channels"});
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(project->GetCurrentScreenIndex(), 1);
    EXPECT_EQ(second->GetSingleSelected(), curve);
  }
}

// F8 downloads the package to the panel; the window ends on "Download OK!". A second F8 in the
// same editor downloads again: the panel model's worker, which outlives the first window,
// reports to the second.
TEST_F(DocumentCompile, F8DownloadsThePackageToThePanel) {
  comm_test::CManualTime time(true);
  CTavolexDoc* document = Open(2020);
  ASSERT_NE(document, nullptr);
  UseChannel(kDriveUsbHid);
  for (const int download : {1, 2}) {
    SCOPED_TRACE(download);
    m_panel.Reset();
    CModals modals;
    modals.onWindow = [](const std::string& kind, HWND) { return kind == "download window"; };
    Command(CTavolexDoc::kDownloadCommand);
    EXPECT_EQ(modals.seen, (std::vector<std::string>{"download window", Text(10418)}));
    const Bytes image = m_panel.Image();
    ASSERT_GE(image.size(), document->GetPackageSize());
    EXPECT_TRUE(std::equal(document->GetPackage(), document->GetPackage() + document->GetPackageSize(), image.begin()));
    EXPECT_EQ(m_frame->GetRunningDownload(), nullptr);
  }
}

// Through the remote channel a successful download opens the remote progress by itself; a
// failed one does not.
TEST_F(DocumentCompile, RemoteDownloadShowsItsProgressOnlyAfterSuccess) {
  comm_test::CManualTime time(true);
  CTavolexDoc* document = Open(2020);
  ASSERT_NE(document, nullptr);
  UseChannel(kDriveKLNet);
  CStringArray history;
  history.Add("panel-7");
  CSystemCommDevMG::GetInstance().SetKLNetHistory(1, history);
  for (const bool refuse : {false, true}) {
    SCOPED_TRACE(refuse);
    m_panel.Reset();
    m_panel.faults.silent = refuse;
    CModals modals;
    modals.onWindow = [](const std::string& kind, HWND) { return kind == "download window"; };
    Command(CTavolexDoc::kDownloadCommand);
    ASSERT_FALSE(modals.seen.empty());
    EXPECT_EQ(modals.seen.front(), "download window");
    EXPECT_EQ(std::count(modals.seen.begin(), modals.seen.end(), "remote progress"), refuse ? 0 : 1);
  }
}

// The updater's answer comes as UWM_FWUPDATE_DONE with UWM_FWUPDATE_START; anything else is
// no answer.
TEST_F(DocumentCompile, OnlyTheUpdatersAnswerCounts) {
  ASSERT_NE(Open(2020), nullptr);
  CModals modals;
  m_frame->SendMessage(UWM_FWUPDATE_DONE, 0x1234, 0);
  platform::ui::PumpMessages();
  EXPECT_TRUE(modals.seen.empty());
  m_frame->SendMessage(UWM_FWUPDATE_DONE, UWM_FWUPDATE_START, 0);
  platform::ui::PumpMessages();
  EXPECT_EQ(modals.seen, std::vector<std::string>{Text(11605)});
}

// A panel too old for the package: the firmware update starts at once; when no panel comes
// back to be updated the editor says that no panel answered, and the download is not repeated.
TEST_F(DocumentCompile, OldFirmwareStartsTheUpdateAndAFailureIsToldOnly) {
  comm_test::CManualTime time(true);
  ASSERT_NE(OpenBesideAnOldPanel(), nullptr);
  CModals modals;
  modals.onWindow = [](const std::string& kind, HWND) { return kind == "download window" || kind == "firmware update"; };
  Command(CTavolexDoc::kDownloadCommand);
  EXPECT_EQ(modals.seen, (std::vector<std::string>{"download window", "firmware update", Text(11610)}));
  EXPECT_FALSE(m_frame->IsFirmwareUpdatePending());
  EXPECT_TRUE(m_panel.Image().empty());
}

// A panel too old for the package: after the update reports success the download runs again
// by itself, and the panel, now up to date, takes the package. The update's answer is played
// by the test (the firmware tool itself is driven in the updater's own tests); the clock runs
// at its real pace, so the updater's own search for a panel (30 s) cannot answer first.
TEST_F(DocumentCompile, OldFirmwareIsUpdatedAndTheDownloadRunsAgain) {
  comm_test::CManualTime time;
  struct CRealPace {
    std::atomic<bool> stop{false};
    std::thread ticker{[this] {
      while (!stop) {
        platform::AdvanceManualClock(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }};
    ~CRealPace() {
      stop = true;
      ticker.join();
    }
  } pace;
  CTavolexDoc* document = OpenBesideAnOldPanel();
  ASSERT_NE(document, nullptr);
  CModals modals;
  modals.onWindow = [&](const std::string& kind, HWND) {
    if (kind != "firmware update") return kind == "download window";
    // The updater's worker still searches; only the answer posted here reaches the frame.
    CAutoUpdateMG::GetInstance().SetOwner(nullptr);
    m_panel.Reset();
    EXPECT_TRUE(m_frame->IsFirmwareUpdatePending());
    m_frame->PostMessage(UWM_FWUPDATE_DONE, UWM_FWUPDATE_START, 1);
    return true;
  };
  Command(CTavolexDoc::kDownloadCommand);
  // The second download is posted; its window and its box come while messages are pumped.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (modals.seen.size() < 4 && std::chrono::steady_clock::now() < limit) {
    platform::ui::PumpMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(modals.seen, (std::vector<std::string>{"download window", "firmware update", "download window", Text(10418)}));
  EXPECT_FALSE(m_frame->IsFirmwareUpdatePending());
  const Bytes image = m_panel.Image();
  ASSERT_GE(image.size(), document->GetPackageSize());
  EXPECT_TRUE(std::equal(document->GetPackage(), document->GetPackage() + document->GetPackageSize(), image.begin()));
}

// A panel of another type: the question names the project's type and the target, which keeps
// an odd project odd; OK passes the switch on to the active view.
TEST_F(DocumentCompile, DeviceMismatchNamesTheTargetType) {
  const struct {
    int project;
    int panel;
    int target;
  } cases[] = {{2021, 2030, 2031}, {2020, 2031, 2031}, {2020, 2030, 2030}, {2021, 2031, 2031}};
  for (const auto& c : cases) EXPECT_EQ(CMainFrame::MismatchTargetType(c.project, c.panel), c.target) << c.project;

  ASSERT_NE(Open(2020), nullptr);
  const CDeviceCollection& catalogue = CDeviceCollection::GetInstance();
  for (const auto& c : {cases[0], cases[1]}) {
    CString question;
    question.Format(Text(10419).c_str(), catalogue.GetDeviceName(c.project), catalogue.GetDeviceName(c.target));
    CModals modals;
    modals.answers = {IDCANCEL};
    m_frame->SendMessage(UWM_DEVICE_MISMATCH, static_cast<WPARAM>(c.project), c.panel);
    EXPECT_EQ(modals.seen, std::vector<std::string>{question.GetString()});
  }
}
