#include "tools/tvx/RenderDialog.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <iterator>
#include <string>

#include <unistd.h>

#include "cloud/CloudAccessManage.h"
#include "cloud/DlgCloudAddressSetting.h"
#include "cloud/DlgCloudUpload.h"
#include "cloud/MQTTDataTransMG.h"
#include "comm/AutoUpdateMG.h"
#include "comm/DeviceCommLogic.h"
#include "comm/DlgCommSettings.h"
#include "comm/DlgHMICommSettings.h"
#include "comm/DlgKLNETProgress.h"
#include "comm/SystemCommDevMG.h"
#include "comm/DlgLoading.h"
#include "comm/export/DlgDownloadPLC.h"
#include "comm/export/DlgDownloadPackage.h"
#include "comm/export/DlgExportUSBUpgradeCondition.h"
#include "comm/export/DlgMultipleDownloadPackage.h"
#include "devices/compiler/CompileError.h"
#include "devices/compiler/DlgCompileErrorMsg.h"
#include "devices/compiler/DlgCompileImageQuality.h"
#include "devices/plc/DlgSoftElementAnnotation.h"
#include "editor/AboutDlg.h"
#include "editor/DlgRenameStyle.h"
#include "editor/SystemCtrlsStyleMG.h"
#include "editor/DlgMultipleCopy.h"
#include "editor/EditorStartup.h"
#include "foundation/common/HADEXSerialAttri.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/GUIKit.h"
#include "ivrana/ivranadlg/AboutDlg.h"
#include "ivrana/ivranadlg/IvranaDlg.h"
#include "ivrana/ivranadlg/ToolResources.h"
#include "platform/ui/ComboBoxControl.h"
#include "platform/ui/DialogApi.h"
#include "platform/ui/Message.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/Input.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/Render.h"
#include "platform/win/Resources.h"
#include "platform/win/Clock.h"
#include "platform/win/String.h"
#include "platform/win/SystemTime.h"
#include "platform/win/StringW.h"
#include "project/Project.h"
#include "properties/ColorPickDlg.h"
#include "properties/DlgCtrlStyles.h"
#include "properties/DlgTextEditor.h"
#include "simulation/DataSettingDlg.h"
#include "simulation/DlgGeneratePkgWaiting.h"
#include "simulation/DlgHMIExecute.h"
#include "simulation/QuickSave.h"
#include "simulation/SettingDlg.h"
#include "simulation/HMICommInsideManager.h"
#include "simulation/HMICommManager.h"
#include "simulation/HMIExecuteDrawMG.h"
#include "simulation/HMIExecuteLogicProcess.h"
#include "simulation/NumberInputDlg.h"
#include "devices/DeviceBase.h"
#include "devices/DeviceCollection.h"
#include "project/ControlBase.h"
#include "project/ControlFactory.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"
#include "editor/TavolexAppState.h"
#include "platform/ui/Window.h"
#include "tools/tvx/RenderAttributeDialogs.h"
#include "tools/tvx/RenderBars.h"
#include "tools/tvx/RenderDataDialogs.h"
#include "tools/tvx/RenderPrintLinkDialogs.h"
#include "tools/tvx/ProjectFileTool.h"
#include "tools/tvx/RenderPageControls.h"
#include "tools/tvx/RenderProps.h"
#include "tools/tvx/TextFit.h"
#include "tools/tvx/RenderRecipeDialogs.h"
#include "tools/tvx/RenderSettings.h"

