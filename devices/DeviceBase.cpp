/*
 * Holds a device's identity, PLCs, system registers, key table and parameters, and converts them
 * to and from one binary record. Load parses into a temporary DeviceRecord and moves it into the
 * members only after the whole record was accepted; Save writes the same layout back. Per-port
 * queries go through GetPLC and on to that port's CPLCBase, so an empty port gets a neutral
 * answer. Some control registers live inside the parameter table and are packed and unpacked by
 * SetParamRegister and GetParamRegister. ValidateSystemRegisters checks addresses against the
 * installed PLCs, so these must be in place first.
 */
#include "devices/DeviceBase.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "devices/DeviceCollection.h"
#include "devices/compiler/CompileError.h"
#include "devices/plc/PLCBase.h"
#include "devices/plc/PLCCollection.h"
#include "foundation/common/ByteReader.h"
#include "foundation/common/ByteWriter.h"
#include "foundation/common/InitSetting.h"
#include "platform/win/String.h"

namespace {

constexpr int kProfileValueSize = 255;
constexpr int kRegisterErrorBase = 100;
constexpr int kSharedAddressError = 140;
// Leaves one byte of the name field for the terminator.
constexpr int kKeyNameLength = tagKeyTableEntry::kNameSize - 1;

// Everything a device record carries, read in full before the device takes any of it over.
struct DeviceRecord {
  WORD type = 0;
  BYTE registerCount = 0;
  BYTE portCount = 0;
  DWORD width = 0;
  DWORD height = 0;
  std::unique_ptr<CPLCBase> ports[CDeviceBase::kMaxPorts];
  tagCommAddressRecord registers[CDeviceBase::kMaxSystemRegisters];
  std::unique_ptr<tagKeyTableEntry[]> keys;
  WORD keyCount = 0;
  WORD params[CDeviceBase::kSysParamCount] = {};
  // How many entries of `params` were really read; Load copies just these.
  int paramCount = 0;
};

// The fields are read without single checks, because the reader remembers a failure and Failed()
// reports it once at the end.
bool ReadHeader(COMMON_EX::CByteReader& reader, DeviceRecord& record) {
  reader.ReadU16(record.type);
  reader.ReadU8(record.registerCount);
  reader.ReadU8(record.portCount);
  reader.ReadU32(record.width);
  reader.ReadU32(record.height);
  if (reader.Failed()) return false;
  // The record has room for five ports and three registers; more cannot be placed, and
  // the bytes they would take make the rest unreadable.
  return record.portCount <= CDeviceBase::kMaxPorts && record.registerCount <= CDeviceBase::kMaxSystemRegisters;
}

// A PLC record of a protocol the catalogue does not know is stepped over, so that what
// follows it still reads right; its port stays empty.
bool ReadPort(COMMON_EX::CByteReader& reader, const BYTE* data, std::unique_ptr<CPLCBase>& port) {
  INT protocolId = 0;
  if (!reader.CanRead(4)) return false;
  // The id is copied without moving the reader, because the PLC's Load must see its record from
  // the first byte, id included.
  std::memcpy(&protocolId, data + reader.Position(), 4);
  if (protocolId == CPLCBase::kLegacyModbusId) protocolId = CPLCBase::kModbusId;
  std::unique_ptr<CPLCBase> plc = CPLCCollection::GetInstance().CreatePLC(protocolId);
  // A plain CPLCBase parses the record of an unknown model, just to learn how many bytes it takes.
  CPLCBase skipped;
  CPLCBase& target = plc ? *plc : skipped;
  const int used = target.Load(data + reader.Position(), static_cast<UINT>(reader.Remaining()));
  // The reader moves by the length the PLC reports. Without a positive length the start of the
  // next record is unknown, so the whole device record is refused.
  if (used <= 0 || !reader.Skip(static_cast<std::size_t>(used))) return false;
  // For an unknown model `plc` is null, which is what leaves the port empty.
  port = std::move(plc);
  return true;
}

bool ReadKeysAndParams(COMMON_EX::CByteReader& reader, DeviceRecord& record) {
  WORD storedParams = 0;
  if (!reader.ReadU16(record.keyCount) || !reader.ReadU16(storedParams)) return false;
  // The count is checked against the bytes left before memory is allocated for it. A key table
  // that does not fit refuses the record, unlike a parameter list that ends early.
  if (reader.BoundCount(record.keyCount, CDeviceBase::kKeyEntrySize) != record.keyCount) return false;
  if (record.keyCount) record.keys = std::make_unique<tagKeyTableEntry[]>(record.keyCount);
  for (int i = 0; i < record.keyCount; ++i) {
    reader.ReadI32(record.keys[i].code);
    reader.ReadBytes(record.keys[i].name, tagKeyTableEntry::kNameSize);
  }
  // Parameters stop at the end of the record; ones beyond the table are stepped over so
  // that the caller's next record starts where it should.
  const int wanted = std::min<int>(storedParams, CDeviceBase::kSysParamCount);
  while (record.paramCount < wanted && reader.ReadU16(record.params[record.paramCount])) ++record.paramCount;
  // Each parameter takes two bytes: ten surplus ones move the reader by 20, or by less when the
  // record ends sooner.
  if (storedParams > wanted) reader.Skip(reader.BoundCount(storedParams - wanted, 2) * 2);
  return true;
}

// The range test relies on the kinds from kPageControl to kDynamicPassword being consecutive. It
// also helps ReadZeroPortRecordWithPLC, since bytes wrongly read as a PLC tend to leave impossible
// kinds behind.
bool IsKnownRegisterKind(INT kind) {
  return kind == tagCommAddressRecord::kUnset || (kind >= CDeviceBase::kPageControl && kind <= CDeviceBase::kDynamicPassword);
}

// What follows the header: the PLC record of every port, the registers (each of a kind the
// device knows), the keys and the parameters.
bool ReadBody(COMMON_EX::CByteReader& reader, const BYTE* data, DeviceRecord& record) {
  for (int port = 0; port < record.portCount; ++port) {
    if (!ReadPort(reader, data, record.ports[port])) return false;
  }
  for (int i = 0; i < record.registerCount; ++i) {
    if (!ReadCommAddressRecord(reader, record.registers[i]) || !IsKnownRegisterKind(record.registers[i].kind)) {
      return false;
    }
  }
  return ReadKeysAndParams(reader, record);
}

// Older records say 0 ports yet carry the PLC of port 0; a device saved before any PLC was
// installed says 0 and carries none. The PLC is taken only when it is of a known model and
// the whole record reads with it, so the registers of the second case, whose bytes may begin
// like a PLC id, are never taken for one, and a loaded device saves to bytes that load to it.
bool ReadZeroPortRecordWithPLC(COMMON_EX::CByteReader& reader, const BYTE* data, DeviceRecord& record) {
  INT protocolId = 0;
  if (!reader.CanRead(4)) return false;
  std::memcpy(&protocolId, data + reader.Position(), 4);
  if (protocolId == CPLCBase::kLegacyModbusId) protocolId = CPLCBase::kModbusId;
  // The PLC made here is dropped at once; creating it is just the test whether the model is known.
  // ReadPort makes the one that is kept.
  if (!CPLCCollection::GetInstance().CreatePLC(protocolId)) return false;
  // The trial runs on a copy of the reader and a separate record. If it fails, Load still has its
  // reader just behind the header and can read the body again as one without ports.
  COMMON_EX::CByteReader attempt = reader;
  DeviceRecord withPLC;
  // The header was already consumed, so its values are carried over by hand. The port count
  // becomes 1, which makes ReadBody expect a PLC and makes a later Save write the port explicitly.
  withPLC.type = record.type;
  withPLC.registerCount = record.registerCount;
  withPLC.portCount = 1;
  withPLC.width = record.width;
  withPLC.height = record.height;
  if (!ReadBody(attempt, data, withPLC)) return false;
  reader = attempt;
  record = std::move(withPLC);
  return true;
}

// Asks for the size with a null buffer, then writes. The bytes are kept only if the second call
// produces exactly the size the first one announced.
std::vector<BYTE> SavedPLC(CPLCBase& plc) {
  const int size = plc.Save(nullptr, 0);
  std::vector<BYTE> bytes(static_cast<std::size_t>(std::max(size, 0)));
  if (size <= 0 || plc.Save(bytes.data(), static_cast<UINT>(size)) != size) bytes.clear();
  return bytes;
}

// Cuts the text to the buffer and terminates it; a null text leaves the buffer as it was.
void CopyText(LPSTR buffer, int size, LPCSTR text) {
  if (!buffer || size <= 0 || !text) return;
  std::snprintf(buffer, static_cast<std::size_t>(size), "%s", text);
}

// An entry reads as code, tab, name: "13", a tab and "Enter" give code 13 and the name "Enter".
// atoi stops at the tab by itself. The default "0" has no tab, so a missing key returns false and
// leaves `entry` unchanged.
bool ReadKeyEntry(const CInitSetting& profile, LPCSTR section, int i, tagKeyTableEntry& entry) {
  char key[32];
  char value[kProfileValueSize] = {};
  std::snprintf(key, sizeof key, "Key_Index_%d", i);
  profile.GetString(section, key, value, sizeof value, "0");
  const char* tab = std::strchr(value, '\t');
  if (!tab) return false;
  entry.code = std::atoi(value);
  std::snprintf(entry.name, sizeof entry.name, "%.*s", kKeyNameLength, tab + 1);
  return true;
}

// A missing key and a text that does not start with a number both give 0.
int ReadProfileInt(const CInitSetting& profile, LPCSTR section, LPCSTR key) {
  char value[kProfileValueSize] = {};
  profile.GetString(section, key, value, sizeof value, "0");
  return std::atoi(value);
}

struct HardwareCodes {
  int types[4];
  int hardwareClass;
  int boardCode;
  // Whether MatchScreenCode compares the board code as well as the hardware class.
  bool compareBoard;
};

// No type appears in two rows, so the order of the rows does not matter to FindHardwareCodes.
constexpr HardwareCodes kHardwareCodes[] = {
    {{2020, 2021, 2110, 2111}, 102, 202, false}, {{2030, 2031, 2130, 2131}, 103, 203, false},
    {{2050, 2051, 2120, 2121}, 103, 202, false}, {{2040, 2041, 2100, 2101}, 101, 201, false},
    {{2060, 2061, 2140, 2141}, 102, 201, true},
};

const HardwareCodes* FindHardwareCodes(int type) {
  for (const HardwareCodes& codes : kHardwareCodes) {
    if (std::find(std::begin(codes.types), std::end(codes.types), type) != std::end(codes.types)) return &codes;
  }
  return nullptr;
}

// Kind and protocol id are left out on purpose: two registers of different kinds at one place are
// exactly what ValidateSystemRegisters looks for.
bool SameAddress(const tagCommAddressRecord& a, const tagCommAddressRecord& b) {
  return a.port == b.port && a.station == b.station && a.type == b.type && a.index == b.index;
}

}  // namespace

