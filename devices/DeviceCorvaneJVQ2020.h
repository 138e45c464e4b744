// The 2020 panel generation (model 2020, 800 x 480) and the base of every later model: its
// default system parameters and passwords, its control limits and its storage estimate, and
// the backend that builds the download package for all of them: the system block, the screen
// table and screen blocks, the control record frame, the screens' read lists, the font
// section and the screens' pictures. The compile members live in devices/compiler/.
#pragma once

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "devices/DeviceBase.h"
#include "devices/compiler/CompileExImageMG.h"
#include "platform/win/String.h"

class CCompileExDataMG;
class CFormulaDataList;
class CRect;
struct tagCurveChannel;
struct tagHistoryCurveData;
class CJVQCommLogic;
struct tagFormulaCompiledVariable;
struct MOULD_COMM_LIST;

class CDeviceCorvaneJVQ2020 : public CDeviceBase {
 public:
  static constexpr int kType = 2020;
  static constexpr int kAlarmBarType = 21;
  static constexpr int kMaxAlarmBars = 32;
  // Files up to this version (x 100) kept other loop times and passwords.
  static constexpr WORD kVersionWithOwnDefaults = 217;

  static constexpr UINT kSystemBlockSize = 272;
  static constexpr UINT kScreenEntrySize = 16;
  static constexpr UINT kScreenHeaderSize = 40;
  static constexpr UINT kAddressRecordSize = 24;
  static constexpr UINT kRecordHeadSize = 12;
  static constexpr UINT kAreaRecordSize = 20;
  static constexpr UINT kExtensionDataSize = 200;
  static constexpr WORD kSystemMagic = 0xAA59;
  static constexpr WORD kScreenMagic = 0x55A6;
  static constexpr WORD kMinCommWords = 8;
  static constexpr UINT kScreenAlignment = 1024;
  static constexpr UINT kPictureAlignment = 32;
  // Extra parts that the history curve compiles itself carry its dynamic scale registers.
  static constexpr int kDynamicScalePart = 23;
  static constexpr UINT kDynamicScaleMaxOffset = 12;
  static constexpr UINT kDynamicScaleMinOffset = 36;
  // The extension data: the screen-saver and dynamic-password areas, then the No-Load and
  // English-edit screen bitmaps with their counts, then the custom text record.
  static constexpr UINT kExtensionAreasOffset = 0;
  static constexpr UINT kNoLoadBitmapOffset = 16;
  static constexpr UINT kEnglishEditBitmapOffset = 48;
  static constexpr UINT kNoLoadCountOffset = 80;
  static constexpr UINT kEnglishEditCountOffset = 82;
  static constexpr UINT kCustomTextOffset = 128;

  // Node types of the package and of a screen block.
  enum NodeType {
    kSystemNode = 1,
    kScreenTableNode = 2,
    kScreenNode = 3,
    kScreenHeaderNode = 4,
    kIndexNode = 5,
    kCommNode = 6,
    kRecordNode = 7,
    kPictureNode = 8,
    kFontTableNode = 9,
    kFontNode = 10,
    kAlarmTableNode = 0x14,
    kHistoryTableNode = 0x1E,
    kRecipeTableNode = 0x28,
    kRecipeListNode = 0x29,
    kRecipeVariablesNode = 0x2A,
    kStartupSectionNode = 0x32,
    kNoLoadSectionNode = 0x33,
    kRegisterAreaSectionNode = 0x34,
    kEditLanguageSectionNode = 0x35,
    kAutoPrintSectionNode = 0x36,
    kCustomPrintSectionNode = 0x37,
    kPasswordJumpSectionNode = 0x38,
    kEditImageSectionNode = 0x39,
    kUSBPasswordSectionNode = 0x3A,
    kDataLinkSectionNode = 0x3B,
    kHistoryTitleSectionNode = 0x3C,
  };

  // System block offsets the panel reads.
  enum SystemOffset : UINT {
    kCrcOffset = 0x02,
    kHeaderSizeOffset = 0x04,
    kVersionOffset = 0x06,
    kTypeOffset = 0x08,
    kVerticalOffset = 0x0A,
    kStartupOffset = 0x0B,
    kPasswordsOffset = 0x0C,
    kAreasOffset = 0x24,
    kExtensionTagOffset = 0x4C,
    kPortsOffset = 0x54,
    kGlobalCommOffset = 0xB4,
    kCommErrorOffset = 0xB5,
    kScreenDisplayOffset = 0xB6,
    kSaverFirstOffset = 0xB7,
    kSaverSecondOffset = 0xB8,
    kLoopTimeOffset = 0xB9,
    kSaverTimeOffset = 0xBA,
    kBrightOffset = 0xBC,
    kDimOffset = 0xBE,
    kDimBrightOffset = 0xBF,
    kPreloadOffset = 0xC0,
    kFontOffset = 0xE0,
    kFontPackedOffset = 0xE4,
    kFontLengthOffset = 0xE8,
    kStartupScreenOffset = 0xEC,
    kScreenCountOffset = 0xEE,
    kScreenTableOffset = 0xF0,
    kExtensionFirstOffset = 0x50,
    kAlarmTableOffset = 0xF4,
    kAlarmLengthOffset = 0xF8,
    kAlarmCrcOffset = 0xFC,
    kHistoryCrcOffset = 0xFE,
    kHistoryTableOffset = 0x100,
    kHistoryLengthOffset = 0x104,
    kRecipeTableOffset = 0x108,
    kRecipeLengthOffset = 0x10C,
    kRecipeCrcOffset = 0x10E,
  };

