/*
 * Moves recipe variables between memory and their fixed 80-byte stored form, and works out how a
 * variable is shown and which values it accepts. Loading and saving run through a mirrored pair of
 * field-by-field routines. GetRange gives the limits of a variable and Holds tests a single value;
 * both derive their answer from the data type and the integer and decimal places, using the same
 * power-of-ten helper. The address text combines the port, the station and the type name supplied
 * by the PLC on that port.
 */
#include "datafeatures/FormulaDataNode.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "devices/DeviceBase.h"
#include "devices/plc/PLCBase.h"
#include "foundation/common/ByteReader.h"
#include "foundation/common/ByteWriter.h"
#include "foundation/common/Language.h"
#include "platform/win/String.h"

namespace {

constexpr UINT kPortTextId = 10114;  // "COM%d"

using COMMON_EX::CByteReader;
using COMMON_EX::CByteWriter;

// Expects 80 bytes to be left, which Load checks beforehand, so the results of the single reads
// are not looked at. The order of the fields is the stored layout and must stay the same as in
// WriteRecord.
void ReadRecord(CByteReader& reader, tagFormulaVariable& record) {
  reader.ReadU32(record.number);
  reader.ReadBytes(record.name, sizeof(record.name));
  reader.ReadU32(record.port);
  reader.ReadU32(record.station);
  reader.ReadU32(record.dataType);
  reader.ReadU32(record.addressType);
  reader.ReadU32(record.address);
  reader.ReadU32(record.integerPlaces);
  reader.ReadU32(record.decimalPlaces);
  reader.ReadU32(record.color);
  // Reserved bytes are kept as read and written back by WriteRecord, so loading and saving a
  // record does not alter them.
  reader.ReadBytes(record.reserved1, sizeof(record.reserved1));
  reader.ReadDouble(record.defaultValue);
  reader.ReadU32(record.id);
  reader.ReadBytes(record.reserved2, sizeof(record.reserved2));
}

void WriteRecord(CByteWriter& writer, const tagFormulaVariable& record) {
  writer.WriteU32(record.number);
  writer.WriteBytes(record.name, sizeof(record.name));
  writer.WriteU32(record.port);
  writer.WriteU32(record.station);
  writer.WriteU32(record.dataType);
  writer.WriteU32(record.addressType);
  writer.WriteU32(record.address);
  writer.WriteU32(record.integerPlaces);
  writer.WriteU32(record.decimalPlaces);
  writer.WriteU32(record.color);
  writer.WriteBytes(record.reserved1, sizeof(record.reserved1));
  writer.WriteDouble(record.defaultValue);
  writer.WriteU32(record.id);
  writer.WriteBytes(record.reserved2, sizeof(record.reserved2));
}

void FormatPlcAddress(const tagFormulaVariable& record, const CDeviceBase* device, CString& out) {
  out.Empty();
  CPLCBase* plc = device ? device->GetPLC(static_cast<int>(record.port)) : nullptr;
  if (!plc) return;
  const int type = static_cast<int>(record.addressType);
  CString typeName;
  // addressType indexes the register types or the coil types depending on the data type, so this
  // test has to come before any name lookup.
  if (!record.IsBit()) {
    plc->GetRegisterTypeName(type, typeName);
    out.Format("%s%d", typeName.GetString(), static_cast<int>(record.address));
    return;
  }
  plc->GetCoilTypeName(type, typeName);
  if (plc->IsOctalCoilType(type)) {
    // Coil types with octal numbering show the stored address in base 8: address 10 appears as 12
    // after the type name.
    out.Format("%s%o", typeName.GetString(), record.address);
  } else {
    out.Format("%s%d", typeName.GetString(), static_cast<int>(record.address));
  }
}

}  // namespace

int tagFormulaVariable::GetWordCount() const {
  switch (dataType) {
    case kFormulaBit:
      return 0;
    case kFormulaSignedDoubleWord:
    case kFormulaUnsignedDoubleWord:
    case kFormulaFloat:
      return 2;
    // Both 16-bit types end here, and so does a data type outside the enumeration, since Load does
    // not check the stored value.
    default:
      return 1;
  }
}

int CFormulaDataNode::Load(const BYTE* data, UINT length) {
  CByteReader reader(data, length);
  if (!reader.CanRead(kRecordSize)) return 0;
  tagFormulaVariable record;
  ReadRecord(reader, record);
  m_record = record;
  return static_cast<int>(kRecordSize);
}

int CFormulaDataNode::Save(BYTE* out, UINT capacity) {
  // A null buffer asks for the size needed; nothing is written.
  if (!out) return static_cast<int>(kRecordSize);
  if (capacity < kRecordSize) return 0;
  CByteWriter writer(out, capacity);
  WriteRecord(writer, m_record);
  return static_cast<int>(writer.Size());
}

