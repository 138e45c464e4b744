// The package's system block: identity, passwords, the system register areas, the three port
// records and the screen settings, and the checksum that closes the package.
#include <cstring>

#include "comm/ModbusRtuCodec.h"
#include "datafeatures/AlarmDataMG.h"
#include "datafeatures/GlobalAttributes.h"
#include "datafeatures/HistoryDataMG.h"
#include "devices/DeviceCorvaneJVQ2020.h"
#include "devices/compiler/CompileExCommunicationFactory.h"
#include "devices/compiler/CompileExDataMG.h"
#include "devices/compiler/PackageBytes.h"
#include "devices/plc/PLCAddressConvert.h"
#include "devices/plc/PLCBase.h"
#include "foundation/common/HADEXSerialAttri.h"
#include "foundation/common/Language.h"
#include "project/DefaultAttributes.h"
#include "project/Project.h"

namespace {

// System parameter numbers, as GetSysParam takes them.
constexpr WORD kCommErrorParam = 0;
constexpr WORD kScreenDisplayParam = 1;
constexpr WORD kSaverTimeParam = 2;
constexpr WORD kBrightParam = 3;
constexpr WORD kLoopStartParam = 5;
constexpr WORD kLoopEndParam = 6;
constexpr WORD kLoopTimeParam = 7;
constexpr WORD kSaverJumpParam = 8;
constexpr WORD kStartupParam = 9;
constexpr WORD kDimParam = 10;
constexpr WORD kDimBrightParam = 11;

// Values of the screen display parameter that WriteScreenSettings branches on; other values leave
// the two saver bytes zero.
constexpr int kScreenSaver = 1;
constexpr int kScreenLoop = 2;
constexpr UINT kPortRecordSize = 16;
constexpr int kSystemPorts = 3;
constexpr UINT kSystemAreaSize = 8;
// Area kinds below this number have a slot in the system block itself; the higher ones go to the
// extension data.
constexpr int kBlockAreas = 5;
// The address the panel answers on until it is given one, first octet most significant.
constexpr DWORD kDefaultNetworkAddress = (192u << 24) | (168u << 16) | (1u << 8) | 100u;

constexpr int kFxOneProtocol = 2000;
constexpr int kFxTwoProtocol = 2001;
constexpr int kFxThreeProtocol = 2002;
constexpr int kMakerProtocol = 1000;
constexpr int kClockRegisterIndex = 8013;
constexpr WORD kClockWords = 6;
constexpr BYTE kWordArea = 3;
// Flag joined to the area code when the register belongs to the panel and not to a PLC, so such an
// area is stored as 0x83 and a PLC one as 0x03.
constexpr BYTE kPanelRegister = 0x80;
constexpr BYTE kRs232 = 1;

// Protocols outside the three listed give class 0. WritePortRecords adds the RS-232 flag 0x80 to
// the same byte, so a class must stay below 0x80.
BYTE ProtocolClass(int protocolId) {
  if (protocolId == kFxOneProtocol) return 3;
  if (protocolId == kFxTwoProtocol || protocolId == kFxThreeProtocol) return 4;
  return 0;
}

// The screen index of a 1-based screen number, kept within the project's screens.
BYTE LoopScreen(WORD number, int screenCount) {
  // Screen number 12 in a project of 10 screens gives index 11, which is cut back to 9. Callers
  // skip number 0, which would give index -1.
  int index = number - 1;
  if (index >= screenCount) index = screenCount - 1;
  return static_cast<BYTE>(index);
}

// Text ids for LoadText; both texts are used as format strings, so their placeholders must match
// the arguments in NoteDefaultClockArea.
constexpr UINT kPortNameText = 10114;          // "COM%d"
constexpr UINT kDefaultClockAreaText = 327;   // the compile set the RTC Control Register

}  // namespace

