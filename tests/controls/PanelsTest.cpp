// The dials: the panel's geometry, labels, live values and cached radius; the picture
// panel's number format, sweep and the frame differences the panel replays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "controls/ControlPanel.h"
#include "controls/ControlPanelPic.h"
#include "devices/compiler/CompileExImageBitsDiffMG.h"
#include "foundation/gui/BasicColours.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIEXImageData.h"
#include "platform/gdi/PngCodec.h"
#include "platform/gdi/Surface.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "project/DisplayAttributes.h"

using namespace controls_test;

namespace {

// Adds nothing to the common fixture; it gives the dial tests a suite name of their own.
class PanelsTest : public ControlsTest {};

using basic_colours::kWhite;

// A picture of one colour (0xAARRGGBB) with a darker diagonal, so that pies show edges.
Bytes PngOf(int width, int height, std::uint32_t pixel, bool alpha = false) {
  auto surface = platform::CSurface::Create(width, height);
  surface->Fill(pixel);
  // The diagonal is opaque black even in a see-through picture and stops at the shorter side: in a
  // 61 x 9 picture it ends at pixel 8, 8.
  for (int i = 0; i < width && i < height; ++i) surface->Row(i)[i] = 0xFF000000;
  std::vector<BYTE> png;
  platform::EncodePng(*surface, alpha, 96, &png);
  return png;
}

WORD ReadU16(const BYTE* p) { return static_cast<WORD>(p[0] | p[1] << 8); }
// Reads low byte first, whatever the alignment of `p`. The top byte is widened to UINT before the
// shift, because as an int a value of 0x80 or more would be moved into the sign bit.
UINT ReadU32(const BYTE* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<UINT>(p[3]) << 24; }

}  // namespace

TEST_F(PanelsTest, DialGeometryAndCachedRadius) {
  auto panel = Make<CControlPanel>(0, 0, 200, 100);
  // The shorter side sets the radius: 100 gives 40, 200 gives 80 and 240 gives 100, so it is not
  // one fixed share of the side. Asking here, before the resize, also fills the cache; without
  // this call the check after SetHeight could not show a stale radius.
  EXPECT_EQ(panel->GetDialRadius(0), 40);
  panel->SetHeight(300);  // the size handler forgets the cached radius
  EXPECT_EQ(panel->GetDialRadius(0), 80);
  panel->SetWidth(240);
  panel->SetHeight(240);
  EXPECT_EQ(panel->GetDialRadius(0), 100);

  // 200 x 100: the dial square of 100 starts 50 to the right; its outline at R = 42 + 8.
  Place(*panel, 0, 0, 200, 100);
  // Without scale, details and labels, the probed pixels can belong only to the outline, the hub
  // or the background. The centre is at x = 100, so a radius of 50 puts the outline's edges near x
  // = 50 and x = 150.
  for (const char* name : {"Display Main Scale", "Display Detail", "Display Label"}) SetNamed(*panel, name, 0);
  panel->SetLineColor(RGB(255, 0, 0));
  panel->SetCurrentItem(0);
  CProbeSurface surface(220, 120);
  panel->DrawDesign(surface.get(), 0, 0);
  EXPECT_NE(surface.At(51, 50), kWhite);
  EXPECT_EQ(surface.At(48, 50), kWhite);
  EXPECT_NE(surface.At(149, 50), kWhite);
  EXPECT_EQ(surface.At(100, 50), RGB(255, 0, 0));  // the hub
}

