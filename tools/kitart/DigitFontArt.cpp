// The panel's digit fonts as generated C++ arrays (controls/DigitFontGlyphs.cpp).
//
// Fonts 1 to 8 are drawn here from one stroke design, scaled to each cell size and inked
// where the anti-aliased stroke covers a pixel at least half way; font 0 is drawn by hand
// pixel by pixel; font 9 shares font 8's glyphs. Font 10 holds the printable ASCII characters of the kit's fixed face, rendered
// by the kit's glyph renderer (at twice the size, reduced to 8 x 16 cells); every other code
// of font 10 stays blank.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/MonoBits.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "tools/kitart/KitPicture.h"

namespace {

constexpr int kDrawnFonts = 9;
constexpr int kWidths[kDrawnFonts] = {8, 12, 16, 20, 24, 28, 32, 40, 64};
constexpr int kHeights[kDrawnFonts] = {16, 24, 32, 40, 48, 56, 64, 80, 128};
constexpr int kDigitGlyphs = 21;
constexpr int kCharacterGlyphs = 256;
constexpr int kCharacterWidth = 8;
constexpr int kCharacterHeight = 16;

// A glyph is strokes in a design box 10 units wide and 20 high: lines, elliptic arcs
// (centre, radii, start and sweep in degrees, clockwise from three o'clock) and dots.
enum class Stroke { Line, Arc, Dot };
struct Mark {
  Stroke kind;
  float a, b, c, d, e, f;
};
constexpr Mark L(float x1, float y1, float x2, float y2) { return {Stroke::Line, x1, y1, x2, y2, 0, 0}; }
constexpr Mark A(float cx, float cy, float rx, float ry, float start, float sweep) {
  return {Stroke::Arc, cx, cy, rx, ry, start, sweep};
}
constexpr Mark D(float cx, float cy) { return {Stroke::Dot, cx, cy, 0, 0, 0, 0}; }

// In glyph order: 0..9, A..F, '-', '.', '*', ':', '/'.
const std::vector<std::vector<Mark>>& Design() {
  static const std::vector<std::vector<Mark>> glyphs = {
      {A(5, 10, 5, 10, 0, 360)},
      {L(5, 0, 5, 20), L(2, 3, 5, 0), L(2, 20, 8, 20)},
      {A(5, 5, 5, 5, 180, 225), L(8.5f, 8.5f, 0, 20), L(0, 20, 10, 20)},
      {A(5, 5, 5, 5, 200, 250), A(5, 15, 5, 5, 270, 250)},
      {L(7, 20, 7, 0), L(7, 0, 0, 14), L(0, 14, 10, 14)},
      {L(9.5f, 0, 1, 0), L(1, 0, 0.6f, 9.5f), A(5, 14, 5, 6, 215, 285)},
      {A(5, 14, 5, 6, 0, 360), A(11, 14, 11, 14, 180, 75)},
      {L(0, 0, 10, 0), L(10, 0, 3, 20)},
      {A(5, 4.75f, 4.25f, 4.75f, 0, 360), A(5, 14.75f, 5, 5.25f, 0, 360)},
      {A(5, 6, 5, 6, 0, 360), A(-1, 6, 11, 14, 0, 75)},
      {L(0, 20, 5, 0), L(5, 0, 10, 20), L(1.9f, 12.5f, 8.1f, 12.5f)},
      {L(0, 0, 0, 20), L(0, 0, 6, 0), A(6, 4.75f, 3.5f, 4.75f, 270, 180), L(0, 9.5f, 6.5f, 9.5f), L(0, 20, 6.5f, 20),
       A(6.5f, 14.75f, 3.5f, 5.25f, 270, 180)},
      {A(5, 10, 5, 10, 40, 280)},
      {L(0, 0, 0, 20), L(0, 0, 4, 0), L(0, 20, 4, 20), A(4, 10, 6, 10, 270, 180)},
      {L(0, 0, 0, 20), L(0, 0, 10, 0), L(0, 10, 8, 10), L(0, 20, 10, 20)},
      {L(0, 0, 0, 20), L(0, 0, 10, 0), L(0, 10, 8, 10)},
      {L(1, 11, 9, 11)},
      {D(1.5f, 19)},
      {L(5, 5, 5, 15), L(1, 7.5f, 9, 12.5f), L(1, 12.5f, 9, 7.5f)},
      {D(5, 6), D(5, 15)},
      {L(9, 0, 1, 20)},
  };
  return glyphs;
}

// The design box inside a cell: room on every side for the gap between characters and
// for half a stroke.
struct Frame {
  float left, top, scaleX, scaleY, stroke;
  float X(float x) const { return left + x * scaleX; }
  float Y(float y) const { return top + y * scaleY; }
};

Frame FrameOf(int width, int height) {
  const float stroke = std::max(1.5f, width * 0.14f);
  const float marginX = width * 0.12f + stroke / 2, marginY = height * 0.12f + stroke / 2;
  return {marginX, marginY, (width - 2 * marginX) / 10, (height - 2 * marginY) / 20, stroke};
}

void DrawMark(CKitCanvas& canvas, const Frame& frame, const Mark& mark) {
  const Gdiplus::ARGB ink = kit_colour::Rgb(0, 0, 0);
  switch (mark.kind) {
    case Stroke::Line: canvas.Line(frame.X(mark.a), frame.Y(mark.b), frame.X(mark.c), frame.Y(mark.d), ink, frame.stroke); return;
    case Stroke::Arc: {
      const Gdiplus::RectF box(frame.X(mark.a - mark.c), frame.Y(mark.b - mark.d), 2 * mark.c * frame.scaleX,
                               2 * mark.d * frame.scaleY);
      canvas.Arc(box, mark.e, mark.f, ink, frame.stroke);
      return;
    }
    case Stroke::Dot: {
      // A dot a little wider than the stroke, so that it still reads at the smallest size.
      const float r = frame.stroke * 0.9f;
      canvas.Circle(Gdiplus::RectF(frame.X(mark.a) - r, frame.Y(mark.b) - r, 2 * r, 2 * r), Flat(ink), 0, 0);
      return;
    }
  }
}

// Rows top to bottom, each from its own byte, most significant bit first.
std::vector<BYTE> InkedBits(CKitCanvas& canvas) {
  const int rowBytes = COM_GUI_EX::MonoRowBytes(canvas.Width());
  std::vector<BYTE> bits(static_cast<std::size_t>(rowBytes * canvas.Height()), 0);
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < canvas.Width(); ++x) {
      Gdiplus::Color colour;
      canvas.Bitmap().GetPixel(x, y, &colour);
      if (colour.GetA() >= 128) bits[static_cast<std::size_t>(y * rowBytes + x / 8)] |= static_cast<BYTE>(0x80 >> (x % 8));
    }
  return bits;
}

