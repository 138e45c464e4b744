// Image lists: adding pictures with masks or a mask colour, replacing, removing and drawing
// them, probed at a few pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiDraw.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/SysColors.h"
#include "platform/win/LastError.h"

namespace {

// Builds small 32-bit bitmaps in memory, hands them to an image list, and checks the list by
// drawing its pictures on a memory canvas and reading single pixels back. Strip supplies the
// source pictures, and Canvas holds the device context and bitmap that the draws land on. The
// constants are laid out as 0xAARRGGBB, while the expected values go through RGB(), which keeps
// red in the low byte, so the two forms cannot be swapped. Lists and bitmaps made through raw
// handles are released at the end of the test that made them.
constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kGreen = 0xFF00FF00u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;
constexpr std::uint32_t kMagenta = 0xFFFF00FFu;

// `count` pictures of 4×4 side by side, picture i filled with colours[i]; the top-left pixel
// of each is `corner` when given.
HBITMAP Strip(const std::vector<std::uint32_t>& colours, std::uint32_t corner = 0) {
  // Three colours give a strip 12 pixels wide and 4 high. Pixel x = 5 in row 2 is element 2 * 12 +
  // 5 = 29 and takes colours[5 / 4], the second colour.
  const int width = static_cast<int>(colours.size()) * 4;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * 4);
  // A corner value of 0 means no corner, so a corner pixel of value 0 cannot be asked for.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < width; ++x)
      pixels[static_cast<std::size_t>(y * width + x)] = (corner && x % 4 == 0 && y == 0) ? corner : colours[static_cast<std::size_t>(x / 4)];
  return CreateBitmap(width, 4, 1, 32, pixels.data());
}

