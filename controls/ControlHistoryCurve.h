// The history curves (type 23): values the data-saving feature recorded, one line per chosen
// item, against a time axis whose division follows the saving interval; a value scale (fixed
// or read at run time from two registers), a legend, navigation buttons, a date box, a pause
// button and a cursor box. The compiler asks it for two extra parts of its own: the cursor
// box (kind 20) and the dynamic value scale (kind 23).
#pragma once

#include <memory>
#include <vector>

#include "controls/CurveRecords.h"
#include "controls/HistoryCurveParts.h"
#include "platform/win/String.h"
#include "project/ControlBase.h"

class CControlHistoryCurveHMIOperate;

class CControlHistoryCurve : public CControlBase {
 public:
  static constexpr int kType = 23;
  static constexpr int kCursorPartKind = 20;
  static constexpr int kDynamicScalePartKind = 23;
  static constexpr int kCursorPartSize = 36;
  static constexpr int kDynamicScalePartSize = 88;
  static constexpr int kBottomMargin = 40;

  CControlHistoryCurve(CScreenBase* owner, int make);
  ~CControlHistoryCurve() override;

  // The entry block; null when the attribute is empty.
  const tagHistoryCurveData* GetCurveData();
  void SetCurveData(const tagHistoryCurveData& data);
  bool GetDynamicMaxLinkRegs(tagHistoryCurveLinkRegs& record);
  bool GetDynamicMinLinkRegs(tagHistoryCurveLinkRegs& record);
  void SetDynamicMaxLinkRegs(const tagHistoryCurveLinkRegs& record);
  void SetDynamicMinLinkRegs(const tagHistoryCurveLinkRegs& record);
  int GetMode();
  int GetControlButtonSize();
  int GetZoomRate();
  int GetCurveSize();
  int GetCurveTimeType();
  int GetCursorDisplay();
  int GetDynamicVertical();
  // The channels dialog of "Curve Data" over the main window, as its grid row opens it: the
  // editor's command and the error navigation of a missing axis register.
  void EditCurveData();
  void OpenParamsEditor();
  int IsUseCustomScale();
  int IsDateSearch();
  int IsDisplayPauseButton();
  double GetVerticalScaleMax();
  double GetVerticalScaleMin();
  int GetHorizontalScale();
  LPCSTR GetHorizontalScaleNote();
  void ShowCustomScaleLabel(int shown);
  void ShowVerticalScaleMax(int shown);
  void ShowVerticalScaleMin(int shown);
  void ShowVerticalMainScale(int shown);
  void ShowVerticalSubScale(int shown);
  int GetCursorBoxWidth();
  // The touch goes to the cursor while there is one; also the simulation's touch handler.
  void HandleCursorTouch(POINT point, const RECT& rect);
  void OnSimulationTouch(POINT point, const RECT& rect) { HandleCursorTouch(point, rect); }
  CControlHistoryCurveHMIOperate* GetCursor() { return m_pCursor.get(); }
  // The plot in screen coordinates, where the cursor moves: 0 and nothing set when the
  // control has no cursor.
  int GetCursorArea(CRect& out);

  // What the last design drawing laid out, in control coordinates.
  struct tagButtonBar {
    int scaled = 0, scaledHeight = 0;  // one navigation button
    RECT buttons[4] = {};              // relative to the plot's top left
    bool buttonsShown = false;
    RECT dateBox{0, 0, 0, 0};
    bool dateShown = false;
    RECT pause{0, 0, 0, 0};
    bool pauseShown = false;
  };
  const tagButtonBar& GetButtonBar() const { return m_bar; }
  // The bar's time text of the last drawing.
  LPCSTR GetTimeText() const { return m_timeText.GetString(); }
  // Which data-saving records the last simulation drawing plotted.
  history_curve::tagRecordSpan GetDrawnRecords() const { return m_drawn; }
  int GetLeftMargin() const { return m_nLeftMargin; }
  int GetTopBand() const { return m_nTopBand; }

