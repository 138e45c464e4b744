/*
 * Encodes text with libqrencode into one byte per module and paints such bytes as square blocks.
 * The two steps share only the bytes and the width, and DrawModules reads width * width bytes, so
 * the caller must supply that many.
 */
#include "controls/QRModules.h"

#include <qrencode.h>

#include <memory>

#include "foundation/gui/GUIEXDC.h"
#include "platform/gdi/DC.h"

namespace qr_modules {

tagCode Encode(const char* text) {
  tagCode code;
  if (!text || !*text) return code;
  // The library's result is freed on every return path, so the modules are copied out below.
  std::unique_ptr<QRcode, void (*)(QRcode*)> encoded(QRcode_encodeString(text, 0, QR_ECLEVEL_L, QR_MODE_8, 1),
                                                     QRcode_free);
  if (!encoded || encoded->width <= 0) return code;
  code.width = encoded->width;
  code.modules.assign(encoded->data, encoded->data + static_cast<std::size_t>(code.width) * code.width);
  return code;
}

void DrawModules(COM_GUI_EX::CGUIEXDC* surface, const RECT& rect, const BYTE* bytes, int width, int moduleSize,
                 int areaWidth, int areaHeight, COLORREF colour) {
  CDC* dc = surface ? surface->GetDC() : nullptr;
  if (!dc || !bytes || width <= 0 || moduleSize <= 0) return;
  const int side = width * moduleSize;
  // An area 100 wide with 21 modules of 4 pixels leaves 16 over, so the code starts 8 in.
  const int dx = areaWidth > side ? (areaWidth - side) / 2 : 0;
  const int dy = areaHeight > side ? (areaHeight - side) / 2 : 0;
  const int left = rect.left + dx, top = rect.top + dy;
  for (int column = 0; column < width; ++column) {
    for (int row = 0; row < width; ++row) {
      // Only bit 0 tells dark from light; libqrencode uses the other bits to mark the kind of
      // module.
      if (!(bytes[column * width + row] & 1)) continue;
      for (int y = 0; y < moduleSize; ++y)
        for (int x = 0; x < moduleSize; ++x)
          dc->SetPixel(left + column * moduleSize + x, top + row * moduleSize + y, colour);
    }
  }
}

}  // namespace qr_modules
