/*
 * Moves bytes between callers and a CFile through one buffer, whose position means the next byte
 * to read when loading and the bytes still waiting when storing. The typed operators and the
 * string operators all end in Read or Write, which refill or flush the buffer as it runs out.
 * Failures leave as exceptions: wrong direction, early end and bad string prefixes as archive
 * exceptions, file errors as file exceptions. A storing archive should be closed explicitly, since
 * only Flush and Close report a failed last write.
 */
#include "platform/framework/Archive.h"

#include <algorithm>
#include <cstring>

#include "platform/framework/ArchiveException.h"
#include "platform/framework/FileException.h"
#include "platform/win/File.h"
#include "platform/win/LastError.h"

namespace {

constexpr BYTE kLongerLength = 0xFF;
constexpr WORD kWideMarker = 0xFFFE;
constexpr WORD kLongLength = 0xFFFF;
constexpr DWORD kLongestLength = 0xFFFFFFFF;
// No document string comes near this; a larger prefix is a damaged file.
constexpr ULONGLONG kMostStringBytes = 64ull * 1024 * 1024;

}  // namespace

// The buffer has at least 128 bytes whatever size is asked for, so the copy loops in Read and
// Write can always advance.
CArchive::CArchive(CFile* file, UINT mode, int bufferSize, void*)
    : m_pFile(file), m_nMode(mode), m_buffer(static_cast<std::size_t>(std::max(bufferSize, 128))) {}

CArchive::~CArchive() {
  if (!m_pFile) return;
  // A destructor must not throw: what cannot be written now is lost, as when aborting.
  if (IsStoring() && !(m_nMode & bNoFlushOnDelete) && m_position > 0) m_pFile->Write(m_buffer.data(), static_cast<UINT>(m_position));
  m_pFile = nullptr;
}

void CArchive::Fail(int cause) const { AfxThrowArchiveException(cause, m_pFile ? m_pFile->GetFilePath() : nullptr); }

void CArchive::FailFromFile() const {
  CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_pFile ? m_pFile->GetFilePath() : nullptr);
}

bool CArchive::FillBuffer() {
  // The last error is cleared first because a read of zero bytes is judged by it: an older error
  // left on the thread would turn a normal end of file into an exception.
  SetLastError(ERROR_SUCCESS);
  const UINT got = m_pFile->Read(m_buffer.data(), static_cast<UINT>(m_buffer.size()));
  if (got == 0 && GetLastError() != ERROR_SUCCESS && GetLastError() != ERROR_HANDLE_EOF) FailFromFile();
  m_position = 0;
  m_filled = got;
  return got > 0;
}

UINT CArchive::Read(void* buffer, UINT count) {
  if (!IsLoading()) Fail(CArchiveException::writeOnly);
  auto* out = static_cast<BYTE*>(buffer);
  UINT done = 0;
  while (done < count) {
    // Refilling waits until every buffered byte is used. At the end of the file the loop stops and
    // the caller gets the shorter count, which ReadExactly turns into an exception.
    if (m_position == m_filled && !FillBuffer()) break;
    const std::size_t take = std::min<std::size_t>(count - done, m_filled - m_position);
    std::memcpy(out + done, m_buffer.data() + m_position, take);
    m_position += take;
    done += static_cast<UINT>(take);
  }
  return done;
}

void CArchive::ReadExactly(void* buffer, UINT count) {
  if (Read(buffer, count) != count) Fail(CArchiveException::endOfFile);
}

void CArchive::Write(const void* buffer, UINT count) {
  if (!IsStoring()) Fail(CArchiveException::readOnly);
  const auto* in = static_cast<const BYTE*>(buffer);
  while (count > 0) {
    // A full buffer is written only when more bytes arrive, so exactly 4096 bytes put into an
    // empty buffer of that size stay there until Flush, Close or the destructor.
    if (m_position == m_buffer.size()) Flush();
    const std::size_t take = std::min<std::size_t>(count, m_buffer.size() - m_position);
    std::memcpy(m_buffer.data() + m_position, in, take);
    m_position += take;
    in += take;
    count -= static_cast<UINT>(take);
  }
}