namespace {

bool PumpUntilIdle() {
  MSG message{};
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  return true;
}

// The waiting box as the update shows it, with a relayed writing progress in its status line.
bool RenderWaiting(const std::string& png) {
  CAutoUpdateMG update;
  bool rendered = false;
  const auto previous = platform::ui::SetModalHook([&](HWND box) {
    CString status = CLanguage::GetInstance().LoadText(11630);
    status += "...55%";
    update.SetWaitingText(status);
    PumpUntilIdle();
    rendered = platform::ui::RenderWindowToPng(box, png);
    update.CloseWaitingDlg();
  });
  update.ShowWaitingDlg(nullptr);
  platform::ui::SetModalHook(previous);
  return rendered;
}

// Renders a dialog once its modal run has shown it (after `prepare`), then ends it.
bool RenderShown(CDialog& dialog, const std::string& png, const std::function<void(HWND)>& prepare = {}) {
  bool rendered = false;
  const auto previous = platform::ui::SetModalHook([&](HWND window) {
    if (prepare) prepare(window);
    PumpUntilIdle();
    rendered = platform::ui::RenderWindowToPng(window, png);
    EndDialog(window, IDCANCEL);
  });
  dialog.DoModal();
  platform::ui::SetModalHook(previous);
  return rendered;
}

// The download window at step 3 of 7, as a 1000-byte package has it once its command is
// posted; no download starts.
bool RenderLoading(const std::string& png) {
  CDlgLoading dialog;
  return RenderShown(dialog, png, [](HWND window) {
    // The picture only: the download itself never starts.
    KillTimer(window, CDlgLoading::kStartTimer);
    SendMessageA(window, UWM_DOWNLOAD_PROGRESS, 0, MAKELPARAM(7, 3));
  });
}

// The serial settings of a PLC port, in full form and in the compact form of the cloud upload.
bool RenderCommSettings(const std::string& png, BOOL compact) {
  COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri record;
  record.SetPortName("COM2");
  record.SetBaudRate(115200);
  CDlgCommSettings dialog(&record);
  dialog.SetCompact(compact);
  return RenderShown(dialog, png);
}

bool RenderCommSettingsFull(const std::string& png) { return RenderCommSettings(png, FALSE); }
bool RenderCommSettingsCompact(const std::string& png) { return RenderCommSettings(png, TRUE); }

// The download settings over the cloud relay with the built-in plug-in and two keys used.
bool RenderDownloadSettings(const std::string& png) {
  CStringArray history;
  history.Add("panel-7");
  history.Add("panel-3");
  CSystemCommDevMG& process = CSystemCommDevMG::GetInstance();
  process.SetKLNetHistory(1, history);
  process.UseType(kDriveKLNet);
  CDlgHMICommSettings dialog;
  return RenderShown(dialog, png);
}

// A relay link that has one progress message of the panel to give.
class CAnnouncingLink : public CMQTTDataTransMG {
 public:
  CAnnouncingLink() { Install(this); }
  ~CAnnouncingLink() override { Install(nullptr); }
  CAnnouncingLink(const CAnnouncingLink&) = delete;
  CAnnouncingLink& operator=(const CAnnouncingLink&) = delete;

