// The picture (type 7): one picture stretched to the control's rectangle.
#pragma once

#include "project/ControlBase.h"

class CControlPicture : public CControlBase {
 public:
  static constexpr int kType = 7;
  static constexpr UINT kRecordSize = 20;
  static constexpr COLORREF kEmptyColor = 0xF0F0F0;

  CControlPicture(CScreenBase* owner, int make);
  ~CControlPicture() override = default;

  int Compile(BYTE* out, UINT capacity) override;
  int ComputeMinimumSize(int& width, int& height) override;
  int SetBounds(int x1, int y1, int x2, int y2) override;
  // Answers 1 even without a picture; FitToPicture then changes nothing.
  int CanFitToPicture() override { return 1; }
  void FitToPicture() override;
  void CreateAttributeGroups() override;
  void BindAttributes() override;
  void ResetDefaults() override;
  void DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) override;
  // The drawing reads the attributes alone.
  bool DescribeDrawing(std::vector<BYTE>& description) override { return DescribeAttributes(description); }

  // Returns 1 when the stored bytes yield a size, otherwise 0.
  int GetPictureSize(int& width, int& height);
  void SetPictureData(const BYTE* bytes, UINT length);

 private:
  // Both pointers refer to attributes held in the control's groups. They are null until
  // BindAttributes runs, and the defaulted destructor deletes neither, so they must be bound again
  // if the groups are rebuilt.
  CAttributeBase* m_pPicture = nullptr;
  CAttributeBase* m_pPictureData = nullptr;
};
