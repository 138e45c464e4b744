/*
 * Builds display strings from a print event's record without changing it. The sample value and the
 * typed address are formatted apart, and the functions for a variable and for the preview combine
 * them with the line's other data. Type codes and condition bytes come straight from the record,
 * so the enum and the condition table must keep the order of the stored values.
 */
#include "datafeatures/CustomPrintText.h"

#include <cstring>

#include "devices/DeviceBase.h"
#include "devices/plc/PLCBase.h"

namespace {

constexpr char kDigits[] = "12345678901234567890";
constexpr int kDigitCount = 20;
const char* const kConditions[] = {"==", "<>", ">", "<=", "<", ">="};

enum : int { kBit = 0, kSignedWord, kUnsignedWord, kSignedDoubleWord, kUnsignedDoubleWord, kFloat, kString };

bool IsSigned(int dataType) {
  return dataType == kSignedWord || dataType == kSignedDoubleWord || dataType == kFloat;
}

// A text field of a record, which need not end inside its bytes.
CString FieldText(const char (&field)[CCustomPrintNode::kTextSize]) {
  // One byte longer than the field and zeroed, so a text that fills all its 32 bytes still ends.
  char text[CCustomPrintNode::kTextSize + 1] = {};
  std::memcpy(text, field, sizeof(field));
  return CString(text);
}

// Octal coil types show their addresses as the PLC numbers them.
CString FormatTypedAddress(const CDeviceBase& device, int port, BOOL isBit, int type, int address) {
  CString typeName;
  CPLCBase* plc = device.GetPLC(port);
  if (plc && isBit) plc->GetCoilTypeName(type, typeName);
  if (plc && !isBit) plc->GetRegisterTypeName(type, typeName);
  CString text;
  // Coil address 8 appears as 10 for an octal type. Without a PLC at the port the name stays empty
  // and only the decimal number is shown.
  if (plc && isBit && plc->IsOctalCoilType(type)) {
    text.Format("%s%o", typeName.GetString(), static_cast<unsigned>(address));
  } else {
    text.Format("%s%d", typeName.GetString(), address);
  }
  return text;
}

template <typename T>
T ValueAs(const BYTE (&value)[4]) {
  T out;
  // Copied as bytes, since the stored value need not be aligned for the wider types; only its
  // leading sizeof(T) bytes count.
  std::memcpy(&out, value, sizeof(out));
  return out;
}

}  // namespace

// A Float with 5 and 2 places takes the digits 1234567, then the point at 5, then the sign in
// front. With 0 and 3 places, 123 becomes .123 and then 0.123, so the point has to go in before
// the leading zero.
CString FormatPrintSampleValue(int dataType, int integerPlaces, int decimalPlaces) {
  const int wanted = integerPlaces + decimalPlaces;
  CString text(CString(kDigits).Left(wanted < 0 ? 0 : (wanted > kDigitCount ? kDigitCount : wanted)));
  if (decimalPlaces > 0) text.Insert(integerPlaces < text.GetLength() ? integerPlaces : text.GetLength(), '.');
  if (integerPlaces == 0) text.Insert(0, '0');
  if (IsSigned(dataType)) text.Insert(0, '-');
  if (dataType != kString) return text;
  // A string of 8 is cut back to 12345678; one of 30 has only 26 sample characters and gets the
  // dots instead.
  text += "ABCDEF";
  if (text.GetLength() < integerPlaces) {
    text += "...";
    return text;
  }
  return text.Left(integerPlaces);
}

CString FormatPrintCondition(const CCustomPrintNode::tagPrintEvent& event) {
  CString text;
  // A condition byte beyond the table adds no operator, and the value stands alone.
  if (event.condition < sizeof(kConditions) / sizeof(kConditions[0])) text = kConditions[event.condition];
  switch (event.dataType) {
    case kBit:
      text += event.value[0] == 1 ? "ON" : "OFF";
      break;
    case kSignedWord:
      text.AppendFormat("%d", ValueAs<SHORT>(event.value));
      break;
    case kUnsignedWord:
      text.AppendFormat("%u", ValueAs<WORD>(event.value));
      break;
    case kSignedDoubleWord:
      text.AppendFormat("%d", ValueAs<INT>(event.value));
      break;
    case kUnsignedDoubleWord:
      text.AppendFormat("%u", ValueAs<DWORD>(event.value));
      break;
    case kFloat:
      text.AppendFormat("%.3f", static_cast<double>(ValueAs<float>(event.value)));
      break;
    default:
      text.AppendFormat("%d", ValueAs<SHORT>(event.value));
      break;
  }
  return text;
}

CString FormatPrintAddress(const CCustomPrintNode::tagPrintEvent& event, const CDeviceBase* device) {
  if (!device) return CString();
  return FormatTypedAddress(*device, event.port, event.dataType == kBit, event.addressType, event.address);
}

CString FormatPrintVariable(const CCustomPrintNode::tagPrintLine& line, const CDeviceBase* device) {
  if (!device) return CString();
  const CString sample = FormatPrintSampleValue(line.dataType, line.integerPlaces, line.decimalPlaces);
  const CString address = FormatTypedAddress(*device, line.port, line.dataType == kBit, line.addressType, line.address);
  CString text;
  text.Format("%s [%s]", sample.GetString(), address.GetString());
  return text;
}

CString FormatPrintPreview(const CCustomPrintNode::tagPrintEvent& event, const CDeviceBase* device) {
  CString text;
  if (!device) return text;
  for (const CCustomPrintNode::tagPrintLine& line : event.lines) {
    if (line.flags & CCustomPrintNode::kHasPreamble) text += FieldText(line.preamble);
    if (line.flags & CCustomPrintNode::kHasVariable) {
      text += FormatPrintSampleValue(line.dataType, line.integerPlaces, line.decimalPlaces);
    }
    if (line.flags & CCustomPrintNode::kHasPostfix) text += FieldText(line.postfix);
    if (line.flags & CCustomPrintNode::kLineFeed) text += " [LF] ";
  }
  return text;
}
