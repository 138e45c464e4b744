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

// Station 1, function 3, address 0x0010, count 1, CRC.
const BYTE kReadRequest[8] = {0x01, 0x03, 0x00, 0x10, 0x00, 0x01, 0x85, 0xCF};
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
  EXPECT_EQ(first, (Bytes{0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 0x01, 0x03, 0x00, 0x10, 0x00, 0x01}));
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

// A reply whose request was given up is dropped with the rest of it that comes later, even
// when that rest follows the next reply's header; the stream is in step again afterwards.
TEST(NetTCPDrive, TheLateRestOfAGivenUpReplyIsNeverJoinedToAnother) {
  const auto header = [](unsigned char id) { return Bytes{0x00, id, 0x00, 0x00, 0x00, 0x05, 0x01}; };
  const auto body = [](unsigned char value) { return Bytes{0x03, 0x02, 0x00, value}; };
  CLoopbackServer server([&](int connection) {
    CLoopbackServer::ReadBytes(connection, 12);
    CLoopbackServer::Send(connection, header(0));
    CLoopbackServer::ReadBytes(connection, 12);
    CLoopbackServer::Send(connection, header(1));
    CLoopbackServer::Send(connection, body(0xAA));
    CLoopbackServer::Send(connection, body(0xBB));
    CLoopbackServer::ReadBytes(connection, 12);
    Bytes third = header(2);
    const Bytes value = body(0xCC);
    third.insert(third.end(), value.begin(), value.end());
    CLoopbackServer::Send(connection, third);
  });
  NetTCPDrive driver;
  Connect(driver, server.Port());
  BYTE reply[64] = {};
  ASSERT_EQ(driver.Write(kReadRequest, 8, 0), 8);
  EXPECT_EQ(driver.Read(reply, sizeof reply, 0), 0) << "half a reply is no reply";
  ASSERT_EQ(driver.Write(kReadRequest, 8, 0), 8);
  const int second = driver.Read(reply, sizeof reply, 0);
  EXPECT_TRUE(second == 0 || reply[4] == 0xBB) << "the second request got another reply's value " << int{reply[4]};
  ASSERT_EQ(driver.Write(kReadRequest, 8, 0), 8);
  ASSERT_EQ(driver.Read(reply, sizeof reply, 60000), 7) << driver.GetLastError();
  EXPECT_EQ(reply[4], 0xCC);
}

// A reply of the transaction that does not agree with its request (station, function, byte
// count) is dropped; the next request is answered on the same connection.
TEST(NetTCPDrive, RepliesThatDoNotAgreeWithTheirRequestAreDropped) {
  const Bytes wrong[] = {
      {0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x02, 0x03, 0x02, 0x12, 0x34},  // another station
      {0x00, 0x01, 0x00, 0x00, 0x00, 0x05, 0x01, 0x04, 0x02, 0x12, 0x34},  // another function
      {0x00, 0x02, 0x00, 0x00, 0x00, 0x07, 0x01, 0x03, 0x04, 0x12, 0x34, 0x56, 0x78},  // two registers
      {0x00, 0x03, 0x00, 0x00, 0x00, 0x05, 0x01, 0x03, 0x04, 0x12, 0x34},  // a byte count that lies
  };
  CLoopbackServer server([&](int connection) {
    for (const Bytes& reply : wrong) {
      CLoopbackServer::ReadBytes(connection, 12);
      CLoopbackServer::Send(connection, reply);
    }
    CLoopbackServer::ReadBytes(connection, 12);
    CLoopbackServer::Send(connection, ReplyFrame(4));
  });
  NetTCPDrive driver;
  Connect(driver, server.Port());
  for (const Bytes& reply : wrong) {
    BYTE rtu[64] = {};
    ASSERT_EQ(driver.Write(kReadRequest, 8, 0), 8);
    EXPECT_EQ(driver.Read(rtu, sizeof rtu, 60000), 0) << "taken: station " << int{reply[6]} << " function "
                                                      << int{reply[7]} << " bytes " << int{reply[8]};
  }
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