TEST_F(PanelsTest, TransparentPanelKeepsOutlineAndHubWithoutFill) {
  const struct {
    int transparent;
    bool filled;
  } cases[] = {{1, false}, {0, true}};
  for (const auto& c : cases) {
    auto panel = Make<CControlPanel>(0, 0, 100, 100);
    // Turned off so that the plain back colour is what would fill the dial, and not a limit
    // colour.
    SetNamed(*panel, "Use Limited Backcolor", 0);
    panel->SetBackColor(RGB(0, 200, 0));
    panel->SetLineColor(RGB(255, 0, 0));
    CAttrList* display = panel->GetDisplayAttributes();
    // The panel's own "Transparent" is the last of that name.
    CAttributeBase* own = nullptr;
    // Runs through the whole list without stopping at a match, so `own` ends up at the last
    // attribute of that name.
    for (CAttrList::Node* node = display->GetHeadNode(); node; node = node->pNext)
      if (std::string(node->pItem->GetName()) == "Transparent") own = node->pItem;
    ASSERT_NE(own, nullptr);
    own->SetBool(static_cast<SHORT>(c.transparent));
    panel->SetCurrentItem(0);
    CProbeSurface surface;
    panel->DrawDesign(surface.get(), 0, 0);
    // The point is 20 pixels left of the centre: inside the dial but clear of the hub, which keeps
    // its line colour in both cases.
    EXPECT_EQ(surface.At(30, 50) == RGB(0, 200, 0), c.filled) << c.transparent;
    EXPECT_EQ(surface.At(50, 50), RGB(255, 0, 0));
  }
}

TEST_F(PanelsTest, LabelsAndTheirBoxes) {
  // The range is divided into ten steps, and the last argument is the step's number: step 1 of 0
  // to 125 is 12.5, and the decimals appear only where they are needed.
  EXPECT_STREQ(CControlPanel::ScaleLabelText(0, 100, 1).GetString(), "10");
  EXPECT_STREQ(CControlPanel::ScaleLabelText(0, 100, 10).GetString(), "100");
  EXPECT_STREQ(CControlPanel::ScaleLabelText(0, 125, 1).GetString(), "12.5");
  // Each box is 100 x 30, and `align` tells which part of it sits at the tick. With 1 it starts
  // just right of x = 10.7, with 0 it is centred there (-39 to 61), and with 2 its right edge is
  // near the tick: -85 + 100 = 15, or -93 + 100 = 7.
  const struct {
    int position;
    int left, top, align;
  } cases[] = {{0, 15, 78, 1}, {5, -39, 98, 0}, {6, -85, 97, 2}, {10, -93, 78, 2}};
  for (const auto& c : cases) {
    int align = -1;
    const RECT box = CControlPanel::ScaleLabelBox(10.7, 100.2, c.position, align);
    EXPECT_EQ(box.left, c.left) << c.position;
    EXPECT_EQ(box.top, c.top) << c.position;
    EXPECT_EQ(box.right - box.left, 100);
    EXPECT_EQ(box.bottom - box.top, 30);
    EXPECT_EQ(align, c.align) << c.position;
  }
  int align = 0;
  // Positions run from 0 to 10; one past the end gives a box without width.
  const RECT none = CControlPanel::ScaleLabelBox(10, 10, 11, align);
  EXPECT_EQ(none.right - none.left, 0);
}

// Where the dial's texts land, from the surface's text inspector.
std::vector<RECT> DialLabelBoxes(CControlPanel& panel, int width, int height) {
  std::vector<RECT> boxes;
  // The inspector is shared by all drawing and holds a reference to the local `boxes`. The
  // previous one therefore has to be put back before this function returns.
  const auto previous = COM_GUI_EX::SetTextCutInspector([&boxes](const COM_GUI_EX::tagTextCut& text) { boxes.push_back(text.drawn); });
  CProbeSurface surface(width, height);
  panel.DrawDesign(surface.get(), 0, 0);
  COM_GUI_EX::SetTextCutInspector(previous);
  return boxes;
}

