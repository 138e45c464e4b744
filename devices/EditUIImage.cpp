/*
 * Turns an embedded PNG resource into an RGB565 picture at the panel's size. BuildEditUIImage
 * checks the device's style, has FlatPicture pick the resource by size, orientation and language,
 * draws it on a colour surface and exports the pixels.
 */
#include "devices/EditUIImage.h"

#include <memory>

#include "devices/DeviceBase.h"
#include "foundation/gui/ColourSurface.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIEXImageData.h"
#include "platform/win/Resources.h"

namespace edit_ui {

namespace {

struct FlatPictureRow {
  int side;  // the width that selects a landscape panel's picture, the height a portrait one's
  UINT landscapeChinese;
  UINT portraitChinese;
};

constexpr FlatPictureRow kFlatPictures[] = {{480, 331, 332}, {1024, 335, 336}};
constexpr FlatPictureRow kOtherSizes = {0, 333, 334};
constexpr UINT kEnglishOffset = 10;

}  // namespace

// A 272 x 480 portrait panel has side 480 and gets 332, or 342 in a set other than kChineseSet. An
// 800 x 480 landscape panel matches no row and gets 333.
UINT FlatPicture(int width, int height, bool portrait, int languageSet) {
  const int side = portrait ? height : width;
  FlatPictureRow row = kOtherSizes;
  for (const FlatPictureRow& candidate : kFlatPictures)
    if (candidate.side == side) row = candidate;
  const UINT chinese = portrait ? row.portraitChinese : row.landscapeChinese;
  return languageSet == kChineseSet ? chinese : chinese + kEnglishOffset;
}

int BuildEditUIImage(BYTE** pixels, int* size, CDeviceBase* device, int languageSet) {
  if (!pixels || !size) return 0;
  *pixels = nullptr;
  *size = 0;
  // The outputs are cleared first, so a missing device or another style returns 0 with a null
  // picture.
  if (!device || device->GetSysParam(kStyleParam) != kFlatStyle) return 0;
  const int width = static_cast<int>(device->GetWidth());
  const int height = static_cast<int>(device->GetHeight());
  const bool portrait = device->IsVertical() != FALSE;
  auto picture = std::make_unique<COM_GUI_EX::CGUIEXImageData>(FlatPicture(width, height, portrait, languageSet), "PNG",
                                                               GetModuleHandle(nullptr));
  // An empty picture or panel side stops here, before a surface is made.
  if (picture->GetWidth() <= 0 || picture->GetHeight() <= 0 || width <= 0 || height <= 0) return 0;
  // A colour surface: the screen's own would reach the panel in black and white.
  const std::unique_ptr<COM_GUI_EX::CGUIEXDC> surface = COM_GUI_EX::MakeColourSurface(width, height);
  surface->DrawImage(picture.get(), 0, 0, width, height, false);
  // Portrait pictures are exported turned by 270 degrees, in the device's own pixel order.
  return surface->ExportRGB565(pixels, size, 0, 0, width, height, portrait ? 270 : 0,
                               static_cast<int>(device->GetPixelOrder()))
             ? 1
             : 0;
}

}  // namespace edit_ui
