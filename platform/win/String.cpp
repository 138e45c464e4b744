/*
 * Implements the narrow string on top of a std::string of code page bytes. Members that search,
 * trim, split or change case go through ForEachCharacter, which walks from the first byte and
 * hands out whole characters of one or two bytes. On it rest MatchesAt and FindText for searching,
 * and LeadingRun and TrailingRunStart for spans, tokens and trimming. Null text pointers become
 * empty views in ViewOf, and ClampIndex brings signed positions and counts into range before they
 * reach std::string. Plain slicing, inserting and deleting count bytes and do not look for
 * character boundaries.
 */
#include "platform/win/String.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/win/CRuntime.h"
#include "platform/win/CodePage.h"

namespace {

std::string_view ViewOf(LPCSTR text) { return text ? std::string_view(text) : std::string_view(); }

bool IsAsciiSpace(char character) {
  // The range '\t' to '\r' is the codes 9 to 13: tab, line feed, vertical tab, form feed and
  // carriage return.
  return character == ' ' || (character >= '\t' && character <= '\r');
}

// Bytes in the character at `position`: two for a lead byte that has a trail byte, else one.
std::size_t CharacterSize(std::string_view text, std::size_t position, UINT codePage) {
  // A lead byte at the very end or before a zero byte counts as one byte, so a cut-off character
  // neither reads past the text nor swallows a terminator.
  const bool hasTrail = position + 1 < text.size() && text[position + 1] != '\0';
  return hasTrail && IsDBCSLeadByteEx(codePage, static_cast<BYTE>(text[position])) ? 2 : 1;
}

// Calls visit(position, size) for each character in turn until it returns false.
template <typename Visit>
void ForEachCharacter(std::string_view text, Visit visit) {
  const UINT codePage = GetACP();
  for (std::size_t position = 0; position < text.size();) {
    // The size is taken before the visit, so a callback may overwrite the current byte without
    // upsetting the walk. Starting anywhere but at a boundary would risk taking a trail byte for a
    // character of its own.
    const std::size_t size = CharacterSize(text, position, codePage);
    if (!visit(position, size)) return;
    position += size;
  }
}

// Compares whole characters, so a single byte never matches the trail byte of a double-byte member
// of the set. An empty set contains nothing.
bool SetContains(std::string_view characterSet, std::string_view character) {
  bool found = false;
  ForEachCharacter(characterSet, [&](std::size_t position, std::size_t size) {
    found = characterSet.substr(position, size) == character;
    return !found;
  });
  return found;
}

// True when `needle` starts at character boundary `position` and ends on one too, so that a
// match never takes half of a double-byte character.
bool MatchesAt(std::string_view text, std::size_t position, std::string_view needle) {
  // The cheap byte comparison comes first; the walk below runs only for candidates. `position`
  // must not exceed the text's size, or compare throws.
  if (text.compare(position, needle.size(), needle) != 0) return false;
  const std::string_view rest = text.substr(position);
  std::size_t end = 0;
  // Finds the first character boundary at or after the needle's length. In GBK, the needle 0x81
  // against the text 0x81 0x40 passes the byte comparison, but the walk ends at 2, not 1, so it is
  // no match.
  ForEachCharacter(rest, [&](std::size_t at, std::size_t size) {
    end = at + size;
    return end < needle.size();
  });
  return needle.empty() || end == needle.size();
}

int FindText(std::string_view text, std::string_view needle, std::size_t start) {
  if (start > text.size()) return -1;
  if (needle.empty()) return static_cast<int>(start);
  int found = -1;
  // Walks from byte 0 even when `start` is larger, because only that shows where characters begin.
  // A `start` inside a double-byte character therefore takes effect at the next one.
  ForEachCharacter(text, [&](std::size_t position, std::size_t) {
    if (position >= start && MatchesAt(text, position, needle)) found = static_cast<int>(position);
    return found < 0;
  });
  return found;
}

// The length of the leading run of characters for which `inRun` holds.
template <typename Predicate>
std::size_t LeadingRun(std::string_view text, Predicate inRun) {
  // Stays 0 when the first character is outside the run and reaches text.size() when none is.
  std::size_t end = 0;
  ForEachCharacter(text, [&](std::size_t position, std::size_t size) {
    if (!inRun(text.substr(position, size))) return false;
    end = position + size;
    return true;
  });
  return end;
}

// Where the trailing run of characters for which `inRun` holds begins.
template <typename Predicate>
std::size_t TrailingRunStart(std::string_view text, Predicate inRun) {
  // Goes forward, since reading backwards cannot tell a trail byte from a single one. Each
  // character outside the run moves the start behind itself: for "ab  " and spaces it goes 1, 2
  // and stays 2. If all characters are in the run the result is 0.
  std::size_t start = 0;
  ForEachCharacter(text, [&](std::size_t position, std::size_t size) {
    if (!inRun(text.substr(position, size))) start = position + size;
    return true;
  });
  return start;
}

bool IsSpaceCharacter(std::string_view character) { return character.size() == 1 && IsAsciiSpace(character[0]); }

template <typename Map>
void MapSingleBytes(std::string& text, Map map) {
  // Double-byte characters are left alone and the length never changes, so the text can be edited
  // in place.
  ForEachCharacter(text, [&](std::size_t position, std::size_t size) {
    if (size == 1) text[position] = map(text[position]);
    return true;
  });
}

char AsciiUpper(char character) { return character >= 'a' && character <= 'z' ? character - 'a' + 'A' : character; }
char AsciiLower(char character) { return character >= 'A' && character <= 'Z' ? character - 'A' + 'a' : character; }

int Sign(int value) { return (value > 0) - (value < 0); }

// Serves for counts as well as positions: negative becomes 0, too large becomes `size`.
std::size_t ClampIndex(int index, std::size_t size) {
  if (index < 0) return 0;
  return std::min(static_cast<std::size_t>(index), size);
}

}  // namespace

