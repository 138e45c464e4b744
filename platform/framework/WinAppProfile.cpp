// The application's profile: the private-profile functions on the file m_pszProfileName
// names (a bare name is a file of the per-user profile folder).
#include <vector>

#include "platform/framework/AppProfile.h"
#include "platform/framework/FrameworkIds.h"
#include "platform/framework/RecentFileList.h"
#include "platform/framework/WinApp.h"
#include "platform/win/Profile.h"

namespace {

constexpr char kRecentFileSection[] = "Recent File List";
constexpr char kRecentFileEntry[] = "File%d";
// Matches the sixteen commands, ID_FILE_MRU_FILE1 to ID_FILE_MRU_FILE16, that the application's
// message map routes; raising it alone would give entries without a command.
constexpr UINT kMostRecentFiles = 16;

// The letters 'A' to 'P' stand for 0 to 15; anything else, lower case included, gives -1.
int NibbleOf(char letter) { return letter >= 'A' && letter <= 'P' ? letter - 'A' : -1; }

}  // namespace

void CWinApp::SetRegistryKey(LPCSTR key) {
  m_registryKey = key ? key : "";
  m_pszRegistryKey = m_registryKey.c_str();
}

void CWinApp::LoadStdProfileSettings(UINT maxRecentFiles) {
  if (maxRecentFiles > kMostRecentFiles) maxRecentFiles = kMostRecentFiles;
  // Any earlier list is dropped without being saved. With a maximum of 0 no list exists
  // afterwards, and the recent-file functions then do nothing or disable their menu item.
  m_pRecentFileList.reset();
  if (maxRecentFiles == 0) return;
  m_pRecentFileList = std::make_unique<CRecentFileList>(ID_FILE_MRU_FILE1, kRecentFileSection, kRecentFileEntry,
                                                         static_cast<int>(maxRecentFiles));
  m_pRecentFileList->ReadList();
}

void CWinApp::SaveStdProfileSettings() {
  if (m_pRecentFileList) m_pRecentFileList->WriteList();
}

UINT CWinApp::GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue) {
  return ::GetPrivateProfileIntA(section, entry, defaultValue, m_pszProfileName);
}

CString CWinApp::GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue) {
  // The buffer grows until the value fits (a cut value fills it to size - 1).
  for (DWORD size = 256;; size *= 2) {
    std::vector<char> buffer(size);
    const DWORD length =
        ::GetPrivateProfileStringA(section, entry, defaultValue ? defaultValue : "", buffer.data(), size, m_pszProfileName);
    // A length of size - 1 may mean a cut value, so even one of exactly 255 characters is read
    // again with 512. At 1,048,576 bytes the growth stops and the value is returned as far as it
    // fits.
    if (length < size - 1 || size >= (1u << 20)) return CString(buffer.data(), static_cast<int>(length));
  }
}

BOOL CWinApp::GetProfileBinary(LPCSTR section, LPCSTR entry, BYTE** data, UINT* bytes) {
  if (!data || !bytes) return FALSE;
  *data = nullptr;
  *bytes = 0;
  const CString text = GetProfileString(section, entry);
  const int length = text.GetLength();
  // Two letters make a byte, so an odd length cannot be valid. An empty text counts as missing,
  // which means a block of zero bytes does not read back as a success.
  if (length == 0 || length % 2 != 0) return FALSE;
  // Decoding goes to a local vector first, so a bad letter halfway leaves the caller with null and
  // nothing to delete.
  std::vector<BYTE> decoded(static_cast<std::size_t>(length / 2));
  for (int i = 0; i < length / 2; ++i) {
    const int low = NibbleOf(text[2 * i]);
    const int high = NibbleOf(text[2 * i + 1]);
    if (low < 0 || high < 0) return FALSE;
    // "LE" decodes to low 11 and high 4, which is 0x4B.
    decoded[static_cast<std::size_t>(i)] = static_cast<BYTE>(low | (high << 4));
  }
  *data = new BYTE[decoded.size()];
  std::copy(decoded.begin(), decoded.end(), *data);
  *bytes = static_cast<UINT>(decoded.size());
  return TRUE;
}

BOOL CWinApp::WriteProfileInt(LPCSTR section, LPCSTR entry, int value) {
  CString text;
  text.Format("%d", value);
  return ::WritePrivateProfileStringA(section, entry, text, m_pszProfileName);
}

BOOL CWinApp::WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value) {
  return ::WritePrivateProfileStringA(section, entry, value, m_pszProfileName);
}

BOOL AfxReadAppProfileString(LPCSTR section, LPCSTR entry, CString& value) {
  CWinApp* app = AfxGetApp();
  if (!app) return FALSE;
  // A missing entry still gives TRUE, with an empty value; FALSE only means that there is no
  // application object.
  value = app->GetProfileString(section, entry);
  return TRUE;
}

void AfxWriteAppProfileString(LPCSTR section, LPCSTR entry, LPCSTR value) {
  if (CWinApp* app = AfxGetApp()) app->WriteProfileString(section, entry, value);
}

BOOL CWinApp::WriteProfileBinary(LPCSTR section, LPCSTR entry, const BYTE* data, UINT bytes) {
  std::string text;
  text.reserve(static_cast<std::size_t>(bytes) * 2);
  for (UINT i = 0; i < bytes; ++i) {
    // The low nibble goes first, as GetProfileBinary expects: 0x4B is written as "LE".
    text.push_back(static_cast<char>('A' + (data[i] & 0x0F)));
    text.push_back(static_cast<char>('A' + ((data[i] >> 4) & 0x0F)));
  }
  return ::WritePrivateProfileStringA(section, entry, text.c_str(), m_pszProfileName);
}
