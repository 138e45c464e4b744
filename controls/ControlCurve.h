// The trend curves (type 20): live PLC values plotted against time, with a time scale, a
// value scale, a grid, one line per channel and a legend. The whole set-up lives in three
// byte-array attributes (the two scale records and the channel block) that the compiler and
// the simulation read through the accessors here.
#pragma once

#include <memory>
#include <vector>

#include "controls/CurveRecords.h"
#include "project/ControlBase.h"

class CHMICurvesDataMG;

class CControlCurve : public CControlBase {
 public:
  static constexpr int kType = 20;
  static constexpr int kMinSize = 150;

  CControlCurve(CScreenBase* owner, int make);
  ~CControlCurve() override;

  // The channel block, decoded and upgraded to the current version (an upgrade is stored
  // back, so the control is modified); null when the attribute is empty.
  const tagCurveData* GetCurveData();
  void SetCurveData(const tagCurveData& data);
  // The stored bytes as they are (no upgrade); empty when none.
  std::vector<BYTE> GetCurveDataBytes();
  void SetCurveDataBytes(const std::vector<BYTE>& bytes);
  bool GetAxisParams(tagCurveScale& record, bool horizontal);
  void SetAxisParams(const tagCurveScale& record, bool horizontal);
  int GetCurveSize();
  int GetZoomRate();
  void SetBackImageData(const BYTE* bytes, UINT length);
  CHMICurvesDataMG& GetSampleStore() { return *m_pSamples; }

  int SetBounds(int x1, int y1, int x2, int y2) override;
  void UpdatePortDefaults() override;
  int CheckAddresses(CCompileError* errors) override;
  int PrepareSave() override;
  int GetItemCount() override;
  int GetAreaRect(int kind, CRect& out) override;
  CAttributeBase* GetDataBlockAttribute() override { return m_pCurveData; }
  int GetExtraPartCount() override;
  int HasExtraParts() override;
  void CreateAttributeGroups() override;
  void BindAttributes() override;
  void ResetDefaults() override;
  void DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) override;
  int GetMinWidth() override { return kMinSize; }
  int GetMinHeight() override { return kMinSize; }
  void ResetRuntimeData() override;

  // Band sizes; they double on a screen wider or higher than 1400 pixels when the control
  // holds the doubled bands, and each grows to hold its text in the control's font: a font
  // scaled up with a new panel model, a wide value label, legend names that take more than
  // one row.
  struct tagBands {
    int valueBand = 40;  // D
    int gap = 20;        // G
    int labelBand = 40;  // B
    int legend = 30;     // LH, all its rows
    int legendRow = 30;  // one row of the legend
    int textHeight = 0;  // of the control's font, without its leading
  };
  tagBands GetBands();

 private:
  struct tagLayout;
  // What the control's texts need in its font.
  struct tagTextRoom {
    int textHeight = 0;
    int valueLabelWidth = 0;
    int legendRows = 1;
  };
  bool HoldsDoubledBands();
  tagTextRoom MeasureTextRoom(int valueBand);
  tagLayout Layout(int x, int y);
  void DrawScales(COM_GUI_EX::CGUIEXDC* surface, const tagLayout& layout);
  void DrawTimeScale(COM_GUI_EX::CGUIEXDC* surface, const tagLayout& layout);
  void DrawValueScale(COM_GUI_EX::CGUIEXDC* surface, const tagLayout& layout);
  void DrawPreview(COM_GUI_EX::CGUIEXDC* surface, const tagLayout& layout);
  void DrawLive(COM_GUI_EX::CGUIEXDC* surface, const tagLayout& layout);
  void DrawLegend(COM_GUI_EX::CGUIEXDC* surface, const tagLayout& layout);
  int LineWidth();

  CAttributeBase* m_pBackImageData = nullptr;
  CAttributeBase* m_pHorizontal = nullptr;
  CAttributeBase* m_pVertical = nullptr;
  CAttributeBase* m_pCurveData = nullptr;
  CAttributeBase* m_pBackImage = nullptr;
  tagCurveScale m_timeScale;
  tagCurveScale m_valueScale;
  std::unique_ptr<tagCurveData> m_pCache;
  CAttributeBase* m_pCurveSize = nullptr;
  CAttributeBase* m_pZoomRate = nullptr;
  RECT m_previewRect{0, 0, 0, 0};
  int m_bPreviewStale = 1;
  // The preview lines drawn last; never stored in the block.
  std::vector<tagCurveChannel> m_previewLines;
  std::unique_ptr<CHMICurvesDataMG> m_pSamples;
};
