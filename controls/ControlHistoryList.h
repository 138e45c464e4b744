// The history list (type 24): the records of the data-saving feature as a table, a time
// column and one column per chosen item, with an optional title row and grid, page buttons
// and an optional date-search box under the table. The compiler takes the column positions
// of the last drawing; the recipe block and the web export read its row height.
#pragma once

#include <memory>
#include <vector>

#include "controls/CurveRecords.h"
#include "project/ControlBase.h"

class CHistoryDataMG;

class CControlHistoryList : public CControlBase {
 public:
  static constexpr int kType = 24;
  // The band under the table that holds the button bar.
  static constexpr int kButtonBand = 40;
  // What "Display Text Format" may hold.
  static constexpr int kLongestFormat = 16;

  CControlHistoryList(CScreenBase* owner, int make);
  ~CControlHistoryList() override;

  // The column block; null when the attribute is empty.
  const tagHistoryListData* GetDetailData();
  void SetDetailData(const tagHistoryListData& data);
  int GetBackImageData(BYTE* buffer, UINT length);
  void SetBackImageData(const BYTE* bytes, UINT length);
  void SetBackImageName(LPCSTR name);
  void SetDisplayTextFormat(LPCSTR text);
  LPCSTR GetDisplayTextFormat();
  int GetDisplayTime();
  COLORREF GetTimeColor();
  int IsOrderDesc();
  int IsDateSearch();
  int IsDisplayTitle();
  int IsDisplayTable();
  int GetControlButtonSize();
  // The left x of a column as the last table drawing laid it out (column 0 is the time);
  // 0 beyond the list.
  int GetColumnLeft(int column) const;
  int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
  // The union of the four page buttons and, with "Date Search", the date box; answers
  // "Date Search".
  int GetButtonsBounds(CRect& out);
  const RECT& GetDateBox() const { return m_dateBox; }
  const RECT& GetButton(int index) const { return m_buttons[index & 3]; }
  // The height of one row (the font's cell height + 6); 0 until the list was first drawn.
  int GetRowHeight() const { return m_nRowHeight; }
  // The table's height: whole rows, the button band below it.
  int GetTableHeight();

  // A recorded value as the list prints it: decoded by the item's value type (0 signed
  // 8-bit, 1 signed 16, 2 unsigned 16, 3 signed 32, 4 unsigned 32, 5 float), integers divided
  // by 10 to the decimal places; "%g" without places, else fixed-point with that many.
  static CString FormatRecordValue(int valueType, int decimalPlaces, const BYTE* raw, UINT length);

  int SetBounds(int x1, int y1, int x2, int y2) override;
  int PrepareSave() override;
  int GetItemCount() override;
  int GetAreaRect(int kind, CRect& out) override;
  int UsesHistoryGroup(int id) override;
  void RemoveHistoryGroup(int id) override;
  CAttributeBase* GetDataBlockAttribute() override { return m_pDetailData; }
  int GetExtraPartCount() override;
  int HasExtraParts() override;
  void CreateAttributeGroups() override;
  void BindAttributes() override;
  void ResetDefaults() override;
  void DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) override;
  // The table part of a drawing: headers, the editor's sample row, grid lines.
  virtual void DrawTable(COM_GUI_EX::CGUIEXDC* surface, const RECT& table);

 private:
  // Lays the page buttons and the date box out in the band under the table for the present
  // size; false (and empty rectangles) when there is no band to hold them.
  // While the simulation runs: the data-saving records that fit, newest first with "Order
  // DESC", else the last ones oldest first.
  void DrawLiveRows(COM_GUI_EX::CGUIEXDC* surface, CHistoryDataMG& history, const RECT& table, int firstRow);
  bool PlaceButtonBar();
  void DrawButtonBar(COM_GUI_EX::CGUIEXDC* surface, int x, int y);

  int m_nRowHeight = 0;
  std::unique_ptr<tagHistoryListData> m_pCache;
  int m_nCellWidth = -1;
  int m_nCellHeight = -1;
  std::vector<int> m_columns;
  RECT m_buttons[4] = {};
  RECT m_dateBox{0, 0, 0, 0};
  CAttributeBase* m_pBackImageData = nullptr;
  CAttributeBase* m_pDisplayTextFormat = nullptr;
  CAttributeBase* m_pDisplayTime = nullptr;
  CAttributeBase* m_pDetailData = nullptr;
  CAttributeBase* m_pBackImage = nullptr;
  CAttributeBase* m_pTimeColor = nullptr;
  CAttributeBase* m_pTimeTitle = nullptr;
  CAttributeBase* m_pTitleColor = nullptr;
  CAttributeBase* m_pDisplayTitle = nullptr;
  CAttributeBase* m_pDisplayTable = nullptr;
  CAttributeBase* m_pOrderDesc = nullptr;
  CAttributeBase* m_pDateSearch = nullptr;
  CAttributeBase* m_pButtonSize = nullptr;
};
