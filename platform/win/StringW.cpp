/*
 * Keeps UTF-16 text in one std::u16string and gives it the desktop string interface with int
 * positions and counts. Pointer arguments pass through ViewOf, where null becomes empty text.
 * Counts and positions are clamped to the text by StringWClampIndex, and search results return
 * through PositionOrMinusOne. Left, Mid and Right build new strings, while trimming, case mapping
 * and Replace edit in place. Code that writes through GetBuffer must call ReleaseBuffer before
 * relying on the length again, because the text stays padded until then.
 */
#include "platform/win/StringW.h"

#include <algorithm>

#include "platform/win/CodePage.h"
#include "platform/win/String.h"

namespace {

std::u16string_view ViewOf(LPCWSTR text) {
  return text ? std::u16string_view(text, platform::WideLength(text)) : std::u16string_view();
}

// The range covers codes 9 to 13, tab to carriage return. Other Unicode spaces, such as the
// no-break space, are not trimmed.
bool IsSpace(WCHAR character) { return character == u' ' || (character >= u'\t' && character <= u'\r'); }

WCHAR WideAsciiUpper(WCHAR character) { return character >= u'a' && character <= u'z' ? character - u'a' + u'A' : character; }
WCHAR WideAsciiLower(WCHAR character) { return character >= u'A' && character <= u'Z' ? character - u'A' + u'a' : character; }

int StringWSign(int value) { return (value > 0) - (value < 0); }

// With size 5, index -3 gives 0 and 9 gives 5, so substr never gets a start past the end.
// Negatives must be handled before the cast, which would turn them into huge values that clamp to
// the end instead.
std::size_t StringWClampIndex(int index, std::size_t size) {
  if (index < 0) return 0;
  return std::min(static_cast<std::size_t>(index), size);
}

int PositionOrMinusOne(std::size_t position) {
  return position == std::u16string::npos ? -1 : static_cast<int>(position);
}

}  // namespace

CStringW::CStringW(LPCWSTR text) : m_text(ViewOf(text)) {}

// Copies exactly that many units, zeros included, without looking for a terminator, so the caller
// must have them all readable. Null text or a length of zero or less gives an empty string.
CStringW::CStringW(LPCWSTR text, int length) {
  if (text && length > 0) m_text.assign(text, static_cast<std::size_t>(length));
}

CStringW::CStringW(std::u16string_view text) : m_text(text) {}

CStringW::CStringW(LPCSTR text) {
  if (text) m_text = platform::AnsiToWide(text);
}

CStringW::CStringW(const CString& text) : m_text(platform::AnsiToWide(text.Str())) {}

CStringW& CStringW::operator=(LPCWSTR text) {
  m_text.assign(ViewOf(text));
  return *this;
}

CStringW& CStringW::operator=(LPCSTR text) { return *this = CStringW(text); }

WCHAR CStringW::GetAt(int index) const {
  if (index < 0 || index >= GetLength()) return 0;
  return m_text[static_cast<std::size_t>(index)];
}

void CStringW::SetAt(int index, WCHAR character) {
  if (index < 0 || index >= GetLength()) return;
  m_text[static_cast<std::size_t>(index)] = character;
}

// Only ever grows the text, filling with zeros: "abc" after GetBuffer(10) has length 10 until it
// is released. The pointer lasts until the string is next resized or reassigned.
LPWSTR CStringW::GetBuffer(int minLength) {
  if (minLength > GetLength()) m_text.resize(static_cast<std::size_t>(minLength), 0);
  return m_text.data();
}

LPWSTR CStringW::GetBufferSetLength(int length) {
  m_text.resize(static_cast<std::size_t>(std::max(length, 0)), 0);
  return m_text.data();
}

void CStringW::ReleaseBuffer(int newLength) {
  if (newLength < 0) {
    // Without a zero, find returns npos, the largest size value, and min keeps the current length.
    // "abc" padded to 10 units shrinks back to 3.
    m_text.resize(std::min(m_text.find(char16_t{0}), m_text.size()));
    return;
  }
  // A given length can shorten the text but not extend it.
  m_text.resize(StringWClampIndex(newLength, m_text.size()));
}

CStringW CStringW::Left(int count) const {
  return CStringW(std::u16string_view(m_text).substr(0, StringWClampIndex(count, m_text.size())));
}

CStringW CStringW::Mid(int first) const {
  return CStringW(std::u16string_view(m_text).substr(StringWClampIndex(first, m_text.size())));
}