  void SetReceiveCallback(ReceiveCallback) override {}
  void Publish(const BYTE*, int) override {}
  void ConnectDevice(const char*, BOOL) override {}
  int WaitForReply() override { return 0; }
  void TestConnection(const char*, HWND) override {}
  void ListenBroadcast(const char*, HWND) override {}
  void GetLastMessage(CString& text, SYSTEMTIME& arrival) override {
    text = "{\"Download\":\"45\"}";
    arrival = {2026, 12, 1, 14, 9, 30, 5, 0};
  }
  void Disconnect() override {}
};

// The remote progress once the panel announced 45 per cent.
bool RenderRemoteProgress(const std::string& png) {
  CAnnouncingLink link;
  CDlgKLNETProgress dialog;
  return RenderShown(dialog, png, [](HWND window) { SendMessageA(window, UWM_MQTT_RECEIVED, 0, 0); });
}

// A window of the exported programs as it opens, without a panel attached.
template <typename Dialog>
bool RenderAsOpened(const std::string& png) {
  Dialog dialog;
  return RenderShown(dialog, png);
}

// The soft element annotations of a new project, as the dialog opens.
bool RenderAnnotation(const std::string& png) {
  CProject project;
  CDlgSoftElementAnnotation dialog(&project);
  return RenderShown(dialog, png);
}

// The USB upgrade password box with "Yes" chosen, so that the password edit is enabled.
bool RenderUsbPassword(const std::string& png) {
  CDlgExportUSBUpgradeCondition dialog;
  return RenderShown(dialog, png, [](HWND box) {
    HWND list = GetDlgItem(box, CDlgExportUSBUpgradeCondition::kChoiceId);
    SendMessageA(list, CB_SETCURSEL, 1, 0);
    SendMessageA(box, WM_COMMAND, MAKEWPARAM(CDlgExportUSBUpgradeCondition::kChoiceId, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
  });
}

// The about box with its release notes, and the start-up splash.
bool RenderAbout(const std::string& png) {
  CAboutDlg dialog(FALSE);
  return RenderShown(dialog, png);
}

bool RenderSplash(const std::string& png) {
  CAboutDlg dialog(TRUE);
  return RenderShown(dialog, png);
}

// The grid's text editor on a two-line text, as a text row opens it.
bool RenderTextEditor(const std::string& png) {
  CStringW text(u"Pump 1\r\nStart");
  auto dialog = std::make_unique<CDlgTextEditor>(&text, nullptr);
  dialog->SetLimit(CDlgTextEditor::kMaxText);
  dialog->InitModal(nullptr);
  return RenderShown(*dialog, png);
}

// The rename box of the favourite style with its default name.
bool RenderRenameStyle(const std::string& png) {
  CDlgRenameStyle dialog(CLanguage::GetInstance().LoadText(CSystemCtrlStyleSingle::kDefaultNameText), nullptr);
  return RenderShown(dialog, png);
}

// The style gallery of a Number Set with two further styles, read from a folder of this run.
bool RenderStyleGallery(const std::string& png) {
  char folderTemplate[] = "/tmp/tvx-styles-XXXXXX";
  if (!mkdtemp(folderTemplate)) return false;
  const std::string folder = std::string(folderTemplate) + "/";
  const bool chinese = CLanguage::GetInstance().IsChinese() != 0;
  // The attribute names of the looks, in the language the names bind in ("背景色", "前景色").
  const char* back = chinese ? "\xB1\xB3\xBE\xB0\xC9\xAB" : "Back color";
  const char* fore = chinese ? "\xC7\xB0\xBE\xB0\xC9\xAB" : "Fore Color";
  const struct {
    const char* file;
    const char* name;
    COLORREF back, fore;
  } styles[] = {{"blue.XML", "Blue", 0xC08040, 0xFFFFFF}, {"sand.XML", "Sand", 0x80D0F0, 0x204060}};
  for (const auto& style : styles) {
    std::ofstream(folder + style.file) << "<?xml version=\"1.0\" encoding=\"gb2312\"?><tavolex_ctrls_style><style name=\""
                                       << style.name << "\"><control type=\"14\"><attribute name=\"" << back << "\">"
                                       << style.back << "</attribute><attribute name=\"" << fore << "\">" << style.fore
                                       << "</attribute></control></style></tavolex_ctrls_style>";
  }
  CSystemCtrlsStyleMG::GetInstance().LoadFrom(folder.c_str());
  std::unique_ptr<CDeviceBase> device = CDeviceCollection::GetInstance().CreateDevice(2020);
  CScreenBase screen(1);
  screen.SetDevice(device.get());
  std::unique_ptr<CControlBase> number(CreateControl(14, &screen, 1, 0));
  number->SetWidth(120);
  number->SetHeight(40);
  bool rendered = false;
  {
    CDlgCtrlStyles gallery(number.get(), nullptr);
    if (gallery.CreateModeless(nullptr)) {
      gallery.MoveWindow(100, 100, 240, 340, FALSE);
      gallery.ShowPopup(SW_SHOW);
      PumpUntilIdle();
      rendered = platform::ui::RenderWindowToPng(gallery.GetSafeHwnd(), png);
      gallery.DestroyWindow();
    }
  }
  std::error_code error;
  std::filesystem::remove_all(folderTemplate, error);
  return rendered;
}

// A window of colour bars with a text of the UI language, under the screen colour picker.
class CPickerBackdrop : public CWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_PAINT) return CWnd::WindowProc(message, wParam, lParam);
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const COLORREF bars[] = {RGB(200, 40, 40), RGB(240, 200, 40), RGB(40, 160, 60), RGB(40, 90, 200), RGB(255, 255, 255)};
    const int width = client.Width() / static_cast<int>(std::size(bars));
    for (int i = 0; i < static_cast<int>(std::size(bars)); ++i) {
      const CRect bar(i * width, 0, (i + 1) * width, client.bottom);
      dc.FillSolidRect(&bar, bars[i]);
    }
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(20, 20, CLanguage::GetInstance().LoadText(kBackColorText));
    return 0;
  }
  static constexpr UINT kBackColorText = 7060;
};

