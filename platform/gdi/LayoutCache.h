// Laid-out lines of text kept per thread: the same words in the same font, width and wrapping
// are shaped once, however often they are drawn or measured. A page of buttons draws the same
// few captions hundreds of times, and shaping is most of what drawing text costs.
//
// A layout in the cache is never changed after it is made; it is laid out again only when its
// Pango context changes (fonts added, options set), and then the cache no longer hands it out,
// since the context's serial is part of every key.
#pragma once

#include <string>

#include "platform/gdi/FontResolver.h"

typedef struct _PangoLayout PangoLayout;
typedef struct _PangoContext PangoContext;

namespace platform {

// How a layout is to be made, beside its text and font.
struct LayoutShape {
  int width = -1;          // Pango units; -1 leaves the line unbounded
  int wrap = -1;           // PangoWrapMode, or -1 for none
  int ellipsize = 0;       // PangoEllipsizeMode
  bool singleParagraph = false;
  int underlinedByte = -1;  // one character underlined from this byte, or -1
};

// A new reference to the layout of `text` (UTF-8) in `font` on `context`, laid out already.
// The caller releases it with g_object_unref and must not change it.
PangoLayout* SharedLayout(PangoContext* context, const ResolvedFont& font, const std::string& text,
                          const LayoutShape& shape);

// Layouts the calling thread keeps (for tests).
std::size_t SharedLayoutCount();

}  // namespace platform
