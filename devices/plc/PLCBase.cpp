/*
 * Holds the behaviour common to the PLC models: the stored record, the named type tables and the
 * default address rules that families override. Load and Save use the same order of fields:
 * protocol id, description, serial settings, register types, coil types. Name lookups and picker
 * lists treat the index just past a table as the panel's own memory, so both tables share one set
 * of helpers. Texts from the profile are read once, on first request, and kept in the object.
 */
#include "devices/plc/PLCBase.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "devices/plc/PLCCollection.h"
#include "foundation/common/ByteReader.h"
#include "foundation/common/ByteWriter.h"
#include "foundation/common/InitSetting.h"

namespace {

// Addresses are 16-bit numbers: a search for the first one a PLC takes ends below this.
constexpr int kAddressSearchEnd = 0x10000;

constexpr int kProfileTextSize = 255;

// A table read in full before the object takes it over.
bool ReadTypeTable(COMMON_EX::CByteReader& reader, std::unique_ptr<tagPLCTypeEntry[]>& table, int& count) {
  INT stored = 0;
  if (!reader.ReadI32(stored) || stored < 0) return false;
  // A count the remaining bytes cannot hold is refused: everything after it would be misread.
  if (reader.BoundCount(static_cast<std::uint64_t>(stored), CPLCBase::kTypeEntrySize) !=
      static_cast<std::size_t>(stored)) {
    return false;
  }
  // An empty table is stored as a null pointer with count 0, so code that uses a table must go by
  // the count.
  table = stored ? std::make_unique<tagPLCTypeEntry[]>(static_cast<std::size_t>(stored)) : nullptr;
  for (int i = 0; i < stored; ++i) {
    // The four fields take 4 + 20 + 4 + 4 = 32 bytes, the entry size used in the check above.
    // Their order must match WriteTypeTable.
    reader.ReadI32(table[i].code);
    reader.ReadBytes(table[i].name, tagPLCTypeEntry::kNameSize);
    reader.ReadI32(table[i].extraA);
    reader.ReadI32(table[i].extraB);
  }
  count = stored;
  return !reader.Failed();
}

void WriteTypeTable(COMMON_EX::CByteWriter& writer, const tagPLCTypeEntry* table, int count) {
  writer.WriteI32(count);
  for (int i = 0; i < count; ++i) {
    writer.WriteI32(table[i].code);
    writer.WriteBytes(table[i].name, tagPLCTypeEntry::kNameSize);
    writer.WriteI32(table[i].extraA);
    writer.WriteI32(table[i].extraB);
  }
}

void CopyName(const char* name, std::size_t fieldSize, CString& out) {
  // A stored name may fill its whole field without a terminating zero, so the length is bounded by
  // the field size.
  out = CString(name, static_cast<int>(strnlen(name, fieldSize)));
}

bool NameEquals(const tagPLCTypeEntry& entry, LPCSTR name) {
  const std::size_t length = strnlen(entry.name, tagPLCTypeEntry::kNameSize);
  // Both lengths must agree, so "D" does not match "DX" or the other way round.
  return std::strlen(name) == length && std::memcmp(entry.name, name, length) == 0;
}

// A negative type leaves the output as it was, the index equal to the count gives the panel's
// memory, and a higher one gives an empty name.
void TypeName(const tagPLCTypeEntry* table, int count, int type, LPCSTR pseudoName, CString& out) {
  if (type < 0) return;
  if (type < count) {
    CopyName(table[type].name, tagPLCTypeEntry::kNameSize, out);
  } else if (type == count) {
    out = pseudoName;
  } else {
    out.Empty();
  }
}

BOOL FindTypeByName(const tagPLCTypeEntry* table, int count, LPCSTR pseudoName, int* type, LPCSTR name) {
  if (!name || !type) return FALSE;
  // The panel's name is tested before the table, so it wins over a table entry of the same name.
  // With four types it yields index 4.
  if (std::strcmp(name, pseudoName) == 0) {
    *type = count;
    return TRUE;
  }
  for (int i = 0; i < count; ++i) {
    if (NameEquals(table[i], name)) {
      *type = i;
      return TRUE;
    }
  }
  return FALSE;
}

int FillPicker(const tagPLCTypeEntry* table, int count, int pseudoCode, LPCSTR pseudoName, int* codes,
               char (*names)[tagPLCTypeEntry::kNameSize], int* extraA, int* extraB, int max) {
  // When the table or one of the arrays is null, nothing is filled and the result is the full
  // number of entries, so a caller can ask for the size first.
  if (!table || !codes || !names || !extraA || !extraB) return count + 1;
  // Three types make 4 entries: a max of 10 fills 4, a max of 2 fills the first two without the
  // panel's entry, and a negative max fills none.
  const int filled = std::max(0, std::min(max, count + 1));
  for (int i = 0; i < filled; ++i) {
    if (i < count) {
      codes[i] = table[i].code;
      std::memcpy(names[i], table[i].name, tagPLCTypeEntry::kNameSize);
      // A name that takes all 20 bytes loses its last one here, so that callers get a terminated
      // string.
      names[i][tagPLCTypeEntry::kNameSize - 1] = '\0';
      extraA[i] = table[i].extraA;
      extraB[i] = table[i].extraB;
      continue;
    }
    codes[i] = pseudoCode;
    std::snprintf(names[i], tagPLCTypeEntry::kNameSize, "%s", pseudoName);
    extraA[i] = 0;
    extraB[i] = 0;
  }
  return filled;
}

std::unique_ptr<std::string> ReadProfileText(const CInitSetting& profile, LPCSTR section, LPCSTR key) {
  char value[kProfileTextSize] = {};
  profile.GetString(section, key, value, kProfileTextSize, nullptr);
  // An empty value counts as absent, so the getters return null for both.
  if (value[0] == '\0') return nullptr;
  return std::make_unique<std::string>(value);
}

}  // namespace

