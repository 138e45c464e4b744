// The IAP session against the stand-in device on a pseudo-terminal, with a small dialog that
// holds the controls the tool's dialog gives it: status 1015, bar 1010, log 1011, address 1009.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ivrana/DeviceModels.h"
#include "ivrana/FirmwareStamp.h"
#include "ivrana/IapSession.h"
#include "ivrana/IapSharedValues.h"
#include "ivrana/KlHidDrive.h"
#include "ivrana/LoaderValues.h"
#include "ivrana/Modbus.h"
#include "ivrana/ModbusCrc.h"
#include "ivrana/SerialComm.h"
#include "platform/io/HidLoopback.h"
#include "platform/io/SerialPort.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/Message.h"
#include "platform/ui/ProgressControl.h"
#include "platform/ui/RichEditControl.h"
#include "platform/ui/Window.h"
#include "platform/win/SystemTime.h"
#include "support/FakeIapLoader.h"

namespace {

using ivrana::CIapSession;
using ivrana_test::FakeChipInfo;
using ivrana_test::FakeIapLoader;
using ivrana_test::HeardRequest;

constexpr int kPort = 47;
constexpr char kPortText[] = "COM47 ";
// A bound on every operation of these tests, far above what one takes on a loaded machine.
constexpr ULONGLONG kOperationBoundMs = 120000;

struct Shown {
  std::string text;
  int code;
};

// The tool's dialog as far as the session sees it.
class CFixtureDialog {
 public:
  CFixtureDialog() {
    platform::ui::EnsureSystemClasses();
    m_dialog = CreateWindowExA(0, "#32770", "Ivrana", WS_POPUP, 0, 0, 480, 200, nullptr, nullptr, nullptr, nullptr);
    m_status = Child("Static", 1015, 10, 10, 460, 20);
    m_progress = Child(PROGRESS_CLASSA, 1010, 10, 40, 460, 18);
    m_log = Child(RICHEDIT_CLASSA, 1011, 10, 70, 460, 90, ES_MULTILINE | ES_READONLY);
    m_address = Child("Edit", 1009, 10, 170, 120, 20);
  }
  ~CFixtureDialog() { DestroyWindow(m_dialog); }
  CFixtureDialog(const CFixtureDialog&) = delete;
  CFixtureDialog& operator=(const CFixtureDialog&) = delete;

  HWND dialog() const { return m_dialog; }
  HWND status() const { return m_status; }
  HWND progress() const { return m_progress; }
  HWND log() const { return m_log; }
  HWND address() const { return m_address; }

  static std::string Text(HWND hwnd) {
    std::string text(static_cast<size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
  }

 private:
  HWND Child(const char* className, int id, int x, int y, int width, int height, DWORD style = 0) {
    return CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE | style, x, y, width, height, m_dialog,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
  }

  HWND m_dialog = nullptr;
  HWND m_status = nullptr;
  HWND m_progress = nullptr;
  HWND m_log = nullptr;
  HWND m_address = nullptr;
};

std::vector<BYTE> Pattern(size_t length, BYTE seed = 7) {
  std::vector<BYTE> bytes(length);
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<BYTE>(i * 13 + seed);
  return bytes;
}

class IapSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ivrana::CIapSharedValues::Instance().massProduction = 0;
    ivrana::CIapSharedValues::Instance().statusCode = 0;
  }
  void TearDown() override {
    m_session.reset();
    if (m_device) m_device->Stop();
    platform::io::CSerialPort::SetPathOverride(kPort, "");
  }

  // The device on its pty and a session on the line to it. A short reply time keeps the
  // give-ups quick; the session's own wait stays long enough for a loaded machine.
  void Start(FakeChipInfo chip = {}, DWORD applicationBaud = 57600, DWORD replyTimeoutMs = 300) {
    m_device = std::make_unique<FakeIapLoader>(chip, applicationBaud);
    ASSERT_TRUE(m_device->StartPty());
    platform::io::CSerialPort::SetPathOverride(kPort, m_device->PortPath());
    MakeSession(replyTimeoutMs);
  }

  void MakeSession(DWORD replyTimeoutMs) {
    m_session = std::make_unique<CIapSession>(m_dialog.dialog(), m_dialog.progress(), m_dialog.status(), m_dialog.log(),
                                              m_dialog.address());
    m_session->SelectTransport(&m_line, 0);
    m_session->Master().SetTimeout(replyTimeoutMs);
    m_session->SetReplyWait(replyTimeoutMs * 10);
    m_session->SetStatusListener([this](const std::string& text, int code) { m_shown.push_back({text, code}); });
  }

  // Takes the session's reports until `done` holds; false when the bound ran out first.
  template <class Done>
  bool PumpUntil(Done done) {
    const ULONGLONG deadline = GetTickCount64() + kOperationBoundMs;
    while (!done()) {
      if (GetTickCount64() > deadline) return false;
      platform::ui::PumpMessages();
      Sleep(2);
    }
    platform::ui::PumpMessages();
    return true;
  }

  // Runs until the operation has closed the port and shown its closing text; returns it.
  std::string Finish() {
    EXPECT_TRUE(PumpUntil([this] { return m_session->IsIdle(); }));
    m_session->DeliverReports();
    return m_shown.empty() ? "" : m_shown.back().text;
  }
  bool Showed(const std::string& text) const {
    return std::any_of(m_shown.begin(), m_shown.end(), [&](const Shown& shown) { return shown.text == text; });
  }
  bool ShowedStart(const std::string& start) const {
    return std::any_of(m_shown.begin(), m_shown.end(), [&](const Shown& shown) { return shown.text.rfind(start, 0) == 0; });
  }
  std::vector<HeardRequest> HeardOf(BYTE function) const {
    std::vector<HeardRequest> heard;
    for (const HeardRequest& request : m_device->Heard())
      if (request.function == function) heard.push_back(request);
    return heard;
  }
  BYTE StatusCode() const { return ivrana::CIapSharedValues::Instance().statusCode.load(); }

