/*
 * Draws a fixed sheet of samples on an off-screen surface and writes it to a PNG, without making a
 * window of its own. RunRenderKitDemo builds a picture record and a GIF in memory and passes the
 * surface through four functions, each filling its own strip, from top to bottom, under a caption.
 * Brush colour, font and colour key are state of the surface that carries over from call to call,
 * so the order of the calls within a function matters.
 */
#include "tools/tvx/RenderKitDemo.h"
#include "tools/tvx/SampleGif.h"

#include <cstdio>
#include <vector>

#include "foundation/common/ByteWriter.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIEXGIF.h"
#include "foundation/gui/GUIEXImageData.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiplusTypes.h"
#include "platform/win/CodePage.h"

using namespace COM_GUI_EX;

namespace {

constexpr int kRenderKitDemoWidth = 520;
constexpr int kRenderKitDemoHeight = 420;

// A 40 × 40 record: four coloured quarters inside a magenta border (the colour key).
std::vector<BYTE> SampleRecord() {
  const int side = 40;
  // 16 bytes for the four header words, 40 * 40 * 4 = 6400 for the pixels and 3 at the end, which
  // keep the vector's zeros: 6419 in all.
  std::vector<BYTE> record(static_cast<size_t>(16 + side * side * 4 + 3));
  COMMON_EX::CByteWriter writer(record.data(), record.size());
  writer.WriteU32(side * side * 4 + CGUIEXImageData::kRecordOverhead);
  writer.WriteU32(side);
  writer.WriteU32(side);
  writer.WriteU32(Gdiplus::PixelFormat32bppARGB);
  const DWORD quarters[] = {0xFFE53935, 0xFF43A047, 0xFF1E88E5, 0xFFFDD835};
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      // Leaves a 30 × 30 picture with a border of 5 on each side; the source rectangle in
      // DrawPictures relies on these numbers.
      bool inside = x >= 5 && x < 35 && y >= 5 && y < 35;
      // The two comparisons give 0 or 1: x = 25, y = 10 picks quarter 0 * 2 + 1 = 1. The border
      // value is opaque magenta, which the colour key in DrawPictures has to match.
      writer.WriteU32(inside ? quarters[(y >= 20) * 2 + (x >= 20)] : 0xFFFF00FF);
    }
  return record;
}

// Two frames: orange, then teal.
std::vector<BYTE> SampleGif() { return MakeSampleGif({0xFB, 0x8C, 0x00, 0x00, 0x89, 0x7B, 0xFF, 0xFF, 0xFF, 0, 0, 0}, 2); }

// Leaves the brush grey and the font at Arial 8, so callers set both again before drawing other
// text.
void Label(CGUIEXDC& surface, const char* text, int x, int y) {
  surface.SetBrushColor(RGB(64, 64, 64));
  surface.SetFont("Arial", 8);
  surface.DrawTextAt(text, static_cast<float>(x), static_cast<float>(y));
}

void DrawShapes(CGUIEXDC& surface) {
  Label(surface, "GDI shapes, smooth shapes, round rectangles", 10, 4);
  RECT framed{10, 22, 60, 62};
  surface.FillFramedRect(&framed, RGB(0, 0, 0), RGB(144, 202, 249));
  surface.DrawLine(70, 22, 120, 62, RGB(198, 40, 40), 1, PS_SOLID);
  surface.DrawLine(70, 62, 120, 22, RGB(106, 27, 154), 1, PS_DASH);
  // Filled first and outlined second, as a fill over the same box would cover the outline.
  surface.FillEllipse(130, 22, 50, 40, RGB(255, 183, 77));
  surface.DrawEllipse(130, 22, 50, 40, RGB(0, 0, 0));
  surface.DrawDiamond(190, 22, 50, 40, RGB(0, 0, 0), RGB(129, 199, 132));
  surface.DrawSmoothLine(250, 22, 300, 62, RGB(21, 101, 192), 3, 200);
  surface.FillRoundRect(310, 22, 60, 40, RGB(46, 125, 50));
  surface.DrawRoundRect(310, 22, 60, 40, RGB(0, 0, 0));
  surface.DrawRoundRectEx(380, 22, 60, 40, 8, 1, 2, RGB(0, 0, 0), RGB(255, 245, 157), false);
  surface.DrawShadowRoundRect(455, 26, 50, 32, RGB(30, 30, 30), RGB(255, 255, 255), 60, 3);
}

void DrawGradients(CGUIEXDC& surface) {
  Label(surface, "gradients and translucent rectangles", 10, 72);
  RECT h{10, 90, 250, 120};
  surface.FillGradientH(&h, RGB(13, 71, 161), RGB(144, 202, 249), 255);
  RECT v{260, 90, 380, 120};
  surface.FillGradientV(&v, RGB(255, 255, 255), RGB(76, 175, 80), 255);
  RECT translucent{390, 86, 500, 124};
  surface.DrawFilledRect(&translucent, RGB(183, 28, 28), RGB(239, 83, 80), 128);
}

