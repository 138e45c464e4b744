/*
 * Maps a LOGFONT to a font that can really be drawn on this system. ResolveFont picks a family
 * through SubstituteFace, which tries the substitute table, then the installed families, then a
 * generic choice, and afterwards works out the em size, measuring with Pango when a cell height
 * was asked for. CreateFontDescription hands the result to Pango and also serves that measuring.
 * The list of families and the measured sizes are kept for the life of the process.
 */
#include "platform/gdi/FontResolver.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/gdi/FontSystem.h"
#include "platform/win/CodePage.h"

namespace platform {

namespace {

constexpr const char kSans[] = "DejaVu Sans";
constexpr const char kSerif[] = "DejaVu Serif";
constexpr const char kMono[] = "DejaVu Sans Mono";
constexpr const char kChinese[] = "WenQuanYi Zen Hei";
constexpr double kDefaultEm = 12;
// Measuring at a large em keeps the error from whole-pixel rounding small in the ratio EmForCell
// takes from it.
constexpr double kReferenceEm = 1000;

// Fontconfig lists each style of a family as a font of its own, so the fonts are merged by their
// first family name. Without a configuration the list is empty.
std::vector<InstalledFamily> ListFamilies() {
  std::vector<InstalledFamily> families;
  FcConfig* config = FontConfiguration();
  if (!config) return families;
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_LANG, FC_FONTFORMAT, nullptr);
  FcFontSet* fonts = FcFontList(config, pattern, objects);
  std::map<std::string, std::size_t> byName;
  for (int i = 0; fonts && i < fonts->nfont; ++i) {
    FcPattern* font = fonts->fonts[i];
    FcChar8* first = nullptr;
    if (FcPatternGetString(font, FC_FAMILY, 0, &first) != FcResultMatch) continue;
    std::string name = reinterpret_cast<const char*>(first);
    // The map holds positions in the vector, which stay right as it grows; this is also why
    // sorting waits until all fonts are merged.
    auto [entry, added] = byName.emplace(name, families.size());
    if (added) families.push_back({name, {}, false, true});
    InstalledFamily& family = families[entry->second];
    // A font can carry its family name in several languages; the loop ends at the first index
    // without a name.
    for (int n = 0;; ++n) {
      FcChar8* value = nullptr;
      FcChar8* language = nullptr;
      if (FcPatternGetString(font, FC_FAMILY, n, &value) != FcResultMatch) break;
      FcPatternGetString(font, FC_FAMILYLANG, n, &language);
      std::pair<std::string, std::string> named{reinterpret_cast<const char*>(value),
                                                language ? reinterpret_cast<const char*>(language) : ""};
      // Regular and bold files repeat the same names, so each name and language pair is kept once.
      if (std::find(family.namesByLanguage.begin(), family.namesByLanguage.end(), named) == family.namesByLanguage.end())
        family.namesByLanguage.push_back(named);
    }
    FcLangSet* languages = nullptr;
    // One font that fully covers zh-cn is enough to mark the whole family.
    if (FcPatternGetLangSet(font, FC_LANG, 0, &languages) == FcResultMatch &&
        FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>("zh-cn")) == FcLangEqual)
      family.coversChinese = true;
    FcChar8* format = nullptr;
    if (FcPatternGetString(font, FC_FONTFORMAT, 0, &format) == FcResultMatch)
      family.trueType = strcmp(reinterpret_cast<const char*>(format), "TrueType") == 0 ||
                        strcmp(reinterpret_cast<const char*>(format), "CFF") == 0;
  }
  if (fonts) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  std::sort(families.begin(), families.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  return families;
}

// The pointer leads into the list kept by InstalledFamilies, which is never freed, so it stays
// valid. A localised name finds the family too, but the first listed name is what comes back.
const char* InstalledFamilyNamed(const std::string& name) {
  for (const InstalledFamily& family : InstalledFamilies())
    for (const auto& named : family.namesByLanguage)
      if (strcasecmp(named.first.c_str(), name.c_str()) == 0) return family.name.c_str();
  return nullptr;
}

// The character set is tested before pitch and family: a fixed-pitch GB2312 request gets the
// Chinese face, not the monospaced one.
const char* GenericFamily(BYTE charSet, BYTE pitchAndFamily) {
  if (charSet == GB2312_CHARSET || charSet == CHINESEBIG5_CHARSET) return kChinese;
  if ((pitchAndFamily & 0x03) == FIXED_PITCH || (pitchAndFamily & 0xF0) == FF_MODERN) return kMono;
  if ((pitchAndFamily & 0xF0) == FF_ROMAN) return kSerif;
  return kSans;
}

// The cell height (ascent + descent) in whole pixels, as TEXTMETRIC reports it.
LONG MeasuredCell(const ResolvedFont& font) {
  PangoFontDescription* description = CreateFontDescription(font);
  // Stays 0 when the font cannot be loaded; EmForCell treats that as no measurement.
  LONG cell = 0;
  if (PangoFont* loaded = pango_context_load_font(ThreadPangoContext(), description)) {
    PangoFontMetrics* metrics = pango_font_get_metrics(loaded, nullptr);
    // Each part is rounded by itself, so the sum can exceed the rounded total: 10.5 + 3.5 gives 11
    // + 4 = 15, not 14. This is why EmForCell may have to step down.
    cell = PANGO_PIXELS(pango_font_metrics_get_ascent(metrics)) + PANGO_PIXELS(pango_font_metrics_get_descent(metrics));
    pango_font_metrics_unref(metrics);
    g_object_unref(loaded);
  }
  pango_font_description_free(description);
  return cell;
}

// The em size whose cell is the requested height: from the face's proportions, then nudged
// down until whole-pixel rounding no longer makes the cell taller than asked.
double EmForCell(const ResolvedFont& font, LONG cellHeight) {
  static std::mutex lock;
  static auto* cache = new std::map<std::tuple<std::string, int, bool, LONG>, double>;
  // Underline and strike-out are left out because the font description used for measuring ignores
  // them.
  auto key = std::make_tuple(font.family, font.weight, font.italic, cellHeight);
  {
    // The lock is not held while measuring. Two threads may work out the same key; the second
    // emplace then leaves the first entry in place.
    std::lock_guard<std::mutex> guard(lock);
    auto found = cache->find(key);
    if (found != cache->end()) return found->second;
  }
  ResolvedFont sized = font;
  sized.emPixels = kReferenceEm;
  LONG referenceCell = MeasuredCell(sized);
  // A reference cell of 1164 and a wanted cell of 16 give 16 * 1000 / 1164, about 13.75. Without a
  // measurement the cell height itself serves as the em.
  sized.emPixels = referenceCell > 0 ? cellHeight * kReferenceEm / referenceCell : cellHeight;
  // Eight steps of 0.25 lower the em by at most 2 pixels, which bounds the number of measurements.
  for (int step = 0; step < 8 && MeasuredCell(sized) > cellHeight; ++step) sized.emPixels -= 0.25;
  std::lock_guard<std::mutex> guard(lock);
  cache->emplace(key, sized.emPixels);
  return sized.emPixels;
}

}  // namespace

