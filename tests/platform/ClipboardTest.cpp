#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/Clipboard.h"
#include "platform/ui/ClipboardStore.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/LastError.h"

namespace {

HGLOBAL Block(const void* data, std::size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(block), data, size);
  GlobalUnlock(block);
  return block;
}

std::vector<BYTE> Read(HANDLE block) {
  const auto* data = static_cast<const BYTE*>(GlobalLock(block));
  std::vector<BYTE> bytes(data, data + GlobalSize(block));
  GlobalUnlock(block);
  return bytes;
}

void Put(UINT format, const std::vector<BYTE>& bytes) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  ASSERT_NE(SetClipboardData(format, Block(bytes.data(), bytes.size())), nullptr);
  ASSERT_TRUE(CloseClipboard());
}

std::vector<BYTE> Take(UINT format) {
  EXPECT_TRUE(OpenClipboard(nullptr));
  HANDLE data = GetClipboardData(format);
  std::vector<BYTE> bytes = data ? Read(data) : std::vector<BYTE>{};
  EXPECT_TRUE(CloseClipboard());
  return bytes;
}

std::vector<UINT> Formats() {
  std::vector<UINT> formats;
  EXPECT_TRUE(OpenClipboard(nullptr));
  for (UINT format = EnumClipboardFormats(0); format; format = EnumClipboardFormats(format)) formats.push_back(format);
  CloseClipboard();
  return formats;
}

class ClipboardTest : public ::testing::Test {
 protected:
  void TearDown() override {
    OpenClipboard(nullptr);
    EmptyClipboard();
    CloseClipboard();
  }
};

TEST_F(ClipboardTest, RegisteredFormatsAreStablePerNameAndAboveTheStandardOnes) {
  const UINT first = RegisterClipboardFormatA("C84F4A38-C052-452F-B0F6-5DD947E5A664");
  EXPECT_GE(first, 0xC000u);
  EXPECT_EQ(RegisterClipboardFormatA("c84f4a38-c052-452f-b0f6-5dd947e5a664"), first);
  const UINT other = RegisterClipboardFormatA("Another private format");
  EXPECT_GE(other, 0xC000u);
  EXPECT_NE(other, first);
  EXPECT_EQ(RegisterClipboardFormatA(""), 0u);
}

TEST_F(ClipboardTest, PrivateFormatRoundTripsItsBytesExactly) {
  const UINT format = RegisterClipboardFormatA("ClipboardTest.record");
  const std::vector<BYTE> record = {1, 0, 2, 0, 0, 0, 0xFF, 7};
  Put(format, record);
  EXPECT_TRUE(IsClipboardFormatAvailable(format));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_EQ(CountClipboardFormats(), 1);
  EXPECT_EQ(Take(format), record);
}

TEST_F(ClipboardTest, TextIsOfferedInBothEncodings) {
  // "温度 A" in the ANSI code page 936 and in UTF-16.
  const std::vector<BYTE> ansi = {0xCE, 0xC2, 0xB6, 0xC8, ' ', 'A', 0};
  const std::vector<BYTE> wide = {0x29, 0x6E, 0xA6, 0x5E, ' ', 0, 'A', 0, 0, 0};
  struct Case {
    UINT put;
    std::vector<BYTE> bytes;
    UINT other;
    std::vector<BYTE> expected;
  };
  for (const Case& c : {Case{CF_TEXT, ansi, CF_UNICODETEXT, wide}, Case{CF_UNICODETEXT, wide, CF_TEXT, ansi}}) {
    SCOPED_TRACE(c.put);
    Put(c.put, c.bytes);
    EXPECT_TRUE(IsClipboardFormatAvailable(c.other));
    EXPECT_EQ(CountClipboardFormats(), 2);
    EXPECT_EQ(Formats(), (std::vector<UINT>{c.put, c.other}));
    EXPECT_EQ(Take(c.other), c.expected);
    EXPECT_EQ(Take(c.put), c.bytes);
  }
}

TEST_F(ClipboardTest, TextConversionStopsAtTheTerminatorAndTheBlockEnd) {
  Put(CF_TEXT, {'a', 'b', 0, 'z', 'z'});
  EXPECT_EQ(Take(CF_UNICODETEXT), (std::vector<BYTE>{'a', 0, 'b', 0, 0, 0}));
  Put(CF_UNICODETEXT, {'x', 0, 'y'});  // odd size and no terminator
  EXPECT_EQ(Take(CF_TEXT), (std::vector<BYTE>{'x', 0}));
}