  CFixtureDialog m_dialog;
  ivrana::CSerialComm m_line;
  std::unique_ptr<FakeIapLoader> m_device;
  std::unique_ptr<CIapSession> m_session;
  std::vector<Shown> m_shown;
};

FakeChipInfo Chip(WORD typeWord, WORD version = 786, WORD subType = 3) {
  FakeChipInfo chip;
  chip.typeWord = typeWord;
  chip.version = version;
  chip.subType = subType;
  return chip;
}

TEST_F(IapSessionTest, DownloadsAThousandBytesInChunksAndVerifiesThem) {
  Start(Chip(7));
  const std::vector<BYTE> image = Pattern(1000);
  ASSERT_TRUE(m_session->DownloadFirmware(kPortText, image.data(), 1000));
  EXPECT_FALSE(m_session->DownloadFirmware(kPortText, image.data(), 1000));  // busy: refused
  const std::string closing = Finish();
  EXPECT_EQ(closing.rfind("IAP firmware burned successfully in ", 0), 0u) << closing;
  EXPECT_NE(closing.find("seconds!V786"), std::string::npos) << closing;
  EXPECT_EQ(StatusCode(), 2);
  EXPECT_FALSE(Showed("Firmware data conversion..."));  // no kind words: not stamped

  std::vector<std::pair<DWORD, DWORD>> writes;
  for (const HeardRequest& write : HeardOf(0x59)) writes.push_back({write.address, write.count});
  EXPECT_EQ(writes, (std::vector<std::pair<DWORD, DWORD>>{{0, 100}, {100, 100}, {200, 100}, {300, 100}, {400, 100}, {500, 8}}));
  EXPECT_EQ(HeardOf(0x58).size(), 6u);
  ASSERT_EQ(m_session->BufferSize(), 1016u);
  for (DWORD i = 0; i < 1016; i += 2) {
    const WORD expected = static_cast<WORD>(m_session->Buffer()[i] | (m_session->Buffer()[i + 1] << 8));
    ASSERT_EQ(m_device->FlashWord(i / 2), expected) << i;
  }
  EXPECT_EQ(0, std::memcmp(m_session->Buffer(), image.data(), 1000));
  for (DWORD i = 1000; i < 1016; ++i) EXPECT_EQ(m_session->Buffer()[i], static_cast<BYTE>(i * 25)) << i;
  // The bar ended hidden; the progress texts named the image's length.
  EXPECT_FALSE(IsWindowVisible(m_dialog.progress()));
  EXPECT_TRUE(Showed("IAP Writting...   800/  1000"));
  EXPECT_EQ(CFixtureDialog::Text(m_dialog.status()), closing);

  // A short image is handled as 128 bytes long.
  ASSERT_TRUE(m_session->DownloadFirmware(kPortText, image.data(), 100));
  EXPECT_EQ(m_session->ImageLength(), 128u);
  EXPECT_EQ(m_session->BufferSize(), 136u);
  EXPECT_EQ(Finish().rfind("IAP firmware burned successfully in ", 0), 0u);
}

TEST_F(IapSessionTest, ChunkSizesFollowTheDeviceType) {
  struct Case {
    WORD typeWord;
    WORD version;
    DWORD writeWords;
    DWORD verifyWords;
    DWORD transfer;
  } const cases[] = {
      {5, 786, 64, 64, 616},     // a small device
      {7, 786, 100, 100, 616},   // a general device
      {19, 635, 64, 100, 768},   // the paged servo: whole 256-byte pages, written in 128-byte chunks
  };
  for (const Case& c : cases) {
    Start(Chip(c.typeWord, c.version));
    const std::vector<BYTE> image = Pattern(600);
    // The paged servo's transfer is fixed at the start from the device identified before.
    ASSERT_TRUE(m_session->EnterDownloadMode(kPortText));
    Finish();
    ASSERT_TRUE(m_session->DownloadFirmware(kPortText, image.data(), 600));
    EXPECT_EQ(m_session->TransferTotal(), c.transfer) << c.typeWord;
    m_device->ForgetHeard();
    EXPECT_EQ(Finish().rfind("IAP firmware burned successfully in ", 0), 0u) << c.typeWord;
    DWORD written = 0;
    for (const HeardRequest& write : HeardOf(0x59)) {
      written += 2 * write.count;
      if (written < c.transfer) {
        EXPECT_EQ(write.count, c.writeWords) << c.typeWord;
      }
    }
    EXPECT_EQ(written, c.transfer) << c.typeWord;
    EXPECT_EQ(HeardOf(0x58).front().count, c.verifyWords) << c.typeWord;
    m_session.reset();
    m_device.reset();
    m_shown.clear();
  }
}

TEST_F(IapSessionTest, MassProductionSucceedsOnTheLastAcknowledgement) {
  Start(Chip(7));
  ivrana::CIapSharedValues::Instance().massProduction = 1;
  const std::vector<BYTE> image = Pattern(1000);
  ASSERT_TRUE(m_session->DownloadFirmware(kPortText, image.data(), 1000));
  EXPECT_EQ(Finish().rfind("IAP firmware burned successfully in ", 0), 0u);
  EXPECT_FALSE(Showed("IAP calibration startup..."));
  EXPECT_TRUE(HeardOf(0x58).empty());
  EXPECT_EQ(StatusCode(), 2);
}

