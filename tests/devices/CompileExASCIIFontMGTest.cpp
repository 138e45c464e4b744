// The panel's bitmap fonts: which glyph set a control needs and how requests merge, what is
// one font, numbering against the panel's limits, glyph layout, rendering on threads (the
// same bytes on any thread, sets that grow after rendering, destruction while threads run),
// and the cell the editor measures.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "devices/compiler/CompileExASCIIFontMG.h"
#include "foundation/gui/GUIEXDC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/win/SystemTime.h"
#include "project/AttributeInt.h"
#include "project/ControlBase.h"

using Node = CCompileExASCIIFontMG::CompileFontMGNode;

namespace {

void WaitForThreads(CCompileExASCIIFontMG& fonts) { ASSERT_EQ(fonts.WaitForThreads(), 1); }

// Renders that hold until the test lets them go: what a render that hangs looks like to the
// waits.
class CHeldRenders : public CCompileExASCIIFontMG {
 public:
  std::atomic<bool> m_bReleased{false};

 protected:
  void RenderFont(Node* node) override {
    while (!m_bReleased.load()) Sleep(1);
    CCompileExASCIIFontMG::RenderFont(node);
  }
};

std::vector<BYTE> GlyphBytes(const Node* node) {
  return node->m_pData ? std::vector<BYTE>(node->m_pData, node->m_pData + node->m_dwDataLength) : std::vector<BYTE>{};
}

// A control of a type with the named attributes the font registration reads.
std::unique_ptr<CControlBase> Control(int type, std::initializer_list<std::pair<const char*, int>> attributes) {
  auto control = std::make_unique<CControlBase>(nullptr, 1);
  control->SetType(type);
  control->SetWidth(100);
  control->SetHeight(40);
  for (const auto& [name, value] : attributes) {
    auto* attribute = new CAttributeInt(control.get());
    attribute->SetName(name);
    attribute->SetInt(value);
    control->AddCustomAttribute(attribute);
  }
  return control;
}

}  // namespace

TEST(CompileExASCIIFontMG, EachControlTypeRegistersTheGlyphSetItShows) {
  struct Case {
    const char* what;
    int type;
    std::initializer_list<std::pair<const char*, int>> attributes;
    int glyphs;  // 0: no font
  };
  const Case cases[] = {
      {"number, built-in font", 13, {{"Inside Font", 8}}, 0},
      {"number, compiled font", 14, {{"Inside Font", 9}}, 21},
      {"read-only number", 34, {{"Inside Font", 12}}, 21},
      {"progress with percent", 15, {{"Progress Display", 1}}, 22},
      {"progress value only", 26, {{"Progress Display", 2}}, 21},
      {"progress hidden", 28, {{"Progress Display", 0}}, 0},
      {"ASCII text", 19, {{"Display Type", 0}, {"Inside Font", 1}}, 128},
      {"ASCII text, built-in", 19, {{"Display Type", 0}, {"Inside Font", 0}}, 0},
      {"date, compiled font", 19, {{"Display Type", 1}, {"Inside Font", 9}}, 21},
      {"date, built-in", 19, {{"Display Type", 1}, {"Inside Font", 8}}, 0},
      {"alarm list", 22, {}, 21},
      {"picture panel", 36, {}, 21},
      {"bit button", 8, {{"Inside Font", 12}}, 0},
  };
  for (const Case& c : cases) {
    CCompileExASCIIFontMG fonts;
    auto control = Control(c.type, c.attributes);
    fonts.RegisterControlFont(control.get(), 1);
    ASSERT_EQ(fonts.CountFonts(1), c.glyphs ? 1 : 0) << c.what;
    if (!c.glyphs) continue;
    fonts.ResetIterator();
    Node* node = nullptr;
    ASSERT_TRUE(fonts.NextFont(&node));
    EXPECT_EQ(node->GetWantedGlyphCount(), c.glyphs) << c.what;
  }
}

TEST(CompileExASCIIFontMG, RequestsForOneFontMergeIntoTheLargerSet) {
  CCompileExASCIIFontMG fonts;
  // A progress bar with percent and a number on the same face and size: one 22-glyph font.
  Node* percent = fonts.FindOrAddFont("Arial", 20.0f, 1, 1, 1);
  EXPECT_EQ(fonts.FindOrAddFont("Arial", 20.005f, 1, 1, 0), percent);  // within 0.01: the same font
  EXPECT_EQ(percent->GetWantedGlyphCount(), 22);
  Node* other = fonts.FindOrAddFont("Arial", 20.02f, 1, 1, 0);
  EXPECT_NE(other, percent);
  EXPECT_EQ(fonts.FindOrAddFont("arial", 20.0f, 1, 1, 0) == percent, false);  // faces compare exactly

  // ASCII text and a number on one face and size: the full set.
  Node* full = fonts.FindOrAddFont("Arial", 14.0f, 1, 1, 0);
  EXPECT_EQ(fonts.FindOrAddFont("Arial", 14.0f, 0, 1, 0), full);
  EXPECT_EQ(fonts.FindOrAddFont("Arial", 14.0f, 1, 1, 1), full);  // a full set stays full
  EXPECT_EQ(full->GetWantedGlyphCount(), 128);
  EXPECT_EQ(fonts.CountFonts(0), 4);

  fonts.StartPendingThreads();
  WaitForThreads(fonts);
  EXPECT_EQ(percent->m_wGlyphCount, 22);
  EXPECT_EQ(full->m_wGlyphCount, 128);
  EXPECT_EQ(full->m_wMagic, CCompileExASCIIFontMG::kMagic);
  EXPECT_EQ(full->m_dwDataLength, 128u * full->m_wBytesPerGlyph);
}

