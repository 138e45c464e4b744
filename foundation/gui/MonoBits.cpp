#include "foundation/gui/MonoBits.h"

#include <climits>
#include <cstdint>
#include <cstring>

#include "platform/gdi/GdiDraw.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Surface.h"
#include "platform/win/LastError.h"

namespace COM_GUI_EX {

BOOL ReadMonoBits(HDC dc, int x, int y, int w, int h, COLORREF background, BYTE** data, int* size) {
  if (data) *data = nullptr;
  if (size) *size = 0;
  if (!data || !size || w <= 0 || h <= 0 || static_cast<long long>(MonoRowBytes(w)) * h > INT_MAX) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const int rowBytes = MonoRowBytes(w);
  const int bytes = rowBytes * h;
  BYTE* bits = new BYTE[static_cast<std::size_t>(bytes)];
  std::memset(bits, 0, static_cast<std::size_t>(bytes));
  // The pixels as GetPixel answers them, read from the DC's surface in place: a compile makes
  // a mask of every alarm, and asking the DC for each pixel would cost more than drawing it.
  // A pixel outside the DC's clip answers CLR_INVALID, which differs from any background.
  platform::DcTarget target{};
  const bool inPlace = platform::GetDcTarget(dc, &target) && target.surface;
  for (int row = 0; row < h; ++row) {
    BYTE* out = bits + static_cast<std::ptrdiff_t>(row) * rowBytes;
    if (!inPlace) {
      for (int k = 0; k < w; ++k)
        if (GetPixel(dc, x + k, y + row) != background) out[k / 8] |= static_cast<BYTE>(0x80 >> (k % 8));
      continue;
    }
    const long long deviceY = static_cast<long long>(y) + row + target.origin.y;
    const bool rowInside = deviceY >= target.clip.top && deviceY < target.clip.bottom && deviceY >= 0 &&
                           deviceY < target.surface->Height();
    const std::uint32_t* pixels = rowInside ? target.surface->Row(static_cast<int>(deviceY)) : nullptr;
    for (int k = 0; k < w; ++k) {
      const long long deviceX = static_cast<long long>(x) + k + target.origin.x;
      const bool inside = pixels && deviceX >= target.clip.left && deviceX < target.clip.right && deviceX >= 0 &&
                          deviceX < target.surface->Width();
      const COLORREF colour = inside ? platform::ColorFromPixel(pixels[deviceX]) : CLR_INVALID;
      if (colour != background) out[k / 8] |= static_cast<BYTE>(0x80 >> (k % 8));
    }
  }
  *data = bits;
  *size = bytes;
  return TRUE;
}

}  // namespace COM_GUI_EX