// The loader erases before each page and answers just after the session's own wait, while the
// master still waits for it: a late answer must never be taken for a later chunk's, which would
// leave that chunk unwritten while mass production (no read-back) reports success. Each run ends
// with the flash equal to the image or with a failure.
TEST_F(IapSessionTest, MassProductionNeverTakesALateReplyForTheNextChunk) {
  const std::vector<BYTE> image = Pattern(32 * 1024 - 16, 5);
  int succeeded = 0;
  // The order that loses a chunk arises at some erases only: a small device's 128-byte chunks
  // meet a page start every 2 KiB, and enough runs that some erase shows it.
  for (int run = 0; run < 24; ++run) {
    Start(Chip(5), 57600, 120);
    ivrana::CIapSharedValues::Instance().massProduction = 1;
    m_session->SetReplyWait(100);
    m_device->SetEraseDelay(100 + run % 7);
    ASSERT_TRUE(m_session->DownloadFirmware(kPortText, image.data(), static_cast<DWORD>(image.size())));
    const std::string closing = Finish();
    if (closing.rfind("IAP firmware burned successfully in ", 0) == 0) {
      ++succeeded;
      for (DWORD i = 0; i < m_session->TransferTotal(); i += 2) {
        const WORD expected = static_cast<WORD>(m_session->Buffer()[i] | (m_session->Buffer()[i + 1] << 8));
        if (m_device->FlashWord(i / 2) != expected) {
          ADD_FAILURE() << "run " << run << " reported \"" << closing << "\" but flash byte " << i
                        << " was never written";
          break;
        }
      }
    }
    m_session.reset();
    m_device.reset();
    m_shown.clear();
  }
  EXPECT_GT(succeeded, 0) << "no run got the image written";
}

TEST_F(IapSessionTest, PanelImagesAreStampedOnTheWay) {
  Start(Chip(0x0248));
  std::vector<BYTE> image = Pattern(1001);
  const DWORD kinds[2] = {ivrana::kStampableImage, ivrana::kPanelImage};
  std::memcpy(image.data() + 512, kinds, sizeof kinds);
  ASSERT_TRUE(m_session->DownloadFirmware(kPortText, image.data(), 1001));
  EXPECT_EQ(Finish().rfind("IAP firmware burned successfully in ", 0), 0u);
  EXPECT_TRUE(Showed("Firmware data conversion..."));
  EXPECT_EQ(m_session->ImageLength(), 1004u);
  const DWORD masked = 1004 ^ ivrana::kLengthMask;
  EXPECT_EQ(m_device->FlashWord(516 / 2), static_cast<WORD>(masked & 0xFFFF));
  EXPECT_EQ(m_device->FlashWord(518 / 2), static_cast<WORD>(masked >> 16));
  EXPECT_EQ(m_device->FlashWord(520 / 2), m_device->FlashWord(1004 / 2));  // the same tick stamp twice
}

// The stamps of each device class on a buffer prepared as a download prepares it.
TEST(FirmwareStamp, StampsEachDeviceClassAndLeavesUnmarkedImagesAlone) {
  const WORD tick = 0x1234;
  const auto prepared = [](size_t imageLength, bool stampable, bool panel, WORD selectorWord = 0xFFFF) {
    std::vector<BYTE> buffer(std::max<size_t>((imageLength + 2 + 7) / 8 * 8, 128) + 8, 0);
    const std::vector<BYTE> image = Pattern(imageLength);
    std::copy(image.begin(), image.end(), buffer.begin());
    if (stampable) std::memcpy(buffer.data() + 512, &ivrana::kStampableImage, 4);
    if (panel) std::memcpy(buffer.data() + 516, &ivrana::kPanelImage, 4);
    if (imageLength >= 530) {
      buffer[526] = buffer[527] = static_cast<BYTE>(selectorWord & 0xFF);
      buffer[528] = buffer[529] = static_cast<BYTE>(selectorWord >> 8);
    }
    return buffer;
  };
  WORD chip[11] = {};
  chip[ivrana::kChipStamp] = 0xBEEF;

  {  // a small device: tick, length and stamp word
    chip[ivrana::kChipTypeWord] = 5;
    std::vector<BYTE> buffer = prepared(300, false, false);
    DWORD length = 300;
    ASSERT_TRUE(ivrana::StampFirmwareImage(buffer.data(), static_cast<DWORD>(buffer.size()), length, chip, 0, tick));
    EXPECT_EQ(length, 300u);
    EXPECT_EQ((std::vector<BYTE>(buffer.begin() + 126, buffer.begin() + 130)), (std::vector<BYTE>{0x12, 0x34, 0x01, 0x2C}));
    const WORD late = static_cast<WORD>(tick + ivrana::kStampAddend);
    EXPECT_EQ((std::vector<BYTE>(buffer.begin() + 300, buffer.begin() + 304)),
              (std::vector<BYTE>{0xEF, 0xBE, static_cast<BYTE>(late >> 8), static_cast<BYTE>(late & 0xFF)}));
  }
  {  // a panel: both kind words, the length rounded to 4 and masked, the tick twice
    chip[ivrana::kChipTypeWord] = 0x0248;
    std::vector<BYTE> buffer = prepared(1001, true, true);
    DWORD length = 1001;
    ASSERT_TRUE(ivrana::StampFirmwareImage(buffer.data(), static_cast<DWORD>(buffer.size()), length, chip, 0, tick));
    EXPECT_EQ(length, 1004u);
    DWORD masked = 0;
    std::memcpy(&masked, buffer.data() + 516, 4);
    EXPECT_EQ(masked, 1004u ^ ivrana::kLengthMask);
    EXPECT_EQ((std::vector<BYTE>{buffer[520], buffer[521], buffer[1004], buffer[1005]}),
              (std::vector<BYTE>{0x34, 0x12, 0x34, 0x12}));
  }
  struct General {
    WORD selectorWord;
    WORD selector;
    WORD expected526;
    WORD expected528;
  } const generals[] = {{0xFFFF, 0, 0, 0xFFFF}, {0xFFFF, 0x0102, 0x0102, 0xFEFD}, {0x5555, 0, 0x5555, 0x5555}};
  for (const General& g : generals) {  // other devices: selector words, masked length, CRC ^ C
    chip[ivrana::kChipTypeWord] = 7;
    std::vector<BYTE> buffer = prepared(1000, true, false, g.selectorWord);
    DWORD length = 1000;
    ASSERT_TRUE(ivrana::StampFirmwareImage(buffer.data(), static_cast<DWORD>(buffer.size()), length, chip, g.selector, tick));
    EXPECT_EQ(buffer[526] | (buffer[527] << 8), g.expected526);
    EXPECT_EQ(buffer[528] | (buffer[529] << 8), g.expected528);
    const WORD check = static_cast<WORD>(ivrana::ModbusCrc16(buffer.data(), 1000) ^ ivrana::kCheckMask);
    EXPECT_EQ(buffer[1000] | (buffer[1001] << 8), check);
  }
  {  // a panel image without its second kind word goes as it came
    chip[ivrana::kChipTypeWord] = 0x0248;
    std::vector<BYTE> buffer = prepared(1000, true, false);
    const std::vector<BYTE> before = buffer;
    DWORD length = 1000;
    EXPECT_FALSE(ivrana::StampFirmwareImage(buffer.data(), static_cast<DWORD>(buffer.size()), length, chip, 0, tick));
    EXPECT_EQ(buffer, before);
    EXPECT_EQ(length, 1000u);
  }
  for (WORD type : {WORD{0x0248}, WORD{7}}) {  // a short image holds no kind words: nothing is read past it
    chip[ivrana::kChipTypeWord] = type;
    std::vector<BYTE> buffer = prepared(100, false, false);
    auto exact = std::make_unique<BYTE[]>(buffer.size());
    std::copy(buffer.begin(), buffer.end(), exact.get());
    DWORD length = 128;
    EXPECT_FALSE(ivrana::StampFirmwareImage(exact.get(), static_cast<DWORD>(buffer.size()), length, chip, 0, tick));
  }
}

