/*
 * Writes a project or a finished package out as one of five export kinds, and describes such files
 * again. RunExport parses the arguments, gets the package by compiling a project or reading a
 * package file, and lets WriteExport choose the writer for the kind. RunPackageInfo goes by
 * content: an ELF file is examined through its appended resources, a file with the upgrade kind
 * word as an upgrade file, and the rest is unscrambled and tested as a BIN export. The export path
 * works through singletons and the application's current project, so it has to reset both before
 * it returns.
 */
#include "tools/tvx/ExportTool.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cctype>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "comm/export/DownloadPackage.h"
#include "devices/compiler/CompileExImageMG.h"
#include "devices/compiler/PackageReader.h"
#include "editor/TavolexAppState.h"
#include "foundation/common/Language.h"
#include "platform/win/AppendedResources.h"
#include "platform/win/CodePage.h"
#include "platform/win/LastError.h"
#include "platform/win/PathErrors.h"
#include "platform/win/RegularFile.h"
#include "project/Project.h"
#include "simulation/HMIExecuteMG.h"
#include "tools/tvx/CompileErrorsTool.h"
#include "tools/tvx/OutputFile.h"
#include "tools/tvx/ProjectCompileTool.h"
#include "tools/tvx/ProjectFileTool.h"
#include "tools/tvx/TerminalText.h"

namespace {

constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
// Also returned for an empty package file and for a dash given as the output.
constexpr int kExitUsage = 2;
// An exported program carries the editor: its size is bounded by what a file of the kind can
// be, not by a project's.
constexpr std::uint64_t kLargestExport = std::uint64_t{1} << 32;

enum class ExportKind { kExe, kProduct, kRuntime, kBin, kUpt };

struct tagExportArguments {
  // Empty until a kind option is seen, which is how a second one or a missing one is noticed.
  std::optional<ExportKind> kind;
  std::string password;
  std::string file;
  std::string out;
};

int ExportUsage() {
  std::fprintf(stderr, "usage: tvx export --exe|--product|--runtime|--bin|--upt [--password TEXT] FILE OUT\n");
  return kExitUsage;
}

// Options and the two paths may come in any order. Exactly one kind is needed, a second one is
// refused even if it is the same, and --password may appear once.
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
      // The next argument is taken whatever it looks like, so a password may begin with dashes.
      arguments.password = argv[++i];
      continue;
    }
    // An unknown option lands here as well; with both paths given it makes three positionals, and
    // the count below refuses it.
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
  // tolower is undefined for negative values other than EOF, and a plain char above 0x7F may be
  // negative, hence the cast.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The name must be longer than its extension: "a.RVLM" is a project, a bare ".rvlm" is not.
  return lower.size() > 5 && lower.compare(lower.size() - 5, 5, ".rvlm") == 0;
}

// Loads (and for every kind but the runtime, compiles) the project; the project stays the
// current one, as in the editor while an export runs.
bool PrepareProject(const tagExportArguments& arguments, CProject& project, Bytes& package) {
  Bytes bytes;
  if (!LoadWhole(arguments.file.c_str(), project, bytes)) return false;
  // A runtime program carries the project itself, so `package` stays empty for it.
  if (*arguments.kind == ExportKind::kRuntime) return true;
  if (!CheckAndPrintErrors(project)) return false;
  CCompileExImageMG::GetInstance().SetProjectPath(arguments.file.c_str());
  // The flag lives in a singleton and would reach later compiles. It is cleared straight after
  // this one, before the result is judged, so that a failed compile clears it too.
  CDownloadPackage::GetInstance().SetExportCompile(1);
  const int size = CompileProject(project, package);
  CDownloadPackage::GetInstance().SetExportCompile(0);
  return size > 0;
}

