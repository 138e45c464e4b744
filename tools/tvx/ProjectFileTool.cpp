#include "tools/tvx/ProjectFileTool.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "datafeatures/GlobalAttributes.h"
#include "devices/DeviceBase.h"
#include "devices/plc/PLCBase.h"
#include "devices/plc/PLCCollection.h"
#include "editor/EditorStartup.h"
#include "editor/TavolexAppState.h"
#include "editor/TavolexView.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "project/ControlBase.h"
#include "project/ControlFactory.h"
#include "project/DefaultAttributes.h"
#include "project/Project.h"
#include "project/ProjectLoad.h"
#include "project/ScrHideAttributes.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"
#include "properties/FontNameDspF.h"
#include "platform/win/RegularFile.h"
#include "tools/tvx/OutputFile.h"
#include "tools/tvx/SampleProject.h"
#include "tools/tvx/TerminalText.h"
#include "tools/tvx/WholeNumber.h"

namespace {

// The control classes are not part of this tool: a control of any type keeps its record as
// its attribute lists hold it, which is all a dump or a round trip needs.
class CRecordControl : public CControlBase {
 public:
  CRecordControl(CScreenBase* owner, int make) : CControlBase(owner, make) {}
};

CControlBase* MakeRecordControl(CScreenBase* owner, int make) { return new CRecordControl(owner, make); }

}  // namespace

// As the editor starts (the UI language, the system's font list that fonts sections and font
// references are resolved against, the editor defaults), with the unscaled UI metrics.
void Prepare() {
  StartEditorServices({.chinese = std::nullopt, .displayFactor = 1.0});
  for (int type = kFirstControlType; type <= kLastControlType; ++type) {
    const ControlMaker previous = SetControlMaker(type, MakeRecordControl);
    if (previous) SetControlMaker(type, previous);
  }
}

void PrepareForNewControls() { Prepare(); }

bool HasControlClass(int type) {
  const ControlMaker maker = SetControlMaker(type, nullptr);
  SetControlMaker(type, maker);
  return maker && maker != MakeRecordControl;
}

namespace {

// No project or package is larger than its length field can count.
constexpr std::uint64_t kLargestInput = 0x7FFFFFFF;

}  // namespace

bool ReadFile(const char* path, Bytes& bytes, std::string& reason) {
  // A pipe, a device or a file larger than any project or package can be is refused at once.
  return platform::ReadRegularFile(path, kLargestInput, bytes, reason);
}

bool ReadFile(const char* path, Bytes& bytes) {
  std::string reason;
  return ReadFile(path, bytes, reason);
}

bool WriteFile(const char* path, const Bytes& bytes) {
  if (IsDashForStandardOutput(path)) return false;
  std::string reason;
  if (WriteOutputFile(path, bytes.data(), bytes.size(), reason)) return true;
  std::fprintf(stderr, "tvx: cannot write %s: %s\n", path, reason.c_str());
  return false;
}

bool IsDashForStandardOutput(const char* path) {
  if (std::strcmp(path, "-") != 0) return false;
  // A shell's tools read "-" as standard output, where this command prints its report: it is
  // refused rather than written as a file of that name or mixed with the report.
  std::fprintf(stderr, "tvx: OUT - is refused: /dev/stdout is standard output, ./- a file named -\n");
  return true;
}

bool WriteProject(const char* path, const Bytes& saved) {
  if (!saved.empty()) return WriteFile(path, saved);
  std::fprintf(stderr, "tvx: the project could not be saved; %s is left as it was\n", path);
  return false;
}

Bytes Save(CProject& project) {
  const int size = project.Save(nullptr, 0);
  Bytes bytes(static_cast<std::size_t>(size > 0 ? size : 0));
  if (!bytes.empty() && project.Save(bytes.data(), static_cast<UINT>(bytes.size())) != size) bytes.clear();
  return bytes;
}

Bytes SaveAsTheEditorLeavesIt(CProject& project) {
  // The editor opens a window on every page, which places the page in it; it shows the first
  // page of a project that names no current one; and what an earlier automatic save left
  // pending is no edit of its session. Its save writes all three so.
  CScreensList* screens = project.GetScreensList();
  for (int i = 0; screens && i < screens->GetScreenCount(); ++i) {
    if (CScrHideAttributes* placed = screens->GetScreenAt(i)->GetHideAttributes()) {
      placed->SetScreenX(CTavolexView::kMargin);
      placed->SetScreenY(CTavolexView::kMargin);
    }
  }
  if (screens && screens->GetCurrentIndex() < 0 && screens->GetScreenCount() > 0)
    screens->SetCurrentScreen(screens->GetScreenAt(0));
  project.SetAutoSavePending(0);
  return Save(project);
}

