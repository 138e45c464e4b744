// One panel model inside a project: its identity and screen, up to five communication ports
// each with one PLC address model, the three system control registers, 256 system
// parameters and the model's key table. The compile and download operations are virtual:
// the base answers "nothing to do", the 2020 generation builds the download package.
#pragma once

#include <memory>

#include "devices/CommAddressRecord.h"
#include "foundation/interfaces/ICompile.h"
#include "foundation/interfaces/ISerialize.h"
#include "platform/win/WinTypes.h"

class CPLCBase;
class CProject;
class CInitSetting;
class CCompileError;
class CScreensList;
class CScreenBase;
class CControlBase;
class CCompileAutoGroupList;
class CDeviceCommLogic;
class CString;
namespace COM_HARDWARE_ATTRIBUTES_EX {
class CHADEXSerialAttri;
}

// One key of the model's key table (24 bytes in the device record).
struct tagKeyTableEntry {
  static constexpr int kNameSize = 20;
  INT code = 0;
  char name[kNameSize] = {};
};

class CDeviceBase : public COM_INTERFACE_EX::ISerialize, public COM_INTERFACE_EX::ICompile {
 public:
  static constexpr int kMaxPorts = 5;
  static constexpr int kMaxSystemRegisters = 3;
  static constexpr int kSysParamCount = 256;
  static constexpr UINT kSysParamBytes = kSysParamCount * 2;
  static constexpr UINT kKeyEntrySize = 24;
  static constexpr UINT kHeaderSize = 12;
  static constexpr DWORD kDefaultMaxPackageSize = 0x800000;

  // System register kinds, in the order of the project settings.
  enum RegisterKind {
    kPageControl = 0,
    kBrightControl = 1,
    kRtcControl = 2,
    kTouchControl = 3,
    kPermissionControl = 4,
    kScreenSaverControl = 5,
    kDynamicPassword = 6,
  };
  // First of the six parameters (enable, port, station, type, index, protocol id) of the
  // registers kept in the parameters.
  static constexpr int kTouchControlParam = 64;
  static constexpr int kPermissionControlParam = 70;
  static constexpr int kScreenSaverControlParam = 96;
  static constexpr int kDynamicPasswordParam = 102;
  static constexpr int kDefaultComParam = 16;
  static constexpr int kDefaultStationParam = 17;
  static constexpr int kEditUITypeParam = 18;
  static constexpr int kFirstPasswordParam = 32;
  static constexpr int kPasswordCount = 6;
  static constexpr int kFirstUSBPasswordParam = 160;
  static constexpr int kUSBPasswordLength = 16;

  CDeviceBase();
  CDeviceBase(const CDeviceBase&) = delete;
  CDeviceBase& operator=(const CDeviceBase&) = delete;
  ~CDeviceBase() override;

  // The device record; see the .cpp for the layout and what a refused record leaves alone.
  int Load(const BYTE* data, UINT length) override;
  int Save(BYTE* out, UINT capacity) override;

  // The project the device belongs to: its compile reads the screens, alarms, data saving
  // and recipes there, whichever project the editor shows at the time.
  void SetProject(CProject* project) { m_pProject = project; }
  CProject* GetProject() const { return m_pProject; }

  virtual DWORD GetMaxPackageSize() { return m_dwMaxPackageSize; }
  virtual int GetMaxControlCount(int /*controlType*/) { return 0xFFFF; }
  // 0 on the all-in-one and cloud-cover models: the port choice is fixed and screens take
  // the built-in PLC's station.
  virtual int HasExternalPLC() { return 1; }
  virtual int IsAllInOne() { return 0; }
  virtual int IsCloudCover() { return 0; }
  // The area controls must stay inside; 0 when they may use the whole screen.
  virtual int GetPlacementArea(RECT* /*area*/) { return 0; }
  virtual int GetCoverParameter(int* /*value*/) { return 0; }
  // The frame the cloud-cover page draws around its status picture, and the port its status
  // address is read on.
  virtual int HasStatusFrame() { return 0; }
  virtual int GetStatusFrameRect(RECT* /*frame*/) { return 0; }
  virtual int GetCoverPort() { return 0; }
  // Without a names array: the key count. Else copies min(max, count) keys.
  virtual int GetKeyTable(char (*names)[tagKeyTableEntry::kNameSize], int* codes, int max);
  virtual void Reserved() {}

