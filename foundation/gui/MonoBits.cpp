#include "foundation/gui/MonoBits.h"

#include <climits>
#include <cstring>

#include "platform/gdi/GdiDraw.h"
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
  for (int row = 0; row < h; ++row) {
    BYTE* out = bits + static_cast<std::ptrdiff_t>(row) * rowBytes;
    for (int k = 0; k < w; ++k) {
      if (GetPixel(dc, x + k, y + row) != background) out[k / 8] |= static_cast<BYTE>(0x80 >> (k % 8));
    }
  }
  *data = bits;
  *size = bytes;
  return TRUE;
}

}  // namespace COM_GUI_EX