// Loads the file as the document does; the report of a refused or partly read file goes to
// stderr.
bool Load(const char* path, CProject& project, Bytes& bytes) {
  if (std::string reason; !ReadFile(path, bytes, reason)) {
    std::fprintf(stderr, "tvx: cannot read %s: %s\n", path, reason.c_str());
    return false;
  }
  const int used = LoadProjectBytes(project, bytes.data(), static_cast<UINT>(bytes.size()));
  project.SetJustLoaded(0);
  const CProject::tagLoadReport& report = project.GetLoadReport();
  if (!report.complete)
    std::fprintf(stderr, "tvx: %s: stopped at offset %u (%s) of %zu bytes\n", path, report.offset, report.part,
                 bytes.size());
  if (used > 0) return true;
  // The refused project is about to go out of scope: nothing may find it as the current one.
  theApp.SetCurrentProject(nullptr);
  return false;
}

bool LoadWhole(const char* path, CProject& project, Bytes& bytes) {
  if (!Load(path, project, bytes)) return false;
  if (project.GetLoadReport().complete) return true;
  // A package of the pages that were read would pass for the project's: what was lost would
  // be missing on the panel without a word.
  std::fprintf(stderr, "tvx: %s did not load whole; nothing is built from it\n", path);
  theApp.SetCurrentProject(nullptr);
  return false;
}

namespace {

void DumpScreens(CScreensList* screens, const char* title) {
  if (!screens) return;
  PrintText("%s: %d (current %d, next number %d)\n", title, screens->GetScreenCount(), screens->GetCurrentIndex(),
              screens->GetNextScreenNumber());
  for (int i = 0; i < screens->GetScreenCount(); ++i) {
    CScreenBase* screen = screens->GetScreenAt(i);
    PrintText("  %d \"%s\" %dx%d controls %d record %d bytes%s\n", i, screen->GetPageName().GetString(),
                screen->GetWidth(), screen->GetHeight(), screen->GetControlCount(), screen->Save(nullptr, 0),
                screen->IsStartupPage() ? " start-up" : "");
  }
}

void DumpSections(CProject& project) {
  PrintText("sections:\n");
  for (int i = 0; i < project.SectionCount(); ++i) {
    COM_INTERFACE_EX::ISerialize* section = project.SectionAt(i);
    PrintText("  %-13s %d bytes\n", CProject::SectionName(i), section ? section->Save(nullptr, 0) : 0);
  }
}

}  // namespace

namespace {

constexpr int kMakerPLC = 1000;
constexpr int kSettingsPorts = 3;
constexpr int kClockRegisterIndex = 8013;

// The ports as the project settings take a PLC choice: ports 0 to 2 each get an object of
// that type with its default line settings. An all-in-one model has its own PLC built in:
// the maker's, with the clock read from it.
bool InstallPLC(CProject& project, int protocolId) {
  CDeviceBase* device = project.GetDevice();
  const bool builtIn = device->IsAllInOne() != 0;
  if (builtIn) protocolId = kMakerPLC;
  for (int port = 0; port < kSettingsPorts; ++port) {
    std::unique_ptr<CPLCBase> plc = CPLCCollection::GetInstance().CreatePLC(protocolId);
    if (!plc) return false;
    plc->SetPreviousProtocolId(0);
    device->SetPLC(port, std::move(plc));
  }
  if (!builtIn) return true;
  device->SetSysParam(CDeviceBase::kDefaultComParam, 0);
  device->SetSysParam(CDeviceBase::kDefaultStationParam, static_cast<WORD>(device->GetBuiltInPLCStation()));
  tagCommAddressRecord* clock = device->GetSystemRegister(CDeviceBase::kRtcControl);
  clock->kind = CDeviceBase::kRtcControl;
  clock->port = device->GetBuiltInPLCPort();
  clock->station = device->GetBuiltInPLCStation();
  clock->type = 0;
  clock->index = kClockRegisterIndex;
  clock->protocolId = static_cast<WORD>(protocolId);
  device->SetSystemRegisterCount(CDeviceBase::kRtcControl + 1);
  return true;
}

// As File > New leaves a project when its settings are taken as they open: new controls start
// on the editor's default port and station (COM1 and 10 until the person chooses others), the
// port the sample's controls use too.
void TakeEditorDefaultPortAndStation(CDeviceBase& device) {
  const CDefaultAttributes& defaults = CDefaultAttributes::GetInstance();
  device.SetSysParam(CDeviceBase::kDefaultComParam, static_cast<WORD>(defaults.GetCOMPort()));
  device.SetSysParam(CDeviceBase::kDefaultStationParam, static_cast<WORD>(defaults.GetPLCStation()));
}

}  // namespace

bool MakeSampleProject(CProject& project, int type, int protocol) {
  if (!project.ReplaceDevice(type)) return false;
  TakeEditorDefaultPortAndStation(*project.GetDevice());
  if (!InstallPLC(project, protocol)) return false;
  project.AttachDevice();
  return FillSampleProject(project) != 0;
}

