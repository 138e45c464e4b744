// The text list (type 16) and its QR-code form (type 25): the entry chosen by a register
// shown as a text, or as a QR code of that text.
#pragma once

#include "controls/ControlTextListBase.h"

class CControlTextList : public CControlTextListBase {
 public:
  static constexpr int kType = 16;
  static constexpr int kQRCodeType = 25;
  static constexpr UINT kRecordSize = 44;

  CControlTextList(CScreenBase* owner, int make);
  ~CControlTextList() override = default;

  int Compile(BYTE* out, UINT capacity) override;
  void SetTextW(LPCWSTR text) override;
  int GetAreaRect(int item, CRect& out) override;
  void CreateAttributeGroups() override;
  void BindAttributes() override;
  void ResetDefaults() override;
  void DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) override;

  // The code of `width` modules, module size max(2, min(Width, Height) / width).
  void DrawQRModules(COM_GUI_EX::CGUIEXDC* surface, const RECT& rect, const BYTE* bytes, int width, COLORREF colour);
  int IsQRCodeMode();
  // Turns a new text list into the QR-code list.
  void SetupAsQRCodeList();

 protected:
  int IsPictureOnly() override;

 private:
  CAttributeBase* m_pQRCodeMode = nullptr;
};
