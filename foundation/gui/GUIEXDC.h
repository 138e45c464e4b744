// The kit's off-screen drawing surface: a memory DC with a bitmap of fixed size, a text
// brush, a font and the image attributes pictures are drawn through. Windows and control
// drawing paint into a surface and copy it out in one blit.
//
// Colours are COLORREF; operations drawn with Gdiplus take them opaque unless they take an
// alpha. Rectangles are RECTs (right and bottom exclusive). Kit alignment bits: 1 left,
// 2 right, neither centred; 4 top, 8 bottom, neither middle. Each Gdiplus operation makes
// its Graphics for the call only. A surface without a DC (a missing or empty resource
// picture) does nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/gdi/DC.h"
#include "platform/gdi/Bitmap.h"

namespace Gdiplus {
class Font;
class Graphics;
class GraphicsPath;
class ImageAttributes;
class SolidBrush;
class Bitmap;
}  // namespace Gdiplus

namespace COM_GUI_EX {

class CGUIEXImageData;
class CGUIEXGIF;
class CPixelCapture;

enum GUIEXAlign { GUIEX_ALIGN_LEFT = 1, GUIEX_ALIGN_RIGHT = 2, GUIEX_ALIGN_TOP = 4, GUIEX_ALIGN_BOTTOM = 8 };

// A text drawn in a rectangle, as measured for an inspector: cut when the rectangle does not
// hold it (wider than the rectangle on one line, a word wider than it when wrapped, or more
// lines than its height). `drawn` is where its lines land, placed as the alignment puts them.
struct tagTextCut {
  std::u16string text;
  int neededWidth = 0, neededHeight = 0;
  int roomWidth = 0, roomHeight = 0;
  RECT drawn{};
  bool cut = false;
};
using TextCutInspector = std::function<void(const tagTextCut&)>;
// Told of each text the surfaces draw in a rectangle (for `tvx text-fit`); none by default,
// and then drawing measures nothing extra. Returns the one it replaces.
TextCutInspector SetTextCutInspector(TextCutInspector inspector);

class CGUIEXDC {
 public:
  // "黑体" in the system code page, at 10 points.
  static const char* const kDefaultFace;
  static constexpr int kDefaultFontPoints = 10;

  // How a new surface's pixels start: black, or left as their memory held them for a caller
  // that paints every one before any is read (a page its background covers).
  enum class Start { kBlack, kUnpainted };
  CGUIEXDC(CDC* reference, int width, int height, Start start = Start::kBlack);
  // A new surface of the source's size holding a copy of its pixels.
  CGUIEXDC(CDC* reference, const CGUIEXDC& source);
  CGUIEXDC(CDC* reference, HINSTANCE module, UINT resourceId, LPCSTR type);
  virtual ~CGUIEXDC();
  CGUIEXDC(const CGUIEXDC&) = delete;
  CGUIEXDC& operator=(const CGUIEXDC&) = delete;

  // Lifetime, size and transfer.
  void Resize(CDC* reference, int width, int height);
  // Puts the surface back as a new one starts drawing (the DC's selections and modes, the
  // default text brush and font, no image attributes), its pixels as they are. False when the
  // DC's first state is gone (drawing restored past it): the surface is not to be reused.
  bool Restart();
  // 1 for a monochrome surface, else 32; 0 without a DC.
  int GetBitsPerPixel() const { return m_pDC ? m_nBitsPerPixel : 0; }
  CSize GetSize() const { return CSize(m_nWidth, m_nHeight); }
  // The memory DC, for drawing with GDI directly; null for a surface without one.
  CDC* GetDC() const { return m_pDC.get(); }
  void Clear(COLORREF colour);
  void PaintTo(CDC* target);
  void BltTo(CDC* target, int x, int y, int w = -1, int h = -1);
  void TransparentBltTo(CDC* target, const RECT* dest, COLORREF key);
  void CopyFrom(CDC* source);

  // Drawing state.
  void SetBrushColor(COLORREF colour);
  void SetFont(LPCSTR face, int points);
  void SetFontStyle(LPCSTR face, int points, int style);
  void SetFontF(LPCSTR face, float points, int style);
  void SetDefaultFont();
  void SetGrayMode(bool on);
  void SetColorKey(bool on, COLORREF colour);