TEST(DeviceModels, LongWaitsOnlyWhereTheLoaderErases) {
  struct Case {
    WORD version;
    DWORD offset;
    bool erases;
  } const cases[] = {{600, 0, true},  {600, 131072, true}, {600, 200, false}, {600, 131272, false},
                     {381, 0, true},  {611, 131072, true}, {786, 0, false},   {602, 0, false}};
  for (const Case& c : cases) EXPECT_EQ(ivrana::LoaderErasesBefore(c.version, c.offset), c.erases) << c.version << " " << c.offset;
}

TEST(DeviceModels, NamesBeginWithABlankAndPanelsGoBySubType) {
  WORD chip[11] = {};
  for (WORD type : {1, 7, 14, 19, 33, 46, 68, 72, 99}) {
    chip[ivrana::kChipTypeWord] = type;
    const std::string name = ivrana::LoaderModelName(chip);
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(name[0], ' ') << type;
  }
  EXPECT_EQ(ivrana::HmiModelName(72, 10002), ivrana::HmiModelName(73, 10004));
  EXPECT_NE(ivrana::HmiModelName(72, 10002), ivrana::HmiModelName(72, 10003));
  EXPECT_EQ(ivrana::HmiModelName(127, 9), " HMI type not valid");
  EXPECT_EQ(ivrana::HmiModelName(5, 10002), "");
}

TEST_F(IapSessionTest, GivesUpAfterTenAttempts) {
  struct Case {
    const char* what;
    const char* attempt;
    const char* end;
    const char* closing;
    int statusCode;  // -1: unchanged
  } const cases[] = {
      {"port", "Port open failed, retrying [", "] times...", "Serial port open error...", -1},
      {"chip", "Failed to read information. Retrying [", "] times....",
       "Message reading timeout, please check the line connection...", -1},
      // A write that gave up left the device half-written: not the code of a finished download.
      {"write", "IAP write failed, retrying [", "] times...", "Data download timeout...", ivrana::kStatusDownloadFailed},
  };
  const std::vector<BYTE> image = Pattern(1000);
  for (const Case& c : cases) {
    Start(Chip(7));
    const std::string what = c.what;
    if (what == "port") platform::io::CSerialPort::SetPathOverride(kPort, "/dev/no-such-port");
    if (what == "chip") m_device->Stop();
    if (what == "write") m_device->IgnoreWrites(true);
    ivrana::CIapSharedValues::Instance().statusCode = 0;
    ASSERT_TRUE(m_session->DownloadFirmware(kPortText, image.data(), 1000));
    EXPECT_EQ(Finish(), c.closing) << c.what;
    for (int n = 1; n <= 10; ++n) EXPECT_TRUE(Showed(c.attempt + std::to_string(n) + c.end)) << c.what << n;
    EXPECT_FALSE(Showed(c.attempt + std::string("11") + c.end)) << c.what;
    if (c.statusCode >= 0) {
      EXPECT_EQ(StatusCode(), c.statusCode) << c.what;
    }
    m_session.reset();
    m_device.reset();
    m_shown.clear();
  }
}

TEST_F(IapSessionTest, MassProductionWriteThatGivesUpMidwayIsAFailure) {
  Start(Chip(7));
  ivrana::CIapSharedValues::Instance().massProduction = 1;
  const std::vector<BYTE> image = Pattern(20000);
  ASSERT_TRUE(m_session->DownloadFirmware(kPortText, image.data(), 20000));
  // The device stops acknowledging after a third of the chunks.
  ASSERT_TRUE(PumpUntil([this] { return HeardOf(0x59).size() >= 33; }));
  m_device->IgnoreWrites(true);
  EXPECT_EQ(Finish(), "Data download timeout...");
  EXPECT_EQ(StatusCode(), ivrana::kStatusDownloadFailed);
  EXPECT_FALSE(ShowedStart("IAP firmware burned successfully"));
}

