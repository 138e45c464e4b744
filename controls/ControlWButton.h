// The word button (type 9): writes a value to a register when touched (set, add or
// subtract an operate value within a limit, optionally resetting past the limit).
#pragma once

#include "project/ControlBase.h"

class CControlWButton : public CControlBase {
 public:
  static constexpr int kType = 9;
  static constexpr UINT kRecordSize = 64;

  CControlWButton(CScreenBase* owner, int make);
  ~CControlWButton() override = default;

  int Compile(BYTE* out, UINT capacity) override;
  int IsAppearanceExempt(CAttributeBase* attribute) override;
  int SetBounds(int x1, int y1, int x2, int y2) override;
  void SetText(LPCSTR text) override;
  LPCSTR GetText() override;
  void SetTextW(LPCWSTR text) override;
  LPCWSTR GetTextW() override;
  int PrepareSave() override;
  int GetItemCount() override;
  void CreateAttributeGroups() override;
  void BindAttributes() override;
  void ResetDefaults() override;
  void DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) override;
  // The drawing reads the attributes alone.
  bool DescribeDrawing(std::vector<BYTE>& description) override { return DescribeAttributes(description); }

  int GetVarType();
  int GetSetValue();
  double GetOperateValue();
  double GetLimit();
  double GetResetValue();
  int IsResetOverLimit();
  int GetPictureData(BYTE* buffer, UINT length);
  void SetPicture(LPCSTR name);
  void SetLimitIsMax(int isMax);
  void ShowLimit(int shown);
  void ShowResetValue(int shown);

 private:
  CAttributeBase* m_pPictureData = nullptr;
  CAttributeBase* m_pVarType = nullptr;
  CAttributeBase* m_pSetValue = nullptr;
  CAttributeBase* m_pResetOverLimit = nullptr;
  CAttributeBase* m_pResetValue = nullptr;
  CAttributeBase* m_pOperateValue = nullptr;
  CAttributeBase* m_pLimit = nullptr;
  CAttributeBase* m_pPicture = nullptr;
  CAttributeBase* m_pText = nullptr;
};