CDeviceBase::CDeviceBase() = default;

CDeviceBase::~CDeviceBase() = default;

// Any nonzero `vertical` is stored as 1. Save does not write the orientation into the record.
void CDeviceBase::SetIdentity(int type, DWORD width, DWORD height, BOOL vertical) {
  m_dwType = static_cast<DWORD>(type);
  m_dwWidth = width;
  m_dwHeight = height;
  m_dwVertical = vertical ? 1 : 0;
}

// Layout: u16 type, u8 register count, u8 port count, u32 width, u32 height, one PLC record
// per port, the register records, u16 key count, u16 parameter count, the keys, the
// parameters. A refused record (-1) leaves the device as it was.
int CDeviceBase::Load(const BYTE* data, UINT length) {
  COMMON_EX::CByteReader reader(data, length);
  DeviceRecord record;
  if (!ReadHeader(reader, record)) return -1;
  // The trial with a PLC comes first and has read the whole body when it succeeds; otherwise the
  // body is read with the port count the header gave.
  const bool zeroPortPLC = record.portCount == 0 && ReadZeroPortRecordWithPLC(reader, data, record);
  if (!zeroPortPLC && !ReadBody(reader, data, record)) return -1;

  // Nothing below can refuse the record any more, so the members are replaced only from here on.
  m_dwType = record.type;
  m_bySystemRegisterCount = record.registerCount;
  m_byPortCount = record.portCount;
  m_dwWidth = record.width;
  m_dwHeight = record.height;
  for (int port = 0; port < record.portCount; ++port) m_pPorts[port] = std::move(record.ports[port]);
  std::copy(record.registers, record.registers + record.registerCount, m_systemRegisters);
  m_pKeyTable = std::move(record.keys);
  m_wKeyCount = record.keyCount;
  // When the record held fewer parameters than the table, the remaining ones keep the values the
  // device already had.
  std::copy(record.params, record.params + record.paramCount, m_sysParams);
  // These calls come last so that they find the loaded members in place.
  OnLoaded();
  AfterLoad();
  // The number of bytes used tells the caller where the next record begins.
  return static_cast<int>(reader.Position());
}