const char kInterfaceFace[] = "Tavolex Interface";

bool IsInterfaceFace(const std::string& utf8) { return strcasecmp(utf8.c_str(), kInterfaceFace) == 0; }

// Swaps in the interface face for null and for names that resolve to the default sans family,
// which includes unknown names, since no character set or pitch steers them elsewhere. "Tahoma" is
// swapped, while "Courier New" comes back unchanged.
std::string InterfaceFace(const char* face) {
  if (!face) return kInterfaceFace;
  if (SubstituteFace(face, DEFAULT_CHARSET, 0) == kSans) return kInterfaceFace;
  return face;
}

const std::vector<FaceSubstitute>& FaceSubstitutes() {
  static const std::vector<FaceSubstitute> table = {
      {"Arial", kSans, false},          {"Tahoma", kSans, false},
      {"MS Sans Serif", kSans, false},  {"Microsoft Sans Serif", kSans, false},
      {"Verdana", kSans, false},        {"Segoe UI", kSans, false},
      {"MS Shell Dlg", kSans, false},   {"MS Shell Dlg 2", kSans, false},
      {"System", kSans, false},         {"Calibri", kSans, false},
      {"Times New Roman", kSerif, false}, {"MS Serif", kSerif, false},
      {"Courier New", kMono, false},    {"Courier", kMono, false},
      {"Consolas", kMono, false},       {"Lucida Console", kMono, false},
      {"宋体", kChinese, true},         {"新宋体", kChinese, true},
      {"黑体", kChinese, true},         {"微软雅黑", kChinese, true},
      {"楷体", kChinese, true},         {"仿宋", kChinese, true},
      {"楷体_GB2312", kChinese, true},  {"仿宋_GB2312", kChinese, true},
      {"幼圆", kChinese, true},         {"隶书", kChinese, true},
      {"SimSun", kChinese, true},       {"NSimSun", kChinese, true},
      {"SimHei", kChinese, true},       {"Microsoft YaHei", kChinese, true},
      {"KaiTi", kChinese, true},        {"FangSong", kChinese, true},
  };
  return table;
}