  // Table layouts the panel reads.
  static constexpr UINT kAlarmHeaderSize = 8;
  static constexpr UINT kAlarmEntrySize = 12;
  static constexpr UINT kHistoryHeaderSize = 20;
  static constexpr UINT kHistoryEntrySize = 32;
  static constexpr UINT kRecipeListHeadSize = 16;
  static constexpr UINT kRecipeVariableSize = 12;
  static constexpr WORD kFirstRecipeRegister = 1000;
  static constexpr WORD kFirstRecipeRow = 640;
  // The data saving storage begins on a sector boundary after the package.
  static constexpr DWORD kStorageSector = 0x40000;
  // Extension sections: the 24-byte head, then the payload; each starts on 32 bytes.
  static constexpr UINT kSectionHeadSize = 24;
  static constexpr WORD kSectionAlignment = 32;

  CDeviceCorvaneJVQ2020();
  ~CDeviceCorvaneJVQ2020() override;

  int GetMaxControlCount(int controlType) override;
  // Fonts are rasterised before the screens.
  int NeedsFontCompile() override { return 1; }
  // Records of recordSize bytes that the panel's storage holds from storageStart on.
  void EstimateStorage(DWORD storageStart, DWORD recordSize, DWORD* count) override;
  DWORD GetStorageRecordCount() override { return m_dwStorageRecordCount; }
  void AfterLoad() override;

  int CompileSystemBlock() override;
  void FinishPackage(BYTE* image) override;
  int CompileScreenTable(CScreensList* list) override;
  int BeginScreen(CScreenBase* screen) override;
  int EndScreen(CScreenBase* screen) override;
  int CollectControlComm(CControlBase* control) override;
  int CompileScreenComm(CScreenBase* screen) override;
  int CompileControl(CControlBase* control) override;
  int CompileScreenGroups(CCompileAutoGroupList* groups) override;
  int CompileFonts() override;
  int GetCompileFailure(CString& text) override;
  int EmitAlarmTable() override;
  int EmitHistoryTable() override;
  // With flag 0 the recipes only learn their placement; with 1 the table joins the package.
  int CompileRecipeTable(int flag) override;
  int CompileStartupSection() override;
  int CompileNoLoadSection() override;
  int CompileRegisterAreaSection() override;
  int CompileEditLanguageSection() override;
  int CompileAutoPrintSection() override;
  int CompileCustomPrintSection() override;
  int CompilePasswordJumpSection() override;
  int CompileEditImageSection() override;
  int CompileUSBPasswordSection() override;
  int PrepareDataLinks() override;
  int CompileDataLinkSection() override;
  int CompileHistoryTitleSection() override;
  // The device's one download logic, made on first use; each later window that asks becomes
  // the one its reports go to. The window must be a framework window (a dialog).
  CDeviceCommLogic* CreateCommLogic(HWND notifyWindow) override;

  virtual void CompileControlImages(CScreenBase* screen);
  // Places a picture into the screen block; its offset and length go to the outputs. Returns
  // the length placed, 0 when nothing was.
  virtual UINT AddImageData(CCompileExImageMG::tagImageNode* entry, int key, LPCSTR path, BYTE* data, UINT length,
                            DWORD* offset, DWORD* placedLength);
  virtual int CompileSystemAreas();
  virtual void BuildAlarmTable();
  virtual void BuildHistoryTable();
  virtual void PrepareHistoryTitles();
  // Adds one recipe's list record and variable table; `number` counts the recipes with
  // variables from 0.
  virtual void CompileRecipeList(CFormulaDataList* list, int number);
  virtual void PreparePrintAddresses();
  // Converts and registers a table's address: 0 for a PLC address, nonzero for a panel's own
  // register or coil (left as it is).
  virtual int ConvertCommAddress(int port, int* station, BOOL isWord, int type, int* address, int wordCount);
  virtual std::unique_ptr<BYTE[]> CompressLzo(const BYTE* data, UINT length, UINT& outLength);

