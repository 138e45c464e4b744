// The editor's settings that outlive a project, kept in the profile file: the font and data
// defaults that new controls take, picture quality, automatic saving and backup, the firmware
// update option, the UI language choice, and the remembered settings of the simulation, the
// printer and the cloud link. Two values live only while the editor runs: the panel firmware
// the compiled project requires, and whether control addresses are drawn on the page.
//
// The fields are read once at start-up (Init); the remembered settings are read from and
// written to the profile on every call. Missing or malformed numbers take their defaults;
// only the image quality and the auto-save interval are clamped.
#pragma once

#include <memory>

#include "platform/win/Collections.h"
#include "platform/win/String.h"
#include "platform/win/WinTypes.h"

class CInitSetting;
namespace COM_HARDWARE_ATTRIBUTES_EX {
class CHADEXSerialAttri;
}

class CDefaultAttributes {
 public:
  using CSerialAttri = COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri;

  static constexpr int kMinImageQuality = 60;
  static constexpr int kMaxImageQuality = 100;
  static constexpr int kMaxAutoSaveMinutes = 30;
  static constexpr WORD kBaseFirmwareFirst = 213;
  static constexpr WORD kBaseFirmwareSecond = 3;
  // At most this many remembered network link entries are written.
  static constexpr int kMaxNetworkEntries = 10;
  static constexpr char kEnglishFontName[] = "Arial";
  // The Chinese system font (SimSun) in the GBK code page.
  static constexpr char kChineseFontName[] = "\xCB\xCE\xCC\xE5";
  static constexpr int kEnglishFontSize = 14;
  static constexpr int kChineseFontSize = 16;
  static constexpr char kBuiltInCloudHost[] = "cloud.tavolex.com";
  static constexpr WORD kBuiltInCloudPort = 443;
  static constexpr char kBuiltInRelayHost[] = "relay.tavolex.com";
  static constexpr WORD kBuiltInRelayPort = 1883;

  static CDefaultAttributes& GetInstance();

  CDefaultAttributes();
  CDefaultAttributes(const CDefaultAttributes&) = delete;
  CDefaultAttributes& operator=(const CDefaultAttributes&) = delete;
  virtual ~CDefaultAttributes();

  // Start-up, right after the profile file is set up: opens it and reads the fields.
  void Init();
  void LoadDefaults();
  int LoadFirmwareOptions();
  // Every field but the image quality, which has its own save.
  void SaveDefaults();
  void SaveImageQuality();
  void SetFirmwareAutoUpdate(int flag);
  int IsFirmwareAutoUpdate() const { return m_bFirmwareAutoUpdate; }

  LPCSTR GetFontName() const { return m_strFontName; }
  void SetFontName(LPCSTR name) { m_strFontName = name ? name : ""; }
  int GetFontSize() const { return m_nFontSize; }
  void SetFontSize(int size) { m_nFontSize = size; }
  int IsBold() const { return m_bBold; }
  int IsItalic() const { return m_bItalic; }
  int IsUnderline() const { return m_bUnderline; }
  int GetDataAddress() const { return m_nDataAddress; }
  int GetPLCStation() const { return m_nPLCStation; }
  void SetPLCStation(int station) { m_nPLCStation = station; }
  int GetCOMPort() const { return m_nCOMPort; }
  void SetCOMPort(int port) { m_nCOMPort = port; }
  BYTE GetImageQuality() const { return m_byImageQuality; }
  void SetImageQuality(int quality);
  int GetAutoSaveMinutes() const { return m_nAutoSaveMinutes; }
  void SetAutoSaveMinutes(int minutes);
  void GetAutoBackup(int& enabled, int& time, int& count) const;
  void SetAutoBackup(int enabled, int time, int count);
  int IsDisplayAddress() const { return m_bDisplayAddress; }
  void SetDisplayAddress(int flag) { m_bDisplayAddress = flag; }

  // The stored UI language: returns 1 for Chinese; otherwise 0, with `followSystem` set to 1
  // when the choice is left to the system (no value, or a value above 254).
  int GetLanguageSetting(int& followSystem);
  // Stores the UI language for the next start: 1 Chinese, 0 English.
  void SaveLanguage(int value);
  // After the language is applied: a font still at the other language's default takes this
  // language's default; a font the user chose stays.
  void AdaptFontToLanguage();

  void ResetRequiredFirmware();
  void RaiseRequiredFirmware(WORD first, WORD second);
  void GetRequiredFirmware(WORD& first, WORD& second) const;
  int IsBelowRequiredFirmware(WORD first, WORD second) const;

  // Only the login name is remembered; passwords are never written to the profile.
  void GetDefaultLoginName(CString& name);
  void SaveDefaultLoginName(LPCSTR name);
  // Baud rate, data bits, parity and stop bits; the port name is not stored.
  void GetCloudSerialParams(CSerialAttri& serial);
  void SaveCloudSerialParams(CSerialAttri& serial);
  void GetAutoPrintSerialParams(CSerialAttri& serial);
  void SaveAutoPrintSerialParams(CSerialAttri& serial);
  void GetAutoSaveOptions(int& on, CString& folder);
  void SaveAutoSaveOptions(int on, LPCSTR folder);
  void GetRunDisplayOptions(int& fullScreen, int& settingsButton);
  void SaveRunDisplayOptions(int fullScreen, int settingsButton);
  // The simulation's PLC link: mode, serial line, station, network choice, the remembered
  // network entries, and the Modbus/TCP peer.
  void GetRunParams(int& mode, CSerialAttri& serial, int& station, int& networkChoice, CStringArray& entries,
                    BYTE address[4], WORD& port);
  void SaveRunParams(int mode, CSerialAttri& serial, int station, int networkChoice, const CStringArray& entries,
                     const BYTE address[4], WORD port);
  // Without a custom server the built-in one, whatever the other keys hold.
  void GetCloudDomain(int& custom, CString& host, WORD& port, WORD& secure);
  void SaveCloudDomain(int custom, LPCSTR host, WORD port, WORD secure);
  // Whether the cloud service's certificate is checked (1 unless the profile says 0), and a
  // CA file whose authorities are trusted beside the system's (empty for none).
  void GetCloudVerification(int& verify, CString& caFile);
  // The cloud relay's MQTT broker.
  void GetRelayBroker(CString& host, WORD& port);

 private:
  // The profile object on the application's profile file, made on first use.
  CInitSetting& Profile();

  std::unique_ptr<CInitSetting> m_pProfile;
  CString m_strFontName;
  int m_nFontSize = 0;
  int m_bBold = 0;
  int m_bItalic = 0;
  int m_bUnderline = 0;
  int m_nDataAddress = 0;
  int m_nPLCStation = 0;
  int m_nCOMPort = 0;
  BYTE m_byImageQuality = 90;
  int m_nAutoSaveMinutes = 5;
  int m_bBackupEnabled = 1;
  int m_nBackupTime = 5;
  int m_nBackupCount = 10;
  int m_bFirmwareAutoUpdate = 1;
  WORD m_wRequiredFirmware[2] = {kBaseFirmwareFirst, kBaseFirmwareSecond};
  int m_bDisplayAddress = 0;
};
