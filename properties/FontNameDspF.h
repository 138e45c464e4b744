// "Font Name" of the Appearance group: an index into the faces installed on this PC, listed
// once at start-up in the order the system reports them, Chinese-named faces first. Every part
// of the program that turns a font index into a face name, or back, asks this list.
#pragma once

#include <vector>

#include "platform/win/String.h"
#include "properties/AttrDspFillCreatorBase.h"

struct LOGFONTA;
struct TEXTMETRICA;

class CFontNameDspF : public CAttrDspFillCreatorBase {
 public:
  static CFontNameDspF* GetInstance();

  // Lists the faces; once, at start-up. A later call lists them again from scratch.
  void BuildFontList();
  // Empty for a position outside the list.
  CString GetFontName(int index) const;
  // Exact, case-sensitive; the list's size when the face is not listed.
  int FindFontIndex(LPCSTR name) const;
  int GetFontCount() const { return static_cast<int>(m_fontList.size()); }

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;

  // One reported face of one character set; 0 ends the current pass (the face came round
  // again). Public for the enumeration callback.
  int TakeFace(const LOGFONTA& font, DWORD fontType);

 private:
  void EnumSystemFonts();
  void MergeLists();

  std::vector<CString> m_chineseFaces;
  std::vector<CString> m_ansiFaces;
  std::vector<CString> m_fontList;
};
