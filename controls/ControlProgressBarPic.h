// The picture progress bar (type 28): a foreground picture revealed over a background
// picture in proportion to the value.
#pragma once

#include "controls/ControlProgressBar.h"

class CControlProgressBarPic : public CControlProgressBarBase {
 public:
  static constexpr int kType = 28;

  CControlProgressBarPic(CScreenBase* owner, int make);
  ~CControlProgressBarPic() override = default;

  int Compile(BYTE* out, UINT capacity) override;
  int GetItemCount() override { return 2; }
  void CreateAttributeGroups() override;
  void BindAttributes() override;
  void DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) override;

  int GetBackImageData(BYTE* buffer, UINT length);
  void SetBackImageData(const BYTE* data, UINT size);
  void SetForeImageData(const BYTE* data, UINT size);

 private:
  CAttributeBase* m_pBackImageData = nullptr;
  CAttributeBase* m_pForeImageData = nullptr;
  CAttributeBase* m_pBackImage = nullptr;
  CAttributeBase* m_pForeImage = nullptr;
};