  // Shapes drawn with GDI, not anti-aliased.
  void DrawLine(int x1, int y1, int x2, int y2, COLORREF colour, int width, int penStyle);
  void DrawRect(const RECT* r, COLORREF colour, int width);
  void FillRect(int x, int y, int w, int h, COLORREF colour);
  void FillSolidRect(const RECT* r, COLORREF colour);
  void FillFramedRect(const RECT* r, COLORREF border, COLORREF fill);

  // Shapes drawn with Gdiplus. Round rectangles without a radius take a quarter of the
  // smaller side.
  void DrawSmoothLine(int x1, int y1, int x2, int y2, COLORREF colour, int width, BYTE alpha);
  void DrawSmoothLineF(double x1, double y1, double x2, double y2, COLORREF colour, int width);
  void DrawEllipse(int x, int y, int w, int h, COLORREF colour);
  void FillEllipse(int x, int y, int w, int h, COLORREF colour);
  void DrawDiamond(int x, int y, int w, int h, COLORREF pen, COLORREF fill);
  void DrawRoundRect(int x, int y, int w, int h, COLORREF colour);
  void FillRoundRect(int x, int y, int w, int h, COLORREF colour);
  // Dash style 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, anything else solid.
  void DrawRoundRectEx(int x, int y, int w, int h, int radius, int dashStyle, int penWidth, COLORREF pen, COLORREF fill,
                       bool noFill);
  void DrawShadowRoundRect(int x, int y, int w, int h, COLORREF border, COLORREF fill, BYTE shadowAlpha,
                           BYTE shadowWidth);
  void DrawRectAlpha(const RECT* r, COLORREF colour, BYTE alpha);
  void FillRectAlpha(const RECT* r, COLORREF colour, BYTE alpha);
  void DrawFilledRect(const RECT* r, COLORREF pen, COLORREF fill, BYTE alpha);
  void FillGradientH(const RECT* r, COLORREF from, COLORREF to, BYTE alpha);
  void FillGradientV(const RECT* r, COLORREF from, COLORREF to, BYTE alpha);

  // Pictures, through the surface's image attributes. A source width or height of 0 or less
  // stands for the picture's.
  void DrawResourceImage(UINT id, LPCSTR type, HINSTANCE module, int dstX, int dstY, int dstW, int dstH, bool grey,
                         int srcX = 0, int srcY = 0, int srcW = 0, int srcH = 0);
  void DrawImage(CGUIEXImageData* image, int dstX, int dstY, int dstW, int dstH, bool grey, int srcX = 0, int srcY = 0,
                 int srcW = 0, int srcH = 0);
  void DrawGIFFrame(CGUIEXGIF* gif, int x, int y, int w, int h, bool advance);
  // The inside picture in the pie sector from startAngle over sweepAngle, the outside
  // picture in the rest of the region.
  void DrawImagePie(CGUIEXImageData* outside, CGUIEXImageData* inside, double startAngle, double sweepAngle, int x, int y,
                    int w, int h);
  void ReplaceColor(const RECT* r, COLORREF from, COLORREF to);

  // Text in the current font and brush; narrow texts are in the system code page.
  void DrawTextAt(LPCSTR text, float x, float y);
  void DrawText(LPCSTR text, const RECT* r, int align, bool noWrap);
  void DrawTextInRect(LPCSTR text, const RECT* r, int align, bool noWrap);
  void DrawTextW(LPCWSTR text, const RECT* r, int align, bool noWrap);
  void DrawStringW(LPCWSTR text, const RECT* r, int align, bool noWrap);
  // As DrawText with wrapping, but nothing of the text shows outside the rectangle: lines
  // that do not fit are cut at its edges.
  void DrawClippedText(LPCSTR text, const RECT* r, int align);
  // As DrawStringW, but nothing of the text shows outside the rectangle; wrapped lines taller
  // than it show from the first, the rest cut at its bottom.
  void DrawStringWithin(LPCWSTR text, const RECT* r, int align);
  void DrawAlignedText(LPCSTR text, const RECT* r, int align);
  // Each character centred in a cell of its own; with halfDot a '.' takes half a cell.
  void DrawTextEx(LPCSTR text, const RECT* r, int cellWidth, int cellHeight, int align, bool halfDot);
  // Tells the text-cut inspector, if there is one, of a text drawn by its own placement (one
  // glyph per cell) over `drawn`, cut when that leaves `room`.
  void InspectPlacedText(LPCWSTR text, const RECT& drawn, const RECT& room);
  void MeasureTextEx(LPCSTR text, int* width, int* height);
  void MeasureTextW(LPCWSTR text, int* width, int* height);