  enum AddressKind { kNoAddress = 0, kWordAddress, kCoilAddress };
  struct tagAddressPlan;

  // The 24-byte address record of the control's main address (variant 0) or of its two extra
  // addresses (1, 2). 1 for a PLC address, 0 for a panel address or a type without one.
  int EncodeControlAddress(CControlBase* control, BYTE* record, BOOL* isWord, int* wordCount, int variant);
  // The record of the control's display condition; 0 when it has none by bit.
  int EncodeConditionAddress(CControlBase* control, BYTE* record);
  void MapConditionAddress(CControlBase* control);
  void FinalizeCommBlocks();

  // Places a control's main record in the next record slot of the screen; the control keeps
  // a pointer to it for its pictures. A record past the counted slots is dropped.
  void AddControlRecord(CControlBase* control, std::unique_ptr<BYTE[]> record, UINT length);
  // A screen block goes out compressed only when that saves more than 15 % of it.
  static bool PaysToCompress(UINT plainLength, UINT packedLength) {
    return static_cast<unsigned long long>(plainLength) * 85 > static_cast<unsigned long long>(packedLength) * 100;
  }
  // The record kind the panel draws a control type with.
  static int GetRecordKind(CControlBase* control);
  // The 12-byte head of a control record, turned into the landscape frame on vertical models.
  void WriteRecordHead(CControlBase* control, int kind, BYTE* record);

  // Registers the channel reads of a live curve (type 20); 0 for any other control.
  int CollectCurveComm(CControlBase* control);
  // The message box's two addresses: its trigger coil at 12 and its output at 36 of the
  // record. 1 when either is a PLC address.
  int EncodeMessageBoxAddresses(CControlBase* control, BYTE* record);

  // What the last compile left, for tools and tests.
  const BYTE* GetSystemBlock() const { return m_pSystemBlock.get(); }
  const BYTE* GetScreenTable() const { return m_pScreenTable.get(); }
  const BYTE* GetScreenHeader() const { return m_screenHeader; }
  const BYTE* GetExtensionData() const { return m_extensionData; }
  CCompileExDataMG* GetScreenNodes() const { return m_pScreenNodes.get(); }
  WORD GetBitAreaEnd() const { return m_wBitAreaEnd; }
  WORD GetScreenCommWords() const { return m_wScreenCommWords; }
  const std::vector<BYTE>& GetAlarmTable() const { return m_alarmTable; }
  const std::vector<BYTE>& GetHistoryTable() const { return m_historyTable; }
  const std::vector<BYTE>& GetRecipeTable() const { return m_recipeTable; }
  // What the last compile left out without failing (a section too large for the panel).
  const std::vector<CString>& GetCompileNotes() const { return m_notes; }

 private:
  void SetDefaultPasswords();
  void WritePortRecords();
  void WriteScreenSettings(int screenCount);
  void SetDefaultClockArea();
  // The person is told what the compile set in their project, and where.
  void NoteDefaultClockArea(const tagCommAddressRecord& record);
  void WriteSystemArea(int kind, const tagCommAddressRecord& area, BYTE* out, WORD& counter);
  int EncodeAddress(CControlBase* control, BYTE* record, BOOL* isWord, int* wordCount, int variant, int& readAddress);
  void ForgetScreenBlocks();
  void PlanControlAddress(CControlBase* control, int variant, tagAddressPlan& plan);
  WORD MapScreenAddress(int port, int station, int address, int wordCount, BOOL isWord) const;
  int StationFor(int port, int station) const;
  int EncodePlan(CControlBase* control, const tagAddressPlan& plan, BYTE* record, BOOL* isWord, int* wordCount,
                 int& readAddress);
  void RegisterPlan(CControlBase* control, const tagAddressPlan& plan);

