// The polygon (type 3): a closed, filled polygon or an open polyline through the points the
// user clicked, stored relative to the control's top left corner.
//
// "Polygon Path": n points of 8 bytes, i32 x and i32 y, little-endian.
#pragma once

#include <vector>

#include "project/ControlBase.h"

class CControlPolygon : public CControlBase {
 public:
  static constexpr int kType = 3;
  static constexpr UINT kRecordSize = 32;
  static constexpr UINT kPointSize = 8;

  CControlPolygon(CScreenBase* owner, int make);
  ~CControlPolygon() override = default;

  int Compile(BYTE* out, UINT capacity) override;
  int SetPathPoints(const POINT* points, int count, int closed) override;
  int AppendCompileData(int kind, tagFirstGenerationData& data) override;
  void CreateAttributeGroups() override;
  void BindAttributes() override;
  void ResetDefaults() override;
  void FixAfterLoad() override;
  void DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) override;

  void SetPolygonPath(const BYTE* bytes, UINT length);
  // The stored points; empty when the path holds no whole point.
  std::vector<POINT> GetPathPoints();
  int IsClosed();
  int IsOwnTransparent();

 private:
  CAttributeBase* m_pPath = nullptr;
  CAttributeBase* m_pClosed = nullptr;
  CAttributeBase* m_pTransparent = nullptr;
};
