// The soft element comments read from a PLC documentation file: per area code, per element
// index, one 264-byte note record, both in ascending order, with an iteration position.
#pragma once

#include <array>
#include <map>

#include "platform/win/WinTypes.h"

// i32 area code, i32 element index, then the comment as UTF-16 text of at most 127
// characters with its terminating zero.
struct tagMemoryNote {
  static constexpr int kTextUnits = 128;
  INT area = 254;
  INT index = -1;
  WCHAR text[kTextUnits] = {};
};
static_assert(sizeof(tagMemoryNote) == 264, "the note record is stored as 264 bytes");

class MemoryNoteManager {
 public:
  static constexpr int kRecordSize = 264;
  using NoteMap = std::map<INT, tagMemoryNote>;
  using AreaMap = std::map<INT, NoteMap>;

  // Sets the iteration to the first note of the first area.
  void Rewind();
  // Copies the current note record (264 bytes) and advances; 0 when no note is left.
  int GetNext(BYTE* out264);
  int GetNext(tagMemoryNote& out) { return GetNext(reinterpret_cast<BYTE*>(&out)); }

  // A whole new table takes the place of the old one; the iteration starts again.
  void ReplaceAreas(AreaMap areas);
  const AreaMap& GetAreas() const { return m_areas; }
  std::size_t GetNoteCount() const;

 private:
  void SkipEmptyAreas();

  AreaMap m_areas;
  AreaMap::const_iterator m_area = m_areas.end();
  NoteMap::const_iterator m_note;
};
