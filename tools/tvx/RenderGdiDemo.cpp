/*
 * Draws one fixed sample sheet of GDI output, from pens and shapes to blits and text, and writes
 * it as a PNG. The entry point selects a bitmap into a memory DC, fills it white and passes that
 * DC to the helpers in turn. Helpers that select pens, brushes or fonts put the old ones back
 * before deleting their own, but the background mode carries over from one to the next. Positions
 * are literal pixels, so moving one group can make it overlap another.
 */
#include "tools/tvx/RenderGdiDemo.h"

#include <cstdio>
#include <cstring>

#include "platform/gdi/GdiDraw.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiText.h"
#include "platform/win/CodePage.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 420;

// A negative height asks for character height rather than cell height. At most LF_FACESIZE - 1
// bytes are copied into the zeroed structure, so the face name stays terminated. The caller
// deletes the font after deselecting it.
HFONT MakeFont(const char* utf8Face, LONG height, LONG weight = FW_NORMAL) {
  LOGFONTA font{};
  font.lfHeight = height;
  font.lfWeight = weight;
  font.lfCharSet = DEFAULT_CHARSET;
  std::strncpy(font.lfFaceName, platform::Utf8ToAnsi(utf8Face).c_str(), LF_FACESIZE - 1);
  return CreateFontIndirectA(&font);
}