// `project` is null when the input was a package file. Only the runtime kind uses it, and
// RunExport refuses that kind without a project. `model` matters only to the two download
// programs.
bool WriteExport(const tagExportArguments& arguments, int model, const Bytes& package, CProject* project) {
  CDownloadPackage& exporter = CDownloadPackage::GetInstance();
  // The command line is the file system's UTF-8; the writers take paths (and the project's
  // name) in the program's code page, as the editor's file dialogs give them.
  const std::string ansiOut = platform::AnsiPathFromNative(OutputPath(arguments.out));
  // Points into ansiOut, which has to live until the writer returns.
  const char* out = ansiOut.c_str();
  const DWORD size = static_cast<DWORD>(package.size());
  switch (*arguments.kind) {
    case ExportKind::kExe:
    case ExportKind::kProduct: {
      CString name;
      // The program keeps the name in the code page, as the editor's exports do.
      CDownloadPackage::GetProjectName(platform::AnsiPathFromNative(arguments.file).c_str(), name);
      // A file name that yields no project name gets a text from the language table instead.
      if (name.IsEmpty()) name = CLanguage::GetInstance().LoadText(11700);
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

// A download program builds its panel from the model it carries, so it takes the model the
// package was compiled for; a file that is no whole package has none to give, and a BIN or an
// upgrade file made of it would be refused by the panel that takes it.
bool PackageModel(const tagExportArguments& arguments, const Bytes& package, int& model) {
  const bool programKind = *arguments.kind == ExportKind::kExe || *arguments.kind == ExportKind::kProduct;
  // Clamped rather than cut off: a file of 4294967304 bytes would shrink to 8 in a plain cast,
  // whereas here it becomes UINT_MAX, differs from the real size and is refused. A first
  // generation image passes only for the BIN and upgrade kinds.
  const UINT size = static_cast<UINT>(std::min<std::size_t>(package.size(), UINT_MAX));
  if (size == package.size() && (CheckPackage(package.data(), size, model) ||
                                 (!programKind && CheckFirstGenerationImage(package.data(), size))))
    return true;
  std::fprintf(stderr, "tvx export: %s is not a whole download package (tvx dump-package tells why)\n",
               arguments.file.c_str());
  return false;
}

// Gives the first entry that matches in type, name and language and is not marked as removed, or
// null. The pointer leads into `image` and is valid only as long as that is.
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
  // Null is accepted so that a FindBin result can be passed straight in; the size test keeps
  // memcmp inside the entry.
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
  // Only a runtime has its project loaded in order to describe it, so the setup is done here and
  // not for other files.
  Prepare();
  CHMIExecuteMG& host = CHMIExecuteMG::GetInstance();
  // The load is the test of the project. A refused one is still described, with model 0, and its
  // size and checksum come from the stored bytes.
  const bool loaded = host.LoadProject(project->data, static_cast<DWORD>(project->size));
  std::printf("model: %d\nsize: %zu\nproject: %s\ncrc32: %08lx\nlanguage: %s\n", loaded ? host.GetDeviceType() : 0,
              project->size, loaded ? "loads" : "refused",
              static_cast<unsigned long>(platform::Crc32(project->data, project->size)),
              MarkerLanguage(FindBin(image, kLanguageMarkerResource)));
  // Called after the model has been read from the host, and also when the load was refused.
  host.FreeProject();
  return loaded ? kExitDone : kExitFailed;
}

// Goes from the general to the particular: unreadable file, damaged section, runtime marker, then
// the settings block every download program must have. Each failure prints what was found and
// returns 1.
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
  // The marker is four bytes, lowest first: 01 02 03 04 would read as 0x04030201. The size is
  // tested before any byte is read, and the top byte is widened to DWORD because shifting a value
  // of 0x80 or more by 24 would overflow an int.
  const bool isProduction = production && production->size >= 4 &&
                            (production->data[0] | production->data[1] << 8 | production->data[2] << 16 |
                             static_cast<DWORD>(production->data[3]) << 24) == CDownloadPackage::kProductionMarker;
  const platform::ResourceImageEntry* name = FindBin(image, kPackageResourceName);
  const platform::ResourceImageEntry* package = FindBin(image, kPackageResourceData);
  std::string nameText;
  if (name) {
    // The name may fill its resource without a closing zero, so strnlen stops at the entry's size
    // or at the field's limit, whichever is smaller.
    const std::size_t bounded = std::min<std::size_t>(name->size, CDownloadPackage::kNameResourceSize);
    // Stored in the code page, as the program shows it; the terminal reads UTF-8.
    nameText = platform::AnsiToUtf8(std::string_view(reinterpret_cast<const char*>(name->data),
                                                     strnlen(reinterpret_cast<const char*>(name->data), bounded)));
  }
  std::printf("kind: %s\nmodel: %d\nsize: %lu\nname: %s\nproduction: %d\n", isProduction ? "production" : "download",
              model, static_cast<unsigned long>(declared), nameText.c_str(), isProduction ? 1 : 0);
  // The settings and the data are separate resources, so the declared size is checked against the
  // real one. What was learned so far has already been printed.
  if (!package || package->size != declared) {
    std::printf("package: %s\n", package ? "size differs from the settings" : "missing");
    return kExitFailed;
  }
  std::printf("crc32: %08lx\nlanguage: %s\n", static_cast<unsigned long>(platform::Crc32(package->data, package->size)),
              MarkerLanguage(FindBin(image, kLanguageMarkerResource)));
  return kExitDone;
}

}  // namespace

// Fills `text` in both cases: with the reason when the file cannot be read as an upgrade file,
// else with the full description. The caller prints it either way and uses the result for the exit
// status.
bool DescribeUpgradeFile(const BYTE* data, std::size_t size, std::string& text) {
  CDownloadPackage::tagUpgradeFileInfo info;
  std::string problem;
  if (!CDownloadPackage::ReadUpgradeFile(data, size, info, problem)) {
    text = "kind: damaged upgrade file (" + problem + ")\n";
    return false;
  }
  char buffer[512];
  // The fixed buffer takes only numbers and fixed words, so its size does not depend on the file.
  // The password is shown as "****" or "(none)", never as text.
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
  // This checksum is calculated from the package bytes, while the crc16 above is a field of the
  // file's info.
  std::snprintf(buffer, sizeof buffer, "crc32: %08lx\n",
                static_cast<unsigned long>(platform::Crc32(info.package.data(), info.package.size())));
  text += buffer;
  return true;
}

