// The date-time and ASCII text (type 19): registers shown as ASCII characters, or as a date,
// a time or both, in the digit fonts, the 8-bit character font or a system font.
#pragma once

#include <vector>

#include "platform/win/String.h"
#include "project/ControlBase.h"

class CControlAsciiTime : public CControlBase {
 public:
  static constexpr int kType = 19;
  static constexpr COLORREF kBackColor = 0xFFFFAA;
  static constexpr int kClockRegisterAddress = 8013;
  enum DisplayType { kAscii = 0, kFullDateTime = 1, kDateOnly = 2, kTimeOnly = 3 };

  CControlAsciiTime(CScreenBase* owner, int make);
  ~CControlAsciiTime() override = default;

  int SetBounds(int x1, int y1, int x2, int y2) override;
  // The handlers keep the sample of the display type here.
  void SetText(LPCSTR text) override;
  LPCSTR GetText() override;
  int GetItemCount() override { return IsTransparent() ? 0 : 1; }
  void CreateAttributeGroups() override;
  void BindAttributes() override;
  void ResetDefaults() override;
  void DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) override;
  void RescaleFont(int newWidth, int oldWidth, int newHeight, int oldHeight) override;

  LPCSTR GetDisplayText();
  int GetDisplayType();
  int GetInsideFont();
  // Where the sample starts inside (0, 0, Width - 1, Height - 1): in the inside font, or the
  // 8-bit character font for ASCII in the panel's own font.
  int GetTextOrigin(int& x, int& y);
  // The ASCII character count the panel reads (two a register).
  int GetTextLength();
  void ShowTextLength(int shown);
  // The ASCII fonts for a non-zero flag, else the digit fonts and the system font.
  void SetInsideFontFiller(int ascii);

  // The text of the live words: ASCII two characters a word (low byte first, a zero byte a
  // space) cut to `textLength`, or the date and time fields; `sample` when the words do not
  // make one.
  static CString LiveText(const std::vector<WORD>& words, int displayType, int textLength, LPCSTR sample);
  CString GetLiveText();

 private:
  CAttributeBase* m_pDisplay = nullptr;
  CAttributeBase* m_pBackImageData = nullptr;
  CAttributeBase* m_pDisplayType = nullptr;
  CAttributeBase* m_pTextLength = nullptr;
  CAttributeBase* m_pBackImage = nullptr;
  CAttributeBase* m_pInsideFont = nullptr;
};