// TextOutA counts bytes, not characters, so the length is taken after the conversion.
void Label(HDC dc, int x, int y, const char* utf8) {
  std::string text = platform::Utf8ToAnsi(utf8);
  TextOutA(dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

void WithPen(HDC dc, int style, int width, COLORREF color, void (*draw)(HDC, int), int argument) {
  HPEN pen = CreatePen(style, width, color);
  HGDIOBJ old = SelectObject(dc, pen);
  draw(dc, argument);
  SelectObject(dc, old);
  DeleteObject(pen);
}

// Row 0 lies at y = 40 and row 6 at 40 + 6 * 14 = 124, just above the caption at 128.
void DrawPenRow(HDC dc, int row) {
  int y = 40 + row * 14;
  MoveToEx(dc, 20, y, nullptr);
  LineTo(dc, 200, y);
}

void DrawShapes(HDC dc) {
  HBRUSH fill = CreateSolidBrush(RGB(255, 220, 120));
  HGDIOBJ oldBrush = SelectObject(dc, fill);
  Rectangle(dc, 230, 30, 300, 90);
  Ellipse(dc, 310, 30, 400, 90);
  // The edges cross, so the fill mode shows: ALTERNATE, a new DC's default, leaves the middle
  // unfilled, while WINDING fills it in the second star, which has the same points moved 80 to the
  // right.
  const POINT star[] = {{450, 30}, {470, 90}, {415, 52}, {485, 52}, {430, 90}};
  Polygon(dc, star, 5);
  SetPolyFillMode(dc, WINDING);
  const POINT star2[] = {{530, 30}, {550, 90}, {495, 52}, {565, 52}, {510, 90}};
  Polygon(dc, star2, 5);
  SetPolyFillMode(dc, ALTERNATE);
  SelectObject(dc, oldBrush);
  DeleteObject(fill);
  // From the right to the top: red counter-clockwise (a quarter), blue clockwise (the rest).
  HPEN red = CreatePen(PS_SOLID, 2, RGB(200, 0, 0));
  HGDIOBJ oldPen = SelectObject(dc, red);
  Arc(dc, 580, 30, 630, 80, 630, 55, 605, 30);
  HPEN blue = CreatePen(PS_SOLID, 1, RGB(0, 0, 200));
  SelectObject(dc, blue);
  SetArcDirection(dc, AD_CLOCKWISE);
  Arc(dc, 580, 30, 630, 80, 630, 55, 605, 30);
  SetArcDirection(dc, AD_COUNTERCLOCKWISE);
  SelectObject(dc, oldPen);
  DeleteObject(red);
  DeleteObject(blue);
}

void DrawDottedOutline(HDC dc) {
  HPEN dotted = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
  HGDIOBJ oldPen = SelectObject(dc, dotted);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
  // R2_NOT inverts the pixels already there, whatever the pen's colour. The transparent background
  // keeps the gaps between dots from being inverted too.
  SetROP2(dc, R2_NOT);
  SetBkMode(dc, TRANSPARENT);
  Rectangle(dc, 225, 25, 405, 95);  // an inverted dotted selection frame
  SetROP2(dc, R2_COPYPEN);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(dotted);
}

void DrawBlits(HDC dc) {
  HDC memory = CreateCompatibleDC(dc);
  // Made from dc, because a new memory DC holds a monochrome bitmap and a tile compatible with it
  // would lose its colours.
  HBITMAP tile = CreateCompatibleBitmap(dc, 8, 8);
  HGDIOBJ old = SelectObject(memory, tile);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) SetPixel(memory, x, y, (x + y) % 2 ? RGB(0, 120, 215) : RGB(255, 0, 255));
  // The one black corner makes the tile asymmetric, so the mirrored copy can be told from the
  // plain one.
  SetPixel(memory, 0, 0, RGB(0, 0, 0));
  BitBlt(dc, 20, 150, 8, 8, memory, 0, 0, SRCCOPY);
  SetStretchBltMode(dc, COLORONCOLOR);
  StretchBlt(dc, 40, 150, 48, 48, memory, 0, 0, 8, 8, SRCCOPY);
  // A negative width runs left from x = 150 to about 102 and mirrors the tile.
  StretchBlt(dc, 150, 150, -48, 48, memory, 0, 0, 8, 8, SRCCOPY);
  SetStretchBltMode(dc, HALFTONE);
  StretchBlt(dc, 160, 150, 4, 4, memory, 0, 0, 8, 8, SRCCOPY);
  // Magenta is the key colour, so only the blue squares and the black corner reach the picture.
  TransparentBlt(dc, 180, 150, 48, 48, memory, 0, 0, 8, 8, RGB(255, 0, 255));
  HBRUSH stripe = CreateSolidBrush(RGB(255, 255, 0));
  RECT band{240, 150, 300, 198};
  FillRect(dc, &band, stripe);
  DeleteObject(stripe);
  BitBlt(dc, 250, 160, 40, 30, memory, 0, 0, SRCAND);
  PatBlt(dc, 310, 150, 40, 48, DSTINVERT);
  SelectObject(memory, old);
  DeleteObject(tile);
  DeleteDC(memory);
}

void DrawTexts(HDC dc) {
  SetBkMode(dc, TRANSPARENT);
  struct Sample {
    const char* face;
    LONG height;
    LONG weight;
    const char* text;
  } samples[] = {
      {"Arial", -14, FW_NORMAL, "Arial 14 px: The quick brown fox jumps over the lazy dog."},
      {"Times New Roman", -16, FW_NORMAL, "Times New Roman 16 px: 0123456789"},
      {"Courier New", -13, FW_BOLD, "Courier New bold: fixed pitch"},
      {"宋体", -16, FW_NORMAL, "宋体 16 像素：触摸屏组态软件，中文与 English 混排"},
      {"黑体", -20, FW_BOLD, "黑体粗体 20：报警 数据 配方"},
      {"No Such Face", -14, FW_NORMAL, "Missing face falls back to the sans face"},
  };
  int y = 220;
  for (const Sample& sample : samples) {
    HFONT font = MakeFont(sample.face, sample.height, sample.weight);
    HGDIOBJ old = SelectObject(dc, font);
    Label(dc, 20, y, sample.text);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    // The step follows the font actually selected, so the metrics are read before it is
    // deselected.
    y += tm.tmHeight + 4;
    SelectObject(dc, old);
    DeleteObject(font);
  }
  HFONT font = MakeFont("Tahoma", -12);
  HGDIOBJ old = SelectObject(dc, font);
  RECT cell{380, 150, 620, 172};
  HBRUSH frame = CreateSolidBrush(RGB(0, 0, 0));
  FrameRect(dc, &cell, frame);
  std::string centred = platform::Utf8ToAnsi("DrawText centred 居中");
  DrawTextA(dc, centred.c_str(), -1, &cell, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  RECT cut{380, 176, 500, 198};
  FrameRect(dc, &cut, frame);
  DrawTextA(dc, "An ellipsis ends this long text", -1, &cut, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
  // OPAQUE paints the yellow background behind the text. Both settings stay on the DC, so later
  // text would inherit them.
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, RGB(255, 255, 0));
  TextOutA(dc, 510, 180, "Opaque", 6);
  DeleteObject(frame);
  SelectObject(dc, old);
  DeleteObject(font);
}

}  // namespace

// Expects only the output path in argv. Returns 2 for wrong usage, 1 when the picture cannot be
// written and 0 on success.
int RunRenderGdiDemo(int argc, char** argv) {
  if (argc != 1) {
    std::fprintf(stderr, "usage: tvx render-gdi-demo OUT.png\n");
    return 2;
  }
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP picture = CreateCompatibleBitmap(screen, kWidth, kHeight);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, picture);
  RECT all{0, 0, kWidth, kHeight};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));

  HFONT caption = MakeFont("Arial", -12, FW_BOLD);
  HGDIOBJ oldFont = SelectObject(dc, caption);
  SetBkMode(dc, TRANSPARENT);
  Label(dc, 20, 8, "Pens: solid 1, dash, dot, dash-dot, dash-dot-dot, dash width 3 (solid), solid 5");
  Label(dc, 20, 128, "Blits: copy, stretch, mirror, halftone, transparent key, SRCAND, DSTINVERT");
  SelectObject(dc, oldFont);
  DeleteObject(caption);

  int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
  for (int row = 0; row < 5; ++row) WithPen(dc, styles[row], 1, RGB(0, 0, 128), DrawPenRow, row);
  // CreatePen draws dashed styles only at width 1, so this pen comes out solid.
  WithPen(dc, PS_DASH, 3, RGB(0, 128, 0), DrawPenRow, 5);
  WithPen(dc, PS_SOLID, 5, RGB(128, 0, 128), DrawPenRow, 6);
  DrawShapes(dc);
  DrawDottedOutline(dc);
  DrawBlits(dc);
  DrawTexts(dc);

  // The picture is read through the DC, so it must still be selected here.
  bool written = platform::WriteDcPng(dc, argv[0]);
  SelectObject(dc, old);
  DeleteObject(picture);
  DeleteDC(dc);
  if (!written) {
    std::fprintf(stderr, "tvx: cannot write %s\n", argv[0]);
    return 1;
  }
  return 0;
}
