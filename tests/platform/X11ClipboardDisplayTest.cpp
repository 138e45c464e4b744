// The process's side of the display's clipboard on an X server of the test's own, against
// another program (xclip): text it holds when the process starts is read at once, a picture
// larger than one request may be comes in pieces and goes out in pieces as a PNG, and content
// offered in a format the process registers only later is taken once it does.
#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/gdi/ImageCodecs.h"
#include "platform/gdi/PngCodec.h"
#include "platform/gdi/Surface.h"
#include "platform/presenter/SystemClipboard.h"
#include "platform/presenter/X11Clipboard.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ClipboardStore.h"
#include "support/DisplayServer.h"

namespace {

using platform::presenter::CX11Clipboard;

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::vector<BYTE>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Noise does not compress: its PNG is about as large as its pixels, well past one request.
std::shared_ptr<platform::CSurface> Noise(int width, int height) {
  auto surface = platform::CSurface::Create(width, height);
  std::uint32_t seed = 12345;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      seed = seed * 1664525u + 1013904223u;
      surface->Row(y)[x] = 0xFF000000u | (seed >> 8);
    }
  return surface;
}

// What the process's clipboard holds in `format`, or nothing.
std::vector<BYTE> Held(UINT format) { return platform::ui::ClipboardBlock(nullptr, format); }

class X11ClipboardDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* program : {"Xvfb", "xclip"})
      if (!test::OnPath(program)) GTEST_SKIP() << program << " is not installed (scripts/setup installs it)";
    ASSERT_TRUE(m_server.Start());
    m_environment.Set("DISPLAY", m_server.Display());
    std::unique_ptr<CX11Clipboard> selection = CX11Clipboard::Open();
    ASSERT_TRUE(selection);
    m_clipboard = std::make_unique<platform::presenter::CSystemClipboard>();
    m_clipboard->UseDisplaySelection(std::move(selection));
    platform::ui::SetClipboardSeam(m_clipboard.get());
  }
  void TearDown() override {
    Stop();  // its thread ends before the server does
    for (const pid_t giver : m_givers) test::EndIfRunning(giver);
    platform::ui::ReplaceClipboardContent({});
  }

  // The process's clipboard ends, or starts again as in a process starting now, with nothing
  // of the display's content yet. (Ending it while it asks xclip something would end xclip: it
  // gives up when the window it answers is gone.)
  void Stop() {
    platform::ui::SetClipboardSeam(nullptr);
    m_clipboard.reset();
  }
  // xclip owns the clipboard with `text`, taken while the process's clipboard is ended.
  void GiveTextWithoutUs(const std::string& text) {
    const std::string file = m_folder / "text.txt";
    std::ofstream(file) << text;
    Stop();
    Give(file, "UTF8_STRING", m_folder / "xclip.log");
    ASSERT_TRUE(test::WaitFor([] { return Targets().find("UTF8_STRING") != std::string::npos; }, 120)) << Targets();
  }
  void Restart() {
    Stop();
    ASSERT_TRUE(platform::ui::ReplaceClipboardContent({}));
    m_clipboard = std::make_unique<platform::presenter::CSystemClipboard>();
    m_clipboard->UseDisplaySelection(CX11Clipboard::Open());
    platform::ui::SetClipboardSeam(m_clipboard.get());
  }

  // xclip owns the clipboard with the file's bytes as `target`; what it says goes to `log`.
  void Give(const std::string& file, const std::string& target, const std::string& log) {
    m_givers.push_back(test::Spawn({"/bin/sh", "-c",
                                    "exec xclip -quiet -selection clipboard -t '" + target + "' -i '" + file + "' 2>'" +
                                        log + "'"},
                                   m_folder / "xclip.out"));
  }
  // What a command prints; xclip reading the clipboard is bounded, since it waits for the
  // owner's answer.
  static std::string Output(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char chunk[4096];
    for (std::size_t got; (got = fread(chunk, 1, sizeof chunk, pipe)) > 0;) out.append(chunk, got);
    pclose(pipe);
    return out;
  }
  static std::string Targets() { return Output("timeout 20 xclip -selection clipboard -o -t TARGETS 2>/dev/null"); }

  test::TempFolder m_folder;
  test::ScopedEnvironment m_environment;
  test::CDisplayServer m_server;
  std::unique_ptr<platform::presenter::CSystemClipboard> m_clipboard;
  std::vector<pid_t> m_givers;
};

}  // namespace

// A process that starts while another program holds text on the clipboard, and reads it at
// once, gets that text: the read waits for the owner's answers (its targets, then the text)
// that the start asked for, instead of finding the clipboard empty.
TEST_F(X11ClipboardDisplayTest, TextHeldByAnotherProgramIsReadRightAfterTheStart) {
  ASSERT_NO_FATAL_FAILURE(GiveTextWithoutUs("复制 at the start"));
  Restart();

  EXPECT_EQ(platform::presenter::TextOfClipboardItems({{CF_UNICODETEXT, Held(CF_UNICODETEXT)}}), "复制 at the start")
      << FileText(m_folder / "xclip.log");
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
}