CStringW CStringW::Mid(int first, int count) const {
  const std::size_t start = StringWClampIndex(first, m_text.size());
  // The count is limited to what is left after the start: Mid(4, 10) of "abcdef" has 2 units left
  // and returns "ef".
  return CStringW(std::u16string_view(m_text).substr(start, StringWClampIndex(count, m_text.size() - start)));
}

CStringW CStringW::Right(int count) const {
  const std::size_t length = StringWClampIndex(count, m_text.size());
  return CStringW(std::u16string_view(m_text).substr(m_text.size() - length));
}

int CStringW::Find(WCHAR character, int start) const {
  if (start > GetLength()) return -1;
  return PositionOrMinusOne(m_text.find(character, StringWClampIndex(start, m_text.size())));
}

int CStringW::Find(LPCWSTR text, int start) const {
  // Clamping alone would move a start past the end back to the end, where empty text matches. In
  // "abc", empty text is found at 3 from start 3, but a start of 4 gives -1.
  if (start > GetLength()) return -1;
  return PositionOrMinusOne(m_text.find(ViewOf(text), StringWClampIndex(start, m_text.size())));
}

int CStringW::ReverseFind(WCHAR character) const { return PositionOrMinusOne(m_text.rfind(character)); }

// Cutting the right end first leaves TrimLeft fewer units to shift.
CStringW& CStringW::Trim() { return TrimRight().TrimLeft(); }

CStringW& CStringW::TrimLeft() {
  m_text.erase(m_text.begin(), std::find_if_not(m_text.begin(), m_text.end(), IsSpace));
  return *this;
}

CStringW& CStringW::TrimRight() {
  // base() turns the reverse position into the one just after the last character kept. In text
  // made only of spaces it is begin(), so everything goes.
  m_text.erase(std::find_if_not(m_text.rbegin(), m_text.rend(), IsSpace).base(), m_text.end());
  return *this;
}

CStringW& CStringW::MakeUpper() {
  std::transform(m_text.begin(), m_text.end(), m_text.begin(), WideAsciiUpper);
  return *this;
}

CStringW& CStringW::MakeLower() {
  std::transform(m_text.begin(), m_text.end(), m_text.begin(), WideAsciiLower);
  return *this;
}

int CStringW::Replace(WCHAR oldCharacter, WCHAR newCharacter) {
  int count = 0;
  for (WCHAR& character : m_text) {
    if (character != oldCharacter) continue;
    character = newCharacter;
    ++count;
  }
  return count;
}

int CStringW::Replace(LPCWSTR oldText, LPCWSTR newText) {
  const std::u16string_view from = ViewOf(oldText);
  const std::u16string_view to = ViewOf(newText);
  // Empty text matches at every position, so the loop below would never end.
  if (from.empty()) return 0;
  int count = 0;
  // The search resumes after the inserted text, so a replacement that contains the old text is not
  // replaced again: "a" to "aa" turns "aba" into "aabaa" and returns 2.
  for (std::size_t at = m_text.find(from); at != std::u16string::npos; at = m_text.find(from, at + to.size())) {
    m_text.replace(at, from.size(), to);
    ++count;
  }
  return count;
}

// Orders by code unit value, not by language rules. The argument ends at its first zero, while
// zeros inside this string still count.
int CStringW::Compare(LPCWSTR text) const { return StringWSign(std::u16string_view(m_text).compare(ViewOf(text))); }

int CStringW::CompareNoCase(LPCWSTR text) const {
  // Lowercase copies leave both inputs unchanged and also decide the order: "_" (95) sorts before
  // "A", which is compared as "a" (97).
  CStringW left(*this);
  CStringW right(text);
  return left.MakeLower().Compare(right.MakeLower());
}

CStringW& CStringW::operator+=(const CStringW& text) {
  m_text += text.m_text;
  return *this;
}

CStringW& CStringW::operator+=(LPCWSTR text) {
  m_text += ViewOf(text);
  return *this;
}

CStringW& CStringW::operator+=(WCHAR character) {
  m_text += character;
  return *this;
}

CStringW operator+(const CStringW& left, const CStringW& right) { return CStringW(left) += right; }

CStringW operator+(const CStringW& left, LPCWSTR right) { return CStringW(left) += right; }

CStringW operator+(LPCWSTR left, const CStringW& right) { return CStringW(left) += right; }

CStringW operator+(const CStringW& left, WCHAR right) { return CStringW(left) += right; }
