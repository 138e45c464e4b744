// GDI objects and device contexts: creating, selecting and deleting pens, brushes, bitmaps and
// DCs, saving DC states, device capabilities and bitmap bits.
//
// Every handle is checked: a stale, deleted or wrong kind of handle is refused (null, 0 or
// FALSE with ERROR_INVALID_HANDLE), never dereferenced. A selected object is not deleted
// (FALSE), a bitmap is selected into one memory DC at a time, and stock objects ignore
// DeleteObject, as on the desktop platform.
//
// A new DC has BLACK_PEN, WHITE_BRUSH and SYSTEM_FONT selected; a new memory DC also a 1×1
// monochrome bitmap, so CreateCompatibleBitmap on a fresh memory DC gives a monochrome bitmap,
// as it does on the platform.
//
// GDI pixels are opaque: every GDI operation writes 0xFF into a pixel's fourth byte (see
// Surface.h). DIB sections are 32 bits per pixel (BI_RGB, or BI_BITFIELDS with the standard
// masks), top-down or bottom-up, and their bits are the drawing surface itself.
#pragma once

#include <memory>
#include <string>

#include "platform/gdi/GdiTypes.h"

HDC CreateCompatibleDC(HDC reference);
// A DC on a display: the driver "DISPLAY" or a device "\\.\DISPLAYn" of the display model.
// It answers that display's capabilities and draws on the desktop picture.
HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR output, const void* initData);
inline HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* initData) {
  return CreateDCA(driver, device, output, initData);
}
BOOL DeleteDC(HDC dc);
// A null window gives a DC on the desktop picture (the primary display's size); other windows
// ask the window layer (platform::SetWindowDcProvider). ReleaseDC frees DCs from GetDC.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);

// Compatible bitmaps start black. A size of 0 gives a 1×1 monochrome bitmap.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// The layer's own: the same bitmap with its pixels left as its memory held them, for a caller
// that paints every pixel before any is read (a page covered by its background, a copy of
// another picture). It spares a large picture its clearing pass.
HBITMAP CreateUnclearedBitmap(HDC dc, int width, int height);
// 1 or 32 bits per pixel, one plane; `bits` (may be null) in SetBitmapBits' layout.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);
HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* pen);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
HGDIOBJ GetStockObject(int index);
HGDIOBJ GetCurrentObject(HDC dc, UINT type);
DWORD GetObjectType(HGDIOBJ object);
// LOGPEN, LOGBRUSH, LOGFONTA, BITMAP or (for DIB sections, given room) DIBSECTION. A null
// buffer asks for the size.
int GetObjectA(HGDIOBJ object, int size, LPVOID buffer);
inline int GetObject(HGDIOBJ object, int size, LPVOID buffer) { return GetObjectA(object, size, buffer); }

// SaveDC returns the new depth (from 1); RestoreDC takes a depth or -n (n states back).
int SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int savedDC);
int GetDeviceCaps(HDC dc, int index);
// Only the text mapping mode is used: one logical unit is one pixel, y grows downwards.
constexpr int MM_TEXT = 1;
// The device position of logical (0, 0), relative to where the DC began drawing; SaveDC keeps it.
BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous);
BOOL GetViewportOrgEx(HDC dc, LPPOINT origin);
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, LPPOINT previous);

// Rows top-down, each padded to 2 bytes: 32-bit pixels as B, G, R, A; monochrome bits with 1
// for white. Return the bytes copied.
LONG GetBitmapBits(HBITMAP bitmap, LONG size, LPVOID bits);
LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits);
// Scan lines into 24- or 32-bit BI_RGB rows (bottom-up unless biHeight < 0). With null bits
// and biBitCount 0 it fills in the bitmap's header.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage);

// An RT_BITMAP resource (a packed DIB) as a bitmap: monochrome for 1-bit DIBs, else 32 bits.
HBITMAP LoadBitmapA(HINSTANCE module, LPCSTR name);
inline HBITMAP LoadBitmap(HINSTANCE module, LPCSTR name) { return LoadBitmapA(module, name); }

namespace platform {

class CSurface;

// Where a DC draws, for the GDI+ layer (Graphics::FromHDC) and the window layer.
struct DcTarget {
  std::shared_ptr<CSurface> surface;
  POINT origin;  // device position of logical (0, 0)
  RECT clip;     // device coordinates, within the surface
  bool monochrome;
};
bool GetDcTarget(HDC dc, DcTarget* target);
// The window layer's DCs (BeginPaint, GetDC of a window): drawing at `origin` of `surface`,
// clipped to `clip` (device coordinates; empty for the whole surface). Free with DeleteDC.
HDC CreateSurfaceDC(std::shared_ptr<CSurface> surface, POINT origin, const RECT& clip);
using WindowDcProvider = HDC (*)(HWND window);
void SetWindowDcProvider(WindowDcProvider provider);

// Bitmaps and their pixels, for the GDI+ layer (Bitmap::GetHBITMAP, FromHBITMAP).
std::shared_ptr<CSurface> GetBitmapSurface(HBITMAP bitmap);
HBITMAP CreateBitmapOnSurface(std::shared_ptr<CSurface> surface);

// The picture of a bitmap, or of the bitmap or surface a DC draws on, as a PNG file (UTF-8
// path).
bool WriteBitmapPng(HBITMAP bitmap, const std::string& path);
bool WriteDcPng(HDC dc, const std::string& path);

}  // namespace platform
