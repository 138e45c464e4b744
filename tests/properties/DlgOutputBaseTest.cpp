// The code-built dialogs' in-memory template: the exact bytes the dialog machinery reads, and
// the rectangle a caller gives written over x, y, width and height as they are.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "properties/DlgOutputBase.h"

namespace {

// A popup without items, menu, class, title or font, 1 x 1 at (-5, -5); the rest zero.
std::array<BYTE, CDlgOutputBase::kTemplateSize> Expected() {
  std::array<BYTE, CDlgOutputBase::kTemplateSize> bytes{};
  const BYTE header[] = {0x00, 0x00, 0x00, 0x80, 0, 0, 0, 0, 0, 0, 0xFB, 0xFF, 0xFB, 0xFF, 0x01, 0x00, 0x01, 0x00};
  for (std::size_t i = 0; i < sizeof header; ++i) bytes[i] = header[i];
  return bytes;
}

std::vector<BYTE> Bytes(const CDlgOutputBase& dialog) {
  return std::vector<BYTE>(dialog.GetTemplateBytes(), dialog.GetTemplateBytes() + CDlgOutputBase::kTemplateSize);
}

}  // namespace

TEST(DlgOutputBase, TemplateBytesAndRectanglePatch) {
  const auto expected = Expected();
  CDlgOutputBase plain(nullptr);
  EXPECT_EQ(Bytes(plain), std::vector<BYTE>(expected.begin(), expected.end()));

  // No rectangle leaves the header as built.
  CDlgOutputBase unplaced(nullptr);
  unplaced.InitModal(nullptr);
  EXPECT_EQ(Bytes(unplaced), std::vector<BYTE>(expected.begin(), expected.end()));

  // Left, top, width and height as 16-bit values, a negative left kept as its two's complement.
  CDlgOutputBase placed(nullptr);
  const RECT place{-20, 30, 380, 230};
  placed.InitModal(&place);
  auto patched = expected;
  const BYTE rectangle[] = {0xEC, 0xFF, 0x1E, 0x00, 0x90, 0x01, 0xC8, 0x00};
  for (std::size_t i = 0; i < sizeof rectangle; ++i) patched[10 + i] = rectangle[i];
  EXPECT_EQ(Bytes(placed), std::vector<BYTE>(patched.begin(), patched.end()));
}
