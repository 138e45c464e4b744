// The type or the name of a resource: a number (1…65535) or a text. Texts are kept in upper
// case, because the platform compares them case-insensitively, and a text "#123" is the
// number 123, as the platform reads it.
#pragma once

#include <compare>
#include <string>
#include <string_view>

#include "platform/win/WinTypes.h"

namespace platform {

class CResourceName {
 public:
  CResourceName() = default;
  explicit CResourceName(WORD number) : m_number(number) {}
  explicit CResourceName(std::string_view text);

  // A name as the platform's calls take it: MAKEINTRESOURCE(n) or a text. Null or
  // MAKEINTRESOURCE(0) gives an invalid name.
  static CResourceName FromPointer(LPCSTR name);

  bool IsValid() const { return m_number != 0 || !m_text.empty(); }
  bool IsNumber() const { return m_text.empty(); }
  WORD Number() const { return m_number; }
  const std::string& Text() const { return m_text; }
  // For messages: "277" or "LAYOUT".
  std::string ToString() const;

  friend bool operator==(const CResourceName&, const CResourceName&) = default;
  // Numbers sort before texts, as the platform orders its resource directories.
  std::strong_ordering operator<=>(const CResourceName& other) const;

 private:
  WORD m_number = 0;
  std::string m_text;
};

}  // namespace platform