// A null `out` asks for the size alone. A buffer that is too small gives 0 with nothing written,
// so callers ask first and then pass a buffer of that size.
int CDeviceBase::Save(BYTE* out, UINT capacity) {
  std::vector<std::vector<BYTE>> plcRecords;
  // The 4 stands for the two 16-bit counts behind the registers. This sum has to follow the writes
  // below: a field added there must be added here too.
  std::size_t size = kHeaderSize + tagCommAddressRecord::kSize * m_bySystemRegisterCount + 4 +
                     kKeyEntrySize * m_wKeyCount + kSysParamBytes;
  // A port without a PLC below the port count still takes its place, as the record of no
  // model (id 0), which the loader steps over; without it every later port would be misread.
  CPLCBase noModel;
  for (int port = 0; port < m_byPortCount; ++port) {
    plcRecords.push_back(SavedPLC(m_pPorts[port] ? *m_pPorts[port] : noModel));
    size += plcRecords.back().size();
  }
  if (!out) return static_cast<int>(size);
  if (capacity < size) return 0;

  COMMON_EX::CByteWriter writer(out, capacity);
  // The record has 16 bits for the type, so a type must stay within 65535 to load back the same.
  writer.WriteU16(static_cast<WORD>(m_dwType));
  writer.WriteU8(m_bySystemRegisterCount);
  writer.WriteU8(m_byPortCount);
  writer.WriteU32(m_dwWidth);
  writer.WriteU32(m_dwHeight);
  for (const std::vector<BYTE>& plc : plcRecords) writer.WriteBytes(plc.data(), plc.size());
  for (int i = 0; i < m_bySystemRegisterCount; ++i) WriteCommAddressRecord(writer, m_systemRegisters[i]);
  writer.WriteU16(m_wKeyCount);
  // The full table is written, however few parameters the loaded record had.
  writer.WriteU16(kSysParamCount);
  for (int i = 0; i < m_wKeyCount; ++i) {
    writer.WriteI32(m_pKeyTable[i].code);
    writer.WriteBytes(m_pKeyTable[i].name, tagKeyTableEntry::kNameSize);
  }
  for (WORD value : m_sysParams) writer.WriteU16(value);
  return writer.Failed() ? 0 : static_cast<int>(writer.Size());
}

