// Picture records come inside project files: a record is used only when its header agrees
// with the bytes, and drawing it reads nothing past them.
#include <cstdio>
#include <cstdlib>

#include "FuzzEntry.h"
#include "foundation/gui/GUIEXImage.h"
#include "foundation/gui/GUIEXImageData.h"
#include "foundation/gui/GUIEXImageHelpers.h"
#include "platform/gdi/Gdiplus.h"

extern const FuzzToken kImageRecordTokens[] = {"\x0A\x20\x26\x00"sv, "\x08\x18\x02\x00"sv, "\x06\x10\x02\x00"sv,
                                                 "\x89PNG\r\n\x1A\n"sv, "\x13\x00\x00\x00"sv, {}};

void FuzzLoadImageRecord(const std::uint8_t* data, std::size_t size) {
  COM_GUI_EX::CGUIEXImageData image(data, static_cast<int>(size));
  if (!image.GetRecord()) return;
  if (image.GetWidth() <= 0 || image.GetHeight() <= 0) {
    std::fprintf(stderr, "image-record: a record without a size\n");
    std::abort();
  }
  COM_GUI_EX::CGUIEXImage drawable(&image);
}

extern const FuzzToken kDibTokens[] = {"\x28\x00\x00\x00"sv, "\x03\x00\x00\x00"sv, "\x00\x00\xFF\x00"sv, {}};

void FuzzConvertDibToPng(const std::uint8_t* data, std::size_t size) {
  BYTE* png = nullptr;
  int pngSize = 0;
  COM_GUI_EX::ConvertDibToPng(reinterpret_cast<const BITMAPINFO*>(data), static_cast<int>(size), &png, &pngSize);
  delete[] png;
}
