/*
 * Brings resource types and names, given as texts or as the platform's pointers, into one form
 * that can be compared and used as a map key.
 */
#include "platform/win/ResourceName.h"

#include "platform/win/CodePage.h"

namespace platform {
namespace {

// Leaves `number` alone on failure, so the constructor can go on to store a text. "#00012" is 12,
// while "#0" and "#70000" remain texts. Five digits at most keep the sum far from overflow.
bool ParseDecimalNumber(std::string_view digits, WORD& number) {
  if (digits.empty() || digits.size() > 5) return false;
  unsigned value = 0;
  for (char digit : digits) {
    if (digit < '0' || digit > '9') return false;
    value = value * 10 + static_cast<unsigned>(digit - '0');
  }
  if (value == 0 || value > 0xFFFF) return false;
  number = static_cast<WORD>(value);
  return true;
}

// Upper-cases the ASCII letters of an ANSI text, stepping over both bytes of a double-byte
// character (a trail byte may be a letter).
std::string UpperCaseAnsi(std::string_view text) {
  std::string upper(text);
  for (std::size_t i = 0; i < upper.size(); ++i) {
    const auto byte = static_cast<BYTE>(upper[i]);
    if (IsDBCSLeadByte(byte)) {
      ++i;
      continue;
    }
    if (byte >= 'a' && byte <= 'z') upper[i] = static_cast<char>(byte - 'a' + 'A');
  }
  return upper;
}

}  // namespace

CResourceName::CResourceName(std::string_view text) {
  if (!text.empty() && text.front() == '#' && ParseDecimalNumber(text.substr(1), m_number)) return;
  m_text = UpperCaseAnsi(text);
}

CResourceName CResourceName::FromPointer(LPCSTR name) {
  // The test comes first because a small value is a number and not an address to read from; null
  // becomes number 0.
  if (IS_INTRESOURCE(name)) return CResourceName(static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name)));
  return CResourceName(std::string_view(name));
}

std::string CResourceName::ToString() const { return IsNumber() ? std::to_string(m_number) : m_text; }

// CResourceTable's range scans rely on this order: the names of one type are adjacent, numbers
// first.
std::strong_ordering CResourceName::operator<=>(const CResourceName& other) const {
  if (IsNumber() != other.IsNumber()) return IsNumber() ? std::strong_ordering::less : std::strong_ordering::greater;
  if (IsNumber()) return m_number <=> other.m_number;
  return m_text.compare(other.m_text) <=> 0;
}

}  // namespace platform