int RunExport(int argc, char** argv) {
  tagExportArguments arguments;
  if (!ParseExportArguments(argc, argv, arguments)) return ExportUsage();
  // The arguments, the output place and a clash with the input are all settled before the project
  // is loaded, so a bad path costs no compile.
  if (IsDashForStandardOutput(arguments.out.c_str())) return kExitUsage;
  const bool isProject = IsProjectFile(arguments.file);
  // A runtime program is built from the project, which a finished package cannot supply.
  if (*arguments.kind == ExportKind::kRuntime && !isProject) return ExportUsage();
  if (!OutputPlaceExists("export", arguments.out) || OutputIsInput("export", arguments.file, arguments.out))
    return kExitFailed;
  Prepare();
  CProject project;
  Bytes package;
  int model = 0;
  if (isProject) {
    if (!PrepareProject(arguments, project, package)) {
      // `project` is local, so the application must let go of it before this return.
      theApp.SetCurrentProject(nullptr);
      return kExitFailed;
    }
    // A project states its own model; for a package file PackageModel finds it below. The chain
    // stops at the first problem: unreadable, empty, then not a whole package.
    model = project.GetDeviceType();
  } else if (std::string reason; !ReadFile(arguments.file.c_str(), package, reason)) {
    std::fprintf(stderr, "tvx export: cannot read %s: %s\n", arguments.file.c_str(), reason.c_str());
    return kExitFailed;
  } else if (package.empty()) {
    std::fprintf(stderr, "tvx export: %s is empty\n", arguments.file.c_str());
    return kExitUsage;
  } else if (!PackageModel(arguments, package, model)) {
    return kExitFailed;
  }
  const bool written = WriteExport(arguments, model, package, isProject ? &project : nullptr);
  // The export is written whatever the package's size; a panel's download would refuse it.
  const std::string tooLarge = isProject && *arguments.kind != ExportKind::kRuntime
                                   ? PackageTooLargeText(project.GetDevice(), package.size())
                                   : std::string();
  // Done only after the writer and the size text have used the project and its device.
  theApp.SetCurrentProject(nullptr);
  if (!written) {
    const std::string reason = platform::SystemReason(GetLastError());
    std::fprintf(stderr, "tvx export: %s was not written%s%s\n", arguments.out.c_str(), reason.empty() ? "" : ": ",
                 reason.c_str());
    return kExitFailed;
  }
  // Only a warning: the file has been written, and the exit status stays 0.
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
    // Only a regular file is looked at: a pipe or a device would be waited on or read for ever.
    std::string reason;
    const int in = platform::OpenRegularFile(argv[0], kLargestExport, reason);
    if (in < 0) {
      std::fprintf(stderr, "tvx pkginfo: cannot read %s: %s\n", argv[0], reason.c_str());
      return kExitFailed;
    }
    // A file shorter than four bytes leaves zeros at the end of `start`, which cannot match the
    // ELF mark. A failed read clears the first byte to the same effect, and the file then goes
    // through the ordinary read below.
    if (::read(in, start, sizeof start) < 0) start[0] = 0;
    ::close(in);
  }
  static const BYTE kElf[4] = {0x7F, 'E', 'L', 'F'};
  if (std::memcmp(start, kElf, 4) == 0) return DescribeExecutable(argv[0]);
  Bytes bytes;
  if (std::string reason; !ReadFile(argv[0], bytes, reason)) {
    std::fprintf(stderr, "tvx pkginfo: cannot read %s: %s\n", argv[0], reason.c_str());
    return kExitFailed;
  }
  // Tested before the unscrambling, which changes the bytes in place and would destroy the kind
  // word.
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
  // From here on `bytes` holds the unscrambled content, so the size and checksum printed below
  // describe the package and not the file as stored.
  CDownloadPackage::ScrambleBin(bytes.data(), bytes.size());
  // Any bytes unscramble to something: only a whole package behind the key is a BIN export.
  int model = 0;
  // The same clamp as in PackageModel: a file too large for a UINT fails the comparison instead of
  // being checked in part.
  const UINT size = static_cast<UINT>(std::min<std::size_t>(bytes.size(), UINT_MAX));
  const bool whole = size == bytes.size() && (CheckPackage(bytes.data(), size, model) ||
                                              CheckFirstGenerationImage(bytes.data(), size));
  if (!whole) {
    std::printf("kind: not a BIN export (its unscrambled bytes are no whole package)\n");
    return kExitFailed;
  }
  std::printf("kind: bin\n");
  // The line is left out when the checks gave no model.
  if (model != 0) std::printf("model: %d\n", model);
  std::printf("size: %zu\ncrc32: %08lx\n", bytes.size(),
              static_cast<unsigned long>(platform::Crc32(bytes.data(), bytes.size())));
  return kExitDone;
}
