// The bit button (type 8): writes a coil when touched and shows an OFF or ON look (text,
// text colour, picture) by the state of its coil; it may write another coil than it reads.
#pragma once

#include "project/ControlBase.h"

class CControlBButton : public CControlBase {
 public:
  static constexpr int kType = 8;
  static constexpr UINT kRecordSize = 64;

  CControlBButton(CScreenBase* owner, int make);
  ~CControlBButton() override = default;

  int Compile(BYTE* out, UINT capacity) override;
  int IsAppearanceExempt(CAttributeBase* attribute) override;
  int SetBounds(int x1, int y1, int x2, int y2) override;
  void SetText(LPCSTR text) override;
  LPCSTR GetText() override;
  void SetTextW(LPCWSTR text) override;
  LPCWSTR GetTextW() override;
  void ConvertAddresses(int sourceProtocolId, int targetProtocolId) override;
  int PrepareSave() override;
  int GetItemCount() override;
  void CreateAttributeGroups() override;
  void BindAttributes() override;
  void ResetDefaults() override;
  void FixAfterLoad() override;
  void DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) override;
  // The drawing reads the attributes alone.
  bool DescribeDrawing(std::vector<BYTE>& description) override { return DescribeAttributes(description); }
  int CheckAddresses(CCompileError* errors) override;

  LPCSTR GetOffText();
  LPCSTR GetOnTextOrOff();
  LPCWSTR GetOnTextW();
  int GetDisplayStatus();
  int GetSetValue();
  // 0 "SET ON", 1 "SET OFF", 2 "Change", 3 "Keep".
  void SetSetValue(int value);
  void SetOffText(LPCSTR text);
  void SetOnText(LPCSTR text);
  int GetOnPictureData(BYTE* buffer, UINT length);
  void SetOffPicture(LPCSTR name);
  void SetOnPicture(LPCSTR name);
  void SetOffTextW(LPCWSTR text);
  void SetOnTextW(LPCWSTR text);
  int IsRWAddressDiff();
  int GetWriteCoil();
  int GetWriteCoilAddress();
  void ShowWriteCoil(int shown);

 private:
  void BindWriteCoil();
  // The state the editor shows: -1 none, 0 OFF, 1 ON.
  int DrawnState();

  CAttributeBase* m_pOnPictureData = nullptr;
  CAttributeBase* m_pOffPictureData = nullptr;
  CAttributeBase* m_pDisplayStatus = nullptr;
  CAttributeBase* m_pSetValue = nullptr;
  CAttributeBase* m_pOffTextColor = nullptr;
  CAttributeBase* m_pOnTextColor = nullptr;
  CAttributeBase* m_pOffPicture = nullptr;
  CAttributeBase* m_pOnPicture = nullptr;
  CAttributeBase* m_pOffText = nullptr;
  CAttributeBase* m_pOnText = nullptr;
  CAttributeBase* m_pRWAddressDiff = nullptr;
  CAttributeBase* m_pWriteCoil = nullptr;
  CAttributeBase* m_pWriteCoilAddress = nullptr;
};
