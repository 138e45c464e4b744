// The picture cache: when pictures are made at all, what size they get, sharing of identical
// 5-6-5 pixels (and what must not be shared), masks, file data, JPEG with its smaller second
// encoding, and the temporary files that go with their entries.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "devices/compiler/CompileExImageMG.h"
#include "foundation/common/FileHelpers.h"
#include "foundation/gui/BasicColours.h"
#include "foundation/gui/GUIEXDC.h"
#include "project/ControlBase.h"
#include "project/ScrStyleAttributes.h"
#include "project/ScreenBase.h"

using COM_GUI_EX::CGUIEXDC;
using Entry = CCompileExImageMG::tagImageNode;

namespace {

using basic_colours::kWhite;
constexpr COLORREF kRed = RGB(255, 0, 0);

class CompileExImageMGTest : public ::testing::Test {
 protected:
  void SetUp() override { m_cache.SetProjectPath("/tmp/project.RVLM"); }

  std::unique_ptr<CControlBase> Control(int width, int height) {
    auto control = std::make_unique<CControlBase>(nullptr, 1);
    control->SetWidth(width);
    control->SetHeight(height);
    return control;
  }

  // A white picture with one red pixel in its top left corner, so turning it shows.
  POSITION Marked(CControlBase* control, int rotate, int blueHigh) {
    POSITION position = nullptr;
    CGUIEXDC* surface = m_cache.AddControlImage(control, 0, &position, nullptr);
    if (!surface) return nullptr;
    surface->Clear(kWhite);
    surface->GetDC()->SetPixel(0, 0, kRed);
    const CSize size = surface->GetSize();
    m_cache.UpdateImage(position, CRect(0, 0, size.cx, size.cy), rotate, blueHigh);
    return position;
  }

  static std::vector<BYTE> DataOf(const CCompileExImageMG& cache, CControlBase* control) {
    BYTE* data = nullptr;
    UINT length = 0;
    if (!cache.FindImage(nullptr, control, 0, &data, &length)) return {};
    return std::vector<BYTE>(data, data + length);
  }

  CCompileExImageMG m_cache;
};

}  // namespace

TEST_F(CompileExImageMGTest, NoPictureIsMadeWithoutACompilePathOrOfAnImpossibleSize) {
  auto control = Control(40, 20);
  POSITION position = nullptr;
  m_cache.SetProjectPath("");
  EXPECT_EQ(m_cache.AddControlImage(control.get(), 0, &position, nullptr), nullptr);
  m_cache.SetProjectPath("/tmp/p.RVLM");
  EXPECT_EQ(m_cache.AddControlImage(nullptr, 0, &position, nullptr), nullptr);

  struct Case {
    RECT rect;
    bool made;
  };
  const Case cases[] = {
      {{0, 0, 10, 3}, true},
      {{5, 5, 5, 9}, false},                      // no width
      {{0, 0, 8192, 1}, true},                    // the largest side design drawing makes
      {{0, 0, 8193, 1}, false},
      {{-2147483647 - 1, 0, 2147483647, 1}, false},  // a width that overflows 32 bits
  };
  for (const Case& c : cases) {
    Entry* entry = nullptr;
    CGUIEXDC* surface = m_cache.AddControlImage(control.get(), 1, &position, &entry, &c.rect);
    EXPECT_EQ(surface != nullptr, c.made) << c.rect.left << ".." << c.rect.right;
    if (!surface) continue;
    EXPECT_EQ(surface->GetSize(), CSize(c.rect.right - c.rect.left, c.rect.bottom - c.rect.top));
    EXPECT_EQ(entry->pControl, control.get());
    EXPECT_EQ(entry->nKey, 1);
  }
  EXPECT_EQ(m_cache.GetCount(), 2);

  auto huge = Control(100000, 20);  // sizes from a project file can be anything
  EXPECT_EQ(m_cache.AddControlImage(huge.get(), 0, &position, nullptr), nullptr);

  // Once the path is gone nothing is converted any more.
  m_cache.SetProjectPath("");
  EXPECT_EQ(m_cache.UpdateImage(position, CRect(0, 0, 1, 1), 0, 0), 0);
  EXPECT_EQ(m_cache.RenderMask(position, CRect(0, 0, 1, 1), kWhite), 0);
}

