// The root of one open project: the panel device, the screens, the cloud cover page with its
// own device and screens, the data-feature managers and the project's own small sections.
// It reads and writes the project file from and to one memory block, runs the project-wide
// check, and is the way every other part reaches the device, the screens and the managers.
//
// File: a 50-byte header (key text, version double, company text), the device record, the
// screens-list record, 22 project bytes (u16 reserved word, u32 auto-save flag, 16 reserved
// bytes), then the optional sections in a fixed order, each found by its own tag.
#pragma once

#include <memory>

#include "foundation/common/MNEXList.h"
#include "foundation/interfaces/ICompile.h"
#include "foundation/interfaces/ISerialize.h"
#include "platform/win/String.h"

class CAlarmDataMG;
class CAutoPrintMG;
class CCompileError;
class CCustomPrintMG;
class CDataLinkMG;
class CDeviceBase;
class CFormulaDataMG;
class CHistoryDataMG;
class CHistoryTitleExtraMG;
class CPLCBase;
class CPrjSaveNodesMG;
class CScreenBase;
class CScreensList;
class CSoftElementAnnotationMG;
class CStartupDisplayMG;
class CSystemFontsMG;
struct tagCommAddressRecord;
struct tagCompileErrorEntry;
class CControlBase;
namespace COM_HARDWARE_ATTRIBUTES_EX {
class CHADEXSerialAttri;
}

class CProject : public COM_INTERFACE_EX::ISerialize, public COM_INTERFACE_EX::ICompile {
 public:
  static constexpr UINT kHeaderSize = 50;
  static constexpr UINT kProjectFieldsSize = 22;
  static constexpr UINT kKeyTextId = 4500;
  static constexpr UINT kCompanyTextId = 4501;
  static constexpr UINT kCloudCoverNameId = 3631;
  static constexpr int kCloudCoverDeviceType = 3010;
  static constexpr int kCloudCoverProtocolId = 1000;
  static constexpr int kErrorFocusWords = 4;

  // Where a load stopped: the offset it reached and the part it was reading there (or, when
  // the whole file was read, the last part read). `complete` is 1 when every byte was read.
  struct tagLoadReport {
    int complete = 0;
    UINT offset = 0;
    LPCSTR part = "header";
  };

  CProject();
  ~CProject() override;
  CProject(const CProject&) = delete;
  CProject& operator=(const CProject&) = delete;

  // Bytes used; -1 for a foreign header, a device type the catalogue does not make, or a file
  // that ends or is damaged before its first screen is whole. A file that stops inside a later
  // screen or the project fields gives its whole screens (the bytes up to the last of them) and
  // the defaults for the rest. GetLoadReport says where it stopped.
  int Load(const BYTE* data, UINT length) override;
  // Bytes written; the size needed without a buffer.
  int Save(BYTE* out, UINT capacity) override;
  int CheckHeader(const BYTE* header, int length);
  const tagLoadReport& GetLoadReport() const { return m_loadReport; }
  int CheckAll(CCompileError* errors);
  // The optional sections in file order, with the names the load report uses.
  int SectionCount() const;
  COM_INTERFACE_EX::ISerialize* SectionAt(int index) const;
  static LPCSTR SectionName(int index);
  int UsesSeveralStations();

  // The download package through the device's compile backend: its size and a new[] buffer
  // for the caller; 0, no buffer and the reason in `error` when it fails.
  int Compile(BYTE*& package, CString& error);
  // The whole image of a first-generation panel (device type 100), which the project lays
  // out itself: without a buffer the size needed; else the bytes written, 0 when the buffer
  // is smaller than that.
  int CompileFirstGeneration(BYTE* buffer, UINT size);
  // What a compile leaves for the download: the package nodes and the compiled pictures.
  void ClearCompileCaches();
  DWORD GetMaxPackageSize() const;
  // Whether the panel stores data-saving records, how many, and for how many days.
  void GetStorageEstimate(int& available, DWORD& records, double& days) const;
  void RenewHistoryId();

  CDeviceBase* GetDevice() const { return m_pDevice.get(); }
  int GetDeviceType() const;
  void GetDeviceName(CString& text) const;
  void GetDeviceText(int port, CString& text) const;
  int GetSystemParameter(int index) const;
  void SetSystemParameter(int index, int value);
  CPLCBase* GetPortPLC(int port) const;
  COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri* GetPortSerialSettings(int port) const;
  // The device's page, brightness and clock control-register records (0..2).
  tagCommAddressRecord* GetPortRecord(int port) const;
  int GetPortCount() const;
  void SetPortCount(int count);
  void GetKeyTableInfo3(tagCommAddressRecord* out) const;
  void GetKeyTableInfo4(tagCommAddressRecord* out) const;
  void GetKeyTableInfo5(tagCommAddressRecord* out) const;
  void GetKeyTableInfo6(tagCommAddressRecord* out) const;
  void SetKeyTableInfo3(const tagCommAddressRecord* record);
  void SetKeyTableInfo4(const tagCommAddressRecord* record);
  void SetKeyTableInfo5(const tagCommAddressRecord* record);
  void SetKeyTableInfo6(const tagCommAddressRecord* record);
  int ReplaceDevice(int type);
  // The device object itself, made by the caller; a null device changes nothing.
  void InstallDevice(std::unique_ptr<CDeviceBase> device);
  int ReplaceDeviceByName(LPCSTR name);
  void AttachDevice();