// A null `names` asks for the number of keys. Otherwise at most `max` entries are copied, a
// negative `max` counting as 0, and `codes` may be null.
int CDeviceBase::GetKeyTable(char (*names)[tagKeyTableEntry::kNameSize], int* codes, int max) {
  if (!names) return m_wKeyCount;
  const int count = std::max(0, std::min<int>(max, m_wKeyCount));
  for (int i = 0; i < count; ++i) {
    std::memcpy(names[i], m_pKeyTable[i].name, tagKeyTableEntry::kNameSize);
    // Load takes names over as raw bytes, so one that fills its field may have no terminator of
    // its own.
    names[i][tagKeyTableEntry::kNameSize - 1] = '\0';
    if (codes) codes[i] = m_pKeyTable[i].code;
  }
  return count;
}

void CDeviceBase::GetName(LPSTR buffer, int size) const {
  CopyText(buffer, size, CDeviceCollection::GetInstance().GetDeviceName(GetType()));
}

CPLCBase* CDeviceBase::GetPLC(int port) const {
  if (port < 0 || port >= kMaxPorts) return nullptr;
  return m_pPorts[port].get();
}

// Takes ownership of `plc`; with a port out of range it is destroyed and the device stays
// unchanged.
void CDeviceBase::SetPLC(int port, std::unique_ptr<CPLCBase> plc) {
  if (port < 0 || port >= kMaxPorts) return;
  // The old PLC's protocol id has to be handed on before the next line destroys that PLC.
  if (plc && m_pPorts[port]) plc->SetPreviousProtocolId(m_pPorts[port]->GetProtocolId());
  m_pPorts[port] = std::move(plc);
  // The count only grows. A PLC set on port 2 of an empty device makes it 3, and Save then writes
  // placeholder records for ports 0 and 1.
  m_byPortCount = static_cast<BYTE>(std::max<int>(m_byPortCount, port + 1));
}

