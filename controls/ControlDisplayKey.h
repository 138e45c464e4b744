// The number-or-password display (type 34): a read-only number without limits or write
// address that shows stars instead of a value outside its Min..Max range.
#pragma once

#include "controls/NumberText.h"
#include "project/ControlBase.h"

class CControlDisplayKey : public CControlBase {
 public:
  static constexpr int kType = 34;

  CControlDisplayKey(CScreenBase* owner, int make);
  ~CControlDisplayKey() override = default;

  int SetBounds(int x1, int y1, int x2, int y2) override;
  void CreateAttributeGroups() override;
  void BindAttributes() override;
  void ResetDefaults() override;
  void DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) override;
  void RescaleFont(int newWidth, int oldWidth, int newHeight, int oldHeight) override;

  int GetVarType();
  int GetIntegerCount();
  int GetFloatCount();
  double GetMax();
  double GetMin();
  LPCSTR GetFormat();
  // Where the sample text starts inside (0, 0, Width - 1, Height - 1) in the digit font.
  int GetTextOrigin(int& x, int& y);
  int GetInsideFont();
  int GetDisplayAlign();
  void SetMaxCount(int count);

  // What the display shows while the simulation runs.
  CString GetLiveText();

 private:
  CAttributeBase* m_pVarType = nullptr;
  CAttributeBase* m_pDisplayMode = nullptr;
  CAttributeBase* m_pIntegerCount = nullptr;
  CAttributeBase* m_pFloatCount = nullptr;
  CAttributeBase* m_pMax = nullptr;
  CAttributeBase* m_pMin = nullptr;
  CAttributeBase* m_pFormat = nullptr;
  CAttributeBase* m_pMaxCount = nullptr;
  CAttributeBase* m_pBackImageData = nullptr;
  CAttributeBase* m_pBackImage = nullptr;
  CAttributeBase* m_pInsideFont = nullptr;
  CAttributeBase* m_pDisplayAlign = nullptr;
};
