// The surface's text: drawing in the typographic format, aligned text, text in fixed cells
// and measuring.
#include <algorithm>
#include <cstring>
#include <memory>

#include "foundation/common/A2W.h"
#include "foundation/gui/GUIEXDC.h"
#include "platform/gdi/Gdiplus.h"

using namespace Gdiplus;

namespace COM_GUI_EX {

namespace {

// The left flag is tested first and wins if both are set; with neither flag the text is centred.
StringAlignment HorizontalAlignment(int align) {
  if (align & GUIEX_ALIGN_LEFT) return StringAlignmentNear;
  if (align & GUIEX_ALIGN_RIGHT) return StringAlignmentFar;
  return StringAlignmentCenter;
}

// The same order vertically: top wins over bottom, and neither means centred.
StringAlignment VerticalAlignment(int align) {
  if (align & GUIEX_ALIGN_TOP) return StringAlignmentNear;
  if (align & GUIEX_ALIGN_BOTTOM) return StringAlignmentFar;
  return StringAlignmentCenter;
}

// The generic typographic format with its flags replaced.
std::unique_ptr<StringFormat> TypographicFormat(INT flags) {
  // GenericTypographic returns an object shared by the whole process, so it is cloned before its
  // flags change. SetFormatFlags replaces the flags, so the typographic defaults are dropped
  // unless the caller passes them.
  std::unique_ptr<StringFormat> format(StringFormat::GenericTypographic()->Clone());
  format->SetFormatFlags(flags);
  return format;
}

RectF ToRectF(const RECT& r) {
  return RectF(static_cast<REAL>(r.left), static_cast<REAL>(r.top), static_cast<REAL>(r.right - r.left),
               static_cast<REAL>(r.bottom - r.top));
}

// One inspector serves every surface. Being a local static, it is made on first use, whatever the
// order in which other statics are built.
TextCutInspector& Inspector() {
  static TextCutInspector inspector;
  return inspector;
}

}  // namespace

TextCutInspector SetTextCutInspector(TextCutInspector inspector) {
  // The old inspector is handed back so that the caller can put it back later.
  TextCutInspector previous = std::move(Inspector());
  Inspector() = std::move(inspector);
  return previous;
}

void CGUIEXDC::InspectTextFit(LPCWSTR text, const RECT& r, int align, bool noWrap) {
  // Without an inspector the method ends here, so ordinary drawing doesn't pay for the measuring
  // below.
  if (!Inspector() || !text || !*text) return;
  tagTextCut cut{text, 0, 0, r.right - r.left, r.bottom - r.top};
  Graphics graphics(Hdc());
  std::unique_ptr<StringFormat> line = TypographicFormat(StringFormatFlagsNoWrap);
  // The widest line (or, wrapped, the widest word): what the rectangle must hold across.
  const std::u16string all(text);
  // Unwrapped text ends a piece only at a line feed, wrapped text at spaces too. "Set up pump" is
  // measured whole in the first case, and as "Set", "up" and "pump" in the second.
  const std::u16string breaks = noWrap ? u"\n" : u" \n";
  // start may equal the length, for empty text after a final break. Then end is the length too,
  // nothing is measured, and start moves past the length, which ends the loop.
  for (std::size_t start = 0; start <= all.size();) {
    std::size_t end = all.find_first_of(breaks, start);
    if (end == std::u16string::npos) end = all.size();
    // Wrapped Chinese breaks between any two characters: no word of it is too wide.
    const bool breaksAnywhere = !noWrap && std::any_of(all.begin() + start, all.begin() + end, [](char16_t c) { return c >= 0x2E80; });
    // Two breaks in a row leave an empty piece, which is skipped.
    if (end > start && !breaksAnywhere) {
      RectF box;
      graphics.MeasureString(all.c_str() + start, static_cast<INT>(end - start), TextFont(), PointF(0, 0), line.get(), &box);
      cut.neededWidth = std::max(cut.neededWidth, static_cast<int>(box.Width + 0.5f));
    }
    start = end + 1;
  }
  RectF lines, oneLine;
  // The whole text is now laid out as it will be drawn, to learn its height.
  std::unique_ptr<StringFormat> wrapped = TypographicFormat(noWrap ? StringFormatFlagsNoWrap : 0);
  // The layout is 100000 high so that no line is left out of the measure. The width is held to at
  // least 1, so an empty or inverted rectangle doesn't pass a zero or negative width.
  graphics.MeasureString(text, -1, TextFont(), RectF(0, 0, static_cast<REAL>(std::max(cut.roomWidth, 1)), 100000.0f),
                         wrapped.get(), &lines);
  // The height without wrapping is the yardstick that tells whether wrapping added lines.
  graphics.MeasureString(text, -1, TextFont(), PointF(0, 0), line.get(), &oneLine);
  cut.neededHeight = static_cast<int>(lines.Height + 0.5f);
  // A single line a little taller than its box overflows it evenly, uncut; lines that wrap
  // past the box's bottom are lost. A pixel of slack: the typographic measure rounds.
  const bool tooWide = cut.neededWidth > cut.roomWidth + 1;
  // Both conditions must hold. In a box 40 high, lines of 60 against a single line of 20 are too
  // tall, while a single line of 20 in a box of 16 is not, because nothing wrapped.
  const bool tooTall = lines.Height > oneLine.Height + 1 && cut.neededHeight > cut.roomHeight + 1;
  cut.cut = tooWide || tooTall;
  const int oneLineWidth = static_cast<int>(oneLine.Width + 0.5f);
  // Wrapped text can't be reported wider than its room, whereas unwrapped text may run out of it,
  // so only the first is capped.
  const int across = noWrap ? oneLineWidth : std::min(oneLineWidth, std::max(cut.roomWidth, 1));
  // Repeats the placing that the string format will do. With a room of 100 and text 60 across,
  // centred text starts 20 pixels in and right-aligned text 40 pixels in.
  const int left = (align & GUIEX_ALIGN_LEFT) ? r.left : (align & GUIEX_ALIGN_RIGHT) ? r.right - across : r.left + (cut.roomWidth - across) / 2;
  const int top = (align & GUIEX_ALIGN_TOP) ? r.top : (align & GUIEX_ALIGN_BOTTOM) ? r.bottom - cut.neededHeight : r.top + (cut.roomHeight - cut.neededHeight) / 2;
  cut.drawn = RECT{left, top, left + across, top + cut.neededHeight};
  // The cut structure points at the caller's text and doesn't own it, so an inspector that keeps
  // the text must copy it.
  Inspector()(cut);
}

void CGUIEXDC::InspectPlacedText(LPCWSTR text, const RECT& drawn, const RECT& room) {
  if (!Inspector() || !text || !*text) return;
  // The caller has already placed the text, so the needed size is simply the size of the drawn
  // rectangle and nothing is measured.
  tagTextCut placed{text, drawn.right - drawn.left, drawn.bottom - drawn.top, room.right - room.left, room.bottom - room.top};
  placed.drawn = drawn;
  // A pixel of slack either side, as for measured texts.
  placed.cut = drawn.left < room.left - 1LL || drawn.right > room.right + 1LL || placed.neededHeight > placed.roomHeight + 1LL;
  Inspector()(placed);
}

void CGUIEXDC::DrawTextAt(LPCSTR text, float x, float y) {
  if (!m_pDC || !text) return;
  clsA2W wide;
  wide.Convert(text);
  Graphics graphics(Hdc());
  graphics.SetTextRenderingHint(TextRenderingHintAntiAliasGridFit);
  // A length of -1 makes Gdiplus read up to the terminating zero. Only a position is given, so
  // there is no rectangle to align to and nothing is reported to the inspector.
  graphics.DrawString(wide, -1, TextFont(), PointF(x, y), m_pTextBrush.get());
}

void CGUIEXDC::DrawText(LPCSTR text, const RECT* r, int align, bool noWrap) {
  if (!text) return;
  clsA2W wide;
  wide.Convert(text);
  // The converted string lives in wide, which stays in scope for the whole call. DrawStringW
  // checks the surface and the rectangle.
  DrawStringW(wide, r, align, noWrap);
}

void CGUIEXDC::DrawTextInRect(LPCSTR text, const RECT* r, int align, bool noWrap) { DrawText(text, r, align, noWrap); }

void CGUIEXDC::DrawTextW(LPCWSTR text, const RECT* r, int align, bool noWrap) {
  if (!r) return;
  RECT copy = *r;
  DrawStringW(text, &copy, align, noWrap);
}

void CGUIEXDC::DrawStringW(LPCWSTR text, const RECT* r, int align, bool noWrap) {
  if (!m_pDC || !text || !r) return;
  InspectTextFit(text, *r, align, noWrap);
  // NoClip lets lines that don't fit run past the rectangle, instead of being cut at its edge.
  std::unique_ptr<StringFormat> format =
      TypographicFormat(StringFormatFlagsNoClip | (noWrap ? StringFormatFlagsNoWrap : 0));
  format->SetAlignment(HorizontalAlignment(align));
  format->SetLineAlignment(VerticalAlignment(align));
  Graphics graphics(Hdc());
  graphics.SetTextRenderingHint(TextRenderingHintAntiAliasGridFit);
  graphics.DrawString(text, -1, TextFont(), ToRectF(*r), format.get(), m_pTextBrush.get());
}

// The same lines as DrawText lays out (so a text that fits draws the same pixels), with the
// rectangle as the clip.
void CGUIEXDC::DrawClippedText(LPCSTR text, const RECT* r, int align) {
  if (!m_pDC || !text || !r) return;
  clsA2W wide;
  wide.Convert(text);
  InspectTextFit(wide, *r, align, false);
  std::unique_ptr<StringFormat> format = TypographicFormat(StringFormatFlagsNoClip);
  format->SetAlignment(HorizontalAlignment(align));
  format->SetLineAlignment(VerticalAlignment(align));
  Graphics graphics(Hdc());
  // The graphics object does the clipping, because the format carries NoClip to keep the layout
  // equal to DrawText's. Lines are therefore cut at the pixel, not dropped.
  graphics.SetClip(Rect(r->left, r->top, r->right - r->left, r->bottom - r->top));
  graphics.SetTextRenderingHint(TextRenderingHintAntiAliasGridFit);
  graphics.DrawString(wide, -1, TextFont(), ToRectF(*r), format.get(), m_pTextBrush.get());
}

void CGUIEXDC::DrawStringWithin(LPCWSTR text, const RECT* r, int align) {
  if (!m_pDC || !text || !r) return;
  InspectTextFit(text, *r, align, false);
  std::unique_ptr<StringFormat> format = TypographicFormat(StringFormatFlagsNoClip);
  format->SetAlignment(HorizontalAlignment(align));
  Graphics graphics(Hdc());
  // Centred, lines that overflow both edges would show the middle of the text; a single line
  // a little taller than the box stays centred, its ink inside. Text set at the top starts
  // there either way, and lines that fit the box need no second measure: every control draws
  // its texts on every compile.
  const StringAlignment vertical = VerticalAlignment(align);
  bool wrapsPast = false;
  if (vertical != StringAlignmentNear) {
    // Both arguments of max must have one type, hence LONG; the lower bound keeps an empty
    // rectangle from giving a zero or negative width.
    const REAL width = static_cast<REAL>(std::max<LONG>(r->right - r->left, 1));
    RectF lines;
    graphics.MeasureString(text, -1, TextFont(), RectF(0, 0, width, 100000.0f), format.get(), &lines);
    if (lines.Height > static_cast<REAL>(r->bottom - r->top) + 1) {
      RectF oneLine;
      std::unique_ptr<StringFormat> line = TypographicFormat(StringFormatFlagsNoWrap);
      graphics.MeasureString(text, -1, TextFont(), PointF(0, 0), line.get(), &oneLine);
      wrapsPast = lines.Height > oneLine.Height + 1;
    }
  }
  // The line alignment can be set only now, since it depends on the measuring above; the
  // horizontal alignment was already in place for it.
  format->SetLineAlignment(wrapsPast ? StringAlignmentNear : vertical);
  graphics.SetClip(Rect(r->left, r->top, r->right - r->left, r->bottom - r->top));
  graphics.SetTextRenderingHint(TextRenderingHintAntiAliasGridFit);
  graphics.DrawString(text, -1, TextFont(), ToRectF(*r), format.get(), m_pTextBrush.get());
}

void CGUIEXDC::DrawAlignedText(LPCSTR text, const RECT* r, int align) {
  if (!m_pDC || !text || !r) return;
  clsA2W wide;
  wide.Convert(text);
  // A default format, not the typographic one: its spacing and flags differ from DrawText's, so
  // the same text can land on other pixels. This path doesn't report to the inspector either.
  StringFormat format;
  format.SetAlignment(HorizontalAlignment(align));
  format.SetLineAlignment(VerticalAlignment(align));
  Graphics(Hdc()).DrawString(wide, -1, TextFont(), ToRectF(*r), &format, m_pTextBrush.get());
}

void CGUIEXDC::DrawTextEx(LPCSTR text, const RECT* r, int cellWidth, int cellHeight, int align, bool halfDot) {
  if (!m_pDC || !text || !r) return;
  clsA2W wide;
  wide.Convert(text);
  const int count = wide.GetLength();
  const int rectWidth = r->right - r->left, rectHeight = r->bottom - r->top;
  // Text not set at the top is centred by its cell: a rectangle 40 high with cells of 20 gives (40
  // - 20 - 1) / 2 = 9.
  const int dy = (align & GUIEX_ALIGN_TOP) ? 0 : (rectHeight - cellHeight - 1) / 2;
  int dx = 0;
  if (!(align & GUIEX_ALIGN_LEFT)) {
    int total = cellWidth * count;
    // A point takes half a cell when halfDot is set, so the row is shorter. "12.5" in cells of 10
    // is 40 - 5 = 35 wide; in a rectangle of 100 it starts at 32 when centred and at 64 when
    // aligned right.
    if (halfDot && std::strchr(text, '.')) total -= cellWidth >> 1;
    dx = (align & GUIEX_ALIGN_RIGHT) ? rectWidth - total - 1 : (rectWidth - total - 1) / 2;
  }
  Graphics graphics(Hdc());
  graphics.SetTextRenderingHint(TextRenderingHintAntiAliasGridFit);
  // The position is a float because half a cell may not be a whole number of pixels.
  float x = static_cast<float>(r->left + dx);
  const float top = static_cast<float>(r->top + dy);
  for (int i = 0; i < count; ++i) {
    // Each character gets its own terminated string, since cells are drawn one at a time.
    const WCHAR character[2] = {wide.GetBuffer()[i], 0};
    const float cell = (halfDot && character[0] == u'.') ? cellWidth * 0.5f : static_cast<float>(cellWidth);
    DrawCellCharacter(graphics, character, x, top, cell, cellHeight);
    x += cell;
  }
  graphics.SetTextRenderingHint(TextRenderingHintSystemDefault);
  const int left = r->left + dx, drawnTop = r->top + dy;
  // The report comes after the loop because only then is x the right edge of the last cell.
  InspectPlacedText(wide, RECT{left, drawnTop, static_cast<int>(x + 0.5f), drawnTop + cellHeight}, *r);
}

// A glyph wider than its cell is squeezed into it, never clipped.
void CGUIEXDC::DrawCellCharacter(Graphics& graphics, const WCHAR* character, float x, float top, float cellWidth,
                                 int cellHeight) {
  // Trailing spaces must count, or a cell holding a space would measure as having no width.
  std::unique_ptr<StringFormat> format = TypographicFormat(StringFormatFlagsMeasureTrailingSpaces);
  RectF box;
  graphics.MeasureString(character, 1, TextFont(), PointF(0, 0), format.get(), &box);
  const float mw = box.Width, mh = box.Height;
  // A glyph that fits keeps its natural size and is centred in the cell both ways.
  if (cellWidth >= mw) {
    RectF at(x + (cellWidth - mw) / 2, top + (cellHeight - mh) / 2, mw, mh);
    graphics.DrawString(character, 1, TextFont(), at, format.get(), m_pTextBrush.get());
    return;
  }
  // The origin moves to the middle of the cell, and the glyph is then drawn around it, so the
  // squeeze works evenly from both sides. A glyph 12 wide in a cell of 9 is scaled by 0.75; its
  // height is unchanged.
  graphics.TranslateTransform(x + cellWidth / 2, top + cellHeight / 2.0f);
  graphics.ScaleTransform(cellWidth / mw, 1.0f);
  graphics.DrawString(character, 1, TextFont(), RectF(-mw / 2, -mh / 2, mw, mh), format.get(), m_pTextBrush.get());
  // DrawTextEx uses the same graphics object for the next character, which would otherwise be
  // moved and squeezed as well. The reset clears the whole transform, so a caller can't keep one
  // of its own.
  graphics.ResetTransform();
}

void CGUIEXDC::MeasureTextEx(LPCSTR text, int* width, int* height) {
  clsA2W wide;
  // Null text is measured as empty text.
  wide.Convert(text ? text : "");
  MeasureTextW(wide, width, height);
}

void CGUIEXDC::MeasureTextW(LPCWSTR text, int* width, int* height) {
  *width = 0;
  *height = 0;
  // The results are zeroed before this check, so the caller gets defined values even without a
  // surface or text. Both pointers must be valid.
  if (!m_pDC || !text) return;
  std::unique_ptr<StringFormat> format(StringFormat::GenericTypographic()->Clone());
  // The flag is added to the typographic ones, unlike in TypographicFormat, which replaces them.
  // Spaces at the end count towards the width.
  format->SetFormatFlags(format->GetFormatFlags() | StringFormatFlagsMeasureTrailingSpaces);
  RectF box;
  Graphics(Hdc()).MeasureString(text, -1, TextFont(), PointF(0, 0), format.get(), &box);
  *width = static_cast<int>(box.Width + 0.5f);
  *height = static_cast<int>(box.Height + 0.5f);
}

}  // namespace COM_GUI_EX