int RunProjectNew(int argc, char** argv) {
  const char* type = nullptr;
  const char* protocol = nullptr;
  const char* out = nullptr;
  bool sample = false;
  bool wrong = false;
  int pages = 0;
  int alarms = 0;
  // A count of pages or alarms for the sample: 1 to the largest the package's tables hold.
  auto count = [&](const char* text, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != 0 || value < 1 || value > 65535 || out != 0) return false;
    out = static_cast<int>(value);
    return true;
  };
  for (int i = 0; i < argc && !wrong; ++i) {
    if (std::strcmp(argv[i], "--device") == 0 && i + 1 < argc && !type) type = argv[++i];
    else if (std::strcmp(argv[i], "--pages") == 0 && i + 1 < argc) wrong = !count(argv[++i], pages);
    else if (std::strcmp(argv[i], "--alarms") == 0 && i + 1 < argc) wrong = !count(argv[++i], alarms);
    else if (std::strcmp(argv[i], "--plc") == 0 && i + 1 < argc && !protocol) protocol = argv[++i];
    else if (std::strcmp(argv[i], "--sample") == 0 && !sample) sample = true;
    else if ((argv[i][0] != '-' || argv[i][1] == '\0') && !out) out = argv[i];
    else wrong = true;
  }
  if (wrong || !type || !out || ((pages || alarms) && !sample)) {
    std::fprintf(stderr, "usage: tvx new --device TYPE [--plc PROTOCOL] [--sample [--pages N] [--alarms N]] OUT.RVLM\n");
    return 2;
  }
  long model = 0;
  long protocolId = 0;
  if (!ParseWholeNumber(type, model)) {
    std::fprintf(stderr, "tvx: the panel model %s is not a whole number\n", type);
    return 1;
  }
  if (protocol && !ParseWholeNumber(protocol, protocolId)) {
    std::fprintf(stderr, "tvx: the PLC protocol %s is not a whole number\n", protocol);
    return 1;
  }
  Prepare();
  CProject project;
  theApp.SetCurrentProject(&project);
  if (model < 0 || model > 0xFFFF || !project.ReplaceDevice(static_cast<int>(model))) {
    std::fprintf(stderr, "tvx: no panel model of type %s\n", type);
    theApp.SetCurrentProject(nullptr);
    return 1;
  }
  TakeEditorDefaultPortAndStation(*project.GetDevice());
  if (protocol && (protocolId < 0 || protocolId > 0xFFFF || !InstallPLC(project, static_cast<int>(protocolId)))) {
    std::fprintf(stderr, "tvx: no PLC of protocol %s\n", protocol);
    theApp.SetCurrentProject(nullptr);
    return 1;
  }
  project.AttachDevice();
  if (sample && !FillSampleProject(project)) {
    std::fprintf(stderr, "tvx: the sample needs a PLC on the first port\n");
    theApp.SetCurrentProject(nullptr);
    return 1;
  }
  if (sample && !GrowSampleProject(project, pages, alarms)) {
    std::fprintf(stderr, "tvx: the sample could not grow to %d pages and %d alarms\n", pages, alarms);
    theApp.SetCurrentProject(nullptr);
    return 1;
  }
  const Bytes bytes = SaveAsTheEditorLeavesIt(project);
  theApp.SetCurrentProject(nullptr);
  return WriteProject(out, bytes) ? 0 : 1;
}

int RunProjectDump(int argc, char** argv) {
  if (argc != 1) {
    std::fprintf(stderr, "usage: tvx dump FILE.RVLM\n");
    return 2;
  }
  Prepare();
  CProject project;
  Bytes bytes;
  const bool loaded = Load(argv[0], project, bytes);
  theApp.SetCurrentProject(nullptr);
  if (!loaded) return 1;
  PrintText("header: key \"%.3s\" version %.2f company \"%.39s\"\n", reinterpret_cast<const char*>(bytes.data()),
              CGlobalAttributes::GetInstance().GetProjectVersion(), reinterpret_cast<const char*>(bytes.data()) + 11);
  CString name;
  project.GetDeviceName(name);
  CDeviceBase* device = project.GetDevice();
  PrintText("device: type %d \"%s\" %ux%u record %d bytes\n", project.GetDeviceType(), name.GetString(),
              device->GetWidth(), device->GetHeight(), device->Save(nullptr, 0));
  CString params;
  device->FormatSysParams(params);
  PrintText("system parameters:\n%s", params.GetString());
  DumpScreens(project.GetScreensList(), "screens");
  if (project.HasCloudCover())
    PrintText("cloud cover: \"%s\" record %d bytes\n", project.GetCloudCoverScreen()->GetPageName().GetString(),
                project.GetCloudCoverScreen()->Save(nullptr, 0));
  PrintText("project: auto-save pending %d\n", project.IsAutoSavePending());
  DumpSections(project);
  return 0;
}

int RunProjectRoundTrip(int argc, char** argv) {
  if (argc != 1) {
    std::fprintf(stderr, "usage: tvx roundtrip FILE.RVLM\n");
    return 2;
  }
  Prepare();
  CProject project;
  Bytes bytes;
  const bool loaded = Load(argv[0], project, bytes);
  const Bytes again = loaded ? Save(project) : Bytes();
  theApp.SetCurrentProject(nullptr);
  if (!loaded) return 1;
  if (again == bytes) {
    std::printf("identical: %zu bytes\n", bytes.size());
    return 0;
  }
  std::size_t at = 0;
  while (at < bytes.size() && at < again.size() && bytes[at] == again[at]) ++at;
  std::printf("different: %zu bytes read, %zu written, first difference at offset %zu\n", bytes.size(), again.size(),
              at);
  return 1;
}
