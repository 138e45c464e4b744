/*
 * Packs a compiled project into three kinds of file and reads the executable and USB kinds back.
 * An executable export copies the running image, adds the package as resources, and only then lets
 * the copy take the target's name. At start-up CheckPackageMode looks for those resources in the
 * running program and keeps the model that CreateDeviceForModel uses later. The USB upgrade file
 * is built in a fixed order (header, package, CRC, scramble), which ReadUpgradeFile undoes from
 * the end. SetPackage must run before WritePackageResources, which takes the name and package from
 * the object.
 */
#include "comm/export/DownloadPackage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cstring>
#include <ctime>
#include <vector>

#include "comm/ModbusRtuCodec.h"
#include "devices/DeviceBase.h"
#include "devices/DeviceCollection.h"
#include "editor/TavolexAppState.h"
#include "foundation/common/FileHelpers.h"
#include "foundation/common/Language.h"
#include "foundation/common/ResourceHelpers.h"
#include "platform/win/AtomicFile.h"
#include "platform/win/CodePage.h"
#include "platform/win/LastError.h"
#include "platform/win/FileOperations.h"
#include "platform/win/Rand.h"
#include "platform/win/ResourceUpdate.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/SystemTime.h"
#include "project/DefaultAttributes.h"
#include "project/Project.h"

namespace {

// ExportDownloadExe sleeps this long once before its loop and again before each try, so an export
// that never succeeds sleeps 50 + 20 * 50 = 1050 ms in all before it gives up.
constexpr DWORD kFileSettleMs = 50;
constexpr int kUpdateTries = 20;

// Stores the low byte first whatever the host's byte order, and needs no alignment: 0x5546 becomes
// 46 55.
void PutWord(BYTE* at, WORD value) {
  at[0] = static_cast<BYTE>(value);
  at[1] = static_cast<BYTE>(value >> 8);
}

void PutDword(BYTE* at, DWORD value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<BYTE>(value >> (8 * i));
}

WORD GetWord(const BYTE* at) { return static_cast<WORD>(at[0] | (at[1] << 8)); }

DWORD GetDword(const BYTE* at) {
  // Each byte is widened to DWORD before the shift, so a top byte of 0x80 or more does not run
  // into the sign bit of an int.
  return static_cast<DWORD>(at[0]) | (static_cast<DWORD>(at[1]) << 8) | (static_cast<DWORD>(at[2]) << 16) |
         (static_cast<DWORD>(at[3]) << 24);
}

// The length of the longest prefix of `text` of at most `limit` bytes that does not split a
// double-byte character of the code page.
std::size_t CharacterBoundary(const char* text, std::size_t length, std::size_t limit) {
  std::size_t position = 0;
  while (position < length) {
    // A lead byte that is the very last byte has no partner and counts as a single byte, so the
    // scan never steps past `length`.
    const std::size_t step = IsDBCSLeadByte(static_cast<BYTE>(text[position])) && position + 1 < length ? 2 : 1;
    // With a limit of 255 and a double-byte character starting at 254, 254 + 2 exceeds the limit
    // and the result is 254: the character is dropped whole.
    if (position + step > limit) break;
    position += step;
  }
  return position;
}

// A zero-terminated text read from a field of at most `size` bytes.
std::string FieldText(const BYTE* field, std::size_t size) {
  // Without a zero in the field, find returns its end and the text is all `size` bytes.
  const BYTE* end = std::find(field, field + size, BYTE{0});
  return std::string(reinterpret_cast<const char*>(field), static_cast<std::size_t>(end - field));
}

const std::vector<int>& AcceptedModels() {
  static const std::vector<int> models = {2020, 2021, 2030, 2031, 2040, 2041, 2050, 2051, 2060, 2061, 2100, 2101,
                                          2110, 2111, 2120, 2121, 2130, 2131, 2140, 2141, 3000, 3001, 3100, 3101};
  return models;
}

// Only queues the change in the update handle; the file itself is written by EndUpdateResourceA.
// The cast is there because the API takes a non-const pointer.
bool UpdateBin(HANDLE update, UINT name, const void* data, DWORD size) {
  return UpdateResourceA(update, kPackageResourceType, MAKEINTRESOURCE(name), kPackageResourceLanguage,
                         const_cast<void*>(data), size) != FALSE;
}

}  // namespace

