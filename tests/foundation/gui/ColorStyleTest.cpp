/*
 * Checks the colour table of the light blue style, the choice of the current style, and the
 * packing of colours into 16 bits. The free query functions read the current style and fall back
 * to light blue when none is set. Constructing any style clears the current one, so the slot tests
 * rely on that fallback or on light blue itself being current.
 */
#include <gtest/gtest.h>

#include "foundation/gui/ColorStyleBase.h"
#include "foundation/gui/ColorStyleLightBlue.h"

namespace {

// One expected table entry, with the colour as 0xAARRGGBB; a slot that was never filled is 0,
// alpha included.
struct SlotCase {
  int index;
  DWORD argb;
};

// First and last slot of each run, a few inside, and the gaps between runs.
const SlotCase kSlots[] = {
    {16, 0xFFFFFFFF}, {18, 0xFFEEF6FF}, {32, 0xFFFFFFFF}, {34, 0xFFEEF6FF}, {64, 0xFFFFFFFF}, {66, 0xFF002266},
    {72, 0xFFFFD356}, {80, 0xFFC7E2F8}, {85, 0xFF223388}, {89, 0xFFA7C2F8}, {96, 0xFFEEF6FF}, {101, 0xFFFFFFFF},
    {102, 0xFF88FFFF}, {104, 0xFF024C97}, {105, 0xFF333333}, {113, 0xFF0060A0}, {118, 0xFF888888},
    {128, 0xFF666666}, {129, 0xFF000099}, {137, 0xFFEEEEEE}, {144, 0xFF3668AA}, {146, 0xFFAA0808},
    {150, 0xFFFF0808}, {513, 0xFFE6EEF8}, {514, 0xFFD8EDFF}, {515, 0xFFEEF6FF}, {517, 0xFFA2C8E8},
    {560, 0xFFDDEEFF}, {562, 0xFF660000}, {564, 0xFF000066}, {576, 0xFFAA0000},
    // Slots no run covers.
    {0, 0}, {15, 0}, {19, 0}, {73, 0}, {103, 0}, {106, 0}, {151, 0}, {512, 0}, {518, 0}, {565, 0}, {577, 0},
    {1023, 0},
};

TEST(ColorStyleTest, LightBlueSlotsHoldTheirColours) {
  for (const SlotCase& slot : kSlots) {
    EXPECT_EQ(GetStyleColorARGB(slot.index), slot.argb) << "slot " << slot.index;
    // Takes red, green and blue out of the ARGB value and lets RGB put them in COLORREF order,
    // where red is the lowest byte.
    const COLORREF expected = RGB(static_cast<BYTE>(slot.argb >> 16), static_cast<BYTE>(slot.argb >> 8),
                                  static_cast<BYTE>(slot.argb));
    EXPECT_EQ(GetStyleColor(slot.index), expected) << "slot " << slot.index;
  }
}

TEST(ColorStyleTest, ColourOfSlotDropsAlphaAndSwapsToColorref) {
  // 0xFF88FFFF has red 0x88, which moves from the third byte to the lowest.
  EXPECT_EQ(GetStyleColor(102), 0x00FFFF88u);
  EXPECT_EQ(GetStyleColorARGB(102), 0xFF88FFFFu);
}

TEST(ColorStyleTest, IndicesOutsideTheTableGiveZero) {
  // The table has 1024 slots, so 1024 is the first index past its end.
  for (int index : {-1, 1024, 5000}) {
    EXPECT_EQ(GetStyleColor(index), 0u) << index;
    EXPECT_EQ(GetStyleColorARGB(index), 0u) << index;
  }
}

TEST(ColorStyleTest, SchemeNumbers) {
  CColorStyleBase base;
  EXPECT_EQ(base.GetScheme(), 0);
  EXPECT_EQ(CColorStyleLightBlue::GetInstance()->GetScheme(), 1);
}

TEST(ColorStyleTest, MakingASchemeClearsTheCurrentOneAndQueriesFallBackToLightBlue) {
  {
    CColorStyleBase empty;
    CColorStyleBase::SetCurrent(&empty);
    EXPECT_EQ(GetStyleColorARGB(102), 0u);  // a table of zeros
    // The constructor alone drops "empty" as the current style, so the next query finds none and
    // uses light blue.
    CColorStyleBase another;
    EXPECT_EQ(GetStyleColorARGB(102), 0xFF88FFFFu);
    // Makes "another" current so that its destruction at the end of the block is what gets tested.
    CColorStyleBase::SetCurrent(&another);
  }
  // Destroying the current scheme leaves no dangling current one.
  EXPECT_EQ(CColorStyleBase::GetCurrent(), CColorStyleLightBlue::GetInstance());
  EXPECT_EQ(GetStyleColorARGB(576), 0xFFAA0000u);
}

// A colour with its two expected 16-bit forms: blue in the top five bits, or red there.
struct PackCase {
  COLORREF colour;
  WORD blueHigh;
  WORD redHigh;
};

// Red and blue lose 3 bits and green 2. RGB(8, 4, 16) becomes 1, 1, 2: with blue high that is
// 0x1000 + 0x20 + 1 = 0x1021, with red high 0x0800 + 0x20 + 2 = 0x0822.
const PackCase kPacks[] = {
    {RGB(255, 0, 0), 0x001F, 0xF800},
    {RGB(0, 255, 0), 0x07E0, 0x07E0},
    {RGB(0, 0, 255), 0xF800, 0x001F},
    {RGB(0, 0, 0), 0x0000, 0x0000},
    {RGB(255, 255, 255), 0xFFFF, 0xFFFF},
    // Low bits are dropped, never rounded up.
    {RGB(7, 3, 7), 0x0000, 0x0000},
    {RGB(8, 4, 16), 0x1021, 0x0822},
    {RGB(255, 128, 8), 0x0C1F, 0xFC01},
    {RGB(247, 251, 247), 0xF7DE, 0xF7DE},
    // The top byte of a COLORREF is not a colour.
    {0xFF0000FFu, 0x001F, 0xF800},
};

TEST(ColorStyleTest, ColoursPackTo565WithEitherChannelHigh) {
  for (const PackCase& pack : kPacks) {
    EXPECT_EQ(ColorTo565(pack.colour), pack.blueHigh) << std::hex << pack.colour;
    EXPECT_EQ(ColorTo565Ex(pack.colour, true), pack.blueHigh) << std::hex << pack.colour;
    EXPECT_EQ(ColorTo565Ex(pack.colour, false), pack.redHigh) << std::hex << pack.colour;
  }
}

}  // namespace