  // Control records, one builder per family of types (devices/compiler/*Records.cpp): each
  // gives the zeroed record with its head and fields, or no bytes for a type without one.
  struct tagRecord {
    std::unique_ptr<BYTE[]> bytes;
    UINT length = 0;
  };
  tagRecord NewRecord(CControlBase* control, UINT length, int kind);
  // The address record (variant 0) at 12; answers the format it wrote.
  WORD PutAddressRecord(CControlBase* control, BYTE* record);
  WORD To565p(COLORREF colour);
  tagRecord BuildButtonRecord(CControlBase* control);
  tagRecord BuildNumberRecord(CControlBase* control);
  tagRecord BuildListRecord(CControlBase* control);
  tagRecord BuildGaugeRecord(CControlBase* control);
  tagRecord BuildCurveRecord(CControlBase* control);
  // How the head of a curve display turns on vertical models.
  enum AreaHeadRule { kCurveHead, kClippedHead, kListHead };
  void WriteAreaHead(CControlBase* control, int kind, BYTE* record, const CRect& area, int verticalRule);
  // A live curve channel's read: the device address (or the panel index), station, words.
  struct tagChannelAddress {
    int read = 0;
    int station = 0;
    int words = 1;
    int code = 0;
    BOOL isWord = FALSE;
    BOOL internal = FALSE;
  };
  bool ResolveChannel(const tagCurveChannel& channel, tagChannelAddress& out);
  // History channels that still name a data saving item, `stride` bytes apart: their count.
  int PutHistoryChannels(BYTE* at, UINT stride, const tagHistoryCurveData* data);
  int AddRecordSlot(CControlBase* control, BYTE* record, UINT length, DWORD id, int main);
  void CompileExtraParts(CControlBase* control);
  UINT WriteScreenEntry(CScreenBase* screen, const BYTE* block, UINT length);
  void WritePictureSlot(CControlBase* control, int key, DWORD offset, DWORD length);
  void Fail(UINT textId, LPCSTR detail);
  // Adds a copy of a table built in a side list to the package: its offset, or -1 when
  // nothing was added.
  long AddTable(int nodeType, const std::vector<BYTE>& table);
  // Appends an extension section (head and payload, zero-filled to its length) to the package
  // and to the chain from 0x4C/0x50; returns its length.
  int AddSection(int nodeType, const char* tag, const BYTE* payload, UINT payloadLength, UINT sectionLength,
                 DWORD entryCount = 0);
  // A table address converted and registered as a global read, remembered for mapping into
  // the global read blocks after the screens.
  struct tagTableAddress {
    UINT at;  // offset of the u16 in the table
    int port;
    int station;
    WORD address;
    WORD words;
    BOOL isWord;
  };
  // Converts and registers; returns the type byte flag 0x80 for a panel address (whose index
  // is kept), else 0 after remembering the address for the mapping.
  BYTE ConvertTableAddress(std::vector<tagTableAddress>& addresses, UINT at, int port, int station, BOOL isWord,
                           int type, int index, int words, WORD& address);
  static void MapTableAddresses(std::vector<BYTE>& table, const std::vector<tagTableAddress>& addresses);
  // A table address in the global read blocks: its buffer position, or the address itself
  // when no block holds it.
  static WORD MapGlobalAddress(int port, int station, WORD address, int wordCount, BOOL isWord);
  void Note(UINT textId);

  DWORD m_dwStorageRecordCount = 0;

  std::unique_ptr<BYTE[]> m_pSystemBlock;
  std::unique_ptr<BYTE[]> m_pScreenTable;
  std::unique_ptr<CCompileExDataMG> m_pScreenNodes;
  BYTE m_screenHeader[kScreenHeaderSize] = {};
  std::unique_ptr<BYTE[]> m_pControlIndex;
  int m_nScreenIndex = -1;
  int m_nControlCounter = -1;
  int m_nSlotCount = 0;
  WORD m_wScreenCommWords = 0;
  WORD m_wBitAreaEnd = 0;
  BYTE m_extensionData[kExtensionDataSize] = {};
  // The head of the last extension section added; the package list owns it.
  BYTE* m_pLastExtension = nullptr;
  // The three tables of the last compile as the panel reads them, and where the recipe
  // variables were placed (the variables point into it).
  std::vector<BYTE> m_alarmTable;
  std::vector<BYTE> m_historyTable;
  std::vector<BYTE> m_recipeTable;
  std::vector<tagTableAddress> m_alarmAddresses;
  std::vector<tagTableAddress> m_historyAddresses;
  std::vector<CString> m_notes;
  std::vector<std::unique_ptr<tagFormulaCompiledVariable>> m_recipeVariables;
  WORD m_wRecipeRegister = kFirstRecipeRegister;
  WORD m_wRecipeRow = kFirstRecipeRow;
  // Pictures that several entries share, placed once per screen: the entry that holds the
  // bytes and where they went.
  struct tagPlacedPicture {
    DWORD offset;
    DWORD length;
  };
  std::unordered_map<const void*, tagPlacedPicture> m_placed;
  // The plain block of the screen being finished; let go when the package is finished.
  std::vector<BYTE> m_screenBlock;
  // The area kind and count each read block had when it was built; shared blocks are
  // finalised once.
  struct tagBlockArea {
    BYTE kind;
    BYTE count;
    int finalized;
  };
  std::map<const MOULD_COMM_LIST*, tagBlockArea> m_blockAreas;
  CString m_strFailure;
  int m_bFailed = 0;
  // Declared last: its worker ends before the rest of the device goes.
  std::unique_ptr<CJVQCommLogic> m_pCommLogic;
};