// A canvas filled white to draw pictures on.
struct Canvas {
  Canvas() {
    dc = CreateCompatibleDC(nullptr);
    std::vector<std::uint32_t> white(16 * 8, 0xFFFFFFFFu);
    bitmap = CreateBitmap(16, 8, 1, 32, white.data());
    // The bitmap that came with the context is kept so the destructor can put it back.
    previous = SelectObject(dc, bitmap);
  }
  ~Canvas() {
    // The canvas bitmap must leave the context before it is deleted, because GDI does not expect a
    // selected bitmap to be deleted.
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ previous;
};

TEST(ImageListTest, AddReplaceRemoveAndCount) {
  HIMAGELIST list = ImageList_Create(4, 4, ILC_COLOR24, 1, 1);
  ASSERT_TRUE(list);
  HBITMAP three = Strip({kRed, kGreen, kBlue});
  HBITMAP one = Strip({kMagenta});
  // Add cuts the bitmap by the list's picture width and returns the index of the first new
  // picture. The 12-pixel strip becomes pictures 0 to 2, so the next Add returns 3, although the
  // list was created with room for one.
  EXPECT_EQ(ImageList_Add(list, three, nullptr), 0);
  EXPECT_EQ(ImageList_Add(list, one, nullptr), 3);
  EXPECT_EQ(ImageList_GetImageCount(list), 4);
  Canvas canvas;
  // The list has no mask, so each draw covers the whole 4×4 area and the canvas needs no clearing
  // between probes.
  const auto colourOf = [&](int index) {
    EXPECT_TRUE(ImageList_Draw(list, index, canvas.dc, 0, 0, ILD_NORMAL));
    return canvas.At(1, 1);
  };
  EXPECT_EQ(colourOf(1), RGB(0, 255, 0));
  EXPECT_EQ(colourOf(3), RGB(255, 0, 255));
  EXPECT_TRUE(ImageList_Replace(list, 1, one, nullptr));
  EXPECT_EQ(colourOf(1), RGB(255, 0, 255));
  // With four pictures the last index is 3, so 4 is the first one refused.
  EXPECT_FALSE(ImageList_Replace(list, 4, one, nullptr));
  // The order was red, magenta, blue, magenta; without the first it is magenta, blue, magenta.
  EXPECT_TRUE(ImageList_Remove(list, 0));
  EXPECT_EQ(ImageList_GetImageCount(list), 3);
  EXPECT_EQ(colourOf(0), RGB(255, 0, 255));  // the later pictures move down
  EXPECT_EQ(colourOf(1), RGB(0, 0, 255));
  EXPECT_FALSE(ImageList_Remove(list, 3));
  EXPECT_FALSE(ImageList_Draw(list, 3, canvas.dc, 0, 0, ILD_NORMAL));
  // Growing from 3 to 5 adds indices 3 and 4; shrinking to 2 afterwards drops pictures from the
  // end.
  EXPECT_TRUE(ImageList_SetImageCount(list, 5));
  EXPECT_EQ(colourOf(4), RGB(0, 0, 0));  // new pictures are blank
  EXPECT_TRUE(ImageList_SetImageCount(list, 2));
  EXPECT_EQ(ImageList_GetImageCount(list), 2);
  IMAGEINFO info{};
  ASSERT_TRUE(ImageList_GetImageInfo(list, 1, &info));
  // Picture 1 covers x from 4 up to, but not including, 8 in the list's bitmap.
  EXPECT_EQ(info.rcImage.left, 4);
  EXPECT_EQ(info.rcImage.right, 8);
  EXPECT_EQ(info.rcImage.bottom, 4);
  EXPECT_TRUE(info.hbmImage);
  EXPECT_EQ(info.hbmMask, nullptr);  // no ILC_MASK
  EXPECT_FALSE(ImageList_GetImageInfo(list, 2, &info));
  // Index -1 removes the whole content but leaves the list itself valid.
  EXPECT_TRUE(ImageList_Remove(list, -1));
  EXPECT_EQ(ImageList_GetImageCount(list), 0);
  EXPECT_TRUE(ImageList_Destroy(list));
  // A destroyed list is refused, never used.
  EXPECT_EQ(ImageList_Add(list, one, nullptr), -1);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(ImageList_Destroy(list));
  EXPECT_EQ(ImageList_Create(0, 4, ILC_COLOR24, 1, 1), nullptr);
  DeleteObject(three);
  DeleteObject(one);
}

TEST(ImageListTest, MasksLeaveTheBackgroundWhereTransparent) {
  HIMAGELIST list = ImageList_Create(4, 4, ILC_COLOR32 | ILC_MASK, 2, 2);
  // The mask colour: the corner pixel of each picture turns transparent.
  HBITMAP keyed = Strip({kRed}, kMagenta);
  EXPECT_EQ(ImageList_AddMasked(list, keyed, RGB(255, 0, 255)), 0);
  // A mask bitmap: white (transparent) on its left half.
  std::vector<std::uint32_t> maskPixels(16);
  // i % 4 is the column, so columns 0 and 1 are white and columns 2 and 3 are black.
  for (int i = 0; i < 16; ++i) maskPixels[static_cast<std::size_t>(i)] = (i % 4) < 2 ? 0xFFFFFFFFu : 0xFF000000u;
  HBITMAP mask = CreateBitmap(4, 4, 1, 32, maskPixels.data());
  HBITMAP blue = Strip({kBlue});
  EXPECT_EQ(ImageList_Add(list, blue, mask), 1);
  Canvas canvas;
  struct Case {
    int index;
    UINT style;
    POINT probe;
    COLORREF expected;
  } const cases[] = {
      {0, ILD_NORMAL, {0, 0}, RGB(255, 255, 255)},       // masked corner: the canvas shows
      {0, ILD_NORMAL, {2, 2}, RGB(255, 0, 0)},
      {1, ILD_TRANSPARENT, {0, 1}, RGB(255, 255, 255)},  // the mask's white half
      {1, ILD_TRANSPARENT, {3, 1}, RGB(0, 0, 255)},
      {1, ILD_MASK, {0, 1}, RGB(255, 255, 255)},
      {1, ILD_MASK, {3, 1}, RGB(0, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.index << " " << c.style);
    const RECT all{0, 0, 16, 8};
    // Masked pixels show whatever the canvas held, so the previous case's picture has to be
    // painted over first.
    FillRect(canvas.dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_TRUE(ImageList_Draw(list, c.index, canvas.dc, 0, 0, c.style));
    EXPECT_EQ(canvas.At(c.probe.x, c.probe.y), c.expected);
  }
  // A background colour fills the transparent pixels of ILD_NORMAL.
  EXPECT_EQ(ImageList_SetBkColor(list, RGB(0, 128, 0)), CLR_NONE);
  // Drawn at x = 8, the picture has its masked corner at canvas pixel (8, 0).
  EXPECT_TRUE(ImageList_Draw(list, 0, canvas.dc, 8, 0, ILD_NORMAL));
  EXPECT_EQ(canvas.At(8, 0), RGB(0, 128, 0));
  // ILD_SELECTED blends the picture with the highlight colour.
  EXPECT_TRUE(ImageList_Draw(list, 0, canvas.dc, 8, 4, ILD_SELECTED));
  // Canvas (10, 6) is pixel (2, 2) of the picture drawn at (8, 4), a plain red one. Each channel
  // is the halved sum of picture and highlight, rounded down; blue is 0 in the picture, so half
  // the highlight's blue remains.
  const COLORREF blended = canvas.At(10, 6);
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  EXPECT_EQ(GetRValue(blended), (255 + GetRValue(highlight)) / 2);
  EXPECT_EQ(GetBValue(blended), GetBValue(highlight) / 2);
  ImageList_Destroy(list);
  DeleteObject(keyed);
  DeleteObject(mask);
  DeleteObject(blue);
}

TEST(ImageListTest, TheFrameworkListOwnsItsHandle) {
  CImageList images;
  ASSERT_TRUE(images.Create(4, 4, ILC_COLOR24, 2, 1));
  CBitmap bitmap;
  // No pixel data is given because only the count matters: 8 pixels of width make two pictures of
  // 4.
  ASSERT_TRUE(bitmap.CreateBitmap(8, 4, 1, 32, nullptr));
  // The typed null names the overload that takes a mask bitmap.
  EXPECT_EQ(images.Add(&bitmap, static_cast<CBitmap*>(nullptr)), 0);
  EXPECT_EQ(images.GetImageCount(), 2);
  EXPECT_EQ(CImageList::FromHandle(images.m_hImageList), &images);
  // DeleteImageList clears the member, so the handle is copied first to show that the list behind
  // it is gone too.
  const HIMAGELIST handle = images.m_hImageList;
  HIMAGELIST raw = ImageList_Create(2, 2, ILC_COLOR24, 1, 1);
  // No CImageList object was made for this handle, so FromHandle supplies a wrapper, and asking
  // again must return the same one.
  CImageList* wrapper = CImageList::FromHandle(raw);
  ASSERT_TRUE(wrapper);
  EXPECT_EQ(wrapper->m_hImageList, raw);
  EXPECT_EQ(CImageList::FromHandle(raw), wrapper);
  ImageList_Destroy(raw);
  EXPECT_TRUE(images.DeleteImageList());
  EXPECT_EQ(images.m_hImageList, nullptr);
  EXPECT_EQ(ImageList_GetImageCount(handle), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

}  // namespace
