/*
 * Renders one font with the compiler's font class and draws its glyph bitmaps enlarged, 16 to a
 * row, on a surface saved as PNG. The order is fixed: the font is requested, the render threads
 * are started and waited for, and only then are the node's sizes and bitmap read. Those sizes
 * determine the dimensions of the sheet and the place of each glyph on it.
 */
#include "tools/tvx/Glyphs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "devices/compiler/CompileExASCIIFontMG.h"
#include "foundation/gui/GUIEXDC.h"
#include "platform/gdi/GdiObjects.h"

namespace {

constexpr int kGlyphsPerRow = 16;
constexpr int kDot = 4;  // screen pixels per glyph pixel
constexpr int kMargin = 8;
constexpr COLORREF kPaper = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(20, 20, 20);
constexpr COLORREF kGrid = RGB(200, 210, 230);
constexpr COLORREF kCellFrame = RGB(90, 120, 200);

struct Options {
  std::string face;
  float size = 0;
  int percent = 0;
  int full = 0;
  std::string png;
};

int GlyphsUsage() {
  std::fprintf(stderr, "usage: tvx glyphs --face FACE --size POINTS [--percent|--full] --png OUT.png\n");
  return 2;
}

// Text that is no number makes strtof return 0, which the final size test refuses. A repeated
// option replaces the earlier value.
bool Parse(int argc, char** argv, Options& options) {
  for (int i = 0; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--face") == 0 && hasValue) options.face = argv[++i];
    else if (std::strcmp(argv[i], "--size") == 0 && hasValue) options.size = std::strtof(argv[++i], nullptr);
    else if (std::strcmp(argv[i], "--png") == 0 && hasValue) options.png = argv[++i];
    else if (std::strcmp(argv[i], "--percent") == 0) options.percent = 1;
    else if (std::strcmp(argv[i], "--full") == 0) options.full = 1;
    else return false;
  }
  return !options.face.empty() && options.size > 0 && !options.png.empty() && !(options.percent && options.full);
}

// One bit per pixel, leftmost pixel in the top bit, each row padded to whole bytes. At width 12 a
// row takes (12 - 1) / 8 + 1 = 2 bytes, and x = 9 is read from byte 1 after a shift by 6. The
// indexes are not checked, so the caller keeps them within the cell.
bool InkAt(const CCompileExASCIIFontMG::CompileFontMGNode& node, int glyph, int x, int y) {
  const int rowBytes = (node.m_nGlyphWidth - 1) / 8 + 1;
  const BYTE* row = node.m_pData + glyph * node.m_wBytesPerGlyph + y * rowBytes;
  return (row[x / 8] >> (7 - x % 8)) & 1;
}

// Each glyph pixel is a 3 by 3 square on a pitch of 4, so the paper shows through as grid lines.
// Unset pixels are painted too, which makes the empty part of the cell visible.
void DrawGlyph(COM_GUI_EX::CGUIEXDC& surface, const CCompileExASCIIFontMG::CompileFontMGNode& node, int glyph,
               int left, int top) {
  const int w = node.m_nGlyphWidth, h = node.m_nGlyphHeight;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      surface.FillRect(left + x * kDot, top + y * kDot, kDot - 1, kDot - 1, InkAt(node, glyph, x, y) ? kInk : kGrid);
  const RECT frame{left - 1, top - 1, left + w * kDot, top + h * kDot};
  surface.DrawRect(&frame, kCellFrame, 1);
}

}  // namespace

int RunGlyphs(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) return GlyphsUsage();

  CCompileExASCIIFontMG fonts;
  CCompileExASCIIFontMG::CompileFontMGNode* node =
      fonts.FindOrAddFont(options.face.c_str(), options.size, !options.full, 1, options.percent);
  fonts.StartPendingThreads();
  if (!fonts.WaitForThreads()) {
    std::fprintf(stderr, "tvx glyphs: the font render did not end\n");
    return 1;
  }
  // The wait can succeed although the render did not, so the node is checked before its sizes and
  // data are used.
  if (!node || node->m_wMagic != CCompileExASCIIFontMG::kMagic || !node->m_pData) {
    std::fprintf(stderr, "tvx glyphs: the font could not be rendered\n");
    return 1;
  }

  const int count = node->m_wGlyphCount;
  const int cellWidth = node->m_nGlyphWidth * kDot + kMargin, cellHeight = node->m_nGlyphHeight * kDot + kMargin;
  // Fewer than 16 glyphs narrow the sheet. Rows round up: 95 glyphs give (95 + 15) / 16 = 6.
  const int columns = count < kGlyphsPerRow ? count : kGlyphsPerRow;
  const int rows = (count + kGlyphsPerRow - 1) / kGlyphsPerRow;
  CDC desktop;
  desktop.Attach(::GetDC(nullptr));
  bool written = false;
  {
    // A cell includes the margin after it, and the added margin lies before the first one: at
    // glyph width 8 a cell is 40 pixels and 16 columns make 648. The inner block ends the surface
    // before the screen DC it was made from is released.
    COM_GUI_EX::CGUIEXDC surface(&desktop, columns * cellWidth + kMargin, rows * cellHeight + kMargin);
    surface.Clear(kPaper);
    // Glyph 17 lands in column 1 of row 1, both counted from 0.
    for (int glyph = 0; glyph < count; ++glyph)
      DrawGlyph(surface, *node, glyph, kMargin + glyph % kGlyphsPerRow * cellWidth,
                kMargin + glyph / kGlyphsPerRow * cellHeight);
    written = surface.GetDC() && platform::WriteDcPng(surface.GetDC()->GetSafeHdc(), options.png);
  }
  ::ReleaseDC(nullptr, desktop.Detach());
  if (!written) {
    std::fprintf(stderr, "tvx glyphs: cannot write %s\n", options.png.c_str());
    return 1;
  }
  std::printf("cell %d x %d\nbytes per glyph %u\nglyphs %d\ndata length %u\n", node->m_nGlyphWidth,
              node->m_nGlyphHeight, static_cast<unsigned>(node->m_wBytesPerGlyph), count,
              static_cast<unsigned>(node->m_dwDataLength));
  return 0;
}