// The caller owns the copy. Only the record is passed on, so the copy's compiled pointer starts as
// null and must be set by the next layout.
CFormulaDataNode* CFormulaDataNode::Clone() const { return new CFormulaDataNode(m_record); }

void FormatFormulaVariableAddress(const tagFormulaVariable& record, CString& text, BOOL withName,
                                  const CDeviceBase* device) {
  CString portFormat;
  CLanguage::GetInstance().LoadString(portFormat, kPortTextId);
  CString portText;
  portText.Format(portFormat, static_cast<int>(record.port) + 1);
  CString address;
  FormatPlcAddress(record, device, address);
  // A stored name may fill its 24 bytes without a terminator; the extra zero byte here ends it
  // before it is formatted as a string.
  char name[tagFormulaVariable::kNameSize + 1] = {};
  memcpy(name, record.name, tagFormulaVariable::kNameSize);
  const int station = static_cast<int>(record.station);
  if (withName) {
    text.Format("%s [%s:%d@%s]", name, portText.GetString(), station, address.GetString());
  } else {
    text.Format("%s:%d@%s", portText.GetString(), station, address.GetString());
  }
}

namespace {

// Ten to the power of a stored count of places; counts past any type's digits stop there.
double PowerOfTen(DWORD places) {
  // The counts come from the file unchecked. Without the cap, 400 places would give infinity,
  // hence a step of 0 in GetRange and a remainder that is not a number in Holds.
  constexpr DWORD kMostPlaces = 20;
  return std::pow(10.0, static_cast<double>(places < kMostPlaces ? places : kMostPlaces));
}

// Within the word's range, as the compile writes the value: times ten to the decimal places.
bool WordHolds(DWORD dataType, double scaled) {
  switch (dataType) {
    case kFormulaSignedWord: return scaled >= -32768.0 && scaled <= 32767.0;
    case kFormulaUnsignedWord: return scaled >= 0.0 && scaled <= 65535.0;
    case kFormulaSignedDoubleWord: return scaled >= -2147483648.0 && scaled <= 2147483647.0;
    case kFormulaUnsignedDoubleWord: return scaled >= 0.0 && scaled <= 4294967295.0;
    case kFormulaFloat: return std::fabs(scaled) <= FLT_MAX;
    default: return false;
  }
}

}  // namespace

void tagFormulaVariable::GetRange(double& low, double& high) const {
  low = 0.0, high = 1.0;
  if (IsBit()) return;
  switch (dataType) {
    case kFormulaSignedWord: low = -32768.0, high = 32767.0; break;
    case kFormulaUnsignedWord: high = 65535.0; break;
    case kFormulaSignedDoubleWord: low = -2147483648.0, high = 2147483647.0; break;
    case kFormulaUnsignedDoubleWord: high = 4294967295.0; break;
    case kFormulaFloat: low = -static_cast<double>(FLT_MAX), high = static_cast<double>(FLT_MAX); break;
    default: return;
  }
  // The step is the smallest difference the panel shows: 0.01 for two decimal places.
  const double step = 1.0 / PowerOfTen(decimalPlaces);
  // Word types store the value times ten to the decimal places, so a signed word with one decimal
  // place spans -3276.8 to 3276.7. A float is stored as it is and keeps its full range.
  if (dataType != kFormulaFloat) low *= step, high *= step;
  if (integerPlaces > 0) {
    // With three integer and two decimal places the widest value is 1000 - 0.01 = 999.99. Taking
    // the tighter of both limits keeps the low end of an unsigned type at 0. Zero integer places
    // means no digit limit.
    const double widest = PowerOfTen(integerPlaces) - step;
    low = std::max(low, -widest), high = std::min(high, widest);
  }
}

bool tagFormulaVariable::Holds(double value) const {
  if (!std::isfinite(value)) return false;
  if (IsBit()) return value == 0.0 || value == 1.0;
  // Two integer places refuse 100 and -100 but let 99.9 through, matching the limit in GetRange.
  if (integerPlaces > 0 && std::fabs(value) >= PowerOfTen(integerPlaces)) return false;
  const double scaled = value * PowerOfTen(decimalPlaces);
  // A decimal past the shown places would be cut off on the panel; what is left of the
  // product is only the binary fraction's rounding.
  const double rest = std::fabs(scaled - std::round(scaled));
  if (rest > 1e-9 * std::max(1.0, std::fabs(scaled))) return false;
  // Rounding first keeps a product that lands a hair above 32767 from being refused. A float is
  // compared unscaled because its decimal places only affect the display.
  return WordHolds(dataType, dataType == kFormulaFloat ? value : std::round(scaled));
}