CString::CString(LPCSTR text) : m_text(ViewOf(text)) {}

CString::CString(LPCSTR text, int length) {
  // Copies exactly `length` bytes, zero bytes included, so the caller must have that many
  // readable.
  if (text && length > 0) m_text.assign(text, static_cast<std::size_t>(length));
}

CString::CString(char character, int repeat) {
  if (repeat > 0) m_text.assign(static_cast<std::size_t>(repeat), character);
}

// Takes the view's full length. Left, Mid and Right build their results through here, which keeps
// embedded zero bytes that the LPCSTR constructor would stop at.
CString::CString(std::string_view text) : m_text(text) {}

CString::CString(const std::string& text) : m_text(text) {}

CString::CString(LPCWSTR text) {
  if (text) m_text = platform::WideToAnsi(std::u16string_view(text, platform::WideLength(text)));
}

CString::CString(LPCWSTR text, int length) {
  if (text && length > 0) m_text = platform::WideToAnsi(std::u16string_view(text, static_cast<std::size_t>(length)));
}

CString::CString(const CStringW& text) : m_text(platform::WideToAnsi(text.Str())) {}

CString& CString::operator=(LPCSTR text) {
  m_text.assign(ViewOf(text));
  return *this;
}

CString& CString::operator=(char character) {
  m_text.assign(1, character);
  return *this;
}

CString& CString::operator=(LPCWSTR text) { return *this = CString(text); }

CString& CString::operator=(const CStringW& text) { return *this = CString(text); }

char CString::GetAt(int index) const {
  if (index < 0 || index >= GetLength()) return '\0';
  return m_text[static_cast<std::size_t>(index)];
}

void CString::SetAt(int index, char character) {
  if (index < 0 || index >= GetLength()) return;
  m_text[static_cast<std::size_t>(index)] = character;
}

LPSTR CString::GetBuffer(int minLength) {
  // Only ever grows the text, filling with zeros; a smaller minLength leaves the length as it is.
  // The pointer holds until the text is next changed.
  if (minLength > GetLength()) m_text.resize(static_cast<std::size_t>(minLength), '\0');
  return m_text.data();
}

LPSTR CString::GetBufferSetLength(int length) {
  // Unlike GetBuffer this also shortens, so the length is exactly the one asked for, with negative
  // taken as 0.
  m_text.resize(static_cast<std::size_t>(std::max(length, 0)), '\0');
  return m_text.data();
}

void CString::ReleaseBuffer(int newLength) {
  // After GetBuffer(260) on a short text the length is 260; once "abc" and its zero are written,
  // -1 cuts it to 3. The bound on strnlen keeps the full length when no zero byte is found.
  const std::size_t length =
      newLength < 0 ? strnlen(m_text.data(), m_text.size()) : ClampIndex(newLength, m_text.size());
  m_text.resize(length);
}