TEST_F(ClipboardTest, BitmapsAreOfferedWithEitherHeader) {
  // 1×1, 32 bits, bit fields: a 40-byte header, three masks and one pixel.
  std::vector<BYTE> dib(40 + 12 + 4, 0);
  const DWORD header[] = {40, 1, 1, 0x00200001, 3, 4};
  std::memcpy(dib.data(), header, sizeof header);
  const DWORD masks[] = {0xFF0000, 0xFF00, 0xFF};
  std::memcpy(dib.data() + 40, masks, sizeof masks);
  const BYTE pixel[] = {1, 2, 3, 4};
  std::memcpy(dib.data() + 52, pixel, sizeof pixel);

  Put(CF_DIB, dib);
  const std::vector<BYTE> v5 = Take(CF_DIBV5);
  ASSERT_EQ(v5.size(), 124u + 4u);
  DWORD v5Size = 0, v5Red = 0;
  std::memcpy(&v5Size, v5.data(), 4);
  std::memcpy(&v5Red, v5.data() + 40, 4);
  EXPECT_EQ(v5Size, 124u);
  EXPECT_EQ(v5Red, 0xFF0000u);
  EXPECT_EQ(v5.back(), 4);

  Put(CF_DIBV5, v5);
  EXPECT_EQ(Take(CF_DIB), dib);
}

TEST_F(ClipboardTest, ATruncatedBitmapIsNotConverted) {
  Put(CF_DIB, {40, 0, 0, 0, 1});  // says 40 bytes of header, holds 5
  EXPECT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(GetClipboardData(CF_DIBV5), nullptr);
  EXPECT_TRUE(CloseClipboard());
}

TEST_F(ClipboardTest, SettingAFormatAgainReplacesIt) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  const char first[] = "one";
  const char second[] = "two";
  SetClipboardData(CF_TEXT, Block(first, sizeof first));
  EXPECT_NE(GetClipboardData(CF_UNICODETEXT), nullptr);  // converted from "one"
  SetClipboardData(CF_TEXT, Block(second, sizeof second));
  EXPECT_EQ(Read(GetClipboardData(CF_UNICODETEXT)), (std::vector<BYTE>{'t', 0, 'w', 0, 'o', 0, 0, 0}));
  EXPECT_EQ(CountClipboardFormats(), 2);
  CloseClipboard();
}

TEST_F(ClipboardTest, CallsNeedTheClipboardOpen) {
  const char text[] = "x";
  HGLOBAL block = Block(text, sizeof text);
  EXPECT_FALSE(EmptyClipboard());
  EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
  EXPECT_EQ(SetClipboardData(CF_TEXT, block), nullptr);
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
  EXPECT_EQ(EnumClipboardFormats(0), 0u);
  EXPECT_FALSE(CloseClipboard());
  GlobalFree(block);  // not taken: still the caller's

  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(SetClipboardData(CF_TEXT, reinterpret_cast<HANDLE>(0x5)), nullptr);  // not a block
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
  CloseClipboard();
}

TEST_F(ClipboardTest, OpeningWhileAnotherThreadHoldsItFails) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_TRUE(OpenClipboard(nullptr));  // the holder itself may open again
  BOOL openedElsewhere = TRUE;
  DWORD error = 0;
  std::thread other([&] {
    openedElsewhere = OpenClipboard(nullptr);
    error = GetLastError();
    EXPECT_FALSE(CloseClipboard());
  });
  other.join();
  EXPECT_FALSE(openedElsewhere);
  EXPECT_EQ(error, ERROR_ACCESS_DENIED);
  EXPECT_TRUE(CloseClipboard());

  std::thread after([&] {
    EXPECT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(CloseClipboard());
  });
  after.join();
}

class RecordingSeam : public platform::ui::CClipboardSeam {
 public:
  void OnContentChanged(const std::vector<platform::ui::ClipboardItem>& items) override { seen.push_back(items); }
  std::vector<std::vector<platform::ui::ClipboardItem>> seen;
};