int CDeviceCorvaneJVQ2020::CompileSystemBlock() {
  // Results of an earlier compile are dropped first: Fail keeps the first failure until m_bFailed
  // is cleared here, and notes would otherwise pile up.
  m_pLastExtension = nullptr;
  std::memset(m_extensionData, 0, sizeof m_extensionData);
  m_strFailure.Empty();
  m_bFailed = 0;
  m_notes.clear();
  // make_unique zeroes the array, so a field that no later step writes reads as 0.
  m_pSystemBlock = std::make_unique<BYTE[]>(kSystemBlockSize);
  BYTE* block = m_pSystemBlock.get();
  PutPackageU16(block, kSystemMagic);
  PutPackageU16(block + kHeaderSizeOffset, kSystemBlockSize);
  PutPackageU16(block + kVersionOffset, static_cast<WORD>(CGlobalAttributes::GetInstance().GetSoftwareVersion() * 100));
  PutPackageU16(block + kTypeOffset, static_cast<WORD>(GetType()));
  block[kVerticalOffset] = IsVertical() ? 1 : 0;
  CDefaultAttributes& defaults = CDefaultAttributes::GetInstance();
  if (IsVertical()) defaults.RaiseRequiredFirmware(213, 4);

  const WORD startup = GetSysParam(kStartupParam);
  // The low four bits carry the startup parameter; bit 4 is set for a user interface language
  // other than Chinese. Parameter 2 in English gives 0x12.
  block[kStartupOffset] = static_cast<BYTE>(startup & 0x0F);
  if (!CLanguage::GetInstance().IsChinese()) block[kStartupOffset] |= 0x10;
  if (startup) defaults.RaiseRequiredFirmware(207, 2);

  WritePortRecords();
  PutPackageU32(block + kFontOffset, 0xFFFFFFFF);
  for (int level = 0; level < kPasswordCount; ++level) {
    const WORD first = static_cast<WORD>(kFirstPasswordParam + 2 * level);
    // A password spans two parameters, low word first: 0x5678 followed by 0x1234 gives 0x12345678.
    const DWORD password = (static_cast<DWORD>(GetSysParam(first + 1)) << 16) | GetSysParam(first);
    PutPackageU32(block + kPasswordsOffset + 4 * level, password);
  }
  CProject* project = GetProject();
  WriteScreenSettings(project ? project->GetScreenCount() : 0);

  // The block is registered before it is complete: CompileSystemAreas and the table emitters still
  // write into it through m_pSystemBlock, so that array must stay in place.
  CCompileExDataMG::GetInstance().AddNode(kSystemNode, 0, block, kSystemBlockSize, 0);
  m_blockAreas.clear();
  // Address groups of an earlier compile have to go before the system areas and the tables below
  // register theirs, or old reads would mix with the new ones.
  CCompileExCommunicationFactory::GetInstance().RemoveGroups(CCompileExCommunicationFactory::kAllGroups);
  CompileSystemAreas();
  // Alarm and history tables are built here but not yet added to the package; their addresses turn
  // into buffer positions later, in the emit methods.
  BuildAlarmTable();
  BuildHistoryTable();
  PrepareHistoryTitles();
  PreparePrintAddresses();
  PrepareDataLinks();
  return static_cast<int>(kSystemBlockSize);
}

// A port without a PLC of its own is read with port 0's line settings.
void CDeviceCorvaneJVQ2020::WritePortRecords() {
  CDefaultAttributes& defaults = CDefaultAttributes::GetInstance();
  for (int port = 0; port < kSystemPorts; ++port) {
    BYTE* record = m_pSystemBlock.get() + kPortsOffset + kPortRecordSize * port;
    CPLCBase* plc = GetPLC(port);
    // A PLC may come without serial settings, so the pointer is checked further down, after the
    // fields that do not depend on it.
    COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri* serial = plc ? plc->GetSerialAttri() : GetSerialAttri(0);
    record[0] = ProtocolClass(GetProtocolId(port));
    const int station = GetPLCStation(port);
    // Station 0 counts as not set and is replaced by the project default.
    record[1] = static_cast<BYTE>(station ? station : defaults.GetPLCStation());
    PutPackageU32(record + 12, kDefaultNetworkAddress);
    // Without serial settings the line fields stay zero, while protocol class, station and network
    // address are already in place.
    if (!serial) continue;
    PutPackageU16(record + 2, serial->GetTimeout());
    record[4] = serial->GetAccessDelay();
    record[5] = serial->GetStopBits() <= 1 ? 1 : 2;
    record[6] = static_cast<BYTE>(serial->GetDataBits());
    record[7] = static_cast<BYTE>(serial->GetParity());
    PutPackageU32(record + 8, static_cast<DWORD>(serial->GetBaudRate()));
    // The flag shares byte 0 with the protocol class, so it is joined after the class was stored:
    // class 4 on RS-232 gives 0x84.
    if (serial->GetInterface() == kRs232) record[0] |= 0x80;
  }
}