void CDeviceBase::SetPLCPreviousProtocolId(int port, int protocolId) {
  if (CPLCBase* plc = GetPLC(port)) plc->SetPreviousProtocolId(protocolId);
}

int CDeviceBase::GetProtocolId(int port) const {
  const CPLCBase* plc = GetPLC(port);
  return plc ? plc->GetProtocolId() : 0;
}

// Without a PLC the buffer is left untouched, so the caller should have initialised it.
void CDeviceBase::GetPLCName(int port, LPSTR buffer, int size) const {
  if (const CPLCBase* plc = GetPLC(port)) plc->GetName(buffer, size);
}

COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri* CDeviceBase::GetSerialAttri(int port) const {
  CPLCBase* plc = GetPLC(port);
  return plc ? plc->GetSerialAttri() : nullptr;
}

void CDeviceBase::SetSerialAttri(int port, COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri& attri) {
  if (CPLCBase* plc = GetPLC(port)) plc->CopySerialAttri(attri);
}

int CDeviceBase::GetPLCStation(int port) const {
  const CPLCBase* plc = GetPLC(port);
  return plc ? plc->GetStation() : 0;
}

int CDeviceBase::GetDefaultRegisterType(int port) const {
  const CPLCBase* plc = GetPLC(port);
  return plc ? plc->GetDefaultRegisterType() : 0;
}

int CDeviceBase::GetDefaultCoilType(int port) const {
  const CPLCBase* plc = GetPLC(port);
  return plc ? plc->GetDefaultCoilType() : 0;
}

int CDeviceBase::IsPLCStationUsed(int port) const {
  const CPLCBase* plc = GetPLC(port);
  return plc ? plc->IsStationUsed() : 0;
}

int CDeviceBase::GetRegisterTypes(int port, int* codes, char (*names)[20], int* extraA, int* extraB, int max) const {
  const CPLCBase* plc = GetPLC(port);
  return plc ? plc->GetRegisterTypes(codes, names, extraA, extraB, max) : 0;
}

int CDeviceBase::GetCoilTypes(int port, int* codes, char (*names)[20], int* extraA, int* extraB, int max) const {
  const CPLCBase* plc = GetPLC(port);
  return plc ? plc->GetCoilTypes(codes, names, extraA, extraB, max) : 0;
}

BOOL CDeviceBase::IsPseudoRegisterType(int port, int type) const {
  const CPLCBase* plc = GetPLC(port);
  return plc ? plc->IsPseudoRegisterType(type) : FALSE;
}

BOOL CDeviceBase::IsPseudoCoilType(int port, int type) const {
  const CPLCBase* plc = GetPLC(port);
  return plc ? plc->IsPseudoCoilType(type) : FALSE;
}

// Real register types count from 0, and the type equal to their number is the pseudo type: with
// four real types, 0 to 3 are real and 4 is pseudo. `isPseudo` is only ever set to 1 here, so the
// caller must clear it beforehand.
BOOL CDeviceBase::CheckRegisterAddress(int port, int type, int index, int* isPseudo) const {
  CPLCBase* plc = GetPLC(port);
  if (!plc) return FALSE;
  if (type == plc->GetRegisterTypeCount()) {
    if (isPseudo) *isPseudo = 1;
    return plc->CheckPseudoRegister(type, index);
  }
  return plc->CheckRegisterAddress(type, index);
}

// Works like CheckRegisterAddress, but with the coil type count as the pseudo type.
BOOL CDeviceBase::CheckCoilAddress(int port, int type, int index, int* isPseudo) const {
  CPLCBase* plc = GetPLC(port);
  if (!plc) return FALSE;
  if (type == plc->GetCoilTypeCount()) {
    if (isPseudo) *isPseudo = 1;
    return plc->CheckPseudoCoil(type, index);
  }
  return plc->CheckCoilAddress(type, index);
}

// The pseudo type starts at 0 without asking the PLC; a port without a PLC gives 0 too.
int CDeviceBase::FirstRegisterAddress(int port, int type) const {
  CPLCBase* plc = GetPLC(port);
  if (!plc || type == plc->GetRegisterTypeCount()) return 0;
  return plc->FirstRegisterAddress(type, 0);
}

