// The page button (type 10): changes the panel's page when touched and may set a coil or
// write a register with the jump; it can show grey while it points at its own page.
#pragma once

#include "project/ControlBase.h"

class CControlPButton : public CControlBase {
 public:
  static constexpr int kType = 10;
  static constexpr UINT kRecordSize = 64;

  CControlPButton(CScreenBase* owner, int make);
  ~CControlPButton() override = default;

  int Compile(BYTE* out, UINT capacity) override;
  int IsAppearanceExempt(CAttributeBase* attribute) override;
  int SetBounds(int x1, int y1, int x2, int y2) override;
  void SetText(LPCSTR text) override;
  LPCSTR GetText() override;
  void SetTextW(LPCWSTR text) override;
  LPCWSTR GetTextW() override;
  void RenumberPage(int first, int second) override;
  int PrepareSave() override;
  int GetItemCount() override;
  void CreateAttributeGroups() override;
  void BindAttributes() override;
  void ResetDefaults() override;
  void DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) override;
  bool DescribeDrawing(std::vector<BYTE>& description) override;
  void UpdateDataFlagByType() override;

  int GetJumpType();
  int GetJumpPage();
  int GetConcurrency();
  int GetVarType();
  int GetSetCoil();
  int GetSetRegister();
  double GetOperateValue();
  double GetLimit();
  int IsGreyOut();
  void SetLimitIsMax(int isMax);
  void ShowJumpPage(int shown);
  // Grey while it jumps to the page it is on.
  int IsDrawnGrey();

 private:
  void CreateMissingAttributes();

  CAttributeBase* m_pPictureData = nullptr;
  CAttributeBase* m_pGreyOut = nullptr;
  CAttributeBase* m_pPicture = nullptr;
  CAttributeBase* m_pText = nullptr;
  CAttributeBase* m_pVarType = nullptr;
  CAttributeBase* m_pSetRegister = nullptr;
  CAttributeBase* m_pOperateValue = nullptr;
  CAttributeBase* m_pLimit = nullptr;
  CAttributeBase* m_pSetCoil = nullptr;
  CAttributeBase* m_pJumpType = nullptr;
  CAttributeBase* m_pJumpPage = nullptr;
  CAttributeBase* m_pConcurrency = nullptr;
};