// A small dial draws its labels smaller and nearer, so that no two run into each other; a
// dial large enough for them keeps the labels' font and places, as its package has them.
TEST_F(PanelsTest, ScaleLabelsFitASmallDialAndKeepTheirPlacesOnALargeOne) {
  auto small = Make<CControlPanel>(0, 0, 140, 140);
  const std::vector<RECT> boxes = DialLabelBoxes(*small, 150, 150);
  ASSERT_EQ(boxes.size(), 11u);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      // The overlap of two boxes is the smaller right edge less the larger left edge, and is
      // negative when they lie apart. Labels collide only if they overlap by more than 3 pixels in
      // both directions, so touching corners are allowed.
      const long across = std::min(boxes[i].right, boxes[j].right) - std::max(boxes[i].left, boxes[j].left);
      const long down = std::min(boxes[i].bottom, boxes[j].bottom) - std::max(boxes[i].top, boxes[j].top);
      EXPECT_FALSE(across > 3 && down > 3) << "label " << i << " runs into label " << j << " by " << across << "x" << down;
    }
  }
  // Neighbouring labels are 27 degrees apart, 270 degrees in ten steps, so the chord between them
  // is 2 x radius x sin(13.5 degrees). At radius 52 that is about 24.3, and a label 36 wide
  // shrinks to about 0.67. At radius 120 the chord is about 56 and the factor stays at 1. Zero
  // sizes also give 1 instead of a division by zero.
  EXPECT_DOUBLE_EQ(CControlPanel::ScaleLabelShrink(36, 52), 2 * 52 * std::sin(3 * 3.14159265358979323846 / 40) / 36);
  EXPECT_DOUBLE_EQ(CControlPanel::ScaleLabelShrink(36, 120), 1.0);
  EXPECT_DOUBLE_EQ(CControlPanel::ScaleLabelShrink(0, 0), 1.0);
  int align = 0;
  const RECT scaled = CControlPanel::ScaleLabelBox(100, 100, 5, align, 0.5);
  EXPECT_EQ((scaled.left + scaled.right) / 2, 100);  // the top label stays centred on its tick

  auto large = Make<CControlPanel>(0, 0, 300, 300);
  const std::vector<RECT> kept = DialLabelBoxes(*large, 310, 310);
  ASSERT_EQ(kept.size(), 11u);
  EXPECT_NEAR((kept[5].left + kept[5].right) / 2, 150, 1);
  EXPECT_GT(kept[5].bottom - kept[5].top, boxes[5].bottom - boxes[5].top);  // the control's own font, unshrunk
}

