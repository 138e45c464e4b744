// A decoded picture record made drawable: a Gdiplus bitmap holding the record's pixels.
#pragma once

namespace Gdiplus {
class Bitmap;
}

namespace COM_GUI_EX {

class CGUIEXImageData;

class CGUIEXImage {
 public:
  explicit CGUIEXImage(const CGUIEXImageData* data);
  virtual ~CGUIEXImage();
  CGUIEXImage(const CGUIEXImage&) = delete;
  CGUIEXImage& operator=(const CGUIEXImage&) = delete;

  // Null for an image without a record.
  Gdiplus::Bitmap* GetBitmap() const { return m_pBitmap; }

 private:
  Gdiplus::Bitmap* m_pBitmap = nullptr;
};

}  // namespace COM_GUI_EX
