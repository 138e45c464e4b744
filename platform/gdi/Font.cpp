/*
 * Creates GDI fonts and attaches them to the CFont wrapper. The point-size calls funnel into
 * CreatePointFontIndirect, which converts to pixels for a device and then goes through
 * CreateFontIndirect like a plain request.
 */
#include "platform/gdi/Font.h"

#include <cstring>

#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiText.h"
#include "platform/win/MulDiv.h"

BOOL CFont::CreateFontIndirect(const LOGFONTA* font) { return Attach(::CreateFontIndirectA(font)); }

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                       BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                       BYTE pitchAndFamily, LPCSTR face) {
  return Attach(::CreateFontA(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                              outPrecision, clipPrecision, quality, pitchAndFamily, face));
}

BOOL CFont::CreatePointFont(int pointSize, LPCSTR face, CDC* dc) {
  LOGFONTA font{};
  font.lfCharSet = DEFAULT_CHARSET;
  // Carries tenths of a point, not pixels, until CreatePointFontIndirect converts it.
  font.lfHeight = pointSize;
  if (face) std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
  return CreatePointFontIndirect(&font, dc);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONTA* font, CDC* dc) {
  if (!font) return FALSE;
  HDC measuring = dc ? dc->GetSafeHdc() : ::GetDC(nullptr);
  LOGFONTA pixels = *font;
  // Tenths of a point to pixels: 72 points an inch.
  int height = MulDiv(::GetDeviceCaps(measuring, LOGPIXELSY), font->lfHeight, 720);
  // A negative height asks for an em size, a positive one for a cell height, so the sign is
  // forced. 90 tenths at 96 DPI is 96 * 90 / 720 = 12, stored as -12.
  pixels.lfHeight = -(height < 0 ? -height : height);
  if (!dc) ::ReleaseDC(nullptr, measuring);
  return CreateFontIndirect(&pixels);
}

CFont* CFont::FromHandle(HFONT font) { return Temporary<CFont>(font, OBJ_FONT); }