int CDeviceBase::FirstCoilAddress(int port, int type) const {
  CPLCBase* plc = GetPLC(port);
  if (!plc || type == plc->GetCoilTypeCount()) return 0;
  return plc->FirstCoilAddress(type, 0);
}

// Address conversion falls back to the PLC of port 0 when the port has none, unlike the other
// queries.
CPLCBase* CDeviceBase::GetAddressingPLC(int port) const {
  CPLCBase* plc = GetPLC(port);
  return plc ? plc : GetPLC(0);
}

int CDeviceBase::GetRegisterDeviceAddress(int port, int type, int index) const {
  CPLCBase* plc = GetAddressingPLC(port);
  return plc ? plc->RegisterToDeviceAddress(type, index) : 0;
}

int CDeviceBase::GetCoilDeviceAddress(int port, int type, int index, BOOL asWordBit) const {
  CPLCBase* plc = GetAddressingPLC(port);
  return plc ? plc->CoilToDeviceAddress(type, index, asWordBit) : 0;
}

BOOL CDeviceBase::IsOctalCoilType(int port, int type) const {
  CPLCBase* plc = GetPLC(port);
  return plc ? plc->IsOctalCoilType(type) : FALSE;
}

int CDeviceBase::GetFunctionCode(int port, BOOL isWord, BOOL isRead) const {
  CPLCBase* plc = GetPLC(port);
  return plc ? plc->GetFunctionCode(isWord, isRead) : 0;
}

BOOL CDeviceBase::IsByteAddressing(int port) const {
  CPLCBase* plc = GetPLC(port);
  return plc ? plc->IsByteAddressing() : FALSE;
}

BOOL CDeviceBase::BitToWordAddress(int port, WORD* address) const {
  CPLCBase* plc = GetPLC(port);
  return plc ? plc->BitToWordAddress(address) : FALSE;
}

LPCSTR CDeviceBase::GetPLCProfileCoilName(int port) const {
  CPLCBase* plc = GetPLC(port);
  return plc ? plc->GetProfileCoilName() : nullptr;
}

LPCSTR CDeviceBase::GetPLCProfileCoilValueName(int port) const {
  CPLCBase* plc = GetPLC(port);
  return plc ? plc->GetProfileCoilValueName() : nullptr;
}

// `out512` must have room for kSysParamBytes bytes; SetSysParams expects the same amount in the
// same order.
void CDeviceBase::GetSysParams(BYTE* out512) const {
  if (!out512) return;
  COMMON_EX::CByteWriter writer(out512, kSysParamBytes);
  for (WORD value : m_sysParams) writer.WriteU16(value);
}

void CDeviceBase::SetSysParams(const BYTE* in512) {
  if (!in512) return;
  COMMON_EX::CByteReader reader(in512, kSysParamBytes);
  for (WORD& value : m_sysParams) reader.ReadU16(value);
}

// Bounded by the capacity and not by the count in use, so a slot can be filled before
// SetSystemRegisterCount makes it part of the saved record.
tagCommAddressRecord* CDeviceBase::GetSystemRegister(int i) {
  if (i < 0 || i >= kMaxSystemRegisters) return nullptr;
  return &m_systemRegisters[i];
}

void CDeviceBase::SetSystemRegisterCount(int count) {
  m_bySystemRegisterCount = static_cast<BYTE>(std::clamp(count, 0, kMaxSystemRegisters));
}

// A register takes six parameters in a row: a flag, port, station, type, index and protocol id.
// Unless the flag is 1, `out` comes back with its port unset, so IsSet() is false. The kind is not
// stored but taken from the argument.
void CDeviceBase::GetParamRegister(int firstParam, int kind, tagCommAddressRecord* out) const {
  if (!out) return;
  *out = tagCommAddressRecord::Unset(kind);
  if (m_sysParams[firstParam] != 1) return;
  out->port = m_sysParams[firstParam + 1];
  out->station = m_sysParams[firstParam + 2];
  out->type = m_sysParams[firstParam + 3];
  out->index = m_sysParams[firstParam + 4];
  out->protocolId = m_sysParams[firstParam + 5];
}

