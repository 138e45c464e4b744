// The QR code generator (type 37): the panel fills its text from registers at run time; the
// editor shows the code of a sample text of that length.
#pragma once

#include "platform/win/String.h"
#include "project/ControlBase.h"

class CControlQRCodeGenerate : public CControlBase {
 public:
  static constexpr int kType = 37;

  CControlQRCodeGenerate(CScreenBase* owner, int make);
  ~CControlQRCodeGenerate() override = default;

  int SetBounds(int x1, int y1, int x2, int y2) override;
  void CreateAttributeGroups() override;
  void BindAttributes() override;
  void ResetDefaults() override;
  void DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) override;

  int GetTextLength();
  int GetDisplayDotSize();
  // The module size in pixels: 2 × "Display Dot Size" + 2, within 2..10.
  int GetModuleSize();
  // "sample-qrcode-string-" repeated to the length, the length held to 8..512.
  static void GetSampleText(int length, CString& text);
  void DrawModules(COM_GUI_EX::CGUIEXDC* surface, const RECT& rect, const BYTE* bytes, int width, COLORREF colour);

 private:
  CAttributeBase* m_pTextLength = nullptr;
  CAttributeBase* m_pDotSize = nullptr;
};
