// UTF-16 text (WCHAR is 16-bit here, unlike the platform's wchar_t), with the members the
// system calls on its wide strings. Narrow text converts through the ANSI code page.
// Positions and lengths are counted in UTF-16 code units; case changes map ASCII letters only.
#pragma once

#include <string>
#include <string_view>

#include "platform/win/WinTypes.h"

class CString;

class CStringW {
 public:
  CStringW() = default;
  CStringW(LPCWSTR text);  // NOLINT: converts implicitly, as the framework's string does
  CStringW(LPCWSTR text, int length);
  CStringW(std::u16string_view text);  // NOLINT
  CStringW(LPCSTR text);  // NOLINT: through the ANSI code page
  CStringW(const CString& text);  // NOLINT

  CStringW& operator=(LPCWSTR text);
  CStringW& operator=(LPCSTR text);

  int GetLength() const { return static_cast<int>(m_text.size()); }
  bool IsEmpty() const { return m_text.empty(); }
  void Empty() { m_text.clear(); }
  // Out-of-range indices read as 0 and are ignored when written.
  WCHAR GetAt(int index) const;
  void SetAt(int index, WCHAR character);
  WCHAR operator[](int index) const { return GetAt(index); }
  operator LPCWSTR() const { return m_text.c_str(); }  // NOLINT: as the framework has
  LPCWSTR GetString() const { return m_text.c_str(); }
  const std::u16string& Str() const { return m_text; }

  LPWSTR GetBuffer(int minLength = 0);
  LPWSTR GetBufferSetLength(int length);
  void ReleaseBuffer(int newLength = -1);

  CStringW Left(int count) const;
  CStringW Mid(int first) const;
  CStringW Mid(int first, int count) const;
  CStringW Right(int count) const;

  int Find(WCHAR character, int start = 0) const;
  int Find(LPCWSTR text, int start = 0) const;
  int ReverseFind(WCHAR character) const;

  CStringW& Trim();
  CStringW& TrimLeft();
  CStringW& TrimRight();
  CStringW& MakeUpper();
  CStringW& MakeLower();
  int Replace(WCHAR oldCharacter, WCHAR newCharacter);
  int Replace(LPCWSTR oldText, LPCWSTR newText);

  int Compare(LPCWSTR text) const;
  int CompareNoCase(LPCWSTR text) const;

  CStringW& operator+=(const CStringW& text);
  CStringW& operator+=(LPCWSTR text);
  CStringW& operator+=(WCHAR character);

  friend CStringW operator+(const CStringW& left, const CStringW& right);
  friend CStringW operator+(const CStringW& left, LPCWSTR right);
  friend CStringW operator+(LPCWSTR left, const CStringW& right);
  friend CStringW operator+(const CStringW& left, WCHAR right);

  friend bool operator==(const CStringW& left, const CStringW& right) { return left.m_text == right.m_text; }
  friend bool operator==(const CStringW& left, LPCWSTR right) { return left.Compare(right) == 0; }
  friend bool operator!=(const CStringW& left, const CStringW& right) { return !(left == right); }
  friend bool operator!=(const CStringW& left, LPCWSTR right) { return !(left == right); }
  friend bool operator<(const CStringW& left, const CStringW& right) { return left.m_text < right.m_text; }

 private:
  std::u16string m_text;
};
