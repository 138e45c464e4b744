// The owner-drawn toolbar's pictures, prepared once into off-screen strips so that an ordinary
// paint only copies: the background gradient, the button images on the mask colour, their grey
// copies for disabled buttons, the separator lines and the hot and pressed frames. Each strip is
// a memory DC with its own bitmap, made compatible with the DC it is built from.
#pragma once

#include <memory>

#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/GdiplusTypes.h"
#include "platform/win/Geometry.h"

class CDC;
namespace Gdiplus {
class Bitmap;
}

namespace COM_GUI_EX {

class CGUIEXToolbarStrips {
 public:
  enum Strip { kBackground, kImages, kDisabledImages, kSeparator, kStateFrames, kStripCount };
  enum Frame { kNoFrame, kHotFrame, kPressedFrame };

  // How the bar lies: docked at the top or bottom (horizontal), at the left or right
  // (vertical), or floating in its own window.
  struct BarLayout {
    bool vertical;
    bool floating;
  };

  static constexpr Gdiplus::ARGB kDefaultBkColor1 = 0xFFFDFBF7;
  static constexpr Gdiplus::ARGB kDefaultBkColor2 = 0xFFBCBBA3;
  static constexpr Gdiplus::ARGB kHotFrameColor = 0xFFCCE8FF;
  static constexpr Gdiplus::ARGB kHotFillColor = 0xFFE5F3FF;
  static constexpr Gdiplus::ARGB kPressedFrameColor = 0xFF99D1FF;
  static constexpr Gdiplus::ARGB kPressedFillColor = 0xFFCCE8FF;
  static constexpr Gdiplus::ARGB kSeparatorColor = 0x8895A197;
  static constexpr COLORREF kDefaultMaskColor = 0xFF00FF;
  static constexpr int kDefaultItemMargin = 6;
  static constexpr int kGradientLength = 1;

  CGUIEXToolbarStrips();
  ~CGUIEXToolbarStrips();
  CGUIEXToolbarStrips(const CGUIEXToolbarStrips&) = delete;
  CGUIEXToolbarStrips& operator=(const CGUIEXToolbarStrips&) = delete;

  // Settings take effect when the strips are next built.
  void SetBkColors(Gdiplus::ARGB color1, Gdiplus::ARGB color2);
  void SetItemMargin(int pixels) { m_itemMargin = pixels; }
  void SetMaskColor(COLORREF color) { m_maskColor = color & 0xFFFFFF; }
  COLORREF GetMaskColor() const { return m_maskColor; }
  int GetItemMargin() const { return m_itemMargin; }
  bool IsSolidBackground() const { return m_solidBackground; }

  bool HasStrip(Strip strip) const { return m_strips[strip] != nullptr; }
  // The strip's DC (null before it is built) and its size.
  CDC* StripDC(Strip strip) const;
  CSize StripSize(Strip strip) const;
  // A frame's cell in the state strip; empty for kNoFrame.
  CRect FrameCell(Frame frame) const;

  void CreateBackground(CDC* dc, const CRect& client, bool vertical);
  void DrawBackground(CDC* dc, const CRect& client) const;
  // A null bitmap (a missing resource) leaves the image strip as it was.
  void LoadButtonImages(CDC* dc, Gdiplus::Bitmap* bitmap, int buttonCount, CSize button);
  void MakeDisabledImages(CDC* dc);
  void MakeSeparatorImage(CDC* dc, CSize button);
  void MakeStateFrames(CDC* dc, CSize button, bool vertical);

  void DrawButton(CDC* dc, const CRect& item, Frame frame, bool greyImage, int imageIndex, CSize image) const;
  void DrawSeparator(CDC* dc, const CRect& client, const CRect& item, BarLayout layout) const;

 private:
  struct Cache;

  Cache* MakeStrip(Strip strip, CDC* reference, CSize size);
  void FillWithMask(Strip strip) const;
  void DrawFrameCell(CDC* dc, const CRect& cell, Gdiplus::ARGB fill, Gdiplus::ARGB frame) const;

  std::unique_ptr<Cache> m_strips[kStripCount];
  CRect m_frameCells[2];
  COLORREF m_maskColor = kDefaultMaskColor;
  Gdiplus::ARGB m_bkColor1 = kDefaultBkColor1;
  Gdiplus::ARGB m_bkColor2 = kDefaultBkColor2;
  bool m_solidBackground = false;
  int m_itemMargin = kDefaultItemMargin;
};

}  // namespace COM_GUI_EX
