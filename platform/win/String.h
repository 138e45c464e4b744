// Narrow text: bytes in the process's ANSI code page (GBK unless configured otherwise), with the
// members the system calls.
//
// Searching, trimming and case changes step over both bytes of a double-byte character, as the
// desktop platform's multibyte builds do: a GBK trail byte can be '\', '[' or an ASCII letter,
// and splitting a path at '\' or upper-casing a name must not touch it. Positions and lengths
// are counted in bytes. Case changes map ASCII letters only.
//
// GetBuffer hands out the text's own bytes; call ReleaseBuffer before using any other member,
// as on the desktop platform.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

#include "platform/win/StringW.h"
#include "platform/win/WinTypes.h"

class CString {
 public:
  CString() = default;
  CString(LPCSTR text);  // NOLINT: converts implicitly, as the framework's string does
  CString(LPCSTR text, int length);
  CString(char character, int repeat = 1);
  CString(std::string_view text);  // NOLINT
  CString(const std::string& text);  // NOLINT
  CString(LPCWSTR text);  // NOLINT: through the ANSI code page
  CString(LPCWSTR text, int length);
  CString(const CStringW& text);  // NOLINT

  CString& operator=(LPCSTR text);
  CString& operator=(char character);
  CString& operator=(LPCWSTR text);
  CString& operator=(const CStringW& text);

  int GetLength() const { return static_cast<int>(m_text.size()); }
  bool IsEmpty() const { return m_text.empty(); }
  void Empty() { m_text.clear(); }
  // Out-of-range indices read as '\0' and are ignored when written.
  char GetAt(int index) const;
  void SetAt(int index, char character);
  char operator[](int index) const { return GetAt(index); }
  operator LPCSTR() const { return m_text.c_str(); }  // NOLINT: as the framework has
  LPCSTR GetString() const { return m_text.c_str(); }
  const std::string& Str() const { return m_text; }

  LPSTR GetBuffer(int minLength = 0);
  LPSTR GetBufferSetLength(int length);
  // -1 ends the text at its first zero byte; other lengths are clamped to the buffer.
  void ReleaseBuffer(int newLength = -1);

  void Format(LPCSTR format, ...) __attribute__((format(printf, 2, 3)));
  void AppendFormat(LPCSTR format, ...) __attribute__((format(printf, 2, 3)));
  void FormatV(LPCSTR format, va_list args);

  // Start and count are clamped to the text, never out of range.
  CString Left(int count) const;
  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString Right(int count) const;
  CString SpanIncluding(LPCSTR characterSet) const;
  CString SpanExcluding(LPCSTR characterSet) const;
  // The next token after `start` (skipping leading delimiters); `start` moves past it, and
  // becomes -1 once no token is left. Empty delimiters give the rest of the text as one token.
  CString Tokenize(LPCSTR delimiters, int& start) const;

  // Byte positions, or -1. Matches only at character boundaries.
  int Find(char character, int start = 0) const;
  int Find(LPCSTR text, int start = 0) const;
  int ReverseFind(char character) const;
  int FindOneOf(LPCSTR characterSet) const;

  CString& Trim();
  CString& Trim(char character);
  CString& Trim(LPCSTR characterSet);
  CString& TrimLeft();
  CString& TrimLeft(char character);
  CString& TrimLeft(LPCSTR characterSet);
  CString& TrimRight();
  CString& TrimRight(char character);
  CString& TrimRight(LPCSTR characterSet);

  CString& MakeUpper();
  CString& MakeLower();
  CString& MakeReverse();

  // Each returns how many replacements or removals it made.
  int Replace(char oldCharacter, char newCharacter);
  int Replace(LPCSTR oldText, LPCSTR newText);
  int Remove(char character);
  // Each returns the new length; the index is clamped to the text.
  int Insert(int index, char character);
  int Insert(int index, LPCSTR text);
  int Delete(int index, int count = 1);

  // Byte order (as unsigned bytes); CompareNoCase folds ASCII letters outside double-byte
  // characters. Collate orders as the C locale does, which is byte order.
  int Compare(LPCSTR text) const;
  int CompareNoCase(LPCSTR text) const;
  int Collate(LPCSTR text) const;

  CString& operator+=(const CString& text);
  CString& operator+=(LPCSTR text);
  CString& operator+=(char character);

  friend CString operator+(const CString& left, const CString& right);
  friend CString operator+(const CString& left, LPCSTR right);
  friend CString operator+(LPCSTR left, const CString& right);
  friend CString operator+(const CString& left, char right);
  friend CString operator+(char left, const CString& right);

  friend bool operator==(const CString& left, const CString& right) { return left.m_text == right.m_text; }
  friend bool operator==(const CString& left, LPCSTR right) { return left.Compare(right) == 0; }
  friend bool operator!=(const CString& left, const CString& right) { return !(left == right); }
  friend bool operator!=(const CString& left, LPCSTR right) { return !(left == right); }
  friend bool operator<(const CString& left, const CString& right) { return left.m_text < right.m_text; }
  friend bool operator<(const CString& left, LPCSTR right) { return left.Compare(right) < 0; }
  friend bool operator<(LPCSTR left, const CString& right) { return right.Compare(left) > 0; }

 private:
  std::string m_text;
};
