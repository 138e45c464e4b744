// The static text (type 6): a text on a coloured, transparent or picture background.
#pragma once

#include "project/ControlBase.h"

class CControlText : public CControlBase {
 public:
  static constexpr int kType = 6;
  static constexpr UINT kRecordSize = 32;

  CControlText(CScreenBase* owner, int make);
  ~CControlText() override = default;

  int Compile(BYTE* out, UINT capacity) override;
  int SetBounds(int x1, int y1, int x2, int y2) override;
  void SetText(LPCSTR text) override;
  LPCSTR GetText() override;
  void SetTextW(LPCWSTR text) override;
  LPCWSTR GetTextW() override;
  int CanFitToPicture() override { return 1; }
  void FitToPicture() override;
  CAttributeBase* GetDataBlockAttribute() override { return m_pText; }
  void CreateAttributeGroups() override;
  void BindAttributes() override;
  void ResetDefaults() override;
  void DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) override;
  // The drawing reads the attributes alone.
  bool DescribeDrawing(std::vector<BYTE>& description) override { return DescribeAttributes(description); }

  // 1 and the size of the background picture; 0 with both 0 when there is none.
  int GetPictureSize(int& width, int& height);
  int GetPictureData(BYTE* buffer, UINT length);
  void SetPictureData(const BYTE* bytes, UINT length);
  void SetBackImage(LPCSTR name);

 private:
  CAttributeBase* m_pText = nullptr;
  CAttributeBase* m_pPictureData = nullptr;
  CAttributeBase* m_pBackImage = nullptr;
};