CPLCBase::CPLCBase() { m_serial.SetBaudRate(38400); }

CPLCBase::~CPLCBase() = default;

void CPLCBase::SetDescription(const char* text, std::size_t length) {
  m_pDescription = text ? std::make_unique<std::string>(text, length) : nullptr;
}

// Reads everything into locals and changes the object only once the whole record has proved
// readable, so a failure returns -1 and leaves the old state. On success the result is the number
// of bytes used, which lets a caller go on to whatever follows.
int CPLCBase::Load(const BYTE* data, UINT length) {
  COMMON_EX::CByteReader reader(data, length);
  INT protocolId = 0;
  INT descriptionLength = 0;
  if (!reader.ReadI32(protocolId) || !reader.ReadI32(descriptionLength)) return -1;
  if (descriptionLength < 0) return -1;
  // A length beyond the remaining data yields no pointer and is refused; a length of 0 is valid
  // and means no description.
  const BYTE* description = reader.Take(static_cast<std::size_t>(descriptionLength));
  if (!description && descriptionLength > 0) return -1;

  COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri serial;
  // The serial settings report how many bytes they used, and the reader must skip exactly that
  // many to reach the type tables.
  const int serialUsed = serial.Load(data + reader.Position(), static_cast<UINT>(reader.Remaining()));
  if (serialUsed <= 0 || !reader.Skip(static_cast<std::size_t>(serialUsed))) return -1;

  std::unique_ptr<tagPLCTypeEntry[]> registerTypes;
  std::unique_ptr<tagPLCTypeEntry[]> coilTypes;
  int registerCount = 0;
  int coilCount = 0;
  if (!ReadTypeTable(reader, registerTypes, registerCount) || !ReadTypeTable(reader, coilTypes, coilCount)) {
    return -1;
  }

  // The legacy id is replaced on loading, so a later Save writes 9000 in its place.
  m_nProtocolId = protocolId == kLegacyModbusId ? kModbusId : protocolId;
  SetDescription(descriptionLength > 0 ? reinterpret_cast<const char*>(description) : nullptr,
                 static_cast<std::size_t>(descriptionLength));
  m_serial.Copy(serial);
  m_pRegisterTypes = std::move(registerTypes);
  m_nRegisterTypeCount = registerCount;
  m_pCoilTypes = std::move(coilTypes);
  m_nCoilTypeCount = coilCount;
  // The hooks run last, so that an override sees the new id, settings and tables.
  OnLoadedFirst();
  OnLoadedSecond();
  return static_cast<int>(reader.Position());
}