void CDeviceCorvaneJVQ2020::WriteScreenSettings(int screenCount) {
  BYTE* block = m_pSystemBlock.get();
  CDefaultAttributes& defaults = CDefaultAttributes::GetInstance();
  block[kCommErrorOffset] = static_cast<BYTE>(GetSysParam(kCommErrorParam));
  block[kScreenDisplayOffset] = static_cast<BYTE>(GetSysParam(kScreenDisplayParam));
  // The two saver bytes have two uses. In saver mode with a jump screen they hold 0xFF and the
  // zero-based screen, so jump parameter 5 is stored as 0xFF, 4; in loop mode they hold the first
  // and last screen index.
  if (block[kScreenDisplayOffset] == kScreenSaver && (GetSysParam(kSaverJumpParam) & 0xFF)) {
    block[kSaverFirstOffset] = 0xFF;
    block[kSaverSecondOffset] = static_cast<BYTE>(GetSysParam(kSaverJumpParam) - 1);
    defaults.RaiseRequiredFirmware(207, 1);
  } else if (block[kScreenDisplayOffset] == kScreenLoop) {
    // A start or end parameter of 0 means not set and leaves its byte at 0.
    if (const WORD start = GetSysParam(kLoopStartParam)) block[kSaverFirstOffset] = LoopScreen(start, screenCount);
    if (const WORD end = GetSysParam(kLoopEndParam)) block[kSaverSecondOffset] = LoopScreen(end, screenCount);
  }
  block[kLoopTimeOffset] = static_cast<BYTE>(GetSysParam(kLoopTimeParam));
  PutPackageU16(block + kSaverTimeOffset, GetSysParam(kSaverTimeParam));
  PutPackageU16(block + kBrightOffset, GetSysParam(kBrightParam));
  if (GetSysParam(kDimParam) == 1) {
    block[kDimOffset] |= 0xC0;
    block[kDimBrightOffset] = static_cast<BYTE>(GetSysParam(kDimBrightParam));
    defaults.RaiseRequiredFirmware(208, 1);
  }
}

// Time-stamped features need a clock: without a configured one the panel's own clock
// registers on the default port are read.
void CDeviceCorvaneJVQ2020::SetDefaultClockArea() {
  tagCommAddressRecord* clock = GetSystemRegister(kRtcControl);
  CProject* project = GetProject();
  // A clock register that is already set is kept as it is.
  if (!clock || clock->IsSet() || !project) return;
  const bool alarms = project->GetAlarmDataMG() && project->GetAlarmDataMG()->GetCount() > 0;
  const bool history = project->GetHistoryDataMG() && project->GetHistoryDataMG()->GetCount() > 0;
  if (!alarms && !history) return;
  tagCommAddressRecord record;
  record.kind = kRtcControl;
  record.port = GetSysParam(kDefaultComParam);
  record.station = GetSysParam(kDefaultStationParam);
  // The address starts out in the maker's own numbering. If the port has no PLC or the conversion
  // fails, the record keeps this form together with the maker's protocol id.
  record.type = 0;
  record.index = kClockRegisterIndex;
  record.protocolId = static_cast<WORD>(kMakerProtocol);
  if (CPLCBase* plc = GetPLC(record.port)) {
    // Convert writes into copies, so a failed conversion cannot leave the record half changed.
    int type = record.type;
    int index = record.index;
    if (CPLCAddressConvert::GetInstance().Convert(TRUE, kMakerProtocol, record.type, record.index, plc->GetProtocolId(),
                                                  &type, &index)) {
      record.type = type;
      record.index = index;
      record.protocolId = static_cast<WORD>(plc->GetProtocolId());
    }
  }
  *clock = record;
  // Registers are counted from kind 0, so the count must be at least kRtcControl + 1 to include
  // this one.
  if (GetSystemRegisterCount() <= kRtcControl) SetSystemRegisterCount(kRtcControl + 1);
  NoteDefaultClockArea(record);
}

void CDeviceCorvaneJVQ2020::NoteDefaultClockArea(const tagCommAddressRecord& record) {
  CLanguage& language = CLanguage::GetInstance();
  CString port;
  // Ports are counted from 0 but shown from 1, so port 0 reads COM1.
  port.Format(language.LoadText(kPortNameText), record.port + 1);
  CString typeName;
  if (CPLCBase* plc = GetPLC(record.port)) plc->GetRegisterTypeName(record.type, typeName);
  CString place;
  // With port 0, station 1 and a type named D, this gives "COM1,1,D8013"; without a PLC the type
  // name stays empty.
  place.Format("%s,%d,%s%d", port.GetString(), record.station, typeName.GetString(), record.index);
  CString note;
  note.Format(language.LoadText(kDefaultClockAreaText), place.GetString());
  m_notes.push_back(note);
}

