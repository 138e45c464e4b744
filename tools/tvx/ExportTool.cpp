#include "tools/tvx/ExportTool.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "comm/export/DownloadPackage.h"
#include "devices/compiler/CompileExImageMG.h"
#include "editor/TavolexAppState.h"
#include "foundation/common/Language.h"
#include "platform/win/AppendedResources.h"
#include "project/Project.h"
#include "simulation/HMIExecuteMG.h"
#include "tools/tvx/CompileErrorsTool.h"
#include "tools/tvx/ProjectCompileTool.h"
#include "tools/tvx/ProjectFileTool.h"
#include "tools/tvx/TerminalText.h"

namespace {

constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

enum class ExportKind { kExe, kProduct, kRuntime, kBin, kUpt };

struct tagExportArguments {
  std::optional<ExportKind> kind;
  std::string password;
  std::string file;
  std::string out;
};

int ExportUsage() {
  std::fprintf(stderr, "usage: tvx export --exe|--product|--runtime|--bin|--upt [--password TEXT] FILE OUT\n");
  return kExitUsage;
}

bool ParseExportArguments(int argc, char** argv, tagExportArguments& arguments) {
  static const struct {
    const char* option;
    ExportKind kind;
  } kKinds[] = {{"--exe", ExportKind::kExe},
                {"--product", ExportKind::kProduct},
                {"--runtime", ExportKind::kRuntime},
                {"--bin", ExportKind::kBin},
                {"--upt", ExportKind::kUpt}};
  std::vector<std::string> positional;
  bool hasPassword = false;
  for (int i = 0; i < argc; ++i) {
    bool matched = false;
    for (const auto& entry : kKinds) {
      if (std::strcmp(argv[i], entry.option) != 0) continue;
      if (arguments.kind) return false;
      arguments.kind = entry.kind;
      matched = true;
    }
    if (matched) continue;
    if (std::strcmp(argv[i], "--password") == 0) {
      if (hasPassword || i + 1 >= argc) return false;
      hasPassword = true;
      arguments.password = argv[++i];
      continue;
    }
    positional.emplace_back(argv[i]);
  }
  if (!arguments.kind || positional.size() != 2) return false;
  // The password is a field of the USB upgrade file only.
  if (hasPassword && *arguments.kind != ExportKind::kUpt) return false;
  arguments.file = positional[0];
  arguments.out = positional[1];
  return true;
}

bool IsProjectFile(const std::string& path) {
  std::string lower(path);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.size() > 5 && lower.compare(lower.size() - 5, 5, ".rvlm") == 0;
}

// Loads (and for every kind but the runtime, compiles) the project; the project stays the
// current one, as in the editor while an export runs.
bool PrepareProject(const tagExportArguments& arguments, CProject& project, Bytes& package) {
  Bytes bytes;
  if (!Load(arguments.file.c_str(), project, bytes)) return false;
  if (*arguments.kind == ExportKind::kRuntime) return true;
  if (!CheckAndPrintErrors(project)) return false;
  CCompileExImageMG::GetInstance().SetProjectPath(arguments.file.c_str());
  CDownloadPackage::GetInstance().SetExportCompile(1);
  const int size = CompileProject(project, package);
  CDownloadPackage::GetInstance().SetExportCompile(0);
  return size > 0;
}

bool WriteExport(const tagExportArguments& arguments, CProject* project, const Bytes& package) {
  CDownloadPackage& exporter = CDownloadPackage::GetInstance();
  const char* out = arguments.out.c_str();
  const DWORD size = static_cast<DWORD>(package.size());
  switch (*arguments.kind) {
    case ExportKind::kExe:
    case ExportKind::kProduct: {
      CString name;
      CDownloadPackage::GetProjectName(arguments.file.c_str(), name);
      if (name.IsEmpty()) name = CLanguage::GetInstance().LoadText(11700);
      // A package alone does not say its panel model; it goes out as the base model.
      const int model = project ? project->GetDeviceType() : 2020;
      return exporter.ExportDownloadExe(name, out, package.data(), size, model,
                                        *arguments.kind == ExportKind::kProduct ? 1 : 0);
    }
    case ExportKind::kRuntime:
      return CHMIExecuteMG::GetInstance().WriteRuntimeExe(project, out);
    case ExportKind::kBin:
      return exporter.ExportBinFile(out, package.data(), size);
    case ExportKind::kUpt:
      return exporter.ExportUsbUpgradeFile(out, package.data(), size, arguments.password.c_str());
  }
  return false;
}

const platform::ResourceImageEntry* FindBin(const platform::ResourceImage& image, UINT name) {
  const platform::CResourceName type{std::string_view(kPackageResourceType)};
  const platform::CResourceName wanted(static_cast<WORD>(name));
  for (const auto& entry : image.entries) {
    if (entry.type == type && entry.name == wanted && entry.language == kPackageResourceLanguage &&
        !(entry.flags & platform::kResourceEntryRemoved))
      return &entry;
  }
  return nullptr;
}

const char* MarkerLanguage(const platform::ResourceImageEntry* marker) {
  if (!marker || marker->size < CLanguage::kMarkerSize) return "none";
  if (std::memcmp(marker->data, CLanguage::ChineseMarker(), CLanguage::kMarkerSize) == 0) return "zh";
  if (std::memcmp(marker->data, CLanguage::EnglishMarker(), CLanguage::kMarkerSize) == 0) return "en";
  return "none";
}

int DescribeRuntime(const platform::ResourceImage& image) {
  const platform::ResourceImageEntry* project = FindBin(image, CHMIExecuteMG::kProjectResource);
  std::printf("kind: runtime\n");
  if (!project) {
    std::printf("project: missing\n");
    return kExitFailed;
  }
  Prepare();
  CHMIExecuteMG& host = CHMIExecuteMG::GetInstance();
  const bool loaded = host.LoadProject(project->data, static_cast<DWORD>(project->size));
  std::printf("model: %d\nsize: %zu\nproject: %s\ncrc32: %08lx\nlanguage: %s\n", loaded ? host.GetDeviceType() : 0,
              project->size, loaded ? "loads" : "refused",
              static_cast<unsigned long>(platform::Crc32(project->data, project->size)),
              MarkerLanguage(FindBin(image, kLanguageMarkerResource)));
  host.FreeProject();
  return loaded ? kExitDone : kExitFailed;
}

int DescribeExecutable(const std::string& path) {
  platform::AppendedResourcesFile file;
  if (!platform::ReadAppendedResources(path, file)) {
    std::fprintf(stderr, "tvx pkginfo: cannot read %s\n", path.c_str());
    return kExitFailed;
  }
  if (file.section.state == platform::AppendedResources::State::Damaged) {
    std::printf("kind: damaged executable (%s)\n", file.section.problem.c_str());
    return kExitFailed;
  }
  const platform::ResourceImage& image = file.section.image;
  const platform::ResourceImageEntry* marker = FindBin(image, CHMIExecuteMG::kMarkerResource);
  if (marker && CHMIExecuteMG::IsRuntimeMarker(marker->data, marker->size)) return DescribeRuntime(image);
  const platform::ResourceImageEntry* settings = FindBin(image, kPackageResourceSettings);
  int model = 0;
  DWORD declared = 0;
  if (!settings || !CDownloadPackage::ParseSettingsBlock(settings->data, settings->size, model, declared)) {
    std::printf("kind: program without an export\n");
    return kExitFailed;
  }
  const platform::ResourceImageEntry* production = FindBin(image, kPackageResourceProduction);
  const bool isProduction = production && production->size >= 4 &&
                            (production->data[0] | production->data[1] << 8 | production->data[2] << 16 |
                             static_cast<DWORD>(production->data[3]) << 24) == CDownloadPackage::kProductionMarker;
  const platform::ResourceImageEntry* name = FindBin(image, kPackageResourceName);
  const platform::ResourceImageEntry* package = FindBin(image, kPackageResourceData);
  std::string nameText;
  if (name) {
    const std::size_t bounded = std::min<std::size_t>(name->size, CDownloadPackage::kNameResourceSize);
    nameText.assign(reinterpret_cast<const char*>(name->data), strnlen(reinterpret_cast<const char*>(name->data), bounded));
  }
  std::printf("kind: %s\nmodel: %d\nsize: %lu\nname: %s\nproduction: %d\n", isProduction ? "production" : "download",
              model, static_cast<unsigned long>(declared), nameText.c_str(), isProduction ? 1 : 0);
  if (!package || package->size != declared) {
    std::printf("package: %s\n", package ? "size differs from the settings" : "missing");
    return kExitFailed;
  }
  std::printf("crc32: %08lx\nlanguage: %s\n", static_cast<unsigned long>(platform::Crc32(package->data, package->size)),
              MarkerLanguage(FindBin(image, kLanguageMarkerResource)));
  return kExitDone;
}

}  // namespace

