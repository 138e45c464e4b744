/*
 * Checks the USB transport at two levels: CUSBOpt sending and receiving through a driver double,
 * and the reply collector fed with fragments directly. A fragment is a header byte and up to 63
 * payload bytes; the header's low bits number it from 0 and 0x80 marks the last. CUSBOpt is a
 * single shared instance, so the fixture must install the double before Connect and disconnect
 * before taking it away.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <iterator>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "comm/drivers/USBOpt.h"
#include "comm/drivers/UsbReplyCollector.h"
#include "comm/support/UsbDriverDouble.h"
#include "platform/io/UsbDriverPort.h"

namespace {

using Bytes = std::vector<BYTE>;
using comm_test::CUsbDriverDouble;

class USBOptTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::io::InstallUsbDriverBackend(&m_device); }
  void TearDown() override {
    // The shared instance outlives the fixture, so it lets go of the double while that is still
    // installed and alive.
    CUSBOpt::GetInstance().Disconnect();
    platform::io::InstallUsbDriverBackend(nullptr);
  }
  CUsbDriverDouble m_device;
};

Bytes Message(int length) {
  Bytes message(static_cast<std::size_t>(length));
  for (int i = 0; i < length; ++i) message[static_cast<std::size_t>(i)] = static_cast<BYTE>(i * 7);
  return message;
}

// Uses no fixture, so no driver backend is installed by this test.
TEST(USBOptWithoutDriver, NothingIsFoundAndNothingSent) {
  CUSBOpt& usb = CUSBOpt::GetInstance();
  EXPECT_EQ(usb.Connect(), 0);
  const BYTE data[4] = {1, 2, 3, 4};
  EXPECT_EQ(usb.Transfer(data, 4, 100), CUSBOpt::kNotConnected);
}

TEST_F(USBOptTest, MessagesGoOutInFragmentsOf63Bytes) {
  CUSBOpt& usb = CUSBOpt::GetInstance();
  ASSERT_EQ(usb.Connect(), 1);
  EXPECT_EQ(usb.GetDevicePath().rfind("\\\\?\\USB#VID_0483", 0), 0u);
  // 64 bytes show the split: 63 go out behind header 0x00, the one left behind 0x81, giving writes
  // of 64 and 2 bytes.
  const struct {
    int length;
    int result;
    std::vector<std::pair<BYTE, std::size_t>> fragments;  // header and bytes written
  } cases[] = {
      {4, 0, {{0x80, 5}}},
      {63, 0, {{0x80, 64}}},
      {64, 0, {{0x00, 64}, {0x81, 2}}},
      {2080, CUSBOpt::kBadLength, {}},
      {0, CUSBOpt::kBadLength, {}},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.length);
    // At least one byte is built, so the zero-length case still passes a pointer to real data and
    // is refused for its length alone.
    const Bytes message = Message(std::max(entry.length, 1));
    EXPECT_EQ(usb.Transfer(message.data(), entry.length, 0), entry.result);
    const std::vector<Bytes> written = m_device.TakeWritten();
    ASSERT_EQ(written.size(), entry.fragments.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
      EXPECT_EQ(written[i][0], entry.fragments[i].first);
      EXPECT_EQ(written[i].size(), entry.fragments[i].second);
      EXPECT_TRUE(std::equal(written[i].begin() + 1, written[i].end(), message.begin() + static_cast<std::ptrdiff_t>(63 * i)));
    }
  }
  // 2079 is 33 fragments of 63 bytes. The last has number 32, so its header is 0x80 + 0x20 = 0xA0;
  // one byte more is kBadLength above.
  const Bytes longest = Message(2079);
  EXPECT_EQ(usb.Transfer(longest.data(), 2079, 0), 0);
  const std::vector<Bytes> written = m_device.TakeWritten();
  ASSERT_EQ(written.size(), 33u);
  EXPECT_EQ(written.back()[0], 0xA0);
  EXPECT_EQ(written.back().size(), 64u);
}

TEST_F(USBOptTest, ReplyIsCollectedByTheReader) {
  CUSBOpt& usb = CUSBOpt::GetInstance();
  ASSERT_EQ(usb.Connect(), 1);
  m_device.SetResponder([](const Bytes& fragment) {
    std::vector<Bytes> answer;
    // The double stays silent until the request's last fragment, then answers 63 + 2 = 65 payload
    // bytes in two fragments.
    if ((fragment[0] & 0x80) == 0) return answer;
    Bytes first(64, 0x11);
    first[0] = 0x00;
    answer.push_back(first);
    answer.push_back({0x81, 0x22, 0x33});
    return answer;
  });
  const BYTE request[4] = {1, 0, 0, 0};
  BYTE reply[70];
  // The filler differs from the reply's bytes, so a write past byte 64 would show.
  std::fill(std::begin(reply), std::end(reply), BYTE{0xEE});
  ASSERT_EQ(usb.Transfer(request, 4, 60000, reply, sizeof reply), 65);
  EXPECT_EQ(reply[0], 0x11);
  EXPECT_EQ(reply[62], 0x11);
  EXPECT_EQ(reply[63], 0x22);
  EXPECT_EQ(reply[64], 0x33);
  EXPECT_EQ(reply[65], 0xEE) << "nothing past the reply is written";
  // A smaller buffer takes the reply's first bytes only; the length is the whole reply's.
  BYTE first[2] = {};
  ASSERT_EQ(usb.Transfer(request, 4, 60000, first, sizeof first), 65);
  EXPECT_EQ(first[1], 0x11);

  // With no responder the write succeeds and the wait for a reply runs out; with failing writes
  // the same call reports the write instead.
  m_device.SetResponder(nullptr);
  EXPECT_EQ(usb.Transfer(request, 4, 50), CUSBOpt::kNoReply);
  m_device.FailWrites();
  EXPECT_EQ(usb.Transfer(request, 4, 50), CUSBOpt::kWriteTimedOut);
}

TEST(UsbReplyCollector, FragmentSequences) {
  auto fragment = [](BYTE header, std::size_t payload) {
    Bytes bytes(payload + 1, 0x5A);
    bytes[0] = header;
    return bytes;
  };
  std::vector<Bytes> tooMany;
  // Numbers 0 to 33 make 34 fragments, one over the limit, with the end mark on the last.
  for (int i = 0; i <= 33; ++i) tooMany.push_back(fragment(static_cast<BYTE>(i | (i == 33 ? 0x80 : 0)), 63));
  const struct {
    const char* what;
    std::vector<Bytes> fragments;
    int length;
  } cases[] = {
      {"one fragment of 5 bytes", {fragment(0x80, 4)}, 4},
      {"two fragments", {fragment(0x00, 63), fragment(0x81, 10)}, 73},
      {"a gap", {fragment(0x00, 63), fragment(0x01, 63), fragment(0x83, 1)}, -1},
      {"no first fragment", {fragment(0x02, 63), fragment(0x83, 1)}, -1},
      {"more than 33 fragments", tooMany, -1},
      {"longest", std::vector<Bytes>(tooMany.begin(), tooMany.begin() + 32), 0},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.what);
    CUsbReplyCollector collector;
    std::vector<Bytes> fragments = entry.fragments;
    int expected = entry.length;
    // Zero is no real expectation here but selects the longest case, whose table entry holds
    // fragments 0 to 31 without an end mark.
    if (expected == 0) {  // 0..32, the last marked: the full 2079 bytes
      fragments.push_back(fragment(0x80 | 32, 63));
      expected = 2079;
    }
    int length = 0;
    int ended = 0;
    for (const Bytes& bytes : fragments)
      if (collector.Add(bytes.data(), static_cast<int>(bytes.size()), length)) ++ended;
    // A broken sequence also ends exactly once, with length -1, so a reader waiting for the end is
    // released.
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(length, expected);
  }
}

}  // namespace
