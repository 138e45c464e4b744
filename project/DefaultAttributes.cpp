/*
 * Holds the program's default settings and moves them to and from a profile of sections and keys.
 * Init loads the font, address, quality, save and backup defaults into members, where they stay
 * until a save method writes them back. Serial lines, run parameters and the cloud and relay
 * settings are instead read or written at each call and not kept here. Both kinds go through the
 * same small read and write helpers, on the profile that Profile() supplies. The required firmware
 * version is separate: it lives in memory and is only reset, raised and compared.
 */
#include "project/DefaultAttributes.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/common/HADEXSerialAttri.h"
#include "foundation/common/InitSetting.h"
#include "foundation/common/Language.h"

namespace {

// The spelling is part of the stored format. With another one, a language saved earlier would no
// longer be found.
constexpr char kLanguageSection[] = "SYSTEM_LANGUANGE";
constexpr char kLanguageKey[] = "KEY_LANGUAGE";
constexpr char kDefaultsSection[] = "DEFAULT_ATTRIBUTES";
constexpr char kRunSection[] = "HMI_RUN_ATTRIBUTES";
constexpr char kCloudSection[] = "CLOUD_DOMAIN_SETTING";
constexpr char kFirmwareSection[] = "FIRMWARE_OPTIONS";

constexpr char kFontNameKey[] = "FONT_NAME";
constexpr char kFontSizeKey[] = "FONT_SIZE";
constexpr char kBoldKey[] = "BOLD";
constexpr char kItalicKey[] = "ITALIC";
constexpr char kUnderlineKey[] = "UNDERLINE";
constexpr char kDataAddressKey[] = "DATA_ADDRESS";
constexpr char kPLCStationKey[] = "PLC_STATION";
constexpr char kCOMPortKey[] = "COM_PORT";
constexpr char kImageQualityKey[] = "IMAGE_QUALITY";
constexpr char kAutoSaveMinutesKey[] = "AUTO_SAVE_MINUTES";
constexpr char kBackupEnabledKey[] = "AUTO_BKP_EN";
constexpr char kBackupTimeKey[] = "AUTO_BKP_TIME";
constexpr char kBackupCountKey[] = "AUTO_BKP_COUNT";
constexpr char kAutoUpdateKey[] = "KEY_AUTO_UPDATE";
constexpr char kLoginNameKey[] = "DEF_LOGIN_NM";
constexpr char kAutoSaveUseKey[] = "DEF_AUTO_SAVE_USE";
constexpr char kAutoSavePathKey[] = "DEF_AUTO_SAVE_PATH";
constexpr char kFullScreenKey[] = "KEY_PARAM_DSP_FULL_SCREEN";
constexpr char kSettingsButtonKey[] = "KEY_PARAM_DSP_SET_SHOW_BD";
constexpr char kRunModeKey[] = "DEF_PARAM_USB_MODE";
constexpr char kRunStationKey[] = "DEF_PARAM_STATION";
constexpr char kNetworkChoiceKey[] = "DEF_PARAM_KLNET_INSIDE";
constexpr char kNetworkCountKey[] = "DEF_PARAM_KLNET_HIS_CNT";
// A format, not a key: index 2 gives "DEF_PARAM_KLNET_HIS_IDX_2". Reader and writer both count
// from 0.
constexpr char kNetworkEntryKey[] = "DEF_PARAM_KLNET_HIS_IDX_%d";
constexpr char kTcpAddressKey[] = "DEF_PARAM_TCP_IP";
constexpr char kTcpPortKey[] = "DEF_PARAM_TCP_PORT";
constexpr char kCustomDomainKey[] = "KEY_DS_CUSTOM";
constexpr char kDomainKey[] = "KEY_DS_DOMAIN";
constexpr char kDomainPortKey[] = "KEY_DS_PORT";
constexpr char kDomainSecureKey[] = "KEY_DS_SECURE";
constexpr char kDomainVerifyKey[] = "KEY_DS_VERIFY";
constexpr char kDomainCaFileKey[] = "KEY_DS_CAFILE";
constexpr char kRelaySection[] = "CLOUD_MQTT_SETTING";
constexpr char kRelayHostKey[] = "KEY_MQTT_HOST";
constexpr char kRelayPortKey[] = "KEY_MQTT_PORT";

// A damaged profile may claim any count; reading stops here so that start-up cannot stall.
constexpr int kNetworkEntriesReadLimit = 256;

// Decimal text as the C runtime reads it: leading digits count, anything else gives 0.
int ParseInt(LPCSTR text) {
  // Read as 64 bits and then clamped, so that "3000000000" gives 2147483647 instead of wrapping to
  // a negative number.
  const long long value = std::strtoll(text, nullptr, 10);
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// The default is text too, so it takes the same way through ParseInt as a stored value. Stored
// text that is no number gives 0, not the default.
int ReadInt(const CInitSetting& profile, LPCSTR section, LPCSTR key, LPCSTR defaultText) {
  char value[256] = {};
  profile.GetString(section, key, value, sizeof value, defaultText);
  return ParseInt(value);
}

// The buffer bounds the length of what can be read: a longer font name, path or host does not come
// back whole.
void ReadText(const CInitSetting& profile, LPCSTR section, LPCSTR key, LPCSTR defaultText, CString& out) {
  char value[256] = {};
  profile.GetString(section, key, value, sizeof value, defaultText);
  out = value;
}

void WriteInt(const CInitSetting& profile, LPCSTR section, LPCSTR key, int value) {
  // Room enough for the longest int, "-2147483648", which takes 11 characters and the terminator.
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  profile.WriteString(section, key, text);
}

// A null value is stored as empty text, so callers may pass one.
void WriteText(const CInitSetting& profile, LPCSTR section, LPCSTR key, LPCSTR value) {
  profile.WriteString(section, key, value ? value : "");
}

// One serial line's keys and their defaults; a null port key leaves the port name unstored.
struct tagSerialKeys {
  LPCSTR section;
  LPCSTR portKey;
  LPCSTR baudKey;
  // Defaults are kept as text because ReadInt parses them like stored values.
  LPCSTR baudDefault;
  LPCSTR dataBitsKey;
  LPCSTR dataBitsDefault;
  LPCSTR parityKey;
  LPCSTR parityDefault;
  LPCSTR stopBitsKey;
  LPCSTR stopBitsDefault;
};

// clang-format off
constexpr tagSerialKeys kCloudSerialKeys = {
    kDefaultsSection, nullptr,
    "DEF_CLOUD_PARAM_BD", "9600", "DEF_CLOUD_PARAM_DB", "8", "DEF_CLOUD_PARAM_PT", "2", "DEF_CLOUD_PARAM_SB", "0"};
// Lies in the same section as the run line below, so only the differing key names keep the two
// lines' settings apart.
constexpr tagSerialKeys kAutoPrintSerialKeys = {
    kRunSection, "DEF_AT_PRINT_COMM",
    "DEF_AT_PRINT_BD", "9600", "DEF_AT_PRINT_DB", "8", "DEF_AT_PRINT_PT", "0", "DEF_AT_PRINT_SB", "0"};
constexpr tagSerialKeys kRunSerialKeys = {
    kRunSection, "DEF_PARAM_COMM",
    "DEF_PARAM_BD", "9600", "DEF_PARAM_DB", "8", "DEF_PARAM_PT", "2", "DEF_PARAM_SB", "0"};
// clang-format on

void ReadSerial(const CInitSetting& profile, const tagSerialKeys& keys, CDefaultAttributes::CSerialAttri& serial) {
  // Without a port key the port name already in `serial` is left as the caller set it.
  if (keys.portKey) {
    CString port;
    ReadText(profile, keys.section, keys.portKey, "COM1", port);
    serial.SetPortName(port);
  }
  serial.SetBaudRate(ReadInt(profile, keys.section, keys.baudKey, keys.baudDefault));
  serial.SetDataBits(ReadInt(profile, keys.section, keys.dataBitsKey, keys.dataBitsDefault));
  serial.SetParity(ReadInt(profile, keys.section, keys.parityKey, keys.parityDefault));
  serial.SetStopBits(ReadInt(profile, keys.section, keys.stopBitsKey, keys.stopBitsDefault));
}

// Uses the same key table as ReadSerial, so what is written here is found again there.
void WriteSerial(const CInitSetting& profile, const tagSerialKeys& keys, CDefaultAttributes::CSerialAttri& serial) {
  if (keys.portKey) WriteText(profile, keys.section, keys.portKey, serial.GetPortName());
  WriteInt(profile, keys.section, keys.baudKey, serial.GetBaudRate());
  WriteInt(profile, keys.section, keys.dataBitsKey, serial.GetDataBits());
  WriteInt(profile, keys.section, keys.parityKey, serial.GetParity());
  WriteInt(profile, keys.section, keys.stopBitsKey, serial.GetStopBits());
}

// Replaces what `entries` held. Blank entries are dropped, so the array can be shorter than the
// stored count; a negative count reads nothing.
void ReadNetworkEntries(const CInitSetting& profile, CStringArray& entries) {
  entries.RemoveAll();
  const int count = std::min(ReadInt(profile, kRunSection, kNetworkCountKey, "0"), kNetworkEntriesReadLimit);
  for (int i = 0; i < count; ++i) {
    char key[64];
    std::snprintf(key, sizeof key, kNetworkEntryKey, i);
    CString entry;
    ReadText(profile, kRunSection, key, "", entry);
    // Trimmed before the test, so that an entry of spaces alone counts as empty.
    entry.Trim(' ');
    if (!entry.IsEmpty()) entries.Add(entry);
  }
}

// The count says how many entries there were; only the first ones are kept.
void WriteNetworkEntries(const CInitSetting& profile, const CStringArray& entries) {
  const int count = static_cast<int>(entries.GetSize());
  WriteInt(profile, kRunSection, kNetworkCountKey, count);
  // A counted entry that has no key reads back as empty text, which ReadNetworkEntries drops.
  for (int i = 0; i < std::min(count, CDefaultAttributes::kMaxNetworkEntries); ++i) {
    char key[64];
    std::snprintf(key, sizeof key, kNetworkEntryKey, i);
    WriteText(profile, kRunSection, key, entries[i]);
  }
}

// "a.b.c.d": each part a decimal number; parts that are missing give 0.
void ParseDottedAddress(LPCSTR text, BYTE address[4]) {
  // ParseInt stops at the dot, so each part can be read in place without cutting the text. "10.5"
  // gives 10, 5, 0, 0: once no further dot is found, `part` stays null and the remaining bytes
  // become 0.
  const char* part = text;
  for (int i = 0; i < 4; ++i) {
    address[i] = part ? static_cast<BYTE>(ParseInt(part)) : 0;
    if (part) part = std::strchr(part, '.');
    if (part) ++part;
  }
}

// -1 when the first pair is lower, 1 when higher, 0 when equal.
int ComparePairs(WORD firstA, WORD secondA, WORD firstB, WORD secondB) {
  // The second number decides only when the first ones are equal: 2 and 0 rank above 1 and 900.
  if (firstA != firstB) return firstA < firstB ? -1 : 1;
  if (secondA != secondB) return secondA < secondB ? -1 : 1;
  return 0;
}

}  // namespace

// The object is made at the first call. The stored settings come in with Init, which has to run
// before the members are relied on.
CDefaultAttributes& CDefaultAttributes::GetInstance() {
  static CDefaultAttributes instance;
  return instance;
}

CDefaultAttributes::CDefaultAttributes() = default;

CDefaultAttributes::~CDefaultAttributes() = default;

// The reference is good until a later call finds the folder moved, since that call replaces the
// object. Callers here ask for it anew at each use instead of keeping it.
CInitSetting& CDefaultAttributes::Profile() {
  // Opened once; opened again only when the profile folder has moved (tests and the exported
  // programs move it).
  LPCSTR path = GetApplicationProfilePath();
  // The pointer and the path are tested before strcmp, which must not be given null.
  const bool moved = !m_pProfile || !m_pProfile->GetPath() || std::strcmp(m_pProfile->GetPath(), path) != 0;
  if (moved) m_pProfile = std::make_unique<CInitSetting>(path);
  return *m_pProfile;
}

// Opens the profile afresh even if one is open already. The language should be settled before
// this, because LoadDefaults picks the font defaults by it.
void CDefaultAttributes::Init() {
  m_pProfile = std::make_unique<CInitSetting>(GetApplicationProfilePath());
  LoadDefaults();
  LoadFirmwareOptions();
}

// The language chooses only the fallback font and size; a stored font wins over it.
void CDefaultAttributes::LoadDefaults() {
  const bool chinese = CLanguage::GetInstance().IsChinese() != 0;
  ReadText(Profile(), kDefaultsSection, kFontNameKey, chinese ? kChineseFontName : kEnglishFontName, m_strFontName);
  // AdaptFontToLanguage recognises an untouched font by kChineseFontSize and kEnglishFontSize, so
  // these two texts need to agree with those constants.
  m_nFontSize = ReadInt(Profile(), kDefaultsSection, kFontSizeKey, chinese ? "16" : "14");
  m_bBold = ReadInt(Profile(), kDefaultsSection, kBoldKey, "0");
  m_bItalic = ReadInt(Profile(), kDefaultsSection, kItalicKey, "0");
  m_bUnderline = ReadInt(Profile(), kDefaultsSection, kUnderlineKey, "0");
  m_nDataAddress = ReadInt(Profile(), kDefaultsSection, kDataAddressKey, "134479872");
  m_nPLCStation = ReadInt(Profile(), kDefaultsSection, kPLCStationKey, "10");
  m_nCOMPort = ReadInt(Profile(), kDefaultsSection, kCOMPortKey, "0");
  // Quality and minutes go through their setters, so that an out-of-range number in the profile is
  // clamped on the way in.
  SetImageQuality(ReadInt(Profile(), kDefaultsSection, kImageQualityKey, "90"));
  SetAutoSaveMinutes(ReadInt(Profile(), kDefaultsSection, kAutoSaveMinutesKey, "5"));
  m_bBackupEnabled = ReadInt(Profile(), kDefaultsSection, kBackupEnabledKey, "1");
  m_nBackupTime = ReadInt(Profile(), kDefaultsSection, kBackupTimeKey, "5");
  m_nBackupCount = ReadInt(Profile(), kDefaultsSection, kBackupCountKey, "10");
}

// Brings the stored number down to 0 or 1: 1 and above mean on, 0 and below mean off. A profile
// without the key gives on.
int CDefaultAttributes::LoadFirmwareOptions() {
  m_bFirmwareAutoUpdate = ReadInt(Profile(), kFirmwareSection, kAutoUpdateKey, "1") >= 1 ? 1 : 0;
  return m_bFirmwareAutoUpdate;
}

// Writes the members as they stand. Image quality is left out: a changed quality reaches the
// profile only through SaveImageQuality.
void CDefaultAttributes::SaveDefaults() {
  WriteText(Profile(), kDefaultsSection, kFontNameKey, m_strFontName);
  WriteInt(Profile(), kDefaultsSection, kFontSizeKey, m_nFontSize);
  WriteInt(Profile(), kDefaultsSection, kBoldKey, m_bBold);
  WriteInt(Profile(), kDefaultsSection, kItalicKey, m_bItalic);
  WriteInt(Profile(), kDefaultsSection, kUnderlineKey, m_bUnderline);
  WriteInt(Profile(), kDefaultsSection, kDataAddressKey, m_nDataAddress);
  WriteInt(Profile(), kDefaultsSection, kPLCStationKey, m_nPLCStation);
  WriteInt(Profile(), kDefaultsSection, kCOMPortKey, m_nCOMPort);
  WriteInt(Profile(), kDefaultsSection, kAutoSaveMinutesKey, m_nAutoSaveMinutes);
  WriteInt(Profile(), kDefaultsSection, kBackupEnabledKey, m_bBackupEnabled);
  WriteInt(Profile(), kDefaultsSection, kBackupTimeKey, m_nBackupTime);
  WriteInt(Profile(), kDefaultsSection, kBackupCountKey, m_nBackupCount);
}

void CDefaultAttributes::SaveImageQuality() {
  WriteInt(Profile(), kDefaultsSection, kImageQualityKey, m_byImageQuality);
}

// Stored at once, with no separate save call. The flag is kept as given, and LoadFirmwareOptions
// makes it 0 or 1 at the next load.
void CDefaultAttributes::SetFirmwareAutoUpdate(int flag) {
  m_bFirmwareAutoUpdate = flag;
  WriteInt(Profile(), kFirmwareSection, kAutoUpdateKey, flag);
}

void CDefaultAttributes::SetImageQuality(int quality) {
  // Clamped before narrowing to BYTE; the other way round, 300 would first turn into 44.
  m_byImageQuality = static_cast<BYTE>(std::clamp(quality, kMinImageQuality, kMaxImageQuality));
}

// Negative values become 0, which is itself allowed. The change stays in memory until
// SaveDefaults.
void CDefaultAttributes::SetAutoSaveMinutes(int minutes) {
  m_nAutoSaveMinutes = std::clamp(minutes, 0, kMaxAutoSaveMinutes);
}

void CDefaultAttributes::GetAutoBackup(int& enabled, int& time, int& count) const {
  enabled = m_bBackupEnabled;
  time = m_nBackupTime;
  count = m_nBackupCount;
}

// Changes memory only; SaveDefaults has to follow for the values to last. They are taken without a
// range check.
void CDefaultAttributes::SetAutoBackup(int enabled, int time, int count) {
  m_bBackupEnabled = enabled;
  m_nBackupTime = time;
  m_nBackupCount = count;
}

// Gives two answers from one number. With 255, also the default for a missing key, `followSystem`
// is 1 and the result 0; with 1 they are 0 and 1; with 0 both are 0. The caller therefore has to
// look at `followSystem` to tell the first case from the last.
int CDefaultAttributes::GetLanguageSetting(int& followSystem) {
  const int number = ReadInt(Profile(), kLanguageSection, kLanguageKey, "255");
  followSystem = number > 254 ? 1 : 0;
  return number == 1 ? 1 : 0;
}

// A value above 254 is read back by GetLanguageSetting as following the system.
void CDefaultAttributes::SaveLanguage(int value) { WriteInt(Profile(), kLanguageSection, kLanguageKey, value); }

// Swaps the font for the current language's default, but only while both name and size are still
// the other language's defaults. If the user changed either one, both stay. The new font is not
// written to the profile here.
void CDefaultAttributes::AdaptFontToLanguage() {
  const bool chinese = CLanguage::GetInstance().IsChinese() != 0;
  LPCSTR otherName = chinese ? kEnglishFontName : kChineseFontName;
  const int otherSize = chinese ? kEnglishFontSize : kChineseFontSize;
  if (m_strFontName != otherName || m_nFontSize != otherSize) return;
  m_strFontName = chinese ? kChineseFontName : kEnglishFontName;
  m_nFontSize = chinese ? kChineseFontSize : kEnglishFontSize;
}

// Has to run before a new round of RaiseRequiredFirmware calls, since raising cannot lower what an
// earlier round left.
void CDefaultAttributes::ResetRequiredFirmware() {
  m_wRequiredFirmware[0] = kBaseFirmwareFirst;
  m_wRequiredFirmware[1] = kBaseFirmwareSecond;
}

// Keeps the highest pair offered, so the order of the calls does not matter: after 3 and 5, a call
// with 3 and 2 changes nothing.
void CDefaultAttributes::RaiseRequiredFirmware(WORD first, WORD second) {
  if (ComparePairs(first, second, m_wRequiredFirmware[0], m_wRequiredFirmware[1]) <= 0) return;
  m_wRequiredFirmware[0] = first;
  m_wRequiredFirmware[1] = second;
}

void CDefaultAttributes::GetRequiredFirmware(WORD& first, WORD& second) const {
  first = m_wRequiredFirmware[0];
  second = m_wRequiredFirmware[1];
}

// A version equal to the required one is not below it and gives 0.
int CDefaultAttributes::IsBelowRequiredFirmware(WORD first, WORD second) const {
  return ComparePairs(first, second, m_wRequiredFirmware[0], m_wRequiredFirmware[1]) < 0 ? 1 : 0;
}

void CDefaultAttributes::GetDefaultLoginName(CString& name) {
  ReadText(Profile(), kDefaultsSection, kLoginNameKey, "", name);
}

void CDefaultAttributes::SaveDefaultLoginName(LPCSTR name) {
  WriteText(Profile(), kDefaultsSection, kLoginNameKey, name);
}

// This line's table has no port key, so the port name in `serial` is neither read nor, in the save
// below, written.
void CDefaultAttributes::GetCloudSerialParams(CSerialAttri& serial) { ReadSerial(Profile(), kCloudSerialKeys, serial); }

void CDefaultAttributes::SaveCloudSerialParams(CSerialAttri& serial) {
  WriteSerial(Profile(), kCloudSerialKeys, serial);
}

void CDefaultAttributes::GetAutoPrintSerialParams(CSerialAttri& serial) {
  ReadSerial(Profile(), kAutoPrintSerialKeys, serial);
}

void CDefaultAttributes::SaveAutoPrintSerialParams(CSerialAttri& serial) {
  WriteSerial(Profile(), kAutoPrintSerialKeys, serial);
}

void CDefaultAttributes::GetAutoSaveOptions(int& on, CString& folder) {
  on = ReadInt(Profile(), kRunSection, kAutoSaveUseKey, "0");
  ReadText(Profile(), kRunSection, kAutoSavePathKey, "", folder);
}

void CDefaultAttributes::SaveAutoSaveOptions(int on, LPCSTR folder) {
  WriteInt(Profile(), kRunSection, kAutoSaveUseKey, on);
  WriteText(Profile(), kRunSection, kAutoSavePathKey, folder);
}

// With nothing stored, full screen is off and the settings button is shown.
void CDefaultAttributes::GetRunDisplayOptions(int& fullScreen, int& settingsButton) {
  fullScreen = ReadInt(Profile(), kRunSection, kFullScreenKey, "0");
  settingsButton = ReadInt(Profile(), kRunSection, kSettingsButtonKey, "1");
}

void CDefaultAttributes::SaveRunDisplayOptions(int fullScreen, int settingsButton) {
  WriteInt(Profile(), kRunSection, kFullScreenKey, fullScreen);
  WriteInt(Profile(), kRunSection, kSettingsButtonKey, settingsButton);
}

// Fills each output from the profile, or from a default when the key is missing. `entries` is
// emptied first. The address is stored as dotted text and split into its four bytes.
void CDefaultAttributes::GetRunParams(int& mode, CSerialAttri& serial, int& station, int& networkChoice,
                                      CStringArray& entries, BYTE address[4], WORD& port) {
  mode = ReadInt(Profile(), kRunSection, kRunModeKey, "0");
  station = ReadInt(Profile(), kRunSection, kRunStationKey, "0");
  ReadSerial(Profile(), kRunSerialKeys, serial);
  networkChoice = ReadInt(Profile(), kRunSection, kNetworkChoiceKey, "1");
  ReadNetworkEntries(Profile(), entries);
  CString dotted;
  ReadText(Profile(), kRunSection, kTcpAddressKey, "127.0.0.1", dotted);
  ParseDottedAddress(dotted, address);
  port = static_cast<WORD>(ReadInt(Profile(), kRunSection, kTcpPortKey, "502"));
}

// Writes under the same keys that GetRunParams reads, so the two have to change together. Beyond a
// fixed number, network entries are only counted.
void CDefaultAttributes::SaveRunParams(int mode, CSerialAttri& serial, int station, int networkChoice,
                                       const CStringArray& entries, const BYTE address[4], WORD port) {
  WriteInt(Profile(), kRunSection, kRunModeKey, mode);
  WriteInt(Profile(), kRunSection, kRunStationKey, station);
  WriteSerial(Profile(), kRunSerialKeys, serial);
  WriteInt(Profile(), kRunSection, kNetworkChoiceKey, networkChoice);
  WriteNetworkEntries(Profile(), entries);
  CString dotted;
  // The dotted form is what ParseDottedAddress takes apart again.
  dotted.Format("%d.%d.%d.%d", address[0], address[1], address[2], address[3]);
  WriteText(Profile(), kRunSection, kTcpAddressKey, dotted);
  WriteInt(Profile(), kRunSection, kTcpPortKey, port);
}

// With the custom switch off, the built-in host and port are returned with `secure` set to 1, and
// stored custom values are ignored but stay in the profile. With it on, each missing key falls
// back to its own default.
void CDefaultAttributes::GetCloudDomain(int& custom, CString& host, WORD& port, WORD& secure) {
  custom = ReadInt(Profile(), kCloudSection, kCustomDomainKey, "0") >= 1 ? 1 : 0;
  if (!custom) {
    host = kBuiltInCloudHost;
    port = kBuiltInCloudPort;
    secure = 1;
    return;
  }
  ReadText(Profile(), kCloudSection, kDomainKey, kBuiltInCloudHost, host);
  port = static_cast<WORD>(ReadInt(Profile(), kCloudSection, kDomainPortKey, "443"));
  secure = static_cast<WORD>(ReadInt(Profile(), kCloudSection, kDomainSecureKey, "1"));
}

// Verification is on unless the profile holds 0 or text that reads as 0. It is read whatever the
// custom domain switch says.
void CDefaultAttributes::GetCloudVerification(int& verify, CString& caFile) {
  verify = ReadInt(Profile(), kCloudSection, kDomainVerifyKey, "1") != 0 ? 1 : 0;
  ReadText(Profile(), kCloudSection, kDomainCaFileKey, "", caFile);
}

void CDefaultAttributes::GetRelayBroker(CString& host, WORD& port) {
  ReadText(Profile(), kRelaySection, kRelayHostKey, kBuiltInRelayHost, host);
  const int stored = ReadInt(Profile(), kRelaySection, kRelayPortKey, "1883");
  // The range is tested on the full int, before narrowing: 70000 would otherwise turn into port
  // 4464. Such a number, 0 or unreadable text gives the built-in port.
  port = stored > 0 && stored <= 65535 ? static_cast<WORD>(stored) : kBuiltInRelayPort;
}

// Host, port and security are written even when `custom` is 0, so they are there again when the
// switch is turned on later.
void CDefaultAttributes::SaveCloudDomain(int custom, LPCSTR host, WORD port, WORD secure) {
  WriteInt(Profile(), kCloudSection, kCustomDomainKey, custom);
  WriteText(Profile(), kCloudSection, kDomainKey, host);
  WriteInt(Profile(), kCloudSection, kDomainPortKey, port);
  WriteInt(Profile(), kCloudSection, kDomainSecureKey, secure);
}
