// The encoders Image::Save offers, listed as the platform lists them: BMP, JPEG, GIF and PNG,
// each with its class id and MIME type ("image/bmp", "image/jpeg", "image/gif",
// "image/png"), which callers compare exactly to pick one.
#pragma once

#include <vector>

#include "platform/gdi/GdiplusTypes.h"

namespace Gdiplus {

constexpr CLSID EncoderClsidBMP = {0x557CF400, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
constexpr CLSID EncoderClsidJPEG = {0x557CF401, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
constexpr CLSID EncoderClsidGIF = {0x557CF402, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
constexpr CLSID EncoderClsidPNG = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

// `size` is the bytes GetImageEncoders needs: the array and the texts it points into.
Status GetImageEncodersSize(UINT* count, UINT* size);
// Fills `encoders` (at least `size` bytes, from GetImageEncodersSize) with the array
// followed by its texts; InsufficientBuffer when the count or size is short.
Status GetImageEncoders(UINT count, UINT size, ImageCodecInfo* encoders);

}  // namespace Gdiplus

namespace platform {

class CSurface;

enum class EncoderKind { None, Bmp, Jpeg, Gif, Png };
EncoderKind FindEncoder(const CLSID& clsid);
// Encodes with the parameters Save was given (EncoderQuality for JPEG; 75 by default).
Gdiplus::Status EncodeSurface(const CSurface& surface, EncoderKind kind, const Gdiplus::EncoderParameters* parameters,
                              double dpi, std::vector<BYTE>* out);
// BMP: 24 bits for opaque surfaces, else 32 bits (BI_RGB, straight alpha), bottom-up.
Gdiplus::Status EncodeBmp(const CSurface& surface, double dpi, std::vector<BYTE>* out);

}  // namespace platform
