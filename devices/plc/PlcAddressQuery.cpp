/*
 * Answers an address query step by step: make the PLC, split the text, find the type, read the
 * number, check its range, translate. Each failure stops there with a result code and a reason in
 * `out`. The range check has to precede the translation, which may compute an address for any
 * number.
 */
#include "devices/plc/PlcAddressQuery.h"

#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>

#include "devices/plc/PLCBase.h"
#include "devices/plc/PLCCollection.h"
#include "platform/win/String.h"

namespace {

constexpr int kLargestNumber = 0xFFFFF;

struct ParsedAddress {
  std::string typeName;
  std::string digits;
};

bool Split(LPCSTR text, ParsedAddress& parsed) {
  if (!text) return false;
  std::size_t i = 0;
  while (std::isalpha(static_cast<unsigned char>(text[i]))) {
    // Upper case lets "d100" find type D.
    parsed.typeName += static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    ++i;
  }
  while (std::isdigit(static_cast<unsigned char>(text[i]))) parsed.digits += text[i++];
  // Nothing may follow the digits, and leading zeros count towards the seven.
  return text[i] == '\0' && !parsed.typeName.empty() && !parsed.digits.empty() && parsed.digits.size() <= 7;
}

// -1 when a digit does not belong to the base.
int ParseNumber(const std::string& digits, int base) {
  int value = 0;
  for (char digit : digits) {
    const int d = digit - '0';
    // In octal, "17" gives 1 * 8 + 7 = 15, while "18" is refused.
    if (d >= base) return -1;
    value = value * base + d;
    // Checked after each digit, so the next multiplication cannot overflow an int.
    if (value > kLargestNumber) return -1;
  }
  return value;
}

int Fail(CString& out, int result, LPCSTR reason) {
  out = reason;
  return result;
}

}  // namespace

int FormatPlcAddressQuery(int protocolId, LPCSTR address, CString& out, BOOL coilSpace) {
  std::unique_ptr<CPLCBase> plc = CPLCCollection::GetInstance().CreatePLC(protocolId);
  if (!plc) return Fail(out, kPlcAddressUnknownProtocol, "unknown PLC protocol id");
  ParsedAddress parsed;
  if (!Split(address, parsed)) return Fail(out, kPlcAddressMalformed, "expected <type><number>, such as D100");

  int type = 0;
  // A pseudo register type counts as not found, and the name is then tried as a coil, which
  // overwrites `type`.
  const bool isRegister = !coilSpace && plc->FindRegisterTypeByName(&type, parsed.typeName.c_str()) &&
                          !plc->IsPseudoRegisterType(type);
  if (!isRegister && (!plc->FindCoilTypeByName(&type, parsed.typeName.c_str()) || plc->IsPseudoCoilType(type))) {
    return Fail(out, kPlcAddressMalformed, "no such register or coil type on this PLC");
  }
  // Registers and coils number their types separately: 0 is D in one and X in the other. The octal
  // question therefore makes sense for coils only.
  const int base = !isRegister && plc->IsOctalCoilType(type) ? 8 : 10;
  const int index = ParseNumber(parsed.digits, base);
  if (index < 0) return Fail(out, kPlcAddressMalformed, "not a number in this type's numbering");
  const BOOL valid = isRegister ? plc->CheckRegisterAddress(type, index) : plc->CheckCoilAddress(type, index);
  if (!valid) return Fail(out, kPlcAddressOutOfRange, "address out of range");
  const int deviceAddress =
      isRegister ? plc->RegisterToDeviceAddress(type, index) : plc->CoilToDeviceAddress(type, index, FALSE);
  // On model 1000, D100 is 2000 + 100 = 2100 and prints as 0x0834.
  out.Format("0x%04X", static_cast<unsigned>(deviceAddress));
  return kPlcAddressOk;
}
