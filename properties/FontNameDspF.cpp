/*
 * Gathers the installed font faces and offers them in a combo box, where a font is known by its
 * position. BuildFontList must run first: it enumerates into two temporary lists, one of ANSI and
 * one of Chinese faces, and joins them into the list that the lookups and Fill read. Attribute
 * values are positions in that list, so the combo box must keep the same order.
 */
#include "properties/FontNameDspF.h"

#include <algorithm>

#include "foundation/common/Language.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiText.h"
#include "platform/ui/ComboBox.h"
#include "project/AttributeBase.h"
#include "properties/OptionFillerSupport.h"

namespace {

bool Contains(const std::vector<CString>& list, const CString& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

bool IsVertical(const CString& name) { return !name.IsEmpty() && name[0] == '@'; }

// Windows goes on enumerating while the callback returns nonzero and ends the pass at zero; the
// last parameter carries the object that collects the faces.
int EnumFontProc(const LOGFONTA* font, const TEXTMETRICA* /*metrics*/, DWORD fontType, LPARAM data) {
  auto* self = reinterpret_cast<CFontNameDspF*>(data);
  return font && self ? self->TakeFace(*font, fontType) : 0;
}

}  // namespace

CFontNameDspF* CFontNameDspF::GetInstance() {
  static CFontNameDspF instance;
  return &instance;
}

void CFontNameDspF::BuildFontList() {
  m_fontList.clear();
  EnumSystemFonts();
  MergeLists();
}

void CFontNameDspF::EnumSystemFonts() {
  // The whole screen's DC, which is the desktop window's.
  HDC dc = GetDC(nullptr);
  if (!dc) return;
  // A Chinese editor lists the Chinese-named faces of the GB2312 set beside the ANSI ones.
  const bool chinese = CLanguage::GetInstance().IsChinese() == 1;
  const BYTE chineseSets[] = {ANSI_CHARSET, GB2312_CHARSET};
  const BYTE englishSets[] = {DEFAULT_CHARSET};
  const BYTE* sets = chinese ? chineseSets : englishSets;
  const int setCount = chinese ? 2 : 1;
  for (int i = 0; i < setCount; ++i) {
    LOGFONTA font = {};
    font.lfCharSet = sets[i];
    EnumFontFamiliesExA(dc, &font, EnumFontProc, reinterpret_cast<LPARAM>(this), 0);
  }
  ReleaseDC(nullptr, dc);
}

int CFontNameDspF::TakeFace(const LOGFONTA& font, DWORD fontType) {
  const CString face(font.lfFaceName);
  if (font.lfCharSet == ANSI_CHARSET || font.lfCharSet == DEFAULT_CHARSET) {
    if (IsVertical(face)) return 1;
    if (Contains(m_ansiFaces, face)) return 0;
    const bool raster = font.lfCharSet == ANSI_CHARSET && (fontType & RASTER_FONTTYPE);
    if (!raster) m_ansiFaces.push_back(face);
    return 1;
  }
  if (font.lfCharSet == GB2312_CHARSET && (fontType & TRUETYPE_FONTTYPE)) {
    if (Contains(m_chineseFaces, face)) return 0;
    // Lead bytes of GB2312 lie above 0x7F; without the cast, 0xCB would be -53 where char is
    // signed and fail the test.
    const bool chineseName = !face.IsEmpty() && static_cast<BYTE>(face[0]) > 0x7F;
    if (chineseName && !IsVertical(face)) m_chineseFaces.push_back(face);
  }
  return 1;
}

// A face in both lists stays with the Chinese ones: Chinese A, B and ANSI C, A, D give A, B, C, D.
void CFontNameDspF::MergeLists() {
  for (const CString& name : m_chineseFaces) {
    auto found = std::find(m_ansiFaces.begin(), m_ansiFaces.end(), name);
    if (found != m_ansiFaces.end()) m_ansiFaces.erase(found);
  }
  m_fontList.insert(m_fontList.end(), m_chineseFaces.begin(), m_chineseFaces.end());
  m_fontList.insert(m_fontList.end(), m_ansiFaces.begin(), m_ansiFaces.end());
  // Names left here would count as duplicates in the next build, and TakeFace would end the pass
  // at the first one.
  m_chineseFaces.clear();
  m_ansiFaces.clear();
}

CString CFontNameDspF::GetFontName(int index) const {
  if (index < 0 || index >= GetFontCount()) return CString();
  return m_fontList[static_cast<size_t>(index)];
}

// A null or unknown name gives the font count, one past the last index, for which GetFontName
// returns an empty name. The comparison is case-sensitive.
int CFontNameDspF::FindFontIndex(LPCSTR name) const {
  if (!name) return GetFontCount();
  auto found = std::find_if(m_fontList.begin(), m_fontList.end(),
                            [name](const CString& face) { return face.Compare(name) == 0; });
  return static_cast<int>(found - m_fontList.begin());
}

int CFontNameDspF::Fill(CAttributeBase* attribute, CWnd* window, int refill) {
  CComboBox* combo = option_filler::AsComboBox(window);
  if (!combo) return 0;
  const int value = attribute ? attribute->ToInt() : 0;
  if (refill) {
    combo->ResetContent();
    for (const CString& face : m_fontList) combo->AddString(face.GetString());
  }
  // The selection is made after the refill, since ResetContent drops it; without an attribute the
  // first face is chosen.
  combo->SetCurSel(value);
  return 0;
}