void CDeviceBase::SetParamRegister(int firstParam, int kind, const tagCommAddressRecord* record) {
  if (!record) return;
  tagCommAddressRecord stored = *record;
  // A record without a port counts as unset even if its kind matches, so the flag below becomes 0.
  if (stored.port == tagCommAddressRecord::kUnset) stored.kind = tagCommAddressRecord::kUnset;
  m_sysParams[firstParam] = stored.kind == kind ? 1 : 0;
  // Each field is kept in 16 bits and must lie in 0 to 65535 to read back the same. An unset port
  // is stored as 65535, but the flag 0 keeps GetParamRegister from reading it.
  m_sysParams[firstParam + 1] = static_cast<WORD>(stored.port);
  m_sysParams[firstParam + 2] = static_cast<WORD>(stored.station);
  m_sysParams[firstParam + 3] = static_cast<WORD>(stored.type);
  m_sysParams[firstParam + 4] = static_cast<WORD>(stored.index);
  m_sysParams[firstParam + 5] = stored.protocolId;
}

// This accessor and the seven after it pair the first parameter of a register with its kind.
// Getter and setter must use the same pair, or a stored register reads back as another kind.
void CDeviceBase::GetTouchControlRegister(tagCommAddressRecord* out) const {
  GetParamRegister(kTouchControlParam, kTouchControl, out);
}
void CDeviceBase::GetPermissionControlRegister(tagCommAddressRecord* out) const {
  GetParamRegister(kPermissionControlParam, kPermissionControl, out);
}
void CDeviceBase::GetScreenSaverControlRegister(tagCommAddressRecord* out) const {
  GetParamRegister(kScreenSaverControlParam, kScreenSaverControl, out);
}
void CDeviceBase::GetDynamicPasswordRegister(tagCommAddressRecord* out) const {
  GetParamRegister(kDynamicPasswordParam, kDynamicPassword, out);
}
void CDeviceBase::SetTouchControlRegister(const tagCommAddressRecord* record) {
  SetParamRegister(kTouchControlParam, kTouchControl, record);
}
void CDeviceBase::SetPermissionControlRegister(const tagCommAddressRecord* record) {
  SetParamRegister(kPermissionControlParam, kPermissionControl, record);
}
void CDeviceBase::SetScreenSaverControlRegister(const tagCommAddressRecord* record) {
  SetParamRegister(kScreenSaverControlParam, kScreenSaverControl, record);
}
void CDeviceBase::SetDynamicPasswordRegister(const tagCommAddressRecord* record) {
  SetParamRegister(kDynamicPasswordParam, kDynamicPassword, record);
}

// Returns 0 for a type outside the table and leaves both outputs as they were; either pointer may
// be null.
int CDeviceBase::GetHardwareCodes(int* hardwareClass, int* boardCode) const {
  const HardwareCodes* codes = FindHardwareCodes(GetType());
  if (!codes) return 0;
  if (hardwareClass) *hardwareClass = codes->hardwareClass;
  if (boardCode) *boardCode = codes->boardCode;
  return 1;
}

// Types 3000, 3001, 3100 and 3101 are outside the table and go by class alone. Type 2020 accepts
// class 102 with any board, while type 2060 accepts class 102 only with board 201.
BOOL CDeviceBase::MatchScreenCode(int hardwareClass, int boardCode) const {
  const int type = GetType();
  if (type == 3000 || type == 3001) return hardwareClass == 900 ? TRUE : FALSE;
  if (type == 3100 || type == 3101) return hardwareClass == 950 ? TRUE : FALSE;
  const HardwareCodes* codes = FindHardwareCodes(type);
  if (!codes || codes->hardwareClass != hardwareClass) return FALSE;
  return !codes->compareBoard || codes->boardCode == boardCode ? TRUE : FALSE;
}

