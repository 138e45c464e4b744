// The slider (type 35): a picture bar like the picture progress bar with a pointer at the
// value that the operator drags on the panel.
#pragma once

#include "project/ControlBase.h"

class CControlSliderBarPic : public CControlBase {
 public:
  static constexpr int kType = 35;

  CControlSliderBarPic(CScreenBase* owner, int make);
  ~CControlSliderBarPic() override = default;

  int SetBounds(int x1, int y1, int x2, int y2) override;
  int GetItemCount() override { return 3; }
  // Item 2, the pointer alone, is captured from the origin at the pointer's size.
  int GetAreaRect(int item, CRect& out) override;
  int CanFitToPicture() override { return 1; }
  void FitToPicture() override;
  void CreateAttributeGroups() override;
  void BindAttributes() override;
  void ResetDefaults() override;
  void DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) override;

  // Only for states -1 and 2; state 2 copies the drawn pointer to the surface's origin.
  void DrawPointer(COM_GUI_EX::CGUIEXDC* surface, const RECT& bar, double ratio);
  int GetBackImageSize(int& width, int& height);

  int GetMode();
  int GetMax();
  int GetMin();
  // The pointer's size at the middle of the bar, custom or skin.
  void GetPointerSize(WORD& width, WORD& height);
  void SetBackImageData(const BYTE* data, UINT size);
  void SetForeImageData(const BYTE* data, UINT size);
  void SetPointerImageData(const BYTE* data, UINT size);
  // Where a pointer of the size stands on the bar at the ratio.
  RECT PointerRect(const RECT& bar, double ratio, int width, int height);
  // The pointer's drawn size: a custom picture only shrunk to the bar's thickness, the skin
  // pointer always spanning it. False when there is no picture.
  bool FittedPointerSize(int& width, int& height);

 private:
  double Ratio();

  CAttributeBase* m_pMode = nullptr;
  CAttributeBase* m_pReserved = nullptr;
  CAttributeBase* m_pMax = nullptr;
  CAttributeBase* m_pMin = nullptr;
  CAttributeBase* m_pCurrentVal = nullptr;
  CAttributeBase* m_pBackImageData = nullptr;
  CAttributeBase* m_pForeImageData = nullptr;
  CAttributeBase* m_pBackImage = nullptr;
  CAttributeBase* m_pForeImage = nullptr;
  CAttributeBase* m_pPointerImageData = nullptr;
  CAttributeBase* m_pPointerImage = nullptr;
};
