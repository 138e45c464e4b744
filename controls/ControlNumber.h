// The number controls: type 13 shows a register's value as a formatted number, type 14 also
// lets the operator enter one (optionally into another register, held within static or
// dynamic limits). Both can change their background when the value passes its limits, and
// draw in the panel's digit fonts or in a system font.
#pragma once

#include "controls/NumberText.h"
#include "project/ControlBase.h"

class CControlNumber : public CControlBase {
 public:
  static constexpr int kDisplayType = 13;
  static constexpr int kInputType = 14;
  static constexpr UINT kDisplayRecordSize = 36;
  static constexpr UINT kInputRecordSize = 56;
  static constexpr COLORREF kBackColor = 0xFCECC7;
  static constexpr COLORREF kInputBackColor = 0xFFFFFF;
  static constexpr COLORREF kUpLimitColor = 204;
  static constexpr COLORREF kDnLimitColor = 0xCCCCCC;

  CControlNumber(CScreenBase* owner, int make);
  ~CControlNumber() override = default;

  int Compile(BYTE* out, UINT capacity) override;
  int SetBounds(int x1, int y1, int x2, int y2) override;
  void ConvertAddresses(int sourceProtocolId, int targetProtocolId) override;
  int Validate(CCompileError* errors) override;
  int GetItemCount() override;
  void CreateAttributeGroups() override;
  void BindAttributes() override;
  void ResetDefaults() override;
  void FixAfterLoad() override;
  void DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) override;
  int CheckAddresses(CCompileError* errors) override;
  void RescaleFont(int newWidth, int oldWidth, int newHeight, int oldHeight) override;

  // The input set-up the factory gives a new type 14.
  void SetupAsInput();

  int GetVarType();
  void SetVarType(int varType);
  int IsHexVarType();
  int GetIntegerCount();
  void SetIntegerCount(int count);
  int GetFloatCount();
  void SetFloatCount(int count);
  void EnableFloatCount(int enabled);
  int GetMaxCount();
  void SetMaxCount(int count);
  LPCSTR GetFormat();
  void SetFormat(LPCSTR format);
  // Where the sample text starts inside (0, 0, Width - 1, Height - 1) in the digit font.
  int GetTextOrigin(int& x, int& y);
  int GetInsideFont();
  int GetDisplayAlign();
  int IsEditable();
  int IsUseLimitedBackcolor();
  void SetUseLimitedBackcolor(int on);
  void ShowUseLimitedBackcolor(int shown);
  double GetUpperLimit();
  double GetDownLimit();
  double GetMax();
  double GetMin();
  void SetMax(double value);
  void SetMin(double value);
  void ShowMin(int shown);
  int IsPassword();
  void ShowPassword(int shown);
  int IsOutOfRangeHidden();
  void ShowOutOfRangeHidden(int shown);
  int IsRWAddressDiff();
  int GetWriteRegister();
  int GetWriteRegisterAddress();
  int IsDynamicMaxMin();
  int IsDynamicMaxMinShown();
  int GetDynamicValueRegister();
  int GetDynamicMaxAddress();
  int GetDynamicMinAddress();
  void ShowDynamicValueRegister(int shown);
  void ShowDynamicMaxAddress(int shown);
  void ShowDynamicMinAddress(int shown);
  void ShowUpperLimit(int shown);
  void ShowDownLimit(int shown);
  void ShowUpLimitColor(int shown);
  void ShowDnLimitColor(int shown);
  void ShowBackImage(int shown);
  void ShowDisplay(int shown);
  int GetBackImageData(BYTE* buffer, UINT length);
  void SetBackImageData(const BYTE* data, UINT size);
  void SetBackImage(LPCSTR name);

  // What the control shows while the simulation runs, and where the value stands against
  // the limits, from its live words.
  CString GetLiveText();
  int GetLiveLimitState();

 private:
  void FindOldPasswordSwitch();
  void BindMissing();
  tagNumberFormat FormatOf();
  COLORREF LimitBackColor();

  CAttributeBase* m_pDisplay = nullptr;
  CAttributeBase* m_pVarType = nullptr;
  CAttributeBase* m_pDisplayMode = nullptr;
  CAttributeBase* m_pIntegerCount = nullptr;
  CAttributeBase* m_pFloatCount = nullptr;
  CAttributeBase* m_pMax = nullptr;
  CAttributeBase* m_pMin = nullptr;
  CAttributeBase* m_pPassword = nullptr;
  CAttributeBase* m_pInvalidZero = nullptr;
  CAttributeBase* m_pFormat = nullptr;
  CAttributeBase* m_pMaxCount = nullptr;
  CAttributeBase* m_pEditable = nullptr;
  CAttributeBase* m_pBackImageData = nullptr;
  CAttributeBase* m_pRWAddressDiff = nullptr;
  CAttributeBase* m_pWriteRegister = nullptr;
  CAttributeBase* m_pWriteRegisterAddress = nullptr;
  CAttributeBase* m_pOutOfRangeHidden = nullptr;
  CAttributeBase* m_pUpperLimit = nullptr;
  CAttributeBase* m_pDownLimit = nullptr;
  CAttributeBase* m_pDynamicMaxMin = nullptr;
  CAttributeBase* m_pDynamicValueRegister = nullptr;
  CAttributeBase* m_pDynamicMaxAddress = nullptr;
  CAttributeBase* m_pDynamicMinAddress = nullptr;
  CAttributeBase* m_pUpLimitColor = nullptr;
  CAttributeBase* m_pDnLimitColor = nullptr;
  CAttributeBase* m_pBackImage = nullptr;
  CAttributeBase* m_pInsideFont = nullptr;
  CAttributeBase* m_pDisplayAlign = nullptr;
  CAttributeBase* m_pUseLimitedBackcolor = nullptr;
};
