// Aliased drawing with GDI's pixel rules (ShapeRaster.h), mix modes, pixels and blits.
//
// Pens: a pen of width 0 or 1 is cosmetic and draws its style; a pen wider than 1 draws solid
// whatever its style, with a round nib (odd widths centred on the path, even widths one pixel
// further right and down). Cosmetic styles, in pixels on and off, continuing along a figure
// (rectangle, polygon, polyline, arc): PS_DASH 18/6, PS_DOT 3/3,
// PS_DASHDOT 9/6/3/6, PS_DASHDOTDOT 9/3/3/3/3/3; with the OPAQUE background mode the gaps are
// painted in the background colour. PS_NULL draws nothing.
//
// Rectangle and Ellipse fill with the brush inside the pen's outline; right and bottom edges
// are exclusive; with the null pen the filled area is one pixel narrower and shorter, as on the
// desktop platform. The mix mode (SetROP2) applies to pens and brushes of shapes, not to
// FillRect/FrameRect (which copy the brush) nor to text.
#pragma once

#include "platform/gdi/GdiTypes.h"

int SetROP2(HDC dc, int mode);
int GetROP2(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
int SetArcDirection(HDC dc, int direction);
int GetArcDirection(HDC dc);
int SetPolyFillMode(HDC dc, int mode);
int GetPolyFillMode(HDC dc);
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
BOOL GetCurrentPositionEx(HDC dc, POINT* position);
BOOL LineTo(HDC dc, int x, int y);
BOOL Polyline(HDC dc, const POINT* points, int count);
BOOL Polygon(HDC dc, const POINT* points, int count);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
BOOL Arc(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
// Returns the colour set (black or white on a monochrome bitmap), or CLR_INVALID outside.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC dc, int x, int y);

// Blits clip to the destination's clip and to both surfaces; pixels whose source lies outside
// the source are left alone. The pattern is the destination's brush. From a monochrome source
// to colour, black becomes the destination's text colour and white its background colour;
// from colour to monochrome, the source's background colour becomes white, all else black.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop);
BOOL PatBlt(HDC dest, int x, int y, int width, int height, DWORD rop);
// Negative sizes mirror. COLORONCOLOR takes the nearest source pixel; HALFTONE averages the
// source pixels each destination pixel covers; BLACKONWHITE and WHITEONBLACK (the default)
// AND or OR together the pixels a shrink drops.
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop);
// Nearest-pixel stretch that leaves out source pixels of the key colour.
BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                    int sourceWidth, int sourceHeight, UINT transparentColor);
