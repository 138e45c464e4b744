/*
 * Checks the skin picture table against fixed resource ids and sizes, then samples single decoded
 * pixels to see that the right shape and colour came out. The table tests go through the shared
 * CPictureManagement from GetInstance, so they work in any order and must not expect a picture to
 * be loading for the first time. The small button pictures bypass it and are built straight from
 * their resource ids. Colour checks go through PixelOf, which reads the raw record.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/gui/GUIEXImageData.h"
#include "foundation/gui/PictureManagement.h"
#include "platform/gdi/GdiplusTypes.h"
#include "platform/win/Resources.h"

using COM_GUI_EX::CGUIEXImageData;

namespace {

// Member order matters: PixelOf fills it by position, reversing the record's bytes, so 10 20 30 FF
// in memory becomes a = FF, r = 30, g = 20, b = 10.
struct Argb {
  BYTE a, r, g, b;
};

// One pixel of a 32-bit picture record (rows of B, G, R, A).
Argb PixelOf(const CGUIEXImageData& image, int x, int y) {
  // Nothing checks the range here, so x and y must lie inside the picture and its pixels must be
  // loaded.
  const BYTE* p = image.GetPixels() + static_cast<size_t>(y) * image.GetStride() + static_cast<size_t>(x) * 4;
  return {p[3], p[2], p[1], p[0]};
}

struct SkinCase {
  int index;
  UINT resource;
  int width;
  int height;
};

// Sized by kImageCount, so surplus rows do not compile. A missing row would be zeroed and fail,
// because it asks for resource 0 at index 0, which has 186.
const SkinCase kSkins[CPictureManagement::kImageCount] = {
    {0, 186, 600, 230},  {1, 187, 600, 230},  {2, 188, 600, 230},  {3, 185, 450, 450},   {4, 184, 450, 450},
    {5, 192, 32, 34},    {6, 193, 32, 34},    {7, 194, 36, 36},    {8, 197, 36, 36},     {9, 196, 36, 36},
    {10, 195, 36, 36},   {11, 198, 54, 36},   {12, 201, 54, 36},   {13, 200, 54, 36},    {14, 199, 54, 36},
    {15, 209, 286, 27},  {16, 210, 286, 27},  {17, 211, 286, 27},  {18, 212, 286, 27},   {19, 221, 498, 64},
    {20, 222, 498, 64},  {21, 223, 64, 498},  {22, 224, 64, 498},  {23, 238, 42, 50},    {24, 239, 15, 8},
    {25, 272, 144, 36},  {26, 284, 256, 20},  {27, 285, 256, 20},  {28, 286, 9, 20},     {29, 287, 20, 256},
    {30, 288, 20, 256},  {31, 289, 20, 9},    {32, 295, 80, 80},   {33, 296, 40, 40},    {34, 299, 20, 20},
    {35, 300, 20, 20},   {36, 1029, 476, 476}, {37, 1030, 476, 476}, {38, 318, 36, 36}, {39, 319, 54, 36},
    {40, 347, 240, 325}, {41, 349, 56, 40},   {42, 350, 56, 40},
};

TEST(PictureManagementTest, EverySkinPictureLoadsFromItsResourceAtItsSize) {
  CPictureManagement* pictures = CPictureManagement::GetInstance();
  for (const SkinCase& skin : kSkins) {
    EXPECT_EQ(pictures->GetImageResourceId(skin.index), skin.resource) << "index " << skin.index;
    // Starting at -1 makes an output that was never written show up as a wrong size.
    int width = -1, height = -1;
    ASSERT_TRUE(pictures->GetImageSize(skin.index, &width, &height)) << "index " << skin.index;
    EXPECT_EQ(width, skin.width) << "index " << skin.index;
    EXPECT_EQ(height, skin.height) << "index " << skin.index;
    EXPECT_EQ(pictures->GetImage(skin.index)->GetPixelFormat(), Gdiplus::PixelFormat32bppARGB) << "index " << skin.index;
  }
}

TEST(PictureManagementTest, PicturesAreDecodedOnceAndShared) {
  CPictureManagement* pictures = CPictureManagement::GetInstance();
  CGUIEXImageData* first = pictures->GetImage(36);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(pictures->GetImage(36), first);
  EXPECT_EQ(first->GetPixels(), pictures->GetImage(36)->GetPixels());
}

TEST(PictureManagementTest, IndicesOutsideTheTableHaveNoPicture) {
  CPictureManagement* pictures = CPictureManagement::GetInstance();
  // The table ends at index 42, so 43 is the first index past it.
  for (int index : {-1, 43, 1000}) {
    EXPECT_EQ(pictures->GetImageResourceId(index), 0u) << index;
    EXPECT_EQ(pictures->GetImage(index), nullptr) << index;
    // The 7 must survive: a refused index leaves the caller's width alone.
    int width = 7, height = 7;
    EXPECT_FALSE(pictures->GetImageSize(index, &width, &height)) << index;
    EXPECT_EQ(width, 7);
  }
}

// Transparent outside the drawn shape, the shape's colour inside.
TEST(PictureManagementTest, PicturesShowTheirShapeOnTransparency) {
  CPictureManagement* pictures = CPictureManagement::GetInstance();
  const CGUIEXImageData& greenButton = *pictures->GetImage(0);
  EXPECT_EQ(PixelOf(greenButton, 0, 0).a, 0);
  // The centre of the 600 × 230 picture. The margins of 60 require green to dominate without
  // fixing the exact shade.
  const Argb middle = PixelOf(greenButton, 300, 115);
  EXPECT_EQ(middle.a, 255);
  EXPECT_GT(middle.g, middle.r + 60);
  EXPECT_GT(middle.g, middle.b + 60);

  const CGUIEXImageData& redLamp = *pictures->GetImage(4);
  EXPECT_EQ(PixelOf(redLamp, 0, 0).a, 0);
  EXPECT_EQ(PixelOf(redLamp, 449, 449).a, 0);
  const Argb glass = PixelOf(redLamp, 225, 300);
  EXPECT_EQ(glass.a, 255);
  EXPECT_GT(glass.r, glass.g + 100);

  const CGUIEXImageData& triangle = *pictures->GetImage(24);
  // The picture is 15 × 8, so column 7 is its middle and row 7 its last. Opaque near the top and
  // clear in both bottom corners fits a triangle pointing down.
  EXPECT_EQ(PixelOf(triangle, 7, 1).a, 255);
  EXPECT_EQ(PixelOf(triangle, 0, 7).a, 0);
  EXPECT_EQ(PixelOf(triangle, 14, 7).a, 0);
}

TEST(PictureManagementTest, GreyGradientDarkensDownwards) {
  const CGUIEXImageData& grey = *CPictureManagement::GetInstance()->GetImage(40);
  const Argb top = PixelOf(grey, 120, 0), bottom = PixelOf(grey, 120, 324);
  EXPECT_EQ(top.a, 255);
  EXPECT_EQ(bottom.a, 255);
  EXPECT_EQ(top.r, top.g);
  EXPECT_EQ(top.g, top.b);
  EXPECT_GT(top.r, bottom.r + 30);
}

// The pictures of the property grid's standard buttons.
TEST(PictureManagementTest, SmallButtonPicturesAreResources) {
  const struct {
    UINT id;
    int side;
  } kButtons[] = {{1028, 18}, {1027, 18}, {183, 33}, {191, 33}, {208, 33}, {1021, 20}, {1022, 20}};
  for (const auto& button : kButtons) {
    CGUIEXImageData image(button.id, "PNG", GetModuleHandle(nullptr));
    EXPECT_EQ(image.GetWidth(), button.side) << button.id;
    EXPECT_EQ(image.GetHeight(), button.side) << button.id;
  }
  CGUIEXImageData plus(1021, "PNG", GetModuleHandle(nullptr)), minus(1022, "PNG", GetModuleHandle(nullptr));
  ASSERT_NE(plus.GetPixels(), nullptr);
  ASSERT_NE(minus.GetPixels(), nullptr);
  // Row 5 crosses only the upright stroke, which tells plus from minus. Row 10 lies on the bar.
  EXPECT_EQ(PixelOf(plus, 10, 5).a, 255);
  EXPECT_GT(PixelOf(plus, 10, 5).g, 120);
  EXPECT_EQ(PixelOf(plus, 4, 4).a, 0);
  EXPECT_EQ(PixelOf(minus, 10, 10).a, 255);
  EXPECT_EQ(PixelOf(minus, 10, 5).a, 0);
}

TEST(PictureManagementTest, PathExistsForFilesAndFoldersOnly) {
  CPictureManagement* pictures = CPictureManagement::GetInstance();
  EXPECT_TRUE(pictures->PathExists(TAVOLEX_TEST_FIXTURES));
  EXPECT_FALSE(pictures->PathExists(""));
  EXPECT_FALSE(pictures->PathExists(nullptr));
  // An existing folder with a missing name in it must not count as existing.
  EXPECT_FALSE(pictures->PathExists((std::string(TAVOLEX_TEST_FIXTURES) + "/no-such-file.png").c_str()));
}

}  // namespace