// The colour picker opened from a swatch over a window of colour bars, with a red taken into
// its triangle by a right click on the wheel.
bool RenderColorPicker(const std::string& png) {
  CPickerBackdrop backdrop;
  if (!backdrop.CreateEx(0, nullptr, "backdrop", WS_POPUP | WS_VISIBLE, 0, 0, 900, 700, nullptr, nullptr)) return false;
  CWnd swatch;
  if (!swatch.CreateEx(0, nullptr, "swatch", WS_POPUP, 620, 120, 25, 18, nullptr, nullptr)) return false;
  backdrop.UpdateWindow();
  bool rendered = false;
  const auto previous = platform::ui::SetModalHook([&](HWND window) {
    PumpUntilIdle();
    if (auto* picker = dynamic_cast<CColorPickDlg*>(CWnd::FromHandle(window))) {
      CPoint corners[3];
      picker->GetTriangle(corners);
      SetCursorPos(corners[0].x + 68, corners[0].y + 48);
      SendMessageA(window, WM_RBUTTONDOWN, 0, 0);
    }
    PumpUntilIdle();
    rendered = platform::ui::RenderWindowToPng(window, png);
    EndDialog(window, IDCANCEL);
  });
  PickScreenColor(RGB(255, 255, 255), 0, &swatch);
  platform::ui::SetModalHook(previous);
  swatch.DestroyWindow();
  backdrop.DestroyWindow();
  return rendered;
}

// The firmware tool's dialog as it opens and its about box, from the tool's own resources.
bool UseIvranaResources() {
  constexpr UINT kIvranaResources = 9102;
  const HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCE(kIvranaResources), "BIN");
  if (!found) return false;
  const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
  return ivrana::UseToolResources(bytes, SizeofResource(nullptr, found));
}

bool RenderIvrana(const std::string& png) {
  if (!UseIvranaResources()) return false;
  ivrana::CIvranaDlg dialog;
  dialog.SetCyclePeriod(0);
  return RenderShown(dialog, png);
}

bool RenderIvranaAbout(const std::string& png) {
  if (!UseIvranaResources()) return false;
  ivrana::CAboutDlg dialog;
  return RenderShown(dialog, png);
}

// The cloud upload as it opens (logged out), and once "Li Lei" has logged in and 3 of 10
// steps of an upload are done, the names stamped at 2025-03-03 14:05:09.
bool RenderCloudUpload(const std::string& png) {
  CDlgCloudUpload dialog(nullptr);
  return RenderShown(dialog, png);
}

bool RenderCloudUploadLoggedIn(const std::string& png) {
  CCloudAccessManage::GetInstance().SetUserFullName("Li Lei");
  CDlgCloudUpload dialog(nullptr);
  return RenderShown(dialog, png, [](HWND window) {
    std::tm local{};
    local.tm_year = 2025 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 3;
    local.tm_hour = 14;
    local.tm_min = 5;
    local.tm_sec = 9;
    local.tm_isdst = -1;
    platform::SetManualClock(GetTickCount64(), std::mktime(&local));
    SendMessageA(window, UWM_CLOUD_RESULT, CLOUD_LOGIN_DONE, 0);
    platform::UseSystemClock();
    SendMessageA(window, UWM_CLOUD_RESULT, CLOUD_PROGRESS, (3 << 16) | 10);
  });
}

// The multiple copy dialog with the run's first values.
bool RenderMultipleCopy(const std::string& png) {
  CDlgMultipleCopy dialog(nullptr);
  return RenderShown(dialog, png);
}