TEST_F(CompileExImageMGTest, IdenticalPixelsAreStoredOnceAndOtherOrdersOrTurnsAreNot) {
  auto first = Control(6, 6), second = Control(6, 6), swapped = Control(6, 6), turned = Control(6, 6);
  ASSERT_TRUE(Marked(first.get(), 0, 0));
  ASSERT_TRUE(Marked(second.get(), 0, 0));
  ASSERT_TRUE(Marked(swapped.get(), 0, 1));
  ASSERT_TRUE(Marked(turned.get(), 1, 0));

  std::vector<Entry*> entries;
  m_cache.ResetIterator();
  Entry* entry = nullptr;
  CControlBase* control = nullptr;
  BYTE* data = nullptr;
  UINT length = 0;
  while (m_cache.NextEntry(&entry, nullptr, &control, nullptr, nullptr, &data, &length)) {
    EXPECT_EQ(control, entry->pControl);
    EXPECT_EQ(length, 6u * 6u * 2u);
    entries.push_back(entry);
  }
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_FALSE(entries[0]->bShared);
  EXPECT_TRUE(entries[1]->bShared);
  EXPECT_EQ(entries[1]->pDataOwner, entries[0]);
  EXPECT_EQ(entries[1]->pData, entries[0]->pData);
  EXPECT_FALSE(entries[2]->bShared);  // red and blue exchanged: other bytes
  EXPECT_FALSE(entries[3]->bShared);  // the marked corner moved
  EXPECT_NE(DataOf(m_cache, first.get()), DataOf(m_cache, swapped.get()));
  EXPECT_NE(DataOf(m_cache, first.get()), DataOf(m_cache, turned.get()));
  // RemoveAll at the end frees the shared bytes once (AddressSanitizer would see a second).
}

TEST_F(CompileExImageMGTest, RenderingASharedPictureAgainLeavesItsSharersTheirBytes) {
  auto first = Control(4, 4), second = Control(4, 4);
  POSITION owner = Marked(first.get(), 0, 0);
  ASSERT_TRUE(Marked(second.get(), 0, 0));
  const std::vector<BYTE> before = DataOf(m_cache, second.get());

  m_cache.RenderMask(owner, CRect(0, 0, 4, 4), kWhite);  // the owner's bytes change
  EXPECT_EQ(DataOf(m_cache, second.get()), before);
  EXPECT_EQ(DataOf(m_cache, first.get()).size(), 4u);  // one byte per row of 4 pixels
}

// Which entry owns the bytes each entry uses through a run of renderings, re-renderings and
// file data: an entry shares with the first entry in the list that holds identical bytes of
// its own, whatever its size or how its bytes were made.
TEST_F(CompileExImageMGTest, EachPictureSharesWithTheFirstEntryHoldingTheSameBytes) {
  constexpr COLORREF kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);
  auto square = Control(4, 4), tall = Control(2, 8);
  std::vector<POSITION> at;
  std::vector<Entry*> entries;
  auto add = [&](CControlBase* control) {
    POSITION position = nullptr;
    Entry* entry = nullptr;
    m_cache.AddControlImage(control, 0, &position, &entry);
    at.push_back(position);
    entries.push_back(entry);
    return static_cast<int>(at.size()) - 1;
  };
  auto paint = [&](int index, COLORREF colour) {
    CGUIEXDC* surface = entries[index]->pSurface.get();
    surface->Clear(colour);
    const CSize size = surface->GetSize();
    ASSERT_EQ(m_cache.UpdateImage(at[index], CRect(0, 0, size.cx, size.cy), 0, 0), 1);
  };
  // The entry whose bytes `index` uses: itself when it holds its own.
  auto owner = [&](int index) {
    const Entry* entry = entries[index];
    if (!entry->bShared) return index;
    for (std::size_t other = 0; other < entries.size(); ++other)
      if (entries[other] == entry->pDataOwner) {
        EXPECT_EQ(entry->pData, entries[other]->pData);
        return static_cast<int>(other);
      }
    return -1;
  };

  const int a = add(square.get()), b = add(square.get()), c = add(square.get()), d = add(square.get());
  paint(a, kRed);
  paint(b, kGreen);
  paint(c, kRed);
  paint(d, kGreen);
  EXPECT_EQ(owner(c), a);
  EXPECT_EQ(owner(d), b);

  paint(a, kBlue);  // its red passes to c, the first that shared it
  EXPECT_EQ(owner(a), a);
  EXPECT_EQ(owner(c), c);
  const int e = add(square.get());
  paint(e, kRed);
  EXPECT_EQ(owner(e), c);

  // A 2 × 8 picture has the bytes of a 4 × 4 one.
  const int f = add(tall.get());
  paint(f, kBlue);
  EXPECT_EQ(owner(f), a);

  // File bytes equal to the green pixels, held by a later entry: a new green picture still
  // shares with the first holder, b; once b is painted over, with d, which took b's bytes.
  ASSERT_EQ(entries[b]->nLength, 32u);
  BYTE* bytes = new BYTE[32];
  std::copy(entries[b]->pData, entries[b]->pData + 32, bytes);
  const int g = add(square.get());
  ASSERT_EQ(m_cache.SetFileData(at[g], CRect(0, 0, 4, 4), bytes, 32), 1);
  const int h = add(square.get());
  paint(h, kGreen);
  EXPECT_EQ(owner(h), b);
  paint(b, kRed);
  EXPECT_EQ(owner(b), c);
  EXPECT_EQ(owner(d), d);
  EXPECT_EQ(owner(h), d);
  const int i = add(square.get());
  paint(i, kGreen);
  EXPECT_EQ(owner(i), d);
  EXPECT_EQ(owner(g), g);

  // A mask goes with bytes of its own; the red c holds passes to b, its first sharer in the
  // list (before e).
  m_cache.RenderMask(at[c], CRect(0, 0, 4, 4), kWhite);
  EXPECT_EQ(owner(c), c);
  EXPECT_EQ(owner(b), b);
  EXPECT_EQ(owner(e), b);
  const int j = add(square.get());
  paint(j, kRed);
  EXPECT_EQ(owner(j), b);
}