// Ends the session while its worker is in a pass that ends an operation; the shutdown must
// return whatever that pass writes into the command word.
TEST_F(IapSessionTest, ShutdownEndsTheWorkerDuringAnyPass) {
  struct Case {
    const char* what;
    const char* lastAttempt;  // shown just before the pass that gives up
  } const cases[] = {
      {"chip information", "Failed to read information. Retrying [9] times...."},
      {"write", "IAP write failed, retrying [9] times..."},
      {"meter test", "In the meter change test..., test [10]..."},
      {"closing", "Startup port shutdown..."},
  };
  const std::vector<BYTE> image = Pattern(1000);
  for (const Case& c : cases) {
    for (int round = 0; round < 3; ++round) {
      Start(Chip(7), 9600);
      const std::string what = c.what;
      bool started = false;
      if (what == "chip information") {
        m_device->Stop();
        started = m_session->DownloadFirmware(kPortText, image.data(), 1000);
      } else if (what == "write") {
        m_device->IgnoreWrites(true);
        started = m_session->DownloadFirmware(kPortText, image.data(), 1000);
      } else if (what == "meter test") {
        // The device stays in its loader: the application's station never answers.
        started = m_session->StartMeterChangeTest(kPortText);
      } else {
        started = m_session->LaunchApplication(kPortText);
      }
      ASSERT_TRUE(started) << c.what;
      ASSERT_TRUE(PumpUntil([&] {
        m_session->DeliverReports();
        return Showed(c.lastAttempt);
      })) << c.what;
      // A watchdog in place of an endless wait: a shutdown that hangs fails the run.
      std::atomic<bool> ended{false};
      std::thread watchdog([&ended, &c] {
        for (int i = 0; i < 1200 && !ended.load(); ++i) Sleep(50);
        if (ended.load()) return;
        std::fprintf(stderr, "shutdown during the %s pass did not return\n", c.what);
        std::_Exit(1);
      });
      m_session.reset();
      ended = true;
      watchdog.join();
      m_device.reset();
      m_shown.clear();
    }
  }
}

TEST_F(IapSessionTest, AWrongByteOnVerifyReadsTheSameChunkAgain) {
  Start(Chip(7));
  const std::vector<BYTE> image = Pattern(1000);
  ivrana::CIapSharedValues::Instance().massProduction = 1;
  ASSERT_TRUE(m_session->DownloadFirmware(kPortText, image.data(), 1000));
  Finish();
  ivrana::CIapSharedValues::Instance().massProduction = 0;
  m_device->ForgetHeard();
  m_device->CorruptNextReadByte();
  ASSERT_TRUE(m_session->DownloadFirmware(kPortText, image.data(), 1000));
  EXPECT_EQ(Finish().rfind("IAP firmware burned successfully in ", 0), 0u);
  EXPECT_TRUE(Showed("IAP check error, retrying [1] times..."));
  const std::vector<HeardRequest> reads = HeardOf(0x58);
  ASSERT_EQ(reads.size(), 7u);
  EXPECT_EQ(reads[0].address, 0u);
  EXPECT_EQ(reads[1].address, 0u);
}

TEST_F(IapSessionTest, StartsAbortAndShutdown) {
  Start(Chip(7));
  // An abort while idle closes the port (it is closed) and hides the bar.
  m_session->Abort();
  EXPECT_EQ(Finish(), "The mission was aborted and completed...");
  EXPECT_EQ(m_shown.back().code, 20001);

  // A start while one runs is refused and changes nothing.
  m_device->Stop();
  ASSERT_TRUE(m_session->EnterDownloadMode(kPortText));
  EXPECT_FALSE(m_session->LaunchApplication(kPortText));
  EXPECT_FALSE(m_session->StartReadOut(kPortText, 100, 0));
  EXPECT_EQ(m_session->CommandWord(), ivrana::IAP_CMD_ENTER_DOWNLOAD);
  m_session->Abort();
  EXPECT_EQ(Finish(), "The mission was aborted and completed...");

  // Shutdown while the worker waits for a reply: it finishes its pass first.
  const std::vector<BYTE> image = Pattern(1000);
  ASSERT_TRUE(m_session->DownloadFirmware(kPortText, image.data(), 1000));
  ASSERT_TRUE(PumpUntil([this] { return Showed("Read chip information..."); }));
  m_session.reset();
}

TEST_F(IapSessionTest, EnterDownloadModeFindsTheLoaderOrRebootsTheApplication) {
  Start(Chip(7), 9600);
  // Already in the loader: identified at once, no reboot.
  ASSERT_TRUE(m_session->EnterDownloadMode(kPortText));
  const std::string closing = Finish();
  EXPECT_EQ(closing, "Download mode, version: V786 | IVC2 controller(257)");
  EXPECT_EQ(ivrana::CIapSharedValues::Instance().Description(), "IVC2 controller(257)");
  EXPECT_EQ(StatusCode(), 1);
  EXPECT_FALSE(ShowedStart("Send reboot command"));

  // Launch: two writes of the launch value, whatever the device answers.
  m_device->ForgetHeard();
  ASSERT_TRUE(m_session->LaunchApplication(kPortText));
  EXPECT_EQ(Finish(), "Application switching command sent...");
  EXPECT_EQ(StatusCode(), 3);
  const std::vector<HeardRequest> launches = HeardOf(0x06);
  ASSERT_EQ(launches.size(), 2u);
  for (const HeardRequest& launch : launches) {
    EXPECT_EQ(launch.address, ivrana::kCommandRegister);
    EXPECT_EQ(launch.count, ivrana::kLaunchValueSecond);  // the value before the dialog chose one
  }
  ASSERT_TRUE(m_device->InApplication());

  // The application at 9600: rebooted after a round at 57600.
  m_device->ForgetHeard();
  m_shown.clear();
  ASSERT_TRUE(m_session->EnterDownloadMode(kPortText));
  EXPECT_EQ(Finish(), closing);
  std::vector<DWORD> rates;
  for (const HeardRequest& request : m_device->Heard())
    if (rates.empty() || rates.back() != request.baud) rates.push_back(request.baud);
  EXPECT_EQ(rates, (std::vector<DWORD>{38400, 57600, 38400, 9600, 38400}));
  EXPECT_TRUE(Showed("Send reboot command at [57600] baud rate"));
  EXPECT_TRUE(Showed("IAP switching operation in non-downloading state..."));
  EXPECT_FALSE(m_device->InApplication());
}

