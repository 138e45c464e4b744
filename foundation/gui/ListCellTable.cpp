/*
 * Stores cell attributes sparsely and renumbers them when rows or columns come and go. Colours,
 * images and GIFs are mapped by row and then column, while list keys sit in one vector per column,
 * so row and column changes reach them in different ways. A cell's drop-down texts take two steps:
 * its key is looked up first, then the column's list under that key. The table learns of a change
 * only through these calls, so the caller must repeat each insertion or deletion made in the list
 * control.
 */
#include "foundation/gui/ListCellTable.h"

#include <algorithm>
#include <utility>

namespace COM_GUI_EX {

namespace {

// Moves the entries keyed at or after `from` by `delta`; with a negative delta the entry at
// `from` itself is dropped first, as its row or column is gone.
template <class Map>
void ShiftKeys(Map& map, int from, int delta) {
  // Deleting at 2 turns keys 1, 2, 4 into 1, 3. If entry 2 were not erased first, it would move to
  // 1 and collide with the entry there.
  if (delta < 0) map.erase(from);
  Map moved;
  for (auto& [key, value] : map) {
    const int target = key >= from ? key + delta : key;
    moved.emplace(target, std::move(value));
  }
  map = std::move(moved);
}

// Columns are the inner keys, so every row's map is shifted separately; a row change shifts the
// outer map once.
template <class CellMap>
void ShiftColumns(CellMap& cells, int from, int delta) {
  for (auto& [row, columns] : cells) ShiftKeys(columns, from, delta);
}

template <class CellMap, class T>
T Lookup(const CellMap& cells, int row, int column, T fallback) {
  // Searching with find keeps reads from adding empty entries, as indexing the map would.
  const auto rowEntry = cells.find(row);
  if (rowEntry == cells.end()) return fallback;
  const auto cell = rowEntry->second.find(column);
  return cell == rowEntry->second.end() ? fallback : cell->second;
}

}  // namespace

void CListCellTable::ResizeColumnTypes(int count) {
  // A negative count is taken as 0. Types of columns that remain are kept, and new columns start
  // with type 0.
  m_columnTypes.resize(static_cast<std::size_t>(std::max(count, 0)), 0);
  m_hasColumnTypes = TRUE;
}

int CListCellTable::GetColumnType(int column) const {
  if (column < 0 || column >= GetColumnTypeCount()) return 0;
  return m_columnTypes[static_cast<std::size_t>(column)];
}

void CListCellTable::SetColumnType(int column, int type) {
  if (column < 0 || column >= GetColumnTypeCount()) return;
  m_columnTypes[static_cast<std::size_t>(column)] = type;
}

void CListCellTable::InsertColumn(int column) {
  if (column < 0) return;
  if (m_hasColumnTypes) {
    // A position past the end appends the new type; the maps below still shift from the column as
    // given.
    const auto at = static_cast<std::size_t>(std::min(column, GetColumnTypeCount()));
    m_columnTypes.insert(m_columnTypes.begin() + static_cast<std::ptrdiff_t>(at), 0);
  }
  ShiftColumns(m_colors, column, 1);
  ShiftColumns(m_images, column, 1);
  ShiftColumns(m_gifs, column, 1);
  ShiftKeys(m_comboLists, column, 1);
  ShiftKeys(m_comboKeys, column, 1);
}

void CListCellTable::DeleteColumn(int column) {
  if (column < 0) return;
  // The types may be shorter than the column number or not exist yet, but the maps are shifted in
  // either case.
  if (column < GetColumnTypeCount()) m_columnTypes.erase(m_columnTypes.begin() + column);
  ShiftColumns(m_colors, column, -1);
  ShiftColumns(m_images, column, -1);
  ShiftColumns(m_gifs, column, -1);
  ShiftKeys(m_comboLists, column, -1);
  ShiftKeys(m_comboKeys, column, -1);
}

// A new row reads the defaults everywhere: white, no image, no GIF, list key 0.
void CListCellTable::InsertRow(int row) {
  if (row < 0) return;
  ShiftKeys(m_colors, row, 1);
  ShiftKeys(m_images, row, 1);
  ShiftKeys(m_gifs, row, 1);
  // A key vector reaches only to the last row that was set. Inserting at or past its end needs no
  // entry, because missing keys read as 0.
  for (auto& [column, keys] : m_comboKeys)
    if (row < static_cast<int>(keys.size())) keys.insert(keys.begin() + row, WORD{0});
}

void CListCellTable::DeleteRow(int row) {
  if (row < 0) return;
  ShiftKeys(m_colors, row, -1);
  ShiftKeys(m_images, row, -1);
  ShiftKeys(m_gifs, row, -1);
  for (auto& [column, keys] : m_comboKeys)
    if (row < static_cast<int>(keys.size())) keys.erase(keys.begin() + row);
}

void CListCellTable::DeleteAllRows() {
  m_colors.clear();
  m_images.clear();
  m_gifs.clear();
  m_comboKeys.clear();
}

COLORREF CListCellTable::GetCellBkColor(int row, int column) const {
  return Lookup(m_colors, row, column, kDefaultColor);
}

int CListCellTable::GetCellImage(int row, int column) const { return Lookup(m_images, row, column, kNoImage); }

CGUIEXGIF* CListCellTable::GetCellGIF(int row, int column) const {
  return Lookup(m_gifs, row, column, static_cast<CGUIEXGIF*>(nullptr));
}

void CListCellTable::AddComboString(int column, LPCSTR text, WORD key) {
  // Texts under the same key are added in call order, and repeated ones are kept.
  m_comboLists[column][key].emplace_back(text ? text : "");
}

void CListCellTable::SetCellComboList(int row, int column, WORD key) {
  if (row < 0) return;
  std::vector<WORD>& keys = m_comboKeys[column];
  // Setting row 4 in a column with two keys grows it to five, with rows 2 and 3 reading 0.
  if (row >= static_cast<int>(keys.size())) keys.resize(static_cast<std::size_t>(row) + 1, 0);
  keys[static_cast<std::size_t>(row)] = key;
}

WORD CListCellTable::GetCellComboKey(int row, int column) const {
  const auto entry = m_comboKeys.find(column);
  // A cell that was never set answers 0, so texts added under key 0 act as the column's default
  // list.
  if (entry == m_comboKeys.end() || row < 0 || row >= static_cast<int>(entry->second.size())) return 0;
  return entry->second[static_cast<std::size_t>(row)];
}

const std::vector<CString>* CListCellTable::GetCellComboStrings(int row, int column) const {
  const auto lists = m_comboLists.find(column);
  if (lists == m_comboLists.end()) return nullptr;
  const auto list = lists->second.find(GetCellComboKey(row, column));
  // The pointer leads into the table itself, so it must not be used after the column or its lists
  // are removed.
  return list == lists->second.end() ? nullptr : &list->second;
}

}  // namespace COM_GUI_EX