bool DescribeUpgradeFile(const BYTE* data, std::size_t size, std::string& text) {
  CDownloadPackage::tagUpgradeFileInfo info;
  std::string problem;
  if (!CDownloadPackage::ReadUpgradeFile(data, size, info, problem)) {
    text = "kind: damaged upgrade file (" + problem + ")\n";
    return false;
  }
  char buffer[512];
  std::snprintf(buffer, sizeof buffer,
                "kind: upgrade\nproject: %s\ncrc16: %04x\nhardware class: %u\nboard code: %u\nfirmware: %u.%u\n"
                "size: %lu\noffset: %lu\npassword: %s\n",
                info.projectMark == CDownloadPackage::kUpgradeProjectMark ? "yes" : "no", info.crc,
                info.hardwareClass, info.boardCode, info.firmwareMajor, info.firmwareMinor,
                static_cast<unsigned long>(info.packageLength), static_cast<unsigned long>(info.packageOffset),
                info.password.empty() ? "(none)" : "****");
  text = buffer;
  // Texts from the file are printed as data, cut at their field's length already.
  text += "time: " + info.exportTime + "\ncomputer: " + info.computerName + "\nuser: " + info.userName + "\n";
  std::snprintf(buffer, sizeof buffer, "crc32: %08lx\n",
                static_cast<unsigned long>(platform::Crc32(info.package.data(), info.package.size())));
  text += buffer;
  return true;
}