TEST_F(IapSessionTest, WithoutADeviceTheRebootTriesEveryRate) {
  Start(Chip(7), 57600, 150);
  m_device->Stop();
  ASSERT_TRUE(m_session->EnterDownloadMode(kPortText));
  EXPECT_EQ(Finish(), "No response, please check the connection of the download device...");
  for (DWORD baud : ivrana::kRebootBaudTable)
    EXPECT_TRUE(Showed("Send reboot command at [" + std::to_string(baud) + "] baud rate")) << baud;

  // In mass production the rates alternate until the dialog aborts.
  m_shown.clear();
  ivrana::CIapSharedValues::Instance().massProduction = 1;
  ASSERT_TRUE(m_session->EnterDownloadMode(kPortText));
  const auto reboots = [this] {
    std::vector<std::string> texts;
    for (const Shown& shown : m_shown)
      if (shown.text.rfind("Send reboot command", 0) == 0) texts.push_back(shown.text);
    return texts;
  };
  ASSERT_TRUE(PumpUntil([&] { return reboots().size() >= 3; }));
  m_session->Abort();
  EXPECT_EQ(Finish(), "The mission was aborted and completed...");
  const std::vector<std::string> seen = reboots();
  EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 3),
            (std::vector<std::string>{"Send reboot command at [57600] baud rate", "Send reboot command at [9600] baud rate",
                                      "Send reboot command at [57600] baud rate"}));
}

TEST_F(IapSessionTest, SwitchToTheHmiProgramNamesPanelsAndRebootsOthers) {
  Start(Chip(0x0248, 786, 10002));
  ASSERT_TRUE(m_session->SwitchToHmiProgram(kPortText));
  EXPECT_EQ(Finish(), "Download mode, version: V786|" + ivrana::HmiModelName(72, 10002));
  EXPECT_EQ(StatusCode(), 1);
  m_session.reset();
  m_device.reset();
  m_shown.clear();

  Start(Chip(5));
  ASSERT_TRUE(m_session->SwitchToHmiProgram(kPortText));
  ASSERT_TRUE(PumpUntil([this] { return ShowedStart("Send download program switching command 1"); }));
  m_session->Abort();
  Finish();
  EXPECT_TRUE(Showed("IAP switching operation in non-HMI download state..."));
  EXPECT_TRUE(Showed("Send reboot command at [57600] baud rate"));
  const std::vector<HeardRequest> switches = HeardOf(0x61);
  ASSERT_FALSE(switches.empty());
  EXPECT_EQ(switches[0].slave, ivrana::kApplicationSlave);
  EXPECT_EQ(switches[0].baud, 57600u);
}

TEST_F(IapSessionTest, MeterTestSweepsWhileTheDeviceAnswersAndEndsAfterElevenMisses) {
  Start(Chip(7), 9600);
  ASSERT_TRUE(m_session->LaunchApplication(kPortText));
  Finish();
  ASSERT_TRUE(m_device->InApplication());
  m_shown.clear();
  ASSERT_TRUE(m_session->StartMeterChangeTest(kPortText));
  const auto levels = [this] {
    std::vector<int> codes;
    for (const Shown& shown : m_shown)
      if (shown.text == "Downloaded successfully, please change to a new meter!") codes.push_back(shown.code);
    return codes;
  };
  ASSERT_TRUE(PumpUntil([&] { return levels().size() >= 22; }));
  std::vector<int> expected;
  for (int level = 500; level <= 10000; level += 500) expected.push_back(level);
  expected.push_back(9500);
  expected.push_back(9000);
  const std::vector<int> seen = levels();
  EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 22), expected);
  m_device->Stop();  // the programmed device is taken away
  EXPECT_EQ(Finish(), "Detecting communication validity...");
  for (int miss = 1; miss <= 11; ++miss) {
    const auto found = std::find_if(m_shown.begin(), m_shown.end(), [&](const Shown& shown) {
      return shown.text == "In the meter change test..., test [" + std::to_string(miss) + "]...";
    });
    ASSERT_NE(found, m_shown.end()) << miss;
    EXPECT_EQ(found->code, miss * 10);
  }
  EXPECT_EQ(StatusCode(), 4);
}

TEST_F(IapSessionTest, MeterTestCountsAnUnpluggedUsbPanelAsTakenAway) {
  // No panel attached any more: the USB link cannot be opened.
  platform::io::CHidLoopbackBackend backend;
  platform::io::InstallHidBackend(&backend);
  ivrana::CKl_Hid_Drive usb;
  MakeSession(300);
  m_session->SelectTransport(&usb, 1);
  ASSERT_TRUE(m_session->StartMeterChangeTest("Orvalen USB #1 [HMI]"));
  EXPECT_EQ(Finish(), "Detecting communication validity...");
  EXPECT_EQ(StatusCode(), 4);
  EXPECT_FALSE(Showed("Serial port open error..."));
  m_session.reset();
  platform::io::InstallHidBackend(nullptr);
}

class TempFile {
 public:
  TempFile(const std::string& name, const std::string& bytes)
      : m_path((std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + name)).string()) {
    std::ofstream(m_path, std::ios::binary) << bytes;
  }
  ~TempFile() { std::filesystem::remove(m_path); }
  const char* path() const { return m_path.c_str(); }

 private:
  std::string m_path;
};

// An Intel HEX record of `data` at the 16-bit address, with its checksum.
std::string Record(BYTE type, WORD address, const std::vector<BYTE>& data) {
  std::vector<BYTE> bytes = {static_cast<BYTE>(data.size()), static_cast<BYTE>(address >> 8),
                             static_cast<BYTE>(address & 0xFF), type};
  bytes.insert(bytes.end(), data.begin(), data.end());
  unsigned sum = 0;
  for (BYTE b : bytes) sum += b;
  bytes.push_back(static_cast<BYTE>(0x100 - (sum & 0xFF)));
  std::string text = ":";
  char hex[3];
  for (BYTE b : bytes) {
    std::snprintf(hex, sizeof hex, "%02X", b);
    text += hex;
  }
  return text + "\r\n";
}

std::string HexFile(DWORD base, size_t length) {
  std::string text = Record(4, 0, {static_cast<BYTE>(base >> 24), static_cast<BYTE>((base >> 16) & 0xFF)});
  const std::vector<BYTE> bytes = Pattern(length);
  for (size_t at = 0; at < length; at += 16) {
    const size_t count = std::min<size_t>(16, length - at);
    text += Record(0, static_cast<WORD>((base & 0xFFFF) + at), std::vector<BYTE>(bytes.begin() + at, bytes.begin() + at + count));
  }
  return text + Record(1, 0, {});
}

