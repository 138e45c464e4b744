/*
 * Turns the built-in XML text into one process-wide fontconfig configuration, then gives each
 * thread its own Pango font map, context and layout table on top of it. The first call for a
 * context or a layout table on a thread builds that thread's set, which in turn builds the
 * configuration if no thread has done so yet. The configuration is shared and stays for the life
 * of the process, while the Pango objects belong to one thread and go with it. Release runs from
 * layouts to context to map.
 */
#include "platform/gdi/FontSystem.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/gdi/FontResolver.h"
#include "platform/win/CodePage.h"
#include "platform/win/StateFolders.h"

namespace platform {

namespace {

// The fonts and rendering options of the layer. The folders are those of the pinned Debian
// packages (scripts/setup).
constexpr const char kConfiguration[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <dir>/usr/share/fonts/truetype/wqy</dir>

  <alias binding="same"><family>sans-serif</family>
    <prefer><family>DejaVu Sans</family><family>WenQuanYi Zen Hei</family></prefer></alias>
  <alias binding="same"><family>serif</family>
    <prefer><family>DejaVu Serif</family><family>WenQuanYi Zen Hei</family></prefer></alias>
  <alias binding="same"><family>monospace</family>
    <prefer><family>DejaVu Sans Mono</family><family>WenQuanYi Zen Hei Mono</family></prefer></alias>
  <!-- The interface's own face (FontResolver.h): about 6 pixels a letter at 8 points, near
       the desktop interface font that the dialogs were sized for. -->
  <alias binding="same"><family>@INTERFACE@</family>
    <prefer><family>DejaVu Sans Condensed</family><family>WenQuanYi Zen Hei</family></prefer></alias>

  <match target="font">
    <edit name="antialias" mode="assign"><bool>true</bool></edit>
    <edit name="hinting" mode="assign"><bool>true</bool></edit>
    <edit name="hintstyle" mode="assign"><const>hintslight</const></edit>
    <edit name="autohint" mode="assign"><bool>false</bool></edit>
    <edit name="rgba" mode="assign"><const>none</const></edit>
    <edit name="lcdfilter" mode="assign"><const>lcdnone</const></edit>
    <edit name="embeddedbitmap" mode="assign"><bool>false</bool></edit>
  </match>

  <match target="font">
    <test name="weight" compare="less_eq"><const>medium</const></test>
    <test target="pattern" name="weight" compare="more_eq"><const>demibold</const></test>
    <edit name="embolden" mode="assign"><bool>true</bool></edit>
    <edit name="weight" mode="assign"><const>bold</const></edit>
  </match>

  <match target="font">
    <test name="slant" compare="eq"><const>roman</const></test>
    <test target="pattern" name="slant" compare="not_eq"><const>roman</const></test>
    <edit name="matrix" mode="assign">
      <times><name>matrix</name>
        <matrix><double>1</double><double>0.2</double><double>0</double><double>1</double></matrix>
      </times>
    </edit>
    <edit name="slant" mode="assign" binding="strong"><const>oblique</const></edit>
  </match>
</fontconfig>
)";

// The font caches live with the system's other data: without a cache folder fontconfig
// scans the fonts in every process and says so on stderr.
std::string ConfigurationText() {
  std::string text = kConfiguration;
  // The alias is written under the same constant that other code asks for, so the face name is
  // kept in one place. The placeholder must stay in the text, since a failed find would make
  // replace throw.
  text.replace(text.find("@INTERFACE@"), std::strlen("@INTERFACE@"), kInterfaceFace);
  const std::string folder = NativePath((DataFolder() + "fontconfig").c_str());
  // A folder that already exists is the normal case after the first run. With any other error the
  // text goes out without a cache entry and the fonts still load.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return text;
  const std::string cache = "  <cachedir>" + folder + "</cachedir>\n";
  text.insert(text.find("</fontconfig>"), cache);
  return text;
}

FcConfig* BuildConfiguration() {
  FcConfig* config = FcConfigCreate();
  if (!config) return nullptr;
  const std::string text = ConfigurationText();
  // Parsing only records the folders and rules; FcConfigBuildFonts then scans the folders, so it
  // has to come second. If either step fails the half-built configuration is destroyed and the
  // caller gets null.
  if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(text.c_str()), FcTrue) ||
      !FcConfigBuildFonts(config)) {
    FcConfigDestroy(config);
    return nullptr;
  }
  // The process's current configuration too: Pango initialises fontconfig on a thread of its
  // own, which then finds this one instead of loading the machine's.
  FcConfigSetCurrent(config);
  return config;
}

// The caller owns the result and must destroy it.
cairo_font_options_t* RenderingOptions() {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
  cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_DEFAULT);
  return options;
}

// A thread's font map and context, released when the thread ends.
struct ThreadFonts {
  PangoFontMap* map = nullptr;
  PangoContext* context = nullptr;
  // Each entry owns one reference, which the destructor gives back.
  ThreadLayoutTable layouts;

  // The configuration is set on the map before the context is created, so no font is looked up
  // under another one. If the map cannot be made, both pointers stay null.
  ThreadFonts() {
    FcConfig* config = FontConfiguration();
    map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    if (!map) return;
    if (config) pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), config);
    context = pango_font_map_create_context(map);
    cairo_font_options_t* options = RenderingOptions();
    pango_cairo_context_set_font_options(context, options);
    // Pango keeps its own copy of the options, so these can go at once.
    cairo_font_options_destroy(options);
    // Point sizes are turned into pixels at this resolution: 8 points become 8 * 96 / 72, about
    // 10.7 pixels.
    pango_cairo_context_set_resolution(context, 96.0);
    pango_context_set_round_glyph_positions(context, TRUE);
  }
  ~ThreadFonts() {
    for (auto& entry : layouts) g_object_unref(entry.second);
    layouts.clear();
    if (context) g_object_unref(context);
    if (map) g_object_unref(map);
  }
  // A copy would release the same references a second time.
  ThreadFonts(const ThreadFonts&) = delete;
  ThreadFonts& operator=(const ThreadFonts&) = delete;
};

}  // namespace

// The static is initialised once even when several threads arrive together. A failed build is
// remembered as null and not tried again.
FcConfig* FontConfiguration() {
  static FcConfig* config = BuildConfiguration();
  return config;
}

namespace {

ThreadFonts& ThisThreadFonts() {
  thread_local ThreadFonts fonts;
  return fonts;
}

}  // namespace

// Null when the thread's font map could not be created.
PangoContext* ThreadPangoContext() { return ThisThreadFonts().context; }

ThreadLayoutTable& ThreadLayouts() { return ThisThreadFonts().layouts; }

}  // namespace platform
