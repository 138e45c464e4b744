// EnumFontFamiliesExA (GdiText.h).
#include <cstring>
#include <strings.h>
#include <string>
#include <vector>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/FontResolver.h"
#include "platform/gdi/GdiText.h"
#include "platform/gdi/TextFont.h"
#include "platform/win/CodePage.h"

namespace {

using namespace platform;

// The em, in pixels, at which each face is measured; Describe scales the measurements up from it.
constexpr LONG kEnumeratedEm = 12;

struct ListedFace {
  std::string face;  // code-page bytes
  std::string family;  // installed family it draws with
  bool chinese;
  bool trueType;
};

// Tells whether a name survives conversion to the ANSI code page and fits lfFaceName with its
// terminator, so a caller can hand the listed name back to create the font.
bool Representable(const std::string& utf8, std::string* ansi) {
  bool lost = false;
  *ansi = WideToAnsi(Utf8ToWide(utf8), CP_ACP, &lost);
  return !lost && !ansi->empty() && ansi->size() < static_cast<std::size_t>(LF_FACESIZE);
}

std::vector<ListedFace> ListedFaces() {
  std::vector<ListedFace> faces;
  auto add = [&faces](const std::string& utf8, const std::string& family, bool chinese, bool trueType) {
    std::string ansi;
    if (utf8.empty() || utf8[0] == '@' || !Representable(utf8, &ansi)) return;
    // Names are compared without case and the first one wins. Installed families are added before
    // substitutes, so a substitute never replaces an installed face of the same name.
    for (const ListedFace& listed : faces)
      if (strcasecmp(listed.face.c_str(), ansi.c_str()) == 0) return;
    faces.push_back({ansi, family, chinese, trueType});
  };
  for (const InstalledFamily& family : InstalledFamilies()) {
    add(family.name, family.name, family.coversChinese, family.trueType);
    // Families that cover Chinese are also listed under their zh-cn names, which draw with the
    // same family.
    if (!family.coversChinese) continue;
    for (const auto& [name, language] : family.namesByLanguage)
      if (language == "zh-cn") add(name, family.name, true, family.trueType);
  }
  for (const FaceSubstitute& substitute : FaceSubstitutes()) add(substitute.face, substitute.family, substitute.chinese, true);
  return faces;
}

struct Enumerated {
  ENUMLOGFONTEXA logFont{};
  NEWTEXTMETRICEXA metrics{};
};

// Builds one callback entry by measuring the face at the fixed em. The request fields must be
// filled before CTextFont is made from them; height and width are then overwritten with the
// measured values.
Enumerated Describe(const ListedFace& face, BYTE charSet) {
  Enumerated entry;
  LOGFONTA& font = entry.logFont.elfLogFont;
  std::strncpy(font.lfFaceName, face.face.c_str(), LF_FACESIZE - 1);
  font.lfCharSet = charSet;
  font.lfWeight = FW_NORMAL;
  font.lfHeight = -kEnumeratedEm;
  font.lfOutPrecision = 3;   // OUT_STROKE_PRECIS, as TrueType faces report
  font.lfClipPrecision = 2;  // CLIP_STROKE_PRECIS
  font.lfQuality = 1;        // DRAFT_QUALITY
  CTextFont measured(font);
  const TEXTMETRICA& tm = measured.Metrics();
  font.lfHeight = tm.tmHeight;
  font.lfWidth = tm.tmAveCharWidth;
  // The metrics bit works backwards from its name: TMPF_FIXED_PITCH set means variable pitch.
  font.lfPitchAndFamily = static_cast<BYTE>((tm.tmPitchAndFamily & TMPF_FIXED_PITCH) ? VARIABLE_PITCH : FIXED_PITCH) |
                          static_cast<BYTE>(tm.tmPitchAndFamily & 0xF0);
  std::strncpy(reinterpret_cast<char*>(entry.logFont.elfFullName), face.face.c_str(), LF_FULLFACESIZE - 1);
  std::strcpy(reinterpret_cast<char*>(entry.logFont.elfStyle), "Regular");
  std::strcpy(reinterpret_cast<char*>(entry.logFont.elfScript), charSet == GB2312_CHARSET ? "CHINESE_GB2312" : "Western");
  NEWTEXTMETRICA& ntm = entry.metrics.ntmTm;
  static_cast<TEXTMETRICA&>(ntm) = tm;
  ntm.tmCharSet = charSet;
  ntm.ntmFlags = NTM_REGULAR;
  // The ntm values are in units of a 2048-unit em, so pixels are multiplied by 2048 / 12: a height
  // of 14 becomes 2389.
  ntm.ntmSizeEM = 2048;
  ntm.ntmCellHeight = static_cast<UINT>(tm.tmHeight * 2048 / kEnumeratedEm);
  ntm.ntmAvgWidth = static_cast<UINT>(tm.tmAveCharWidth * 2048 / kEnumeratedEm);
  entry.metrics.ntmFontSig.fsCsb[0] = 0x00000001u | (face.chinese ? 0x00040000u : 0u);  // Latin 1, GB2312
  return entry;
}

}  // namespace

int EnumFontFamiliesExA(HDC dc, LOGFONTA* font, FONTENUMPROCA callback, LPARAM data, DWORD /*flags*/) {
  if (!LookupDeviceContext(dc) || !font || !callback) return 0;
  // The name may fill the whole array without a terminator, hence the bounded length. An empty
  // name matches all faces.
  std::string wanted(font->lfFaceName, strnlen(font->lfFaceName, LF_FACESIZE));
  int result = 1;
  for (const ListedFace& face : ListedFaces()) {
    if (!wanted.empty() && strcasecmp(wanted.c_str(), face.face.c_str()) != 0) continue;
    // DEFAULT_CHARSET reports a Chinese face twice, first as ANSI and then as GB2312. A character
    // set other than the three tested here leaves the list empty, so the callback is not called.
    std::vector<BYTE> sets;
    if (font->lfCharSet == ANSI_CHARSET || font->lfCharSet == DEFAULT_CHARSET) sets.push_back(ANSI_CHARSET);
    if ((font->lfCharSet == GB2312_CHARSET || font->lfCharSet == DEFAULT_CHARSET) && face.chinese)
      sets.push_back(GB2312_CHARSET);
    for (BYTE charSet : sets) {
      Enumerated entry = Describe(face, charSet);
      result = callback(&entry.logFont.elfLogFont, &entry.metrics.ntmTm,
                        face.trueType ? TRUETYPE_FONTTYPE : RASTER_FONTTYPE, data);
      // A zero from the callback ends the whole enumeration, not just this face. Otherwise the
      // last callback's value is returned, or 1 if nothing matched.
      if (result == 0) return 0;
    }
  }
  return result;
}