// The fonts are listed once, on the first call, so one installed later is not seen until the
// program restarts. References into the list stay valid because it is never freed or changed.
const std::vector<InstalledFamily>& InstalledFamilies() {
  static const std::vector<InstalledFamily>* families = new std::vector<InstalledFamily>(ListFamilies());
  return *families;
}

// Converts the name to UTF-8 first, as the table and the installed names are compared in that
// form. The length is bounded because a full lfFaceName need not end in a null.
std::string SubstituteFace(const char* face, BYTE charSet, BYTE pitchAndFamily) {
  std::string name = face ? AnsiToUtf8(std::string_view(face, strnlen(face, LF_FACESIZE))) : std::string();
  if (!name.empty()) {
    // The configuration's alias resolves it.
    if (IsInterfaceFace(name)) return kInterfaceFace;
    // The table comes before the installed families, so a listed name such as Arial gets its
    // substitute even where a font of that name is installed.
    for (const FaceSubstitute& substitute : FaceSubstitutes())
      if (strcasecmp(substitute.face, name.c_str()) == 0) return substitute.family;
    if (const char* installed = InstalledFamilyNamed(name)) return installed;
  }
  return GenericFamily(charSet, pitchAndFamily);
}

ResolvedFont ResolveFont(const LOGFONTA& font) {
  ResolvedFont resolved;
  resolved.family = SubstituteFace(font.lfFaceName, font.lfCharSet, font.lfPitchAndFamily);
  // FW_DONTCARE, which is 0, becomes normal weight; other values are held to 1..1000, so 1200
  // becomes 1000.
  resolved.weight = font.lfWeight == FW_DONTCARE ? FW_NORMAL : std::clamp<LONG>(font.lfWeight, 1, 1000);
  resolved.italic = font.lfItalic != 0;
  resolved.underline = font.lfUnderline != 0;
  resolved.strikeOut = font.lfStrikeOut != 0;
  // -12 asks for an em of 12, 16 for a cell 16 pixels high, and 0 takes the default em. Family,
  // weight and italic must be set by now, because EmForCell measures with them.
  if (font.lfHeight < 0) resolved.emPixels = -static_cast<double>(font.lfHeight);
  else if (font.lfHeight > 0) resolved.emPixels = EmForCell(resolved, font.lfHeight);
  else resolved.emPixels = kDefaultEm;
  return resolved;
}

// The caller owns the result and must release it with pango_font_description_free. Underline and
// strike-out are not carried by it.
PangoFontDescription* CreateFontDescription(const ResolvedFont& font) {
  PangoFontDescription* description = pango_font_description_new();
  pango_font_description_set_family(description, font.family.c_str());
  // An absolute size is in device units, so no DPI scaling is applied on top: 12 pixels become 12
  // * 1024 = 12288 Pango units.
  pango_font_description_set_absolute_size(description, font.emPixels * PANGO_SCALE);
  pango_font_description_set_weight(description, static_cast<PangoWeight>(font.weight));
  pango_font_description_set_style(description, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  return description;
}

}  // namespace platform