// Returns the number of bytes written, or 0 when the serial settings cannot be saved or the buffer
// is too small.
int CPLCBase::Save(BYTE* out, UINT capacity) {
  COMMON_EX::CByteWriter writer(out, capacity);
  const std::size_t descriptionLength = m_pDescription ? m_pDescription->size() : 0;
  writer.WriteI32(m_nProtocolId);
  writer.WriteI32(static_cast<INT>(descriptionLength));
  if (descriptionLength) writer.WriteBytes(m_pDescription->data(), descriptionLength);
  BYTE serial[COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri::kRecordSize] = {};
  const int serialSize = m_serial.Save(serial, sizeof serial);
  if (serialSize <= 0) return 0;
  writer.WriteBytes(serial, static_cast<std::size_t>(serialSize));
  WriteTypeTable(writer, m_pRegisterTypes.get(), m_nRegisterTypeCount);
  WriteTypeTable(writer, m_pCoilTypes.get(), m_nCoilTypeCount);
  return writer.Failed() ? 0 : static_cast<int>(writer.Size());
}

// These are Modbus function codes: 3 reads and 16 writes registers, 1 reads and 15 writes coils.
int CPLCBase::GetFunctionCode(BOOL isWord, BOOL isRead) {
  if (isWord) return isRead ? 3 : 16;
  return isRead ? 1 : 15;
}

BOOL CPLCBase::BitToWordAddress(WORD* /*address*/) { return FALSE; }
BOOL CPLCBase::IsByteAddressing() { return FALSE; }
BOOL CPLCBase::IsOctalCoilType(int /*type*/) { return FALSE; }
int CPLCBase::RegisterToDeviceAddress(int /*type*/, int index) { return index; }
int CPLCBase::CoilToDeviceAddress(int /*type*/, int index, BOOL /*wordForm*/) { return index; }
// By default there is no way back from a device address. A family that can be the target of a
// conversion through device addresses must override this and the coil version.
BOOL CPLCBase::DeviceToRegister(int /*address*/, int* /*type*/, int* /*index*/) { return FALSE; }
BOOL CPLCBase::DeviceToCoil(int /*address*/, int* /*type*/, int* /*index*/) { return FALSE; }
BOOL CPLCBase::CheckRegisterAddress(int /*type*/, int /*index*/) { return TRUE; }
BOOL CPLCBase::CheckCoilAddress(int /*type*/, int /*index*/) { return TRUE; }

// Tries each number in turn through the virtual check, so a family that overrides only the check
// gets a matching search. A negative start begins at 0; a family with large gaps may need
// thousands of calls.
int CPLCBase::FirstRegisterAddress(int type, int from) {
  for (int index = std::max(from, 0); index < kAddressSearchEnd; ++index)
    if (CheckRegisterAddress(type, index)) return index;
  return from;
}

int CPLCBase::FirstCoilAddress(int type, int from) {
  for (int index = std::max(from, 0); index < kAddressSearchEnd; ++index)
    if (CheckCoilAddress(type, index)) return index;
  return from;
}

void CPLCBase::GetName(LPSTR buffer, int size) const {
  if (!buffer || size <= 0) return;
  LPCSTR name = CPLCCollection::GetInstance().GetName(m_nProtocolId);
  // The buffer is left untouched for an unlisted id, so the caller should set it beforehand.
  if (!name) return;
  std::snprintf(buffer, static_cast<std::size_t>(size), "%s", name);
}

