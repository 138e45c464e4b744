// Gdiplus::Image: a decoded picture with its frames, resolution and properties, saved through
// the encoders of ImageEncoders.h. Pictures are raster only, so every image made here is in
// fact a Bitmap (Image::FromFile and FromStream return one), as on the platform.
//
// Statuses: a failing call returns its Status and also keeps it for GetLastStatus, which
// returns the last failure once and resets it to Ok.
#pragma once

#include <memory>
#include <vector>

#include "platform/gdi/GdiplusTypes.h"

typedef struct _cairo_surface cairo_surface_t;

class IStream;

namespace platform {
class CSurface;
struct DecodedImage;
struct DecodedFrame;
}  // namespace platform

namespace Gdiplus {

class Image {
 public:
  Image(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE);
  Image(IStream* stream, BOOL useEmbeddedColorManagement = FALSE);
  static Image* FromFile(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE);
  static Image* FromStream(IStream* stream, BOOL useEmbeddedColorManagement = FALSE);
  virtual ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  Image* Clone() const;
  ImageType GetType() const { return m_surface ? ImageTypeBitmap : ImageTypeUnknown; }
  UINT GetWidth() const;
  UINT GetHeight() const;
  PixelFormat GetPixelFormat() const { return m_format; }
  REAL GetHorizontalResolution() const { return static_cast<REAL>(m_dpiX); }
  REAL GetVerticalResolution() const { return static_cast<REAL>(m_dpiY); }
  Status GetRawFormat(GUID* format) const;
  Status GetLastStatus() const;

  // Frames: one dimension, FrameDimensionTime for GIFs and FrameDimensionPage otherwise.
  UINT GetFrameDimensionsCount() const;
  Status GetFrameDimensionsList(GUID* dimensions, UINT count) const;
  UINT GetFrameCount(const GUID* dimension) const;
  Status SelectActiveFrame(const GUID* dimension, UINT index);

  // Properties: PropertyTagFrameDelay (LONG per frame, hundredths of a second) and
  // PropertyTagLoopCount (SHORT) of GIFs. The item's value follows it in the caller's buffer.
  UINT GetPropertyCount() const;
  Status GetPropertyIdList(UINT count, PROPID* list) const;
  UINT GetPropertyItemSize(PROPID id) const;
  Status GetPropertyItem(PROPID id, UINT size, PropertyItem* buffer) const;

  // Clockwise rotation, then a horizontal mirror (RotateFlipType).
  Status RotateFlip(RotateFlipType type);
  Status Save(const WCHAR* filename, const CLSID* clsid, const EncoderParameters* parameters = nullptr);
  Status Save(IStream* stream, const CLSID* clsid, const EncoderParameters* parameters = nullptr);

  // The layer's own access to the pixels of the active frame (Graphics, GetHBITMAP).
  const std::shared_ptr<platform::CSurface>& PlatformSurface() const { return m_surface; }

  // The layer's own: drawing reads the pixels through a prepared copy (premultiplied, with
  // its border). A picture that is drawn many times and not changed may keep that copy from
  // one draw to the next. LockBits for writing, SetPixel, RotateFlip and frame selection drop
  // it; an image that a Graphics draws on keeps none from then on.
  void KeepDrawingCopy(bool keep);
  bool KeepsDrawingCopy() const { return m_keepDrawingCopy; }
  cairo_surface_t* KeptDrawingCopy() const { return m_drawingCopy.get(); }
  // Holds a reference of its own to the copy.
  void SetKeptDrawingCopy(cairo_surface_t* copy) const;
  void DropDrawingCopy() const { m_drawingCopy.reset(); }

 protected:
  Image();
  Status SetStatus(Status status) const;
  void Adopt(platform::DecodedImage&& decoded);
  void AdoptSurface(std::shared_ptr<platform::CSurface> surface, PixelFormat format);
  void LoadFile(const WCHAR* filename);
  void LoadStream(IStream* stream);
  void LoadBytes(const BYTE* data, std::size_t size);
  void CopyFrom(const Image& other);
  bool Locked() const { return m_locked; }

  std::shared_ptr<platform::CSurface> m_surface;  // the active frame
  PixelFormat m_format = PixelFormatUndefined;
  double m_dpiX = 96;
  double m_dpiY = 96;
  bool m_locked = false;
  bool m_keepDrawingCopy = false;
  mutable std::shared_ptr<cairo_surface_t> m_drawingCopy;

 private:
  std::vector<std::shared_ptr<platform::CSurface>> m_frames;
  std::vector<UINT> m_delays;
  UINT m_activeFrame = 0;
  GUID m_rawFormat{};
  bool m_hasLoopCount = false;
  WORD m_loopCount = 0;
  mutable Status m_lastStatus = Ok;
};

}  // namespace Gdiplus
