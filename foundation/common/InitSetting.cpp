#include "foundation/common/InitSetting.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "foundation/common/FileHelpers.h"
#include "platform/win/Profile.h"
#include "platform/win/StateFolders.h"

namespace {
constexpr int kWorkingBufferSize = 255;
constexpr char kQuickSaveSection[] = "QUICK_SAVE";

void AppendCut(std::string& text, LPCSTR part) {
  if (part) text += part;
}
}  // namespace

CInitSetting::CInitSetting(LPCSTR path) {
  if (!path) return;
  const std::size_t length = std::strlen(path);
  m_pPath = new char[length + 1];
  std::memcpy(m_pPath, path, length + 1);
}

CInitSetting::~CInitSetting() { delete[] m_pPath; }

int CInitSetting::GetString(LPCSTR section, LPCSTR key, LPSTR out, int outSize, LPCSTR defaultText, LPCSTR prefix,
                            LPCSTR suffix) const {
  char value[kWorkingBufferSize] = {};
  const int length = static_cast<int>(
      GetPrivateProfileStringA(section, key, defaultText ? defaultText : "", value, kWorkingBufferSize, m_pPath));
  if (!out || outSize <= 0) return length;
  if (length == 0) {
    out[0] = '\0';
    return 0;
  }
  std::string text;
  AppendCut(text, prefix);
  text.append(value, static_cast<std::size_t>(length));
  AppendCut(text, suffix);
  const std::size_t kept = std::min(text.size(), static_cast<std::size_t>(outSize - 1));
  std::memcpy(out, text.data(), kept);
  out[kept] = '\0';
  return length;
}

BOOL CInitSetting::WriteString(LPCSTR section, LPCSTR key, LPCSTR value) const {
  return WritePrivateProfileStringA(section, key, value, m_pPath);
}

LPCSTR GetApplicationProfilePath() {
  // Looked up on every call: tests and the exported programs move the profile folder.
  thread_local std::string path;
  path = platform::ProfileFilePath();
  return path.c_str();
}

BOOL CreateProfileFileIfMissing(LPCSTR path) {
  if (!path) return FALSE;
  if (FileExists(path)) return TRUE;
  char stamp[32] = {};
  const std::time_t now = std::time(nullptr);
  std::tm local = {};
  localtime_r(&now, &local);
  std::strftime(stamp, sizeof stamp, "%Y/%m/%d %H:%M:%S", &local);
  std::string header = ";\r\n; Tavolex.INI create by Tavolex Corvane, Please do not edit.\r\n;    ";
  header += stamp;
  header += "\r\n;\r\n";
  return AppendTextToFile(path, header.c_str()) == static_cast<int>(header.size()) ? TRUE : FALSE;
}

int ReadQuickSavePath(int entry, LPSTR out, int outSize, LPCSTR defaultText) {
  char key[16];
  std::snprintf(key, sizeof key, "%d", entry);
  return CInitSetting(GetApplicationProfilePath()).GetString(kQuickSaveSection, key, out, outSize, defaultText);
}

BOOL WriteQuickSavePath(int entry, LPCSTR text) {
  char key[16];
  std::snprintf(key, sizeof key, "%d", entry);
  return CInitSetting(GetApplicationProfilePath()).WriteString(kQuickSaveSection, key, text);
}
