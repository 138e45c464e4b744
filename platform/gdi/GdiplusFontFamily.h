// Gdiplus::FontFamily: a face by its Windows name. A name is available when it is one of the
// substitution table's Windows faces or an installed family under any of its names (the
// same faces GDI resolves, FontResolver.h); drawing uses the installed family it stands
// for. The generic families carry the platform's names (Microsoft Sans Serif, Times New
// Roman, Courier New), which the table maps to the sans, serif and mono faces.
#pragma once

#include <string>

#include "platform/gdi/GdiplusTypes.h"

namespace Gdiplus {

class FontFamily {
 public:
  FontFamily();
  explicit FontFamily(const WCHAR* name, const void* fontCollection = nullptr);
  static const FontFamily* GenericSansSerif();
  static const FontFamily* GenericSerif();
  static const FontFamily* GenericMonospace();

  FontFamily* Clone() const { return new FontFamily(*this); }
  BOOL IsAvailable() const { return m_available ? TRUE : FALSE; }
  // The name as given (at most LF_FACESIZE - 1 characters and the zero).
  Status GetFamilyName(WCHAR name[LF_FACESIZE], LANGID language = 0) const;
  Status GetLastStatus() const;

  // The layer's own: the name in code-page bytes, and the installed family drawn with.
  std::string AnsiName() const;
  std::string InstalledFamily() const;

 private:
  std::u16string m_name;
  bool m_available = false;
  mutable Status m_lastStatus = Ok;
};

}  // namespace Gdiplus
