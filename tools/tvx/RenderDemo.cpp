/*
 * Paints one 500 x 460 bitmap with samples of shapes, brushes, pictures and text and saves it as a
 * PNG. RunRenderDemo clears the canvas and calls the section painters from top to bottom with
 * fixed offsets, sharing one sample picture between the brush and picture sections. The painters
 * also share the state of one Graphics: a transform is reset after use, but smoothing,
 * interpolation and text hints stay set for whatever is drawn next. The order of the sections
 * therefore matters as well as their offsets.
 */
#include "tools/tvx/RenderDemo.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/Gdiplus.h"
#include "platform/win/CodePage.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/HGlobalStream.h"

namespace {

using namespace Gdiplus;

// A small picture: a magenta background (the colour key) around a four-colour square.
std::unique_ptr<Bitmap> SamplePicture() {
  auto picture = std::make_unique<Bitmap>(40, 40, PixelFormat32bppARGB);
  // In the order top left, top right, bottom left, bottom right, as the index below expects.
  const ARGB quarters[] = {0xFFE53935, 0xFF43A047, 0xFF1E88E5, 0xFFFDD835};
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      // Leaves a border of 6 pixels around a 28 x 28 square, which the split at 20 divides into
      // quarters of 14 x 14. Pixel (25, 10) gives 0 * 2 + 1, the second colour.
      bool inside = x >= 6 && x < 34 && y >= 6 && y < 34;
      picture->SetPixel(x, y, Color(inside ? quarters[(y >= 20) * 2 + (x >= 20)] : 0xFFFF00FF));
    }
  return picture;
}

// The picture through an encoder and back, as a file would bring it.
std::unique_ptr<Bitmap> ThroughCodec(Bitmap& picture, const CLSID& encoder) {
  IStream* stream = nullptr;
  // TRUE makes the stream own its memory, which is freed with the last reference.
  CreateStreamOnHGlobal(nullptr, TRUE, &stream);
  picture.Save(stream, &encoder);
  LARGE_INTEGER start{};
  // Saving leaves the position behind the written data, so without going back the decoder would
  // start reading at the end.
  stream->Seek(start, STREAM_SEEK_SET, nullptr);
  std::unique_ptr<Bitmap> decoded(Bitmap::FromStream(stream));
  stream->Release();
  return decoded;
}

// The typographic format adds no side padding, so the text begins close to x. The length -1 means
// that the text ends at its null character.
void Label(Graphics& g, const WCHAR* text, REAL x, REAL y) {
  Font font(u"Arial", 11, FontStyleRegular, UnitPixel);
  SolidBrush brush(Color(0xFF404040));
  g.DrawString(text, -1, &font, PointF(x, y), StringFormat::GenericTypographic(), &brush);
}

// Coordinates are relative to top, so the two calls give the same shapes one above the other for
// comparison. The shapes reach down to about top + 58, which fits the step of 66 between the
// calls.
void DrawShapes(Graphics& g, INT top, bool smooth) {
  g.SetSmoothingMode(smooth ? SmoothingModeAntiAlias : SmoothingModeNone);
  Label(g, smooth ? u"anti-aliased" : u"aliased", 10, static_cast<REAL>(top));
  Pen outline(Color(0xFF202020), 1);
  Pen wide(Color(0xC01565C0), 4);
  SolidBrush fill(Color(0xFF90CAF9));
  SolidBrush translucent(Color(0x50FF5722));
  g.FillRectangle(&fill, 10, top + 16, 50, 36);
  g.DrawRectangle(&outline, 10, top + 16, 50, 36);
  g.FillEllipse(&fill, 72, top + 16, 50, 36);
  g.DrawEllipse(&wide, 72, top + 16, 50, 36);
  // The points follow the strokes of a five-pointed star, so the outline crosses itself. With the
  // alternate fill mode the middle, enclosed twice, stays empty; a winding fill would cover it.
  const Point star[] = {Point(160, top + 14), Point(172, top + 50), Point(140, top + 28), Point(180, top + 28), Point(148, top + 50)};
  g.FillPolygon(&fill, star, 5, FillModeAlternate);
  g.DrawPolygon(&outline, star, 5);
  g.FillPie(&translucent, 192, top + 14, 44, 44, -30.0f, 240.0f);
  g.DrawArc(&wide, 246, top + 16, 40, 40, 180.0f, 200.0f);
  const DashStyle dashes[] = {DashStyleSolid, DashStyleDash, DashStyleDot, DashStyleDashDot, DashStyleDashDotDot};
  for (int i = 0; i < 5; ++i) {
    Pen pen(Color(0xFF6A1B9A), 2);
    pen.SetDashStyle(dashes[i]);
    g.DrawLine(&pen, 300, top + 18 + i * 8, 390, top + 18 + i * 8);
  }
  // A button with rounded upper corners of radius 10 and square lower ones. A path joins the end
  // of one piece to the start of the next, so the bottom edge from (460, top + 52) to (400, top +
  // 52) appears without a call of its own.
  GraphicsPath path;
  path.AddArc(400, top + 16, 20, 20, 180.0f, 90.0f);
  path.AddLine(410, top + 16, 450, top + 16);
  path.AddArc(440, top + 16, 20, 20, 270.0f, 90.0f);
  path.AddLine(460, top + 26, 460, top + 52);
  path.AddLine(400, top + 52, 400, top + 26);
  path.CloseFigure();
  SolidBrush bevel(Color(0x50FFFFFF));
  SolidBrush button(Color(0xFF2E7D32));
  // Painted from back to front: the translucent bevel has to lie over the button, and the outline
  // comes last so that neither covers it.
  g.FillPath(&button, &path);
  g.FillRectangle(&bevel, 402, top + 18, 56, 12);
  g.DrawPath(&outline, &path);
}