TEST(CompileExASCIIFontMG, UsedFontsAreNumberedFromElevenWithinThePanelsLimits) {
  // (Past index 32 the panel needs firmware 212.7, which the editor's base requirement of
  // 213.3 already covers, so that raise shows nowhere.)
  struct Case {
    int used;
    int accepted;
  };
  const Case cases[] = {{21, 1}, {22, 1}, {245, 1}, {246, 0}};
  for (const Case& c : cases) {
    CCompileExASCIIFontMG fonts;
    fonts.FindOrAddFont("Arial", 9.0f, 1, 0, 0);  // drawn in the editor only: not numbered
    std::vector<Node*> used;
    for (int i = 0; i < c.used; ++i) used.push_back(fonts.FindOrAddFont("Arial", 10.0f + i, 1, 1, 0));
    EXPECT_EQ(fonts.AssignFontIndexes(), c.accepted) << c.used;
    EXPECT_EQ(fonts.GetNumberedCount(), c.used);
    EXPECT_EQ(used.front()->m_nFontIndex, 11);
    EXPECT_EQ(used.back()->m_nFontIndex, 10 + c.used);
  }
}

TEST(CompileExASCIIFontMG, GlyphRowsTakeWholeBytes) {
  CCompileExASCIIFontMG fonts;
  Node* node = fonts.FindOrAddFont("Arial", 12.0f, 1, 1, 0);
  node->SetCell(9, 16);  // a cell measured earlier is kept
  fonts.StartPendingThreads();
  WaitForThreads(fonts);
  EXPECT_EQ(node->m_nGlyphWidth, 9);
  EXPECT_EQ(node->m_nGlyphHeight, 16);
  EXPECT_EQ(node->m_wBytesPerGlyph, 32);
  EXPECT_EQ(node->m_dwDataLength, 672u);
  EXPECT_EQ(node->m_wGlyphCount, 21);
}

TEST(CompileExASCIIFontMG, TheSameFontGivesTheSameBytesOnAnyThread) {
  CCompileExASCIIFontMG first, second;
  Node* a = first.FindOrAddFont("Arial", 20.0f, 0, 1, 0);  // full sets start at once, side by side
  Node* b = second.FindOrAddFont("Arial", 20.0f, 0, 1, 0);
  WaitForThreads(first);
  WaitForThreads(second);
  ASSERT_EQ(a->m_wMagic, CCompileExASCIIFontMG::kMagic);
  EXPECT_GT(a->m_nGlyphWidth, 0);
  EXPECT_EQ(GlyphBytes(a), GlyphBytes(b));
  const std::vector<BYTE> bytes = GlyphBytes(a);
  EXPECT_NE(std::count(bytes.begin(), bytes.end(), 0), static_cast<long>(bytes.size()));  // ink
}

TEST(CompileExASCIIFontMG, ASetThatGrowsAfterRenderingIsRenderedAgain) {
  CCompileExASCIIFontMG fonts;
  Node* node = fonts.FindOrAddFont("Arial", 16.0f, 1, 1, 0);
  fonts.StartPendingThreads();
  WaitForThreads(fonts);
  ASSERT_EQ(node->m_wGlyphCount, 21);
  const std::vector<BYTE> digits = GlyphBytes(node);

  fonts.ClearUsedMarks();  // the next compile adds a percent display
  fonts.FindOrAddFont("Arial", 16.0f, 1, 1, 1);
  fonts.StartPendingThreads();
  WaitForThreads(fonts);
  EXPECT_EQ(node->m_wGlyphCount, 22);
  EXPECT_EQ(node->m_dwDataLength, 22u * node->m_wBytesPerGlyph);
  EXPECT_EQ(std::vector<BYTE>(node->m_pData, node->m_pData + digits.size()), digits);

  fonts.FindOrAddFont("Arial", 16.0f, 0, 1, 0);  // and then ASCII text
  WaitForThreads(fonts);
  EXPECT_EQ(node->m_wGlyphCount, 128);
  EXPECT_EQ(node->m_dwDataLength, 128u * node->m_wBytesPerGlyph);
}

