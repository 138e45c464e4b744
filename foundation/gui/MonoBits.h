// A region of a surface as a 1-bit picture: the panel's glyph and mask layout.
#pragma once

#include "platform/gdi/GdiTypes.h"

namespace COM_GUI_EX {

// Bytes per row of a 1-bit picture w pixels wide: every row starts on a new byte.
inline int MonoRowBytes(int w) { return (w + 7) / 8; }

// The region (x, y, w, h) of the DC as h rows of MonoRowBytes(w) bytes, most significant bit
// leftmost; a bit is set where the pixel (as GetPixel answers) differs from the background.
// The buffer is a new[] block the caller frees with delete[]; on failure null and size 0.
BOOL ReadMonoBits(HDC dc, int x, int y, int w, int h, COLORREF background, BYTE** data, int* size);

}  // namespace COM_GUI_EX