  int SetBounds(int x1, int y1, int x2, int y2) override;
  int Validate(CCompileError* errors) override;
  int GetItemCount() override;
  int GetAreaRect(int kind, CRect& out) override;
  int UsesHistoryGroup(int id) override;
  void RemoveHistoryGroup(int id) override;
  void UpdateTimeScale() override;
  CAttributeBase* GetDataBlockAttribute() override { return m_pCurveData; }
  int GetExtraPartCount() override;
  int HasExtraParts() override;
  int GetExtraPartKind(int part) override;
  int CompileExtraPart(int keyIndex, int part, int rotate, BYTE** out) override;
  void CreateAttributeGroups() override;
  void BindAttributes() override;
  void ResetDefaults() override;
  void DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) override;
  int GetMinWidth() override;
  int GetMinHeight() override;

 private:
  struct tagPlot;
  void MeasureCell(COM_GUI_EX::CGUIEXDC* surface);
  tagPlot PlotOf(int entries);
  void DrawValueScale(COM_GUI_EX::CGUIEXDC* surface, const tagPlot& plot, int x, int y, bool dynamicPart);
  void DrawTimeGrid(COM_GUI_EX::CGUIEXDC* surface, const tagPlot& plot, int x, int y);
  void LayOutButtonBar(const tagPlot& plot);
  void DrawButtonBar(COM_GUI_EX::CGUIEXDC* surface, const tagPlot& plot, int x, int y,
                     const std::vector<CHMIExecuteLogicProcess::DataSaveRecord>* records);
  // During a simulation: the record under the cursor fills the cursor's time and values.
  void ReadCursor(const std::vector<CHMIExecuteLogicProcess::DataSaveRecord>& records);
  // The time of the drawn records the bar shows; empty when none were drawn.
  CString LiveTimeText(const std::vector<CHMIExecuteLogicProcess::DataSaveRecord>& records) const;
  void DrawPreview(COM_GUI_EX::CGUIEXDC* surface, const tagPlot& plot, int x, int y);
  void DrawLegend(COM_GUI_EX::CGUIEXDC* surface, const tagPlot& plot, int x, int y);
  RECT CursorBoxRect(const tagPlot& plot, int entries);
  void DrawCursorBox(COM_GUI_EX::CGUIEXDC* surface, const tagPlot& plot, int x, int y);
  int PermissionParts();
  int LeftMarginFor(double min, double max);
  int CompileCursorPart(int keyIndex, int rotate, BYTE** out);
  int CompileDynamicScalePart(int keyIndex, int part, int rotate, BYTE** out);

  CAttributeBase* m_pBackImageData = nullptr;
  CAttributeBase* m_pHorizontalScale = nullptr;
  CAttributeBase* m_pHorizontalScaleNote = nullptr;
  CAttributeBase* m_pMaxLinkRegs = nullptr;
  CAttributeBase* m_pMinLinkRegs = nullptr;
  CAttributeBase* m_pVerticalMax = nullptr;
  CAttributeBase* m_pVerticalMin = nullptr;
  CAttributeBase* m_pVerticalMain = nullptr;
  CAttributeBase* m_pVerticalSub = nullptr;
  CAttributeBase* m_pCurveData = nullptr;
  CAttributeBase* m_pDynamicVertical = nullptr;
  CAttributeBase* m_pBackImage = nullptr;
  CAttributeBase* m_pMode = nullptr;
  CAttributeBase* m_pButtonSize = nullptr;
  std::unique_ptr<tagHistoryCurveData> m_pCache;
  CAttributeBase* m_pZoomRate = nullptr;
  CAttributeBase* m_pUseCustomScale = nullptr;
  CAttributeBase* m_pCustomScaleLabel = nullptr;
  CAttributeBase* m_pCurveSize = nullptr;
  CAttributeBase* m_pDateSearch = nullptr;
  CAttributeBase* m_pCurveTimeType = nullptr;
  CAttributeBase* m_pCursorDisplay = nullptr;
  CAttributeBase* m_pPauseButton = nullptr;
  RECT m_previewRect{0, 0, 0, 0};
  int m_bPreviewStale = 1;
  // The preview lines drawn last; never stored in the block.
  std::vector<tagHistoryCurveEntry> m_previewLines;
  tagButtonBar m_bar;
  RECT m_timeTextRect{0, 0, 0, 0};
  int m_nCellWidth = 0;
  int m_nCellHeight = 0;
  int m_nTopBand = 40;
  int m_nLeftMargin = 40;
  CString m_timeText;
  RECT m_lastLabel{0, 0, 0, 0};
  int m_nLabelPitch = 0;
  std::unique_ptr<CControlHistoryCurveHMIOperate> m_pCursor;
  // The data-saving records the last simulation drawing plotted.
  history_curve::tagRecordSpan m_drawn;
};

// The span of one time-grid division (seconds) and how the note names it, for a saving
// interval (seconds) and a zoom factor.
struct tagTimeScale {
  int span = 0;
  double value = 0.0;
  UINT unitId = 0;
};
tagTimeScale ComputeTimeScale(DWORD interval, int zoom);