TEST(CompileExASCIIFontMG, LayoutCentresTheTextAndNeverWaitsForANodeThatIsNotRendering) {
  CCompileExASCIIFontMG fonts;
  auto control = Control(13, {{"Inside Font", 9}});
  int x = -5, y = -5, width = -5;
  EXPECT_EQ(fonts.GetFontLayout(control.get(), 3, &x, &y, &width, 0), -1);  // no node
  EXPECT_EQ(fonts.GetFontHeight(control.get()), 0);

  // The editor measured the font: a node exists but renders nothing until a compile uses it.
  fonts.RegisterControlFont(control.get(), 0);
  Node* found = nullptr;
  fonts.ResetIterator();
  ASSERT_TRUE(fonts.NextFont(&found));
  EXPECT_EQ(fonts.GetFontLayout(control.get(), 3, &x, &y, &width, 0), -1);

  found->SetCell(12, 20);
  fonts.ClearUsedMarks();
  fonts.RegisterControlFont(control.get(), 1);
  fonts.StartPendingThreads();
  ASSERT_EQ(fonts.AssignFontIndexes(), 1);
  EXPECT_EQ(fonts.GetFontLayout(control.get(), 3, &x, &y, &width, 0), 11);  // waits for the thread
  EXPECT_EQ(width, 36);
  EXPECT_EQ(x, (100 - 36 - 1) / 2);
  EXPECT_EQ(y, (40 - 20 - 1) / 2);
  EXPECT_EQ(fonts.GetFontLayout(control.get(), 3, &x, &y, &width, 1), 11);
  EXPECT_EQ(width, 30);  // a half-width dot
  EXPECT_EQ(fonts.GetFontHeight(control.get()), 20);
}

TEST(CompileExASCIIFontMG, ARenderThatDoesNotEndFailsTheWaitsInsteadOfHangingThem) {
  CHeldRenders fonts;
  fonts.SetRenderStallLimit(50);
  auto control = Control(13, {{"Inside Font", 9}});
  fonts.RegisterControlFont(control.get(), 1);
  fonts.StartPendingThreads();
  fonts.ResetIterator();
  Node* node = nullptr;
  ASSERT_TRUE(fonts.NextFont(&node));
  EXPECT_EQ(fonts.WaitForThreads(), 0);
  int x = 0, y = 0, width = 0;
  EXPECT_EQ(fonts.GetFontLayout(control.get(), 3, &x, &y, &width, 0), -1);
  // The set grows while the render hangs: no second thread writes into the node.
  fonts.FindOrAddFont(node->m_strFace, node->m_fSize, 0, 1, 0);

  fonts.m_bReleased = true;
  for (int step = 0; step < 600000 && !fonts.AllThreadsDone(); ++step) Sleep(1);
  ASSERT_EQ(fonts.AllThreadsDone(), 1);
  EXPECT_EQ(node->m_wGlyphCount, 21);
  fonts.SetRenderStallLimit(CCompileExASCIIFontMG::kRenderStallMs);
  fonts.StartPendingThreads();  // the ended render makes way for the grown set
  EXPECT_EQ(fonts.WaitForThreads(), 1);
  EXPECT_EQ(node->m_wGlyphCount, 128);
  EXPECT_EQ(fonts.AssignFontIndexes(), 1);
  EXPECT_EQ(fonts.GetFontLayout(control.get(), 3, &x, &y, &width, 0), 11);
}

TEST(CompileExASCIIFontMG, TheEditorsCellIsTheRenderersCell) {
  CDC desktop;
  desktop.Attach(::GetDC(nullptr));
  {
    COM_GUI_EX::CGUIEXDC surface(&desktop, 100, 100);
    CCompileExASCIIFontMG measured, rendered;
    int width = 0, height = 0;
    ASSERT_EQ(measured.GetCharCellSize(&surface, "Arial", 20.0f, 1, &width, &height), 1);
    EXPECT_GT(width, 0);
    EXPECT_GT(height, width / 2);
    int again = 0, againHeight = 0;
    ASSERT_EQ(measured.GetCharCellSize(nullptr, "Arial", 20.0f, 1, &again, &againHeight), 1);  // cached
    EXPECT_EQ(again, width);

    Node* node = rendered.FindOrAddFont("Arial", 20.0f, 1, 1, 0);
    rendered.StartPendingThreads();
    WaitForThreads(rendered);
    EXPECT_EQ(node->m_nGlyphWidth, width);
    EXPECT_EQ(node->m_nGlyphHeight, height);
  }
  ::ReleaseDC(nullptr, desktop.Detach());
}

TEST(CompileExASCIIFontMG, DestroyingTheManagerWhileThreadsRunStopsThemCleanly) {
  auto fonts = std::make_unique<CCompileExASCIIFontMG>();
  for (int i = 0; i < 6; ++i) fonts->FindOrAddFont("Arial", 30.0f + i, 0, 1, 0);
  EXPECT_EQ(fonts->CountFonts(1), 6);
  fonts.reset();  // each node asks its thread to stop and waits for it (sanitizers watch)
}