int RunExport(int argc, char** argv) {
  tagExportArguments arguments;
  if (!ParseExportArguments(argc, argv, arguments)) return ExportUsage();
  const bool isProject = IsProjectFile(arguments.file);
  if (*arguments.kind == ExportKind::kRuntime && !isProject) return ExportUsage();
  Prepare();
  CProject project;
  Bytes package;
  if (isProject) {
    if (!PrepareProject(arguments, project, package)) {
      theApp.SetCurrentProject(nullptr);
      return kExitFailed;
    }
  } else if (!ReadFile(arguments.file.c_str(), package)) {
    std::fprintf(stderr, "tvx export: cannot read %s\n", arguments.file.c_str());
    return kExitFailed;
  } else if (package.empty()) {
    std::fprintf(stderr, "tvx export: %s is empty\n", arguments.file.c_str());
    return kExitUsage;
  }
  const bool written = WriteExport(arguments, isProject ? &project : nullptr, package);
  // The export is written whatever the package's size; a panel's download would refuse it.
  const std::string tooLarge = isProject && *arguments.kind != ExportKind::kRuntime
                                   ? PackageTooLargeText(project.GetDevice(), package.size())
                                   : std::string();
  theApp.SetCurrentProject(nullptr);
  if (!written) {
    std::fprintf(stderr, "tvx export: %s was not written\n", arguments.out.c_str());
    return kExitFailed;
  }
  if (!tooLarge.empty()) PrintTextTo(stderr, "tvx export: %s\n", tooLarge.c_str());
  return kExitDone;
}

int RunPackageInfo(int argc, char** argv) {
  if (argc != 1) {
    std::fprintf(stderr, "usage: tvx pkginfo FILE\n");
    return kExitUsage;
  }
  // An executable is looked at through its appended section only: it is large, and its
  // ELF image says nothing about the export.
  BYTE start[4] = {};
  {
    std::ifstream in(argv[0], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "tvx pkginfo: cannot read %s\n", argv[0]);
      return kExitFailed;
    }
    in.read(reinterpret_cast<char*>(start), sizeof start);
  }
  static const BYTE kElf[4] = {0x7F, 'E', 'L', 'F'};
  if (std::memcmp(start, kElf, 4) == 0) return DescribeExecutable(argv[0]);
  Bytes bytes;
  if (!ReadFile(argv[0], bytes)) {
    std::fprintf(stderr, "tvx pkginfo: cannot read %s\n", argv[0]);
    return kExitFailed;
  }
  if (bytes.size() >= 4 && (bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<DWORD>(bytes[3]) << 24) ==
                               CDownloadPackage::kUpgradeKindWord) {
    std::string text;
    const bool whole = DescribeUpgradeFile(bytes.data(), bytes.size(), text);
    std::fputs(text.c_str(), stdout);
    return whole ? kExitDone : kExitFailed;
  }
  if (bytes.empty()) {
    std::printf("kind: empty file\n");
    return kExitFailed;
  }
  CDownloadPackage::ScrambleBin(bytes.data(), bytes.size());
  std::printf("kind: bin\nsize: %zu\ncrc32: %08lx\n", bytes.size(),
              static_cast<unsigned long>(platform::Crc32(bytes.data(), bytes.size())));
  return kExitDone;
}