std::vector<BYTE> DrawnFont(int width, int height) {
  std::vector<BYTE> glyphs;
  const Frame frame = FrameOf(width, height);
  for (const std::vector<Mark>& design : Design()) {
    CKitCanvas canvas(width, height);
    for (const Mark& mark : design) DrawMark(canvas, frame, mark);
    const std::vector<BYTE> bits = InkedBits(canvas);
    glyphs.insert(glyphs.end(), bits.begin(), bits.end());
  }
  return glyphs;
}

// The smallest font is drawn by hand: at 8 x 16 a scaled stroke cannot stay even. Each
// glyph is its rows 2 to 13; the rows above and below stay blank.
constexpr int kHandDrawnTop = 2;
constexpr int kHandDrawnRows = 12;
const char* const kSmallGlyphs[][kHandDrawnRows] = {
      {"..####..", ".##..##.", ".##..##.", ".##..##.", ".##..##.", ".##..##.", ".##..##.", ".##..##.", ".##..##.", ".##..##.", ".##..##.", "..####.."},  // '0'
      {"...##...", "..###...", ".####...", "...##...", "...##...", "...##...", "...##...", "...##...", "...##...", "...##...", "...##...", ".######."},  // '1'
      {"..####..", ".##..##.", ".##..##.", ".....##.", ".....##.", "....##..", "...##...", "..##....", ".##.....", ".##.....", ".##.....", ".######."},  // '2'
      {"..####..", ".##..##.", ".....##.", ".....##.", ".....##.", "...###..", ".....##.", ".....##.", ".....##.", ".....##.", ".##..##.", "..####.."},  // '3'
      {"....##..", "...###..", "...###..", "..####..", "..#.##..", ".##.##..", ".#..##..", ".######.", "....##..", "....##..", "....##..", "....##.."},  // '4'
      {".######.", ".##.....", ".##.....", ".##.....", ".#####..", ".##..##.", ".....##.", ".....##.", ".....##.", ".....##.", ".##..##.", "..####.."},  // '5'
      {"...###..", "..##....", ".##.....", ".##.....", ".#####..", ".##..##.", ".##..##.", ".##..##.", ".##..##.", ".##..##.", ".##..##.", "..####.."},  // '6'
      {".######.", ".....##.", ".....##.", "....##..", "....##..", "...##...", "...##...", "...##...", "..##....", "..##....", "..##....", "..##...."},  // '7'
      {"..####..", ".##..##.", ".##..##.", ".##..##.", ".##..##.", "..####..", ".##..##.", ".##..##.", ".##..##.", ".##..##.", ".##..##.", "..####.."},  // '8'
      {"..####..", ".##..##.", ".##..##.", ".##..##.", ".##..##.", ".##..##.", "..#####.", ".....##.", ".....##.", ".....##.", "....##..", "..###..."},  // '9'
      {"...##...", "..####..", ".##..##.", ".##..##.", ".##..##.", ".##..##.", ".######.", ".##..##.", ".##..##.", ".##..##.", ".##..##.", ".##..##."},  // 'A'
      {".#####..", ".##..##.", ".##..##.", ".##..##.", ".##..##.", ".#####..", ".##..##.", ".##..##.", ".##..##.", ".##..##.", ".##..##.", ".#####.."},  // 'B'
      {"..####..", ".##..##.", ".##.....", ".##.....", ".##.....", ".##.....", ".##.....", ".##.....", ".##.....", ".##.....", ".##..##.", "..####.."},  // 'C'
      {".####...", ".##.##..", ".##..##.", ".##..##.", ".##..##.", ".##..##.", ".##..##.", ".##..##.", ".##..##.", ".##..##.", ".##.##..", ".####..."},  // 'D'
      {".######.", ".##.....", ".##.....", ".##.....", ".##.....", ".#####..", ".##.....", ".##.....", ".##.....", ".##.....", ".##.....", ".######."},  // 'E'
      {".######.", ".##.....", ".##.....", ".##.....", ".##.....", ".#####..", ".##.....", ".##.....", ".##.....", ".##.....", ".##.....", ".##....."},  // 'F'
      {"........", "........", "........", "........", "........", ".######.", "........", "........", "........", "........", "........", "........"},  // '-'
      {"........", "........", "........", "........", "........", "........", "........", "........", "........", "........", ".##.....", ".##....."},  // '.'
      {"........", "........", "........", "...##...", ".#.##.#.", "..####..", "..####..", ".#.##.#.", "...##...", "........", "........", "........"},  // '*'
      {"........", "........", "........", "...##...", "...##...", "........", "........", "........", "........", "...##...", "...##...", "........"},  // ':'
      {"......##", "......##", ".....##.", ".....##.", "....##..", "....##..", "...##...", "...##...", "..##....", "..##....", ".##.....", ".##....."},  // '/'
};

