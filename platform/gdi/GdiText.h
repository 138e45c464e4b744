// GDI fonts and text: creating fonts, drawing and measuring text through Pango with the face
// substitution and height rules of FontResolver.h, and enumerating font families.
//
// Narrow texts are code-page bytes, wide texts UTF-16; a length of -1 means up to the zero.
// Text is drawn anti-aliased (grey) in the text colour; with the OPAQUE background mode the
// text's cells are filled with the background colour first. The mix mode does not apply to
// text. Drawing and measuring are safe on several threads at once (FontSystem.h).
#pragma once

#include "platform/gdi/GdiTypes.h"

HFONT CreateFontIndirectA(const LOGFONTA* font);
inline HFONT CreateFontIndirect(const LOGFONTA* font) { return CreateFontIndirectA(font); }
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCSTR face);
inline HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                        DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                        DWORD quality, DWORD pitchAndFamily, LPCSTR face) {
  return CreateFontA(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                     outPrecision, clipPrecision, quality, pitchAndFamily, face);
}

// TA_LEFT/TA_CENTER/TA_RIGHT with TA_TOP/TA_BOTTOM/TA_BASELINE, and TA_UPDATECP.
UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length);
BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int length);
inline BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int length) { return TextOutA(dc, x, y, text, length); }
// ETO_OPAQUE fills `rect` with the background colour, ETO_CLIPPED clips to it. Per-character
// advances (`dx`) are not used by the system and are refused.
BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT length, const INT* dx);
inline BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT length, const INT* dx) {
  return ExtTextOutA(dc, x, y, options, rect, text, length, dx);
}
// DT_LEFT/DT_CENTER/DT_RIGHT, DT_TOP/DT_VCENTER/DT_BOTTOM (with DT_SINGLELINE), DT_WORDBREAK,
// DT_SINGLELINE, DT_NOCLIP, DT_CALCRECT, DT_NOPREFIX ("&x" underlines x, "&&" is "&"),
// DT_END_ELLIPSIS ("..."). Lines are tmHeight apart. Returns the text's height, or with
// DT_VCENTER/DT_BOTTOM the offset from the top of the rectangle to the bottom of the text.
int DrawTextA(HDC dc, LPCSTR text, int length, RECT* rect, UINT format);
int DrawTextW(HDC dc, LPCWSTR text, int length, RECT* rect, UINT format);
inline int DrawText(HDC dc, LPCSTR text, int length, RECT* rect, UINT format) {
  return DrawTextA(dc, text, length, rect, format);
}
// cx is the advance width, cy the font's tmHeight.
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, SIZE* size);
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int length, SIZE* size);
inline BOOL GetTextExtentPoint32(HDC dc, LPCSTR text, int length, SIZE* size) {
  return GetTextExtentPoint32A(dc, text, length, size);
}
BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics);
inline BOOL GetTextMetrics(HDC dc, TEXTMETRICA* metrics) { return GetTextMetricsA(dc, metrics); }

// Font enumeration.
constexpr DWORD RASTER_FONTTYPE = 0x0001;
constexpr DWORD DEVICE_FONTTYPE = 0x0002;
constexpr DWORD TRUETYPE_FONTTYPE = 0x0004;
constexpr DWORD NTM_REGULAR = 0x00000040;
constexpr DWORD NTM_TT_OPENTYPE = 0x00040000;

struct NEWTEXTMETRICA : TEXTMETRICA {
  DWORD ntmFlags;
  UINT ntmSizeEM;
  UINT ntmCellHeight;
  UINT ntmAvgWidth;
};
struct FONTSIGNATURE {
  DWORD fsUsb[4];
  DWORD fsCsb[2];
};
struct NEWTEXTMETRICEXA {
  NEWTEXTMETRICA ntmTm;
  FONTSIGNATURE ntmFontSig;
};
struct ENUMLOGFONTEXA {
  LOGFONTA elfLogFont;
  BYTE elfFullName[LF_FULLFACESIZE];
  BYTE elfStyle[LF_FACESIZE];
  BYTE elfScript[LF_FACESIZE];
};
using FONTENUMPROCA = int (*)(const LOGFONTA* font, const TEXTMETRICA* metrics, DWORD fontType, LPARAM data);
using FONTENUMPROC = FONTENUMPROCA;

// Lists one entry per face and character set: `font->lfCharSet` ANSI_CHARSET, GB2312_CHARSET
// or DEFAULT_CHARSET (every set a face has); `font->lfFaceName` empty for every face, or one
// face. The LOGFONTA passed is an ENUMLOGFONTEXA and the TEXTMETRICA a NEWTEXTMETRICEXA, as on
// the desktop platform. Faces: every installed family under its own name and, for families
// that cover Chinese (fontconfig language zh-cn, counted as GB2312), also under its Chinese
// name in the ANSI code page; then the Windows faces of the substitution table, so a project
// that names "Arial" or "宋体" keeps its choice. No "@" (vertical) faces. Returns the last
// value the callback returned (a 0 stops the enumeration), or 1 when nothing was listed.
int EnumFontFamiliesExA(HDC dc, LOGFONTA* font, FONTENUMPROCA callback, LPARAM data, DWORD flags);
inline int EnumFontFamiliesEx(HDC dc, LOGFONTA* font, FONTENUMPROCA callback, LPARAM data, DWORD flags) {
  return EnumFontFamiliesExA(dc, font, callback, data, flags);
}
