/*
 * Checks runtime services against the platform's known behaviour: the random sequence, GUIDs, COM
 * initialisation, and the version and name queries. The random seed and the COM count belong to a
 * thread, so those tests start a second thread to see a fresh state. The COM test must undo each
 * successful initialisation on its own thread, or the count would carry over into later tests. In
 * the name queries a failing call comes first, and the size it reports is fed into the call that
 * succeeds.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <set>
#include <string>
#include <thread>

#include "platform/win/Com.h"
#include "platform/win/Guid.h"
#include "platform/win/LastError.h"
#include "platform/win/Rand.h"
#include "platform/win/SystemInfo.h"

TEST(Rand, FollowsThePlatformRuntimeSequencePerThread) {
  platform::SRand(1);
  // The platform runtime multiplies the seed by 214013, adds 2531011 and returns bits 16 to 30:
  // seed 1 gives 2745024, and 2745024 / 65536 is 41.
  const int expected[] = {41, 18467, 6334, 26500, 19169};
  for (int value : expected) EXPECT_EQ(platform::Rand(), value);

  // Another seed on this thread, so the 41 from the new thread cannot come from shared state.
  platform::SRand(12345);
  int fresh = 0;
  std::thread([&fresh] { fresh = platform::Rand(); }).join();
  EXPECT_EQ(fresh, 41);  // a new thread starts as if seeded with 1

  for (int i = 0; i < 1000; ++i) {
    const int value = platform::Rand();
    ASSERT_GE(value, 0);
    ASSERT_LE(value, platform::kRandMax);
  }
}

TEST(Guid, RandomVersionFourWithTheStandardVariant) {
  std::set<std::string> seen;
  for (int i = 0; i < 64; ++i) {
    GUID guid{};
    ASSERT_EQ(CoCreateGuid(&guid), S_OK);
    char text[40];
    std::snprintf(text, sizeof text, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", guid.Data1, guid.Data2,
                  guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5],
                  guid.Data4[6], guid.Data4[7]);
    // Index 14 is the first digit of the third group (8 + 1 + 4 + 1), the version. Index 19 opens
    // the fourth group; its top bits are 10, which allows 8, 9, A or B.
    EXPECT_EQ(text[14], '4') << text;
    EXPECT_NE(std::string("89AB").find(text[19]), std::string::npos) << text;
    seen.insert(text);
  }
  EXPECT_EQ(seen.size(), 64u);
  EXPECT_EQ(CoCreateGuid(nullptr), E_INVALIDARG);
}

TEST(Com, InitialisationIsCountedPerThread) {
  EXPECT_EQ(CoInitialize(nullptr), S_OK);
  EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
  // A refused change of mode is not counted, so the two successful calls above need exactly two
  // CoUninitialize calls.
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
  HRESULT other = E_FAIL;
  std::thread([&other] {
    other = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    CoUninitialize();
  }).join();
  EXPECT_EQ(other, S_OK);
  CoUninitialize();
  CoUninitialize();
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);  // fully ended: a new start
  CoUninitialize();
}

TEST(SystemInfo, VersionIsModernNt) {
  OSVERSIONINFOA info{};
  // The structure's size field is still zero, and the call refuses it until the size is filled in.
  EXPECT_FALSE(GetVersionExA(&info));
  info.dwOSVersionInfoSize = sizeof info;
  ASSERT_TRUE(GetVersionExA(&info));
  EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);
  EXPECT_EQ(info.dwMajorVersion, 6u);
  EXPECT_EQ(info.dwMinorVersion, 1u);
}

TEST(SystemInfo, NamesFollowTheBufferSizeRules) {
  char host[256] = {};
  ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
  const DWORD hostLength = static_cast<DWORD>(std::string(host).size());

  char buffer[256];
  // Too small on purpose: the failing call stores the needed size, terminator included, and the
  // next call passes it back in.
  DWORD size = 1;
  EXPECT_FALSE(GetComputerNameA(buffer, &size));
  EXPECT_EQ(GetLastError(), ERROR_BUFFER_OVERFLOW);
  EXPECT_EQ(size, hostLength + 1);
  ASSERT_TRUE(GetComputerNameA(buffer, &size));
  EXPECT_EQ(size, hostLength);
  EXPECT_STREQ(buffer, host);

  size = 1;
  EXPECT_FALSE(GetUserNameA(buffer, &size));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  const DWORD needed = size;
  ASSERT_TRUE(GetUserNameA(buffer, &size));
  EXPECT_EQ(size, needed);  // with the terminating zero, unlike the computer name
  EXPECT_EQ(std::string(buffer).size() + 1, needed);
}