std::vector<BYTE> HandDrawnFont() {
  std::vector<BYTE> glyphs;
  for (const auto& rows : kSmallGlyphs) {
    std::vector<BYTE> bits(16, 0);
    for (int row = 0; row < kHandDrawnRows; ++row)
      for (int x = 0; x < 8; ++x)
        if (rows[row][x] == '#') bits[static_cast<std::size_t>(kHandDrawnTop + row)] |= static_cast<BYTE>(0x80 >> x);
    glyphs.insert(glyphs.end(), bits.begin(), bits.end());
  }
  return glyphs;
}

// The renderer inks every pixel the anti-aliased text touches, which at 8 x 16 runs strokes
// together: the characters are rendered at twice the size and a pixel is inked where at
// least half of its four is.
constexpr int kCharacterScale = 2;

bool InkedAt(const BYTE* glyph, int rowBytes, int x, int y) { return (glyph[y * rowBytes + x / 8] >> (7 - x % 8)) & 1; }

std::vector<BYTE> CharacterFont() {
  const int rowBytes = COM_GUI_EX::MonoRowBytes(kCharacterWidth);
  const int glyphBytes = kCharacterHeight * rowBytes;
  const int largeWidth = kCharacterWidth * kCharacterScale, largeHeight = kCharacterHeight * kCharacterScale;
  const int largeRowBytes = COM_GUI_EX::MonoRowBytes(largeWidth);
  const int largeGlyphBytes = largeHeight * largeRowBytes;
  std::vector<BYTE> glyphs(static_cast<std::size_t>(kCharacterGlyphs * glyphBytes), 0);
  std::string printable;
  for (int code = 0x20; code < 0x7F; ++code) printable.push_back(static_cast<char>(code));
  CDC desktop;
  desktop.Attach(::GetDC(nullptr));
  {
    COM_GUI_EX::CGUIEXDC surface(&desktop, largeWidth, largeHeight);
    surface.SetFontF("Courier New", 19.5f, 0);
    surface.SetBrushColor(RGB(0, 0, 0));
    BYTE* data = nullptr;
    int size = 0;
    if (surface.RenderGlyphs(printable.c_str(), largeWidth, largeHeight, &data, &size, false) &&
        size == largeGlyphBytes * static_cast<int>(printable.size())) {
      for (std::size_t i = 0; i < printable.size(); ++i) {
        const BYTE* large = data + i * static_cast<std::size_t>(largeGlyphBytes);
        BYTE* glyph = glyphs.data() + (0x20 + i) * static_cast<std::size_t>(glyphBytes);
        for (int y = 0; y < kCharacterHeight; ++y)
          for (int x = 0; x < kCharacterWidth; ++x) {
            int inked = 0;
            for (int dy = 0; dy < kCharacterScale; ++dy)
              for (int dx = 0; dx < kCharacterScale; ++dx)
                inked += InkedAt(large, largeRowBytes, x * kCharacterScale + dx, y * kCharacterScale + dy);
            if (inked * 4 >= 3 * kCharacterScale * kCharacterScale)
              glyph[y * rowBytes + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
          }
      }
    }
    delete[] data;
  }
  ::ReleaseDC(nullptr, desktop.Detach());
  return glyphs;
}

void AppendArray(std::string& out, const char* name, const std::vector<BYTE>& bytes, int glyphBytes) {
  out += "extern const BYTE ";
  out += name;
  out += "[];\nconst BYTE ";
  out += name;
  out += "[] = {\n";
  char hex[24];
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i % static_cast<std::size_t>(glyphBytes) == 0) {
      std::snprintf(hex, sizeof hex, "%zu", i / static_cast<std::size_t>(glyphBytes));
      out += "    // glyph ";
      out += hex;
      out += "\n";
    }
    if (i % 16 == 0) out += "    ";
    std::snprintf(hex, sizeof hex, "0x%02X,", bytes[i]);
    out += hex;
    out += (i % 16 == 15 || i + 1 == bytes.size() || (i + 1) % static_cast<std::size_t>(glyphBytes) == 0) ? "\n" : " ";
  }
  out += "};\n\n";
}

}  // namespace

std::vector<BYTE> DigitFontSource() {
  std::string out =
      "// Generated by tools/kitart (kitart --write remakes it; kitart --check compares). Do not edit.\n"
      "// The panel's digit fonts: fonts 0 to 8 in glyph order 0..9, A..F, '-', '.', '*', ':', '/';\n"
      "// font 10 by 8-bit character code. Rows top to bottom, most significant bit first.\n"
      "#include \"controls/DigitFontGlyphs.h\"\n\n";
  char name[40];
  for (int font = 0; font < kDrawnFonts; ++font) {
    std::snprintf(name, sizeof name, "kDigitFont%dGlyphs", font);
    const std::vector<BYTE> glyphs = font == 0 ? HandDrawnFont() : DrawnFont(kWidths[font], kHeights[font]);
    AppendArray(out, name, glyphs, static_cast<int>(glyphs.size()) / kDigitGlyphs);
  }
  AppendArray(out, "kDigitFont10Glyphs", CharacterFont(), kCharacterHeight * COM_GUI_EX::MonoRowBytes(kCharacterWidth));
  return std::vector<BYTE>(out.begin(), out.end());
}