// Works in two passes: first each set register must be a valid address on its port, then no two
// may share one. The result is 1 only when both passes find nothing, and it is the same when
// `errors` is null.
int CDeviceBase::ValidateSystemRegisters(CCompileError* errors) {
  std::vector<tagCommAddressRecord> valid;
  bool failed = false;
  auto check = [&](const tagCommAddressRecord& record, int errorCode) {
    if (CheckRegisterAddress(record.port, record.type, record.index, nullptr)) {
      valid.push_back(record);
      return;
    }
    failed = true;
    if (errors) errors->AddItem(errorCode, 0, nullptr, nullptr);
  };
  for (int j = 0; j < m_bySystemRegisterCount; ++j) {
    // Registers in slots are reported as 100 plus the slot number, those kept in parameters as 100
    // plus their kind.
    if (m_systemRegisters[j].IsSet()) check(m_systemRegisters[j], kRegisterErrorBase + j);
  }
  // The order must follow the kinds from kTouchControl upwards, because the loop derives the kind
  // from the position.
  const int params[] = {kTouchControlParam, kPermissionControlParam, kScreenSaverControlParam};
  for (int i = 0; i < 3; ++i) {
    if (m_sysParams[params[i]] != 1) continue;
    tagCommAddressRecord record;
    GetParamRegister(params[i], kTouchControl + i, &record);
    check(record, kRegisterErrorBase + kTouchControl + i);
  }
  // Shared addresses are looked for only when each address is valid by itself.
  if (failed) return 0;

  for (std::size_t i = 0; i < valid.size(); ++i) {
    for (std::size_t j = i + 1; j < valid.size(); ++j) {
      if (!SameAddress(valid[i], valid[j])) continue;
      failed = true;
      // The later register's kind goes into the high 16 bits and the earlier one's into the low:
      // kinds 2 and 5 give 5 * 65536 + 2 = 327682.
      const int value = static_cast<int>((static_cast<DWORD>(valid[j].kind) << 16) | (valid[i].kind & 0xFFFF));
      if (errors) errors->AddItem(kSharedAddressError, value, nullptr, nullptr);
      // One report per register is enough: three registers at one address give two errors, first
      // with second and second with third.
      break;
    }
  }
  return failed ? 0 : 1;
}

// The section name contains the device type, so the type must be set before this call. The former
// key table is replaced, even by an empty one.
void CDeviceBase::LoadProfileLimits(const CInitSetting& profile) {
  char section[48];
  std::snprintf(section, sizeof section, "Settings_Device_Item_%d", GetType());
  m_dwRegisterIntegerMaxCount = static_cast<DWORD>(ReadProfileInt(profile, section, "Register_Integer_Max_Count"));
  m_dwRegisterFloorMaxCount = static_cast<DWORD>(ReadProfileInt(profile, section, "Register_Floor_Max_Count"));
  // The count is kept in 16 bits, so it is clamped before the cast; a negative number gives an
  // empty table.
  const int count = std::clamp(ReadProfileInt(profile, section, "Counts"), 0, 0xFFFF);
  m_pKeyTable.reset();
  m_wKeyCount = static_cast<WORD>(count);
  if (count == 0) return;
  m_pKeyTable = std::make_unique<tagKeyTableEntry[]>(static_cast<std::size_t>(count));
  // An entry that cannot be read keeps its initial value and its place, so positions in the table
  // match the profile's key numbers.
  for (int i = 0; i < count; ++i) ReadKeyEntry(profile, section, i, m_pKeyTable[i]);
}

bool CDeviceBase::IsSecretSysParam(int index) {
  // Each password takes two parameters, hence the factor 2.
  const int lastPassword = kFirstPasswordParam + 2 * kPasswordCount - 1;
  const int lastUSB = kFirstUSBPasswordParam + kUSBPasswordLength - 1;
  // The password jump pages: four entries of a page number and eight password parameters.
  constexpr int kFirstJumpPage = 112, kJumpEntries = 4, kJumpStride = 9;
  const int jump = index - kFirstJumpPage;
  // Offsets divisible by 9 are page numbers: 112 and 121 are not secret, 113 to 120 are. The last
  // password parameter is 147. The test for a negative `jump` keeps lower indexes out.
  const bool jumpPassword = jump >= 0 && jump < kJumpEntries * kJumpStride && jump % kJumpStride != 0;
  return (index >= kFirstPasswordParam && index <= lastPassword) ||
         (index >= kFirstUSBPasswordParam && index <= lastUSB) || jumpPassword;
}

// Writes one "index=value" line per parameter and skips plain zeros, so an index that does not
// appear holds 0.
void CDeviceBase::FormatSysParams(CString& out) const {
  out.Empty();
  for (int i = 0; i < kSysParamCount; ++i) {
    // A secret is shown masked whatever it holds, even 0, so the text tells nothing of it.
    if (IsSecretSysParam(i)) {
      out.AppendFormat("%d=****\n", i);
    } else if (m_sysParams[i] != 0) {
      out.AppendFormat("%d=%u\n", i, m_sysParams[i]);
    }
  }
}
