// Gdiplus::StringFormat: how DrawString and MeasureString lay text out: alignment both ways
// (Near, Center, Far), wrapping, trimming and the format flags the system sets (NoClip,
// NoWrap, MeasureTrailingSpaces, LineLimit).
//
// GenericTypographic measures the text itself. GenericDefault, and formats made without it,
// add the platform's padding of one sixth of the em size before and after each line, both
// to where text is drawn and to what MeasureString returns. Clones keep which kind they are.
#pragma once

#include "platform/gdi/GdiplusTypes.h"

namespace Gdiplus {

class StringFormat {
 public:
  explicit StringFormat(INT formatFlags = 0, LANGID language = 0);
  explicit StringFormat(const StringFormat* format);
  static const StringFormat* GenericDefault();
  static const StringFormat* GenericTypographic();

  StringFormat* Clone() const { return new StringFormat(this); }
  Status SetFormatFlags(INT flags);
  INT GetFormatFlags() const { return m_flags; }
  Status SetAlignment(StringAlignment alignment);
  StringAlignment GetAlignment() const { return m_alignment; }
  Status SetLineAlignment(StringAlignment alignment);
  StringAlignment GetLineAlignment() const { return m_lineAlignment; }
  Status SetTrimming(StringTrimming trimming);
  StringTrimming GetTrimming() const { return m_trimming; }
  Status GetLastStatus() const;

  // The layer's own.
  bool IsTypographic() const { return m_typographic; }

 private:
  INT m_flags;
  StringAlignment m_alignment = StringAlignmentNear;
  StringAlignment m_lineAlignment = StringAlignmentNear;
  StringTrimming m_trimming = StringTrimmingCharacter;
  bool m_typographic = false;
  mutable Status m_lastStatus = Ok;
};

}  // namespace Gdiplus
