// The kit's helpers around Gdiplus pictures: loading them from resources and memory, memory
// streams on global blocks, grey copies, pixel formats by depth, and conversion of DIBs and
// picture files to PNG bytes. Buffers handed out are new[] blocks the caller delete[]s.
#pragma once

#include <vector>

#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/GdiplusTypes.h"

class IStream;
namespace Gdiplus {
class Bitmap;
class Image;
struct EncoderParameters;
}

namespace COM_GUI_EX {

// The panel screen that pictures are fitted into when no project is open.
constexpr int kDefaultImageLimitWidth = 800;
constexpr int kDefaultImageLimitHeight = 480;

int BitsFromPixelFormat(Gdiplus::PixelFormat format);
Gdiplus::PixelFormat PixelFormatFromBits(int bitsPerPixel);

bool LoadResourceImage(HINSTANCE module, UINT id, LPCSTR type, Gdiplus::Bitmap** out);
bool LoadImageFromResourceData(HINSTANCE module, HRSRC resource, Gdiplus::Bitmap** out);
void LoadDibResource(HINSTANCE module, HRSRC resource, Gdiplus::Bitmap** out);
bool LoadBitmapFromMemory(const BYTE* bytes, int size, Gdiplus::Bitmap** out);
Gdiplus::Bitmap* MakeGrayBitmap(Gdiplus::Bitmap* source);
bool GetEncoderClsid(LPCWSTR mimeType, CLSID* out);

IStream* CreateStreamFromMemory(const void* bytes, int size);
IStream* CreateMemoryStream(int size);
void CopyStreamToBuffer(IStream* stream, BYTE** out, int* size);
void ReleaseMemoryStream(IStream* stream);

// Encodes `image` in the format of `mimeType` ("image/png", "image/jpeg" …), with the
// encoder's parameters when given. Answers 0 and hands out the bytes, or the error with
// nothing handed out: ERROR_GEN_FAILURE when there is no such encoder or the encoding fails,
// ERROR_NOT_ENOUGH_MEMORY when no stream can be made.
DWORD EncodeImage(Gdiplus::Image* image, LPCWSTR mimeType, const Gdiplus::EncoderParameters* parameters, BYTE** out,
                  int* size);
// The same bytes in a vector; empty on any error.
std::vector<BYTE> EncodeImage(Gdiplus::Image* image, LPCWSTR mimeType);

int ConvertDibToPng(const BITMAPINFO* dib, int dibSize, BYTE** out, int* size);
// `screen` is the open project's panel size, or null when no project is open; the kit does
// not reach into the project itself.
int ConvertImageToPng(LPCSTR path, BYTE** out, int* size, bool halve, int width, int height,
                      const SIZE* screen = nullptr);
bool LimitImageSize(int* width, int* height, bool halve, const SIZE* screen = nullptr);
// True when the file decodes whole as a picture of at least one pixel (a damaged or cut file
// does not).
bool CanReadImageFile(LPCSTR path);

}  // namespace COM_GUI_EX
