/*
 * Runs the rtu command of the tool as a child process against a peer inside the test, once over
 * loopback TCP and once over a pseudo-terminal pair. The peer records the request and sends a
 * fixed reply; the request may be examined only after the peer's thread is joined. Exit codes
 * separate a failed exchange (1) from a wrong command line (2).
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "comm/support/LoopbackServer.h"
#include "comm/support/PtyPair.h"
#include "support/ToolRun.h"

namespace {

using tool_test::ToolRun;

ToolRun RunTvx(const std::string& arguments) { return tool_test::RunProgram(TAVOLEX_TVX, arguments); }

TEST(TvxRtu, SendsOverTcpAndPrintsTheReply) {
  std::vector<unsigned char> request;
  comm_test::CLoopbackServer server([&](int connection) {
    // Twelve bytes are the six-byte Modbus TCP header and the six bytes given on the command line.
    request = comm_test::CLoopbackServer::ReadBytes(connection, 12);
    // The header's length 5 counts unit, function, byte count and two data bytes; the header
    // itself is not printed.
    comm_test::CLoopbackServer::Send(connection, {0, 0, 0, 0, 0, 5, 1, 3, 2, 0x12, 0x34});
  });
  // The reply is awaited until it comes: the wait only bounds a broken peer.
  const ToolRun run = RunTvx("rtu --tcp 127.0.0.1:" + std::to_string(server.Port()) + " --wait 60000 010300100001");
  server.Join();
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output.rfind("01 03 02 12 34 ", 0), 0u) << run.output;
  EXPECT_EQ(request, (std::vector<unsigned char>{0, 0, 0, 0, 0, 6, 1, 3, 0, 0x10, 0, 1}));
}

TEST(TvxRtu, SendsOverASerialLineWithTheCrcAppended) {
  comm_test::CPtyPair pty;
  std::vector<unsigned char> request;
  std::thread panel([&] {
    // Six bytes from the command line plus the two CRC bytes the tool appends.
    request = pty.PeerRead(8);
    pty.PeerWrite({0x01, 0x06, 0x00, 0x01, 0x00, 0x03, 0x98, 0x0B});
  });
  const ToolRun run = RunTvx("rtu --serial " + pty.PortPath() + " --baud 19200 --wait 60000 010600010003");
  panel.join();
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output, "01 06 00 01 00 03 98 0B\n");
  EXPECT_EQ(request, (std::vector<unsigned char>{0x01, 0x06, 0x00, 0x01, 0x00, 0x03, 0x98, 0x0B}));
}

TEST(TvxRtu, ErrorsAndWrongCommandLines) {
  const ToolRun refused = RunTvx("rtu --tcp 127.0.0.1:" + std::to_string(comm_test::UnusedLoopbackPort()) + " 0103");
  EXPECT_EQ(refused.exitCode, 1);
  // 10061 is the Winsock number for a refused connection.
  EXPECT_NE(refused.output.find("10061"), std::string::npos) << refused.output;
  for (const char* wrong : {"rtu 0103", "rtu --tcp 127.0.0.1:502", "rtu --tcp 127.0.0.1:502 01X3",
                            "rtu --tcp 127.0.0.1:502 --serial /dev/null 0103", "rtu --tcp localhost 0103",
                            "rtu --tcp 127.0.0.1:502 --wait 0 0103", "rtu --tcp 127.0.0.1:502 --wait 0103"})
    EXPECT_EQ(RunTvx(wrong).exitCode, 2) << wrong;
}

}  // namespace