// An owner that does not answer yet: asking which formats the clipboard holds (as every idle
// pass does, many times) is answered at once from what is known, and the content still
// arrives once the owner answers, so the asking did not outwait the transfer and give it up.
TEST_F(X11ClipboardDisplayTest, FormatQueriesDoNotWaitForAnOwnerThatHasNotAnswered) {
  const std::string name = "TAVOLEX_TEST_SLOW_FORMAT";
  const UINT format = RegisterClipboardFormatA(name.c_str());
  const std::string file = m_folder / "slow.bin";
  WriteFile(file, {'s', 'l', 'o', 'w'});
  Stop();
  Give(file, name, m_folder / "xclip.log");
  ASSERT_TRUE(test::WaitFor([&] { return Targets().find(name) != std::string::npos; }, 120)) << Targets();
  kill(m_givers.back(), SIGSTOP);
  Restart();
  for (int pass = 0; pass < 25; ++pass) EXPECT_FALSE(IsClipboardFormatAvailable(format));
  kill(m_givers.back(), SIGCONT);
  ASSERT_TRUE(test::WaitFor([&] { return IsClipboardFormatAvailable(format) != FALSE; }, 120))
      << FileText(m_folder / "xclip.log");
  EXPECT_EQ(Held(format), (std::vector<BYTE>{'s', 'l', 'o', 'w'}));
}

// A PNG of about 2 MB: xclip hands it over in pieces (INCR), and it arrives whole as the
// picture's bitmap.
TEST_F(X11ClipboardDisplayTest, ALargePictureFromAnotherProgramArrivesInPieces) {
  std::vector<BYTE> png;
  ASSERT_EQ(platform::EncodePng(*Noise(900, 700), false, 96, &png), Gdiplus::Ok);
  ASSERT_GT(png.size(), 1500000u);  // past xclip's own limit for one piece
  const std::string file = m_folder / "noise.png";
  WriteFile(file, png);
  Give(file, "image/png", m_folder / "xclip.log");
  ASSERT_TRUE(test::WaitFor([] { return IsClipboardFormatAvailable(CF_DIB) != FALSE; }, 120)) << Targets();
  const std::vector<BYTE> expected = platform::presenter::DibOfPng(png.data(), png.size());
  ASSERT_FALSE(expected.empty());
  EXPECT_TRUE(Held(CF_DIB) == expected);
}

// A picture of ours larger than one request goes out as image/png in pieces; the reader gets
// every pixel.
TEST_F(X11ClipboardDisplayTest, ALargePictureOfOursGoesOutAsPngInPieces) {
  const std::shared_ptr<platform::CSurface> noise = Noise(700, 500);
  std::vector<BYTE> png;
  ASSERT_EQ(platform::EncodePng(*noise, false, 96, &png), Gdiplus::Ok);
  const std::vector<BYTE> dib = platform::presenter::DibOfPng(png.data(), png.size());
  ASSERT_TRUE(platform::ui::PutClipboardBlock(nullptr, CF_DIB, dib.data(), dib.size()));
  ASSERT_TRUE(test::WaitFor([] { return Targets().find("image/png") != std::string::npos; }, 120)) << Targets();

  const std::string out = m_folder / "out.png";
  // Bounded as generously as the other waits: on a loaded machine the sanitizer build's
  // encoding and the pieces' round trips take a good part of a minute.
  const std::string log = m_folder / "xclip-out.log";
  const int status = test::Shell("timeout 180 xclip -selection clipboard -o -t image/png > '" + out + "' 2>'" + log + "'");
  const std::string read = FileText(out);
  ASSERT_EQ(status, 0) << read.size() << " bytes read; xclip said: " << FileText(log);
  ASSERT_GT(read.size(), 300000u);  // larger than one request may be
  platform::DecodedImage image;
  ASSERT_EQ(platform::DecodePng(reinterpret_cast<const BYTE*>(read.data()), read.size(), &image), Gdiplus::Ok);
  const platform::CSurface& got = *image.frames.at(0).surface;
  ASSERT_EQ(got.Width(), 700);
  ASSERT_EQ(got.Height(), 500);
  int different = 0;
  for (int y = 0; y < 500; ++y)
    for (int x = 0; x < 700; ++x) different += (got.Row(y)[x] & 0xFFFFFFu) != (noise->Row(y)[x] & 0xFFFFFFu);
  EXPECT_EQ(different, 0);
}

// Another program offers content in a format the process does not know yet; once the process
// registers that format (as the editor does at its start, after the display's clipboard is
// open), the content is asked for again and taken in it.
TEST_F(X11ClipboardDisplayTest, ContentInAFormatRegisteredLaterIsTakenThen) {
  const std::string name = "TAVOLEX_TEST_LATE_FORMAT";
  ASSERT_EQ(platform::ui::FindClipboardFormat(name), 0u);
  const std::string file = m_folder / "late.bin";
  WriteFile(file, {'l', 'a', 't', 'e', 0, 1, 2});
  const std::string log = m_folder / "xclip.log";
  Give(file, name, log);
  // Our process hears of the new owner and asks what it offers at once, before another
  // reader's answer comes back; it finds nothing it knows.
  ASSERT_TRUE(test::WaitFor([&] { return Targets().find(name) != std::string::npos; }, 120)) << Targets();
  EXPECT_EQ(platform::ui::CClipboardStore::Instance().Count(), 0);
  const UINT format = RegisterClipboardFormatA(name.c_str());
  ASSERT_NE(format, 0u);
  ASSERT_TRUE(test::WaitFor([&] { return IsClipboardFormatAvailable(format) != FALSE; }, 120)) << FileText(log);
  EXPECT_EQ(Held(format), (std::vector<BYTE>{'l', 'a', 't', 'e', 0, 1, 2}));
}