void CArchive::Flush() {
  if (!IsStoring() || m_position == 0) return;
  const UINT pending = static_cast<UINT>(m_position);
  // Emptied before the write, so that if the write fails and throws, the destructor does not send
  // the same bytes again.
  m_position = 0;
  if (!m_pFile->Write(m_buffer.data(), pending)) FailFromFile();
}

void CArchive::Close() {
  Flush();
  m_pFile = nullptr;
}

void CArchive::Abort() {
  // With no file and nothing pending, the destructor has nothing to write.
  m_position = 0;
  m_pFile = nullptr;
}

CArchive& CArchive::operator>>(bool& value) {
  BYTE stored = 0;
  *this >> stored;
  value = stored != 0;
  return *this;
}

// The prefix: one byte below 0xFF; else 0xFF and a WORD below 0xFFFE (0xFFFE marks a wide
// string, whose own prefix follows); else 0xFFFF and a DWORD; else 0xFFFFFFFF and a QWORD.
CArchive& CArchive::operator<<(const CString& text) {
  // A length of 300 is stored as FF 2C 01. A length of 0xFFFE already takes the DWORD form,
  // because as a WORD it would read back as the wide marker.
  const auto length = static_cast<ULONGLONG>(text.GetLength());
  if (length < kLongerLength) {
    *this << static_cast<BYTE>(length);
  } else if (length < kWideMarker) {
    *this << kLongerLength << static_cast<WORD>(length);
  } else if (length < kLongestLength) {
    *this << kLongerLength << kLongLength << static_cast<DWORD>(length);
  } else {
    *this << kLongerLength << kLongLength << kLongestLength << length;
  }
  Write(text.GetString(), static_cast<UINT>(length));
  return *this;
}

ULONGLONG CArchive::ReadStringLength(bool& wide) {
  wide = false;
  // At most one wide marker comes before the length itself.
  for (int prefix = 0; prefix < 2; ++prefix) {
    BYTE shortLength = 0;
    *this >> shortLength;
    if (shortLength < kLongerLength) return shortLength;
    WORD wordLength = 0;
    *this >> wordLength;
    // The bytes FF FE FF 05 mean a wide string of 5 units: the marker sets `wide`, and the second
    // pass reads the 5. A second marker ends in badSchema.
    if (wordLength == kWideMarker) {
      if (wide) break;
      wide = true;
      continue;
    }
    if (wordLength < kLongLength) return wordLength;
    DWORD dwordLength = 0;
    *this >> dwordLength;
    if (dwordLength < kLongestLength) return dwordLength;
    ULONGLONG longLength = 0;
    *this >> longLength;
    return longLength;
  }
  Fail(CArchiveException::badSchema);
}

CArchive& CArchive::operator>>(CString& text) {
  bool wide = false;
  const ULONGLONG length = ReadStringLength(wide);
  // The prefix counts characters, and a wide one takes two bytes.
  const ULONGLONG bytes = wide ? length * 2 : length;
  if (bytes > kMostStringBytes) Fail(CArchiveException::badSchema);
  std::vector<BYTE> stored(static_cast<std::size_t>(bytes));
  if (bytes > 0) ReadExactly(stored.data(), static_cast<UINT>(bytes));
  if (!wide) {
    text = CString(reinterpret_cast<LPCSTR>(stored.data()), static_cast<int>(length));
    return *this;
  }
  std::vector<WCHAR> units(static_cast<std::size_t>(length));
  // Units are put together low byte first, so 41 00 gives 0x0041 on any host.
  for (std::size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<WCHAR>(stored[2 * i] | (stored[2 * i + 1] << 8));
  text = CString(units.data(), static_cast<int>(length));
  return *this;
}
