#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <chrono>
#include <thread>
#include <vector>

#include "comm/ModbusRtuCodec.h"
#include "comm/drivers/NetTCPDrive.h"
#include "comm/support/LoopbackServer.h"
#include "platform/io/Socket.h"

namespace {

using Bytes = std::vector<unsigned char>;
using comm_test::CLoopbackServer;

// Station 1, function 3, address 0x0010, count 2, CRC.
const BYTE kReadRequest[8] = {0x01, 0x03, 0x00, 0x10, 0x00, 0x02, 0xC5, 0xCE};
// The answer's MBAP frame for a transaction id: unit 1, function 3, two bytes 0x12 0x34.
Bytes ReplyFrame(unsigned char id) { return {0x00, id, 0x00, 0x00, 0x00, 0x05, 0x01, 0x03, 0x02, 0x12, 0x34}; }

void Connect(NetTCPDrive& driver, unsigned short port) {
  driver.SetAddress(htonl(INADDR_LOOPBACK), port);
  ASSERT_EQ(driver.Open(), 1) << driver.GetLastError();
}

void ExpectReply(NetTCPDrive& driver) {
  BYTE reply[64] = {};
  // The whole reply ends the read; the time-out only bounds a peer that never answers.
  ASSERT_EQ(driver.Read(reply, sizeof reply, 60000), 7) << driver.GetLastError();
  EXPECT_EQ(reply[0], 0x01);
  EXPECT_EQ(reply[1], 0x03);
  EXPECT_EQ(reply[3], 0x12);
  EXPECT_TRUE(ModbusCheckCrc(reply, 7));
}

TEST(NetTCPDrive, RequestBecomesTwelveBytesAndReplyAnRtuFrame) {
  Bytes first, second;
  CLoopbackServer server([&](int connection) {
    first = CLoopbackServer::ReadBytes(connection, 12);
    CLoopbackServer::Send(connection, ReplyFrame(0));
    second = CLoopbackServer::ReadBytes(connection, 12);
  });
  NetTCPDrive driver;
  Connect(driver, server.Port());
  EXPECT_EQ(driver.Write(kReadRequest, 8, 0), 8);
  ExpectReply(driver);
  EXPECT_EQ(driver.Write(kReadRequest, 8, 0), 8);
  server.Join();
  EXPECT_EQ(first, (Bytes{0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 0x01, 0x03, 0x00, 0x10, 0x00, 0x02}));
  ASSERT_EQ(second.size(), 12u);
  EXPECT_EQ(second[1], 0x01);  // the next transaction
}

TEST(NetTCPDrive, ReplySplitOverSegmentsIsAssembled) {
  CLoopbackServer server([](int connection) {
    CLoopbackServer::ReadBytes(connection, 12);
    const Bytes reply = ReplyFrame(0);
    CLoopbackServer::Send(connection, Bytes(reply.begin(), reply.begin() + 4));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    CLoopbackServer::Send(connection, Bytes(reply.begin() + 4, reply.begin() + 8));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    CLoopbackServer::Send(connection, Bytes(reply.begin() + 8, reply.end()));
  });
  NetTCPDrive driver;
  Connect(driver, server.Port());
  ASSERT_EQ(driver.Write(kReadRequest, 8, 0), 8);
  ExpectReply(driver);
}

TEST(NetTCPDrive, RepliesOfOtherTransactionsAreDropped) {
  CLoopbackServer server([](int connection) {
    CLoopbackServer::ReadBytes(connection, 12);
    Bytes both = ReplyFrame(0x63);
    both[9] = 0x66;
    const Bytes right = ReplyFrame(0);
    both.insert(both.end(), right.begin(), right.end());
    CLoopbackServer::Send(connection, both);
  });
  NetTCPDrive driver;
  Connect(driver, server.Port());
  ASSERT_EQ(driver.Write(kReadRequest, 8, 0), 8);
  ExpectReply(driver);
}

TEST(NetTCPDrive, ClosedPeerEndsTheReadAtOnce) {
  CLoopbackServer server([](int connection) { CLoopbackServer::ReadBytes(connection, 12); });
  NetTCPDrive driver;
  Connect(driver, server.Port());
  ASSERT_EQ(driver.Write(kReadRequest, 8, 0), 8);
  BYTE reply[64];
  // The peer's close ends the read; the time-out only bounds a peer that never closes.
  EXPECT_EQ(driver.Read(reply, sizeof reply, 60000), 0);
  EXPECT_EQ(driver.GetLastError(), WSAECONNRESET);
}

TEST(NetTCPDrive, ConnectFailuresAreReported) {
  NetTCPDrive driver;
  driver.SetAddress(htonl(INADDR_LOOPBACK), comm_test::UnusedLoopbackPort());
  EXPECT_EQ(driver.Open(), 0);
  EXPECT_EQ(driver.GetLastError(), WSAECONNREFUSED);
  EXPECT_EQ(driver.GetSocket(), -1);

  NetTCPDrive unset;
  EXPECT_EQ(unset.Open(), 0);
  EXPECT_EQ(unset.GetLastError(), WSAEADDRNOTAVAIL);
  DWORD address = 1;
  WORD port = 0;
  unset.GetAddress(address, port);
  EXPECT_EQ(port, 502);
}

}  // namespace
