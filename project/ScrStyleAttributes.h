// A screen's Style list (shown as "Display"): the page size, which follows the panel model,
// and its background colour and picture file. Bound by position.
#pragma once

#include "project/ScrAttrList.h"

class CScrStyleAttributes : public CScrAttrList {
 public:
  enum Slot : int { kHeight, kWidth, kBackColor, kBackImage, kSlotCount };
  static constexpr UINT kCaptionId = 7250;

  CScrStyleAttributes(CScreenBase* owner, int create);

  void Bind() override;

  int GetWidth() const;
  int GetHeight() const;
  void SetWidth(int width);
  void SetHeight(int height);
  COLORREF GetBackColor() const;
  void SetBackColor(COLORREF color);
  void HideBackColor();
  void SetBackImage(LPCSTR text);

 private:
};