void DrawPictures(CGUIEXDC& surface, CGUIEXImageData& image, CGUIEXGIF& gif) {
  Label(surface, "picture, grey, colour key, stretched, GIF frames 0 and 1, pie composite", 10, 132);
  surface.DrawImage(&image, 10, 150, 40, 40, false);
  surface.DrawImage(&image, 60, 150, 40, 40, true);
  // The key stays set on the surface until it is switched off below, so it applies to the next two
  // pictures.
  surface.SetColorKey(true, RGB(255, 0, 255));
  surface.DrawImage(&image, 110, 150, 40, 40, false);
  // The source rectangle 5, 5, 30, 30 is exactly the coloured inside of the record, here stretched
  // to 80 × 40.
  surface.DrawImage(&image, 160, 150, 80, 40, false, 5, 5, 30, 30);
  surface.SetColorKey(false, 0);
  surface.DrawGIFFrame(&gif, 250, 150, 40, 40, true);
  surface.DrawGIFFrame(&gif, 300, 150, 40, 40, true);
  CGUIEXImageData none(nullptr, 0);
  surface.DrawImagePie(&image, &none, -90.0, 120.0, 360, 150, 40, 40);
}

void DrawTexts(CGUIEXDC& surface) {
  Label(surface, "text: aligned in rectangles, at a point, in cells", 10, 204);
  const RECT boxes[] = {{10, 222, 170, 262}, {180, 222, 340, 262}, {350, 222, 510, 262}};
  const int aligns[] = {GUIEX_ALIGN_LEFT | GUIEX_ALIGN_TOP, 0, GUIEX_ALIGN_RIGHT | GUIEX_ALIGN_BOTTOM};
  surface.SetFont("Arial", 11);
  surface.SetBrushColor(RGB(0, 0, 0));
  for (int i = 0; i < 3; ++i) {
    surface.DrawRect(&boxes[i], RGB(200, 200, 200), 1);
    surface.DrawText("Tavolex kit", &boxes[i], aligns[i], true);
  }
  surface.SetDefaultFont();
  surface.SetBrushColor(RGB(183, 28, 28));
  std::string chinese = platform::Utf8ToAnsi("绘图表面：中文文字");
  surface.DrawTextAt(chinese.c_str(), 10, 272);
  RECT wrap{250, 270, 510, 320};
  surface.SetBrushColor(RGB(13, 71, 161));
  surface.DrawText(platform::Utf8ToAnsi("自动换行的文字 wraps inside its rectangle when it is too long").c_str(), &wrap,
                   GUIEX_ALIGN_LEFT | GUIEX_ALIGN_TOP, false);
  RECT cells{10, 330, 250, 370};
  surface.DrawRect(&cells, RGB(200, 200, 200), 1);
  surface.SetFont("Arial", 16);
  surface.SetBrushColor(RGB(0, 0, 0));
  surface.DrawTextEx("12.345", &cells, 24, 30, 0, true);
  RECT squeezed{260, 330, 510, 370};
  surface.DrawRect(&squeezed, RGB(200, 200, 200), 1);
  surface.DrawTextEx("WWWMMM", &squeezed, 10, 30, GUIEX_ALIGN_LEFT, false);
  int w = 0, h = 0;
  // No font is passed: the text is measured and drawn in the surface's current one, so a change of
  // font in between would make the box wrong. A result of 70 by 25 gives the rectangle 10, 380,
  // 80, 405.
  surface.MeasureTextEx("Measured", &w, &h);
  RECT measured{10, 380, 10 + w, 380 + h};
  surface.FillSolidRect(&measured, RGB(255, 249, 196));
  surface.DrawText("Measured", &measured, GUIEX_ALIGN_LEFT | GUIEX_ALIGN_TOP, true);
}

}  // namespace

int RunRenderKitDemo(int argc, char** argv) {
  if (argc != 1) {
    std::fprintf(stderr, "usage: tvx render-kit-demo OUT.png\n");
    return 2;
  }
  HDC desktop = GetDC(nullptr);
  CDC reference;
  // The CDC only borrows the desktop's context: Detach takes it out again at the end, so that
  // ReleaseDC gives it back and the destructor has nothing to delete.
  reference.Attach(desktop);
  int result = 0;
  {
    // The inner block ends the surface before its reference context is released.
    CGUIEXDC surface(&reference, kRenderKitDemoWidth, kRenderKitDemoHeight);
    surface.Clear(RGB(255, 255, 255));
    // The byte vectors are declared before the objects built on them and so outlive them, whether
    // or not those keep pointers into the bytes.
    std::vector<BYTE> record = SampleRecord();
    CGUIEXImageData image(record.data(), static_cast<int>(record.size()));
    std::vector<BYTE> gifBytes = SampleGif();
    CGUIEXGIF gif(gifBytes.data(), static_cast<int>(gifBytes.size()));
    DrawShapes(surface);
    DrawGradients(surface);
    DrawPictures(surface, image, gif);
    DrawTexts(surface);
    if (!platform::WriteDcPng(surface.GetDC()->GetSafeHdc(), argv[0])) {
      std::fprintf(stderr, "tvx: cannot write %s\n", argv[0]);
      result = 1;
    }
  }
  ReleaseDC(nullptr, reference.Detach());
  return result;
}
