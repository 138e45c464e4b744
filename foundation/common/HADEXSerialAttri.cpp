/*
 * Converts one serial line's settings between an object and a fixed record of zero-padded decimal
 * text followed by binary timing bytes, and renders them as a display line. Load parses into a
 * local SerialRecord and hands it to the object only once reading has succeeded. Save writes the
 * same fields in the same order, so a changed width or order on one side must be matched on the
 * other. The project version in the global attributes decides whether Load reads the binary tail,
 * so it must be known beforehand; Save writes the tail regardless.
 */
#include "foundation/common/HADEXSerialAttri.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "datafeatures/GlobalAttributes.h"
#include "foundation/common/ByteReader.h"
#include "foundation/common/ByteWriter.h"
#include "foundation/common/Language.h"
#include "platform/win/CodePage.h"

namespace COM_HARDWARE_ATTRIBUTES_EX {

namespace {

constexpr char kDefaultPortName[] = "COM1";
// Widths in bytes: 10 for the port, 10 for the baud rate and four times 5 give the 40-byte text
// part; 2 + 2 + 1 + 1 + 2 more give 48. Changing one shifts the fields behind it in stored files.
constexpr std::size_t kPortNameField = 10;
constexpr std::size_t kBaudRateField = 10;
constexpr std::size_t kSmallNumberField = 5;
constexpr std::size_t kReservedAfterTimeout = 2;
constexpr std::size_t kReservedAtEnd = 2;
constexpr BYTE kLastInterface = 1;

// Both tables are indexed by the stored parity value, so their order is tied to the file format
// and each needs kParityCount entries.
const char* const kEnglishParity[] = {"N", "O", "E", "M", "S"};
const char* const kChineseParity[] = {"无", "奇", "偶", "标志", "空格"};
constexpr int kParityCount = 5;

// Everything the record carries, read in full before the object takes any of it over.
struct SerialRecord {
  char portName[kPortNameField] = {};
  int baudRate = 0;
  int dataBits = 0;
  int parity = 0;
  int stopBits = 0;
  int flowControl = 0;
  WORD timeout = 0;
  BYTE accessDelay = 0;
  BYTE lineInterface = 0;
};

// The field's text up to its terminator, or the whole field when it has none.
bool ReadTextField(COMMON_EX::CByteReader& reader, std::size_t fieldSize, char* out, std::size_t outSize) {
  const BYTE* field = reader.Take(fieldSize);
  if (!field) return false;
  // One output byte is kept for the terminator, so a port field filled with 10 characters yields
  // the first 9.
  const std::size_t limit = std::min(fieldSize, outSize - 1);
  std::size_t length = 0;
  while (length < limit && field[length] != 0) ++length;
  std::memcpy(out, field, length);
  out[length] = '\0';
  return true;
}

// A decimal number by the C library's rules (leading blanks and sign, then digits; 0 when
// there are none), limited to the range of int.
bool ReadNumberField(COMMON_EX::CByteReader& reader, std::size_t fieldSize, int& out) {
  // Sized for the widest number field. The copy gives strtoll the terminator that a completely
  // filled field lacks.
  char text[kBaudRateField + 1];
  if (!ReadTextField(reader, fieldSize, text, sizeof text)) return false;
  const long long value = std::strtoll(text, nullptr, 10);
  // Ten digits can exceed an int: "9999999999" becomes 2147483647 instead of wrapping.
  out = static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
  return true;
}

bool ReadTextPart(COMMON_EX::CByteReader& reader, SerialRecord& record) {
  return ReadTextField(reader, kPortNameField, record.portName, sizeof record.portName) &&
         ReadNumberField(reader, kBaudRateField, record.baudRate) &&
         ReadNumberField(reader, kSmallNumberField, record.dataBits) &&
         ReadNumberField(reader, kSmallNumberField, record.parity) &&
         ReadNumberField(reader, kSmallNumberField, record.stopBits) &&
         ReadNumberField(reader, kSmallNumberField, record.flowControl);
}

bool ReadLineTiming(COMMON_EX::CByteReader& reader, SerialRecord& record) {
  // The steps are not tested one by one; the Failed() check after the last one decides for the
  // whole group.
  reader.ReadU16(record.timeout);
  reader.Skip(kReservedAfterTimeout);
  reader.ReadU8(record.accessDelay);
  reader.ReadU8(record.lineInterface);
  reader.Skip(kReservedAtEnd);
  if (reader.Failed()) return false;
  // An unknown interface index falls back to 0, RS485, without refusing the record.
  if (record.lineInterface > kLastInterface) record.lineInterface = 0;
  return true;
}

// The text fills the field, cut to its size, and zeros pad the rest; a text as long as the
// field has no terminator.
void WriteTextField(COMMON_EX::CByteWriter& writer, LPCSTR text, std::size_t fieldSize) {
  const std::size_t length = std::min(std::strlen(text), fieldSize);
  writer.WriteBytes(text, length);
  writer.WriteZeros(fieldSize - length);
}

void WriteNumberField(COMMON_EX::CByteWriter& writer, int value, std::size_t fieldSize) {
  CString text;
  text.Format("%d", value);
  WriteTextField(writer, text, fieldSize);
}

// Any index other than 1 or 2, negative ones included, counts as one stop bit.
double StopBitsValue(int index) {
  if (index == 1) return 1.5;
  if (index == 2) return 2.0;
  return 1.0;
}

}  // namespace

CHADEXSerialAttri::CHADEXSerialAttri() = default;

CHADEXSerialAttri::~CHADEXSerialAttri() = default;

void CHADEXSerialAttri::Copy(CHADEXSerialAttri& source) {
  // GetPortName may store the default name in the source, which is why the source is not const.
  SetPortName(source.GetPortName());
  m_nBaudRate = source.m_nBaudRate;
  m_nDataBits = source.m_nDataBits;
  m_nParity = source.m_nParity;
  m_nStopBits = source.m_nStopBits;
  m_nFlowControl = source.m_nFlowControl;
  m_wTimeout = source.m_wTimeout;
  m_byAccessDelay = source.m_byAccessDelay;
  m_byInterface = source.m_byInterface;
}

LPCSTR CHADEXSerialAttri::GetPortName() {
  // The returned pointer stays valid only until the name is set again, which Load and Copy also
  // do.
  if (!m_pPortName) SetPortName(kDefaultPortName);
  return m_pPortName.get();
}

void CHADEXSerialAttri::SetPortName(LPCSTR name) {
  // Null forgets the name, so the next GetPortName brings the default back; an empty string is
  // kept as a name.
  if (!name) {
    m_pPortName.reset();
    return;
  }
  // Copied before the old name goes: the source may be this object's own name.
  const std::size_t size = std::strlen(name) + 1;
  auto copy = std::make_unique<char[]>(size);
  std::memcpy(copy.get(), name, size);
  m_pPortName = std::move(copy);
}

int CHADEXSerialAttri::Load(const BYTE* data, UINT length) {
  // This tests only the shorter size; a newer record that ends inside the timing bytes is refused
  // by ReadLineTiming.
  if (!data || length < kRecordSizeBefore211) return 0;
  COMMON_EX::CByteReader reader(data, length);
  SerialRecord record;
  if (!ReadTextPart(reader, record)) return 0;
  const bool hasLineTiming = CGlobalAttributes::GetInstance().IsProjectVersionAbove(kVersionWithLineTiming) != FALSE;
  if (hasLineTiming && !ReadLineTiming(reader, record)) return 0;

  SetPortName(record.portName);
  m_nBaudRate = record.baudRate;
  m_nDataBits = record.dataBits;
  m_nParity = record.parity;
  m_nStopBits = record.stopBits;
  m_nFlowControl = record.flowControl;
  // A short record says nothing about timing, so time-out, delay and interface keep the values
  // they had.
  if (!hasLineTiming) return static_cast<int>(kRecordSizeBefore211);
  m_wTimeout = record.timeout;
  m_byAccessDelay = record.accessDelay;
  m_byInterface = record.lineInterface;
  return static_cast<int>(kRecordSize);
}

int CHADEXSerialAttri::Save(BYTE* out, UINT capacity) {
  if (!out) return static_cast<int>(kRecordSize);
  if (capacity < kRecordSize) return 0;
  COMMON_EX::CByteWriter writer(out, capacity);
  // The port name always keeps its terminator.
  WriteTextField(writer, GetPortName(), kPortNameField - 1);
  writer.WriteZeros(1);
  WriteNumberField(writer, m_nBaudRate, kBaudRateField);
  WriteNumberField(writer, m_nDataBits, kSmallNumberField);
  WriteNumberField(writer, m_nParity, kSmallNumberField);
  WriteNumberField(writer, m_nStopBits, kSmallNumberField);
  WriteNumberField(writer, m_nFlowControl, kSmallNumberField);
  writer.WriteU16(m_wTimeout);
  writer.WriteZeros(kReservedAfterTimeout);
  writer.WriteU8(m_byAccessDelay);
  writer.WriteU8(m_byInterface);
  writer.WriteZeros(kReservedAtEnd);
  return writer.Failed() ? 0 : static_cast<int>(writer.Size());
}

void CHADEXSerialAttri::Format(CString& out, BOOL shortForm) const {
  const CString parity = ParityText(m_nParity);
  const double stopBits = StopBitsValue(m_nStopBits);
  // %g prints the stop bits as 1, 1.5 or 2. With the English letters, a new object gives
  // "38400,8,E,1" in short form and "38400,8,E,1,300,6,RS485" in long form.
  if (shortForm) {
    out.Format("%d,%d,%s,%g", m_nBaudRate, m_nDataBits, parity.GetString(), stopBits);
    return;
  }
  out.Format("%d,%d,%s,%g,%d,%d,%s", m_nBaudRate, m_nDataBits, parity.GetString(), stopBits, m_wTimeout,
             m_byAccessDelay, InterfaceText(m_byInterface).GetString());
}

CString CHADEXSerialAttri::InterfaceText(int index) {
  if (index == 0) return CString("RS485");
  if (index == 1) return CString("RS232");
  return CString();
}

CString CHADEXSerialAttri::ParityText(int index) {
  // Neither Load nor SetParity limits the value, so it is checked before it indexes the tables.
  if (index < 0 || index >= kParityCount) return CString();
  if (!CLanguage::GetInstance().IsChinese()) return CString(kEnglishParity[index]);
  return CString(platform::Utf8ToAnsi(kChineseParity[index]).c_str());
}

}  // namespace COM_HARDWARE_ATTRIBUTES_EX
