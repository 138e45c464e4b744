/*
 * Checks text measuring, drawing, font enumeration and the framework classes, partly against fixed
 * pixel numbers and partly against each other. Extent() measures a string in a DC of its own,
 * FontDc keeps a font selected for a scope, and InkBox() turns drawn pixels into a rectangle to
 * compare with a measured size. ListFaces() collects faces through a callback, and Has() searches
 * the result. The fixed widths depend on which installed fonts the face names resolve to.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "GdiTestCanvas.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/FontResolver.h"
#include "platform/gdi/GdiText.h"
#include "platform/ui/DialogApi.h"
#include "platform/win/CodePage.h"
#include "platform/win/String.h"

namespace {

// GBK bytes of the Chinese faces and texts the system uses.
constexpr const char kSongTi[] = "\xCB\xCE\xCC\xE5";  // 宋体
constexpr const char kHeiTi[] = "\xBA\xDA\xCC\xE5";   // 黑体
constexpr const char kChineseText[] = "\xD6\xD0\xCE\xC4";  // 中文

// The structure starts zeroed and at most LF_FACESIZE - 1 bytes are copied, so the face name stays
// terminated even if it is cut. A negative height sets the character height, a positive one the
// cell height. The caller deletes the font.
HFONT MakeFont(const char* face, LONG height, LONG weight = FW_NORMAL, BYTE charSet = DEFAULT_CHARSET) {
  LOGFONTA font{};
  font.lfHeight = height;
  font.lfWeight = weight;
  font.lfCharSet = charSet;
  std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirectA(&font);
}

SIZE Extent(const char* face, LONG height, const char* text) {
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = MakeFont(face, height);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  // The length -1 stands for the whole null-terminated string.
  GetTextExtentPoint32A(dc, text, -1, &size);
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
  return size;
}

// A DC with a font selected, freed at the end of the scope.
class FontDc {
 public:
  // Takes over the font but only borrows the DC. The previous font is remembered because a
  // selected font must leave the DC before it is deleted.
  FontDc(HDC dc, HFONT font) : m_dc(dc), m_font(font), m_old(SelectObject(dc, font)) {}
  ~FontDc() {
    SelectObject(m_dc, m_old);
    DeleteObject(m_font);
  }

 private:
  HDC m_dc;
  HFONT m_font;
  HGDIOBJ m_old;
};

// The box of the pixels that are not white, or an empty rectangle.
RECT InkBox(const test::GdiCanvas& canvas, int width, int height) {
  // Starts inside out, so the first inked pixel sets all four sides. Right and bottom are
  // exclusive: a single pixel at (10, 5) gives {10, 5, 11, 6}. With no ink the right side stays 0,
  // which callers use as the sign of an untouched canvas.
  RECT box{width, height, 0, 0};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (GetPixel(canvas.Dc(), x, y) != RGB(255, 255, 255)) {
        box.left = std::min<LONG>(box.left, x), box.top = std::min<LONG>(box.top, y);
        box.right = std::max<LONG>(box.right, x + 1), box.bottom = std::max<LONG>(box.bottom, y + 1);
      }
  return box;
}

TEST(GdiText, ExtentsOnThePinnedFonts) {
  // The fixed-pitch rows are easy to verify by hand: 12 characters of 7 pixels make 84 for Courier
  // New, and two Chinese characters take 12 pixels each at height -12 and 16 at -16.
  struct Case {
    const char* face;
    LONG height;
    const char* text;
    SIZE expected;
  } cases[] = {
      {"Arial", -12, "Hello, World", {71, 15}},
      {"Times New Roman", -12, "Hello, World", {77, 15}},
      {"Courier New", -12, "Hello, World", {84, 15}},
      {"Arial", -16, "0123456789", {100, 19}},
      {kSongTi, -12, kChineseText, {24, 16}},
      {kHeiTi, -16, kChineseText, {32, 21}},
  };
  for (const Case& c : cases) {
    SIZE size = Extent(c.face, c.height, c.text);
    EXPECT_EQ(size.cx, c.expected.cx) << c.face << " " << c.height << " " << c.text;
    EXPECT_EQ(size.cy, c.expected.cy) << c.face << " " << c.height;
  }
}

TEST(GdiText, MissingFacesFallBackByCharacterSet) {
  SIZE arial = Extent("Arial", -12, "Fallback text");
  SIZE missing = Extent("No Such Face", -12, "Fallback text");
  // Equal widths stand for the same fallback face, since the face actually chosen is not asked
  // for.
  EXPECT_EQ(missing.cx, arial.cx);
  EXPECT_GT(Extent("No Such Face", -12, kChineseText).cx, 0);  // Chinese glyphs come from the CJK face

  HDC dc = CreateCompatibleDC(nullptr);
  SIZE gb{}, song{};
  {
    // The face is unknown, so only the character set can decide. GB2312 has to lead to the same
    // widths as the Song face selected by name below.
    FontDc selected(dc, MakeFont("No Such Face", -14, FW_NORMAL, GB2312_CHARSET));
    GetTextExtentPoint32A(dc, "abc", 3, &gb);
  }
  {
    FontDc selected(dc, MakeFont(kSongTi, -14));
    GetTextExtentPoint32A(dc, "abc", 3, &song);
  }
  EXPECT_EQ(gb.cx, song.cx);
  // Without this, the equality above would also hold if both requests had ended in Arial.
  EXPECT_NE(gb.cx, Extent("Arial", -14, "abc").cx);
  DeleteDC(dc);
}

TEST(GdiText, PositiveHeightIsTheCellHeight) {
  HDC dc = CreateCompatibleDC(nullptr);
  for (const char* face : {"Arial", kSongTi, "Courier New"}) {
    for (LONG height : {13, 20, 32}) {
      FontDc selected(dc, MakeFont(face, height));
      TEXTMETRICA tm{};
      ASSERT_TRUE(GetTextMetricsA(dc, &tm));
      EXPECT_EQ(tm.tmHeight, height) << face;
      EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
      // Internal leading is the cell height minus the character height. A value above 0 shows that
      // the glyphs were scaled down to fit the cell instead of getting the whole height.
      EXPECT_GT(tm.tmInternalLeading, 0);
    }
  }
  FontDc bold(dc, MakeFont("Arial", -12, FW_BOLD));
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  EXPECT_EQ(tm.tmWeight, FW_BOLD);
  EXPECT_GT(Extent("Arial", -12, "Bold") .cx, 0);
  DeleteDC(dc);
}

TEST(GdiText, TextOutDrawsInTheCellAndAlignment) {
  test::GdiCanvas canvas(80, 40);
  FontDc selected(canvas.Dc(), MakeFont("Arial", -16));
  SetTextColor(canvas.Dc(), RGB(255, 0, 0));
  SetBkMode(canvas.Dc(), TRANSPARENT);
  ASSERT_TRUE(TextOutA(canvas.Dc(), 10, 5, "Hi", 2));
  RECT ink = InkBox(canvas, 80, 40);
  SIZE size{};
  GetTextExtentPoint32A(canvas.Dc(), "Hi", 2, &size);
  EXPECT_GE(ink.left, 10);
  // Ink may pass the measured width by one pixel on the right, while vertically it has to stay
  // inside the cell.
  EXPECT_LE(ink.right, 10 + size.cx + 1);
  EXPECT_GE(ink.top, 5);
  EXPECT_LE(ink.bottom, 5 + size.cy);
  EXPECT_GT(canvas.Count(RGB(255, 0, 0)), 10);  // solid strokes in the text colour

  // Centred on x, baseline on y: the same glyphs, moved.
  canvas.Clear(RGB(255, 255, 255));
  TEXTMETRICA tm{};
  GetTextMetricsA(canvas.Dc(), &tm);
  SetTextAlign(canvas.Dc(), TA_CENTER | TA_BASELINE);
  TextOutA(canvas.Dc(), 40, 30, "Hi", 2);
  RECT moved = InkBox(canvas, 80, 40);
  // TA_CENTER starts the text at 40 - size.cx / 2 where it started at 10 before, so the ink has to
  // move by exactly the difference. Vertically, TA_BASELINE puts the top of the cell at 30 -
  // tmAscent instead of 5.
  EXPECT_EQ(moved.left - ink.left, 40 - size.cx / 2 - 10);
  EXPECT_EQ(moved.top - ink.top, 30 - tm.tmAscent - 5);

  // Opaque mode fills the cell with the background colour.
  canvas.Clear(RGB(255, 255, 255));
  // Alignment is state of the DC and would still be centre and baseline here, which would put the
  // cell's corner somewhere other than (0, 0).
  SetTextAlign(canvas.Dc(), TA_LEFT | TA_TOP);
  SetBkMode(canvas.Dc(), OPAQUE);
  SetBkColor(canvas.Dc(), RGB(0, 0, 0));
  TextOutA(canvas.Dc(), 0, 0, "Hi", 2);
  // The cell covers columns 0 to size.cx - 1 and rows 0 to size.cy - 1. The last row inside must
  // be background black, and the first column and row beyond must still be white.
  EXPECT_EQ(GetPixel(canvas.Dc(), 0, size.cy - 1), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(canvas.Dc(), size.cx, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(canvas.Dc(), 0, size.cy), RGB(255, 255, 255));
}

TEST(GdiText, DrawTextLaysOutAsTheFlagsSay) {
  test::GdiCanvas canvas(120, 60);
  FontDc selected(canvas.Dc(), MakeFont("Arial", -12));
  SIZE size{};
  GetTextExtentPoint32A(canvas.Dc(), "Hello, World", -1, &size);

  // Begins as an empty rectangle at (10, 10): measuring keeps the left and top and moves the right
  // and bottom out to the text's size. The return value is the text height.
  RECT calc{10, 10, 10, 10};
  EXPECT_EQ(DrawTextA(canvas.Dc(), "Hello, World", -1, &calc, DT_SINGLELINE | DT_CALCRECT), size.cy);
  EXPECT_EQ(calc.right, 10 + size.cx);
  EXPECT_EQ(calc.bottom, 10 + size.cy);
  EXPECT_EQ(InkBox(canvas, 120, 60).right, 0);  // measuring draws nothing

  RECT narrow{0, 0, 50, 60};
  // The whole line needs 71 pixels in this font, so at a width of 50 it breaks at the space into
  // two lines.
  EXPECT_EQ(DrawTextA(canvas.Dc(), "Hello, World", -1, &narrow, DT_WORDBREAK | DT_CALCRECT), 2 * size.cy);
  EXPECT_LE(narrow.right, 50);
  RECT lines{0, 0, 200, 60};
  // Both "\n" and "\r\n" end one line. Counting the pair as two breaks would give four lines
  // instead of three.
  EXPECT_EQ(DrawTextA(canvas.Dc(), "one\ntwo\r\nthree", -1, &lines, DT_CALCRECT), 3 * size.cy);

  RECT box{0, 0, 120, 41};
  int offset = DrawTextA(canvas.Dc(), "Hello, World", -1, &box, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
  // With DT_VCENTER the result is measured from the top of the rectangle to the bottom of the
  // text. For a text height of 15 that is (41 - 15) / 2 + 15 = 28.
  EXPECT_EQ(offset, (41 - size.cy) / 2 + size.cy);
  RECT ink = InkBox(canvas, 120, 60);
  EXPECT_GE(ink.left, (120 - size.cx) / 2);
  EXPECT_LE(ink.right, (120 + size.cx) / 2 + 1);

  // An ellipsis keeps the text within the rectangle; without it the text is clipped.
  canvas.Clear(RGB(255, 255, 255));
  RECT cut{0, 0, 40, 20};
  // Only measures, so the canvas is still white when the clipping check below looks at its ink.
  DrawTextA(canvas.Dc(), "Hello, World", -1, &cut, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
  EXPECT_LE(cut.right, 40);
  EXPECT_GT(cut.right, 0);
  RECT clipped{0, 0, 40, 20};
  DrawTextA(canvas.Dc(), "Hello, World", -1, &clipped, DT_SINGLELINE);
  EXPECT_LE(InkBox(canvas, 120, 60).right, 40);

  // "&&" is one ampersand; "&F" underlines F and takes no room.
  RECT prefix{0, 0, 200, 20}, plain{0, 0, 200, 20};
  // Both calls measure the visible text "File & Edit": here the prefix rules reduce the string to
  // it, and below DT_NOPREFIX takes it literally.
  DrawTextA(canvas.Dc(), "&File && Edit", -1, &prefix, DT_SINGLELINE | DT_CALCRECT);
  DrawTextA(canvas.Dc(), "File & Edit", -1, &plain, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
  EXPECT_EQ(prefix.right, plain.right);

  // WCHAR is a 16-bit char16_t here, so the literal needs the prefix u and not L.
  const WCHAR wide[] = u"Hello, World";
  RECT wideRect{0, 0, 0, 0};
  DrawTextW(canvas.Dc(), wide, -1, &wideRect, DT_SINGLELINE | DT_CALCRECT);
  EXPECT_EQ(wideRect.right, size.cx);
}

// Renders the same text on a thread and returns its pixels.
std::vector<COLORREF> RenderText(const char* face, const char* text) {
  test::GdiCanvas canvas(90, 24);
  FontDc selected(canvas.Dc(), MakeFont(face, -15));
  SetBkMode(canvas.Dc(), TRANSPARENT);
  // Repeating the call gives two threads more time to meet inside the text code. Any blended edge
  // pixels darken with each round, so pictures are comparable only when drawn with the same number
  // of rounds.
  for (int round = 0; round < 20; ++round) TextOutA(canvas.Dc(), 2, 2, text, -1);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 90; ++x) pixels.push_back(GetPixel(canvas.Dc(), x, y));
  return pixels;
}

// The reference picture is drawn before the threads start. Each thread then has its own canvas and
// font and writes only its own vector, so whatever the two share lies below the GDI calls.
TEST(GdiText, TwoThreadsDrawTheSameTextAtOnce) {
  const std::string text = std::string("Tavolex ") + kChineseText;
  std::vector<COLORREF> expected = RenderText(kSongTi, text.c_str());
  std::vector<COLORREF> results[2];
  std::thread first([&] { results[0] = RenderText(kSongTi, text.c_str()); });
  std::thread second([&] { results[1] = RenderText(kSongTi, text.c_str()); });
  first.join();
  second.join();
  EXPECT_EQ(results[0], expected);
  EXPECT_EQ(results[1], expected);
  // Three blank pictures would be equal too, so this makes sure that text was really drawn.
  EXPECT_NE(std::count(expected.begin(), expected.end(), RGB(0, 0, 0)), 0);
}

struct Listed {
  std::string face;
  BYTE charSet;
  DWORD type;
};

// Callback for EnumFontFamiliesExA: data carries the address of the vector in ListFaces(). The
// non-zero result asks for the next face; 0 would end the enumeration early.
int CollectFace(const LOGFONTA* font, const TEXTMETRICA* metrics, DWORD type, LPARAM data) {
  auto* list = reinterpret_cast<std::vector<Listed>*>(data);
  list->push_back({font->lfFaceName, font->lfCharSet, type});
  EXPECT_EQ(metrics->tmCharSet, font->lfCharSet);
  EXPECT_GT(metrics->tmHeight, 0);
  return 1;
}

// The enumeration finishes before the call returns, so handing the callback the address of a local
// vector works. DEFAULT_CHARSET puts no limit on the character set, and the same face can then
// appear more than once.
std::vector<Listed> ListFaces(BYTE charSet, const char* face = "") {
  HDC screen = GetDC(nullptr);
  LOGFONTA wanted{};
  wanted.lfCharSet = charSet;
  std::strncpy(wanted.lfFaceName, face, LF_FACESIZE - 1);
  std::vector<Listed> list;
  EnumFontFamiliesExA(screen, &wanted, CollectFace, reinterpret_cast<LPARAM>(&list), 0);
  ReleaseDC(nullptr, screen);
  return list;
}

// Also demands the TrueType type, so a face listed with the right name but as another kind of font
// does not count.
bool Has(const std::vector<Listed>& list, const std::string& face, BYTE charSet) {
  return std::any_of(list.begin(), list.end(),
                     [&](const Listed& l) { return l.face == face && l.charSet == charSet && l.type == TRUETYPE_FONTTYPE; });
}

TEST(GdiText, EnumFontFamiliesListsInstalledAndWindowsFaces) {
  std::vector<Listed> chinese = ListFaces(GB2312_CHARSET);
  EXPECT_TRUE(Has(chinese, kSongTi, GB2312_CHARSET));
  EXPECT_TRUE(Has(chinese, kHeiTi, GB2312_CHARSET));
  EXPECT_TRUE(Has(chinese, "WenQuanYi Zen Hei", GB2312_CHARSET));
  // The same family has to be listed under its Chinese name as well as its Latin one.
  EXPECT_TRUE(Has(chinese, "\xCE\xC4\xC8\xAA\xE6\xE4\xD5\xFD\xBA\xDA", GB2312_CHARSET));  // 文泉驿正黑
  EXPECT_FALSE(Has(chinese, "Arial", GB2312_CHARSET));
  EXPECT_FALSE(Has(chinese, "DejaVu Sans", GB2312_CHARSET));

  std::vector<Listed> western = ListFaces(ANSI_CHARSET);
  EXPECT_TRUE(Has(western, "Arial", ANSI_CHARSET));
  EXPECT_TRUE(Has(western, "DejaVu Sans", ANSI_CHARSET));
  EXPECT_TRUE(Has(western, kSongTi, ANSI_CHARSET));

  std::vector<Listed> all = ListFaces(DEFAULT_CHARSET);
  EXPECT_TRUE(Has(all, kSongTi, ANSI_CHARSET) && Has(all, kSongTi, GB2312_CHARSET));
  // A face that covers both sets is listed once for each, so the full list is as long as the two
  // others together. An entry for a third character set would break the sum.
  EXPECT_EQ(all.size(), western.size() + chinese.size());
  // Windows marks the variants for vertical writing with a leading '@'; they are not to be listed.
  for (const Listed& listed : all) EXPECT_NE(listed.face[0], '@');

  // The name is matched without regard to case, but the entry carries the face's own spelling.
  std::vector<Listed> one = ListFaces(DEFAULT_CHARSET, "arial");
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].face, "Arial");
  EXPECT_TRUE(ListFaces(DEFAULT_CHARSET, "No Such Face").empty());
}

// The interface draws in a face of its own, near the desktop interface font its dialogs were
// sized for, while the faces a project names keep their family and widths.
TEST(GdiText, TheInterfaceFaceIsNarrowAndLeavesProjectFacesAlone) {
  constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  // 8 × 96 / 72 = 10.67, rounded to 11; the minus sign makes it a character height.
  constexpr LONG kEightPoints = -11;  // 8 points at 96 DPI, as a character height
  const SIZE interfaceLetters = Extent(platform::kInterfaceFace, kEightPoints, kAlphabet);
  const SIZE arialLetters = Extent("Arial", kEightPoints, kAlphabet);
  EXPECT_EQ(arialLetters.cx, Extent("DejaVu Sans", kEightPoints, kAlphabet).cx);
  // The condition interface < 0.9 × Arial in whole numbers. If Arial took 360 pixels, the right
  // side would be 3600 - 360 = 3240, and the interface face would have to stay below 324.
  EXPECT_LT(interfaceLetters.cx * 10, arialLetters.cx * 10 - arialLetters.cx);  // over a tenth narrower
  // The alphabet has 52 letters, so the two limits keep the mean letter width between 5 and 6.2
  // pixels, a total of 260 to 322.4.
  EXPECT_GE(interfaceLetters.cx, 5 * 52);
  EXPECT_LE(interfaceLetters.cx, 6.2 * 52);
  EXPECT_EQ(interfaceLetters.cy, arialLetters.cy);

  // The dialog base unit of 8 points is the desktop's 6 pixels (DejaVu Sans: 7).
  HFONT interfaceFont = MakeFont(platform::kInterfaceFace, kEightPoints);
  HFONT arialFont = MakeFont("Arial", kEightPoints);
  EXPECT_EQ(platform::ui::MeasureBaseUnits(interfaceFont).cx, 6);
  EXPECT_EQ(platform::ui::MeasureBaseUnits(arialFont).cx, 7);
  DeleteObject(interfaceFont);
  DeleteObject(arialFont);

  // Chinese text falls back to the Chinese face at 9 points: 12 pixels a character.
  EXPECT_EQ(Extent(platform::kInterfaceFace, -12, kChineseText).cx, 24);
  EXPECT_EQ(Extent(kSongTi, -12, kChineseText).cx, 24);

  // The interface's faces: a Latin sans one becomes the interface face, any other stays.
  EXPECT_EQ(platform::InterfaceFace("Arial"), platform::kInterfaceFace);
  EXPECT_EQ(platform::InterfaceFace("MS Shell Dlg"), platform::kInterfaceFace);
  EXPECT_EQ(platform::InterfaceFace(kSongTi), kSongTi);
  EXPECT_EQ(platform::InterfaceFace("SimSun"), "SimSun");
  EXPECT_EQ(platform::InterfaceFace("Courier New"), "Courier New");

  // It is no face a project can choose.
  EXPECT_TRUE(ListFaces(DEFAULT_CHARSET, platform::kInterfaceFace).empty());
  for (const Listed& listed : ListFaces(DEFAULT_CHARSET)) EXPECT_NE(listed.face, platform::kInterfaceFace);

  // The stock interface font of the Western code page is in it.
  if (GetACP() != 936) {
    LOGFONTA stock{};
    ASSERT_TRUE(GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof stock, &stock));
    EXPECT_STREQ(stock.lfFaceName, platform::kInterfaceFace);
  }
}

TEST(GdiText, FrameworkFontAndDcClasses) {
  CFont font;
  // The size is given in tenths of a point: 90 is 9 points, and 9 × 96 / 72 = 12.
  ASSERT_TRUE(font.CreatePointFont(90, "Arial"));  // 9 points at 96 DPI
  LOGFONTA logFont{};
  ASSERT_EQ(font.GetLogFont(&logFont), static_cast<int>(sizeof(LOGFONTA)));
  EXPECT_EQ(logFont.lfHeight, -12);
  EXPECT_STREQ(logFont.lfFaceName, "Arial");

  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  // A new DC holds the stock system font, so the wrapper returned here must carry that handle.
  CFont* previous = dc.SelectObject(&font);
  ASSERT_TRUE(previous);
  EXPECT_EQ(previous->m_hObject, GetStockObject(SYSTEM_FONT));
  // Two lookups of one handle must return the same object, not a new wrapper each time.
  EXPECT_EQ(CDC::FromHandle(dc.GetSafeHdc()), CDC::FromHandle(dc.GetSafeHdc()));
  EXPECT_EQ(dc.GetTextExtent(CString("Hello, World")).cx, 71);
  // The old font goes back before DeleteTempMap(), which frees the temporary wrapper that previous
  // points to.
  dc.SelectObject(previous);
  CGdiObject::DeleteTempMap();
  CDC::DeleteTempMap();
  EXPECT_EQ(GetObjectType(GetStockObject(SYSTEM_FONT)), static_cast<DWORD>(OBJ_FONT));  // temporaries own nothing

  CBitmap bitmap;
  CDC screen;
  screen.Attach(GetDC(nullptr));
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 6, 4));
  CBitmap* original = dc.SelectObject(&bitmap);
  // The arguments are x, y, width and height. Columns 1 to 3 and rows 1 to 2 are filled, so (3, 2)
  // is the last red pixel and (4, 2) lies just outside.
  dc.FillSolidRect(1, 1, 3, 2, RGB(255, 0, 0));
  EXPECT_EQ(dc.GetBkColor(), RGB(255, 0, 0));  // as the framework leaves it
  EXPECT_EQ(dc.GetPixel(3, 2), RGB(255, 0, 0));
  EXPECT_EQ(dc.GetPixel(4, 2), RGB(0, 0, 0));
  // The bitmap is declared after dc and so destroyed before it; it has to be out of the DC by
  // then.
  dc.SelectObject(original);
}

}  // namespace