  // Pixels for the panel and raw bits of the surface, in the byte layouts of PixelExport.h,
  // GlyphRender.h, MonoBits.h and SurfaceBits.h. Returned blocks are new[] and the caller's.
  BOOL ExportRGB565(BYTE** data, int* size, int x, int y, int w, int h, int rotation, int blueHigh);
  // Outside the areas this surface holds `plain`'s first pixel: only the areas are read.
  BOOL ExportRGB565AroundPlain(const CGUIEXDC& plain, const RECT* areas, int areaCount, BYTE** data, int* size, int x,
                               int y, int w, int h, int blueHigh);
  BOOL EncodeJpeg(BYTE** data, int* size, int x, int y, int w, int h, int quality, int rotation);
  BOOL BeginPixelCapture(int w, int h, int rotation, int blueHigh);
  // A buffer of fewer than the capture region's width × height values is refused.
  BOOL CapturePixels565(WORD* buffer, int bufferBytes, int x, int y);
  void EndPixelCapture();
  // `count` is the number of values the caller's picture holds; fewer than w × h is refused.
  BOOL DrawPixels565(const WORD* pixels, int count, int x, int y, int w, int h, const COLORREF* key);
  BOOL RenderGlyphs(LPCSTR text, int cellWidth, int cellHeight, BYTE** data, int* size, bool halfDot);
  BOOL ReadMonoBits(int x, int y, int w, int h, COLORREF background, BYTE** data, int* size);
  BOOL MeasureText(LPCSTR text, int* width, int* height, bool average);
  void GetBits(BYTE** block, int* size);
  int SetBits(const BYTE* block, int size);

 private:
  void CreateSurface(CDC* reference, int width, int height, Start start = Start::kBlack);
  // Tells the text-cut inspector, if there is one, when `text` does not fit `r`.
  void InspectTextFit(LPCWSTR text, const RECT& r, int align, bool noWrap);
  void DeleteSurface();
  void CreateDrawingState();
  // The current font (the default one until another is set) and the image attributes, made
  // on first use.
  Gdiplus::Font* TextFont();
  Gdiplus::ImageAttributes* PictureAttributes();
  void ReplaceFont(LPCSTR face, float points, int style);
  void StrokeAndFill(const Gdiplus::GraphicsPath& path, const Gdiplus::SolidBrush* fill, int penWidth, COLORREF pen,
                     BYTE alpha, int dashStyle);
  void DrawBitmap(Gdiplus::Bitmap* bitmap, int dstX, int dstY, int dstW, int dstH, bool grey, int srcX, int srcY,
                  int srcW, int srcH);
  void DrawCellCharacter(Gdiplus::Graphics& graphics, const WCHAR* character, float x, float top, float cellWidth,
                         int cellHeight);
  HDC Hdc() const { return m_pDC ? m_pDC->GetSafeHdc() : nullptr; }

  std::unique_ptr<CDC> m_pDC;
  CBitmap m_bitmap;
  HGDIOBJ m_hOldBitmap = nullptr;
  // The DC state saved as the surface was made, that Restart goes back to.
  int m_nFirstState = 0;
  int m_nBitsPerPixel = 0;
  int m_nWidth = 0;
  int m_nHeight = 0;
  std::unique_ptr<Gdiplus::SolidBrush> m_pTextBrush;
  std::unique_ptr<Gdiplus::Font> m_pFont;
  std::unique_ptr<Gdiplus::ImageAttributes> m_pImageAttributes;
  std::unique_ptr<CPixelCapture> m_pCapture;
};

// The desktop's resolution as Gdiplus reports it, rounded.
void GetScreenDpi(int* dpiX, int* dpiY);
double PixelsToPoints(int pixels);

}  // namespace COM_GUI_EX