TEST_F(IapSessionTest, LoadsFilesAndShowsTheirDump) {
  Start(Chip(7));
  DWORD length = 0;
  EXPECT_FALSE(m_session->LoadBinaryFile("/no/such/file.bin", length));
  EXPECT_EQ(CFixtureDialog::Text(m_dialog.status()), "File not found!");
  EXPECT_FALSE(m_session->StartFileDownload(kPortText, 100, 0));
  EXPECT_EQ(CFixtureDialog::Text(m_dialog.status()), "Unopened files...");

  const std::vector<BYTE> raw = Pattern(300);
  TempFile binary(".raw.bin", std::string(raw.begin(), raw.end()));
  ASSERT_TRUE(m_session->LoadBinaryFile(binary.path(), length));
  EXPECT_EQ(length, 300u);
  EXPECT_EQ(m_session->BufferSize(), 312u);
  EXPECT_EQ(m_session->BaseAddress(), 4096u);
  EXPECT_EQ(CFixtureDialog::Text(m_dialog.status()), "File opened successfully, size: 300 bytes");
  EXPECT_EQ(CFixtureDialog::Text(m_dialog.log()).rfind("0x00001000: 07 14 21 ", 0), 0u);
  // A length past the loaded file is held to it.
  ASSERT_TRUE(m_session->StartFileDownload(kPortText, 5000, 8192));
  EXPECT_EQ(m_session->TransferTotal(), 300u);
  EXPECT_EQ(Finish().rfind("IAP firmware burned successfully in ", 0), 0u);
  EXPECT_EQ(m_device->FlashWord(8192 / 2), static_cast<WORD>(raw[0] | (raw[1] << 8)));

  // The address control shows where a HEX file's image lies above the application's start.
  ASSERT_TRUE(m_session->EnterDownloadMode(kPortText));
  Finish();
  struct Case {
    DWORD base;
    const char* address;
  } const cases[] = {{0x8005000, "16384"}, {0x8001000, "0"}};
  for (const Case& c : cases) {
    TempFile hex(".image.hex", HexFile(c.base, 200));
    ASSERT_TRUE(m_session->LoadFirmwareFile(hex.path(), length));
    EXPECT_EQ(CFixtureDialog::Text(m_dialog.address()), c.address) << c.base;
    EXPECT_EQ(length, 200u);
    EXPECT_EQ(m_session->BaseAddress(), c.base);
  }
}

TEST_F(IapSessionTest, ReadsFlashOutAndRefusesToDownloadIt) {
  Start(Chip(7));
  m_device->ForgetHeard();
  ASSERT_TRUE(m_session->StartReadOut(kPortText, 1000, 8192));
  const std::string closing = Finish();
  EXPECT_EQ(closing.rfind("IAP data read successfully in ", 0), 0u) << closing;
  EXPECT_NE(closing.find("seconds!V786"), std::string::npos);
  EXPECT_EQ(StatusCode(), 5);
  std::vector<DWORD> addresses;
  for (const HeardRequest& read : HeardOf(0x58)) addresses.push_back(read.address);
  EXPECT_EQ(addresses, (std::vector<DWORD>{4096, 4196, 4296, 4396, 4496, 4096, 4196, 4296, 4396, 4496}));
  // Erased flash, read back through the device's own transform pair as it is stored.
  EXPECT_EQ(m_session->Buffer()[0], 0xFF);
  EXPECT_EQ(m_session->Buffer()[1], 0xFF);
  EXPECT_EQ(CFixtureDialog::Text(m_dialog.log()).rfind("0x00001000: ", 0), 0u);
  EXPECT_FALSE(m_session->StartFileDownload(kPortText, 1000, 0));
  EXPECT_EQ(CFixtureDialog::Text(m_dialog.status()), "Non-open files...");
}

// A file goes byte for byte where it is asked to go: an odd-length image leaves the flash byte
// after it as it was (the loader writes whole words), and an offset the loader cannot address
// or a transfer past the flash is refused before anything is sent.
TEST_F(IapSessionTest, FileDownloadsWriteTheImageAndNothingElse) {
  Start(Chip(7));
  m_device->FillFlash(8190, {0x11, 0x22});
  m_device->FillFlash(8393, {0x5C});
  const std::vector<BYTE> raw = Pattern(201, 3);
  TempFile binary(".odd.bin", std::string(raw.begin(), raw.end()));
  DWORD length = 0;
  ASSERT_TRUE(m_session->LoadBinaryFile(binary.path(), length));
  ASSERT_TRUE(m_session->StartFileDownload(kPortText, 201, 8192));
  EXPECT_EQ(Finish().rfind("IAP firmware burned successfully in ", 0), 0u);
  for (DWORD i = 0; i < 201; ++i) ASSERT_EQ(m_device->FlashByte(8192 + i), raw[i]) << i;
  EXPECT_EQ(m_device->FlashByte(8393), 0x5C);
  EXPECT_EQ(m_device->FlashByte(8190), 0x11);
  EXPECT_EQ(m_device->FlashByte(8191), 0x22);

  struct Case {
    DWORD start;
    const char* says;
  } const refused[] = {
      {4097, "Odd device offset 4097: the loader writes whole words from even offsets..."},
      {8193, "Odd device offset 8193: the loader writes whole words from even offsets..."},
      {1048400, "Image too large: 201 bytes from offset 1048400 pass the end of the device's flash (1048576 bytes)..."},
  };
  for (const Case& c : refused) {
    m_device->ForgetHeard();
    EXPECT_FALSE(m_session->StartFileDownload(kPortText, 201, c.start)) << c.start;
    EXPECT_EQ(CFixtureDialog::Text(m_dialog.status()), c.says);
    EXPECT_TRUE(m_session->IsIdle());
  }
  EXPECT_FALSE(m_session->StartReadOut(kPortText, 16, 4097));
  EXPECT_EQ(CFixtureDialog::Text(m_dialog.status()), "Odd device offset 4097: the loader reads whole words from even offsets...");
  // Refused at the start: no operation ran, so nothing can reach the device later.
  EXPECT_TRUE(m_device->Heard().empty());
}

