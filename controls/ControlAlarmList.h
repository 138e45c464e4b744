// The alarm list (type 22): a table of alarms, one per row with its number, time and text,
// an optional grid and a scroll bar. It keeps every attribute of the alarm bar.
#pragma once

#include <vector>

#include "controls/ControlAlarmBase.h"

class CControlAlarmList : public CControlAlarmBase {
 public:
  static constexpr int kType = 22;
  static constexpr COLORREF kDefaultScrollBlockColor = 0x00A6A6A6;
  // Where "ID Color" goes in a Display group that lacks it.
  static constexpr int kIdColorPosition = 14;

  CControlAlarmList(CScreenBase* owner, int make);
  ~CControlAlarmList() override = default;

  int GetAreaRect(int kind, CRect& out) override;
  void CreateAttributeGroups() override;
  void BindAttributes() override;
  void ResetDefaults() override;
  void DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) override;

  virtual void DrawGrid(COM_GUI_EX::CGUIEXDC* surface, const RECT& rect);
  virtual void DrawScrollBar(COM_GUI_EX::CGUIEXDC* surface, const RECT& rect, int withBlock);

  COLORREF GetScrollBlockColor();
  int IsWrapsDisplay();
  COLORREF GetIdColor();
  int IsDisplayTable();

  // While the simulation runs more events than rows: a touch on the scroll bar's up or down
  // arrow (page coordinates) moves the rows shown by one; 1 when it was on an arrow.
  int OnSimulationTouch(POINT point);
  // How many of the newest events the live rows skip.
  int GetLiveFirstRow() const { return m_liveFirst; }

  // The layout of the last drawing: 0 before the first.
  int GetNumberWidth() const { return m_layout.numberWidth; }
  int GetTimeEnd() const { return m_layout.timeEnd; }
  int GetRowHeight() const { return m_layout.rowHeight; }

 private:
  struct tagRowLayout {
    int numberWidth = 0;
    int timeEnd = 0;
    int rowHeight = 0;
    int halfRow = 0;
  };
  struct tagRowTexts {
    LPCSTR number = nullptr;
    LPCSTR time = nullptr;
    LPCSTR text = nullptr;
    COLORREF textColour = 0;
  };
  void Layout(const tagCell& cell);
  void DrawRow(COM_GUI_EX::CGUIEXDC* surface, int x, int top, const tagCell& cell, const tagRowTexts& row);
  void DrawLiveRows(COM_GUI_EX::CGUIEXDC* surface, int x, int y, const tagCell& cell);
  // The scroll bar of the live rows, with a block where the rows shown lie among the events.
  void DrawLiveScrollBar(COM_GUI_EX::CGUIEXDC* surface, const RECT& rect, int total, int rows);
  int LiveRowCount();
  RECT ScrollBarRect(int x, int y);

  CAttributeBase* m_pScrollBlockColor = nullptr;
  CAttributeBase* m_pDisplayTable = nullptr;
  CAttributeBase* m_pWrapsDisplay = nullptr;
  CAttributeBase* m_pIdColor = nullptr;
  tagRowLayout m_layout;
  int m_liveFirst = 0;
  // The bar's part of the constructor has bound already; the list binds only its own then.
  bool m_bConstructing = false;
};
