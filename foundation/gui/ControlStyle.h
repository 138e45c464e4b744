// The look of one state of a kit control: font, text colour and placement, border,
// background or the parent's pixels, and a picture with its layout. The look is rendered
// once into a cached bitmap of the control's client size; a paint copies that bitmap.
// Every change of the look marks the style modified so that the next Draw renders again.
#pragma once

#include <memory>
#include <string>

#include "platform/gdi/GdiTypes.h"
#include "platform/win/Geometry.h"

class CDC;
class CBitmap;
class CWnd;
namespace Gdiplus {
class Bitmap;
class Graphics;
}  // namespace Gdiplus

namespace COM_GUI_EX {

// Picture layouts: the picture's own size, cover, stretch, contain; 4 to 6 are the same three
// drawn with mirrored edges so that scaling does not fade them.
enum ControlImageMode {
  IMAGE_MODE_NORMAL = 0,
  IMAGE_MODE_COVER = 1,
  IMAGE_MODE_STRETCH = 2,
  IMAGE_MODE_CONTAIN = 3,
  IMAGE_MODE_COVER_TILED = 4,
  IMAGE_MODE_STRETCH_TILED = 5,
  IMAGE_MODE_CONTAIN_TILED = 6,
};

enum ControlBorderStyle { BORDER_NONE = 0, BORDER_FLAT = 1, BORDER_BEVEL = 2 };

class CControlStyle {
 public:
  // "宋体" in the system code page.
  static const char* const kDefaultFace;
  static constexpr int kUnsetParam = 0xFFFF;
  static constexpr int kUnsetSize = -1;

  CControlStyle();
  virtual ~CControlStyle();
  CControlStyle(const CControlStyle&) = delete;
  CControlStyle& operator=(const CControlStyle&) = delete;

  virtual void Draw(CDC* dc, CWnd* control);
  // The image label passes its size messages here (type, width, height).
  virtual void SetParams(int a, int b, int c);

  void SetModified() { m_bModified = 1; }
  BOOL IsModified() const { return m_bModified; }
  Gdiplus::Bitmap* LoadImage(UINT id, LPCSTR type, HINSTANCE module);
  Gdiplus::Bitmap* GetImage() const { return m_pImage.get(); }
  void SetImagePos(int x, int y);
  void SetImageMode(int mode);
  void SetBkColor(COLORREF colour);
  void SetTransparent(int flag);
  void SetBorderColor(COLORREF colour);
  void SetBorderStyle(int style);
  void SetTextAlign(int bits);
  void SetTextColor(COLORREF colour);
  void SetFontFace(LPCSTR face);
  void SetFontSize(int points);
  void SetTextOffset(int x, int y);
  // The look as set, for the dialogs that copy one look to another and for checks.
  LPCSTR GetFontFace() const { return m_strFace.c_str(); }
  int GetFontSize() const { return m_nFontSize; }
  int GetTextAlign() const { return m_nAlign; }
  CPoint GetTextOffset() const { return CPoint(m_nTextOffsetX, m_nTextOffsetY); }
  COLORREF GetTextColor() const { return m_crText; }
  int GetBorderStyle() const { return m_nBorderStyle; }
  COLORREF GetBorderColor() const { return m_crBorder; }
  COLORREF GetBkColor() const { return m_crBackground; }
  int IsTransparent() const { return m_bTransparent; }
  int GetImageMode() const { return m_nImageMode; }
  CPoint GetImagePos() const { return CPoint(m_nImageX, m_nImageY); }

  // The snapshot of the parent under the control, shared by the states of a multi-style.
  void SetBackgroundDC(CDC* dc) { m_pBackgroundDC = dc; }

  // The drawn size of a picture of iw × ih in a client area of w × h.
  static CSize CoverSize(int iw, int ih, int w, int h);
  static CSize ContainSize(int iw, int ih, int w, int h);

 private:
  void Render(CDC* target, CWnd* control, const CRect& client);
  void MakeCache(CDC* target, const CRect& client);
  void DeleteCache();
  void CopyParentPixels(CWnd* control);
  void DrawImage(Gdiplus::Graphics& graphics, const CRect& client);
  void DrawBorder(Gdiplus::Graphics& graphics, const CRect& client);
  void DrawText(Gdiplus::Graphics& graphics, CWnd* control, const CRect& client);
  template <class T>
  void Change(T& field, T value) {
    if (field == value) return;
    field = value;
    m_bModified = 1;
  }

  std::string m_strFace;
  int m_nFontSize = 10;
  int m_nAlign = 0;
  int m_nTextOffsetX = 0;
  int m_nTextOffsetY = 0;
  COLORREF m_crText = 0;
  int m_nBorderStyle = BORDER_FLAT;
  int m_nBorderWidth = 1;
  COLORREF m_crBorder = 0;
  COLORREF m_crBackground = 0xFFFFFF;
  int m_bTransparent = 0;
  std::unique_ptr<Gdiplus::Bitmap> m_pImage;
  int m_nImageX = 0;
  int m_nImageY = 0;
  int m_nImageMode = IMAGE_MODE_NORMAL;
  std::unique_ptr<CDC> m_pCacheDC;
  std::unique_ptr<CBitmap> m_pCacheBitmap;
  HGDIOBJ m_hOldObject = nullptr;
  int m_bModified = 1;
  int m_nParamA = kUnsetParam;
  int m_nParamB = kUnsetSize;
  int m_nParamC = kUnsetSize;
  CDC* m_pBackgroundDC = nullptr;
};

}  // namespace COM_GUI_EX
