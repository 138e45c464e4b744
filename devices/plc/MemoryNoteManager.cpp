/*
 * Walks the notes of all areas as one sequence. Rewind and GetNext both finish with
 * SkipEmptyAreas, so the position rests on a real note or at the end, and GetNext can copy without
 * a further check.
 */
#include "devices/plc/MemoryNoteManager.h"

#include <cstring>
#include <utility>

void MemoryNoteManager::Rewind() {
  m_area = m_areas.begin();
  if (m_area != m_areas.end()) m_note = m_area->second.begin();
  SkipEmptyAreas();
}

void MemoryNoteManager::SkipEmptyAreas() {
  while (m_area != m_areas.end() && m_note == m_area->second.end()) {
    ++m_area;
    if (m_area != m_areas.end()) m_note = m_area->second.begin();
  }
}

int MemoryNoteManager::GetNext(BYTE* out264) {
  if (!out264 || m_area == m_areas.end()) return 0;
  std::memcpy(out264, &m_note->second, kRecordSize);
  ++m_note;
  SkipEmptyAreas();
  return 1;
}

void MemoryNoteManager::ReplaceAreas(AreaMap areas) {
  m_areas = std::move(areas);
  // Iterators into the old map do not survive the replacement, so the position must be set anew.
  Rewind();
}

std::size_t MemoryNoteManager::GetNoteCount() const {
  std::size_t count = 0;
  for (const auto& area : m_areas) count += area.second.size();
  return count;
}
