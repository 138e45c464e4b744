// The cursor of a history curve while the simulation runs: the box that reads out the values
// under a movable cursor line, which corner it sits in, and the two arrow pictures that hide
// the cursor and move the box on.
#pragma once

#include <vector>

#include "platform/win/String.h"
#include "platform/win/WinTypes.h"

class CControlBase;

class CControlHistoryCurveHMIOperate {
 public:
  // Corners as "Cursor Display" numbers them.
  enum Corner : int { kTopLeft = 1, kTopRight = 2, kBottomLeft = 3, kBottomRight = 4 };

  CControlHistoryCurveHMIOperate(CControlBase* owner, int corner);
  virtual ~CControlHistoryCurveHMIOperate();

  // A touch on the first arrow hides the cursor, on the second moves the box to the next
  // corner (clockwise), anywhere else at or right of the plot's left edge puts the cursor
  // there.
  void HandleTouch(POINT point, const RECT& plot);
  void ResetCursor();
  void AddCursorValue(double value) { m_values.push_back(value); }
  double GetCursorValue(int index) const;
  void SetCursorTimeText(LPCSTR text);
  LPCSTR GetCursorTimeText() const { return m_timeText.GetString(); }
  int IsCursorValid() const { return m_bValid; }
  void SetCursorValid(int valid) { m_bValid = valid; }

  int GetCorner() const { return m_nCorner; }
  void SetCorner(int corner) { m_nCorner = corner; }
  int GetCursorIndex() const { return m_nCursor; }
  void SetCursorIndex(int index) { m_nCursor = index; }
  // Screen coordinates, as the last design drawing left them.
  const RECT& GetBoxRect() const { return m_box; }
  const RECT& GetFirstArrowRect() const { return m_firstArrow; }
  const RECT& GetSecondArrowRect() const { return m_secondArrow; }
  void SetRects(const RECT& box, const RECT& firstArrow, const RECT& secondArrow);

 private:
  CControlBase* m_pOwner;
  RECT m_box{0, 0, 0, 0};
  RECT m_firstArrow{0, 0, 0, 0};
  RECT m_secondArrow{0, 0, 0, 0};
  int m_nCorner;
  int m_nCursor = -1;
  int m_bValid = 0;
  CString m_timeText;
  std::vector<double> m_values;
};
