/*
 * Copies a decoded record's pixels into a new Gdiplus bitmap, which the object owns and deletes
 * with itself; without a record it stays null.
 */
#include "foundation/gui/GUIEXImage.h"

#include "foundation/gui/GUIEXImageData.h"
#include "platform/gdi/Gdiplus.h"

using namespace Gdiplus;

namespace COM_GUI_EX {

CGUIEXImage::CGUIEXImage(const CGUIEXImageData* data) {
  if (!data || !data->GetRecord()) return;
  const int width = data->GetWidth(), height = data->GetHeight();
  const PixelFormat format = data->GetPixelFormat();
  m_pBitmap = new Bitmap(width, height, format);
  // The record's rows are the lock's buffer, so the pixels are copied once.
  BitmapData locked{};
  locked.Width = static_cast<UINT>(width);
  locked.Height = static_cast<UINT>(height);
  locked.Stride = data->GetStride();
  locked.PixelFormat = format;
  locked.Scan0 = const_cast<BYTE*>(data->GetPixels());
  Rect all(0, 0, width, height);
  // With a user input buffer the rows go into the bitmap at the unlock, so the record must live
  // until then.
  if (m_pBitmap->LockBits(&all, ImageLockModeWrite | ImageLockModeUserInputBuf, format, &locked) == Ok)
    m_pBitmap->UnlockBits(&locked);
}

CGUIEXImage::~CGUIEXImage() { delete m_pBitmap; }

}  // namespace COM_GUI_EX