// The simulation window of an 800 x 480 panel as it opens: the frame, the start-up picture on
// the panel, the link not yet up.
bool RenderSimulationWindow(const std::string& png) {
  CHMICommManager master(false);
  CHMIExecuteDrawMG screens(&master);
  CHMIExecuteLogicProcess logic(&screens, &master, false);
  CHMICommInsideManager clock(&master);
  CDlgHMIExecute dialog(2020, {&master, &screens, &logic, &clock});
  return RenderShown(dialog, png, [](HWND window) { KillTimer(window, CDlgHMIExecute::kStartTimer); });
}

// The number entry of the simulated panel with a value typed.
bool RenderNumberInput(const std::string& png) {
  CHMICommManager master(false);
  CHMIExecuteDrawMG screens(&master);
  CNumberInputDlg dialog(&screens);
  return RenderShown(dialog, png, [](HWND window) {
    SetWindowTextA(GetDlgItem(window, static_cast<int>(CNumberInputDlg::kValueId)), "12.5");
  });
}

// The data saving settings with automatic saving chosen into a file of the profile folder.
bool RenderDataSettings(const std::string& png) {
  // The remembered choice is the user's: it is put back after the picture.
  CString on, file;
  QuickSaveRead(kQuickSaveDataSavingOn, on, "0");
  QuickSaveRead(kQuickSaveDataSavingFile, file, "");
  QuickSaveWriteText("1", kQuickSaveDataSavingOn);
  QuickSaveWriteText("/home/plant/DataSave.csv", kQuickSaveDataSavingFile);
  CDataSettingDlg dialog;
  const bool rendered = RenderShown(dialog, png);
  QuickSaveWriteText(on, kQuickSaveDataSavingOn);
  QuickSaveWriteText(file, kQuickSaveDataSavingFile);
  return rendered;
}

// The simulation's communication settings on a serial line to station 1 at 19200 baud, and
// the alarm printer's port.
bool RenderSimulationSettings(const std::string& png, bool printer) {
  int type = CSettingDlg::kSerial, station = 1;
  COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri serial;
  serial.SetPortName("COM1");
  serial.SetBaudRate(19200);
  serial.SetParity(2);
  BYTE address[4] = {127, 0, 0, 1};
  WORD port = 502;
  CSettingDlg dialog(printer ? nullptr : &type, &serial, printer ? nullptr : &station, 1, address, &port);
  dialog.SetPrinterMode(printer ? 1 : 0);
  return RenderShown(dialog, png);
}
bool RenderSimulationSettingsSerial(const std::string& png) { return RenderSimulationSettings(png, false); }
bool RenderSimulationSettingsPrinter(const std::string& png) { return RenderSimulationSettings(png, true); }

// The simulation's waiting window once the runtime copy runs; in an idle mode, so that
// nothing is written or started.
bool RenderPkgWaiting(const std::string& png) {
  CDlgGeneratePkgWaiting dialog(nullptr, 0);
  return RenderShown(dialog, png, [](HWND window) { SendMessageA(window, UWM_SIM_EXE_STARTED, 0, 0); });
}

// The compile error list of the sample project with an error on a control of each type (the
// longest places the list shows) and errors of the project's own lists.
bool RenderCompileErrors(const std::string& png) {
  CProject project;
  theApp.SetCurrentProject(&project);
  bool rendered = false;
  if (MakeSampleProject(project, 2020, 2001)) {
    CCompileError errors;
    CScreensList* screens = project.GetScreensList();
    for (int index = 0; screens && index < screens->GetScreenCount(); ++index) {
      CScreenBase* screen = screens->GetScreenAt(index);
      for (auto* node = screen->GetControls().GetHead(); node; node = node->pNext)
        if (node->pItem) errors.AddCode1(screen, node->pItem);
    }
    errors.AddItem(CCompileError::kCustomPrintDetail, 0x00020004, nullptr, nullptr);
    errors.AddItem(CCompileError::kSharedControlRegister, (3 << 16) | 1, nullptr, nullptr);
    CDlgCompileErrorMsg dialog(&project, &errors);
    rendered = RenderShown(dialog, png);
  }
  theApp.SetCurrentProject(nullptr);
  return rendered;
}

struct NamedDialog {
  const char* name;
  bool (*render)(const std::string& png);
};