  CScreensList* GetScreensList() const { return m_pScreens.get(); }
  int GetScreenCount() const;
  int GetCurrentScreenIndex() const;
  CString GetCurrentPageName() const;
  CScreenBase* GetActiveScreen() const;
  void SetActiveScreen(CScreenBase* screen);
  CScreenBase* AddScreen();
  CScreenBase* DuplicateScreen(CScreenBase* screen);
  void DeleteCurrentScreen();
  CScreenBase* NextUnopenedScreen();
  double GetZoomRate() const;
  void SetZoomRateAll(double rate);
  int GetTotalControlCount() const;
  int IsHistoryItemReferenced(int id) const;
  void RemoveHistoryItemReferences(int id);
  // After the data-saving interval changed: every screen's controls follow it.
  void RefreshHistoryControls();
  void RemapFonts();

  int HasCloudCover() const { return m_pCloudCoverScreens ? 1 : 0; }
  CScreenBase* GetCloudCoverScreen();
  void RemoveCloudCover();
  CDeviceBase* GetCloudCoverDevice() const { return m_pCloudCoverDevice.get(); }

  CAlarmDataMG* GetAlarmDataMG() const { return m_pAlarms.get(); }
  CHistoryDataMG* GetHistoryDataMG() const { return m_pHistory.get(); }
  CFormulaDataMG* GetFormulaDataMG() const { return m_pRecipes.get(); }
  CSystemFontsMG* GetSystemFontsMG() const { return m_pSystemFonts.get(); }
  CStartupDisplayMG* GetStartupDisplayMG() const { return m_pStartup.get(); }
  CAutoPrintMG* GetAutoPrintMG() const { return m_pAutoPrint.get(); }
  CCustomPrintMG* GetCustomPrintMG() const { return m_pCustomPrint.get(); }
  CDataLinkMG* GetDataLinkMG() const { return m_pDataLinks.get(); }
  CHistoryTitleExtraMG* GetHistoryTitleExtraMG() const { return m_pHistoryTitles.get(); }
  CPrjSaveNodesMG* GetSaveNodesMG() const { return m_pSaveNodes.get(); }
  CSoftElementAnnotationMG* GetAnnotationMG() const { return m_pAnnotations.get(); }

  int IsAutoSavePending() const { return static_cast<int>(m_dwAutoSavePending); }
  void SetAutoSavePending(int flag) { m_dwAutoSavePending = static_cast<DWORD>(flag); }
  int IsJustLoaded() const { return static_cast<int>(m_dwJustLoaded); }
  void SetJustLoaded(int flag) { m_dwJustLoaded = static_cast<DWORD>(flag); }
  DWORD* GetErrorFocus() { return m_errorFocus; }
  void SetErrorFocus(const DWORD* record);
  // The entry the user chose in the compile error list: its code and value in words 2 and 3,
  // its screen and control kept beside them for the document's action.
  void SetErrorFocus(const tagCompileErrorEntry& entry);
  CScreenBase* GetErrorFocusScreen() const { return m_pErrorScreen; }
  CControlBase* GetErrorFocusControl() const { return m_pErrorControl; }
  void ClearErrorFocus();

 private:
  // 1 read, -1 refused, 0 stopped inside the screens with the whole ones kept (`position`
  // after the last of them).
  int LoadFixedParts(const BYTE* data, UINT length, std::size_t& position);
  void LoadSections(const BYTE* data, UINT length, std::size_t& position);
  int Refuse(UINT offset, LPCSTR part);
  void WriteHeader(BYTE* header) const;
  void WriteProjectFields(BYTE* out) const;
  // Texts that only sections after the string table hold are marked before it is written.
  void MarkTextsOfLaterSections();
  std::size_t SaveSections(BYTE* out, UINT capacity, std::size_t position);

  WORD m_wReserved = 0xFFFF;
  BYTE m_reserved[16] = {};
  std::unique_ptr<CDeviceBase> m_pDevice;
  std::unique_ptr<CScreensList> m_pScreens;
  std::unique_ptr<CDeviceBase> m_pCloudCoverDevice;
  std::unique_ptr<CScreensList> m_pCloudCoverScreens;
  CScreenBase* m_pActiveScreen = nullptr;
  DWORD m_dwAutoSavePending = 1;
  COMMON_EX::CMNEXList<CScreenBase> m_openedScreens;
  DWORD m_dwJustLoaded = 0;
  std::unique_ptr<CAlarmDataMG> m_pAlarms;
  std::unique_ptr<CHistoryDataMG> m_pHistory;
  std::unique_ptr<CFormulaDataMG> m_pRecipes;
  std::unique_ptr<CSystemFontsMG> m_pSystemFonts;
  std::unique_ptr<CStartupDisplayMG> m_pStartup;
  std::unique_ptr<CAutoPrintMG> m_pAutoPrint;
  std::unique_ptr<CCustomPrintMG> m_pCustomPrint;
  std::unique_ptr<CDataLinkMG> m_pDataLinks;
  std::unique_ptr<CHistoryTitleExtraMG> m_pHistoryTitles;
  std::unique_ptr<CPrjSaveNodesMG> m_pSaveNodes;
  std::unique_ptr<CSoftElementAnnotationMG> m_pAnnotations;
  DWORD m_errorFocus[kErrorFocusWords] = {};
  CScreenBase* m_pErrorScreen = nullptr;
  CControlBase* m_pErrorControl = nullptr;
  tagLoadReport m_loadReport;
};