  // The compile backend (the 2020 generation); the base model compiles nothing.
  virtual int CompileSystemBlock() { return 0; }
  virtual void FinishPackage(BYTE* /*image*/) {}
  virtual int NeedsFontCompile() { return 0; }
  virtual int CompileScreenTable(CScreensList* /*list*/) { return 0; }
  virtual int BeginScreen(CScreenBase* /*screen*/) { return 0; }
  virtual int EndScreen(CScreenBase* /*screen*/) { return 0; }
  virtual int CollectControlComm(CControlBase* /*control*/) { return 0; }
  virtual int CompileScreenComm(CScreenBase* /*screen*/) { return 0; }
  virtual int CompileControl(CControlBase* /*control*/) { return 0; }
  virtual int CompileScreenGroups(CCompileAutoGroupList* /*groups*/) { return 0; }
  virtual int EmitAlarmTable() { return 0; }
  virtual int CompileRecipeTable(int /*flag*/) { return 0; }
  virtual int CompileStartupSection() { return 0; }
  virtual int CompileNoLoadSection() { return 0; }
  virtual int CompileRegisterAreaSection() { return 0; }
  virtual int CompileEditLanguageSection() { return 0; }
  virtual int CompileAutoPrintSection() { return 0; }
  virtual int CompileCustomPrintSection() { return 0; }
  virtual int CompilePasswordJumpSection() { return 0; }
  virtual int CompileEditImageSection() { return 0; }
  virtual int CompileUSBPasswordSection() { return 0; }
  virtual int PrepareDataLinks() { return 0; }
  virtual int CompileDataLinkSection() { return 0; }
  virtual int CompileHistoryTitleSection() { return 0; }
  virtual int EmitHistoryTable() { return 0; }
  virtual void EstimateStorage(DWORD /*storageStart*/, DWORD /*recordSize*/, DWORD* /*count*/) {}
  virtual DWORD GetStorageRecordCount() { return 0; }
  virtual int CompileFonts() { return 0; }
  // 1 and the reason when the last compile could not build a sound package; the project's
  // compile then gives no package.
  virtual int GetCompileFailure(CString& /*text*/) { return 0; }
  // Null: the model has no download logic.
  virtual CDeviceCommLogic* CreateCommLogic(HWND /*notifyWindow*/) { return nullptr; }

  virtual int GetBuiltInPLCPort() { return 0; }
  virtual int GetBuiltInPLCStation() { return 10; }
  virtual int HasBuiltInClockRegisters() { return 0; }
  virtual int GetClockRegisterType() { return 0; }
  virtual int GetClockTimeRegister() { return 8013; }
  virtual int GetClockDateRegister() { return 8016; }
  virtual DWORD GetPixelOrder() { return m_dwPixelOrder; }
  virtual void OnLoaded() {}
  virtual void AfterLoad() {}

  int GetType() const { return static_cast<int>(m_dwType); }
  // The model this device replaced in its project (0 for none): the screens' controls are
  // rescaled from its size while the project takes the new device. Not stored in the file.
  int GetPreviousDeviceType() const { return m_nPreviousDeviceType; }
  void SetPreviousDeviceType(int type) { m_nPreviousDeviceType = type; }
  DWORD GetWidth() const { return m_dwWidth; }
  DWORD GetHeight() const { return m_dwHeight; }
  BOOL IsVertical() const { return m_dwVertical ? TRUE : FALSE; }
  int GetPortCount() const { return m_byPortCount; }
  DWORD GetRegisterIntegerMaxCount() const { return m_dwRegisterIntegerMaxCount; }
  DWORD GetRegisterFloorMaxCount() const { return m_dwRegisterFloorMaxCount; }

  // The catalogue name of the type, at most size - 1 characters.
  void GetName(LPSTR buffer, int size) const;
  CPLCBase* GetPLC(int port) const;
  // Ownership passes to the device; the replaced PLC's protocol id becomes the new one's
  // previous id.
  void SetPLC(int port, std::unique_ptr<CPLCBase> plc);
  void SetPLCPreviousProtocolId(int port, int protocolId);
  int GetProtocolId(int port) const;
  void GetPLCName(int port, LPSTR buffer, int size) const;
  COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri* GetSerialAttri(int port) const;
  void SetSerialAttri(int port, COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri& attri);
  int GetPLCStation(int port) const;
  int GetDefaultRegisterType(int port) const;
  int GetDefaultCoilType(int port) const;
  int IsPLCStationUsed(int port) const;
  int GetRegisterTypes(int port, int* codes, char (*names)[20], int* extraA, int* extraB, int max) const;
  int GetCoilTypes(int port, int* codes, char (*names)[20], int* extraA, int* extraB, int max) const;
  BOOL IsPseudoRegisterType(int port, int type) const;
  BOOL IsPseudoCoilType(int port, int type) const;
  BOOL CheckRegisterAddress(int port, int type, int index, int* isPseudo) const;
  BOOL CheckCoilAddress(int port, int type, int index, int* isPseudo) const;
  // The port PLC's first address of a type from 0 on (0 without a PLC, and for the panel's
  // own registers and coils, which start at 0).
  int FirstRegisterAddress(int port, int type) const;
  int FirstCoilAddress(int port, int type) const;
  // Through the port's PLC, or port 0's when the port has none; 0 when neither has one.
  int GetRegisterDeviceAddress(int port, int type, int index) const;
  int GetCoilDeviceAddress(int port, int type, int index, BOOL asWordBit) const;
  BOOL IsOctalCoilType(int port, int type) const;
  int GetFunctionCode(int port, BOOL isWord, BOOL isRead) const;
  BOOL IsByteAddressing(int port) const;
  BOOL BitToWordAddress(int port, WORD* address) const;
  LPCSTR GetPLCProfileCoilName(int port) const;
  LPCSTR GetPLCProfileCoilValueName(int port) const;