const NamedDialog kDialogs[] = {
    {"waiting", RenderWaiting},
    {"page-controls", RenderPageControls},
    {"page-controls-small", RenderSmallPageControls},
    {"loading", RenderLoading},
    {"download-settings", RenderDownloadSettings},
    {"remote-progress", RenderRemoteProgress},
    {"comm-settings", RenderCommSettingsFull},
    {"comm-settings-compact", RenderCommSettingsCompact},
    {"usb-password", RenderUsbPassword},
    {"download-package", RenderAsOpened<CDlgDownloadPackage>},
    {"production", RenderAsOpened<CDlgMultipleDownloadPackage>},
    {"plc-bin", RenderAsOpened<CDlgDownloadPLC>},
    {"image-quality", RenderAsOpened<CDlgCompileImageQuality>},
    {"annotation", RenderAnnotation},
    {"about", RenderAbout},
    {"splash", RenderSplash},
    {"cloud-address", RenderAsOpened<CDlgCloudAddressSetting>},
    {"cloud-upload", RenderCloudUpload},
    {"cloud-upload-logged-in", RenderCloudUploadLoggedIn},
    {"text-editor", RenderTextEditor},
    {"color-picker", RenderColorPicker},
    {"ivrana", RenderIvrana},
    {"ivrana-about", RenderIvranaAbout},
    {"status-bar", RenderStatusBar},
    {"status-bar-disconnected", RenderStatusBarDisconnected},
    {"attribute-pane", RenderAttributePanes},
    {"compile-errors", RenderCompileErrors},
    {"status-bar-900", RenderStatusBarWide<900>},
    {"status-bar-1100", RenderStatusBarWide<1100>},
    {"status-bar-1280", RenderStatusBarWide<1280>},
    {"status-bar-1600", RenderStatusBarWide<1600>},
    {"page-list", RenderPageListBar},
    {"zoom", RenderZoomBar},
    {"project-settings", RenderProjectSettings},
    {"project-settings-longest", RenderProjectSettingsLongest},
    {"address-picker", RenderAddressPicker},
    {"coil-picker", RenderCoilPicker},
    {"password-pages", RenderPasswordPages},
    {"startup-picture", RenderStartupPicture},
    {"startup-picture-small", RenderStartupPictureSmall},
    {"default-settings", RenderDefaultSettings},
    {"edit-ui", RenderEditUI},
    {"screens-order", RenderScreensOrder},
    {"style-gallery", RenderStyleGallery},
    {"rename-style", RenderRenameStyle},
    {"multi-copy", RenderMultipleCopy},
    {"data-variable", RenderDataVariable},
    {"save-trigger", RenderSaveTrigger},
    {"alarm-editor", RenderAlarmEditor},
    {"alarm-printer", RenderAlarmPrinter},
    {"alarm-list", RenderAlarmList},
    {"save-item", RenderSaveItem},
    {"save-list", RenderSaveList},
    {"printer-set", RenderPrinterSet},
    {"data-link", RenderDataLink},
    {"print-event", RenderPrintEvent},
    {"print-list", RenderPrintList},
    {"recipe-variable", RenderRecipeVariable},
    {"recipe-variables", RenderRecipeVariables},
    {"recipe-params", RenderRecipeParams},
    {"recipe-controls", RenderRecipeControls},
    {"text-list", RenderTextListDialog},
    {"text-list-plain", RenderPlainTextListDialog},
    {"axis-horizontal", RenderHorizontalAxisDialog},
    {"axis-vertical", RenderVerticalAxisDialog},
    {"display-condition", RenderDisplayConditionDialog},
    {"permission", RenderPermissionDialog},
    {"sim-window", RenderSimulationWindow},
    {"number-input", RenderNumberInput},
    {"sim-data-settings", RenderDataSettings},
    {"sim-settings", RenderSimulationSettingsSerial},
    {"sim-settings-printer", RenderSimulationSettingsPrinter},
    {"pkg-waiting", RenderPkgWaiting},
    {"curve-channels", RenderCurveChannelsDialog},
    {"history-curves", RenderHistoryCurvesDialog},
    {"history-curves-dynamic", RenderDynamicHistoryCurvesDialog},
    {"history-columns", RenderHistoryColumnsDialog},
    {"picture-list", RenderPictureListDialog},
    {"gif-library", RenderGifLibraryDialog},
    {"gif-entry", RenderGifEntryDialog},
};

}  // namespace

