// The function button (type 11): a text the panel's function key shows; the editor draws
// nothing of its own for it.
#pragma once

#include "project/ControlBase.h"

class CControlFButton : public CControlBase {
 public:
  static constexpr int kType = 11;
  static constexpr UINT kRecordSize = 64;

  CControlFButton(CScreenBase* owner, int make);
  ~CControlFButton() override = default;

  int Compile(BYTE* out, UINT capacity) override;
  int SetBounds(int x1, int y1, int x2, int y2) override;
  void SetText(LPCSTR text) override;
  LPCSTR GetText() override;
  void SetTextW(LPCWSTR text) override;
  LPCWSTR GetTextW() override;
  void CreateAttributeGroups() override;
  void BindAttributes() override;
  void ResetDefaults() override;

 private:
  CAttributeBase* m_pText = nullptr;
};
