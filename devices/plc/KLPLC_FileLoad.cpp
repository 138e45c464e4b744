/*
 * Turns a documentation file into a table of soft element notes. Load reads the whole file, and
 * LoadBytes deciphers it, decompresses it and has WalkRecords look for the annotation table. From
 * there each parser walks the members of its own level and hands payloads down, from table to area
 * to note, with TakeMember moving the position. The notes, the damage flag and the error text
 * describe the last LoadBytes call, which clears them first.
 */
#include "devices/plc/KLPLC_FileLoad.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "devices/plc/AES.h"
#include "devices/plc/LZW.h"
#include "foundation/common/InitSetting.h"

namespace {

constexpr char kDefaultKeyText[] = "5c19e0d4a7328bf64e0d91c3b8a2576f";
// Tags count only within their level: 0 is an area inside the table, the code inside an area and
// the index inside a note.
constexpr DWORD kMemberIndex = 0;
constexpr DWORD kMemberRecord = 1;
constexpr DWORD kMemberArea = 0;
constexpr DWORD kMemberAreaCode = 0;
constexpr DWORD kMemberNote = 1;

// Takes exactly 32 hex digits of either case, two per byte: "1f" gives 1 * 16 + 15 = 31. A wrong
// digit stops it with the earlier bytes already written.
bool ParseHexKey(const char* text, BYTE* key16) {
  if (!text || std::strlen(text) != AES::kKeySize * 2) return false;
  for (std::size_t i = 0; i < AES::kKeySize; ++i) {
    unsigned value = 0;
    for (int half = 0; half < 2; ++half) {
      const char c = text[i * 2 + static_cast<std::size_t>(half)];
      unsigned digit = 0;
      if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
      else return false;
      value = value * 16 + digit;
    }
    key16[i] = static_cast<BYTE>(value);
  }
  return true;
}

// Copies the bytes because a record may start at an address that is not a multiple of 4.
DWORD ReadU32(const BYTE* at) {
  DWORD value = 0;
  std::memcpy(&value, at, 4);
  return value;
}

}  // namespace

void CKLPLC_FileLoad::ReadDocumentKey(BYTE* key16) {
  char text[80] = {};
  CInitSetting(GetApplicationProfilePath()).GetString(kKeySection, kKeyName, text, sizeof text, kDefaultKeyText);
  // The second call overwrites all 16 bytes, including those a failed first call left behind.
  if (!ParseHexKey(text, key16)) ParseHexKey(kDefaultKeyText, key16);
  std::memset(text, 0, sizeof text);
}

CKLPLC_FileLoad::CKLPLC_FileLoad() {
  BYTE key[AES::kKeySize] = {};
  ReadDocumentKey(key);
  m_pAes = std::make_unique<AES>(key);
  // The AES object has its own copy by now, so the local one is wiped.
  std::memset(key, 0, sizeof key);
}

CKLPLC_FileLoad::~CKLPLC_FileLoad() = default;

// A return of 0 leaves the results of an earlier read in place, since only LoadBytes clears them.
int CKLPLC_FileLoad::Load(LPCSTR path) {
  if (!path) return 0;
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return 0;
  std::vector<BYTE> bytes;
  BYTE chunk[65536];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  // A folder opens like a file but gives a read error, not an empty file.
  const bool readFailed = std::ferror(file) != 0;
  std::fclose(file);
  if (readFailed) return 0;
  return LoadBytes(bytes.data(), bytes.size());
}

// Drops the notes and still returns 1, because the file itself could be read; IsDamaged tells the
// difference.
int CKLPLC_FileLoad::Damaged(LPCSTR why) {
  m_bDamaged = TRUE;
  m_pError = why;
  m_pNotes.reset();
  return 1;
}

int CKLPLC_FileLoad::LoadBytes(const BYTE* data, std::size_t size) {
  m_pNotes.reset();
  m_bDamaged = FALSE;
  m_pError = "";
  // Too few bytes for a length and any content count as a file without notes, not as a damaged
  // one.
  if (!data || size <= 4) return 1;

  const std::size_t cipherLength = ReadU32(data);
  // The cipher works on whole blocks: an announced length of 20 needs 32 enciphered bytes after
  // the length field.
  const std::size_t rounded = (cipherLength + AES::kBlockSize - 1) / AES::kBlockSize * AES::kBlockSize;
  if (cipherLength < 4 || rounded > size - 4) return Damaged("the enciphered part is shorter than announced");
  std::vector<BYTE> plain(data + 4, data + 4 + rounded);
  if (!m_pAes->Decrypt(plain.data(), plain.size())) return Damaged("the file cannot be deciphered");

  // The announced length is passed on, not the rounded one, so the filler of the last block is not
  // read as codes.
  const DWORD decodedSize = CLZW::GetDecodedSize(plain.data(), cipherLength);
  // Both limits are tested before the buffer is allocated, since the size comes from the file.
  if (decodedSize > kMaxDecodedSize || decodedSize > CLZW::GetMostDecodedBytes(cipherLength - 4))
    return Damaged("the announced size does not fit the file");
  std::vector<BYTE> decoded(decodedSize);
  DWORD decodedLength = 0;
  CLZW lzw;
  if (!lzw.Decode(decoded.data(), &decodedLength, plain.data(), cipherLength)) return Damaged(lzw.GetError());

  WalkRecords(decoded.data(), decoded.size());
  return 1;
}