TEST_F(PanelsTest, LiveValuesByVarType) {
  const float real = -2.5f;
  DWORD bits = 0;
  std::memcpy(&bits, &real, sizeof bits);
  // Type numbers differ from those of the number controls: here 0 is the unsigned word, and an
  // unknown type such as 9 reads 0, not a signed word. Missing words read 0 as well. -2.5 has an
  // exact binary form, so the float can be compared without tolerance.
  const struct {
    std::vector<WORD> words;
    int varType;
    double value;
  } cases[] = {
      {{0xFFFF}, 1, -1},
      {{0xFFFF}, 0, 65535},
      {{0xFFFF, 0xFFFF}, 3, -1},
      {{0x0000, 0x0001}, 4, 65536},
      {{static_cast<WORD>(bits), static_cast<WORD>(bits >> 16)}, 5, -2.5},
      {{}, 1, 0},
      {{7}, 9, 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(DialValueOf(c.words, c.varType), c.value) << c.varType;
}

TEST_F(PanelsTest, FormatValueKeepsTheLastDigitsTheCountsAllow) {
  // Integer types are divided by the decimals count, so 1234 with 2 decimals is 12.34, while type
  // 5 is already a real value. Too many digits are cut from the left: 12345.6 with counts 3 and 1
  // keeps 345.6. A negative decimals count acts as none.
  const struct {
    double value;
    int varType, floatCount, integerCount;
    std::string text;
  } cases[] = {
      {12345.6, 5, 1, 3, "345.6"},
      {1234, 0, 2, 5, "12.34"},
      {0.04, 5, 1, 3, "0.0"},
      {-1234, 1, 2, 5, "-12.34"},
      {7, 1, -3, 5, "7"},
  };
  for (const auto& c : cases) {
    auto panel = Make<CControlPanelPic>();
    SetNamed(*panel, "Var Type", c.varType);  // sets the largest count of its type
    // Has to follow "Var Type", which would otherwise overwrite it with the largest count of its
    // type.
    SetNamed(*panel, "Max Count", 10);
    SetNamed(*panel, "Integer Count", c.integerCount);
    SetNamed(*panel, "Float Count", c.floatCount);
    CString text;
    panel->FormatValue(c.value, text);
    EXPECT_EQ(std::string(text.GetString()), c.text) << c.value;
  }
  // A count from a damaged file formats without overrunning anything.
  auto panel = Make<CControlPanelPic>();
  SetNamed(*panel, "Max Count", 200000);
  SetNamed(*panel, "Float Count", 100000);
  CString text;
  panel->FormatValue(1, text);
  EXPECT_FALSE(text.IsEmpty());
}

TEST_F(PanelsTest, SweepRunsFromStartToEndClockwise) {
  auto panel = Make<CControlPanelPic>();
  SetNamed(*panel, "Start angle", 300);
  SetNamed(*panel, "End angle", 60);
  double start = 0, end = 0;
  panel->GetSweep(start, end);
  // The attribute's angles are turned by 90 degrees and brought into range: 300 + 90 = 390 becomes
  // 30, and 60 + 90 = 150. That leaves 120 degrees for 100 frames, or 1.2 a frame. Further down,
  // -100 + 90 = -10 becomes 350.
  EXPECT_DOUBLE_EQ(start, 30);
  EXPECT_DOUBLE_EQ(end, 150);
  EXPECT_DOUBLE_EQ((end - start) / CControlPanelPic::kFrames, 1.2);
  SetNamed(*panel, "Start angle", -100);
  panel->GetSweep(start, end);
  EXPECT_DOUBLE_EQ(start, 350);
}

// Frame by frame the masks mark exactly the pixels that change: copying those pixels of
// each pie drawn on its own onto the replay gives that frame. Pictures see-through in part,
// a sweep past 360 degrees, and a flat panel whose corners the pie does not reach.
TEST_F(PanelsTest, ReplayingTheDialBlockGivesTheDrawnFrames) {
  const struct {
    int w, h;
    std::uint32_t back, fore;
    bool alpha;
    int startAngle, endAngle;
  } cases[] = {
      {24, 20, 0xFF3060A0, 0xFFE0C020, false, 25, 335},
      {24, 20, 0x803060A0, 0x40E0C020, true, 25, 335},
      {61, 9, 0xFF3060A0, 0x80E0C020, true, 300, 60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " alpha " << c.alpha);
    auto panel = Make<CControlPanelPic>(0, 0, c.w + 1, c.h + 1);
    SetNamed(*panel, "Start angle", c.startAngle);
    SetNamed(*panel, "End angle", c.endAngle);
    const Bytes backPng = PngOf(c.w, c.h, c.back, c.alpha), forePng = PngOf(c.w, c.h, c.fore, c.alpha);
    panel->SetBackImageData(backPng.data(), static_cast<UINT>(backPng.size()));
    panel->SetForeImageData(forePng.data(), static_cast<UINT>(forePng.size()));
    BYTE* block = nullptr;
    UINT size = 0;
    panel->RenderDialImage(&block, &size);
    ASSERT_NE(block, nullptr);
    // The block is handed over to the caller, so it is copied into a vector and freed at once. A
    // failing ASSERT further on then leaks nothing.
    const Bytes data(block, block + size);
    delete[] block;
    ASSERT_EQ(ReadU32(&data[0]), CCompileExImageBitsDiffMG::kTag);
    ASSERT_EQ(ReadU32(&data[4]), size);

    const int w = c.w, h = c.h, count = w * h;
    double start = 0, end = 0;
    panel->GetSweep(start, end);
    CProbeSurface frame(w + 1, h + 1);
    COM_GUI_EX::CGUIEXDC* surface = frame.get();
    COM_GUI_EX::CGUIEXImageData backImage(backPng.data(), static_cast<int>(backPng.size()));
    COM_GUI_EX::CGUIEXImageData foreImage(forePng.data(), static_cast<int>(forePng.size()));
    COM_GUI_EX::CGUIEXImageData* back = &backImage;
    COM_GUI_EX::CGUIEXImageData* fore = &foreImage;
    ASSERT_TRUE(surface->BeginPixelCapture(w, h, 0, 0));
    std::vector<WORD> replay(count), drawn(count);
    surface->Clear(kWhite);
    surface->DrawImage(back, 0, 0, w, h, false);
    // The replay starts from the back picture alone, the state before the first frame. From here
    // on it changes only through marked pixels, so an error in one frame would carry into the
    // next.
    surface->CapturePixels565(replay.data(), count * 2, 0, 0);
    const double step = (end - start) / 100;
    double sweep = 0;
    int changedFrames = 0;
    for (int i = 0; i < 100; ++i) {
      sweep += step;
      // The pictures can be see-through, so without clearing to white the previous frame would
      // show through this one.
      surface->Clear(kWhite);
      // The last frame is the whole front picture, not a pie, so it also covers corners that the
      // pie leaves out.
      if (i == 99) surface->DrawImage(fore, 0, 0, w, h, false);
      else surface->DrawImagePie(back, fore, start, sweep, 0, 0, w, h);
      surface->CapturePixels565(drawn.data(), count * 2, 0, 0);
      // The frame entries are 20 bytes long and start at byte 8, after the tag and the size. They
      // hold the changed rectangle, the bytes in a mask row, and the mask's offset and length,
      // with the offset counted from the end of the header. A length of 0 means that nothing
      // changed.
      const BYTE* entry = &data[8 + i * 20];
      const int x = ReadU16(entry), y = ReadU16(entry + 2), bw = ReadU16(entry + 4), bh = ReadU16(entry + 6);
      const int rowBytes = ReadU16(entry + 8);
      const UINT offset = ReadU32(entry + 12), length = ReadU32(entry + 16);
      if (length) {
        ++changedFrames;
        ASSERT_LE(CCompileExImageBitsDiffMG::kHeaderSize + offset + length, size);
        ASSERT_EQ(static_cast<UINT>(rowBytes * bh), length);
        const BYTE* mask = &data[CCompileExImageBitsDiffMG::kHeaderSize + offset];
        // Mask rows are whole bytes with the leftmost pixel in the lowest bit: column 10 is bit 2
        // of byte 1. Rows and columns count from the changed rectangle's corner, so x and y are
        // added to find the pixel in the frame.
        for (int r = 0; r < bh; ++r)
          for (int col = 0; col < bw; ++col)
            if (mask[r * rowBytes + col / 8] & (1 << (col % 8))) {
              const std::size_t at = static_cast<std::size_t>(y + r) * w + x + col;
              EXPECT_NE(replay[at], drawn[at]) << "frame " << i << " marks an unchanged pixel";
              replay[at] = drawn[at];
            }
      }
      // The check inside the loop catches pixels marked without need, and this one catches changed
      // pixels that were left unmarked.
      ASSERT_EQ(replay, drawn) << "frame " << i;
    }
    surface->EndPixelCapture();
    // Guards against a block of empty masks passing because the pie was hardly drawn.
    EXPECT_GT(changedFrames, 20);
  }
}

// The counts offer the picture panel's digits, and its "Format" follows them.
TEST_F(PanelsTest, PicturePanelCountsWriteItsSampleFormat) {
  auto panel = Make<CControlPanelPic>();
  SetNamed(*panel, "Var Type", 1);
  SetNamed(*panel, "Max Count", 6);
  SetNamed(*panel, "Integer Count", 3);
  SetNamed(*panel, "Float Count", 2);
  // The sample counts its digits up from 1: three before the point and two after, with a minus
  // sign for the signed type.
  EXPECT_STREQ(panel->GetFormat(), "-123.45");
  CAttributeBase* floatCount = FindNamed(*panel, "Float Count");
  ASSERT_NE(floatCount, nullptr);
  EXPECT_NE(floatCount->GetFiller(), nullptr);
}
