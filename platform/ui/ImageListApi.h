// Image lists: a row of pictures of one size, each with an optional transparency mask,
// drawn by index. The list view and the header draw their icons from them.
//
// A handle is checked on every call: a destroyed or unknown list is refused (FALSE, -1 or
// null with ERROR_INVALID_HANDLE), never used.
#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/ui/WindowTypes.h"

struct CImageListData;
using HIMAGELIST = CImageListData*;

constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR = 0x0000;
constexpr UINT ILC_COLORDDB = 0x00FE;
constexpr UINT ILC_COLOR4 = 0x0004;
constexpr UINT ILC_COLOR8 = 0x0008;
constexpr UINT ILC_COLOR16 = 0x0010;
constexpr UINT ILC_COLOR24 = 0x0018;
constexpr UINT ILC_COLOR32 = 0x0020;

// Drawing styles. ILD_SELECTED blends the picture half with the highlight colour, ILD_FOCUS a
// quarter; ILD_MASK draws the mask alone (black where opaque, white where transparent).
constexpr UINT ILD_NORMAL = 0x0000;
constexpr UINT ILD_TRANSPARENT = 0x0001;
constexpr UINT ILD_MASK = 0x0010;
constexpr UINT ILD_BLEND25 = 0x0002;
constexpr UINT ILD_FOCUS = ILD_BLEND25;
constexpr UINT ILD_BLEND50 = 0x0004;
constexpr UINT ILD_SELECTED = ILD_BLEND50;
constexpr UINT ILD_BLEND = ILD_BLEND50;

constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
constexpr COLORREF CLR_DEFAULT = 0xFF000000;

struct IMAGEINFO {
  HBITMAP hbmImage;  // the list's own picture strip; it stays the list's
  HBITMAP hbmMask;   // null without ILC_MASK
  int Unused1;
  int Unused2;
  RECT rcImage;  // the image's place in the strip
};

// `initial` and `grow` only reserve room; the list grows as pictures are added.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
// A bitmap holding one or more pictures side by side (its width / cx of them; a last partial
// one is dropped); a monochrome mask of the same layout (white = transparent). Returns the
// index of the first picture added, or -1.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
// The pixels of `maskColor` become transparent (and black in the stored picture, as the
// masked drawing expects).
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColor);
BOOL ImageList_Replace(HIMAGELIST list, int index, HBITMAP image, HBITMAP mask);
// -1 removes every picture.
BOOL ImageList_Remove(HIMAGELIST list, int index);
inline BOOL ImageList_RemoveAll(HIMAGELIST list) { return ImageList_Remove(list, -1); }
int ImageList_GetImageCount(HIMAGELIST list);
// Growing adds blank (black, opaque) pictures; shrinking drops those at the end.
BOOL ImageList_SetImageCount(HIMAGELIST list, UINT count);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
BOOL ImageList_GetImageInfo(HIMAGELIST list, int index, IMAGEINFO* info);
// The colour drawn under transparent pixels by ILD_NORMAL; CLR_NONE (the default) draws
// nothing there. Returns the previous colour.
COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color);
COLORREF ImageList_GetBkColor(HIMAGELIST list);
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);