// "cut CONTROL needs=N room=M [down] text=TEXT" for each text of the drawn windows that its
// control cuts.
void PrintCutTexts(HWND window) {
  for (const tagCutText& cut : FindCutTexts(window))
    std::printf("cut %s needs=%d room=%d%s text=%s\n", cut.control.c_str(), cut.needed, cut.room, cut.wrapped ? " down" : "",
                cut.text.c_str());
  std::fflush(stdout);
}

int RunRenderDialog(int argc, char** argv) {
  const char* name = nullptr;
  const char* png = nullptr;
  const char* lang = "en";
  bool extra = false;
  bool cutTexts = false;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--lang") == 0 && i + 1 < argc) lang = argv[++i];
    else if (std::strcmp(argv[i], "--cut-texts") == 0) cutTexts = true;
    else if (!name) name = argv[i];
    else if (!png) png = argv[i];
    else extra = true;
  }
  const bool knownLang = std::strcmp(lang, "en") == 0 || std::strcmp(lang, "zh") == 0;
  for (const NamedDialog& dialog : kDialogs) {
    if (extra || !knownLang || !png || std::strcmp(name, dialog.name) != 0) continue;
    // As the editor starts, in the asked language, with the unscaled UI metrics.
    StartEditorServices({.chinese = std::strcmp(lang, "zh") == 0 ? 1 : 0, .displayFactor = 1.0});
    COM_GUI_EX::StartupGUIKit(nullptr);
    const auto previous = cutTexts ? platform::ui::SetRenderInspector(PrintCutTexts) : platform::ui::RenderInspector();
    SetCutTextsWanted(cutTexts);
    const bool rendered = dialog.render(png);
    SetCutTextsWanted(false);
    if (cutTexts) platform::ui::SetRenderInspector(previous);
    COM_GUI_EX::ShutdownGUIKit();
    if (rendered) return 0;
    std::fprintf(stderr, "tvx: cannot render %s to %s\n", name, png);
    return 1;
  }
  std::fprintf(stderr, "usage: tvx render-dialog NAME [--lang en|zh] [--cut-texts] OUT.png   NAME:");
  for (const NamedDialog& dialog : kDialogs) std::fprintf(stderr, " %s", dialog.name);
  std::fprintf(stderr, "\n");
  return 2;
}

// Draws every dialog and bar in its own run of this program (each as the editor starts) and
// lists the texts their controls cut.
int RunTextFit(int argc, char** argv) {
  const char* lang = "en";
  if (argc == 2 && std::strcmp(argv[0], "--lang") == 0 && (std::strcmp(argv[1], "en") == 0 || std::strcmp(argv[1], "zh") == 0))
    lang = argv[1];
  else if (argc != 0) {
    std::fprintf(stderr, "usage: tvx text-fit [--lang en|zh]\n");
    return 2;
  }
  char folder[] = "/tmp/tvx-text-fit-XXXXXX";
  if (!mkdtemp(folder)) return 1;
  const std::string png = std::string(folder) + "/picture.png";
  int cut = 0, failed = 0;
  for (const NamedDialog& dialog : kDialogs) {
    const std::string command = "'/proc/" + std::to_string(getpid()) + "/exe' render-dialog " + dialog.name + " --lang " + lang +
                                " --cut-texts '" + png + "' 2>/dev/null";
    FILE* run = popen(command.c_str(), "r");
    if (!run) return 1;
    char line[4096];
    while (std::fgets(line, sizeof line, run)) {
      if (std::strncmp(line, "cut ", 4) != 0) continue;
      std::printf("%s %s", dialog.name, line + 4);
      ++cut;
    }
    if (pclose(run) != 0) {
      std::printf("%s not drawn\n", dialog.name);
      ++failed;
    }
  }
  std::remove(png.c_str());
  rmdir(folder);
  std::printf("%d cut texts in %zu pictures (%s)\n", cut, std::size(kDialogs), lang);
  return cut || failed ? 1 : 0;
}