void DrawBrushes(Graphics& g, REAL top, Bitmap& picture) {
  g.SetSmoothingMode(SmoothingModeAntiAlias);
  Label(g, u"gradients, path gradient, textures (tile, flip, clamp)", 10, top);
  // The gradient rectangle is one pixel larger on each side than the area filled: 9 to 111 against
  // 10 to 110. A linear gradient repeats outside its rectangle, so an exact fit could show the
  // opposite end colour along an edge.
  LinearGradientBrush horizontal(Rect(9, static_cast<INT>(top) + 16, 102, 40), Color(0xFF0D47A1), Color(0xFFBBDEFB),
                                 LinearGradientModeHorizontal);
  g.FillRectangle(&horizontal, 10, static_cast<INT>(top) + 16, 100, 40);
  LinearGradientBrush vertical(Rect(119, static_cast<INT>(top) + 15, 60, 42), Color(0xFFFFFFFF), Color(0xFF9E9E9E),
                               LinearGradientModeVertical);
  g.FillRectangle(&vertical, 120, static_cast<INT>(top) + 16, 60, 40);
  const PointF triangle[] = {PointF(190, top + 56), PointF(230, top + 16), PointF(270, top + 56)};
  PathGradientBrush path(triangle, 3);
  const Color surround[] = {Color(Color::White), Color(Color::Black), Color(0xFFE53935)};
  // The count is passed by pointer because the call also writes back how many colours it used.
  // There is one colour for each corner of the triangle.
  INT count = 3;
  path.SetSurroundColors(surround, &count);
  path.SetCenterColor(Color(0xFFB0706D));
  g.FillPolygon(&path, triangle, 3);
  const WrapMode modes[] = {WrapModeTile, WrapModeTileFlipXY, WrapModeClamp};
  // Textures are anchored at the world origin: move the origin to each sample's corner.
  for (int i = 0; i < 3; ++i) {
    // The 60 x 60 area is larger than the 40 x 40 picture, so the modes differ in the remaining 20
    // pixels: repeated, mirrored, or left unpainted with clamp.
    TextureBrush texture(&picture, modes[i]);
    g.TranslateTransform(static_cast<REAL>(280 + i * 70), top + 16);
    g.FillRectangle(&texture, 0, 0, 60, 60);
    g.ResetTransform();
  }
}

void DrawPictures(Graphics& g, REAL top, Bitmap& picture) {
  g.SetSmoothingMode(SmoothingModeNone);
  Label(g, u"picture, colour key, grey matrix, scaled, decoded PNG / JPEG / GIF", 10, top);
  const INT y = static_cast<INT>(top) + 16;
  g.DrawImage(&picture, 10, y);
  ImageAttributes key;
  // Both ends are included and the channels are tested separately: red and blue from F0 to FF,
  // green from 00 to 10. The magenta border falls inside, while the four square colours fall
  // outside and stay visible.
  key.SetColorKey(Color(0xFFF000F0), Color(0xFFFF10FF));
  g.DrawImage(&picture, Rect(60, y, 40, 40), 0, 0, 40, 40, UnitPixel, &key);
  // Rows are input channels and columns are outputs, so red, green and blue each get the same
  // weighted sum. For 0xFFE53935 that is 0.299 * 229 + 0.587 * 57 + 0.114 * 53, about 108. The
  // weights add up to 1, so white stays white, and alpha passes through.
  ColorMatrix grey = {{{0.299f, 0.299f, 0.299f, 0, 0},
                       {0.587f, 0.587f, 0.587f, 0, 0},
                       {0.114f, 0.114f, 0.114f, 0, 0},
                       {0, 0, 0, 1, 0},
                       {0, 0, 0, 0, 1}}};
  ImageAttributes greyed;
  greyed.SetColorMatrix(&grey);
  // Matters for the enlarged copy: the filter reads past the picture's edge, and mirrored pixels
  // there keep the border from blending with something else.
  greyed.SetWrapMode(WrapModeTileFlipXY, Color(Color::Black));
  g.DrawImage(&picture, Rect(110, y, 40, 40), 0, 0, 40, 40, UnitPixel, &greyed);
  g.SetInterpolationMode(InterpolationModeHighQualityBicubic);
  g.DrawImage(&picture, Rect(160, y, 60, 60), 0, 0, 40, 40, UnitPixel, &greyed);
  const CLSID encoders[] = {EncoderClsidPNG, EncoderClsidJPEG, EncoderClsidGIF};
  for (int i = 0; i < 3; ++i) {
    auto decoded = ThroughCodec(picture, encoders[i]);
    // A picture that did not decode leaves a gap in the row and does not fail the run.
    if (decoded->GetLastStatus() == Ok) g.DrawImage(decoded.get(), 240 + i * 50, y);
  }
}

