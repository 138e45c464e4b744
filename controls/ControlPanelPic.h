// The picture panel (type 36): a foreground picture revealed over a background picture as
// a pie sector between a start and an end angle, with the value printed in a number format.
// For the panel it renders its 100 dial frames as frame differences.
#pragma once

#include "platform/win/String.h"
#include "project/ControlBase.h"

class CControlPanelPic : public CControlBase {
 public:
  static constexpr int kType = 36;
  static constexpr int kFrames = 100;

  CControlPanelPic(CScreenBase* owner, int make);
  ~CControlPanelPic() override = default;

  int SetBounds(int x1, int y1, int x2, int y2) override;
  int GetItemCount() override { return 2; }
  void CreateAttributeGroups() override;
  void BindAttributes() override;
  void ResetDefaults() override;
  void DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) override;

  int GetVarType();
  double GetMax();
  double GetMin();
  int GetIntegerCount();
  void SetIntegerCount(int count);
  int GetFloatCount();
  void SetFloatCount(int count);
  // Editable with 1, read-only with 0.
  void EnableFloatCount(int enabled);
  LPCSTR GetFormat();
  void SetFormat(LPCSTR format);
  int GetMaxCount();
  void SetMaxCount(int count);
  int GetStartAngle();
  int GetEndAngle();
  int GetBackImageData(BYTE* buffer, UINT length);
  void SetBackImageData(const BYTE* data, UINT size);
  void SetForeImageData(const BYTE* data, UINT size);
  // The value with "Float Count" decimals, kept to its last digits as the counts allow.
  void FormatValue(double value, CString& text);
  // The sweep's start and end in drawing degrees (end past start) and the step of a frame.
  void GetSweep(double& start, double& end);
  // The dial's frames as one frame-difference block (new[], the caller's); null with size 0
  // when no frame could be captured.
  void RenderDialImage(BYTE** data, UINT* size);

 private:
  CAttributeBase* m_pDisplay = nullptr;
  CAttributeBase* m_pBackImageData = nullptr;
  CAttributeBase* m_pForeImageData = nullptr;
  CAttributeBase* m_pFormat = nullptr;
  CAttributeBase* m_pMaxCount = nullptr;
  CAttributeBase* m_pBackImage = nullptr;
  CAttributeBase* m_pForeImage = nullptr;
  CAttributeBase* m_pStartAngle = nullptr;
  CAttributeBase* m_pEndAngle = nullptr;
  CAttributeBase* m_pVarType = nullptr;
  CAttributeBase* m_pIntegerCount = nullptr;
  CAttributeBase* m_pFloatCount = nullptr;
  CAttributeBase* m_pMax = nullptr;
  CAttributeBase* m_pMin = nullptr;
};
