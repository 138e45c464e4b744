// From a LOGFONT (Windows face name in code-page bytes, GDI's height rules) to an installed
// font of the layer's configuration (FontSystem.h).
//
// Face names: the substitution table maps the Windows faces the system names to installed
// ones: Latin sans faces ("Arial", "Tahoma", "MS Sans Serif", "Microsoft Sans Serif",
// "Verdana", "Segoe UI", "MS Shell Dlg", "System" …) to DejaVu Sans, "Times New Roman" to
// DejaVu Serif, "Courier New" and the other fixed faces to DejaVu Sans Mono, and the Chinese
// faces ("宋体", "新宋体", "黑体", "微软雅黑", "楷体", "仿宋" … and their English names
// SimSun, SimHei, Microsoft YaHei …) to WenQuanYi Zen Hei. An installed family is found under
// any of its names (English or Chinese). Any other face falls back to the generic family: the
// Chinese face for GB2312_CHARSET, the mono face for fixed pitch or FF_MODERN, the serif face
// for FF_ROMAN, else the sans face. Comparisons ignore ASCII case.
//
// Heights: a negative lfHeight is the character (em) height in pixels, a positive one the cell
// height (ascent + descent) of the chosen face; 0 means 12 pixels em. Weight, italic,
// underline and strike-out are kept; lfWidth, escapement and orientation are not used by the
// system and are ignored.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/GdiTypes.h"

typedef struct _PangoFontDescription PangoFontDescription;

namespace platform {

struct ResolvedFont {
  std::string family;  // installed family, UTF-8
  double emPixels = 12;
  int weight = FW_NORMAL;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
};

ResolvedFont ResolveFont(const LOGFONTA& font);
// The installed family a face name (code-page bytes) stands for.
std::string SubstituteFace(const char* face, BYTE charSet, BYTE pitchAndFamily);
// A Pango description of the font at its pixel size; the caller frees it.
PangoFontDescription* CreateFontDescription(const ResolvedFont& font);

struct FaceSubstitute {
  const char* face;    // the Windows face, UTF-8
  const char* family;  // the installed family
  bool chinese;        // a GB2312 face
};
const std::vector<FaceSubstitute>& FaceSubstitutes();

// The installed families of the configuration, by their first (English) name, and every name
// they have with its fontconfig language ("zh-cn", "en" …).
struct InstalledFamily {
  std::string name;
  std::vector<std::pair<std::string, std::string>> namesByLanguage;
  bool coversChinese = false;  // fontconfig language zh-cn
  bool trueType = true;
};
const std::vector<InstalledFamily>& InstalledFamilies();

// The interface's own face. Dialogs, menus, bars, lists and the attribute pane draw in it, so
// that the interface can use a narrower family than projects do: the interface's texts were
// sized for the desktop's 8-point interface font, while a project's face names ("Arial",
// "宋体" …) must keep resolving as they always have, since their pixels reach the panel. It is
// a fontconfig alias of the layer's configuration (a condensed Latin sans, the Chinese face
// behind it) and is not listed among the faces a project can choose.
extern const char kInterfaceFace[];
bool IsInterfaceFace(const std::string& utf8);
// The face the interface draws a Latin sans face in (the interface face); any other face (the
// Chinese faces, serif, fixed) stands as it is. For the faces of the text tables and
// templates that the interface names.
std::string InterfaceFace(const char* face);

}  // namespace platform