  // Indexes 256 and above are not stored: the getter answers 0 and the setter ignores them.
  WORD GetSysParam(WORD index) const { return index < kSysParamCount ? m_sysParams[index] : 0; }
  void SetSysParam(WORD index, WORD value) {
    if (index < kSysParamCount) m_sysParams[index] = value;
  }
  void GetSysParams(BYTE* out512) const;
  void SetSysParams(const BYTE* in512);

  tagCommAddressRecord* GetSystemRegister(int i);
  int GetSystemRegisterCount() const { return m_bySystemRegisterCount; }
  void SetSystemRegisterCount(int count);
  void GetTouchControlRegister(tagCommAddressRecord* out) const;
  void GetPermissionControlRegister(tagCommAddressRecord* out) const;
  void GetScreenSaverControlRegister(tagCommAddressRecord* out) const;
  void GetDynamicPasswordRegister(tagCommAddressRecord* out) const;
  void SetTouchControlRegister(const tagCommAddressRecord* record);
  void SetPermissionControlRegister(const tagCommAddressRecord* record);
  void SetScreenSaverControlRegister(const tagCommAddressRecord* record);
  void SetDynamicPasswordRegister(const tagCommAddressRecord* record);

  // The codes the USB upgrade file records for this model; 0 for types without codes.
  int GetHardwareCodes(int* hardwareClass, int* boardCode) const;
  // Whether a connected panel's codes fit this model.
  BOOL MatchScreenCode(int hardwareClass, int boardCode) const;
  // Adds one entry per invalid register (100..105) and per shared address (140); 1 when
  // every register is valid.
  int ValidateSystemRegisters(CCompileError* errors);
  // Limits and key table of section "Settings_Device_Item_<type>".
  void LoadProfileLimits(const CInitSetting& profile);

  // Parameters that hold passwords (the six user levels and the USB update password):
  // text output shows them masked.
  static bool IsSecretSysParam(int index);
  // "index=value" per line for every parameter that is not 0; the secrets always, as
  // "index=****".
  void FormatSysParams(CString& out) const;

 protected:
  void SetIdentity(int type, DWORD width, DWORD height, BOOL vertical);
  void SetPixelOrder(DWORD order) { m_dwPixelOrder = order; }
  void SetMaxPackageSize(DWORD size) { m_dwMaxPackageSize = size; }

 private:
  void GetParamRegister(int firstParam, int kind, tagCommAddressRecord* out) const;
  void SetParamRegister(int firstParam, int kind, const tagCommAddressRecord* record);
  // The PLC that answers for a port: its own, or port 0's when it has none.
  CPLCBase* GetAddressingPLC(int port) const;

  DWORD m_dwType = 0;
  DWORD m_dwWidth = 0;
  DWORD m_dwHeight = 0;
  DWORD m_dwVertical = 0;
  DWORD m_dwMaxPackageSize = kDefaultMaxPackageSize;
  std::unique_ptr<CPLCBase> m_pPorts[kMaxPorts];
  BYTE m_byPortCount = 0;
  tagCommAddressRecord m_systemRegisters[kMaxSystemRegisters];
  BYTE m_bySystemRegisterCount = 0;
  WORD m_sysParams[kSysParamCount] = {};
  DWORD m_dwRegisterIntegerMaxCount = 0;
  DWORD m_dwRegisterFloorMaxCount = 0;
  std::unique_ptr<tagKeyTableEntry[]> m_pKeyTable;
  WORD m_wKeyCount = 0;
  DWORD m_dwPixelOrder = 1;
  int m_nPreviousDeviceType = 0;
  CProject* m_pProject = nullptr;
};
