// Files that carry a compiled download package out of the editor, and the reading back of a
// package when the running program is itself such a file:
//
// - download and production executables: a copy of the running program with the package,
//   the project name, a settings block and the language marker written into its "BIN"
//   resources (language 2052);
// - the raw binary file: the package under a repeating 4-byte XOR;
// - the USB upgrade file HMI_DAT.UPT: a 256-byte header, the package and padding, with a
//   CRC-16 and a 64-bit word scramble, read by the panel's firmware from a USB stick.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/String.h"
#include "platform/win/WinTypes.h"

class CDeviceBase;

// Copies the running program's own file to `targetPath`, replacing what is there once the
// copy is whole. Non-zero on success; the copy is executable.
int CopyModuleFile(LPCSTR targetPath);
// An exported program, whole or not at all: a copy of the running program, completed by
// `complete` (given a path that opens the copy and the copy's length), takes `targetPath`'s
// place only once complete. The old file there stays until then; nothing is left of a copy that
// failed or was killed. False with the reason in GetLastError.
bool WriteExportedProgram(LPCSTR targetPath, const std::function<bool(LPCSTR copyPath, DWORD copiedLength)>& complete);

// Resource names of an exported executable (type "BIN", language 2052).
constexpr UINT kPackageResourceData = 230;
constexpr UINT kPackageResourceName = 231;
constexpr UINT kPackageResourceSettings = 232;
constexpr UINT kPackageResourceProduction = 233;
constexpr UINT kLanguageMarkerResource = 277;
constexpr WORD kPackageResourceLanguage = 2052;
constexpr LPCSTR kPackageResourceType = "BIN";

class CDownloadPackage {
 public:
  static constexpr DWORD kKindWordA = 0x17165A1F;
  static constexpr DWORD kKindWordB = 0xBBAFB4B8;
  static constexpr DWORD kProductionMarker = 0x5A1FA5E0;
  static constexpr std::size_t kSettingsSize = 16;
  static constexpr std::size_t kNameResourceSize = 256;

  // The two scramble values are part of the file formats: the raw binary files and the USB
  // upgrade files written by one build must read back in every other, so they never change.
  static constexpr DWORD kBinScrambleKey = 0x5A3C96E1;
  static constexpr unsigned long long kUpgradeScrambleConstant = 0x3B9E6A5C17D4F208ull;

  static constexpr DWORD kUpgradeKindWord = 0xECF3366B;
  static constexpr WORD kUpgradeProjectMark = 0x5546;
  static constexpr std::size_t kUpgradeHeaderSize = 256;
  static constexpr std::size_t kUpgradePasswordSize = 32;
  static constexpr std::size_t kUpgradePasswordMax = 31;

  // What the USB upgrade file's header says, after the file was unscrambled and checked.
  struct tagUpgradeFileInfo {
    WORD projectMark = 0;
    WORD crc = 0;
    WORD hardwareClass = 0;
    WORD boardCode = 0;
    WORD firmwareMajor = 0;
    WORD firmwareMinor = 0;
    DWORD packageLength = 0;
    DWORD packageOffset = 0;
    std::string password;
    std::string exportTime;
    std::string computerName;
    std::string userName;
    std::vector<BYTE> package;  // unscrambled
  };

  static CDownloadPackage& GetInstance();

  CDownloadPackage();
  CDownloadPackage(const CDownloadPackage&) = delete;
  CDownloadPackage& operator=(const CDownloadPackage&) = delete;
  virtual ~CDownloadPackage();

  // Each writer returns whether the whole file was written, so that the commands report a
  // failed export as one.
  bool ExportDownloadExe(LPCSTR projectName, LPCSTR targetPath, const BYTE* package, DWORD packageSize,
                         int deviceModel, int production);
  // The project name and package bytes (the caller's, not copied) that WritePackageResources
  // writes into a copy of a program.
  void SetPackage(LPCSTR projectName, const BYTE* package, DWORD packageSize);
  bool WritePackageResources(int deviceModel, LPCSTR targetPath, int production);
  // Scrambles a copy: the caller's package is left as it was.
  bool ExportBinFile(LPCSTR targetPath, const BYTE* package, DWORD packageSize);
  bool ExportUsbUpgradeFile(LPCSTR targetPath, const BYTE* package, DWORD packageSize, LPCSTR password);

  void FillUpgradeHeader(BYTE* header, LPCSTR password);
  static void ScrambleUpgradeFile(BYTE* buffer, std::size_t length);
  // XOR with the key byte of each position modulo 4; applying it twice gives the bytes back.
  static void ScrambleBin(BYTE* bytes, std::size_t count);
  static std::size_t UpgradeFileLength(std::size_t packageLength);
  // Unscrambles a copy of a USB upgrade file and checks its header, CRC and lengths; false
  // with `problem` set when anything is wrong. The package is at `info.packageOffset`.
  static bool ReadUpgradeFile(const BYTE* data, std::size_t size, tagUpgradeFileInfo& info, std::string& problem);

  // The project's name from its path: the part before the first ".RVLM" (any case) and after
  // the last '/' or '\' in front of it; `name` is left as it was when there is no such part.
  static void GetProjectName(LPCSTR projectPath, CString& name);

  // Start-up: whether the running program is an exported package, and of which kind.
  bool CheckPackageMode(int& production);
  // A new[] copy of the embedded package, owned by the caller.
  bool ReadPackageResource(BYTE*& bytes, DWORD& size);
  CString ReadProjectNameResource();
  // Replaces the device in `device` by one of the embedded model; an unknown model is taken
  // as 2020 from then on.
  CDeviceBase* CreateDeviceForModel(std::unique_ptr<CDeviceBase>& device);
  // The same into this object's own slot, for callers that have no project and no slot.
  CDeviceBase* CreateDeviceForModel() { return CreateDeviceForModel(m_pDevice); }

  int GetEmbeddedModel() const { return m_nEmbeddedModel; }
  void SetExportCompile(int flag) { m_nExportCompile = flag; }
  int IsExportCompile() const { return m_nExportCompile; }

  // The settings block of resource 232 for a package of `packageSize` bytes.
  static void BuildSettingsBlock(BYTE* out16, DWORD packageSize, int deviceModel);
  // Whether a 232 block names a package; its model and size when it does.
  static bool ParseSettingsBlock(const BYTE* data, std::size_t size, int& deviceModel, DWORD& packageSize);
  // Copies a project name into the 257-byte field, cut at a character boundary so that the
  // 256 bytes of the resource always end with a zero.
  static void SetNameField(char* field257, LPCSTR projectName);

 private:
  DWORD m_settings[4] = {};
  char m_szProjectName[257] = {};
  const BYTE* m_pPackage = nullptr;
  DWORD m_dwPackageSize = 0;
  CString m_embeddedProjectName;
  int m_nExportCompile = 0;
  int m_nEmbeddedModel = 2020;
  std::unique_ptr<CDeviceBase> m_pDevice;
};