namespace {

bool CopyOwnImage(platform::CAtomicFile& file) {
  // The kernel's link to the running image: it names the program even when its file was
  // moved or replaced since it started.
  const int image = ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
  if (image < 0) {
    platform::SetLastErrorFromErrno();
    return false;
  }
  char buffer[1 << 16];
  bool copied = true;
  for (;;) {
    const ssize_t got = ::read(image, buffer, sizeof buffer);
    // A signal that interrupts the read is no failure: the same read is simply tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) platform::SetLastErrorFromErrno();
    // Zero is the end of the image and the only way out that leaves `copied` true; a negative
    // count is a read error, whose reason was recorded before close can change errno.
    if (got <= 0) {
      copied = got == 0;
      break;
    }
    if (!file.Write(buffer, static_cast<std::size_t>(got))) {
      copied = false;
      break;
    }
  }
  ::close(image);
  return copied;
}

}  // namespace

bool WriteExportedProgram(LPCSTR targetPath, const std::function<bool(LPCSTR copyPath, DWORD copiedLength)>& complete) {
  if (!targetPath || !*targetPath) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  const std::string target = platform::FileBehindLinks(platform::NativePath(targetPath));
  struct stat status {};
  // A target that does not exist yet fails the stat and passes this test; only an existing
  // non-file is refused.
  if (::stat(target.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    // A program is completed on the disk: it cannot go into a pipe or a device, nor over a folder.
    SetLastError(S_ISDIR(status.st_mode) ? ERROR_ACCESS_DENIED : ERROR_FILE_INVALID);
    return false;
  }
  platform::CAtomicFile file(target);
  if (!file.Open(platform::NewFileMode(0777)) || !CopyOwnImage(file)) return false;
  // The length is taken before `complete` runs, so it is that of the bare program and lets the
  // callback tell whether its additions made the copy longer.
  struct stat copied {};
  if (::fstat(file.Descriptor(), &copied) != 0) {
    platform::SetLastErrorFromErrno();
    return false;
  }
  if (complete && !complete(file.ReopenPath().c_str(), static_cast<DWORD>(copied.st_size))) {
    // A callback can fail without setting an error; a general one is put in, so that the caller
    // still finds a reason.
    if (GetLastError() == ERROR_SUCCESS) SetLastError(ERROR_GEN_FAILURE);
    return false;
  }
  return file.Commit(true);
}

// The null callback becomes an empty std::function, which skips the completion step and leaves a
// plain copy.
int CopyModuleFile(LPCSTR targetPath) { return WriteExportedProgram(targetPath, nullptr) ? 1 : 0; }

CDownloadPackage& CDownloadPackage::GetInstance() {
  static CDownloadPackage instance;
  return instance;
}

CDownloadPackage::CDownloadPackage() = default;
CDownloadPackage::~CDownloadPackage() = default;

// Layout, low bytes first: kind words at 0 and 4, package size at 8, model at 12. A package of
// 1000 bytes for model 2020 gives E8 03 00 00 E4 07 00 00 in the second half.
void CDownloadPackage::BuildSettingsBlock(BYTE* out16, DWORD packageSize, int deviceModel) {
  PutDword(out16, kKindWordA);
  PutDword(out16 + 4, kKindWordB);
  PutDword(out16 + 8, packageSize);
  PutDword(out16 + 12, static_cast<DWORD>(deviceModel));
}

bool CDownloadPackage::ParseSettingsBlock(const BYTE* data, std::size_t size, int& deviceModel, DWORD& packageSize) {
  // Both outputs stay untouched when the block is refused. A block longer than 16 bytes passes;
  // the rest is ignored.
  if (!data || size < kSettingsSize) return false;
  if (GetDword(data) != kKindWordA || GetDword(data + 4) != kKindWordB || GetDword(data + 8) == 0) return false;
  packageSize = GetDword(data + 8);
  deviceModel = static_cast<int>(GetDword(data + 12));
  return true;
}

void CDownloadPackage::SetNameField(char* field257, LPCSTR projectName) {
  std::memset(field257, 0, 257);
  if (!projectName) return;
  const std::size_t length = std::strlen(projectName);
  // At most 255 bytes are copied into the cleared field, so the 256 bytes that go into the
  // resource end with a zero even for a longer name.
  std::memcpy(field257, projectName, CharacterBoundary(projectName, length, kNameResourceSize - 1));
}

void CDownloadPackage::SetPackage(LPCSTR projectName, const BYTE* package, DWORD packageSize) {
  // Only the pointer is kept: the caller's buffer must live until WritePackageResources has
  // returned.
  m_pPackage = package;
  m_dwPackageSize = packageSize;
  SetNameField(m_szProjectName, projectName);
}

bool CDownloadPackage::ExportDownloadExe(LPCSTR projectName, LPCSTR targetPath, const BYTE* package, DWORD packageSize,
                                         int deviceModel, int production) {
  SetPackage(projectName, package, packageSize);
  if (!package || packageSize == 0) return false;
  // The copy is completed before it takes the target's name: an old file there stays until then.
  return WriteExportedProgram(targetPath, [&](LPCSTR copy, DWORD copiedLength) {
    Sleep(kFileSettleMs);
    for (int attempt = 0; attempt < kUpdateTries; ++attempt) {
      Sleep(kFileSettleMs);
      // Success also requires the copy to have grown beyond the bare program. A repeated try is
      // harmless to an earlier one, since updating a resource of the same type, name and language
      // replaces it.
      if (WritePackageResources(deviceModel, copy, production) && GetFileLength(copy) > copiedLength) return true;
    }
    return false;
  });
}

bool CDownloadPackage::WritePackageResources(int deviceModel, LPCSTR targetPath, int production) {
  // FALSE keeps the resources the program already has; the package is added beside them.
  HANDLE update = BeginUpdateResourceA(targetPath, FALSE);
  if (!update) return false;
  BYTE settings[kSettingsSize];
  BuildSettingsBlock(settings, m_dwPackageSize, deviceModel);
  for (int i = 0; i < 4; ++i) m_settings[i] = GetDword(settings + 4 * i);
  bool written = UpdateBin(update, kPackageResourceSettings, settings, sizeof settings);
  // The call stands before `&& written`, so each resource is still attempted after a failure while
  // one failure is enough to discard the update.
  written = UpdateBin(update, kPackageResourceName, m_szProjectName, kNameResourceSize) && written;
  written = UpdateBin(update, kPackageResourceData, m_pPackage, m_dwPackageSize) && written;
  // The marker resource alone tells a production executable from a download one when
  // CheckPackageMode reads the copy at its start.
  if (production) {
    BYTE marker[4];
    PutDword(marker, kProductionMarker);
    written = UpdateBin(update, kPackageResourceProduction, marker, sizeof marker) && written;
  }
  CLanguage::GetInstance().WriteLanguageMarker(update);
  // A partly updated copy is never committed: it would start as a package that is not whole.
  if (!written) {
    EndUpdateResourceA(update, TRUE);
    return false;
  }
  return EndUpdateResourceA(update, FALSE) != FALSE;
}

void CDownloadPackage::ScrambleBin(BYTE* bytes, std::size_t count) {
  // The key's lowest byte goes to positions 0, 4, 8 and so on, the next one to 1, 5, 9.
  for (std::size_t i = 0; i < count; ++i) bytes[i] ^= static_cast<BYTE>(kBinScrambleKey >> (8 * (i % 4)));
}

bool CDownloadPackage::ExportBinFile(LPCSTR targetPath, const BYTE* package, DWORD packageSize) {
  if (!package || packageSize == 0) return false;
  std::vector<BYTE> scrambled(package, package + packageSize);
  ScrambleBin(scrambled.data(), scrambled.size());
  return WriteFileMapped(targetPath, scrambled.data(), packageSize) != FALSE;
}

std::size_t CDownloadPackage::UpgradeFileLength(std::size_t packageLength) {
  // Rounds header plus package up to a multiple of 16: 100 bytes give (100 + 256 + 15) / 16 = 23
  // units, a file of 368 bytes. An empty package gives just the 256-byte header.
  return (packageLength + kUpgradeHeaderSize + 15) / 16 * 16;
}

void CDownloadPackage::FillUpgradeHeader(BYTE* header, LPCSTR password) {
  PutDword(header, kUpgradeKindWord);
  // Clears bytes 4 to 19, the fields for mark, CRC, hardware codes, firmware version and package
  // length, so those the caller does not fill read as zero.
  std::memset(header + 4, 0, 16);
  header[24] = 0;
  if (password && *password) {
    // Cut to 31 bytes, the password puts its zero at offset 55 at the latest, just before the time
    // stamp at 56.
    const std::size_t length = std::min(std::strlen(password), kUpgradePasswordMax);
    std::memcpy(header + 24, password, length);
    header[24 + length] = 0;
  }
  const std::time_t now = platform::Time();
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[24] = {};
  std::strftime(stamp, sizeof stamp, "%Y/%m/%d %H:%M:%S", &local);
  // The stamp is 19 characters and a zero, 20 bytes of the 24 between offsets 56 and 80.
  std::memcpy(header + 56, stamp, std::strlen(stamp) + 1);
  // The system is given 63 bytes of each 64-byte field, so the name always ends with a zero.
  DWORD size = 63;
  if (!GetComputerNameA(reinterpret_cast<LPSTR>(header + 80), &size)) header[80] = 0;
  size = 63;
  if (!GetUserNameA(reinterpret_cast<LPSTR>(header + 144), &size)) header[144] = 0;
  header[80 + 63] = 0;
  header[144 + 63] = 0;
}

void CDownloadPackage::ScrambleUpgradeFile(BYTE* buffer, std::size_t length) {
  const std::size_t words = length / 8;
  // Word 0 is never scrambled: it holds the kind word and, at offset 6, the CRC from which the XOR
  // value is made. The reader needs both before it can unscramble anything.
  if (words <= 1) return;
  const unsigned long long value = kUpgradeScrambleConstant + GetWord(buffer + 6);
  for (std::size_t word = 1; word < words; ++word) {
    BYTE* at = buffer + 8 * word;
    for (int i = 0; i < 8; ++i) at[i] ^= static_cast<BYTE>(value >> (8 * i));
  }
}

bool CDownloadPackage::ExportUsbUpgradeFile(LPCSTR targetPath, const BYTE* package, DWORD packageSize,
                                            LPCSTR password) {
  if (!package && packageSize != 0) return false;
  const std::size_t length = UpgradeFileLength(packageSize);
  std::vector<BYTE> file(length, 0);
  platform::SRand(GetTickCount());
  // The random fill must come before FillUpgradeHeader, which overwrites only its own fields; the
  // bytes between and after them stay random. The padding behind the package stays zero.
  for (std::size_t i = 0; i < kUpgradeHeaderSize; ++i) file[i] = static_cast<BYTE>(platform::Rand());
  FillUpgradeHeader(file.data(), password);
  PutDword(&file[16], packageSize);
  PutDword(&file[20], static_cast<DWORD>(kUpgradeHeaderSize));
  if (packageSize) std::memcpy(&file[kUpgradeHeaderSize], package, packageSize);
  // Without an open project the mark, hardware codes and firmware version keep their zeros.
  if (CProject* project = theApp.GetCurrentProject()) {
    PutWord(&file[4], kUpgradeProjectMark);
    int hardwareClass = 0;
    int boardCode = 0;
    if (project->GetDevice() && project->GetDevice()->GetHardwareCodes(&hardwareClass, &boardCode)) {
      PutWord(&file[8], static_cast<WORD>(hardwareClass));
      PutWord(&file[10], static_cast<WORD>(boardCode));
    }
    WORD major = 0;
    WORD minor = 0;
    CDefaultAttributes::GetInstance().GetRequiredFirmware(major, minor);
    PutWord(&file[12], major);
    PutWord(&file[14], minor);
  }
  // The CRC covers the plain bytes from offset 8 to the end, padding included, so it must follow
  // the last field written and precede the scramble, which takes its value from it.
  PutWord(&file[6], ModbusCrc16(&file[8], static_cast<int>(length - 8)));
  ScrambleUpgradeFile(file.data(), length);
  return WriteFileMapped(targetPath, file.data(), static_cast<DWORD>(length)) != FALSE;
}

bool CDownloadPackage::ReadUpgradeFile(const BYTE* data, std::size_t size, tagUpgradeFileInfo& info,
                                       std::string& problem) {
  if (!data || size < kUpgradeHeaderSize || size % 16 != 0) {
    problem = "not a USB upgrade file: its length is not 256 bytes or more in steps of 16";
    return false;
  }
  if (GetDword(data) != kUpgradeKindWord) {
    problem = "not a USB upgrade file: wrong kind word";
    return false;
  }
  std::vector<BYTE> plain(data, data + size);
  ScrambleUpgradeFile(plain.data(), plain.size());  // the XOR is its own inverse
  const WORD stored = GetWord(&plain[6]);
  const WORD computed = ModbusCrc16(&plain[8], static_cast<int>(size - 8));
  if (stored != computed) {
    problem = "CRC mismatch";
    return false;
  }
  // From here on `info` is overwritten, so a file refused by a later check leaves it partly
  // filled; earlier refusals leave it alone.
  info = tagUpgradeFileInfo{};
  info.projectMark = GetWord(&plain[4]);
  info.crc = stored;
  info.hardwareClass = GetWord(&plain[8]);
  info.boardCode = GetWord(&plain[10]);
  info.firmwareMajor = GetWord(&plain[12]);
  info.firmwareMinor = GetWord(&plain[14]);
  info.packageLength = GetDword(&plain[16]);
  info.packageOffset = GetDword(&plain[20]);
  // For a file of 368 bytes only package lengths from 97 to 112 pass. This also keeps the package
  // copy below inside the buffer.
  if (info.packageOffset != kUpgradeHeaderSize || UpgradeFileLength(info.packageLength) != size) {
    problem = "package length or offset does not match the file";
    return false;
  }
  // The writer keeps at most 31 characters and a zero: a full field is not one it made.
  const BYTE* passwordField = &plain[24];
  if (std::find(passwordField, passwordField + kUpgradePasswordSize, BYTE{0}) == passwordField + kUpgradePasswordSize) {
    problem = "damaged: the password field has no end";
    return false;
  }
  info.password = FieldText(passwordField, kUpgradePasswordSize);
  info.exportTime = FieldText(&plain[56], 24);
  info.computerName = FieldText(&plain[80], 64);
  info.userName = FieldText(&plain[144], 64);
  info.package.assign(plain.begin() + kUpgradeHeaderSize, plain.begin() + kUpgradeHeaderSize + info.packageLength);
  return true;
}

void CDownloadPackage::GetProjectName(LPCSTR projectPath, CString& name) {
  if (!projectPath) return;
  std::string upper(projectPath);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The search runs on the upper-case copy, which has the same length, so its positions hold for
  // the original path and the name keeps its case.
  const std::size_t suffix = upper.find(".RVLM");
  // A suffix at position 0 has no name before it, and would make `suffix - 1` below wrap round.
  if (suffix == std::string::npos || suffix == 0) return;
  const std::string path(projectPath);
  const std::size_t separator = path.find_last_of("/\\", suffix - 1);
  const std::size_t start = separator == std::string::npos ? 0 : separator + 1;
  // For C:\work\Line1.rvlm the suffix is at 13 and the last separator at 7, so 5 characters from 8
  // give Line1.
  name = CString(path.substr(start, suffix - start));
}

bool CDownloadPackage::CheckPackageMode(int& production) {
  production = 0;
  BYTE* block = nullptr;
  DWORD size = 0;
  if (!LoadResourceData(nullptr, kPackageResourceSettings, kPackageResourceType, block, size)) return false;
  int model = 0;
  DWORD packageSize = 0;
  const bool isPackage = ParseSettingsBlock(block, size, model, packageSize);
  delete[] block;
  if (!isPackage) return false;
  // The model is taken over only once the block has proved to be a package's; otherwise the
  // earlier value stays.
  m_nEmbeddedModel = model;
  block = nullptr;
  if (LoadResourceData(nullptr, kPackageResourceProduction, kPackageResourceType, block, size)) {
    // A marker resource that is too short or holds another value leaves `production` at 0: the
    // program still counts as a download package.
    if (size >= 4 && GetDword(block) == kProductionMarker) production = 1;
    delete[] block;
  }
  return true;
}

bool CDownloadPackage::ReadPackageResource(BYTE*& bytes, DWORD& size) {
  return LoadResourceData(nullptr, kPackageResourceData, kPackageResourceType, bytes, size) != FALSE;
}

CString CDownloadPackage::ReadProjectNameResource() {
  // Cleared first, so a program without the name resource gives an empty name and not one from an
  // earlier call.
  m_embeddedProjectName.Empty();
  BYTE* block = nullptr;
  DWORD size = 0;
  if (LoadResourceData(nullptr, kPackageResourceName, kPackageResourceType, block, size)) {
    m_embeddedProjectName = CString(FieldText(block, std::min<std::size_t>(size, kNameResourceSize)));
    delete[] block;
  }
  return m_embeddedProjectName;
}

CDeviceBase* CDownloadPackage::CreateDeviceForModel(std::unique_ptr<CDeviceBase>& device) {
  device.reset();
  const std::vector<int>& accepted = AcceptedModels();
  // The fallback is written back to the member, so GetEmbeddedModel reports 2020 afterwards too.
  if (std::find(accepted.begin(), accepted.end(), m_nEmbeddedModel) == accepted.end()) m_nEmbeddedModel = 2020;
  device = CDeviceCollection::GetInstance().CreateDevice(m_nEmbeddedModel);
  // The slot owns the device; the returned pointer is valid only until the slot is reset or filled
  // again.
  return device.get();
}