// Needs position to be at most size, or the subtraction wraps. With size 40, position 12 and
// length 8, 16 bytes are left after the header, the payload starts at 24 and position moves to 32.
// On failure position stays where it was.
bool CKLPLC_FileLoad::TakeMember(const BYTE* data, std::size_t size, std::size_t& position, Header& header,
                                 Span& payload) {
  if (size - position < kHeaderSize) return false;
  const BYTE* at = data + position;
  header.tag = ReadU32(at);
  header.length = ReadU32(at + 4);
  header.elementSize = ReadU32(at + 8);
  const std::size_t left = size - position - kHeaderSize;
  if (header.length > left) return false;
  payload = {at + kHeaderSize, header.length};
  position += kHeaderSize + header.length;
  return true;
}

// The payload may hold several integers; the first is taken. On failure value is unchanged.
bool CKLPLC_FileLoad::ReadOneInt(const Header& header, const Span& payload, INT& value) {
  if (header.elementSize != 4 || payload.second < 4 || payload.second % 4 != 0) return false;
  std::memcpy(&value, payload.first, 4);
  return true;
}

// Stops at the first table that parses; one that fails is stepped over like any other record.
void CKLPLC_FileLoad::WalkRecords(const BYTE* data, std::size_t size) {
  std::size_t position = 0;
  while (size - position > kHeaderSize) {
    const DWORD tag = ReadU32(data + position);
    const std::size_t length = ReadU32(data + position + 4);
    const std::size_t after = size - position - kHeaderSize;
    // A table is taken only when at least one byte follows it, as the PLC package writes it.
    if (tag == kAnnotationTableTag && after > length &&
        ParseAnnotationTable(data + position + kHeaderSize, length))
      return;
    // Only a record with bytes after it is stepped over, which keeps position below size for the
    // subtraction in the loop condition.
    if (length >= after) return;
    position += kHeaderSize + length;
  }
}

bool CKLPLC_FileLoad::ParseAnnotationTable(const BYTE* data, std::size_t size) {
  if (!m_pNotes) m_pNotes = std::make_unique<MemoryNoteManager>();
  if (size < kHeaderSize) return false;
  // Areas gather in a local map and are handed over once the whole table has been walked, so a
  // table that breaks off replaces nothing.
  MemoryNoteManager::AreaMap areas;
  std::size_t position = 0;
  while (size - position > kHeaderSize) {
    Header header;
    Span payload;
    if (!TakeMember(data, size, position, header, payload)) return false;
    // The result is ignored on purpose of the loop: an area that fails is left out and the next
    // one is still read.
    if (header.tag == kMemberArea) ParseArea(payload.first, payload.second, areas);
  }
  m_pNotes->ReplaceAreas(std::move(areas));
  return true;
}

bool CKLPLC_FileLoad::ParseArea(const BYTE* data, std::size_t size, MemoryNoteManager::AreaMap& areas) {
  if (size < kHeaderSize) return false;
  // An area without a code member is filed under 254.
  INT code = 254;
  MemoryNoteManager::NoteMap notes;
  std::size_t position = 0;
  while (size - position > kHeaderSize) {
    Header header;
    Span payload;
    if (!TakeMember(data, size, position, header, payload)) return false;
    if (header.tag == kMemberAreaCode) {
      if (!ReadOneInt(header, payload, code)) return false;
    } else if (header.tag == kMemberNote) {
      ParseNote(payload.first, payload.second, notes);
    }
  }
  // Filing waits until the end because the code may come after the notes. A second area with the
  // same code replaces the first.
  areas[code] = std::move(notes);
  return true;
}

bool CKLPLC_FileLoad::ParseNote(const BYTE* data, std::size_t size, MemoryNoteManager::NoteMap& notes) {
  if (size <= kHeaderSize) return false;
  tagMemoryNote note;
  INT index = -1;
  bool indexSet = false;
  std::size_t position = 0;
  while (size - position > kHeaderSize) {
    Header header;
    Span payload;
    if (!TakeMember(data, size, position, header, payload)) return false;
    if (header.tag == kMemberIndex) {
      if (!ReadOneInt(header, payload, index)) return false;
      indexSet = true;
    } else if (header.tag == kMemberRecord) {
      if (header.elementSize == 0 || payload.second % header.elementSize != 0) return false;
      // An empty payload passes the test above but has no element to copy.
      if (payload.second == 0) continue;
      // Only the first element is copied, and no more of it than the note can hold; a shorter one
      // leaves the rest of the note at its initial values.
      const std::size_t kept = std::min<std::size_t>(header.elementSize, sizeof note);
      std::memcpy(&note, payload.first, kept);
    }
  }
  // A note needs an index member and a record whose own index is not -1. It is filed under the
  // index member, and a later note with the same index replaces the earlier one.
  if (!indexSet || note.index == -1) return false;
  // The comment always ends inside its 128 units, whatever the record held.
  note.text[tagMemoryNote::kTextUnits - 1] = 0;
  notes[index] = note;
  return true;
}
