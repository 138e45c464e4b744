// Pictures of a drawing surface as the panel takes them: 16-bit 5-6-5 pixels or a JPEG file,
// turned for panels mounted upright, and 5-6-5 pictures drawn back onto a surface.
//
// Each operation works on the memory DC of a surface. Buffers returned through BYTE** are
// new[] blocks that the caller frees with delete[]; on failure *data is null and *size 0.
#pragma once

#include "platform/gdi/GdiTypes.h"

namespace COM_GUI_EX {

// R5 G6 B5 from 8-bit channels, low bits dropped; with blueHigh blue takes the high bits.
WORD PackRGB565(BYTE red, BYTE green, BYTE blue, int blueHigh);

// Rows of 24-bit B, G, R pixels (stride bytes apart) as a 5-6-5 picture: width × height
// little-endian values, rows packed one after the other.
void WriteRGB565(const BYTE* rows, int stride, int width, int height, int blueHigh, BYTE* out);

// The region's 5-6-5 pixels (as WriteRGB565 lays them out) read in place from the opaque
// surface the DC draws on: FALSE, and nothing written, when the DC draws on no such surface or
// the region does not lie wholly inside it.
BOOL ReadSurfaceRGB565(HDC surface, int x, int y, int w, int h, int blueHigh, BYTE* out);

// The region (x, y, w, h) of the surface, turned clockwise by rotation % 360 (90, 180 or
// 270; other angles leave it as it is), as a 5-6-5 picture of output width × height × 2 bytes.
BOOL ExportRGB565(HDC surface, BYTE** data, int* size, int x, int y, int w, int h, int rotation, int blueHigh);

// ExportRGB565 unturned, for a surface that holds one colour everywhere outside the areas
// (rectangles in the DC's coordinates): only the pixels inside them are read, every other
// one takes the first pixel of `plain`, a surface painted with that colour. FALSE when
// either DC draws on no opaque surface or the region does not lie wholly inside its surface.
BOOL ExportRGB565AroundPlain(HDC surface, HDC plain, const RECT* areas, int areaCount, BYTE** data, int* size, int x,
                             int y, int w, int h, int blueHigh);

// The region, turned as ExportRGB565 turns it, as a JPEG file of the given quality (0–100).
BOOL EncodeJpeg(HDC surface, BYTE** data, int* size, int x, int y, int w, int h, int quality, int rotation);

// Draws a w × h picture of 5-6-5 values (red in the high bits) at (x, y). With a key, pixels
// whose colour equals the key exactly are left out. `count` is the number of values the
// caller's buffer holds: a buffer shorter than the picture is refused, never overrun.
BOOL DrawPixels565(HDC surface, const WORD* pixels, int count, int x, int y, int w, int h, const COLORREF* key);

}  // namespace COM_GUI_EX