TEST_F(CompileExImageMGTest, AMaskSetsTheBitsOfPixelsThatDifferFromTheBackground) {
  auto control = Control(10, 3);
  POSITION position = nullptr;
  CGUIEXDC* surface = m_cache.AddControlImage(control.get(), 0, &position, nullptr);
  ASSERT_NE(surface, nullptr);
  surface->Clear(kWhite);
  surface->GetDC()->SetPixel(0, 0, kRed);
  surface->GetDC()->SetPixel(9, 2, kRed);
  ASSERT_EQ(m_cache.RenderMask(position, CRect(0, 0, 10, 3), kWhite), 1);
  EXPECT_EQ(DataOf(m_cache, control.get()), (std::vector<BYTE>{0x80, 0, 0, 0, 0, 0x40}));
}

TEST_F(CompileExImageMGTest, FileBytesAndTemporaryFilesGoWithTheirEntry) {
  const std::string path = ::testing::TempDir() + "compile_image_entry.tmp";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fputs("GIF89a", file);
  std::fclose(file);

  CScreenBase screen(1);
  screen.GetStyleAttributes()->SetWidth(8);
  screen.GetStyleAttributes()->SetHeight(8);
  POSITION position = nullptr;
  ASSERT_NE(m_cache.AddImage(&screen, &position, 7), nullptr);
  BYTE* bytes = new BYTE[3]{1, 2, 3};
  ASSERT_EQ(m_cache.SetFileData(position, CRect(0, 0, 8, 8), bytes, 3), 1);
  m_cache.ResetIterator();
  Entry* entry = nullptr;
  CScreenBase* source = nullptr;
  ASSERT_TRUE(m_cache.NextEntry(&entry, &source, nullptr, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(source, &screen);
  entry->strFilePath = path.c_str();

  BYTE* found = nullptr;
  UINT length = 0;
  EXPECT_EQ(m_cache.FindImage(&screen, nullptr, 7, &found, &length), 1);
  EXPECT_EQ(found, bytes);
  EXPECT_EQ(m_cache.FindImage(&screen, nullptr, 8, &found, &length), 0);

  m_cache.RemoveAll();
  EXPECT_FALSE(FileExists(path.c_str()));
  EXPECT_EQ(m_cache.GetCount(), 0);
}

TEST_F(CompileExImageMGTest, JpegPicturesTooLargeAtFullQualityAreEncodedAgainAtTheLowerOne) {
  m_cache.SetMode(nullptr, 1);
  struct Case {
    int side;
    bool noise;
  };
  // Flat: small at quality 100. Noise of 700 × 700: far beyond the limit at quality 100.
  for (const Case c : {Case{32, false}, Case{700, true}}) {
    auto control = Control(c.side, c.side);
    POSITION position = nullptr;
    CGUIEXDC* surface = m_cache.AddControlImage(control.get(), 0, &position, nullptr);
    ASSERT_NE(surface, nullptr);
    surface->Clear(kRed);
    if (c.noise) {
      std::mt19937 random(5);
      std::vector<WORD> pixels(static_cast<std::size_t>(c.side) * c.side);
      for (WORD& pixel : pixels) pixel = static_cast<WORD>(random());
      ASSERT_TRUE(surface->DrawPixels565(pixels.data(), static_cast<int>(pixels.size()), 0, 0, c.side, c.side,
                                         nullptr));
    }
    ASSERT_EQ(m_cache.UpdateImage(position, CRect(0, 0, c.side, c.side), 1, 0), 1);

    const int expectedQuality = c.noise ? CCompileExImageMG::kJpegFallbackQuality : CCompileExImageMG::kJpegQuality;
    BYTE* full = nullptr;
    int fullSize = 0;
    ASSERT_TRUE(surface->EncodeJpeg(&full, &fullSize, 0, 0, c.side, c.side, CCompileExImageMG::kJpegQuality, 0));
    EXPECT_EQ(fullSize > CCompileExImageMG::kLargestJpeg, c.noise);
    delete[] full;
    BYTE* expected = nullptr;
    int expectedSize = 0;
    ASSERT_TRUE(surface->EncodeJpeg(&expected, &expectedSize, 0, 0, c.side, c.side, expectedQuality, 0));
    EXPECT_EQ(DataOf(m_cache, control.get()), std::vector<BYTE>(expected, expected + expectedSize));
    delete[] expected;
  }
}