int CDeviceCorvaneJVQ2020::CompileSystemAreas() {
  if (!m_pSystemBlock) return 0;
  BYTE* block = m_pSystemBlock.get();
  // Clearing stops at kPortsOffset, because the port records behind it have already been written.
  std::memset(block + kAreasOffset, 0, kPortsOffset - kAreasOffset);
  // Running word position shared by the areas; WriteSystemArea advances it for those it registers
  // as reads.
  WORD counter = 0;
  for (int kind = kPageControl; kind <= kDynamicPassword; ++kind) {
    tagCommAddressRecord area = tagCommAddressRecord::Unset(kind);
    switch (kind) {
      case kPageControl:
      case kBrightControl:
      case kRtcControl:
        // This has to come before the register is fetched, so that the area picks up a default
        // clock just filled in.
        if (kind == kRtcControl) SetDefaultClockArea();
        if (tagCommAddressRecord* kept = GetSystemRegister(kind)) area = *kept;
        break;
      case kTouchControl: GetTouchControlRegister(&area); break;
      case kPermissionControl: GetPermissionControlRegister(&area); break;
      case kScreenSaverControl: GetScreenSaverControlRegister(&area); break;
      default: GetDynamicPasswordRegister(&area); break;
    }
    // With 8 bytes per area, kind 4 lies 32 bytes into the block's areas, and kind 5 is the first
    // one in the extension data.
    BYTE* out = kind < kBlockAreas ? block + kAreasOffset + kSystemAreaSize * kind
                                   : m_extensionData + CDeviceCorvaneJVQ2020::kExtensionAreasOffset + kSystemAreaSize * (kind - kBlockAreas);
    WriteSystemArea(kind, area, out, counter);
  }
  return 0;
}

// Fills one 8-byte area record: position word, address word, port, station, area code and a used
// mark. An unset area stays all zero, so its used mark is 0.
void CDeviceCorvaneJVQ2020::WriteSystemArea(int kind, const tagCommAddressRecord& area, BYTE* out, WORD& counter) {
  std::memset(out, 0, kSystemAreaSize);
  if (!area.IsSet()) return;
  // A panel register needs no PLC read: its index goes into both words and the counter does not
  // move.
  if (IsPseudoRegisterType(area.port, area.type)) {
    PutPackageU16(out, static_cast<WORD>(area.index));
    PutPackageU16(out + 2, static_cast<WORD>(area.index));
    out[6] = kPanelRegister | kWordArea;
  } else {
    const WORD address = static_cast<WORD>(GetRegisterDeviceAddress(area.port, area.type, area.index));
    PutPackageU16(out + 2, address);
    out[6] = kWordArea;
    const WORD station = static_cast<WORD>(IsPLCStationUsed(area.port) ? area.station : 0);
    // The touch control area is not registered as a read and takes no counter position; its first
    // word stays 0.
    if (kind != kTouchControl) {
      const WORD words = kind == kRtcControl ? kClockWords : 1;
      CCompileExCommunicationFactory::GetInstance().AddAddress(CCompileExCommunicationFactory::kSystemAreas,
                                                               static_cast<WORD>(area.port), station, nullptr, address,
                                                               words, TRUE);
      // Positions follow the words taken so far: after two one-word areas the clock starts at 2,
      // and with its six words the next area starts at 8.
      PutPackageU16(out, counter);
      counter = static_cast<WORD>(counter + words);
    }
  }
  out[4] = static_cast<BYTE>(area.port);
  out[5] = static_cast<BYTE>(area.station);
  out[7] = 1;
}

void CDeviceCorvaneJVQ2020::FinishPackage(BYTE* image) {
  // Swapping with an empty vector releases the memory, which clear() would not promise.
  std::vector<BYTE>().swap(m_screenBlock);
  if (!image) return;
  const WORD covered = GetPackageU16(image + kHeaderSizeOffset);
  // A size below the start of the checked range would make the length negative.
  if (covered < kHeaderSizeOffset) return;
  // The checksum runs from the size field to the end given by that field, so it must be taken
  // after the last change to those bytes.
  PutPackageU16(image + kCrcOffset, ModbusCrc16(image + kHeaderSizeOffset, covered - kHeaderSizeOffset));
}

// Returns 1 and fills the text after a failure; otherwise returns 0 and leaves the caller's text
// alone.
int CDeviceCorvaneJVQ2020::GetCompileFailure(CString& text) {
  if (!m_bFailed) return 0;
  text = m_strFailure;
  return 1;
}

void CDeviceCorvaneJVQ2020::Fail(UINT textId, LPCSTR detail) {
  // The first failure wins; later ones are usually its consequences and would hide the cause.
  if (m_bFailed) return;
  m_bFailed = 1;
  m_strFailure = CLanguage::GetInstance().LoadText(textId);
  if (detail && *detail) {
    m_strFailure += " ";
    m_strFailure += detail;
  }
}