void DrawText(Graphics& g, REAL top) {
  g.SetTextRenderingHint(TextRenderingHintAntiAliasGridFit);
  Font english(u"Tahoma", 12, FontStyleBold, UnitPoint);
  Font chinese(u"宋体", 16, FontStyleRegular, UnitPixel);
  SolidBrush ink{Color(Color::Black)};
  Pen box(Color(0xFF90A4AE), 1);
  // A copy, so that the flags and alignments set below do not change the shared generic format,
  // which other calls here use unmodified.
  StringFormat centred(StringFormat::GenericTypographic());
  centred.SetFormatFlags(StringFormatFlagsNoClip | StringFormatFlagsNoWrap);
  centred.SetAlignment(StringAlignmentCenter);
  centred.SetLineAlignment(StringAlignmentCenter);
  const RectF left(10, top, 220, 40), right(250, top, 220, 40);
  g.DrawRectangle(&box, left);
  g.DrawRectangle(&box, right);
  g.DrawString(u"Motor speed 1500 rpm", -1, &english, left, &centred, &ink);
  g.DrawString(u"电机转速 1500 转/分", -1, &chinese, right, &centred, &ink);
  RectF measured;
  // Measured with the same text, font, layout box and format as the drawing above; otherwise the
  // red frame would not show the extent of that text.
  g.MeasureString(u"Motor speed 1500 rpm", -1, &english, left, &centred, &measured);
  Pen fit(Color(0xFFE53935), 1);
  g.DrawRectangle(&fit, measured);
  StringFormat wrapped(StringFormat::GenericDefault());
  g.DrawString(u"Wrapped text in the default format: lines break between words inside the box.", -1, &english,
               RectF(10, top + 50, 220, 80), &wrapped, &ink);
  g.DrawRectangle(&box, RectF(10, top + 50, 220, 80));
  g.SetTextRenderingHint(TextRenderingHintSingleBitPerPixelGridFit);
  g.DrawString(u"One-bit glyphs 一位字形", -1, &chinese, PointF(250, top + 60), StringFormat::GenericTypographic(), &ink);
  // The move has to come before the scaling: x then lands at 250 + 0.7 * x, so 100 becomes 320. In
  // the other order the offset would shrink as well, to 175.
  g.TranslateTransform(250, top + 84);
  g.ScaleTransform(0.7f, 1.0f);
  g.SetTextRenderingHint(TextRenderingHintAntiAliasGridFit);
  g.DrawString(u"Squeezed to 70 % width", -1, &english, PointF(0, 0), StringFormat::GenericTypographic(), &ink);
  g.ResetTransform();
}

}  // namespace

// The arguments start after the command name, so argv[0] is the output path. Returns 0 when
// written, 1 when saving failed and 2 for wrong usage.
int RunRenderDemo(int argc, char** argv) {
  if (argc != 1) {
    std::fprintf(stderr, "usage: tvx render-demo OUT.png\n");
    return 2;
  }
  Bitmap canvas(500, 460, PixelFormat24bppRGB);
  Graphics g(&canvas);
  g.Clear(Color(Color::White));
  auto picture = SamplePicture();
  DrawShapes(g, 6, false);
  DrawShapes(g, 72, true);
  DrawBrushes(g, 138, *picture);
  DrawPictures(g, 226, *picture);
  // Comes after DrawPictures, whose switched-off smoothing still applies to the frames around the
  // texts. Its lowest box ends at 320 + 130 = 450, just inside the canvas.
  DrawText(g, 320);
  std::u16string path = platform::AnsiToWide(platform::AnsiPathFromNative(argv[0]));
  if (canvas.Save(path.c_str(), &EncoderClsidPNG) != Ok) {
    std::fprintf(stderr, "tvx: cannot write %s\n", argv[0]);
    return 1;
  }
  return 0;
}