void CString::Format(LPCSTR format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

void CString::AppendFormat(LPCSTR format, ...) {
  va_list args;
  va_start(args, format);
  m_text += platform::FormatText(format, args);
  va_end(args);
}

// Formatting finishes before the assignment, so the arguments may point into this string's old
// text.
void CString::FormatV(LPCSTR format, va_list args) { m_text = platform::FormatText(format, args); }

CString CString::Left(int count) const { return CString(std::string_view(m_text).substr(0, ClampIndex(count, m_text.size()))); }

CString CString::Mid(int first) const { return CString(std::string_view(m_text).substr(ClampIndex(first, m_text.size()))); }

CString CString::Mid(int first, int count) const {
  const std::size_t start = ClampIndex(first, m_text.size());
  // The count is clamped to what remains after `start`: Mid(4, 10) on "abcdef" starts at 4 and
  // takes 2 bytes, "ef".
  return CString(std::string_view(m_text).substr(start, ClampIndex(count, m_text.size() - start)));
}

CString CString::Right(int count) const {
  const std::size_t length = ClampIndex(count, m_text.size());
  return CString(std::string_view(m_text).substr(m_text.size() - length));
}

CString CString::SpanIncluding(LPCSTR characterSet) const {
  const std::string_view set = ViewOf(characterSet);
  return Left(static_cast<int>(LeadingRun(m_text, [&](std::string_view c) { return SetContains(set, c); })));
}

CString CString::SpanExcluding(LPCSTR characterSet) const {
  const std::string_view set = ViewOf(characterSet);
  return Left(static_cast<int>(LeadingRun(m_text, [&](std::string_view c) { return !SetContains(set, c); })));
}

// With "a,,b" and ",", the first call returns "a" and sets start to 2; the second skips one comma,
// returns "b" and sets start to 5, past the length of 4. Only the third call gives -1 and an empty
// string, so loops should test for -1 after each call.
CString CString::Tokenize(LPCSTR delimiters, int& start) const {
  if (start < 0 || start >= GetLength()) {
    start = -1;
    return CString();
  }
  const std::string_view set = ViewOf(delimiters);
  const std::string_view rest = std::string_view(m_text).substr(static_cast<std::size_t>(start));
  if (set.empty()) {
    // Puts start at the end, so the following call reports that nothing is left.
    start = GetLength();
    return CString(rest);
  }
  const std::size_t skipped = LeadingRun(rest, [&](std::string_view c) { return SetContains(set, c); });
  if (skipped == rest.size()) {
    start = -1;
    return CString();
  }
  const std::string_view token = rest.substr(skipped);
  const std::size_t length = LeadingRun(token, [&](std::string_view c) { return !SetContains(set, c); });
  start += static_cast<int>(skipped + length + 1);
  return CString(token.substr(0, length));
}

int CString::Find(char character, int start) const {
  const char text[2] = {character, '\0'};
  // Clamping to size + 1 keeps a start beyond the end out of range, and FindText then answers -1.
  // The explicit length of 1 lets even a zero byte be searched for.
  return FindText(m_text, std::string_view(text, 1), ClampIndex(start, m_text.size() + 1));
}

int CString::Find(LPCSTR text, int start) const {
  // Needed because the clamp below would pull the start back to the end, where an empty text
  // matches: Find("", 10) on "abc" would give 3.
  if (start > GetLength()) return -1;
  return FindText(m_text, ViewOf(text), ClampIndex(start, m_text.size()));
}

// Remembers the last hit of a forward walk. The size test passes over a '\' that is a trail byte,
// which matters when cutting a path at its last separator.
int CString::ReverseFind(char character) const {
  int found = -1;
  ForEachCharacter(m_text, [&](std::size_t position, std::size_t size) {
    if (size == 1 && m_text[position] == character) found = static_cast<int>(position);
    return true;
  });
  return found;
}

int CString::FindOneOf(LPCSTR characterSet) const {
  const std::string_view set = ViewOf(characterSet);
  const std::size_t before = LeadingRun(m_text, [&](std::string_view c) { return !SetContains(set, c); });
  return before < m_text.size() ? static_cast<int>(before) : -1;
}

// Trimming the right end first means that erasing at the front moves only bytes that stay.
CString& CString::Trim() { return TrimRight().TrimLeft(); }

CString& CString::Trim(char character) { return TrimRight(character).TrimLeft(character); }

CString& CString::Trim(LPCSTR characterSet) { return TrimRight(characterSet).TrimLeft(characterSet); }

CString& CString::TrimLeft() {
  m_text.erase(0, LeadingRun(m_text, IsSpaceCharacter));
  return *this;
}

CString& CString::TrimLeft(char character) {
  // Made into a zero-terminated set for the LPCSTR overload; the character '\0' thus gives an
  // empty set and trims nothing.
  const char set[2] = {character, '\0'};
  return TrimLeft(set);
}

CString& CString::TrimLeft(LPCSTR characterSet) {
  const std::string_view set = ViewOf(characterSet);
  m_text.erase(0, LeadingRun(m_text, [&](std::string_view c) { return SetContains(set, c); }));
  return *this;
}

CString& CString::TrimRight() {
  m_text.resize(TrailingRunStart(m_text, IsSpaceCharacter));
  return *this;
}

CString& CString::TrimRight(char character) {
  const char set[2] = {character, '\0'};
  return TrimRight(set);
}

CString& CString::TrimRight(LPCSTR characterSet) {
  const std::string_view set = ViewOf(characterSet);
  // The cut falls on a character boundary, and a text made up wholly of set characters becomes
  // empty.
  m_text.resize(TrailingRunStart(m_text, [&](std::string_view c) { return SetContains(set, c); }));
  return *this;
}

CString& CString::MakeUpper() {
  MapSingleBytes(m_text, AsciiUpper);
  return *this;
}

CString& CString::MakeLower() {
  MapSingleBytes(m_text, AsciiLower);
  return *this;
}

CString& CString::MakeReverse() {
  // These views point into m_text, so the reversed text is built separately and moved in last.
  // Double-byte characters keep their byte order: 0x41 0x81 0x40 becomes 0x81 0x40 0x41 in GBK.
  std::vector<std::string_view> characters;
  ForEachCharacter(m_text, [&](std::size_t position, std::size_t size) {
    characters.push_back(std::string_view(m_text).substr(position, size));
    return true;
  });
  std::string reversed;
  reversed.reserve(m_text.size());
  for (auto character = characters.rbegin(); character != characters.rend(); ++character) reversed += *character;
  m_text = std::move(reversed);
  return *this;
}

int CString::Replace(char oldCharacter, char newCharacter) {
  int count = 0;
  MapSingleBytes(m_text, [&](char character) {
    if (character != oldCharacter) return character;
    // Counts matches, not changes: replacing a character with itself still reports each one.
    ++count;
    return newCharacter;
  });
  return count;
}

int CString::Replace(LPCSTR oldText, LPCSTR newText) {
  const std::string_view from = ViewOf(oldText);
  const std::string_view to = ViewOf(newText);
  if (from.empty()) return 0;
  int count = 0;
  std::string result;
  std::size_t copiedUpTo = 0;
  ForEachCharacter(m_text, [&](std::size_t position, std::size_t) {
    // Skips characters inside the match just replaced, so matches do not overlap: "aa" to "b" in
    // "aaa" matches at 0, passes over 1 and leaves the last "a", giving "ba" and a count of 1.
    if (position < copiedUpTo || !MatchesAt(m_text, position, from)) return true;
    result.append(m_text, copiedUpTo, position - copiedUpTo).append(to);
    copiedUpTo = position + from.size();
    ++count;
    return true;
  });
  if (count == 0) return 0;
  result.append(m_text, copiedUpTo);
  // Replaced only here, so oldText and newText may point into this text while it is being
  // searched.
  m_text = std::move(result);
  return count;
}

int CString::Remove(char character) {
  std::string kept;
  kept.reserve(m_text.size());
  ForEachCharacter(m_text, [&](std::size_t position, std::size_t size) {
    if (size != 1 || m_text[position] != character) kept.append(m_text, position, size);
    return true;
  });
  // The byte difference equals the number of removals because only single-byte characters are
  // dropped.
  const int removed = GetLength() - static_cast<int>(kept.size());
  m_text = std::move(kept);
  return removed;
}

int CString::Insert(int index, char character) {
  m_text.insert(ClampIndex(index, m_text.size()), 1, character);
  return GetLength();
}

int CString::Insert(int index, LPCSTR text) {
  m_text.insert(ClampIndex(index, m_text.size()), ViewOf(text));
  return GetLength();
}

int CString::Delete(int index, int count) {
  const std::size_t start = ClampIndex(index, m_text.size());
  // A count past the end removes just the rest, and a negative one removes nothing.
  m_text.erase(start, ClampIndex(count, m_text.size() - start));
  return GetLength();
}

// The argument ends at its first zero byte, while this text takes part with its full length. Sign
// reduces the result to -1, 0 or 1.
int CString::Compare(LPCSTR text) const { return Sign(std::string_view(m_text).compare(ViewOf(text))); }

int CString::CompareNoCase(LPCSTR text) const {
  // Both sides are folded as copies, so neither original changes.
  CString left(*this);
  CString right(text);
  return left.MakeLower().Compare(right.MakeLower());
}

int CString::Collate(LPCSTR text) const { return Compare(text); }

CString& CString::operator+=(const CString& text) {
  m_text += text.m_text;
  return *this;
}

CString& CString::operator+=(LPCSTR text) {
  m_text += ViewOf(text);
  return *this;
}

CString& CString::operator+=(char character) {
  m_text += character;
  return *this;
}

// This and the overloads below append to a copy of the left operand, leaving both operands as they
// were.
CString operator+(const CString& left, const CString& right) { return CString(left) += right; }

CString operator+(const CString& left, LPCSTR right) { return CString(left) += right; }

CString operator+(LPCSTR left, const CString& right) { return CString(left) += right; }

CString operator+(const CString& left, char right) { return CString(left) += right; }

// The left character becomes a one-byte string through the constructor whose repeat defaults to 1.
CString operator+(char left, const CString& right) { return CString(left) += right; }