TEST_F(ClipboardTest, TheSeamSeesChangesAndCanBringContentIn) {
  RecordingSeam seam;
  platform::ui::SetClipboardSeam(&seam);
  Put(CF_TEXT, {'h', 'i', 0});
  Take(CF_UNICODETEXT);  // reading changes nothing
  platform::ui::SetClipboardSeam(nullptr);
  ASSERT_EQ(seam.seen.size(), 1u);
  ASSERT_EQ(seam.seen[0].size(), 1u);  // conversions are not content
  EXPECT_EQ(seam.seen[0][0].format, CF_TEXT);

  ASSERT_TRUE(platform::ui::ReplaceClipboardContent({{CF_UNICODETEXT, {'o', 0, 'k', 0, 0, 0}}}));
  EXPECT_EQ(GetClipboardOwner(), nullptr);
  EXPECT_EQ(Take(CF_TEXT), (std::vector<BYTE>{'o', 'k', 0}));
}

// Content from elsewhere that is on its way: the display's clipboard knows its format from the
// other program's list of targets before the content itself comes, and brings the content in
// (only while the clipboard is closed) when a read waits for it.
class ArrivingSeam : public platform::ui::CClipboardSeam {
 public:
  void OnContentChanged(const std::vector<platform::ui::ClipboardItem>&) override {}
  void AwaitIncoming() override {
    ++waits;
    if (!arriving.empty() && platform::ui::ReplaceClipboardContent(arriving)) {
      arriving.clear();
      incoming = 0;
    }
  }
  UINT IncomingFormat() override { return incoming; }
  std::vector<platform::ui::ClipboardItem> arriving;
  UINT incoming = 0;
  int waits = 0;
};

// Asking what the clipboard holds (as every idle pass does) never waits for another program:
// it is answered from the format on its way. Opening the clipboard to read waits for the
// content; with the clipboard open nothing can land, so nothing is waited for.
TEST_F(ClipboardTest, FormatQueriesAnswerFromWhatIsOnItsWayAndOnlyAReadWaits) {
  Put(CF_TEXT, {'o', 'l', 'd', 0});
  ArrivingSeam seam;
  platform::ui::SetClipboardSeam(&seam);
  seam.arriving = {{CF_DIB, {1, 2, 3}}};
  seam.incoming = CF_DIB;
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIBV5));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_EQ(CountClipboardFormats(), 2);
  EXPECT_EQ(seam.waits, 0);
  EXPECT_EQ(Take(CF_DIB), (std::vector<BYTE>{1, 2, 3}));
  EXPECT_EQ(seam.waits, 1);

  seam.arriving = {{CF_TEXT, {'n', 'e', 'w', 'e', 'r', 0}}};
  seam.incoming = CF_TEXT;
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));  // the content open is the one read
  EXPECT_TRUE(OpenClipboard(nullptr));                 // opened again by its holder
  EXPECT_EQ(seam.waits, 1);
  EXPECT_TRUE(CloseClipboard());
  EXPECT_EQ(Take(CF_TEXT), (std::vector<BYTE>{'n', 'e', 'w', 'e', 'r', 0}));
  platform::ui::SetClipboardSeam(nullptr);
}

// Another program's content that arrives after a copy was made here is older than the copy:
// it does not replace it. Unchanged content is replaced, but not while the clipboard is open.
TEST_F(ClipboardTest, ACopyMadeHereWinsOverContentThatWasOnItsWay) {
  using platform::ui::ReplaceResult;
  const std::vector<platform::ui::ClipboardItem> theirs{{CF_TEXT, {'t', 'h', 'e', 'i', 'r', 's', 0}}};
  unsigned asked = platform::ui::ClipboardContentGeneration();
  Put(CF_TEXT, {'m', 'i', 'n', 'e', 0});
  EXPECT_EQ(platform::ui::ReplaceClipboardContentIfUnchanged(theirs, asked), ReplaceResult::kSuperseded);
  EXPECT_EQ(Take(CF_TEXT), (std::vector<BYTE>{'m', 'i', 'n', 'e', 0}));

  asked = platform::ui::ClipboardContentGeneration();
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(platform::ui::ReplaceClipboardContentIfUnchanged(theirs, asked), ReplaceResult::kOpen);
  EXPECT_TRUE(CloseClipboard());
  EXPECT_EQ(platform::ui::ReplaceClipboardContentIfUnchanged(theirs, asked), ReplaceResult::kReplaced);
  EXPECT_EQ(Take(CF_TEXT), theirs[0].bytes);
}

}  // namespace
