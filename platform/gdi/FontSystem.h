// The layer's own font set-up, independent of the machine's font settings.
//
// One fontconfig configuration, built once from the project's configuration text
// (FontSystem.cpp): only the pinned font folders (DejaVu, WenQuanYi Zen Hei, from Debian's
// fonts-dejavu-core and fonts-wqy-zenhei), anti-aliasing on in grey, slight hinting, no
// embedded bitmaps, synthetic bold and oblique for faces without them. Nothing of
// /etc/fonts or the user's folders is read, so glyphs and extents are the same everywhere.
// The configuration is also made fontconfig's current one for the process, so that nothing
// (Pango's own start-up included) loads the machine's configuration. It names no cache folder:
// the few pinned files are scanned at start-up (fontconfig says once that it writes no cache).
//
// Threads: fontconfig configurations may be read by several threads, but Pango font maps may
// not be shared. Each thread therefore has its own Pango font map and context over the one
// configuration, made on first use and freed when the thread ends. Text drawn by two threads
// at once comes out the same pixels.
#pragma once

#include <string>
#include <unordered_map>

typedef struct _FcConfig FcConfig;
typedef struct _PangoContext PangoContext;

namespace platform {

// The shared configuration; null only when fontconfig cannot start.
FcConfig* FontConfiguration();
// The calling thread's Pango context: identity transform, 96 DPI, grey anti-aliasing, slight
// hinting, metrics hinted to whole pixels (as GDI's are).
PangoContext* ThreadPangoContext();

// Layouts kept for the calling thread (LayoutCache.cpp), by key, each holding one reference.
// They go with the thread's font map, before it.
using ThreadLayoutTable = std::unordered_map<std::string, struct _PangoLayout*>;
ThreadLayoutTable& ThreadLayouts();

}  // namespace platform
