// What the report list keeps per cell beside the list control's texts: background colours,
// image-list indexes, GIFs, drop-down lists and the column types. Entries follow their cells
// when rows or columns are inserted or deleted, so a row keeps its look wherever it moves.
#pragma once

#include <map>
#include <vector>

#include "platform/win/String.h"
#include "platform/win/WinTypes.h"

namespace COM_GUI_EX {

class CGUIEXGIF;

class CListCellTable {
 public:
  static constexpr COLORREF kDefaultColor = 0xFFFFFF;
  static constexpr int kNoImage = -1;

  // Column types exist once the list's window does; without them every cell is plain text.
  void ResizeColumnTypes(int count);
  BOOL HasColumnTypes() const { return m_hasColumnTypes; }
  int GetColumnTypeCount() const { return static_cast<int>(m_columnTypes.size()); }
  int GetColumnType(int column) const;
  void SetColumnType(int column, int type);

  void InsertColumn(int column);
  void DeleteColumn(int column);
  void InsertRow(int row);
  void DeleteRow(int row);
  // Forgets every row's colours, pictures, GIFs and list choices; the lists themselves stay.
  void DeleteAllRows();

  COLORREF GetCellBkColor(int row, int column) const;
  void SetCellBkColor(int row, int column, COLORREF color) { m_colors[row][column] = color; }
  int GetCellImage(int row, int column) const;
  void SetCellImage(int row, int column, int index) { m_images[row][column] = index; }
  // The GIFs belong to the list's owner.
  CGUIEXGIF* GetCellGIF(int row, int column) const;
  void SetCellGIF(int row, int column, CGUIEXGIF* gif) { m_gifs[row][column] = gif; }

  void AddComboString(int column, LPCSTR text, WORD key);
  void RemoveComboStrings(int column) { m_comboLists.erase(column); }
  void SetCellComboList(int row, int column, WORD key);
  WORD GetCellComboKey(int row, int column) const;
  // The texts of the list that the cell uses; null when the column has no list of that key.
  const std::vector<CString>* GetCellComboStrings(int row, int column) const;

 private:
  template <class T>
  using CellMap = std::map<int, std::map<int, T>>;

  std::vector<int> m_columnTypes;
  BOOL m_hasColumnTypes = FALSE;
  CellMap<COLORREF> m_colors;
  CellMap<int> m_images;
  CellMap<CGUIEXGIF*> m_gifs;
  std::map<int, std::map<WORD, std::vector<CString>>> m_comboLists;  // column -> key -> texts
  std::map<int, std::vector<WORD>> m_comboKeys;                       // column -> key by row
};

}  // namespace COM_GUI_EX