// A file written at an offset is the file and no more: a short one is neither padded to the
// least image length nor followed by the fill, and one that carries the marks of a stampable
// image is written as it came, where it was asked to go, not stamped and moved to the flash's
// start. Small devices stamp every image they take, so they are tried as well.
TEST_F(IapSessionTest, AFileAtAnOffsetWritesItsOwnBytesOnly) {
  constexpr DWORD kOffset = 8192;
  constexpr DWORD kWatched = 1024;
  std::vector<BYTE> stampable = Pattern(600, 5);
  const DWORD kind = ivrana::kStampableImage;
  std::memcpy(stampable.data() + 512, &kind, sizeof kind);
  std::vector<std::vector<BYTE>> images;
  for (size_t length : {1, 2, 66, 100, 127, 128, 129}) images.push_back(Pattern(length, 9));
  images.push_back(stampable);
  for (WORD typeWord : {7, 5}) {
    Start(Chip(typeWord));
    ASSERT_TRUE(m_session->EnterDownloadMode(kPortText));
    Finish();
    for (const std::vector<BYTE>& image : images) {
      const DWORD size = static_cast<DWORD>(image.size());
      m_device->FillFlash(0, std::vector<BYTE>(kWatched, 0xEE));
      m_device->FillFlash(kOffset, std::vector<BYTE>(kWatched, 0xAA));
      TempFile file(".short.bin", std::string(image.begin(), image.end()));
      DWORD length = 0;
      ASSERT_TRUE(m_session->LoadBinaryFile(file.path(), length));
      ASSERT_TRUE(m_session->StartFileDownload(kPortText, length, kOffset)) << size;
      EXPECT_EQ(m_session->TransferTotal(), size);
      const std::string closing = Finish();
      EXPECT_EQ(closing.rfind("IAP firmware burned successfully in ", 0), 0u) << typeWord << " " << size << closing;
      for (DWORD i = 0; i < kWatched; ++i) {
        ASSERT_EQ(m_device->FlashByte(kOffset + i), i < size ? image[i] : 0xAA) << typeWord << " " << size << " " << i;
        ASSERT_EQ(m_device->FlashByte(i), 0xEE) << typeWord << " " << size << " " << i;
      }
    }
    // An empty file has nothing to write there.
    TempFile empty(".empty.bin", "");
    DWORD length = 0;
    ASSERT_TRUE(m_session->LoadBinaryFile(empty.path(), length));
    m_device->ForgetHeard();
    EXPECT_FALSE(m_session->StartFileDownload(kPortText, length, kOffset));
    EXPECT_EQ(CFixtureDialog::Text(m_dialog.status()), "No bytes to write: the file is empty...");
    EXPECT_TRUE(m_device->Heard().empty());
    m_session.reset();
    m_device->Stop();
  }
}

// The tool's own images take the same limit, counting the check bytes and fill written after
// the image: refused before the port is opened.
TEST_F(IapSessionTest, ImagesPastTheFlashAreRefusedBeforeAnyWrite) {
  Start(Chip(7));
  struct Case {
    DWORD length;
    const char* says;
  } const cases[] = {
      {1048577, "Image too large: 1048577 bytes (1048592 with the bytes written after it) from offset 0 pass the end "
                "of the device's flash (1048576 bytes)..."},
      {1048576, "Image too large: 1048576 bytes (1048592 with the bytes written after it) from offset 0 pass the end "
                "of the device's flash (1048576 bytes)..."},
  };
  for (const Case& c : cases) {
    const std::vector<BYTE> image = Pattern(c.length);
    EXPECT_FALSE(m_session->DownloadFirmware(kPortText, image.data(), c.length)) << c.length;
    EXPECT_EQ(CFixtureDialog::Text(m_dialog.status()), c.says);
    EXPECT_TRUE(m_session->IsIdle());
  }
  EXPECT_TRUE(m_device->Heard().empty());
  const std::vector<BYTE> largest = Pattern(1048566);
  EXPECT_TRUE(m_session->DownloadFirmware(kPortText, largest.data(), 1048566));
  EXPECT_EQ(m_session->TransferTotal(), 1048576u);
  m_session->Abort();
  Finish();
}

// A device whose flash is smaller than the image refuses the write that passes it: the
// download ends there, at once, and says that the device refused it, and how.
TEST_F(IapSessionTest, ALoadersRefusalIsNamedAsSuch) {
  FakeChipInfo chip = Chip(7);
  chip.flashBytes = 8192;
  Start(chip);
  const std::vector<BYTE> image = Pattern(9000);
  ASSERT_TRUE(m_session->DownloadFirmware(kPortText, image.data(), 9000));
  EXPECT_EQ(Finish(), "Data download refused by the device (Modbus exception 02: illegal data address)...");
  EXPECT_EQ(StatusCode(), ivrana::kStatusDownloadFailed);
  EXPECT_FALSE(ShowedStart("IAP write failed, retrying ["));
  const std::vector<HeardRequest> writes = HeardOf(0x59);
  ASSERT_FALSE(writes.empty());
  EXPECT_EQ(writes.back().address, 4000u);
  EXPECT_EQ(std::count_if(writes.begin(), writes.end(), [](const HeardRequest& w) { return w.address == 4000; }), 1);

  m_shown.clear();
  ASSERT_TRUE(m_session->StartReadOut(kPortText, 400, 8000));
  EXPECT_EQ(Finish(), "Data read refused by the device (Modbus exception 02: illegal data address)...");
}

TEST_F(IapSessionTest, HexDumpIsExactToTheCharacter) {
  MakeSession(300);
  const std::vector<BYTE> bytes = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09,
                                   0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0xAB, 0xFF, 0x7E};
  m_session->ShowHexDump(bytes.data(), 20);
  const std::string expected = "0x00001000: 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F  ->[16]\r\n"
                               "0x00001010: 10 AB FF 7E " + std::string(36, ' ') + " ->[20]";
  EXPECT_EQ(CFixtureDialog::Text(m_dialog.log()), expected);
}

}  // namespace