void CPLCBase::GetRegisterTypeName(int type, CString& out) const {
  TypeName(m_pRegisterTypes.get(), m_nRegisterTypeCount, type, kPseudoRegisterName, out);
}

void CPLCBase::GetCoilTypeName(int type, CString& out) const {
  TypeName(m_pCoilTypes.get(), m_nCoilTypeCount, type, kPseudoCoilName, out);
}

BOOL CPLCBase::FindRegisterTypeByName(int* type, LPCSTR name) const {
  return FindTypeByName(m_pRegisterTypes.get(), m_nRegisterTypeCount, kPseudoRegisterName, type, name);
}

BOOL CPLCBase::FindCoilTypeByName(int* type, LPCSTR name) const {
  return FindTypeByName(m_pCoilTypes.get(), m_nCoilTypeCount, kPseudoCoilName, type, name);
}

// Only the index equal to the count passes here, whereas IsPseudoRegisterType also accepts higher
// ones.
BOOL CPLCBase::CheckPseudoRegister(int type, int index) const {
  return type == m_nRegisterTypeCount && index >= 0 && index < kPseudoRegisterLimit ? TRUE : FALSE;
}

BOOL CPLCBase::CheckPseudoCoil(int type, int index) const {
  return type == m_nCoilTypeCount && index >= 0 && index < kPseudoCoilLimit ? TRUE : FALSE;
}

int CPLCBase::GetRegisterTypes(int* codes, char (*names)[tagPLCTypeEntry::kNameSize], int* extraA, int* extraB,
                               int max) const {
  return FillPicker(m_pRegisterTypes.get(), m_nRegisterTypeCount, kPseudoRegisterCode, kPseudoRegisterName, codes,
                    names, extraA, extraB, max);
}

int CPLCBase::GetCoilTypes(int* codes, char (*names)[tagPLCTypeEntry::kNameSize], int* extraA, int* extraB,
                           int max) const {
  return FillPicker(m_pCoilTypes.get(), m_nCoilTypeCount, kPseudoCoilCode, kPseudoCoilName, codes, names, extraA,
                    extraB, max);
}

// The text belongs to this object, so the pointer must not be used after the object is gone.
LPCSTR CPLCBase::GetProfileCoilName() {
  LoadProfileNames();
  return m_pProfileCoilName ? m_pProfileCoilName->c_str() : nullptr;
}

LPCSTR CPLCBase::GetProfileCoilValueName() {
  LoadProfileNames();
  return m_pProfileCoilValueName ? m_pProfileCoilValueName->c_str() : nullptr;
}

// The section name is built from the protocol id, so the id must be set before the first call. Id
// 9000 reads from "Physics_Item_9000".
void CPLCBase::LoadProfileNames() {
  if (m_nNamesLoaded) return;
  char section[32];
  std::snprintf(section, sizeof section, "Physics_Item_%d", m_nProtocolId);
  const CInitSetting& profile = CPLCCollection::GetInstance().GetProfile();
  m_pProfileCoilName = ReadProfileText(profile, section, "Coil_Name");
  m_pProfileCoilValueName = ReadProfileText(profile, section, "Coil_Value_Name");
  // Set even when both keys are absent, so that a missing text is not looked up again on each
  // call.
  m_nNamesLoaded = 1;
}

// Replaces the table held before. Each code equals its index, so a single letter "W" gives one
// entry with code 0, and both extra fields stay 0.
void CPLCBase::MakeTypeTable(std::unique_ptr<tagPLCTypeEntry[]>& table, int& count, const char* const* letters,
                             int letterCount) {
  table = std::make_unique<tagPLCTypeEntry[]>(static_cast<std::size_t>(letterCount));
  for (int i = 0; i < letterCount; ++i) {
    table[i].code = i;
    std::snprintf(table[i].name, tagPLCTypeEntry::kNameSize, "%s", letters[i]);
  }
  count = letterCount;
}
