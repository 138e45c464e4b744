// The Appearance group: lines, font, colours, transparency, fill and text alignment. Each
// control class shows the ones it draws with.
#pragma once

#include "project/AttrList.h"

class CDisplayAttributes : public CAttrList {
 public:
  enum Slot : int {
    kLineColor, kLineWidth, kLineStyle, kFontSize, kFontName, kBold, kItalic, kUnderline, kForeColor, kBackColor,
    kTransparent, kTransparentColor, kFillStyle, kTextAlign, kSlotCount
  };
  static constexpr UINT kCaptionId = 7050;

  CDisplayAttributes(CControlBase* owner, int make);

  void Bind() override;
  // Files of before version 2.21 stored "Font Size" as an index of the older size list.
  int AfterLoad() override;

 private:
  void TakeEditorDefaults();

};
