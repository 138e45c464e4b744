/*
 * Checks how KLNETDriver turns RTU requests into network frames and replies back into RTU frames,
 * with a fixture link standing in for the network. A write advances the sequence number and
 * publishes its frame under it; Read later hands out a delivered reply that carries the number of
 * the last frame. The link must exist before Open, and a test must fetch the sequence after the
 * write it wants answered.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "comm/ModbusRtuCodec.h"
#include "comm/drivers/KLNETDriver.h"
#include "comm/support/FixtureLink.h"

namespace {

using Bytes = std::vector<BYTE>;

const BYTE kRequest[8] = {0xF8, 0x03, 0x00, 0x10, 0x00, 0x02, 0xAA, 0xBB};

// Builds a reply as the link delivers it: the sequence with its high byte first, four filler
// bytes, then the RTU reply without a CRC, which the driver adds itself.
Bytes ReplyPayload(WORD sequence, const Bytes& rtuWithoutCrc) {
  Bytes payload = {static_cast<BYTE>(sequence >> 8), static_cast<BYTE>(sequence & 0xFF), 9, 9, 9, 9};
  payload.insert(payload.end(), rtuWithoutCrc.begin(), rtuWithoutCrc.end());
  return payload;
}

TEST(KLNETDriver, OpenNeedsAnInstalledLink) {
  KLNETDriver driver;
  EXPECT_EQ(driver.Open(), 0);
  comm_test::CFixtureLink link;
  EXPECT_EQ(driver.Open(), 1);
}

TEST(KLNETDriver, FramesCarryTheSequenceHeaderAndPayload) {
  comm_test::CFixtureLink link;
  KLNETDriver driver;
  ASSERT_EQ(driver.Open(), 1);
  const WORD start = driver.GetSequence();
  EXPECT_EQ(driver.Write(kRequest, 8, 0), 8);
  const BYTE block[5] = {1, 2, 3, 4, 5};
  EXPECT_EQ(driver.WriteCommand(block, 5, 0xA5, 0x5A, 0), 5);
  const auto published = link.Published();
  ASSERT_EQ(published.size(), 2u);
  const WORD first = static_cast<WORD>(start + 1);
  // The request's last two bytes, the place of the CRC, are left off, so the length field says 6
  // although Write returns 8. WriteCommand puts its two extra arguments into the header and sends
  // its block uncut.
  EXPECT_EQ(published[0], (Bytes{static_cast<BYTE>(first >> 8), static_cast<BYTE>(first & 0xFF), 0, 0, 0, 6, 0xF8,
                                 0x03, 0x00, 0x10, 0x00, 0x02}));
  const WORD second = static_cast<WORD>(start + 2);
  EXPECT_EQ(published[1], (Bytes{static_cast<BYTE>(second >> 8), static_cast<BYTE>(second & 0xFF), 0xA5, 0x5A, 0, 5,
                                 1, 2, 3, 4, 5}));
  // The array has just 5 bytes, so the driver must refuse the length before reading from it.
  EXPECT_EQ(driver.WriteCommand(block, KLNETDriver::kMaxCommandBlock + 1, 0, 0, 0), 0);
}

TEST(KLNETDriver, ReplyOfTheLastFrameBecomesAnRtuFrame) {
  comm_test::CFixtureLink link;
  KLNETDriver driver;
  ASSERT_EQ(driver.Open(), 1);
  ASSERT_EQ(driver.Write(kRequest, 8, 0), 8);
  const WORD sequence = driver.GetSequence();
  // Delivered from a second thread, so that WaitForData can be woken while it waits.
  std::thread worker([&] { link.Deliver(ReplyPayload(sequence, {0xF8, 0x03, 0x02, 0x12, 0x34})); });
  EXPECT_EQ(driver.WaitForData(300), 1);
  worker.join();
  BYTE reply[16] = {};
  // Five delivered bytes plus two of CRC; the next Read returns 0 because a reply is handed out
  // once.
  ASSERT_EQ(driver.Read(reply, sizeof reply, 0), 7);
  EXPECT_EQ(reply[3], 0x12);
  EXPECT_TRUE(ModbusCheckCrc(reply, 7));
  EXPECT_EQ(driver.Read(reply, sizeof reply, 0), 0);

  // A smaller buffer takes what it holds; the rest is gone.
  ASSERT_EQ(driver.Write(kRequest, 8, 0), 8);
  link.Deliver(ReplyPayload(driver.GetSequence(), {0xF8, 0x03, 0x02, 0x12, 0x34}));
  EXPECT_EQ(driver.Read(reply, 3, 0), 3);
  EXPECT_EQ(driver.Read(reply, sizeof reply, 0), 0);
}

TEST(KLNETDriver, RepliesThatDoNotFitOrDoNotMatchAreDropped) {
  comm_test::CFixtureLink link;
  KLNETDriver driver;
  ASSERT_EQ(driver.Open(), 1);
  ASSERT_EQ(driver.Write(kRequest, 8, 0), 8);
  const WORD sequence = driver.GetSequence();
  BYTE reply[400];
  // With its CRC the long reply has 319 + 2 = 321 bytes, one above the driver's limit of 320. The
  // caller's buffer of 400 is not what stops it.
  const struct {
    const char* what;
    Bytes payload;
  } dropped[] = {
      {"older sequence", ReplyPayload(static_cast<WORD>(sequence - 1), {0xF8, 0x03, 0x00})},
      {"shorter than its header", Bytes{static_cast<BYTE>(sequence >> 8), static_cast<BYTE>(sequence & 0xFF), 0}},
      {"longer than the reply buffer", ReplyPayload(sequence, Bytes(319, 0x55))},
  };
  for (const auto& entry : dropped) {
    link.Deliver(entry.payload);
    EXPECT_EQ(driver.Read(reply, sizeof reply, 0), 0) << entry.what;
  }
  // The longest reply that fits is taken whole.
  link.Deliver(ReplyPayload(sequence, Bytes(318, 0x55)));
  // The dropped replies have not used up the request: its sequence is still accepted.
  EXPECT_EQ(driver.Read(reply, sizeof reply, 0), 320);

  // Nothing arrives for a closed driver.
  driver.Close();
  ASSERT_EQ(driver.Write(kRequest, 8, 0), 8);
  link.Deliver(ReplyPayload(driver.GetSequence(), {0xF8, 0x03, 0x00}));
  EXPECT_EQ(driver.Read(reply, sizeof reply, 0), 0);
}

}  // namespace
