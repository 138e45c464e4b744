// The day curves (type 33): the values the data-saving feature recorded over one day, on a
// time axis labelled in hours and minutes, with a fixed value scale and an optional legend.
// No buttons, no cursor, no dynamic scale: the simpler sibling of the history curves, drawn
// from the same entry block with the same scale and preview.
#pragma once

#include <memory>

#include "controls/CurveRecords.h"
#include "project/ControlBase.h"

class CControlHistoryCurveDay : public CControlBase {
 public:
  static constexpr int kType = 33;
  static constexpr int kBottomMargin = 40;
  // The smallest grid step the editor draws, whatever "Time Scale" says.
  static constexpr int kSmallestStep = 5;
  // Labels stop at the end of the day.
  static constexpr long long kDaySeconds = 86400;

  CControlHistoryCurveDay(CScreenBase* owner, int make);
  ~CControlHistoryCurveDay() override;

  // The entry block; null when the attribute is empty.
  const tagHistoryCurveData* GetCurveData();
  void SetCurveData(const tagHistoryCurveData& data);
  int IsDisplayTime();
  int GetTimeScale();
  int GetCurveSize();
  int GetMode();
  // The picture bytes into `buffer` when given; their length either way.
  int GetBackImageData(BYTE* buffer, UINT length);
  void SetBackImageData(const BYTE* bytes, UINT length);

  // What the last design drawing laid out.
  int GetLeftMargin() const { return m_nLeftMargin; }
  int GetTopBand() const { return m_nTopBand; }
  // The time labels of the last drawing, left to right, and where each starts.
  struct tagTimeLabel {
    CString text;
    RECT area{0, 0, 0, 0};  // control coordinates
  };
  const std::vector<tagTimeLabel>& GetTimeLabels() const { return m_labels; }
  // "%02d:%02d" of an offset from the start of the day; empty past its end.
  static CString TimeLabel(long long seconds);
  // During a simulation: "%H:%M" (local time) of the day's start plus the offset; empty past
  // the day's end.
  static CString LiveTimeLabel(LONGLONG dayStart, long long seconds);
  // The time of the first record the last simulation drawing plotted (seconds since 1970).
  LONGLONG GetDayStartTime() const { return m_dayStart; }

  int SetBounds(int x1, int y1, int x2, int y2) override;
  int GetItemCount() override;
  int GetAreaRect(int kind, CRect& out) override;
  int UsesHistoryGroup(int id) override;
  void RemoveHistoryGroup(int id) override;
  CAttributeBase* GetDataBlockAttribute() override { return m_pCurveData; }
  int GetExtraPartCount() override;
  int HasExtraParts() override;
  void CreateAttributeGroups() override;
  void BindAttributes() override;
  void ResetDefaults() override;
  void DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) override;
  int GetMinWidth() override { return 300; }
  int GetMinHeight() override { return 200; }

 private:
  struct tagPlot {
    int left = 0, top = 0, right = 0;
    int bottom = 0;      // above the legend band kept below
    int plotBottom = 0;  // above the bottom margin
  };
  tagPlot PlotOf(bool legendBelow);
  void DrawTimeGrid(COM_GUI_EX::CGUIEXDC* surface, const tagPlot& plot, int x, int y);
  void DrawPreview(COM_GUI_EX::CGUIEXDC* surface, const tagPlot& plot, int x, int y);
  int PermissionParts();
  bool LegendBelow();

  CAttributeBase* m_pBackImageData = nullptr;
  CAttributeBase* m_pVerticalMax = nullptr;
  CAttributeBase* m_pVerticalMin = nullptr;
  CAttributeBase* m_pVerticalMain = nullptr;
  CAttributeBase* m_pVerticalSub = nullptr;
  CAttributeBase* m_pTimeScale = nullptr;
  CAttributeBase* m_pCurveData = nullptr;
  CAttributeBase* m_pBackImage = nullptr;
  CAttributeBase* m_pMode = nullptr;
  CAttributeBase* m_pDisplayTime = nullptr;
  CAttributeBase* m_pCurveSize = nullptr;
  std::unique_ptr<tagHistoryCurveData> m_pCache;
  RECT m_previewRect{0, 0, 0, 0};
  int m_bPreviewStale = 1;
  // The preview lines drawn last; never stored in the block.
  std::vector<tagHistoryCurveEntry> m_previewLines;
  int m_nCellWidth = 0;
  int m_nCellHeight = 0;
  int m_nTopBand = 40;
  int m_nBottomMargin = kBottomMargin;
  int m_nLeftMargin = 40;
  std::vector<tagTimeLabel> m_labels;
  LONGLONG m_dayStart = 0;
};
